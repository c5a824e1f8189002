#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/charts alone (the shared ones are in core/endpoints.inc);
/// the area hands them to its registry, which lists them in the catalogue.
namespace area::charts::endpoints {

inline constexpr KConfig::Endpoint kFinanceChartPage{
    "financeChartPage", "/api/mobile/brisel/v1/finance_chart_page.php", false};
inline constexpr KConfig::Endpoint kGenericChartPage{
    "genericChartPage", "/api/mobile/brisel/v1/generic_chart_page.php", false};

} // namespace area::charts::endpoints
