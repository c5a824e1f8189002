#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/home alone (the shared ones are in core/endpoints.inc); the
/// area hands them to its registry, which lists them in the catalogue.
namespace area::home::endpoints {

inline constexpr KConfig::Endpoint kDashboard{"dashboard", "/api/mobile/brisel/v1/dashboard.php",
                                              false};
inline constexpr KConfig::Endpoint kNotificationsPage{
    "notificationsPage", "/api/mobile/brisel/v1/notifications_page.php", false};

} // namespace area::home::endpoints
