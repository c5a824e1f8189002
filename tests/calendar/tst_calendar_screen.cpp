/*
 * Runs the calendar screen and its filter sheet against a loopback HTTP server and checks what
 * they send, show, store and open. A test of the screen first registers an answer for the page's
 * path and then opens the screen, because opening it already sends a load. Answers are mostly
 * built from the focus in the request, so the recorded queries and the focus the screen reports
 * can be checked against each other. Tests then press controls or call the screen, wait for a
 * condition and compare the number of requests. Tests of the sheet alone build it on the stack
 * from a people filter, with no screen behind it.
 */
#include "local_day.h"
#include "screen_test_env.h"

#include "core/prefs.h"
#include "kits/calendar/calendar.h"
#include "screens/calendar/calendar_event_create_screen.h"
#include "screens/calendar/calendar_page.h"
#include "screens/calendar/calendar_screen.h"
#include "screens/calendar/event_sheet.h"
#include "screens/calendar/filter_sheet.h"
#include "ui/kit/action_button.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/search_field.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QTest>

namespace {

using Held = QList<std::shared_ptr<KLocalHttpExchange>>;

// Answers are registered under this path and queries() reads the requests recorded for it, so a
// request to another path does not change the counts the tests compare.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/calendar_page.php");

// A people filter: the user 7, Portuguese labels, people 7, 12 and 15 and the "Ops" team.
const char kPeople[] =
    "{\"me\":7,\"labels\":{\"heading\":\"Agenda de quem\",\"all\":\"Todos\",\"me\":\"Só eu\","
    "\"choose\":\"Escolher\",\"search\":\"Buscar\",\"none\":\"Ninguém\",\"apply\":\"Aplicar\"},"
    "\"options\":[{\"id\":7,\"name\":\"Ana\",\"department\":\"Office\"},"
    "{\"id\":12,\"name\":\"Bo\",\"department\":\"Ops\"},"
    "{\"id\":15,\"name\":\"Cy\",\"department\":\"Ops\",\"alias\":\"cyops\"},"
    "{\"id\":16,\"name\":\"Di\",\"department\":\"Sales\",\"alias\":\"ops-lead\"},\"no map\"]}";

// The page of a focus day: a meeting, a visit, a task and a ticket on that day, the tools.
QByteArray pageFor(const QString &focus, const char *extra = "")
{
    // A page needs a date for its one day even when no focus was asked; the fixed day stands there
    // then. left(10) keeps just the "YYYY-MM-DD" part of a longer focus.
    const QString day = focus.isEmpty() ? QStringLiteral("2024-05-01") : focus.left(10);
    // The four items differ on purpose in how they open: a sheet for the event, a web address for
    // the visit, and a screen by number for the task and the ticket. The ticket's number is
    // written 7.0, so that itemsOpenByTheirRoute() can check that it arrives as the integer 7.
    QByteArray items =
        "[{\"type\":\"event\",\"event_type\":\"meeting\",\"id\":1,\"title\":\"Planning\",\"route\":"
        "\"event\","
        "\"explicit_time\":true,\"time\":\"9:00\",\"type_label\":\"Meeting\",\"location\":\"Room "
        "A\","
        "\"description\":\"Plans\"},"
        "{\"type\":\"visit\",\"id\":2,\"title\":\"Visit\",\"route\":\"web\","
        "\"web_url\":\"https://acme.brisel.test/modules/visits/2\"},"
        "{\"type\":\"task\",\"id\":3,\"title\":\"Task\",\"route\":\"task\",\"route_id\":42},"
        "{\"type\":\"ticket\",\"id\":4,\"title\":\"Ticket\",\"route\":\"ticket\",\"route_id\":7.0}"
        "]";
    QByteArray page = "{\"days\":[{\"date\":\"" + day.toUtf8() + "\",\"items\":" + items + "}],";
    // Without a focus the key is left out instead of being sent empty;
    // anAnswerWithoutFocusDropsIt() depends on that.
    if (!focus.isEmpty())
        page += "\"focus\":\"" + focus.toUtf8() + "\",";
    // `extra` is pasted in right before the closing brace, so it must be empty or start with a
    // comma, as in ,"form":{...}. Without the comma the page would not be valid JSON.
    page += "\"can_create\":true,\"people_filter\":" + QByteArray(kPeople) +
            ",\"tools\":[{\"key\":\"availability\",\"label\":\"Who is free\"},"
            "{\"key\":\"poll\",\"label\":\"Poll\",\"web_url\":\"https://acme.brisel.test/modules/"
            "calendar/schedule_poll?poll=5\"}]" +
            QByteArray(extra) + "}";
    return page;
}

// Reads the items handed to the body, that is, after the filters have been applied. With the
// default filters the "Task" item of pageFor() is therefore absent, although the server sent it.
QStringList titles(CalendarScreen *screen)
{
    QStringList out;
    for (const KCalItem &item : screen->body()->inputs().items)
        out << item.title;
    return out;
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data supplies rows. init() and cleanup() run around each row too, so rows share no environment.
class TstCalendarScreen : public QObject {
    Q_OBJECT
private:
    // Holds the window, the navigator, the overlays and the server of the running test. Pointers
    // to screens and sheets taken from it must not be used after it is reset.
    std::unique_ptr<KScreenTestEnv> m_env;

    // Answers every page with the asked focus (none when the query has none).
    void serveEcho()
    {
        // The responder runs again for each request, so a reload with another focus gets a page
        // for that focus, and the screen's focus() follows what it asked.
        m_env->server->on("GET", kPath, [](const KLocalHttpRequest &request) {
            return KScript::json(200, pageFor(request.queryValue("focus")));
        });
    }
    // Returns once the first load has ended either way. The result of the wait is not checked
    // here, so a caller that needs a page has to test page() or something that depends on it. The
    // answer for kPath must be registered before the call.
    CalendarScreen *open()
    {
        auto *screen = new CalendarScreen;
        m_env->navigator->push(screen);
        kWaitFor([screen] { return screen->page().has_value() || screen->showsFailure(); });
        return screen;
    }
    [[nodiscard]] QStringList queries() const
    {
        QStringList out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            out << KScreenTestEnv::ownQuery(request);
        return out;
    }
    // Needs at least one recorded request, because the result of lastTo() is dereferenced without
    // a check.
    [[nodiscard]] QString lastFocus() const
    {
        return m_env->server->lastTo(kPath)->queryValue("focus");
    }
    // The sheet is looked up in the window, not below the screen, and it may appear only after
    // events have run; hence the wait around the search. If it does not come in time the result is
    // null.
    KCalFilterSheet *openSheet(CalendarScreen *screen)
    {
        screen->findChild<KCalFilterButton *>("cal-open-filters")->click();
        KCalFilterSheet *sheet = nullptr;
        kWaitFor([&] {
            return (sheet = m_env->window->findChild<KCalFilterSheet *>("cal-filter-sheet"));
        });
        return sheet;
    }
    // Gives null when the sheet has no such button, which aSheetWithoutPeopleOrMe() uses to check
    // that a pill is missing.
    KChipButton *pill(KCalFilterSheet *sheet, const char *key)
    {
        return sheet->findChild<KChipButton *>(QString::fromLatin1(key));
    }
    // The people are rows of an item view and not widgets of their own, so the click is sent to
    // the viewport at the middle of the row's rectangle. A failed QVERIFY leaves just this helper;
    // the calling test goes on, already marked as failed.
    void clickPerson(KCalFilterSheet *sheet, const QString &key)
    {
        KCalPeopleList *list = sheet->peopleList();
        const QModelIndex index = list->indexOfKey(key);
        QVERIFY(index.isValid());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    }
    int badge(CalendarScreen *screen)
    {
        return screen->findChild<KCalFilterButton *>("cal-open-filters")->count();
    }

private Q_SLOTS:
    void init() { m_env = std::make_unique<KScreenTestEnv>(); }
    void cleanup() { m_env.reset(); }

    void theFirstLoadFollowsTheStoredFilters_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("people");
        QTest::addColumn<int>("badge");
        QTest::newRow("nothing stored") << false << QStringList() << "" << 0;
        // A stored empty list differs from nothing stored. The defaults hide tasks and finished
        // items; an empty list hides neither, which makes two departures from the defaults and a
        // badge of 2.
        QTest::newRow("an empty list") << true << QStringList() << "" << 2;
        // "h:task" and "closed" are the defaults and add nothing to the badge. Of the people, 0,
        // "x" and -4 are dropped as no valid numbers, while 12 stays in both places: the query
        // says "12,12" and the badge 2.
        QTest::newRow("people") << true << QStringList{"h:task", "closed", "p:12", "p:0",
                                                       "p:x",    "p:-4",   "p:12"}
                                << "12,12" << 2;
    }
    void theFirstLoadFollowsTheStoredFilters()
    {
        QFETCH(bool, stored);
        QFETCH(QStringList, entries);
        QFETCH(QString, people);
        QFETCH(int, badge);
        // The list has to be stored before the screen opens, since the very first query already
        // carries the stored people.
        if (stored)
            KPrefs::instance().setStringList(QString::fromLatin1(KCalFilters::kPrefsKey), entries);
        serveEcho();
        // The day is read before the load starts because midnight may pass while it runs.
        // kOfToday() gets this starting day together with the focus that was really sent.
        const QDate since = QDate::currentDate();
        CalendarScreen *screen = open();
        QVERIFY(screen->page());
        const QString today = kOfToday(since, lastFocus(),
                                       [](const QDate &day) { return day.toString(Qt::ISODate); });
        // Comparing the whole list also proves that opening sent exactly one request. The screen
        // starts in the week view, and `people` is sent even when it is empty.
        QCOMPARE(queries(), QStringList{"lite=1&view=week&focus=" + today + "&people=" + people});
        // The fetched value `badge` hides the method of the same name, so the method is reached
        // through `this`.
        QCOMPARE(this->badge(screen), badge);
        QCOMPARE(screen->loadsInFlight(), 0);
        // The toolbar places the host's controls anew each time: none lies over another.
        kDrainEvents();
        // Just the direct children are compared: a control nested in another one lies inside its
        // parent by nature and would be reported as an overlap.
        const QList<QWidget *> controls =
            screen->toolbar()->navigationGroup()->findChildren<QWidget *>(
                QString(), Qt::FindDirectChildrenOnly);
        // Keeps the loops below from passing on an empty or nearly empty group, where there would
        // be no pair to compare.
        QVERIFY(controls.size() >= 5);
        for (QWidget *a : controls)
            for (QWidget *b : controls)
                if (a != b && a->isVisible() && b->isVisible())
                    QVERIFY2(!a->geometry().intersects(b->geometry()),
                             qPrintable(a->objectName() + " over " + b->objectName()));
    }

    void previousAndNextPageByPeriods_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("next");
        QTest::addColumn<QString>("expected");
        // A week moves by seven days and keeps the weekday: Wednesday 1 May goes to Wednesday 8
        // May.
        QTest::newRow("week") << int(KCalView::Week) << "2024-05-01" << true << "2024-05-08";
        // A month lands on the first of its neighbour, here also across the turn of the year: from
        // 15 January 2024 back to 1 December 2023.
        QTest::newRow("month") << int(KCalView::Month) << "2024-01-15" << false << "2023-12-01";
        // A year keeps the month but goes to its first day. Starting from 29 February shows why
        // that matters: 2025 has no such day, and the expected focus is 2025-02-01.
        QTest::newRow("year") << int(KCalView::Year) << "2024-02-29" << true << "2025-02-01";
    }
    void previousAndNextPageByPeriods()
    {
        QFETCH(int, view);
        QFETCH(QString, focus);
        QFETCH(bool, next);
        QFETCH(QString, expected);
        serveEcho();
        CalendarScreen *screen = open();
        screen->setKView(KCalView(view), QDate::fromString(focus, Qt::ISODate));
        // Waits until the chosen focus is in place and no load is left, so that the click starts
        // from that date and the last request is the one the click caused.
        QVERIFY(kWaitFor([&] { return screen->focus() == focus && screen->loadsInFlight() == 0; }));
        QAbstractButton *button =
            next ? screen->toolbar()->nextButton() : screen->toolbar()->prevButton();
        button->click();
        QVERIFY(kWaitFor([&] { return lastFocus() == expected; }));
        QCOMPARE(m_env->server->lastTo(kPath)->queryValue("view"),
                 kcalpage::viewText(KCalView(view)));
        // The server sees the request before the screen has its answer, so the request and the
        // focus taken from the answer are waited for separately.
        QVERIFY(kWaitFor([&] { return screen->focus() == expected; }));
    }

