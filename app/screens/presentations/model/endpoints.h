#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/presentations alone (the shared ones are in
/// core/endpoints.inc); the area hands them to its registry, which lists them in the catalogue.
namespace area::presentations::endpoints {

inline constexpr KConfig::Endpoint kDxPresentationPage{
    "dxPresentationPage", "/api/mobile/brisel/v1/dx_presentation_page.php", false};
inline constexpr KConfig::Endpoint kPresentationPage{
    "presentationPage", "/api/mobile/brisel/v1/presentation_page.php", false};

} // namespace area::presentations::endpoints
