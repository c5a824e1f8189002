#pragma once

#include <QtGlobal>

// Font sizes of the monthly report area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace monthly_report_type {

/// Tab.
inline constexpr int kTabPx = 13;

/// Line chart.
inline constexpr qreal kLineChartPx = 9.5;

/// Ml table.
inline constexpr qreal kMlTableCellPx = 12.5;
inline constexpr qreal kMlTableNamePx = 12.5;
inline constexpr qreal kMlTableHeadingPx = 11;
inline constexpr qreal kMlTableHeadLabelPx = 11.5;
inline constexpr qreal kMlTableHeadMetaPx = 11;
inline constexpr qreal kMlTablePillPx = 10.5;
inline constexpr qreal kMlTableAmountPx = 13;
inline constexpr qreal kMlTablePx = 11;
inline constexpr qreal kMlTableCaptionPx = 11;
inline constexpr qreal kMlTableTogglePx = 12;
inline constexpr qreal kMlTableTotalPx = 12.5;

/// Picker.
inline constexpr qreal kPickerComboPx = 14;

/// Field.
inline constexpr qreal kFieldEditPx = 13;

/// Kmr delta.
inline constexpr qreal kKMrDeltaPx = 11;

/// Notes panel.
inline constexpr qreal kNotesPanelEditPx = 13;

} // namespace monthly_report_type
