// The operations dashboard: building the flow graph of a large snapshot (300 tasks, 40
// machines, 12 engines), which runs on the UI thread with every snapshot, against one 16 ms
// frame; and one clock tick (the clock and the status pill repainted) against a full repaint of
// the dashboard at 1920 × 1080 in the same run. Run with `make bench`.
#include "bench_support.h"

#include "screen_test_env.h"

#include "screens/automation_board/dx_v2_flow.h"
#include "screens/automation_board/dx_v2_flow_panel.h"
#include "screens/automation_board/dx_v2_screen.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

constexpr int kTasks = 300;
constexpr int kMachines = 40;
constexpr int kEngines = 12;
// The snapshot's generated_at and the pinned clock both take this value, so the data's age at load
// does not depend on when the bench runs.
constexpr qint64 kNow = 1746975600 + 10 * 3600;

// Every field follows from the loop index through remainders, with nothing random, so each call
// gives the same snapshot. The flow build reads it directly; the screen gets it serialized over
// the loopback server.
kjson::Object bigSnapshot()
{
    static const char *const kStates[] = {"running", "stale", "queue", "quota", "paused", "done"};
    kjson::Array engines;
    for (int i = 0; i < kEngines; ++i) {
        kjson::Object e;
        e["label"] =
            kjson::jstr(i == 0 ? QStringLiteral("Contact") : QStringLiteral("Engine %1").arg(i));
        e["model"] = "claude-sonnet";
        e["in_turn"] = i == 0;
        e["exhausted"] = i == 3;
        engines.push_back(e);
    }
    kjson::Array machines;
    for (int i = 0; i < kMachines; ++i) {
        kjson::Object m;
        m["id"] = kjson::jstr(i == 0 ? QStringLiteral("velia") : QStringLiteral("m%1").arg(i));
        m["name"] = kjson::jstr(QStringLiteral("Machine %1").arg(i));
        // Three cases: i = 3 leaves the key out, i = 5 gives false and i = 0 gives true.
        if (i % 7 != 3)
            m["online"] = i % 9 != 5;
        m["borrowed"] = i % 11 == 4;
        kjson::Object agents;
        agents["used"] = i % 4;
        agents["total"] = 6;
        m["agents"] = agents;
        kjson::Object build;
        build["used"] = i % 5 == 0 ? 1 : 0;
        m["build"] = build;
        machines.push_back(m);
    }
    kjson::Array tasks;
    for (int i = 0; i < kTasks; ++i) {
        kjson::Object t;
        t["name"] = kjson::jstr(QStringLiteral("dx-%1").arg(i));
        // Six states over 300 tasks give 50 of each.
        t["state"] = kStates[i % 6];
        if (i % 3 != 0)
            t["who"] = "Ana Souza";
        if (i % 10 == 0)
            t["source"] = "resolver";
        // Of every four tasks, one names only a model, two name only an account and one (i = 3, 7,
        // ...) names neither.
        if (i % 4 == 1)
            t["model"] = "gpt-5-codex";
        else if (i % 4 != 3)
            t["account"] = kjson::jstr(QStringLiteral("Engine %1").arg(i % kEngines));
        // Tasks skip machine 0, whose id is not of the "m" form, and wrap over the other 39: i =
        // 38 gives m39, i = 39 gives m1 again.
        t["machine"] = kjson::jstr(QStringLiteral("m%1").arg(1 + i % (kMachines - 1)));
        tasks.push_back(t);
    }
    kjson::Array reports;
    for (int i = 0; i < 12; ++i)
        reports.push_back(kjson::Object{{"id", i}});
    kjson::Object resolver;
    // The first four reports stand in both lists, so ids 0 to 3 occur twice.
    resolver["now"] = kjson::Array(reports.begin(), reports.begin() + 4);
    resolver["queue"] = reports;
    kjson::Object kpis;
    // These figures are fixed, not counted from the lists in this snapshot.
    kpis["running"] = 100;
    kpis["done_today"] = 420;
    kpis["failed_today"] = 17;
    kjson::Array recent;
    for (int i = 0; i < 60; ++i)
        recent.push_back(kjson::Object{{"name", i}, {"outcome", i % 8 == 0 ? "failed" : "done"}});
    kjson::Object snapshot;
    snapshot["generated_at"] = kNow;
    snapshot["build_ms"] = 38;
    snapshot["tasks"] = tasks;
    snapshot["recent"] = recent;
    snapshot["kpis"] = kpis;
    snapshot["resolver"] = resolver;
    snapshot["resolver_account"] = "Contact";
    snapshot["engines"] = engines;
    snapshot["machines"] = machines;
    return snapshot;
}

