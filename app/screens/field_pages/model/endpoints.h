#pragma once

#include "core/config.h"

/// The field pages' own server endpoints; the registry lists them in the catalogue.
namespace area::field_pages::endpoints {

/// The day's operations report: GET with `date` (only when one is asked).
inline constexpr KConfig::Endpoint kDailyReportPage{
    "dailyReportPage", "/api/mobile/brisel/v1/daily_report_page.php", false};
/// The floor's requests: GET the roster (`sel` or `code` for one person's form, each only when
/// not empty; `ajax=link_search` for linkable records), JSON POST of a request.
inline constexpr KConfig::Endpoint kFieldRequestPage{
    "fieldRequestPage", "/api/mobile/brisel/v1/field_request_page.php", false};
/// The month's overtime against the company cap: GET with `month` (only when one is asked).
inline constexpr KConfig::Endpoint kZangyoPage{"zangyoPage",
                                               "/api/mobile/brisel/v1/zangyo_page.php", false};

} // namespace area::field_pages::endpoints
