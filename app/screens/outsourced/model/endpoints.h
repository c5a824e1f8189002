#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/outsourced alone (the shared ones are in
/// core/endpoints.inc); the area hands them to its registry, which lists them in the catalogue.
namespace area::outsourced::endpoints {

inline constexpr KConfig::Endpoint kOutsourcedPage{
    "outsourcedPage", "/api/mobile/brisel/v1/outsourced_page.php", false};

} // namespace area::outsourced::endpoints
