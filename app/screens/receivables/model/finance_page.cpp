#include "screens/receivables/model/finance_page.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace finance_page {

FinanceFigure figureOf(const kjson::Object &answer, std::string_view key)
{
    const kjson::Object figure = kjson::object(kjson::at(answer, key));
    return {FinancePage::amountOf(kjson::at(figure, "amount")),
            FinancePage::countOf(kjson::at(figure, "count"))};
}

} // namespace finance_page

qint64 FinancePage::countOf(const kjson::Value *value)
{
    if (!value)
        return 0;
    if (value->is_int64())
        return value->as_int64();
    if (value->is_uint64())
        return qint64(std::min<std::uint64_t>(value->as_uint64(), INT64_MAX));
    if (value->is_double()) {
        const double d = std::trunc(value->as_double());
        if (!std::isfinite(d))
            return 0;
        return qint64(std::clamp(d, -9.0e18, 9.0e18));
    }
    return 0;
}

double FinancePage::amountOf(const kjson::Value *value)
{
    if (!value)
        return 0;
    if (value->is_int64())
        return double(value->as_int64());
    if (value->is_uint64())
        return double(value->as_uint64());
    if (value->is_double())
        return value->as_double();
    return 0;
}

FinancePage FinancePage::fromJson(const kjson::Object &answer)
{
    FinancePage page;
    page.overdue = finance_page::figureOf(answer, "overdue");
    page.next7 = finance_page::figureOf(answer, "next_7");
    page.next30 = finance_page::figureOf(answer, "next_30");
    page.approvalsPending = countOf(kjson::at(answer, "purchase_approvals_pending"));
    for (const kjson::Object &item : kjson::objects(kjson::at(answer, "upcoming")))
        page.upcoming.append({kjson::str(item, "due_date"), kjson::str(item, "counterpart"),
                              kjson::str(item, "title"), amountOf(kjson::at(item, "amount"))});
    page.webUrl = kjson::str(answer, "web_url");
    return page;
}
