/*
 * Tests the map at three levels: the projection and camera arithmetic, KMapCore painting into
 * plain images, and KMapView with its KTileLoader asking a scripted tile host. Tests that need the
 * host call start() first, open a map with view(), and wait with settled() until nothing is under
 * way; only then are the recorded requests or the held tiles complete enough to check. The
 * painting tests use no server: they hand tiles to the core themselves and compare a map that was
 * moved with one built afresh at the same camera. A tile key is written as layer, zoom, x and y
 * throughout.
 */
#include "screen_test_env.h"

#include "core/map/mercator.h"
#include "core/map/tile_loader.h"
#include "foundation/parcel_tiles.h"
#include "ui/map/map_core.h"
#include "ui/map/map_view.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTest>

#include <cmath>

namespace {

const QString kTiles = QStringLiteral("https://tiles.brisel.test/{z}/{x}/{y}.png");
// At zoom 11 this point lies in tile 1805/812, the tile many of the tests below look for by path
// or by key.
constexpr KLatLng kHome{34.7692, 137.3915};

KTileLayer baseLayer()
{
    KTileLayer layer;
    layer.urlTemplate = kTiles;
    layer.userAgentPackage = QStringLiteral("com.velmar.brisel");
    layer.maxZoom = 20;
    // One below maxZoom, so a view at zoom 20 has to enlarge tiles of level 19.
    layer.maxNativeZoom = 19;
    layer.keepBuffer = 2;
    return layer;
}

// A GIF whose header tells of a 6 × 16 frame and that decodes to 25,872 × 16 (found by the
// fuzz target).
QByteArray gifOfCanvas()
{
    return QByteArray::fromBase64(
        "R0lGODlhEGUQAPkAACm2yOiKRgUJD////yH/C05FVFNDQVBFMi4wAwEAAAAh/"
        "AQEMgAAACwAAAD+BgAAARAAEAAAApEECBAgQIAAAQIECBAgQIAIAQKYMMKECRMmBQA7");
}

} // namespace

/// The map view: Web Mercator, the camera, painting without a widget, and the tile requests
/// against a loopback tile host (order, identification, cache, failures, limits).
class TstMapView : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    QList<KLocalHttpRequest> m_tileRequests;
    int m_open = 0;
    // The highest value m_open reached, which is how many requests the host saw unanswered at one
    // time.
    int m_mostOpen = 0;
    QByteArray m_tile; ///< the picture the host answers (a 256-pixel tile by default)
    /// What the tile host answers for a path: (status, content type); 200 image/png by default.
    std::function<std::pair<int, QByteArray>(const QString &)> m_answer;

    // Called by the tests that need a host and not from an init() slot, so the arithmetic and
    // painting tests run without a window or server. It resets the recorded requests, the counters
    // and the scripted answers, so a test must set m_answer or m_tile after it.
    void start()
    {
        m_env = std::make_unique<KScreenTestEnv>(
            QSize(800, 600),
            QStringList{QStringLiteral("tiles.brisel.test"), QStringLiteral("core.brisel.test")});
        m_tileRequests.clear();
        m_open = m_mostOpen = 0;
        m_answer = {};
        m_tile = kPng(Qt::darkCyan, QSize(256, 256));
        // The fallback takes every request no route was set for. The exchange is held by the
        // timer's lambda, which keeps it alive until the answer is sent.
        m_env->server->setFallback([this](std::shared_ptr<KLocalHttpExchange> exchange) {
            m_tileRequests.append(exchange->request());
            m_mostOpen = std::max(m_mostOpen, ++m_open);
            // Answered a moment later, so that requests overlap.
            QTimer::singleShot(5, this, [this, exchange] {
                // Counted down before the answer goes out, so a request that the answer sets free
                // is not counted together with the one just finished.
                --m_open;
                const auto [status, type] = m_answer ? m_answer(exchange->request().path)
                                                     : std::pair<int, QByteArray>(200, "image/png");
                // The type alone decides the body: any answer that is not image/png carries a
                // scrap of HTML, whatever its status.
                const QByteArray body =
                    type == "image/png" ? m_tile : QByteArray("<html>nope</html>");
                exchange->respond(status, {{"Content-Type", type}}, body);
            });
        });
    }

    // The map is 800 by 600 with kHome in the middle, so kHome stands at pixel (400, 300) until
    // the camera moves.
    std::unique_ptr<KMapView> view(double zoom, QList<KTileLayer> layers = {baseLayer()})
    {
        KMapViewOptions options;
        options.centre = kHome;
        options.zoom = zoom;
        options.layers = std::move(layers);
        auto map = std::make_unique<KMapView>(options);
        map->resize(800, 600);
        map->show();
        return map;
    }

    // Waits for both: the loader has no work left and no request is open. Checks made earlier
    // could miss tiles still on their way.
    static bool settled(KMapView *map)
    {
        return kWaitFor([map] { return !map->loader()->busy() && kOpenRequests() == 0; });
    }

