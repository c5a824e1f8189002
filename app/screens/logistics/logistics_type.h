#pragma once

#include <QtGlobal>

// Font sizes of the logistics area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace logistics_type {

/// Attribution strip.
inline constexpr qreal kAttributionStripTypePt = 10;

/// Dh chart font.
inline constexpr int kDhChartFontPx = 11;

/// Driver pin.
inline constexpr qreal kDriverPinPt = 13;

} // namespace logistics_type
