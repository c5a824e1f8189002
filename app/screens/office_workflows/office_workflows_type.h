#pragma once

#include <QtGlobal>

// Font sizes of the office workflows area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace office_workflows_type {

/// Tab font.
inline constexpr int kTabFontPx = 13;

/// Dadi contract signature screen.
inline constexpr int kDadiContractSignatureScreenCardNormalPx = 14;

/// Document card.
inline constexpr int kDocumentCardExtraBoldPx = 22;
inline constexpr int kDocumentCardNormalPx = 14;
inline constexpr int kDocumentCardBoldPx = 20;
inline constexpr int kDocumentCardExtraBoldPx2 = 26;
inline constexpr int kDocumentCardDemiBoldPx = 15;
inline constexpr int kDocumentCardBoldPx2 = 18;

/// Add signed part.
inline constexpr int kAddSignedPartBoldPx = 15;
inline constexpr int kAddSignedPartNormalPx = 14;
inline constexpr int kAddSignedPartHashNormalPx = 13;

/// Add signing form.
inline constexpr int kAddSigningFormLabelMediumPx = 13;

/// Detail dialog.
inline constexpr int kDetailDialogTitleBoldPx = 22;
inline constexpr int kDetailDialogDemiBoldPx = 15;
inline constexpr int kDetailDialogNormalPx = 14;
inline constexpr int kDetailDialogNormalPx2 = 15;
inline constexpr int kDetailDialogNormalPx3 = 13;
inline constexpr int kDetailDialogTotalBoldPx = 16;

/// Dadi contracts screen.
inline constexpr int kDadiContractsScreenLineNormalPx = 14;
inline constexpr int kDadiContractsScreenCardNormalPx = 14;

/// Quote card.
inline constexpr int kQuoteCardTitleExtraBoldPx = 19;
inline constexpr int kQuoteCardNormalPx = 14;
inline constexpr int kQuoteCardAmountExtraBoldPx = 24;

/// Dadi approve dialog.
inline constexpr int kDadiApproveDialogBoldPx = 20;
inline constexpr int kDadiApproveDialogNormalPx = 14;

/// Dadi event detail screen.
inline constexpr int kDadiEventDetailScreenLineNormalPx = 14;
inline constexpr int kDadiEventDetailScreenCardNormalPx = 15;

/// Event part.
inline constexpr int kEventPartLabelNormalPx = 14;

/// Print part.
inline constexpr int kPrintPartBoldPx = 18;
inline constexpr int kPrintPartNormalPx = 14;

/// Sheet part.
inline constexpr int kSheetPartBoldPx = 18;
inline constexpr int kSheetPartHintNormalPx = 14;
inline constexpr int kSheetPartEmptyNormalPx = 14;

/// Row box.
inline constexpr int kRowBoxHeadingBoldPx = 15;
inline constexpr int kRowBoxWhenNormalPx = 13;
inline constexpr int kRowBoxMoreNormalPx = 14;

/// Dadi events screen.
inline constexpr int kDadiEventsScreenLineNormalPx = 14;

/// Fill list.
inline constexpr int kFillListCardNormalPx = 14;

/// Event card.
inline constexpr int kEventCardBoldPx = 18;
inline constexpr int kEventCardNormalPx = 14;

/// Dadi event edit screen.
inline constexpr int kDadiEventEditScreenLineNormalPx = 14;
inline constexpr int kDadiEventEditScreenNormalPx = 14;

/// Title.
inline constexpr int kTitleBoldPx = 20;

/// Notice dialog.
inline constexpr int kNoticeDialogRowNormalPx = 14;

/// Dadi quote screen.
inline constexpr int kDadiQuoteScreenLineNormalPx = 14;

/// Department card.
inline constexpr int kDepartmentCardNameBoldPx = 15;
inline constexpr int kDepartmentCardDescNormalPx = 12;

/// Client card.
inline constexpr int kClientCardNormalPx = 14;

/// Client slot.
inline constexpr int kClientSlotDemiBoldPx = 13;
inline constexpr int kClientSlotShownNormalPx = 15;

/// Items card.
inline constexpr int kItemsCardDemiBoldPx = 15;
inline constexpr int kItemsCardNormalPx = 13;

/// Factory card.
inline constexpr int kFactoryCardNormalPx = 14;
inline constexpr int kFactoryCardDemiBoldPx = 15;
inline constexpr int kFactoryCardLabelNormalPx = 12;

