// The live map's map: what it frames and the camera it computes, the hold after a user's move,
// newcomers and the modal, animated moves, the geodesic distance, the darkened tiles over a
// loopback tile host, and the layers and markers it lays out.
#include "manual_clock.h"
#include "screen_test_env.h"

#include "core/map/geodesy.h"
#include "core/map/tile_loader.h"
#include "kits/tv_maps/live_map_map.h"
#include "ui/map/map_item.h"
#include "ui/theme/motion.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QTest>

#include <cmath>
#include <optional>

using namespace live_map;

namespace {

// Payloads in this file are written with single quotes so the C++ literals need no escapes. Each
// apostrophe becomes a double quote, so a payload cannot carry an apostrophe inside a string
// value. The parse result is dereferenced without a check, so the text must be a valid JSON
// object.
kjson::Object json(const QByteArray &text)
{
    QByteArray fixed = text;
    fixed.replace('\'', '"');
    return kjson::parse(fixed)->as_object();
}

// Test data goes through the same read step as any other payload, so the tests also cover how
// statuses, keys and positions are taken from JSON. The result is a fresh value that tests can
// assign over an older one.
LmRecords records(const QByteArray &payload)
{
    LmRecords r;
    r.read(json(payload));
    return r;
}

/// Where a position stands relative to the view's centre under `camera` in `size`.
QPointF offsetOf(KLatLng point, const Camera &camera, QSizeF size)
{
    // The zoom range is widened to 0..22 and the viewport is set before the second moveTo, so the
    // projection is made with the full range and the right size. A negative x means left of the
    // centre, a positive y below it.
    KMapCore core(camera.centre, camera.zoom);
    core.setZoomRange(0, 22);
    core.setViewport(size.toSize());
    core.moveTo(camera.centre, camera.zoom);
    return core.project(point) - QPointF(size.width() / 2, size.height() / 2);
}

/// A left press at `from` and its release at `to`, in scene coordinates, through `scene`.
void tapAt(QGraphicsScene &scene, QPointF from, QPointF to)
{
    // The events go straight to the scene with sendEvent, so they are handled before the call
    // returns and no view is needed. The press names the left button both as the cause and as
    // held; the release leaves the held set empty, which lets the scene drop its mouse grabber.
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setButton(Qt::LeftButton);
    press.setButtons(Qt::LeftButton);
    press.setScenePos(from);
    QCoreApplication::sendEvent(&scene, &press);
    QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
    release.setButton(Qt::LeftButton);
    release.setScenePos(to);
    QCoreApplication::sendEvent(&scene, &release);
}

/// The pointer a view shows over `at`: the cursor of the topmost item there that has one.
std::optional<Qt::CursorShape> cursorAt(QGraphicsScene &scene, QPointF at)
{
    // The move is delivered first, so that an item that chooses its cursor by pointer position can
    // do so before it is read. QGraphicsScene::items() lists the topmost item first, so the first
    // one with a cursor wins; with none the result is empty.
    QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
    move.setScenePos(at);
    QCoreApplication::sendEvent(&scene, &move);
    for (const QGraphicsItem *item : scene.items(at)) {
        if (item->hasCursor())
            return item->cursor().shape();
    }
    return std::nullopt;
}

/// Two points on the equator whose fitted zoom into 1000 × 1000 is `zoom`.
QList<KLatLng> spanFor(double zoom)
{
    // At a given zoom the world is 256 × 2^zoom pixels wide for 360 degrees, so this is the
    // longitude that fills 1000 px. For zoom 14.63 it is about 0.055 degrees. Both points share
    // latitude 0, so the width alone decides the fit.
    const double dLng = 1000.0 * 360 / (256 * std::exp2(zoom));
    return {{0, 10}, {0, 10 + dLng}};
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name. Each test builds its own state; the motion
// factor is shared between them.
class TestLiveMapMap : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test and gives the shared motion factor a known value.
    void initTestCase() { KMotion::setFactor(1); }

    void framesTheRightCamera()
    {
        // An empty object gives the built-in defaults, which the checks below rely on: home zoom
        // 13.5, single zoom 16.5 and a fitted zoom between 9 and 17.
        const Settings defaults = Settings::fromJson({});
        // Nothing to frame: the home view, without the padding shift.
        const Camera home = fitTarget({}, defaults, QSizeF(1280, 720), QMarginsF(66, 74, 325, 55));
        QCOMPARE(home.centre, (KLatLng{34.769, 137.391}));
        QCOMPARE(home.zoom, 13.5);
        // A view without width cannot be fitted, so the home zoom is used even though there is a
        // point to frame.
        QCOMPARE(fitTarget({{35, 137}}, defaults, QSizeF(0, 720), {}).zoom, 13.5);

        // One active driver: single zoom, at the centre of the free area.
        const LmRecords one = records("{'drivers':[{'key':'d1','status':'moving','lat':34.77,"
                                      "'lng':137.39}]}");
        const QList<KLatLng> framed = framedPoints(one);
        QCOMPARE(framed.size(), 1);
        const QSizeF size(1280, 720);
        const Camera single = fitTarget(framed, defaults, size, QMarginsF(66, 74, 325, 55));
        QCOMPARE(single.zoom, 16.5);
        // The free area runs from x = 66 to 1280 - 325 = 955 with its middle at 510.5, which is
        // 129.5 left of the view's centre at 640. Vertically it runs from 74 to 665, middle 369.5,
        // which is 9.5 below 360. The single driver must land there.
        const QPointF at = offsetOf(framed.first(), single, size);
        QVERIFY2(std::abs(at.x() + 129.5) < 0.01 && std::abs(at.y() - 9.5) < 0.01,
                 qPrintable(QStringLiteral("%1, %2").arg(at.x()).arg(at.y())));

        // Points that lie together take single zoom whatever the bounds; 29.6 m counts as 30.
        Settings narrow = Settings::fromJson(json("{'fit':{'max_zoom':15}}"));
        QCOMPARE(narrow.maxZoom, 15.0);
        const KLatLng a{34.77, 137.39};
        // Near this latitude a degree of latitude is about 110,950 m, so this is the step in
        // degrees for one metre north.
        const double perMetreLat = 1 / 110950.0;
        // 20 m apart counts as together, so the single zoom of 16.5 applies although max_zoom is
        // 15.
        QCOMPARE(fitTarget({a, {a.lat + 20 * perMetreLat, a.lng}}, narrow, size, {}).zoom, 16.5);
        const KLatLng b{a.lat + 29.6 * perMetreLat, a.lng};
        QCOMPARE(kGeodesicMetres(a, b), 30);
        // The distance is rounded to whole metres before it is compared. At 30 the points no
        // longer count as together, so they are fitted like any pair, and the very deep zoom that
        // results is capped at 15.
        QCOMPARE(fitTarget({a, b}, narrow, size, {}).zoom, 15.0);

        // Fitted zooms are floored to quarters and held within the bounds.
        const struct {
            // 14.63 lies nearer to 14.75 and 12.99 nearer to 13, so these rows fail if the zoom is
            // rounded instead of floored. Rounding up would push the points out of the free area.
            // 18.2 floors to 18 and is held at 17; 6.1 floors to 6 and is raised to 9.
            double raw;
            double expected;
        } fits[] = {{14.63, 14.5}, {18.2, 17}, {6.1, 9}, {12.99, 12.75}};
        for (const auto &fit : fits)
            QCOMPARE(fitTarget(spanFor(fit.raw), defaults, QSizeF(1000, 1000), {}).zoom,
                     fit.expected);

        // Settings that are not finite numbers read as absent.
        const Settings odd = Settings::fromJson(json("{'home_zoom':'x','center':[1],'fit':"
                                                     "{'hold_ms':0,'single_zoom':null}}"));
        QCOMPARE(odd.homeZoom, 13.5);
        QCOMPARE(odd.home, (KLatLng{34.769, 137.391}));
        // Zero is a finite number, yet it also falls back to the default: a hold of 0 does not
        // switch the hold off.
        QCOMPARE(odd.holdMs, 30000);
        QCOMPARE(odd.singleZoom, 16.5);
    }

    void framesActiveDriversFirst()
    {
        // Shared by both cases below: route r1 with one pending and one delivered stop, and a
        // person who shares a position. Only the drivers differ between the cases.
        const QByteArray rest = ",'routes':[{'key':'r1','stops':[{'key':'s1','status':'pending',"
                                "'lat':34.7,'lng':137.3},{'key':'s2','status':'delivered',"
                                "'lat':34.6,'lng':137.2}]}],'online':[{'key':'p1','shared':"
                                "{'lat':34.9,'lng':137.5}}]}";
        // A stopped driver still counts as active. His route keys lead to the open stops of r1,
        // and the key without a route adds nothing.
        const LmRecords active = records(
            "{'drivers':[{'key':'d1','status':'stopped','lat':34.8,'lng':137.4,"
            "'route_keys':['r1','nope']},{'key':'d2','status':'offline','lat':35.5,'lng':138}]" +
            rest);
        QCOMPARE(framedPoints(active),
                 (QList<KLatLng>{{34.8, 137.4}, {34.7, 137.3}})); // no offline, shared or done
        const LmRecords idle =
            records("{'drivers':[{'key':'d2','status':'offline','lat':35.5,'lng':138}]" + rest);
        // With no active driver the framing falls back to whatever has a position: the offline
        // driver, both stops including the delivered one, and the shared position make four.
        QCOMPARE(framedPoints(idle).size(), 4);
        // The prefix keeps drivers and online people apart, so equal keys in the two lists cannot
        // collide. Stops are not part of this set.
        QCOMPARE(positionKeys(idle), (QSet<QString>{u"d:d2"_qs, u"o:p1"_qs}));
    }

    void movesTakeTheirTime()
    {
        const KLatLng c{34.77, 137.39};
        // A degree of longitude is about 111.32 km at the equator and shrinks with the cosine of
        // the latitude. Here that leaves about 91 km, so one kilometre is roughly 0.011 degrees.
        const double perKmLng = 1 / (111.32 * std::cos(c.lat * M_PI / 180));
        // Either a large zoom change or a long way is enough for the slow move. A change of 1.5
        // levels on the spot takes 1400 ms; 2 km with 1.4 levels stays at 450 ms; 3.5 km takes
        // 1400 ms although the zoom changes by just 0.1.
        QCOMPARE(moveMs({c, 13.5}, {c, 15.0}), 1400);
        QCOMPARE(moveMs({c, 13.5}, {{c.lat, c.lng + 2 * perKmLng}, 14.9}), 450);
        QCOMPARE(moveMs({c, 13.5}, {{c.lat, c.lng + 3.5 * perKmLng}, 13.6}), 1400);
        QCOMPARE(ease(0), 0.0);
        QCOMPARE(ease(1), 1.0);
        QVERIFY(std::abs(ease(0.5) - 0.5) < 1e-6);
        QVERIFY(ease(0.1) < 0.1); // eases in
    }

    void measuresGeodesics()
    {
        // Degrees, minutes and seconds are summed to decimal degrees. The minus sign has to
        // enclose the whole sum, giving about -37.951; applied to the degrees alone, the minutes
        // would shift the point north.
        const KLatLng flinders{-(37 + 57 / 60.0 + 3.72030 / 3600),
                               144 + 25 / 60.0 + 29.52440 / 3600};
        const KLatLng buninyong{-(37 + 39 / 60.0 + 10.15610 / 3600),
                                143 + 55 / 60.0 + 35.38390 / 3600};
        QCOMPARE(kGeodesicMetres(flinders, buninyong), 54972);
        QCOMPARE(kGeodesicMetres(flinders, flinders), 0);
        // Near-antipodal points: the iteration gives up and the sphere answers.
        QVERIFY(!kVincentyMetres({0, 0}, {0, 180}));
        // Half the circumference of a sphere with a radius of about 6,371 km is π × 6,371, or
        // roughly 20,015 km. The range leaves room for the exact radius used.
        const qint64 half = kGeodesicMetres({0, 0}, {0, 180});
        QVERIFY(half > 20'000'000 && half < 20'040'000);
    }

    void darkensTiles()
    {
        const QList<float> &m = darkTiles();
        QCOMPARE(m.size(), 20);
        // Four rows of five for red, green, blue and alpha: a factor for each input channel, then
        // an offset on the 0..255 scale. The last row passes alpha through unchanged.
        const double expected[20] = {
            0.179089,  -0.982449, -0.057640, 0, 213.18, -0.277966, -0.475413, -0.107621, 0, 213.18,
            -0.316350, -0.923429, 0.378779,  0, 213.18, 0,         0,         0,         1, 0};
        for (int i = 0; i < 20; ++i)
            QVERIFY2(std::abs(m[i] - expected[i]) < 5e-4, qPrintable(QString::number(i)));
        QImage tile(2, 1, QImage::Format_ARGB32);
        tile.setPixel(0, 0, qRgb(255, 255, 255));
        tile.setPixel(1, 0, qRgb(0, 0, 0));
        const QImage dark = kApplyColourMatrix(tile, m);
        // In each colour row the three factors add up to -0.861. White therefore gives 255 ×
        // -0.861 + 213.18 = -6.4, which is clamped to 0, while black keeps just the offset and
        // becomes 213.
        QCOMPARE(QColor(dark.pixel(0, 0)), QColor(0, 0, 0));
        QCOMPARE(QColor(dark.pixel(1, 0)), QColor(213, 213, 213));
        // An empty matrix means no recolouring, which is how light layers are drawn.
        QCOMPARE(kApplyColourMatrix(tile, {}).pixel(0, 0), tile.pixel(0, 0));

        const QList<KTileLayer> light = tileLayers({}, false);
        QCOMPARE(light.size(), 1);
        QVERIFY(light.first().colourMatrix.isEmpty());
        QCOMPARE(light.first().urlTemplate, kPaleTileTemplate());
        QCOMPARE(light.first().maxNativeZoom, 18);
        // A page template that is not https is not used; an overlay asks "{r}" as 2 from 16.
        const QList<KTileLayer> both = tileLayers(
            Settings::fromJson(json("{'tiles':'http://t.example/{z}/{x}/{y}.png',"
                                    "'overlay_tiles':'https://o.example/{z}/{x}/{y}@{r}x.png'}")),
            true);
        QCOMPARE(both.size(), 2);
        QCOMPARE(both[0].urlTemplate, kPaleTileTemplate());
        QCOMPARE(both[0].colourMatrix, darkTiles());
        QCOMPARE(both[1].urlTemplate, u"https://o.example/{z}/{x}/{y}@2x.png"_qs);
        QCOMPARE(both[1].minZoom, 16);
        QCOMPARE(both[1].userAgentPackage, u"com.velmar.tv"_qs);
    }

    void loadsDarkTilesFromTheTileHost()
    {
        KScreenTestEnv env(QSize(800, 600), QStringList{QStringLiteral("tiles.brisel.test")});
        QList<KLocalHttpRequest> asked;
        // Any request without a handler of its own is recorded and answered with a plain white
        // tile, so the colour that arrives below can come only from the matrix.
        env.server->setFallback([&asked](std::shared_ptr<KLocalHttpExchange> exchange) {
            asked.append(exchange->request());
            exchange->respond(200, {{"Content-Type", "image/png"}},
                              kPng(Qt::white, QSize(256, 256)));
        });
        KMapSurface surface;
        surface.loader()->setFolder({});
        surface.core().replaceLayers(tileLayers({}, true));
        surface.core().moveTo({34.77, 137.39}, 13);
        QList<QImage> images;
        connect(surface.loader(), &KTileLoader::tileReady, this,
                [&images](const KTileKey &, const QImage &image) { images.append(image); });
        // The layers, the position and the listener are set up before the surface gets its size,
        // so that the tiles needed to cover it are asked for at zoom 13, with the dark matrix, and
        // none arrives unheard.
        surface.setViewport(QSize(256, 256));
        QVERIFY(kWaitFor([&images] { return !images.isEmpty(); }));
        QVERIFY(asked.first().path.startsWith(u"/xyz/pale/13/"));
        QVERIFY(asked.first().path.endsWith(u".png"));
        QVERIFY(asked.first().header("user-agent").contains("com.velmar.tv"));
        QVERIFY(asked.first().header("authorization").isEmpty());
        // The host sent white, so black shows that the matrix has been applied by the time
        // tileReady is emitted. Whoever draws the image must not apply it again.
        QCOMPARE(QColor(images.first().pixel(10, 10)), QColor(0, 0, 0));
        // Decoding has to stay off the UI thread, where it would stall drawing; the counter shows
        // that it did.
        QCOMPARE(KTileLoader::uiThreadDecodes(), 0);
    }

    void drawsRouteLinesAndTrails()
    {
        const QByteArray companies = "'companies':[{'key':'c1','color':'#2563eb'}]";
        const struct {
            const char *name;
            QByteArray payload;
            int points; // of the one line; 0 for none
        } cases[] = {
            {"all delivered",
             "{'drivers':[{'key':'d1','status':'moving','lat':34.7,'lng':137.3}],'routes':[{'key':"
             "'r1','driver_key':'d1','stops':[{'status':'delivered','lat':34.71,'lng':137.31},"
             "{'status':'delivered','lat':34.72,'lng':137.32}]}]," +
                 companies + "}",
             0},
            {"one open stop with its driver",
             "{'drivers':[{'key':'d1','status':'moving','lat':34.7,'lng':137.3}],'routes':[{'key':"
             "'r1','driver_key':'d1','company':'c1','stops':[{'status':'delivered','lat':34.71,"
             "'lng':137.31},{'status':'pending','lat':34.72,'lng':137.32}]}]," +
                 companies + "}",
             2},
            {"offline driver",
             "{'drivers':[{'key':'d1','status':'offline','lat':34.7,'lng':137.3}],'routes':[{'key':"
             "'r1','driver_key':'d1','stops':[{'status':'pending','lat':34.72,'lng':137.32}]}]}",
             0},
        };
        for (const auto &c : cases) {
            // A line needs a driver who is not offline and at least one open stop. Its points are
            // the driver's position followed by the open stops; delivered ones are skipped, so one
            // delivered and one pending stop give two points.
            const QList<KMapPolyline> lines = routeLines(records(c.payload));
            QCOMPARE(lines.size(), c.points ? 1 : 0);
            if (c.points) {
                QCOMPARE(lines.first().points.size(), c.points);
                QCOMPARE(lines.first().points.first(), (KLatLng{34.7, 137.3}));
                QCOMPARE(lines.first().colour.rgb(), QColor(0x25, 0x63, 0xEB).rgb());
                QCOMPARE(lines.first().colour.alphaF(), 0.45f);
                QCOMPARE(lines.first().dash, (QList<double>{4, 7}));
                // Asks for the dash pattern to be stretched so that a whole number of repetitions
                // fits the line, as kDashStretch works out below.
                QVERIFY(lines.first().wholeDashes);
            }
        }
        // The entries [1.1] and 'x' are not coordinate pairs and are dropped one by one, without
        // losing the rest of the trail: three of five remain. The driver has no status here and
        // still gets a trail.
        const QList<KMapPolyline> trail = trails(records(
            "{'drivers':[{'key':'d1','lat':1,'lng':2,'company':'zz','trail':[[1,2],[1.1],[1.2,2.2],"
            "'x',[1.3,2.3]]}]}"));
        QCOMPARE(trail.size(), 1);
        QCOMPARE(trail.first().points.size(), 3);
        QCOMPARE(trail.first().colour.rgb(), QColor(0x94, 0xA3, 0xB8).rgb()); // unknown company
        QVERIFY(trail.first().dash.isEmpty());
        // Whole repetitions: 11 px patterns over 100 px stretch to 9 of 11.11 px.
        QVERIFY(std::abs(kDashStretch({4, 7}, 100) - 100.0 / 99) < 1e-9);
        // Not even one 11 px pattern fits into 5 px. The factor stays 1 in that case, so the
        // pattern is neither squeezed nor divided by zero.
        QCOMPARE(kDashStretch({4, 7}, 5), 1.0);
    }

    void laysStopDotsByBand()
    {
        // The late stop comes first in the payload but must be last in the result, since later
        // dots are painted over earlier ones. Both stops share a position, so the order decides
        // which one can be seen.
        const LmRecords r = records(
            "{'routes':[{'key':'r1','stops':[{'key':'late','n':'2','status':'late','lat':1,'lng':1}"
            ","
            "{'key':'done','n':'1','status':'delivered','lat':1,'lng':1},{'key':'x','status':"
            "'pending'}]}]}");
        const QList<StopDot> high = stopDots(r, Band::High);
        QCOMPARE(high.size(), 2);              // the stop without a position is left out
        QCOMPARE(high.last().key, u"late"_qs); // on top
        QCOMPARE(high.first().size, 25.8);
        QCOMPARE(high.first().opacity, 0.8);
        QVERIFY(high.first().showNumber);
        const QList<StopDot> mid = stopDots(r, Band::Mid);
        QCOMPARE(mid.first().size, 12.0);
        QVERIFY(!mid.first().showNumber);
        // In the middle band a late stop keeps its number while a delivered one loses it, so the
        // stop that needs attention stays readable.
        QVERIFY(mid.last().showNumber);
        QCOMPARE(stopDots(r, Band::Low).first().size, 8.0);
        // The late dot also stays larger than the delivered one in the low band, 18 against 8.
        QCOMPARE(stopDots(r, Band::Low).last().size, 18.0);
        // The lower limit of a band belongs to it: below 12 is Low, from 12 up to but not
        // including 14 is Mid, and 14 starts High.
        QCOMPARE(bandOf(11.99), Band::Low);
        QCOMPARE(bandOf(12), Band::Mid);
        QCOMPARE(bandOf(14), Band::High);
    }

    void makesPersonMarkers()
    {
        const LmRecords r = records(
            "{'companies':[{'key':'c1','color':'#16a34a'},{'key':'c2','color':'#dc2626'}],"
            "'drivers':[{'key':'mv','name':'Ana Lima','status':'moving','heading':90,'lat':1,"
            "'lng':1,'company':'c1'},{'key':'st','name':'Bo','status':'stopped','heading':90,"
            "'lat':1,'lng':1,'has_photo':true,'duty':{'kind':'shift','free':true}},{'key':'dv',"
            "'initial':'D','name':'Dai','status':'offline','lat':2,'lng':2,'company':'c1',"
            "'has_photo':true}],'online':[{'key':'p1','name':'Person','on_map':true,"
            "'driver_key':'dv','company':'c2','shared':{'lat':3,'lng':3},'photo_key':'ph'},"
            "{'key':'p2','name':'','shared':{'lat':4,'lng':4}}]}");
        const QList<PersonMarker> markers = personMarkers(r);
        // Three drivers and two shared positions. A person linked to a driver does not replace
        // that driver's marker: p1 and dv both appear, each at its own position.
        QCOMPARE(markers.size(), 5);
        // Shared positions first, then still drivers, moving ones last.
        QCOMPARE(markers[0].kind, u"online"_qs);
        QCOMPARE(markers[0].key, u"p1"_qs);
        QCOMPARE(markers[0].status, u"offline"_qs); // the linked driver's
        QCOMPARE(markers[0].initial, u"D"_qs);
        // The linked driver's photo is preferred to the person's own photo_key 'ph'.
        QCOMPARE(markers[0].photoKey, u"dv"_qs);
        QCOMPARE(markers[0].colour.rgb(), QColor(0xDC, 0x26, 0x26).rgb()); // the person's company
        QVERIFY(markers[0].shared);
        // With neither a name nor a linked driver to take an initial from, a question mark is
        // shown, and without a company the colour below is the fallback.
        QCOMPARE(markers[1].initial, u"?"_qs);
        QCOMPARE(markers[1].colour.rgb(), QColor(0x7C, 0x4D, 0xD1).rgb());
        QCOMPARE(markers[4].key, u"mv"_qs);
        QCOMPARE(markers[4].label, u"Ana"_qs);
        QCOMPARE(markers[4].heading, std::optional<double>(90));
        // Looked up by key because the order among still drivers is not part of what is checked.
        const auto stopped = std::find_if(markers.begin(), markers.end(),
                                          [](const PersonMarker &m) { return m.key == u"st"; });
        // The payload gives this driver a heading of 90, but a heading is kept only for a moving
        // one.
        QVERIFY(!stopped->heading);
        QVERIFY(stopped->free);
        QCOMPARE(stopped->photoKey, u"st"_qs);
    }

    void holdsRefitsAndMovesTheCamera()
    {
        KScreenTestEnv env(QSize(800, 600), QStringList{QStringLiteral("tiles.brisel.test")});
        env.server->setFallback(
            [](std::shared_ptr<KLocalHttpExchange> exchange) { exchange->respond(404, {}, {}); });
        KManualClock clock;
        // The state uses 0 for "no user move", so a move stamped at time 0 would read as none.
        // Moving the clock on first keeps the two apart.
        clock.advance(std::chrono::milliseconds(1000));
        KMotion::setFactor(0); // moves land at once; their durations are checked above
        LmRecords r = records("{'drivers':[{'key':'d1','status':'moving','lat':34.77,"
                              "'lng':137.39}]}");
        int rebuilds = 0, holds = 0;
        bool modal = false;
        LmMapState state([&rebuilds] { ++rebuilds; });
        QGraphicsScene scene;
        LmMapInput input;
        // The input holds a pointer, so r has to outlive it, and assigning to r below replaces the
        // data in place. Each such change is paired with a higher dataVersion.
        input.records = &r;
        input.dataVersion = 1;
        input.modalOpen = [&modal] { return modal; };
        input.onUserMove = [&holds] { ++holds; };
        // Tools before the map is ready do nothing.
        state.zoomBy(1);
        QCOMPARE(holds, 0);
        const QSizeF size(800, 600);
        scene.addItem(state.build(input, size));
        // The first camera is set during build, before the map reports ready.
        QCOMPARE(state.surface()->core().zoom(), 16.5);
        QVERIFY(kWaitFor([&state] { return state.ready(); }));
        kDrainEvents();
        const KLatLng first = state.surface()->core().centre();

        // The user drags: moving vehicles move nothing for the hold time.
        state.surface()->core().panBy(QPointF(100, 0));
        // The argument marks the change as made by the user. That calls onUserMove once and starts
        // the hold; panning the core alone would not tell the state.
        state.surface()->changed(true);
        QCOMPARE(holds, 1);
        const KLatLng panned = state.surface()->core().centre();
        r = records("{'drivers':[{'key':'d1','status':'moving','lat':34.775,'lng':137.395}]}");
        input.dataVersion = 2;
        scene.addItem(state.build(input, size));
        kDrainEvents();
        QCOMPARE(state.surface()->core().centre(), panned);
        // 29 s after the drag is still within the default hold of 30 s, so the plain refit that
        // follows must leave the camera alone.
        clock.advance(std::chrono::milliseconds(29'000));
        kDrainEvents();
        state.refit();
        QCOMPARE(state.surface()->core().centre(), panned);

        // A new driver forces a refit during the hold; a vanished one does not.
        r = records("{'drivers':[{'key':'d1','status':'moving','lat':34.775,'lng':137.395},"
                    "{'key':'d2','status':'moving','lat':34.80,'lng':137.43}]}");
        input.dataVersion = 3;
        scene.addItem(state.build(input, size));
        kDrainEvents();
        QVERIFY(state.surface()->core().centre() != panned);
        // Two drivers some kilometres apart no longer take the single zoom, so the refit has to
        // zoom out.
        QVERIFY(state.surface()->core().zoom() < 16.5);
        // A second drag starts a new hold, against which the vanishing driver is tested.
        state.surface()->core().panBy(QPointF(50, 0));
        state.surface()->changed(true);
        const KLatLng again = state.surface()->core().centre();
        r = records("{'drivers':[{'key':'d1','status':'moving','lat':34.775,'lng':137.395}]}");
        input.dataVersion = 4;
        scene.addItem(state.build(input, size));
        kDrainEvents();
        QCOMPARE(state.surface()->core().centre(), again);

        // The fit tool moves at once and clears the hold.
        state.refit(true, true, true);
        // Zero means that no hold is running, so later refits are free to move the camera again.
        QCOMPARE(state.userMs(), 0);
        QCOMPARE(state.surface()->core().zoom(), 16.5);
        QVERIFY(state.surface()->core().centre() != again);

        // With a modal open no refit, even for a newcomer; focusOn still moves.
        modal = true;
        r = records("{'drivers':[{'key':'d1','status':'moving','lat':34.775,'lng':137.395},"
                    "{'key':'d3','status':'moving','lat':34.9,'lng':137.6}]}");
        input.dataVersion = 5;
        const KLatLng before = state.surface()->core().centre();
        scene.addItem(state.build(input, size));
        kDrainEvents();
        QCOMPARE(state.surface()->core().centre(), before);
        state.focusOn(34.9, 137.6);
        QVERIFY(state.surface()->core().centre() != before);
        // Focusing on a place counts as a user move: it starts the hold, so that the next data
        // does not pull the camera away.
        QVERIFY(state.userMs() != 0);

        // zoomBy is held within 19, also with an overlay.
        input.settings =
            Settings::fromJson(json("{'overlay_tiles':'https://o.example/{z}/{x}/{y}.png'}"));
        state.surface()->moveTo(state.surface()->core().centre(), 18.6);
        state.zoomBy(1);
        // 18.6 + 1 would be 19.6 and is cut to 19; the second step starts at the limit and stays
        // there.
        QCOMPARE(state.surface()->core().zoom(), 19.0);
        state.zoomBy(1);
        QCOMPARE(state.surface()->core().zoom(), 19.0);
        // The duration is reported before the motion factor is applied: it reads 450 ms even
        // though the factor of 0 makes moves land at once.
        QCOMPARE(state.lastMoveMs(), 450);
        Q_UNUSED(first)
        Q_UNUSED(rebuilds)
        KMotion::setFactor(1);
    }

    void drawsLinesUnderMarkersWhenScaled()
    {
        KScreenTestEnv env(QSize(800, 600), QStringList{QStringLiteral("tiles.brisel.test")});
        env.server->setFallback(
            [](std::shared_ptr<KLocalHttpExchange> exchange) { exchange->respond(404, {}, {}); });
        // The trail of d1 keeps one latitude and ends at the driver, so on screen it is a
        // horizontal line running left from the marker. The pixel checks below depend on that.
        LmRecords r = records(
            "{'drivers':[{'key':'d1','status':'moving','heading':90,'lat':34.77,'lng':137.39,"
            "'name':'Ana','trail':[[34.77,137.38],[34.77,137.39]]},{'key':'d2','status':'moving','"
            "lat':34.78,'lng':137.40}],'routes':[{'key':'r1','driver_key':'d1','stops':[{'key':'s1'"
            ",'n':'1',"
            "'status':'pending','lat':34.775,'lng':137.395},{'key':'s2','n':'2','status':'pending',"
            "'lat':34.772,'lng':137.40}]}]}");
        LmMapState state([] {});
        QGraphicsScene scene;
        LmMapInput input;
        input.records = &r;
        input.dataVersion = 1;
        scene.addItem(state.build(input, QSizeF(800, 600)));
        QVERIFY(kWaitFor([&state] { return state.ready(); }));
        kDrainEvents();
        // Drawn into a frame scaled down (a small window), the lines stay under the markers.
        const QPointF a = state.surface()->core().project({34.77, 137.39});
        for (const double sc : {1.0, 0.75}) {
            QImage img(QSize(800, 600) * sc, QImage::Format_ARGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            // The whole 800 × 600 scene is drawn into the image at the given scale. The painter is
            // ended before any pixel is read.
            scene.render(&p, QRectF(0, 0, 800 * sc, 600 * sc), QRectF(0, 0, 800, 600));
            p.end();
            // 40 px left of the driver is on the trail, and 12 px above that is off it. The
            // offsets are scaled along with the frame, to 30 and 9 px at 0.75, so a line drawn at
            // a wrong scale would miss its pixel.
            const QPoint onTrail = (QPointF(a.x() - 40, a.y()) * sc).toPoint();
            const QPoint beside = (QPointF(a.x() - 40, a.y() - 12) * sc).toPoint();
            QVERIFY2(img.pixel(onTrail) != img.pixel(beside), qPrintable(QString::number(sc)));
        }
    }

    void keepsTheContentAcrossRebuilds()
    {
        KScreenTestEnv env(QSize(800, 600), QStringList{QStringLiteral("tiles.brisel.test")});
        env.server->setFallback(
            [](std::shared_ptr<KLocalHttpExchange> exchange) { exchange->respond(404, {}, {}); });
        LmRecords r = records("{'drivers':[{'key':'d1','status':'moving','lat':34.77,'lng':137.39,"
                              "'name':'Ana'}],'routes':[{'key':'r1','stops':[{'key':'s1','n':'1',"
                              "'status':'pending','lat':34.771,'lng':137.391}]}]}");
        LmMapState state([] {});
        QGraphicsScene scene;
        LmMapInput input;
        input.records = &r;
        input.dataVersion = 1;
        input.metrics = LmMetrics{1920, 1080};
        QList<std::pair<QString, QString>> opened;
        input.onOpen = [&opened](const QString &kind, const QString &key) {
            opened.append({kind, key});
        };
        QGraphicsItem *item = state.build(input, QSizeF(800, 600));
        scene.addItem(item);
        QCOMPARE(state.contentBuilds(), 1);
        QCOMPARE(state.markerCount(), 2);
        // The same data rebuilt: the same item and markers.
        state.release();
        // The state keeps its item between builds and returns the same pointer. As dataVersion and
        // palette are unchanged, the content is not laid out again either.
        QCOMPARE(state.build(input, QSizeF(800, 600)), item);
        QCOMPARE(state.contentBuilds(), 1);
        // A palette change rebuilds the content once.
        input.dark = true;
        scene.addItem(state.build(input, QSizeF(800, 600)));
        // The palette alone calls for new content here, since dataVersion stays at 1.
        QCOMPARE(state.contentBuilds(), 2);
        QCOMPARE(state.surface()->core().layer(0).colourMatrix, darkTiles());
        // The driver's marker is drawn over the stop, and a tap on it opens the driver.
        QCOMPARE(state.markerCount(), 2);
        // Markers are numbered in drawing order, stops before people, so index 1 is the driver.
        const QRectF person = state.markerBox(1);
        QCOMPARE(person.width(), 120.0);
        // 46 px avatar on a tall frame: r = 26, h = 18 + 26 + 22.
        QCOMPARE(person.height(), 2 * 66.0);
        tapAt(scene, person.center(), person.center());
        QCOMPARE(opened, (QList<std::pair<QString, QString>>{{u"driver"_qs, u"d1"_qs}}));
    }

    void tapsTheTopmostMarker_data()
    {
        QTest::addColumn<int>("pressOn"); // a marker's index, or -1: `pressAt` on the map
        QTest::addColumn<QPointF>("pressAt");
        QTest::addColumn<QPointF>("releaseBy");
        QTest::addColumn<QString>("opens");
        QTest::addColumn<bool>("mapTakesIt");
        // Markers in drawing order: the stops s1 (under driver d1) and s2 (alone), then d1.
        QTest::newRow("the avatar over a stop")
            << 2 << QPointF() << QPointF() << "driver:d1" << false;
        QTest::newRow("a stop alone") << 1 << QPointF() << QPointF() << "stop:s2" << false;
        // 15 px right and up is still inside the stop's box. The release is judged by the marker
        // that took the press, not by an exact return to the point.
        QTest::newRow("released within the stop's box")
            << 1 << QPointF() << QPointF(15, -15) << "stop:s2" << false;
        // The press still belongs to the marker, so letting go elsewhere opens nothing and does
        // not turn into a drag of the map.
        QTest::newRow("released off the marker") << 1 << QPointF() << QPointF(0, 40) << "" << false;
        QTest::newRow("the stop's box beyond its dot")
            << 1 << QPointF(-18, -18) << QPointF() << "stop:s2" << false;
        QTest::newRow("beside the markers") << -1 << QPointF(5, 5) << QPointF() << "" << true;
    }

    /// A press takes the topmost marker whose box holds the point, and its release within that
    /// marker's box opens it; elsewhere the press goes to the map beneath (a drag). Over a marker
    /// the pointer is a pointing hand, over the map an open hand. The markers are no items of
    /// the scene, however many there are.
    void tapsTheTopmostMarker()
    {
        QFETCH(int, pressOn);
        QFETCH(QPointF, pressAt);
        QFETCH(QPointF, releaseBy);
        QFETCH(QString, opens);
        QFETCH(bool, mapTakesIt);
        KScreenTestEnv env(QSize(800, 600), QStringList{QStringLiteral("tiles.brisel.test")});
        env.server->setFallback(
            [](std::shared_ptr<KLocalHttpExchange> exchange) { exchange->respond(404, {}, {}); });
        // The route key makes s2 part of what is framed. Without it the view would settle on d1 at
        // zoom 16.5, where 0.02 degrees of longitude is about 1,300 px, and s2 would lie outside
        // the 800 px map.
        LmRecords r = records(
            "{'drivers':[{'key':'d1','status':'moving','lat':34.77,'lng':137.39,'name':'Ana',"
            "'route_keys':['r1']}],'routes':[{'key':'r1','stops':[{'key':'s1','n':'1','status':'"
            "pending','lat':34.77,"
            "'lng':137.39},{'key':'s2','n':'2','status':'late','lat':34.78,'lng':137.41}]}]}");
        LmMapState state([] {});
        QGraphicsScene scene;
        LmMapInput input;
        input.records = &r;
        input.dataVersion = 1;
        input.metrics = LmMetrics{1920, 1080};
        // Framed well within the map, so that every marker's box lies on it.
        input.insets = QMarginsF(150, 150, 150, 150);
        QStringList opened;
        input.onOpen = [&opened](const QString &kind, const QString &key) {
            opened.append(kind + u':' + key);
        };
        QGraphicsItem *item = state.build(input, QSizeF(800, 600));
        scene.addItem(item);
        QVERIFY(kWaitFor([&state] { return state.ready(); }));
        kDrainEvents();
        QCOMPARE(state.markerCount(), 3);
        // The map, the markers' layer and the tiles' credit.
        QCOMPARE(scene.items().size(), 3);
        // The stop under the driver's avatar and the stop alone, both within the map.
        QCOMPARE(state.markerBox(0).center(), state.markerBox(2).center());
        for (int i = 0; i < state.markerCount(); ++i)
            QVERIFY(QRectF(0, 0, 800, 600).contains(state.markerBox(i)));

        // For a marker, pressAt is an offset from the centre of its box; for -1 it is a scene
        // position.
        const QPointF at = pressOn < 0 ? pressAt : state.markerBox(pressOn).center() + pressAt;
        QCOMPARE(cursorAt(scene, at),
                 std::optional(mapTakesIt ? Qt::OpenHandCursor : Qt::PointingHandCursor));
        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        press.setButton(Qt::LeftButton);
        press.setButtons(Qt::LeftButton);
        press.setScenePos(at);
        QCoreApplication::sendEvent(&scene, &press);
        QVERIFY(scene.mouseGrabberItem());
        // A press on the map makes the map's own item the grabber. On a marker another item holds
        // it, which keeps the map from panning under the tap.
        QCOMPARE(scene.mouseGrabberItem() == item, mapTakesIt);
        QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
        release.setButton(Qt::LeftButton);
        release.setScenePos(at + releaseBy);
        QCoreApplication::sendEvent(&scene, &release);
        QCOMPARE(opened, opens.isEmpty() ? QStringList() : QStringList{opens});
        // Whatever the outcome, the release must give up the grab, or later mouse events would
        // keep going to the same item.
        QCOMPARE(scene.mouseGrabberItem(), nullptr);
    }

    void endsAHeldPressAtARebuild_data()
    {
        // True stands for a rebuild that shows the map again at once, false for one that leaves it
        // hidden. Both are crossed with a press on the map and one on a marker.
        QTest::addColumn<bool>("placedAgain");
        QTest::addColumn<bool>("onMarker");
        QTest::newRow("map, placed again") << true << false;
        QTest::newRow("marker, placed again") << true << true;
        QTest::newRow("map, hidden") << false << false;
        QTest::newRow("marker, hidden") << false << true;
    }

    /// A press held on the map or on a marker ends when the view clears its items for a new
    /// build, whether the build places the map again at once or leaves it hidden; the map keeps
    /// its item and markers, shown only once placed.
    void endsAHeldPressAtARebuild()
    {
        QFETCH(bool, placedAgain);
        QFETCH(bool, onMarker);
        KScreenTestEnv env(QSize(800, 600), QStringList{QStringLiteral("tiles.brisel.test")});
        env.server->setFallback(
            [](std::shared_ptr<KLocalHttpExchange> exchange) { exchange->respond(404, {}, {}); });
        LmRecords r = records("{'drivers':[{'key':'d1','status':'moving','lat':34.77,'lng':137.39,"
                              "'name':'Ana'}]}");
        LmMapState state([] {});
        QGraphicsScene scene;
        LmMapInput input;
        input.records = &r;
        input.dataVersion = 1;
        input.metrics = LmMetrics{1920, 1080};
        QGraphicsItem *item = state.build(input, QSizeF(800, 600));
        scene.addItem(item);
        QVERIFY(kWaitFor([&state] { return state.ready(); }));
        kDrainEvents();
        QCOMPARE(state.markerCount(), 1);
        // With one driver and no insets the marker sits in the middle of the view, so (20, 20) is
        // bare map.
        const QPointF at = onMarker ? state.markerBox(0).center() : QPointF(20, 20);
        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        press.setButton(Qt::LeftButton);
        press.setButtons(Qt::LeftButton);
        press.setScenePos(at);
        press.setPos(at);
        QCoreApplication::sendEvent(&scene, &press);
        QGraphicsItem *grabber = scene.mouseGrabberItem();
        QVERIFY(grabber);
        QCOMPARE(grabber == item, !onMarker);

        state.release(placedAgain);
        // No release event was sent: release() itself has to end the grab, because the real one
        // may come after the view has changed.
        QCOMPARE(scene.mouseGrabberItem(), nullptr);
        QCOMPARE(item->isVisible(), placedAgain);
        // The item stays in the scene even when hidden, so its owner can show it again instead of
        // building a new one.
        QCOMPARE(item->scene(), &scene);
        QCOMPARE(state.build(input, QSizeF(800, 600)), item);
        QVERIFY(item->isVisible());
        QCOMPARE(state.markerCount(), 1);
    }
};

// Supplies main(), which creates the application object and runs the slots. The .moc include that
// follows is needed because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestLiveMapMap)
#include "tst_live_map_map.moc"
