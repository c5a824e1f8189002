// The staff map: who stands on it and where, further devices, the camera's target and framing
// key, the pin layout (rings, clusters, the grid), cluster taps, trails, accuracy circles,
// heading arrows, badges, and the map state over a loopback tile host.
#include "core/json_read.h"
#include "screen_test_env.h"

#include "core/map/geodesy.h"
#include "kits/tv_people/model/staff_pins.h"
#include "kits/tv_people/staff_map_view.h"
#include "ui/map/map_item.h"

#include <QGraphicsScene>
#include <QTest>

#include <cmath>
#include <numbers>

namespace {

using staff_map::MapEntry;

/// A JSON object written with single quotes for double ones.
kjson::Object json(QByteArray text)
{
    text.replace('\'', '"');
    return kjson::parse(text)->as_object();
}

qint64 ms(const char *iso)
{
    return *staff_map::isoMs(QString::fromLatin1(iso));
}

const qint64 kNow = ms("2026-03-07T09:00:00Z");

QString iso(qint64 at)
{
    return QDateTime::fromMSecsSinceEpoch(at, QTimeZone::utc()).toString(Qt::ISODateWithMs);
}

/// A located person seen `age` seconds ago at (lat, lng), in `zone`.
kjson::Object person(const QString &key, double lat, double lng, const QString &zone = {},
                     int age = 30)
{
    kjson::Object o;
    o["key"] = kjson::jstr(key);
    o["name"] = kjson::jstr(key + QStringLiteral(" Person"));
    o["lat"] = lat;
    o["lng"] = lng;
    o["zone"] = kjson::jstr(zone);
    o["last_at"] = kjson::jstr(iso(kNow - age * 1000LL));
    return o;
}

MapEntry entry(const QString &key, double lat = 35, double lng = 137, const QString &zone = {},
               const QString &status = QStringLiteral("online"))
{
    return MapEntry{person(key, lat, lng, zone), status, {lat, lng}, key};
}

QList<MapEntry> entries(int n)
{
    QList<MapEntry> out;
    for (int i = 0; i < n; ++i)
        out.append(entry(QStringLiteral("e%1").arg(i)));
    return out;
}

} // namespace

