#pragma once

#include "core/config.h"

/// The finance reports' own server endpoints; the registry lists them in the catalogue.
namespace area::finance::endpoints {

/// The dashboards of the finance reports (`report=finance` and the others).
inline constexpr KConfig::Endpoint kDadiDashboards{
    "dadiDashboards", "/api/mobile/brisel/v1/dadi_dashboards.php", false};

} // namespace area::finance::endpoints
