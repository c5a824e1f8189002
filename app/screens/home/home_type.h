#pragma once

#include <QtGlobal>

// Font sizes of the home area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace home_type {

/// Chip part.
inline constexpr qreal kChipPartPx = 11;

/// Notif layout row.
inline constexpr qreal kNotifLayoutRowPx = 12;
inline constexpr qreal kNotifLayoutRowDemiBoldPx = 16;

} // namespace home_type
