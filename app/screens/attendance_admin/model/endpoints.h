#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/attendance_admin alone (the shared ones are in
/// core/endpoints.inc); the area hands them to its registry, which lists them in the catalogue.
namespace area::attendance_admin::endpoints {

inline constexpr KConfig::Endpoint kAttendanceControlPage{
    "attendanceControlPage", "/api/mobile/brisel/v1/attendance_control_page.php", false};
inline constexpr KConfig::Endpoint kAttendanceManagePage{
    "attendanceManagePage", "/api/mobile/brisel/v1/attendance_manage_page.php", false};
inline constexpr KConfig::Endpoint kWorkScheduleRulesPage{
    "workScheduleRulesPage", "/api/mobile/brisel/v1/work_schedule_rules_page.php", false};

} // namespace area::attendance_admin::endpoints
