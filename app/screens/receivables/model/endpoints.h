#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/receivables alone (the shared ones are in
/// core/endpoints.inc); the area hands them to its registry, which lists them in the catalogue.
namespace area::receivables::endpoints {

inline constexpr KConfig::Endpoint kBulkOcrPage{"bulkOcrPage",
                                                "/api/mobile/brisel/v1/bulk_ocr_page.php", false};
inline constexpr KConfig::Endpoint kFinance{"finance", "/api/mobile/brisel/v1/finance.php", false};
inline constexpr KConfig::Endpoint kReceivableDetailPage{
    "receivableDetailPage", "/api/mobile/brisel/v1/receivable_detail_page.php", false};
inline constexpr KConfig::Endpoint kReceivableFormPage{
    "receivableFormPage", "/api/mobile/brisel/v1/receivable_form_page.php", false};
inline constexpr KConfig::Endpoint kReceivablesPage{
    "receivablesPage", "/api/mobile/brisel/v1/receivables_page.php", false};

} // namespace area::receivables::endpoints