class TstStaffPins : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void mapSettings_data()
    {
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("nothing set") << QByteArray("{}") << "min"
                                     << "none";
        QTest::newRow("a zoom as text is missing") << QByteArray("{'min_zoom':'7'}") << "min"
                                                   << "none";
        QTest::newRow("a zoom as null is missing") << QByteArray("{'home_zoom':null}") << "home"
                                                   << "none";
        QTest::newRow("a zoom as number") << QByteArray("{'max_zoom':16.5}") << "max"
                                          << "16.5";
        QTest::newRow("centre of one number") << QByteArray("{'center':[10]}") << "centre"
                                              << "none";
        QTest::newRow("centre with a text") << QByteArray("{'center':['10',20]}") << "centre"
                                            << "none";
        QTest::newRow("centre as a map") << QByteArray("{'center':{'lat':1,'lng':2}}") << "centre"
                                         << "none";
        QTest::newRow("centre") << QByteArray("{'center':[10,20]}") << "centre"
                                << "10,20";
        QTest::newRow("native zoom as text") << QByteArray("{'max_native_zoom':'16'}") << "native"
                                             << "16";
        QTest::newRow("native zoom unreadable") << QByteArray("{'max_native_zoom':'x'}") << "native"
                                                << "0";
        QTest::newRow("trail points cut to whole")
            << QByteArray("{'trail_max_points':3.9}") << "points"
            << "3";
        QTest::newRow("tiles as a number") << QByteArray("{'tiles':5}") << "tiles"
                                           << "5";
        QTest::newRow("attribution as a list")
            << QByteArray("{'attribution':['a']}") << "attribution"
            << "[\"a\"]";
    }
    void mapSettings()
    {
        QFETCH(QByteArray, map);
        QFETCH(QString, field);
        QFETCH(QString, value);
        const staff_map::MapSettings s = staff_map::MapSettings::fromJson(json(map));
        const auto zoom = [](std::optional<double> z) {
            return z ? QString::number(*z) : QStringLiteral("none");
        };
        const QHash<QString, QString> fields{
            {"min", zoom(s.minZoom)},
            {"max", zoom(s.maxZoom)},
            {"home", zoom(s.homeZoom)},
            {"centre", s.centre
                           ? QString::number(s.centre->lat) + u',' + QString::number(s.centre->lng)
                           : QStringLiteral("none")},
            {"native", QString::number(s.maxNativeZoom)},
            {"points", QString::number(s.trailMaxPoints)},
            {"tiles", s.tiles},
            {"attribution", s.attribution}};
        QCOMPARE(fields.value(field), value);
    }

    void pinLooks()
    {
        kjson::Object p = person(QStringLiteral("a"), 35, 137);
        p["color"] = "#ff0000";
        p["platform"] = "ios";
        p["zone_approx"] = true;
        kjson::Object q = person(QStringLiteral("b"), 36, 138);
        q["name"] = 7;
        q["color"] = "red";
        q["zone_approx"] = "true";
        const QList<MapEntry> shown = staff_map::mapEntries({p, q}, kNow, 600);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].name, u"a Person"_qs);
        QCOMPARE(shown[0].platform, u"ios"_qs);
        QVERIFY(shown[0].zoneApprox);
        QCOMPARE(shown[0].colour, std::optional<QColor>(QColor(0xFF, 0, 0)));
        QCOMPARE(shown[1].name, u"7"_qs);
        QVERIFY(shown[1].platform.isEmpty());
        QVERIFY(!shown[1].zoneApprox);
        QVERIFY(!shown[1].colour);
    }

    void shownEntriesAndDevices()
    {
        kjson::Object recent = person("r", 35, 137, {}, 5000);
        recent["devices"] =
            json("{'d':[{'key':'t','lat':35.1,'lng':137.1,'at':'2026-03-07T08:59:00Z'}]}")["d"];
        kjson::Object withDevices = person("p", 35, 137, "home");
        withDevices["devices"] = json(
            "{'d':[{'key':'main','main':true,'lat':35.1,'lng':137.1,'at':'2026-03-07T08:59:00Z'},"
            "{'key':'tab','lat':35.2,'lng':137.2,'at':'2026-03-07T08:55:00Z','zone':'office',"
            "'platform':'android','accuracy_m':20},"
            "{'key':'old','lat':35.3,'lng':137.3,'at':'2026-03-07T08:49:59Z'},"
            "{'key':'text','lat':'35.3','lng':137.3,'at':'2026-03-07T08:59:00Z'},"
            "{'key':'bad','lat':35.3,'lng':137.3,'at':'soon'}]}")["d"];
        kjson::Object noPosition = person("n", 0, 0);
        noPosition.erase("lat");
        noPosition["devices"] = recent["devices"];
        const QList<MapEntry> shown =
            staff_map::mapEntries({recent, withDevices, noPosition}, kNow, 0);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].key, u"p"_qs);
        const MapEntry &tab = shown[1];
        QCOMPARE(tab.key, u"p~tab"_qs);
        QCOMPARE(tab.status, u"online"_qs);
        QCOMPARE(kjson::textOrJson(tab.person, "zone"), u"office"_qs);
        QCOMPARE(kjson::textOrJson(tab.person, "platform"), u"android"_qs);
        QCOMPARE(kjson::integer(tab.person, "accuracy_m"), qint64(20));
        QCOMPARE(kjson::textOrJson(tab.person, "_owner"), u"p"_qs);
        QVERIFY(kjson::at(tab.person, "live")->is_null());
        QCOMPARE(tab.pos, (KLatLng{35.2, 137.2}));
        // With a window of 700 s the old device (601 s) shows too.
        QCOMPARE(staff_map::mapEntries({withDevices}, kNow, 700).size(), 3);
    }

    void positions_data()
    {
        QTest::addColumn<QByteArray>("person");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("found");
        QTest::addColumn<double>("lat");
        QTest::newRow("recent") << QByteArray("{'lat':1,'lng':2,'last_at':'x'}") << "recent"
                                << false << 0.0;
        QTest::newRow("online") << QByteArray("{'lat':1,'lng':2,'last_at':'x'}") << "online" << true
                                << 1.0;
        QTest::newRow("online without last_at")
            << QByteArray("{'lat':1,'lng':2}") << "online" << false << 0.0;
        QTest::newRow("live position")
            << QByteArray("{'lat':1,'lng':2,'live':{'lat':5,'lng':6}}") << "live" << true << 5.0;
        QTest::newRow("live falls back")
            << QByteArray("{'lat':1,'lng':2,'last_at':'x','live':{'lat':'5','lng':6}}") << "live"
            << true << 1.0;
        QTest::newRow("off the globe")
            << QByteArray("{'lat':91,'lng':2,'last_at':'x'}") << "online" << false << 0.0;
        QTest::newRow("text latitude")
            << QByteArray("{'lat':'1','lng':2,'last_at':'x'}") << "online" << false << 0.0;
    }
    void positions()
    {
        QFETCH(QByteArray, person);
        QFETCH(QString, status);
        QFETCH(bool, found);
        QFETCH(double, lat);
        const std::optional<KLatLng> pos = staff_map::position(json(person), status);
        QCOMPARE(bool(pos), found);
        if (pos)
            QCOMPARE(pos->lat, lat);
    }

    void platformIcons()
    {
        QCOMPARE(uint(staff_map::platformIcon("android")), 0xF3CDu);
        QCOMPARE(uint(staff_map::platformIcon("ios")), 0xF3CDu);
        QCOMPARE(uint(staff_map::platformIcon("macos")), 0xF109u);
        QCOMPARE(uint(staff_map::platformIcon("linux")), 0xF109u);
        QCOMPARE(uint(staff_map::platformIcon("dock")), 0xF0ACu);
    }

    void targetAndFitKey()
    {
        const staff_map::Target home = staff_map::target({}, {});
        QCOMPARE(home.centre, (KLatLng{34.769, 137.391}));
        QCOMPARE(home.zoom, 11.0);
        const staff_map::Target one = staff_map::target({}, {{35.5, 136.5}});
        QCOMPARE(one.centre, (KLatLng{35.5, 136.5}));
        QCOMPARE(one.zoom, 15.0);
        const staff_map::MapSettings cfg = staff_map::MapSettings::fromJson(
            json("{'center':[10,20],'home_zoom':9,'single_zoom':'17'}"));
        QCOMPARE(staff_map::target(cfg, {}).centre, (KLatLng{10, 20}));
        QCOMPARE(staff_map::target(cfg, {}).zoom, 9.0);
        QCOMPARE(staff_map::target(cfg, {{1, 2}}).zoom, 15.0); // a text is no number
        QCOMPARE(
            staff_map::target(staff_map::MapSettings::fromJson(json("{'center':[10]}")), {}).centre,
            (KLatLng{34.769, 137.391}));
        const QString key = staff_map::fitKey({entry("a", 35.12341, 137.5), entry("b", 1, 2)});
        QCOMPARE(key, u"a@35.1234,137.5000|b@1.0000,2.0000"_qs);
        QCOMPARE(staff_map::fitKey({entry("a", 35.12344, 137.50004), entry("b", 1, 2)}), key);
        QVERIFY(staff_map::fitKey({entry("a", 35.1236, 137.5), entry("b", 1, 2)}) != key);
    }

    void ringsBelowThirty_data()
    {
        QTest::addColumn<int>("members");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("radius"); // 0: one cluster
        QTest::newRow("2 at 12") << 2 << 12.0 << 44.0;
        QTest::newRow("5 at 12") << 5 << 12.0 << 57.84;
        QTest::newRow("11 at 12") << 11 << 12.0 << 120.68;
        QTest::newRow("12 at 12: a cluster") << 12 << 12.0 << 0.0;
        QTest::newRow("12 at 18: spread") << 12 << 18.0 << 34 / std::sin(std::numbers::pi / 12);
        QTest::newRow("40 at 18: spread") << 40 << 18.0 << 34 / std::sin(std::numbers::pi / 40);
    }
    void ringsBelowThirty()
    {
        QFETCH(int, members);
        QFETCH(double, zoom);
        QFETCH(double, radius);
        QList<MapEntry> list = entries(members);
        QList<QPointF> offsets;
        for (int i = 0; i < members; ++i)
            offsets.append(QPointF(100 + i % 3, 100 + i % 2)); // all within 48 px of the first
        list.append(entry("far"));
        offsets.append(QPointF(900, 900));
        const staff_map::Layout layout = staff_map::layout(list, offsets, zoom);
        QCOMPARE(layout.spread.value("far"), QPointF(0, 0));
        if (radius == 0) {
            QCOMPARE(layout.clusters.size(), 1);
            QCOMPARE(layout.clusters.first().size(), members);
            return;
        }
        QVERIFY(layout.clusters.isEmpty());
        QPointF mean(0, 0);
        for (int i = 0; i < members; ++i)
            mean += offsets[i];
        mean /= members;
        for (int i = 0; i < members; ++i) {
            const QPointF place = offsets[i] + layout.spread.value(list[i].key);
            QVERIFY2(std::abs(QLineF(mean, place).length() - radius) < 0.01,
                     qPrintable(QString::number(QLineF(mean, place).length())));
        }
        // The first member on top.
        const QPointF first = offsets[0] + layout.spread.value(list[0].key);
        QVERIFY(std::abs(first.x() - mean.x()) < 1e-9);
        QVERIFY(first.y() < mean.y());
    }

    void ringGroupingFollowsTheFirstGroupRule()
    {
        // The grouping against the plain rule: each entry joins the first group (in creation
        // order) whose anchor lies less than 48 px away.
        std::uint64_t seed = 3;
        const auto next = [&seed] {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            return double(seed >> 11) / double(1ULL << 53);
        };
        for (int round = 0; round < 20; ++round) {
            const int n = round % 2 ? 25 : 80;
            const QList<MapEntry> list = entries(n);
            QList<QPointF> offsets;
            for (int i = 0; i < n; ++i)
                offsets.append(QPointF(next() * 400 - 200, next() * 400 - 200));
            QList<QPointF> anchors;
            QList<QList<int>> expected;
            for (int i = 0; i < n; ++i) {
                int g = 0;
                while (g < anchors.size() && QLineF(anchors[g], offsets[i]).length() >= 48)
                    ++g;
                if (g == anchors.size()) {
                    anchors.append(offsets[i]);
                    expected.append(QList<int>());
                }
                expected[g].append(i);
            }
            QCOMPARE(staff_map::layout(list, offsets, 18.5).groups, expected);
        }
    }

    void gridFromThirty_data()
    {
        QTest::addColumn<double>("spacing");
        QTest::addColumn<int>("cell");
        QTest::newRow("81 apart 100: grouped at 128") << 100.0 << 128;
        QTest::newRow("81 apart 130: grouped at 176") << 130.0 << 176;
        QTest::newRow("81 apart 60: 64 is enough") << 60.0 << 64;
    }
    void gridFromThirty()
    {
        QFETCH(double, spacing);
        QFETCH(int, cell);
        const QList<MapEntry> list = entries(81);
        QList<QPointF> offsets;
        for (int i = 0; i < 81; ++i)
            offsets.append(QPointF((i % 9) * spacing, (i / 9) * spacing));
        const staff_map::Layout layout = staff_map::layout(list, offsets, 12);
        QCOMPARE(layout.cellSize, cell);
        QVERIFY(layout.clusters.size() + layout.singles.size() <= 81);
        for (const QPointF &shift : layout.spread)
            QCOMPARE(shift, QPointF(0, 0));
    }

    void gridGathersTwoClosePeople()
    {
        const QList<MapEntry> list = entries(30);
        QList<QPointF> offsets;
        for (int i = 0; i < 28; ++i)
            offsets.append(QPointF(i * 300, 0));
        offsets.append(QPointF(5000, 5000));
        offsets.append(QPointF(5010, 5004));
        const staff_map::Layout layout = staff_map::layout(list, offsets, 12);
        QCOMPARE(layout.cellSize, 64);
        QCOMPARE(layout.clusters, (QList<QList<int>>{{28, 29}}));
        QCOMPARE(layout.singles.size(), 28);
        // From zoom 18 nothing gathers.
        QVERIFY(staff_map::layout(list, offsets, 18).clusters.isEmpty());
    }

    void nearTwoGroupsJoinsByTheGroupingsRule_data()
    {
        // The first three offsets decide; the grid's rows add 27 pins far apart (30 in all), so
        // that its 64 px cells gather them. The ring joins the earliest group made, the grid the
        // first group met (cells from the left), and the grid counts less than a cell on both
        // axes as near.
        QTest::addColumn<bool>("grid");
        QTest::addColumn<QList<QPointF>>("first");
        QTest::addColumn<QList<QList<int>>>("groups");
        QTest::newRow("ring: the earliest group, though met later")
            << false << QList<QPointF>{{40, 0}, {-40, 0}, {0, 0}} << QList<QList<int>>{{0, 2}, {1}};
        QTest::newRow("ring: 48 px is no longer near")
            << false << QList<QPointF>{{0, 0}, {48, 0}, {500, 500}}
            << QList<QList<int>>{{0}, {1}, {2}};
        QTest::newRow("grid: the first group met, though made later")
            << true << QList<QPointF>{{60, 0}, {-60, 0}, {0, 0}} << QList<QList<int>>{{0}, {1, 2}};
        QTest::newRow("grid: the earlier group when met first")
            << true << QList<QPointF>{{-60, 0}, {60, 0}, {0, 0}} << QList<QList<int>>{{0, 2}, {1}};
        QTest::newRow("grid: less than a cell on both axes")
            << true << QList<QPointF>{{0, 0}, {63.5, 63.5}, {500, 500}}
            << QList<QList<int>>{{0, 1}, {2}};
        QTest::newRow("grid: a whole cell apart")
            << true << QList<QPointF>{{0, 0}, {64, 0}, {500, 500}}
            << QList<QList<int>>{{0}, {1}, {2}};
    }
    void nearTwoGroupsJoinsByTheGroupingsRule()
    {
        QFETCH(bool, grid);
        QFETCH(QList<QPointF>, first);
        QFETCH(QList<QList<int>>, groups);
        QList<QPointF> offsets = first;
        QList<QList<int>> expected = groups;
        if (grid) {
            for (int i = 3; i < 30; ++i) {
                offsets.append(QPointF(i * 300, 3000));
                expected.append({i});
            }
        }
        const staff_map::Layout layout =
            staff_map::layout(entries(int(offsets.size())), offsets, 12);
        QCOMPARE(layout.cellSize, grid ? 64 : 0);
        QCOMPARE(layout.groups, expected);
    }

    void clusterTaps()
    {
        // 13 within a few metres, 7 in the office.
        QList<MapEntry> tight;
        for (int i = 0; i < 13; ++i)
            tight.append(entry(QStringLiteral("t%1").arg(i), 35 + i * 1e-5, 137,
                               i < 7 ? u"office"_qs : u"home"_qs));
        QVERIFY(*kVincentyMetres({35, 137}, {35 + 12e-5, 137}) < 30);
        const staff_map::ClusterTap zone = staff_map::tapCluster(tight);
        QCOMPARE(zone.kind, staff_map::ClusterTap::Kind::Zone);
        QCOMPARE(zone.zone, u"office"_qs);
        tight.removeLast();
        const staff_map::ClusterTap focus = staff_map::tapCluster(tight);
        QCOMPARE(focus.kind, staff_map::ClusterTap::Kind::Focus);
        QCOMPARE(focus.centre, tight.first().pos);
        // 13 tight ones in a zone of no filter ("site") focus as well.
        QList<MapEntry> site;
        for (int i = 0; i < 13; ++i)
            site.append(entry(QStringLiteral("s%1").arg(i), 35, 137, u"site"_qs));
        QCOMPARE(staff_map::tapCluster(site).kind, staff_map::ClusterTap::Kind::Focus);
        const staff_map::ClusterTap fit =
            staff_map::tapCluster({entry("a", 35, 137), entry("b", 35.01, 137)});
        QCOMPARE(fit.kind, staff_map::ClusterTap::Kind::Fit);
        QCOMPARE(fit.points.size(), 2);
    }

    void vincenty()
    {
        // One degree of latitude at the equator, and a known long line.
        QCOMPARE(*kVincentyMetres({0, 0}, {1, 0}), qint64(110574));
        QCOMPARE(*kVincentyMetres({35, 137}, {35, 137}), qint64(0));
        const qint64 tokyoOsaka = *kVincentyMetres({35.6812, 139.7671}, {34.7025, 135.4959});
        QVERIFY(std::abs(tokyoOsaka - 403000) < 2000);
    }

    void trails()
    {
        staff_map::Trails trails;
        MapEntry live = entry("l", 35, 137, {}, u"live"_qs);
        staff_map::updateTrails(trails, {live}, kNow, 0, 0);
        staff_map::updateTrails(trails, {live}, kNow + 1000, 0, 0);
        QCOMPARE(trails.value("l").size(), 1); // the same position adds nothing
        for (int i = 1; i <= 21; ++i) {
            live.pos.lat = 35 + i * 1e-4;
            staff_map::updateTrails(trails, {live}, kNow + i * 1000, 0, 0);
        }
        QCOMPARE(trails.value("l").size(), 20);
        QCOMPARE(trails.value("l").first().pos.lat, 35 + 2 * 1e-4);
        // An hour later the old points are gone, the new one stays.
        live.pos.lat = 36;
        staff_map::updateTrails(trails, {live}, kNow + 3600000, 0, 0);
        QCOMPARE(trails.value("l").size(), 1);
        // A limit of 3 points from the settings.
        for (int i = 1; i <= 5; ++i) {
            live.pos.lng = 137 + i * 1e-4;
            staff_map::updateTrails(trails, {live}, kNow + 3600000 + i, 3, 0);
        }
        QCOMPARE(trails.value("l").size(), 3);
        live.status = u"online"_qs;
        staff_map::updateTrails(trails, {live}, kNow + 3700000, 0, 0);
        QVERIFY(!trails.contains("l"));
        live.status = u"live"_qs;
        staff_map::updateTrails(trails, {live}, kNow + 3700000, 0, 0);
        staff_map::updateTrails(trails, {}, kNow + 3700000, 0, 0);
        QVERIFY(trails.isEmpty());
    }

    void circlesAndArrows_data()
    {
        QTest::addColumn<QByteArray>("person");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("accuracy");
        QTest::addColumn<bool>("circle");
        QTest::addColumn<double>("heading"); // -1: no arrow
        QTest::newRow("live 0 takes the person's")
            << QByteArray("{'accuracy_m':80,'live':{'accuracy_m':0}}") << "live" << 80 << true
            << -1.0;
        QTest::newRow("live own") << QByteArray("{'accuracy_m':80,'live':{'accuracy_m':'12'}}")
                                  << "live" << 12 << true << -1.0;
        QTest::newRow("2000 m") << QByteArray("{'accuracy_m':2000}") << "online" << 2000 << false
                                << -1.0;
        QTest::newRow("office network")
            << QByteArray("{'accuracy_m':30,'net':'office'}") << "online" << 30 << false << -1.0;
        QTest::newRow("unreadable")
            << QByteArray("{'accuracy_m':'x'}") << "online" << 0 << false << -1.0;
        QTest::newRow("speed 2.9")
            << QByteArray("{'heading':90,'speed_kmh':2.9}") << "online" << 0 << false << -1.0;
        QTest::newRow("speed 3 heading 90")
            << QByteArray("{'heading':90,'speed_kmh':3}") << "online" << 0 << false << 90.0;
        QTest::newRow("live takes the live heading")
            << QByteArray("{'heading':90,'speed_kmh':30,'live':{'heading':180,'speed_kmh':30}}")
            << "live" << 0 << false << 180.0;
        QTest::newRow("speed as text")
            << QByteArray("{'heading':90,'speed_kmh':'30'}") << "online" << 0 << false << -1.0;
    }
    void circlesAndArrows()
    {
        QFETCH(QByteArray, person);
        QFETCH(QString, status);
        QFETCH(int, accuracy);
        QFETCH(bool, circle);
        QFETCH(double, heading);
        const MapEntry e{json(person), status, {35, 137}, "k"};
        QCOMPARE(staff_map::accuracy(e), qint64(accuracy));
        QCOMPARE(staff_map::hasCircle(e), circle);
        QCOMPARE(staff_map::arrowHeading(e).value_or(-1), heading);
    }

    void circleRadiusInPixels()
    {
        KMapCore core({35, 137}, 16);
        QVERIFY(std::abs(core.pixelsOf(100, {35, 137}) - 51.1) < 0.05);
    }

    void arrowPointsEast()
    {
        StaffHeadingArrow arrow(90, Qt::red);
        const QPointF tip = arrow.mapToParent(QPointF(32, 2));
        QVERIFY(std::abs(tip.x() - 62) < 1e-6);
        QVERIFY(std::abs(tip.y() - 32) < 1e-6);
        QCOMPARE(arrow.acceptedMouseButtons(), Qt::NoButton);
    }

    void badges()
    {
        QList<MapEntry> many = entries(150);
        QCOMPARE(staff_map::clusterMark(many, {}).size, 62);
        QCOMPARE(staff_map::clusterMark(entries(99), {}).size, 54);
        QCOMPARE(staff_map::clusterMark(entries(19), {}).size, 46);
        QList<MapEntry> office;
        for (int i = 0; i < 7; ++i)
            office.append(entry(QStringLiteral("o%1").arg(i), 35, 137, u"office"_qs));
        const staff_map::ClusterMark all =
            staff_map::clusterMark(office, u"{n} people, {n} in all"_qs);
        QVERIFY(all.allOffice);
        QCOMPARE(all.tooltip, u"7 people, 7 in all"_qs);
        QCOMPARE(all.segments.size(), 1);
        QCOMPARE(staff_map::clusterMark(office, {}).tooltip, QString());
        QList<MapEntry> mixed{entry("a", 35, 137, "office"), entry("b", 35, 137, "nopos"),
                              entry("c", 35, 137, "external", "live"), entry("d", 35, 137, "")};
        const staff_map::ClusterMark b = staff_map::clusterMark(mixed, {});
        QCOMPARE(b.count, 4);
        QVERIFY(b.live);
        QVERIFY(!b.allOffice);
        QCOMPARE(b.segments.size(), 3); // office, external, unknown; none for "nopos"
        QCOMPARE(b.segments[0].share, 0.25);
        QCOMPARE(b.segments[2].color, staff_map::zoneColor("unknown"));
    }

    void firstNames()
    {
        QCOMPARE(staff_map::firstName(u"  Ana \t Lima"_qs), u"Ana"_qs);
        QCOMPARE(staff_map::firstName(QString()), QString());
    }

    void tileLayers()
    {
        const QList<KTileLayer> plain = staffTileLayers({});
        QCOMPARE(plain.size(), 1);
        QCOMPARE(plain.first().urlTemplate, kPaleTileTemplate());
        QVERIFY(plain.first().urlTemplate.contains(u"/xyz/pale/{z}/{x}/{y}.png"));
        QCOMPARE(plain.first().maxNativeZoom, 18);
        QCOMPARE(plain.first().maxZoom, 19);
        QCOMPARE(plain.first().keepBuffer, 2);
        QCOMPARE(plain.first().userAgentPackage, u"com.velmar.tv"_qs);
        const QList<KTileLayer> both = staffTileLayers(staff_map::MapSettings::fromJson(
            json("{'tiles':'https://t.example/{z}/{x}/{y}.png','max_native_zoom':'16',"
                 "'overlay_tiles':'https://o.example/{z}/{x}/{y}@{r}x.png','map_max_zoom':19.5}")));
        QCOMPARE(both.size(), 2);
        QCOMPARE(both[0].urlTemplate, u"https://t.example/{z}/{x}/{y}.png"_qs);
        QCOMPARE(both[0].maxNativeZoom, 16);
        QCOMPARE(both[1].urlTemplate, u"https://o.example/{z}/{x}/{y}@2x.png"_qs);
        QCOMPARE(both[1].minZoom, 16);
        QCOMPARE(both[1].maxNativeZoom, 19);
        QCOMPARE(both[1].keepBuffer, 1);
        // A template the maps may not fetch takes the pale map.
        QCOMPARE(staffTileLayers(staff_map::MapSettings::fromJson(
                                     json("{'tiles':'http://t.example/{z}/{x}/{y}.png'}")))
                     .first()
                     .urlTemplate,
                 kPaleTileTemplate());
    }

    void mapStateFramesAndLays()
    {
        KScreenTestEnv env(QSize(800, 600), QStringList{QStringLiteral("tiles.brisel.test")});
        QList<KLocalHttpRequest> tiles;
        env.server->setFallback([&tiles](std::shared_ptr<KLocalHttpExchange> exchange) {
            tiles.append(exchange->request());
            exchange->respond(200, {{"Content-Type", "image/png"}},
                              kPng(Qt::lightGray, QSize(256, 256)));
        });
        int rebuilds = 0;
        int holds = 0;
        StaffMapState state([&rebuilds] { ++rebuilds; }, [&holds] { ++holds; });
        QGraphicsScene scene;
        StaffMapInput input;
        input.now = kNow;
        input.emptyText = u"Nobody"_qs;
        QList<QString> zones;
        input.onZone = [&zones](const QString &zone) { zones.append(zone); };

        // Nobody: the home view and the empty pill.
        V2Item *first = state.build(input, QSizeF(800, 600));
        scene.addItem(first);
        QCOMPARE(state.surface()->core().centre(), (KLatLng{34.769, 137.391}));
        QCOMPARE(state.surface()->core().zoom(), 11.0);
        QVERIFY(kWaitFor([&state] { return state.ready(); }));
        QVERIFY(kWaitFor([&tiles] { return !tiles.isEmpty(); }));
        QVERIFY(tiles.first().path.startsWith(u"/xyz/pale/11/"));
        QVERIFY(tiles.first().header("user-agent").contains("com.velmar.tv"));
        kDrainEvents();
        QVERIFY(rebuilds >= 1);

        // One person: centred at 15 after the frame.
        input.people = {person("a", 35.1, 137.2, "office")};
        delete first;
        first = state.build(input, QSizeF(800, 600));
        scene.addItem(first);
        kDrainEvents();
        QCOMPARE(state.surface()->core().centre(), (KLatLng{35.1, 137.2}));
        QCOMPARE(state.surface()->core().zoom(), 15.0);

        // The user pans; positions moving in the fifth decimal keep the pan.
        QCOMPARE(holds, 0); // framing by itself holds nothing
        state.surface()->core().panBy(QPointF(120, 40));
        state.surface()->changed(true);
        QCOMPARE(holds, 1);
        const KLatLng panned = state.surface()->core().centre();
        input.people = {person("a", 35.10003, 137.20004, "office")};
        delete first;
        first = state.build(input, QSizeF(800, 600));
        scene.addItem(first);
        kDrainEvents();
        QCOMPARE(state.surface()->core().centre(), panned);

        // Several: fitted between 5 and 16.
        input.people = {person("a", 35.1, 137.2, "office"), person("b", 35.3, 137.5, "home"),
                        person("c", 35.0, 137.1)};
        delete first;
        first = state.build(input, QSizeF(800, 600));
        scene.addItem(first);
        kDrainEvents();
        const double zoom = state.surface()->core().zoom();
        QVERIFY(zoom >= 5 && zoom <= 16);
        const KMapCore &core = state.surface()->core();
        for (const KLatLng p : {KLatLng{35.1, 137.2}, KLatLng{35.3, 137.5}, KLatLng{35.0, 137.1}}) {
            const QPointF at = core.project(p);
            QVERIFY(at.x() >= 59 && at.x() <= 741 && at.y() >= 69 && at.y() <= 529);
        }
        QCOMPARE(state.fitKeyShown(), staff_map::fitKey(state.entries()));
    }

    void livePinsLieOnTop()
    {
        KScreenTestEnv env(QSize(800, 600), QStringList{QStringLiteral("tiles.brisel.test")});
        env.server->setFallback([](std::shared_ptr<KLocalHttpExchange> exchange) {
            exchange->respond(404, {{"Content-Type", "text/plain"}}, "none");
        });
        StaffMapState state([] {});
        StaffMapInput input;
        input.now = kNow;
        kjson::Object live = person("l", 35.2, 137.2);
        live["live"] = json("{'until':'2026-03-07T10:00:00Z','lat':35.2,'lng':137.2}");
        input.people = {live, person("a", 35.0, 137.0), person("b", 35.4, 137.4)};
        QList<kjson::Object> opened;
        input.onPerson = [&opened](const kjson::Object &p) { opened.append(p); };
        std::unique_ptr<V2Item> frame(state.build(input, QSizeF(800, 600)));
        KMapItem *map = nullptr;
        for (QGraphicsItem *child : frame->childItems())
            if (auto *item = dynamic_cast<KMapItem *>(child))
                map = item;
        QVERIFY(map);
        QList<StaffPin *> pins;
        for (QGraphicsItem *child : map->childItems())
            if (auto *pin = dynamic_cast<StaffPin *>(child))
                pins.append(pin);
        QCOMPARE(pins.size(), 3);
        QVERIFY(pins.last()->live());
        QCOMPARE(pins.last()->label(), u"l"_qs);
        pins.last()->tap();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(kjson::textOrJson(opened.first(), "key"), u"l"_qs);
    }
};

QTEST_MAIN(TstStaffPins)
#include "tst_staff_pins.moc"
