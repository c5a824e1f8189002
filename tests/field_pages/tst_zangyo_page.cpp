/*
 * Parses small JSON answers into a ZangyoPage and compares the result with one expected line of
 * text. The two describe() overloads flatten the page and its people into that line, so a single
 * QCOMPARE also catches entries that were dropped or put in another order. A separate pair of
 * slots expects KShapeError when people is of a wrong kind, and the last pair checks
 * ZangyoPerson::passes() on persons filled in by hand.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/field_pages/model/field_values.h"
#include "screens/field_pages/model/zangyo_page.h"

#include <QTest>

using namespace area::field_pages;

namespace {

// Missing detail must stay distinct from empty detail: a null p.detail ends the text with "~",
// while a detail holding three empty lists gives "{;,;}".
QString describe(const ZangyoPerson &p)
{
    QString out = QStringLiteral("%1 (%2/%3) %4 · %5 %6 %7/%8/%9")
                      .arg(p.name, p.photo, p.initials, p.department, p.type, p.status, p.total,
                           p.remaining, p.over);
    out += QStringLiteral(" [%1/%2/%3] abs=%4:%5 %6 fill=%7")
               .arg(p.overtime, p.early, p.holiday)
               .arg(p.absenceCount)
               .arg(p.absenceDays, p.pctText)
               .arg(p.fill);
    if (!p.detail)
        return out + QStringLiteral(" ~");
    QStringList list;
    for (const ZangyoDay &d : p.detail->daily)
        list << QStringList{d.date, d.overtime, d.early, d.holiday, d.total}.join(u'/');
    // The ";" entries mark where one list ends, so an entry read into the wrong list changes the
    // text.
    list << QStringLiteral(";");
    for (const ZangyoRequest &r : p.detail->requests)
        list << QStringList{r.date, r.duration, r.status}.join(u'/');
    list << QStringLiteral(";");
    for (const ZangyoAbsence &a : p.detail->absences)
        list << QStringList{a.date, a.periodLabel, a.reason}.join(u'/');
    return out + QStringLiteral(" {") + list.join(u',') + u'}';
}

/// An overtime page in one line: title, month, limit, the labels (keys sorted), the counts,
/// then each person.
QString describe(const ZangyoPage &page)
{
    QStringList parts{page.title, page.month, page.limit};
    QStringList keys = page.labels.keys();
    keys.sort();
    QStringList list;
    for (const QString &key : keys)
        list << key + u'=' + page.labels.value(key);
    parts << list.join(u',');
    list.clear();
    // A key missing from stats reads as 0 through value(), and the fixed key order gives the
    // counts their places: people, over, near, absence.
    for (const char *key : {"people", "over", "near", "absence"})
        list << QString::number(page.stats.value(QString::fromLatin1(key)));
    parts << list.join(u'/');
    for (const ZangyoPerson &p : page.people)
        parts << describe(p);
    return parts.join(u" | ");
}

} // namespace

/// The overtime page's type reads its answers: whole answers, empty ones, members of another
/// kind, hostile values and lists of the wrong kind, without a widget.
class TstZangyoPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Values arrive in mixed kinds: the count "1" reads as 1, 1.5 as 1, pct 111.4 as "111%"
        // and bar_pct "150" as a full bar of 1. The daily entry 1 and the person "no person" are
        // not maps and drop out without failing the page; the null label stays as an empty text.
        QTest::newRow("whole")
            << QByteArray(R"({"title":"Horas extras","month":"2024-12","limit":"45:00",
                "labels":{"cap":"Teto","n":1,"x":null},
                "stats":{"people":3,"over":"1","near":1.5,"absence":0},
                "people":[{"name":"Bruno","photo":"/b.jpg","initials":"BS","department":"Solda",
                "type":"CLT","status":"over","total":"50:00","remaining":"0:00","over":"5:00",
                "overtime":"40:00","early":"5:00","holiday":"5:00","absence_count":"2",
                "absence_days":"2d","pct":111.4,"bar_pct":"150",
                "daily":[{"date":"12/02","overtime":"2:30","early":"0:30","holiday":"0:00",
                "total":"3:00"},1],"request_items":[{"date":"12/05","duration":"1:00",
                "status":"approved"}],"absence_items":[{"date":"12/09","period_label":"Dia",
                "reason":"Médico"}]},"no person"]})")
            << QStringLiteral("Horas extras | 2024-12 | 45:00 | cap=Teto,n=1,x= | 3/1/1/0 | "
                              "Bruno (/b.jpg/BS) Solda · CLT over 50:00/0:00/5:00 "
                              "[40:00/5:00/5:00] abs=2:2d 111% fill=1 "
                              "{12/02/2:30/0:30/0:00/3:00,;,12/05/1:00/approved,;,"
                              "12/09/Dia/Médico}");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral(" |  |  |  | 0/0/0/0");
        QTest::newRow("an empty person")
            << QByteArray(R"({"people":[{}]})")
            << QStringLiteral(" |  |  |  | 0/0/0/0 |  (/)  ·   // [//] abs=0: 0% fill=0 "
                              "{;,;}");
        // A null people counts as no people, unlike the map and the text in
        // peopleOfTheWrongKindFailTheLoad_data(), which throw.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"title":[1],"labels":"x","stats":[1],"people":null})")
            << QStringLiteral(" |  |  |  | 0/0/0/0");
        // A's absence_items is a map, so A loses the whole detail and ends in "~". B's null daily
        // reads as an empty list, which keeps the detail.
        QTest::newRow("a person's list of another kind shuts only their sheet")
            << QByteArray(R"({"people":[{"name":"A","absence_items":{"a":1}},
                {"name":"B","daily":null}]})")
            << QStringLiteral(" |  |  |  | 0/0/0/0 | A (/)  ·   // [//] abs=0: 0% fill=0 ~ | "
                              "B (/)  ·   // [//] abs=0: 0% fill=0 {;,;}");
        // A count of 1e300 falls back to 0, while a pct of 1e300 is capped at 10^15 in the text.
        // bar_pct -5 is raised to 0, "0x10" reads as hexadecimal 16, and the markup in the name
        // comes through as plain characters.
        QTest::newRow("hostile numbers and texts")
            << QByteArray(R"({"stats":{"people":1e300},"people":[{"name":"<b>x</b>",
                "pct":1e300,"bar_pct":-5,"absence_count":"0x10"}]})")
            << QStringLiteral(" |  |  |  | 0/0/0/0 | <b>x</b> (/)  ·   // [//] "
                              "abs=16: 1000000000000000% fill=0 {;,;}");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(ZangyoPage::fromJson(answerOf(json))), expected);
    }

    void peopleOfTheWrongKindFailTheLoad_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("a map") << QByteArray(R"({"people":{"a":1}})");
        QTest::newRow("a text") << QByteArray(R"({"people":"[]"})");
    }

    void peopleOfTheWrongKindFailTheLoad()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(KShapeError, (void)ZangyoPage::fromJson(answerOf(json)));
    }

    void filters_data()
    {
        QTest::addColumn<QString>("status");
        // QFETCH needs the exact column type, so the rows wrap their counts in qint64(); a plain
        // int would abort the test.
        QTest::addColumn<qint64>("absences");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("passes");
        QTest::newRow("everybody") << QStringLiteral("ok") << qint64(0) << QString() << true;
        QTest::newRow("over") << QStringLiteral("over") << qint64(0) << QStringLiteral("over")
                              << true;
        QTest::newRow("not near") << QStringLiteral("over") << qint64(0) << QStringLiteral("near")
                                  << false;
        QTest::newRow("with absences")
            << QStringLiteral("ok") << qint64(1) << QStringLiteral("absence") << true;
        // A status spelled "absence" must not satisfy the absence filter, which looks at
        // absenceCount: 0 hides this person, while the row above passes with 1 and status "ok".
        QTest::newRow("without absences")
            << QStringLiteral("absence") << qint64(0) << QStringLiteral("absence") << false;
    }

    void filters()
    {
        QFETCH(QString, status);
        QFETCH(qint64, absences);
        QFETCH(QString, filter);
        QFETCH(bool, passes);
        ZangyoPerson person;
        person.status = status;
        person.absenceCount = absences;
        QCOMPARE(person.passes(filter), passes);
    }
};

QTEST_MAIN(TstZangyoPage)
#include "tst_zangyo_page.moc"
