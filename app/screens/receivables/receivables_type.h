#pragma once

#include <QtGlobal>

// Font sizes of the receivables area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace receivables_type {

/// Finance box.
inline constexpr qreal kFinanceBoxPx = 12;
inline constexpr qreal kFinanceBoxBoldPx = 16;

/// Suggest delegate.
inline constexpr qreal kSuggestDelegatePx = 13;
inline constexpr qreal kSuggestDelegatePx2 = 11.5;

/// Rv ledger view.
inline constexpr qreal kRvLedgerViewPx = 13.5;
inline constexpr qreal kRvLedgerViewBodyPx = 13.5;
inline constexpr qreal kRvLedgerViewPx2 = 12;
inline constexpr qreal kRvLedgerViewPillPx = 12;
inline constexpr qreal kRvLedgerViewHeadPx = 12;

/// Rv kpi tile.
inline constexpr qreal kRvKpiTileLabelPx = 13;
inline constexpr qreal kRvKpiTilePx = 15;

/// Bulk ocr screen.
inline constexpr qreal kBulkOcrScreenFeedbackDemiBoldPx = 13.5;

/// Build intro.
inline constexpr int kBuildIntroBoldPx = 17;
inline constexpr int kBuildIntroNormalPx = 13;

/// Tile.
inline constexpr qreal kTileStatusNormalPx = 11.5;
inline constexpr qreal kTileErrorNormalPx = 11.5;

/// Build batch.
inline constexpr int kBuildBatchTitleDemiBoldPx = 14;
inline constexpr int kBuildBatchHintNormalPx = 12;
inline constexpr qreal kBuildBatchShownNormalPx = 12.5;

/// Build review.
inline constexpr int kBuildReviewBoldPx = 16;
inline constexpr qreal kBuildReviewNormalPx = 12.5;
inline constexpr int kBuildReviewShownDemiBoldPx = 13;

/// Type chips.
inline constexpr int kTypeChipsBadgeDemiBoldPx = 12;

/// Build cards.
inline constexpr qreal kBuildCardsNameBoldPx = 13.5;
inline constexpr int kBuildCardsBoldPx = 12;

/// Build table.
inline constexpr qreal kBuildTableShownBoldPx = 11.5;
inline constexpr int kBuildTableIndexBoldPx = 13;

/// Approvals card.
inline constexpr qreal kApprovalsCardLabelDemiBoldPx = 14.5;

/// Upcoming.
inline constexpr int kUpcomingDueBoldPx = 13;
inline constexpr int kUpcomingCounterpartDemiBoldPx = 14;
inline constexpr qreal kUpcomingTitleNormalPx = 12.5;
inline constexpr int kUpcomingAmountBoldPx = 14;

/// Notice.
inline constexpr int kNoticeLabelNormalPx = 14;

/// Build feedback.
inline constexpr qreal kBuildFeedbackLabelDemiBoldPx = 13.5;

/// Build main card.
inline constexpr int kBuildMainCardBoldPx = 16;
inline constexpr qreal kBuildMainCardNormalPx = 12.5;

/// Build imported.
inline constexpr int kBuildImportedDemiBoldPx = 12;
inline constexpr int kBuildImportedBoldPx = 17;
inline constexpr int kBuildImportedNormalPx = 13;

/// Field.
inline constexpr int kFieldCaptionBoldPx = 12;
inline constexpr int kFieldMoreNormalPx = 12;
inline constexpr int kFieldMarkBoldPx = 12;

/// Section.
inline constexpr qreal kSectionLabelBoldPx = 11.5;

/// Receivables palette.
inline constexpr int kReceivablesPaletteKTabChipDemiBoldPx = 13;
inline constexpr int kReceivablesPaletteKFormChipBoldPx = 12;

/// Filter field.
inline constexpr int kFilterFieldDemiBoldPx = 12;

/// Build filters.
inline constexpr int kBuildFiltersDemiBoldPx = 12;
inline constexpr int kBuildFiltersCountBoldPx = 13;

/// Build list.
inline constexpr qreal kBuildListNormalPx = 12.5;
inline constexpr int kBuildListDemiBoldPx = 13;
inline constexpr qreal kBuildListNormalPx2 = 13.5;
inline constexpr int kBuildListNormalPx3 = 13;
inline constexpr int kBuildListPerPageNormalPx = 13;

/// Record row.
inline constexpr qreal kRecordRowBelowNormalPx = 11.5;

/// Reference.
inline constexpr int kReferenceBoldPx = 16;
inline constexpr int kReferenceNormalPx = 12;
inline constexpr int kReferenceNoneNormalPx = 14;

/// Attach body.
inline constexpr qreal kAttachBodyDropDemiBoldPx = 13.5;
inline constexpr int kAttachBodyAcceptsNormalPx = 12;
inline constexpr int kAttachBodyNameDemiBoldPx = 13;
inline constexpr qreal kAttachBodyShownNormalPx = 11.5;

