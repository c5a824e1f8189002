#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/attendance alone (the shared ones are in
/// core/endpoints.inc); the area hands them to its registry, which lists them in the catalogue.
namespace area::attendance::endpoints {

inline constexpr KConfig::Endpoint kAttendance{"attendance", "/api/mobile/brisel/v1/attendance.php",
                                               false};
inline constexpr KConfig::Endpoint kAttendanceHubPage{
    "attendanceHubPage", "/api/mobile/brisel/v1/attendance_hub_page.php", false};
inline constexpr KConfig::Endpoint kAttendanceProfilePage{
    "attendanceProfilePage", "/api/mobile/brisel/v1/attendance_profile_page.php", false};
inline constexpr KConfig::Endpoint kAttendanceReportPage{
    "attendanceReportPage", "/api/mobile/brisel/v1/attendance_report_page.php", false};
inline constexpr KConfig::Endpoint kClock{"clock", "/api/mobile/brisel/v1/clock.php", false};
inline constexpr KConfig::Endpoint kSummary{"summary", "/api/mobile/brisel/v1/summary.php", false};
inline constexpr KConfig::Endpoint kTimeReportPage{
    "timeReportPage", "/api/mobile/brisel/v1/time_report_page.php", false};

} // namespace area::attendance::endpoints
