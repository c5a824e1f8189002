/*
 * Reads the finance overview's answer into value types through field tables that pair each member
 * with its JSON key. FinancePage::fromJson is the entry point, and its figures and upcoming
 * payments are read as nested records. Numbers pass through countOf or amountOf, which check the
 * JSON kind and never parse text.
 */
#include "screens/receivables/model/finance_page.h"

#include "core/json_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

/// A count of the answer: a number cut to its integer part (held within ±9·10¹⁸, so a huge count
/// stays positive); anything else 0.
qint64 countOf(const kjson::Value *value)
{
    if (!value)
        return 0;
    if (value->is_int64())
        return value->as_int64();
    // Capped before the cast, since a value above INT64_MAX would otherwise turn negative.
    if (value->is_uint64())
        return qint64(std::min<std::uint64_t>(value->as_uint64(), INT64_MAX));
    if (value->is_double()) {
        const double d = std::trunc(value->as_double());
        if (!std::isfinite(d))
            return 0;
        // The limits lie inside the qint64 range of about ±9.22e18, so the cast is always defined.
        // Truncation has already turned 2.9 into 2 and -2.9 into -2.
        return qint64(std::clamp(d, -9.0e18, 9.0e18));
    }
    return 0;
}

/// An amount of the answer: a number as it is; anything else 0.
double amountOf(const kjson::Value *value)
{
    if (!value)
        return 0;
    // Whole numbers beyond 2^53 may be rounded by this conversion.
    if (value->is_int64())
        return double(value->as_int64());
    if (value->is_uint64())
        return double(value->as_uint64());
    if (value->is_double())
        return value->as_double();
    return 0;
}

} // namespace

FinanceFigure FinanceFigure::fromJson(const kjson::Object &figure)
{
    static constexpr auto kFields =
        std::tuple{kfield::rule(&FinanceFigure::amount, "amount", amountOf),
                   kfield::rule(&FinanceFigure::count, "count", countOf)};
    return kfield::read<FinanceFigure>(figure, kFields);
}

FinanceUpcoming FinanceUpcoming::fromJson(const kjson::Object &item)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&FinanceUpcoming::dueDate, "due_date"),
                   kfield::text(&FinanceUpcoming::counterpart, "counterpart"),
                   kfield::text(&FinanceUpcoming::title, "title"),
                   kfield::rule(&FinanceUpcoming::amount, "amount", amountOf)};
    return kfield::read<FinanceUpcoming>(item, kFields);
}

FinancePage FinancePage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields = std::tuple{
        kfield::record(&FinancePage::overdue, "overdue"),
        kfield::record(&FinancePage::next7, "next_7"),
        kfield::record(&FinancePage::next30, "next_30"),
        kfield::rule(&FinancePage::approvalsPending, "purchase_approvals_pending", countOf),
        kfield::records(&FinancePage::upcoming, "upcoming"),
        kfield::text(&FinancePage::webUrl, "web_url")};
    return kfield::read<FinancePage>(answer, kFields);
}
