// The flow display on a 1920 × 1080 wall, panel "time_tasking" with seven key figures, the
// coverage gauge, 200 table rows and 200 bars, served by the loopback server, beside the
// sales-and-design board in the same run:
// - a new page (the load on the loopback server, its answer read, the display laid out again
//   and the frame painted; every load brings other figures than the last) should take at most
//   what the sales-and-design board's rebuild takes (`salesRebuild`, bench/sales_board.h):
//   the figure holds the round trip and the paint as well, which the comparison has not
//   (counter `paints`: frames painted per page);
// - one second of the display (the clock and the footer's countdown) should build nothing
//   (counter `builds`) and repaint at most 3 % of the frame's pixels (counter `repaint_pct`,
//   the worst of ten seconds).
// Run with `make bench BENCH=wall_flow`.
#include "bench_support.h"

#include "flow_people.h"
#include "manual_clock.h"
#include "sales_board.h"
#include "screen_test_env.h"

#include "screens/tv_hosts/flow_tv_screen.h"

#include <QEvent>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

using namespace std::chrono_literals;

namespace {

constexpr int kRows = 200;
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/flow_page.php");

/// The time-by-task page of a large company: every person a table row and a bar; `turn`
/// moves every figure (two turns are two different pages).
QByteArray flowPage(int turn)
{
    QJsonArray kpis;
    const char *const tones[] = {"green", "amber", "red", "blue", "violet"};
    for (int i = 0; i < 7; ++i)
        kpis.append(QJsonObject{{"tone", tones[i % 5]},
                                {"icon", "fa-user-clock"},
                                {"label", QStringLiteral("Figure %1").arg(i + 1)},
                                {"value", QStringLiteral("%1 h").arg(1200 + 37 * i)},
                                {"note", QStringLiteral("on %1 tasks").arg(200 + i)}});
    const auto [tableRows, sideRows] = flowPeopleAndWeeks(kRows, turn);
    QJsonObject t;
    for (const char *key : {"flow", "month", "person", "updated", "refresh", "seconds", "back",
                            "live", "coverage", "no_data"})
        t.insert(QLatin1String(key), QString::fromLatin1(key));
    const QJsonObject data{{"period", "December 2026"}, {"kpis", kpis},
                           {"pipeline", QJsonArray{}},  {"table_title", "Time by person"},
                           {"table_rows", tableRows},   {"side_title", "Weeks"},
                           {"side_rows", sideRows}};
    const QJsonObject page{
        {"meta", QJsonObject{{"code", "TIME"}, {"icon", "fa-business-time"}, {"title", "Time"}}},
        {"date", "2026/12/30"},
        {"updated", turn % 2 ? "12:01" : "12:00"},
        {"coverage", 86},
        {"legend",
         QJsonArray{QJsonObject{{"label", "Logged"}, {"value", "1,312 h"}, {"tone", "green"}},
                    QJsonObject{{"label", "Unassigned"}, {"value", "214 h"}, {"tone", "amber"}}}},
        {"lanes", QJsonObject{}},
        {"data", data},
        {"t", t}};
    return QJsonDocument(page).toJson(QJsonDocument::Compact);
}

/// Counts the frames painted on a widget.
class PaintCounter final : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

/// The display over the loopback server in a window of 1920 × 1080, on a clock the bench
/// moves, its first page in and painted.
struct Wall {
    KManualClock clock;
    KScreenTestEnv env{QSize(1920, 1080)};
    QPointer<FlowTvScreen> screen;
    PaintCounter painted;
    std::unique_ptr<KPaintedArea> repainted; ///< the viewport's painted area
    QString error;

    Wall()
    {
        // Every load answers a page other than the last one.
        const QList<QByteArray> bodies{flowPage(0), flowPage(1)};
        env.server->onRaw("GET", kPath,
                          [bodies, turn = 0](std::shared_ptr<KLocalHttpExchange> exchange) mutable {
                              exchange->respondJson(200, bodies[turn++ % 2]);
                          });
        screen = new FlowTvScreen(QStringLiteral("time_tasking"));
        screen->view()->viewport()->installEventFilter(&painted);
        repainted = std::make_unique<KPaintedArea>(screen->view()->viewport());
        env.place(screen);
        screen->resize(env.window->size());
        clock.advance(0ms);
        if (!kRunUntil([this] { return screen->buildCount() > 0; })) {
            error = QStringLiteral("the display did not load");
            return;
        }
        settle();
        if (!screen->item(QStringLiteral("flow-row-199")) ||
            !screen->item(QStringLiteral("flow-bar-199")) ||
            !screen->item(QStringLiteral("flow-gauge")))
            error = QStringLiteral("not the 200 rows, 200 bars and the gauge");
        else if (painted.paints == 0)
            error = QStringLiteral("the display painted nothing");
    }
    ~Wall() { delete screen.data(); }

    void settle() const
    {
        for (int i = 0; i < 2; ++i) {
            screen->flush();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            QCoreApplication::processEvents();
        }
    }
};

void salesRebuild(benchmark::State &state)
{
    sales_bench::Board sales(0);
    for (auto _ : state) {
        sales.rebuildAnew();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
    state.counters["items"] = double(sales.view->frame()->scene()->items().size());
}
BENCHMARK(salesRebuild)->Unit(benchmark::kMillisecond);

void flowPageIn(benchmark::State &state)
{
    Wall wall;
    if (!wall.error.isEmpty()) {
        state.SkipWithError(wall.error.toStdString().c_str());
        return;
    }
    int pages = 0;
    const int paintsBefore = wall.painted.paints;
    for (auto _ : state) {
        const int before = wall.screen->buildCount();
        wall.screen->refresh();
        if (!kRunUntil([&wall, before] { return wall.screen->buildCount() > before; })) {
            state.SkipWithError("no layout after the page");
            return;
        }
        // The scene hands its changes to the view, which paints the frame.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QCoreApplication::processEvents();
        ++pages;
    }
    state.counters["items"] = double(wall.screen->scene()->items().size());
    state.counters["paints"] = pages ? double(wall.painted.paints - paintsBefore) / pages : 0;
}
BENCHMARK(flowPageIn)->Unit(benchmark::kMillisecond)->UseRealTime();

void flowTicks(benchmark::State &state)
{
    Wall wall;
    if (!wall.error.isEmpty()) {
        state.SkipWithError(wall.error.toStdString().c_str());
        return;
    }
    // The first second after the load also runs what the load left pending; the seconds
    // after it are the display's steady ones (ten of them stay inside the minute's countdown).
    wall.clock.advance(1s);
    wall.settle();
    double worst = 0;
    int builds = 0;
    QWidget *viewport = wall.screen->view()->viewport();
    const double frame = double(viewport->width()) * viewport->height();
    for (auto _ : state) {
        wall.repainted->take();
        const int before = wall.screen->buildCount();
        wall.clock.advance(1s);
        QCoreApplication::processEvents();
        wall.settle();
        worst = std::max(worst, wall.repainted->take() / frame * 100);
        builds += wall.screen->buildCount() - before;
    }
    state.counters["repaint_pct"] = worst;
    state.counters["builds"] = builds;
}
BENCHMARK(flowTicks)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
