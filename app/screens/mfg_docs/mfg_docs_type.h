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

/// Section title.
inline constexpr qreal kSectionTitleExtraBoldPx = 13.5;

/// Field.
inline constexpr qreal kFieldDemiBoldPx = 11.5;

/// Value.
inline constexpr int kValueMediumPx = 14;

/// Totals.
inline constexpr qreal kTotalsExtraBoldPx = 15.5;
inline constexpr qreal kTotalsFigureExtraBoldPx = 15.5;
inline constexpr int kTotalsNormalPx = 14;
inline constexpr int kTotalsFigureExtraBoldPx2 = 14;

/// History.
inline constexpr qreal kHistoryEmptyNormalPx = 12.5;
inline constexpr int kHistoryNormalPx = 12;
inline constexpr int kHistoryDemiBoldPx = 12;

/// Return note.
inline constexpr qreal kReturnNoteBoldPx = 13.5;
inline constexpr int kReturnNoteNormalPx = 12;
inline constexpr qreal kReturnNoteTextNormalPx = 13.5;

/// Return reason dialog.
inline constexpr int kReturnReasonDialogBoldPx = 17;
inline constexpr int kReturnReasonDialogDemiBoldPx = 12;
inline constexpr int kReturnReasonDialogErrorNormalPx = 12;
inline constexpr qreal kReturnReasonDialogCounterNormalPx = 11.5;

/// Date cell.
inline constexpr int kDateCellTextMediumPx = 14;

/// Link.
inline constexpr int kLinkShownMediumPx = 13;

/// Head.
inline constexpr int kHeadTitleLabelExtraBoldPx = 18;
inline constexpr int kHeadSubNormalPx = 13;
inline constexpr int kHeadShownNormalPx = 12;

/// Invoice notes.
inline constexpr int kInvoiceNotesShownDemiBoldPx = 12;
inline constexpr int kInvoiceNotesTotalNormalPx = 13;
inline constexpr int kInvoiceNotesCellsNormalPx = 13;
inline constexpr int kInvoiceNotesNoneNormalPx = 13;

/// Invoice items.
inline constexpr int kInvoiceItemsNoneNormalPx = 13;

/// Remarks and history.
inline constexpr qreal kRemarksAndHistoryShownNormalPx = 13.5;

/// Build invoice body.
inline constexpr int kBuildInvoiceBodyNormalPx = 12;
inline constexpr int kBuildInvoiceBodyDemiBoldPx = 13;

/// Md section card.
inline constexpr int kMdSectionCardBoldPx = 15;

/// Candidates.
inline constexpr int kCandidatesEmptyNormalPx = 13;
inline constexpr int kCandidatesDemiBoldPx = 12;
inline constexpr int kCandidatesClosingNormalPx = 13;
inline constexpr int kCandidatesBoldPx = 13;
inline constexpr int kCandidatesNormalPx = 13;
inline constexpr int kCandidatesNormalPx2 = 12;
inline constexpr int kCandidatesBoldPx2 = 14;
inline constexpr qreal kCandidatesCodeLineNormalPx = 12.5;
inline constexpr qreal kCandidatesNormalPx3 = 12.5;
inline constexpr int kCandidatesExtraBoldPx = 15;

/// Manual.
inline constexpr int kManualDemiBoldPx = 12;
inline constexpr int kManualNoneNormalPx = 13;
inline constexpr qreal kManualTextDemiBoldPx = 12.5;
inline constexpr int kManualCodeCellNormalPx = 13;
inline constexpr int kManualNormalPx = 13;
inline constexpr int kManualNormalPx2 = 12;
inline constexpr int kManualBoldPx = 14;

/// Pick month.
inline constexpr int kPickMonthBoldPx = 16;

/// Note items.
inline constexpr int kNoteItemsNoneNormalPx = 13;

/// Build note body.
inline constexpr int kBuildNoteBodyHintNormalPx = 12;
inline constexpr qreal kBuildNoteBodyChangedNormalPx = 11.5;

/// Md template dialog.
inline constexpr int kMdTemplateDialogBoldPx = 17;
inline constexpr int kMdTemplateDialogShownDemiBoldPx = 13;
inline constexpr int kMdTemplateDialogFailedNormalPx = 13;

/// Details.
inline constexpr int kDetailsStateDemiBoldPx = 14;
inline constexpr qreal kDetailsNormalPx = 12.5;
inline constexpr qreal kDetailsWarnNormalPx = 12.5;
inline constexpr int kDetailsTextNormalPx = 13;
inline constexpr int kDetailsDemiBoldPx = 13;
inline constexpr int kDetailsNormalPx2 = 12;

/// Muted line.
inline constexpr qreal kMutedLineLabelNormalPx = 11.5;

/// Md invoice access.
inline constexpr int kMdInvoiceAccessDashNormalPx = 13;
inline constexpr int kMdInvoiceAccessTitleBoldPx = 13;

/// Labelled.
inline constexpr int kLabelledDemiBoldPx = 12;

/// Build filters.
inline constexpr int kBuildFiltersDemiBoldPx = 14;

/// Product cell.
inline constexpr int kProductCellNormalPx = 13;

/// Inv row ops.
inline constexpr int kInvRowOpsNormalPx = 13;

/// Build table.
inline constexpr int kBuildTableBoldPx = 13;
inline constexpr qreal kBuildTableLabelBoldPx = 11.5;
inline constexpr int kBuildTableEmptyNormalPx = 13;
inline constexpr int kBuildTableCellsBoldPx = 13;
inline constexpr int kBuildTableCellsNormalPx = 13;
inline constexpr int kBuildTableCellsDemiBoldPx = 13;

/// Card frame.
inline constexpr int kCardFrameBoldPx = 14;

/// Dn card.
inline constexpr int kDnCardDemiBoldPx = 14;
inline constexpr int kDnCardClientLineNormalPx = 13;
inline constexpr int kDnCardNormalPx = 13;
inline constexpr int kDnCardBoldPx = 14;

/// Inv card.
inline constexpr int kInvCardDemiBoldPx = 14;
inline constexpr int kInvCardNormalPx = 12;
inline constexpr int kInvCardNormalPx2 = 13;
inline constexpr int kInvCardBoldPx = 14;

/// Build card list.
inline constexpr int kBuildCardListEmptyNormalPx = 13;

/// Mfg docs palette.
inline constexpr qreal kMfgDocsPaletteKPillBoldPx = 11.5;

/// Build hero.
inline constexpr int kBuildHeroTitleBoldPx = 20;
inline constexpr int kBuildHeroSubNormalPx = 13;

/// Build settings.
inline constexpr qreal kBuildSettingsTextNormalPx = 13.5;
inline constexpr qreal kBuildSettingsStateDemiBoldPx = 13.5;
inline constexpr qreal kBuildSettingsWebNormalPx = 12.5;

} // namespace mfg_docs_type
