// The TV boards kit's department board at 1920 × 1080 with 40 tasks in its current department
// (five departments, KPI chips, pictures that fail at once):
// - a rebuild of the whole board (band, column, panel with a page of rows, footer) should take
//   at most what the sales-and-design board's rebuild takes in the same run (`salesRebuild`),
//   each followed by the scene's queued work as the event loop runs it;
// - one second of its tickers (clock, progress bar, the rows' countdowns) should repaint at most
//   3 % of the frame's pixels (counter `repaint_pct`) and build nothing.
// The operations board at 1920 × 1080 with ten slide domains of ten items each:
// - a slide step (stage, rail of ten, detail panel of about eight feed cards), measured as the
//   sales board's rebuild is (the build and the scene's queued calls, without running the event
//   loop), should take at most `salesRebuild` too (`operationsStep`); the step with the event
//   loop run after it (which paints the whole frame again) is reported beside it
//   (`operationsStepPainted`);
// - one second of its tickers (side clock, footer progress and countdown) should repaint at
//   most 2 % of the frame's pixels (`operationsTicks`, counter `repaint_pct`).
// The groups board at 1920 × 1080:
// - measuring and paging 40 "staff" groups of 300 cards in all (`groupsCompute`) should take
//   at most `salesRebuild`;
// - a page turn of a "rudazo" board of 300 site cards with its layout kept
//   (`groupsPageTurn`) should take at most a quarter of the same turn measured anew
//   (`groupsPageTurnMeasured`);
// - the 30-second tick of a "services" board of 40 running orders should repaint the elapsed
//   texts and the clock only (`groupsElapsedTick`, counter `extra_pct`: the share of the
//   frame repainted outside them) and build nothing.
// The production boards at 1920 × 1080:
// - a rebuild of the factory board with 40 cards of 12 stages (`factoryRebuild`) should take at
//   most `salesRebuild`;
// - the stock board with 200 rows in each panel: laying out a new map (`stockLayout`: rows taken
//   and measured, pages cut) should take at most `salesRebuild`, and a rebuild with the same map
//   (`stockRebuild`: the frame's page tick, which builds nothing since the picture would be
//   the same) at most a tenth of that layout;
// - one second of the capacity, factory and stock boards' clocks should repaint at most 2 % of
//   the frame's pixels and build nothing (`capacityTicks`, `factoryTicks`, `stockTicks`).
// - a rebuild of the production workload board with 10 groups and 300 orders
//   (`workloadRebuild`) should take at most `salesRebuild`, and one second of its clock and
//   rotation bar should repaint at most 2 % of the frame's pixels and build nothing
//   (`workloadTicks`).
// The flow board at 1920 × 1080 in the "zvr" layout with 200 table rows and 50 side items:
// - a rebuild as at an 8-second tick (`flowRebuild`: header, key figures, funnel, a page of
//   bars and of rows, footer) should take at most `salesRebuild`;
// - one second of its tickers (clock and footer line) should repaint at most 3 % of the frame's
//   pixels (`flowTicks`, counter `repaint_pct`) and build nothing.
// Run with `make bench BENCH=tv_boards` (or build/dev/bench/tv_boards).
#include "bench_support.h"

#include "sales_board.h"

#include "kits/tv_boards/capacity_board.h"
#include "kits/tv_boards/department_board.h"
#include "kits/tv_boards/factory_board.h"
#include "kits/tv_boards/flow_board.h"
#include "kits/tv_boards/groups_board.h"
#include "kits/tv_boards/groups_logic.h"
#include "kits/tv_boards/operations_board.h"
#include "kits/tv_boards/pieces.h"
#include "kits/tv_boards/stock_board.h"
#include "kits/tv_boards/workload_board.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QRegion>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

constexpr int kTasks = 40;

