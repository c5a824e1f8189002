/*
 * Checks how a daily report answer is parsed into a DailyReportPage, without a window or a server.
 * A data row pairs a JSON answer with one line of text, and describe flattens the parsed page into
 * that form, so a single comparison covers the fields it prints. The two sorted overloads write
 * hashes in key order, because the order of a QHash is not fixed. A field added to the page goes
 * untested here until describe prints it.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/field_pages/model/daily_report_page.h"
#include "screens/field_pages/model/field_values.h"

#include <QTest>

using namespace area::field_pages;

namespace {

// Serves the amounts, printed with one decimal: 2 becomes "2.0" and 1500000.4 keeps its fraction.
template <typename T>
QString sorted(const QHash<QString, T> &map)
{
    QStringList keys = map.keys();
    keys.sort();
    QStringList list;
    for (const QString &key : keys)
        list << key + u'=' + QString::number(map.value(key), 'f', 1);
    return list.join(u',');
}

// Chosen over the template for qint64 values, since a plain function wins when both match equally
// well. Without it the whole-number maps would print 6 as "6.0".
QString sorted(const QHash<QString, qint64> &map)
{
    QStringList keys = map.keys();
    keys.sort();
    QStringList list;
    for (const QString &key : keys)
        list << key + u'=' + QString::number(map.value(key));
    return list.join(u',');
}

/// A daily report in one line: title, the days, the labels (keys sorted), the kpis, each
/// person (O while the day is open), then each area's counts and amounts (keys sorted).
QString describe(const DailyReportPage &page)
{
    QStringList parts{page.title, page.date, page.today, page.prev, page.next};
    QStringList keys = page.labels.entries.keys();
    keys.sort();
    QStringList list;
    for (const QString &key : keys)
        list << key + u'=' + page.labels.entries.value(key);
    parts << list.join(u',') << sorted(page.kpis);
    // A person adds one part and an empty list adds none, so the areas then follow the kpis
    // directly.
    for (const DailyReportPerson &p : page.people)
        parts << QStringLiteral("%1 (%2) %3→%4%5 %6 [%7|%8] idle=%9")
                         .arg(p.name, p.photo, p.firstIn, p.lastOut,
                              p.stillOpen ? QStringLiteral(" O") : QString(), p.dept, p.company,
                              p.service)
                         .arg(p.idlePct) +
                     QStringLiteral(" od=%1 done=%2").arg(p.overdueTotal).arg(p.doneTotal);
    keys = page.areas.keys();
    keys.sort();
    // Each area is printed twice from the same members, first as whole counts and then as amounts,
    // which shows where the two readings differ.
    for (const QString &key : keys)
        parts << key + QStringLiteral(":{") + sorted(page.areas.value(key).counts) +
                     QStringLiteral("}{") + sorted(page.areas.value(key).amounts) + u'}';
    return parts.join(u" | ");
}

} // namespace

/// The daily report's type reads its answers: a whole day, empty answers, members of another
/// kind, hostile values and a people list of the wrong kind, without a widget.
class TstDailyReportPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Shows the conversions side by side. The number 2 becomes the label "2" and the empty
        // label is dropped; the text "95" is read as 95; 31.9 is cut to 31, not rounded; the entry
        // "x" is no person and is skipped. The text "1500000.4" gives 0 as a count but 1500000.4
        // as an amount, and an area that is no map stays as an empty area.
        QTest::newRow("whole")
            << QByteArray(R"({"title":"Relatório","date":"2026-12-30","today":"2026-12-31",
                "prev":"2026-12-29","next":"2026-12-31","labels":{"today":"Hoje","n":2,
                "empty":""},"kpis":{"pessoas_presentes":6,"gap_total_min":"95"},
                "people":[{"name":"Ana","photo":"/a.jpg","first_in":"08:00","last_out":"17:00",
                "still_open":true,"dept":"Solda","company":3,"service":"2","ocioso_pct":31.9,
                "overdue_total":"1","done_total":4},"x"],
                "areas":{"commerce":{"orcamentos_novos":2,"valor_aceito":"1500000.4"},
                "tasks":"none"}})")
            << QStringLiteral("Relatório | 2026-12-30 | 2026-12-31 | 2026-12-29 | 2026-12-31 | "
                              "n=2,today=Hoje | gap_total_min=95,pessoas_presentes=6 | "
                              "Ana (/a.jpg) 08:00→17:00 O Solda [3|2] idle=31 od=1 done=4 | "
                              "commerce:{orcamentos_novos=2,valor_aceito=0}"
                              "{orcamentos_novos=2.0,valor_aceito=1500000.4} | tasks:{}{}");
        // Seven parts are always there: title, four days, labels and kpis. Joined while empty they
        // leave the six separators seen here.
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral(" |  |  |  |  |  | ");
        // A null people member counts as an empty list, unlike the map and the number that must
        // throw further down.
        QTest::newRow("members of another kind, nulls")
            << QByteArray(R"({"title":["x"],"labels":"x","kpis":[1],"areas":[1],"people":null})")
            << QStringLiteral(" |  |  |  |  |  | ");
        // 1e300 does not fit a whole number and gives 0, while "0x10" is read as hexadecimal 16.
        // The text "true" is not the boolean, so no O appears, and markup in a name is kept as it
        // came.
        QTest::newRow("hostile numbers and texts")
            << QByteArray(R"({"kpis":{"a":1e300,"b":"0x10","c":"-2"},
                "people":[{"name":"<b>x</b>","ocioso_pct":"abc","still_open":"true"}]})")
            << QStringLiteral(" |  |  |  |  |  | a=0,b=16,c=-2 | "
                              "<b>x</b> () →  [|] idle=0 od=0 done=0");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(DailyReportPage::fromJson(answerOf(json))), expected);
    }

    void labelsFallBackToTheirKey()
    {
        const DailyReportPage page =
            DailyReportPage::fromJson(answerOf(R"({"labels":{"a":"A","b":"","c":null}})"));
        // An empty, a null and an absent label all end in the key itself, so a caller always has
        // some text to show. A kpi that is not there reads as 0.
        QCOMPARE(page.labels.label(u"a"), QStringLiteral("A"));
        QCOMPARE(page.labels.label(u"b"), QStringLiteral("b"));
        QCOMPARE(page.labels.label(u"c"), QStringLiteral("c"));
        QCOMPARE(page.labels.label(u"d"), QStringLiteral("d"));
        QCOMPARE(page.kpi(QStringLiteral("none")), 0);
    }

    void peopleOfTheWrongKindFailTheLoad_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("a map") << QByteArray(R"({"people":{"a":1}})");
        QTest::newRow("a number") << QByteArray(R"({"people":6})");
    }

    void peopleOfTheWrongKindFailTheLoad()
    {
        QFETCH(QByteArray, json);
        // Passes only when a KShapeError is thrown; another exception or a normal return fails.
        // The cast to void discards the page on purpose.
        QVERIFY_THROWS_EXCEPTION(KShapeError, (void)DailyReportPage::fromJson(answerOf(json)));
    }
};

QTEST_MAIN(TstDailyReportPage)
#include "tst_daily_report_page.moc"
