/*
 * Reads the answer of the monthly finance report into one value for the screen and words its
 * percentages and notes. Loading goes through FinanceMonthlyPage::fromJson, which checks the
 * report basis before it reads anything else, then fills a single page from the answer, its "data"
 * map and the maps nested there. Afterwards the methods work from that page alone: labels come
 * from texts, key figures from kpis and record checks from quality. A missing figure stays
 * distinct from a zero until a formatter or a comparison needs a number. notes() brings the three
 * tables together by putting formatted figures into label templates.
 */
#include "screens/finance/model/finance_monthly_page.h"
#include "core/json_fields.h"
#include "core/json_read.h"

#include "screens/finance/model/dashboard_values.h"

#include <cmath>
#include <stdexcept>

namespace finance_monthly_page {

// Compared as exact text, so "Due" is refused too.
const char *const kBasis = "due";

} // namespace finance_monthly_page

namespace area::finance {

QString financePercent(double percent)
{
    // One decimal, rounded as the text form rounds; a figure that rounds to zero has no sign.
    QString text = QString::number(percent, 'f', 1);
    // The text is tested rather than the number, because rounding decides whether a bare sign is
    // left over: -0.04 prints as "-0.0" and loses it, -0.06 prints as "-0.1" and keeps it.
    if (text == u"-0.0")
        text = QStringLiteral("0.0");
    return text + QStringLiteral("%");
}

QString financeChange(const std::optional<double> &change)
{
    if (!change)
        return QStringLiteral("—");
    const QString text = financePercent(*change);
    // A minus is already part of the formatted text, so just the plus is added. The test uses the
    // unrounded figure: 0.04 gives "+0.0%", 0 gives "0.0%".
    return *change > 0 ? QStringLiteral("+") + text : text;
}

QString FinanceMonthlyPage::t(std::string_view key) const
{
    return labelAt(texts, key);
}

std::optional<double> FinanceMonthlyPage::kpi(std::string_view key) const
{
    return figureAt(kpis, key);
}

QString FinanceMonthlyPage::fill(std::string_view key,
                                 const QList<std::pair<QString, QString>> &values) const
{
    QString text = t(key);
    // The pairs work on the same text one after another, so a value containing a later pair's
    // placeholder would have it replaced as well. A key without a label leaves the text empty
    // whatever the values are, and notes() relies on that.
    for (const auto &[name, value] : values)
        text.replace(QStringLiteral("{") + name + QStringLiteral("}"), value);
    return text;
}

QStringList FinanceMonthlyPage::notes() const
{
    QStringList out;
    out.append(fill("cash_note", {{QStringLiteral("inflow"), yenOf(kpi("cash_inflow"))},
                                  {QStringLiteral("outflow"), yenOf(kpi("cash_outflow"))},
                                  {QStringLiteral("net"), yenOf(kpi("cash_net"))}}));
    // Pairs a label key with the prefix of its figures in quality: "due_cash_undated" leads to
    // "due_cash_undated_inflow" and "due_cash_undated_outflow".
    const std::pair<const char *, const char *> cash[] = {
        {"other_month_note", "due_cash_other_month"},
        {"due_undated_note", "due_cash_undated"},
    };
    for (const auto &[note, prefix] : cash) {
        const std::string in = std::string(prefix) + "_inflow";
        const std::string outflow = std::string(prefix) + "_outflow";
        const std::optional<double> inValue = figureAt(quality, in);
        const std::optional<double> outValue = figureAt(quality, outflow);
        // One side above 0 is enough. A missing side counts as 0 in this test but goes to the
        // formatter still missing, so it is not turned into a real zero.
        if (inValue.value_or(0.0) > 0 || outValue.value_or(0.0) > 0)
            out.append(fill(note, {{QStringLiteral("inflow"), yenOf(inValue)},
                                   {QStringLiteral("outflow"), yenOf(outValue)}}));
    }
    const std::pair<const char *, const char *> records[] = {
        {"missing_due_note", "missing_due_paid"},
        {"missing_due_open_note", "missing_due_open"},
        {"undated_note", "undated_paid"},
    };
    for (const auto &[note, prefix] : records) {
        const std::optional<double> count = figureAt(quality, std::string(prefix) + "_records");
        // The record count alone decides: with a count of 2 the note appears even if both amounts
        // are missing.
        if (count.value_or(0.0) <= 0)
            continue;
        out.append(fill(note, {{QStringLiteral("count"), numberOf(count)},
                               {QStringLiteral("receivable"),
                                yenOf(figureAt(quality, std::string(prefix) + "_receivable"))},
                               {QStringLiteral("payable"),
                                yenOf(figureAt(quality, std::string(prefix) + "_payable"))}}));
    }
    out.append(
        fill("invoiced_note", {{QStringLiteral("sales"), yenOf(kpi("forecast_sales"))},
                               {QStringLiteral("expenses"), yenOf(kpi("forecast_expenses"))}}));
    // With 3 departments targeted and 5 active the note is added; with 5 and 5, or with both
    // counts missing (0 and 0), it is not.
    if (figureAt(quality, "target_departments").value_or(0.0) <
        figureAt(quality, "active_departments").value_or(0.0))
        out.append(t("partial_target"));
    // Runs after the last append so that it catches each note whose label the server did not send.
    out.removeIf([](const QString &note) { return note.isEmpty(); });
    return out;
}

double FinanceMonthlyPage::margin() const
{
    const double sales = kpi("sales").value_or(0.0);
    // Missing sales were read as 0 above, so they also end here, ahead of the division. Profit 30
    // on sales 120 gives 25.0, and a loss gives a negative margin.
    if (sales == 0)
        return 0;
    return kpi("profit").value_or(0.0) / sales * 100.0;
}

std::optional<double> FinanceTrendPoint::figure(const QString &name) const
{
    // An absent name yields a default-built optional, which is empty, so absent and null look the
    // same to the caller.
    return figures.value(name);
}

FinanceTrendPoint FinanceTrendPoint::fromJson(const kjson::Object &point)
{
    FinanceTrendPoint out;
    out.key = kjson::textOrJson(kjson::at(point, "key"));
    // The whole record is handed over, "key" included, so new figures from the server need no
    // change here.
    out.figures = figuresOf(point);
    return out;
}

FinanceShare FinanceShare::fromJson(const kjson::Object &row)
{
    // "amount" is read twice on purpose: the optional keeps a missing amount recognisable, the
    // plain number can be used without a check.
    static constexpr auto kFields = std::tuple{kfield::anyText(&FinanceShare::label, "label"),
                                               kfield::anyText(&FinanceShare::color, "color"),
                                               kfield::sentReal(&FinanceShare::amount, "amount"),
                                               kfield::real(&FinanceShare::value, "amount")};
    return kfield::read<FinanceShare>(row, kFields);
}

FinanceMonthlyPage FinanceMonthlyPage::fromJson(const kjson::Object &answer)
{
    const kjson::Object data = kjson::object(kjson::at(answer, "data"));
    const kjson::Value *basis = kjson::at(data, "basis");
    // The pointer and type checks must come before get_string. A missing "data" map ends here as
    // well, since no basis is found in it.
    if (!basis || !basis->is_string() || basis->get_string() != finance_monthly_page::kBasis)
        throw std::runtime_error("Unexpected report basis");
    // One table per JSON object: the title and texts sit at the top of the answer, the figures
    // under "data". A field put in the wrong table would be looked up in the wrong map.
    static constexpr auto kAnswerFields =
        std::tuple{kfield::anyText(&FinanceMonthlyPage::title, "title"),
                   kfield::rule(&FinanceMonthlyPage::texts, "texts", labelsOf)};
    static constexpr auto kDataFields =
        std::tuple{kfield::anyText(&FinanceMonthlyPage::month, "month"),
                   kfield::anyText(&FinanceMonthlyPage::generatedAt, "generated_at"),
                   kfield::rule(&FinanceMonthlyPage::kpis, "kpis", figuresOf),
                   kfield::records(&FinanceMonthlyPage::trends, "trends"),
                   kfield::records(&FinanceMonthlyPage::salesBreakdown, "sales_breakdown"),
                   kfield::records(&FinanceMonthlyPage::expenseBreakdown, "expense_breakdown"),
                   kfield::rule(&FinanceMonthlyPage::quality, "quality", figuresOf)};
    static constexpr auto kPeriodFields =
        std::tuple{kfield::anyText(&FinanceMonthlyPage::periodStart, "start"),
                   kfield::anyText(&FinanceMonthlyPage::periodEnd, "end")};
    static constexpr auto kKeyCostFields =
        std::tuple{kfield::anyText(&FinanceKeyCost::label, "label"),
                   kfield::sentReal(&FinanceKeyCost::amount, "amount"),
                   kfield::isTrue(&FinanceKeyCost::connected, "connected"),
                   kfield::anyText(&FinanceKeyCost::hint, "hint")};
    FinanceMonthlyPage page = kfield::read<FinanceMonthlyPage>(answer, kAnswerFields);
    // Adds to the page that already holds the title and texts; reading a new page here would lose
    // them.
    kfield::fill(data, kDataFields, page);
    kfield::fill(kjson::object(kjson::at(data, "period")), kPeriodFields, page);
    page.keyCosts = kfield::readList<FinanceKeyCost>(kjson::at(data, "key_costs"), kKeyCostFields);
    // Taken from "quality" a second time because that map is kept as figures, while this member is
    // wanted as text.
    page.lastRecordUpdate = kjson::textOrJson(
        kjson::at(kjson::object(kjson::at(data, "quality")), "last_record_update"));
    return page;
}

} // namespace area::finance