std::shared_ptr<const kjson::Object> departmentMap()
{
    const qint64 now = tvb::nowMs();
    kjson::Array departments;
    for (int d = 0; d < 5; ++d) {
        kjson::Array tasks;
        const int count = d == 0 ? kTasks : 4;
        for (int i = 0; i < count; ++i) {
            static const char *priorities[] = {"urgent", "high", "normal", "low"};
            kjson::Array thumbs;
            for (int t = 0; t < i % 4; ++t)
                thumbs.push_back("/media/uploads/records/pallet.jpg");
            tasks.push_back(kjson::Object{
                {"id", kjson::jstr(QStringLiteral("T-%1").arg(1000 + i))},
                {"title", "Corte a laser das chapas da ordem de serviço"},
                {"priority", priorities[i % 4]},
                {"os", kjson::jstr(QStringLiteral("OS-%1").arg(2200 + i))},
                {"person", i % 2 ? "Ana Souza" : "Kenji Ito"},
                {"photo", kjson::jstr(QStringLiteral("/media/uploads/people/%1.jpg").arg(i % 12))},
                {"section", "Corte"},
                {"items", kjson::Object{{"count", i % 6}, {"qty", "12 pç"}, {"thumbs", thumbs}}},
                {"tone", i % 3 ? "amber" : "green"},
                {"situation", "Em andamento"},
                {"created_ms", now - 3'600'000LL * (i + 1)},
                {"due_ms", i % 5 == 0 ? 0 : now + 3'600'000LL * (i - 10)}});
        }
        kjson::Array kpis;
        for (const char *tone : {"red", "amber", "green", "violet"})
            kpis.push_back(kjson::Object{{"tone", tone},
                                         {"icon", "fas fa-clock"},
                                         {"label", "Hoje"},
                                         {"count", 7},
                                         {"items", 3},
                                         {"overdue", 1}});
        departments.push_back(
            kjson::Object{{"key", kjson::jstr(QStringLiteral("d%1").arg(d))},
                          {"label", kjson::jstr(QStringLiteral("Departamento %1").arg(d + 1))},
                          {"count", count},
                          {"overdue", 2},
                          {"tasks", tasks},
                          {"kpis", kpis}});
    }
    kjson::Object copy;
    for (const char *key :
         {"title",   "subtitle",  "open",    "overdue", "today", "departments", "empty",
          "page",    "items",     "qty",     "created", "due",   "no_due",      "late",
          "left",    "pr_urgent", "pr_high", "pr_low",  "live",  "updated",     "lg_due",
          "lg_prio", "lg_late",   "lg_day",  "lg_soon", "lg_ok", "lg_none"})
        copy[key] = kjson::jstr(QString::fromLatin1(key));
    return std::make_shared<const kjson::Object>(kjson::Object{
        {"kind", "department"},
        {"lang", "pt"},
        {"config", kjson::Object{{"pageMs", 120000}}},
        {"copy", copy},
        {"payload", kjson::Object{{"departments", departments},
                                  {"totals", kjson::Object{{"count", 56}, {"overdue", 10}}},
                                  {"updated", "2025/03/07 21:00"}}}});
}

struct Department {
    Department()
    {
        KMotion::setFactor(0);
        TvBoardContext context;
        context.data = departmentMap();
        board = std::make_unique<DepartmentBoard>(context);
        board->resize(1920, 1080);
        board->show();
        QCoreApplication::processEvents();
        board->flush();
        // The pictures have no server: let their failures settle before measuring.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        board->flush();
        this->context = context;
    }
    KManualClock clock;
    TvBoardContext context;
    std::unique_ptr<DepartmentBoard> board;
};

/// What the event loop does with a scene right after a rebuild, short of painting: it polishes
/// the new items and takes in the changes (queued calls). Without it the scene's list of items
/// waiting for their polish only grows over a benchmark's iterations, and every removal
/// searches it.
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

void departmentRebuild(benchmark::State &state)
{
    Department department;
    for (auto _ : state) {
        department.board->setContext(department.context);
        department.board->flush();
        settleScene();
    }
    state.counters["items"] = double(department.board->frame()->scene()->items().size());
    state.counters["rows"] = department.board->rowsPerPage();
}
BENCHMARK(departmentRebuild)->Unit(benchmark::kMillisecond);

