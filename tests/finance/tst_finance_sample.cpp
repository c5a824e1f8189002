/*
 * Checks the finance reports and their screens against a sample workspace server that is started
 * anew for each test function and data row. The model tests fetch a report through KApi, hand the
 * answer to the page's fromJson() and compare counts, texts and single figures. The screen tests
 * open a route through KNav and poll the window until the screen holds a page. Expected months and
 * days are worked out from kSampleCompanyToday(), so they move with the sample's calendar. The
 * language tests switch the session's language before they fetch, and the menu tests walk
 * sections, groups and items down to a route.
 */
#include "../support/screen_test_env.h"
#include "sample_company.h"
#include "sample_workspace.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/json_read.h"
#include "screens/finance/ai_usage_screen.h"
#include "screens/finance/finance_monthly_screen.h"
#include "screens/finance/host_usage_screen.h"
#include "screens/finance/model/ai_department_report.h"
#include "screens/finance/model/ai_usage_page.h"
#include "screens/finance/model/dashboard_values.h"
#include "screens/finance/model/endpoints.h"
#include "screens/finance/model/finance_entry_page.h"
#include "screens/finance/model/finance_monthly_page.h"
#include "screens/finance/model/host_usage_page.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTest>

namespace fin = area::finance;

namespace {

/// The month `n` months before the current one, as the sample report names it.
QString monthBack(int n)
{
    // Counting starts on the first of the month, so the day plays no part: with a today of 31
    // January 2025, n = 3 gives "2024-10" and n = 0 gives "2025-01".
    const QDate today = kSampleCompanyToday();
    return QDate(today.year(), today.month(), 1).addMonths(-n).toString(QStringLiteral("yyyy-MM"));
}

} // namespace

/// The finance dashboards against the sample workspace server: the monthly report's months,
/// its texts in each language (every template with its placeholders) and the screen on the
/// latest month with the web menu's entry; the AI usage report, its departments' rows and the
/// hosting report in each language, their shapes and their menu entries.
class TstFinanceSample : public QObject {
    Q_OBJECT
private:
    // Declared before m_sample and so destroyed after it by default; cleanup() resets both by hand
    // to get the other order.
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

