/*
 * Reads JSON into a PendingPage, flattens the page into one line and compares that with the line
 * expected by the row. Besides the values, the line has to show whether an optional one was
 * present, so describe prints a dash for an absent value and keeps it apart from an empty text or
 * a 0. A change to describe therefore also touches the expected lines.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "kits/tv_monitor/model/pending_page.h"

#include <QTest>

using namespace zvr_fenlo;

namespace {

// Taking qint64 lets counts, days and minutes of different integer widths share one conversion.
QString n(qint64 value)
{
    return QString::number(value);
}

QString yes(bool on)
{
    return on ? QStringLiteral("y") : QStringLiteral("n");
}

/// A pending page in one line: the people (with their items), the counts and the cut-off.
QString describe(const PendingPage &page)
{
    // People are joined with a spaced semicolon and their items with a bare one, so the two levels
    // can be told apart in a failure message.
    QStringList people;
    for (const PendingPerson &p : page.people) {
        QStringList items;
        // An item's days may be negative or 0, so no number could stand for "not given"; hasDays
        // decides, and a missing value prints as a dash. Dates bring slashes of their own:
        // license/lic/danger/03/01/B/-5 is six fields, with 03/01 as since.
        for (const PendingItem &i : p.items)
            items << QStringList{i.type,  i.cat,    i.sev,
                                 i.since, i.detail, i.hasDays ? n(i.days) : QStringLiteral("-")}
                         .join(u'/');
        // The initial is tested before it is dereferenced, as it may be absent. A person's days
        // have no such flag, so a missing value prints as 0, unlike lastAgeMin with its
        // hasLastAge.
        people << QStringList{p.name,
                              p.initial ? *p.initial : QStringLiteral("-"),
                              p.photo,
                              p.company,
                              p.code,
                              p.worst,
                              n(p.count),
                              p.since + u'/' + n(p.days),
                              p.last + u'/' + p.lastKind + u'/' +
                                  (p.hasLastAge ? n(p.lastAgeMin) : QStringLiteral("-")),
                              p.vehicle + u'/' + p.carrier + u'/' + p.course + u'/' +
                                  p.vehicleDate + yes(p.vehicleToday),
                              p.dutyText + u'/' + p.dutyState,
                              u'[' + items.join(u';') + u']'}
                      .join(u',');
    }
    // The seven counts are the page's own values and are not added up from the people: the full
    // page states ddf 2 while its one person has a single ddf item.
    return QStringList{people.join(u" ; "),
                       QStringList{n(page.peopleCount), n(page.danger), n(page.ddf),
                                   n(page.rollcall), n(page.meter), n(page.pay), n(page.lic)}
                           .join(u','),
                       page.cutoff}
        .join(u" | ");
}

} // namespace

/// The pending board's page reads the payload's `pending`: a full page, an empty one, members
/// of another kind (a broken page reads as empty, it never fails the load), odd values and
/// hostile texts, without a widget.
class TstZvrPendingPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Values must be streamed in the order of the columns, the JSON first and then the expected
    // line.
    void readsThePayload_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The second item leaves out since, detail and days, so it ends in ///-, while the first
        // keeps its negative -5.
        QTest::newRow("a full page")
            << QByteArray(
                   "{\"pending\":{\"people\":[{\"name\":\"Ana\",\"initial\":\"A\",\"photo\":"
                   "\"/p?photo=k1\",\"company\":\"Mikawa\",\"code\":\"M-1\",\"worst\":\"danger\","
                   "\"count\":2,\"since\":\"03/10\",\"days\":3,\"last\":\"08:00\",\"last_kind\":"
                   "\"gps\",\"last_age_min\":45,\"vehicle\":\"Van 3\",\"carrier\":\"Mikawa\","
                   "\"course\":\"North\",\"vehicle_date\":\"03/11\",\"vehicle_today\":true,"
                   "\"duty_text\":\"On duty\",\"duty_state\":\"on_duty\",\"items\":[{\"type\":"
                   "\"license\",\"cat\":\"lic\",\"sev\":\"danger\",\"since\":\"03/01\",\"detail\":"
                   "\"B\",\"days\":-5},{\"type\":\"ddf\",\"cat\":\"ddf\",\"sev\":\"warn\"}]}],"
                   "\"counts\":{\"people\":1,\"danger\":1,\"ddf\":2,\"rollcall\":3,\"meter\":4,"
                   "\"pay\":5,\"lic\":6},\"cutoff\":\"17:00\"}}")
            << QStringLiteral(
                   "Ana,A,/p?photo=k1,Mikawa,M-1,danger,2,03/10/3,08:00/gps/45,Van 3/Mikawa/"
                   "North/03/11y,On duty/on_duty,[license/lic/danger/03/01/B/-5;ddf/ddf/warn///-]"
                   " | 1,1,2,3,4,5,6 | 17:00");
        QTest::newRow("empty payload") << QByteArray("{}") << QStringLiteral(" | 0,0,0,0,0,0,0 | ");
        // An object in place of the people list is not taken as a single person, and a null cutoff
        // reads as empty text.
        QTest::newRow("members of another kind")
            << QByteArray("{\"pending\":{\"people\":{\"name\":\"Ana\"},\"counts\":[1],"
                          "\"cutoff\":null}}")
            << QStringLiteral(" | 0,0,0,0,0,0,0 | ");
        // The list around the object is not unwrapped, so the page equals that of an empty
        // payload.
        QTest::newRow("pending of another kind") << QByteArray("{\"pending\":[{\"people\":[]}]}")
                                                 << QStringLiteral(" | 0,0,0,0,0,0,0 | ");
        // A null initial counts as present but empty, so nothing stands after the 7, where an
        // absent one would print a dash. An empty text for last_age_min or an item's days means
        // not given, whereas 0 is kept. The entries "a" and "skip" are dropped because they are
        // not objects, and count stays 3 beside two items.
        QTest::newRow("odd members of a person")
            << QByteArray("{\"pending\":{\"people\":[{\"name\":7,\"initial\":null,\"count\":\"3\","
                          "\"last_age_min\":\"\",\"days\":\"x\",\"items\":[\"a\",{\"days\":\"\"},"
                          "{\"days\":0}],\"vehicle_today\":\"yes\"},\"skip\"]}}")
            << QStringLiteral("7,,,,,,3,/0,//-,///n,/,[/////-;/////0] | 0,0,0,0,0,0,0 | ");
        // Tags are kept as plain characters in both name and duty text. The initial is missing
        // here, so a dash follows the name.
        QTest::newRow("hostile texts")
            << QByteArray("{\"pending\":{\"people\":[{\"name\":\"<b>Ana</b>\",\"duty_text\":"
                          "\"<script>\"}]}}")
            << QStringLiteral("<b>Ana</b>,-,,,,,0,/0,//-,///n,<script>/,[] | 0,0,0,0,0,0,0 | ");
    }

    // Runs once per row with a page built anew from that row's JSON, so no row depends on an
    // earlier one.
    void readsThePayload()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(PendingPage::fromJson(answerOf(json))), expected);
    }
};

// Supplies main() for this test, so each of these test files has to be built as a program of its
// own.
QTEST_MAIN(TstZvrPendingPage)
#include "tst_zvr_pending_page.moc"