/// Seconds of a board's tickers after its first, one per iteration: the worst share of the frame's
/// pixels one of them painted (counter `repaint_pct`, read from the viewport's paint events) and
/// the builds they made (`builds`).
template <typename Owner>
void measureSeconds(benchmark::State &state, Owner &owner)
{
    QWidget *viewport = owner.board->frame()->viewport();
    KPaintedRegion painted(viewport);
    state.counters["first_second_pct"] = kWarmUpSecond(owner.clock, painted, viewport);
    const double frame = double(viewport->width()) * viewport->height();
    double worst = 0;
    int builds = 0;
    for (auto _ : state) {
        painted.take();
        const int before = owner.board->frame()->buildCount();
        owner.clock.advance(1s);
        kPaintPending();
        worst = std::max(worst, kAreaOf(painted.take()) / frame * 100);
        builds += owner.board->frame()->buildCount() - before;
    }
    state.counters["repaint_pct"] = worst;
    state.counters["builds"] = builds;
}

void departmentTicks(benchmark::State &state)
{
    Department department;
    measureSeconds(state, department);
}
BENCHMARK(departmentTicks)->Unit(benchmark::kMillisecond)->Iterations(20);

std::shared_ptr<const kjson::Object> operationsMap()
{
    static const char *ids[] = {"factory", "cleaning",      "people", "agents",       "ai-usage",
                                "reports", "finance-month", "tasks",  "zangyo-limit", "time-task"};
    kjson::Array domains;
    for (const char *id : ids) {
        kjson::Array items;
        for (int i = 0; i < 10; ++i)
            items.push_back(kjson::Object{
                {"title", kjson::jstr(QStringLiteral("Item %1 da área").arg(i))},
                {"meta", "Ana Souza · Corte"},
                {"detail", "Em andamento"},
                {"status", i % 3 ? "active" : "idle"},
                {"state_key", "in_progress"},
                {"remaining", kjson::Array{"corte", "solda", "pintura"}},
                {"remaining_count", 5},
                {"rank", i + 1},
                {"outflow_value", 1000 * i},
                {"inflow_value", 800 * i},
                {"daily", kjson::Array{kjson::Object{{"date", "2025-03-14"}, {"minutes", 90}}}},
                {"participants",
                 kjson::Array{kjson::Object{{"name", "Ana"}}, kjson::Object{{"name", "Bo"}}}}});
        domains.push_back(kjson::Object{{"id", id},
                                        {"label", kjson::jstr(QString::fromLatin1(id))},
                                        {"sub", "Agora"},
                                        {"value", 10},
                                        {"metric", "itens"},
                                        {"color", "#2563EB"},
                                        {"icon", id},
                                        {"items", items}});
    }
    return std::make_shared<const kjson::Object>(
        kjson::Object{{"kind", "operations"},
                      {"slide_ms", 7000},
                      {"data", kjson::Object{{"domains", domains},
                                             {"labels", kjson::Object{{"overview", "Visão geral"}}},
                                             {"lang", "pt"}}}});
}

struct Operations {
    Operations()
    {
        KMotion::setFactor(0);
        TvBoardContext context;
        context.data = operationsMap();
        board = std::make_unique<OperationsBoard>(context);
        board->resize(1920, 1080);
        board->show();
        QCoreApplication::processEvents();
        board->flush();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        board->flush();
    }
    KManualClock clock;
    std::unique_ptr<OperationsBoard> board;
};

void operationsStep(benchmark::State &state)
{
    Operations operations;
    const int builds = operations.board->frame()->buildCount();
    for (auto _ : state) {
        // Past the overview's 3.5 s, each 7 s ends one slide: the timer fires on the clock,
        // the board builds the next slide, the scene takes in the changes.
        operations.clock.advance(7s);
        operations.board->flush();
        settleScene();
    }
    state.counters["items"] = double(operations.board->frame()->scene()->items().size());
    state.counters["builds_per_step"] =
        double(operations.board->frame()->buildCount() - builds) / double(state.iterations());
}
BENCHMARK(operationsStep)->Unit(benchmark::kMillisecond);

