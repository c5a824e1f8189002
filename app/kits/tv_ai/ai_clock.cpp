/*
 * Ticks a clock on a timer, emits a frame signal from each accepted tick, and lowers the drawing
 * quality when frames run too slow. A tick times its listeners and leaves that span as a pending
 * build; the next `Paint` object takes it, adds its own lifetime as the raster span and reports
 * the pair to the registered clocks. Each clock sums these until its window closes, then derives
 * rates, averages and percentiles and judges the window. The pending build and the receiver list
 * are shared by the whole process, so a started clock also receives paints caused by other clocks.
 */
#include "kits/tv_ai/ai_kit.h"

#include "core/timers.h"
#include "kits/tv_ai/ai_view_state.h"
#include "ui/timers/app_lifecycle.h"
#include "ui/timers/screen_visibility.h"

#include <QElapsedTimer>
#include <QEvent>

#include <algorithm>
#include <cmath>

namespace ai_clock {

// Nothing here locks, so noting, painting and registering have to stay on one thread. The build
// fields form a single slot: a second build noted before a paint overwrites the first.
struct TimingsState {
    QList<QPointer<AiFrameClock>> receivers;
    bool hasBuild = false;
    qint64 buildStartUs = 0;
    qint64 buildEndUs = 0;
};

TimingsState &timings()
{
    static TimingsState state;
    return state;
}

/// The screen a widget lies in: the nearest ancestor that is a `KScreen` or that a screen
/// visibility tracker follows already; none outside a screen.
QWidget *screenOf(QWidget *widget)
{
    // Starts at the parent and stops at the window, so neither the widget itself nor its window is
    // ever the answer.
    for (QWidget *w = widget->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        if (w->inherits("KScreen") ||
            w->findChild<KScreenVisibility *>(QString(), Qt::FindDirectChildrenOnly))
            return w;
    }
    return nullptr;
}

/// Follows one widget for its clock: the widget's own show and hide, its screen's visibility
/// and its window's lifecycle. Child of the clock; gone with it or on the next follow.
class Watcher final : public QObject {
public:
    Watcher(QWidget *widget, std::function<void(bool)> onShown, QObject *parent)
        : QObject(parent), m_widget(widget), m_onShown(std::move(onShown)),
          m_lifecycle(new KAppLifecycle(widget))
    {
        widget->installEventFilter(this);
        if (QWidget *screen = screenOf(widget)) {
            m_screen = KScreenVisibility::of(screen);
            connect(m_screen, &KScreenVisibility::visibilityChanged, this, [this] { update(); });
        }
        connect(m_lifecycle, &KAppLifecycle::activeChanged, this, [this] { update(); });
        // Reports the first state while the owner is still inside `new Watcher`, so the callback
        // must not rely on the owner's pointer to this watcher yet.
        update();
    }
    ~Watcher() override
    {
        if (m_widget)
            m_widget->removeEventFilter(this);
        // The QPointer reads null if the lifecycle object is already gone, and deleting null does
        // nothing.
        delete m_lifecycle.data();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
            update();
        // Show and hide are only observed: the base class returns false, so the widget still
        // handles them itself.
        return QObject::eventFilter(watched, event);
    }

private:
    void update()
    {
        // A missing screen or lifecycle does not count against visibility, while a widget that is
        // gone always counts as hidden.
        const bool shown = m_widget && m_widget->isVisible() &&
                           (!m_screen || m_screen->isVisible()) &&
                           (!m_lifecycle || m_lifecycle->isActive());
        m_onShown(shown);
    }

    QPointer<QWidget> m_widget;
    std::function<void(bool)> m_onShown;
    QPointer<KScreenVisibility> m_screen;
    QPointer<KAppLifecycle> m_lifecycle;
};

} // namespace ai_clock

QString aiQualityName(AiQuality quality)
{
    switch (quality) {
    case AiQuality::low:
        return QStringLiteral("low");
    case AiQuality::mid:
        return QStringLiteral("mid");
    case AiQuality::high:
        break;
    }
    return QStringLiteral("high");
}

// ---- frame timings

qint64 AiFrameTimings::nowUs()
{
    // The timer starts on the first call, so readings mean something only as differences within
    // this process.
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.nsecsElapsed() / 1000;
}

void AiFrameTimings::noteBuild(qint64 startUs, qint64 endUs)
{
    ai_clock::TimingsState &state = ai_clock::timings();
    state.hasBuild = true;
    state.buildStartUs = startUs;
    state.buildEndUs = endUs;
}

void AiFrameTimings::report(std::span<const AiFrameTiming> frames)
{
    // A receiver may go away while it receives (its view closing): walk a copy.
    const QList<QPointer<AiFrameClock>> receivers = ai_clock::timings().receivers;
    for (const QPointer<AiFrameClock> &clock : receivers)
        if (clock)
            clock->addTimings(frames);
}

