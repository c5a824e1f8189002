#include "sample_workspace.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "nav/screen_registry.h"
#include "screens/reports/report_center_rows.h"
#include "screens/reports/report_center_screen.h"
#include "ui/kit/search_field.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

/// The report center of the sample workspace server: its queues, filters, pages, wording,
/// filed reports and translations.
class TstReportCenterSample : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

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
        QVERIFY(m_sample);
    }
    void cleanup()
    {
        m_env.reset();
        m_sample.reset();
    }

    void threePagesOfTheOpenQueue()
    {
        ReportCenterScreen *screen = open();
        QVERIFY(screen);
        QCOMPARE(screen->scope(), QStringLiteral("dashboard"));
        QCOMPARE(screen->rows().size(), size_t(20));
        QCOMPARE(kjson::integer(kjson::at(*screen->page(), "total_pages")), 3);
        QCOMPARE(screen->l(QStringLiteral("col_queue")), QStringLiteral("Report"));
        QCOMPARE(kjson::str(*screen->page(), "web_url"),
                 QStringLiteral("https://acme.brisel.test/modules/developer?scope=dashboard"));
        for (int page = 2; page <= 3; ++page) {
            QSignalSpy shown(screen, &ReportCenterScreen::pageShown);
            screen->loadPage(true);
            QVERIFY(shown.wait());
        }
        QCOMPARE(screen->pageNumber(), 3);
        QCOMPARE(screen->rows().size(),
                 size_t(kjson::integer(kjson::at(*screen->page(), "total"))));
        // Tags of the roadmap reach reports 5, 7 and 9.
        QVERIFY(kWaitFor([&] { return screen->rowsView()->rowsModel()->tags().size() == 3; }));
    }

    void queuesAndFiltersNarrowTheRows()
    {
        ReportCenterScreen *screen = open(QStringLiteral("triage"));
        QVERIFY(screen);
        QCOMPARE(screen->scope(), QStringLiteral("triage"));
        QVERIFY(!screen->rows().empty());
        for (const kjson::Value &row : screen->rows())
            QCOMPARE(kjson::str(row.as_object(), "status_label"), QStringLiteral("New"));

        screen->setScope(QStringLiteral("dashboard"));
        screen->setType(QStringLiteral("bug"));
        QVERIFY(reloaded(screen));
        for (const kjson::Value &row : screen->rows())
            QCOMPARE(kjson::str(row.as_object(), "type"), QStringLiteral("bug"));

        screen->searchField()->setText(QStringLiteral("C++ & co"));
        QVERIFY(reloaded(screen));
        QVERIFY(screen->rows().empty());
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
        screen->searchField()->setText(QStringLiteral("#131"));
        QVERIFY(reloaded(screen));
        QCOMPARE(screen->rows().size(), size_t(1));
        QVERIFY(kjson::isTrue(kjson::at(screen->rows()[0].as_object(), "translation_pending")));
        QVERIFY(screen->watchingTranslations());
        m_sample->state().insert(QStringLiteral("events.data_translation"), 1);
        QVERIFY(reloaded(screen));
        const kjson::Object row = screen->rows()[0].as_object();
        QCOMPARE(kjson::str(row, "subject"),
                 QStringLiteral("The text on stock labels is too small"));
        QCOMPARE(kjson::str(row, "subject_original"),
                 QStringLiteral("在庫ラベルの文字が小さすぎる"));
        QVERIFY(!screen->watchingTranslations());
    }
};

QTEST_MAIN(TstReportCenterSample)
#include "tst_report_center_sample.moc"
