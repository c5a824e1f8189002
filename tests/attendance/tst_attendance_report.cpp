/*
 * Checks the monthly attendance report and the personal summary by driving the real screens
 * against a scripted local server. A test registers canned JSON for an endpoint, opens a screen
 * through the navigator, waits until its page has arrived, and then reads widgets by object name
 * or the query of the last request. Server and navigator come from one shared environment that is
 * rebuilt around every test function, so routes and request counts do not carry over. Routes are
 * registered before a screen opens, because opening it already sends the first request. Formatting
 * rules are checked directly on static functions.
 */
#include "../support/screen_test_env.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "nav/screen_registry.h"
#include "screens/attendance/attendance_page.h"
#include "screens/attendance/attendance_report_screen.h"
#include "screens/attendance/summary_screen.h"
#include "ui/kit/format.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_list.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

const QString kReport = QStringLiteral("/api/mobile/brisel/v1/attendance_report_page.php");
const QString kCommute = QStringLiteral("/api/mobile/brisel/v1/commute_map_page.php");
const QString kSummary = QStringLiteral("/api/mobile/brisel/v1/summary.php");

// The press goes to the centre of the widget as a mouse event, so a disabled button does not
// react. On null, QVERIFY records the failure and returns from this helper only; the calling test
// runs on.
void click(QWidget *w)
{
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// The parse result is dereferenced unchecked, so the text has to be valid JSON with an object at
// its root.
kjson::Object parsed(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

// Key of the month that lies shift months from today. addMonths carries over the year, so -1 in
// January gives December of the year before.
QString thisMonth(int shift = 0)
{
    const QDate d = QDate::currentDate().addMonths(shift);
    return d.toString(QStringLiteral("yyyy-MM"));
}

// The categories are pasted in as raw JSON, so a caller passes a complete array. The totals hold a
// count sent as text and a negative number of minutes, and the second person has an empty name and
// no minutes.
QByteArray listPage(const QByteArray &categories)
{
    return R"({"view":"list","title":"Equipe","month":"2026-02","current_month":"2026-03",)"
           R"("month_label":"02/2026","prev_month":"2026-01","next_month":"2026-03","category":"staff",)"
           R"("categories":)" +
           categories +
           R"(,"totals":{"people":"12","worked":-5},)"
           R"("people":[{"name":"Ana","target":"staff:5","worked":59},{"name":"","target":"staff:6"}]})";
}

// Called with "2026-02", the month equals current_month and no next_month is sent, so there is
// nothing to move forward to. The rows are a Sunday (weekday 0) with a punch in only, a Monday
// with none, and a holiday whose weekday comes as text.
QByteArray detailPage(const QByteArray &month)
{
    return R"({"view":"detail","title":"Relatório","month":")" + month +
           R"(","current_month":"2026-02","month_label":"02/2026","prev_month":"2026-01",)"
           R"("person":{"name":"Ana Souza","target":"staff:5"},"error":"Sem escala",)"
           R"("rows":[{"day":"1","weekday":0,"in":"09:00"},{"day":"2","weekday":1},)"
           R"({"day":"3","weekday":"3","holiday":"Feriado"}]})";
}

} // namespace

