// The sample company's figures add up: where an answer carries both a count and the list it
// counts, the two agree, in every language the workspace writes.
#include "../support/screen_test_env.h"
#include "sample_workspace.h"

#include "core/api.h"
#include "core/config.h"
#include "screens/sales/model/endpoints.h"
#include "screens/tasks/model/endpoints.h"

#include <QTest>

class TestSampleCounts : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

    static kjson::Object ask(const QString &url, kjson::Object query, const char *lang)
    {
        query["ui_lang"] = lang;
        return kAwait(KApi::instance().get(url, std::move(query)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_env = std::make_unique<KScreenTestEnv>();
        m_sample = kSampleWorkspace();
        QVERIFY(m_sample);
    }

    void tasksTabsCountTheirLists_data()
    {
        QTest::addColumn<QString>("lang");
        for (const char *lang : {"pt", "jp", "en"})
            QTest::newRow(lang) << QString::fromLatin1(lang);
    }

    /// The leads page: the source figures open the site and the leads tabs, the total counts
    /// every lead, and the site tab holds no archived lead.
    void leadsFiguresAreTheirTabs()
    {
        const kjson::Object page = ask(area::sales::endpoints::kLeadsPage.url(), {}, "en");
        const kjson::Object block = kjson::object(kjson::at(page, "leads"));
        const kjson::Object counts = kjson::object(kjson::at(block, "counts"));
        const auto listed = [&block](const char *list) {
            return qint64(kjson::objects(kjson::at(block, list)).size());
        };
        QVERIFY(listed("site") > 0 && listed("leads") > 0 && listed("archived") > 0);
        QCOMPARE(kjson::integer(counts, "site"), listed("site"));
        QCOMPARE(kjson::integer(counts, "manual"), listed("leads"));
        QCOMPARE(kjson::integer(counts, "all"),
                 listed("site") + listed("leads") + listed("archived"));
        for (const kjson::Object &lead : kjson::objects(kjson::at(block, "site")))
            QVERIFY(kjson::str(lead, "status") != u"archived");
        // The archived figure of each source is the archived tab's leads of that source.
        qint64 archivedSite = 0;
        for (const kjson::Object &lead : kjson::objects(kjson::at(block, "archived")))
            archivedSite += kjson::str(lead, "source") == u"site";
        QCOMPARE(kjson::integer(kjson::object(kjson::at(block, "site_status")), "archived"),
                 archivedSite);
    }

    /// The tasks page: each tab's count is the number of tasks that tab lists.
    void tasksTabsCountTheirLists()
    {
        QFETCH(QString, lang);
        const QByteArray code = lang.toLatin1();
        const QString url = area::tasks::endpoints::kTasksPage.url();
        kjson::Object query{{"tab", "all"}, {"period", "all"}, {"page", 1}};
        const kjson::Object first = ask(url, query, code.constData());
        const QList<kjson::Object> tabs = kjson::objects(kjson::at(first, "tabs"));
        QVERIFY(tabs.size() >= 4);
        for (const kjson::Object &tab : tabs) {
            query["tab"] = kjson::jstr(kjson::str(tab, "key"));
            const kjson::Object listed = ask(url, query, code.constData());
            QVERIFY2(kjson::integer(listed, "total") == kjson::integer(tab, "count"),
                     qPrintable(kjson::str(tab, "key")));
        }
    }
};

QTEST_MAIN(TestSampleCounts)
#include "tst_sample_counts.moc"
