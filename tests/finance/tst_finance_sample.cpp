#include "../support/screen_test_env.h"
#include "sample_workspace.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "screens/finance/finance_monthly_screen.h"
#include "screens/finance/model/endpoints.h"
#include "screens/finance/model/finance_monthly_page.h"

#include <QFile>
#include <QTest>

namespace fin = area::finance;

/// The monthly finance report against the sample workspace server: the months it has, the
/// texts in each language (every template with its placeholders), and the screen on the
/// latest month with the web menu's entry.
class TstFinanceSample : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

    fin::FinanceMonthlyPage report(const QString &month)
    {
        kjson::Object query;
        query["report"] = "finance";
        query["month"] = kjson::jstr(month);
        const kjson::Object answer = kAwait(KApi::instance().get(
            area::finance::endpoints::kDadiDashboards.url(), std::move(query)));
        return fin::FinanceMonthlyPage::fromJson(answer);
    }

private slots:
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

    void months()
    {
        QCOMPARE(report(QString()).month, QStringLiteral("2025-01"));
        QCOMPARE(report(QStringLiteral("nonsense")).month, QStringLiteral("2025-01"));
        const fin::FinanceMonthlyPage october = report(QStringLiteral("2024-10"));
        QCOMPARE(october.month, QStringLiteral("2024-10"));
        // October: no quality figure raises a note.
        QCOMPARE(october.notes().size(), 2);
        // January: every note, the partial target included.
        const fin::FinanceMonthlyPage january = report(QStringLiteral("2025-01"));
        QCOMPARE(january.notes().size(), 8);
        QCOMPARE(january.trends.size(), 6);
        int losses = 0;
        for (const kjson::Object &point : january.trends)
            losses += kjson::num(kjson::at(point, "profit")).value_or(0) < 0 ? 1 : 0;
        QCOMPARE(losses, 1);
        bool connected = false;
        bool pending = false;
        for (const fin::FinanceKeyCost &cost : january.keyCosts)
            (cost.connected ? connected : pending) = true;
        QVERIFY(connected && pending);
        // A month without records still answers a report.
        QCOMPARE(report(QStringLiteral("2023-07")).month, QStringLiteral("2023-07"));
    }

    void languages_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("sales");
        QTest::newRow("pt") << QStringLiteral("pt") << QStringLiteral("Vendas");
        QTest::newRow("jp") << QStringLiteral("jp") << QStringLiteral("売上");
        QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("Sales");
    }
    void languages()
    {
        QFETCH(QString, lang);
        QFETCH(QString, sales);
        kAwait(KSession::instance().setLang(lang));
        const fin::FinanceMonthlyPage page = report(QStringLiteral("2025-01"));
        QCOMPARE(page.t("sales"), sales);
        const std::pair<const char *, QStringList> templates[] = {
            {"point_due", {"sales", "expenses", "profit", "open"}},
            {"cash_note", {"inflow", "outflow", "net"}},
            {"other_month_note", {"inflow", "outflow"}},
            {"due_undated_note", {"inflow", "outflow"}},
            {"missing_due_note", {"count", "receivable", "payable"}},
            {"missing_due_open_note", {"count", "receivable", "payable"}},
            {"undated_note", {"count", "receivable", "payable"}},
            {"invoiced_note", {"sales", "expenses"}},
        };
        for (const auto &[key, names] : templates) {
            const QString text = page.t(key);
            for (const QString &name : names)
                QVERIFY2(text.contains(QLatin1Char('{') + name + QLatin1Char('}')), key);
        }
        for (const char *key : {"filter", "notes", "print", "live", "stale", "updating",
                                "select_month", "apply", "partial_target", "pending"})
            QVERIFY2(!page.t(key).isEmpty(), key);
    }

    void menuEntry()
    {
        // The sample web menu's "Comercial" › "Financeiro" opens the report.
        QFile file(kSampleDataDir() + QStringLiteral("/api/mobile/brisel/v1/web_menu.php.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const kjson::Object menu = kjson::parse(file.readAll())->as_object();
        QString found;
        for (const kjson::Object &section : kjson::objects(menu, "sections")) {
            if (kjson::str(section, "label") != u"Comercial")
                continue;
            for (const kjson::Object &group : kjson::objects(section, "groups")) {
                if (kjson::str(group, "label") != u"Financeiro")
                    continue;
                for (const kjson::Object &item : kjson::objects(group, "items")) {
                    if (kjson::str(item, "route") == u"finance_monthly")
                        found = kjson::str(item, "label");
                }
            }
        }
        QCOMPARE(found, QStringLiteral("Relatório financeiro mensal"));
    }

    void screen()
    {
        kDetach(KNav::instance().open(QStringLiteral("finance_monthly")), QStringLiteral("test"));
        fin::FinanceMonthlyScreen *shown = nullptr;
        QVERIFY(kWaitFor([&] {
            shown = m_env->window->findChild<fin::FinanceMonthlyScreen *>();
            return shown && shown->page().has_value();
        }));
        QCOMPARE(shown->page()->month, QStringLiteral("2025-01"));
        QVERIFY(!shown->hasFailure());
    }
};

QTEST_MAIN(TstFinanceSample)
#include "tst_finance_sample.moc"
