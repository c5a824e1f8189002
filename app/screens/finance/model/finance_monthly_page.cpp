#include "screens/finance/model/finance_monthly_page.h"
#include "core/json_fields.h"
#include "core/json_read.h"

#include "screens/finance/model/dashboard_values.h"

#include <cmath>
#include <stdexcept>

namespace finance_monthly_page {

const char *const kBasis = "due";

} // namespace finance_monthly_page

namespace area::finance {

QString financePercent(double percent)
{
    // One decimal, rounded as the text form rounds; a figure that rounds to zero has no sign.
    QString text = QString::number(percent, 'f', 1);
    if (text == u"-0.0")
        text = QStringLiteral("0.0");
    return text + QStringLiteral("%");
}

QString financeChange(const kjson::Value *value)
{
    if (!value || value->is_null())
        return QStringLiteral("—");
    const double change = kjson::real(value);
    const QString text = financePercent(change);
    return change > 0 ? QStringLiteral("+") + text : text;
}

QString FinanceMonthlyPage::t(std::string_view key) const
{
    return kjson::textOrJson(kjson::at(texts, key));
}

const kjson::Value *FinanceMonthlyPage::kpi(std::string_view key) const
{
    return kjson::at(kpis, key);
}

QString FinanceMonthlyPage::fill(std::string_view key,
                                 const QList<std::pair<QString, QString>> &values) const
{
    QString text = t(key);
    for (const auto &[name, value] : values)
        text.replace(QStringLiteral("{") + name + QStringLiteral("}"), value);
    return text;
}

QStringList FinanceMonthlyPage::notes() const
{
    QStringList out;
    out.append(fill("cash_note", {{QStringLiteral("inflow"), yen(kpi("cash_inflow"))},
                                  {QStringLiteral("outflow"), yen(kpi("cash_outflow"))},
                                  {QStringLiteral("net"), yen(kpi("cash_net"))}}));
    const std::pair<const char *, const char *> cash[] = {
        {"other_month_note", "due_cash_other_month"},
        {"due_undated_note", "due_cash_undated"},
    };
    for (const auto &[note, prefix] : cash) {
        const std::string in = std::string(prefix) + "_inflow";
        const std::string outflow = std::string(prefix) + "_outflow";
        const kjson::Value *inValue = kjson::at(quality, in);
        const kjson::Value *outValue = kjson::at(quality, outflow);
        if (kjson::real(inValue) > 0 || kjson::real(outValue) > 0)
            out.append(fill(note, {{QStringLiteral("inflow"), yen(inValue)},
                                   {QStringLiteral("outflow"), yen(outValue)}}));
    }
    const std::pair<const char *, const char *> records[] = {
        {"missing_due_note", "missing_due_paid"},
        {"missing_due_open_note", "missing_due_open"},
        {"undated_note", "undated_paid"},
    };
    for (const auto &[note, prefix] : records) {
        const kjson::Value *count = kjson::at(quality, std::string(prefix) + "_records");
        if (kjson::real(count) <= 0)
            continue;
        out.append(fill(note, {{QStringLiteral("count"), number(count)},
                               {QStringLiteral("receivable"),
                                yen(kjson::at(quality, std::string(prefix) + "_receivable"))},
                               {QStringLiteral("payable"),
                                yen(kjson::at(quality, std::string(prefix) + "_payable"))}}));
    }
    out.append(
        fill("invoiced_note", {{QStringLiteral("sales"), yen(kpi("forecast_sales"))},
                               {QStringLiteral("expenses"), yen(kpi("forecast_expenses"))}}));
    if (kjson::real(kjson::at(quality, "target_departments")) <
        kjson::real(kjson::at(quality, "active_departments")))
        out.append(t("partial_target"));
    out.removeIf([](const QString &note) { return note.isEmpty(); });
    return out;
}

double FinanceMonthlyPage::margin() const
{
    const double sales = kjson::real(kpi("sales"));
    if (sales == 0)
        return 0;
    return kjson::real(kpi("profit")) / sales * 100.0;
}

std::optional<double> FinanceTrendPoint::figure(const QString &name) const
{
    return figures.value(name);
}

FinanceTrendPoint FinanceTrendPoint::fromJson(const kjson::Object &point)
{
    FinanceTrendPoint out;
    out.key = kjson::textOrJson(kjson::at(point, "key"));
    for (const auto &member : point) {
        const kjson::Value &value = member.value();
        out.figures.insert(kjson::qstr(member.key()),
                           value.is_null() ? std::nullopt
                                           : std::optional<double>(kjson::real(&value)));
    }
    return out;
}

FinanceShare FinanceShare::fromJson(const kjson::Object &row)
{
    FinanceShare out;
    out.label = kjson::textOrJson(kjson::at(row, "label"));
    out.color = kjson::textOrJson(kjson::at(row, "color"));
    const kjson::Value *amount = kjson::at(row, "amount");
    if (amount && !amount->is_null())
        out.amount = kjson::real(amount);
    out.value = kjson::real(amount);
    return out;
}

FinanceMonthlyPage FinanceMonthlyPage::fromJson(const kjson::Object &answer)
{
    const kjson::Object data = kjson::object(kjson::at(answer, "data"));
    const kjson::Value *basis = kjson::at(data, "basis");
    if (!basis || !basis->is_string() || basis->get_string() != finance_monthly_page::kBasis)
        throw std::runtime_error("Unexpected report basis");
    FinanceMonthlyPage page;
    page.title = kjson::textOrJson(kjson::at(answer, "title"));
    page.texts = kjson::object(kjson::at(answer, "texts"));
    page.month = kjson::textOrJson(kjson::at(data, "month"));
    const kjson::Object period = kjson::object(kjson::at(data, "period"));
    page.periodStart = kjson::textOrJson(kjson::at(period, "start"));
    page.periodEnd = kjson::textOrJson(kjson::at(period, "end"));
    page.generatedAt = kjson::textOrJson(kjson::at(data, "generated_at"));
    page.kpis = kjson::object(kjson::at(data, "kpis"));
    page.trends.append(kfield::listOf<FinanceTrendPoint>(kjson::at(data, "trends")));
    page.salesBreakdown.append(kfield::listOf<FinanceShare>(kjson::at(data, "sales_breakdown")));
    page.expenseBreakdown.append(
        kfield::listOf<FinanceShare>(kjson::at(data, "expense_breakdown")));
    for (const kjson::Object &row : kjson::objects(kjson::at(data, "key_costs"))) {
        FinanceKeyCost cost;
        cost.label = kjson::textOrJson(kjson::at(row, "label"));
        if (const kjson::Value *amount = kjson::at(row, "amount"))
            cost.amount = *amount;
        cost.connected = kjson::isTrue(kjson::at(row, "connected"));
        cost.hint = kjson::textOrJson(kjson::at(row, "hint"));
        page.keyCosts.append(std::move(cost));
    }
    page.quality = kjson::object(kjson::at(data, "quality"));
    page.lastRecordUpdate = kjson::textOrJson(kjson::at(page.quality, "last_record_update"));
    return page;
}

} // namespace area::finance
