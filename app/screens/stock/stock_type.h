#pragma once

#include <QtGlobal>

// Font sizes of the stock area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace stock_type {

/// Stock edit picker delegate.
inline constexpr int kStockEditPickerDelegateTitlePx = 15;
inline constexpr int kStockEditPickerDelegatePx = 13;

/// Recv cell font.
inline constexpr qreal kRecvCellFontPx = 13;

/// Recv name font.
inline constexpr qreal kRecvNameFontPx = 13;

/// Recv supplier font.
inline constexpr qreal kRecvSupplierFontPx = 11;

/// Cell font.
inline constexpr qreal kCellFontPx = 13;

/// Name font.
inline constexpr qreal kNameFontPx = 13;

/// Paint cell.
inline constexpr qreal kPaintCellPx = 13;

/// Set up.
inline constexpr qreal kSetUpHeadPx = 12.5;

/// Scan choices.
inline constexpr int kScanChoicesTitleDemiBoldPx = 15;
inline constexpr int kScanChoicesSubtitleNormalPx = 13;
inline constexpr int kScanChoicesStockLabelBoldPx = 14;

/// Pick jis.
inline constexpr int kPickJisTitleDemiBoldPx = 18;

/// Build frame.
inline constexpr int kBuildFrameCountDemiBoldPx = 13;
inline constexpr int kBuildFrameSearchLabelDemiBoldPx = 12;
inline constexpr int kBuildFrameDestLabelDemiBoldPx = 12;

/// Build filter box.
inline constexpr int kBuildFilterBoxHeadingBoldPx = 14;

/// Build filter row.
inline constexpr int kBuildFilterRowCaptionDemiBoldPx = 12;

/// Dadi stock move dialog.
inline constexpr int kDadiStockMoveDialogTitleBoldPx = 19;
inline constexpr int kDadiStockMoveDialogNameBoldPx = 15;
inline constexpr int kDadiStockMoveDialogStockLineNormalPx = 13;
inline constexpr int kDadiStockMoveDialogErrorLabelMediumPx = 12;

/// Dadi stock request dialog.
inline constexpr int kDadiStockRequestDialogBoldPx = 19;
inline constexpr int kDadiStockRequestDialogNameBoldPx = 15;
inline constexpr int kDadiStockRequestDialogCountLabelBlackPx = 30;
inline constexpr int kDadiStockRequestDialogHintNormalPx = 12;

/// Section head.
inline constexpr int kSectionHeadBoldPx = 15;

/// Add tile.
inline constexpr int kAddTileCaptionBoldPx = 11;
inline constexpr int kAddTileShownDemiBoldPx = 15;

/// Dadi stock item sheet.
inline constexpr int kDadiStockItemSheetTitleBoldPx = 17;
inline constexpr int kDadiStockItemSheetNormalPx = 14;

/// Show qr.
inline constexpr int kShowQrTitleBoldPx = 17;
inline constexpr int kShowQrCodeTextBoldPx = 15;
inline constexpr int kShowQrTokenNormalPx = 12;

/// Build header.
inline constexpr int kBuildHeaderCodeLineMediumPx = 14;

/// Build places.
inline constexpr int kBuildPlacesBoldPx = 14;
inline constexpr int kBuildPlacesStockLabelExtraBoldPx = 18;

/// Build suppliers.
inline constexpr int kBuildSuppliersBoldPx = 14;
inline constexpr int kBuildSuppliersLineNormalPx = 12;

/// Build movements.
inline constexpr int kBuildMovementsNoneNormalPx = 14;
inline constexpr int kBuildMovementsAmountLabelBoldPx = 14;
inline constexpr int kBuildMovementsNormalPx = 14;
inline constexpr int kBuildMovementsMediumPx = 14;
inline constexpr int kBuildMovementsNormalPx2 = 13;
inline constexpr int kBuildMovementsNormalPx3 = 12;

/// Build empty.
inline constexpr int kBuildEmptySentenceNormalPx = 14;

/// Build row.
inline constexpr int kBuildRowNameBoldPx = 15;
inline constexpr qreal kBuildRowMetaLineNormalPx = 12.5;
inline constexpr int kBuildRowStatusLineDemiBoldPx = 12;

/// Open asset.
inline constexpr int kOpenAssetTitleBoldPx = 18;
inline constexpr int kOpenAssetCaptionDemiBoldPx = 12;
inline constexpr int kOpenAssetValueLabelNormalPx = 15;

