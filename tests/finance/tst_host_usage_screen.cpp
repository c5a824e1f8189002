/*
 * Drives the hosting usage screen against a loopback server whose answers the tests control, with
 * a manual clock in place of waiting. init() registers a handler that reads m_hold, m_status and
 * m_answer on each request, so a test changes these to shape the next load. open() returns once
 * the screen exists, shown() once its load has ended. Requests are counted with gets() to prove
 * that a load did or did not happen. The formatting and reading tests call the model directly.
 */
#include "manual_clock.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/json_read.h"
#include "dadi/dadi_print_dialog.h"
#include "screens/finance/dashboard_common.h"
#include "screens/finance/host_usage_screen.h"
#include "screens/finance/model/host_usage_page.h"
#include "ui/theme/chip_style.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <memory>
#include <vector>

namespace fin = area::finance;

namespace {

// The handler in init() is registered under this path and gets() counts by it, so the two have to
// stay the same.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/dadi_dashboards.php");
const QString kPrintPath = QStringLiteral("/api/mobile/v1/print_pdf.php");

// Reads the fixture anew on each call, so a test may change its copy without touching the others.
kjson::Object report()
{
    return kFixtureJson(QStringLiteral("finance/host_report.json")).as_object();
}

} // namespace

/// The hosting usage screen: its formats, the report read into cards and tables, and against a
/// loopback server one load at a time, the 15-minute refresh while shown, a close during a
/// load, the pane of a failed reload and printing.
class TstHostUsageScreen : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // Made before the environment and dropped after it, so the clock is there for as long as a
    // screen may use it.
    std::unique_ptr<KManualClock> m_clock;
    // While true, requests for the report are put into m_held and stay unanswered, which keeps the
    // screen in its loading state until the test answers them.
    bool m_hold = false;
    std::vector<std::shared_ptr<KLocalHttpExchange>> m_held;
    // Read when a request arrives, not when the handler is registered. Changes made before open()
    // or refresh() therefore reach the next load; the same goes for m_status.
    kjson::Object m_answer;
    int m_status = 200;

    // Counts the requests that have arrived, including held ones that have no answer yet.
    int gets() const { return int(m_env->server->requestsTo(kPath).size()); }

    // Does not wait for the report, so it also serves tests in which the load is held or fails.
    // Gives null when no screen appears in time.
    fin::HostUsageScreen *open()
    {
        kDetach(KNav::instance().open(QStringLiteral("host_usage")), QStringLiteral("test"));
        fin::HostUsageScreen *screen = nullptr;
        kWaitFor([this, &screen] {
            screen = m_env->window->findChild<fin::HostUsageScreen *>();
            return screen != nullptr;
        });
        return screen;
    }
    // Waits until no load runs and a page is there. The result of that wait is not passed on: a
    // non-null screen means that it exists, not that its report arrived.
    fin::HostUsageScreen *shown()
    {
        fin::HostUsageScreen *screen = open();
        if (screen)
            kWaitFor([screen] { return !screen->loadCycle().isLoading() && screen->page(); });
        return screen;
    }
    // Hidden widgets are skipped, so a null result means "not there or not visible". With several
    // widgets of one name the first visible one is returned, such as the tiles of the first
    // service.
    template <typename T = QWidget>
    T *find(const QString &name) const
    {
        for (T *w : m_env->window->findChildren<T *>(name)) {
            if (w->isVisible())
                return w;
        }
        return nullptr;
    }
    // Unlike find(), this takes hidden labels too, and it returns the texts of all labels with the
    // name.
    QStringList texts(const QString &name) const
    {
        QStringList out;
        for (QLabel *label : m_env->window->findChildren<QLabel *>(name))
            out.append(label->text());
        return out;
    }

