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

/// Detail sheet.
inline constexpr int kDetailSheetTitleBoldPx = 20;
inline constexpr int kDetailSheetRowNormalPx = 14;
inline constexpr int kDetailSheetParagraphNormalPx = 14;
inline constexpr int kDetailSheetHeadBoldPx = 15;
inline constexpr int kDetailSheetTopMediumPx = 14;
inline constexpr int kDetailSheetBelowNormalPx = 12;

/// Failure alert.
inline constexpr int kFailureAlertHeadingBoldPx = 17;
inline constexpr int kFailureAlertTextNormalPx = 14;

/// My purchases screen.
inline constexpr int kMyPurchasesScreenCaseCaptionMediumPx = 13;
inline constexpr int kMyPurchasesScreenEmptyMediumPx = 14;

/// Paging row.
inline constexpr int kPagingRowTextMediumPx = 14;

/// Show filters.
inline constexpr int kShowFiltersBoldPx = 17;
inline constexpr int kShowFiltersMediumPx = 13;

/// Show entries.
inline constexpr int kShowEntriesEmptyMediumPx = 14;

/// Pill.
inline constexpr qreal kPillBoldPx = 11.5;

/// Dates.
inline constexpr int kDatesNormalPx = 12;

/// Quotation history screen.
inline constexpr int kQuotationHistoryScreenNormalPx = 14;

/// Hero.
inline constexpr int kHeroHeadingBoldPx = 20;
inline constexpr int kHeroSubNormalPx = 13;
inline constexpr qreal kHeroBackTextDemiBoldPx = 12.5;
inline constexpr int kHeroFigureBoldPx = 22;
inline constexpr qreal kHeroCaptionDemiBoldPx = 11.5;

/// Tabs.
inline constexpr qreal kTabsBoldPx = 13.5;

/// Filters.
inline constexpr qreal kFiltersDemiBoldPx = 12.5;
inline constexpr qreal kFiltersDemiBoldPx2 = 11.5;
inline constexpr int kFiltersNormalPx = 13;
inline constexpr int kFiltersClearTextDemiBoldPx = 13;

/// Scope.
inline constexpr int kScopeTextDemiBoldPx = 13;

/// Best.
inline constexpr int kBestDashBoldPx = 20;
inline constexpr int kBestFigureBoldPx = 20;
inline constexpr int kBestNormalPx = 12;

/// Toggle.
inline constexpr qreal kToggleDemiBoldPx = 12.5;

/// Group card.
inline constexpr int kGroupCardNameBoldPx = 13;
inline constexpr int kGroupCardAmountNormalPx = 13;
inline constexpr int kGroupCardMoreNormalPx = 12;
inline constexpr int kGroupCardCountsLabelNormalPx = 12;

/// Compare.
inline constexpr int kCompareStateNormalPx = 11;

/// Archived card.
inline constexpr int kArchivedCardBoldPx = 13;
inline constexpr int kArchivedCardNormalPx = 13;
inline constexpr int kArchivedCardMoreBoldPx = 12;
inline constexpr int kArchivedCardNormalPx2 = 12;

/// Quotations screen.
inline constexpr int kQuotationsScreenEmptyNormalPx = 14;

/// Quotation detail screen.
inline constexpr int kQuotationDetailScreenWarnTitleBoldPx = 14;
inline constexpr qreal kQuotationDetailScreenWarnTextNormalPx = 13.5;

/// Fact grid.
inline constexpr int kFactGridNormalPx = 12;
inline constexpr int kFactGridBoldPx = 14;

/// Panel.
inline constexpr int kPanelHeadingBoldPx = 19;

/// Order panel.
inline constexpr int kOrderPanelCodeBoldPx = 24;
inline constexpr int kOrderPanelTicketDemiBoldPx = 14;
inline constexpr qreal kOrderPanelClientNormalPx = 13.5;
inline constexpr int kOrderPanelStatusDemiBoldPx = 14;
inline constexpr qreal kOrderPanelShownDemiBoldPx = 13.5;

/// Evidence panel.
inline constexpr qreal kEvidencePanelNormalPx = 13.5;
inline constexpr int kEvidencePanelDemiBoldPx = 14;
inline constexpr int kEvidencePanelNormalPx2 = 12;
inline constexpr qreal kEvidencePanelEmptyNormalPx = 13.5;
inline constexpr int kEvidencePanelBoldPx = 14;
inline constexpr qreal kEvidencePanelShownNormalPx = 13.5;

/// Confirm panel.
inline constexpr qreal kConfirmPanelNormalPx = 13.5;
inline constexpr int kConfirmPanelBoldPx = 16;
inline constexpr qreal kConfirmPanelBoldPx2 = 13.5;
inline constexpr qreal kConfirmPanelDemiBoldPx = 12.5;
inline constexpr qreal kConfirmPanelLinkedDemiBoldPx = 12.5;

/// Cuts panel.
inline constexpr int kCutsPanelBoldPx = 19;
inline constexpr int kCutsPanelDemiBoldPx = 12;
inline constexpr int kCutsPanelNormalPx = 13;
inline constexpr int kCutsPanelTitleBoldPx = 15;
inline constexpr int kCutsPanelBoldPx2 = 14;
inline constexpr int kCutsPanelNormalPx2 = 12;
inline constexpr qreal kCutsPanelBoldPx3 = 13.5;
inline constexpr int kCutsPanelUnsureBoldPx = 13;
inline constexpr int kCutsPanelQtyBoldPx = 20;

/// Receipt evidence dialog.
inline constexpr int kReceiptEvidenceDialogTitleBoldPx = 18;
inline constexpr int kReceiptEvidenceDialogFileDemiBoldPx = 14;
inline constexpr int kReceiptEvidenceDialogErrorLabelDemiBoldPx = 13;
inline constexpr int kReceiptEvidenceDialogExpectedNormalPx = 13;
inline constexpr qreal kReceiptEvidenceDialogDemiBoldPx = 12.5;
inline constexpr qreal kReceiptEvidenceDialogShownDemiBoldPx = 13.5;

/// Receipt image page.
inline constexpr int kReceiptImagePageErrorDemiBoldPx = 15;

} // namespace purchasing_type
