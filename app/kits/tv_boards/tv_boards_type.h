#pragma once

#include <QtGlobal>

// Font sizes of the tv boards area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace tv_boards_type {

/// Tv board view.
inline constexpr int kTvBoardViewPx = 18;

/// Tv board view.
inline constexpr int kBoardViewOfflinePillPx = 14;

} // namespace tv_boards_type
