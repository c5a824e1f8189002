#pragma once

#include <QtGlobal>

// Font sizes of the outsourced area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace outsourced_type {

/// Label font.
inline constexpr int kLabelFontPx = 14;

/// Os status link.
inline constexpr int kOsStatusLinkPx = 12;
inline constexpr int kOsStatusLinkLabelPx = 14;

/// Os contact export dialog.
inline constexpr int kOsContactExportDialogTitleExtraBoldPx = 17;
inline constexpr int kOsContactExportDialogExplainNormalPx = 13;
inline constexpr int kOsContactExportDialogEmptyNormalPx = 13;
inline constexpr qreal kOsContactExportDialogCountDemiBoldPx = 12.5;

/// Outsourced form screen.
inline constexpr int kOutsourcedFormScreenBoxMediumPx = 13;

/// Show qr.
inline constexpr int kShowQrExtraBoldPx = 17;
inline constexpr int kShowQrBoldPx = 15;
inline constexpr int kShowQrNormalPx = 13;

/// Identity card.
inline constexpr int kIdentityCardDemiBoldPx = 11;
inline constexpr int kIdentityCardNameLabelBlackPx = 17;
inline constexpr int kIdentityCardNormalPx = 13;

/// Tab body.
inline constexpr int kTabBodyDemiBoldPx = 11;
inline constexpr int kTabBodyBoldPx = 18;
inline constexpr int kTabBodyNormalPx = 13;
inline constexpr int kTabBodyNormalPx2 = 12;

/// Pp block.
inline constexpr int kPpBlockBoldPx = 20;
inline constexpr int kPpBlockDemiBoldPx = 15;
inline constexpr int kPpBlockNormalPx = 12;

/// Section block.
inline constexpr int kSectionBlockDemiBoldPx = 15;
inline constexpr int kSectionBlockNormalPx = 12;
inline constexpr int kSectionBlockDemiBoldPx2 = 14;

/// Field.
inline constexpr int kFieldDemiBoldPx = 12;
inline constexpr int kFieldNormalPx = 11;

/// Display view.
inline constexpr int kDisplayViewNormalPx = 13;
inline constexpr int kDisplayViewNormalPx2 = 14;

/// Labelled.
inline constexpr qreal kLabelledDemiBoldPx = 12.5;

/// Badge.
inline constexpr int kBadgeBoldPx = 12;

/// Outsourced screen.
inline constexpr int kOutsourcedScreenBoldPx = 16;
inline constexpr qreal kOutsourcedScreenNormalPx = 12.5;
inline constexpr int kOutsourcedScreenDemiBoldPx = 12;
inline constexpr int kOutsourcedScreenEmptyNormalPx = 14;

/// Hero.
inline constexpr int kHeroBoldPx = 19;
inline constexpr int kHeroNormalPx = 13;
inline constexpr qreal kHeroBoldPx2 = 12.5;

/// Name cell.
inline constexpr int kNameCellNormalPx = 12;

/// Rows view.
inline constexpr qreal kRowsViewBoldPx = 11.5;
inline constexpr qreal kRowsViewNormalPx = 13.5;
inline constexpr int kRowsViewNormalPx2 = 13;

/// Style sheets: the font sizes they set, by the widget they style.
inline constexpr int kOutsourcedNameCssPx = 15;

} // namespace outsourced_type
