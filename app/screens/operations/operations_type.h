#pragma once

#include <QtGlobal>

// Font sizes of the operations area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace operations_type {

/// Build table.
inline constexpr qreal kBuildTableNameMetricsPx = 13;
inline constexpr int kBuildTableBoldPx = 12;
inline constexpr int kBuildTableCodeBoldPx = 13;
inline constexpr int kBuildTableNormalPx = 13;
inline constexpr int kBuildTableNormalPx2 = 12;
inline constexpr int kBuildTablePaginationNormalPx = 12;

/// Paint cell.
inline constexpr qreal kPaintCellPx = 13;
inline constexpr int kPaintCellNormalPx = 13;
inline constexpr int kPaintCellNormalPx2 = 11;
inline constexpr int kPaintCellDemiBoldPx = 12;

/// Button.
inline constexpr qreal kButtonPx = 13;

/// Paint into.
inline constexpr qreal kPaintIntoPx = 10;

/// Title font.
inline constexpr qreal kTitleFontPx = 13;
inline constexpr qreal kTitleFontBoldPx = 14;

/// Subtitle font.
inline constexpr qreal kSubtitleFontPx = 11;

/// Step font.
inline constexpr qreal kStepFontPx = 12;

/// Bar font.
inline constexpr qreal kBarFontPx = 11;

/// Ops schedule view.
inline constexpr qreal kOpsScheduleViewPx = 12;
inline constexpr qreal kOpsScheduleViewBoldPx = 11;

/// Ops flow chip.
inline constexpr qreal kOpsFlowChipLabelPx = 13;
inline constexpr qreal kOpsFlowChipCountPx = 11;

/// Small font.
inline constexpr qreal kSmallFontPx = 12;

/// Bold small font.
inline constexpr qreal kBoldSmallFontPx = 12;

/// Mono font.
inline constexpr qreal kMonoFontPx = 12;

/// Paint card.
inline constexpr qreal kPaintCardPx = 11;

/// Captioned.
inline constexpr int kCaptionedDemiBoldPx = 12;

/// Build hero.
inline constexpr int kBuildHeroHeadingBoldPx = 20;
inline constexpr int kBuildHeroNormalPx = 13;
inline constexpr int kBuildHeroHeadingBoldPx2 = 22;

/// Build filters.
inline constexpr int kBuildFiltersDemiBoldPx = 13;
inline constexpr int kBuildFiltersBoldPx = 14;
inline constexpr int kBuildFiltersBoldPx2 = 13;

/// Build list.
inline constexpr int kBuildListNoneNormalPx = 14;
inline constexpr int kBuildListEmptyNormalPx = 14;

/// Build card.
inline constexpr int kBuildCardBoldPx = 13;
inline constexpr int kBuildCardDemiBoldPx = 14;
inline constexpr int kBuildCardClientLineNormalPx = 13;
inline constexpr int kBuildCardNormalPx = 13;
inline constexpr int kBuildCardNormalPx2 = 12;
inline constexpr int kBuildCardNoneNormalPx = 13;
inline constexpr int kBuildCardBoldPx2 = 12;
inline constexpr int kBuildCardCaptionBoldPx = 12;

/// Build pager.
inline constexpr int kBuildPagerPositionBoldPx = 14;

/// Pill.
inline constexpr int kPillLabelDemiBoldPx = 12;

/// Billing row.
inline constexpr int kBillingRowAmountDemiBoldPx = 13;
inline constexpr int kBillingRowBoldPx = 14;
inline constexpr int kBillingRowNormalPx = 11;

/// Pill height.
inline constexpr int kPillHeightDemiBoldPx = 12;

/// Pill width.
inline constexpr int kPillWidthDemiBoldPx = 12;

/// Row height.
inline constexpr int kRowHeightInnerBoldPx = 14;

/// Number box.
inline constexpr int kNumberBoxHeightBoldPx = 14;

/// Chip.
inline constexpr int kChipBoldPx = 12;

/// Pick month.
inline constexpr int kPickMonthTitleBoldPx = 17;

/// Build note.
inline constexpr int kBuildNoteNormalPx = 13;

/// Build empty.
inline constexpr int kBuildEmptyShownNormalPx = 14;

/// Case link.
inline constexpr int kCaseLinkNumberBoldPx = 15;
inline constexpr int kCaseLinkNormalPx = 12;

/// Table.
inline constexpr int kTableCaptionBoldPx = 11;

/// Receiving action.
inline constexpr int kReceivingActionBoldPx = 13;
inline constexpr int kReceivingActionNormalPx = 13;

/// Receiving group.
inline constexpr int kReceivingGroupBoldPx = 14;
inline constexpr int kReceivingGroupDoneBoldPx = 13;
inline constexpr int kReceivingGroupCountDemiBoldPx = 12;
inline constexpr int kReceivingGroupNormalPx = 13;
inline constexpr qreal kReceivingGroupNormalPx2 = 12.5;