/// Demand body.
inline constexpr qreal kDemandBodyLabelDemiBoldPx = 12.5;
inline constexpr int kDemandBodyEmptyNormalPx = 12;

/// Panel identity.
inline constexpr qreal kPanelIdentityNormalPx = 11.5;

/// Panel billing.
inline constexpr qreal kPanelBillingShownNormalPx = 11.5;
inline constexpr qreal kPanelBillingNormalPx = 11.5;
inline constexpr qreal kPanelBillingEmptyNormalPx = 11.5;

/// Optional toggle.
inline constexpr qreal kOptionalToggleCaptionBoldPx = 13.5;
inline constexpr int kOptionalToggleShownNormalPx = 12;

/// Build receipt quick.
inline constexpr qreal kBuildReceiptQuickBoldPx = 13.5;
inline constexpr qreal kBuildReceiptQuickNormalPx = 12.5;

/// Build side.
inline constexpr int kBuildSideBoldPx = 14;
inline constexpr int kBuildSideDemiBoldPx = 13;
inline constexpr qreal kBuildSideBodyNormalPx = 12.5;
inline constexpr int kBuildSideNormalPx = 12;
inline constexpr qreal kBuildSideEmptyNormalPx = 12.5;
inline constexpr int kBuildSideBoldPx2 = 13;
inline constexpr qreal kBuildSideTagLineNormalPx = 11.5;
inline constexpr int kBuildSideAmountBoldPx = 13;

/// Panel.
inline constexpr int kPanelBoldPx = 15;

/// Build detail kpis.
inline constexpr int kBuildDetailKpisDemiBoldPx = 12;
inline constexpr int kBuildDetailKpisBoldPx = 20;

/// Build status cell.
inline constexpr int kBuildStatusCellTitleNormalPx = 12;

/// Build detail aside.
inline constexpr qreal kBuildDetailAsideNormalPx = 12.5;
inline constexpr int kBuildDetailAsideNormalPx2 = 13;
inline constexpr qreal kBuildDetailAsideBoldPx = 13.5;
inline constexpr int kBuildDetailAsideNoteNormalPx = 13;

/// Build history.
inline constexpr int kBuildHistoryEmptyNormalPx = 13;
inline constexpr qreal kBuildHistoryBoldPx = 13.5;
inline constexpr qreal kBuildHistoryAmountBoldPx = 13.5;
inline constexpr int kBuildHistoryNormalPx = 12;

/// Build documents.
inline constexpr qreal kBuildDocumentsNormalPx = 12.5;
inline constexpr int kBuildDocumentsNoteNormalPx = 13;
inline constexpr int kBuildDocumentsEmptyNormalPx = 13;
inline constexpr qreal kBuildDocumentsDemiBoldPx = 13.5;
inline constexpr int kBuildDocumentsNormalPx2 = 12;

/// Build overview.
inline constexpr int kBuildOverviewBoldPx = 13;
inline constexpr int kBuildOverviewDemiBoldPx = 13;

/// Build items.
inline constexpr int kBuildItemsHeadBoldPx = 12;
inline constexpr qreal kBuildItemsDemiBoldPx = 13.5;
inline constexpr qreal kBuildItemsNormalPx = 11.5;

/// Rv field grid.
inline constexpr qreal kRvFieldGridDemiBoldPx = 11.5;
inline constexpr qreal kRvFieldGridNormalPx = 13.5;

/// Rv upload dialog.
inline constexpr int kRvUploadDialogBoldPx = 17;
inline constexpr int kRvUploadDialogNormalPx = 13;
inline constexpr int kRvUploadDialogDemiBoldPx = 12;
inline constexpr int kRvUploadDialogDemiBoldPx2 = 13;

/// Rv image page.
inline constexpr int kRvImagePageErrorDemiBoldPx = 15;

/// Rv hero.
inline constexpr int kRvHeroTitleLabelBoldPx = 20;
inline constexpr int kRvHeroNormalPx = 12;
inline constexpr qreal kRvHeroNormalPx2 = 13.5;

/// Rv action dialog.
inline constexpr int kRvActionDialogHeadingBoldPx = 17;
inline constexpr int kRvActionDialogNormalPx = 12;
inline constexpr qreal kRvActionDialogDemiBoldPx = 12.5;
inline constexpr int kRvActionDialogBoldPx = 14;
inline constexpr int kRvActionDialogNormalPx2 = 13;
inline constexpr qreal kRvActionDialogNormalPx3 = 13.5;
inline constexpr qreal kRvActionDialogOpenDemiBoldPx = 13.5;
inline constexpr qreal kRvActionDialogNormalPx4 = 12.5;
inline constexpr int kRvActionDialogDemiBoldPx2 = 13;

/// Items: a figure of the table.
inline constexpr qreal kRvItemFigurePx = 13.5;

} // namespace receivables_type
