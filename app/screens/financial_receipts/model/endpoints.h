#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/financial_receipts alone (the shared ones are in
/// core/endpoints.inc); the area hands them to its registry, which lists them in the catalogue.
namespace area::financial_receipts::endpoints {

inline constexpr KConfig::Endpoint kFinancialReceiptsPage{
    "financialReceiptsPage", "/api/mobile/brisel/v1/financial_receipts_page.php", false};

} // namespace area::financial_receipts::endpoints
