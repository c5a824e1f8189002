#pragma once

#include <QtGlobal>

// Font sizes of the presentations area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace presentations_type {

/// Controls.
inline constexpr int kControlsPx = 12;

/// Deck picture.
inline constexpr qreal kDeckPicturePx = 22;

/// Number disc.
inline constexpr int kNumberDiscPx = 16;

/// Place children.
inline constexpr int kPlaceChildrenPx = 12;

/// Slide products.
inline constexpr int kSlideProductsDevicePx = 13;
inline constexpr int kSlideProductsPageLabelPx = 12;

/// Style sheets: the font sizes they set, by the widget they style.
inline constexpr int kSlideProductsPillCssPx = 13;
inline constexpr int kSlideVideoOpenCssPx = 12;
inline constexpr int kSlideActionCssPx = 22;

} // namespace presentations_type
