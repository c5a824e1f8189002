/*
 * Drives the real attendance screen against a local HTTP server whose answers each test scripts.
 * Answers are registered before the screen opens, because opening it loads the clock page and the
 * attendance page at once; a punch is then a POST to the attendance address, usually scripted
 * after that first load. Tests find widgets by object name in the window and judge the outcome by
 * what is shown and by the requests the server received. The environment is rebuilt for every test
 * and data row, so request counts and snacks do not carry over.
 */
#include "../requests/request_test_env.h"

#include "manual_clock.h"
#include "url_recorder.h"

#include "core/detach.h"
#include "core/json_read.h"
#include "nav/screen_registry.h"
#include "screens/attendance/attendance_page.h"
#include "screens/attendance/attendance_screen.h"
#include "screens/attendance/attendance_widgets.h"
#include "ui/clock/clock_location_button.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/panes.h"
#include "ui/runtime/overlay_host.h"
#include "ui/timers/screen_periodic.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QTest>

#include <ctime>

namespace {

const QString kClock = QStringLiteral("/api/mobile/brisel/v1/clock.php");
// Serves both the page (GET) and the punches (POST), so requests to it have to be told apart by
// method, as gets() and posts() do.
const QString kAttendance = QStringLiteral("/api/mobile/brisel/v1/attendance.php");

// Builds the clock page and splices extra in just before the closing brace, so extra must be empty
// or start with a comma. The uppercase WEB is swapped for a link by the time report test; a second
// uppercase WEB in this text would be replaced along with it.
QByteArray clockPage(const QByteArray &extra = {})
{
    QByteArray page =
        R"({"hero":{"title":"Ponto","sub":"Hoje","status":"Trabalhando","my_report_label":"Espelho"},)"
        R"("alerts":[{"tone":"warning","title":"Aviso","body":"12 min","cta":"Bater","action":{"route":"punch","punch":"in"}}],)"
        R"("profile":{"name":"Ana","time_label":"Hora da empresa"},)"
        R"("panel":{"title":"Registrar","in":{"enabled":true,"label":"Entrada"},"out":{"enabled":true,"label":"Saída"}},)"
        R"("shortcuts":{"items":[{"key":"time_report","label":"Relatório","web_url":"WEB"}]},)"
        R"("dialogs":{"confirm_title":"Confirmar","exit_title":"Saída","exit_interval":"Intervalo","exit_definitive":"Encerrar"})";
    page += extra;
    page += "}";
    return page;
}

// HOME_OFFICE comes first on purpose of the punch tests: they post EMPRESA without touching a
// location, which shows that the preset is not simply the first entry. The interval fields let the
// exit dialog offer a break.
const QByteArray kAttendancePage =
    R"({"locations":[{"value":"HOME_OFFICE","label":"Casa"},{"value":"EMPRESA","label":"Empresa"}],)"
    R"("next_action":{"interval_eligible":true,"has_open_interval":false,"action":"out"}})";

} // namespace

