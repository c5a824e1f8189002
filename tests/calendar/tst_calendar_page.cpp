/*
 * Checks the calendar page's data layer from JSON to view-ready values, without building a screen.
 * Most tests parse a small literal, pass it through fromJson of CalendarPageItem or CalendarPage,
 * and compare what the kcalpage functions derive from it: start, end, id, order, day marks. Paging
 * is tested on plain focus strings, and the filters on stored preference lists that are loaded,
 * counted and saved again. The filter tests that touch storage first set up services over a
 * temporary directory. The time zone set in initTestCase applies to the whole run.
 */
#include "test_support.h"

#include "core/prefs.h"
#include "screens/calendar/calendar_filters.h"
#include "screens/calendar/calendar_page.h"
#include "shell/services.h"

#include <QTemporaryDir>
#include <QTest>

#include <ctime>

namespace {

// Dereferences the parse result unchecked, so the literal must be well-formed JSON with an object
// at its top level.
kjson::Object object(const char *json)
{
    return kjson::parse(QByteArray(json))->as_object();
}

// The day handed to itemOf. Items carry only a clock time, so expected starts are built on this
// date and expected ids end in 2024-05-01.
const QDate kDay(2024, 5, 1);

} // namespace

// Qt Test runs the private slots in order of declaration and calls a test once per row of the
// function with the same name plus _data. QFETCH looks a column up by name and type, so both must
// match the addColumn call.
class TstCalendarPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Paging must not depend on the length of a day: run where one is 25 hours long.
        qputenv("TZ", "Europe/Lisbon");
        // Makes the C library reread TZ, so it has to follow qputenv; otherwise a zone read
        // earlier could stay in force.
        tzset();
    }

    void startOfAnItem_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<bool>("timed");
        // 午後 marks the afternoon and adds twelve hours: 3:05 becomes 15:05.
        QTest::newRow("afternoon")
            << QByteArray(R"({"type":"event","explicit_time":true,"time":"午後 3:05"})")
            << QDateTime(kDay, QTime(15, 5)) << false << true;
        // Hour 12 with the morning mark 午前 is the hour after midnight, so 12:30 becomes 0:30 and
        // not 12:30.
        QTest::newRow("midnight hour")
            << QByteArray(R"({"type":"event","explicit_time":true,"time":"午前 12:30"})")
            << QDateTime(kDay, QTime(0, 30)) << false << true;
        // Twelve in the afternoon stays 12 instead of becoming 24. Of a range, the first time is
        // the start and the rest of the text is ignored.
        QTest::newRow("noon")
            << QByteArray(R"({"type":"event","explicit_time":true,"time":"午後 12:30 – 13:00"})")
            << QDateTime(kDay, QTime(12, 30)) << false << true;
        QTest::newRow("plain") << QByteArray(
                                      R"({"type":"event","explicit_time":true,"time":"9:00"})")
                               << QDateTime(kDay, QTime(9, 0)) << false << true;
        // Hours and minutes out of range carry over instead of being rejected: 25:70 is 1570
        // minutes, which is one day (1440) plus 130 minutes, so 2:10 on the next day.
        QTest::newRow("past the day")
            << QByteArray(R"({"type":"event","explicit_time":true,"time":"25:70"})")
            << QDateTime(kDay.addDays(1), QTime(2, 10)) << false << true;
        // Text without a clock time starts at midnight, yet the item stays timed, because that
        // follows explicit_time and not the outcome of reading the text.
        QTest::newRow("no time given")
            << QByteArray(R"({"type":"event","explicit_time":true,"time":"all day"})")
            << QDateTime(kDay, QTime(0, 0)) << false << true;
        // The string "true" does not count as the boolean true. The event becomes all-day and its
        // 9:00 is ignored.
        QTest::newRow("time not explicit")
            << QByteArray(R"({"type":"event","explicit_time":"true","time":"9:00"})")
            << QDateTime(kDay, QTime(0, 0)) << true << false;
        // Tickets and tasks are neither all-day nor timed. A given time is dropped and the start
        // is the day's midnight.
        QTest::newRow("ticket") << QByteArray(R"({"type":"ticket","time":"9:00"})")
                                << QDateTime(kDay, QTime(0, 0)) << false << false;
        QTest::newRow("task kind")
            << QByteArray(R"({"type":"task_x"})") << QDateTime(kDay, QTime(0, 0)) << false << false;
    }
    void startOfAnItem()
    {
        QFETCH(QByteArray, json);
        QFETCH(QDateTime, start);
        QFETCH(bool, allDay);
        QFETCH(bool, timed);
        const KCalItem item =
            kcalpage::itemOf(CalendarPageItem::fromJson(kjson::parse(json)->as_object()), kDay);
        QCOMPARE(item.start, start);
        QCOMPARE(item.allDay, allDay);
        QCOMPARE(item.timed, timed);
        const QString type = kjson::str(kjson::parse(json)->as_object(), "type");
        // Only the last two rows reach these checks. Since allDay is false for them, isBanner has
        // to hold for another reason than that flag.
        if (type == u"ticket" || type == u"task_x") {
            QVERIFY(item.task);
            QVERIFY(item.isBanner()); // the all-day row of the day and week views
        }
    }

    void endOfAnItem_data()
    {
        // An end exists only when span_end lies after the day's midnight. It is then 23:59 on the
        // date of span_end.
        QTest::addColumn<QString>("spanEnd");
        QTest::addColumn<QDateTime>("end");
        QTest::newRow("the day's midnight") << "2024-05-01" << QDateTime();
        QTest::newRow("a later date")
            << "2024-05-03" << QDateTime(QDate(2024, 5, 3), QTime(23, 59));
        // The clock time serves only for the comparison: 18:00 is later than midnight, so there is
        // an end, but it is 23:59 and not 18:00.
        QTest::newRow("later the same day")
            << "2024-05-01T18:00:00" << QDateTime(kDay, QTime(23, 59));
        QTest::newRow("an earlier date") << "2024-04-30" << QDateTime();
        QTest::newRow("no date") << "soon" << QDateTime();
    }
    void endOfAnItem()
    {
        QFETCH(QString, spanEnd);
        QFETCH(QDateTime, end);
        kjson::Object raw;
        raw["type"] = "event";
        raw["span_end"] = kjson::jstr(spanEnd);
        const KCalItem item = kcalpage::itemOf(CalendarPageItem::fromJson(raw), kDay);
        // An absent end is folded into an invalid QDateTime, which is how the rows write "no end".
        QCOMPARE(item.end.value_or(QDateTime()), end);
    }

    void fieldsOfAnItem()
    {
        const kjson::Object raw = object(
            R"({"type":"event","title":"Visita","accent":"nonsense","type_label":"Visita","subtitle":"Sala A",)"
            R"("scope":"visitor","closed":true,"icon":"fa-solid fa-handshake","route":"event"})");
        const KCalItem item = kcalpage::itemOf(CalendarPageItem::fromJson(raw), kDay);
        // The id is type, id and date joined by underscores. This item has no id, so the middle
        // part reads "null"; the task below, with the number 42, gives task_42_2024-05-01.
        QCOMPARE(item.id, QStringLiteral("event_null_2024-05-01"));
        QCOMPARE(item.title, QStringLiteral("Visita"));
        // An accent that names no colour falls back to this blue.
        QCOMPARE(item.accent, QColor(0x1E, 0x5D, 0xC8));
        // The type label goes before the subtitle with a dot between them. The task below has no
        // label, so its subtitle stands alone without a separator.
        QCOMPARE(item.subtitle, QStringLiteral("Visita · Sala A"));
        QCOMPARE(item.scope, QStringLiteral("visitor"));
        QVERIFY(item.closed);
        QCOMPARE(kjson::str(item.raw, "route"), QStringLiteral("event"));
        const CalendarPageItem task =
            CalendarPageItem::fromJson(object(R"({"type":"task","id":42,"subtitle":"Bo"})"));
        QCOMPARE(kcalpage::itemOf(task, kDay).id, QStringLiteral("task_42_2024-05-01"));
        QCOMPARE(kcalpage::itemOf(task, kDay).subtitle, QStringLiteral("Bo"));
    }

    void visitorCounts_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("count");
        QTest::newRow("whole") << QByteArray(R"({"v":3})") << 3;
        // Fractions are cut and not rounded, so 3.7 gives 3.
        QTest::newRow("fraction") << QByteArray(R"({"v":3.7})") << 3;
        QTest::newRow("text") << QByteArray(R"({"v":"3"})") << 3;
        QTest::newRow("no number") << QByteArray(R"({"v":"three"})") << 0;
        QTest::newRow("missing") << QByteArray(R"({})") << 0;
        // A number beyond the range of int counts as 0 instead of being converted, which would be
        // undefined behaviour in C++.
        QTest::newRow("huge") << QByteArray(R"({"v":1e300})") << 0;
    }
    void visitorCounts()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, count);
        const kjson::Value value = *kjson::parse(json);
        kjson::Object item;
        // For the "missing" row the key is left out altogether, so that row tests an absent field
        // and not a null one.
        if (const kjson::Value *v = kjson::at(value, "v"))
            item["visitor_count"] = *v;
        QCOMPARE(CalendarPageItem::fromJson(item).visitorCount, count);
    }

    void itemsKeepTheDaysOrderAndTheFilters()
    {
        // The string among the items and the day with an unreadable date must both be skipped
        // without losing their neighbours: Visit, after the string, is still listed, while Lost
        // never is.
        const kjson::Object page = object(R"({"days":[
            {"date":"2024-05-01","items":[
                {"type":"event","event_type":"meeting","id":1,"title":"Meeting"},
                {"type":"task","id":2,"title":"Task"},
                {"type":"event","id":3,"title":"Closed","closed":true},
                "no map",
                {"type":"visit","id":4,"title":"Visit"}]},
            {"date":"not a date","items":[{"type":"event","id":5,"title":"Lost"}]},
            {"date":"2024-05-02","items":[{"type":"ticket","id":6,"title":"Ticket"}]}]})");
        const auto titles = [&page](const KCalFilters &filters) {
            QStringList out;
            for (const KCalItem &item : kcalpage::items(CalendarPage::fromJson(page), filters))
                out << item.title;
            return out;
        };
        // Default filters hide the task group and closed items, which removes Task and Closed.
        QCOMPARE(titles(KCalFilters{}), (QStringList{"Meeting", "Visit", "Ticket"}));
        KCalFilters all;
        all.hidden.clear();
        all.hideClosed = false;
        QCOMPARE(titles(all), (QStringList{"Meeting", "Task", "Closed", "Visit", "Ticket"}));
        // Starts from the defaults, so tasks and closed items stay hidden as well. Ticket
        // disappears because tickets belong to the "demand" group.
        KCalFilters noMeetings;
        noMeetings.setHidden(QStringLiteral("meeting"), true);
        noMeetings.setHidden(QStringLiteral("demand"), true);
        QCOMPARE(titles(noMeetings), (QStringList{"Visit"}));
    }

    void dayMarks()
    {
        const kjson::Object page = object(R"({"days":[
            {"date":"2024-05-03","holiday":{"name":"Day mark","color":"green"}},
            {"date":"2024-05-04","holiday":{"name":"Company","is_holiday":false}},
            {"date":"2024-05-05","holiday":"no map"}],
            "year":{"holidays":{"2024-05-03":{"name":"Constitution Day"},"2024-05-06":"no map"},
                    "counts":{"2024-05-01":4.9,"2024-05-02":null}}})");
        const CalendarPage read = CalendarPage::fromJson(page);
        const QHash<QString, KCalDayMark> marks = kcalpage::marks(read);
        // Only two dates are left: the entries for 5 and 6 May are strings instead of objects and
        // give no mark.
        QCOMPARE(marks.size(), 2);
        // Both the day list and the year map name 3 May, and the year entry wins. Its mark is red
        // and not the day's green, and counts as a holiday because is_holiday is absent.
        QCOMPARE(marks.value("2024-05-03").name, QStringLiteral("Constitution Day"));
        QVERIFY(marks.value("2024-05-03").holiday);
        QCOMPARE(marks.value("2024-05-03").color, QColor(0xDC, 0x26, 0x26));
        QCOMPARE(marks.value("2024-05-04").name, QStringLiteral("Company"));
        QVERIFY(!marks.value("2024-05-04").holiday);
        const QHash<QString, int> counts = read.yearCounts;
        QCOMPARE(counts.value("2024-05-01"), 4);
        // The fallback of -1 tells a stored 0 from a missing key: a null count must be kept as 0.
        QCOMPARE(counts.value("2024-05-02", -1), 0);
    }

    void pagingMovesByCalendarPeriods_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QString>("expected");
        QTest::newRow("week next") << "week"
                                   << "2024-05-01" << 1 << "2024-05-08";
        // Month paging lands on the first of the month, so 15 January goes back to 1 December of
        // the year before.
        QTest::newRow("month back over the year") << "month"
                                                  << "2024-01-15" << -1 << "2023-12-01";
        // The list view pages by one day, like "today".
        QTest::newRow("list next") << "list"
                                   << "2024-12-31" << 1 << "2025-01-01";
        // Year paging keeps the month but goes to its first day, so 29 February needs no
        // counterpart in 2025.
        QTest::newRow("year from a leap day") << "year"
                                              << "2024-02-29" << 1 << "2025-02-01";
        // 27 October 2024 has 25 hours in Lisbon. Adding 24 hours to its midnight would give 23:00
        // on the same date, and the page would not move.
        QTest::newRow("day over the long night") << "today"
                                                 << "2024-10-27" << 1 << "2024-10-28";
        // 31 March 2024 has 23 hours, so going back 24 hours from midnight on 1 April would end at
        // 23:00 on 30 March and skip a day.
        QTest::newRow("day back over the short night") << "today"
                                                       << "2024-04-01" << -1 << "2024-03-31";
        QTest::newRow("week over the long night") << "week"
                                                  << "2024-10-23" << 1 << "2024-10-30";
        QTest::newRow("date-time focus") << "today"
                                         << "2024-10-27T23:30:00" << 1 << "2024-10-28";
        QTest::newRow("another view text pages by month") << "agenda"
                                                          << "2024-05-20" << 1 << "2024-06-01";
    }
    void pagingMovesByCalendarPeriods()
    {
        QFETCH(QString, view);
        QFETCH(QString, focus);
        QFETCH(int, delta);
        QFETCH(QString, expected);
        // The fallback is an invalid date-time, so the expected dates can come only from the focus
        // text.
        const QDateTime anchor = kcalpage::anchorOf(focus, QDateTime());
        QCOMPARE(kcalpage::shiftedFocus(kcalpage::viewOf(view), anchor, delta), expected);
    }

    void anAnchorWithoutFocusIsNow()
    {
        const QDateTime now(QDate(2024, 7, 9), QTime(10, 0));
        QCOMPARE(kcalpage::anchorOf(QString(), now), now);
        QCOMPARE(kcalpage::anchorOf(QStringLiteral("garbage"), now), now);
        QCOMPARE(kcalpage::viewText(kcalpage::viewOf(QStringLiteral("today"))),
                 QStringLiteral("today"));
    }

    void storedFilters_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<bool>("hideClosed");
        QTest::addColumn<QString>("people");
        QTest::addColumn<int>("active");
        // Columns from "hidden" on are the state after loading. The active count is how far that
        // state is from the defaults, so the defaults themselves count 0.
        QTest::newRow("nothing stored")
            << false << QStringList() << QStringList{"task"} << true << "" << 0;
        // A stored empty list is a choice and not the same as nothing stored: no group is hidden
        // and closed items show. Both differ from the defaults, hence 2.
        QTest::newRow("empty list") << true << QStringList() << QStringList() << false << "" << 2;
        // Ids that are zero, negative or not numbers are dropped, while a repeated 12 is kept and
        // counted twice. The hidden tasks and closed items match the defaults and add nothing.
        QTest::newRow("people") << true << QStringList{"h:task", "closed", "p:12", "p:0",
                                                       "p:x",    "p:-4",   "p:12"}
                                << QStringList{"task"} << true << "12,12" << 2;
        QTest::newRow("tasks and meetings") << true << QStringList{"h:task", "h:meeting", "closed"}
                                            << QStringList{"task", "meeting"} << true << "" << 1;
        // Unknown entries such as "other" are ignored. The one active difference is that tasks are
        // no longer hidden.
        QTest::newRow("closed alone")
            << true << QStringList{"closed", "other"} << QStringList() << true << "" << 1;
    }
    void storedFilters()
    {
        QFETCH(bool, stored);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, hidden);
        QFETCH(bool, hideClosed);
        QFETCH(QString, people);
        QFETCH(int, active);
        QTemporaryDir dir;
        // Set up before KPrefs is used, anew for each row, so that "nothing stored" does not meet
        // another row's list. Declared after dir, it is destroyed before the directory is removed.
        const std::unique_ptr<KServices> root = KServices::forTests(dir.path());
        if (stored)
            KPrefs::instance().setStringList(QString::fromLatin1(KCalFilters::kPrefsKey), entries);
        const KCalFilters filters = KCalFilters::load();
        QCOMPARE(filters.hidden, hidden);
        QCOMPARE(filters.hideClosed, hideClosed);
        QCOMPARE(filters.peopleQuery(), people);
        QCOMPARE(filters.activeCount(), active);
        // Saving writes the groups, "closed", then the people.
        filters.save();
        QCOMPARE(KCalFilters::load(), filters);
    }

    void storedTextThatIsNoListReadsAsTheDefaults()
    {
        QTemporaryDir dir;
        const std::unique_ptr<KServices> root = KServices::forTests(dir.path());
        // A plain string under the list's key is not read as a list with one entry; otherwise
        // person 12 would be loaded here.
        KPrefs::instance().setString(QString::fromLatin1(KCalFilters::kPrefsKey),
                                     QStringLiteral("p:12"));
        QCOMPARE(KCalFilters::load(), KCalFilters{});
        KCalFilters chosen;
        chosen.setHidden(QStringLiteral("meeting"), true);
        // Deliberately not in ascending order: saving must keep the people in the order chosen.
        chosen.people = {15, 12};
        chosen.save();
        QCOMPARE(
            KPrefs::instance().getStringList(QString::fromLatin1(KCalFilters::kPrefsKey)).value(),
            (QStringList{"h:task", "h:meeting", "closed", "p:15", "p:12"}));
    }

    void groupsOfItems_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("group");
        // event_type decides the group only for some types, here "event" and "external". Demands
        // and shifts further down carry "meeting" too and keep their own group.
        QTest::newRow("event typed meeting")
            << QByteArray(R"({"type":"event","event_type":"meeting"})") << "meeting";
        QTest::newRow("external visit")
            << QByteArray(R"({"type":"external","event_type":"visit"})") << "visit";
        QTest::newRow("visit") << QByteArray(R"({"type":"visit"})") << "visit";
        QTest::newRow("ticket") << QByteArray(R"({"type":"ticket"})") << "demand";
        QTest::newRow("demand") << QByteArray(R"({"type":"demand","event_type":"meeting"})")
                                << "demand";
        QTest::newRow("task kind") << QByteArray(R"({"type":"task_deadline"})") << "task";
        // Types without a group of their own, and items without a type, fall into "event".
        QTest::newRow("absence") << QByteArray(R"({"type":"absence"})") << "event";
        QTest::newRow("empty") << QByteArray(R"({})") << "event";
        QTest::newRow("unknown with meeting")
            << QByteArray(R"({"type":"shift","event_type":"meeting"})") << "event";
    }
    void groupsOfItems()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, group);
        QCOMPARE(CalendarPageItem::fromJson(kjson::parse(json)->as_object()).group(), group);
    }

    void texts()
    {
        // A language without its own text falls back to English.
        QCOMPARE(kCalFilterText("zh", "filters"), QStringLiteral("Filters"));
        QCOMPARE(kCalFilterText("jp", "filters"), QStringLiteral("絞り込み"));
        QCOMPARE(kCalFilterText("pt", "selected"), QStringLiteral("{n} selecionada(s)"));
        QCOMPARE(kCalFilterText("tl", "apply"), QStringLiteral("Ipakita"));
        // The two lookups treat an unknown key differently: kCalFilterText returns the key itself,
        // kCalendarText an empty string.
        QCOMPARE(kCalFilterText("pt", "no_such_key"), QStringLiteral("no_such_key"));
        QCOMPARE(kCalendarText("jp", "rooms"), QStringLiteral("部屋・設備の空き状況"));
        QCOMPARE(kCalendarText("vi", "members"), QStringLiteral("Member availability"));
        QCOMPARE(kCalendarText("pt", "no_such_key"), QString());
    }
};

// Generates main(). The moc output is included below because the Q_OBJECT class is declared in a
// .cpp file and not in a header.
QTEST_MAIN(TstCalendarPage)
#include "tst_calendar_page.moc"