class TstAttendanceReport : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

    // Polls the navigator until its top page is a Screen, because opening runs asynchronously. The
    // cast result is stored on every poll, so a timeout leaves null and the caller has to check
    // for it.
    template <typename Screen>
    Screen *top()
    {
        Screen *screen = nullptr;
        kWaitFor([&] {
            QWidget *page = m_env->navigator->top();
            screen = qobject_cast<Screen *>(page);
            return screen != nullptr;
        });
        return screen;
    }

    // Opens the report by its route name, with args as the JSON object of open parameters, and
    // waits for the first page. The result of that wait is dropped: null means the screen never
    // came to the top, while a returned screen may still lack its page.
    AttendanceReportScreen *openReport(const QByteArray &args)
    {
        KOpenParams params;
        params.args = parsed(args);
        kDetach(KNav::instance().open("attendance_report", params), "test");
        auto *screen = top<AttendanceReportScreen>();
        if (screen)
            kWaitFor([&] { return screen->reportPage().has_value(); });
        return screen;
    }

    // Makes the screen through the registry and pushes it by hand, so the pointer is known without
    // a search. Waiting for both the page and the end of loading hands the test an idle screen,
    // from which it can start the next load.
    SummaryScreen *openSummary()
    {
        auto *screen =
            static_cast<SummaryScreen *>(KScreenRegistry::make(QStringLiteral("SummaryScreen")));
        kDetach(KNav::instance().push(screen), "test");
        kWaitFor(
            [&] { return screen->summaryPage().has_value() && !screen->loadCycle().isLoading(); });
        return screen;
    }

    // A missing label gives an invalid QColor, so a test for equality with a real colour fails
    // instead of crashing.
    static QColor colourOf(QWidget *label)
    {
        return label ? label->palette().color(QPalette::WindowText) : QColor();
    }

