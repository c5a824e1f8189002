#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/reports alone (the shared ones are in core/endpoints.inc);
/// the area hands them to its registry, which lists them in the catalogue.
namespace area::reports::endpoints {

inline constexpr KConfig::Endpoint kFile{"file", "/api/mobile/file.php", false};
inline constexpr KConfig::Endpoint kFiles{"files", "/api/mobile/files.php", false};
inline constexpr KConfig::Endpoint kReportCenterPage{
    "reportCenterPage", "/api/mobile/brisel/v1/report_center_page.php", false};
inline constexpr KConfig::Endpoint kReportPanel{"reportPanel",
                                                "/api/mobile/brisel/v1/report_panel.php", false};
inline constexpr KConfig::Endpoint kReportsPage{"reportsPage",
                                                "/api/mobile/brisel/v1/reports_page.php", false};
inline constexpr KConfig::Endpoint kReportViewPage{
    "reportViewPage", "/api/mobile/brisel/v1/report_view_page.php", false};

} // namespace area::reports::endpoints
