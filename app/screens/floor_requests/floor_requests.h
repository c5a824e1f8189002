#pragma once

// The face of the floor's requests area: the purchase screen opens by its route
// ("dadi_purchase") or by its class name through the floor's screens
// ("DadiPurchaseScreen" {stockItemId, lang}), so other areas need nothing more than these names.

namespace area::floor_requests {

/// The class name stock by QR opens the purchase screen with, for one stock item.
inline constexpr char kDadiPurchaseScreen[] = "DadiPurchaseScreen";
/// The floor route of the purchase screen without a stock item.
inline constexpr char kDadiPurchaseRoute[] = "dadi_purchase";

} // namespace area::floor_requests
