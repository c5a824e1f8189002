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

/// Slides: the number and eyebrow over a heading, an item's text, a card's figure, text,
/// source and title, a code's label, a fact's label, value and strong value, a product's
/// name and its scan call, the coupon's scan call, product and terms, and the contact's
/// caption.
inline constexpr int kSlideNumberPx = 13;
inline constexpr int kSlideEyebrowPx = 11;
inline constexpr int kSlideItemPx = 15;
inline constexpr int kSlideCardFigurePx = 34;
inline constexpr int kSlideCardTextPx = 14;
inline constexpr int kSlideCardSourcePx = 11;
inline constexpr int kSlideCardTitlePx = 18;
inline constexpr int kSlideQrLabelPx = 15;
inline constexpr int kSlideFactLabelPx = 11;
inline constexpr int kSlideFactValuePx = 16;
inline constexpr int kSlideFactStrongPx = 30;
inline constexpr int kSlideProductNamePx = 24;
inline constexpr int kSlideProductScanPx = 14;
inline constexpr int kSlideCouponScanPx = 16;
inline constexpr int kSlideCouponProductPx = 11;
inline constexpr int kSlideCouponTermsPx = 12;
inline constexpr int kSlideContactCaptionPx = 13;

/// Style sheets: the font sizes they set, by the widget they style.
inline constexpr int kSlideProductsPillCssPx = 13;
inline constexpr int kSlideVideoOpenCssPx = 12;
inline constexpr int kSlideActionCssPx = 22;

} // namespace presentations_type
