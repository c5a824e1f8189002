#pragma once

#include <QtGlobal>

// Font sizes of the tasks area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace tasks_type {

/// Pick person.
inline constexpr int kPickPersonPx = 28;

/// Tasks kpi cell.
inline constexpr qreal kTasksKpiCellLabelPx = 12.5;
inline constexpr qreal kTasksKpiCellPx = 20;

} // namespace tasks_type
