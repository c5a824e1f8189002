// The live map on a 1920 × 1080 television, dark, with a large fleet: 200 drivers with photos,
// each with a trail of 30 points, 60 routes of 15 stops, over pale tiles fetched from a loopback
// tile host and darkened as the program does.
// - a pan frame (the map dragged by a pixel, and the frame the program paints for it: the
//   camera change updates the map item, and the event loop paints what that covers, once,
//   counter `paints_per_frame`) should take at most 16 ms, one frame at 60 Hz; for comparison,
//   the whole screen painted at rest;
// - a drag across the wall, frame by frame as the program paints it: the median and the 99th
//   percentile of its frames (p50_ms, p99_ms; cpu_p50_ms and cpu_p99_ms the process's CPU
//   time) within one 60 Hz tick;
// - every row runs on one core;
// - a content rebuild of the map (route lines, trails, stop dots, avatar markers for a new
//   page) should cost at most the rebuild of the sales-and-design board in the same run
//   (bench/sales_board.h); for comparison too, one rebuild of the whole live map screen;
// - the tile decodes that ran on the UI thread are counted ("ui_decodes") and must be 0.
// Run with `make bench BENCH=tv_live_map` (or build/bench/bench/tv_live_map).
#include "bench_support.h"

#include "sales_board.h"
#include "screen_test_env.h"

#include "core/map/tile_loader.h"
#include "kits/tv_maps/live_map.h"
#include "kits/tv_maps/live_map_map.h"
#include "kits/tv_maps/tv_maps.h"
#include "ui/map/map_item.h"

#include <QBuffer>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <numbers>
#include <vector>

