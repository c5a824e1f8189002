#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/search alone (the shared ones are in core/endpoints.inc);
/// the area hands them to its registry, which lists them in the catalogue.
namespace area::search::endpoints {

inline constexpr KConfig::Endpoint kSearch{"search", "/api/mobile/brisel/v1/search.php", false};

} // namespace area::search::endpoints
