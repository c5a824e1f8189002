#pragma once

#include <QtGlobal>

// Font sizes of the menus area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace menus_type {

/// Rail font.
inline constexpr int kRailFontPx = 10;

/// Krail button.
inline constexpr int kKRailButtonPx = 9;

/// Krail avatar.
inline constexpr int kKRailAvatarPx = 17;

} // namespace menus_type