class TstAttendanceClock : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<RequestTestEnv> m_env;
    // Becomes null when the screen is destroyed, which lets a test wait for that and lets open()
    // check it before each use.
    QPointer<AttendanceScreen> m_screen;
    // The two answers live in members because the handlers read them on every request, reloads
    // included, long after serve() has returned.
    QByteArray m_clock;
    QByteArray m_attendance;
    // Counts the location readings the screen asked for in the current test.
    int m_readings = 0;

    void serve(QByteArray clock = clockPage(), QByteArray attendance = kAttendancePage)
    {
        m_clock = std::move(clock);
        m_attendance = std::move(attendance);
        m_env->server->on("GET", kClock, [this](const KLocalHttpRequest &) {
            return KScript::json(200, m_clock);
        });
        m_env->server->on("GET", kAttendance, [this](const KLocalHttpRequest &) {
            return KScript::json(200, m_attendance);
        });
    }
    // Pushes a new screen and, by default, waits until its first load has been applied. Tests
    // whose first load fails pass false, since a failed load does not raise loadsApplied().
    AttendanceScreen *open(bool waitForPage = true)
    {
        // Stands for a device without a position: every reading ends at once with no fix and the
        // reason "unsupported", which is what brings an enabled gate to NoGps. The co_return makes
        // the lambda a coroutine although it never waits.
        m_screen = new AttendanceScreen([this](bool, bool) -> QCoro::Task<PunchGeoResult> {
            ++m_readings;
            co_return PunchGeoResult{std::nullopt, QStringLiteral("unsupported")};
        });
        m_env->navigator->push(m_screen);
        if (waitForPage)
            kWaitFor([&] { return m_screen && m_screen->loadsApplied() > 0; });
        return m_screen;
    }
    int gets(const QString &path) const
    {
        int n = 0;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(path))
            n += r.method == "GET";
        return n;
    }
    // Punches in order of arrival. The list may be empty, so wait for a punch before calling
    // first() on it.
    QList<KLocalHttpRequest> posts() const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kAttendance)) {
            if (r.method == "POST")
                out << r;
        }
        return out;
    }
    // Searches the whole window, overlays included, and returns null when no child has both this
    // name and the type T.
    template <typename T = QWidget>
    T *find(const QString &name) const
    {
        return m_env->window->findChild<T *>(name);
    }
    // Existing is not enough here: an overlay that is in the window but hidden counts as not
    // shown.
    bool overlayShown(const QString &name) const
    {
        QWidget *w = find(name);
        return w && w->isVisible();
    }
    // QVERIFY2 only leaves this helper, so after a missing button the test is marked failed but
    // its next lines still run. Clicking a disabled button does nothing and reports nothing.
    void click(const QString &name) const
    {
        auto *b = find<QAbstractButton>(name);
        QVERIFY2(b, qPrintable(name));
        b->click();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Puts the device in a zone hours away from the company's offset of 32400 seconds, so a
        // clock that showed device time could not pass. tzset() makes the C library take up the
        // new value.
        qputenv("TZ", "America/New_York");
        tzset();
    }
    void init() { m_env = std::make_unique<RequestTestEnv>(); }
    void cleanup()
    {
        // The environment goes first, so a reading made while it is torn down is cleared as well
        // and the next test starts from 0.
        m_env.reset();
        m_readings = 0;
    }

    void readsTheTolerantValuesOfThePages_data()
    {
        QTest::addColumn<QByteArray>("attendance");
        QTest::addColumn<QStringList>("values");
        // A missing or null list falls back to EMPRESA, but a list sent empty stays empty. In the
        // mixed row objects and bare values both count, 7 becomes text and empty values are
        // dropped.
        QTest::newRow("missing") << QByteArray("{}") << QStringList{"EMPRESA"};
        QTest::newRow("null") << QByteArray(R"({"locations":null})") << QStringList{"EMPRESA"};
        QTest::newRow("empty") << QByteArray(R"({"locations":[]})") << QStringList{};
        QTest::newRow("mixed") << QByteArray(
                                      R"({"locations":[{"value":""},"SITE",{"value":"A"},7,""]})")
                               << QStringList{"SITE", "A", "7"};
    }
    void readsTheTolerantValuesOfThePages()
    {
        QFETCH(QByteArray, attendance);
        QFETCH(QStringList, values);
        QStringList got;
        const AttendancePunchOptions options =
            AttendancePunchOptions::fromJson(kjson::parse(attendance)->as_object());
        for (const ClockLocation &l : attpage::locations(options))
            got << l.value;
        QCOMPARE(got, values);
        // An action's id: a JSON number's whole part; overflow and texts read as none (0).
        const auto n = [](const char *json) {
            const kjson::Value value = *kjson::parse(QByteArray(json));
            return kjson::wholeNumber(&value, 0);
        };
        QCOMPARE(n("12.9"), 12);
        QCOMPARE(n("1e300"), 0);
        // This is 2^64 - 1: it fits an unsigned 64-bit number but not a signed one, so it reads as
        // none.
        QCOMPARE(n("18446744073709551615"), 0);
        QCOMPARE(n("\"5\""), 0);
        QCOMPARE(attpage::minutes("12 min · 3 min", "jp"), QString("12分 · 3分"));
        QCOMPARE(attpage::minutes("12 min", "pt"), QString("12 min"));
        // Only a real, zero-padded date standing alone in the query is turned into a month. Single
        // digits, 30 February and a further parameter each give nullopt, and the caller keeps the
        // link as it is.
        QCOMPARE(attpage::dateToMonthLink("https://w/modules/tasks/time_report?date=2025-04-07"),
                 std::optional<QString>("https://w/modules/tasks/time_report?month=2025-04"));
        QCOMPARE(attpage::dateToMonthLink("https://w/x?date=2025-4-7"), std::nullopt);
        QCOMPARE(attpage::dateToMonthLink("https://w/x?date=2025-02-30"), std::nullopt);
        QCOMPARE(attpage::dateToMonthLink("https://w/x?date=2025-04-07&a=1"), std::nullopt);
    }

    void loadsBothPagesWithTheSessionHeaders()
    {
        serve();
        open();
        // Dereferencing is fine here because open() has waited for a load, which needs both pages.
        const KLocalHttpRequest clock = *m_env->server->lastTo(kClock);
        const KLocalHttpRequest attendance = *m_env->server->lastTo(kAttendance);
        for (const KLocalHttpRequest &r : {clock, attendance}) {
            QCOMPARE(RequestTestEnv::ownQuery(r), QString());
            QCOMPARE(r.header("Authorization"), QByteArray("Bearer T"));
            QCOMPARE(r.header("X-Brisel-Clock-Sites"), QByteArray("1"));
        }
        QVERIFY(find("att-hero"));
        QVERIFY(find("att-tile-in")->isEnabled());
    }

    void punchesInWithTheChosenLocationAndReloadsAroundTheResult()
    {
        serve();
        open();
        m_env->server->on(
            "POST", kAttendance,
            KScript::json(200, R"({"ok":true,"action":"in","success_title":"Feito"})"));
        // Taken before the click, so the two waits below can tell the reload during the result
        // (+1) from the one after it (+2).
        const int before = gets(kClock);
        click("att-tile-in");
        QVERIFY(kWaitFor([&] { return overlayShown("clockConfirmModal"); }));
        QVERIFY(find<KClockLocationButton>("clockLoc_HOME_OFFICE"));
        click("clockConfirmOk");
        QVERIFY(kWaitFor([&] { return overlayShown("clockResultModal"); }));
        QCOMPARE(kBodyOf(posts().first()), QByteArray(R"({"action":"in","location":"EMPRESA"})"));
        // Both pages again at once, while the result still shows…
        QVERIFY(kWaitFor(
            [&] { return gets(kClock) == before + 1 && gets(kAttendance) == before + 1; }));
        click("clockResultPrimary");
        // …and again once it closed.
        QVERIFY(kWaitFor(
            [&] { return gets(kClock) == before + 2 && gets(kAttendance) == before + 2; }));
        // Lets the punch run to its end before cleanup() destroys the screen.
        QVERIFY(kWaitFor([&] { return !m_screen->busy(); }));
    }

    void offersTheLocationsTheServerSends_data()
    {
        QTest::addColumn<QByteArray>("attendance");
        QTest::addColumn<int>("buttons");
        // The missing list shows the one fallback location, the empty list shows no button, and
        // both still punch with EMPRESA.
        QTest::newRow("missing") << QByteArray("{}") << 1;
        QTest::newRow("empty") << QByteArray(R"({"locations":[]})") << 0;
    }
    void offersTheLocationsTheServerSends()
    {
        QFETCH(QByteArray, attendance);
        QFETCH(int, buttons);
        serve(clockPage(), attendance);
        open();
        // A refusal is enough, as only the request matters here, and it opens no result dialog.
        m_env->server->on("POST", kAttendance, KScript::json(200, R"({"ok":false})"));
        click("att-tile-in");
        QVERIFY(kWaitFor([&] { return overlayShown("clockConfirmModal"); }));
        QCOMPARE(int(m_env->window->findChildren<KClockLocationButton *>().size()), buttons);
        click("clockConfirmOk");
        QVERIFY(kWaitFor([&] { return !posts().isEmpty(); }));
        QCOMPARE(kBodyOf(posts().first()), QByteArray(R"({"action":"in","location":"EMPRESA"})"));
    }

    void leavingOffersTheBreak()
    {
        serve();
        open();
        m_env->server->on("POST", kAttendance, KScript::json(200, R"({"ok":false})"));
        click("att-tile-out");
        QVERIFY(kWaitFor([&] { return overlayShown("clockConfirmModal"); }));
        QVERIFY(find("clockExitDefinitive"));
        // The exit choices punch by themselves, with no further confirmation. The break is sent as
        // interval_out instead of out.
        click("clockExitInterval");
        QVERIFY(kWaitFor([&] { return !posts().isEmpty(); }));
        QCOMPARE(kBodyOf(posts().first()),
                 QByteArray(R"({"action":"interval_out","location":"EMPRESA"})"));
    }

    void theLocationGateRefusesEveryPunch()
    {
        serve(clockPage(), R"({"clock_gate":{"enabled":true,"texts":{"no_gps":"Sem GPS"}}})");
        open();
        // The gate settles only after the reading, which may come later than the load that open()
        // waits for.
        QVERIFY(kWaitFor([&] { return m_screen->gateState() == attpage::GateState::NoGps; }));
        for (const char *tile : {"att-tile-in", "att-tile-out"}) {
            auto *w = find<QAbstractButton>(tile);
            auto *effect = qobject_cast<QGraphicsOpacityEffect *>(w->graphicsEffect());
            QVERIFY(effect);
            QCOMPARE(effect->opacity(), 0.5);
            QVERIFY(!w->isEnabled());
        }
        auto *banner = find<AttBox>("att-gate-banner");
        QCOMPARE(banner->look().fill, QColor(0xFE, 0xE2, 0xE2));
        QCOMPARE(find<QLabel>("att-gate-text")->text(), QString("Sem GPS"));
        // An alert's punch asks, then refuses in red.
        click("att-alert-cta");
        QVERIFY(kWaitFor([&] { return overlayShown("clockConfirmModal"); }));
        click("clockConfirmOk");
        QVERIFY(kWaitFor([&] { return m_env->snack() == "Sem GPS"; }));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        // Checked once the screen is idle, so a punch sent late would still be seen.
        QVERIFY(kWaitFor([&] { return !m_screen->busy(); }));
        QVERIFY(posts().isEmpty());
    }

    void inAssignedSiteModeAPunchActionOnlyReadsAgain()
    {
        serve(
            clockPage(),
            R"({"clock_gate":{"enabled":true,"mode":"assigned_site","texts":{"no_gps":"Sem GPS"}}})");
        open();
        // The first reading must be over before the click, so that the second one can only come
        // from the click.
        QVERIFY(kWaitFor([&] { return m_readings == 1 && !m_screen->locating(); }));
        click("att-alert-cta");
        QVERIFY(kWaitFor([&] { return m_readings == 2; }));
        // Gives a dialog that opens late the chance to appear before the test claims there is
        // none.
        kDrainEvents();
        QVERIFY(!find("clockConfirmModal"));
        QVERIFY(posts().isEmpty());
    }

    void failedPunchesReport_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<int>("reloads");
        // A refusal inside a 200 answer shows its error text and reloads the pages; a 500 shows
        // its message and reloads nothing.
        QTest::newRow("refused") << 200 << QByteArray(R"({"ok":false,"error":"Fora do horário"})")
                                 << "Fora do horário" << 1;
        QTest::newRow("server error") << 500 << QByteArray(R"({"message":"boom"})") << "boom" << 0;
    }
    void failedPunchesReport()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, snack);
        QFETCH(int, reloads);
        serve();
        open();
        m_env->server->on("POST", kAttendance, KScript::json(status, answer));
        const int before = gets(kClock);
        // Punches directly, without the dialogs, and returns when the punch is done, so the snack
        // can be checked without waiting.
        kAwait(m_screen->post("in", "EMPRESA"));
        QCOMPARE(m_env->snack(), snack);
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        // Lets a reload that was just started reach the server before the requests are counted.
        kDrainEvents();
        QCOMPARE(gets(kClock), before + reloads);
        QVERIFY(!m_screen->busy());
        QVERIFY(!find("clockResultModal"));
    }

    void closingDuringAPunchLeavesNoTrace()
    {
        serve();
        open();
        // The delay keeps the answer away until the screen has been closed and destroyed.
        m_env->server->on("POST", kAttendance,
                          KScript::json(200, R"({"ok":true})").withDelay(2000));
        const int before = gets(kClock);
        KAnswerCounter answers(kAttendance);
        // Detached instead of awaited, because the test has to go on and close the screen while
        // the punch is still running.
        kDetach(m_screen->post("in", "EMPRESA"), "test");
        QVERIFY(kWaitFor([&] { return !posts().isEmpty(); }));
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return !m_screen; }));
        // Only after the answer has arrived does silence prove anything. The limit of 5000 ms
        // leaves room for the 2000 ms delay. From here on m_screen is null, so the checks use the
        // environment and the window.
        QVERIFY(kWaitFor([&] { return answers.count() >= 1; }, 5000));
        kDrainEvents();
        QCOMPARE(m_env->snack(), QString());
        QVERIFY(!find("clockResultModal"));
        QCOMPARE(gets(kClock), before);
    }

    void aFailedFirstLoadShowsItsPane()
    {
        // A 409 with no_staff gets a pane of its own in place of the general error pane, and the
        // page is not asked for again.
        m_env->server->on("GET", kClock, KScript::json(409, R"({"error":"no_staff"})"));
        m_env->server->on("GET", kAttendance, KScript::json(200, "{}"));
        open(false);
        QVERIFY(kWaitFor([&] { return find("att-no-context"); }));
        QVERIFY(!m_env->window->findChild<KErrorPane *>());
        QCOMPARE(gets(kClock), 1);
    }

    void aServerErrorOffersARetryOfBothPages()
    {
        int fails = 1;
        m_env->server->on("GET", kClock, [&](const KLocalHttpRequest &) {
            // The first request finds fails at 1 and gets the 500; the second finds 0 and gets the
            // page.
            return fails-- > 0 ? KScript::json(500, R"({"message":"x"})")
                               : KScript::json(200, clockPage());
        });
        m_env->server->on("GET", kAttendance, KScript::json(200, kAttendancePage));
        open(false);
        QVERIFY(kWaitFor([&] { return find("att-error"); }));
        click("error_retry");
        QVERIFY(kWaitFor([&] { return m_screen->loadsApplied() == 1; }));
        QCOMPARE(gets(kClock), 2);
        // The attendance page had already answered well, yet the retry fetches it again along with
        // the clock page.
        QCOMPARE(gets(kAttendance), 2);
    }

    void theCompanyClockFollowsTheServer()
    {
        // One hour ahead of the device, so the shown time must come from the server's epoch and
        // not from the device's clock.
        const qint64 epoch = QDateTime::currentSecsSinceEpoch() + 3600;
        // This adds a second profile to the page, and the test relies on the later one being used.
        serve(clockPage(",\"profile\":{\"server_epoch\":" + QByteArray::number(epoch) +
                        ",\"tz_offset_seconds\":32400}"));
        open();
        AttLiveClock *clock = m_screen->liveClock();
        QVERIFY(clock);
        const QTime expected = QDateTime::currentDateTimeUtc().addSecs(3600 + 32400).time();
        const QTime shown = QTime::fromString(clock->shownTime(), "HH:mm:ss");
        QVERIFY(shown.isValid());
        const int diff = std::abs(expected.secsTo(shown));
        // Around midnight the two times may fall on different sides: 23:59:59 against 00:00:00
        // gives 86399 seconds, which is really a difference of one.
        QVERIFY2(diff <= 2 || diff >= 86400 - 2, qPrintable(clock->shownTime()));
        // The band ticks only while the screen shows.
        QVERIFY(clock->timer()->isRunning());
        m_screen->hide();
        QVERIFY(!clock->timer()->isRunning());
    }

    void aDatedTimeReportLinkOpensTheMonth_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("native");
        QTest::newRow("iso day") << "date=2025-04-07" << true;
        QTest::newRow("no leading zeros") << "date=2025-4-7" << false;
    }
    void aDatedTimeReportLinkOpensTheMonth()
    {
        QFETCH(QString, query);
        QFETCH(bool, native);
        const QString link = "https://acme.brisel.test/modules/tasks/time_report?" + query;
        serve(clockPage().replace("WEB", link.toUtf8()));
        open();
        // Recorder and screen recording are both set up before the click, so whichever way the
        // link opens is caught.
        KUrlRecorder recorder;
        m_env->recordScreens();
        click("att-shortcut-time_report");
        // A date that converts opens the app's own report with the month 2025-04; any other link
        // leaves as a URL, unchanged.
        if (native) {
            QVERIFY(kWaitFor([&] { return find<KPlaceholderPage>("TimeReportScreen"); }));
            QCOMPARE(find<KPlaceholderPage>("TimeReportScreen")->value("month"),
                     QString("2025-04"));
        } else {
            QVERIFY(kWaitFor([&] { return !recorder.urls.isEmpty(); }));
            QCOMPARE(recorder.urls.first().toString(), link);
        }
    }
};

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TstAttendanceClock)
#include "tst_attendance_clock.moc"