void operationsStepPainted(benchmark::State &state)
{
    Operations operations;
    for (auto _ : state) {
        // The same step with the event loop run: it paints the whole 1920 × 1080 frame (the
        // raster engine shares large fills with its thread pool, so on a loaded machine much
        // of the wall time is the wait for those threads).
        operations.clock.advance(7s);
        QCoreApplication::processEvents();
        operations.board->flush();
        settleScene();
    }
}
BENCHMARK(operationsStepPainted)->Unit(benchmark::kMillisecond);

void operationsTicks(benchmark::State &state)
{
    Operations operations;
    // Seconds that end no slide: the first slide runs 3.5 s (the unmeasured first second and
    // two measured ones), the others 7 s.
    measureSeconds(state, operations);
}
BENCHMARK(operationsTicks)->Unit(benchmark::kMillisecond)->Iterations(2);

std::shared_ptr<const kjson::Object> groupsMap(const char *variant, int groups, int cards)
{
    kjson::Array list;
    int n = 0;
    for (int g = 0; g < groups; ++g) {
        kjson::Array items;
        const int count = cards / groups + (g < cards % groups ? 1 : 0);
        for (int i = 0; i < count; ++i, ++n) {
            kjson::Array steps;
            for (int k = 0; k < 2 + n % 4; ++k)
                steps.push_back(kjson::jstr(QStringLiteral("Etapa %1").arg(k + 1)));
            items.push_back(kjson::Object{
                {"accent", "#2563EB"},
                {"ref", kjson::jstr(QStringLiteral("RZ-%1").arg(2000 + n))},
                {"title", "Estrutura metálica da linha de pintura com plataforma"},
                {"client", "Denso Kariya"},
                {"status", "open"},
                {"status_label", "Aberto"},
                {"steps", steps},
                {"boxes", kjson::Array{"Caixa A-12", "Palete 7"}},
                {"name", "Ana Souza"},
                {"kind", "Solda"},
                {"entry", "08:00"},
                {"acts", kjson::Array{kjson::Object{{"tone", "doing"}, {"title", "Solda"}}}},
                {"place", "Obra Kariya"},
                {"resp", "Kenji Ito"},
                {"started_ts", 1741151229 - 600 - 60 * n}});
        }
        list.push_back(kjson::Object{{"name", kjson::jstr(QStringLiteral("Grupo %1").arg(g))},
                                     {"count", count},
                                     {"cards", items}});
    }
    return std::make_shared<const kjson::Object>(kjson::Object{
        {"kind", "groups"}, {"variant", variant}, {"page_ms", 120000}, {"groups", list}});
}

struct Groups {
    explicit Groups(std::shared_ptr<const kjson::Object> map)
    {
        // The elapsed times follow the manual clock.
        tvb::setClock([this] { return kGroupsBase + clock.now().count(); });
        KMotion::setFactor(0);
        TvBoardContext context;
        context.data = std::move(map);
        board = std::make_unique<GroupsBoard>(context);
        board->resize(1920, 1080);
        board->show();
        QCoreApplication::processEvents();
        board->flush();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        board->flush();
    }
    ~Groups() { tvb::setClock({}); }
    static constexpr qint64 kGroupsBase = 1741151229000;
    KManualClock clock;
    std::unique_ptr<GroupsBoard> board;
};

