#pragma once

#include <QtGlobal>

// Font sizes of the desktop area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace desktop_type {

/// With header.
inline constexpr int kWithHeaderPx = 26;

/// Kfile drop area.
inline constexpr int kKFileDropAreaPx = 18;

} // namespace desktop_type
