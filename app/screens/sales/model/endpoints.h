#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/sales alone (the shared ones are in core/endpoints.inc); the
/// area hands them to its registry, which lists them in the catalogue.
namespace area::sales::endpoints {

inline constexpr KConfig::Endpoint kLeadsPage{"leadsPage", "/api/mobile/brisel/v1/leads_page.php",
                                              false};
inline constexpr KConfig::Endpoint kQuotesPage{"quotesPage",
                                               "/api/mobile/brisel/v1/quotes_page.php", false};
inline constexpr KConfig::Endpoint kSaasAreaPage{"saasAreaPage",
                                                 "/api/mobile/brisel/v1/saas_area_page.php", false};
inline constexpr KConfig::Endpoint kSalesDashboardPage{
    "salesDashboardPage", "/api/mobile/brisel/v1/sales_dashboard_page.php", false};
inline constexpr KConfig::Endpoint kSalesRevenuePage{
    "salesRevenuePage", "/api/mobile/brisel/v1/sales_revenue_page.php", false};

} // namespace area::sales::endpoints
