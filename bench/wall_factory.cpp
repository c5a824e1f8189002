// The factory board on a 1920 × 1080 wall with 8 cards of 12 stages each, beside the
// sales-and-design board in the same run:
// - one second of the board (the clock, the pager and, every fourth second, one step of the
//   stage rotation) should build nothing (counter `builds`) and repaint no more than what
//   changes (counter `repaint_pct`, the union of the viewport's paint events in the worst of
//   the seven seconds after the first step: a page turn, every 12 s, builds the next page and
//   is not one of them). The worst second is the step among them, where all eight cards leave
//   their running stage: at most each card's focus box changes its ground and two of its chips
//   their outline, 8 × (439 × 46 + 2 × 106.75 × 25) pixels, 9.85 % of the frame. The seconds
//   up to the first step are not measured: the first item a second updates after a build
//   makes the view paint again much of what the build placed (counter `first_step_pct`, the
//   worst of them);
// - a new answer (a refresh on the loopback server, its decoding and the board built again)
//   should take at most what the sales-and-design board's rebuild takes (`salesRebuild`): the
//   figure holds the round trip as well, which the comparison has not.
// Run with `make bench BENCH=wall_factory`.
#include "bench_support.h"

#include "manual_clock.h"
#include "sales_board.h"
#include "screen_test_env.h"

#include "screens/tv_hosts/factory_board_screen.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

using namespace std::chrono_literals;

namespace {

constexpr int kCards = 8;
constexpr int kStages = 12;
/// The second of the first stage step after the load (a step every 4 s).
constexpr int kFirstStep = 4;
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/factory_board_page.php");

/// A busy page: every card with a stage done, one running with people at it, the rest to do.
QByteArray wallPage()
{
    const char *const keys[kStages] = {"cut", "bend", "weld", "grind", "drill", "paint",
                                       "dry", "fit",  "wire", "test",  "qc",    "pack"};
    QJsonArray cards;
    for (int c = 0; c < kCards; ++c) {
        QJsonArray stages;
        for (int s = 0; s < kStages; ++s) {
            const char *status = s < c % 6 ? "done" : s == c % 6 ? "in_progress" : "not_started";
            QJsonArray active;
            if (s == c % 6)
                active.append(QJsonObject{{"name", "Tanaka Hiroshi"}});
            stages.append(QJsonObject{{"key", keys[s]},
                                      {"label", QString::fromLatin1(keys[s]).toUpper()},
                                      {"status", status},
                                      {"assigned", QJsonArray{"Tanaka Hiroshi", "Carlos Souza"}},
                                      {"active_people", active}});
        }
        cards.append(QJsonObject{{"id", c + 1},
                                 {"code", QStringLiteral("OP-%1").arg(2401 + c)},
                                 {"title", QStringLiteral("Stainless guardrail %1").arg(c + 1)},
                                 {"client", "Obra Norte"},
                                 {"status", "in_progress"},
                                 {"overdue", c % 4 == 0},
                                 {"due_in_days", 3 - c % 5},
                                 {"planned_minutes", 480},
                                 {"worked_minutes", 60 * c},
                                 {"remaining_minutes", 480 - 60 * c},
                                 {"required", kStages},
                                 {"completed", c % 6},
                                 {"stages", stages}});
    }
    const QJsonObject payload{{"ok", true}, {"cards", cards}, {"updated", "10:00"}};
    // The sample board's periods (a refresh every 30 s, a page every 12 s) and its grid of
    // four columns in two rows: the eight cards on one page.
    return QJsonDocument(QJsonObject{{"columns", 4},
                                     {"rows", 2},
                                     {"refresh_ms", 30000},
                                     {"rotate_ms", 12000},
                                     {"idle_ms", 45000},
                                     {"payload", payload}})
        .toJson(QJsonDocument::Compact);
}

/// The board over the loopback server in a window of 1920 × 1080, on a clock the bench moves.
struct Wall {
    KManualClock clock;
    KScreenTestEnv env{QSize(1920, 1080)};
    QPointer<FactoryBoardScreen> board;

    Wall()
    {
        const QByteArray body = wallPage();
        env.server->onRaw("GET", kPath, [body](std::shared_ptr<KLocalHttpExchange> exchange) {
            exchange->respondJson(200, body);
        });
        board = new FactoryBoardScreen;
        env.place(board);
        board->resize(env.window->size());
        (void)kRunUntil(
            [this] { return board->buildCount() > 0 && board->cards().size() == kCards; });
        board->flush();
        QCoreApplication::processEvents();
    }
    ~Wall() { delete board.data(); }
};

void salesRebuild(benchmark::State &state)
{
    sales_bench::Board sales(0);
    for (auto _ : state) {
        sales.rebuildAnew();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
}
BENCHMARK(salesRebuild)->Unit(benchmark::kMillisecond);

void wallAnswer(benchmark::State &state)
{
    Wall wall;
    if (wall.board->cards().size() != kCards) {
        state.SkipWithError("the board did not load its page");
        return;
    }
    for (auto _ : state) {
        const int before = wall.board->buildCount();
        wall.board->refresh();
        if (!kRunUntil([&] { return wall.board->buildCount() > before; })) {
            state.SkipWithError("no rebuild after the answer");
            return;
        }
        QCoreApplication::processEvents();
    }
    state.counters["items"] = double(wall.board->view()->scene()->items().size());
}
BENCHMARK(wallAnswer)->Unit(benchmark::kMillisecond);

void wallTicks(benchmark::State &state)
{
    Wall wall;
    // What the viewport paints: the union of its paint events (a text inside a box that
    // changes as well is one area, painted once).
    QWidget *viewport = wall.board->view()->viewport();
    KPaintedRegion painted(viewport);
    const double frame = double(viewport->width()) * viewport->height();
    // The seconds up to the first stage step: the first also runs what the load left pending
    // (its page clock starts there), and the step is the first item update after the build;
    // the seconds after them are the board's steady ones.
    kPaintPending();
    painted.take();
    double first = 0;
    for (int second = 0; second < kFirstStep; ++second) {
        wall.clock.advance(1s);
        QCoreApplication::processEvents();
        wall.board->flush();
        kPaintPending();
        first = std::max(first, kAreaOf(painted.take()) / frame * 100);
    }
    state.counters["first_step_pct"] = first;
    double worst = 0;
    int builds = 0;
    for (auto _ : state) {
        painted.take();
        const int before = wall.board->buildCount();
        wall.clock.advance(1s);
        QCoreApplication::processEvents();
        wall.board->flush();
        kPaintPending();
        worst = std::max(worst, kAreaOf(painted.take()) / frame * 100);
        builds += wall.board->buildCount() - before;
    }
    state.counters["repaint_pct"] = worst;
    state.counters["builds"] = builds;
}
BENCHMARK(wallTicks)->Unit(benchmark::kMillisecond)->Iterations(7);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