private slots:
    void init()
    {
        // The clock has to be in place before the environment and the screen, whose refresh is to
        // follow it.
        m_clock = std::make_unique<KManualClock>();
        m_env = std::make_unique<KScreenTestEnv>(QSize(1440, 900));
        m_hold = false;
        m_held.clear();
        m_answer = report();
        m_status = 200;
        // The exchange is shared, so a held one outlives this handler and can be answered later
        // from the test. A held exchange gets its status and body from whoever answers it, not
        // from m_status.
        m_env->server->onRaw("GET", kPath, [this](std::shared_ptr<KLocalHttpExchange> exchange) {
            if (m_hold) {
                m_held.push_back(std::move(exchange));
                return;
            }
            exchange->respondJson(m_status, kjson::serialize(kjson::Value(m_answer)));
        });
    }
    void cleanup()
    {
        // A test that fails halfway returns early and may leave requests held. They are answered
        // here, while the server still exists, so that none stays open during the teardown.
        for (const std::shared_ptr<KLocalHttpExchange> &exchange : m_held)
            exchange->respondJson(200, kjson::serialize(kjson::Value(m_answer)));
        m_held.clear();
        m_env.reset();
        m_clock.reset();
    }

    void bytes_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("shown");
        QTest::newRow("512") << "512"
                             << "512 B";
        QTest::newRow("1023") << "1023"
                              << "1023 B";
        // The unit is chosen before rounding: 1023.7 is below 1024 and stays in bytes, and is then
        // rounded to a whole "1024 B". Larger units show one decimal.
        QTest::newRow("1023.7 stays in B") << "1023.7"
                                           << "1024 B";
        QTest::newRow("1024") << "1024"
                              << "1.0 KiB";
        QTest::newRow("1536") << "1536"
                              << "1.5 KiB";
        QTest::newRow("1 MiB") << "1048576"
                               << "1.0 MiB";
        QTest::newRow("4 GiB") << "4294967296"
                               << "4.0 GiB";
        // TiB is the largest unit, so 2^50 bytes is shown as 1024.0 TiB: 2^50 / 2^40 = 1024.
        QTest::newRow("2^50") << "1125899906842624"
                              << "1024.0 TiB";
        QTest::newRow("negative") << "-5"
                                  << "-5 B";
        QTest::newRow("text") << "\"2048\""
                              << "2.0 KiB";
        // The empty text stands for a value that is absent; bytes() turns it into a null pointer
        // instead of parsing it.
        QTest::newRow("missing") << ""
                                 << "0 B";
    }
    void bytes()
    {
        QFETCH(QString, json);
        QFETCH(QString, shown);
        if (json.isEmpty()) {
            QCOMPARE(fin::hostBytes(kjson::real(nullptr)), shown);
            return;
        }
        // The column holds JSON, so the row "text" with its inner quotes becomes a string value
        // and the others numbers. Both kinds must read as the same sort of figure.
        const kjson::Value value = boost::json::parse(json.toStdString());
        QCOMPARE(fin::hostBytes(kjson::real(&value)), shown);
    }

    void percentAndTone()
    {
        const kjson::Value cpu(7.5);
        QCOMPARE(fin::hostPercent(kjson::real(&cpu)), QStringLiteral("7.50%"));
        // 0.125 has an exact binary form and so is a true tie between 0.12 and 0.13. It must round
        // up; rounding half to even would give "0.12%".
        const kjson::Value tie(0.125);
        QCOMPARE(fin::hostPercent(kjson::real(&tie)), QStringLiteral("0.13%"));
        QCOMPARE(fin::hostPercent(kjson::real(nullptr)), QStringLiteral("0.00%"));
        QCOMPARE(fin::hostStatusTone(QStringLiteral("critical")), QColor(0xBD, 0x38, 0x43));
        QCOMPARE(fin::hostStatusTone(QStringLiteral("stale")), QColor(0xB8, 0x79, 0x14));
        QCOMPARE(fin::hostStatusTone(QStringLiteral("healthy")), QColor(0x16, 0x70, 0x5A));
        // The blue tone of "unknown" is also what notAvailable() expects on the health text.
        QCOMPARE(fin::hostStatusTone(QStringLiteral("unknown")), QColor(0x17, 0x4A, 0x8B));
    }

    void readingRules()
    {
        kjson::Object answer = report();
        // Adds a second "systems" section whose columns and rows are not lists. It must stay in
        // the page with both of them empty, and not be dropped or stop the reading.
        answer["sections"].as_array().push_back(
            kjson::Object{{"key", "systems"}, {"columns", "A,B"}, {"rows", 5}});
        const fin::HostUsagePage page = fin::HostUsagePage::fromJson(answer);
        QVERIFY(page.available);
        const QList<fin::HostSection> capacity = page.sectionsOf({"capacity"});
        QCOMPARE(capacity.size(), 1);
        // The entry that is not a list is dropped; a short row stays short here.
        QCOMPARE(capacity.first().rows,
                 (QList<QStringList>{{"RAM", "26 GiB", "32 GiB"}, {"Disk", "410 GiB"}}));
        const QList<fin::HostSection> systems = page.sectionsOf({"systems"});
        // Sections that share a key are all returned, in the order of the answer, so the added one
        // comes last.
        QCOMPARE(systems.size(), 2);
        QVERIFY(systems.first().rows.isEmpty());
        QVERIFY(systems.last().columns.isEmpty());
        QVERIFY(systems.last().rows.isEmpty());
        // Two keys in one call give the sections of both. The figure in the "erp-web" row is text
        // by now, as table cells are strings.
        const QList<fin::HostSection> lower = page.sectionsOf({"special", "docker_detail"});
        QCOMPARE(lower.size(), 2);
        QCOMPARE(lower.last().rows, (QList<QStringList>{{"erp-web", "3.5"}}));

        const fin::HostServiceCard &erp = page.services.at(0);
        QCOMPARE(erp.line, QStringLiteral("ERP · 4 vCPU"));
        QCOMPARE(erp.ramNow, QStringLiteral("4.0 GiB"));
        QCOMPARE(erp.ramHint, QStringLiteral("12.35% of the host"));
        QCOMPARE(erp.ramCapacity, QStringLiteral("4.0 GiB"));
        QCOMPARE(erp.cpu, QStringLiteral("7.50%"));
        QCOMPARE(erp.disk, QStringLiteral("1.5 KiB"));
        const fin::HostServiceCard &portal = page.services.at(1);
        // This service has no note text, yet the separator is kept, so the line starts with a
        // space and the dot.
        QCOMPARE(portal.line, QStringLiteral(" · 2 vCPU"));
        QCOMPARE(portal.ramHint, QStringLiteral("0.00% of the host"));
        QCOMPARE(portal.ramCapacity, QStringLiteral("Shared"));
        QCOMPARE(portal.ramNow, QStringLiteral("1023 B"));
        // "1024 B" comes from a figure just under 1024 that is rounded for display; 1024 itself
        // would read "1.0 KiB".
        QCOMPARE(portal.disk, QStringLiteral("1024 B"));
    }

    void shownReport()
    {
        fin::HostUsageScreen *screen = shown();
        QVERIFY(screen);
        // Looks at the first request that the screen sent and checks that its own part of the
        // query names just the report.
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requestsTo(kPath).first()),
                 QStringLiteral("report=host"));
        QCOMPARE(find<QLabel>(QStringLiteral("host-usage-counts"))->text(),
                 QStringLiteral("6 systems · 14 containers online"));
        QCOMPARE(find<QLabel>(QStringLiteral("host-usage-updated"))->text(),
                 QStringLiteral("Updated: 2025-01-20 09:00"));
        auto *chip = find<KChipLabel>(QStringLiteral("host-usage-status-chip"));
        QCOMPARE(chip->text(), QStringLiteral("Attention"));
        // The health text is drawn in the tone of the status. The colour is read from the label's
        // palette, so a style sheet that coloured the text another way would escape this check.
        QCOMPARE(find<QLabel>(QStringLiteral("host-usage-health"))
                     ->palette()
                     .color(QPalette::WindowText),
                 QColor(0xB8, 0x79, 0x14));
        // The tables in their places; the unknown kind is left out; the empty systems table
        // keeps its heading row.
        QStringList keys;
        // The panels share one object name and are told apart by their sectionKey property, which
        // also shows the order they were added in.
        for (QWidget *panel :
             m_env->window->findChildren<QWidget *>(QStringLiteral("host-usage-section")))
            keys.append(panel->property("sectionKey").toString());
        QCOMPARE(keys, (QStringList{"capacity", "systems", "special", "docker_detail"}));
        // The tables are found in the same order as the sections above, so index 1 is the systems
        // table. It has no rows but must still take up height for its headings.
        auto *systems = m_env->window->findChildren<fin::DashboardTable *>().at(1);
        QCOMPARE(systems->columns(), (QStringList{"System", "State"}));
        QVERIFY(systems->rows().isEmpty());
        QVERIFY(systems->height() > 0);
        QCOMPARE(texts(QStringLiteral("host-usage-service-line")),
                 (QStringList{"ERP · 4 vCPU", " · 2 vCPU"}));
        QCOMPARE(find<QLabel>(QStringLiteral("host-usage-mirror"))->text(),
                 QStringLiteral("Mirror · last sync 2025-01-20 08:55"));
        // These are the tiles of the first service; the third one holds the CPU share that
        // readingRules() found for it.
        auto *tiles = find<fin::DashboardMetrics>(QStringLiteral("host-usage-service-tiles"));
        QCOMPARE(tiles->items().size(), 4);
        QCOMPARE(tiles->items().at(2).value, QStringLiteral("7.50%"));
        QCOMPARE(tiles->items().at(0).color, QColor(0x17, 0x4A, 0x8B));
        QVERIFY(!find(QStringLiteral("host-usage-no-data-card")));
    }

    // An empty text means that the key is removed. In the last row the inner quotes make a JSON
    // string, so just the boolean true may count as available.
    void notAvailable_data()
    {
        QTest::addColumn<QString>("available");
        QTest::newRow("missing") << "";
        QTest::newRow("false") << "false";
        QTest::newRow("the text true") << "\"true\"";
    }
    void notAvailable()
    {
        QFETCH(QString, available);
        // The answer is changed before the screen opens, because the handler sends m_answer as it
        // stands when the request arrives.
        m_answer.erase("available");
        if (!available.isEmpty())
            m_answer["available"] = boost::json::parse(available.toStdString());
        m_answer["status_key"] = "unknown";
        QVERIFY(shown());
        QCOMPARE(find<QLabel>(QStringLiteral("host-usage-no-data"))->text(),
                 QStringLiteral("No data yet"));
        // Without data neither tables nor service cards may show, although the answer still
        // carries the sections and services of the fixture.
        QVERIFY(m_env->window->findChildren<fin::DashboardTable *>().isEmpty());
        QVERIFY(!find(QStringLiteral("host-usage-services")));
        QCOMPARE(find<QLabel>(QStringLiteral("host-usage-health"))
                     ->palette()
                     .color(QPalette::WindowText),
                 QColor(0x17, 0x4A, 0x8B));
    }

    void oneLoadAtATime()
    {
        fin::HostUsageScreen *screen = shown();
        QVERIFY(screen);
        // Set after the first load has ended, so the request held next is the one from the click
        // below.
        m_hold = true;
        find<QToolButton>(QStringLiteral("host-usage-refresh"))->click();
        QVERIFY(kWaitFor([this] { return m_held.size() == 1; }));
        QVERIFY(!find<QToolButton>(QStringLiteral("host-usage-refresh"))->isEnabled());
        // Three more causes for a load come while one is running: a direct call, the F5 key and a
        // refresh that is due, as 16 minutes exceed the 15.
        screen->refresh();
        QTest::keyClick(screen, Qt::Key_F5);
        m_clock->advance(std::chrono::minutes(16));
        // Lets pending work run while one exchange stays held, so that a wrongly sent request
        // would have arrived before the count. The two requests are the first load and the held
        // one.
        QVERIFY(kSettleHolding(1));
        QCOMPARE(gets(), 2);
        // Holding ends before the answer goes out, so that a request following it would be
        // answered and not get stuck.
        m_hold = false;
        m_held.front()->respondJson(200, kjson::serialize(kjson::Value(m_answer)));
        m_held.clear();
        QVERIFY(kWaitFor([screen] { return !screen->loadCycle().isLoading(); }));
        QVERIFY(find<QToolButton>(QStringLiteral("host-usage-refresh"))->isEnabled());
    }

    void refreshEveryQuarterHour()
    {
        fin::HostUsageScreen *screen = shown();
        QVERIFY(screen);
        // Checked on both sides of the limit: nothing is sent after 14 minutes, and the fifteenth
        // brings the second request.
        m_clock->advance(std::chrono::minutes(14));
        QVERIFY(kSettle());
        QCOMPARE(gets(), 1);
        m_clock->advance(std::chrono::minutes(1));
        QVERIFY(kWaitFor([this] { return gets() == 2; }));
    }

    void hiddenBehindPage()
    {
        fin::HostUsageScreen *screen = shown();
        QVERIFY(screen);
        // The page pushed on top hides the screen without closing it, so its refresh falls due
        // while it cannot be seen.
        kDetach(KNav::instance().push(new QWidget), QStringLiteral("test"));
        QVERIFY(kWaitFor([screen] { return !screen->isVisible(); }));
        m_clock->advance(std::chrono::minutes(16));
        QVERIFY(kSettle());
        QCOMPARE(gets(), 1);
        m_env->navigator->pop();
        QVERIFY(kWaitFor([screen] { return screen->isVisible(); }));
        // Moves the clock by nothing: the refresh has been due since the 16 minutes passed and
        // must now run without further waiting.
        m_clock->advance(std::chrono::milliseconds(0));
        QVERIFY(kWaitFor([this] { return gets() == 2; }));
        // Settling once more proves that the return brings a single load, not one for becoming
        // visible and another for the missed refresh.
        QVERIFY(kSettle());
        QCOMPARE(gets(), 2);
    }

    void closedWhileLoading()
    {
        m_hold = true;
        // open() and not shown(), since the held load cannot end and shown() would wait for it in
        // vain.
        QVERIFY(open());
        QVERIFY(kWaitFor([this] { return m_held.size() == 1; }));
        m_env->navigator->pop();
        QVERIFY(kWaitFor([this] { return !m_env->window->findChild<fin::HostUsageScreen *>(); }));
        m_hold = false;
        // The answer arrives after the screen has been destroyed, and must be dropped without
        // touching it.
        m_held.front()->respondJson(200, kjson::serialize(kjson::Value(m_answer)));
        m_held.clear();
        QVERIFY(kSettle());
        // Long enough for two refreshes of 15 minutes. The count stays at 1, so the closed screen
        // has left no timer behind.
        m_clock->advance(std::chrono::minutes(31));
        QVERIFY(kSettle());
        QCOMPARE(gets(), 1);
    }

    void failures()
    {
        // Before a report the pane fills the body and the bar shows the loading title.
        m_status = 500;
        // The first load fails, so there is no page to wait for and open() is used. Without a
        // report there is nothing to print, which is why the print button must be missing.
        fin::HostUsageScreen *screen = open();
        QVERIFY(screen);
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("host-usage-failure")); }));
        QVERIFY(!find<QToolButton>(QStringLiteral("host-usage-print")));
        m_status = 200;
        screen->refresh();
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("host-usage-content")); }));
        QVERIFY(!find(QStringLiteral("host-usage-failure")));
        // Afterwards the pane stands under the status line and the report stays.
        m_status = 503;
        // A failure after a report has another pane, "host-usage-error", and must leave the old
        // report in place. "host-usage-failure" is the pane for a screen that has nothing to show
        // yet.
        screen->refresh();
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("host-usage-error")); }));
        QVERIFY(find(QStringLiteral("host-usage-health-card")));
        // Both positions are mapped to the window, because y() alone is relative to a widget's own
        // parent. The smaller y is the higher one, so the pane stands above the health card.
        QVERIFY(find(QStringLiteral("host-usage-error"))->mapTo(m_env->window.get(), QPoint()).y() <
                find(QStringLiteral("host-usage-health-card"))
                    ->mapTo(m_env->window.get(), QPoint())
                    .y());
        // A load that succeeds must take the error pane away again.
        m_status = 200;
        screen->refresh();
        QVERIFY(kWaitFor([this] { return !find(QStringLiteral("host-usage-error")); }));
    }

    void print()
    {
        QVERIFY(shown());
        find<QToolButton>(QStringLiteral("host-usage-print"))->click();
        // The dialog is looked up after the click by polling, as it need not exist as soon as
        // click() returns.
        QVERIFY(kWaitFor([this] { return m_env->window->findChild<DadiPrintDialog *>(); }));
        auto *dialog = m_env->window->findChild<DadiPrintDialog *>();
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dadi-print-title"))->text(),
                 QStringLiteral("Hosting usage"));
        dialog->findChild<QPushButton *>(QStringLiteral("dadi-print-preview"))->click();
        // The preview has worked once a request reaches the print path with the kind "host_usage".
        // Until then lastTo() may hold nothing, so the optional is tested before its query is
        // read.
        QVERIFY(kWaitFor([this] {
            const std::optional<KLocalHttpRequest> pdf = m_env->server->lastTo(kPrintPath);
            return pdf && pdf->queryValue(QStringLiteral("kind")) == u"host_usage";
        }));
    }
};

QTEST_MAIN(TstHostUsageScreen)
#include "tst_host_usage_screen.moc"
