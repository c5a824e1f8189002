/*
 * Runs the report centre screen, and the endpoint behind the reports tab, against a sample
 * workspace server. A screen test opens the screen through the registry, waits for its first page,
 * sets filters, loads again and reads the rows; the reports tab test calls the endpoint directly
 * and has no screen. Tests that need another server situation write into the sample's state map,
 * and the change shows at the next load. Environment and sample are built anew for every test, so
 * such changes do not carry over.
 */
#include "sample_workspace.h"
#include "screen_test_env.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "nav/screen_registry.h"
#include "screens/reports/model/endpoints.h"
#include "screens/reports/model/report_action.h"
#include "screens/reports/model/reports_page.h"
#include "screens/reports/report_center_rows.h"
#include "screens/reports/report_center_screen.h"
#include "screens/reports/report_common.h"
#include "ui/kit/search_field.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

/// The report center and the reports tab of the sample workspace server: queues, folders, filters,
/// pages, wording, filed reports, translations and a refused confirmation.
class TstReportCenterSample : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

    // Returns null when no first page arrives in time, so callers check the result before using
    // it. An empty scope ends up as "dashboard".
    ReportCenterScreen *open(const QString &scope = {})
    {
        kjson::Object values;
        values["initialScope"] = kjson::jstr(scope);
        auto *screen = qobject_cast<ReportCenterScreen *>(
            KScreenRegistry::make(QStringLiteral("ReportCenterScreen"), values));
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        if (!kWaitFor([&] { return screen && screen->page().has_value(); }))
            return nullptr;
        return screen;
    }

    // Loads page 1 again and waits until it is applied.
    static bool reloaded(ReportCenterScreen *screen)
    {
        // The spy has to exist before the load starts, or a quick signal could be missed. wait()
        // returns false on a timeout, and this is what the caller then gets.
        QSignalSpy shown(screen, &ReportCenterScreen::pageShown);
        screen->loadPage();
        return shown.wait();
    }

    static QStringList subjects(ReportCenterScreen *screen)
    {
        QStringList out;
        for (const kjson::Value &row : screen->rows())
            out.append(kjson::str(row.as_object(), "subject"));
        return out;
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1440, 900));
        m_sample = kSampleWorkspace();
        // A failed check in init() makes Qt Test skip the test function, so no test runs without
        // its server.
        QVERIFY(m_sample);
    }
    void cleanup()
    {
        // The environment with its screens goes first and the sample server after it.
        m_env.reset();
        m_sample.reset();
    }

    void threePagesOfTheOpenQueue()
    {
        ReportCenterScreen *screen = open();
        QVERIFY(screen);
        QCOMPARE(screen->scope(), QStringLiteral("dashboard"));
        QCOMPARE(screen->rows().size(), size_t(20));
        QCOMPARE(screen->page()->totalPages, 3);
        QCOMPARE(screen->l(QStringLiteral("col_queue")), QStringLiteral("Report"));
        QCOMPARE(screen->page()->webUrl,
                 QStringLiteral("https://acme.brisel.test/modules/developer?scope=dashboard"));
        for (int page = 2; page <= 3; ++page) {
            // A new spy for each page ties the wait to this load and not to the one before.
            QSignalSpy shown(screen, &ReportCenterScreen::pageShown);
            screen->loadPage(true);
            QVERIFY(shown.wait());
        }
        QCOMPARE(screen->pageNumber(), 3);
        // Loading with true appends: after 20 rows on page 1 and two more loads, the screen holds
        // as many rows as the server's total, not just those of the last page.
        QCOMPARE(screen->rows().size(), size_t(screen->page()->total));
        // Tags of the roadmap reach reports 5, 7 and 9.
        QVERIFY(kWaitFor([&] { return screen->rowsView()->rowsModel()->tags().size() == 3; }));
    }

    void queuesAndFiltersNarrowTheRows()
    {
        ReportCenterScreen *screen = open(QStringLiteral("triage"));
        QVERIFY(screen);
        QCOMPARE(screen->scope(), QStringLiteral("triage"));
        // Without this check the loop below would pass on an empty list and prove nothing.
        QVERIFY(!screen->rows().empty());
        for (const kjson::Value &row : screen->rows())
            QCOMPARE(kjson::str(row.as_object(), "status_label"), QStringLiteral("New"));

        // Both filters are set before the reload, so the page that is then checked was asked for
        // with the two together.
        screen->setScope(QStringLiteral("dashboard"));
        screen->setType(QStringLiteral("bug"));
        QVERIFY(reloaded(screen));
        for (const kjson::Value &row : screen->rows())
            QCOMPARE(kjson::str(row.as_object(), "type"), QStringLiteral("bug"));

        // The characters '+' and '&' have a meaning of their own in a URL query. The type filter
        // is still set, and no row is expected to match.
        screen->searchField()->setText(QStringLiteral("C++ & co"));
        QVERIFY(reloaded(screen));
        QVERIFY(screen->rows().empty());
        // The labels are looked up again on every try, and one must be both visible and carry the
        // text; a hidden label with the right words does not count.
        QVERIFY(kWaitFor([&] {
            for (QLabel *label :
                 screen->findChildren<QLabel *>(QStringLiteral("report-center-empty-text"))) {
                if (label->isVisible() && label->text() == QStringLiteral("No reports found."))
                    return true;
            }
            return false;
        }));
    }

    void wordingFollowsTheLanguage()
    {
        // The language is changed before the screen is made, so the very first load already asks
        // in it.
        kAwait(KSession::instance().setLang(QStringLiteral("pt")));
        ReportCenterScreen *screen = open();
        QVERIFY(screen);
        QCOMPARE(screen->l(QStringLiteral("new")), QStringLiteral("Novo relato"));
        QCOMPARE(screen->barTitle(), QStringLiteral("Central de relatos"));
    }

    void filedReportsComeFirst()
    {
        QJsonArray filed;
        filed.append(QJsonObject{{"id", 301},
                                 {"type", "bug"},
                                 {"title", "Printer offline"},
                                 {"description", "It stopped"}});
        // Put into the state before the screen opens, so that the first page holds the report. Its
        // "title" comes back as the row's "subject".
        m_sample->state().insert(QStringLiteral("filed_reports"), filed);
        ReportCenterScreen *screen = open();
        QVERIFY(screen);
        QCOMPARE(kjson::integer(screen->rows()[0].as_object(), "id"), 301);
        QCOMPARE(subjects(screen).constFirst(), QStringLiteral("Printer offline"));
    }

    void writtenSubjectsWaitForTheirTranslation()
    {
        ReportCenterScreen *screen = open();
        QVERIFY(screen);
        // The search narrows the list to one row, which lets the checks below use row 0.
        screen->searchField()->setText(QStringLiteral("#131"));
        QVERIFY(reloaded(screen));
        QCOMPARE(screen->rows().size(), size_t(1));
        QVERIFY(kjson::isTrue(kjson::at(screen->rows()[0].as_object(), "translation_pending")));
        QVERIFY(screen->watchingTranslations());
        // This entry makes the sample serve the translation from the next load on. The subject
        // then changes to English, the written text moves to subject_original, and the screen
        // stops watching because no row is pending.
        m_sample->state().insert(QStringLiteral("events.data_translation"), 1);
        QVERIFY(reloaded(screen));
        const kjson::Object row = screen->rows()[0].as_object();
        QCOMPARE(kjson::str(row, "subject"),
                 QStringLiteral("The text on stock labels is too small"));
        QCOMPARE(kjson::str(row, "subject_original"),
                 QStringLiteral("在庫ラベルの文字が小さすぎる"));
        QVERIFY(!screen->watchingTranslations());
    }

    void theReportsTabServesFoldersPagesAndARefusal()
    {
        // Blocks until the answer is there and parses it; every call asks the server again, so
        // later calls see what the actions changed.
        const auto fetch = [](const ReportsQuery &query) {
            return ReportsPage::fromJson(kAwait(KApi::instance().get(
                area::reports::endpoints::kReportsPage.url(), query.toJson())));
        };
        ReportsQuery query;
        const ReportsPage first = fetch(query);
        QCOMPARE(first.folders.size(), 3);
        QCOMPARE(first.folder(QStringLiteral("awaiting"))->count, std::optional<qint64>(3));
        QVERIFY(first.folder(QStringLiteral("sent"))->icon.startsWith(QStringLiteral("fa-")));
        // Two pages of 8 and 4 reports, 12 in all.
        QCOMPARE(first.totalPages, 2);
        QCOMPARE(first.items.size(), 8);
        QCOMPARE(reportsFill(first.label(QStringLiteral("bulk_ask")), {3}),
                 QStringLiteral("Confirm 3 reports?"));
        QVERIFY(first.center);
        query.page = 2;
        QCOMPARE(fetch(query).items.size(), 4);

        // Waiting for me: bulk-confirmable; one confirmation is refused as a bad request.
        query = {};
        // The query was emptied just above, because page 2 from the step before would otherwise be
        // asked of this folder too.
        query.folder = QStringLiteral("awaiting");
        const ReportsPage awaiting = fetch(query);
        QList<qint64> ids;
        for (const kjson::Object &item : awaiting.items) {
            QVERIFY(kjson::isTrue(kjson::at(item, "bulk_confirmable")));
            ids.append(kjson::integer(item, "id"));
        }
        QCOMPARE(ids, (QList<qint64>{12, 15, 16}));
        QVERIFY(kAwait(reportAction(12, QStringLiteral("confirm"))).ok);
        const ReportActionResult refused = kAwait(reportAction(16, QStringLiteral("confirm")));
        QVERIFY(!refused.ok);
        QVERIFY(refused.badRequest);
        // Of the three waiting reports 12 was confirmed and has left the folder, while the refused
        // 16 is still in it: 3 - 1 = 2.
        QCOMPARE(fetch(query).items.size(), 2);
        query.folder = QStringLiteral("closed");
        query.type = QStringLiteral("incident");
        QCOMPARE(fetch(query).items.size(), 1);
    }
};

QTEST_MAIN(TstReportCenterSample)
#include "tst_report_center_sample.moc"
