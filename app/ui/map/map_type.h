#pragma once

#include <QtGlobal>

// Font sizes of the map area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace map_type {

/// Paint attribution.
inline constexpr int kPaintAttributionPx = 11;

} // namespace map_type