namespace {

constexpr QSize kScreen(1920, 1080);
constexpr double kLat = 34.77;
constexpr double kLng = 137.39;
constexpr int kDrivers = 200;
constexpr int kRoutes = 60;
constexpr int kStops = 15;
constexpr int kTrail = 30;
constexpr int kCompanies = 12;

/// The payload of a large fleet around Toyohashi: drivers of every status spread over about
/// 10 × 12 km, every one with a photo and a trail; the first 60 drive a route each.
kjson::Object fleetPayload()
{
    const char *colours[] = {"#2563eb", "#16a34a", "#d97706", "#7c3aed", "#dc2626", "#0891b2",
                             "#db2777", "#65a30d", "#ea580c", "#4f46e5", "#0d9488", "#a16207"};
    const char *statuses[] = {"moving",  "moving",  "moving",  "moving", "moving",
                              "stopped", "stopped", "offline", "recent", "moving"};
    const char *stopStatuses[] = {"delivered", "delivered", "in_progress", "late",
                                  "pending",   "failed",    "skipped",     "pending"};
    const char *names[] = {"Kenji Sato",    "Maria Oliveira", "Takeshi Ito", "Ana Lima",
                           "Yuki Tanaka",   "Carlos Souza",   "Aiko Suzuki", "João Pereira",
                           "Mei Kobayashi", "Rafael Costa"};
    kjson::Array companies;
    for (int c = 0; c < kCompanies; ++c) {
        companies.push_back(kjson::Object{
            {"key", kjson::jstr(QStringLiteral("co%1").arg(c))},
            {"name", kjson::jstr(QStringLiteral("Transportes %1").arg(c))},
            {"color", colours[c]},
            {"counts", kjson::Object{{"drivers", kDrivers / kCompanies}, {"moving", 10}}}});
    }
    kjson::Array drivers;
    kjson::Array routes;
    for (int i = 0; i < kDrivers; ++i) {
        const double lat = kLat + 0.045 * std::sin(i * 0.7) * ((i % 9) + 1) / 9;
        const double lng = kLng + 0.065 * std::cos(i * 1.3) * ((i % 7) + 1) / 7;
        const double heading = (i * 37) % 360;
        const double rad = heading * std::numbers::pi / 180;
        kjson::Array trail;
        for (int t = kTrail; t >= 1; --t)
            trail.push_back(kjson::Array{lat - 0.0003 * t * std::cos(rad + 0.02 * t),
                                         lng - 0.0003 * t * std::sin(rad + 0.02 * t)});
        const QString key = QStringLiteral("d%1").arg(i);
        kjson::Object driver{{"key", kjson::jstr(key)},
                             {"name", kjson::jstr(QString::fromUtf8(names[i % 10]))},
                             {"code", kjson::jstr(QStringLiteral("K-%1").arg(i))},
                             {"company", kjson::jstr(QStringLiteral("co%1").arg(i % kCompanies))},
                             {"status", statuses[i % 10]},
                             {"has_photo", true},
                             {"age_min", i % 5},
                             {"lat", lat},
                             {"lng", lng},
                             {"heading", heading},
                             {"speed", 30},
                             {"trail", trail}};
        kjson::Object duty{{"state", "on_duty"}, {"text", "On duty"}};
        if (i % 23 == 0) {
            duty["kind"] = "shift";
            duty["free"] = true;
        }
        driver["duty"] = duty;
        if (i < kRoutes) {
            const QString routeKey = QStringLiteral("r%1").arg(i);
            driver["route_keys"] = kjson::Array{kjson::jstr(routeKey)};
            kjson::Array stops;
            double sLat = lat;
            double sLng = lng;
            for (int s = 0; s < kStops; ++s) {
                const double turn = i * 1.05 + 0.5 * std::sin(s * 0.9 + i);
                sLat += 0.0022 * std::cos(turn);
                sLng += 0.0026 * std::sin(turn);
                stops.push_back(kjson::Object{
                    {"key", kjson::jstr(QStringLiteral("%1-s%2").arg(routeKey).arg(s + 1))},
                    {"n", kjson::jstr(QString::number(s + 1))},
                    {"status", stopStatuses[(s + i) % 8]},
                    {"area", "豊橋市花田町"},
                    {"lat", sLat},
                    {"lng", sLng}});
            }
            routes.push_back(
                kjson::Object{{"key", kjson::jstr(routeKey)},
                              {"code", kjson::jstr(QStringLiteral("R-%1").arg(i + 1))},
                              {"status", "active"},
                              {"company", kjson::jstr(QStringLiteral("co%1").arg(i % kCompanies))},
                              {"driver_key", kjson::jstr(key)},
                              {"stops", stops}});
        }
        drivers.push_back(driver);
    }
    return kjson::Object{{"ok", true},
                         {"sig", "b"},
                         {"scope", kjson::Object{{"company", ""}}},
                         {"updated", "12:30"},
                         {"drivers", drivers},
                         {"routes", routes},
                         {"companies", companies},
                         {"online", kjson::Array{}},
                         {"alerts", kjson::Array{}}};
}

const kjson::Object &fleetPage()
{
    static const kjson::Object page{
        {"payload", fleetPayload()},
        {"lists", kjson::Object{{"min_rows", 3}}},
        {"page_ms", 10000},
        {"sig_ms", 10000},
        {"map", kjson::Object{{"center", kjson::Array{kLat, kLng}},
                              {"home_zoom", 13.5},
                              {"fit", kjson::Object{{"min_zoom", 9}, {"max_zoom", 17}}}}}};
    return page;
}

/// A drawn portrait, one of a few colours.
QImage portrait(const QString &key)
{
    QImage image(96, 96, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromHsv(int(qHash(key) % 360), 140, 200));
    p.drawEllipse(0, 0, 96, 96);
    p.setBrush(QColor(255, 255, 255, 160));
    p.drawEllipse(30, 16, 36, 36);
    p.drawEllipse(14, 58, 68, 50);
    p.end();
    return image;
}

class FleetSource final : public LiveMapSource {
public:
    QCoro::Task<kjson::Object> page(QString) override { co_return fleetPage(); }
    QCoro::Task<QString> sig() override { co_return QStringLiteral("b"); }
    QCoro::Task<std::optional<QImage>> photo(QString key) override { co_return portrait(key); }
    QCoro::Task<std::optional<kjson::Object>> detail(qint64, QString) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<kjson::Object> fileMeta(qint64, qint64, QString) override { co_return {}; }
    QCoro::Task<QByteArray> filePage(qint64, qint64, int) override { co_return {}; }
    QCoro::Task<QString> fileRaw(qint64, qint64) override { co_return {}; }
    QCoro::Task<QByteArray> fileModel(qint64, qint64) override { co_return {}; }
};

/// A pale map tile: a light ground with white streets, as a PNG.
QByteArray paleTile()
{
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(QColor(0xEE, 0xEC, 0xE6));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 5));
    for (int i = 16; i < 256; i += 60) {
        p.drawLine(i, 0, i + 30, 256);
        p.drawLine(0, i, 256, i - 20);
    }
    p.setPen(QPen(QColor(0xC9, 0xDD, 0xE8), 9));
    p.drawLine(0, 200, 256, 150);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct LiveMapBench {
    KScreenTestEnv env{kScreen, {QStringLiteral("tiles.brisel.test")}};
    FleetSource source;
    std::unique_ptr<LiveMapView> view;
    int photos = 0;

    LiveMapBench()
    {
        env.server->setFallback([](std::shared_ptr<KLocalHttpExchange> exchange) {
            static const QByteArray tile = paleTile();
            exchange->respond(200, {{"Content-Type", "image/png"}}, tile);
        });
        LiveMapViewOptions options;
        options.dark = true;
        options.onTheme = [] {};
        view = std::make_unique<LiveMapView>(&source, QStringLiteral("en"), VaduHost{}, options);
        view->resize(kScreen);
        view->show();
        const bool shown = kWaitFor(
            [this] {
                view->flush();
                return view->records().drivers.size() == kDrivers && view->mapState() &&
                       view->mapState()->ready();
            },
            30'000);
        if (!shown)
            qFatal("the live map did not show its page");
        QObject::connect(view->mapState(), &LmMapState::photoArrived, view.get(),
                         [this] { ++photos; });
        // Every photo decoded and every tile in.
        kWaitFor(
            [this] {
                view->flush();
                return photos >= kDrivers && !view->mapState()->surface()->loader()->busy() &&
                       kOpenRequests() == 0 && !view->mapState()->animating();
            },
            30'000);
        view->flush();
        kDrainEvents();
    }
    [[nodiscard]] QGraphicsScene *scene() const { return view->frame()->scene(); }
};

LiveMapBench &fixture()
{
    // Kept to the end of the process: its root must not outlive the application object.
    static LiveMapBench *bench = new LiveMapBench;
    return *bench;
}

/// One frame as the program paints it: the frame's viewport painted now, through the view.
void paintScreen(LiveMapBench &bench)
{
    bench.view->frame()->viewport()->repaint();
}

/// Counts the paint events of a widget.
class PaintCount final : public QObject {
public:
    explicit PaintCount(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
    int count = 0;
};

/// The frames' times, wall and process CPU (the painting thread and any helper of Qt's on the
/// same core), as counters: their median and 99th percentile.
class FrameTimes {
public:
    void start()
    {
        m_wall = std::chrono::steady_clock::now();
        m_cpu = cpuNow();
    }
    void stop()
    {
        m_walls.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_wall)
                .count());
        m_cpus.push_back(cpuNow() - m_cpu);
    }
    void report(benchmark::State &state)
    {
        state.counters["p50_ms"] = percentile(m_walls, 0.5);
        state.counters["p99_ms"] = percentile(m_walls, 0.99);
        state.counters["cpu_p50_ms"] = percentile(m_cpus, 0.5);
        state.counters["cpu_p99_ms"] = percentile(m_cpus, 0.99);
    }

private:
    static double cpuNow()
    {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    }
    static double percentile(std::vector<double> times, double at)
    {
        if (times.empty())
            return 0;
        std::sort(times.begin(), times.end());
        return times[std::min(times.size() - 1, std::size_t(double(times.size()) * at))];
    }
    std::chrono::steady_clock::time_point m_wall;
    double m_cpu = 0;
    std::vector<double> m_walls;
    std::vector<double> m_cpus;
};

void BM_PanFrame(benchmark::State &state)
{
    LiveMapBench &bench = fixture();
    KMapSurface *surface = bench.view->mapState()->surface();
    int step = 0;
    FrameTimes times;
    const PaintCount paints(bench.view->frame()->viewport());
    for (auto _ : state) {
        times.start();
        // A drag of a pixel to and fro, as the map item makes it: every frame has a new camera
        // and every marker moves. Nothing in the program repaints the screen for a camera
        // change: the map item asks for an update and the event loop paints it.
        surface->core().panBy(QPointF(++step % 2 ? 1 : -1, 0));
        surface->changed(true);
        QCoreApplication::processEvents();
        times.stop();
    }
    times.report(state);
    state.counters["paints_per_frame"] = double(paints.count) / double(state.iterations());
    state.counters["markers"] = bench.view->mapState()->markerCount();
    // What the markers' device caches take, beside the pixmap cache that holds them.
    double cacheKb = 0;
    for (const QGraphicsItem *marker : bench.view->mapState()->item()->childItems()) {
        const QRectF box = marker->boundingRect().adjusted(-1, -1, 1, 1);
        if (marker->cacheMode() != QGraphicsItem::NoCache)
            cacheKb += box.width() * box.height() * 4 / 1024;
    }
    state.counters["marker_cache_kb"] = cacheKb;
    state.counters["pixmap_cache_kb"] = QPixmapCache::cacheLimit();
    state.counters["tiles"] = surface->core().heldTiles();
    state.counters["zoom"] = surface->core().zoom();
    state.counters["ui_decodes"] = KTileLoader::uiThreadDecodes();
}
BENCHMARK(BM_PanFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A drag across the wall at 5 pixels a frame (300 a second), 500 pixels one way and back
// again, frame by frame: each frame a new camera, and every 256 pixels or so the view leaves
// the map's kept picture. The first sweep, not measured, brings the tiles in; the sweep stays
// within the two tiles the map keeps around its view, so no tile is fetched again.
void BM_DragFrame(benchmark::State &state)
{
    LiveMapBench &bench = fixture();
    KMapSurface *surface = bench.view->mapState()->surface();
    constexpr int kSweep = 100;
    int frame = 0;
    // The frame the program paints after the camera moved: the event loop delivers the
    // scene's updates and paints what they cover, once.
    const auto step = [&] {
        const bool out = (frame++ / kSweep) % 2 == 0;
        surface->core().panBy(QPointF(out ? 5 : -5, out ? 1 : -1));
        surface->changed(true);
        QCoreApplication::processEvents();
    };
    for (int i = 0; i < 2 * kSweep; ++i)
        step();
    kWaitFor(
        [&] {
            bench.view->flush();
            return !surface->loader()->busy() && kOpenRequests() == 0;
        },
        30'000);
    FrameTimes times;
    const PaintCount paints(bench.view->frame()->viewport());
    KPaintedArea painted(bench.view->frame()->viewport());
    for (auto _ : state) {
        times.start();
        step();
        times.stop();
    }
    times.report(state);
    state.counters["paints_per_frame"] = double(paints.count) / double(state.iterations());
    state.counters["painted_share"] =
        painted.take() / double(state.iterations()) / (kScreen.width() * kScreen.height());
    state.counters["tiles"] = surface->core().heldTiles();
}
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMillisecond)->Iterations(400);

// The same screen painted with the camera standing still.
void BM_RestingFrame(benchmark::State &state)
{
    LiveMapBench &bench = fixture();
    FrameTimes times;
    const PaintCount paints(bench.view->frame()->viewport());
    for (auto _ : state) {
        times.start();
        paintScreen(bench);
        QCoreApplication::processEvents();
        times.stop();
    }
    times.report(state);
    state.counters["paints_per_frame"] = double(paints.count) / double(state.iterations());
}
BENCHMARK(BM_RestingFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

/// The map's content rebuilt for a new page: a map state of its own over the same records,
/// palette, frame and area as the screen's map, its photos in the cache.
void BM_MapContentRebuild(benchmark::State &state)
{
    LiveMapBench &bench = fixture();
    const QSizeF size = bench.view->mapState()->item()->size();
    const LmMetrics lmm{double(kScreen.width()), double(kScreen.height())};
    LmMapState map([] {});
    QGraphicsScene scene;
    LmMapInput input;
    input.records = &bench.view->records();
    input.settings = bench.view->mapSettings();
    input.dark = true;
    input.metrics = lmm;
    input.insets = QMarginsF(bench.view->fitPadding(lmm, size.width(), size.height()));
    input.source = &bench.source;
    input.dataVersion = 1;
    int photos = 0;
    QObject::connect(&map, &LmMapState::photoArrived, &map, [&photos] { ++photos; });
    scene.addItem(map.build(input, size));
    kWaitFor([&] { return photos >= kDrivers && map.ready(); }, 30'000);
    kDrainEvents();
    const int before = map.contentBuilds();
    for (auto _ : state) {
        ++input.dataVersion;
        map.build(input, size);
        QCoreApplication::processEvents();
    }
    state.counters["content_builds"] = double(map.contentBuilds() - before);
    state.counters["markers"] = map.markerCount();
    state.counters["lines"] = double(map.surface()->core().polylines().size());
    state.counters["photos"] = photos;
}
BENCHMARK(BM_MapContentRebuild)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// One rebuild of the whole live map screen (bar, lists, map placed again; its content kept).
void BM_ScreenRebuild(benchmark::State &state)
{
    LiveMapBench &bench = fixture();
    for (auto _ : state) {
        bench.view->rebuild();
        bench.view->flush();
    }
    state.counters["items"] = double(bench.scene()->items().size());
}
BENCHMARK(BM_ScreenRebuild)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The sales-and-design board's rebuild, as bench/tv_board measures it.
void BM_SalesBoardRebuild(benchmark::State &state)
{
    fixture();
    sales_bench::Board board(0);
    for (auto _ : state) {
        board.rebuildAnew();
    }
    state.counters["items"] = double(board.view->frame()->scene()->items().size());
}
BENCHMARK(BM_SalesBoardRebuild)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char **argv)
{
    // Every row on one core: Qt's raster engine would otherwise hand large fills to its
    // thread pool on the others, and a wall PC's frame must hold on one.
    kPinToOneCore();
    return kWidgetBenchMain(argc, argv);
}
