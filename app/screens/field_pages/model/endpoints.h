#pragma once

#include "core/config.h"

/// The field pages' own server endpoints; the registry lists them in the catalogue.
namespace area::field_pages::endpoints {

/// The day's operations report: GET with `date` (only when one is asked).
inline constexpr KConfig::Endpoint kDailyReportPage{
    "dailyReportPage", "/api/mobile/brisel/v1/daily_report_page.php", false};
/// The month's overtime against the company cap: GET with `month` (only when one is asked).
inline constexpr KConfig::Endpoint kZangyoPage{"zangyoPage",
                                               "/api/mobile/brisel/v1/zangyo_page.php", false};

} // namespace area::field_pages::endpoints