/// Delivery cell.
inline constexpr int kDeliveryCellShownBoldPx = 14;
inline constexpr int kDeliveryCellDemiBoldPx = 14;
inline constexpr int kDeliveryCellNormalPx = 13;
inline constexpr int kDeliveryCellNormalPx2 = 11;
inline constexpr int kDeliveryCellNormalPx3 = 12;

/// Delivery action.
inline constexpr int kDeliveryActionDoneTextNormalPx = 12;

/// Delivery group.
inline constexpr int kDeliveryGroupNormalPx = 13;

/// Billing group.
inline constexpr int kBillingGroupBoldPx = 15;
inline constexpr int kBillingGroupNormalPx = 12;
inline constexpr int kBillingGroupCaptionBoldPx = 11;
inline constexpr int kBillingGroupBoldPx2 = 13;

/// Build figures.
inline constexpr int kBuildFiguresScopeBoldPx = 14;
inline constexpr int kBuildFiguresFreshNormalPx = 12;

/// Show detail.
inline constexpr int kShowDetailBoldPx = 16;
inline constexpr int kShowDetailNormalPx = 13;
inline constexpr int kShowDetailBodyNormalPx = 13;

/// Operations screen.
inline constexpr int kOperationsScreenExtraBoldPx = 13;
inline constexpr int kOperationsScreenNormalPx = 12;
inline constexpr int kOperationsScreenBoldPx = 14;
inline constexpr int kOperationsScreenNormalPx2 = 13;
inline constexpr int kOperationsScreenBoldPx2 = 12;

/// Build board.
inline constexpr int kBuildBoardExtraBoldPx = 14;
inline constexpr int kBuildBoardNormalPx = 13;

/// Build pagination.
inline constexpr int kBuildPaginationNormalPx = 13;

/// Build month nav.
inline constexpr int kBuildMonthNavNameExtraBoldPx = 16;

/// Calendar card.
inline constexpr int kCalendarCardExtraBoldPx = 12;
inline constexpr int kCalendarCardBoldPx = 12;
inline constexpr int kCalendarCardNormalPx = 11;

/// Day cell.
inline constexpr int kDayCellHeadingBoldPx = 14;
inline constexpr int kDayCellEmptyNormalPx = 11;

/// Build calendar.
inline constexpr int kBuildCalendarNormalPx = 12;
inline constexpr int kBuildCalendarNameBoldPx = 13;

/// Build schedule.
inline constexpr int kBuildScheduleNormalPx = 12;
inline constexpr int kBuildScheduleEmptyNormalPx = 14;

/// Progress height.
inline constexpr int kProgressHeightBoldPx = 12;

/// Paint section.
inline constexpr int kPaintSectionHeadingBoldPx = 12;

/// Ops case table delegate.
inline constexpr int kOpsCaseTableDelegateNumberBoldPx = 14;
inline constexpr int kOpsCaseTableDelegateDemandDemiBoldPx = 14;
inline constexpr int kOpsCaseTableDelegateDueBoldPx = 14;
inline constexpr int kOpsCaseTableDelegateTextBoldPx = 12;

/// Content height.
inline constexpr int kContentHeightDemandDemiBoldPx = 14;
inline constexpr int kContentHeightNumberBoldPx = 14;

/// Ops palette.
inline constexpr int kOpsPaletteKCaseTagBoldPx = 12;
inline constexpr int kOpsPaletteKFlowCountBoldPx = 11;

/// Comment bubble.
inline constexpr int kCommentBubbleDemiBoldPx = 13;
inline constexpr int kCommentBubbleNormalPx = 11;
inline constexpr int kCommentBubbleBodyNormalPx = 14;

/// Header.
inline constexpr int kHeaderTitleBoldPx = 20;
inline constexpr int kHeaderLineNormalPx = 13;

/// Ticket detail screen.
inline constexpr int kTicketDetailScreenBodyNormalPx = 14;

/// Ticket row.
inline constexpr int kTicketRowCodeBoldPx = 14;
inline constexpr int kTicketRowTitleDemiBoldPx = 14;
inline constexpr int kTicketRowLineNormalPx = 12;
inline constexpr int kTicketRowPersonNormalPx = 12;

/// Tickets screen.
inline constexpr int kTicketsScreenEmptyTextNormalPx = 14;

/// Render kpis.
inline constexpr int kRenderKpisFigureBlackPx = 24;
inline constexpr int kRenderKpisNormalPx = 13;

/// Case table: a case's status, its date and a plain cell.
inline constexpr int kCaseStatusPx = 12;
inline constexpr int kCaseDatePx = 11;
inline constexpr int kCasePlainPx = 14;

} // namespace operations_type
