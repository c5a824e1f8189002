// The production monitor at 1920 × 1080 on its pending, logistics and production boards:
// - one second of the ticker without a board change, after ten minutes of it (the clock's
//   glyphs rendered at every place they stand), should build nothing (counter `builds`),
//   repaint at most 3 % of the frame's pixels (counter `repaint_pct`: the rail's progress bar,
//   the footer's status and the clock move) and take at most a twentieth of a full repaint of
//   the same frame (`monitorFullRepaint`) in the same run;
// - the same second's region updated in a bare window that paints nothing (`monitorBareUpdate`):
//   what the event loop, the paint event and the backing store cost under the ticker;
// - a board change (the next board shown, built and its queued work run) should take at most
//   half a 60 Hz tick.
// Run with `make bench BENCH=tv_monitor` (or build/bench/bench/tv_monitor).
#include "bench_support.h"

#include "manual_clock.h"

#include "core/wall_clock.h"
#include "kits/tv_maps/tv_maps.h"
#include "kits/tv_monitor/tv_monitor.h"
#include "kits/tv_monitor/zvr_fenlo_view.h"
#include "ui/theme/motion.h"

#include <QGraphicsScene>
#include <QRegion>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

kjson::Object monitorPage()
{
    kjson::Object copy{{"auto", "Rotação automática"},
                       {"board_hold", "Em espera"},
                       {"pause", "Pausado"},
                       {"kicker", "BRISEL · PRODUÇÃO"},
                       {"title", "Monitor de produção"},
                       {"board_pending", "Pendências"},
                       {"board_daskel", "Logística"},
                       {"board_zvr_list", "Turnos e alertas"},
                       {"legend", "Legenda"},
                       {"lg_late", "Atrasado"},
                       {"lg_working", "Trabalhando"},
                       {"lg_route", "Em rota"},
                       {"click_hint", "Clique numa linha para ver o detalhe"},
                       {"live", "AO VIVO"},
                       {"updated", "Atualizado"}};
    kjson::Object page;
    page["boards"] = kjson::Array{"pending", "daskel", "zvr"};
    // No board change while the ticks are measured.
    page["board_min_ms"] = 3'600'000;
    page["board_max_ms"] = 3'600'000;
    page["page_ms"] = 3'600'000;
    page["sig_ms"] = 3'600'000;
    page["refresh_ms"] = 3'600'000;
    page["copy"] = copy;
    page["payload"] = kjson::Object{
        {"ok", true}, {"sig", "m1"}, {"updated", "09:41"}, {"daskel", kjson::Object{{"ok", true}}}};
    return page;
}

class MonitorSource final : public TvV2Source {
public:
    QCoro::Task<kjson::Object> page(QString) override { co_return monitorPage(); }
    QCoro::Task<QString> sig() override { co_return QStringLiteral("m1"); }
    QCoro::Task<std::optional<kjson::Object>> detail(qint64, QString) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<kjson::Object> fileMeta(qint64, qint64, QString) override { co_return {}; }
    QCoro::Task<QByteArray> filePage(qint64, qint64, int) override { co_return {}; }
    QCoro::Task<QString> fileRaw(qint64, qint64) override { co_return {}; }
    QCoro::Task<QByteArray> fileModel(qint64, qint64) override { co_return {}; }
};

struct Monitor {
    Monitor()
    {
        KMotion::setFactor(0);
        // The wall clock runs with the bench's clock, so each second of the ticker shows a new
        // time in the header clock, as on a wall screen.
        KWallClock::standAt(kStart);
        view = std::make_unique<ZvrFenloView>(&source, nullptr, QStringLiteral("pt"), VaduHost{},
                                              ZvrFenloStore{}, LiveMapStore{});
        view->resize(1920, 1080);
        view->show();
        QCoreApplication::processEvents();
        clock.advance(0ms);
        for (int i = 0; i < 1000 && !view->response(); ++i)
            QCoreApplication::processEvents();
        view->flush();
        QCoreApplication::processEvents();
        // The first second also paints what the first build left pending.
        clock.advance(1s);
        QCoreApplication::processEvents();
    }
    ~Monitor() { KWallClock::standAt(0); }
    // 18:34:50 in Japan.
    static constexpr qint64 kStart = 1'798'796'090'000;
    KManualClock clock;
    MonitorSource source;
    std::unique_ptr<ZvrFenloView> view;
};

