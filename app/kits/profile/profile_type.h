#pragma once

#include <QtGlobal>

// Font sizes of the profile area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace profile_type {

/// Set badge.
inline constexpr int kSetBadgePx = 12;

/// Placeholder.
inline constexpr int kPlaceholderPx = 12;

/// Document screen.
inline constexpr int kDocumentHelpLabelPx = 12;

/// Profile palette.
inline constexpr int kPaletteStatusChipPx = 12;

/// Profile screen.
inline constexpr int kProfileStatusLabelPx = 16;
inline constexpr int kProfileHintPx = 12;

} // namespace profile_type
