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

    /// Pages whose tabs carry their counts: each tab's count is the number of entries the
    /// page lists under that tab, over all its pages.
    void aTabsCountIsItsList_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fixed");     // a query member of the page and its value, if any
        QTest::addColumn<QString>("tabParam");  // the member that asks for a tab
        QTest::addColumn<QString>("list");      // the member that lists the tab's entries
        QTest::addColumn<QString>("pages");     // the member that names the page count, if any
        QTest::addColumn<QString>("pageParam"); // the member that asks for a page
        QTest::newRow("system users") << "/api/mobile/brisel/v1/users_page.php"
                                      << "scope=active"
                                      << "tab"
                                      << "rows"
                                      << ""
                                      << "page";
        QTest::newRow("clients") << "/api/mobile/brisel/v1/page_view.php"
                                 << "page=developer/clients"
                                 << "tab"
                                 << "blocks/0/rows"
                                 << "pagination/pages"
                                 << "p";
        QTest::newRow("purchases") << "/api/mobile/brisel/v1/purchases_page.php"
                                   << ""
                                   << "tab"
                                   << "groups"
                                   << "total_pages"
                                   << "page";
    }

    void aTabsCountIsItsList()
    {
        QFETCH(QString, path);
        QFETCH(QString, fixed);
        QFETCH(QString, tabParam);
        QFETCH(QString, list);
        QFETCH(QString, pages);
        QFETCH(QString, pageParam);
        // The value at a "/"-separated path of member names and list indexes (null when the
        // path leads nowhere).
        const auto at = [](const kjson::Object &page, const QString &path) {
            kjson::Value value(page);
            for (const QString &step : path.split(u'/')) {
                bool isIndex = false;
                const int index = step.toInt(&isIndex);
                if (isIndex && value.is_array() && index >= 0 &&
                    size_t(index) < value.as_array().size()) {
                    value = kjson::Value(value.as_array().at(size_t(index)));
                    continue;
                }
                const QByteArray key = step.toUtf8();
                const kjson::Value *next =
                    value.is_object()
                        ? value.as_object().if_contains(std::string_view(key.constData()))
                        : nullptr;
                if (!next)
                    return kjson::Value();
                value = kjson::Value(*next);
            }
            return value;
        };
        const QByteArray ownPath = path.toUtf8();
        const QString url = KConfig::Endpoint{"page", ownPath.constData(), false}.url();
        kjson::Object query;
        if (!fixed.isEmpty())
            query[fixed.section(u'=', 0, 0).toStdString()] = kjson::jstr(fixed.section(u'=', 1));
        const kjson::Object first = ask(url, query, "en");
        const QList<kjson::Object> tabs = kjson::objects(kjson::at(first, "tabs"));
        QVERIFY(tabs.size() >= 2);
        for (const kjson::Object &tab : tabs) {
            const QString key = kjson::str(tab, "key");
            query[tabParam.toStdString()] = kjson::jstr(key);
            qint64 listed = 0;
            for (int page = 1;; ++page) {
                query[pageParam.toStdString()] = page;
                const kjson::Object answer = ask(url, query, "en");
                const kjson::Value entries = at(answer, list);
                QVERIFY2(entries.is_array(), qPrintable(key));
                listed += qint64(entries.as_array().size());
                const kjson::Value count = pages.isEmpty() ? kjson::Value() : at(answer, pages);
                if (page >= kjson::integer(&count, 1))
                    break;
            }
            QVERIFY2(listed == kjson::integer(tab, "count"),
                     qPrintable(QStringLiteral("%1: %2 listed, %3 counted")
                                    .arg(key)
                                    .arg(listed)
                                    .arg(kjson::integer(tab, "count"))));
        }
    }
};

QTEST_MAIN(TestSampleCounts)
#include "tst_sample_counts.moc"
