#pragma once

// The face of the finance area: the monthly finance report and the dashboard building blocks
// the finance and usage dashboards share. Peers open the report by route ("finance_monthly",
// with the argument "month", "YYYY-MM" or empty for the latest); the report's reading rules
// and the dashboards' readers and formatters are the widget-free model part
// (screens/finance/model/finance_monthly_page.h, screens/finance/model/dashboard_values.h).

/// The route key of the monthly finance report.
inline constexpr const char *kFinanceMonthlyRoute = "finance_monthly";
