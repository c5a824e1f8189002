#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/monthly_report alone (the shared ones are in
/// core/endpoints.inc); the area hands them to its registry, which lists them in the catalogue.
namespace area::monthly_report::endpoints {

inline constexpr KConfig::Endpoint kDepartmentPerformancePage{
    "departmentPerformancePage", "/api/mobile/brisel/v1/department_performance_page.php", false};
inline constexpr KConfig::Endpoint kMonthlyReportListPage{
    "monthlyReportListPage", "/api/mobile/brisel/v1/monthly_report_list_page.php", false};
inline constexpr KConfig::Endpoint kMonthlyReportPage{
    "monthlyReportPage", "/api/mobile/brisel/v1/monthly_report_page.php", false};

} // namespace area::monthly_report::endpoints
