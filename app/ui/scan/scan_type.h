#pragma once

#include <QtGlobal>

// Font sizes of the scan area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace scan_type {

/// Label font.
inline constexpr qreal kLabelFontPx = 11;

} // namespace scan_type
