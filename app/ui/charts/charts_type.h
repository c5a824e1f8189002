#pragma once

#include <QtGlobal>

// Font sizes of the charts area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace charts_type {

/// Font.
inline constexpr int kFontPx = 10;

/// Series chart: the axes' labels.
inline constexpr int kSeriesAxisPx = 10;

} // namespace charts_type
