#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/project_library alone (the shared ones are in
/// core/endpoints.inc); the area hands them to its registry, which lists them in the catalogue.
namespace area::project_library::endpoints {

inline constexpr KConfig::Endpoint kProjectLibraryPage{
    "projectLibraryPage", "/api/mobile/brisel/v1/project_library_page.php", false};

} // namespace area::project_library::endpoints
