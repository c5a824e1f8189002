/*
 * Checks the month sheet, the time report with its CSV export, and the screen that justifies a
 * day. The month sheet draws a page handed to it and sends no request, whereas the other two share
 * one endpoint, where the method and the "action" parameter tell page, day, export and save apart.
 * Tests script that endpoint, open the report, reach a day by clicking its row, and then check
 * widgets, the snack message and the requests sent. The environment is new for every test function
 * and every data row, so request counts start from zero.
 */
#include "../support/screen_test_env.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "nav/screen_registry.h"
#include "screens/attendance/attendance_page.h"
#include "screens/attendance/justify_day_screen.h"
#include "screens/attendance/month_sheet_screen.h"
#include "screens/attendance/time_report_screen.h"
#include "ui/kit/action_button.h"
#include "ui/kit/chips.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/runtime/snack_bar.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

const QString kReport = QStringLiteral("/api/mobile/brisel/v1/time_report_page.php");
using Held = QList<std::shared_ptr<KLocalHttpExchange>>;

void click(QWidget *w)
{
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

kjson::Object parsed(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

/// A report page of May 2024 with one day of each kind.
QByteArray reportPage(const QByteArray &extra = {})
{
    // Only the first day is open and can be justified; the second already awaits a decision, and
    // the third carries "true" as text. The empty next_month closes the way forward. Text in extra
    // goes in front of the closing brace, so it has to start with a comma.
    return R"({"title":"Ponto x tarefas","month":"2024-05","prev_month":"2024-04","next_month":"",)"
           R"("csv_export":true,"labels":{"ponto":"Ponto","task":"Tarefas","gap":"Dif","empty":"Nada",)"
           R"("justify":"Justificar","justified":"Justificado","pending":"Pendentes","accepted":"Aceitos",)"
           R"("category":"Categoria","saved":"Salvo","partial":"Faltam {m}",)"
           R"("errors":{"overlap":"Sobreposto"}},)"
           R"("categories":[{"key":"meeting","label":"Reunião"},{"key":"training","label":"Treino"}],)"
           R"("totals":{"ponto":"160:00","task":"150:00"},"days":[)"
           R"({"day":"2024-05-07","label":"07/05","status":"open","can_justify":true,"gap_min":135,)"
           R"("target_min":135,"target":"2:15","justified_min":0},)"
           R"({"day":"2024-05-08","label":"08/05","status":"await","can_justify":true,"gap_min":61},)"
           R"({"day":"2024-05-09","label":"09/05","status":"open","can_justify":"true","gap_min":60})"
           R"(])" +
           extra + "}";
}

} // namespace

class TstTimeReport : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

    // Hands the month on as given, even in a wrong form, and returns once a first page is there or
    // the wait has run out. It suits tests whose first load succeeds.
    TimeReportScreen *openReport(const QString &month)
    {
        kjson::Object values;
        values["month"] = kjson::jstr(month);
        auto *screen = static_cast<TimeReportScreen *>(
            KScreenRegistry::make(QStringLiteral("TimeReportScreen"), values));
        kDetach(KNav::instance().push(screen), "test");
        kWaitFor([&] { return screen->reportPage().has_value(); });
        return screen;
    }

    // Opens the justification the way a user does, through the first day of the report. The blocks
    // are the raw JSON answer to action=day, while other GET requests get the report page. Returns
    // null if the screen never appears; otherwise it waits until the day has loaded or failed.
    JustifyDayScreen *openDay(const QByteArray &blocks)
    {
        m_env->server->on("GET", kReport, [blocks](const KLocalHttpRequest &r) {
            if (r.queryValue("action") == u"day")
                return KScript::json(200, blocks);
            return KScript::json(200, reportPage());
        });
        TimeReportScreen *report = openReport(QStringLiteral("2024-05"));
        click(report->findChild<QWidget *>("tr-day-0"));
        JustifyDayScreen *day = nullptr;
        // The day screen may be the top page itself or sit inside it, so both places are searched.
        // The assignments inside the condition keep the pointer for use after the wait.
        kWaitFor([&] {
            return (day = m_env->navigator->top()->findChild<JustifyDayScreen *>()) ||
                   (day = qobject_cast<JustifyDayScreen *>(m_env->navigator->top()));
        });
        if (day)
            kWaitFor([&] { return day->loaded() || day->showsFailure(); });
        return day;
    }

    // Loads and saves go to the same path, so the method is what separates the saves from the
    // rest.
    QList<KLocalHttpRequest> posts() const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kReport))
            if (r.method == "POST")
                out.append(r);
        return out;
    }

