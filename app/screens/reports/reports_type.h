#pragma once

#include <QtGlobal>

// Font sizes of the reports area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace reports_type {

/// Pill font.
inline constexpr qreal kPillFontPx = 11.5;

/// Target font.
inline constexpr qreal kTargetFontPx = 11;

/// Subject parts.
inline constexpr qreal kSubjectPartsPx = 12;

/// Card layout.
inline constexpr qreal kCardLayoutIdPx = 12.5;
inline constexpr qreal kCardLayoutPx = 12;

/// Table layout.
inline constexpr qreal kTableLayoutPx = 12;
inline constexpr qreal kTableLayoutBoldPx = 12.5;

/// Rc table head.
inline constexpr qreal kRcTableHeadEyebrowPx = 11;
inline constexpr qreal kRcTableHeadTitlePx = 16;
inline constexpr qreal kRcTableHeadHeadingPx = 11.5;

/// Rcs date button.
inline constexpr qreal kRcsDateButtonPx = 13;

/// Refresh fonts.
inline constexpr qreal kRefreshFontsNamePx = 13;
inline constexpr qreal kRefreshFontsAtPx = 11;
inline constexpr qreal kRefreshFontsSetPx = 14;
inline constexpr qreal kRefreshFontsPx = 13;

/// Rdet link label.
inline constexpr int kRdetLinkLabelPx = 13;

/// Name font.
inline constexpr qreal kNameFontPx = 13.5;

/// Size font.
inline constexpr qreal kSizeFontPx = 12;

/// Rpconf quote.
inline constexpr qreal kRpconfQuoteAuthorMPx = 11.5;
inline constexpr qreal kRpconfQuoteTextMPx = 13;
inline constexpr qreal kRpconfQuoteElidedLinesPx = 13;
inline constexpr qreal kRpconfQuoteAuthorPx = 11.5;
inline constexpr qreal kRpconfQuoteTextPx = 13;

/// Fonts.
inline constexpr qreal kFontsTitlePx = 13;
inline constexpr qreal kFontsDatePx = 10.5;
inline constexpr qreal kFontsIdPx = 10.5;
inline constexpr qreal kFontsMessagePx = 11.5;
inline constexpr qreal kFontsButtonPx = 13;
inline constexpr qreal kFontsInitialsPx = 11.5;

/// Paint more.
inline constexpr qreal kPaintMorePx = 13;

/// Report panel tab tile.
inline constexpr qreal kReportPanelTabTileLabelPx = 11;
inline constexpr qreal kReportPanelTabTileBadgePx = 10;

/// Rt toggle.
inline constexpr qreal kRtTogglePx = 12;

/// Rt card.
inline constexpr qreal kRtCardIdPx = 12.5;
inline constexpr qreal kRtCardPx = 12;
inline constexpr qreal kRtCardSubjectPx = 14.5;
inline constexpr qreal kRtCardPx2 = 13;
inline constexpr qreal kRtCardDemiBoldPx = 12.5;

/// Rt table.
inline constexpr qreal kRtTablePx = 12;
inline constexpr qreal kRtTableBoldPx = 12.5;
inline constexpr qreal kRtTableSubjectPx = 13.5;

} // namespace reports_type
