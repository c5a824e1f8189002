// The live map's side dock at 1920 × 1080: a rebuild of the whole view (bar, footer, the map
// item kept, key figures, the rail's tab bar and drivers card, the alerts card) over a page of
// 200 drivers in 12 companies, 60 people and 30 alerts.
// - such a rebuild should take at most what the sales-and-design board's rebuild takes in the
//   same run (`salesRebuild`, bench/sales_board.h);
// - with 2,000 drivers it should take at most 1.2 times the rebuild with 200: only the rows of
//   the lists' current pages are built.
// `bare200` and `bare2000` rebuild the map alone (bare mode) for the map's share of both.
// Run with `make bench BENCH=tv_live_map_dock`.
#include "bench_support.h"

#include "sales_board.h"

#include "kits/tv_maps/live_map.h"
#include "kits/tv_maps/live_map_map.h"
#include "kits/tv_maps/tv_maps.h"

#include <QGraphicsScene>

namespace {

// Also the divisor that spreads drivers, people and alerts over the company keys c0 to c11: driver
// 25 falls to c1 (25 % 12).
constexpr int kCompanies = 12;
constexpr int kPeople = 60;
// Alert i names driver d(i), so a page needs at least 30 drivers for each alert to point at a
// listed one.
constexpr int kAlerts = 30;

// Only the driver list and the figures derived from it grow with the argument. Companies, people
// and alerts keep their number, so a difference between two page sizes comes from the drivers.
kjson::Object dockPage(int drivers)
{
    // Both arrays are indexed by i % 5, so a status comes with one fixed duty: driver 7 is
    // "offline" and "finished". Both must keep five entries.
    const char *statuses[] = {"moving", "stopped", "offline", "nogps", "online"};
    const char *duties[] = {"on_duty", "preparing", "finished", "not_started", "cancelled"};
    kjson::Array companies, driverList, people, alerts;
    for (int c = 0; c < kCompanies; ++c) {
        companies.push_back(
            kjson::Object{{"key", kjson::jstr(QStringLiteral("c%1").arg(c))},
                          {"name", kjson::jstr(QStringLiteral("Company %1").arg(c))},
                          {"color", c % 2 ? "#2563eb" : "#16a34a"},
                          {"is_demo", c == 3},
                          {"counts", kjson::Object{{"drivers", drivers / kCompanies},
                                                   {"on_duty", 3},
                                                   {"moving", c % 3},
                                                   {"stopped", 1},
                                                   {"offline", 2},
                                                   {"online", 4}}}});
    }
    // The positions form a grid of 500 steps of latitude per step of longitude, so no two drivers
    // share a point. Driver 1234 stands at 34.7 + 0.0234 and 137.3 + 0.0002; 200 drivers fill part
    // of one column, 2,000 fill four.
    for (int i = 0; i < drivers; ++i) {
        driverList.push_back(kjson::Object{
            {"key", kjson::jstr(QStringLiteral("d%1").arg(i))},
            {"name", kjson::jstr(QStringLiteral("Driver %1").arg(i))},
            {"code", kjson::jstr(QStringLiteral("K-%1").arg(i))},
            {"company", kjson::jstr(QStringLiteral("c%1").arg(i % kCompanies))},
            {"status", statuses[i % 5]},
            {"lat", 34.7 + 0.0001 * (i % 500)},
            {"lng", 137.3 + 0.0001 * (i / 500)},
            {"at", "12:30"},
            {"route_keys", kjson::Array{"r"}},
            {"progress",
             kjson::Object{
                 {"done", i % 7}, {"total", 10}, {"late", i % 3 == 0}, {"failed", i % 5 == 0}}},
            {"next", kjson::Object{{"n", i % 9}, {"area", "Toyohashi"}, {"window", "9-12"}}},
            {"duty", kjson::Object{{"state", duties[i % 5]}, {"text", "On duty"}}}});
    }
    // Every seventh person from p0 to p56 is outdated: nine of the 60, the figure given as
    // "outdated" in the page's totals. A change of kPeople or of the divisor has to be carried
    // over there.
    for (int i = 0; i < kPeople; ++i) {
        people.push_back(
            kjson::Object{{"key", kjson::jstr(QStringLiteral("p%1").arg(i))},
                          {"name", kjson::jstr(QStringLiteral("Person %1").arg(i))},
                          {"company", kjson::jstr(QStringLiteral("c%1").arg(i % kCompanies))},
                          {"status", i % 2 ? "online" : "recent"},
                          {"role", "manager"},
                          {"on_map", i % 3 == 0},
                          {"outdated", i % 7 == 0},
                          {"platform", "android"},
                          {"version", "4.12.0"}});
    }
    // Driver and company follow the same index as in the driver list, so an alert agrees with its
    // driver's company. Severity is "danger" when i is a multiple of 4, which gives 8 of the 30,
    // all of them "no_signal" because such an i is even.
    for (int i = 0; i < kAlerts; ++i) {
        alerts.push_back(
            kjson::Object{{"type", i % 2 ? "late" : "no_signal"},
                          {"severity", i % 4 ? "warn" : "danger"},
                          {"driver", kjson::jstr(QStringLiteral("d%1").arg(i))},
                          {"company", kjson::jstr(QStringLiteral("c%1").arg(i % kCompanies))},
                          {"text", kjson::jstr(QStringLiteral("Alert %1 · Driver %1").arg(i))}});
    }
    kjson::Object page;
    // One hour in milliseconds.
    page["refresh_ms"] = 3'600'000;
    page["lists"] = kjson::Object{{"min_rows", 3}};
    // "sig" equals what DockSource::sig() answers, so the page and the signature agree for the
    // whole run. "moving" matches the list when the driver count is a multiple of 5: 40 of 200.
    page["payload"] = kjson::Object{
        {"ok", true},
        {"sig", "b"},
        {"updated", "12:30"},
        {"totals", kjson::Object{{"drivers", drivers}, {"moving", drivers / 5}, {"outdated", 9}}},
        {"companies", companies},
        {"drivers", driverList},
        {"online", people},
        {"alerts", alerts},
        {"sources",
         kjson::Array{kjson::Object{{"label", "GPS"}, {"at", "12:00"}, {"stale", true}}}},
        {"is_today", true}};
    page["copy"] = kjson::Object{{"title", "Live map"}, {"source_down", "{s} late since {t}"}};
    return page;
}

// Answers from memory: no coroutine here awaits anything, so a request ends without waiting for
// disk or network.
class DockSource final : public LiveMapSource {
public:
    // The page is built once here, outside the timed loops; page() hands out a copy.
    explicit DockSource(int drivers) : m_page(dockPage(drivers)) {}
    QCoro::Task<kjson::Object> page(QString) override { co_return m_page; }
    QCoro::Task<QString> sig() override { co_return QStringLiteral("b"); }
    QCoro::Task<std::optional<QImage>> photo(QString) override { co_return std::nullopt; }
    QCoro::Task<std::optional<kjson::Object>> detail(qint64, QString) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<kjson::Object> fileMeta(qint64, qint64, QString) override { co_return {}; }
    QCoro::Task<QByteArray> filePage(qint64, qint64, int) override { co_return {}; }
    QCoro::Task<QString> fileRaw(qint64, qint64) override { co_return {}; }
    QCoro::Task<QByteArray> fileModel(qint64, qint64) override { co_return {}; }

private:
    kjson::Object m_page;
};

// Delivers the queued calls of all receivers, among them those QGraphicsScene posts to itself
// after items change. The timed loops never return to the event loop, so without this the calls
// would pile up and their cost would go unmeasured. Timers and paint events are not run.
void settleScene()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

struct Dock {
    explicit Dock(int drivers) : source(drivers)
    {
        KMotion::setFactor(0);
        view = std::make_unique<LiveMapView>(&source, QStringLiteral("en"), VaduHost{},
                                             LiveMapViewOptions{});
        view->resize(1920, 1080);
        view->show();
        // Events and flushes alternate because a flush can post events that the next round has to
        // deliver. The count is fixed; nothing checks that the view has settled.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            view->flush();
        }
    }
    KManualClock clock;
    // Declared before the view and so destroyed after it: the view is given this object's address.
    DockSource source;
    std::unique_ptr<LiveMapView> view;
};