void BM_DxFlowBuild(benchmark::State &state)
{
    // The snapshot is read once where it arrives; the graph is built from its records.
    const DxV2Page page = DxV2Page::fromJson(bigSnapshot());
    const DxText t(QStringLiteral("en"), {});
    const DxRules r(t);
    for (auto _ : state) {
        // The flow lives inside the loop, so freeing it is timed along with building it.
        DxFlow flow = DxFlow::build(page, t, r);
        benchmark::DoNotOptimize(flow.height);
    }
}
BENCHMARK(BM_DxFlowBuild)->Unit(benchmark::kMillisecond);

/// The dashboard on the large snapshot, in a window of 1920 × 1080.
struct Shown {
    // Declared first, so it is destroyed after the other members.
    KScreenTestEnv env{QSize(1920, 1080)};
    DxV2Screen *screen = nullptr;
    QImage image{1920, 1080, QImage::Format_ARGB32_Premultiplied};
    QRegion tickRegion;

    // The order matters: the clock is pinned and the route answered before the push, as the screen
    // may load from then on. The results of both waits are dropped; a failed load shows only as an
    // empty page(), which each benchmark checks before measuring.
    Shown()
    {
        DxFmt::setClock([] { return kNow; });
        const QByteArray body = kjson::serialize(bigSnapshot());
        // The handler keeps its own copy of the body, because it outlives this constructor.
        env.server->onRaw("GET", QStringLiteral("/api/mobile/brisel/v1/dx_v2_page.php"),
                          [body](std::shared_ptr<KLocalHttpExchange> exchange) {
                              exchange->respondJson(200, body);
                          });
        screen = new DxV2Screen;
        env.navigator->push(screen);
        (void)kRunUntil([this] { return screen->page().has_value(); });
        (void)kSettle();
        // Both rectangles are mapped to the screen's coordinates, which render() expects. A widget
        // that is not found adds nothing to the region.
        for (const char *name : {"dx2_status", "dx2_clock"}) {
            if (QWidget *w = screen->findChild<QWidget *>(QString::fromLatin1(name)))
                tickRegion += QRect(w->mapTo(screen, QPoint(0, 0)), w->size());
        }
    }
    // The clock is static and would stay pinned for the benchmarks that follow; this also runs
    // when one is skipped.
    ~Shown() { DxFmt::setClock({}); }
};

void BM_DxFullRepaint(benchmark::State &state)
{
    Shown shown;
    if (!shown.screen->page()) {
        state.SkipWithError("the dashboard did not load");
        return;
    }
    const auto staticRenders = [&shown] {
        int n = 0;
        for (const auto *graph :
             shown.screen->findChildren<area::automation_board::DxFlowGraph *>())
            n += graph->staticRenders();
        return n;
    };
    // The graphs' counters already hold the renders made while loading, so only the difference
    // counts: 3 before and 4 after 100 iterations reports 0.01.
    const int before = staticRenders();
    for (auto _ : state) {
        shown.screen->render(&shown.image);
        benchmark::DoNotOptimize(shown.image.constBits());
    }
    // How often a repaint renders the graph's static layer again (a repaint that changes
    // nothing it shows should not, after the first).
    state.counters["static_renders"] =
        benchmark::Counter(double(staticRenders() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DxFullRepaint)->Unit(benchmark::kMillisecond);

void BM_DxClockTick(benchmark::State &state)
{
    Shown shown;
    // An empty region means neither widget was found, and there would be no tick area to paint.
    if (!shown.screen->page() || shown.tickRegion.isEmpty()) {
        state.SkipWithError("the dashboard did not load");
        return;
    }
    qint64 second = kNow;
    for (auto _ : state) {
        // Moves on before each tick, so the first one shows kNow + 1 and no two ticks show the
        // same second.
        ++second;
        // The lambda holds a copy of the second, so it has to be set again each time, and before
        // clockTick().
        DxFmt::setClock([second] { return second; });
        shown.screen->clockTick();
        // What the window repaints after a tick: the two pieces and what lies under them.
        shown.screen->render(&shown.image, shown.tickRegion.boundingRect().topLeft(),
                             shown.tickRegion);
        benchmark::DoNotOptimize(shown.image.constBits());
    }
}
BENCHMARK(BM_DxClockTick)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
