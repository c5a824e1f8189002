// The operations view at 1920 × 1080 with seven panels of 30 rows on each board, beside the
// sales-and-design board in the same run:
// - a board switch (the operations board and the company board in turn) should rebuild in at
//   most what the sales-and-design board's rebuild takes (`salesRebuild`), each followed by the
//   scene's queued work;
// - one second of the ticker without a switch should build nothing (counter `builds`) and
//   repaint at most 2 % of the frame's pixels (counter `repaint_pct`): only the active tab's
//   strip and the footer's status move.
// Run with `make bench BENCH=ops_v2` (or build/bench/bench/ops_v2).
#include "bench_support.h"

#include "sales_board.h"

#include "kits/tv_presentation/ops_v2/ops_v2_view.h"

#include <QGraphicsScene>

using namespace std::chrono_literals;

namespace {

constexpr int kRows = 30;
const char *const kPanels[] = {"factory", "tasks_people", "tasks_dept", "people",        "cleaning",
                               "zangyo",  "time_task",    "calendar",   "announcements", "reports",
                               "agents",  "finance",      "ai"};

kjson::Object opsPage()
{
    kjson::Object payload{{"ok", true}, {"sig", "b"}};
    for (const char *id : kPanels) {
        kjson::Array rows;
        for (int i = 0; i < kRows; ++i)
            rows.push_back(kjson::Object{
                {"title", kjson::jstr(QStringLiteral("OP-%1 · Guarda-corpo inox").arg(2400 + i))},
                {"sub", "Obra Norte · Corte"},
                {"value", "2 dias"},
                {"note", "18/12"},
                {"person", kjson::Object{{"name", i % 2 ? "Ana Souza" : "Kenji Ito"}}}});
        payload[id] = kjson::Object{
            {"rows", rows},
            {"summary", kjson::Array{kjson::Object{{"key", "a"}, {"value", "9"}, {"label", "a"}},
                                     kjson::Object{{"key", "b"}, {"value", "3"}, {"label", "b"}}}}};
    }
    kjson::Array kpis;
    for (int i = 0; i < 12; ++i)
        kpis.push_back(kjson::Object{{"key", "factory"},
                                     {"board", i % 2},
                                     {"tone", i % 3 ? "blue" : "red"},
                                     {"icon", "fa-industry"},
                                     {"label", "Ordens"},
                                     {"value", "14"},
                                     {"sub", "3 atrasadas"}});
    payload["kpis"] = kpis;
    payload["os_new"] =
        kjson::Array{kjson::Object{{"id", 1}, {"code", "OS-1"}, {"title", "Vidro"}}};
    kjson::Object page;
    // No page turn and no board switch while the ticks are measured.
    page["page_ms"] = 3'600'000;
    page["board_min_ms"] = 3'600'000;
    page["board_max_ms"] = 3'600'000;
    page["payload"] = payload;
    page["copy"] = kjson::Object{{"auto", "Auto"}, {"board_ops", "Operações"}};
    return page;
}

class OpsSource final : public TvV2Source {
public:
    QCoro::Task<kjson::Object> page(QString) override { co_return opsPage(); }
    QCoro::Task<QString> sig() override { co_return QStringLiteral("b"); }
    QCoro::Task<std::optional<kjson::Object>> detail(qint64, QString) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<kjson::Object> fileMeta(qint64, qint64, QString) override { co_return {}; }
    QCoro::Task<QByteArray> filePage(qint64, qint64, int) override { co_return {}; }
    QCoro::Task<QString> fileRaw(qint64, qint64) override { co_return {}; }
    QCoro::Task<QByteArray> fileModel(qint64, qint64) override { co_return {}; }
};

struct Ops {
    Ops()
    {
        KMotion::setFactor(0);
        view = std::make_unique<OpsV2View>(&source, QStringLiteral("pt"), VaduHost{});
        view->resize(1920, 1080);
        view->show();
        QCoreApplication::processEvents();
        clock.advance(0ms);
        for (int i = 0; i < 1000 && !view->response(); ++i)
            QCoreApplication::processEvents();
        view->flush();
        QCoreApplication::processEvents();
    }
    KManualClock clock;
    OpsSource source;
    std::unique_ptr<OpsV2View> view;
};

void settleScene()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

void salesRebuild(benchmark::State &state)
{
    sales_bench::Board board(0);
    for (auto _ : state) {
        board.view->rebuild();
        board.view->flush();
        settleScene();
    }
}
BENCHMARK(salesRebuild)->Unit(benchmark::kMillisecond);

void opsBoardSwitch(benchmark::State &state)
{
    Ops ops;
    for (auto _ : state) {
        ops.view->showBoard((ops.view->board() + 1) % 2);
        ops.view->rebuild();
        ops.view->flush();
        settleScene();
    }
    state.counters["items"] = double(ops.view->frame()->scene()->items().size());
}
BENCHMARK(opsBoardSwitch)->Unit(benchmark::kMillisecond);

void opsTicks(benchmark::State &state)
{
    Ops ops;
    QGraphicsScene *scene = ops.view->frame()->scene();
    double area = 0;
    QObject::connect(scene, &QGraphicsScene::changed, scene, [&area](const QList<QRectF> &rects) {
        for (const QRectF &rect : rects)
            area += rect.width() * rect.height();
    });
    // The first tick after the load also paints what the first build left pending (the
    // pictures' first frames); the steady seconds are measured.
    ops.clock.advance(1s);
    QCoreApplication::processEvents();
    double worst = 0;
    int builds = 0;
    for (auto _ : state) {
        area = 0;
        const int before = ops.view->frame()->buildCount();
        ops.clock.advance(1s);
        QCoreApplication::processEvents();
        worst = std::max(worst, area / (1920.0 * 1080.0) * 100);
        builds += ops.view->frame()->buildCount() - before;
    }
    state.counters["repaint_pct"] = worst;
    state.counters["builds"] = builds;
}
BENCHMARK(opsTicks)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
