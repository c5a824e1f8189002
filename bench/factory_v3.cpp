// The factory V3 view at 1920 × 1080:
// - one second of the ticker over four process columns of 40 running orders each (two people
//   at work on every order: live hours, running clocks and each column's stage progress)
//   should take at most a tenth of the same view's full rebuild (`factoryV3Rebuild`, every
//   line made again and the scene's queued work done), build nothing (counter `builds`) and
//   repaint at most 3 % of the frame's pixels (counter `repaint_pct`, the worst second after
//   the first one, which still paints the frame the build left);
// - the process block of a single column of 120 orders (40 running, 40 paused, 40 waiting)
//   laid out into pages with its current page built (`factoryV3Column`) should take at most half
//   of the sales-and-design board's rebuild in the same run (`salesRebuild`); lines outside the
//   page are never built (counter `built_lines`);
// - four columns of 60 orders each (20 running, 20 paused, 20 waiting) with 60 material lines
//   each, every pill case among them (the pill laid out for each line's height), taking in a
//   new answer in which one order changed (decoded, the lines of the others placed again, the
//   changed one built; `factoryV3Board`) should take at most the sales-and-design board's
//   rebuild in the same run (`salesRebuild`).
// Run with `make bench BENCH=factory_v3` (or build/dev/bench/factory_v3).
#include "bench_support.h"

#include "sales_board.h"

#include "kits/tv_factory/factory_v3_view.h"
#include "kits/tv_factory/tv_factory.h"

#include <QGraphicsScene>

using namespace std::chrono_literals;

