#pragma once

#include <QtGlobal>

// Font sizes of the profile area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace profile_type {

/// Avatar.
inline constexpr int kAvatarPx = 22;

/// Profile screen.
inline constexpr int kProfileNameLabelPx = 17;

/// Web blocks.
inline constexpr int kWebBlocksFigurePx = 16;
inline constexpr int kWebBlocksCodePx = 15;
inline constexpr qreal kWebBlocksFieldLabelPx = 11.5;
inline constexpr int kWebBlocksFieldPx = 15;

} // namespace profile_type
