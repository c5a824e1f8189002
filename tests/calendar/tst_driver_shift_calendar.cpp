/*
 * Checks the drivers' shift calendar: how its arguments, the driver selector and the month arrows
 * turn into queries, and which page or failure then shows. A loopback server mostly answers with a
 * page built from the month and driver it was asked for, and the driver's number is in the event
 * title, so a test can tell whose page is on show. The tests open the screen after registering the
 * answer, act on the selector or the grid and wait for the page's month or driver to change. The
 * last test uses the sample server in place of the built pages.
 */
#include "local_day.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/http_transport.h"
#include "handlers/auth.h"
#include "sample_company.h"
#include "sample_server.h"
#include "screens/calendar/driver_shift_calendar_screen.h"
#include "ui/blocks/page_calendar_grid.h"
#include "ui/kit/panes.h"
#include "url_recorder.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

using Held = QList<std::shared_ptr<KLocalHttpExchange>>;

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/driver_shift_calendar_page.php");
// The host matters as well as the address: notFoundOffersTheWebPage() expects an address on
// another host not to be offered.
const QString kWebUrl =
    QStringLiteral("https://acme.brisel.test/modules/logistica/driver_shift_calendar");

// The page the server answers for `month` ("YYYY-MM", two days) and `driver`: its arrows move a
// month; the driver's name is in the first day's shift so that tests see whose page shows.
QByteArray shiftPage(const QString &month, const QString &driver, bool withCalendar = true)
{
    // `month` must be "YYYY-MM", since the first day is parsed from it and the other dates are
    // counted from there.
    const QDate first = QDate::fromString(month + "-01", Qt::ISODate);
    // The string "skip" among the drivers is no map and gives no entry. The selector thus has
    // four: all drivers and the three people.
    kjson::Object page =
        kjson::parse("{\"title\":\"Escala de motoristas\",\"filter_label\":\"Motorista\","
                     "\"all_drivers\":\"Todos os motoristas\","
                     "\"drivers\":[{\"id\":3,\"label\":\"Carlos "
                     "Mendes\"},\"skip\",{\"id\":5,\"label\":\"Joana Ribeiro\"},"
                     "{\"id\":8,\"label\":\"Kenji Sato\"}]}")
            ->as_object();
    page["month"] = kjson::jstr(month);
    // An empty driver leaves the key out, while "0" is sent as the number 0.
    if (!driver.isEmpty())
        page["driver"] = driver.toLongLong();
    if (withCalendar) {
        kjson::Object calendar;
        calendar["mode"] = "month";
        calendar["focus"] = kjson::jstr(first.toString(Qt::ISODate));
        calendar["from"] = kjson::jstr(first.toString(Qt::ISODate));
        calendar["to"] = kjson::jstr(first.addDays(1).toString(Qt::ISODate));
        kjson::Array days;
        for (int i = 0; i < 2; ++i) {
            kjson::Object day;
            day["date"] = kjson::jstr(first.addDays(i).toString(Qt::ISODate));
            day["label"] = kjson::jstr(QString::number(i + 1));
            day["count"] = 1;
            kjson::Object event;
            // With no driver the title reads "driver 0", otherwise for example "driver 3";
            // shownEvents() reads this back from the cards.
            event["title"] =
                kjson::jstr(QStringLiteral("driver ") + (driver.isEmpty() ? "0" : driver));
            day["events"] = kjson::Array{event};
            days.push_back(day);
        }
        calendar["days"] = days;
        // The arrows carry a month but no driver: for 2026-03 they name 2026-02 and 2026-04. A
        // driver found in the query after an arrow was pressed must therefore have been added by
        // the screen.
        for (const auto &[key, step] : {std::pair{"previous", -1}, std::pair{"next", 1}}) {
            kjson::Object args;
            args["month"] = kjson::jstr(first.addMonths(step).toString("yyyy-MM"));
            kjson::Object target;
            target["route"] = "driver_shift_calendar";
            target["args"] = args;
            calendar[key] = target;
        }
        page["calendar"] = calendar;
    }
    return kjson::serialize(page);
}

// Answers every request with the page of the month and driver it asked (March 2026 and all
// drivers by default).
KLoopbackServer::Responder echoing()
{
    return [](const KLocalHttpRequest &request) {
        const QString month = request.queryValue("month");
        return KScript::json(200, shiftPage(month.isEmpty() ? QStringLiteral("2026-03") : month,
                                            request.queryValue("driver")));
    };
}

} // namespace

