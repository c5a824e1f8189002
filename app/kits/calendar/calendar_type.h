#pragma once

#include <QtGlobal>

// Font sizes of the calendar area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace calendar_type {

/// Paint line.
inline constexpr qreal kPaintLineTitlePx = 12;
inline constexpr qreal kPaintLineTitlePx2 = 10;
inline constexpr qreal kPaintLineTimePx = 12;

/// Kcal agenda delegate.
inline constexpr qreal kKCalAgendaDelegatePx = 12;
inline constexpr qreal kKCalAgendaDelegatePx2 = 11;
inline constexpr qreal kKCalAgendaDelegateDrawShrunkPx = 12;
inline constexpr qreal kKCalAgendaDelegateTitlePx = 13;

/// Kcal list view.
inline constexpr qreal kKCalListViewEmptyPx = 14;

/// Chip font.
inline constexpr qreal kChipFontPx = 12;

/// Badge text font.
inline constexpr qreal kBadgeTextFontPx = 10;

/// Mark font.
inline constexpr qreal kMarkFontPx = 11;

/// Header.
inline constexpr qreal kHeaderHeightPx = 12;

/// Paint bar.
inline constexpr qreal kPaintBarTitlePx = 12;

/// Segment font.
inline constexpr qreal kSegmentFontPx = 13;

/// Heads.
inline constexpr qreal kHeadsPx = 12;
inline constexpr qreal kHeadsMediumPx = 18;
inline constexpr qreal kHeadsPx2 = 11;

/// All day row.
inline constexpr qreal kAllDayRowPx = 11;

/// Hour grid.
inline constexpr qreal kHourGridPx = 11;

/// Week view.
inline constexpr qreal kWeekViewTimePx = 11;
inline constexpr qreal kWeekViewTitlePx = 11;

/// Name font.
inline constexpr qreal kNameFontPx = 14;

/// Legend font.
inline constexpr qreal kLegendFontPx = 12;

/// Paint month.
inline constexpr qreal kPaintMonthPx = 11;

/// Item line.
inline constexpr int kItemLineTextPx = 12;

/// Tokens.
inline constexpr int kTokensScopeBadgePx = 10;
inline constexpr qreal kTokensScopeBadgeCompactPx = 8.5;

} // namespace calendar_type
