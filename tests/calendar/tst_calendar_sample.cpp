/*
 * Drives the calendar, finder and new-event screens through their widgets and the API client,
 * against a sample server. init() builds a new environment and server before a test, open()
 * supplies a CalendarScreen that has finished its first load, and kWaitFor polls for whatever
 * arrives later. Expected days are computed from the current date with weeks that run Sunday to
 * Saturday, so the checks must hold on whatever day and at whatever hour they run.
 */
#include "../support/screen_test_env.h"
#include "local_day.h"
#include "sample_workspace.h"

#include "core/api.h"
#include "core/config.h"
#include "handlers/calendar.h"
#include "handlers/realtime_events.h"
#include "kits/calendar/calendar.h"
#include "screens/calendar/calendar_availability_screen.h"
#include "screens/calendar/calendar_event_create_screen.h"
#include "screens/calendar/calendar_live.h"
#include "screens/calendar/calendar_page.h"
#include "screens/calendar/calendar_screen.h"
#include "screens/calendar/model/endpoints.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

/// The calendar against the sample workspace server, whose calendar is made around today.
class TstCalendarSample : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

    // Needs init() to have run. The wait also ends when the screen shows a failure, and its result
    // is not checked here, so page() can still be empty on return.
    CalendarScreen *open()
    {
        auto *screen = new CalendarScreen;
        m_env->navigator->push(screen);
        kWaitFor([screen] { return screen->page().has_value() || screen->showsFailure(); });
        return screen;
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1440, 900));
        m_sample = kSampleWorkspace();
        // Qt Test skips the test body when a check in init() fails, so the tests can dereference
        // m_sample.
        QVERIFY(m_sample);
    }
    void cleanup()
    {
        // The environment goes first, so the screens' side is torn down while the server it talks
        // to still exists.
        m_env.reset();
        m_sample.reset();
    }

    void thisWeekIsBusy()
    {
        // Read before the load, since the date can change while the page is loading. kOfToday()
        // gets both this day and the one the screen chose.
        const QDate since = QDate::currentDate();
        CalendarScreen *screen = open();
        QVERIFY(screen->page());
        const QDate today = kOfToday(since, QDate::fromString(screen->focus(), Qt::ISODate));
        // Qt numbers Monday 1 to Sunday 7, and the remainder turns Sunday into 0. A Wednesday goes
        // back 3 days, a Sunday stays where it is.
        const QDate sunday = today.addDays(-(today.dayOfWeek() % 7));
        QCOMPARE(screen->focus(), today.toString(Qt::ISODate));
        const VelmarCalendarInputs &shown = screen->body()->inputs();
        QVERIFY(shown.items.size() >= 8);
        QSet<QString> kinds;
        for (const KCalItem &item : shown.items) {
            // The start day alone has to lie in the week; where an item ends is not checked.
            QVERIFY(item.startDay() >= sunday && item.startDay() <= sunday.addDays(6));
            kinds << kjson::str(item.raw, "type");
        }
        QVERIFY(kinds.contains("event") && kinds.contains("ticket") && kinds.contains("absence"));
        QVERIFY(shown.marks.value(kcalpage::ymd(sunday.addDays(5))).holiday);
        const std::optional<CalendarPeopleFilter> &people = screen->page()->peopleFilter;
        QVERIFY(people);
        // The same id names the finder's button "av-user-7", whose text is "Ana (me)".
        QCOMPARE(people->me, 7);
        QVERIFY(people->people.size() >= 30);
        QVERIFY(screen->page()->canCreate);
    }

    void nextWeekHasTheWorkingSaturdayAndTheYearItsCounts()
    {
        CalendarScreen *screen = open();
        screen->shift(1);
        const QDate today = QDate::currentDate();
        // The Saturday that ends next week: from a Wednesday 6 - 3 + 7 = 10 days ahead, from a
        // Sunday 6 - 0 + 7 = 13.
        const QDate saturday = today.addDays(6 - (today.dayOfWeek() % 7) + 7);
        // Presence has to be established first. For an absent key value() returns a default mark,
        // so the holiday check below would say nothing about the server's data.
        QVERIFY(kWaitFor(
            [&] { return screen->body()->inputs().marks.contains(kcalpage::ymd(saturday)); }));
        QVERIFY(!screen->body()->inputs().marks.value(kcalpage::ymd(saturday)).holiday);

        screen->setKView(KCalView::Year);
        QVERIFY(kWaitFor([&] { return !screen->body()->inputs().yearCounts.isEmpty(); }));
        // The year comes from the screen's focus and not from today, because shifting a week ahead
        // in late December can carry the focus into the next year.
        const QString newYear =
            kcalpage::ymd(QDate(QDate::fromString(screen->focus(), Qt::ISODate).year(), 1, 1));
        QVERIFY(screen->body()->inputs().marks.value(newYear).holiday);
    }

    void onePersonsCalendar()
    {
        CalendarScreen *screen = open();
        // Counted before the pop below; the first screen is not used after it.
        const qsizetype everybody = screen->body()->inputs().items.size();
        // The filter is not handed to a screen. It is saved, and the calendar opened next has to
        // pick it up by itself.
        KCalFilters bruno;
        bruno.people = {8};
        bruno.save();
        m_env->navigator->pop();
        CalendarScreen *mine = open();
        // open() also returns on a failure; this turns a page that never came into a failed test
        // before its items are counted.
        QVERIFY(kWaitFor([&] { return mine->page().has_value(); }));
        const qsizetype his = mine->body()->inputs().items.size();
        // Both bounds matter: an empty calendar would also have fewer items than everybody's.
        QVERIFY(his > 0);
        QVERIFY(his < everybody);
    }

    // The add button's form: the sample refuses its scripted title under the audience, then
    // saves; the calendar loads again and shows the new event in the week.
    void addingAnEvent()
    {
        CalendarScreen *screen = open();
        const std::optional<kjson::Object> &form = screen->page()->form;
        QVERIFY(form);
        QCOMPARE(kjson::objects(kjson::at(*form, "calendars")).size(), 2);
        QVERIFY(kjson::isTrue(kjson::at(*form, "can_set_type")));
        QVERIFY(!kjson::at(*form, "audiences"));
        auto *add = screen->findChild<QToolButton *>("cal-add");
        QVERIFY(kWaitFor([&] { return add->isVisible(); }));
        add->click();
        CalendarEventCreateScreen *event = nullptr;
        // The predicate assigns as well as tests. qobject_cast gives null while another kind of
        // screen is on top, so a successful wait leaves event set.
        QVERIFY(kWaitFor([&] {
            return event = qobject_cast<CalendarEventCreateScreen *>(m_env->navigator->top());
        }));
        QCOMPARE(event->calendarId(), QString("1"));
        // Two days are accepted because late in the evening the default start can fall after
        // midnight.
        QVERIFY(
            event->startText().startsWith(QDate::currentDate().toString(Qt::ISODate)) ||
            event->startText().startsWith(QDate::currentDate().addDays(1).toString(Qt::ISODate)));
        auto *reminder = event->findChild<QComboBox *>("cal-reminder");
        QCOMPARE(reminder->currentText(), QString("No reminder"));
        event->findChild<QLineEdit *>("cal-name")->setText(QStringLiteral("Recusar público"));
        auto *audience = event->findChild<QComboBox *>("cal-audience");
        audience->setCurrentIndex(audience->findData("visitor"));
        // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice, so the
        // signal is sent by hand.
        Q_EMIT audience->activated(audience->currentIndex());
        // Typed once, before the refused save. The saved item is checked for the same 4 at the
        // end, so the form has to keep it through the refusal.
        event->findChild<QLineEdit *>("cal-visitor-count")->setText("4");
        event->findChild<QPushButton *>("cal-save")->click();
        QLabel *error = event->findChild<QLabel *>("cal-audience-error");
        QVERIFY(kWaitFor([&] { return error->isVisible(); }));
        QCOMPARE(error->text(), QStringLiteral("Choose the audience"));

        // Taken before the second save, so that the reload it causes counts as a later one.
        const int loads = screen->loadCycle().seq();
        // Read while the form is still on top, since a successful save leaves it.
        const QDate day = QDate::fromString(event->startText().left(10), Qt::ISODate);
        event->findChild<QLineEdit *>("cal-name")->setText("Visita da Tokai Steel");
        event->findChild<QPushButton *>("cal-save")->click();
        QVERIFY(kWaitFor([&] { return m_env->navigator->top() == screen; }));
        QCOMPARE(m_env->snack(), QString("Event created"));
        // A higher number alone says that a load began; with none in flight as well, the items
        // below are from after the save.
        QVERIFY(kWaitFor(
            [&] { return screen->loadCycle().seq() > loads && screen->loadsInFlight() == 0; }));
        const QDate today = QDate::currentDate();
        // Compares the Sundays that begin the two weeks. Run on Saturday the 13th with a start on
        // Sunday the 14th, they are the 7th and the 14th, and the shown week cannot hold the
        // event.
        if (day.addDays(-(day.dayOfWeek() % 7)) != today.addDays(-(today.dayOfWeek() % 7)))
            return; // the default start fell into next week (late on a Saturday)
        bool found = false;
        // Title and visitor count have to match on the same item.
        for (const KCalItem &item : screen->body()->inputs().items)
            found = found || (item.title == u"Visita da Tokai Steel" &&
                              kjson::integer(item.raw, "visitor_count") == 4);
        QVERIFY(found);
    }

    // The members button opens the finder on the sample's default choice; next week's first
    // free time becomes the new-event form with room A.
    void findingAFreeTime()
    {
        CalendarScreen *screen = open();
        screen->findChild<QToolButton *>("cal-open-members")->click();
        CalendarAvailabilityScreen *finder = nullptr;
        // Waits for the page and for the end of loading, because the picker and the buttons are
        // read straight afterwards.
        QVERIFY(kWaitFor([&] {
            finder = qobject_cast<CalendarAvailabilityScreen *>(m_env->navigator->top());
            return finder && finder->page().has_value() && !finder->loadCycle().isLoading();
        }));
        QCOMPARE(finder->findChild<QAbstractButton *>("av-user-7")->text(), QString("Ana (me)"));
        QCOMPARE(finder->findChild<QAbstractButton *>("av-res-room:12")->text(), QString("Room A"));
        const kjson::Object picker = finder->page()->picker.value_or(kjson::Object());
        QCOMPARE(kjson::objects(kjson::at(picker, "people")).size(), 40);
        QCOMPARE(kjson::objects(kjson::at(picker, "departments")).size(), 6);
        finder->findChild<QPushButton *>("av-sc-next_week")->click();
        const QDate today = QDate::currentDate();
        // The Monday of next week: a Wednesday gives -3 + 8 = 5 days ahead, a Sunday 0 + 8 = 8,
        // since the week that starts today has its own Monday tomorrow.
        const QDate monday = today.addDays(-(today.dayOfWeek() % 7) + 8);
        const QString key = "av-slot-" + monday.toString(Qt::ISODate) + "-09:00";
        // The slot's button is found by its day and start time, and exists once the search for
        // next week has been answered.
        QVERIFY(kWaitFor([&] { return finder->findChild<QAbstractButton *>(key); }));
        finder->findChild<QAbstractButton *>(key)->click();
        CalendarEventCreateScreen *event = nullptr;
        QVERIFY(kWaitFor([&] {
            return event = qobject_cast<CalendarEventCreateScreen *>(m_env->navigator->top());
        }));
        QCOMPARE(event->startText(), monday.toString(Qt::ISODate) + "T09:00");
        QCOMPARE(event->endText(), monday.toString(Qt::ISODate) + "T10:30");
        QCOMPARE(event->findChild<QLabel *>("cal-rb-note")->text(),
                 QString("Resource to book: Room A"));
        // The finder's "room:12" has to reach the data to be sent as plain "12", not just the note
        // shown on the form.
        QCOMPARE(kjson::str(event->body(), "rb_room"), QString("12"));
    }

    // The page's range stamp is what the stamp check answers until the calendar is written.
    void theStampChangesWithEveryWrite()
    {
        kjson::Object query;
        query["lite"] = "1";
        query["view"] = "week";
        const QDate since = QDate::currentDate();
        const kjson::Object page =
            kAwait(KApi::instance().get(area::calendar::endpoints::kCalendarPage.url(), query));
        const kjson::Object *live = kjson::obj(kjson::at(page, "live"));
        QVERIFY(live);
        // The week of today: Sunday to Saturday.
        const QDate sunday =
            kOfToday(since, QDate::fromString(kjson::str(*live, "from"), Qt::ISODate),
                     [](const QDate &day) { return day.addDays(-(day.dayOfWeek() % 7)); });
        QCOMPARE(kjson::str(*live, "from"), sunday.toString(Qt::ISODate));
        QCOMPARE(kjson::str(*live, "to"), sunday.addDays(6).toString(Qt::ISODate));
        // Counting from sunday keeps the day inside the stamped range even if midnight began a new
        // week: with since a Saturday, sunday + 6 is still the range's last day.
        const QDate today = sunday.addDays(since.dayOfWeek() % 7); // its day in that week
        const QString stamp = kjson::str(*live, "stamp");
        QVERIFY(!stamp.isEmpty());

        kjson::Object range;
        range["from"] = kjson::jstr(kjson::str(*live, "from"));
        range["to"] = kjson::jstr(kjson::str(*live, "to"));
        // With nothing written in between, the stamps must agree; this is what lets the later
        // difference be put down to the write.
        QCOMPARE(
            kjson::str(kAwait(KApi::instance().get(KCalendarLive::stampUrl(), range)), "stamp"),
            stamp);
        // Written on the server directly, so no screen or client request takes part in the change.
        kSampleCalendarAdd(*m_sample, QJsonObject{{"date", today.toString(Qt::ISODate)},
                                                  {"type", "event"},
                                                  {"id", 999},
                                                  {"title", "Café com a diretoria"}});
        QVERIFY(kjson::str(kAwait(KApi::instance().get(KCalendarLive::stampUrl(), range)),
                           "stamp") != stamp);

        // The same address, asked with "rt", answers with a token and the stream's path.
        kjson::Object rtQuery;
        rtQuery["rt"] = "1";
        const kjson::Object rtAnswer =
            kAwait(KApi::instance().get(KCalendarLive::stampUrl(), rtQuery));
        const kjson::Object *rt = kjson::obj(kjson::at(rtAnswer, "rt"));
        QVERIFY(rt);
        QVERIFY(!kjson::str(*rt, "token").isEmpty());
        QCOMPARE(kjson::str(*rt, "url"), QStringLiteral("/rt/events"));

        // The token opens the stream, unless the server refuses streams.
        const auto streamStatus = [&](const QString &token) {
            QNetworkAccessManager manager;
            QNetworkReply *reply =
                manager.get(QNetworkRequest(QUrl(m_sample->origin() + "/rt/events?t=" + token)));
            // Waits for the status and not for the end of the reply, as an accepted stream stays
            // open. If no status comes, toInt() gives 0 and the comparison fails.
            kWaitFor([reply] {
                return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
            });
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            reply->abort();
            // Deleted here, before the local manager that is its parent goes away.
            delete reply;
            return status;
        };
        QCOMPARE(streamStatus(kjson::str(*rt, "token")), 200);
        QCOMPARE(streamStatus(QStringLiteral("made-up")), 401);
        // The token was accepted just above, so the 404 comes from the refusal and not from the
        // token.
        kSampleRealtimeRefuse(*m_sample, true);
        QCOMPARE(streamStatus(kjson::str(*rt, "token")), 404);
    }

    // The server's script adds a visit for today; the open calendar shows it by itself.
    void aVisitTheServerAddsShowsWithoutAReload()
    {
        // Set before the calendar opens. The visit has to come late enough for the first check to
        // miss it and soon enough for the wait to see it.
        kSampleCalendarSetScriptDelay(*m_sample, 300);
        CalendarScreen *screen = open();
        // Reads the items anew at every call, so polling it sees what the calendar holds at that
        // moment.
        const auto shown = [screen] {
            for (const KCalItem &item : screen->body()->inputs().items)
                if (item.title == u"Visit: Sakura carriers")
                    return true;
            return false;
        };
        QVERIFY(!shown());
        QVERIFY(kWaitFor(shown, 10'000));
        // Ties the visit to the live connection: had it appeared with no connection up, this would
        // fail.
        QVERIFY(screen->live()->connected());
    }
};

// Supplies main() and runs the private slots as tests. The moc file is included below because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstCalendarSample)
#include "tst_calendar_sample.moc"
