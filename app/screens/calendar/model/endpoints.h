#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/calendar alone (the shared ones are in core/endpoints.inc);
/// the area hands them to its registry, which lists them in the catalogue.
namespace area::calendar::endpoints {

inline constexpr KConfig::Endpoint kCalendarAvailabilityPage{
    "calendarAvailabilityPage", "/api/mobile/brisel/v1/calendar_availability_page.php", false};
inline constexpr KConfig::Endpoint kCalendarPage{"calendarPage",
                                                 "/api/mobile/brisel/v1/calendar_page.php", false};
inline constexpr KConfig::Endpoint kCalendarResourcesPage{
    "calendarResourcesPage", "/api/mobile/brisel/v1/calendar_resources_page.php", false};
inline constexpr KConfig::Endpoint kCalendarStamp{
    "calendarStamp", "/api/mobile/brisel/v1/calendar_stamp.php", false};
inline constexpr KConfig::Endpoint kDriverShiftCalendarPage{
    "driverShiftCalendarPage", "/api/mobile/brisel/v1/driver_shift_calendar_page.php", false};

} // namespace area::calendar::endpoints
