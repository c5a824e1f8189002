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

/// Report card actions.
inline constexpr int kReportCardActionsPromptBoldPx = 12;
inline constexpr int kReportCardActionsErrorLabelNormalPx = 12;

/// Show report action refusal.
inline constexpr int kShowReportActionRefusalTitleDemiBoldPx = 18;
inline constexpr int kShowReportActionRefusalReasonLabelDemiBoldPx = 14;
inline constexpr int kShowReportActionRefusalHintNormalPx = 14;

/// Queue row.
inline constexpr qreal kQueueRowPillBoldPx = 11.5;

/// Origin tile.
inline constexpr qreal kOriginTileLabelDemiBoldPx = 12.5;
inline constexpr int kOriginTileNumberExtraBoldPx = 22;
inline constexpr qreal kOriginTileHintNormalPx = 11.5;

/// Empty card.
inline constexpr int kEmptyCardLabelDemiBoldPx = 14;

/// Hero.
inline constexpr int kHeroLineNormalPx = 12;
inline constexpr qreal kHeroBottomNormalPx = 11.5;

/// Queue panel.
inline constexpr qreal kQueuePanelLineNormalPx = 11.5;

/// Origins.
inline constexpr int kOriginsLineDemiBoldPx = 12;

/// Conversation.
inline constexpr int kConversationNoneNormalPx = 13;

/// Comment bubble.
inline constexpr int kCommentBubbleBoldPx = 13;
inline constexpr int kCommentBubbleNormalPx = 11;

/// Meta.
inline constexpr int kMetaCaptionNormalPx = 13;
inline constexpr int kMetaTextBoldPx = 13;

/// Meta link.
inline constexpr int kMetaLinkNormalPx = 13;

/// Main panel.
inline constexpr int kMainPanelTextNormalPx = 14;

/// Incident panel.
inline constexpr int kIncidentPanelBoldPx = 13;
inline constexpr int kIncidentPanelTextNormalPx = 13;

/// Linked tasks panel.
inline constexpr int kLinkedTasksPanelTitleBoldPx = 14;
inline constexpr int kLinkedTasksPanelNormalPx = 12;

/// Resolution panel.
inline constexpr int kResolutionPanelBoldPx = 14;
inline constexpr int kResolutionPanelNormalPx = 12;
inline constexpr int kResolutionPanelNormalPx2 = 13;
inline constexpr int kResolutionPanelBoldPx2 = 13;
inline constexpr int kResolutionPanelTextNormalPx = 13;

/// History panel.
inline constexpr int kHistoryPanelNormalPx = 13;
inline constexpr int kHistoryPanelBoldPx = 13;
inline constexpr int kHistoryPanelNormalPx2 = 12;

/// Reporter card.
inline constexpr int kReporterCardBoldPx = 11;
inline constexpr int kReporterCardNameBoldPx = 15;
inline constexpr int kReporterCardNormalPx = 12;
inline constexpr int kReporterCardLabelBoldPx = 12;

/// Rdet dialog.
inline constexpr int kRdetDialogHeadingDemiBoldPx = 18;

/// Workflow card.
inline constexpr int kWorkflowCardTextDemiBoldPx = 13;
inline constexpr int kWorkflowCardNoticeNormalPx = 12;

/// Ask yes no.
inline constexpr int kAskYesNoBodyLabelNormalPx = 14;

/// Reopen.
inline constexpr int kReopenHintNormalPx = 13;
inline constexpr int kReopenBoldPx = 13;

/// Minutes dialog.
inline constexpr int kMinutesDialogBoldPx = 13;
inline constexpr int kMinutesDialogNormalPx = 13;
inline constexpr int kMinutesDialogHintNormalPx = 12;

/// Show files.
inline constexpr int kShowFilesEmptyNormalPx = 13;

/// Rpanel toast.
inline constexpr int kRpanelToastLabelDemiBoldPx = 13;

/// State box.
inline constexpr int kStateBoxLabelNormalPx = 14;

/// Confirm box.
inline constexpr int kConfirmBoxQuestionDemiBoldPx = 13;

/// Pellix reopen.
inline constexpr qreal kPellixReopenCaptionDemiBoldPx = 11.5;
inline constexpr qreal kPellixReopenBoldPx = 11.5;
inline constexpr int kPellixReopenAskNormalPx = 14;
inline constexpr int kPellixReopenErrorNormalPx = 12;

/// Detail header.
inline constexpr int kDetailHeaderTitleLabelBoldPx = 15;
inline constexpr int kDetailHeaderNormalPx = 12;

/// Name line.
inline constexpr int kNameLineNormalPx = 11;

/// Bubble.
inline constexpr int kBubbleLabelNormalPx = 14;

