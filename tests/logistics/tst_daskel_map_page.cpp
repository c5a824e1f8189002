/*
 * Checks how DaskelMapPage reads an answer and which answers it accepts, with tables of JSON
 * bodies and expected outcomes. Reading is lenient: fromJson() gives a page even for a body that
 * is no JSON, and entries that fail the checks do not come out of points(). accepts() is the
 * strict gate and compares an answer with one operation id. describe() turns a page into one
 * string, so a row states points, key and hours together.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/logistics/model/daskel_map_page.h"

#include <QTest>

using namespace area::logistics;

namespace {

/// An operation map in one line: the points (key, label, position, live mark), the operation's
/// key as sent and the hours.
QString describe(const DaskelMapPage &page)
{
    QStringList points;
    for (const DaskelMapPoint &point : page.points())
        points << point.key + u'=' + point.label + u'@' + QString::number(point.position.lat) +
                      u',' + QString::number(point.position.lng) +
                      (point.live ? QStringLiteral("*") : QString());
    // Serializing keeps the JSON type visible: the text "7" keeps its quotes, 7.0 prints as 7E0,
    // and an operation without an id prints null, while no operation at all gives "none".
    const QString key = page.operationKey ? QString::fromUtf8(kjson::serialize(*page.operationKey))
                                          : QStringLiteral("none");
    const QString hours = page.hours ? QString::number(*page.hours) : QStringLiteral("none");
    return QStringList{points.join(u' '), key, hours}.join(u" | ");
}

// The pieces are pasted in as raw JSON, so a row can pass a value of the wrong kind, such as a
// text where a list belongs.
QByteArray withEntries(const QByteArray &operation, const QByteArray &drivers,
                       const QByteArray &stops = "[]")
{
    return R"({"protocol":"map-preview-v1","fixture_only":true,"operation":)" + operation +
           R"(,"drivers":)" + drivers + R"(,"stops":)" + stops + "}";
}

} // namespace

/// The operation map's page type: which answers the screen takes, and which drivers and stops
/// of a taken answer count (broken, far and hostile entries left out), without a widget.
class TstDaskelMapPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsThePoints_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the sample map")
            << kFixture(QStringLiteral("logistics/daskel_map.json"))
            << QStringLiteral("drivers:12=Kenji@35.17,136.88* drivers:14=Paula@35.13,136.91 "
                              "drivers:15=Zero lat@0,10 stops:101=Sakae@35.18,136.91 "
                              "stops:102=Kanayama@35.15,136.88 | 7 | 12");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral(" | none | none");
        QTest::newRow("no JSON") << QByteArray("not json") << QStringLiteral(" | none | none");
        // The entry itself is valid, so only the type of the operation's id keeps it out.
        QTest::newRow("id as text: no points")
            << withEntries(R"({"id":"7"})",
                           R"([{"id":1,"operation_id":7,"lat":1,"lng":2,"label":"A"}])")
            << QStringLiteral(R"( | "7" | none)");
        // Points need a whole-number id, so 7.0 gives none here, although accepts() takes the same
        // id further down.
        QTest::newRow("id as a double: no points")
            << withEntries(R"({"id":7.0})",
                           R"([{"id":1,"operation_id":7,"lat":1,"lng":2,"label":"A"}])")
            << QStringLiteral(" | 7E0 | none");
        // The entry's operation_id matches, yet an id of 0 never has points.
        QTest::newRow("id zero: no points")
            << withEntries(R"({"id":0})",
                           R"([{"id":1,"operation_id":0,"lat":1,"lng":2,"label":"A"}])")
            << QStringLiteral(" | 0 | none");
        QTest::newRow("operation without id")
            << withEntries(R"({})", R"([])") << QStringLiteral(" | null | none");
        // Only entry 4 survives, and it shows that latitude -90 and longitude 180 still count. The
        // others fail through a text operation_id, a text latitude, a null label, a fractional id,
        // or not being an object. The stops are an object instead of a list and give nothing.
        QTest::newRow("broken entries")
            << withEntries(R"({"id":3})",
                           R"([{"id":1,"operation_id":"3","lat":1,"lng":2,"label":"A"},
                               {"id":2,"operation_id":3,"lat":"1","lng":2,"label":"B"},
                               {"id":3,"operation_id":3,"lat":1,"lng":2,"label":null},
                               {"id":4,"operation_id":3,"lat":-90,"lng":180,"label":"Edge"},
                               {"id":5.5,"operation_id":3,"lat":1,"lng":2,"label":"C"},
                               [1,2],null])",
                           R"({"id":9})")
            << QStringLiteral("drivers:4=Edge@-90,180 | 3 | none");
        QTest::newRow("lists of another kind")
            << withEntries(R"({"id":3})", R"("drivers")", R"(12)") << QStringLiteral(" | 3 | none");
        // The label comes through unchanged, tags included, so whoever displays it must treat it
        // as plain text. Hours sent as text are dropped, and "live" on a stop has no effect: there
        // is no star.
        QTest::newRow("hostile label and hours as text")
            << QByteArray(R"({"protocol":"map-preview-v1","fixture_only":true,"operation":{"id":2},
                "hours":"6","stops":[{"id":1,"operation_id":2,"lat":1,"lng":1,
                "label":"<b>Doca</b>","live":true}]})")
            << QStringLiteral("stops:1=<b>Doca</b>@1,1 | 2 | none");
        // The key and the hours are still read under another protocol; only the points are
        // withheld.
        QTest::newRow("another protocol")
            << QByteArray(R"({"protocol":"map-preview-v2","fixture_only":true,"operation":{"id":2},
                "hours":6,"stops":[{"id":1,"operation_id":2,"lat":1,"lng":1,"label":"A"}]})")
            << QStringLiteral(" | 2 | 6");
    }
    void readsThePoints()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(DaskelMapPage::fromJson(answerOf(json))), expected);
    }

    void acceptsOnlyAMapOfTheOperation_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("accepted");
        // Ends in a comma, so each row adds its operation and closes the object.
        const QByteArray head = R"({"protocol":"map-preview-v1","fixture_only":true,)";
        QTest::newRow("the operation") << head + R"("operation":{"id":7}})" << true;
        QTest::newRow("its id as a double") << head + R"("operation":{"id":7.0}})" << true;
        QTest::newRow("another operation") << head + R"("operation":{"id":8}})" << false;
        QTest::newRow("id as text") << head + R"("operation":{"id":"7"}})" << false;
        // The right number inside a list is not enough; the operation has to be an object with an
        // id.
        QTest::newRow("operation a list") << head + R"("operation":[7]})" << false;
        QTest::newRow("fixture_only as text")
            << QByteArray(R"({"protocol":"map-preview-v1","fixture_only":"true",)"
                          R"("operation":{"id":7}})")
            << false;
        QTest::newRow("protocol a number")
            << QByteArray(R"({"protocol":1,"fixture_only":true,"operation":{"id":7}})") << false;
        QTest::newRow("empty") << QByteArray("{}") << false;
    }
    void acceptsOnlyAMapOfTheOperation()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, accepted);
        // The screen's operation is 7 in each row, so only the answer varies.
        QCOMPARE(DaskelMapPage::accepts(answerOf(json), 7), accepted);
    }
};

QTEST_MAIN(TstDaskelMapPage)
#include "tst_daskel_map_page.moc"
