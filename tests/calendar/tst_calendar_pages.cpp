/*
 * Feeds JSON answers to the fromJson readers of four calendar pages and compares what they read
 * with one expected line of text. The describe functions flatten a page into that line, so a
 * single comparison covers many fields, and an expected string has to follow their field order and
 * separators to the letter. A slot ending in _data supplies the rows, and Qt Test runs the slot of
 * the same name once for each of them. The rows mix whole answers with empty ones and with values
 * of another kind, which mostly fall back to a default; the availability finder's selection lists
 * are where a wrong kind throws instead. The tests share no state, so they can run alone or in any
 * order.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/calendar/model/calendar_availability_page.h"
#include "screens/calendar/model/calendar_page.h"
#include "screens/calendar/model/calendar_resources_page.h"
#include "screens/calendar/model/driver_shift_calendar_page.h"

#include <QTest>

namespace {

/// The driver shift calendar in one line: title ("~" for none), driver, month, the selector's
/// texts and drivers, and the grid block as sent ("~" for none).
QString describe(const DriverShiftCalendarPage &page)
{
    // Pairs keep the order of the answer and are not sorted, so a reader that reordered the
    // drivers would fail the comparison.
    QStringList drivers;
    for (const auto &[id, label] : page.drivers)
        drivers << id + u'=' + label;
    // An absent title prints "~" while a title that is present but empty prints nothing, which
    // keeps the two cases apart. The grid block is serialized again instead of being picked apart,
    // so a key lost or changed on the way shows up in the text.
    return QStringList{page.title.value_or(QStringLiteral("~")),
                       page.driver,
                       page.month,
                       page.filterLabel,
                       page.allDrivers,
                       drivers.join(u','),
                       page.calendar ? QString::fromUtf8(kjson::serialize(*page.calendar))
                                     : QStringLiteral("~")}
        .join(u" | ");
}

/// The resource page's navigation in one line: title, ready and review flags, date, today,
/// month, range (with "!" when clamped), prev/next as days and as periods, the months around,
/// the span and the current minute.
QString describeResourceFrame(const CalendarResourcesPage &page)
{
    // One letter per flag lets neighbouring flags be written without a separator: ready and review
    // both on give "yy", followed by a colon and the notice.
    const auto flag = [](bool on) { return on ? QStringLiteral("y") : QStringLiteral("n"); };
    // An empty field still leaves its separators behind, so a blank frame reads " | nn: |  |  |  |
    // ~ | / | ~/~ | / | 0-0@0". Days and periods are printed in separate fields because the same
    // "prev" and "next" keys fill one or the other, depending on their kind.
    return QStringList{page.title,
                       flag(page.ready) + flag(page.reviewFixture) + u':' + page.notice,
                       page.date,
                       page.today,
                       page.month,
                       page.rangeStart + u'~' + page.rangeEnd +
                           (page.rangeClamped ? QStringLiteral("!") : QString()),
                       page.prevDay + u'/' + page.nextDay,
                       page.prevPeriod.start + u'~' + page.prevPeriod.end + u'/' +
                           page.nextPeriod.start + u'~' + page.nextPeriod.end,
                       page.monthPrev + u'/' + page.monthNext,
                       QString::number(page.fromHour) + u'-' + QString::number(page.toHour) + u'@' +
                           QString::number(page.nowMin)}
        .join(u" | ");
}

/// The resource page's lists in one line: modes, kinds, legend, shortcuts, labels and
/// verdicts (sorted), day heads, the weekday header ("~" for none) and the weeks.
QString describeResourceLists(const CalendarResourcesPage &page)
{
    // Keeps order and duplicates: a legend that names "free" twice prints "free=Livre,free=Outro",
    // which proves that the reader does not merge entries.
    const auto choices = [](const QList<ResourceChoice> &list) {
        QStringList out;
        for (const ResourceChoice &choice : list)
            out << choice.value + u'=' + choice.label;
        return out.join(u',');
    };
    // A QHash has no fixed order of iteration, so the finished texts are sorted. Without that the
    // same page could print differently from run to run.
    const auto texts = [](const QHash<QString, QString> &map) {
        QStringList out;
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            out << it.key() + u'=' + it.value();
        out.sort();
        return out.join(u',');
    };
    // The dates stand in brackets after the label, as in "w=Semana(2024-05-01~2024-05-07)", so a
    // swapped start and end would be noticed.
    QStringList shortcuts;
    for (const ResourceShortcut &shortcut : page.shortcuts)
        shortcuts << shortcut.key + u'=' + shortcut.label + u'(' + shortcut.start + u'~' +
                         shortcut.end + u')';
    // Day 3 with weekday number 5, label "sex", today and holiday both set gives "3/5sexTH". The
    // letters T and H are left out when their flag is off.
    QStringList days;
    for (const ResourceDay &day : page.days)
        days << QString::number(day.day) + u'/' + QString::number(day.dow) + day.dowLabel +
                    (day.today ? QStringLiteral("T") : QString()) +
                    (day.holiday ? QStringLiteral("H") : QString());
    // Commas part the days and semicolons the weeks. Empty days stay as empty texts, so a week of
    // "2024-05-01" and "" ends in a comma.
    QStringList weeks;
    for (const QStringList &week : page.weeks)
        weeks << week.join(u',');
    // The weekday header is optional: an empty list joins to nothing, while a missing one prints
    // "~". The other lists have no such distinction, so absent and empty look the same for them.
    return QStringList{choices(page.modes),
                       choices(page.kinds),
                       choices(page.legend),
                       shortcuts.join(u','),
                       texts(page.labels),
                       texts(page.verdicts),
                       days.join(u','),
                       page.weekdayHeader ? page.weekdayHeader->join(u',') : QStringLiteral("~"),
                       weeks.join(u';')}
        .join(u" | ");
}

/// The resource rows in one line each: key, label, sub, kind, verdict, free days, all-day
/// flag, bookings, notes, slots and cells.
QString describeResourceRows(const CalendarResourcesPage &page)
{
    // Rows are joined with " || " and their fields with one space, so runs of spaces in the
    // expected texts are empty fields and must not be tidied up.
    QStringList rows;
    for (const ResourceRow &row : page.rows) {
        // A meeting gets an "M" in front, then come the clock texts, the minutes in square
        // brackets, the title and the user: "M09:00-10:00[540,600]Reunião@Ana". Clock texts and
        // minutes are read from separate keys, hence both are printed.
        QStringList items;
        for (const ResourceBooking &item : row.items)
            items << (item.meeting() ? QStringLiteral("M") : QString()) + item.from + u'-' +
                         item.to + u'[' + QString::number(item.startMin) + u',' +
                         QString::number(item.endMin) + u']' + item.title + u'@' + item.userName;
        // P marks a past slot and C one that can be booked. The braces depend on hasCreate alone,
        // not on canCreate, so a slot that may be booked but came without its create block would
        // print C and no braces.
        QStringList slotTexts;
        for (const ResourceSlot &slot : row.freeSlots)
            slotTexts << slot.from + u'-' + slot.to +
                             (slot.past ? QStringLiteral("P") : QString()) +
                             (slot.canCreate ? QStringLiteral("C") : QString()) +
                             (slot.hasCreate ? u'{' + slot.createStart + u'~' + slot.createEnd +
                                                   u'#' + slot.createRb + u'}'
                                             : QString());
        // Date, state, verdict and count are parted by colons; an empty verdict therefore leaves
        // two colons in a row, as in "2024-05-01:free::0".
        QStringList cells;
        for (const ResourceCell &cell : row.cells)
            cells << cell.date + u':' + cell.state + u':' + cell.win + u':' +
                         QString::number(cell.count);
        // The free-day count is followed by "A" when the row is free all day. For a row with just
        // a key and that flag, the four empty fields between them make five spaces: "car:2
        // 0A".
        rows << QStringList{row.key,
                            row.label,
                            row.sub,
                            row.kind,
                            row.win,
                            QString::number(row.freeDays) +
                                (row.freeAllDay ? QStringLiteral("A") : QString()),
                            items.join(u','),
                            row.notes.join(u','),
                            slotTexts.join(u','),
                            cells.join(u',')}
                    .join(u' ');
    }
    return rows.join(u" || ");
}

/// The availability finder's page in one line: title, flags (review, truncated, clamped,
/// blocked), notice, the range, me, the longest period, the poll's link and text, the chosen
/// people and resources, the labels (sorted), the shortcuts and the picker block ("~" for none).
QString describeAvailability(const CalendarAvailabilityPage &page)
{
    // The four flags that use this stand together in a fixed order: review, truncated, clamped,
    // blocked. "nynn" would mean that only the selection was cut short.
    const auto flag = [](bool on) { return on ? QStringLiteral("y") : QStringLiteral("n"); };
    // People and resources go into one list, people first. People are printed by number and
    // resources by key, so "7=Ana" and "room:12=Sala A" cannot be confused.
    QStringList members;
    for (const AvailabilityMember &user : page.users)
        members << QString::number(user.id) + u'=' + user.name;
    for (const AvailabilityMember &resource : page.resources)
        members << resource.key + u'=' + resource.name;
    // The labels are sorted after they are turned into text, so the expected string does not
    // depend on the order in which the container yields them.
    QStringList labels;
    for (auto it = page.labels.constBegin(); it != page.labels.constEnd(); ++it)
        labels << it.key() + u'=' + it.value();
    labels.sort();
    QStringList shortcuts;
    for (const AvailabilityShortcut &shortcut : page.shortcuts)
        shortcuts << shortcut.key + u'=' + shortcut.label + u'(' + shortcut.start + u'~' +
                         shortcut.end + u')';
    // The picker prints "~" when it is absent but "{}" when it is present and empty. The rows
    // below rely on this to tell a null picker from one sent as a list.
    return QStringList{page.title,
                       flag(page.reviewFixture) + flag(page.truncated) + flag(page.rangeClamped) +
                           flag(page.createBlocked) + u':' + page.notice,
                       page.rangeStart + u'~' + page.rangeEnd,
                       QString::number(page.me) + u'/' + QString::number(page.maxPeriodDays),
                       page.pollLink + u'=' + page.pollText,
                       members.join(u','),
                       labels.join(u','),
                       shortcuts.join(u','),
                       page.picker ? QString::fromUtf8(kjson::serialize(*page.picker))
                                   : QStringLiteral("~")}
        .join(u" | ");
}

/// The finder's days in one line each: date, weekday label, holiday, flags (weekend, past,
/// candidate), free times, rows with their ranges, and who blocks the day.
QString describeAvailabilityDays(const CalendarAvailabilityPage &page)
{
    // Here the letters stand for weekend, past and candidate in that order, and for a row's own
    // free flag between its name and its ranges.
    const auto flag = [](bool on) { return on ? QStringLiteral("y") : QStringLiteral("n"); };
    QStringList days;
    for (const AvailabilityDay &day : page.days) {
        // A slot carries its times twice, as clock texts and as the full start and end used for a
        // booking: "09:00-10:30/90{2024-05-06 09:00~2024-05-06 10:30#room:12}". The number after
        // the slash is the length in minutes, which the page holds as text.
        QStringList slotTexts;
        for (const AvailabilitySlot &slot : day.freeSlots)
            slotTexts << slot.from + u'-' + slot.to + u'/' + slot.minutes + u'{' + slot.start +
                             u'~' + slot.end + u'#' + slot.rb + u'}';
        QStringList rows;
        for (const AvailabilityRow &row : day.rows) {
            // Free ranges come first with a plus sign, busy ones follow with a minus sign and
            // their kind, as in "[+09:00-10:30,-11:00-12:00/absence]". The sign shows which list a
            // range was read into.
            QStringList ranges;
            for (const AvailabilityRange &range : row.freeRanges)
                ranges << u'+' + range.from + u'-' + range.to;
            for (const AvailabilityRange &range : row.busyRanges)
                ranges << u'-' + range.from + u'-' + range.to + u'/' + range.kind;
            rows << row.type + u':' + row.name + u':' + flag(row.free) + u'[' + ranges.join(u',') +
                        u']';
        }
        // One space parts the fields, so a day without a holiday shows two spaces before its
        // flags, and a day that nobody blocks ends in a space.
        days << QStringList{day.date,
                            day.dowLabel,
                            day.holiday,
                            flag(day.weekend) + flag(day.past) + flag(day.candidate),
                            slotTexts.join(u','),
                            rows.join(u','),
                            day.blockedBy.join(u',')}
                    .join(u' ');
    }
    return days.join(u" || ");
}

/// The company calendar's page in one line: focus, flags (review, create), notice, web
/// address, the live range ("~" for none), the blocks kept as sent ("~" for none), each day
/// with its mark and items, the year's marks and counts (sorted).
QString describeCalendar(const CalendarPage &page)
{
    const auto flag = [](bool on) { return on ? QStringLiteral("y") : QStringLiteral("n"); };
    // Prints a kept block as JSON text, so its content is compared without the page having to
    // understand it.
    const auto block = [](const std::optional<kjson::Object> &value) {
        return value ? QString::fromUtf8(kjson::serialize(*value)) : QStringLiteral("~");
    };
    // The people filter as "me<id>/<people>", "~" for none.
    const auto people = [](const std::optional<CalendarPeopleFilter> &filter) {
        return filter ? QStringLiteral("me") + QString::number(filter->me) + u'/' +
                            QString::number(filter->people.size())
                      : QStringLiteral("~");
    };
    // The middle letter tells a real holiday from a day that merely has a name: "Feriado/y/red"
    // against "Empresa/n/". The same form serves the days and the year's list.
    const auto mark = [&flag](const CalendarHoliday &holiday) {
        return holiday.name + u'/' + flag(holiday.holiday) + u'/' + holiday.color;
    };
    // A day prints its braces even without items, and its round brackets only when it has a mark.
    // "d{}" is thus a day that was kept although nothing inside it could be read.
    QStringList days;
    for (const CalendarPageDay &day : page.days) {
        QStringList items;
        // The square brackets hold the value of group(), which is worked out from the item and is
        // not a plain field. The letter before the time says whether the time was given
        // explicitly, and the letter after the icon whether the item is closed.
        for (const CalendarPageItem &item : day.items)
            items << item.type + u'#' + item.id + u':' + item.title + u'[' + item.group() + u']' +
                         flag(item.explicitTime) + item.time + u'>' + item.spanEnd + u' ' +
                         item.accent + u' ' + item.icon + u' ' + flag(item.closed) + u' ' +
                         item.subtitle + u' ' + item.scope + u' ' +
                         QString::number(item.visitorCount);
        days << day.date + (day.holiday ? u'(' + mark(*day.holiday) + u')' : QString()) + u'{' +
                    items.join(u';') + u'}';
    }
    // The year's marks are printed in the order in which the page holds them, so here the order is
    // part of what is compared.
    QStringList year;
    for (const auto &[date, holiday] : page.yearHolidays)
        year << date + u'=' + mark(holiday);
    // The counts are sorted as text. Their keys are dates written year first with two-digit parts,
    // so this is also their order in time.
    QStringList counts;
    for (auto it = page.yearCounts.constBegin(); it != page.yearCounts.constEnd(); ++it)
        counts << it.key() + u'=' + QString::number(it.value());
    counts.sort();
    // A tool sent with nothing but its key prints "guide:::0:", the zero being the route number it
    // gets by default.
    QStringList tools;
    for (const CalendarTool &tool : page.tools)
        tools << tool.key + u':' + tool.label + u':' + tool.route + u':' +
                     QString::number(tool.routeId) + u':' + tool.webUrl;
    // Form, people filter and tools share one field with spaces between them. With none of the
    // three the field reads "~ ~ " and its last space belongs to the empty tool list.
    return QStringList{page.focus,
                       flag(page.reviewFixture) + flag(page.canCreate) + u':' + page.notice,
                       page.webUrl,
                       page.live ? page.live->from + u'~' + page.live->to + u'@' + page.live->stamp
                                 : QStringLiteral("~"),
                       block(page.form) + u' ' + people(page.peopleFilter) + u' ' +
                           tools.join(u','),
                       days.join(u','),
                       year.join(u','),
                       counts.join(u',')}
        .join(u" | ");
}

} // namespace

/// How the calendar pages read their answers, broken ones included.
class TstCalendarPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // In the whole answer the driver and one id are numbers while the other id is a text. Both
    // print alike because the page holds ids as text, and the loose "x" in the list is skipped
    // without harm to its neighbours.
    void driverShiftsReadTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << QByteArray(R"({"title":"Escala","driver":12,"month":"2024-05",
            "filter_label":"Motorista","all_drivers":"Todos",
            "drivers":[{"id":12,"label":"Ana"},{"id":"13","label":"Bo"},"x"],
            "calendar":{"view":"month","days":[]}})")
                               << QStringLiteral(
                                      "Escala | 12 | 2024-05 | Motorista | Todos | 12=Ana,13=Bo | "
                                      "{\"view\":\"month\",\"days\":[]}");
        // A missing driver reads as "0", not as an empty text, while a missing title stays absent
        // and prints "~".
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral("~ | 0 |  |  |  |  | ~");
        // A null title differs from a missing one: the key is there, so the optional holds an
        // empty text and nothing is printed for it. A null driver reads like a missing one.
        QTest::newRow("a null title and driver") << QByteArray(R"({"title":null,"driver":null})")
                                                 << QStringLiteral(" | 0 |  |  |  |  | ~");
        // A map is not taken for the driver list, nor a list for the grid block, and both end up
        // empty. A number is accepted where a text is expected, so the title becomes "5".
        QTest::newRow("blocks of another kind")
            << QByteArray(R"({"drivers":{"a":1},"calendar":[1],"title":5})")
            << QStringLiteral("5 | 0 |  |  |  |  | ~");
    }
    // The whole page is compared as one text, so a failure prints the actual and the expected line
    // together and the field that differs can be found between the bars.
    void driverShiftsReadTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(DriverShiftCalendarPage::fromJson(answerOf(json))), expected);
    }

    // The rows cover the three shapes of the frame. In the day row "prev" and "next" are texts, so
    // the days are filled and the periods stay "~/~". The hour "19" sent as text counts as 19, and
    // 610.9 minutes are cut to 610, not rounded.
    void resourcesReadTheFrame_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a day")
            << QByteArray(
                   R"({"title":"Recursos","ready":true,"review_fixture":true,"notice":"Demo",
            "date":"2024-05-03","today":"2024-05-01","prev":"2024-05-02","next":"2024-05-04",
            "span":{"from_hour":8,"to_hour":"19"},"now_min":610.9})")
            << QStringLiteral("Recursos | yy:Demo | 2024-05-03 | 2024-05-01 |  "
                              "| ~ | 2024-05-02/2024-05-04 | ~/~ | / | "
                              "8-19@610");
        // Here "prev" and "next" are objects, so the periods are filled and the days stay empty.
        // "ready" is the number 1, which does not count as true and prints "n"; the real true in
        // "clamped" adds the "!".
        QTest::newRow("a period")
            << QByteArray(
                   R"({"ready":1,"range":{"start":"2024-05-01","end":"2024-05-14","clamped":true},
            "prev":{"start":"2024-04-17","end":"2024-04-30"},
            "next":{"start":"2024-05-15","end":"2024-05-28"}})")
            << QStringLiteral(" | nn: |  |  |  | 2024-05-01~2024-05-14! | / | "
                              "2024-04-17~2024-04-30/2024-05-15~2024-05-28 | / | 0-0@0");
        // The text "true" is not the flag true, so no "!" follows the range. A range without start
        // and end prints as a bare "~".
        QTest::newRow("a month")
            << QByteArray(
                   R"({"month":"2024-05","month_prev":"2024-04","month_next":"2024-06",
            "range":{"clamped":"true"}})")
            << QStringLiteral(" | nn: |  |  | 2024-05 | ~ | / | ~/~ | "
                              "2024-04/2024-06 | 0-0@0");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral(" | nn: |  |  |  | ~ | / | ~/~ | / | 0-0@0");
        // JSON that breaks off reads exactly like an empty answer: the page comes out with its
        // defaults and no exception reaches the test.
        QTest::newRow("broken: no JSON")
            << QByteArray("{\"title\":")
            << QStringLiteral(" | nn: |  |  |  | ~ | / | ~/~ | / | 0-0@0");
        // " 8" is read as 8 in spite of its space, while 1e300 does not fit and gives 0, as does
        // true for the minute. The number 5 in "prev" is taken as the text of a day, so it lands
        // in the day field and not among the periods.
        QTest::newRow("hostile numbers and kinds")
            << QByteArray(R"({"title":["x"],"span":{"from_hour":" 8","to_hour":1e300},
                "now_min":true,"range":"2024-05-01","prev":5,"month":7})")
            << QStringLiteral(" | nn: |  |  | 7 | ~ | 5/ | ~/~ | / | 8-0@0");
    }
    void resourcesReadTheFrame()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describeResourceFrame(CalendarResourcesPage::fromJson(answerOf(json))), expected);
    }

    // "win" sits inside the labels but feeds the verdicts, and its own label stays as the empty
    // "win=". In the weeks the loose "x" is dropped, whereas null and 5 inside a week become ""
    // and "5", which gives "2024-05-01,;,5".
    void resourcesReadTheLists_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole")
            << QByteArray(
                   R"({"modes":[{"value":"day","label":"Dia"},"x"],"kinds":[{"value":"room","label":"Sala"}],
            "legend":[{"state":"free","label":"Livre"},{"state":"free","label":"Outro"}],
            "shortcuts":[{"key":"w","label":"Semana","start":"2024-05-01","end":"2024-05-07"}],
            "labels":{"none":"Nada","blank":"","n":3,"win":{"free":"Livre","busy":""}},
            "days":[{"day":3,"dow":5,"dow_label":"sex","today":true,"is_holiday":true}],
            "weekday_header":["D","S",2,null],"weeks":[["2024-05-01",""],"x",[null,5]]})")
            << QStringLiteral("day=Dia | room=Sala | free=Livre,free=Outro | "
                              "w=Semana(2024-05-01~2024-05-07) | blank=,n=3,none=Nada,win= | "
                              "busy=,free=Livre | 3/5sexTH | D,S,2, | "
                              "2024-05-01,;,5");
        // An empty weekday header is still a header, so its field is blank here and not "~".
        QTest::newRow("empty lists") << QByteArray(R"({"weekday_header":[],"weeks":[]})")
                                     << QStringLiteral(" |  |  |  |  |  |  |  | ");
        // A weekday header sent as text counts as none and prints "~". The other lists come out
        // empty when they are sent as a map, a text, a number or null.
        QTest::newRow("broken: lists of another kind")
            << QByteArray(R"({"modes":{"value":"day"},"kinds":"room","legend":5,"shortcuts":null,
                "labels":["none"],"days":{"day":1},"weekday_header":"D S","weeks":{"a":[]}})")
            << QStringLiteral(" |  |  |  |  |  |  | ~ | ");
    }
    void resourcesReadTheLists()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describeResourceLists(CalendarResourcesPage::fromJson(answerOf(json))), expected);
    }

    // The numbers are read leniently: "4" gives 4, 600.5 gives 600, "660" gives 660 and "x" gives
    // 0. The flag is strict, so "can_create":1 adds no C, and an empty create block adds no
    // braces. Among the notes 7 becomes a text and null an empty one, hence "Projetor,7,".
    void resourcesReadTheRows_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a day's row")
            << QByteArray(
                   R"({"rows":[{"key":"room:1","label":"Sala A","sub":"3º andar","kind":"room",
            "win":"free","free_all_day":false,"free_days":"4",
            "items":[{"origin":"meeting","from":"09:00","to":"10:00","start_min":540,
                "end_min":600.5,"title":"Reunião","user_name":"Ana"},
                {"from":"11:00","to":"12:00","start_min":"660","end_min":"x"}],
            "notes":["Projetor",7,null],
            "slots":[{"from":"08:00","to":"09:00","past":true},
                {"from":"10:00","to":"11:00","can_create":true,
                 "create":{"start":"2024-05-03T10:00","end":"2024-05-03T11:00","rb":"r1"}},
                {"from":"12:00","to":"19:00","can_create":1,"create":{}}]}]})")
            << QStringLiteral("room:1 Sala A 3º andar room free 4 "
                              "M09:00-10:00[540,600]Reunião@Ana,"
                              "11:00-12:00[660,0]@ Projetor,7, 08:00-09:00P,"
                              "10:00-11:00C{2024-05-03T10:00~2024-05-03T11:00#r1},"
                              "12:00-19:00 ");
        // The "x" between the rows is skipped, but the row "dev:3" stays although its lists are of
        // another kind; they read as empty. The count 2.7 is cut to 2.
        QTest::newRow("a month's rows")
            << QByteArray(
                   R"({"rows":[{"key":"car:2","free_all_day":true,"cells":[
                {"date":"2024-05-01","state":"free","count":0},
                {"date":"2024-05-02","state":"partial","win":"busy","count":2.7}]},
                "x",{"key":"dev:3","cells":"none","items":{},"notes":"n","slots":[5]}]})")
            << QStringLiteral("car:2     0A    "
                              "2024-05-01:free::0,"
                              "2024-05-02:partial:busy:2 || "
                              "dev:3     0    ");
        // A single row sent as a map is not wrapped into a list, so the page has no rows and the
        // text is empty.
        QTest::newRow("broken: rows of another kind")
            << QByteArray(R"({"rows":{"key":"a"}})") << QString();
    }
    void resourcesReadTheRows()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describeResourceRows(CalendarResourcesPage::fromJson(answerOf(json))), expected);
    }

    // For a state listed twice the first legend entry wins. An entry without a label gives an
    // empty text, while a state that the legend does not know is returned as it came, so "odd"
    // stays "odd".
    void resourcesStateLabels()
    {
        const CalendarResourcesPage page = CalendarResourcesPage::fromJson(
            answerOf(R"({"legend":[{"state":"free","label":"Livre"},{"state":"free","label":"B"},
                {"state":"full"}]})"));
        QCOMPARE(page.stateLabel(QStringLiteral("free")), QStringLiteral("Livre"));
        QCOMPARE(page.stateLabel(QStringLiteral("full")), QString());
        QCOMPARE(page.stateLabel(QStringLiteral("odd")), QStringLiteral("odd"));
    }

    // The fourth flag is the reverse of the others: it is "y" because "can_create" is false. With
    // "can_create" true in the poll, the link and text are those for creating one, not those of
    // the list. The id "8" without a name is kept as "8=", and 31.9 days are cut to 31.
    void availabilityReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole")
            << QByteArray(
                   R"({"title":"Horários","notice":"Demo","review_fixture":true,"me":"7",
            "can_create":false,"limits":{"max_period_days":31.9},
            "selection":{"users":[{"id":7,"name":"Ana"},{"id":"8"},"x"],
                "resources":[{"key":"room:12","label":"Sala A"}],"truncated":true},
            "range":{"start":"2024-05-06","end":"2024-05-10","clamped":true},
            "schedule_poll":{"can_create":true,"create_url":"/p/new","create_label":"Nova",
                "list_url":"/p","list_label":"Lista"},
            "labels":{"candidates":"Dias","n":2},
            "shortcuts":[{"key":"next_week","label":"Próxima","start":"2024-05-13",
                "end":"2024-05-17"}],
            "picker":{"people":[]}})")
            << QStringLiteral("Horários | yyyy:Demo | 2024-05-06~2024-05-10 | 7/31 | "
                              "/p/new=Nova | 7=Ana,8=,room:12=Sala A | candidates=Dias,n=2 | "
                              "next_week=Próxima(2024-05-13~2024-05-17) | "
                              "{\"people\":[]}");
        // A missing "can_create" does not block creating: the fourth flag stays "n" although
        // nothing was allowed in so many words.
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral(" | nnnn: | ~ | 0/0 | = |  |  |  | ~");
        // Null users read as an empty list. "can_create":0 does not block, since it is not the
        // value false, and the poll's 1 is not true, so the page falls back to the list's link and
        // text.
        QTest::newRow("null lists and a poll without its create flag")
            << QByteArray(R"({"selection":{"users":null},"can_create":0,"picker":null,
                "schedule_poll":{"can_create":1,"create_url":"/p/new","list_url":"/p",
                "list_label":"Lista"}})")
            << QStringLiteral(" | nnnn: | ~ | 0/0 | /p=Lista |  |  |  | ~");
        // A picker sent as a list becomes an empty block, "{}", unlike a null one, which is
        // absent. A selection that is itself a text reads as nobody chosen, and the text "false"
        // does not block creating.
        QTest::newRow("blocks of another kind")
            << QByteArray(R"({"selection":"all","range":[1],"labels":"x","shortcuts":{},
                "limits":5,"schedule_poll":"x","picker":[1,2],"can_create":"false"})")
            << QStringLiteral(" | nnnn: | ~ | 0/0 | = |  |  |  | {}");
    }
    void availabilityReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describeAvailability(CalendarAvailabilityPage::fromJson(answerOf(json))),
                 expected);
    }

    // Here the selection is an object, but a list inside it has another kind, and reading it must
    // throw. This is stricter than for null users or a selection of another kind, both of which
    // read as empty.
    void availabilityRefusesSelectionsThatAreNoLists_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("users as a map") << QByteArray(R"({"selection":{"users":{"id":7}}})");
        // The users are a proper empty list in this row, so it has to be the resources that make
        // the reader throw.
        QTest::newRow("resources as a text")
            << QByteArray(R"({"selection":{"users":[],"resources":"room:12"}})");
        QTest::newRow("users as a number") << QByteArray(R"({"selection":{"users":7}})");
    }
    // The exception type is part of the check: another exception would fail the test too. The cast
    // to void shows that the page itself is not wanted.
    void availabilityRefusesSelectionsThatAreNoLists()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(KShapeError,
                                 (void)CalendarAvailabilityPage::fromJson(answerOf(json)));
    }

    // The number in "blocked_by" is dropped, so the names read "Ana,Bo"; the notes of a resource
    // row, by contrast, turn a number into text. The loose "x" entries among the busy ranges and
    // the days vanish, and the second day keeps its empty slot and row fields.
    void availabilityReadsTheDays_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a candidate and another day")
            << QByteArray(
                   R"({"days":[{"date":"2024-05-06","dow_label":"seg","candidate":true,
                "free_slots":[{"from":"09:00","to":"10:30","minutes":90,
                    "start":"2024-05-06 09:00","end":"2024-05-06 10:30","rb":"room:12"}],
                "rows":[{"type":"resource","name":"Sala A","free":true,
                    "free_ranges":[{"from":"09:00","to":"10:30"}],
                    "busy_ranges":[{"from":"11:00","to":"12:00","kind":"absence"},"x"]}]},
                {"date":"2024-05-11","holiday":"Feriado","weekend":true,"past":true,
                 "blocked_by":["Ana",7,"Bo"]},"x"]})")
            << QStringLiteral("2024-05-06 seg  nny 09:00-10:30/90{2024-05-06 "
                              "09:00~2024-05-06 10:30#room:12} "
                              "resource:Sala A:y[+09:00-10:30,-11:00-12:00/absence]  || "
                              "2024-05-11  Feriado yyn   Ana,Bo");
        // One day sent as a map gives no days at all, so nothing is printed.
        QTest::newRow("broken: days of another kind")
            << QByteArray(R"({"days":{"date":"2024-05-06"}})") << QString();
        // A day outlives its broken lists: date and flags are printed and the rest is empty. The
        // text "true" does not make it a candidate.
        QTest::newRow("lists inside a day of another kind")
            << QByteArray(R"({"days":[{"date":"d","free_slots":{},"rows":"r","blocked_by":"Ana",
                "candidate":"true"}]})")
            << QStringLiteral("d   nnn   ");
    }
    void availabilityReadsTheDays()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describeAvailabilityDays(CalendarAvailabilityPage::fromJson(answerOf(json))),
                 expected);
    }

    // A named day counts as a holiday unless "is_holiday" says false. The subtitle joins type
    // label and subtitle into "Reunião · Sala", "task_x" falls into the group "task", and a null
    // id prints "null". The year's counts accept numbers only, so 4.9 gives 4 but "3" gives 0,
    // while an item's visitor count of "2" does read as 2.
    void calendarReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole")
            << QByteArray(
                   R"({"focus":"2024-05-01","notice":"Demo","review_fixture":true,"can_create":true,
            "web_url":"/cal","live":{"from":"2024-04-28","to":"2024-05-04","stamp":"s1"},
            "form":{"calendars":[]},"people_filter":{"me":7},"tools":[{"key":"guide"},"x"],
            "days":[{"date":"2024-05-01","holiday":{"name":"Feriado","color":"red"},
                "items":[{"type":"event","event_type":"meeting","id":3,"title":"Reunião",
                    "explicit_time":true,"time":"9:00","span_end":"2024-05-02","accent":"blue",
                    "icon":"i","closed":false,"type_label":"Reunião","subtitle":"Sala",
                    "scope":"team","visitor_count":"2"},"x",{"type":"task_x","id":null}]},
                {"date":"2024-05-02","holiday":{"name":"Empresa","is_holiday":false}},"x"],
            "year":{"holidays":{"2024-05-03":{"name":"Constituição"},"2024-05-06":"x"},
                "counts":{"2024-05-01":4.9,"2024-05-02":"3","2024-05-03":null}}})")
            << QStringLiteral("2024-05-01 | yy:Demo | /cal | 2024-04-28~2024-05-04@s1 | "
                              "{\"calendars\":[]} me7/0 guide:::0: | "
                              "2024-05-01(Feriado/y/red){event#3:Reunião[meeting]y9:00>"
                              "2024-05-02 blue i n Reunião · Sala team 2;task_x#null:"
                              "[task]n>   n   0},2024-05-02(Empresa/n/){} | "
                              "2024-05-03=Constituição/y/ | "
                              "2024-05-01=4,2024-05-02=0,2024-05-03=0");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral(" | nn: |  | ~ | ~ ~  |  |  | ");
        // A form sent as a list is treated as absent and prints "~", and the text "true" does not
        // allow creating. Nothing of the year is read from a list.
        QTest::newRow("broken: blocks of another kind")
            << QByteArray(R"({"live":"on","form":[1],"people_filter":"x","tools":{"a":1},
                "days":{"date":"2024-05-01"},"year":[1],"can_create":"true"})")
            << QStringLiteral(" | nn: |  | ~ | ~ ~  |  |  | ");
        // The day itself is kept and prints "d{}": its items are not a list, and a holiday given
        // as text leaves no mark. Inside the year the two blocks fail on their own in the same
        // way.
        QTest::newRow("days with items and marks of another kind")
            << QByteArray(R"({"days":[{"date":"d","items":{"type":"event"},"holiday":"x"}],
                "year":{"holidays":[1],"counts":"x"}})")
            << QStringLiteral(" | nn: |  | ~ | ~ ~  | d{} |  | ");
    }
    // The reader gets no date from outside, so the focus in the result is whatever the answer
    // carried, and an empty answer leaves it empty.
    void calendarReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describeCalendar(CalendarPage::fromJson(answerOf(json))), expected);
    }
};

// Supplies main() and runs the class's slots. The include after it pulls in the output of moc,
// which a class with Q_OBJECT needs when it is defined in a .cpp file.
QTEST_MAIN(TstCalendarPages)
#include "tst_calendar_pages.moc"
