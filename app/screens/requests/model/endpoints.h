#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/requests alone (the shared ones are in core/endpoints.inc);
/// the area hands them to its registry, which lists them in the catalogue.
namespace area::requests::endpoints {

inline constexpr KConfig::Endpoint kAttendanceHistory{
    "attendanceHistory", "/api/mobile/brisel/v1/attendance_history.php", false};
inline constexpr KConfig::Endpoint kAttendanceRequest{
    "attendanceRequest", "/api/mobile/brisel/v1/attendance_request.php", false};
inline constexpr KConfig::Endpoint kAttendanceRequests{
    "attendanceRequests", "/api/mobile/brisel/v1/attendance_requests.php", false};
inline constexpr KConfig::Endpoint kAttendanceRequestView{
    "attendanceRequestView", "/api/mobile/brisel/v1/attendance_request_view.php", false};
inline constexpr KConfig::Endpoint kRequestHubPage{
    "requestHubPage", "/api/mobile/brisel/v1/request_hub_page.php", false};

} // namespace area::requests::endpoints
