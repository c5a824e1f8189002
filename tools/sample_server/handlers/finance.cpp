// The finance overview, worked out from the ledger's open payables (the ledger page's payable
// figures, sample_company.h):
//   GET finance.php  "overdue", "next_7" and "next_30" {count, amount} (due before today,
//       within 7 and within 30 days), the five open payables due next as "upcoming"
//       (due_date "YYYY-MM-DD", counterpart, title, amount; the title's category in pt, ja or
//       en by ui_lang), "purchase_approvals_pending" 3 and
//       the finance pages of the workspace as "web_url".
#include "receivables.h"

#include "sample_company.h"
#include "sample_server.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace finance_sample {

void overview(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const QDate today = kSampleCompanyToday(server);
    struct Open {
        QDate due;
        QJsonObject row;
        double balance;
    };
    QList<Open> open;
    const KSampleLang lang = kSampleLangOf(exchange->request());
    for (const QJsonValue &value : receivables_sample::rowsOf(server)) {
        const QJsonObject row = receivables_sample::inLanguage(value.toObject(), lang);
        if (row.value("kind").toString() != u"payable")
            continue;
        const QJsonValue raw = row.value("balance");
        const double balance = raw.isString() ? raw.toString().toDouble() : raw.toDouble();
        if (balance <= 0.000001)
            continue;
        open.append(
            {QDate::fromString(row.value("due_iso").toString(), Qt::ISODate), row, balance});
    }
    std::sort(open.begin(), open.end(), [](const Open &a, const Open &b) { return a.due < b.due; });
    QJsonArray upcoming;
    for (const Open &entry : std::as_const(open)) {
        if (today.daysTo(entry.due) >= 0 && upcoming.size() < 5)
            upcoming.append(
                QJsonObject{{"due_date", entry.due.toString(Qt::ISODate)},
                            {"counterpart", entry.row.value("client")},
                            {"title", entry.row.value("title").toString() + QStringLiteral(" · ") +
                                          entry.row.value("category").toString()},
                            {"amount", entry.balance}});
    }
    const KSampleLedgerTotals totals = kSampleLedgerTotals(server, KSampleLedgerKind::Payable);
    // The next 7 and 30 days include what falls due sooner.
    const QJsonObject out{
        {"overdue", QJsonObject{{"count", totals.overdueCount}, {"amount", totals.overdue}}},
        {"next_7", QJsonObject{{"count", totals.within7Count}, {"amount", totals.within7}}},
        {"next_30", QJsonObject{{"count", totals.within30Count}, {"amount", totals.within30}}},
        {"upcoming", upcoming},
        {"purchase_approvals_pending", 3},
        {"web_url", QStringLiteral("https://") + exchange->request().host() +
                        QStringLiteral("/modules/financeiro/index.php")},
    };
    kSampleJson(exchange, 200, QJsonDocument(out).toJson(QJsonDocument::Compact));
}

} // namespace finance_sample

namespace {
const KSampleRoute kFinance("GET", "/api/mobile/brisel/v1/finance.php", finance_sample::overview);
} // namespace
