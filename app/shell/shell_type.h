#pragma once

#include <QtGlobal>

// Font sizes of the shell area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace shell_type {

/// Subtitle font.
inline constexpr int kSubtitleFontPx = 11;

/// Badge font.
inline constexpr int kBadgeFontPx = 11;

} // namespace shell_type
