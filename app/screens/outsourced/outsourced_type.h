#pragma once

#include <QtGlobal>

// Font sizes of the outsourced area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace outsourced_type {

/// Label font.
inline constexpr int kLabelFontPx = 14;

/// Os status link.
inline constexpr int kOsStatusLinkPx = 12;
inline constexpr int kOsStatusLinkLabelPx = 14;

} // namespace outsourced_type
