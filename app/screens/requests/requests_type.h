#pragma once

#include <QtGlobal>

// Font sizes of the requests area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace requests_type {

/// Attendance request form screen.
inline constexpr int kAttendanceRequestFormScreenTitlePx = 18;

/// Clipped text.
inline constexpr qreal kClippedTextSetPx = 13;

/// Attendance requests screen.
inline constexpr qreal kAttendanceRequestsScreenNoteNormalPx = 12.5;

/// Request card.
inline constexpr qreal kRequestCardDateLabelBoldPx = 14.5;
inline constexpr int kRequestCardLabelNormalPx = 13;
inline constexpr int kRequestCardLabelNormalPx2 = 12;

/// Person card.
inline constexpr int kPersonCardNormalPx = 12;
inline constexpr int kPersonCardNameLabelBoldPx = 18;
inline constexpr int kPersonCardTextsBoldPx = 15;

/// Facts.
inline constexpr int kFactsBoldPx = 12;
inline constexpr int kFactsNormalPx = 12;

/// Reason panel.
inline constexpr int kReasonPanelNormalPx = 12;
inline constexpr int kReasonPanelNormalPx2 = 14;
inline constexpr int kReasonPanelCommentNormalPx = 14;

/// Flow panel.
inline constexpr int kFlowPanelBoldPx = 14;
inline constexpr int kFlowPanelNormalPx = 12;

/// Existing notice.
inline constexpr int kExistingNoticeBoldPx = 14;
inline constexpr int kExistingNoticeDemiBoldPx = 13;

/// Paid leave panel.
inline constexpr int kPaidLeavePanelBoldPx = 14;

/// Correction fields.
inline constexpr int kCorrectionFieldsMediumPx = 14;

/// Overtime fields.
inline constexpr int kOvertimeFieldsBoldPx = 14;

/// Recent panel.
inline constexpr int kRecentPanelDemiBoldPx = 14;

/// Filter header.
inline constexpr int kFilterHeaderLabelDemiBoldPx = 14;

/// Request history screen.
inline constexpr int kRequestHistoryScreenEmptyTextNormalPx = 14;

/// Head.
inline constexpr int kHeadTitleBoldPx = 20;
inline constexpr qreal kHeadSubNormalPx = 13.5;

/// Section.
inline constexpr int kSectionBoldPx = 15;

/// Request hub screen.
inline constexpr qreal kRequestHubScreenBoldPx = 14.5;
inline constexpr qreal kRequestHubScreenNormalPx = 12.5;

/// Status pill.
inline constexpr qreal kStatusPillTextBoldPx = 11.5;

/// Ask.
inline constexpr int kAskHeadingBoldPx = 17;
inline constexpr int kAskTextNormalPx = 14;

/// Badge.
inline constexpr int kBadgeTextBoldPx = 12;

/// Rule.
inline constexpr int kRuleHeadlineBoldPx = 13;
inline constexpr qreal kRuleWhyNormalPx = 12.5;
inline constexpr qreal kRuleOverBoldPx = 12.5;

/// Style sheets: the font sizes they set, by the widget they style.
inline constexpr int kFormSegmentCssPx = 13;

} // namespace requests_type
