#pragma once

#include <QtGlobal>

// Font sizes of the field pages area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace field_pages_type {

/// Bars.
inline constexpr int kBarsPx = 13;

/// Widths.
inline constexpr int kWidthsHeadPx = 12;
inline constexpr int kWidthsBodyPx = 13;

/// Ft rank table.
inline constexpr int kFtRankTableHeadPx = 12;
inline constexpr int kFtRankTableBodyPx = 13;

} // namespace field_pages_type
