#pragma once

#include <QtGlobal>

// Font sizes of the automation board area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace automation_board_type {

/// Dx day painter.
inline constexpr int kDxDayPainterPx = 10;

/// Automation board palette.
inline constexpr qreal kPaletteDxChipPx = 10.5;

} // namespace automation_board_type