    // The month key is set even when `month` is a null string; months() relies on such a request
    // being answered with the current month.
    fin::FinanceMonthlyPage report(const QString &month)
    {
        kjson::Object query;
        query["report"] = "finance";
        query["month"] = kjson::jstr(month);
        // kAwait gives the finished answer as a plain value, so the tests can be written as
        // straight lines. The query is moved into the call because it is not used again.
        const kjson::Object answer = kAwait(KApi::instance().get(
            area::finance::endpoints::kDadiDashboards.url(), std::move(query)));
        return fin::FinanceMonthlyPage::fromJson(answer);
    }
    // Returns the answer unparsed, because its callers read it in different ways: "ai" goes to
    // AiUsagePage, "host" to HostUsagePage, and the rows of "ai_departments" are taken apart by
    // hand.
    kjson::Object usage(const char *kind)
    {
        kjson::Object query;
        query["report"] = kind;
        return kAwait(KApi::instance().get(area::finance::endpoints::kDadiDashboards.url(),
                                           std::move(query)));
    }
    /// The label of the "Diretoria" entry that opens `route` in the sample web menu.
    static QString directorsEntry(const QString &route)
    {
        const kjson::Value merged =
            kSampleMenuJson(QStringLiteral("api/mobile/brisel/v1/web_menu.php.json"));
        // A menu that is not an object gives an empty label, so the caller's comparison fails with
        // a readable message instead of as_object() throwing.
        if (!merged.is_object())
            return {};
        const kjson::Object &menu = merged.as_object();
        for (const kjson::Object &section : kjson::objects(menu, "sections")) {
            for (const kjson::Object &group : kjson::objects(section, "groups")) {
                // Just the group's label is compared, not that of its section, so a "Diretoria"
                // group counts in whichever section it stands. The first item with the route wins.
                if (kjson::str(group, "label") != u"Diretoria")
                    continue;
                for (const kjson::Object &item : kjson::objects(group, "items")) {
                    if (kjson::str(item, "route") == route)
                        return kjson::str(item, "label");
                }
            }
        }
        // Reached when no "Diretoria" group holds the route. The empty text differs from the
        // labels expected in usageScreens(), so a missing entry fails there.
        return {};
    }

private slots:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1440, 900));
        m_sample = kSampleWorkspace();
        // A failed check in init() makes Qt Test skip the test function, so no test runs without
        // its sample server.
        QVERIFY(m_sample);
    }
    void cleanup()
    {
        // The environment with its window goes first, while the sample server still stands; a
        // screen that is still open then has its server until it is gone.
        m_env.reset();
        m_sample.reset();
    }

    void months()
    {
        // The four reported months end with the current one.
        QCOMPARE(report(QString()).month, monthBack(0));
        // Text that is no month is treated like no month at all: the answer falls back to the
        // current one.
        QCOMPARE(report(QStringLiteral("nonsense")).month, monthBack(0));
        // The names october and january stand for "three months back" and "the current month". No
        // calendar month is fixed here, so the checks also hold when the sample's today lies in
        // another month.
        const fin::FinanceMonthlyPage october = report(monthBack(3));
        QCOMPARE(october.month, monthBack(3));
        QCOMPARE(october.trends.size(), 6);
        // The trend ends with the month asked for, written "10/24" where the report's own month
        // reads "2024-10". Taking months off today directly is fine here: QDate shortens a day
        // that does not exist, so 31 May less three months is still in February.
        QCOMPARE(october.trends.last().key,
                 kSampleCompanyToday().addMonths(-3).toString(QStringLiteral("MM/yy")));
        // October: no quality figure raises a note.
        QCOMPARE(october.notes().size(), 2);
        // The latest month: every note, the partial target included.
        const fin::FinanceMonthlyPage january = report(monthBack(0));
        QCOMPARE(january.notes().size(), 8);
        QCOMPARE(january.trends.size(), 6);
        // Counts the points with a negative profit. A point without a profit figure reads as 0 and
        // so is no loss; exactly one of the six months must be below zero.
        int losses = 0;
        for (const fin::FinanceTrendPoint &point : january.trends)
            losses += point.figure(QStringLiteral("profit")).value_or(0) < 0 ? 1 : 0;
        QCOMPARE(losses, 1);
        bool connected = false;
        bool pending = false;
        // The conditional picks which of the two flags is set. Both end up true when the list
        // holds at least one connected and one pending cost, so the sample has to keep both kinds.
        for (const fin::FinanceKeyCost &cost : january.keyCosts)
            (cost.connected ? connected : pending) = true;
        QVERIFY(connected && pending);
        // A month without records still answers a report.
        QCOMPARE(report(monthBack(40)).month, monthBack(40));
        // Forty months back is well formed but outside the reported months. The month is kept,
        // unlike "nonsense" above, and the list of key costs is empty.
        QVERIFY(report(monthBack(40)).keyCosts.isEmpty());
    }

    // Each row is a run of its own with init() and cleanup() around it, so a language starts with
    // a new environment and server. "sales" is the one text compared word for word.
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
        // The language has to be set before the report is fetched, so that both the request and
        // the reading of its answer run under it.
        kAwait(KSession::instance().setLang(lang));
        const fin::FinanceMonthlyPage page = report(monthBack(0));
        QCOMPARE(page.t("sales"), sales);
        // Pairs a text's key with the placeholders it must hold in each of the three languages. A
        // translation that dropped one would show its note without that figure.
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
        // The names are wrapped in braces before the search: "sales" is looked up as "{sales}", so
        // the bare word in a sentence does not count. The key is the failure message, which tells
        // which template broke.
        for (const auto &[key, names] : templates) {
            const QString text = page.t(key);
            for (const QString &name : names)
                QVERIFY2(text.contains(QLatin1Char('{') + name + QLatin1Char('}')), key);
        }
        // These texts have no placeholders to compare, so it is enough that they are not empty in
        // the row's language.
        for (const char *key : {"filter", "notes", "print", "live", "stale", "updating",
                                "select_month", "apply", "partial_target", "pending"})
            QVERIFY2(!page.t(key).isEmpty(), key);
    }

    void menuEntry()
    {
        // The sample web menu's "Comercial" › "Financeiro" opens the report.
        const kjson::Value merged =
            kSampleMenuJson(QStringLiteral("api/mobile/brisel/v1/web_menu.php.json"));
        QVERIFY(merged.is_object());
        const kjson::Object &menu = merged.as_object();
        // Stays empty when no entry matches, which makes the comparison at the end fail. With
        // several matches the last one would be compared.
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

    void financeEntry()
    {
        // The web menu's "Financeiro" opens the entry.
        const kjson::Value merged =
            kSampleMenuJson(QStringLiteral("api/mobile/brisel/v1/web_menu.php.json"));
        QString found;
        for (const kjson::Object &section : kjson::objects(merged.as_object(), "sections")) {
            for (const kjson::Object &group : kjson::objects(section, "groups")) {
                for (const kjson::Object &item : kjson::objects(group, "items")) {
                    // Route, section and group are tested together on the item, so the same route
                    // listed under another heading does not satisfy the test.
                    if (kjson::str(item, "route") == u"finance_entry" &&
                        kjson::str(section, "label") == u"Comercial" &&
                        kjson::str(group, "label") == u"Financeiro")
                        found = kjson::str(item, "label");
                }
            }
        }
        QCOMPARE(found, QStringLiteral("Lançamento financeiro"));
        // The page: every batch reads, the composition has its four amounts, a queue shows.
        const QString url = fin::endpoints::kFinanceEntry.url();
        // Asked without a batch, the endpoint answers with one review batch; its three items fall
        // into two groups. The composition's amounts are derived from the page's schema, not from
        // a batch.
        const fin::FinanceEntryPage page =
            fin::FinanceEntryPage::fromJson(kAwait(KApi::instance().get(url)));
        QCOMPARE(page.reviewBatches.size(), 1);
        QCOMPARE(page.reviewBatches.first().items.size(), 3);
        QCOMPARE(page.reviewBatches.first().groups.size(), 2);
        QCOMPARE(fin::financeCompositionAmountLabels(page.schema).size(), 4);
        QVERIFY(!page.compositionCopy.empty());
        QCOMPARE(page.queues.size(), 1);
        // With a batch named in the query the answer holds two review batches instead of the one
        // above.
        kjson::Object query;
        query["batch"] = "Q1";
        QCOMPARE(fin::FinanceEntryPage::fromJson(kAwait(KApi::instance().get(url, query)))
                     .reviewBatches.size(),
                 2);
        // A sample PDF reads into three documents; the file endpoint draws them.
        KMultipartForm form;
        // The upload's content is a bare PDF header with no pages. The three documents below come
        // from how the sample server answers "ocr_prepare", so this checks the multipart call and
        // the reading of its answer, not text recognition.
        form.addField(QStringLiteral("action"), QStringLiteral("ocr_prepare"))
            .addFile(QStringLiteral("source_file"), QStringLiteral("lote.pdf"), "%PDF-1.4");
        const kjson::Object read = kAwait(KApi::instance().postMultipart(url, form));
        // The upload's answer carries its batch under "batch", and it is read here by itself,
        // without a FinanceEntryPage around it.
        const fin::FinanceReviewBatch batch = fin::financeReviewBatch(kjson::object(read, "batch"));
        QCOMPARE(batch.items.size(), 3);
        // The value is copied out of the item so that its address can be passed on. The first item
        // must carry a thumb_url.
        const kjson::Value thumb = *kjson::at(batch.items.first(), "thumb_url");
        const QByteArray png = kAwait(
            KApi::instance().getDocumentBytes(fin::financeFileUrl(KConfig::baseUrl(), &thumb)));
        // A PNG file starts with the byte 0x89 and the letters PNG. P is no hex digit, so the
        // escape ends before it. This tells an image from an error text.
        QVERIFY(png.startsWith("\x89PNG"));
    }

    // One row serves two reports: "calls" is looked up in the AI usage page and "shared" in the
    // hosting page.
    void usageLanguages_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("calls");
        QTest::addColumn<QString>("shared");
        QTest::newRow("pt") << QStringLiteral("pt") << QStringLiteral("Chamadas")
                            << QStringLiteral("Compartilhada");
        QTest::newRow("jp") << QStringLiteral("jp") << QStringLiteral("呼び出し")
                            << QStringLiteral("共有");
        QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("Calls")
                            << QStringLiteral("Shared");
    }
    void usageLanguages()
    {
        QFETCH(QString, lang);
        QFETCH(QString, calls);
        QFETCH(QString, shared);
        // Set before both fetches below, so the two reports are asked for in the same language.
        kAwait(KSession::instance().setLang(lang));
        const fin::AiUsagePage ai = fin::AiUsagePage::fromJson(usage("ai"));
        QCOMPARE(ai.t("calls"), calls);
        for (const char *key :
             {"cost", "per_call", "tab_overview", "tab_people", "tab_departments", "tab_models",
              "tab_sources", "audit_note", "ranking", "by_value", "no_results", "most_impacted",
              "forecast_cost", "estimate_note", "identified_badge", "legacy_badge", "close"})
            QVERIFY2(!ai.t(key).isEmpty(), key);
        // A second request: the hosting report brings its own texts, so its keys are checked apart
        // from those of the AI report.
        const fin::HostUsagePage host = fin::HostUsagePage::fromJson(usage("host"));
        QCOMPARE(host.t("shared"), shared);
        for (const char *key :
             {"print", "updated", "systems_count", "containers_online", "live", "sync_not_capacity",
              "clients", "clients_sub", "ram_now", "host_ram_share", "ram_capacity", "cpu_now",
              "disk_now", "external_gpu", "infra_cost_note", "mirror", "last_sync", "no_data"})
            QVERIFY2(!host.t(key).isEmpty(), key);
    }

    void aiReportShape()
    {
        const fin::AiUsagePage ai = fin::AiUsagePage::fromJson(usage("ai"));
        QCOMPARE(ai.people.size(), 25);
        // The company's current month, day by day up to today.
        const QDate today = kSampleCompanyToday();
        const QDate first(today.year(), today.month(), 1);
        // One entry per day from the first of the month up to and including today: on 20 January
        // there are 20, the first labelled "01/01". On the first of a month the list has a single
        // entry.
        QCOMPARE(ai.daily.size(), today.day());
        QCOMPARE(ai.daily.first().label, first.toString(QStringLiteral("dd/MM")));
        QCOMPARE(ai.fxRate, 150.0);
        // The sample has to keep people with gaps, so that the cases without initials, cost or
        // summary stay covered. The first two counts below are lower bounds and the last two
        // exact, so adding another person without a cost breaks the test.
        int withoutInitials = 0;
        int withPhoto = 0;
        int withoutCost = 0;
        int withoutSummary = 0;
        for (const fin::AiPerson &person : ai.people) {
            withoutInitials += person.initials.isEmpty() ? 1 : 0;
            withPhoto += person.photoUrl.isEmpty() ? 0 : 1;
            withoutCost += person.cost ? 0 : 1;
            withoutSummary += ai.summaryOf(person) ? 0 : 1;
        }
        QVERIFY(withoutInitials >= 2);
        QVERIFY(withPhoto >= 5);
        QCOMPARE(withoutCost, 1);
        QCOMPARE(withoutSummary, 1);
        int unnamed = 0;
        // Exactly one model must come without a name of its own, which keeps that case in the
        // sample.
        for (const fin::AiUsageEntry &model : ai.models)
            unnamed += model.named ? 0 : 1;
        QCOMPARE(unnamed, 1);
        QVERIFY(!ai.subdepartments.isEmpty() && !ai.sources.isEmpty());
        // The range starts on the first of the month in ISO form, such as "2025-01-01".
        // aiDepartmentRows() passes this same range to the department report.
        QCOMPARE(ai.range.from, first.toString(Qt::ISODate));
    }

    void aiDepartmentRows()
    {
        // The AI report is loaded here for its range alone; the rows and the labor figures come
        // from the second request.
        const fin::AiUsagePage ai = fin::AiUsagePage::fromJson(usage("ai"));
        const kjson::Object answer = usage("ai_departments");
        const QList<kjson::Object> rows = kjson::objects(kjson::at(answer, "rows"));
        QVERIFY(rows.size() >= 250);
        // Collects the states found in the rows, trimmed and in lower case, so " Done" and "done"
        // count as one word. The list further down is what must occur at least once.
        QSet<QString> words;
        int withoutId = 0;
        // Maps an id to the different names it appears with. A set drops repeats, so its size is
        // the number of names and not of rows.
        QHash<QString, QSet<QString>> namesById;
        for (const kjson::Object &row : rows) {
            words.insert(kjson::str(row, "st").trimmed().toLower());
            if (!kjson::at(row, "odid"))
                ++withoutId;
            else
                namesById[kjson::textOrJson(kjson::at(row, "odid"))].insert(kjson::str(row, "odn"));
        }
        for (const char *word : {"done", "completed", "closed", "approved", "accepted",
                                 "implemented", "declined", "refused", "open", "pending"})
            QVERIFY2(words.contains(QString::fromLatin1(word)), word);
        // Rows without an id were left out of the map above, and at least one such row must exist.
        QVERIFY(withoutId >= 1);
        // Id 3 must appear under two names, which keeps in the sample a department that cannot be
        // told by its name alone.
        QCOMPARE(namesById.value(QStringLiteral("3")).size(), 2);
        const kjson::Object labor = kjson::object(kjson::at(answer, "labor"));
        QCOMPARE(kjson::real(kjson::at(labor, "hour_rate")), 4200.0);
        // Asked in the session's English, the payroll named in English.
        QCOMPARE(kjson::str(labor, "source"), QStringLiteral("Payroll 2025"));
        // The builder takes the raw rows and labor object as the endpoint sent them, and the range
        // from the other report. The checks after it are lower bounds: at least eight departments
        // and a total forecast cost above zero.
        const kjson::Object report = fin::buildAiDepartmentReport(rows, labor, ai.range);
        QVERIFY(kjson::objects(kjson::at(report, "departments")).size() >= 8);
        QVERIFY(kjson::real(
                    kjson::at(kjson::object(kjson::at(report, "totals")), "forecast_cost")) > 0);
    }

    void hostReportShape()
    {
        const fin::HostUsagePage host = fin::HostUsagePage::fromJson(usage("host"));
        QCOMPARE(host.statusKey, QStringLiteral("warning"));
        QVERIFY(host.available);
        // Each of the four keys must find exactly one section, so a missing or doubled section is
        // reported by its key.
        for (const char *key : {"capacity", "systems", "special", "docker_detail"})
            QVERIFY2(host.sectionsOf({key}).size() == 1, key);
        // Four sections match, so the report holds five: one has a key outside this list.
        // TstHostUsageScreen covers what the screen does with such a section.
        QCOMPARE(host.sectionsOf({"capacity", "systems", "special", "docker_detail"}).size(),
                 host.sections.size() - 1);
        QStringList capacities;
        for (const fin::HostServiceCard &service : host.services)
            capacities.append(service.ramCapacity);
        // The word for a shared limit is taken from the report's own texts, so the check does not
        // depend on the language. The sample needs both a service without a limit and one limited
        // to 4 GiB.
        QVERIFY(capacities.contains(host.t("shared")));
        QVERIFY(capacities.contains(QStringLiteral("4.0 GiB")));
    }

    void usageScreens()
    {
        QCOMPARE(directorsEntry(QStringLiteral("ai_usage")), QStringLiteral("Uso de IA"));
        QCOMPARE(directorsEntry(QStringLiteral("host_usage")), QStringLiteral("Uso da hospedagem"));
        // Opening is started without being waited for; the polling below finds out when the screen
        // is there.
        kDetach(KNav::instance().open(QStringLiteral("ai_usage")), QStringLiteral("test"));
        fin::AiUsageScreen *ai = nullptr;
        // The screen does not exist when the wait begins, so it is looked up again in each round.
        // It counts as ready when its page has a value, which is when the report has been read.
        QVERIFY(kWaitFor([&] {
            ai = m_env->window->findChild<fin::AiUsageScreen *>();
            return ai && ai->page().has_value();
        }));
        // Having a page does not mean having the departments, so they are waited for separately
        // once their tab is chosen.
        ai->setTab(QStringLiteral("departments"));
        QVERIFY(kWaitFor([&] { return ai->departments().has_value(); }));
        kDetach(KNav::instance().open(QStringLiteral("host_usage")), QStringLiteral("test"));
        fin::HostUsageScreen *host = nullptr;
        QVERIFY(kWaitFor([&] {
            host = m_env->window->findChild<fin::HostUsageScreen *>();
            return host && host->page().has_value();
        }));
        QVERIFY(!host->hasFailure());
    }

    void screen()
    {
        kDetach(KNav::instance().open(QStringLiteral("finance_monthly")), QStringLiteral("test"));
        fin::FinanceMonthlyScreen *shown = nullptr;
        // Waits for the screen and then for its page, since the screen can stand in the window
        // before its report has arrived.
        QVERIFY(kWaitFor([&] {
            shown = m_env->window->findChild<fin::FinanceMonthlyScreen *>();
            return shown && shown->page().has_value();
        }));
        // The route is opened without a month, so the screen must come up on the current one.
        QCOMPARE(shown->page()->month, monthBack(0));
        QVERIFY(!shown->hasFailure());
    }
};

// Supplies main() for this test program. The .moc file is included after it because a class with
// Q_OBJECT that is defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(TstFinanceSample)
#include "tst_finance_sample.moc"