/// The ticker's seconds run before `monitorTick` measures.
constexpr int kWarmSeconds = 600;

void settleScene()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

void monitorFullRepaint(benchmark::State &state)
{
    Monitor monitor;
    QWidget *viewport = monitor.view->frame()->viewport();
    for (auto _ : state)
        viewport->repaint();
}
BENCHMARK(monitorFullRepaint)->Unit(benchmark::kMillisecond);

void monitorTick(benchmark::State &state)
{
    Monitor monitor;
    // Ten minutes of the ticker first, unmeasured: the header clock's figures stand a fraction
    // of a pixel apart as the time's width changes, and the font engine renders each glyph the
    // first time it stands at a new fraction. A wall screen has rendered them all within its
    // first minutes; the seconds measured are the weeks after.
    for (int i = 0; i < kWarmSeconds; ++i) {
        monitor.clock.advance(1s);
        kPaintPending();
    }
    // What each second repaints, read from the viewport's paint events: a listener on the
    // scene's `changed` would turn every item's partial update into a whole one, as the scene
    // then reports changes item by item.
    KPaintedRegion painted(monitor.view->frame()->viewport());
    painted.take();
    double worst = 0;
    int builds = 0;
    for (auto _ : state) {
        const int before = monitor.view->frame()->buildCount();
        monitor.clock.advance(1s);
        // The scene's change report and the viewport's paint of what changed.
        kPaintPending();
        worst = std::max(worst, kAreaOf(painted.take()) / (1920.0 * 1080.0) * 100);
        builds += monitor.view->frame()->buildCount() - before;
    }
    state.counters["repaint_pct"] = worst;
    state.counters["builds"] = builds;
}
BENCHMARK(monitorTick)->Unit(benchmark::kMillisecond)->Iterations(20);

/// A window of the monitor's size whose child, where the monitor's viewport stands, paints
/// nothing.
class BareWindow final : public QWidget {
public:
    BareWindow() : m_child(new Child(this))
    {
        resize(1920, 1080);
        m_child->setGeometry(rect());
    }
    [[nodiscard]] QWidget *child() const { return m_child; }

private:
    class Child final : public QWidget {
    public:
        explicit Child(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

    protected:
        void paintEvent(QPaintEvent *) override {}
    };
    QWidget *m_child;
};

// The floor under `monitorTick`: what Qt's event loop, paint event and backing store take for
// the region one ticker second repaints, when nothing is painted and nothing is worked out.
void monitorBareUpdate(benchmark::State &state)
{
    QRegion region;
    {
        Monitor monitor;
        KPaintedRegion painted(monitor.view->frame()->viewport());
        monitor.clock.advance(1s);
        kPaintPending();
        region = painted.take();
    }
    BareWindow window;
    window.show();
    QCoreApplication::processEvents();
    KPaintedRegion bare(window.child());
    bare.take();
    double painted = 0;
    for (auto _ : state) {
        window.child()->update(region);
        kPaintPending();
        painted += kAreaOf(bare.take());
    }
    const double area = kAreaOf(region);
    state.counters["rects"] = double(region.rectCount());
    state.counters["repaint_pct"] = area / (1920.0 * 1080.0) * 100;
    // The share of the region each update painted (1: all of it).
    state.counters["painted"] = painted / std::max(1.0, double(state.iterations()) * area);
}
BENCHMARK(monitorBareUpdate)->Unit(benchmark::kMillisecond)->Iterations(20);

void monitorBoardChange(benchmark::State &state)
{
    Monitor monitor;
    for (auto _ : state) {
        monitor.view->showBoard((monitor.view->index() + 1) % 3);
        monitor.view->rebuild();
        monitor.view->flush();
        settleScene();
    }
}
BENCHMARK(monitorBoardChange)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
