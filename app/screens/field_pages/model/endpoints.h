#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/field_pages alone (the shared ones are in
/// core/endpoints.inc); the area hands them to its registry, which lists them in the catalogue.
namespace area::field_pages::endpoints {

inline constexpr KConfig::Endpoint kAssetPage{"assetPage", "/api/mobile/brisel/v1/asset_page.php",
                                              false};
inline constexpr KConfig::Endpoint kDownloadsPage{
    "downloadsPage", "/api/mobile/brisel/v1/downloads_page.php", false};
inline constexpr KConfig::Endpoint kExternalClockPage{
    "externalClockPage", "/api/mobile/brisel/v1/external_clock_page.php", false};
inline constexpr KConfig::Endpoint kFabricationTimePage{
    "fabricationTimePage", "/api/mobile/brisel/v1/fabrication_time_page.php", false};
inline constexpr KConfig::Endpoint kGasPage{"gasPage", "/api/mobile/brisel/v1/gas_page.php", false};
inline constexpr KConfig::Endpoint kLocationPage{"locationPage",
                                                 "/api/mobile/brisel/v1/location_page.php", false};
inline constexpr KConfig::Endpoint kPreview3dListPage{
    "preview3dListPage", "/api/mobile/brisel/v1/preview3d_list_page.php", false};
inline constexpr KConfig::Endpoint kReceiptsPage{"receiptsPage",
                                                 "/api/mobile/brisel/v1/receipts_page.php", false};
inline constexpr KConfig::Endpoint kShippingPage{"shippingPage",
                                                 "/api/mobile/brisel/v1/shipping_page.php", false};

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