private Q_SLOTS:
    void cleanup() { m_env.reset(); }

    void mercatorTilesAndFit()
    {
        // For x the sum is (137.3915 + 180) / 360 × 2048 = 1805.6 at zoom 11, cut down to 1805.
        QCOMPARE(kmercator::tileOf(kHome, 11), QPoint(1805, 812));
        QCOMPARE(kmercator::tileOf(kHome, 20), QPoint(924469, 416158));
        // There and back at a fractional zoom must return the same point, to within a billionth of
        // a degree.
        const KLatLng back = kmercator::unproject(kmercator::project(kHome, 13.4), 13.4);
        QVERIFY(std::abs(back.lat - kHome.lat) < 1e-9 && std::abs(back.lng - kHome.lng) < 1e-9);

        KMapCore core(kHome, 11);
        core.setViewport(QSize(800, 600));
        // The width decides the zoom: 800 less 48 on each side leaves 704 pixels for 0.2 degrees,
        // so 2^zoom = 704 × 360 / (0.2 × 256) = 4950, which is zoom 12.27. The height alone would
        // allow about 12.5.
        core.fitBounds({{34.70, 137.30}, {34.80, 137.50}}, 48);
        QVERIFY2(std::abs(core.zoom() - 12.27) <= 0.01, qPrintable(QString::number(core.zoom())));
        // The tolerance leaves room for the projection: the Mercator midpoint of the two latitudes
        // lies about 0.000015 degrees north of 34.75.
        QVERIFY(std::abs(core.centre().lat - 34.75) < 5e-5);
        QVERIFY(std::abs(core.centre().lng - 137.40) < 5e-5);
        // A highest zoom caps the fit; a single point fits at the cap.
        core.fitBounds({kHome, kHome}, 48, 15);
        // Two equal corners have no extent, so any zoom would fit them and only the cap gives an
        // answer.
        QCOMPARE(core.zoom(), 15.0);
        // The camera's own range holds.
        core.moveTo(kHome, 40);
        QCOMPARE(core.zoom(), 20.0);
    }

    void theCoreAlonePaintsIntoAnImage()
    {
        KMapCore core(kHome, 11);
        core.setViewport(QSize(300, 200));
        core.addLayer(baseLayer());
        // wantedTiles() tells which keys the camera needs, and setTile() takes the pictures
        // straight away. This is the work the loader does for a view, done here without one.
        for (const KTileWant &want : core.wantedTiles()) {
            QImage tile(256, 256, QImage::Format_ARGB32_Premultiplied);
            tile.fill(Qt::red);
            core.setTile(want.key, tile);
        }
        // The line runs from the top left corner of the world to kHome. At this zoom it crosses x
        // = 10 near y = 37, so the pixel at (10, 10) checked below stays clear of it.
        core.setPolylines({{{kmercator::unproject(QPointF(0, 0), 0), kHome}, Qt::blue, 6}});
        core.setAttribution(QStringLiteral("OpenStreetMap contributors"));
        QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        core.paint(painter);
        painter.end();
        QCOMPARE(image.pixelColor(10, 10), QColor(Qt::red));
        // The line ends in the middle, where the centre is.
        QCOMPARE(image.pixelColor(150, 100).blue(), 255);
        // The attribution box sits at the bottom right, lighter than the tiles.
        QVERIFY(image.pixelColor(297, 197).green() > 150);
    }

    void linesPannedAndZoomedMatchAFreshlyDrawnMap()
    {
        // The lines are kept as a picture while only the centre moves: a panned frame, a frame
        // far beyond the kept margin and a frame at another zoom each equal a map drawn afresh
        // at that camera.
        QList<KMapPolyline> lines;
        // The colour is partly transparent, so a stretch painted twice would come out darker and
        // break the comparisons.
        KMapPolyline line{{}, QColor(2, 132, 199, 204), 3};
        for (int i = 0; i < 300; ++i)
            line.points.append({kHome.lat - 0.02 + 0.04 * i / 300.0 + 0.003 * std::sin(i * 0.2),
                                kHome.lng - 0.04 + 0.08 * i / 300.0});
        lines.append(line);
        lines.append({{kHome}, Qt::red, 8}); // one point: no line
        const auto paint = [](const KMapCore &core) {
            QImage image(core.viewport(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            core.paint(painter);
            return image;
        };
        KMapCore panned(kHome, 13.3);
        panned.setViewport(QSize(400, 300));
        panned.setPolylines(lines);
        KMapCore bare(kHome, 13.3);
        bare.setViewport(panned.viewport());
        // Makes sure the line is in view. If it were not, the comparisons below would pass on two
        // blank pictures.
        QVERIFY(paint(panned) != paint(bare));
        // A whole-pixel step, a step of less than a pixel, and one further than the 400 by 300
        // view is wide.
        const QList<QPointF> moves{{37, -21}, {0.4, 0.6}, {-900, 300}};
        for (const QPointF &move : moves) {
            panned.panBy(move);
            KMapCore fresh(panned.centre(), panned.zoom());
            fresh.setViewport(panned.viewport());
            fresh.setPolylines(lines);
            QCOMPARE(paint(panned), paint(fresh));
        }
        // The fixed point is not the middle, so the centre and the zoom change together.
        panned.zoomAbout(QPointF(120, 80), 14.1);
        KMapCore fresh(panned.centre(), panned.zoom());
        fresh.setViewport(panned.viewport());
        fresh.setPolylines(lines);
        QCOMPARE(paint(panned), paint(fresh));
        // New lines replace the picture.
        panned.setPolylines({});
        // Brought to the same camera, the map that never had lines must equal the one whose lines
        // were taken away.
        bare.moveTo(panned.centre(), panned.zoom());
        QCOMPARE(paint(panned), paint(bare));
    }

    void aPanDrawsOnlyTheBandItBringsIn_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("ratio");
        QTest::newRow("whole zoom") << 13.0 << 1.0;
        QTest::newRow("between zooms") << 13.3 << 1.0;
        // The painter is scaled to 0.75, so the 400 by 300 view covers 300 by 225 device pixels.
        QTest::newRow("scaled down") << 13.0 << 0.75;
    }

    void aPanDrawsOnlyTheBandItBringsIn()
    {
        // Tiles of four colours with a stripe each, a winding line and a circle: a walk far
        // past the kept margin, and tiles that arrive while the map stands, each equal a map
        // drawn afresh at that camera, and each draws only what it brings into the picture.
        QFETCH(double, zoom);
        QFETCH(double, ratio);
        const auto tileFor = [](const KTileKey &key) {
            QImage tile(256, 256, QImage::Format_ARGB32_Premultiplied);
            // Hue and stripe are worked out from the tile's x and y, so a tile drawn in a
            // neighbour's place shows as a difference.
            tile.fill(QColor::fromHsv((key.x * 37 + key.y * 91) % 360, 90, 230));
            QPainter p(&tile);
            p.setPen(QPen(Qt::white, 5));
            p.drawLine(0, (key.x * 13) % 256, 256, (key.y * 29) % 256);
            return tile;
        };
        QList<KMapPolyline> lines;
        KMapPolyline line{{}, QColor(2, 132, 199, 204), 4};
        for (int i = 0; i < 200; ++i)
            line.points.append({kHome.lat - 0.03 + 0.06 * i / 200.0 + 0.004 * std::sin(i * 0.3),
                                kHome.lng - 0.05 + 0.1 * i / 200.0});
        lines.append(line);
        lines.append({{{kHome.lat + 0.01, kHome.lng - 0.02}, {kHome.lat - 0.01, kHome.lng + 0.03}},
                      QColor(220, 38, 38, 160),
                      6,
                      {8, 5},
                      true});
        const QList<KMapCircle> circles{{kHome, 400, QColor(16, 185, 129, 60), Qt::darkGreen, 2}};
        const QSize viewport(400, 300);
        // withTiles false leaves the layer in place but empty, for the case where the tiles come
        // later.
        const auto setUp = [&](KMapCore &core, bool withTiles) {
            core.setViewport(viewport);
            core.addLayer(baseLayer());
            core.setPolylines(lines);
            core.setCircles(circles);
            if (withTiles) {
                for (const KTileWant &want : core.wantedTiles())
                    core.setTile(want.key, tileFor(want.key));
            }
        };
        const auto paint = [ratio](const KMapCore &core) {
            const QSize pixels = (QSizeF(core.viewport()) * ratio).toSize();
            QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.scale(ratio, ratio);
            core.paint(painter);
            return image;
        };
        // Takes only the camera from the walked map and builds everything else anew, so nothing
        // kept from earlier frames can reach the expected picture.
        const auto fresh = [&](const KMapCore &walked) {
            KMapCore core(walked.centre(), walked.zoom());
            setUp(core, true);
            return paint(core);
        };
        KMapCore walked(kHome, zoom);
        setUp(walked, true);
        QCOMPARE(paint(walked), fresh(walked));
        // A running total over the life of the core. The checks below work with differences
        // between two readings.
        const qint64 first = walked.pictureDrawnPixels();
        QVERIFY(first > 0);
        // The view's tiles are all there, so the picture holds a margin of a tile around it.
        const int margin = int(std::ceil(256 * ratio));
        // At ratio 1 the margin is 256, and the picture is 400 + 1 + 512 = 913 by 813, or 742,269
        // pixels. At 0.75 the margin is 192 and the picture 685 by 610. The first paint must draw
        // exactly that many.
        const QSize picture =
            (QSizeF(viewport) * ratio).toSize() + QSize(1 + 2 * margin, 1 + 2 * margin);
        QCOMPARE(first, qint64(picture.width()) * picture.height());
        // Within the margin nothing is drawn; past it, a band as wide as the step that left.
        qint64 drawn = first;
        for (int step = 0; step < 24; ++step) {
            // Twelve steps one way and twelve another. With 43 pixels a step, the sixth has gone
            // 258 pixels sideways, just past the margin of 256, so the walk has steps that draw
            // nothing and steps that must add a band.
            const QPointF move = step < 12 ? QPointF(-43, 17) : QPointF(29, -38);
            walked.panBy(move);
            // Tiles that the step brought into reach are given before painting, since the fresh
            // map used for comparison has all of its own.
            for (const KTileWant &want : walked.wantedTiles())
                walked.setTile(want.key, tileFor(want.key));
            // Runs before the comparison, so a tile that prune() drops must not be one the picture
            // still needs.
            walked.prune();
            QCOMPARE(paint(walked), fresh(walked));
            const qint64 now = walked.pictureDrawnPixels();
            // On a scaled device a change draws the whole picture.
            QVERIFY2(
                ratio != 1.0 || now - drawn < qint64(picture.width()) * picture.height() / 2,
                qPrintable(QStringLiteral("step %1 drew %2 pixels").arg(step).arg(now - drawn)));
            drawn = now;
        }
        // Guards the limit above: a counter that stood still would meet it at every step.
        QVERIFY(drawn > first);
        // A tile arriving later draws its own square (and a pixel around it) alone.
        KMapCore waiting(walked.centre(), walked.zoom());
        setUp(waiting, false);
        const QList<KTileWant> wanted = waiting.wantedTiles();
        // With several tiles wanted, replacing one is clearly less than drawing the whole picture.
        QVERIFY(wanted.size() > 2);
        (void)paint(waiting);
        // All tiles are given and painted first, so the next reading of the counter is a settled
        // starting point for the single change that follows.
        for (const KTileWant &want : wanted)
            waiting.setTile(want.key, tileFor(want.key));
        (void)paint(waiting);
        const qint64 before = waiting.pictureDrawnPixels();
        // Replaces one tile with the picture of another key, so the redrawn square looks different
        // and a skipped redraw would show.
        waiting.setTile(wanted.first().key, tileFor({0, 0, 3, 5}));
        const QImage changed = paint(waiting);
        // The tile's side on the device, scaled by the distance between the camera's zoom and the
        // tile's level. At zoom 13 a tile of level 13 is 256 wide, which allows (256 + 3)² =
        // 67,081 pixels.
        const double side = 256 * std::exp2(waiting.zoom() - wanted.first().key.z) * ratio;
        QVERIFY(ratio != 1.0 ||
                waiting.pictureDrawnPixels() - before <= qint64(std::pow(std::ceil(side) + 3, 2)));
        // Given the same exchanged tile from the start, a fresh map must match the one that was
        // changed in place.
        KMapCore again(waiting.centre(), waiting.zoom());
        setUp(again, true);
        again.setTile(wanted.first().key, tileFor({0, 0, 3, 5}));
        QCOMPARE(changed, paint(again));
    }

    void markersArePaintedAgainOnlyWhenTheirLooksMayChange()
    {
        start();
        // No layers, so no tile is requested and only the marker has the tested colours.
        auto map = view(11, {});
        // Counts its own paint events, which tells a marker painted again from one whose kept
        // picture was only moved.
        struct Counted final : QWidget {
            int paints = 0;
            QColor colour = Qt::magenta;
            void paintEvent(QPaintEvent *) override
            {
                ++paints;
                QPainter(this).fillRect(rect(), colour);
            }
        };
        auto *marker = new Counted;
        marker->setFixedSize(20, 20);
        map->addMarker(marker, kHome);
        const auto frame = [&map] {
            QImage image(map->size(), QImage::Format_ARGB32_Premultiplied);
            map->render(&image);
            return image;
        };
        // Measured from kHome and not from where the map stands, so calls do not add up. The
        // centre goes dx pixels east, which puts the marker dx pixels left of the middle.
        const auto panTo = [&map](double dx) {
            map->moveTo(kmercator::unproject(kmercator::project(kHome, 11) + QPointF(dx, 0), 11),
                        11);
        };
        QCOMPARE(frame().pixelColor(400, 300), QColor(Qt::magenta));
        // Panning draws its picture where it now stands, without painting it again.
        panTo(100);
        // Read after the first frame, when the marker has been painted and its picture can be
        // kept.
        const int painted = marker->paints;
        for (const double dx : {100.0, 101.0, 100.0}) {
            panTo(dx);
            const QImage moved = frame();
            QCOMPARE(moved.pixelColor(400 - int(dx), 300), QColor(Qt::magenta));
            // The marker is 20 pixels wide and centred, so it reaches 10 to each side. A pixel 15
            // to the right must be clear, or an old position was left behind.
            QVERIFY(moved.pixelColor(400 - int(dx) + 15, 300) != QColor(Qt::magenta));
        }
        QCOMPARE(marker->paints, painted);
        // A change by code shows after refreshMarker; the pointer entering and a new size
        // repaint it too.
        marker->colour = Qt::green;
        map->refreshMarker(marker);
        QCOMPARE(frame().pixelColor(300, 300), QColor(Qt::green));
        // Exactly one more paint: the refresh repaints the marker once, and the frame does not
        // paint it a second time.
        QCOMPARE(marker->paints, painted + 1);
        panTo(100);
        marker->colour = Qt::blue;
        // Sent by hand with no refreshMarker() call, so the new colour can show only if the map
        // itself notices the event.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(marker, &enter);
        QCOMPARE(frame().pixelColor(300, 300), QColor(Qt::blue));
        panTo(100);
        marker->colour = Qt::red;
        marker->setFixedSize(30, 30);
        QCOMPARE(frame().pixelColor(300, 300), QColor(Qt::red));
    }

    void eachLayerNamesItsPackage()
    {
        // The tile host learns which package of the program asks, layer by layer.
        start();
        // A copy of the base layer with its own path and package. The path prefix is what tells
        // its requests apart at the host.
        KTileLayer fleet = baseLayer();
        fleet.urlTemplate = QStringLiteral("https://tiles.brisel.test/fleet/{z}/{x}/{y}.png");
        fleet.userAgentPackage = QStringLiteral("com.velmar.brisel.fleet");
        auto map = view(11, {baseLayer(), fleet});
        QVERIFY(settled(map.get()));
        int fleetTiles = 0;
        for (const KLocalHttpRequest &r : std::as_const(m_tileRequests)) {
            const bool ofFleet = r.path.startsWith(u"/fleet/");
            fleetTiles += ofFleet ? 1 : 0;
            // mid(7) drops "BRISEL/", which is seven characters, and the first word after it is
            // the version. The expected header is then that name and version followed by the
            // layer's package in brackets.
            QCOMPARE(r.header("User-Agent"),
                     "BRISEL/" + KTileLoader::userAgent().mid(7).split(' ').first() +
                         (ofFleet ? " (com.velmar.brisel.fleet)" : " (com.velmar.brisel)"));
        }
        // Without a fleet tile the loop above would have checked the base layer alone.
        QVERIFY(fleetTiles > 0);
    }

    void tilesAreAskedNearestFirstWithTheProgramsNameAndKept()
    {
        start();
        auto map = view(11);
        QVERIFY(settled(map.get()));
        QVERIFY(!m_tileRequests.isEmpty());
        // The tile under the centre has to be the first request to arrive.
        QCOMPARE(m_tileRequests.first().path, QStringLiteral("/11/1805/812.png"));
        for (const KLocalHttpRequest &r : std::as_const(m_tileRequests)) {
            QVERIFY(r.header("User-Agent").startsWith("BRISEL/"));
            QVERIFY(r.header("User-Agent").contains("(com.velmar.brisel)"));
            // Tile hosts are outside parties to the program's session, so its credentials and its
            // usual query parameters must not go along.
            QVERIFY(!r.hasHeader("Authorization"));
            QVERIFY(!r.hasHeader("Cookie"));
            QVERIFY(!r.rawQuery.contains("tenant") && !r.rawQuery.contains("ui_lang"));
        }
        QVERIFY2(m_mostOpen <= 2, qPrintable(QString::number(m_mostOpen)));
        // Exactly 2, where the host's count above may only not exceed it: the loader must keep to
        // the limit and also make use of it.
        QCOMPARE(map->loader()->mostOpen(), 2);
        // A package name with a line break in it would start a header line of its own. It is left
        // out whole, and the result equals the name without a package.
        QCOMPARE(KTileLoader::userAgent("com.velmar.brisel\r\nX-Evil: 1"),
                 KTileLoader::userAgent());
        QVERIFY(map->core().holds({0, 11, 1805, 812}));
        // Tiles must be decoded away from the UI thread, where a decode would hold up painting.
        QCOMPARE(KTileLoader::uiThreadDecodes(), 0);

        // Another view (as after a restart) finds them on disk and asks nothing.
        map->loader()->waitForWrites();
        map.reset();
        const qsizetype asked = m_tileRequests.size();
        auto again = view(11);
        QVERIFY(settled(again.get()));
        QCOMPARE(m_tileRequests.size(), asked);
        QVERIFY(again->core().holds({0, 11, 1805, 812}));
    }

    // A tile of a few kilobytes may claim a canvas of any size: it is decoded at most at its
    // layer's tile size, and refused unread past the pixel cap (a 4000 × 4000 tile was decoded
    // whole, 64 MB each, and kept so).
    void aTileIsDecodedAtItsLayersSizeOrRefused_data()
    {
        QTest::addColumn<QSize>("claimed");
        QTest::addColumn<int>("side");
        QTest::addColumn<QSize>("decoded");
        QTest::newRow("a tile of the layer's size") << QSize(256, 256) << 256 << QSize(256, 256);
        QTest::newRow("a smaller one stays") << QSize(100, 100) << 256 << QSize(100, 100);
        QTest::newRow("larger: scaled down") << QSize(1024, 1024) << 256 << QSize(256, 256);
        // Scaled by the longer side, 1024 to 256, which takes the 512 down to 128 and keeps the
        // proportions.
        QTest::newRow("not square") << QSize(1024, 512) << 256 << QSize(256, 128);
        QTest::newRow("double density") << QSize(512, 512) << 512 << QSize(512, 512);
        // 2048 × 2048 is 4,194,304 pixels and still accepted; the next row has one line of pixels
        // more and is refused.
        QTest::newRow("at the cap") << QSize(2048, 2048) << 512 << QSize(512, 512);
        QTest::newRow("past the cap") << QSize(2048, 2049) << 256 << QSize();
        QTest::newRow("hostile 4000 x 4000") << QSize(4000, 4000) << 256 << QSize();
        // The invalid claimed size selects gifOfCanvas(). Its 25,872 by 16 pixels scaled to a
        // width of 256 would be 0.16 high, which is held at 1 so that the image is not empty.
        QTest::newRow("a GIF larger than its header") << QSize() << 256 << QSize(256, 1);
    }

    void aTileIsDecodedAtItsLayersSizeOrRefused()
    {
        QFETCH(QSize, claimed);
        QFETCH(int, side);
        QFETCH(QSize, decoded);
        const QByteArray bytes = claimed.isValid() ? kPng(Qt::darkCyan, claimed) : gifOfCanvas();
        // Shows that the limit on bytes is not what refuses the large pictures: they are small as
        // files and large only once decoded.
        QVERIFY(bytes.size() < KTileLoader::kMaxTileBytes);
        const QImage image = KTileLoader::decode(bytes, side);
        if (decoded.isValid())
            QCOMPARE(image.size(), decoded);
        else
            QVERIFY(image.isNull());
    }

    void largeTilesAreHeldAtTheTileSizeAndCachedPrivately()
    {
        start();
        m_tile = kPng(Qt::darkCyan, QSize(1024, 1024));
        auto map = view(11);
        QVERIFY(settled(map.get()));
        // The host sent 1024 by 1024, but the core holds the layer's 256, a sixteenth of the
        // memory.
        QCOMPARE(map->core().tile({0, 11, 1805, 812}).size(), QSize(256, 256));
        map->loader()->waitForWrites();
        const QString folder = map->loader()->folder();
        QVERIFY(!folder.isEmpty());
        // The mask drops Qt's separate owner bits and keeps user, group and others. 0x0700 is
        // read, write and enter for the user and nothing for the rest.
        QCOMPARE(int(QFileInfo(folder).permissions() & 0x0FFF), 0x0700);
        const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
        QVERIFY(!files.isEmpty());
        for (const QFileInfo &file : files)
            QCOMPARE(int(file.permissions() & 0x0FFF), 0x0600);
    }

    void tilesPastThePixelCapStayEmpty()
    {
        start();
        m_tile = kPng(Qt::darkCyan, QSize(4000, 4000));
        auto hostile = view(11);
        QVERIFY(settled(hostile.get()));
        // A refused tile is marked as failed and not left waiting; otherwise the view would never
        // settle.
        QVERIFY(hostile->core().failed({0, 11, 1805, 812}));
        QCOMPARE(hostile->core().heldTiles(), 0);
    }

    void anAnswerThatIsNoImageStaysEmptyAndIsNotCached()
    {
        start();
        // The status is 200, so only the content can tell the loader that this is no tile.
        m_answer = [](const QString &) { return std::pair<int, QByteArray>(200, "text/html"); };
        auto map = view(11);
        QVERIFY(settled(map.get()));
        QVERIFY(map->core().failed({0, 11, 1805, 812}));
        map->loader()->waitForWrites();
        map.reset();
        const qsizetype asked = m_tileRequests.size();
        auto again = view(11);
        QVERIFY(settled(again.get()));
        // The second view asks for as many tiles as the first, so nothing of the failed answers
        // was found on disk.
        QCOMPARE(m_tileRequests.size(), 2 * asked);
    }

    void aFailedTileIsNotAskedAgainInThatView()
    {
        start();
        m_answer = [](const QString &path) {
            return path == u"/11/1805/812.png" ? std::pair<int, QByteArray>(404, "text/plain")
                                               : std::pair<int, QByteArray>(200, "image/png");
        };
        auto map = view(11);
        QVERIFY(settled(map.get()));
        // Goes far away and to another zoom, so the home tiles are out of view before the camera
        // returns. The mark of the failed tile has to outlast that.
        map->moveTo({10, 10}, 6);
        QVERIFY(settled(map.get()));
        map->moveTo(kHome, 11);
        QVERIFY(settled(map.get()));
        int asked = 0;
        for (const KLocalHttpRequest &r : std::as_const(m_tileRequests))
            asked += r.path == u"/11/1805/812.png";
        QCOMPARE(asked, 1);
        QVERIFY(map->core().failed({0, 11, 1805, 812}));
    }

    void deepZoomsEnlargeTheNativeTilesAndTheParcelsGoDeeper()
    {
        start();
        auto map = view(20, {baseLayer(), parcelTileLayer()});
        QVERIFY(settled(map.get()));
        QStringList base;
        QStringList parcels;
        for (const KLocalHttpRequest &r : std::as_const(m_tileRequests)) {
            if (r.path == u"/api/maps/parcels.php")
                parcels << QString::fromUtf8(r.rawQuery);
            else
                base << r.path;
        }
        QVERIFY(!base.isEmpty());
        for (const QString &path : std::as_const(base))
            QVERIFY2(path.startsWith(u"/19/"), qPrintable(path));
        // The level 19 parent of tile 924469/416158: each number is halved and rounded down,
        // giving 462234 and 208079.
        QVERIFY(base.contains(QStringLiteral("/19/462234/208079.png")));
        // The parcel layer has tiles of its own at zoom 20, so it asks for the tile itself and not
        // for its parent.
        QVERIFY2(parcels.contains(QStringLiteral("z=20&x=924469&y=416158&r=2")),
                 qPrintable(parcels.join(u' ')));
        // Below zoom 16 the parcel layer asks nothing.
        const qsizetype before = parcels.size();
        map->moveTo(kHome, 15);
        QVERIFY(settled(map.get()));
        int parcelAsks = 0;
        for (const KLocalHttpRequest &r : std::as_const(m_tileRequests))
            parcelAsks += r.path == u"/api/maps/parcels.php";
        QCOMPARE(parcelAsks, before);
    }

    void expiryFollowsTheAnswersHeaders_data()
    {
        QTest::addColumn<QByteArray>("cacheControl");
        QTest::addColumn<QByteArray>("expires");
        QTest::addColumn<qint64>("seconds"); // -1: not kept
        QTest::newRow("max-age") << QByteArray("public, max-age=600") << QByteArray() << 600LL;
        // The expires value lies seven days after the test's clock, so a result of 60 seconds
        // shows which header won.
        QTest::newRow("max-age beats expires")
            << QByteArray("max-age=60") << QByteArray("Sat, 26 Dec 2026 10:00:00 GMT") << 60LL;
        QTest::newRow("expires") << QByteArray() << QByteArray("Sat, 19 Dec 2026 11:00:00 GMT")
                                 << 3600LL;
        // A date that cannot be read counts as already expired, not as missing; a missing one
        // would give the seven days of the last row.
        QTest::newRow("expires unreadable") << QByteArray() << QByteArray("0") << 0LL;
        // no-cache gives an expiry of now: the tile may be kept but is stale at once. With
        // no-store in the next row there is no valid expiry at all, even beside a max-age.
        QTest::newRow("no-cache") << QByteArray("no-cache") << QByteArray() << 0LL;
        QTest::newRow("no-store") << QByteArray("no-store, max-age=600") << QByteArray() << -1LL;
        QTest::newRow("nothing") << QByteArray() << QByteArray() << 7LL * 86400;
    }
    void expiryFollowsTheAnswersHeaders()
    {
        QFETCH(QByteArray, cacheControl);
        QFETCH(QByteArray, expires);
        QFETCH(qint64, seconds);
        // A fixed time in UTC, handed in as the present, keeps the result independent of the
        // machine's clock and time zone.
        const QDateTime now(QDate(2026, 12, 19), QTime(10, 0), Qt::UTC);
        const QDateTime until = kTileExpiry(cacheControl, expires, now);
        if (seconds < 0)
            QVERIFY(!until.isValid());
        else
            QCOMPARE(now.secsTo(until), seconds);
    }

    void gesturesMoveTheCamera()
    {
        start();
        auto map = view(11);
        QList<bool> changes;
        // Collects the flag sent with each change: true for moves made by mouse or keys, false for
        // moves made by code.
        connect(map.get(), &KMapView::cameraChanged, this, [&](bool g) { changes << g; });
        const KLatLng before = map->centre();
        // Dragging 100 pixels to the left pulls the map along, so the centre moves east and its
        // longitude grows.
        QTest::mousePress(map.get(), Qt::LeftButton, {}, QPoint(400, 300));
        QTest::mouseMove(map.get(), QPoint(300, 300));
        QTest::mouseRelease(map.get(), Qt::LeftButton, {}, QPoint(300, 300));
        QVERIFY(map->centre().lng > before.lng);
        QTest::keyClick(map.get(), Qt::Key_Plus);
        QCOMPARE(map->zoom(), 12.0);
        QTest::keyClick(map.get(), Qt::Key_Minus);
        QCOMPARE(map->zoom(), 11.0);
        QVERIFY(!changes.isEmpty() && !changes.contains(false));
        map->moveTo(kHome, 12);
        QCOMPARE(changes.last(), false);
        // Lets the requests the moves caused finish before the map and the server are torn down.
        QVERIFY(settled(map.get()));
    }
};

QTEST_MAIN(TstMapView)
#include "tst_map_view.moc"
