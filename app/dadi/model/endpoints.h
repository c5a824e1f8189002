#pragma once

#include "core/config.h"

/// The server endpoints of app/dadi alone (the shared ones are in core/endpoints.inc); the
/// area hands them to its registry, which lists them in the catalogue.
namespace area::dadi::endpoints {

inline constexpr KConfig::Endpoint kDadiPage{"dadiPage", "/api/mobile/brisel/v1/dadi_page.php",
                                             false};

} // namespace area::dadi::endpoints
