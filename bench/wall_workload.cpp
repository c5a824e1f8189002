// The production workload display on the wall at 1920 × 1080: eight groups (the whole company,
// six departments and the work without one), each with its six periods, its backlog, its
// fortnight of days and 30 work orders, served by the loopback server, beside the
// sales-and-design board in the same run:
// - a new answer taken in (the poll on the loopback server, the answer read and checked, the
//   display rebuilt with the scene's queued work; every poll's answer differs from the last) should
//   take at most what the sales-and-design board's rebuild takes (`salesRebuild`,
//   bench/sales_board.h); `workloadRebuild` is the rebuild alone, after a tap on a period card;
// - one second of the ticker that only moves the clock, the rotation status and its bar
//   should repaint at most 5 % of the frame's pixels (counter `repaint_pct`); the seconds that
//   turn the orders page rebuild, and are counted apart (`page_turns`).
// Run with `make bench BENCH=wall_workload`.
#include "bench_support.h"

#include <array>

#include "manual_clock.h"
#include "sales_board.h"
#include "screen_test_env.h"

#include "screens/tv_hosts/service_workload_screen.h"
#include "ui/runtime/load_cycle.h"

#include <QDate>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QGraphicsView>

using namespace std::chrono_literals;

namespace {

constexpr int kOrders = 30;
constexpr qint64 kBenchNow = 1'800'000'000'000;
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/production_workload_page.php");

kjson::Object metric(int seed, double scale)
{
    const double total = scale * (400 + seed % 7 * 90);
    const double worked = total * (0.2 + seed % 5 * 0.1);
    return kjson::Object{{"total_minutes", total},
                         {"worked_minutes", worked},
                         {"minutes", total - worked},
                         {"count", 10 + seed % 17},
                         {"missing", seed % 3}};
}

kjson::Object workloadGroup(const char *key, const char *label, int g, int variant)
{
    kjson::Object metrics;
    const char *const periods[] = {"today", "tomorrow", "week", "next_week", "month", "year"};
    const double scales[] = {1, 1, 4, 4, 13, 55};
    for (int p = 0; p < 6; ++p)
        metrics[periods[p]] = metric(g * 11 + p, scales[p]);
    metrics["backlog"] = kjson::Object{{"minutes", 10048 + g * 310}, {"count", 66}, {"missing", 6}};
    metrics["overdue"] = kjson::Object{{"minutes", 210}, {"count", 3}, {"missing", 2}};
    metrics["no_due"] = kjson::Object{{"minutes", 471}, {"count", 7}, {"missing", 3}};
    kjson::Object days;
    kjson::Object worked;
    const QDate monday(2027, 1, 11);
    for (int d = 0; d < 14; ++d) {
        const QByteArray date = monday.addDays(d).toString(Qt::ISODate).toLatin1();
        const std::string_view at(date.constData(), std::size_t(date.size()));
        if (d % 7 < 5) {
            days[at] = 40 + (g * 37 + d * 53) % 460;
            if (d < 3)
                worked[at] = 120 + (g * 29 + d * 71) % 360;
        }
    }
    kjson::Array orders;
    for (int i = 0; i < kOrders; ++i) {
        const int id = 2400 + g * 100 + i;
        const int planned = 120 + i % 9 * 60;
        // Each answer moves the first order of every group on by ten minutes.
        const int done = planned * (i % 4) / 5 + (i == 0 ? variant * 10 % planned : 0);
        orders.push_back(
            kjson::Object{{"id", id},
                          {"code", kjson::jstr(QStringLiteral("OP-%1").arg(id))},
                          {"due", kjson::jstr(QDate(2027, 1, 6 + i % 20).toString(Qt::ISODate))},
                          {"missing", i % 11 == 0},
                          {"planned_minutes", planned},
                          {"worked_minutes", done},
                          {"remaining_minutes", planned - done}});
    }
    return kjson::Object{
        {"key", key},         {"label", label},
        {"metrics", metrics}, {"sources", kjson::Object{{"orders", kOrders}, {"tasks", 71 + g}}},
        {"days", days},       {"days_worked", worked},
        {"orders", orders}};
}

QByteArray answerBody(int variant)
{
    const char *const keys[][2] = {{"all", "Whole company"}, {"cut", "Cutting"},
                                   {"weld", "Welding"},      {"paint", "Painting"},
                                   {"assembly", "Assembly"}, {"machining", "Machining"},
                                   {"shipping", "Shipping"}, {"none", "No department"}};
    kjson::Array groups;
    for (int g = 0; g < 8; ++g)
        groups.push_back(workloadGroup(keys[g][0], keys[g][1], g, variant));
    const auto span = [](const char *from, const char *to) { return kjson::Array{from, to}; };
    kjson::Object copy{{"title", "Production workload"},
                       {"auto", "Automatic rotation"},
                       {"resume_in", "Back to rotation in {seconds} s"},
                       {"all", "Whole company"},
                       {"none", "No department"},
                       {"backlog", "Open backlog"},
                       {"live", "Live"},
                       {"offline", "Offline"},
                       {"updated", "Updated"},
                       {"coverage", "Estimate coverage"},
                       {"orders", "orders"},
                       {"overdue", "Overdue"},
                       {"no_due", "No due date"},
                       {"missing", "Missing estimates"},
                       {"total", "Planned"},
                       {"worked", "Worked"},
                       {"remaining", "Remaining"},
                       {"pending_items", "pending items"},
                       {"week", "This week"},
                       {"order_list", "Work orders"},
                       {"comparison", "Departments compared"},
                       {"daily", "Hours per day"}};
    kjson::Object answer;
    answer["copy"] = copy;
    // No reload and no rotation while the ticks are measured: only the orders page turns.
    answer["refresh_ms"] = 3'600'000;
    answer["rotate_ms"] = 3'600'000;
    answer["payload"] =
        kjson::Object{{"ok", true},
                      {"now_ms", kBenchNow},
                      {"today", "2027-01-13"},
                      {"updated", "10:00"},
                      {"periods", kjson::Object{{"today", span("2027-01-13", "2027-01-13")},
                                                {"tomorrow", span("2027-01-14", "2027-01-14")},
                                                {"week", span("2027-01-11", "2027-01-17")},
                                                {"next_week", span("2027-01-18", "2027-01-24")},
                                                {"month", span("2027-01-01", "2027-01-31")},
                                                {"year", span("2027-01-01", "2027-12-31")}}},
                      {"groups", groups}};
    return kjson::serialize(answer);
}

/// The production display over the loopback server in a 1920 × 1080 window, its first answer
/// in and built.
struct Wall {
    KManualClock clock;
    KScreenTestEnv env{QSize(1920, 1080)};
    ServiceWorkloadScreen *screen = nullptr;
    int loads = 0;
    int polls = 0;
    QString error;

