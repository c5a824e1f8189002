#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/pages alone (the shared ones are in core/endpoints.inc); the
/// area hands them to its registry, which lists them in the catalogue.
namespace area::pages::endpoints {

inline constexpr KConfig::Endpoint kDrivePage{"drivePage", "/api/mobile/brisel/v1/drive_page.php",
                                              false};
inline constexpr KConfig::Endpoint kDriveAction{"driveAction",
                                                "/api/mobile/brisel/v1/drive_action.php", false};
inline constexpr KConfig::Endpoint kPageAction{"pageAction",
                                               "/api/mobile/brisel/v1/page_action.php", false};
inline constexpr KConfig::Endpoint kPageView{"pageView", "/api/mobile/brisel/v1/page_view.php",
                                             false};

} // namespace area::pages::endpoints