// Holds one environment per test or data row, in Portuguese. Screens handed to the navigator are
// not deleted by the tests.
class TstDriverShiftCalendar : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

    // `args` is the text of a JSON object, as a route would pass it. The wait ends on a page or on
    // a failure and its result is not checked, so the caller tests which of the two came.
    DriverShiftCalendarScreen *open(const char *args = "{}", QString webUrl = {})
    {
        auto *screen = new DriverShiftCalendarScreen(kjson::parse(QByteArray(args))->as_object(),
                                                     std::move(webUrl));
        m_env->navigator->push(screen);
        kWaitFor([screen] { return screen->page().has_value() || screen->showsFailure(); });
        return screen;
    }
    QStringList queries() const
    {
        QStringList out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            out << KScreenTestEnv::ownQuery(request);
        return out;
    }
    // Before a page with a calendar has arrived there is no grid; the result is then empty.
    static QStringList shownEvents(DriverShiftCalendarScreen *screen)
    {
        QStringList out;
        if (screen->grid()) {
            for (const KCalendarCard *card : screen->grid()->eventCards())
                out << card->title();
        }
        return out;
    }
    static void choose(DriverShiftCalendarScreen *screen, const QString &driver)
    {
        QComboBox *selector = screen->driverSelector();
        const int index = selector->findData(driver);
        QVERIFY(index >= 0);
        selector->setCurrentIndex(index);
        // setCurrentIndex() does not send activated(), which Qt keeps for choices made by the
        // user, so the signal is sent by hand. The entries are found by their data, the driver's
        // number as text, with "0" for all drivers.
        Q_EMIT selector->activated(index);
    }

