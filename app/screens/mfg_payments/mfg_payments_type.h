#pragma once

#include <QtGlobal>

// Font sizes of the mfg payments area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace mfg_payments_type {

/// Manual card.
inline constexpr int kManualCardPx = 11;
inline constexpr int kManualCardLinkPx = 13;

/// Pay alert.
inline constexpr int kPayAlertPx = 12;

/// Mp seal box.
inline constexpr int kMpSealBoxPx = 12;
inline constexpr int kMpSealBoxPx2 = 15;
inline constexpr int kMpSealBoxWhoPx = 12;
inline constexpr int kMpSealBoxAtPx = 11;

} // namespace mfg_payments_type
