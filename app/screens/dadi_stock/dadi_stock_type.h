#pragma once

#include <QtGlobal>

// Font sizes of the dadi stock area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace dadi_stock_type {

/// Build jis.
inline constexpr qreal kBuildJisPt = 24;

/// Dadi stock type tile.
inline constexpr int kDadiStockTypeTilePx = 12;

/// Stock create combo.
inline constexpr int kStockCreateComboCaptionBoldPx = 13;

/// Build form.
inline constexpr int kBuildFormErrorLabelDemiBoldPx = 14;
inline constexpr int kBuildFormBoldPx = 15;
inline constexpr int kBuildFormDimHeadingBoldPx = 15;
inline constexpr int kBuildFormMmHelpNormalPx = 12;
inline constexpr int kBuildFormNormalPx = 12;
inline constexpr int kBuildFormNameBoldPx = 17;
inline constexpr int kBuildFormSubtitleNormalPx = 13;
inline constexpr int kBuildFormModeHeadingBoldPx = 15;
inline constexpr int kBuildFormTargetLabelBoldPx = 13;
inline constexpr int kBuildFormTargetHelpNormalPx = 12;
inline constexpr int kBuildFormNotesLabelBoldPx = 13;
inline constexpr int kBuildFormHelpNormalPx = 12;

/// Build catalog.
inline constexpr int kBuildCatalogCatalogNoteDemiBoldPx = 13;
inline constexpr int kBuildCatalogCatalogSizesHeadingBoldPx = 14;
inline constexpr int kBuildCatalogCatalogMoreNormalPx = 12;

/// Refresh catalog.
inline constexpr int kRefreshCatalogBoldPx = 12;
inline constexpr int kRefreshCatalogSymbolBlackPx = 12;
inline constexpr int kRefreshCatalogLabelDemiBoldPx = 13;

/// Confirm no duplicate.
inline constexpr int kConfirmNoDuplicateBoldPx = 18;
inline constexpr int kConfirmNoDuplicateTextNormalPx = 14;

/// Jis heading.
inline constexpr int kJisHeadingBoldPx = 14;

/// Rebuild jis chosen.
inline constexpr int kRebuildJisChosenBoldPx = 13;
inline constexpr int kRebuildJisChosenSizeLabelBlackPx = 21;
inline constexpr int kRebuildJisChosenSummaryLineNormalPx = 13;
inline constexpr int kRebuildJisChosenNormalPx = 12;
inline constexpr int kRebuildJisChosenMessageBoldPx = 13;
inline constexpr int kRebuildJisChosenUnitDemiBoldPx = 16;

/// Dadi stock edit dialog.
inline constexpr int kDadiStockEditDialogTitleBlackPx = 18;
inline constexpr int kDadiStockEditDialogHintNormalPx = 14;
inline constexpr int kDadiStockEditDialogErrorLabelDemiBoldPx = 14;
inline constexpr int kDadiStockEditDialogBadgeHintDemiBoldPx = 15;
inline constexpr int kDadiStockEditDialogEditorBoldPx = 14;
inline constexpr int kDadiStockEditDialogDimensionsBlackPx = 15;

/// Dadi stock field row.
inline constexpr int kDadiStockFieldRowCaptionBoldPx = 13;
inline constexpr int kDadiStockFieldRowMessageNormalPx = 12;

/// Dadi stock flow frame.
inline constexpr int kDadiStockFlowFrameTitleExtraBoldPx = 19;

/// Set loading body.
inline constexpr int kSetLoadingBodyDemiBoldPx = 15;

/// Qr view item row.
inline constexpr int kQrViewItemRowSubNormalPx = 12;

/// Dadi stock qr screen.
inline constexpr int kDadiStockQrScreenTextBoldPx = 15;
inline constexpr int kDadiStockQrScreenCountLabelBoldPx = 13;

/// Render item.
inline constexpr int kRenderItemTextExtraBoldPx = 17;
inline constexpr int kRenderItemPlaceNormalPx = 13;

/// Render history.
inline constexpr int kRenderHistoryHeaderExtraBoldPx = 11;
inline constexpr int kRenderHistoryWhatNormalPx = 13;
inline constexpr int kRenderHistoryWhenNormalPx = 11;

/// Render recent.
inline constexpr int kRenderRecentTitleExtraBoldPx = 12;
inline constexpr int kRenderRecentNameBoldPx = 14;
inline constexpr int kRenderRecentWhoNormalPx = 12;
inline constexpr int kRenderRecentStockNormalPx = 12;

/// Existing badge.
inline constexpr int kExistingBadgeBoldPx = 11;

/// Stock existing panel.
inline constexpr int kStockExistingPanelTextDemiBoldPx = 13;
inline constexpr int kStockExistingPanelBoldPx = 14;
inline constexpr int kStockExistingPanelNormalPx = 12;
inline constexpr int kStockExistingPanelBoldPx2 = 13;
inline constexpr int kStockExistingPanelDemiBoldPx = 13;
inline constexpr int kStockExistingPanelNoneNormalPx = 13;

/// Group card.
inline constexpr int kGroupCardBoldPx = 14;
inline constexpr int kGroupCardDemiBoldPx = 12;
inline constexpr int kGroupCardHiddenNormalPx = 12;
inline constexpr int kGroupCardDemiBoldPx2 = 15;

/// Item row.
inline constexpr int kItemRowNormalPx = 13;
inline constexpr int kItemRowBoldPx = 13;
inline constexpr int kItemRowNormalPx2 = 11;
inline constexpr int kItemRowNormalPx3 = 10;
inline constexpr int kItemRowBoldPx2 = 14;

/// Build families.
inline constexpr int kBuildFamiliesHeadingBoldPx = 16;

/// Family tile.
inline constexpr int kFamilyTileTitleDemiBoldPx = 14;
inline constexpr int kFamilyTileStockDemiBoldPx = 13;

/// Build family.
inline constexpr int kBuildFamilyBoldPx = 18;
inline constexpr int kBuildFamilyDemiBoldPx = 14;

/// Size row.
inline constexpr int kSizeRowDemiBoldPx = 14;
inline constexpr qreal kSizeRowTopDemiBoldPx = 12.5;
inline constexpr int kSizeRowDemiBoldPx2 = 13;

/// Dadi stock create jis: sizes in its style sheets.
inline constexpr int kCreateJisChangeCssPx = 14;

/// Dadi stock flow: sizes in its style sheets.
inline constexpr int kFlowRowCssPx = 16;

/// Stock jis picker: sizes in its style sheets.
inline constexpr int kJisPickerButtonCssPx = 14;
inline constexpr int kJisPickerBackCssPx = 14;

/// Style sheets: the font sizes they set, by the widget they style.
inline constexpr int kCreateJisChoiceButtonCssPt = 12;

} // namespace dadi_stock_type
