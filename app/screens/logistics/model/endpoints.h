#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/logistics alone (the shared ones are in core/endpoints.inc);
/// the area hands them to its registry, which lists them in the catalogue.
namespace area::logistics::endpoints {

inline constexpr KConfig::Endpoint kDaskelAsset{"daskelAsset",
                                                "/api/mobile/brisel/v1/daskel_asset.php", false};
inline constexpr KConfig::Endpoint kDaskelMap{"daskelMap", "/api/mobile/brisel/v1/daskel_map.php",
                                              false};
inline constexpr KConfig::Endpoint kDeliveryHistoryPage{
    "deliveryHistoryPage", "/api/mobile/brisel/v1/delivery_history_page.php", false};
inline constexpr KConfig::Endpoint kLogiLiveMapPage{
    "logiLiveMapPage", "/api/mobile/brisel/v1/logi_live_map_page.php", false};
inline constexpr KConfig::Endpoint kVelmapTiles{"velmapTiles", "/api/maps/velmap.php", true};

} // namespace area::logistics::endpoints
