#pragma once

#include <QtGlobal>

// Font sizes of the kit area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace kit_type {

/// Label font.
inline constexpr qreal kLabelFontPx = 13;

/// Pill font.
inline constexpr qreal kPillFontPx = 11;

/// Text button.
inline constexpr qreal kTextButtonPx = 14;

/// Kdate picker.
inline constexpr qreal kKDatePickerTitlePx = 13;
inline constexpr qreal kKDatePickerPx = 20;
inline constexpr qreal kKDatePickerMonthsYearPx = 15;

/// Stacked font.
inline constexpr qreal kStackedFontPx = 12;

/// Inline font.
inline constexpr qreal kInlineFontPx = 14;

/// Kpi label font.
inline constexpr qreal kKpiLabelFontPx = 12;

/// Name font.
inline constexpr qreal kNameFontPx = 12;

/// Title font.
inline constexpr qreal kTitleFontPx = 14;

/// Subtitle font.
inline constexpr qreal kSubtitleFontPx = 12.5;

/// Trailing font.
inline constexpr qreal kTrailingFontPx = 12;

/// Count font.
inline constexpr qreal kCountFontPx = 11;

/// Font13.
inline constexpr qreal kFont13Px = 13;

} // namespace kit_type
