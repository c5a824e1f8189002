#pragma once

#include <QtGlobal>

// Font sizes of the operations area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace operations_type {

/// Build table.
inline constexpr qreal kBuildTableNameMetricsPx = 13;

/// Paint cell.
inline constexpr qreal kPaintCellPx = 13;

/// Button.
inline constexpr qreal kButtonPx = 13;

/// Paint into.
inline constexpr qreal kPaintIntoPx = 10;

/// Title font.
inline constexpr qreal kTitleFontPx = 13;
inline constexpr qreal kTitleFontBoldPx = 14;

/// Subtitle font.
inline constexpr qreal kSubtitleFontPx = 11;

/// Step font.
inline constexpr qreal kStepFontPx = 12;

/// Bar font.
inline constexpr qreal kBarFontPx = 11;

/// Ops schedule view.
inline constexpr qreal kOpsScheduleViewPx = 12;
inline constexpr qreal kOpsScheduleViewBoldPx = 11;

/// Ops flow chip.
inline constexpr qreal kOpsFlowChipLabelPx = 13;
inline constexpr qreal kOpsFlowChipCountPx = 11;

/// Small font.
inline constexpr qreal kSmallFontPx = 12;

/// Bold small font.
inline constexpr qreal kBoldSmallFontPx = 12;

/// Mono font.
inline constexpr qreal kMonoFontPx = 12;

/// Paint card.
inline constexpr qreal kPaintCardPx = 11;

} // namespace operations_type
