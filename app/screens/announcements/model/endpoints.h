#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/announcements alone (the shared ones are in
/// core/endpoints.inc); the area hands them to its registry, which lists them in the catalogue.
namespace area::announcements::endpoints {

inline constexpr KConfig::Endpoint kAnnouncementsPage{
    "announcementsPage", "/api/mobile/brisel/v1/announcements_page.php", false};

} // namespace area::announcements::endpoints
