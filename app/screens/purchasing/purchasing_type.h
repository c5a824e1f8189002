#pragma once

#include <QtGlobal>

// Font sizes of the purchasing area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace purchasing_type {

/// Paint row.
inline constexpr qreal kPaintRowStagePx = 12;
inline constexpr qreal kPaintRowDatePx = 13;
inline constexpr qreal kPaintRowCaptionPx = 11;
inline constexpr qreal kPaintRowTitlePx = 14;
inline constexpr qreal kPaintRowLinePx = 12;

/// Ref font.
inline constexpr qreal kRefFontPx = 12;

/// Name font.
inline constexpr qreal kNameFontPx = 14;

/// Case font.
inline constexpr qreal kCaseFontPx = 12;

/// Total font.
inline constexpr qreal kTotalFontPx = 14;

/// Small font.
inline constexpr qreal kSmallFontPx = 11;

/// Button font.
inline constexpr qreal kButtonFontPx = 11.5;

/// Head height.
inline constexpr qreal kHeadHeightPx = 13;

/// Paint head.
inline constexpr qreal kPaintHeadPillPx = 12;
inline constexpr qreal kPaintHeadLabelPx = 13;

/// Label font.
inline constexpr qreal kLabelFontPx = 13;

} // namespace purchasing_type
