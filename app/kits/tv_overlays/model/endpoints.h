#pragma once

#include "core/config.h"

/// The server endpoints of app/kits/tv_overlays alone (the shared ones are in core/endpoints.inc);
/// the area hands them to its registry, which lists them in the catalogue.
namespace area::tv_overlays::endpoints {

inline constexpr KConfig::Endpoint kTvOverlays{"tvOverlays",
                                               "/api/mobile/brisel/v1/tv_overlays.php", false};

} // namespace area::tv_overlays::endpoints
