#pragma once

#include <QtGlobal>

// Font sizes of the approvals area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace approvals_type {

/// Approvals screen.
inline constexpr int kApprovalsScreenTitlePx = 18;

/// Approval decisions.
inline constexpr int kApprovalDecisionsHeadingPx = 19;
inline constexpr int kApprovalDecisionsSubtitlePx = 13;
inline constexpr int kApprovalDecisionsSkipPx = 13;
inline constexpr qreal kApprovalDecisionsApprReasonPx = 13.5;
inline constexpr int kApprovalDecisionsApprReasonOptionalPx = 12;
inline constexpr qreal kApprovalDecisionsCounterPx = 11.5;
inline constexpr int kApprovalDecisionsApprBulkProgressPx = 13;
inline constexpr int kApprovalDecisionsTitlePx = 18;
inline constexpr int kApprovalDecisionsApprBulkFailedPx = 13;
inline constexpr qreal kApprovalDecisionsListPx = 12.5;

/// Approvals screen.
inline constexpr int kApprovalsCountPx = 13;
inline constexpr int kApprovalsInitialPx = 15;
inline constexpr qreal kApprovalsPersonNamePx = 14.5;
inline constexpr qreal kApprovalsSubPx = 12.5;
inline constexpr int kApprovalsLineNamePx = 13;
inline constexpr int kApprovalsQuantityPx = 13;
inline constexpr int kApprovalsReasonPx = 13;
inline constexpr int kApprovalsCommentPx = 12;
inline constexpr qreal kApprovalsBlockedPx = 12.5;
inline constexpr qreal kApprovalsTaskLabelPx = 14.5;
inline constexpr qreal kApprovalsSublinePx = 12.5;
inline constexpr int kApprovalsTaskHintPx = 12;

} // namespace approvals_type
