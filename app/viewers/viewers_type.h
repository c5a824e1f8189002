#pragma once

#include <QtGlobal>

// Font sizes of the viewers area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace viewers_type {

/// Kfile viewer screen.
inline constexpr qreal kKFileViewerScreenNamePt = 15;
inline constexpr qreal kKFileViewerScreenPosPt = 12;

/// Sheet font.
inline constexpr qreal kSheetFontPt = 12.5;

/// Vw section title.
inline constexpr int kVwSectionTitlePx = 11;

/// Vw material card.
inline constexpr int kVwMaterialCardPx = 15;

/// Paint numbers.
inline constexpr qreal kPaintNumbersPt = 12;

} // namespace viewers_type