    Wall()
    {
        // Every poll brings an answer that differs from the last, as a working floor's would
        // (two made beforehand, served in turn).
        const std::array<QByteArray, 2> bodies{answerBody(0), answerBody(1)};
        env.server->on("GET", kPath, [this, bodies](const KLocalHttpRequest &) {
            return KScript::json(200, bodies[std::size_t(polls++ % 2)]);
        });
        screen = new ServiceWorkloadScreen(true);
        QObject::connect(screen->cycle(), &KLoadCycle::finished, screen, [this] { ++loads; });
        env.place(screen);
        screen->resize(1920, 1080);
        clock.advance(0ms);
        if (!kRunUntil([this] { return screen->hasAnswer(); })) {
            error = QStringLiteral("the display did not load");
            return;
        }
        settle();
        if (!screen->item(QStringLiteral("swl_dept_7")))
            error = QStringLiteral("not the eight groups");
        else if (!screen->item(QStringLiteral("swl_orders_next")))
            error = QStringLiteral("the orders fit one page");
    }
    void settle() const
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            screen->flush();
        }
    }
};

void settleScene()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

void salesRebuild(benchmark::State &state)
{
    sales_bench::Board board(0);
    for (auto _ : state) {
        board.rebuildAnew();
        settleScene();
    }
    state.counters["items"] = double(board.view->frame()->scene()->items().size());
}
BENCHMARK(salesRebuild)->Unit(benchmark::kMillisecond);

void workloadAnswer(benchmark::State &state)
{
    Wall wall;
    if (!wall.error.isEmpty()) {
        state.SkipWithError(wall.error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        const int before = wall.loads;
        wall.screen->refresh();
        if (!kRunUntil([&wall, before] { return wall.loads != before; })) {
            state.SkipWithError("the answer did not arrive");
            return;
        }
        wall.screen->flush();
        settleScene();
        wall.screen->flush();
    }
    state.counters["items"] = double(wall.screen->view()->scene()->items().size());
}
BENCHMARK(workloadAnswer)->Unit(benchmark::kMillisecond)->UseRealTime();

void workloadRebuild(benchmark::State &state)
{
    Wall wall;
    if (!wall.error.isEmpty()) {
        state.SkipWithError(wall.error.toStdString().c_str());
        return;
    }
    bool month = false;
    for (auto _ : state) {
        // A tap on a period card: the same build as an answer's, without the poll.
        month = !month;
        auto *card = qobject_cast<V2Box *>(wall.screen->item(
            month ? QStringLiteral("swl_period_month") : QStringLiteral("swl_period_week")));
        if (!card) {
            state.SkipWithError("no period card");
            return;
        }
        card->tap();
        wall.screen->flush();
        settleScene();
        wall.screen->flush();
    }
}
BENCHMARK(workloadRebuild)->Unit(benchmark::kMillisecond);

void workloadTicks(benchmark::State &state)
{
    Wall wall;
    if (!wall.error.isEmpty()) {
        state.SkipWithError(wall.error.toStdString().c_str());
        return;
    }
    QWidget *viewport = wall.screen->view()->viewport();
    KPaintedArea painted(viewport);
    const double frame = double(viewport->width()) * viewport->height();
    wall.settle();
    double worst = 0;
    double turnWorst = 0;
    int turns = 0;
    int ticks = 0;
    for (auto _ : state) {
        painted.take();
        const qint64 page = wall.screen->ordersPage();
        const QString group = wall.screen->groupKey();
        wall.clock.advance(1s);
        QCoreApplication::processEvents();
        wall.screen->flush();
        QCoreApplication::processEvents();
        const double share = painted.take() / frame * 100;
        if (wall.screen->ordersPage() != page || wall.screen->groupKey() != group) {
            ++turns;
            turnWorst = std::max(turnWorst, share);
        } else {
            ++ticks;
            worst = std::max(worst, share);
        }
    }
    state.counters["repaint_pct"] = worst;
    state.counters["ticks"] = ticks;
    state.counters["page_turns"] = turns;
    state.counters["page_turn_repaint_pct"] = turnWorst;
}
BENCHMARK(workloadTicks)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