void groupsCompute(benchmark::State &state)
{
    const std::shared_ptr<const kjson::Object> map = groupsMap("staff", 40, 300);
    const tvb::groups::Variant variant = tvb::groups::variantOf(*map);
    // The board reads its groups once per map; the layout is what it computes again.
    const QList<tvb::groups::Group> groups = tvb::groups::groupsOf(*map);
    qsizetype pages = 0;
    for (auto _ : state) {
        const tvb::groups::Layout layout = tvb::groups::compute(variant, groups, {1256, 578});
        pages = layout.pages.size();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = double(pages);
}
BENCHMARK(groupsCompute)->Unit(benchmark::kMillisecond);

/// The rudazo board's pages at 1920 × 1080.
constexpr int kGroupsPages = 40;

void groupsTurn(benchmark::State &state, bool measure)
{
    Groups groups(groupsMap("rudazo", 40, 300));
    if (groups.board->pageCount() != kGroupsPages) {
        state.SkipWithError("the board cut another number of pages");
        return;
    }
    // The first showing of a page builds its cards (and, while the pictures' budget lasts,
    // their picture): one untimed round of every page first, so that the timed turns are the
    // board's steady ones. Both sides time whole rounds, every page shown as often as the
    // others, since pages differ in what they hold.
    if (!measure) {
        for (int i = 0; i < kGroupsPages; ++i) {
            groups.board->turnPage();
            groups.board->flush();
            settleScene();
        }
    }
    const int computes = groups.board->computes();
    for (auto _ : state) {
        groups.board->turnPage();
        if (measure)
            groups.board->clearLayout();
        groups.board->flush();
        settleScene();
    }
    state.counters["pages"] = groups.board->pageCount();
    state.counters["computes"] = double(groups.board->computes() - computes);
}

void groupsPageTurn(benchmark::State &state)
{
    groupsTurn(state, false);
}
BENCHMARK(groupsPageTurn)->Unit(benchmark::kMillisecond)->Iterations(5 * kGroupsPages);

void groupsPageTurnMeasured(benchmark::State &state)
{
    groupsTurn(state, true);
}
BENCHMARK(groupsPageTurnMeasured)->Unit(benchmark::kMillisecond)->Iterations(2 * kGroupsPages);

void groupsElapsedTick(benchmark::State &state)
{
    Groups groups(groupsMap("services", 8, 40));
    VaduFrame *frame = groups.board->frame();
    QWidget *viewport = frame->viewport();
    KPaintedRegion painted(viewport);
    kPaintPending();
    const double canvas = double(viewport->width()) * viewport->height();
    // What the tick may repaint, in the viewport's pixels: the elapsed texts and the clock,
    // with the two pixels the view adds around an update for antialiasing.
    QRegion allowed;
    int texts = 0;
    for (QGraphicsItem *item : frame->scene()->items()) {
        const QGraphicsObject *object = item->toGraphicsObject();
        if (object && (object->objectName() == u"groups-elapsed" ||
                       object->objectName() == u"groups-clock")) {
            allowed += frame->viewportTransform()
                           .mapRect(item->sceneBoundingRect())
                           .toAlignedRect()
                           .adjusted(-2, -2, 2, 2);
            texts += object->objectName() == u"groups-elapsed" ? 1 : 0;
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        groups.clock.advance(29s);
        kPaintPending();
        painted.take();
        const int builds = frame->buildCount();
        state.ResumeTiming();
        groups.clock.advance(1s);
        kPaintPending();
        state.PauseTiming();
        const QRegion region = painted.take();
        state.counters["extra_pct"] = kAreaOf(region.subtracted(allowed)) / canvas * 100;
        state.counters["rects"] = double(region.rectCount());
        state.counters["builds"] = frame->buildCount() - builds;
        state.ResumeTiming();
    }
    state.counters["elapsed_texts"] = double(texts);
}
BENCHMARK(groupsElapsedTick)->Unit(benchmark::kMillisecond)->Iterations(3);

std::shared_ptr<const kjson::Object> factoryMap()
{
    kjson::Array cards;
    static const char *states[] = {"done", "in_progress", "paused", "not_started"};
    for (int c = 0; c < 40; ++c) {
        kjson::Array stages;
        for (int s = 0; s < 12; ++s)
            stages.push_back(kjson::Object{
                {"key", kjson::jstr(QStringLiteral("s%1").arg(s))},
                {"label", "Solda"},
                {"status", states[(s + c) % 4]},
                {"problem", s == 7},
                {"active_people", kjson::Array{kjson::Object{{"name", "Bruno Tanaka"}}}},
                {"assigned", kjson::Array{"Ana Lima"}}});
        cards.push_back(kjson::Object{{"code", kjson::jstr(QStringLiteral("OS %1").arg(2200 + c))},
                                      {"title", "Estrutura de aço da esteira"},
                                      {"client", "Toyoda Logística"},
                                      {"status", states[c % 4]},
                                      {"overdue", c % 5 == 0},
                                      {"due", "2025-03-10"},
                                      {"planned_minutes", 5400},
                                      {"worked_minutes", 2640},
                                      {"remaining_minutes", 2760},
                                      {"required", 14},
                                      {"completed", 5},
                                      {"stages", stages}});
    }
    return std::make_shared<const kjson::Object>(
        kjson::Object{{"kind", "factory"},
                      {"lang", "pt"},
                      {"config", kjson::Object{{"rotateMs", 120000}}},
                      {"payload", kjson::Object{{"cards", cards}, {"updated", "21:00"}}}});
}

kjson::Object stockObject()
{
    const auto rows = [](const char *extraKey, const char *extra) {
        kjson::Array list;
        for (int i = 0; i < 200; ++i)
            list.push_back(kjson::Object{
                {"name", kjson::jstr(i % 3 ? QStringLiteral("Chapa de aço SS400 6 mm %1").arg(i)
                                           : QStringLiteral("Eletrodo de solda E7018 3,2 mm "
                                                            "para estruturas de aço carbono %1")
                                                 .arg(i))},
                {"quantity", 12.5},
                {"unit", "pç"},
                {"person", i % 2 ? "Ana Lima" : ""},
                {"order", "OS 2280"},
                {extraKey, extra},
                {"at", "2025-03-07T12:00:00Z"}});
        return list;
    };
    return kjson::Object{{"kind", "stock"},
                         {"lang", "pt"},
                         {"page_ms", 120000},
                         {"data", kjson::Object{{"movements", rows("direction", "out")},
                                                {"alerts", rows("level", "low")},
                                                {"purchases", rows("state", "transit")},
                                                {"orders", rows("due", "2025-03-10")}}}};
}

/// A production board at 1920 × 1080, shown, its pictures settled.
template <typename Board>
struct Production {
    explicit Production(std::shared_ptr<const kjson::Object> map)
    {
        KMotion::setFactor(0);
        context.data = std::move(map);
        board = std::make_unique<Board>(context);
        board->resize(1920, 1080);
        board->show();
        QCoreApplication::processEvents();
        board->flush();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        board->flush();
    }
    KManualClock clock;
    TvBoardContext context;
    std::unique_ptr<Board> board;
};

void factoryRebuild(benchmark::State &state)
{
    Production<FactoryBoard> factory(factoryMap());
    for (auto _ : state) {
        factory.board->setContext(factory.context);
        factory.board->flush();
        settleScene();
    }
    state.counters["items"] = double(factory.board->frame()->scene()->items().size());
}
BENCHMARK(factoryRebuild)->Unit(benchmark::kMillisecond);

void stockLayout(benchmark::State &state)
{
    const kjson::Object map = stockObject();
    Production<StockBoard> stock(std::make_shared<const kjson::Object>(map));
    for (auto _ : state) {
        // A new map object of the same content: rows taken and measured again.
        state.PauseTiming();
        TvBoardContext context = stock.context;
        context.data = std::make_shared<const kjson::Object>(map);
        state.ResumeTiming();
        stock.board->setContext(context);
        stock.board->flush();
        settleScene();
    }
    state.counters["pages"] = stock.board->pageCount(StockBoard::Panel::Orders);
}
BENCHMARK(stockLayout)->Unit(benchmark::kMillisecond);

void stockRebuild(benchmark::State &state)
{
    Production<StockBoard> stock(std::make_shared<const kjson::Object>(stockObject()));
    const qint64 measured = tvb::production::measures();
    for (auto _ : state) {
        stock.board->setContext(stock.context);
        stock.board->flush();
        settleScene();
    }
    state.counters["measures"] = double(tvb::production::measures() - measured);
}
BENCHMARK(stockRebuild)->Unit(benchmark::kMillisecond);

template <typename Board>
void productionTicks(benchmark::State &state, std::shared_ptr<const kjson::Object> map)
{
    Production<Board> production(std::move(map));
    measureSeconds(state, production);
}

void capacityTicks(benchmark::State &state)
{
    kjson::Array orders;
    for (int i = 0; i < 12; ++i)
        orders.push_back(kjson::Object{{"ref", kjson::jstr(QStringLiteral("OS %1").arg(i))},
                                       {"risk", "risk"},
                                       {"progress", 40}});
    productionTicks<CapacityBoard>(
        state, std::make_shared<const kjson::Object>(
                   kjson::Object{{"kind", "capacity"},
                                 {"page_ms", 120000},
                                 {"title", "Capacidade da fábrica"},
                                 {"queue", kjson::Object{{"orders", orders}, {"page_size", 5}}}}));
}
BENCHMARK(capacityTicks)->Unit(benchmark::kMillisecond)->Iterations(3);

void factoryTicks(benchmark::State &state)
{
    // The seconds before the first focus step (4 s), which builds the board again.
    productionTicks<FactoryBoard>(state, factoryMap());
}
BENCHMARK(factoryTicks)->Unit(benchmark::kMillisecond)->Iterations(2);

void stockTicks(benchmark::State &state)
{
    productionTicks<StockBoard>(state, std::make_shared<const kjson::Object>(stockObject()));
}
BENCHMARK(stockTicks)->Unit(benchmark::kMillisecond)->Iterations(3);

std::shared_ptr<const kjson::Object> flowMap()
{
    static const char *tones[] = {"blue", "green", "amber", "red", "cyan", "purple"};
    kjson::Array kpis;
    for (int i = 0; i < 5; ++i)
        kpis.push_back(kjson::Object{{"tone", tones[i]},
                                     {"icon", "fa-chart-line"},
                                     {"label", "Pedidos no mês"},
                                     {"value", "¥ 48,2 M"},
                                     {"note", "+12% vs fev"}});
    kjson::Array steps;
    for (int i = 0; i < 5; ++i)
        steps.push_back(kjson::Object{{"label", "Orçamentos"},
                                      {"text", kjson::jstr(QString::number(120 - 20 * i))},
                                      {"tone", tones[i]}});
    kjson::Array rows;
    for (int i = 0; i < 200; ++i)
        rows.push_back(kjson::Object{{"code", kjson::jstr(QStringLiteral("OS %1").arg(2280 + i))},
                                     {"title", "Aichi Motors · Painel elétrico"},
                                     {"meta", "Ana Lima"},
                                     {"status", "Em produção"},
                                     {"value", "¥ 4,2 M"},
                                     {"unit", "valor"},
                                     {"progress", i % 101},
                                     {"tone", tones[i % 6]}});
    kjson::Array side;
    for (int i = 0; i < 50; ++i)
        side.push_back(kjson::Object{{"title", "Bruno Tanaka"},
                                     {"meta", "Vendas · Nagoya"},
                                     {"value", "¥ 9,8 M"},
                                     {"progress", 100 - i * 2},
                                     {"tone", tones[i % 6]}});
    kjson::Object sections;
    for (const char *name : {"flow", "side", "table"})
        sections[name] = kjson::Array{"Funil do mês", "por valor"};
    return std::make_shared<const kjson::Object>(
        kjson::Object{{"kind", "flow"},
                      {"panel", "zvr"},
                      {"meta", kjson::Object{{"code", "ZVR"},
                                             {"title", "Funil comercial"},
                                             {"subtitle", "Velmar Indústria · Nagoya"},
                                             {"icon", "fa-chart-line"},
                                             {"accent", "#2563EB"}}},
                      {"period", "Março 2025"},
                      {"updated", "2025/03/05 14:00"},
                      {"copy", kjson::Object{{"live", "ao vivo"},
                                             {"privacy", "Painel interno"},
                                             {"updated", "Atualizado"},
                                             {"refresh", "Próxima atualização em"},
                                             {"seconds", "s"},
                                             {"no_data", "Sem dados"}}},
                      {"kpis", kpis},
                      {"steps", steps},
                      {"rows", rows},
                      {"side", side},
                      {"sections", sections}});
}

struct Flow {
    Flow()
    {
        KMotion::setFactor(0);
        context.data = flowMap();
        context.nextAt = QDateTime::fromMSecsSinceEpoch(tvb::nowMs() + 60'000);
        board = std::make_unique<FlowBoard>(context);
        board->resize(1920, 1080);
        board->show();
        QCoreApplication::processEvents();
        board->flush();
    }
    KManualClock clock;
    TvBoardContext context;
    std::unique_ptr<FlowBoard> board;
};

void flowRebuild(benchmark::State &state)
{
    Flow flow;
    for (auto _ : state) {
        // As at the frame's 8-second tick: the same map, the next page.
        ++flow.context.tick;
        flow.board->setContext(flow.context);
        flow.board->flush();
        settleScene();
    }
    state.counters["items"] = double(flow.board->frame()->scene()->items().size());
}
BENCHMARK(flowRebuild)->Unit(benchmark::kMillisecond);

void flowTicks(benchmark::State &state)
{
    Flow flow;
    measureSeconds(state, flow);
}
BENCHMARK(flowTicks)->Unit(benchmark::kMillisecond)->Iterations(20);

std::shared_ptr<const kjson::Object> workloadMap()
{
    const auto block = [](int n) {
        return kjson::Object{{"count", n},
                             {"minutes", n * 180},
                             {"worked_minutes", n * 90},
                             {"total_minutes", n * 270},
                             {"missing", n % 3}};
    };
    kjson::Object days;
    for (int d = 3; d <= 16; ++d)
        days[QStringLiteral("2025-03-%1").arg(d, 2, 10, QLatin1Char('0')).toStdString()] = d * 30;
    kjson::Array groups;
    for (int g = 0; g < 10; ++g) {
        kjson::Array orders;
        for (int i = 0; i < 300; ++i)
            orders.push_back(
                kjson::Object{{"code", kjson::jstr(QStringLiteral("OS %1").arg(2000 + i))},
                              {"due", i % 5 ? "2025-03-10" : "2025-03-05"},
                              {"missing", i % 17 == 0},
                              {"planned_minutes", 600},
                              {"worked_minutes", i % 600},
                              {"remaining_minutes", 600 - i % 600}});
        groups.push_back(kjson::Object{
            {"key", g == 0 ? kjson::Value("all") : kjson::jstr(QStringLiteral("g%1").arg(g))},
            {"label", kjson::jstr(QStringLiteral("Setor %1").arg(g))},
            {"metrics", kjson::Object{{"backlog", block(300)},
                                      {"overdue", block(20)},
                                      {"no_due", block(4)},
                                      {"week", block(40 + g)},
                                      {"next_week", block(30)},
                                      {"month", block(200)}}},
            {"sources", kjson::Object{{"orders", 300}, {"tasks", 0}}},
            {"days", days},
            {"days_worked", days},
            {"orders", orders}});
    }
    return std::make_shared<const kjson::Object>(kjson::Object{
        {"kind", "workload"},
        {"variant", "production"},
        {"lang", "pt"},
        {"config", kjson::Object{{"rotateMs", 120000}}},
        {"copy", kjson::Object{{"title", "Carga de trabalho da fábrica"}, {"all", "Todos"}}},
        {"payload",
         kjson::Object{
             {"groups", groups},
             {"today", "2025-03-07"},
             {"updated", "21:04"},
             {"periods", kjson::Object{{"week", kjson::Array{"2025-03-03", "2025-03-09"}},
                                       {"next_week", kjson::Array{"2025-03-10", "2025-03-16"}},
                                       {"month", kjson::Array{"2025-03-01", "2025-03-31"}}}}}}});
}

void workloadRebuild(benchmark::State &state)
{
    Production<WorkloadBoard> workload(workloadMap());
    for (auto _ : state) {
        workload.board->setContext(workload.context);
        workload.board->flush();
        settleScene();
    }
    state.counters["items"] = double(workload.board->frame()->scene()->items().size());
}
BENCHMARK(workloadRebuild)->Unit(benchmark::kMillisecond);

void workloadTicks(benchmark::State &state)
{
    productionTicks<WorkloadBoard>(state, workloadMap());
}
BENCHMARK(workloadTicks)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