/// Review card.
inline constexpr int kReviewCardLabelNormalPx = 14;

/// Drafts card.
inline constexpr int kDraftsCardDemiBoldPx = 15;
inline constexpr int kDraftsCardNormalPx = 13;

/// Summary card.
inline constexpr int kSummaryCardNormalPx = 14;
inline constexpr int kSummaryCardAmountBoldPx = 15;

/// Dadi client picker.
inline constexpr int kDadiClientPickerFailureNormalPx = 13;

/// Show rows.
inline constexpr int kShowRowsNameDemiBoldPx = 15;
inline constexpr int kShowRowsLineNormalPx = 12;

/// Title row.
inline constexpr int kTitleRowHeadingDemiBoldPx = 18;

/// Guided assistant dialog.
inline constexpr int kGuidedAssistantDialogMediumPx = 13;
inline constexpr int kGuidedAssistantDialogTitleDemiBoldPx = 16;
inline constexpr int kGuidedAssistantDialogHintNormalPx = 13;
inline constexpr int kGuidedAssistantDialogReadyMediumPx = 14;
inline constexpr int kGuidedAssistantDialogFailureMediumPx = 14;

/// Guided chat dialog.
inline constexpr int kGuidedChatDialogNoteNormalPx = 13;
inline constexpr int kGuidedChatDialogMediumPx = 14;

/// Guided form screen.
inline constexpr int kGuidedFormScreenLineMediumPx = 14;

/// Sidebar.
inline constexpr int kSidebarDemiBoldPx = 13;

/// Section panel.
inline constexpr int kSectionPanelLabelNormalPx = 14;
inline constexpr int kSectionPanelNormalPx = 12;
inline constexpr int kSectionPanelBoldPx = 24;

/// Dialog body.
inline constexpr int kDialogBodyHeadingDemiBoldPx = 18;

/// Supplier lookup.
inline constexpr int kSupplierLookupHeadingDemiBoldPx = 18;

/// Show items.
inline constexpr int kShowItemsEmptyNormalPx = 14;

/// Receipt review.
inline constexpr int kReceiptReviewHeadingDemiBoldPx = 18;
inline constexpr int kReceiptReviewMediumPx = 13;
inline constexpr int kReceiptReviewRawNormalPx = 13;

/// Guided form tools.
inline constexpr int kGuidedFormToolsNormalPx = 13;

/// Postal.
inline constexpr int kPostalNoteNormalPx = 13;

/// Review analysis.
inline constexpr int kReviewAnalysisTextNormalPx = 13;
inline constexpr int kReviewAnalysisDemiBoldPx = 15;
inline constexpr int kReviewAnalysisCaptionMediumPx = 13;

/// Invoice summary.
inline constexpr int kInvoiceSummarySubtitleNormalPx = 13;
inline constexpr int kInvoiceSummaryLineMediumPx = 14;

/// Completed view.
inline constexpr int kCompletedViewNumberBoldPx = 22;
inline constexpr int kCompletedViewHintNormalPx = 14;
inline constexpr int kCompletedViewLineMediumPx = 14;
inline constexpr int kCompletedViewShownMediumPx = 14;

/// Relayout.
inline constexpr int kRelayoutHeadingExtraBoldPx = 17;

/// Native record dialog.
inline constexpr int kNativeRecordDialogTitleBoldPx = 22;

/// Native quote items.
inline constexpr int kNativeQuoteItemsCaptionBoldPx = 22;
inline constexpr int kNativeQuoteItemsTitleDemiBoldPx = 15;
inline constexpr int kNativeQuoteItemsAmountNormalPx = 14;

/// Office request screen.
inline constexpr int kOfficeRequestScreenEyebrowBlackPx = 12;
inline constexpr int kOfficeRequestScreenTitleExtraBoldPx = 28;
inline constexpr int kOfficeRequestScreenSubtitleNormalPx = 15;

/// Build form.
inline constexpr int kBuildFormErrorDemiBoldPx = 14;
inline constexpr int kBuildFormNoteNormalPx = 12;

/// Build field.
inline constexpr int kBuildFieldLabelDemiBoldPx = 13;
inline constexpr int kBuildFieldMessageNormalPx = 12;

