/*
 * Feeds JSON texts through answerOf into the fromJson readers of RudazoPage and RudazoBoxPage and
 * compares what they read. The two describe overloads flatten a parsed page into one line, so a
 * single string comparison covers each member they print and a mismatch shows the whole page. The
 * table-driven tests pair a _data slot, which adds the rows, with the slot of the same name, which
 * QtTest runs once per row. Answers that must be refused are checked by the type of exception
 * instead.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "core/json_shape.h"
#include "screens/organisation/model/rudazo_page.h"

#include <QTest>

#include <stdexcept>

namespace {

/// A site boxes page in one line: title ("-" for none), eyebrow, the figures ("-" for none),
/// the captions, the status and shortage options, then each box (id, code, name, photo,
/// status with its label, and the four counts).
QString describe(const RudazoPage &page)
{
    // The title is optional, and the line keeps the two cases apart: an answer without the key
    // prints "-", while a null title prints an empty part.
    QStringList parts{page.title.value_or(QStringLiteral("-")), page.eyebrow};
    QStringList list;
    if (page.stats) {
        for (const RudazoStat &s : *page.stats)
            list << s.key + u':' + s.label + u'=' + s.value;
        // The brackets keep a present but empty list, "[]", apart from no list at all, "-".
        parts << u'[' + list.join(u',') + u']';
    } else {
        parts << QStringLiteral("-");
    }
    parts << page.statusCaption + u'/' + page.shortageCaption;
    list.clear();
    for (const RudazoOption &o : page.statuses)
        list << o.value + u'=' + o.label;
    // An empty list still adds its empty part, so the number of parts before the boxes stays
    // fixed. For "{}" the line therefore ends in two empty parts, one for the statuses and one for
    // the shortage filters.
    parts << list.join(u',');
    list.clear();
    for (const RudazoOption &o : page.shortageFilters)
        list << o.value + u'=' + o.label;
    parts << list.join(u',');
    // The first arg call fills %1 to %6 together. Each later call takes the lowest marker left, so
    // the four counts must stay in the order of %7 to %10.
    for (const RudazoBox &b : page.boxes)
        parts << QStringLiteral("%1 %2 %3 %4 %5:%6 %7/%8/%9/%10")
                     .arg(QString::number(b.id), b.code, b.name, b.photoUrl, b.status,
                          b.statusLabel)
                     .arg(b.itemsCount)
                     .arg(b.shortageCount)
                     .arg(b.pendingReplenishments)
                     .arg(b.upcomingReservations);
    return parts.join(u" | ");
}

/// A box's page in one line: its head, then each item and each reservation.
QString describe(const RudazoBoxPage &page)
{
    // Separators are written even around empty members: a box with only code 7 gives "7" and five
    // blanks, and the join adds a sixth before the bar.
    QStringList parts{page.code + u' ' + page.name + u' ' + page.photoUrl + u' ' +
                      page.statusLabel + u' ' + page.notes + u' ' + page.webUrl};
    for (const RudazoItem &i : page.items)
        parts << QStringLiteral("%1/%2/%3 %4/%5-%6 %7")
                     .arg(i.name, i.code, i.photoUrl)
                     .arg(i.current)
                     .arg(i.expected)
                     .arg(i.missing)
                     .arg(i.unit);
    for (const RudazoReservation &r : page.reservations)
        parts << r.startDate + u'>' + r.endDate + u' ' + r.slot + u' ' + r.title + u'/' +
                     r.responsible;
    return parts.join(u" | ");
}

} // namespace

/// The site boxes' page type reads its answers: a full page, an empty one, members of another
/// kind (they read as empty) and a box list with an entry that is no map, which fails the
/// load, without a widget.
class TstRudazoPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Shows which values are converted: the id "5" given as text reads as 5, but the count "2"
        // given as text reads as 0, as does null. A count keeps its fraction (1.5), and the "x"
        // among the figures is skipped without failing the page.
        QTest::newRow("a page of boxes")
            << QByteArray(R"({"title":"Boxes","eyebrow":"Site",
                "stats":[{"key":"boxes","label":"Boxes","value":3},
                         {"key":"shortages","label":"Short","value":null},"x"],
                "labels":{"status":"Status","shortage":"Shortage"},
                "statuses":[{"value":"all","label":"All"},{"value":"ok","label":"OK"}],
                "shortage_filters":[{"value":"only","label":"Only"}],
                "items":[{"id":"5","code":"RZ-01","name":"Drills","photo_url":"https:/p.jpg",
                  "status":"OK","status_label":"In use","items_count":4,"shortage_count":1.5,
                  "pending_replenishments":"2","upcoming_reservations":null}]})")
            << QStringLiteral("Boxes | Site | [boxes:Boxes=3,shortages:Short=0] | "
                              "Status/Shortage | all=All,ok=OK | only=Only | 5 RZ-01 Drills "
                              "https:/p.jpg OK:In use 4/1.5/0/0");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral("- |  | - | / |  | ");
        QTest::newRow("a null title stands as empty")
            << QByteArray(R"({"title":null,"stats":[]})") << QStringLiteral(" |  | [] | / |  | ");
        // A title of the wrong kind reads as empty, not as absent, while figures that are no list
        // read as absent. Items given as a map mean no boxes; only a real list with a bad entry
        // fails the load.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"title":["x"],"stats":{"key":"a"},"labels":"Status",
                "statuses":"all","shortage_filters":{"value":"only"},"items":{"id":1}})")
            << QStringLiteral(" |  | - | / |  | ");
    }
    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(RudazoPage::fromJson(answerOf(json))), expected);
    }

    /// A box list with an entry that is no map fails the load.
    void refusesABrokenBoxList_data()
    {
        QTest::addColumn<QByteArray>("json");
        // The first entry is a valid box, so this row shows that one bad entry is enough to refuse
        // the whole list.
        QTest::newRow("a text") << QByteArray(R"({"items":[{"id":1},"RZ-02"]})");
        QTest::newRow("null") << QByteArray(R"({"items":[null]})");
        QTest::newRow("a list") << QByteArray(R"({"items":[[1]]})");
    }
    void refusesABrokenBoxList()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, (void)RudazoPage::fromJson(answerOf(json)));
    }

    void boxPageReadsTheBox_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The blanks around the notes are kept, hence the doubled blanks in the expected line.
        // Unlike the page's box list, the lists inside a box skip a bad entry ("x", 7) and keep
        // the rest.
        QTest::newRow("whole") << QByteArray(R"({"box":{"code":"RZ-01","name":"Andaimes",
            "photo_url":"p.jpg","status_label":"Em obra","notes":" n ","web_url":"w",
            "items":[{"name":"Tubo","code":"T1","current":3,"expected":5,"missing":2,
            "unit":"pcs"},"x"],"reservations":[{"start_date":"1/5","end_date":"3/5",
            "slot":"08h","title":"Obra","responsible":"Ana"},7]}})")
                               << QStringLiteral("RZ-01 Andaimes p.jpg Em obra  n  w | "
                                                 "Tubo/T1/ 3/5-2 pcs | 1/5>3/5 08h Obra/Ana");
        // The numeric code 7 is taken as text, but the quantities accept real numbers only: "3",
        // null and true each read as 0. Reservations given as a map add no part.
        QTest::newRow("quantities that are no numbers")
            << QByteArray(R"({"box":{"code":7,"items":[{"current":"3","expected":null,
                "missing":true}],"reservations":{"a":1}}})")
            << QStringLiteral("7      | // 0/0-0 ");
    }
    void boxPageReadsTheBox()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(RudazoBoxPage::fromJson(answerOf(json))), expected);
    }

    void boxPageNeedsItsBox()
    {
        // Without a map under "box" there is nothing to show, so a missing key, a list and a text
        // all throw rather than give an empty page.
        for (const char *json : {"{}", R"({"box":[1]})", R"({"box":"RZ-01"})"})
            QVERIFY_THROWS_EXCEPTION(KShapeError, (void)RudazoBoxPage::fromJson(answerOf(json)));
    }
};

QTEST_MAIN(TstRudazoPage)
#include "tst_rudazo_page.moc"
