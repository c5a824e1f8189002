#include "json_fixture.h"
#include "test_support.h"

#include "screens/logistics/model/logi_live_map_page.h"

#include <QTest>

using namespace area::logistics;

namespace {

/// A live map page in one line: two words, the tile template, the day and the polling period.
QString describe(const LogiLiveMapPage &page)
{
    return QStringList{page.texts.label(u"title") + u'/' + page.texts.label(u"empty"), page.tiles,
                       page.today, QString::number(page.pollSeconds)}
        .join(u" | ");
}

} // namespace

/// The live map's page type reads its answers: a full page, an empty one, members of another
/// kind (a broken answer reads as empty or the defaults, it never fails the load), the bounds of
/// the polling period and texts as they come, without a widget.
class TstLogiLiveMapPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a page")
            << QByteArray(R"({"t":{"title":"Mapa","empty":""},"tiles":"  t/{z}/{x}/{y}.png ",
                "today":"2025-03-07","poll_seconds":7.9})")
            << QStringLiteral("Mapa/empty | t/{z}/{x}/{y}.png | 2025-03-07 | 7");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral("title/empty |  |  | 15");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"t":["Mapa"],"tiles":{"a":1},"today":null,"poll_seconds":"30"})")
            << QStringLiteral("title/empty |  |  | 15");
        QTest::newRow("a number for a text")
            << QByteArray(R"({"t":{"title":12},"today":20250307,"poll_seconds":1})")
            << QStringLiteral("12/empty |  | 20250307 | 1");
        QTest::newRow("period below one")
            << QByteArray(R"({"poll_seconds":0.5})") << QStringLiteral("title/empty |  |  | 15");
        QTest::newRow("period above a day") << QByteArray(R"({"poll_seconds":90000})")
                                            << QStringLiteral("title/empty |  |  | 86400");
        QTest::newRow("hostile texts")
            << QByteArray(R"({"t":{"title":"<b>Mapa</b>"},"today":"<i>hoje</i>"})")
            << QStringLiteral("<b>Mapa</b>/empty |  | <i>hoje</i> | 15");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(LogiLiveMapPage::fromJson(answerOf(json))), expected);
    }

    /// The positions answer: drivers newest first (equal stamps keep the server's order), the
    /// source and accuracy as sent, a position only from two valid JSON numbers; entries that
    /// are not maps and a route's bad points are skipped.
    void readsPositionsAndRoutes()
    {
        const LogiLiveMapPositions positions = LogiLiveMapPositions::fromJson(answerOf(R"({
            "server":"2025-03-07 12:00:00","drivers":[
            {"uid":1,"name":"Ana","recorded_at":"2025-03-07 11:00:00","source":"gps",
             "lat":34.7,"lng":137.7,"accuracy_m":12},
            {"uid":"2","name":"Bo","recorded_at":"2025-03-07 11:30:00","lat":"34.7","lng":137.7},
            "x",{"uid":3,"recorded_at":"2025-03-07 11:00:00","accuracy_m":null,"lat":91,
             "lng":1}]})"));
        QCOMPARE(positions.server, QStringLiteral("2025-03-07 12:00:00"));
        QCOMPARE(positions.drivers.size(), 3);
        QCOMPARE(positions.drivers[0].uid, 2);
        QCOMPARE(positions.drivers[1].uid, 1);
        QCOMPARE(positions.drivers[2].uid, 3);
        QVERIFY(positions.drivers[1].gps);
        QCOMPARE(positions.drivers[1].accuracy, std::optional<QString>(QStringLiteral("12")));
        QVERIFY(positions.drivers[1].position);
        QVERIFY(!positions.drivers[0].gps);
        QVERIFY(!positions.drivers[0].accuracy);
        QVERIFY(!positions.drivers[0].position);
        QCOMPARE(positions.drivers[2].accuracy, std::optional<QString>(QString()));
        QVERIFY(!positions.drivers[2].position);
        QVERIFY(
            LogiLiveMapPositions::fromJson(answerOf(R"({"drivers":{"uid":1}})")).drivers.isEmpty());

        const QList<KLatLng> route = logiRouteOf(answerOf(
            R"({"points":[{"lat":34.7,"lng":137.7},{"lat":34.8},7,{"lat":34.9,"lng":137.9}]})"));
        QCOMPARE(route.size(), 2);
        QCOMPARE(route[1].lat, 34.9);
    }
};

QTEST_MAIN(TstLogiLiveMapPage)
#include "tst_logi_live_map_page.moc"
