#pragma once

#include <QtGlobal>

// Font sizes of the mfg docs area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace mfg_docs_type {

/// Seal card.
inline constexpr qreal kSealCardBandPx = 11;
inline constexpr qreal kSealCardNamePx = 11;
inline constexpr qreal kSealCardAtPx = 10.5;

/// Count font.
inline constexpr qreal kCountFontPx = 11;

/// Md tab button.
inline constexpr qreal kMdTabButtonPx = 13;

/// Md summary card.
inline constexpr qreal kMdSummaryCardPx = 22;
inline constexpr qreal kMdSummaryCardMediumPx = 12;

} // namespace mfg_docs_type
