/*
 * Feeds small JSON payloads to CalendarPage::fromJson and compares the result as one line of text.
 * readsThePayload_data supplies named rows of payload and expected line, and readsThePayload runs
 * once for each row. describe flattens the page and sends today's events through eventText, while
 * events under a day or in the coming list show their title alone. The expected strings depend on
 * the separators and field order of both helpers, so a change there means changing the rows too.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "kits/tv_people/model/calendar_page.h"

#include <QTest>

using namespace people_v2;

namespace {

// Empty fields keep their separators, so position tells which field is which: an event with just a
// title and owner 42 gives ",Plain,~,-,,/42/,".
QString eventText(const CalendarEvent &e)
{
    QStringList people;
    for (const CalendarPerson &p : e.people)
        people << p.name + (p.resp ? u"*"_qs : QString());
    // The minutes are printed only when soon is set, directly after the S, as in "S25".
    return QStringList{e.type,
                       e.title,
                       e.date + u'~' + e.endDate,
                       e.start + u'-' + e.end,
                       QString(e.allDay ? u"A"_qs : QString()) + (e.live ? u"L"_qs : QString()) +
                           (e.soon ? u"S"_qs + QString::number(e.inMin) : QString()),
                       e.where + u'/' + e.owner + u'/' + e.client,
                       people.join(u'+')}
        .join(u',');
}

/// A calendar page in one line: the days (with their events), today's and the coming list.
QString describe(const CalendarPage &page)
{
    QStringList days;
    for (const CalendarDay &d : page.days) {
        QStringList events;
        for (const CalendarEvent &e : d.events)
            events << e.title;
        // The id count stands beside the titles so that ids without an event stay visible:
        // "3[Plan;Seven]" means three ids, two of them found.
        days << d.date + u'(' + QString::number(d.dow) + u' ' + d.dowLabel + u' ' +
                    QString::number(d.month) + u'/' + QString::number(d.day) +
                    (d.today ? u" T"_qs : QString()) + (d.past ? u" P"_qs : QString()) +
                    (d.holiday.isEmpty() ? QString() : u" H:"_qs + d.holiday) + u' ' +
                    QString::number(d.ids) + u'[' + events.join(u';') + u"])"_qs;
    }
    QStringList today;
    for (const CalendarEvent &e : page.today)
        today << eventText(e);
    QStringList next;
    for (const CalendarEvent &e : page.next)
        next << e.title;
    return QStringList{days.join(u' '), QString::number(page.todayIds) + u' ' + today.join(u';'),
                       QString::number(page.nextIds) + u' ' + next.join(u';')}
        .join(QStringLiteral(" | "));
}

} // namespace

/// The calendar board's page reads its payload: days naming their events by id, today's and
/// the coming lists, ids that name nothing, members of another kind (nothing fails the load)
/// and odd values, without a widget.
class TstPeopleCalendarPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsThePayload_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The number 7 finds the event keyed "7"; "gone" finds none but is counted. The text "2"
        // reads as dow 2, and day 29.9 is cut to 29, not rounded. "yes" does not read as true, so
        // Rui gets no star, and the bare "x" adds no person.
        QTest::newRow("a full page")
            << QByteArray(R"({"days":[
                {"date":"2025-04-28","dow":1,"dow_label":"Mon","day":28,"month":4,"today":true,
                 "items":["m",7,"gone"]},
                {"date":"2025-04-29","dow":"2","day":29.9,"month":4,"past":true,
                 "holiday":"Fest","items":[]}],
              "today_list":["m","e"],"next_list":[7],
              "items":{"m":{"type":"meeting","title":"Plan","date":"2025-04-28",
                 "end_date":"2025-04-28","start":"10:00","end":"11:00","live":true,
                 "where":"Room 1","client":"Nagoya","people":[{"name":"Ana","resp":true},
                 {"name":"Rui","resp":"yes"},"x"]},
               "7":{"title":"Seven","all_day":true,"soon":true,"in_min":"25"},
               "e":{"title":"Plain","owner":42}}})")
            << QStringLiteral(
                   "2025-04-28(1 Mon 4/28 T 3[Plan;Seven]) 2025-04-29(2  4/29 P H:Fest 0[]) | "
                   "2 meeting,Plan,2025-04-28~2025-04-28,10:00-11:00,L,Room 1//Nagoya,Ana*+Rui;"
                   ",Plain,~,-,,/42/, | 1 Seven");
        // A space follows the count even when the list is empty, hence two spaces before the
        // second bar.
        QTest::newRow("empty payload") << QByteArray("{}") << QStringLiteral(" | 0  | 0 ");
        // An empty map names no event; the list still counts its id.
        QTest::newRow("empty event and unknown ids")
            << QByteArray(R"({"today_list":["a","b",null],"items":{"a":{},"b":"x"}})")
            << QStringLiteral(" | 3  | 0 ");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"days":{"date":"x"},"today_list":"m","next_list":{"a":1},
                              "items":[{"title":"Plan"}]})")
            << QStringLiteral(" | 0  | 0 ");
        // The number and the text add no day. The map does, but its items member is a text and not
        // a list, so it has 0 ids although "m" exists.
        QTest::newRow("days that are no maps")
            << QByteArray(
                   R"({"days":[1,"x",{"date":"d","items":"m"}],"items":{"m":{"title":"P"}}})")
            << QStringLiteral("d(0  0/0 0[]) | 0  | 0 ");
    }
    void readsThePayload()
    {
        // The names and types fetched here must match the columns added in readsThePayload_data,
        // which Qt Test pairs with this slot by its suffix.
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(CalendarPage::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstPeopleCalendarPage)
#include "tst_people_calendar_page.moc"