private Q_SLOTS:
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860)); }
    void cleanup() { m_env.reset(); }

    // Month sheet ------------------------------------------------------------------------------

    void aFailedFirstLoadShowsThePaneAndAFailedReloadKeepsThePage()
    {
        // Captured by reference, so assigning a new status changes what the next request gets
        // without registering the route again.
        int status = 500;
        m_env->server->on("GET", kReport, [&status](const KLocalHttpRequest &) {
            return status == 200 ? KScript::json(200, reportPage())
                                 : KScript::json(status, R"({"message":"Fora do ar"})");
        });
        kjson::Object values;
        values["month"] = "2024-05";
        // Pushed by hand, since openReport() would wait for a page that the 500 answer never
        // brings.
        auto *screen = static_cast<TimeReportScreen *>(
            KScreenRegistry::make(QStringLiteral("TimeReportScreen"), values));
        kDetach(KNav::instance().push(screen), "test");
        QVERIFY(kWaitFor([&] { return screen->showsFailure(); }));
        QVERIFY(!screen->reportPage());
        auto *pane = screen->findChild<QWidget *>(QStringLiteral("screen-error"));
        QVERIFY(pane && pane->isVisible());
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("tr-day-0")));
        status = 200;
        auto *retry = pane->findChild<QAbstractButton *>(QStringLiteral("error_retry"));
        QVERIFY(retry);
        retry->click();
        QVERIFY(kWaitFor([&] { return screen->reportPage().has_value(); }));
        QVERIFY(kWaitFor([&] { return !screen->showsFailure(); }));
        QVERIFY(kWaitFor([&] { return screen->findChild<QWidget *>(QStringLiteral("tr-day-0")); }));

        // A failed reload leaves the page on screen and says nothing.
        status = 503;
        const int before = int(m_env->server->requestsTo(kReport).size());
        screen->reload();
        // Waits for the new request as well as for the end of loading, because the screen is idle
        // before the reload begins too. Draining the events afterwards lets late updates run, so
        // the checks below would notice a page that was taken away.
        QVERIFY(kWaitFor([&] {
            return m_env->server->requestsTo(kReport).size() == before + 1 &&
                   !screen->loadCycle().isLoading();
        }));
        kDrainEvents();
        QVERIFY(screen->reportPage().has_value());
        QVERIFY(!screen->showsFailure());
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("tr-day-0"))->isVisible());
        QCOMPARE(m_env->snack(), QString());
    }

    void theMonthSheetDrawsTheHeldPageWithoutAsking()
    {
        // Four entries, of which "junk" is no object and is dropped. They are in ascending order,
        // whereas the rows come out with the latest day first.
        const kjson::Object page = parsed(
            R"({"month":"2025-04","month_totals":{"worked_minutes":500,"days":3,"late_minutes":15},)"
            R"("month_days":[{"date":"2025-04-01","in_time":" 08:00 ","late_minutes":15},)"
            R"({"date":"2025-04-02","overtime_minutes":35,"event_note":7},)"
            R"({"date":"2025-04-03","in_time":"08:00","event_note":"Feira"},"junk"]})");
        kjson::Object values;
        values["attendancePage"] = page;
        QWidget *sheet = KScreenRegistry::make(QStringLiteral("MonthSheetScreen"), values);
        kDetach(KNav::instance().push(sheet), "test");
        kDrainEvents();
        // The page came with the values, so drawing it must not have caused a request.
        QVERIFY(m_env->server->requests().isEmpty());
        QCOMPARE(MonthSheetScreen::title(MonthSheetPage::fromJson(page)),
                 S::t(QStringLiteral("att_month")) + QStringLiteral(" · 2025-04"));
        QCOMPARE(sheet->findChild<QLabel *>()->text(),
                 MonthSheetScreen::title(MonthSheetPage::fromJson(page)));
        const QList<KRecordRowData> rows = MonthSheetScreen::rows(MonthSheetPage::fromJson(page));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].leadingText, QString("03"));
        QCOMPARE(rows[0].title, QString("08:00 – —"));
        QCOMPARE(rows[0].chips.size(), 1); // the event note
        QCOMPARE(rows[1].chips.size(), 1); // only overtime; a number is no note
        QCOMPARE(rows[1].chips[0].label, QString("▲35 min"));
        // The first of April: the blanks around " 08:00 " are trimmed, and the missing out time
        // shows as a dash.
        QCOMPARE(rows[2].title, QString("08:00 – —"));
        QCOMPARE(rows[2].chips[0].label, QString("▼15 min"));
        QCOMPARE(rows[2].chips[0].color, QColor(0xDC, 0x26, 0x26));
    }

    void anEmptyMonthSheetShowsZerosAndTheEmptyState()
    {
        const kjson::Object empty;
        QCOMPARE(MonthSheetScreen::title(MonthSheetPage::fromJson(empty)),
                 S::t(QStringLiteral("att_month")) + " · ");
        QStringList values;
        for (const AttFigure &f : MonthSheetScreen::figures(MonthSheetPage::fromJson(empty)))
            values << f.value;
        // All four figures stay in place with zeros when the page holds nothing.
        QCOMPARE(values, QStringList({"0 min", "0", "0 min", "0 min"}));
        // Built directly on the stack, without registry or navigator, as an empty page needs
        // neither.
        MonthSheetScreen sheet{kjson::Object()};
        QVERIFY(sheet.findChild<KEmpty *>("ms-empty"));
    }

    // A tile appears if the amount is a number, the label is not blank, and the amount is above 0
    // or the month has an event day. Qt runs the test once per row, and an empty "tile" means that
    // none is expected.
    void theTravelTileNeedsANumberALabelAndAnAmountOrAnEventDay_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("tile");
        // A fragment for the second row, which supplies the comma before it and the brace after
        // it.
        const QString day = R"("month_days":[{"date":"2025-04-01","event_day":true}])";
        QTest::newRow("zero, no event day")
            << R"({"month_totals":{"event_travel_yen":0},"event_travel_label":"Viagem"})"
            << "";
        QTest::newRow("zero with an event day")
            << R"({"month_totals":{"event_travel_yen":0},"event_travel_label":"Viagem",)" + day +
                   "}"
            << "¥0";
        QTest::newRow("amount as text")
            << R"({"month_totals":{"event_travel_yen":"3200"},"event_travel_label":"Viagem"})"
            << "";
        QTest::newRow("blank label")
            << R"({"month_totals":{"event_travel_yen":3200},"event_travel_label":"  "})"
            << "";
        // The page's own label is taken as soon as it is present, even empty, so the one under
        // "labels" is not used here. The next row leaves it out and gets "Viagem" from there.
        QTest::newRow("empty own label wins")
            << R"({"month_totals":{"event_travel_yen":3200},"event_travel_label":"",)"
               R"("labels":{"event_travel":"Viagem"}})"
            << "";
        QTest::newRow("label from labels")
            << R"({"month_totals":{"event_travel_yen":3200},"labels":{"event_travel":"Viagem"}})"
            << "¥3,200";
    }
    void theTravelTileNeedsANumberALabelAndAnAmountOrAnEventDay()
    {
        QFETCH(QString, page);
        QFETCH(QString, tile);
        const QList<AttFigure> figures =
            MonthSheetScreen::figures(MonthSheetPage::fromJson(parsed(page.toUtf8())));
        // Four figures are fixed, and the travel tile, if there is one, is added as the fifth and
        // last.
        QCOMPARE(figures.size(), tile.isEmpty() ? 4 : 5);
        if (!tile.isEmpty())
            QCOMPARE(figures.last().value, tile);
    }

    // Time report ------------------------------------------------------------------------------

    void theMonthIsSentOnlyInItsOwnFormAndTheArrowsFollowThePage()
    {
        m_env->server->on("GET", kReport, KScript::json(200, reportPage()));
        // "2024-5" lacks the leading zero of the yyyy-MM form, so it is left out of the query and
        // no month is sent.
        openReport(QStringLiteral("2024-5"));
        QCOMPARE(KScreenTestEnv::ownQuery(*m_env->server->lastTo(kReport)), QString());

        TimeReportScreen *screen = openReport(QStringLiteral("2024-05"));
        QCOMPARE(KScreenTestEnv::ownQuery(*m_env->server->lastTo(kReport)),
                 QString("month=2024-05"));
        QCOMPARE(screen->findChild<QLabel *>("tr-month")->text(), QString("2024 / 05"));
        const qsizetype before = m_env->server->requestsTo(kReport).size();
        // The page has an empty next_month, so the click must send nothing. Draining the events
        // gives a wrongly started request the chance to be counted.
        click(screen->findChild<QToolButton *>("tr-next"));
        kDrainEvents();
        QCOMPARE(m_env->server->requestsTo(kReport).size(), before);
        click(screen->findChild<QToolButton *>("tr-prev"));
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kReport).size() == before + 1; }));
        // The arrow follows the prev_month of the page, "2024-04".
        QCOMPARE(KScreenTestEnv::ownQuery(*m_env->server->lastTo(kReport)),
                 QString("month=2024-04"));
    }

    // The gap has to exceed the threshold, not just reach it. Without threshold_min the limit is
    // 60: 61 turns amber and 60 stays slate, as does 30 against a threshold of 30. A day without a
    // gap is never highlighted.
    void aGapIsHighlightedOnlyAboveTheThreshold_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QColor>("colour");
        const QColor amber(0xD9, 0x77, 0x06), slate(0x47, 0x55, 0x69);
        QTest::newRow("61, default 60") << R"({"gap_min":61})"
                                        << "{}" << amber;
        QTest::newRow("60, default 60") << R"({"gap_min":60})"
                                        << "{}" << slate;
        QTest::newRow("equal threshold") << R"({"gap_min":30})"
                                         << R"({"threshold_min":30})" << slate;
        QTest::newRow("no gap") << "{}"
                                << "{}" << slate;
    }
    void aGapIsHighlightedOnlyAboveTheThreshold()
    {
        QFETCH(QString, day);
        QFETCH(QString, page);
        QFETCH(QColor, colour);
        QCOMPARE(TimeReportScreen::gapColour(TimeReportDay::fromJson(parsed(day.toUtf8())),
                                             TimeReportPage::fromJson(parsed(page.toUtf8()))),
                 colour);
    }

    void thePendingChipFiltersTheDaysToJustify()
    {
        m_env->server->on("GET", kReport, KScript::json(200, reportPage()));
        TimeReportScreen *screen = openReport(QStringLiteral("2024-05"));
        // The third day is listed before filtering, so the line count below is about its flag and
        // not about a missing row.
        QVERIFY(screen->findChild<QWidget *>("tr-day-2"));
        // A text "true" is no flag: no justification line on the third day.
        QCOMPARE(screen->findChildren<QLabel *>("tr-justify-line").size(), 2);
        screen->setPendingOnly(true);
        QVERIFY(screen->findChild<QWidget *>("tr-day-0"));
        // The awaiting day can be justified but is no longer pending, so the filter takes it out.
        // Its widget may go a little later than the call, hence the wait.
        QVERIFY(kWaitFor([&] { return !screen->findChild<QWidget *>("tr-day-1"); }));
        QVERIFY(!screen->findChild<QWidget *>("tr-empty"));
        const auto day = [](const char *json) { return TimeReportDay::fromJson(parsed(json)); };
        // A day passes if can_justify is a real boolean true and its status is not await; a
        // missing status does not hold it back.
        QVERIFY(TimeReportScreen::passes(day(R"({"can_justify":true})"), true));
        QVERIFY(!TimeReportScreen::passes(day(R"({"can_justify":true,"status":"await"})"), true));
        QVERIFY(!TimeReportScreen::passes(day(R"({"can_justify":"true"})"), true));
        auto *chips = screen->findChild<KStatChips *>("tr-stats");
        QVERIFY(chips);
        // Filtering through the method must also show on the chips, so one of them has to be
        // marked as selected.
        bool selected = false;
        for (KChipButton *chip : kStatChipsIn(chips))
            selected = selected || kStatOf(chip).selected;
        QVERIFY(selected);
    }

    void theExportSavesTheBytesAsTheyCame()
    {
        // The literal is split after the byte order mark because D and a are hex digits and would
        // be drawn into the last escape.
        const QByteArray csv = "\xEF\xBB\xBF"
                               "Data,Ponto\r\n2024-05-07,8:00\r\n";
        m_env->server->on("GET", kReport, [csv](const KLocalHttpRequest &r) {
            // The delay keeps the first download running while the second call below is made; that
            // call must then be dropped, which the count of one export request shows.
            if (r.queryValue("action") == u"export_csv")
                return KScript::raw(200, "text/csv; charset=utf-8", csv).withDelay(100);
            return KScript::json(200, reportPage());
        });
        TimeReportScreen *screen = openReport(QStringLiteral("2024-05"));
        auto *button = screen->findChild<KActionButton *>("tr-export");
        QVERIFY(button);
        click(button);
        kDetach(screen->exportCsv(QStringLiteral("2024-05")), "test"); // a second, quick one
        QFileDialog *dialog = nullptr;
        QVERIFY(kWaitFor([&] { return (dialog = m_env->window->findChild<QFileDialog *>()); }));
        int exports = 0;
        // Adds the comparison as 0 or 1. Page loads go to the same path, so the action has to be
        // checked.
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kReport))
            exports += r.queryValue("action") == u"export_csv";
        QCOMPARE(exports, 1);
        QCOMPARE(KScreenTestEnv::ownQuery(*m_env->server->lastTo(kReport)),
                 QString("action=export_csv&month=2024-05"));
        QCOMPARE(QFileInfo(dialog->selectedFiles().value(0)).fileName(),
                 QString("time-report-2024-05.csv"));
        QTemporaryDir out;
        dialog->setDirectory(out.path());
        // accept() is protected in QFileDialog but public in QDialog. Being virtual, it still runs
        // the file dialog's own version when called through the base pointer.
        static_cast<QDialog *>(dialog)->accept();
        QVERIFY(kWaitFor([&] { return !screen->exporting(); }));
        QFile saved(out.filePath("time-report-2024-05.csv"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // Compared as raw bytes, so a lost byte order mark or a changed line ending would fail the
        // test.
        QCOMPARE(saved.readAll(), csv);
        QCOMPARE(m_env->snack(), QString());
    }

    void anExportThatIsNoCsvShowsTheErrorAndSavesNothing_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("body");
        // Two ways to be no CSV: a JSON answer, and an answer with the right content type but
        // without the byte order mark at its start.
        QTest::newRow("json") << QByteArray("application/json") << QByteArray("{\"a\":1}");
        QTest::newRow("no mark") << QByteArray("text/csv") << QByteArray("Data,Ponto\r\n");
    }
    void anExportThatIsNoCsvShowsTheErrorAndSavesNothing()
    {
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, body);
        m_env->server->on("GET", kReport, [type, body](const KLocalHttpRequest &r) {
            if (r.queryValue("action") == u"export_csv")
                return KScript::raw(200, type, body);
            return KScript::json(200, reportPage());
        });
        TimeReportScreen *screen = openReport(QStringLiteral("2024-05"));
        // Awaited to its end, so the snack, the absent dialog and the cleared exporting state are
        // final when they are checked.
        kAwait(screen->exportCsv(QStringLiteral("2024-05")));
        QCOMPARE(m_env->snack(), S::t(QStringLiteral("common_error")));
        QVERIFY(!m_env->window->findChild<QFileDialog *>());
        QVERIFY(!screen->exporting());
        // A month of another form starts nothing.
        const qsizetype sent = m_env->server->requestsTo(kReport).size();
        // A slash instead of the hyphen breaks the yyyy-MM form, so the call ends before a request
        // is sent.
        kAwait(screen->exportCsv(QStringLiteral("2024/05")));
        QCOMPARE(m_env->server->requestsTo(kReport).size(), sent);
    }

    void aNewSignInDuringTheDownloadDropsTheFileSilently()
    {
        Held held;
        // A raw handler receives the exchange itself and may leave it open. The export is held
        // back here, while page loads are answered at once.
        m_env->server->onRaw("GET", kReport, [&held](std::shared_ptr<KLocalHttpExchange> ex) {
            if (ex->request().queryValue("action") == u"export_csv")
                held.append(ex);
            else
                ex->respondJson(200, reportPage());
        });
        TimeReportScreen *screen = openReport(QStringLiteral("2024-05"));
        kDetach(screen->exportCsv(QStringLiteral("2024-05")), "test");
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        // The sign-in falls between the request and its answer. The answer is a valid CSV with its
        // mark, so it is the changed session that makes the screen drop it, without a dialog or a
        // message.
        kAwait(KSession::instance().signIn("U", parsed(R"({"id":7})")));
        held.first()->respond(200, {{"Content-Type", "text/csv"}},
                              "\xEF\xBB\xBF"
                              "a,b\r\n");
        QVERIFY(kWaitFor([&] { return !screen->exporting(); }));
        QVERIFY(!m_env->window->findChild<QFileDialog *>());
        QCOMPARE(m_env->snack(), QString());
    }

    // Day justification ------------------------------------------------------------------------

    void theDayStartsFromItsTargetAndSavesTheBlocks()
    {
        JustifyDayScreen *day = openDay(R"({"blocks":[]})");
        QVERIFY(day);
        QCOMPARE(KScreenTestEnv::ownQuery(*m_env->server->lastTo(kReport)),
                 QString("action=day&work_date=2024-05-07"));
        QCOMPARE(day->blocks().size(), 1);
        // The day's target is 135 minutes, which the first block takes rounded down to 120, shown
        // as 2:00.
        QCOMPARE(day->findChild<QLabel *>("jd-block-0-minutes")->text(), QString("2:00"));
        click(day->findChild<QWidget *>("jd-add"));
        QCOMPARE(day->blocks().size(), 2);
        QVERIFY(kWaitFor([&] { return day->findChild<QLabel *>("jd-block-1-minutes"); }));
        // 135 - 120 leaves 15 minutes, but an added block gets at least 30.
        QCOMPARE(day->findChild<QLabel *>("jd-block-1-minutes")->text(), QString("0:30"));

        // A block without a category: nothing is sent.
        day->findChild<QComboBox *>("jd-block-0-category")->setCurrentIndex(0);
        click(day->findChild<QPushButton *>("jd-save"));
        QCOMPARE(m_env->snack(), QString("Categoria"));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        QVERIFY(posts().isEmpty());

        m_env->server->on("POST", kReport,
                          KScript::json(200, R"({"ok":true,"partial":true,"remaining":75})"));
        day->findChild<QComboBox *>("jd-block-1-category")->setCurrentIndex(0);
        day->findChild<QLineEdit *>("jd-block-1-note")->setText("   ");
        // Taken before the save, which adds the POST and then the report's reload. Hence the later
        // wait for more than loads + 1 requests.
        const qsizetype loads = m_env->server->requestsTo(kReport).size();
        click(day->findChild<QPushButton *>("jd-save"));
        QVERIFY(kWaitFor([&] { return posts().size() == 1; }));
        // The note of blanks is trimmed to an empty string, and both blocks go out in a single
        // request in the order shown.
        QCOMPARE(kBodyOf(posts().first()),
                 QByteArray(R"({"action":"justify","work_date":"2024-05-07","blocks":[)"
                            R"({"category":"meeting","minutes":120,"note":""},)"
                            R"({"category":"meeting","minutes":30,"note":""}]})"));
        // The remaining 75 minutes become 1:15 and replace {m} in the "partial" label. The message
        // is amber, since the save worked but left part of the day open.
        QVERIFY(kWaitFor([&] { return m_env->snack() == QLatin1String("Faltam 1:15"); }));
        QCOMPARE(m_env->snackColour(), QColor(0xD9, 0x77, 0x06));
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kReport).size() > loads + 1; }));
        const KLocalHttpRequest reload = m_env->server->requestsTo(kReport).last();
        QCOMPARE(reload.method, QByteArray("GET"));
        QCOMPARE(KScreenTestEnv::ownQuery(reload), QString("month=2024-05"));
        // The day screen closes after a save. It may already be gone; if not, the wait gives it
        // time to be deleted.
        QVERIFY(m_env->window->findChildren<JustifyDayScreen *>().isEmpty() || kWaitFor([&] {
                    return m_env->window->findChildren<JustifyDayScreen *>().isEmpty();
                }));
    }

    void aRefusedSaveShowsTheServersTextAndStays()
    {
        JustifyDayScreen *day = openDay(
            R"({"blocks":[{"category":"meeting","minutes":60,"note":"x"},{"category":"training"}]})");
        QVERIFY(day);
        QCOMPARE(day->blocks().size(), 2);
        // The second block came without minutes and gets 30.
        QCOMPARE(day->blocks()[1].minutes, 30);
        m_env->server->on("POST", kReport,
                          KScript::json(200, R"({"ok":false,"error":"trx_err_overlap"})"));
        click(day->findChild<QPushButton *>("jd-save"));
        QVERIFY(kWaitFor([&] { return m_env->snack() == QLatin1String("Sobreposto"); }));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        // Saving has to end after a refusal too, with both blocks kept, so that the user can
        // correct them and try again.
        QVERIFY(kWaitFor([&] { return !day->saving(); }));
        QCOMPARE(day->blocks().size(), 2);
    }

    void aFailedFetchOfTheBlocksOffersNoSave()
    {
        m_env->server->on("GET", kReport, [](const KLocalHttpRequest &r) {
            // Only the request for the day fails; the report itself loads, so its row can be
            // clicked.
            if (r.queryValue("action") == u"day")
                return KScript::json(500, R"({"error":"x"})");
            return KScript::json(200, reportPage());
        });
        TimeReportScreen *report = openReport(QStringLiteral("2024-05"));
        click(report->findChild<QWidget *>("tr-day-0"));
        JustifyDayScreen *day = nullptr;
        QVERIFY(kWaitFor([&] { return (day = m_env->window->findChild<JustifyDayScreen *>()); }));
        QVERIFY(kWaitFor([&] { return day->showsFailure(); }));
        QVERIFY(!day->loaded());
        // Without the fetched blocks there is nothing to edit, so neither a block nor the save
        // button is offered.
        QVERIFY(!day->findChild<QPushButton *>("jd-save"));
        QVERIFY(day->blocks().isEmpty());
    }

    void blockArithmetic()
    {
        // 135 is rounded down to 120, and 20 likewise falls to 0. A target of 0 means that none is
        // set and gives the default of 30.
        QCOMPARE(JustifyDayScreen::firstBlockMinutes(135), 120);
        QCOMPARE(JustifyDayScreen::firstBlockMinutes(20), 0);
        QCOMPARE(JustifyDayScreen::firstBlockMinutes(0), 30);
        // The minutes already used are taken off the target and the rest is rounded down, then
        // kept between 30 and 960: 125 gives 120, 5000 is cut to 960, and 10 as well as 60 - 60 =
        // 0 are raised to 30.
        QCOMPARE(JustifyDayScreen::addedBlockMinutes(125, 0), 120);
        QCOMPARE(JustifyDayScreen::addedBlockMinutes(5000, 0), 960);
        QCOMPARE(JustifyDayScreen::addedBlockMinutes(10, 0), 30);
        QCOMPARE(JustifyDayScreen::addedBlockMinutes(60, 60), 30);
        const QColor red(0xDC, 0x26, 0x26), slate(0x47, 0x55, 0x69), green(0x16, 0xA3, 0x4A);
        // A sum of 90 over a target of 60 is red, an exact match green and a smaller sum slate.
        // With a target of 0 nothing can be exceeded, so 90 is green.
        QCOMPARE(JustifyDayScreen::sumColour(60, 90), red);
        QCOMPARE(JustifyDayScreen::sumColour(60, 60), green);
        QCOMPARE(JustifyDayScreen::sumColour(60, 30), slate);
        QCOMPARE(JustifyDayScreen::sumColour(0, 90), green);
        const auto errorsOf = [](const QByteArray &labels) {
            return JustifyDayInput::fromJson({}, parsed(labels), {}).errors;
        };
        const QHash<QString, QString> errors = errorsOf(R"({"errors":{"overlap":"Sobreposto"}})");
        QCOMPARE(JustifyDayScreen::errorText(errors, "trx_err_overlap"), QString("Sobreposto"));
        // A code without a label is returned whole, prefix included, so the user still sees
        // something.
        QCOMPARE(JustifyDayScreen::errorText(errors, "trx_err_gone"), QString("trx_err_gone"));
        // "errors" is text here and not an object, which gives an empty table and leaves the code
        // as it is.
        QCOMPARE(JustifyDayScreen::errorText(errorsOf(R"({"errors":"no"})"), "overlap"),
                 QString("overlap"));
        QCOMPARE(attpage::hm(0), QString("0:00"));
        QCOMPARE(attpage::hm(75), QString("1:15"));
        QCOMPARE(attpage::hm(600), QString("10:00"));
        // Unlike kHm(), which raises negative minutes to zero, this format keeps the sign.
        QCOMPARE(attpage::hm(-30), QString("-0:30"));
    }

    void theStepperKeepsItsBounds()
    {
        JustifyDayScreen *day = openDay(
            R"({"blocks":[{"category":"meeting","minutes":45},{"category":"meeting","minutes":945}]})");
        QVERIFY(day);
        // 45 - 30 = 15. Another step down would fall below zero, so the minus button is disabled.
        day->step(0, -30);
        QCOMPARE(day->blocks()[0].minutes, 15);
        QVERIFY(kWaitFor([&] {
            return day->findChild<QToolButton *>("jd-block-0-minus") &&
                   !day->findChild<QToolButton *>("jd-block-0-minus")->isEnabled();
        }));
        // 945 + 30 = 975 is still accepted; the step after it, to 1005, is refused and leaves the
        // block unchanged.
        day->step(1, 30);
        QCOMPARE(day->blocks()[1].minutes, 975);
        day->step(1, 30);
        QCOMPARE(day->blocks()[1].minutes, 975);
        day->removeBlock(1);
        QCOMPARE(day->blocks().size(), 1);
        // The last remaining block cannot be deleted, so its delete button goes away. The blocks
        // are redrawn after the call, hence the wait.
        QVERIFY(kWaitFor([&] { return !day->findChild<QToolButton *>("jd-block-0-delete"); }));
    }
};

QTEST_MAIN(TstTimeReport)
#include "tst_time_report.moc"