/// Stock catalog card.
inline constexpr int kStockCatalogCardNameBoldPx = 13;
inline constexpr int kStockCatalogCardSizeDemiBoldPx = 12;
inline constexpr int kStockCatalogCardCaptionDemiBoldPx = 11;
inline constexpr int kStockCatalogCardBoldPx = 18;

/// Stock initials tile.
inline constexpr int kStockInitialsTileBoldPx = 22;

/// Stock card.
inline constexpr int kStockCardDemiBoldPx = 12;

/// Badge width.
inline constexpr int kBadgeWidthBoldPx = 11;

/// Stock filter chip box.
inline constexpr int kStockFilterChipBoxBoldPx = 13;
inline constexpr int kStockFilterChipBoxBoldPx2 = 11;

/// Shown label.
inline constexpr int kShownLabelBoldPx = 13;

/// Catalog field.
inline constexpr int kCatalogFieldDemiBoldPx = 12;

/// Stock catalog selector.
inline constexpr int kStockCatalogSelectorTitleBoldPx = 15;
inline constexpr int kStockCatalogSelectorHintNormalPx = 12;
inline constexpr int kStockCatalogSelectorManualNormalPx = 13;
inline constexpr int kStockCatalogSelectorErrorDemiBoldPx = 13;
inline constexpr int kStockCatalogSelectorMatchNormalPx = 13;

/// Stock edit picker.
inline constexpr int kStockEditPickerHeadingDemiBoldPx = 18;

/// Main section.
inline constexpr int kMainSectionLinkedMediumPx = 14;

/// Side column.
inline constexpr int kSideColumnDemiBoldPx = 14;
inline constexpr int kSideColumnNormalPx = 11;
inline constexpr int kSideColumnNormalPx2 = 13;
inline constexpr int kSideColumnBoldPx = 14;

/// Stock form section.
inline constexpr int kStockFormSectionHeadingExtraBoldPx = 15;

/// Stock move sheet.
inline constexpr int kStockMoveSheetTitleExtraBoldPx = 17;

/// Stock receive dialog.
inline constexpr int kStockReceiveDialogTitleBoldPx = 17;
inline constexpr int kStockReceiveDialogNameDemiBoldPx = 15;
inline constexpr int kStockReceiveDialogMetaLineNormalPx = 13;
inline constexpr int kStockReceiveDialogHintNormalPx = 12;
inline constexpr int kStockReceiveDialogReasonDemiBoldPx = 13;
inline constexpr int kStockReceiveDialogStockInfoNormalPx = 13;
inline constexpr int kStockReceiveDialogTicketDemiBoldPx = 13;
inline constexpr int kStockReceiveDialogDocLabelNormalPx = 13;

/// Kstocktake chart.
inline constexpr int kKStocktakeChartEmptyNormalPx = 13;
inline constexpr int kKStocktakeChartNameNormalPx = 12;
inline constexpr int kKStocktakeChartBoldPx = 12;

/// Stocktake panel.
inline constexpr int kStocktakePanelDemiBoldPx = 15;
inline constexpr int kStocktakePanelNormalPx = 12;

/// Stocktake boxed row.
inline constexpr int kStocktakeBoxedRowBoldPx = 13;
inline constexpr int kStocktakeBoxedRowNormalPx = 12;
inline constexpr int kStocktakeBoxedRowRbBoldPx = 13;
inline constexpr int kStocktakeBoxedRowRlNormalPx = 12;

/// Make hero.
inline constexpr int kMakeHeroNormalPx = 12;

/// Make filter panel.
inline constexpr int kMakeFilterPanelDemiBoldPx = 12;

/// Make tiles.
inline constexpr int kMakeTilesNormalPx = 12;
inline constexpr int kMakeTilesBoldPx = 20;

/// Make summaries.
inline constexpr int kMakeSummariesNormalPx = 13;

/// Make materials.
inline constexpr int kMakeMaterialsBoldPx = 13;
inline constexpr int kMakeMaterialsNormalPx = 12;
inline constexpr int kMakeMaterialsInDemiBoldPx = 13;
inline constexpr int kMakeMaterialsDemiBoldPx = 13;
inline constexpr int kMakeMaterialsNoneNormalPx = 13;
inline constexpr int kMakeMaterialsHeadDemiBoldPx = 12;
inline constexpr int kMakeMaterialsTypeNormalPx = 13;
inline constexpr int kMakeMaterialsNormalPx2 = 13;

/// Style sheets: the font sizes they set, by the widget they style.
inline constexpr int kItemSheetBadgeCssPx = 12;
inline constexpr int kItemSheetPlaceNameCssPx = 12;

} // namespace stock_type