    void anAnswerWithoutFocusDropsIt()
    {
        m_env->server->on("GET", kPath, KScript::json(200, pageFor(QString())));
        CalendarScreen *screen = open();
        // The first request did send today's focus, but the answer names none, and the answer
        // wins: the screen's focus becomes empty.
        QCOMPARE(screen->focus(), QString());
        screen->setKView(KCalView::Month);
        QVERIFY(kWaitFor([&] { return queries().size() == 2; }));
        // With an empty focus the parameter is left out altogether, not sent as "focus=".
        QCOMPARE(queries().last(), QStringLiteral("lite=1&view=month&people="));
        // Paging starts from today.
        const QDate since = QDate::currentDate();
        screen->toolbar()->nextButton()->click();
        QVERIFY(kWaitFor([&] { return queries().size() == 3; }));
        const QString paged = lastFocus();
        // The month view pages to the first of the next month, counted from today as there is no
        // focus: on 17 May 2024 the expected value would be 2024-06-01.
        QCOMPARE(paged, kOfToday(since, paged, [](const QDate &day) {
                     return QDate(day.year(), day.month(), 1).addMonths(1).toString(Qt::ISODate);
                 }));
    }

    // Groups are filtered on the client. Hiding one changes the shown items, the badge and the
    // stored list, but sends no request, unlike a change of people.
    void hidingAGroupActsOnTheShownPage()
    {
        serveEcho();
        CalendarScreen *screen = open();
        QCOMPARE(titles(screen), (QStringList{"Planning", "Visit", "Ticket"}));
        QCOMPARE(badge(screen), 0);
        KCalFilterSheet *sheet = openSheet(screen);
        pill(sheet, "cal-cat-meeting")->click();
        QVERIFY(!kcalPillChosen(pill(sheet, "cal-cat-meeting")));
        sheet->applyButton()->click();
        QVERIFY(kWaitFor([&] { return badge(screen) == 1; }));
        // Lets events that are still queued run before the requests are counted; a reload started
        // late would otherwise slip past the check.
        kDrainEvents();
        QCOMPARE(queries().size(), 1);
        QCOMPARE(titles(screen), (QStringList{"Visit", "Ticket"}));
        // The stored list holds the whole state and not just the change: the group hidden by
        // default, the one hidden now, and the switch for finished items.
        QCOMPARE(
            KPrefs::instance().getStringList(QString::fromLatin1(KCalFilters::kPrefsKey)).value(),
            (QStringList{"h:task", "h:meeting", "closed"}));
    }

