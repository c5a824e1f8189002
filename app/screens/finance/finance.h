#pragma once

#include "nav/screen_args.h"

#include <QString>

#include <tuple>

// The face of the finance area: the monthly finance report, the AI and hosting usage dashboards
// and the dashboard building blocks they share. Peers open the report with `openFinanceMonthly`
// or the route "finance_monthly", the dashboards with the routes "ai_usage" and "host_usage";
// the report's reading rules and the dashboards' readers and formatters
// are the widget-free model part (screens/finance/model/finance_monthly_page.h,
// screens/finance/model/dashboard_values.h).

/// The route key of the monthly finance report.
inline constexpr const char *kFinanceMonthlyRoute = "finance_monthly";
/// The route key of the AI usage dashboard (no arguments).
inline constexpr const char *kAiUsageRoute = "ai_usage";
/// The route key of the hosting usage dashboard (no arguments).
inline constexpr const char *kHostUsageRoute = "host_usage";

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

/// The AI usage dashboard takes no arguments.
struct AiUsageArgs {
    static constexpr const char *kScreen = "AiUsageScreen";

    static constexpr auto fields() { return std::tuple<>{}; }
    [[nodiscard]] static AiUsageArgs fromValues(const kjson::Object &) { return {}; }
    [[nodiscard]] kjson::Object toValues() const { return {}; }
};

/// The hosting usage dashboard takes no arguments.
struct HostUsageArgs {
    static constexpr const char *kScreen = "HostUsageScreen";

    static constexpr auto fields() { return std::tuple<>{}; }
    [[nodiscard]] static HostUsageArgs fromValues(const kjson::Object &) { return {}; }
    [[nodiscard]] kjson::Object toValues() const { return {}; }
};

} // namespace area::finance
