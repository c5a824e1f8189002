// The factory V2 view at 1920 × 1080 with 200 orders of six stages each (two of them running,
// with people at work), beside the sales-and-design board in the same run:
// - a rebuild of the whole view (key figures, the orders board's page with its process cards,
//   the side blocks, the status line) should take at most what the sales-and-design board's
//   rebuild takes (`salesRebuild`), each followed by the scene's queued work; so should a new
//   answer that comes a second later with one order changed, taken in and shown
//   (`factoryAnswer`);
// - one second of the ticker with 40 live texts on the page (running clocks and live hours)
//   should build nothing (counter `builds`) and repaint at most 3 % of the frame's pixels
//   (counter `repaint_pct`).
// - with 1,000 orders, one key typed into the search box (filtering every order and rebuilding
//   the view) should take at most the sales-and-design board's rebuild (`factorySearchKey`),
//   and one second of the ticker with nothing turning should build nothing and repaint at most
//   3 % of the frame's pixels (`factoryIdleTicks`).
// Run with `make bench BENCH=factory_v2` (or build/dev/bench/factory_v2).
#include "bench_support.h"

#include "sales_board.h"

#include "kits/tv_factory/factory_v2_live.h"
#include "kits/tv_factory/factory_v2_view.h"

#include <QGraphicsScene>
#include <QLineEdit>

using namespace std::chrono_literals;