// The board is set up before the loop. settleScene() is timed here as in rebuildOver(), so both
// figures cover the same kind of work.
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

void rebuildOver(benchmark::State &state, int drivers)
{
    Dock dock(drivers);
    // Read after the dock has settled, so the map builds of the setup are left out of the counter.
    const int builds = dock.view->mapState()->contentBuilds();
    for (auto _ : state) {
        dock.view->refreshLines();
        dock.view->flush();
        settleScene();
    }
    state.counters["items"] = double(dock.view->frame()->scene()->items().size());
    // A total over all iterations, not a mean: 0 means the map's content outlived each rebuild,
    // while one build per rebuild would show the iteration count.
    state.counters["map_builds"] = double(dock.view->mapState()->contentBuilds() - builds);
}

void dockRebuild200(benchmark::State &state)
{
    rebuildOver(state, 200);
}
BENCHMARK(dockRebuild200)->Unit(benchmark::kMillisecond);

void dockRebuild2000(benchmark::State &state)
{
    rebuildOver(state, 2000);
}
BENCHMARK(dockRebuild2000)->Unit(benchmark::kMillisecond);

/// The same rebuilds in bare mode (the map alone): the share of the map and its markers.
void bareOver(benchmark::State &state, int drivers)
{
    Dock dock(drivers);
    // A toggle, so it counts on a new dock starting in the full view. The flush after it keeps the
    // change of mode out of the timing.
    dock.view->toggleBare();
    dock.view->flush();
    for (auto _ : state) {
        dock.view->refreshLines();
        dock.view->flush();
        settleScene();
    }
    // Set against the "items" of the dock run with as many drivers, this shows how many scene
    // items belong to the parts around the map.
    state.counters["items"] = double(dock.view->frame()->scene()->items().size());
}

void bare200(benchmark::State &state)
{
    bareOver(state, 200);
}
BENCHMARK(bare200)->Unit(benchmark::kMillisecond);

void bare2000(benchmark::State &state)
{
    bareOver(state, 2000);
}
BENCHMARK(bare2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
