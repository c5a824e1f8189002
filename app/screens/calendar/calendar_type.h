#pragma once

#include <QtGlobal>

// Font sizes of the calendar area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace calendar_type {

/// Kres day bar.
inline constexpr int kKResDayBarPx = 10;

/// Kres grid canvas.
inline constexpr int kKResGridCanvasPx = 13;
inline constexpr int kKResGridCanvasPx2 = 10;

/// Kcal filter button.
inline constexpr qreal kKCalFilterButtonPx = 13;
inline constexpr qreal kKCalFilterButtonBoldPx = 11;
inline constexpr qreal kKCalFilterButtonBadgePx = 11;

/// Kcal people delegate.
inline constexpr qreal kKCalPeopleDelegateNamePx = 14;
inline constexpr qreal kKCalPeopleDelegateDepartmentPx = 12;

} // namespace calendar_type
