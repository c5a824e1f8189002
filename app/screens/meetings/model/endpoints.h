#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/meetings alone (the shared ones are in core/endpoints.inc);
/// the area hands them to its registry, which lists them in the catalogue.
namespace area::meetings::endpoints {

inline constexpr KConfig::Endpoint kMeetingsPage{"meetingsPage",
                                                 "/api/mobile/brisel/v1/meetings_page.php", false};
inline constexpr KConfig::Endpoint kSchedulePollPage{
    "schedulePollPage", "/api/mobile/brisel/v1/schedule_poll_page.php", false};

} // namespace area::meetings::endpoints
