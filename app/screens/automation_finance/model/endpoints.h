#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/automation_finance alone (the shared ones are in
/// core/endpoints.inc); the area hands them to its registry, which lists them in the catalogue.
namespace area::automation_finance::endpoints {

inline constexpr KConfig::Endpoint kDxFinancePage{
    "dxFinancePage", "/api/mobile/brisel/v1/dx_finance_page.php", false};

} // namespace area::automation_finance::endpoints
