#pragma once

#include <QtGlobal>

// Font sizes of the pages area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace pages_type {

/// Label width.
inline constexpr int kLabelWidthPx = 13;

/// Native page bar.
inline constexpr int kNativePageBarLabelPx = 13;

} // namespace pages_type
