// A pan frame of the map view at 1440 × 900: two tile layers (the base tiles at zoom 13 and an
// overlay enlarged from zoom 12, about 40 decoded tiles, fetched from a loopback tile host and
// decoded as the program does), 200 markers and three routes of 500 points. Goal: within 1.5×
// of drawing the same tile images with plain `QPainter::drawImage` in the same run; the tile
// decodes that ran on the UI thread are counted ("ui_decodes") and must be 0.
// Run with `make bench BENCH=map_view`.
#include "bench_support.h"

#include "screen_test_env.h"

#include "core/map/mercator.h"
#include "core/map/tile_loader.h"
#include "ui/map/map_view.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

constexpr QSize kMapSize(1440, 900);
constexpr KLatLng kMapCentre{34.7692, 137.3915};

/// A marker as the live map draws one: a painted 34-pixel button.
class BenchPin final : public QWidget {
public:
    BenchPin() { setFixedSize(34, 34); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::darkGreen);
        p.setPen(QPen(Qt::white, 2));
        p.drawEllipse(QRectF(4, 2, 26, 26));
    }
};

struct MapBench {
    KScreenTestEnv env{kMapSize, {QStringLiteral("tiles.brisel.test")}};
    std::unique_ptr<KMapView> view;

    MapBench()
    {
        env.server->setFallback([](std::shared_ptr<KLocalHttpExchange> exchange) {
            static const QByteArray tile = [] {
                QImage image(256, 256, QImage::Format_RGB32);
                image.fill(QColor(0xEE, 0xEC, 0xE6));
                QPainter p(&image);
                p.setPen(QPen(Qt::white, 4));
                for (int i = 0; i <= 256; i += 64) {
                    p.drawLine(i, 0, i, 256);
                    p.drawLine(0, i, 256, i);
                }
                p.end();
                QByteArray bytes;
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::WriteOnly);
                image.save(&buffer, "PNG");
                return bytes;
            }();
            exchange->respond(200, {{"Content-Type", "image/png"}}, tile);
        });
        KMapViewOptions options;
        options.centre = kMapCentre;
        options.zoom = 13;
        KTileLayer base;
        base.urlTemplate = QStringLiteral("https://tiles.brisel.test/{z}/{x}/{y}.png");
        base.maxZoom = 20;
        base.maxNativeZoom = 19;
        KTileLayer overlay = base;
        overlay.urlTemplate = QStringLiteral("https://tiles.brisel.test/o/{z}/{x}/{y}.png");
        overlay.maxNativeZoom = 12;
        options.layers = {base, overlay};
        options.attribution = QStringLiteral("OpenStreetMap contributors");
        view = std::make_unique<KMapView>(options);
        view->resize(kMapSize);
        view->show();
        for (int i = 0; i < 200; ++i) {
            const double a = i * 0.37;
            view->addMarker(new BenchPin,
                            {kMapCentre.lat + 0.03 * std::sin(a) * (i % 7) / 7,
                             kMapCentre.lng + 0.05 * std::cos(a) * (i % 5) / 5},
                            KMapAnchor::Above);
        }
        QList<KMapPolyline> lines;
        for (int r = 0; r < 3; ++r) {
            KMapPolyline line{{}, QColor(0x02, 0x84, 0xC7, 204), 3};
            for (int i = 0; i < 500; ++i)
                line.points.append(
                    {kMapCentre.lat - 0.03 + 0.06 * i / 500.0 + 0.004 * std::sin(i * 0.1 + r),
                     kMapCentre.lng - 0.05 + 0.10 * i / 500.0 + 0.01 * r});
            lines.append(line);
        }
        view->setPolylines(lines);
        kWaitFor([this] { return !view->loader()->busy() && kOpenRequests() == 0; }, 30'000);
        kDrainEvents();
    }
};

MapBench &fixture()
{
    // Kept to the end of the process: its root must not outlive the application object.
    static MapBench *bench = new MapBench;
    return *bench;
}

void BM_MapPanFrame(benchmark::State &state)
{
    MapBench &bench = fixture();
    QImage image(kMapSize, QImage::Format_ARGB32_Premultiplied);
    const QPointF middle = kmercator::project(kMapCentre, 13);
    int step = 0;
    for (auto _ : state) {
        // A pixel to and fro: every frame is drawn for a new camera.
        bench.view->moveTo(kmercator::unproject(middle + QPointF(++step % 2, 0), 13), 13);
        bench.view->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["tiles"] = bench.view->core().heldTiles();
    state.counters["ui_decodes"] = KTileLoader::uiThreadDecodes();
}
BENCHMARK(BM_MapPanFrame)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_PlainTileImages(benchmark::State &state)
{
    MapBench &bench = fixture();
    // The same tiles at the places the view draws them, by hand.
    struct Placed {
        QImage image;
        QRect target;
    };
    QList<Placed> placed;
    const KMapCore &core = bench.view->core();
    for (int layer = 0; layer < core.layerCount(); ++layer) {
        const int z = core.tileZoom(layer);
        const double scale = std::exp2(core.zoom() - z);
        const QPointF origin = QPointF(kMapSize.width(), kMapSize.height()) / 2 -
                               kmercator::project(core.centre(), z) * scale;
        const QPoint first = kmercator::tileOf(core.unproject({0, 0}), z);
        const QPoint last = kmercator::tileOf(
            core.unproject(QPointF(kMapSize.width() - 1, kMapSize.height() - 1)), z);
        QImage tile(256, 256, QImage::Format_ARGB32_Premultiplied);
        tile.fill(QColor(0xEE, 0xEC, 0xE6));
        for (int y = first.y(); y <= last.y(); ++y)
            for (int x = first.x(); x <= last.x(); ++x)
                placed.append({tile, QRect(int(origin.x() + x * 256 * scale),
                                           int(origin.y() + y * 256 * scale), int(256 * scale),
                                           int(256 * scale))});
    }
    QImage image(kMapSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        for (const Placed &tile : std::as_const(placed)) {
            if (tile.target.size() == tile.image.size())
                p.drawImage(tile.target.topLeft(), tile.image);
            else
                p.drawImage(tile.target, tile.image);
        }
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["tiles"] = double(placed.size());
}
BENCHMARK(BM_PlainTileImages)->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
