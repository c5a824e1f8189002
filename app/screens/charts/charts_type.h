#pragma once

#include <QtGlobal>

// Font sizes of the charts area in logical pixels, named by the
// text they set and grouped by where it is drawn.
namespace charts_type {

/// Finance chart.
inline constexpr int kFinanceChartEntryPx = 11;

/// Generic chart view.
inline constexpr int kGenericChartViewLegendChipPx = 13;

} // namespace charts_type
