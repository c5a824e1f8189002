#pragma once

#include "nav/screen_args.h"

#include <QString>

#include <tuple>

// The face of the finance area: the monthly finance report and the dashboard building blocks
// the finance and usage dashboards share. Peers open the report with `openFinanceMonthly` or the
// route "finance_monthly"; the report's reading rules and the dashboards' readers and formatters
// are the widget-free model part (screens/finance/model/finance_monthly_page.h,
// screens/finance/model/dashboard_values.h).

/// The route key of the monthly finance report.
inline constexpr const char *kFinanceMonthlyRoute = "finance_monthly";

namespace area::finance {

/// The arguments of the monthly finance report: the month to show, "YYYY-MM", or empty for the
/// server's latest (the route's text argument "month").
struct FinanceMonthlyArgs {
    static constexpr const char *kScreen = "FinanceMonthlyScreen";
    QString month;

    static constexpr auto fields()
    {
        return std::tuple{kargs::text(&FinanceMonthlyArgs::month, "month", "month")};
    }
    [[nodiscard]] static FinanceMonthlyArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<FinanceMonthlyArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// Pushes the monthly finance report; completes when it is closed.
QCoro::Task<QVariant> openFinanceMonthly(FinanceMonthlyArgs args);

} // namespace area::finance