private Q_SLOTS:
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860)); }
    void cleanup() { m_env.reset(); }

    // Monthly report ---------------------------------------------------------------------------

    void aPersonsReportShowsTheirDaysAndCommuteMap()
    {
        m_env->server->on("GET", kReport, KScript::json(200, detailPage("2026-02")));
        m_env->server->on("GET", kCommute, KScript::json(200, R"({"labels":{"title":"Mapa"}})"));
        AttendanceReportScreen *screen = openReport(R"({"target":"staff:5","month":"2026-02"})");
        QVERIFY(screen);
        QCOMPARE(KScreenTestEnv::ownQuery(*m_env->server->lastTo(kReport)),
                 QString("month=2026-02&target=staff:5"));
        // The commute map is a request of its own and may come after the report, hence the wait.
        // It is asked for with the target alone, without the month.
        QVERIFY(kWaitFor([&] { return m_env->server->lastTo(kCommute).has_value(); }));
        QCOMPARE(KScreenTestEnv::ownQuery(*m_env->server->lastTo(kCommute)),
                 QString("target=staff:5"));
        // The name of the person takes the place of the page's own title "Relatório".
        QCOMPARE(screen->titleText(), QString("Ana Souza"));
        QVERIFY(!screen->findChild<QToolButton *>("ar-next")->isEnabled());
        QVERIFY(screen->findChild<QWidget *>("ar-error"));
        QVERIFY(!screen->findChild<QLabel *>("ar-person-name")); // opened with a target
        // A Sunday with a punch in only: red day, "--:--" for the missing time.
        const QColor red(0xDC, 0x26, 0x26);
        QCOMPARE(colourOf(screen->findChild<QLabel *>("ar-day-0-day")), red);
        QCOMPARE(screen->findChild<QLabel *>("ar-day-0-times")->text(), QString("09:00 – --:--"));
        // A Monday without punches: no times, no chips; a holiday sent as text weekday is red.
        QVERIFY(!screen->findChild<QLabel *>("ar-day-1-times"));
        QVERIFY(!screen->findChild<QWidget *>("ar-day-1-chips"));
        QVERIFY(colourOf(screen->findChild<QLabel *>("ar-day-1-day")) != red);
        QCOMPARE(colourOf(screen->findChild<QLabel *>("ar-day-2-day")), red);
    }

    void theListFiltersByCategoryAndOpensAPerson()
    {
        // One path serves both views: a request with a target gets the page of that person, one
        // without gets the list.
        m_env->server->on("GET", kReport, [](const KLocalHttpRequest &r) {
            if (!r.queryValue("target").isEmpty())
                return KScript::json(200, detailPage("2026-02"));
            return KScript::json(200, listPage(R"([{"key":"staff","label":"Efetivos"},)"
                                               R"({"key":"outsourced","label":"Terceiros"}])"));
        });
        m_env->server->on("GET", kCommute, KScript::json(200, "{}"));
        AttendanceReportScreen *screen = openReport("{}");
        QVERIFY(screen);
        // Empty open parameters give an empty query. The chip checked below therefore follows the
        // "category":"staff" of the answer, not a choice made on the screen.
        QCOMPARE(KScreenTestEnv::ownQuery(*m_env->server->lastTo(kReport)), QString());
        QCOMPARE(screen->titleText(), QString("Equipe"));
        QVERIFY(screen->findChild<QToolButton *>("ar-next")->isEnabled());
        QVERIFY(screen->findChild<QPushButton *>("ar-category-staff")->isChecked());
        // The text "12" is accepted as a number, while -5 worked minutes in the next figure are
        // raised to zero and read 0:00.
        QCOMPARE(AttendanceReportScreen::listFigures(*screen->reportPage())[0].value,
                 QString("12"));
        QCOMPARE(AttendanceReportScreen::listFigures(*screen->reportPage())[1].value,
                 QString("0:00"));
        const AttendanceReportLabels labels;
        const auto person = [](const char *json) {
            return AttendanceReportPerson::fromJson(parsed(json));
        };
        QCOMPARE(
            AttendanceReportScreen::personRow(person(R"({"name":"Ana","worked":59})"), labels, 0)
                .chips[1]
                .label,
            QString("0:59"));
        // An empty name has no first letter, so the leading text falls back to a question mark.
        QCOMPARE(AttendanceReportScreen::personRow(person(R"({"name":""})"), labels, 1).leadingText,
                 QString("?"));

        // Counted before the click, so the wait ends on one further request and not on the one
        // that opened the screen. The chip is already checked, yet clicking it still asks again,
        // now with the category in the query.
        const qsizetype before = m_env->server->requestsTo(kReport).size();
        click(screen->findChild<QPushButton *>("ar-category-staff"));
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kReport).size() == before + 1; }));
        QCOMPARE(KScreenTestEnv::ownQuery(*m_env->server->lastTo(kReport)),
                 QString("category=staff"));
        // Lets the reload finish, so that row 0 below is looked up in the page that stays on
        // screen.
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));

        m_env->recordScreens();
        auto *people = screen->findChild<QWidget *>("ar-people");
        QVERIFY(people);
        // The row key is an index into people, so "0" is Ana with the target staff:5. Emitting the
        // signal directly spares finding the row's position for a mouse click.
        emit static_cast<KRecordListView *>(people)->activated("0");
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.first().className, QString("AttendanceReportScreen"));
        // The month handed on is the one the list shows, 2026-02, and not its current_month
        // 2026-03.
        QCOMPARE(kjson::serialize(m_env->made.first().values),
                 QByteArray(R"({"target":"staff:5","month":"2026-02"})"));
    }

    // With one category there is nothing to choose between, so the whole chip row is left out.
    void aSingleCategoryShowsNoChips()
    {
        m_env->server->on("GET", kReport,
                          KScript::json(200, listPage(R"([{"key":"staff","label":"Efetivos"}])")));
        AttendanceReportScreen *screen = openReport("{}");
        QVERIFY(screen);
        QVERIFY(!screen->findChild<QWidget *>("ar-categories"));
    }

    void reportFormats()
    {
        // Hours do not wrap at 24, so 6000 / 60 gives 100:00. Minutes are padded to two digits,
        // and a negative number counts as zero.
        const QList<std::pair<qint64, QString>> cases = {
            {0, "0:00"},  {-5, "0:00"},    {5, "0:05"},     {59, "0:59"},
            {60, "1:00"}, {1439, "23:59"}, {6000, "100:00"}};
        for (const auto &[minutes, text] : cases)
            QCOMPARE(kHm(minutes), text);
        // The emoji takes two UTF-16 units, and both must be kept or half a character would be
        // left. The literal is split before "bc" because those letters would otherwise be read as
        // further hex digits of the escape.
        QCOMPARE(AttendanceReportScreen::initial(QString::fromUtf8("\xF0\x9F\x98\x80"
                                                                   "bc")),
                 QString::fromUtf8("\xF0\x9F\x98\x80"));
        QCOMPARE(AttendanceReportScreen::initial("Ana"), QString("A"));
        // Text that holds a number is read as one, other text counts as 0, and 7.9 loses its
        // fraction and gives 7.
        QCOMPARE(attendanceReportCount(
                     kjson::integer(parsed(R"({"a":"12","b":"x","c":7.9,"d":1e300})"), "a")),
                 12);
        QCOMPARE(attendanceReportCount(kjson::integer(parsed(R"({"b":"x"})"), "b")), 0);
        QCOMPARE(attendanceReportCount(kjson::integer(parsed(R"({"c":7.9})"), "c")), 7);
        // Travel: never without a number and a label; 0 only with event days.
        const AttendanceReportPage zero = AttendanceReportPage::fromJson(
            parsed(R"({"totals":{"event_travel_yen":0},"labels":{"event_travel":"Viagem"}})"));
        // The amount is 0 in both calls, so the second argument alone decides between no figure
        // and ¥0.
        QVERIFY(!AttendanceReportScreen::travelFigure(zero, false));
        QCOMPARE(AttendanceReportScreen::travelFigure(zero, true)->value, QString("¥0"));
    }

    // Personal summary -------------------------------------------------------------------------

    void theSummaryAsksForTheMonthAndMovesAcrossYears()
    {
        // The answer needs my_month, because the month arrows clicked below are not drawn without
        // that block.
        m_env->server->on("GET", kSummary,
                          KScript::json(200, R"({"my_month":{"worked_minutes":60}})"));
        SummaryScreen *screen = openSummary();
        QCOMPARE(KScreenTestEnv::ownQuery(*m_env->server->lastTo(kSummary)),
                 "month=" + thisMonth());
        QVERIFY(!screen->findChild<QToolButton *>("sum-next")->isEnabled());
        click(screen->findChild<QToolButton *>("sum-prev"));
        // The first request is already recorded, so lastTo() has a value here; the wait ends once
        // the query for the month before has replaced it.
        QVERIFY(kWaitFor([&] {
            return KScreenTestEnv::ownQuery(*m_env->server->lastTo(kSummary)) ==
                   "month=" + thisMonth(-1);
        }));
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        QVERIFY(screen->findChild<QToolButton *>("sum-next")->isEnabled());
        // To January, then one back: December of the year before.
        screen->shift(1 - screen->month().month());
        // The shift was 1 minus the month number, for May 1 - 5 = -4, which lands in January of
        // the same year.
        QCOMPARE(screen->month().month(), 1);
        // Read only after the moves, since a run in January has already stepped back into the year
        // before.
        const int year = screen->month().year();
        screen->shift(-1);
        QCOMPARE(screen->monthKey(), QStringLiteral("%1-12").arg(year - 1));
        QVERIFY(kWaitFor([&] {
            return KScreenTestEnv::ownQuery(*m_env->server->lastTo(kSummary)) ==
                   QStringLiteral("month=%1-12").arg(year - 1);
        }));
    }

    void anEmptySummaryShowsTheEmptyStateOnly()
    {
        // An object without any block is a successful answer, so the empty state appears and not
        // the failure pane.
        m_env->server->on("GET", kSummary, KScript::json(200, "{}"));
        SummaryScreen *screen = openSummary();
        QVERIFY(screen->findChild<KEmpty *>("sum-empty"));
        QVERIFY(!screen->findChild<QToolButton *>("sum-prev"));
    }

    void theSummaryFiguresCarryTheirColours()
    {
        m_env->server->on(
            "GET", kSummary,
            KScript::json(
                200,
                R"({"my_month":{"overtime_minutes":0.9,"late_minutes":1,)"
                R"("paid_leave":{"remaining_days":7.5},)"
                R"("weeks":[{"week":1,"worked_minutes":600},{"week":2,"worked_minutes":1200},)"
                R"({"week":3,"worked_minutes":0}]},)"
                R"("team_today":{"people":[{"name":"A","state":"leave","in_time":"09:00"},)"
                R"({"name":"B","in_time":"09:02","out_time":""}]},)"
                R"("production":{"tickets":[{"id":77,"code":"T-77","title":"Eixo","steps":"1/2"},)"
                R"({"id":"x","code":"T-0"}]}})"));
        SummaryScreen *screen = openSummary();
        auto value = [screen](const char *key) {
            return screen->findChild<QLabel *>(QStringLiteral("sum-tile-%1-value").arg(key));
        };
        // 0.9 minutes are cut to 0 and keep the neutral colour, while a single late minute is
        // enough for red.
        QCOMPARE(value("overtime")->text(), QString("0 min"));
        QCOMPARE(colourOf(value("overtime")), QColor(0x34, 0x3A, 0x40));
        QCOMPARE(value("late")->text(), QString("1 min"));
        QCOMPARE(colourOf(value("late")), QColor(0xB9, 0x1C, 0x1C));
        QVERIFY(value("paid-leave")->text().startsWith("7.5 "));
        QCOMPARE(value("next-grant")->text(), QString("—"));
        QList<double> bars;
        for (int i = 0; i < 3; ++i)
            bars << screen->findChild<SumWeekBar *>(QStringLiteral("sum-week-%1").arg(i))
                        ->fraction();
        // Each bar is the week's share of the longest week: 600 / 1200 = 0.5, 1200 / 1200 = 1.0
        // and 0 / 1200 = 0.0.
        QCOMPARE(bars, QList<double>({0.5, 1.0, 0.0}));
        QStringList times;
        for (QLabel *l : screen->findChildren<QLabel *>("sum-person-times"))
            times << l->text();
        // A person on leave shows no times although in_time was sent, and an empty out_time adds
        // nothing after 09:02.
        QCOMPARE(times, QStringList({"", "09:02"}));
        QCOMPARE(SummaryScreen::number(12.0), QString("12"));
        QCOMPARE(SummaryScreen::number(0), QString("0"));

        m_env->recordScreens();
        click(screen->findChild<QWidget *>("sum-ticket-1")); // an id that is no number: inert
        click(screen->findChild<QWidget *>("sum-ticket-0"));
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        // The inert ticket was clicked first, so a screen made by that click would be counted here
        // as well.
        QCOMPARE(m_env->made.size(), 1);
        QCOMPARE(m_env->made.first().className, QString("TicketDetailScreen"));
        QCOMPARE(kjson::integer(m_env->made.first().values, "ticket"), 77);
    }

    void aFailedSummaryLoadShowsThePaneNotTheOldPage()
    {
        int calls = 0;
        // The first request succeeds and every later one fails, so the reload meets an error while
        // a page is on screen.
        m_env->server->on("GET", kSummary, [&calls](const KLocalHttpRequest &) {
            return ++calls == 1 ? KScript::json(200, R"({"team_today":{"present":3}})")
                                : KScript::json(500, R"({"error":"x"})");
        });
        SummaryScreen *screen = openSummary();
        QVERIFY(screen->findChild<QWidget *>("sum-team"));
        // Without my_month there are no arrows, yet the team block alone is enough to keep the
        // empty state away.
        QVERIFY(!screen->findChild<QToolButton *>("sum-prev"));
        QVERIFY(!screen->findChild<KEmpty *>("sum-empty"));
        const QString month = screen->monthKey();
        // F5 reloads the month on screen. The failure pane then replaces the old blocks, and the
        // request still carries the same month.
        QTest::keyClick(screen, Qt::Key_F5);
        QVERIFY(kWaitFor([&] { return screen->showsFailure(); }));
        QVERIFY(kWaitFor([&] { return !screen->findChild<QWidget *>("sum-team"); }));
        QCOMPARE(KScreenTestEnv::ownQuery(*m_env->server->lastTo(kSummary)), "month=" + month);
    }
};

QTEST_MAIN(TstAttendanceReport)
#include "tst_attendance_report.moc"
