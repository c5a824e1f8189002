/*
 * Checks how an external clock page is read from JSON by flattening the result into one line of
 * text and comparing it with the expected line. Wrong members are mostly forgiven and read as
 * empty. Routes are stricter: null or a missing member means none, while a map or a text throws
 * KShapeError.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/field_pages/model/external_clock_page.h"
#include "screens/field_pages/model/field_values.h"

#include <QTest>

using namespace area::field_pages;

namespace {

/// An external clock page in one line: title, name, state (E on an event day), the event, the
/// clock-in, the routes, then the labels (keys sorted).
QString describe(const ExternalClockPage &page)
{
    // An empty member still leaves its separators, so a value that ends up in the wrong field
    // changes the line.
    QStringList parts{
        page.title, page.name, page.state + (page.eventDay ? QStringLiteral(" E") : QString()),
        page.eventLabel + u'/' + page.eventName, page.inTime + u'@' + page.inLocation};
    QStringList list;
    for (const ExternalClockRoute &r : page.routes)
        list << r.key + u'=' + r.label;
    parts << list.join(u',');
    QStringList keys = page.labels.keys();
    // Sorted so that the line does not depend on the order in which the labels are held.
    keys.sort();
    list.clear();
    for (const QString &key : keys)
        list << key + u'=' + page.labels.value(key);
    parts << list.join(u',');
    return parts.join(u" | ");
}

} // namespace

/// The external clock page's type reads its answers: a trip day, an event day, empty answers,
/// members of another kind and routes of the wrong kind, without a widget.
class TstExternalClockPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The route entry `"x"` is dropped because it is not an object, the numeric key 2 becomes
        // the text `2`, and a null label stays in the map with an empty text.
        QTest::newRow("a trip day")
            << QByteArray(R"({"title":"Ponto externo","name":"Ana Lima","state":"ready",
                "routes":[{"key":"ichigo100","label":"Rota 1"},{"key":2,"label":"Trem"},"x"],
                "labels":{"in":"Entrada","n":3,"none":null}})")
            << QStringLiteral("Ponto externo | Ana Lima | ready | / | @ | "
                              "ichigo100=Rota 1,2=Trem | in=Entrada,n=3,none=");
        QTest::newRow("an event day, clocked in")
            << QByteArray(R"({"state":"external_active","event_day":true,
                "event_label":"Feira","event_name":"Nagoya","in_time":"08:05",
                "in_location":"Toyota"})")
            << QStringLiteral(" |  | external_active E | Feira/Nagoya | 08:05@Toyota |  | ");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral(" |  |  | / | @ |  | ");
        // `"true"` is a text here, not a boolean, so it does not make an event day and no E
        // follows the state.
        QTest::newRow("members of another kind, nulls")
            << QByteArray(R"({"title":["x"],"event_day":"true","labels":"x","routes":null})")
            << QStringLiteral(" |  |  | / | @ |  | ");
        // Markup is kept character for character, and a number where a text belongs takes its text
        // form: 1e300 reads as `1e+300`.
        QTest::newRow("hostile texts")
            << QByteArray(R"({"name":"<b>Ana</b>","state":"<script>","in_time":1e300})")
            << QStringLiteral(" | <b>Ana</b> | <script> | / | 1e+300@ |  | ");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(ExternalClockPage::fromJson(answerOf(json))), expected);
    }

    void routesOfTheWrongKindFailTheLoad_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("a map") << QByteArray(R"({"routes":{"a":1}})");
        QTest::newRow("a text") << QByteArray(R"({"routes":"ichigo100"})");
    }

    void routesOfTheWrongKindFailTheLoad()
    {
        QFETCH(QByteArray, json);
        // The page itself is of no interest, hence the cast to void; what counts is that
        // KShapeError leaves fromJson().
        QVERIFY_THROWS_EXCEPTION(KShapeError, (void)ExternalClockPage::fromJson(answerOf(json)));
    }
};

QTEST_MAIN(TstExternalClockPage)
#include "tst_external_clock_page.moc"
