#pragma once

#include <QtGlobal>

// Font sizes of the tv maps area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace tv_maps_type {

/// Person item.
inline constexpr int kPersonItemLfPx = 12;

/// Caption.
inline constexpr int kCaptionPx = 10;

} // namespace tv_maps_type
