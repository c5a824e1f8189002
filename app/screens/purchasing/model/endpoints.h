#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/purchasing alone (the shared ones are in
/// core/endpoints.inc); the area hands them to its registry, which lists them in the catalogue.
namespace area::purchasing::endpoints {

inline constexpr KConfig::Endpoint kPurchaseReceivedEdit{
    "purchaseReceivedEdit", "/api/mobile/brisel/v1/purchase_received_edit.php", false};
inline constexpr KConfig::Endpoint kPurchaseSentOrder{
    "purchaseSentOrder", "/api/mobile/brisel/v1/purchase_sent_order.php", false};
inline constexpr KConfig::Endpoint kPurchasesPage{
    "purchasesPage", "/api/mobile/brisel/v1/purchases_page.php", false};
inline constexpr KConfig::Endpoint kQuotationHistoryPage{
    "quotationHistoryPage", "/api/mobile/brisel/v1/quotation_history_page.php", false};
inline constexpr KConfig::Endpoint kQuotationsPage{
    "quotationsPage", "/api/mobile/brisel/v1/quotations_page.php", false};

} // namespace area::purchasing::endpoints