/// Group strip.
inline constexpr int kGroupStripNoteNormalPx = 12;

/// Composer.
inline constexpr int kComposerNoteNormalPx = 12;

/// Info.
inline constexpr int kInfoLabelNormalPx = 12;
inline constexpr int kInfoValueLabelDemiBoldPx = 13;
inline constexpr int kInfoHeadBoldPx = 13;
inline constexpr int kInfoBodyNormalPx = 14;

/// List view.
inline constexpr int kListViewTitleBoldPx = 15;

/// Card selectable.
inline constexpr int kCardSelectableLabelNormalPx = 14;

/// Media tile.
inline constexpr int kMediaTileCaptionNormalPx = 12;

/// Section.
inline constexpr qreal kSectionHeadingBoldPx = 11.5;

/// Report reply card.
inline constexpr int kReportReplyCardStateTextBoldPx = 13;
inline constexpr int kReportReplyCardTitleLabelBoldPx = 15;
inline constexpr int kReportReplyCardTextNormalPx = 12;

/// Reports palette.
inline constexpr int kReportsPaletteKStatusPillBoldPx = 12;
inline constexpr qreal kReportsPaletteKStatusPillCompactBoldPx = 11.5;
inline constexpr int kReportsPaletteKRequestKindPillExtraBoldPx = 11;
inline constexpr qreal kReportsPaletteKCountPillBoldPx = 11.5;
inline constexpr int kReportsPaletteKPanelPillDemiBoldPx = 11;
inline constexpr int kReportsPaletteKNameTagDemiBoldPx = 10;
inline constexpr int kReportsPaletteKReplyTabNormalPx = 14;

/// Reply tab.
inline constexpr int kReplyTabBoldPx = 14;

/// Wide header.
inline constexpr int kWideHeaderExtraBoldPx = 20;
inline constexpr qreal kWideHeaderNormalPx = 11.5;
inline constexpr int kWideHeaderNormalPx2 = 13;

/// Rail.
inline constexpr int kRailCaptionBoldPx = 11;
inline constexpr int kRailHintNormalPx = 12;

/// Results card.
inline constexpr int kResultsCardBoldPx = 11;
inline constexpr int kResultsCardFolderTitleExtraBoldPx = 17;

/// Table head.
inline constexpr int kTableHeadLabelBoldPx = 12;

/// Reports screen.
inline constexpr int kReportsScreenEmptyDemiBoldPx = 14;

/// Filter card.
inline constexpr int kFilterCardDemiBoldPx = 12;

/// Rebuild bulk bar.
inline constexpr int kRebuildBulkBarBulkCountDemiBoldPx = 13;

/// Ask bulk.
inline constexpr int kAskBulkQuestionDemiBoldPx = 15;

/// Krequest tag button.
inline constexpr qreal kKRequestTagButtonDemiBoldPx = 11.5;
inline constexpr qreal kKRequestTagButtonLabelBoldPx = 11.5;

/// Krequest step bar.
inline constexpr qreal kKRequestStepBarAtNormalPx = 9.5;

/// Krequest roadmap sheet.
inline constexpr int kKRequestRoadmapSheetBoldPx = 12;
inline constexpr int kKRequestRoadmapSheetBoldPx2 = 13;
inline constexpr int kKRequestRoadmapSheetTitleExtraBoldPx = 16;
inline constexpr qreal kKRequestRoadmapSheetStageExtraBoldPx = 13.5;
inline constexpr int kKRequestRoadmapSheetNormalPx = 13;
inline constexpr int kKRequestRoadmapSheetBoldPx3 = 14;
inline constexpr int kKRequestRoadmapSheetNoneNormalPx = 13;

/// Reports screen: sizes in its style sheets.
inline constexpr int kReportsPushButtonCssPx = 14;
inline constexpr int kReportsButtonCssPx = 14;
inline constexpr int kReportsSearchGoCssPx = 14;
inline constexpr int kReportsFiltersButtonCssPx = 14;
inline constexpr int kReportsBulkConfirmCssPx = 13;

/// Style sheets: the font sizes they set, by the widget they style.
inline constexpr int kComposeChipCssPx = 14;
inline constexpr int kComposeFieldButtonCssPx = 14;
inline constexpr int kPanelSearchCssPx = 14;

/// Report centre: a queue's label.
inline constexpr int kCenterQueuePx = 13;
/// Report detail: a value in the fixed-width font.
inline constexpr int kDetailMonoPx = 12;
/// Reply card: the technical text.
inline constexpr int kReplyTechnicalPx = 12;
/// Request steps: a step's label.
inline constexpr qreal kRequestStepPx = 10.5;

} // namespace reports_type