    void choosingPeopleReloadsForThem()
    {
        // The first environment has to be gone before the next one is built. Assigning directly
        // would construct the new one while the old one still exists, because the right-hand side
        // is evaluated first.
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList(), "pt");
        serveEcho();
        CalendarScreen *screen = open();
        KCalFilterSheet *sheet = openSheet(screen);
        // The list of people is used after this pill has switched the sheet to picking; the clicks
        // on rows below depend on it.
        pill(sheet, "cal-people-choose")->click();
        QVERIFY(sheet->isPicking());
        clickPerson(sheet, QStringLiteral("cal-person-12"));
        clickPerson(sheet, QStringLiteral("cal-person-15"));
        // The button counts the people chosen so far, before anything is applied: two rows
        // clicked, two in the text.
        QCOMPARE(sheet->applyText(), QStringLiteral("Aplicar · 2 selecionada(s)"));
        QCOMPARE(sheet->applyButton()->action().label, sheet->applyText());
        sheet->applyButton()->click();
        // People are part of the query, so applying them loads the page again with both numbers in
        // the order they were clicked.
        QVERIFY(kWaitFor([&] { return queries().size() == 2; }));
        QVERIFY(queries().last().endsWith(u"&people=12,15"));
        QCOMPARE(badge(screen), 2);
    }

    // Choices in the sheet are a draft until the apply button is pressed. Closing the sheet
    // through the scrim must leave the filters, the badge, the requests and the stored list as
    // they were.
    void aClickBesideTheSheetChangesNothing()
    {
        serveEcho();
        CalendarScreen *screen = open();
        KCalFilterSheet *sheet = openSheet(screen);
        pill(sheet, "cal-cat-meeting")->click();
        pill(sheet, "cal-people-me")->click();
        QWidget *scrim = m_env->window->findChild<QWidget *>("cal-filter-scrim");
        QVERIFY(scrim);
        QTest::mouseClick(scrim, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 0; }));
        kDrainEvents();
        QCOMPARE(screen->filters(), KCalFilters{});
        QCOMPARE(badge(screen), 0);
        QCOMPARE(queries().size(), 1);
        // Checks that the key is absent, which is stronger than finding the defaults in it: a
        // stored list, even one equal to the defaults, would mean that closing had saved
        // something.
        QVERIFY(!KPrefs::instance().contains(QString::fromLatin1(KCalFilters::kPrefsKey)));
    }

    // The "me" pill stands for the user alone. Once somebody else is chosen as well, as in 7 and
    // 12, the choice counts as a picked list.
    void peoplePillsFollowTheChoice_data()
    {
        QTest::addColumn<QList<qint64>>("people");
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("everybody") << QList<qint64>() << QStringList{"cal-people-all"};
        QTest::newRow("me") << QList<qint64>{7} << QStringList{"cal-people-me"};
        QTest::newRow("me and another") << QList<qint64>{7, 12} << QStringList{"cal-people-choose"};
        QTest::newRow("another") << QList<qint64>{12} << QStringList{"cal-people-choose"};
    }
    void peoplePillsFollowTheChoice()
    {
        QFETCH(QList<qint64>, people);
        QFETCH(QStringList, selected);
        KCalFilters filters;
        filters.people = people;
        KCalFilterSheet sheet(QStringLiteral("en"), filters,
                              CalendarPeopleFilter::fromJson(kjson::parse(kPeople)->as_object()),
                              {});
        // Collecting the chosen pills in a list, instead of testing the expected one, also shows
        // that no second pill is chosen at the same time.
        QStringList shown;
        for (const char *key : {"cal-people-all", "cal-people-me", "cal-people-choose"})
            if (kcalPillChosen(pill(&sheet, key)))
                shown << QString::fromLatin1(key);
        QCOMPARE(shown, selected);
    }

    // Covers two lesser filters. With no people filter at all the sheet has neither pills nor list
    // and falls back to its own "Apply"; with a filter whose `me` is 0 just the "me" pill is
    // missing.
    void aSheetWithoutPeopleOrMe()
    {
        KCalFilterSheet none(QStringLiteral("en"), KCalFilters{}, std::nullopt, {});
        QVERIFY(!pill(&none, "cal-people-all"));
        QVERIFY(!none.peopleList());
        QCOMPARE(none.applyText(), QStringLiteral("Apply"));
        kjson::Object noMe = kjson::parse(kPeople)->as_object();
        noMe["me"] = 0;
        KCalFilterSheet sheet(QStringLiteral("en"), KCalFilters{},
                              CalendarPeopleFilter::fromJson(noMe), {});
        QVERIFY(pill(&sheet, "cal-people-all"));
        QVERIFY(pill(&sheet, "cal-people-choose"));
        QVERIFY(!pill(&sheet, "cal-people-me"));
    }

    void searchingPeople_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("keys");
        // The search ignores case and looks at more than the name. "OPS" finds 12 and 15 by their
        // department, and 16, who is in Sales, by the alias "ops-lead".
        QTest::newRow("department")
            << "OPS" << QStringList{"cal-person-12", "cal-person-15", "cal-person-16"};
        QTest::newRow("alias") << "cyops" << QStringList{"cal-person-15"};
        // Blanks count as no search, so the four people are listed. The fifth option in kPeople is
        // a plain string and yields no row.
        QTest::newRow("blanks") << "   "
                                << QStringList{"cal-person-7", "cal-person-12", "cal-person-15",
                                               "cal-person-16"};
        QTest::newRow("nothing") << "zzz" << QStringList();
    }
    void searchingPeople()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, keys);
        KCalFilterSheet sheet(QStringLiteral("en"), KCalFilters{},
                              CalendarPeopleFilter::fromJson(kjson::parse(kPeople)->as_object()),
                              {});
        sheet.togglePicking();
        auto *search = sheet.findChild<KSearchField *>("cal-people-search");
        search->setText(query);
        // The signal is sent by hand so that the search runs right here, whether or not setText()
        // sends it, and the rows can be read without waiting.
        Q_EMIT search->changed(query);
        QStringList shown;
        for (int row = 0; row < sheet.peopleModel()->rowCount(); ++row)
            shown << sheet.peopleModel()->index(row).data(KCalPeopleModel::KeyRole).toString();
        QCOMPARE(shown, keys);
        // The sheet itself is not shown in this test, so isVisible() would be false in each row.
        // isVisibleTo() tells whether the label would show if the sheet did.
        QCOMPARE(sheet.findChild<QLabel *>("cal-people-none")->isVisibleTo(&sheet), keys.isEmpty());
    }

    // The cap applies to the result, whatever the search: no query, "person", which matches the
    // 200 names, and blanks end at the same number of rows.
    void atMostEightyPeopleAreListed()
    {
        kjson::Object people = kjson::parse(kPeople)->as_object();
        kjson::Array options;
        for (int id = 1; id <= 200; ++id) {
            kjson::Object option;
            option["id"] = id;
            option["name"] = kjson::jstr(QStringLiteral("Person %1").arg(id));
            options.push_back(option);
        }
        people["options"] = options;
        KCalFilterSheet sheet(QStringLiteral("en"), KCalFilters{},
                              CalendarPeopleFilter::fromJson(people), {});
        sheet.togglePicking();
        for (const QString &query : {QString(), QStringLiteral("person"), QStringLiteral("  ")}) {
            sheet.setSearch(query);
            QCOMPARE(sheet.peopleModel()->rowCount(), KCalPeopleModel::kMaxRows);
            // The list is as tall as its rows together, so its height has to follow the capped
            // number of rows and not the 200 people offered.
            QCOMPARE(sheet.peopleList()->height(),
                     KCalPeopleModel::kMaxRows * KCalPeopleDelegate::kRowHeight);
        }
    }

    void aChosenPersonNotOfferedCanBeRemoved()
    {
        KCalFilters filters;
        // 12 is among the options and has a name; 99 is not, so its chip can show just the number.
        // It still needs a chip, since no row in the list could take it away.
        filters.people = {99, 12};
        KCalFilterSheet sheet(QStringLiteral("en"), filters,
                              CalendarPeopleFilter::fromJson(kjson::parse(kPeople)->as_object()),
                              {});
        auto *chip = sheet.findChild<KChipButton *>("cal-chosen-99");
        QVERIFY(chip);
        QCOMPARE(chip->chipText(), QStringLiteral("#99"));
        QCOMPARE(sheet.findChild<KChipButton *>("cal-chosen-12")->chipText(), QStringLiteral("Bo"));
        chip->click();
        QCOMPARE(sheet.filters().people, QList<qint64>{12});
        // Every group may be hidden; the switch shows finished items.
        for (const QString &group : KCalFilters::groups())
            sheet.setGroupShown(group, false);
        // The filter hides finished items by default, so a single click on the box turns that off.
        // Hiding the groups above leaves five entries even though tasks were hidden from the
        // start: none is entered twice.
        sheet.findChild<QCheckBox *>("cal-hide-closed")->click();
        QCOMPARE(sheet.filters().hidden.size(), 5);
        QVERIFY(!sheet.filters().hideClosed);
    }

    void itemsOpenByTheirRoute()
    {
        // From here on the screens opened are read from `made`, with their class name and the
        // values passed to them.
        m_env->recordScreens();
        serveEcho();
        CalendarScreen *screen = open();
        // Finds an item by title among those shown and returns its raw map, the form openItem()
        // takes. A title that is not shown gives an empty map.
        const auto item = [screen](const char *title) {
            for (const KCalItem &shown : screen->body()->inputs().items)
                if (shown.title == QLatin1String(title))
                    return shown.raw;
            return kjson::Object();
        };
        screen->openItem(item("Planning"));
        QVERIFY(kWaitFor(
            [&] { return m_env->window->findChild<KCalEventSheet *>("cal-event-sheet"); }));
        QCOMPARE(m_env->window->findChild<QLabel *>("cal-event-title")->text(),
                 QStringLiteral("Planning"));
        // The title comes from the server. As plain text, markup in it is displayed as written and
        // not interpreted.
        QCOMPARE(m_env->window->findChild<QLabel *>("cal-event-title")->textFormat(),
                 Qt::PlainText);
        m_env->overlays()->dismissTop();
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 0; }));

        screen->openItem(item("Ticket"));
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 1; }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("TicketDetailScreen"));
        QCOMPARE(kjson::serialize(m_env->made.last().values),
                 QByteArray(R"({"ticket":7,"focusStage":"","material":0})"));
        // Neither the event's sheet nor opening the ticket has loaded the page again; the reload
        // comes on returning from the ticket's screen.
        QCOMPARE(queries().size(), 1);
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return queries().size() == 2; }));

        // The task is built by hand because the default filters hide tasks: item("Task") would
        // find nothing and return an empty map.
        kjson::Object task;
        task["type"] = "task";
        task["route"] = "task";
        task["route_id"] = 42;
        screen->openItem(task);
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 2; }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("TaskDetailScreen"));
        QCOMPARE(kjson::integer(m_env->made.last().values, "id"), 42);
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return queries().size() == 3; }));
        kDrainEvents();
        // One load for the opening and one for each of the two returns. The events are drained
        // first so that a doubled reload would show.
        QCOMPARE(queries().size(), 3);
    }

    void aToolClosesTheSheetAndAPickedSlotCreates()
    {
        m_env->recordScreens();
        serveEcho();
        CalendarScreen *screen = open();
        KCalFilterSheet *sheet = openSheet(screen);
        pill(sheet, "cal-tool-availability")->click();
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 1; }));
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 0; }));
        QCOMPARE(m_env->made.first().className, QStringLiteral("CalendarAvailabilityScreen"));
        // The availability screen receives the focus the calendar has now, so both start on the
        // same day.
        QCOMPARE(kjson::str(m_env->made.first().values, "focus"), screen->focus());

        // The screen is closed with a slot as its result. The calendar passes it on to the
        // new-event form, where the key "rb_label" becomes "rbLabel".
        m_env->navigator->pop(QVariantMap{{"start", "2024-05-06T09:00"},
                                          {"end", "2024-05-06T10:30"},
                                          {"rb", "room:12"},
                                          {"rb_label", "Sala A"}});
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 2; }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("CalendarEventCreateScreen"));
        const kjson::Object &values = m_env->made.last().values;
        QCOMPARE(kjson::str(values, "start"), QStringLiteral("2024-05-06T09:00"));
        QCOMPARE(kjson::str(values, "end"), QStringLiteral("2024-05-06T10:30"));
        QCOMPARE(kjson::str(values, "rb"), QStringLiteral("room:12"));
        QCOMPARE(kjson::str(values, "rbLabel"), QStringLiteral("Sala A"));
        // Saved: the calendar loads again.
        m_env->navigator->pop(true);
        QVERIFY(kWaitFor([&] { return queries().size() == 2; }));

        // The members button, closed without a slot: nothing more.
        screen->findChild<QAbstractButton *>("cal-open-members")->click();
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 3; }));
        // Closed without a result, there is no slot to create from and nothing saved, so neither a
        // screen nor a request may follow.
        m_env->navigator->pop();
        kDrainEvents();
        QCOMPARE(m_env->made.size(), 3);
        QCOMPARE(queries().size(), 2);
    }

    void theNewestLoadShows()
    {
        Held held;
        // Requests for the month are kept unanswered and the others are answered at once. That way
        // the later load ends before the earlier one, an order a normal server would give just by
        // chance.
        m_env->server->onRaw("GET", kPath, [&held](std::shared_ptr<KLocalHttpExchange> ex) {
            if (ex->request().queryValue("view") == u"month") {
                held.append(ex);
                return;
            }
            ex->respondJson(200, pageFor(ex->request().queryValue("focus")));
        });
        CalendarScreen *screen = open();
        screen->setKView(KCalView::Month);
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        screen->setKView(KCalView::List);
        // The list has been answered by now; the one load still counted is the held month.
        QVERIFY(kWaitFor([&] { return screen->loadsInFlight() == 1; }));
        QCOMPARE(screen->viewText(), QStringLiteral("list"));
        KAnswerCounter answers(kPath);
        // No request asked for this date, so if the late answer were taken over, the focus would
        // give it away.
        held.first()->respondJson(200, pageFor(QStringLiteral("1999-01-01")));
        QVERIFY(kWaitFor([&] { return answers.count() == 1; }));
        // An outdated answer is not shown but still has to end its load; otherwise the count would
        // stay at 1.
        QVERIFY(kWaitFor([&] { return screen->loadsInFlight() == 0; }));
        QVERIFY(screen->focus() != u"1999-01-01");
        QCOMPARE(screen->body()->inputs().view, KCalView::List);
    }

    void aRequestedViewSwitchesAndLoads()
    {
        serveEcho();
        CalendarScreen *screen = open();
        KCalRequestedView::instance().request(QStringLiteral("list"));
        QVERIFY(kWaitFor([&] { return queries().size() == 2; }));
        QVERIFY(queries().last().contains(u"view=list"));
        // A request for a view is used up when the screen takes it, so it cannot switch the view a
        // second time.
        QVERIFY(!KCalRequestedView::instance().value());
        QCOMPARE(screen->body()->inputs().view, KCalView::List);
        // Refreshing by hand works in the list and the year only.
        QVERIFY(screen->findChild<QAbstractButton *>("cal-refresh"));
        QTest::keyClick(screen, Qt::Key_F5);
        QVERIFY(kWaitFor([&] { return queries().size() == 3; }));
        KCalRequestedView::instance().request(QStringLiteral("agenda"));
        QVERIFY(kWaitFor([&] { return queries().size() == 4; }));
        QVERIFY(queries().last().contains(u"view=agenda"));
        // "agenda" goes to the server under its own name, but the body draws it as a month. The
        // refresh button and F5 therefore do nothing there.
        QCOMPARE(screen->body()->inputs().view, KCalView::Month);
        QVERIFY(!screen->findChild<QAbstractButton *>("cal-refresh"));
        QTest::keyClick(screen, Qt::Key_F5);
        kDrainEvents();
        QCOMPARE(queries().size(), 4);
    }

    // A screen reader finds a name on every control of the calendar it can press, in the list
    // and in the month.
    void everyControlReadsAName_data()
    {
        QTest::addColumn<QString>("view");
        QTest::newRow("list") << QStringLiteral("list");
        // Asking for "agenda" is what brings up the month, as aRequestedViewSwitchesAndLoads()
        // checks.
        QTest::newRow("month") << QStringLiteral("agenda");
    }
    void everyControlReadsAName()
    {
        QFETCH(QString, view);
        serveEcho();
        CalendarScreen *screen = open();
        KCalRequestedView::instance().request(view);
        QVERIFY(
            kWaitFor([&] { return queries().size() == 2 && !screen->loadCycle().isLoading(); }));
        kDrainEvents();
        const QStringList unnamed = kUnnamedControls(screen);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
        // An empty list of unnamed controls would also come from finding no controls at all; this
        // rules that out.
        QVERIFY(!kNamedControls(screen).isEmpty());
    }

    void theRouteOpensTheCalendarOnAView()
    {
        serveEcho();
        // The task is kept but not awaited; the test watches the window for the screen instead.
        QCoro::Task<QVariant> opening = KNav::instance().open(QStringLiteral("calendar:list"));
        CalendarScreen *screen = nullptr;
        QVERIFY(kWaitFor([&] { return (screen = m_env->window->findChild<CalendarScreen *>()); }));
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        // The view from the route is in the first query already, so no week is loaded before the
        // list.
        QVERIFY(queries().first().startsWith(u"lite=1&view=list&"));
        QCOMPARE(screen->body()->inputs().view, KCalView::List);
        QCOMPARE(m_env->window->findChild<KTitledPage *>()->title(), QStringLiteral("My calendar"));
    }

    // "calendar:new" opens the week, then the new-event form with the page's form.
    void theNewRouteOpensTheForm()
    {
        m_env->server->on("GET", kPath, [](const KLocalHttpRequest &request) {
            return KScript::json(
                200, pageFor(request.queryValue("focus"),
                             ",\"form\":{\"defaults\":{\"start_at\":\"2024-05-01T10:00\"}}"));
        });
        QCoro::Task<QVariant> opening = KNav::instance().open(QStringLiteral("calendar:new"));
        CalendarEventCreateScreen *form = nullptr;
        QVERIFY(kWaitFor(
            [&] { return (form = m_env->window->findChild<CalendarEventCreateScreen *>()); }));
        QCOMPARE(form->startText(), QStringLiteral("2024-05-01T10:00"));
        QVERIFY(m_env->window->findChild<CalendarScreen *>());
        // The form takes its defaults from the page that was just loaded: a start of 10:00 arrives
        // without a second request.
        QCOMPARE(queries().size(), 1);
    }

    // The first call succeeds and later ones fail. With a page already on show, the failure
    // appears as a short message with the server's text, and the old items stay.
    void aFailedReloadKeepsThePage()
    {
        int calls = 0;
        m_env->server->on("GET", kPath, [&calls](const KLocalHttpRequest &request) {
            if (++calls == 1)
                return KScript::json(200, pageFor(request.queryValue("focus")));
            return KScript::json(500, "{\"message\":\"Falhou\"}");
        });
        CalendarScreen *screen = open();
        const QStringList before = titles(screen);
        screen->toolbar()->nextButton()->click();
        QVERIFY(kWaitFor([&] { return !m_env->snack().isEmpty(); }));
        QCOMPARE(m_env->snack(), QStringLiteral("Falhou"));
        QCOMPARE(titles(screen), before);
        QVERIFY(!screen->showsFailure());
        QCOMPARE(screen->loadsInFlight(), 0);
    }

    // With no earlier page to keep, the failure takes the screen's place. open() also ends its
    // wait on a failure, so this does not run into a timeout.
    void aFailedFirstLoadShowsTheRetry()
    {
        m_env->server->on("GET", kPath, KScript::json(500, "{}"));
        CalendarScreen *screen = open();
        QVERIFY(screen->showsFailure());
        QVERIFY(!screen->page());
    }
};

// Supplies main() with the application object. The .moc file has to be included below because the
// class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TstCalendarScreen)
#include "tst_calendar_screen.moc"