namespace {

constexpr int kOrders = 200;
constexpr int kSearchOrders = 1000;
constexpr int kStages = 6;
constexpr qint64 kBenchNow = 1'800'000'000'000;
constexpr int kWorking = 3;

kjson::Object factoryPage(int orders = kOrders)
{
    const char *const statuses[] = {"done",        "done",   "in_progress",
                                    "in_progress", "paused", "not_started"};
    kjson::Array cards;
    for (int i = 0; i < orders; ++i) {
        kjson::Array stages;
        for (int s = 0; s < kStages; ++s) {
            kjson::Array active;
            const bool running = std::string_view(statuses[s]) == "in_progress";
            if (running) {
                for (int p = 0; p < 2; ++p)
                    active.push_back(kjson::Object{{"name", p ? "Ana Souza" : "Kenji Ito"},
                                                   {"initial", p ? "A" : "K"},
                                                   {"since_hm", "08:00"}});
            }
            stages.push_back(kjson::Object{{"key", kjson::jstr(QStringLiteral("p%1").arg(s))},
                                           {"label", "Solda"},
                                           {"icon", "fa-fire"},
                                           {"status", statuses[s]},
                                           {"planned_minutes", 120},
                                           {"worked_minutes", 45},
                                           {"run_since_ms", running ? kBenchNow - 600000 : 0},
                                           {"paused_since_ms", kBenchNow - 900000},
                                           {"done_md", "03/12"},
                                           {"active_people", active},
                                           {"active_count", running ? 2 : 0}});
        }
        cards.push_back(kjson::Object{
            {"id", i + 1},
            {"exec", i + 1},
            {"code", kjson::jstr(QStringLiteral("OP-%1").arg(2400 + i))},
            {"title", "Guarda-corpo inox"},
            {"client", "Obra Norte"},
            {"status", "in_progress"},
            {"completed", 2},
            {"required", kStages},
            {"worked_minutes", 300},
            {"planned_minutes", 720},
            {"remaining_minutes", 420},
            {"running_people", 4},
            {"current", kjson::Object{{"key", "p2"}}},
            {"deadline", kjson::Object{{"state", "soon"}, {"text", "3 d"}, {"date", "05/12"}}},
            {"stages", stages}});
    }
    kjson::Array working;
    for (int i = 0; i < kWorking; ++i)
        working.push_back(kjson::Object{{"id", i + 1},
                                        {"person", kjson::Object{{"name", "Ana Souza"}}},
                                        {"code", "OP-2400"},
                                        {"stage", "Solda"},
                                        {"since_ms", kBenchNow - 3725000},
                                        {"since_hm", "08:00"}});
    kjson::Object page;
    // No page turns while the ticks are measured.
    page["page_ms"] = 3'600'000;
    page["payload"] = kjson::Object{{"ok", true},
                                    {"sig", "b"},
                                    {"now_ms", kBenchNow},
                                    {"cards", cards},
                                    {"now_working", working}};
    page["copy"] = kjson::Object{{"auto", "Auto"}, {"updating", "Updating"}};
    return page;
}

class FactorySource final : public TvV2Source {
public:
    explicit FactorySource(int orders = kOrders) : m_page(factoryPage(orders)) {}
    QCoro::Task<kjson::Object> page(QString) override
    {
        // A copy: the task's result is moved out of what it returns.
        kjson::Object answer = m_page;
        co_return answer;
    }
    /// The next answer comes a second later and changes the worked minutes of the first order,
    /// as a new answer of a working day mostly does.
    void changeOne()
    {
        kjson::Object &payload = m_page["payload"].as_object();
        payload["now_ms"] = kjson::integer(payload, "now_ms") + 1000;
        kjson::Object &order = payload["cards"].as_array()[0].as_object();
        order["worked_minutes"] = kjson::integer(order, "worked_minutes") % 600 + 1;
    }
    QCoro::Task<QString> sig() override { co_return QStringLiteral("b"); }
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

struct Factory {
    explicit Factory(int orders = kOrders) : source(orders)
    {
        KMotion::setFactor(0);
        view = std::make_unique<FactoryV2View>(&source, QStringLiteral("en"), VaduHost{});
        view->resize(1920, 1080);
        view->show();
        QCoreApplication::processEvents();
        clock.advance(0ms);
        // The page is in and built before anything is measured.
        for (int i = 0; i < 1000 && !view->response(); ++i)
            QCoreApplication::processEvents();
        view->flush();
        QCoreApplication::processEvents();
    }
    KManualClock clock;
    FactorySource source;
    std::unique_ptr<FactoryV2View> view;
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
}
BENCHMARK(salesRebuild)->Unit(benchmark::kMillisecond);

void factoryRebuild(benchmark::State &state)
{
    Factory factory;
    for (auto _ : state) {
        factory.view->refreshLines();
        factory.view->flush();
        settleScene();
    }
    state.counters["items"] = double(factory.view->frame()->scene()->items().size());
}
BENCHMARK(factoryRebuild)->Unit(benchmark::kMillisecond);

void factoryAnswer(benchmark::State &state)
{
    Factory factory;
    const int built = factory.view->frame()->buildCount();
    QWidget *viewport = factory.view->frame()->viewport();
    KPaintedArea painted(viewport);
    QCoreApplication::processEvents();
    painted.take();
    for (auto _ : state) {
        factory.source.changeOne();
        // The source answers at once: the load ends without the event loop.
        const QCoro::Task<> loading = factory.view->load();
        if (!loading.isReady()) {
            state.SkipWithError("the answer did not come at once");
            return;
        }
        factory.view->flush();
        settleScene();
    }
    state.counters["items"] = double(factory.view->frame()->scene()->items().size());
    state.counters["builds"] = factory.view->frame()->buildCount() - built;
    state.counters["repaint_pct"] = painted.take() / double(state.iterations()) /
                                    (double(viewport->width()) * viewport->height()) * 100;
}
BENCHMARK(factoryAnswer)->Unit(benchmark::kMillisecond);

void factorySearchKey(benchmark::State &state)
{
    Factory factory(kSearchOrders);
    QLineEdit *box = factory.view->searchBox();
    bool longer = false;
    for (auto _ : state) {
        // One key more or one key less: "OP-24" and "OP-249" alternately.
        longer = !longer;
        box->setText(longer ? QStringLiteral("OP-249") : QStringLiteral("OP-24"));
        factory.view->flush();
        settleScene();
    }
    state.counters["shown"] = double(factory.view->shownCards().size());
}
BENCHMARK(factorySearchKey)->Unit(benchmark::kMillisecond);

/// One second of the ticker after another on a view of `orders` orders: the builds they made
/// and the largest share of the frame's pixels one of them painted.
void measureTicks(benchmark::State &state, int orders)
{
    Factory factory(orders);
    QGraphicsScene *scene = factory.view->frame()->scene();
    QWidget *viewport = factory.view->frame()->viewport();
    KPaintedArea painted(viewport);
    QCoreApplication::processEvents();
    int lives = 0;
    for (QGraphicsItem *item : scene->items()) {
        if (dynamic_cast<factory_v2::LiveText *>(item))
            ++lives;
    }
    double worst = 0;
    int builds = 0;
    for (auto _ : state) {
        painted.take();
        const int before = factory.view->frame()->buildCount();
        factory.clock.advance(1s);
        QCoreApplication::processEvents();
        worst = std::max(worst,
                         painted.take() / (double(viewport->width()) * viewport->height()) * 100);
        builds += factory.view->frame()->buildCount() - before;
    }
    state.counters["repaint_pct"] = worst;
    state.counters["builds"] = builds;
    state.counters["live_texts"] = lives;
}

void factoryTicks(benchmark::State &state)
{
    measureTicks(state, kOrders);
}
BENCHMARK(factoryTicks)->Unit(benchmark::kMillisecond)->Iterations(20);

void factoryIdleTicks(benchmark::State &state)
{
    measureTicks(state, kSearchOrders);
}
BENCHMARK(factoryIdleTicks)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
