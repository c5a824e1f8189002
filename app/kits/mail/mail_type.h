#pragma once

#include <QtGlobal>

// Font sizes of the mail area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace mail_type {

/// Attachments page.
inline constexpr int kAttachmentsPagePx = 18;

/// Tile.
inline constexpr int kTilePx = 13;

/// Quota box.
inline constexpr int kQuotaBoxTitlePx = 12;
inline constexpr int kQuotaBoxPx = 11;

/// Folder drawer.
inline constexpr int kFolderDrawerPx = 19;
inline constexpr int kFolderDrawerHeadPx = 12;
inline constexpr int kFolderDrawerPx2 = 12;

/// Sheet row.
inline constexpr int kSheetRowPx = 15;

/// Folder delegate.
inline constexpr int kFolderDelegatePx = 13;
inline constexpr int kFolderDelegateBadgePx = 11;
inline constexpr int kFolderDelegateNamePx = 15;

/// Compose fab.
inline constexpr int kComposeFabPx = 14;

/// Mail body view.
inline constexpr int kMailBodyViewPx = 14;

/// Rebuild bar.
inline constexpr int kRebuildBarPx = 12;

/// Show document.
inline constexpr int kShowDocumentPx = 14;

/// Footer.
inline constexpr int kFooterPx = 12;

/// Saas quota banner.
inline constexpr int kSaasQuotaBannerPx = 13;

/// Cc toggle.
inline constexpr int kCcTogglePx = 13;

/// Scheduled screen.
inline constexpr int kScheduledScreenTitlePx = 14;
inline constexpr int kScheduledScreenDetailPx = 13;

/// Search screen.
inline constexpr int kSearchScreenFieldPx = 16;

/// Refresh mode.
inline constexpr int kRefreshModeFieldPx = 14;

/// Confirm.
inline constexpr int kConfirmPx = 17;

/// Account and settings pages.
inline constexpr int kAccountBadgePx = 11;
inline constexpr qreal kDangerButtonPx = 14.5;
inline constexpr int kListHeadingPx = 14;
inline constexpr qreal kToggleLinkPx = 13.5;
inline constexpr int kColourHexPx = 15;
inline constexpr int kSettingTitlePx = 15;
inline constexpr int kSettingPillPx = 11;
inline constexpr qreal kSheetTitlePx = 16.5;

/// Attachments.
inline constexpr int kFileNamePx = 13;
inline constexpr int kFileSizePx = 12;
inline constexpr int kFileCountPx = 12;
inline constexpr int kPageTitlePx = 15;
inline constexpr int kEmptyTextPx = 14;
inline constexpr int kPreviewNamePx = 14;

/// Calendar.
inline constexpr int kWeekdayPx = 12;
inline constexpr int kDayLabelPx = 12;
inline constexpr int kEventBarPx = 11;
inline constexpr qreal kAgendaTitlePx = 14.5;
inline constexpr int kAgendaBadgePx = 11;
inline constexpr qreal kNowLinePx = 11.5;
inline constexpr int kListDayNumberPx = 14;
inline constexpr int kYearHeaderPx = 14;

/// Shared views.
inline constexpr int kEmptyTitlePx = 15;
inline constexpr int kEmptyDetailPx = 13;
inline constexpr int kNoticePx = 13;
inline constexpr int kCountPillPx = 11;
inline constexpr int kSectionTitlePx = 12;
inline constexpr int kComposeButtonPx = 13;
inline constexpr int kFailureTitlePx = 16;
inline constexpr int kFailureReasonPx = 13;
inline constexpr int kPageHeadingPx = 17;
inline constexpr int kConversationCountPx = 17;
inline constexpr int kPickHintPx = 14;

/// Compose and signature.
inline constexpr int kBoldToolPx = 15;
inline constexpr int kSendButtonPx = 14;
inline constexpr int kSignatureTitlePx = 13;
inline constexpr int kSaveButtonPx = 15;
inline constexpr int kToolLetterPx = 16;

/// Message row (points).
inline constexpr int kRowDatePt = 12;
inline constexpr int kRowCountPt = 11;
inline constexpr int kRowNamePt = 14;
inline constexpr int kRowViaPt = 12;
inline constexpr qreal kRowMorePt = 12.5;
inline constexpr qreal kRowSnippetPt = 13.5;

/// Reader.
inline constexpr int kReaderPositionPx = 12;
inline constexpr int kRecipientsPx = 12;
inline constexpr int kFieldCaptionPx = 12;
inline constexpr int kFieldValuePx = 12;
inline constexpr int kSenderPx = 14;
inline constexpr int kSentBadgePx = 10;
inline constexpr int kFolderChipPx = 10;
inline constexpr int kMessageDatePx = 12;
inline constexpr int kMessageSubjectPx = 13;
inline constexpr int kMessageLinePx = 12;
inline constexpr int kCardFailurePx = 12;
inline constexpr int kOpeningPx = 13;
inline constexpr int kSubjectTitlePx = 20;

/// Reader actions: share, AI reply, selection, inline reply.
inline constexpr int kPanelTitlePx = 17;
inline constexpr qreal kShareHintPx = 12.5;
inline constexpr int kFieldLabelPx = 12;
inline constexpr int kShareLinkPx = 13;
inline constexpr qreal kShareInfoPx = 11.5;
inline constexpr int kSelectionCountPx = 14;
inline constexpr int kReplyPromptPx = 14;
inline constexpr int kAiPanelTitlePx = 14;
inline constexpr int kAiBusyPx = 13;
inline constexpr int kAiFailurePx = 13;
inline constexpr qreal kAiAnswerPx = 13.5;
inline constexpr int kAiEnginePx = 11;

/// Embed screen.
inline constexpr int kEmbedOpeningPx = 14;

/// Home views.
inline constexpr int kHomeViewsSummaryPx = 12;

/// Kit palette.
inline constexpr int kKitPaletteSchedWhenPillPx = 13;
inline constexpr int kKitPaletteMailChipPx = 14;
inline constexpr int kKitPaletteScanChipPx = 11;
inline constexpr int kKitPaletteBatchChipPx = 13;

/// Style sheets: the font sizes they set, by the widget they style.
inline constexpr int kCalendarMenuButtonCssPx = 15;
inline constexpr int kCalendarBadgeCssPx = 12;
inline constexpr int kContactBadgeCssPx = 12;
inline constexpr int kEventEditorFieldButtonCssPx = 14;
inline constexpr int kScheduledTextButtonCssPx = 13;
inline constexpr int kSyncMenuButtonCssPx = 15;

/// Folder drawer: a folder's label in the list.
inline constexpr int kFolderDrawerLabelPx = 14;

} // namespace mail_type
