#pragma once

#include "nav/screen_args.h"

#include <QString>

#include <tuple>

// The face of the finance area: the finance entry (documents into the books, one at a time or in
// OCR batches), the monthly finance report, the AI and hosting usage dashboards and the
// dashboard building blocks they share. Peers open the report with `openFinanceMonthly`
// or the route "finance_monthly", the dashboards with the routes "ai_usage" and "host_usage";
// the report's reading rules and the dashboards' readers and formatters
// are the widget-free model part (screens/finance/model/finance_monthly_page.h,
// screens/finance/model/dashboard_values.h).

/// The route key of the monthly finance report.
inline constexpr const char *kFinanceMonthlyRoute = "finance_monthly";
/// The route key of the finance entry (argument "mode": "choose", "single" or "batch").
inline constexpr const char *kFinanceEntryRoute = "finance_entry";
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

/// The arguments of the finance entry: the mode it opens in ("choose" when empty or missing;
/// "single" and "batch" open that mode, any other text the frame without a mode view).
struct FinanceEntryArgs {
    static constexpr const char *kScreen = "FinanceEntryScreen";
    QString mode = QStringLiteral("choose");

    static constexpr auto fields()
    {
        return std::tuple{kargs::text(&FinanceEntryArgs::mode, "mode", "mode", "choose")};
    }
    [[nodiscard]] static FinanceEntryArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<FinanceEntryArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// Pushes the finance entry; completes when it is closed (true after a registration, false
/// when the user left, invalid after a plain back).
QCoro::Task<QVariant> openFinanceEntry(FinanceEntryArgs args);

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
