/*
 * Opens the monthly finance screen inside a test window, answers its HTTP requests from a loopback
 * server and checks the requests it sends and the widgets it shows. Each test starts with a fresh
 * clock, window and server from init(); the server's handler either parks a request in `m_held` or
 * answers it at once, from `m_next` first and otherwise with a report for the month asked. Tests
 * open the screen through open() or shown(), act on widgets found by object name, and move time by
 * hand through the manual clock. Waiting for a condition and then settling proves both that a
 * request came and that no further one followed.
 */
#include "manual_clock.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "dadi/dadi_print_dialog.h"
#include "nav/web_native_route.h"
#include "screens/finance/dashboard_common.h"
#include "screens/finance/finance.h"
#include "screens/finance/finance_monthly_screen.h"
#include "ui/kit/error_pane.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <vector>

namespace fin = area::finance;

namespace {

// The handler in init() is bound to this path alone, so print requests, which go to the path
// below, do not change the count from gets().
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/dadi_dashboards.php");
const QString kPrintPath = QStringLiteral("/api/mobile/v1/print_pdf.php");

kjson::Object fixture(const QString &name)
{
    return kFixtureJson(QStringLiteral("finance/") + name).as_object();
}

/// The December report answered for another month.
kjson::Object reportOf(const QString &month)
{
    // The page is a local object read anew by fixture(), so one test's edits do not reach another.
    // Just the month is replaced: a report for 2025-01 still carries December's figures and
    // period.
    kjson::Object page = fixture(QStringLiteral("report_2024_12.json"));
    page["data"].as_object()["month"] = kjson::jstr(month);
    return page;
}

QByteArray bodyOf(const kjson::Object &page)
{
    return kjson::serialize(kjson::Value(page));
}

} // namespace

/// The monthly finance screen against a loopback server: the months it asks for (route, answer,
/// chevrons, picker, a month picked during a load), one load at a time, the refresh timer while
/// shown and hidden, the basis check before and after a report, the figures it writes and the
/// print dialog it opens.
class TstFinanceMonthlyScreen : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // init() makes the clock before the environment and cleanup() drops them in the reverse order,
    // so the clock outlives the window and its screens.
    std::unique_ptr<KManualClock> m_clock;
    /// While true, requests wait in `m_held` for the test to answer them.
    bool m_hold = false;
    // Oldest request first. Holding the shared pointer keeps an exchange open until the test or
    // cleanup() answers it.
    std::vector<std::shared_ptr<KLocalHttpExchange>> m_held;
    /// The answers to give next, in turn; when none, the report of the month asked for.
    QList<kjson::Object> m_next;

    // Gives the month of each finance request in order of arrival. A request sent with an empty
    // month adds an empty string, so the list still shows that it was made.
    QStringList months() const
    {
        QStringList out;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPath)) {
            if (r.queryValue(QStringLiteral("report")) == u"finance")
                out.append(r.queryValue(QStringLiteral("month")));
        }
        return out;
    }
    // Counts each request to the path, whatever its `report` value, and includes requests that are
    // still held.
    int gets() const { return int(m_env->server->requestsTo(kPath).size()); }

    // Returns as soon as the screen exists, while its first request may still be running. The
    // default empty month is passed as an argument with an empty value, not left out.
    fin::FinanceMonthlyScreen *open(const QString &month = QString(), bool withMonth = true)
    {
        KOpenParams params;
        if (withMonth)
            params.args["month"] = kjson::jstr(month);
        kDetach(KNav::instance().open(QStringLiteral("finance_monthly"), std::move(params)),
                QStringLiteral("test"));
        fin::FinanceMonthlyScreen *screen = nullptr;
        // The lambda stores the latest lookup in `screen`, so when the wait runs out the result is
        // null. Callers check it with QVERIFY before use.
        kWaitFor([this, &screen] {
            screen = m_env->window->findChild<fin::FinanceMonthlyScreen *>();
            return screen != nullptr;
        });
        return screen;
    }
    /// Opens the screen and waits for its first report (or failure).
    fin::FinanceMonthlyScreen *shown(const QString &month = QString())
    {
        fin::FinanceMonthlyScreen *screen = open(month);
        if (screen) {
            // A first load that fails leaves no page, so either outcome ends this wait. The second
            // wait lets the load cycle finish too, because the toolbar buttons are off during a
            // load and click() on a disabled button does nothing.
            kWaitFor([screen] { return screen->page().has_value() || screen->hasFailure(); });
            kWaitFor([screen] { return !screen->loadCycle().isLoading(); });
        }
        return screen;
    }
    // Returns the first visible widget of that type and name, or null. A hidden widget counts as
    // absent, so `!find(...)` holds both for a closed dialog that still exists and for one that
    // was never made.
    template <typename T = QWidget>
    T *find(const QString &name) const
    {
        for (T *w : m_env->window->findChildren<T *>(name)) {
            if (w->isVisible())
                return w;
        }
        return nullptr;
    }
    // Answers the oldest held request. `m_held` must not be empty, so tests first wait until its
    // size is 1. The exchange leaves the list before the answer goes out, which keeps cleanup()
    // from answering it a second time.
    void answerHeld(const kjson::Object &page)
    {
        std::shared_ptr<KLocalHttpExchange> exchange = m_held.front();
        m_held.erase(m_held.begin());
        exchange->respondJson(200, bodyOf(page));
    }
    /// The accessible names of the tiles in a metrics view.
    QStringList tiles(const QString &name) const
    {
        // An unfound or hidden view gives an empty list, so a comparison with the expected names
        // fails with a readable difference instead of a crash.
        QStringList out;
        auto *view = find<fin::DashboardMetrics>(name);
        if (!view)
            return out;
        for (QWidget *tile : view->tiles())
            out.append(
                tile->findChild<QWidget *>(QStringLiteral("dashboard-metric"))->accessibleName());
        return out;
    }