void AiFrameTimings::addReceiver(AiFrameClock *clock)
{
    QList<QPointer<AiFrameClock>> &receivers = ai_clock::timings().receivers;
    // Cleans out destroyed clocks while adding; the check below keeps a clock from being listed
    // twice, which would count each frame double.
    receivers.removeIf([](const QPointer<AiFrameClock> &c) { return c.isNull(); });
    if (!receivers.contains(clock))
        receivers.append(clock);
}

void AiFrameTimings::removeReceiver(AiFrameClock *clock)
{
    ai_clock::timings().receivers.removeIf(
        [clock](const QPointer<AiFrameClock> &c) { return c.isNull() || c.data() == clock; });
}

int aiFrameTimingsReceivers()
{
    const QList<QPointer<AiFrameClock>> &receivers = ai_clock::timings().receivers;
    return int(std::count_if(receivers.begin(), receivers.end(),
                             [](const QPointer<AiFrameClock> &c) { return !c.isNull(); }));
}

AiFrameTimings::Paint::Paint() : m_startUs(nowUs()) {}

AiFrameTimings::Paint::~Paint()
{
    ai_clock::TimingsState &state = ai_clock::timings();
    AiFrameTiming frame;
    frame.rasterStartUs = m_startUs;
    frame.rasterEndUs = nowUs();
    if (state.hasBuild) {
        frame.buildStartUs = state.buildStartUs;
        frame.buildEndUs = state.buildEndUs;
    } else {
        // A paint with no tick before it gets a build span of zero length, so it adds 0 ms to the
        // build average.
        frame.buildStartUs = frame.buildEndUs = m_startUs;
    }
    // One build belongs to one paint: without this a repaint with no new tick would count the same
    // build again.
    state.hasBuild = false;
    const AiFrameTiming batch[] = {frame};
    report(batch);
}

// ---- frame clock

AiFrameClock::AiFrameClock(QualityFn onQuality, QObject *parent)
    : QObject(parent), m_onQuality(std::move(onQuality))
{
}

AiFrameClock::~AiFrameClock()
{
    dispose();
}

qint64 AiFrameClock::stopwatchUs()
{
    return KTimers::now() * 1000;
}

void AiFrameClock::start()
{
    run(false);
}

void AiFrameClock::startVsync()
{
    run(true);
}

void AiFrameClock::run(bool vsync)
{
    // A second start changes nothing, not even the mode: a clock begun with `start()` stays out of
    // vsync mode if `startVsync()` follows.
    if (m_timer || m_disposed)
        return;
    m_vsync = vsync;
    m_lastTickUs = stopwatchUs();
    AiFrameTimings::addReceiver(this);
    m_timer = KTimers::make(this);
    m_timer->setPrecise(true);
    m_timer->setInterval(kTickInterval);
    connect(m_timer, &KTimer::timeout, this, [this] {
        // A timeout that comes too early leaves `m_lastTickUs` alone, so the waiting time adds up
        // until the gate opens and no time is lost.
        if (m_vsync && stopwatchUs() - m_lastTickUs < kVsyncGateUs)
            return;
        tick();
    });
    // Only a vsync clock holds its timer back while paused. In the other mode the timer keeps
    // firing and `tick()` returns early.
    if (!(m_vsync && m_paused))
        m_timer->start();
}

void AiFrameClock::pause(bool paused)
{
    m_ownPause = paused;
    updatePause();
}

void AiFrameClock::updatePause()
{
    // Two independent reasons to pause, the caller's own and a hidden widget; the clock runs only
    // when both are clear.
    const bool paused = m_ownPause || m_hiddenPause;
    if (m_disposed)
        return;
    m_paused = paused;
    // Moves the tick origin to now, so that a pause of ten seconds does not arrive as one
    // ten-second step on resuming.
    m_lastTickUs = stopwatchUs();
    if (m_timer && m_vsync) {
        if (paused && m_timer->isActive())
            m_timer->stop();
        else if (!paused && !m_timer->isActive())
            m_timer->start();
    }
}

void AiFrameClock::followVisibility(QWidget *widget)
{
    delete m_watcher.data();
    m_followed = widget;
    m_hiddenPause = false;
    if (widget && !m_disposed) {
        m_watcher = new ai_clock::Watcher(
            widget,
            [this](bool shown) {
                if (m_hiddenPause == !shown)
                    return;
                m_hiddenPause = !shown;
                updatePause();
            },
            this);
    } else {
        updatePause();
    }
}

