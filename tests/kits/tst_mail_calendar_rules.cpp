// The mail calendar's rules without a screen: holidays, date and time helpers, the entry's
// readings, the day lists, the bars and lanes of a week, the heat map and the bodies it posts.

#include "test_support.h"

#include "core/json.h"
#include "kits/mail/calendar_dates.h"
#include "kits/mail/calendar_page.h"
#include "kits/mail/calendar_views.h"
#include "kits/mail/strings.h"

#include <QTest>

using namespace velmail;

namespace {

// The parse result is dereferenced at once, so the text passed in must be valid JSON with an
// object at its root.
kjson::Object obj(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

// Entries come in through the same reader as stored JSON, so a field a test leaves out gets the
// reader's default.
CalEntry ev(const QByteArray &json)
{
    return CalEntry::fromJson(obj(json));
}

/// A multi-day entry from `from` to `to`.
CalEntry span(const char *id, const QString &from, const QString &to)
{
    // The id doubles as the title, which is why the bar texts further down read "trip". Nothing is
    // escaped here, so an id must hold no quotes or backslashes.
    return ev("{\"id\":\"" + QByteArray(id) + "\",\"title\":\"" + QByteArray(id) +
              "\",\"date\":\"" + from.toUtf8() + "\",\"endDate\":\"" + to.toUtf8() +
              "\",\"allDay\":true}");
}

} // namespace

// Each slot feeds fixed values to the calendar's functions and compares what comes back; no window
// is opened. Dates are passed in as arguments, the now line's minute too, so no result depends on
// the day the tests run.
class TestMailCalendarRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An empty name in a row means the day must not be a holiday, since a key missing from the
    // year's table reads as an empty string.
    void holidays_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        // An ordinary day between two holidays becomes one itself: 30 April lies between 29 April
        // and the enthronement on 1 May, and 2 May between 1 May and 3 May.
        QTest::newRow("2019 citizens' before") << "2019-04-30"
                                               << "kokumin";
        QTest::newRow("2019 enthronement") << "2019-05-01"
                                           << "sokui";
        QTest::newRow("2019 citizens' after") << "2019-05-02"
                                              << "kokumin";
        // A holiday on a Sunday keeps its own name on that day, and the next free day is the
        // substitute: 5 May 2019 is a Sunday, so Monday 6 May is "furikae".
        QTest::newRow("2019 children on Sunday") << "2019-05-05"
                                                 << "kodomo";
        QTest::newRow("2019 substitute") << "2019-05-06"
                                         << "furikae";
        // Holds for 2019 alone, as does the enthronement day, so neither can come from a yearly
        // rule.
        QTest::newRow("2019 ceremony") << "2019-10-22"
                                       << "sokuirei";
        QTest::newRow("2024 vernal equinox") << "2024-03-20"
                                             << "shunbun";
        QTest::newRow("2024 February substitute") << "2024-02-12"
                                                  << "furikae";
        // The autumnal equinox of 2024 falls on Sunday 22 September, so the substitute rule has to
        // work on computed equinox days as well as on fixed dates.
        QTest::newRow("2024 September substitute") << "2024-09-23"
                                                   << "furikae";
        QTest::newRow("2025 vernal equinox") << "2025-03-20"
                                             << "shunbun";
        QTest::newRow("2025 autumnal equinox") << "2025-09-23"
                                               << "shubun";
        QTest::newRow("2025 November substitute") << "2025-11-24"
                                                  << "furikae";
        // The third Monday of September 2026 is the 21st and the equinox is the 23rd, which leaves
        // the 22nd between two holidays. The Monday rule and the equinox must therefore be settled
        // before the days in between are filled.
        QTest::newRow("2026 respect for the aged") << "2026-09-21"
                                                   << "keiro";
        QTest::newRow("2026 citizens'") << "2026-09-22"
                                        << "kokumin";
        // In 2020 three holidays left their usual places: marine day its third Monday of July,
        // sports day its second Monday of October and mountain day 11 August.
        QTest::newRow("2020 marine") << "2020-07-23"
                                     << "umi";
        QTest::newRow("2020 sports") << "2020-07-24"
                                     << "sports";
        QTest::newRow("2020 mountain") << "2020-08-10"
                                       << "yama";
        // Moved in 2021 as well, this time onto a Sunday, so the moved date has to go through the
        // substitute rule too and gives 9 August.
        QTest::newRow("2021 mountain on Sunday") << "2021-08-08"
                                                 << "yama";
        QTest::newRow("2021 substitute") << "2021-08-09"
                                         << "furikae";
        QTest::newRow("2015 emperor") << "2015-12-23"
                                      << "tenno";
        // The second Monday of October had this name up to 2019; the 2020 row above expects
        // "sports" for the same holiday.
        QTest::newRow("2015 health and sports") << "2015-10-12"
                                                << "taiiku";
        // A substitute can land more than one day later: 3 May 2015 is a Sunday, but the 4th and
        // 5th are holidays already, so it moves on to Wednesday the 6th.
        QTest::newRow("2015 substitute") << "2015-05-06"
                                         << "furikae";
        QTest::newRow("2015 citizens'") << "2015-09-22"
                                        << "kokumin";
        // The second Monday of October 2020. It must be empty because the holiday was held on 24
        // July that year; a rule that only added the moved date would leave it here too.
        QTest::newRow("2020 no October holiday") << "2020-10-12"
                                                 << "";
        // Mountain day began in 2016, so the year before has nothing on 11 August.
        QTest::newRow("2015 no mountain") << "2015-08-11"
                                          << "";
    }
    void holidays()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        // The table is asked for by year, taken from the first four characters of the key:
        // "2019-05-06" looks in 2019's table.
        QCOMPARE(_jpHolidays(key.left(4).toInt()).value(key), name);
    }

    // The last check compares addresses, not contents: the function has to return a reference to a
    // stored table that stays in place between calls.
    void holidayYears()
    {
        // The emperor changed on 1 May 2019, after one birthday in February and before the other
        // in December, so that year has no birthday holiday at all.
        QVERIFY(!_jpHolidays(2019).values().contains(QStringLiteral("tenno")));
        // Years outside the supported range give an empty table rather than a guess; 1999 and 2100
        // both lie outside it.
        QVERIFY(_jpHolidays(1999).isEmpty());
        QVERIFY(_jpHolidays(2100).isEmpty());
        QVERIFY(!_jpHolidays(2024).isEmpty());
        // Served from the cache the second time.
        QCOMPARE(&_jpHolidays(2024), &_jpHolidays(2024));
    }

    // Only Japanese and English have names of their own here; the four languages in the loop all
    // get the Portuguese one.
    void holidayNames()
    {
        for (const char *lang : {"pt", "es", "zh", "vi"})
            QCOMPARE(_holName(QStringLiteral("2024-01-01"), QString::fromLatin1(lang)),
                     QStringLiteral("Ano-Novo"));
        QCOMPARE(_holName(QStringLiteral("2024-01-01"), QStringLiteral("ja")),
                 QStringLiteral("元日"));
        QCOMPARE(_holName(QStringLiteral("2024-01-01"), QStringLiteral("en")),
                 QStringLiteral("New Year's Day"));
        // An ordinary day has an empty name, and so does a key whose year is not a number, even
        // though its month and day match New Year.
        QCOMPARE(_holName(QStringLiteral("2024-01-02"), QStringLiteral("en")), QString());
        QCOMPARE(_holName(QStringLiteral("x-01-01"), QStringLiteral("en")), QString());
    }

    void timeTexts()
    {
        // Japanese uses a twelve-hour clock in which hour 0 of either half is written 12: 00:30 is
        // 午前 12:30 and noon is 午後 12:00. The hour is not padded, so 15:05 gives 3:05.
        QCOMPARE(_kTime(QStringLiteral("00:30"), QStringLiteral("ja")),
                 QStringLiteral("午前 12:30"));
        QCOMPARE(_kTime(QStringLiteral("12:00"), QStringLiteral("ja")),
                 QStringLiteral("午後 12:00"));
        QCOMPARE(_kTime(QStringLiteral("15:05"), QStringLiteral("ja")),
                 QStringLiteral("午後 3:05"));
        // Other languages keep the 24-hour clock and pad the hour to two digits. Text without a
        // colon is returned as it came.
        QCOMPARE(_kTime(QStringLiteral("9:30"), QStringLiteral("en")), QStringLiteral("09:30"));
        QCOMPARE(_kTime(QStringLiteral("930"), QStringLiteral("en")), QStringLiteral("930"));
        QCOMPARE(_toMin(QStringLiteral("09:30")), 570);
        // A bare hour counts as a full one, 9 × 60 = 540. Empty text gives 0, the same as
        // midnight, so a caller that must tell the two apart has to test for empty text first.
        QCOMPARE(_toMin(QStringLiteral("9")), 540);
        QCOMPARE(_toMin(QString()), 0);
        // Minutes past the end of the day wrap round: 1500 − 1440 = 60, which is 01:00.
        QCOMPARE(_fmtMin(1500), QStringLiteral("01:00"));
        QCOMPARE(_fmtMin(570), QStringLiteral("09:30"));
    }

    void days()
    {
        // 2024 is a leap year, so two days on from the 28th passes the 29th and lands on 1 March.
        QCOMPARE(_addDays(QStringLiteral("2024-02-28"), 2), QStringLiteral("2024-03-01"));
        QCOMPARE(_addDays(QStringLiteral("2024-12-31"), 1), QStringLiteral("2025-01-01"));
        // The year is padded to four digits, which keeps the order of the texts the same as the
        // order of the dates.
        QCOMPARE(_ymd(QDate(987, 3, 4)), QStringLiteral("0987-03-04"));
        // A day that does not exist is refused, not rolled over into March.
        QVERIFY(!_parseYmd(QStringLiteral("2024-02-30")));
        QVERIFY(!_parseYmd(QStringLiteral("5 March")));
        QCOMPARE(*_parseYmd(QStringLiteral("2025-03-05")), QDate(2025, 3, 5));
        QCOMPARE(_cap(QStringLiteral("março")), QStringLiteral("Março"));
        QCOMPARE(_cap(QString()), QString());
        // Weekdays count from Sunday as 0 to Saturday as 6, unlike QDate::dayOfWeek(), where
        // Monday is 1 and Sunday is 7.
        QCOMPARE(_kDow(0, QStringLiteral("ja")), QStringLiteral("日"));
        QCOMPARE(_kDow(6, QStringLiteral("en")), QStringLiteral("Sat"));
        QCOMPARE(_kDow(0, QStringLiteral("pt")), QStringLiteral("Dom"));
        QCOMPARE(_fmt(QStringLiteral("EEEE, d MMMM"), QDate(2025, 3, 5), QStringLiteral("en")),
                 QStringLiteral("Wednesday, 5 March"));
    }

    // Covers the lenient side of the reader: numbers sent as text, missing fields and unusable
    // values all lead to a plain default, not an error.
    void entryReadings()
    {
        const CalEntry e = ev(R"({"id":"e1","title":"T","date":"2025-03-01","endDate":
            "2025-03-03","userIds":["3",0,"x",7],"calendarId":"4","start":null,"gcal":true})");
        // The text "3" is read as a number, while 0 and "x" are no valid ids and are dropped, so
        // four values leave two.
        QCOMPARE(e.userIds(), (QList<qint64>{3, 7}));
        QCOMPARE(e.calendarId(), 4);
        QVERIFY(e.multi());
        QCOMPARE(e.last(), QStringLiteral("2025-03-03"));
        QCOMPARE(e.audience(), QStringLiteral("everyone"));
        // A null start is −1 and not 0, because 0 would mean an entry that begins at midnight.
        QCOMPARE(e.startMin(), -1);
        QVERIFY(!e.readonly());
        // An end on or before the date is a one-day entry.
        QVERIFY(!ev(R"({"date":"2025-03-03","endDate":"2025-03-01"})").multi());
        QVERIFY(!ev(R"({"date":"2025-03-03","endDate":"2025-03-03"})").multi());
        QVERIFY(ev(R"({"readonly":true})").readonly());
        // Only the JSON boolean makes an entry read-only; the text "true" does not, nor does the
        // "gcal" flag of the entry above.
        QVERIFY(!ev(R"({"readonly":"true"})").readonly());
        // A calendar id that is not a number falls back to 0.
        QCOMPARE(ev(R"({"calendarId":"x"})").calendarId(), 0);
    }

    // Tells two kinds of bad data apart: elements of the wrong type inside a list are skipped, but
    // a list that is not an array throws BadRecord.
    void pageReading()
    {
        QVERIFY(CalendarPage::fromJson(obj("{}")).events.isEmpty());
        const CalendarPage page =
            CalendarPage::fromJson(obj(R"({"events":[{"id":"a"},3,"x"],"audiences":[1]})"));
        QCOMPARE(page.events.size(), 1);
        QVERIFY(page.audiences.empty());
        QVERIFY_THROWS_EXCEPTION(BadRecord, (void)CalendarPage::fromJson(obj(R"({"events":"x"})")));
    }

    void dayLists()
    {
        // Given out of order on purpose, with one entry of the following day, so that both the
        // filter and the sorting have work to do.
        const QList<CalEntry> entries = {
            ev(R"({"id":"late","title":"Late","date":"2025-03-05","start":"13:00"})"),
            ev(R"({"id":"early","title":"Early","date":"2025-03-05","start":"08:00"})"),
            ev(R"({"id":"open","title":"Open","date":"2025-03-05","allDay":false,"start":""})"),
            span("trip", QStringLiteral("2025-03-04"), QStringLiteral("2025-03-06")),
            ev(R"({"id":"other","title":"Other","date":"2025-03-06","start":"07:00"})")};
        QStringList ids;
        for (const CalEntry &e : calForDay(entries, QStringLiteral("2025-03-05")))
            ids.append(e.event.id);
        // The trip comes first although the 5th is only its middle day, then the entry without a
        // start, then the timed ones by hour. "other" belongs to the 6th and is left out.
        QCOMPARE(ids, (QStringList{"trip", "open", "early", "late"}));
        // The now line between 08:00 and 13:00 at 10:30, last when everything began.
        const QDate day(2025, 3, 5);
        // Four entries and one now line make five items. 10:30 lies between 08:00 and 13:00, which
        // puts the line at index 3. An item without an entry is the now line.
        const QList<CalDayItem> items = calDayItems(entries, day, day, 10 * 60 + 30);
        QCOMPARE(items.size(), 5);
        QVERIFY(!items[3].entry);
        QCOMPARE(items[3].now, QStringLiteral("10:30"));
        QCOMPARE(items[2].entry->event.id, QStringLiteral("early"));
        const QList<CalDayItem> evening = calDayItems(entries, day, day, 20 * 60);
        QVERIFY(!evening.last().entry);
        // When the two dates differ there is no now line, so every item carries an entry.
        const QList<CalDayItem> other = calDayItems(entries, day, day.addDays(1), 600);
        for (const CalDayItem &item : other)
            QVERIFY(item.entry);
    }

    // The label brings its own leading separator so it can follow a title directly; with nothing
    // to tell it is empty and no stray dot is left behind.
    void timeLabel()
    {
        const CalEntry course = ev(R"({"title":"C","date":"2025-03-01","endDate":"2025-03-03",
            "start":"09:00","end":"10:00"})");
        QCOMPARE(calTimeLabel(course), QStringLiteral(" · 2025-03-01 – 2025-03-03 · 09:00–10:00"));
        // Without an end the label shows the start alone, with no dash.
        QCOMPARE(calTimeLabel(ev(R"({"date":"2025-03-01","start":"09:00"})")),
                 QStringLiteral(" · 09:00"));
        QCOMPARE(calTimeLabel(ev(R"({"date":"2025-03-01","allDay":true})")), QString());
    }

    // Compares the serialized bytes, so the order of the keys counts as well as their values. The
    // id is left out, the source goes out as "scope", and fields the entry lacks are sent as empty
    // text or defaults.
    void duplicateBody()
    {
        const CalEntry visit = ev(R"({"id":"e9","title":"Visita","date":"2025-03-01",
            "endDate":"2025-03-03","allDay":true,"source":"brisel","calendarId":4})");
        // The first piece of the expected text uses the delimiter j because "(copy)" followed by a
        // quote would end a plain raw string.
        QCOMPARE(kjson::serialize(kjson::Value(calDuplicateBody(visit, L(QStringLiteral("en"))))),
                 QByteArray(R"j({"title":"Visita (copy)","date":"2025-03-01","endDate":)j"
                            R"("2025-03-03","allDay":true,"start":"","end":"","location":"",)"
                            R"("notes":"","color":"#1a73e8","scope":"brisel","calendarId":4,)"
                            R"("audience":"everyone","userIds":[]})"));
    }

    void invitation()
    {
        const CalEntry entry = ev(R"({"title":"A&B","date":"2025-03-05","start":"09:00",
            "end":"10:00","location":"Sala 2"})");
        const L en(QStringLiteral("en"));
        // The subject is plain text and keeps the ampersand as it is; the body is HTML, so the
        // same title is escaped there.
        QCOMPARE(calInviteSubject(entry, en), QStringLiteral("Invitation: A&B"));
        QCOMPARE(calInviteHtml(entry, en),
                 QStringLiteral("Hello!<br><br>Invitation: A&amp;B<br>When: Wednesday, 05 March "
                                "2025 at 09:00–10:00<br>Where: Sala 2<br>"));
        // With two dates both are written out, "(all day)" takes the place of the times, the line
        // for the place is missing because there is none, and the notes follow after a blank line,
        // escaped.
        const CalEntry allDay = ev(R"({"title":"X","date":"2025-03-05","endDate":"2025-03-06",
            "allDay":true,"notes":"<b>"})");
        QCOMPARE(calInviteHtml(allDay, en),
                 QStringLiteral("Hello!<br><br>Invitation: X<br>When: Wednesday, 05 March 2025 – "
                                "Thursday, 06 March 2025 (all day)<br><br>&lt;b&gt;<br>"));
    }

    // The delta counts months, or years when the flag is set. A day the target month lacks becomes
    // that month's last day: 31 January and one month gives 28 February.
    void steps_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<int>("delta");
        QTest::addColumn<bool>("year");
        QTest::addColumn<QDate>("to");
        QTest::newRow("31 January on") << QDate(2025, 1, 31) << 1 << false << QDate(2025, 2, 28);
        QTest::newRow("29 February a year on")
            << QDate(2024, 2, 29) << 1 << true << QDate(2025, 2, 28);
        QTest::newRow("January back") << QDate(2025, 1, 10) << -1 << false << QDate(2024, 12, 10);
        QTest::newRow("December on") << QDate(2025, 12, 10) << 1 << false << QDate(2026, 1, 10);
    }
    void steps()
    {
        QFETCH(QDate, from);
        QFETCH(int, delta);
        QFETCH(bool, year);
        QFETCH(QDate, to);
        QCOMPARE(calStep(from, delta, year), to);
    }

    void titlesAndLabels()
    {
        const QDate june(2025, 6, 1);
        QCOMPARE(calTitle(QStringLiteral("month"), june, QStringLiteral("ja")),
                 QStringLiteral("2025.06"));
        QCOMPARE(calTitle(QStringLiteral("year"), june, QStringLiteral("ja")),
                 QStringLiteral("2025年"));
        QCOMPARE(calTitle(QStringLiteral("year"), june, QStringLiteral("en")),
                 QStringLiteral("2025"));
        QCOMPARE(calTitle(QStringLiteral("list"), june, QStringLiteral("en")),
                 QStringLiteral("June 2025"));
        // Portuguese writes month names in lower case, but the title begins with a capital.
        QCOMPARE(calTitle(QStringLiteral("month"), june, QStringLiteral("pt")),
                 QStringLiteral("Junho de 2025"));
        // The first of a month names the month so that the change shows in the grid; other days
        // are just the number.
        QCOMPARE(calCellLabel(june, QStringLiteral("ja")), QStringLiteral("6月1日"));
        QCOMPARE(calCellLabel(june, QStringLiteral("en")), QStringLiteral("1 Jun"));
        QCOMPARE(calCellLabel(june.addDays(4), QStringLiteral("ja")), QStringLiteral("5"));
    }

    void weekBars()
    {
        // Saturday 1 March 2025 to Tuesday 4 March.
        const QList<CalEntry> trip = {span("trip", "2025-03-01", "2025-03-04")};
        // The date is the Sunday that starts the week and the flag hides the weekend. This week
        // ends on Saturday 1 March, so the bar fills one cell in column 6, and the arrow after the
        // title says it goes on.
        const QList<CalBar> first = calWeekBars(trip, QDate(2025, 2, 23), false);
        QCOMPARE(first.size(), 1);
        QCOMPARE(first[0].column, 6);
        QCOMPARE(first[0].span, 1);
        QCOMPARE(first[0].text(), QStringLiteral("trip ›"));
        const QList<CalBar> second = calWeekBars(trip, QDate(2025, 3, 2), false);
        QCOMPARE(second[0].column, 0);
        // Sunday 2 March to Tuesday 4 March are three columns. The arrow in front marks a bar that
        // began in an earlier week.
        QCOMPARE(second[0].span, 3);
        QCOMPARE(second[0].text(), QStringLiteral("‹ trip"));
        // Weekdays only: no bar on the hidden Saturday, from Monday in the next week.
        QVERIFY(calWeekBars(trip, QDate(2025, 2, 23), true).isEmpty());
        // The week is still given by its Sunday, but column 0 is now Monday, so only the 3rd and
        // 4th are left: a span of 2.
        const QList<CalBar> workdays = calWeekBars(trip, QDate(2025, 3, 2), true);
        QCOMPARE(workdays[0].column, 0);
        QCOMPARE(workdays[0].span, 2);
        QCOMPARE(workdays[0].text(), QStringLiteral("‹ trip"));
    }

    void lanes()
    {
        // The first two start on the same day with the shorter one listed first, so the bars must
        // be sorted by length and not left in input order.
        const QList<CalEntry> overlap = {span("short", "2025-03-03", "2025-03-04"),
                                         span("long", "2025-03-03", "2025-03-07"),
                                         span("after", "2025-03-05", "2025-03-06")};
        const QList<CalBar> bars = calWeekBars(overlap, QDate(2025, 3, 2), false);
        QCOMPARE(bars[0].entry.event.id, QStringLiteral("long"));
        QCOMPARE(bars[0].lane, 0);
        QCOMPARE(bars[1].entry.event.id, QStringLiteral("short"));
        QCOMPARE(bars[1].lane, 1);
        // Starts after the short one ended: its lane again.
        QCOMPARE(bars[2].entry.event.id, QStringLiteral("after"));
        // Lane 0 is taken by "long" until the 7th, but "short" left lane 1 on the 4th, so an entry
        // from the 5th fits there and two lanes are enough for three bars.
        QCOMPARE(bars[2].lane, 1);
        QCOMPARE(calLaneCount(bars), 2);
        QCOMPARE(calRowHeight(10), 220);
        // The chip count is the smaller of what fits and what there is: ten lanes leave room for 2
        // of 9, none leaves room for 3, and a single entry needs just 1.
        QCOMPARE(calChipCount(220, 10, 9), 2);
        QCOMPARE(calRowHeight(0), 78);
        QCOMPARE(calChipCount(78, 0, 9), 3);
        QCOMPARE(calChipCount(78, 0, 1), 1);
    }

    void fadedChip()
    {
        QList<CalEntry> many;
        // The digit completes the hour, giving starts from 10:00 to 14:00.
        for (int i = 0; i < 5; ++i)
            many.append(ev("{\"id\":\"" + QByteArray::number(i) +
                           "\",\"title\":\"x\",\"date\":\"2025-03-12\",\"start\":\"1" +
                           QByteArray::number(i) + ":00\"}"));
        CalMonthGrid grid(many, QDate(2025, 3, 12), false, {});
        const CalMonthGrid::Chips chips = grid.chipsOf(QDate(2025, 3, 12));
        // Five entries on a day without bars, of which three fit. The last one shown is faded as a
        // sign that more follow; the empty day after has nothing to hide.
        QCOMPARE(chips.shown.size(), 3);
        QVERIFY(chips.lastFaded);
        QVERIFY(!grid.chipsOf(QDate(2025, 3, 13)).lastFaded);
        // Six rows from the Sunday on or before the 1st.
        QCOMPARE(grid.rows().size(), 6);
        QCOMPARE(grid.rows().first().start, QDate(2025, 2, 23));
        // 1 June 2025 is itself a Sunday, so the grid starts there and no week of May comes before
        // it.
        CalMonthGrid june({}, QDate(2025, 6, 10), false, {});
        QCOMPARE(june.rows().first().start, QDate(2025, 6, 1));
    }

    void heat()
    {
        // Runs over New Year. Each year counts only its own two days, and the size checks make
        // sure none of the other year's days slip in.
        const QList<CalEntry> turn = {span("nye", "2024-12-30", "2025-01-02")};
        const QHash<QString, int> old = calHeatCounts(turn, 2024);
        QCOMPARE(old.value(QStringLiteral("2024-12-30")), 1);
        QCOMPARE(old.value(QStringLiteral("2024-12-31")), 1);
        QCOMPARE(old.size(), 2);
        const QHash<QString, int> next = calHeatCounts(turn, 2025);
        QCOMPARE(next.value(QStringLiteral("2025-01-01")), 1);
        QCOMPARE(next.value(QStringLiteral("2025-01-02")), 1);
        QCOMPARE(next.size(), 2);
        QCOMPARE(calHeatLevel(1), 1);
        QCOMPARE(calHeatLevel(3), 2);
        QCOMPARE(calHeatLevel(4), 3);
        // The steps lie at exact widths: 899 still gives three months per row and 900 gives four,
        // while 599 gives two.
        QCOMPARE(calYearPerRow(899), 3);
        QCOMPARE(calYearPerRow(900), 4);
        QCOMPARE(calYearPerRow(599), 2);
    }

    // QColor::name() writes lower-case #rrggbb without the alpha, so the expected texts have to be
    // in that form.
    void darkColours()
    {
        const CalTheme dark = CalTheme::of(true);
        QCOMPARE(dark.sun.name(), QStringLiteral("#f28b82"));
        QCOMPARE(dark.sat.name(), QStringLiteral("#8ab4f8"));
        QCOMPARE(dark.sunBg.name(), QStringLiteral("#2b2223"));
        QCOMPARE(dark.satBg.name(), QStringLiteral("#20242d"));
        QCOMPARE(dark.heat[2].name(), QStringLiteral("#4f7cc4"));
        QCOMPARE(dark.chipOn.bg.name(), QStringLiteral("#253248"));
        const CalTheme light = CalTheme::of(false);
        QCOMPARE(light.sun.name(), QStringLiteral("#d93025"));
        QCOMPARE(light.heat[0].name(), QStringLiteral("#e8f0fe"));
    }

    void draftTimes()
    {
        EventDraft draft = EventDraft::of(std::nullopt, QDate(2025, 3, 5), {});
        // A timed draft needs hours, so switching all-day off gives 09:00 to 10:00.
        draft.setAllDay(false);
        QCOMPARE(draft.start, QStringLiteral("09:00"));
        QCOMPARE(draft.end, QStringLiteral("10:00"));
        // The new start lies past the old end of 10:00, so the end moves to one hour after the
        // start.
        draft.setStart(QStringLiteral("11:15"));
        QCOMPARE(draft.end, QStringLiteral("12:15"));
        draft.setStart(QStringLiteral("23:30"));
        // An hour after 23:30 is minute 1470, which wraps to 00:30 of the clock.
        QCOMPARE(draft.end, QStringLiteral("00:30"));
        draft.end = QStringLiteral("18:00");
        draft.setStart(QStringLiteral("08:00"));
        // 18:00 is still later than the new start, so the end stays.
        QCOMPARE(draft.end, QStringLiteral("18:00"));
        draft.togglePerson(3);
        draft.togglePerson(1);
        draft.togglePerson(3);
        // The second toggle of 3 takes it out again, leaving only 1.
        QCOMPARE(draft.people, (QList<qint64>{1}));
    }
};

// The class is declared in a .cpp file, so the moc output has to be included below it for the test
// to link.
QTEST_MAIN(TestMailCalendarRules)
#include "tst_mail_calendar_rules.moc"