private slots:
    // Qt Test calls this before each test function and each data row, and calls cleanup() after
    // it.
    void init()
    {
        m_clock = std::make_unique<KManualClock>();
        m_env = std::make_unique<KScreenTestEnv>(QSize(1440, 900));
        // One test object serves all the tests, so its members keep their values between them and
        // are put back here.
        m_hold = false;
        m_held.clear();
        m_next.clear();
        m_env->server->onRaw("GET", kPath, [this](std::shared_ptr<KLocalHttpExchange> exchange) {
            // The hold is checked before the queue, so a held request uses up nothing from
            // `m_next`; the test chooses its answer later through answerHeld().
            if (m_hold) {
                m_held.push_back(std::move(exchange));
                return;
            }
            kjson::Object page;
            if (!m_next.isEmpty()) {
                // A queued page is given whatever month was asked for, which lets a test return a
                // failing page to an ordinary request.
                page = m_next.takeFirst();
            } else {
                const QString month = exchange->request().queryValue(QStringLiteral("month"));
                // With no month in the request the server picks one, here 2024-12. Otherwise it
                // echoes the month: asked for 2025-01, it answers a report marked 2025-01.
                page = month.isEmpty() ? reportOf(QStringLiteral("2024-12")) : reportOf(month);
            }
            exchange->respondJson(200, bodyOf(page));
        });
    }
    // Also runs after a failed check, since QVERIFY and QCOMPARE return early from the test.
    // Requests still held at that point get an answer before the server goes away.
    void cleanup()
    {
        for (const std::shared_ptr<KLocalHttpExchange> &exchange : m_held)
            exchange->respondJson(200, bodyOf(reportOf(QStringLiteral("2024-12"))));
        m_held.clear();
        m_env.reset();
        m_clock.reset();
    }

    // The first request carries an empty month and the screen takes 2024-12 from the answer. One
    // refresh period of 60 seconds later the second request must name that month.
    void routeWithoutMonth()
    {
        fin::FinanceMonthlyScreen *screen = shown();
        QVERIFY(screen);
        const KLocalHttpRequest first = m_env->server->requestsTo(kPath).first();
        QCOMPARE(KScreenTestEnv::ownQuery(first), QStringLiteral("report=finance&month="));
        QCOMPARE(screen->month(), QStringLiteral("2024-12"));
        // The answer's month goes out with the next refresh.
        m_clock->advance(std::chrono::seconds(60));
        QVERIFY(kWaitFor([this] { return gets() == 2; }));
        QCOMPARE(months(), (QStringList{QString(), QStringLiteral("2024-12")}));
        // The wait above ends at the second request and would miss a third. Settling and counting
        // again rules out a duplicate.
        QVERIFY(kSettle());
        QCOMPARE(gets(), 2);
    }

    void opensFromItsFace()
    {
        // The typed arguments give the route row's spec and open the screen on their month.
        QCOMPARE(kArgsSpec<fin::FinanceMonthlyArgs>(), QStringLiteral("month=t:month"));
        fin::FinanceMonthlyArgs args;
        args.month = QStringLiteral("2025-01");
        kDetach(fin::openFinanceMonthly(args), QStringLiteral("test"));
        QVERIFY(kWaitFor([this] { return gets() == 1; }));
        QCOMPARE(months(), QStringList{QStringLiteral("2025-01")});
        // The web page of the report maps to the route, with its month or without one.
        const std::optional<WebNativeRoute> web = kWebNativeRoute(
            QStringLiteral("/modules/financeiro/relatorio_mensal.php?month=2024-11"));
        QVERIFY(web);
        QCOMPARE(web->route, QStringLiteral("finance_monthly"));
        QCOMPARE(kjson::str(web->args, "month"), QStringLiteral("2024-11"));
        QVERIFY(kWebNativeRoute(QStringLiteral("/modules/financeiro/relatorio_mensal.php")));
        // A web address with a parameter the route does not know is not mapped, although the same
        // page without parameters is.
        QVERIFY(!kWebNativeRoute(QStringLiteral("/modules/financeiro/relatorio_mensal.php?x=1")));
        // The checks above do not depend on the answer, so the load is given time to end before
        // cleanup() takes the window down.
        QVERIFY(kWaitFor([this] {
            auto *screen = m_env->window->findChild<fin::FinanceMonthlyScreen *>();
            return screen && !screen->loadCycle().isLoading();
        }));
    }

    // Steps over a year boundary: 2024-12 plus one is 2025-01, and minus one is 2024-12 again. The
    // page's own month is checked, so the answer must have been taken in and not just requested.
    void chevrons()
    {
        fin::FinanceMonthlyScreen *screen = shown(QStringLiteral("2024-12"));
        QVERIFY(screen);
        find<QToolButton>(QStringLiteral("finance-monthly-next"))->click();
        QVERIFY(
            kWaitFor([screen] { return screen->page() && screen->page()->month == u"2025-01"; }));
        // The new page can be in place while the load cycle is still closing, and the previous
        // button would ignore a click until it has ended.
        QVERIFY(kWaitFor([screen] { return !screen->loadCycle().isLoading(); }));
        find<QToolButton>(QStringLiteral("finance-monthly-previous"))->click();
        QVERIFY(
            kWaitFor([screen] { return screen->page() && screen->page()->month == u"2024-12"; }));
        QCOMPARE(months(), (QStringList{QStringLiteral("2024-12"), QStringLiteral("2025-01"),
                                        QStringLiteral("2024-12")}));
        // December plus one is January of the next year, and back.
        QVERIFY(kWaitFor([screen] { return !screen->loadCycle().isLoading(); }));
    }

    void oneLoadAtATime()
    {
        fin::FinanceMonthlyScreen *screen = shown(QStringLiteral("2024-12"));
        QVERIFY(screen);
        m_hold = true;
        find<QToolButton>(QStringLiteral("finance-monthly-refresh"))->click();
        QVERIFY(kWaitFor([this] { return m_held.size() == 1; }));
        QVERIFY(screen->loadCycle().isLoading());
        // While it runs the month buttons, the filter, refresh and print are off, and nothing
        // else starts a load: not the chevrons, the refresh, F5 or the timer.
        for (const char *name :
             {"finance-monthly-next", "finance-monthly-previous", "finance-monthly-filter",
              "finance-monthly-refresh", "finance-monthly-print"})
            QVERIFY2(!find<QToolButton>(QString::fromLatin1(name))->isEnabled(), name);
        QCOMPARE(screen->statusWord(), QStringLiteral("Updating"));
        // step() and refresh() are called directly because the disabled buttons would swallow a
        // click; this shows that the screen itself refuses. The clock moves 61 seconds, just past
        // the 60-second refresh period.
        screen->step(1);
        screen->refresh();
        QTest::keyClick(screen, Qt::Key_F5);
        m_clock->advance(std::chrono::seconds(61));
        // One request is deliberately left open, and the argument matches that number. The count
        // of 2 is the opening load plus the held refresh, so the four attempts added nothing.
        QVERIFY(kSettleHolding(1));
        QCOMPARE(gets(), 2);
        // The refused step(1) must not leave its mark either: the month stays 2024-12 and does not
        // move to 2025-01.
        QCOMPARE(screen->month(), QStringLiteral("2024-12"));
        answerHeld(reportOf(QStringLiteral("2024-12")));
        QVERIFY(kWaitFor([screen] { return !screen->loadCycle().isLoading(); }));
        QVERIFY(find<QToolButton>(QStringLiteral("finance-monthly-next"))->isEnabled());
        QVERIFY(find<QToolButton>(QStringLiteral("finance-monthly-print"))->isEnabled());
        QCOMPARE(screen->statusWord(), QStringLiteral("Live"));
    }

    // Month 13 does not exist, so there is no month before or after it to ask for. The chevrons
    // must then send nothing, and the count stays at the opening request.
    void unreadableMonth()
    {
        m_next.append(reportOf(QStringLiteral("2024-13")));
        fin::FinanceMonthlyScreen *screen = shown(QStringLiteral("2024-13"));
        QVERIFY(screen);
        find<QToolButton>(QStringLiteral("finance-monthly-next"))->click();
        find<QToolButton>(QStringLiteral("finance-monthly-previous"))->click();
        QVERIFY(kSettle());
        QCOMPARE(gets(), 1);
    }

    // The picker opens on the month shown, with years from 1970 to 2100 and two-digit months. Its
    // own fields are compared as text, so 3 would not match "03".
    void picker()
    {
        m_next.append(reportOf(QStringLiteral("2024-03")));
        fin::FinanceMonthlyScreen *screen = shown(QStringLiteral("2024-03"));
        QVERIFY(screen);
        find<QToolButton>(QStringLiteral("finance-monthly-filter"))->click();
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("finance-picker")); }));
        auto *years = find<QComboBox>(QStringLiteral("finance-picker-year"));
        auto *monthsBox = find<QComboBox>(QStringLiteral("finance-picker-month"));
        QCOMPARE(years->currentText(), QStringLiteral("2024"));
        QCOMPARE(monthsBox->currentText(), QStringLiteral("03"));
        QCOMPARE(years->itemText(0), QStringLiteral("1970"));
        QCOMPARE(years->itemText(years->count() - 1), QStringLiteral("2100"));
        QCOMPARE(monthsBox->count(), 12);
        QCOMPARE(find<QLabel>(QStringLiteral("finance-picker-title"))->text(),
                 QStringLiteral("Choose the month"));
        // Cancel sends nothing.
        find<QPushButton>(QStringLiteral("finance-picker-cancel"))->click();
        QVERIFY(kWaitFor([this] { return !find(QStringLiteral("finance-picker")); }));
        // The dialog being gone does not prove that no request is on its way, so the count is
        // taken after settling.
        QVERIFY(kSettle());
        QCOMPARE(gets(), 1);
        // Applying loads the picked month.
        find<QToolButton>(QStringLiteral("finance-monthly-filter"))->click();
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("finance-picker")); }));
        find<QComboBox>(QStringLiteral("finance-picker-year"))
            ->setCurrentText(QStringLiteral("2022"));
        find<QComboBox>(QStringLiteral("finance-picker-month"))
            ->setCurrentText(QStringLiteral("11"));
        find<QPushButton>(QStringLiteral("finance-picker-apply"))->click();
        QVERIFY(kWaitFor([this] { return gets() == 2; }));
        QCOMPARE(months().last(), QStringLiteral("2022-11"));
    }

    void pickedDuringLoad()
    {
        fin::FinanceMonthlyScreen *screen = shown(QStringLiteral("2024-12"));
        QVERIFY(screen);
        // The picker has to be open before the refresh starts, since the filter button is disabled
        // while a load runs.
        find<QToolButton>(QStringLiteral("finance-monthly-filter"))->click();
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("finance-picker")); }));
        // A refresh starts while the picker is open, and its answer is held.
        m_hold = true;
        screen->refresh();
        QVERIFY(kWaitFor([this] { return m_held.size() == 1; }));
        find<QComboBox>(QStringLiteral("finance-picker-year"))
            ->setCurrentText(QStringLiteral("2023"));
        find<QComboBox>(QStringLiteral("finance-picker-month"))
            ->setCurrentText(QStringLiteral("07"));
        find<QPushButton>(QStringLiteral("finance-picker-apply"))->click();
        // The picked month is kept as pending instead of starting a second load. The count
        // therefore stays at 2: the opening load and the held refresh.
        QVERIFY(kWaitFor([screen] { return screen->pendingMonth().has_value(); }));
        QVERIFY(kSettleHolding(1));
        QCOMPARE(gets(), 2);
        // The running answer names its own month; the picked one goes out after it.
        m_hold = false;
        answerHeld(reportOf(QStringLiteral("2024-12")));
        QVERIFY(kWaitFor([this] { return gets() == 3; }));
        QVERIFY(kSettle());
        // The requests in order: the opening 2024-12, the refresh of 2024-12, then the picked
        // 2023-07. The refresh answer for 2024-12 must not overwrite the pick.
        QCOMPARE(months(), (QStringList{QStringLiteral("2024-12"), QStringLiteral("2024-12"),
                                        QStringLiteral("2023-07")}));
        QVERIFY(
            kWaitFor([screen] { return screen->page() && screen->page()->month == u"2023-07"; }));
        QVERIFY(!screen->pendingMonth());
    }

    // Months outside the picker's years. The year moves to the nearest end while the month part is
    // kept: 1950-06 opens as 1970 and 06, 2150-06 as 2100 and 06.
    void pickerBounds_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("year");
        QTest::newRow("before 1970") << QStringLiteral("1950-06") << QStringLiteral("1970");
        QTest::newRow("after 2100") << QStringLiteral("2150-06") << QStringLiteral("2100");
    }
    void pickerBounds()
    {
        QFETCH(QString, month);
        QFETCH(QString, year);
        // The answer carries the same out-of-range month, so the screen still stands on it when
        // the picker opens.
        m_next.append(reportOf(month));
        fin::FinanceMonthlyScreen *screen = shown(month);
        QVERIFY(screen);
        find<QToolButton>(QStringLiteral("finance-monthly-filter"))->click();
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("finance-picker")); }));
        QCOMPARE(find<QComboBox>(QStringLiteral("finance-picker-year"))->currentText(), year);
        QCOMPARE(find<QComboBox>(QStringLiteral("finance-picker-month"))->currentText(),
                 QStringLiteral("06"));
    }

    // The first answer is refused, so there is no earlier report to fall back on: the error pane
    // takes the place of the report and page() stays empty.
    void basisBeforeReport()
    {
        m_next.append(fixture(QStringLiteral("basis_cash.json")));
        fin::FinanceMonthlyScreen *screen = shown(QStringLiteral("2024-12"));
        QVERIFY(screen);
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("screen-error")); }));
        QVERIFY(!screen->page());
        QCOMPARE(find<KErrorPane>(QStringLiteral("screen-error"))->kind(),
                 KErrorPane::Kind::Generic);
        QVERIFY(!find(QStringLiteral("finance-monthly-report")));
        // Retry loads again; a good answer shows the report.
        find<QAbstractButton>(QStringLiteral("error_retry"))->click();
        QVERIFY(kWaitFor([screen] { return screen->page().has_value(); }));
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("finance-monthly-report")); }));
        QVERIFY(!find(QStringLiteral("screen-error")));
    }

    void basisWithReport()
    {
        fin::FinanceMonthlyScreen *screen = shown(QStringLiteral("2024-12"));
        QVERIFY(screen);
        QCOMPARE(screen->statusColor(), QColor(0x16, 0x70, 0x5A));
        // Queued after shown() has finished, so that the opening load gets a good report and the
        // refresh gets the refused one.
        m_next.append(fixture(QStringLiteral("basis_cash.json")));
        screen->refresh();
        QVERIFY(kWaitFor([screen] { return screen->hasFailure(); }));
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("finance-monthly-error")); }));
        // The report stays, under the pane; the status turns red and stale; no printing.
        QVERIFY(find(QStringLiteral("finance-monthly-report")));
        // Both positions are mapped to the window because geometry is relative to each widget's
        // parent, and the two need not share one.
        QVERIFY(find(QStringLiteral("finance-monthly-error"))
                    ->mapTo(m_env->window.get(), QPoint())
                    .y() < find(QStringLiteral("finance-monthly-report"))
                               ->mapTo(m_env->window.get(), QPoint())
                               .y());
        QCOMPARE(screen->statusColor(), QColor(0xBD, 0x38, 0x43));
        auto *status = find<QLabel>(QStringLiteral("finance-monthly-status"));
        // The time is that of the report still on screen; the refused answer does not replace it.
        QCOMPARE(status->text(), QStringLiteral("Stale · Generated: 2025-01-03 09:15 JST"));
        QCOMPARE(status->palette().color(QPalette::WindowText), QColor(0xBD, 0x38, 0x43));
        QVERIFY(!find<QToolButton>(QStringLiteral("finance-monthly-print"))->isEnabled());
        QCOMPARE(screen->notesStatusWord(), QStringLiteral("Stale"));
        // The next good load clears it.
        screen->refresh();
        // Both conditions are needed, so that the checks below see the finished load and not a
        // moment in the middle of it.
        QVERIFY(kWaitFor(
            [screen] { return !screen->hasFailure() && !screen->loadCycle().isLoading(); }));
        QVERIFY(kWaitFor([this] { return !find(QStringLiteral("finance-monthly-error")); }));
        QCOMPARE(screen->statusColor(), QColor(0x16, 0x70, 0x5A));
        QVERIFY(find<QToolButton>(QStringLiteral("finance-monthly-print"))->isEnabled());
        QCOMPARE(find<QLabel>(QStringLiteral("finance-monthly-status"))->text(),
                 QStringLiteral("Live · Generated: 2025-01-03 09:15 JST"));
    }

    void figures()
    {
        fin::FinanceMonthlyScreen *screen = shown(QStringLiteral("2024-12"));
        QVERIFY(screen);
        // The expected figures agree with each other: sales of 12,340,000 less expenses of
        // 9,880,000 give a profit of 2,460,000, and that over sales is 0.1994, shown as a margin
        // of 19.9%. An unchanged profit reads 0.0% without a sign.
        QCOMPARE(tiles(QStringLiteral("finance-monthly-tiles")),
                 (QStringList{
                     QStringLiteral("Sales: ¥12,340,000 (vs. last month +5.0%)"),
                     QStringLiteral("Expenses: ¥9,880,000 (vs. last month -2.2%)"),
                     QStringLiteral("Profit: ¥2,460,000 (vs. last month 0.0%)"),
                     QStringLiteral("Open receivables: ¥4,690,000 (Open payables: ¥2,075,000 · "
                                    "not cash)"),
                 }));
        QCOMPARE(tiles(QStringLiteral("finance-monthly-costs")),
                 (QStringList{QStringLiteral("Payroll: ¥3,063,000 (From HR)"),
                              QStringLiteral("Electricity: ¥445,000 (Not linked)"),
                              QStringLiteral("Welding: — (Not linked)")}));
        QCOMPARE(find<QLabel>(QStringLiteral("finance-flash-margin"))->text(),
                 QStringLiteral("Margin: 19.9%"));
        QCOMPARE(find<QLabel>(QStringLiteral("finance-monthly-period"))->text(),
                 QStringLiteral("2024-12 · Period: 2024-12-01 — 2024-12-31"));
        QCOMPARE(find<QLabel>(QStringLiteral("finance-monthly-point"))->text(),
                 QStringLiteral("Sales ¥12,340,000, expenses ¥9,880,000, profit ¥2,460,000, "
                                "open ¥4,690,000."));
        // findChildren() also counts hidden labels, unlike find().
        QCOMPARE(
            m_env->window->findChildren<QLabel *>(QStringLiteral("finance-monthly-note")).size(),
            8);
        // The sales table: rows, shares and the total row.
        auto *sales = find(QStringLiteral("finance-breakdown-sales"));
        auto *table = sales->findChild<fin::DashboardTable *>();
        QCOMPARE(table->columns(), (QStringList{QStringLiteral("Item"), QStringLiteral("Yen"),
                                                QStringLiteral("Rate")}));
        // Shares are of the total: 6,664,000 / 12,340,000 is 54.0% and 5,676,000 / 12,340,000 is
        // 46.0%. The total row reads "100%" without a decimal.
        QCOMPARE(
            table->rows(),
            (QList<QStringList>{
                {QStringLiteral("Production"), QStringLiteral("¥6,664,000"),
                 QStringLiteral("54.0%")},
                {QStringLiteral("Steel"), QStringLiteral("¥5,676,000"), QStringLiteral("46.0%")},
                {QStringLiteral("Total"), QStringLiteral("¥12,340,000"), QStringLiteral("100%")}}));
        QCOMPARE(find<QToolButton>(QStringLiteral("finance-monthly-filter"))->accessibleName(),
                 QStringLiteral("Choose month"));
        QCOMPARE(kUnnamedControls(screen), QStringList());
    }

    void quietFigures()
    {
        kjson::Object page = fixture(QStringLiteral("quiet.json"));
        // Puts a row with an amount and a row with a null label into a report without sales, to
        // reach the division by a zero total and the empty cell.
        page["data"].as_object()["sales_breakdown"] =
            *kjson::parse("[{\"label\":\"A\",\"amount\":10},{\"label\":null,\"amount\":0}]");
        m_next.append(page);
        fin::FinanceMonthlyScreen *screen = shown(QStringLiteral("2024-12"));
        QVERIFY(screen);
        // Sales of 0: margin 0.0%; a target rate of 130 fills the bar and reads 130.0%.
        QCOMPARE(find<QLabel>(QStringLiteral("finance-flash-margin"))->text(),
                 QStringLiteral("Margin: 0.0%"));
        QCOMPARE(find<QLabel>(QStringLiteral("finance-flash-rate"))->text(),
                 QStringLiteral("Rate: 130.0%"));
        // The bar's fill is a fraction capped at 1.0, while the label beside it keeps the uncapped
        // rate: 130 would be 1.3.
        QCOMPARE(find(QStringLiteral("finance-flash-progress"))->property("fill").toDouble(), 1.0);
        // A breakdown whose total is 0.
        auto *sales = find(QStringLiteral("finance-breakdown-sales"));
        QCOMPARE(sales->findChild<QLabel *>(QStringLiteral("finance-breakdown-share"))->text(),
                 QStringLiteral("0%"));
        // The total row reads ¥0 although the rows add up to ¥10, so the total is not summed from
        // the rows. With a total of 0 the shares are 0.0% instead of a division by zero.
        QCOMPARE(sales->findChild<fin::DashboardTable *>()->rows(),
                 (QList<QStringList>{
                     {QStringLiteral("A"), QStringLiteral("¥10"), QStringLiteral("0.0%")},
                     {QString(), QStringLiteral("¥0"), QStringLiteral("0.0%")},
                     {QStringLiteral("Total"), QStringLiteral("¥0"), QStringLiteral("0%")}}));
        // Quality figures of 0: the cash and the invoiced notes only.
        QCOMPARE(
            m_env->window->findChildren<QLabel *>(QStringLiteral("finance-monthly-note")).size(),
            2);
    }

    // The layouts are given a rectangle directly, which tests the exact widths on both sides of a
    // breakpoint without resizing the window.
    void wideAndNarrow()
    {
        fin::FinanceMonthlyScreen *screen = shown(QStringLiteral("2024-12"));
        QVERIFY(screen);
        QWidget *report = find(QStringLiteral("finance-monthly-report"));
        QWidget *side = find(QStringLiteral("finance-flash"));
        QWidget *body = find(QStringLiteral("finance-monthly-body"));
        for (const int width : {1149, 1150}) {
            report->layout()->setGeometry(QRect(0, 0, width, 4000));
            if (width == 1149) {
                // Below 1150 the two are stacked, with the body starting under the side column's
                // last row of pixels.
                QVERIFY(body->geometry().top() > side->geometry().bottom());
            } else {
                QCOMPARE(side->width(), 280);
                QCOMPARE(body->geometry().top(), side->geometry().top());
                // The side column takes 280 and the gap 18, so the body starts at 298.
                QCOMPARE(body->geometry().left(), 280 + 18);
            }
        }
        // Three trend panels to a line from 1000.
        QWidget *trends = find(QStringLiteral("finance-monthly-trends"));
        // Counts the panels that share the first panel's top edge. When stacked, just the first
        // one matches, which gives 1. The search is limited to direct children so that a panel
        // nested inside another is not counted.
        const auto perLine = [trends](int width) {
            trends->layout()->setGeometry(QRect(0, 0, width, 2000));
            int n = 0;
            const QList<QWidget *> panels = trends->findChildren<QWidget *>(
                QStringLiteral("dashboard-panel"), Qt::FindDirectChildrenOnly);
            for (QWidget *panel : panels)
                n += panel->geometry().top() == panels.first()->geometry().top() ? 1 : 0;
            return n;
        };
        QCOMPARE(perLine(999), 1);
        QCOMPARE(perLine(1000), 3);
    }

    // The refresh must stop while another page covers the screen. The 130 seconds span two refresh
    // periods, yet on return one request makes up for both.
    void hiddenBehindPage()
    {
        fin::FinanceMonthlyScreen *screen = shown(QStringLiteral("2024-12"));
        QVERIFY(screen);
        const int before = gets();
        kDetach(KNav::instance().push(new QWidget), QStringLiteral("test"));
        QVERIFY(kWaitFor([screen] { return !screen->isVisible(); }));
        m_clock->advance(std::chrono::seconds(130));
        QVERIFY(kSettle());
        QCOMPARE(gets(), before);
        m_env->navigator->pop();
        QVERIFY(kWaitFor([screen] { return screen->isVisible(); }));
        // The catch-up run is due at once (time zero on the manual clock).
        m_clock->advance(std::chrono::milliseconds(0));
        QVERIFY(kWaitFor([this, before] { return gets() == before + 1; }));
        // Settling shows that the missed periods are not each repeated: the count rises by one and
        // stays there.
        QVERIFY(kSettle());
        QCOMPARE(gets(), before + 1);
    }

    void notesDialog()
    {
        fin::FinanceMonthlyScreen *screen = shown(QStringLiteral("2024-12"));
        QVERIFY(screen);
        find<QToolButton>(QStringLiteral("finance-monthly-notes"))->click();
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("finance-notes")); }));
        QCOMPARE(find<QLabel>(QStringLiteral("finance-notes-status"))->text(),
                 QStringLiteral("Status: Live"));
        QCOMPARE(find<QLabel>(QStringLiteral("finance-notes-updated"))->text(),
                 QStringLiteral("Records changed: 2024-12-31 18:42"));
        // The dialog repeats the eight notes of the report under its own object name, so the two
        // sets are counted apart. The first one is consistent: 11,353,000 in less 9,584,000 out is
        // 1,769,000 net.
        const QList<QLabel *> notes =
            m_env->window->findChildren<QLabel *>(QStringLiteral("finance-notes-note"));
        QCOMPARE(notes.size(), 8);
        QCOMPARE(notes.first()->text(),
                 QStringLiteral("• Cash ¥11,353,000 in, ¥9,584,000 out, ¥1,769,000 net."));
        // The dialog may take up to 82% of the window's height, with one pixel allowed for
        // rounding. In a window 900 high that is 738, plus 1.
        QVERIFY(find(QStringLiteral("finance-notes"))->height() <=
                int(m_env->window->height() * 0.82) + 1);
        find<QToolButton>(QStringLiteral("finance-notes-close"))->click();
        QVERIFY(kWaitFor([this] { return !find(QStringLiteral("finance-notes")); }));
    }

    void print()
    {
        fin::FinanceMonthlyScreen *screen = shown(QStringLiteral("2024-12"));
        QVERIFY(screen);
        find<QToolButton>(QStringLiteral("finance-monthly-print"))->click();
        QVERIFY(kWaitFor([this] { return m_env->window->findChild<DadiPrintDialog *>(); }));
        auto *dialog = m_env->window->findChild<DadiPrintDialog *>();
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dadi-print-title"))->text(),
                 QStringLiteral("Monthly finance"));
        dialog->findChild<QPushButton *>(QStringLiteral("dadi-print-preview"))->click();
        // The wait asks for the kind as well, so the optional is known to hold the right request
        // when it is dereferenced below.
        QVERIFY(kWaitFor([this] {
            const std::optional<KLocalHttpRequest> pdf = m_env->server->lastTo(kPrintPath);
            return pdf && pdf->queryValue(QStringLiteral("kind")) == u"finance_monthly";
        }));
        const KLocalHttpRequest pdf = *m_env->server->lastTo(kPrintPath);
        QCOMPARE(pdf.queryValue(QStringLiteral("month")), QStringLiteral("2024-12"));
    }

    // An answer that arrives after the screen is gone must be harmless, and the timer must have
    // stopped with it.
    void closedMidRequest()
    {
        m_hold = true;
        // open() is used because shown() would wait for a load that cannot end while its request
        // is held.
        fin::FinanceMonthlyScreen *screen = open(QStringLiteral("2024-12"));
        QVERIFY(screen);
        QVERIFY(kWaitFor([this] { return m_held.size() == 1; }));
        m_env->navigator->pop();
        // From here on `screen` points to a destroyed widget and must not be used; the checks
        // below go through the server's count.
        QVERIFY(
            kWaitFor([this] { return !m_env->window->findChild<fin::FinanceMonthlyScreen *>(); }));
        answerHeld(reportOf(QStringLiteral("2024-12")));
        QVERIFY(kSettle());
        // Two refresh periods pass. A timer still running would send a request, which gets() would
        // count even while the hold is on.
        m_clock->advance(std::chrono::seconds(120));
        QVERIFY(kSettle());
        QCOMPARE(gets(), 1);
    }
};

// Supplies main() with an application object and runs the private slots as tests. The moc file is
// included after it because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TstFinanceMonthlyScreen)
#include "tst_finance_monthly_screen.moc"