namespace {

constexpr qint64 kBenchNow = 1'800'000'000'000;
const char *const kKeys[] = {"cut", "weld", "bend", "paint"};

kjson::Object person(int i)
{
    return kjson::Object{{"name", i % 2 ? "Ana Souza" : "Kenji Ito"},
                         {"initial", i % 2 ? "A" : "K"}};
}

kjson::Object order(int i, const char *kind)
{
    const std::string_view k(kind);
    kjson::Object stage{{"worked_minutes", 45 + i % 60}, {"planned_minutes", 120}};
    if (k == "run") {
        stage["active_people"] = kjson::Array{person(i), person(i + 1)};
        stage["active_count"] = 2;
        stage["run_since_ms"] = kBenchNow - 600000 - i * 1000;
        stage["status"] = "in_progress";
    } else if (k == "pause") {
        stage["assigned_people"] = kjson::Array{person(i)};
        stage["paused_since_ms"] = kBenchNow - 900000;
        stage["status"] = "paused";
        if (i % 5 == 0) {
            stage["problem"] = true;
            stage["problem_since_ms"] = kBenchNow - 7200000;
            stage["problem_note"] = "Chapa empenada";
        }
    }
    kjson::Object out{
        {"id", i + 1},
        {"exec", i + 1},
        {"code", kjson::jstr(QStringLiteral("OP-%1").arg(2400 + i))},
        {"title", "Guarda-corpo inox"},
        {"client", "Obra Norte"},
        {"overdue", i % 7 == 0},
        {"deadline",
         kjson::Object{{"tone", i % 7 == 0 ? "late" : "soon"}, {"text", "3 d"}, {"date", "05/12"}}},
        {"stage", stage}};
    if (k == "wait") {
        out["before"] = 1 + i % 3;
        out["priority"] = i % 4 == 0;
        out["ready"] = i % 3 == 0;
        out["current"] = kjson::Object{{"key", "cut"},
                                       {"label", "Corte"},
                                       {"icon", "fa-scissors"},
                                       {"status", i % 2 ? "paused" : "in_progress"}};
    }
    return out;
}

/// The material summary of ticket `i`: each pill case in turn, some pills of three lines.
kjson::Object summary(int i)
{
    kjson::Object out{{"total", 1 + i % 4},
                      {"items", kjson::Array{kjson::Object{{"name", "Chapa inox 3 mm"},
                                                           {"qty", "4 un"},
                                                           {"eta_text", "Seg 05/01"},
                                                           {"eta_days", -(i % 5)}},
                                             kjson::Object{{"name", "Tubo 40×40"},
                                                           {"qty", "12 m"},
                                                           {"eta_text", "Ter 06/01"}}}},
                      {"next_eta", "2027-01-05 10:00"}};
    switch (i % 6) {
    case 0:
        out["late"] = 2;
        break;
    case 1:
        out["not_released"] = 1;
        out["to_order"] = 2;
        break;
    case 2:
        out["to_order"] = 1;
        break;
    case 3:
        out["next"] = kjson::Object{{"eta_text", "Seg 05/01"}, {"eta_tone", "ok"}};
        break;
    case 4:
        out["next"] = kjson::Object{{"eta_text", "Aguardando a nota do fornecedor de chapas"},
                                    {"eta_tone", "soon"}};
        break;
    default:
        break;
    }
    return out;
}

/// What the view is given: four processes of 40 running orders each (`ticks`), one process of
/// 120 orders (`column`), or four processes of 60 orders (20 running, 20 paused, 20 waiting)
/// with 60 material lines each (`board`).
enum class Kind { ticks, column, board };

kjson::Object factoryPage(Kind kind)
{
    const bool column = kind == Kind::column;
    kjson::Array processes;
    kjson::Object byTicket;
    const int columns = column ? 1 : 4;
    for (int c = 0; c < columns; ++c) {
        kjson::Array running, paused, waiting, materials;
        const int n = kind == Kind::board ? 20 : 40;
        for (int i = 0; i < (kind == Kind::board ? 3 * n : n); ++i) {
            const int id = c * 1000 + i;
            const char *bucket = "in_progress";
            if (kind == Kind::board && i >= 2 * n) {
                waiting.push_back(order(id, "wait"));
                bucket = "waiting";
            } else if (kind == Kind::board && i >= n) {
                paused.push_back(order(id, "pause"));
                bucket = "paused";
            } else {
                running.push_back(order(id, "run"));
            }
            if (column) {
                paused.push_back(order(c * 1000 + n + i, "pause"));
                waiting.push_back(order(c * 1000 + 2 * n + i, "wait"));
            }
            materials.push_back(
                kjson::Object{{"ticket_id", id + 1},
                              {"code", kjson::jstr(QStringLiteral("OP-%1").arg(2400 + i))},
                              {"bucket", bucket},
                              {"ready", i % 3 == 0}});
            byTicket[std::to_string(id + 1)] = summary(i);
        }
        processes.push_back(
            kjson::Object{{"key", kKeys[c]},
                          {"label", "Solda"},
                          {"icon", "fa-fire"},
                          {"colors", kjson::Object{{"base", c % 2 ? "#0EA5E9" : "#7C3AED"}}},
                          {"counts", kjson::Object{{"running", n},
                                                   {"paused", column ? n : 0},
                                                   {"waiting", column ? n : 0},
                                                   {"late", 6},
                                                   {"problem", column ? 8 : 0},
                                                   {"total", column ? 3 * n : n},
                                                   {"material_items", 150},
                                                   {"materials_late", 20}}},
                          {"st", kjson::Object{{"planned_minutes", 4800},
                                               {"remaining_minutes", 2400},
                                               {"worked_minutes", 2400},
                                               {"worked_st_minutes", 2400},
                                               {"no_st", 2}}},
                          {"running", running},
                          {"paused", paused},
                          {"waiting", waiting},
                          {"materials", materials}});
    }
    kjson::Array keys;
    for (int c = 0; c < columns; ++c)
        keys.push_back(kKeys[c]);
    kjson::Object page;
    // No page turns while the ticks are measured.
    page["page_ms"] = 3'600'000;
    page["idle_resume_ms"] = 30000;
    page["payload"] = kjson::Object{{"ok", true},
                                    {"sig", "b"},
                                    {"now_ms", kBenchNow},
                                    {"max_columns", 4},
                                    {"default", keys},
                                    {"processes", processes},
                                    {"materials_by_ticket", byTicket}};
    page["copy"] = kjson::Object{{"auto", "Auto"},
                                 {"updating", "Updating"},
                                 {"over_by", "+{t}"},
                                 {"left_short", "left"},
                                 {"before_left", "{n} before"},
                                 {"ready", "Ready"},
                                 {"at_stage", "at"},
                                 {"lg_late", "Late"},
                                 {"problem_short", "Problem"},
                                 {"problem", "Problem"},
                                 {"eta_late", "{n} days late"},
                                 {"b_not_released", "Not released"},
                                 {"b_to_order", "To order"},
                                 {"eta_none", "Nothing pending"},
                                 {"mat_items", "{n} items"},
                                 {"b_late", "Late"},
                                 {"c_eta", "Arrives"},
                                 {"h_material", "Materials"}};
    return page;
}

class FactorySource final : public TvV2Source {
public:
    explicit FactorySource(Kind kind) : m_page(factoryPage(kind)) {}
    QCoro::Task<kjson::Object> page(QString) override
    {
        // A copy: the task's result is moved out of what it returns.
        kjson::Object answer = m_page;
        co_return answer;
    }
    /// The next answer changes one waiting order of the first process (the count of orders
    /// before it), as a new answer of a working day mostly does.
    void changeOne()
    {
        kjson::Object &first = m_page["payload"].as_object()["processes"].as_array()[0].as_object();
        kjson::Array &waiting = first["waiting"].as_array();
        kjson::Array &list = waiting.empty() ? first["running"].as_array() : waiting;
        if (list.empty())
            return;
        kjson::Object &order = list[0].as_object();
        order["before"] = kjson::integer(order, "before") % 9 + 1;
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

FactoryV3Store noStore()
{
    FactoryV3Store store;
    store.load = []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
    store.save = [](QString) -> QCoro::Task<void> { co_return; };
    return store;
}

struct Factory {
    explicit Factory(Kind kind = Kind::ticks) : source(kind)
    {
        KMotion::setFactor(0);
        view =
            std::make_unique<FactoryV3View>(&source, QStringLiteral("en"), VaduHost{}, QString(),
                                            noStore(), [](const std::optional<QStringList> &) {});
        view->resize(1920, 1080);
        view->show();
        QCoreApplication::processEvents();
        clock.advance(0ms);
        // The page is in and built before anything is measured.
        for (int i = 0; i < 1000 && (!view->response() || view->selection().isEmpty()); ++i)
            QCoreApplication::processEvents();
        view->flush();
        QCoreApplication::processEvents();
        view->flush();
    }
    KManualClock clock;
    FactorySource source;
    std::unique_ptr<FactoryV3View> view;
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

void factoryV3Rebuild(benchmark::State &state)
{
    Factory factory;
    for (auto _ : state) {
        factory.view->refreshLines();
        factory.view->flush();
        settleScene();
    }
    state.counters["items"] = double(factory.view->frame()->scene()->items().size());
    state.counters["columns"] = double(factory.view->selection().size());
}
BENCHMARK(factoryV3Rebuild)->Unit(benchmark::kMillisecond);

void factoryV3Board(benchmark::State &state)
{
    Factory factory(Kind::board);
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
    int lines = 0;
    int shown = 0;
    for (int c = 0; c < 4; ++c) {
        if (const V2Block *b = factory.view->findBlock(QStringLiteral("mat%1").arg(c)))
            lines += int(b->lines.size());
    }
    for (QGraphicsItem *item : factory.view->frame()->scene()->items()) {
        if (auto *object = dynamic_cast<QObject *>(item);
            object && object->objectName() == QLatin1String("fv3-mat-line"))
            ++shown;
    }
    state.counters["material_lines"] = lines;
    state.counters["material_shown"] = shown;
    state.counters["columns"] = double(factory.view->selection().size());
}
BENCHMARK(factoryV3Board)->Unit(benchmark::kMillisecond);

void factoryV3Ticks(benchmark::State &state)
{
    Factory factory;
    QGraphicsScene *scene = factory.view->frame()->scene();
    QWidget *viewport = factory.view->frame()->viewport();
    KPaintedArea painted(viewport);
    QCoreApplication::processEvents();
    // The first second after the build also paints what the build left for the next frame;
    // the seconds after it are the ticker's steady ones (counter `settle_pct`: that first one).
    painted.take();
    factory.clock.advance(1s);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    const double settle = painted.take() / (double(viewport->width()) * viewport->height()) * 100;
    int lives = 0;
    int rows = 0;
    for (QGraphicsItem *item : scene->items()) {
        if (dynamic_cast<factory_v3::LiveLine *>(item) ||
            dynamic_cast<factory_v3::LiveItem *>(item))
            ++lives;
        if (auto *object = dynamic_cast<QObject *>(item);
            object && object->objectName() == QLatin1String("fv3-row-run"))
            ++rows;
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
    state.counters["settle_pct"] = settle;
    state.counters["builds"] = builds;
    state.counters["live_parts"] = lives;
    state.counters["rows_shown"] = rows;
}
BENCHMARK(factoryV3Ticks)->Unit(benchmark::kMillisecond)->Iterations(30);

void factoryV3Column(benchmark::State &state)
{
    Factory factory(Kind::column);
    QGraphicsScene *scene = factory.view->frame()->scene();
    // The size the frame gives the process block.
    QSizeF size;
    for (QGraphicsItem *item : scene->items()) {
        if (auto *card = dynamic_cast<V2Item *>(item);
            card && card->objectName() == QLatin1String("tv-v2-block-col0"))
            size = card->size();
    }
    const VaduMetrics m(1920, 1080);
    const factory_v3::Process *process = factory.view->procAt(QStringLiteral("cut"));
    const factory_v3::Pc palette = factory.view->pc(QStringLiteral("cut"));
    for (auto _ : state) {
        V2Item *block = factory.view->ordersBlock(m, 0, *process, palette);
        block->resize(size);
        delete block;
        settleScene();
    }
    // The lines one build makes.
    int built = 0;
    V2Item *block = factory.view->ordersBlock(m, 0, *process, palette);
    block->resize(size);
    const std::function<void(QGraphicsItem *)> count = [&](QGraphicsItem *at) {
        if (auto *object = dynamic_cast<QObject *>(at);
            object && object->objectName().startsWith(QLatin1String("fv3-row-")))
            ++built;
        for (QGraphicsItem *child : at->childItems())
            count(child);
    };
    count(block);
    delete block;
    int pages = 0;
    if (const V2Block *b = factory.view->findBlock(QStringLiteral("col0")))
        pages = b->pageCount();
    state.counters["built_lines"] = built;
    state.counters["pages"] = pages;
    state.counters["block_h"] = size.height();
}
BENCHMARK(factoryV3Column)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
