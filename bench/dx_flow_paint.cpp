// The operations dashboard's flow graph and now panel: one tick of the live layer (60 live
// edges at 1,400 px), which runs five times a second, against a render of the static layer at
// the same size in the same run (which a tick never causes); and the now panel's two lists
// built and laid out for 300 tasks, as each snapshot does, against one 16 ms frame; and the
// flow of a snapshot of 20,000 nodes built, against one of 5,000. Run with `make bench`.
#include "bench_support.h"

#include "screen_test_env.h"

#include "screens/automation_board/dx_v2_flow_panel.h"
#include "screens/automation_board/dx_v2_now.h"
#include "screens/automation_board/dx_v2_screen.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace area::automation_board;

namespace {

constexpr int kWidth = 1400;
constexpr int kRows = 12;
constexpr int kLiveEdges = 60;
constexpr int kTasks = 300;
constexpr qint64 kNow = 1746975600 + 10 * 3600;

/// Five columns of twelve nodes, 60 live edges between neighbouring columns and the two
/// fixed result edges.
DxFlow wideFlow()
{
    static constexpr double kColumnX[] = {6, 204, 404, 612, 830};
    static constexpr QRgb kColors[] = {0xFF3EE6FF, 0xFF3DFFA8, 0xFFFFC24A, 0xFFA98BFF};
    DxFlow flow;
    flow.height = 56.0 * kRows + 36;
    for (int c = 0; c < 5; ++c) {
        for (int r = 0; r < kRows; ++r) {
            DxNode n;
            n.col = c;
            n.key = QStringLiteral("n%1_%2").arg(c).arg(r);
            n.label = QStringLiteral("Node %1").arg(r);
            n.sub = QStringLiteral("3 running · 2 waiting");
            n.count = (r * 7 + c) % 5;
            n.color = kColors[(r + c) % 4];
            n.x = kColumnX[c];
            n.y = 30 + 56.0 * r;
            flow.order.append(n.key);
            flow.nodes.insert(n.key, n);
        }
    }
    for (int i = 0; i < kLiveEdges; ++i) {
        const int c = i % 4;
        const int r = (i / 4) % kRows;
        DxEdge e;
        e.from = QStringLiteral("n%1_%2").arg(c).arg(r);
        e.to = QStringLiteral("n%1_%2").arg(c + 1).arg((r * 5 + i) % kRows);
        e.color = kColors[i % 4];
        e.count = 1 + i % 9;
        flow.edges.append(e);
    }
    flow.edges.append(DxEdge{QStringLiteral("n4_0"), QStringLiteral("n4_1"), 0xFF3DFFA8, true, 0});
    flow.edges.append(DxEdge{QStringLiteral("n4_0"), QStringLiteral("n4_2"), 0xFFFF5D7A, true, 0});
    return flow;
}

QSize canvasOf(const DxFlow &flow)
{
    return QSize(kWidth, int(std::ceil(flow.height * kWidth / DxFlow::kWidth)));
}

void BM_DxFlowStaticLayer(benchmark::State &state)
{
    const DxFlow flow = wideFlow();
    QImage image(canvasOf(flow), QImage::Format_ARGB32_Premultiplied);
    const DxFlowNodesPainter painter{&flow,
                                     {QStringLiteral("Request"), QStringLiteral("Queue"),
                                      QStringLiteral("Account"), QStringLiteral("Machine"),
                                      QStringLiteral("Result")},
                                     QStringLiteral("n2_3"),
                                     {QStringLiteral("DejaVu Sans")}};
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter p(&image);
        painter.paint(p, QSizeF(image.size()));
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DxFlowStaticLayer)->Unit(benchmark::kMillisecond);

void BM_DxFlowLiveTick(benchmark::State &state)
{
    const DxFlow flow = wideFlow();
    QImage image(canvasOf(flow), QImage::Format_ARGB32_Premultiplied);
    // Built once per snapshot, as the graph does; each tick only cuts dashes.
    const DxFlowLivePainter live(flow, true);
    if (live.contours().size() < kLiveEdges) {
        state.SkipWithError("the flow has fewer live edges than wanted");
        return;
    }
    int tick = 0;
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter p(&image);
        live.paint(p, QSizeF(image.size()), tick);
        p.end();
        tick = (tick + 1) % 8;
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DxFlowLiveTick)->Unit(benchmark::kMillisecond);

void BM_DxNowPanelLayout(benchmark::State &state)
{
    KScreenTestEnv env{QSize(1920, 1080)};
    DxFmt::setClock([] { return kNow; });
    auto *screen = new DxV2Screen;
    env.navigator->push(screen);
    const DxText t(QStringLiteral("en"), {});
    const DxRules r(t);
    const DxFmt f(QStringLiteral("en"), t);
    QList<DxTaskRecord> running;
    QList<DxTaskRecord> waiting;
    for (int i = 0; i < kTasks; ++i) {
        kjson::Object task;
        task["name"] = kjson::jstr(QStringLiteral("dx-%1").arg(i));
        task["title"] = kjson::jstr(QStringLiteral("Check the purchase orders of line %1").arg(i));
        task["account"] = i % 3 == 0 ? "Contact" : "company 7";
        task["model"] = "claude-sonnet";
        task["machine"] = "m1";
        task["slot"] = 1 + i % 4;
        task["started"] = kNow - 60 * i;
        task["eta_at"] = kNow + 600;
        task["progress"] = "Reading 38 of 52 orders";
        task["priority"] = i % 7 == 0;
        task["queue_pos"] = i;
        task["reason"] = "slots";
        if (i % 2 == 0) {
            task["state"] = "running";
            running.append(DxTaskRecord::fromJson(task));
        } else {
            task["state"] = "queue";
            waiting.append(DxTaskRecord::fromJson(task));
        }
    }
    const QList<DxMachineRecord> machines;
    for (auto _ : state) {
        QList<DxCardFace> cards;
        cards.reserve(running.size());
        for (const DxTaskRecord &task : running)
            cards.append(DxCardFace::of(task, machines, t, r, f, kNow));
        QList<DxRowFace> rows;
        rows.reserve(waiting.size());
        for (const DxTaskRecord &task : waiting)
            rows.append(DxRowFace::ofTask(task, r));
        DxNowList cardList(*screen, std::move(cards));
        DxNowList rowList(*screen, std::move(rows));
        cardList.resize(340, cardList.heightForWidth(340));
        rowList.resize(340, rowList.heightForWidth(340));
        benchmark::DoNotOptimize(cardList.items().size() + rowList.items().size());
    }
    DxFmt::setClock({});
}
BENCHMARK(BM_DxNowPanelLayout)->Unit(benchmark::kMillisecond);

// A snapshot of `state.range(0)` running tasks, each on its own account and machine: the flow
// has about twice as many nodes (10,000 tasks: 20,000 nodes), built on the UI thread with
// every snapshot. Against the same at a quarter of the size: in step with the size, not its
// square (a grouping per account and machine was a walk of every running task).
void BM_DxFlowBuild(benchmark::State &state)
{
    const int tasks = int(state.range(0));
    DxV2Page page;
    for (int i = 0; i < tasks; ++i) {
        kjson::Object task;
        task["name"] = kjson::jstr(QStringLiteral("dx-%1").arg(i));
        task["title"] = kjson::jstr(QStringLiteral("Task %1").arg(i));
        task["state"] = "running";
        task["account"] = kjson::jstr(QStringLiteral("account-%1").arg(i));
        task["machine"] = kjson::jstr(QStringLiteral("m%1").arg(i));
        page.tasks.append(DxTaskRecord::fromJson(task));
        kjson::Object machine;
        machine["id"] = kjson::jstr(QStringLiteral("m%1").arg(i));
        machine["name"] = kjson::jstr(QStringLiteral("Machine %1").arg(i));
        machine["online"] = true;
        page.machines.append(DxMachineRecord::fromJson(machine));
    }
    const DxText t(QStringLiteral("en"), {});
    const DxRules r(t);
    qsizetype nodes = 0;
    for (auto _ : state) {
        const DxFlow flow = DxFlow::build(page, t, r);
        nodes = flow.nodes.size();
        benchmark::DoNotOptimize(flow.edges.size());
    }
    state.counters["nodes"] = double(nodes);
}
BENCHMARK(BM_DxFlowBuild)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