void AiFrameClock::dispose()
{
    if (m_disposed)
        return;
    // Set first, so a nested `dispose()` returns at once and a later start or tick does nothing.
    // The destructor comes through here too.
    m_disposed = true;
    // Only a started clock receives the frame timings; one never started leaves them alone.
    const bool started = m_timer != nullptr;
    if (m_timer) {
        m_timer->stop();
        delete m_timer;
        m_timer = nullptr;
    }
    delete m_watcher.data();
    if (started)
        AiFrameTimings::removeReceiver(this);
    disconnect(this, &AiFrameClock::frame, nullptr, nullptr);
}

void AiFrameClock::tick()
{
    if (m_paused || m_disposed)
        return;
    const qint64 reading = stopwatchUs();
    // The raw step fills the measuring window in full, but animation time advances by `kMaxStep`
    // at most. After a stall the picture therefore does not jump, while the frame rate still shows
    // the stall.
    const double raw = std::max(kMinStep, double(reading - m_lastTickUs) / 1'000'000.0);
    m_lastTickUs = reading;
    m_dt = std::min(raw, kMaxStep);
    m_t += m_dt;
    m_windowUs += std::llround(raw * 1'000'000.0);
    // The quality callback or a listener may dispose of the clock's owner.
    const QPointer<AiFrameClock> self(this);
    if (m_windowUs >= kWindowUs)
        closeWindow();
    if (!self || m_disposed)
        return;
    // The listeners' time is the build phase of the frame painted next.
    const qint64 buildStart = AiFrameTimings::nowUs();
    Q_EMIT frame();
    // Skipped when a listener destroyed the clock, so no build is noted for that tick.
    if (self)
        AiFrameTimings::noteBuild(buildStart, AiFrameTimings::nowUs());
}

void AiFrameClock::addTimings(std::span<const AiFrameTiming> frames)
{
    for (const AiFrameTiming &f : frames) {
        const double build = double(f.buildEndUs - f.buildStartUs) / 1000.0;
        const double raster = double(f.rasterEndUs - f.rasterStartUs) / 1000.0;
        m_buildSum += build;
        m_rasterSum += raster;
        ++m_timingCount;
        // Sums and count take in every frame, the sample lists only the first `kMaxSamples` of a
        // window. Averages stay complete while the memory for percentiles is bounded; both lists
        // grow together.
        if (m_buildSamples.size() < std::size_t(kMaxSamples)) {
            m_buildSamples.push_back(build);
            m_rasterSamples.push_back(raster);
        }
    }
}

// Takes its own copy because sorting would reorder the caller's samples. The index is floor(n *
// p), held to the last element: with five values 0.5 picks index 2, the middle one, and 0.9 picks
// index 4, the largest. An empty list gives 0.
double AiFrameClock::percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const auto at = std::size_t(std::floor(double(n) * p));
    return values[std::min(n - 1, at)];
}

void AiFrameClock::closeWindow()
{
    // Counts reported paints, not ticks: 90 paints in a window of 3,000,000 µs give 30 fps. A
    // window without paints gives 0 fps and averages of 0.
    m_fps = double(m_timingCount) * 1'000'000.0 / double(m_windowUs);
    m_buildMs = m_timingCount > 0 ? m_buildSum / m_timingCount : 0;
    m_rasterMs = m_timingCount > 0 ? m_rasterSum / m_timingCount : 0;
    m_buildP50 = percentile(m_buildSamples, 0.5);
    m_buildP90 = percentile(m_buildSamples, 0.9);
    m_rasterP50 = percentile(m_rasterSamples, 0.5);
    m_rasterP90 = percentile(m_rasterSamples, 0.9);
    m_buildSamples.clear();
    m_rasterSamples.clear();
    m_windowUs = 0;
    m_buildSum = 0;
    m_rasterSum = 0;
    m_timingCount = 0;
    // Has to stay last: the quality callback may destroy this clock, so every member is reset
    // before it.
    adapt();
}

bool AiFrameClock::windowIsBad(double fps, double buildMs, double rasterMs)
{
    return fps < kMinFps || std::max(buildMs, rasterMs) > kBudgetMs;
}

void AiFrameClock::adapt()
{
    const bool bad = windowIsBad(m_fps, m_buildMs, m_rasterMs);
    // Bad windows must follow each other: bad, good, bad changes nothing, while four bad ones in a
    // row go from high to mid to low. Quality is never raised again here.
    m_badWindows = bad ? m_badWindows + 1 : 0;
    if (m_badWindows >= 2 && m_quality != AiQuality::low) {
        m_quality = m_quality == AiQuality::high ? AiQuality::mid : AiQuality::low;
        // The new level starts with a fresh count, giving it two full windows before the next step
        // down. It is written before the callback, after which no member is touched.
        m_badWindows = 0;
        if (m_onQuality) {
            // The callback may dispose of the clock's owner: call a copy.
            const QualityFn onQuality = m_onQuality;
            onQuality(m_quality);
        }
    }
}
