#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/profile alone (the shared ones are in core/endpoints.inc);
/// the area hands them to its registry, which lists them in the catalogue.
namespace area::profile::endpoints {

inline constexpr KConfig::Endpoint kAccount{"account", "/api/mobile/brisel/v1/account.php", false};

} // namespace area::profile::endpoints
