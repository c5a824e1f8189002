#pragma once

#include <QtGlobal>

// Font sizes of the shared page blocks (app/ui/blocks) in logical pixels, named by the text
// they set and grouped by where it is drawn.
namespace blocks_type {

/// Block palette.
inline constexpr int kDayChipPx = 13;

/// Parity table.
inline constexpr int kParityTableLabelPx = 12;
inline constexpr int kParityTableHeaderPx = 12;
inline constexpr int kParityTableHeadingPx = 14;

/// Schedule board: a tag.
inline constexpr int kScheduleTagPx = 11;

} // namespace blocks_type
