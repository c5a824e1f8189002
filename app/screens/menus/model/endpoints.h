#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/menus alone (the shared ones are in core/endpoints.inc); the
/// area hands them to its registry, which lists them in the catalogue.
namespace area::menus::endpoints {

inline constexpr KConfig::Endpoint kCompanyPlan{"companyPlan", "/api/mobile/brisel/v1/plan.php",
                                                false};
inline constexpr KConfig::Endpoint kRailMenu{"railMenu", "/api/mobile/brisel/v1/rail_menu.php",
                                             false};
inline constexpr KConfig::Endpoint kWebMenu{"webMenu", "/api/mobile/brisel/v1/web_menu.php", false};

} // namespace area::menus::endpoints
