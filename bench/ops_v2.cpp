// The operations view at 1920 × 1080 over the sample workspace's operations page with every list
// grown to 30 rows (seven panels of 30 rows on the operations board, six on the company board),
// beside the sales-and-design board in the same run:
// - a board switch (the operations board and the company board in turn) should rebuild in at
//   most what the sales-and-design board's rebuild takes (`salesRebuild`), each followed by the
//   scene's queued work;
// - one second of the ticker without a switch should build nothing (counter `builds`) and
//   repaint at most 2 % of the frame's pixels (counter `repaint_pct`): only the active tab's
//   strip and the footer's status move.
// Run with `make bench BENCH=ops_v2` (or build/bench/bench/ops_v2).
#include "bench_support.h"

#include "sales_board.h"

#include "kits/tv_factory/ops_v2_view.h"

#include <QFile>
#include <QGraphicsScene>

using namespace std::chrono_literals;

namespace {

constexpr int kRows = 30;

/// The sample workspace's operations page: its pt payload, texts and settings.
const char kSamplePage[] =
    BRISEL_BENCH_SOURCE_DIR "/tools/sample_server/data/tv_pages/operations_v2.json";

const char *const kFirst[] = {"Ana",   "Rui",   "Kenji", "Maria", "Yuki",   "Bruno", "Joseph",
                              "Diego", "Erika", "Paulo", "Lucas", "Haruka", "Sofia", "Carla"};
const char *const kLast[] = {"Lima",     "Costa", "Sato",     "Santos", "Tanaka",  "Reyes", "Ito",
                             "Nakamura", "Nunes", "Oliveira", "Mori",   "Pereira", "Mendes"};

/// A name of the sample company's staff, a different one for each of the first rows.
boost::json::string personName(int i)
{
    const int firsts = int(std::size(kFirst));
    const int lasts = int(std::size(kLast));
    return kjson::jstr(QStringLiteral("%1 %2").arg(
        QLatin1String(kFirst[i % firsts]), QLatin1String(kLast[(i * 5 + i / firsts) % lasts])));
}

/// `count` rows made from the sample's rows in turn, each with its own number and code where the
/// sample's row has one and, from `names` on (none when below 0), a person's own name.
kjson::Array grown(const kjson::Value *sample, int count, int names)
{
    kjson::Array out;
    const kjson::Array *rows = kjson::arr(sample);
    if (!rows || rows->empty())
        return out;
    for (int i = 0; i < count; ++i) {
        kjson::Value row = (*rows)[std::size_t(i) % rows->size()];
        if (!row.is_object()) {
            out.push_back(row);
            continue;
        }
        kjson::Object &entry = row.as_object();
        if (entry.contains("id"))
            entry["id"] = 1000 + std::max(0, names) + i;
        if (entry.contains("exec"))
            entry["exec"] = 101 + i;
        if (entry.contains("rank"))
            entry["rank"] = i + 1;
        if (entry.contains("code"))
            entry["code"] = kjson::jstr(QStringLiteral("OP-%1").arg(2401 + i));
        if (names >= 0 && entry.contains("name"))
            entry["name"] = personName(names + i);
        out.push_back(std::move(row));
    }
    return out;
}

kjson::Object opsPage()
{
    QFile file(QString::fromUtf8(kSamplePage));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("ops_v2 bench: cannot read %s", kSamplePage);
    const std::optional<kjson::Value> sample = kjson::parse(file.readAll());
    if (!sample || !sample->is_object())
        qFatal("ops_v2 bench: %s is not a page", kSamplePage);
    const kjson::Object &root = sample->as_object();
    kjson::Object payload =
        kjson::object(kjson::at(kjson::object(kjson::at(root, "payload_by_lang")), "pt"));
    payload["ok"] = true;
    payload["sig"] = "b";
    // Seven panels of 30 rows on the operations board, six on the company board.
    auto grow = [&payload](const char *block, const char *list, int count, int names = -1) {
        kjson::Object entry = kjson::object(kjson::at(payload, block));
        entry[list] = grown(kjson::at(entry, list), count, names);
        payload[block] = std::move(entry);
    };
    grow("factory", "orders", kRows);
    grow("tasks", "by_people", kRows, 0);
    grow("tasks", "by_department", kRows);
    // The people present, departed and absent make 30 tiles, each a different person.
    grow("people", "present", 14, 0);
    grow("people", "departed", 8, 14);
    grow("people", "absent", 8, 22);
    grow("zangyo", "rows", kRows, 0);
    grow("time_task", "rows", kRows, 0);
    for (const char *block :
         {"cleaning", "calendar", "announcements", "reports", "agents", "finance", "ai"})
        grow(block, "rows", kRows);
    kjson::Object page = kjson::object(kjson::at(root, "page"));
    // No server behind the bench: the logo is left out.
    page.erase("logo");
    // No page turn and no board switch while the ticks are measured.
    page["page_ms"] = 3'600'000;
    page["board_min_ms"] = 3'600'000;
    page["board_max_ms"] = 3'600'000;
    page["payload"] = payload;
    page["copy"] = kjson::object(kjson::at(kjson::object(kjson::at(root, "copy_by_lang")), "pt"));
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
        board.rebuildAnew();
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
    // The lines the last board shows on its panels' first pages.
    int lines = 0;
    for (QGraphicsItem *item : ops.view->frame()->scene()->items()) {
        if (dynamic_cast<V2Row *>(item))
            ++lines;
    }
    state.counters["lines"] = lines;
}
BENCHMARK(opsBoardSwitch)->Unit(benchmark::kMillisecond);

void opsTicks(benchmark::State &state)
{
    Ops ops;
    QWidget *viewport = ops.view->frame()->viewport();
    KPaintedArea painted(viewport);
    // The first tick after the load also paints what the first build left pending (the
    // pictures' first frames); the steady seconds are measured.
    ops.clock.advance(1s);
    QCoreApplication::processEvents();
    double worst = 0;
    int builds = 0;
    for (auto _ : state) {
        painted.take();
        const int before = ops.view->frame()->buildCount();
        ops.clock.advance(1s);
        QCoreApplication::processEvents();
        worst = std::max(worst,
                         painted.take() / (double(viewport->width()) * viewport->height()) * 100);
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