/// Build review.
inline constexpr int kBuildReviewNormalPx = 12;
inline constexpr int kBuildReviewBoldPx = 14;

/// Build confirmation.
inline constexpr int kBuildConfirmationBoldPx = 24;
inline constexpr int kBuildConfirmationNormalPx = 15;
inline constexpr int kBuildConfirmationReferenceBlackPx = 16;

/// Office workflows style.
inline constexpr int kOfficeWorkflowsStyleKStepBadgeBoldPx = 12;

/// Structured.
inline constexpr int kStructuredNormalPx = 14;

/// Attachment tile.
inline constexpr int kAttachmentTileLabelNormalPx = 13;

/// Build files.
inline constexpr int kBuildFilesListNormalPx = 13;
inline constexpr int kBuildFilesExtraBoldPx = 15;
inline constexpr int kBuildFilesNormalPx = 14;

/// Build run.
inline constexpr int kBuildRunTitleExtraBoldPx = 15;
inline constexpr int kBuildRunNormalPx = 12;

/// Build suggestions.
inline constexpr int kBuildSuggestionsExtraBoldPx = 15;
inline constexpr int kBuildSuggestionsDemiBoldPx = 12;
inline constexpr int kBuildSuggestionsStatusDemiBoldPx = 13;
inline constexpr int kBuildSuggestionsNormalPx = 13;

/// Structured view.
inline constexpr int kStructuredViewNormalPx = 14;

/// Pre registration portal screen.
inline constexpr int kPreRegistrationPortalScreenHeadingExtraBoldPx = 18;

/// Value box.
inline constexpr int kValueBoxNormalPx = 12;
inline constexpr int kValueBoxShownDemiBoldPx = 14;

/// Build header.
inline constexpr int kBuildHeaderTitleExtraBoldPx = 22;
inline constexpr int kBuildHeaderLineNormalPx = 14;
inline constexpr int kBuildHeaderFigureDemiBoldPx = 13;

/// Build code card.
inline constexpr int kBuildCodeCardNormalPx = 14;
inline constexpr int kBuildCodeCardErrorDemiBoldPx = 14;

/// Build overview.
inline constexpr int kBuildOverviewNormalPx = 13;

/// Build progress.
inline constexpr int kBuildProgressBoldPx = 14;
inline constexpr int kBuildProgressNormalPx = 14;
inline constexpr int kBuildProgressDemiBoldPx = 14;
inline constexpr int kBuildProgressSubtitleNormalPx = 12;

/// Build logs.
inline constexpr int kBuildLogsNormalPx = 14;
inline constexpr int kBuildLogsTitleDemiBoldPx = 14;
inline constexpr int kBuildLogsSubtitleNormalPx = 12;

/// Open log.
inline constexpr int kOpenLogBoldPx = 18;

/// Open sections.
inline constexpr int kOpenSectionsBoldPx = 18;

/// Labelled.
inline constexpr int kLabelledDemiBoldPx = 12;

/// Build prep.
inline constexpr int kBuildPrepNormalPx = 14;
inline constexpr int kBuildPrepDemiBoldPx = 14;

/// Build visits.
inline constexpr int kBuildVisitsNormalPx = 14;

/// Build visit.
inline constexpr int kBuildVisitFirstDemiBoldPx = 14;
inline constexpr int kBuildVisitFactNormalPx = 13;
inline constexpr int kBuildVisitRequiredDemiBoldPx = 13;

/// Build local meetings.
inline constexpr int kBuildLocalMeetingsNormalPx = 14;
inline constexpr int kBuildLocalMeetingsHeadingExtraBoldPx = 15;
inline constexpr int kBuildLocalMeetingsNormalPx2 = 12;

/// Build transcript.
inline constexpr int kBuildTranscriptExtraBoldPx = 14;
inline constexpr int kBuildTranscriptShownNormalPx = 14;

/// Transcribe.
inline constexpr int kTranscribeBoldPx = 18;

/// Native signature field.
inline constexpr int kNativeSignatureFieldCaptionBoldPx = 14;

/// Workflow hero.
inline constexpr int kWorkflowHeroHeadingExtraBoldPx = 26;
inline constexpr int kWorkflowHeroSecondNormalPx = 14;

/// Style sheets: the font sizes they set, by the widget they style.
inline constexpr int kPreRegistrationRowCssPx = 15;

} // namespace office_workflows_type
