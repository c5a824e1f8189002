#pragma once

#include "manual_clock.h"
#include "shell/services.h"

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <utility>

/// Runs the benchmarks registered in this executable, reading Google Benchmark's options from
/// the command line. The Qt application object must exist already (built from the same argc,
/// argv); the result is main's exit code.
inline int kRunBenchmarks(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

/// Runs the event loop as the program's own loop does, until `done` holds (true) or `timeoutMs`
/// went by (false): it waits for the next event in place and delivers the deletions asked for
/// with `deleteLater`. Use it where a wait lies inside what is measured (the gaps between a
/// timer's turns, a time from a request to its answer): `kWaitFor` sleeps 10 ms between its
/// passes, and that sleep would count as the program's.
bool kRunUntil(const std::function<bool()> &done, int timeoutMs = 5000);

/// Pins the process to the first processor it may run on, for rows measured on one core: Qt's
/// raster engine would otherwise hand large fills to its thread pool on the others.
void kPinToOneCore();

/// The area a widget paints, in its pixels, added up from its paint events until `take`: what
/// the program paints. A graphics scene's `changed` signal is no measure of it where items
/// leave the scene: once anybody listens, the scene turns each removal into an update of the
/// whole scene.
class KPaintedArea final : public QObject {
public:
    explicit KPaintedArea(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            for (const QRect &rect : static_cast<QPaintEvent *>(event)->region())
                m_area += double(rect.width()) * rect.height();
        }
        return false;
    }
    /// The area painted since the last call.
    double take() { return std::exchange(m_area, 0.0); }

private:
    double m_area = 0;
};

/// What a widget paints, in its pixels: the union of the regions of its paint events until
/// `take`. Where a repaint is read against what should change (a share of the frame, the cells
/// a tick remakes), this is the measure: a listener on a graphics scene's `changed` signal
/// makes the scene repaint every item it updates whole, so the bench would time and count
/// more than the program paints.
class KPaintedRegion final : public QObject {
public:
    explicit KPaintedRegion(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_region += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
    /// The region painted since the last call.
    QRegion take() { return std::exchange(m_region, QRegion()); }

private:
    QRegion m_region;
};

/// The pixels of `region`.
double kAreaOf(const QRegion &region);

/// Runs the event loop until what a change asked of a graphics view is painted: the scene's
/// queued pass over its dirty items, then the paint of the viewport's region it marked.
void kPaintPending();

/// The first second of a view's clock after its build, unmeasured: paints what the build left
/// pending, moves the clock on by one second and paints what that changed. Returns the share of
/// the viewport (percent) that second painted. After a build, the first item a tick updates
/// makes the graphics view paint again much of what the build placed (the whole frame on most
/// boards), so the seconds measured after this one are the view's steady ones, and this one is
/// shown apart (counter `first_second_pct`).
double kWarmUpSecond(KManualClock &clock, KPaintedRegion &painted, const QWidget *viewport);

/// Whether a widget benchmark runs over the program's services.
enum class KBenchRoot { None, Services };

/// The main of a widget benchmark: the offscreen platform unless one is named, one
/// QApplication and, with `KBenchRoot::Services`, a test composition root over a temporary
/// profile (for pictures, texts and the other services the screens ask for).
inline int kWidgetBenchMain(int argc, char **argv, KBenchRoot root = KBenchRoot::None)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    std::unique_ptr<KServices> services;
    if (root == KBenchRoot::Services)
        services = KServices::forTests(dir.path());
    return kRunBenchmarks(argc, argv);
}
