#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/media_studio alone (the shared ones are in
/// core/endpoints.inc); the area hands them to its registry, which lists them in the catalogue.
namespace area::media_studio::endpoints {

inline constexpr KConfig::Endpoint kMediaStudioPage{
    "mediaStudioPage", "/api/mobile/brisel/v1/media_studio_page.php", false};

} // namespace area::media_studio::endpoints