private Q_SLOTS:
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{}, "pt"); }
    void cleanup() { m_env.reset(); }

    void theArgumentsMakeTheFirstQuery_data()
    {
        QTest::addColumn<QByteArray>("args");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("selector");
        QTest::newRow("none") << QByteArray("{}") << ""
                              << "Todos os motoristas";
        QTest::newRow("month and driver")
            << QByteArray(R"({"month":"2024-05","driver":3})") << "month=2024-05&driver=3"
            << "Carlos Mendes";
        // A driver given as text works like a number, and an argument the screen does not know is
        // left out of the query.
        QTest::newRow("driver as text") << QByteArray(R"({"driver":"8","other":1})") << "driver=8"
                                        << "Kenji Sato";
    }
    void theArgumentsMakeTheFirstQuery()
    {
        QFETCH(QByteArray, args);
        QFETCH(QString, query);
        QFETCH(QString, selector);
        m_env->server->on("GET", kPath, echoing());
        DriverShiftCalendarScreen *screen = open(args.constData());
        QVERIFY(screen->page());
        QCOMPARE(queries(), QStringList{query});
        const KLocalHttpRequest request = *m_env->server->lastTo(kPath);
        // The language goes along with the request although the query compared above does not list
        // it: ownQuery() leaves it out.
        QCOMPARE(request.queryValue("ui_lang"), QStringLiteral("pt"));
        QCOMPARE(screen->titleText(), QStringLiteral("Escala de motoristas"));
        QCOMPARE(screen->driverSelector()->currentText(), selector);
        QCOMPARE(screen->driverSelector()->count(), 4);
        QCOMPARE(screen->findChild<QLabel *>("dsc-filter-label")->text(),
                 QStringLiteral("Motorista"));
    }

    void driverAndMonthFollowEachOther()
    {
        m_env->server->on("GET", kPath, echoing());
        DriverShiftCalendarScreen *screen = open();
        QCOMPARE(shownEvents(screen), QStringList{"driver 0"});

        // Choosing a driver keeps the page's month.
        choose(screen, "3");
        // Waiting for the page's driver as well as for the request makes sure the answer has been
        // taken in before the grid is read.
        QVERIFY(kWaitFor([&] { return queries().size() == 2 && screen->pageDriver() == u"3"; }));
        // The first query named no month. This one comes from the page that was answered, 2026-03.
        QCOMPARE(queries().last(), QStringLiteral("month=2026-03&driver=3"));
        QCOMPARE(screen->driverSelector()->currentText(), QStringLiteral("Carlos Mendes"));
        QCOMPARE(shownEvents(screen), QStringList{"driver 3"});

        // The grid's next keeps the driver.
        QTest::mouseClick(screen->grid()->nextButton(), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return screen->pageMonth() == u"2026-04"; }));
        QCOMPARE(queries().last(), QStringLiteral("month=2026-04&driver=3"));
        // The selected day follows the calendar's `focus`, which shiftPage() sets to the first of
        // the month.
        QCOMPARE(screen->grid()->selected(), QStringLiteral("2026-04-01"));

        // The same driver again, or a choice that is no driver, sends nothing.
        choose(screen, "3");
        QLineEdit *edit = screen->driverSelector()->lineEdit();
        edit->setText(QStringLiteral("nobody"));
        // Leaving the field with a text that matches no driver puts the name of the current driver
        // back.
        Q_EMIT edit->editingFinished();
        QCOMPARE(screen->driverSelector()->currentText(), QStringLiteral("Carlos Mendes"));
        kDrainEvents();
        // Three in total: the opening, the choice of driver 3 and the next month. Neither the
        // repeated choice nor "nobody" added one.
        QCOMPARE(queries().size(), 3);

        // Back to all drivers through the "0" entry.
        choose(screen, "0");
        QVERIFY(kWaitFor([&] { return queries().size() == 4; }));
        // Choosing all drivers sends "driver=0" explicitly, unlike a first load without arguments,
        // which sends no driver.
        QCOMPARE(queries().last(), QStringLiteral("month=2026-04&driver=0"));
    }

    void typingNarrowsTheDrivers()
    {
        m_env->server->on("GET", kPath, echoing());
        DriverShiftCalendarScreen *screen = open();
        QComboBox *selector = screen->driverSelector();
        selector->setFocus();
        // Selects the present text so that the typed letters replace it instead of being added to
        // it.
        selector->lineEdit()->selectAll();
        QTest::keyClicks(selector->lineEdit(), "ribe");
        QCompleter *completer = selector->completer();
        QVERIFY(kWaitFor([&] { return completer->popup()->isVisible(); }));
        QCOMPARE(completer->completionCount(), 1);
        // "ribe" stands inside "Joana Ribeiro", not at its start, and in another case: the
        // completer matches within the name and ignores case.
        QCOMPARE(completer->currentCompletion(), QStringLiteral("Joana Ribeiro"));
        // Down moves to the one match in the popup and Return accepts it, which must load the page
        // just like a choice from the list.
        QTest::keyClick(completer->popup(), Qt::Key_Down);
        QTest::keyClick(completer->popup(), Qt::Key_Return);
        QVERIFY(kWaitFor([&] { return screen->pageDriver() == u"5"; }));
        QCOMPARE(queries().last(), QStringLiteral("month=2026-03&driver=5"));
    }

    void onlyTheNewestAnswerShows()
    {
        Held held;
        // Just the requests for driver 3 are held back, so the answer for driver 5 overtakes the
        // one asked for earlier.
        m_env->server->onRaw("GET", kPath, [&held](std::shared_ptr<KLocalHttpExchange> ex) {
            const QString driver = ex->request().queryValue("driver");
            if (driver == u"3") {
                held.append(ex);
                return;
            }
            ex->respondJson(200, shiftPage("2026-03", driver));
        });
        DriverShiftCalendarScreen *screen = open();
        choose(screen, "3");
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        choose(screen, "5");
        QVERIFY(kWaitFor([&] { return screen->pageDriver() == u"5"; }));
        // Created before the held answer is released, so that it counts that one. The wait on it,
        // and the draining after it, give the old answer its chance to replace the page.
        KAnswerCounter answers(kPath);
        held.first()->respondJson(200, shiftPage("2026-03", "3"));
        QVERIFY(kWaitFor([&] { return answers.count() == 1; }));
        kDrainEvents();
        QCOMPARE(screen->pageDriver(), QStringLiteral("5"));
        QCOMPARE(shownEvents(screen), QStringList{"driver 5"});
    }

    void aFailedReloadReplacesTheMonth()
    {
        int calls = 0;
        m_env->server->on("GET", kPath, [&calls](const KLocalHttpRequest &request) {
            ++calls;
            // The third call is the second press on the arrow: the opening loads 2026-03, the
            // first press 2026-04, and the load of 2026-05 fails.
            if (calls == 3)
                return KScript::json(500, R"({"error":"down"})");
            const QString month = request.queryValue("month");
            return KScript::json(
                200, shiftPage(month.isEmpty() ? "2026-03" : month, request.queryValue("driver")));
        });
        DriverShiftCalendarScreen *screen = open(R"({"driver":5})", kWebUrl);
        QTest::mouseClick(screen->grid()->nextButton(), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return screen->pageMonth() == u"2026-04"; }));
        QTest::mouseClick(screen->grid()->nextButton(), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return screen->showsFailure(); }));
        // A failed load drops the page instead of keeping the old month, which would not be the
        // one asked for. The grid still exists but is hidden, and the bar above stays.
        QVERIFY(!screen->page());
        QVERIFY(!screen->grid()->isVisible());
        QVERIFY(screen->findChild<QWidget *>("dsc-app-bar")->isVisible());
        // A 500 offers no web page.
        QVERIFY(!screen->findChild<QToolButton *>("dsc-open-web")->isVisible());

        // The retry asks for the same driver and month.
        auto *retry = screen->findChild<QAbstractButton *>("error_retry");
        QVERIFY(retry);
        QTest::mouseClick(retry, Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        // mid(2) skips the two loads that worked. What remains is the failed query and the retry,
        // and they must be equal: the retry uses the month that was asked for, not the last one
        // shown.
        QCOMPARE(queries().mid(2),
                 (QStringList{"month=2026-05&driver=5", "month=2026-05&driver=5"}));
        QVERIFY(!screen->showsFailure());
        QVERIFY(screen->grid()->isVisible());
    }

    // The web page is offered under three conditions together: the status is 404, there is an
    // address, and its host is the company's own. Each of the last three rows breaks one of them.
    void notFoundOffersTheWebPage_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("webUrl");
        QTest::addColumn<bool>("offered");
        QTest::newRow("404 with an address") << 404 << kWebUrl << true;
        QTest::newRow("404 without one") << 404 << QString() << false;
        QTest::newRow("404 to another host") << 404 << "https://elsewhere.test/x" << false;
        QTest::newRow("500") << 500 << kWebUrl << false;
    }
    void notFoundOffersTheWebPage()
    {
        QFETCH(int, status);
        QFETCH(QString, webUrl);
        QFETCH(bool, offered);
        m_env->server->on(
            "GET", kPath,
            KScript::json(status, R"({"error":"not_found","message":"Sem motorista"})"));
        // Has to exist before the button is pressed, as it collects the address that the press
        // opens.
        KUrlRecorder urls;
        DriverShiftCalendarScreen *screen = open(R"({"driver":99})", webUrl);
        QVERIFY(screen->showsFailure());
        auto *web = screen->findChild<QToolButton *>("dsc-open-web");
        QCOMPARE(web->isVisible(), offered);
        if (offered) {
            QCOMPARE(web->toolTip(), QStringLiteral("Abrir no BRISEL"));
            QTest::mouseClick(web, Qt::LeftButton);
            QCOMPARE(urls.urls, QList<QUrl>{QUrl(webUrl)});
        }
    }

    void aPageWithoutAGridKeepsTheSpinner()
    {
        // The page is valid but has no `calendar`. That is not a failure: the screen has its page,
        // builds no grid and goes on showing the spinner.
        kjson::Object page = kjson::parse(shiftPage("2026-03", "", false))->as_object();
        page.erase("title");
        m_env->server->on("GET", kPath, KScript::json(200, kjson::serialize(page)));
        DriverShiftCalendarScreen *screen = open();
        QVERIFY(screen->page());
        // Without a title of its own the page is the calendar's.
        QCOMPARE(screen->titleText(), QStringLiteral("Minha agenda"));
        QVERIFY(!screen->showsFailure());
        QVERIFY(screen->findChild<QWidget *>("dsc-loading")->isVisible());
        QVERIFY(!screen->grid());
    }

    void closingWhileLoadingIsSafe()
    {
        Held held;
        m_env->server->onRaw("GET", kPath,
                             [&held](std::shared_ptr<KLocalHttpExchange> ex) { held.append(ex); });
        auto *screen = new DriverShiftCalendarScreen(kjson::Object(), kWebUrl);
        m_env->navigator->push(screen);
        // The request must have reached the server before the screen is closed; otherwise there
        // would be no held exchange to answer.
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        m_env->navigator->pop();
        // A depth of 1 means that just the page below is left and the shift calendar is off the
        // stack.
        QVERIFY(kWaitFor([&] { return m_env->navigator->depth() == 1; }));
        KAnswerCounter answers(kPath);
        // The answer arrives for a screen that is already closed. There is nothing to compare
        // afterwards: the test passes if the answer is handled and the queued events run without a
        // crash.
        held.first()->respondJson(200, shiftPage("2026-03", ""));
        QVERIFY(kWaitFor([&] { return answers.count() == 1; }));
        kDrainEvents();
    }

    void theRouteOpensTheScreen()
    {
        m_env->recordScreens();
        KOpenParams params;
        params.args = kjson::parse(R"({"month":"2024-05","driver":"3"})")->as_object();
        params.webUrl = kWebUrl;
        // The opening runs on by itself; the test waits for the recorded screen instead of for its
        // result.
        kDetach(KNav::instance().open(QStringLiteral("driver_shift_calendar"), params), "test");
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.first().className, QStringLiteral("DriverShiftCalendarScreen"));
        // The route hands its arguments on as one nested map under "args", with the web address
        // beside it.
        const kjson::Object args = kjson::object(m_env->made.first().values, "args");
        QCOMPARE(kjson::str(args, "month"), QStringLiteral("2024-05"));
        QCOMPARE(kjson::str(m_env->made.first().values, "webUrl"), kWebUrl);
    }

    void theSampleServerLaysOutTheMonth()
    {
        KSampleServer sample(kSampleDataDir());
        // Port 0 lets the system pick a free port, so origin() is read after listening has begun.
        QVERIFY(sample.listen(0));
        // Sends requests for the company's host to the sample server. They no longer reach the
        // environment's own server, so this test looks at the screen and not at queries().
        KHttpTransport::instance().setDevHosts("acme.brisel.test=" + sample.origin());
        kAwait(KSession::instance().signIn(kSampleDemoToken,
                                           kjson::parse(R"({"id":7})")->as_object()));
        // The day comes from the sample company and not from the local clock, and is read before
        // the load in case it changes meanwhile.
        const QDate since = kSampleCompanyToday();
        DriverShiftCalendarScreen *screen = open();
        QVERIFY(screen->page());
        const QDate today =
            kOfToday(since, QDate::fromString(screen->grid()->selected(), Qt::ISODate));
        QCOMPARE(screen->pageMonth(), today.toString("yyyy-MM"));
        QCOMPARE(screen->driverSelector()->count(), 4);
        KCalendarMonthCells *cells = screen->grid()->monthCells();
        QCOMPARE(cells->dayCount(), today.daysInMonth());
        // Weeks start on Sunday. dayOfWeek() runs from 1 for Monday to 7 for Sunday, and % 7 turns
        // Sunday into 0: March 2026 starts on a Sunday and has no blanks, May 2024 starts on a
        // Wednesday and has three.
        QCOMPARE(cells->leadingBlanks(), QDate(today.year(), today.month(), 1).dayOfWeek() % 7);
        QCOMPARE(screen->grid()->selected(), today.toString(Qt::ISODate));

        choose(screen, "5");
        QVERIFY(kWaitFor([&] { return screen->pageDriver() == u"5"; }));
        QTest::mouseClick(screen->grid()->previousButton(), Qt::LeftButton);
        // addMonths() shortens the day where needed, 31 March becoming 28 or 29 February, so the
        // result lies in the previous month on any day of the year.
        const QString previous = today.addMonths(-1).toString("yyyy-MM");
        QVERIFY(kWaitFor([&] { return screen->pageMonth() == previous; }));
        QCOMPARE(screen->pageDriver(), QStringLiteral("5"));
        // Checks that the cards belong to driver 5. A selected day without cards passes too.
        for (const KCalendarCard *card : screen->grid()->eventCards())
            QVERIFY(card->title().startsWith("Joana Ribeiro"));
        m_env->navigator->pop();

        // 4 is not a driver of the sample company, so the load fails, and the offered web page
        // shows that the screen treats it as not found.
        DriverShiftCalendarScreen *unknown = open(R"({"driver":4})", kWebUrl);
        QVERIFY(unknown->showsFailure());
        QVERIFY(unknown->findChild<QToolButton *>("dsc-open-web")->isVisible());
    }
};

QTEST_MAIN(TstDriverShiftCalendar)
#include "tst_driver_shift_calendar.moc"
