#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/stock alone (the shared ones are in core/endpoints.inc); the
/// area hands them to its registry, which lists them in the catalogue.
namespace area::stock::endpoints {

inline constexpr KConfig::Endpoint kDadiStockPage{
    "dadiStockPage", "/api/mobile/brisel/v1/dadi_stock_page.php", false};
inline constexpr KConfig::Endpoint kStockCreatePage{
    "stockCreatePage", "/api/mobile/brisel/v1/stock_create_page.php", false};
inline constexpr KConfig::Endpoint kStockEditPage{
    "stockEditPage", "/api/mobile/brisel/v1/stock_edit_page.php", false};
inline constexpr KConfig::Endpoint kStockPage{"stockPage", "/api/mobile/brisel/v1/stock_page.php",
                                              false};
inline constexpr KConfig::Endpoint kStockPanel{"stockPanel",
                                               "/api/mobile/brisel/v1/stock_panel_page.php", false};
inline constexpr KConfig::Endpoint kStockReceivingPage{
    "stockReceivingPage", "/api/mobile/brisel/v1/stock_receiving_page.php", false};
inline constexpr KConfig::Endpoint kStocktakePage{
    "stocktakePage", "/api/mobile/brisel/v1/stocktake_page.php", false};

} // namespace area::stock::endpoints
