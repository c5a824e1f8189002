#pragma once

#include <QtGlobal>

// Font sizes of the home area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace home_type {

/// Chip part.
inline constexpr qreal kChipPartPx = 11;

/// Notif layout row.
inline constexpr qreal kNotifLayoutRowPx = 12;
inline constexpr qreal kNotifLayoutRowDemiBoldPx = 16;
inline constexpr int kNotifLayoutRowTitleBoldPx = 14;
inline constexpr qreal kNotifLayoutRowTextNormalPx = 12.5;

/// Panel head.
inline constexpr int kPanelHeadKickBoldPx = 11;
inline constexpr int kPanelHeadHeadingBoldPx = 16;

/// Arrow link.
inline constexpr int kArrowLinkTapDemiBoldPx = 13;

/// Hero.
inline constexpr int kHeroGreetingBoldPx = 20;
inline constexpr qreal kHeroDemiBoldPx = 12.5;
inline constexpr qreal kHeroSublineNormalPx = 12.5;

/// Needs.
inline constexpr int kNeedsDemiBoldPx = 13;
inline constexpr int kNeedsNormalPx = 13;

/// Box.
inline constexpr int kBoxBoldPx = 14;
inline constexpr int kBoxEmptyNormalPx = 13;
inline constexpr int kBoxMoreBoldPx = 13;

/// Work row.
inline constexpr int kWorkRowDemiBoldPx = 13;
inline constexpr qreal kWorkRowNormalPx = 11.5;
inline constexpr int kWorkRowCountBoldPx = 14;

/// Dept.
inline constexpr int kDeptHintNormalPx = 12;
inline constexpr int kDeptNormalPx = 13;

/// Dept card.
inline constexpr int kDeptCardBoldPx = 14;
inline constexpr qreal kDeptCardNormalPx = 11.5;
inline constexpr int kDeptCardBoldPx2 = 26;
inline constexpr int kDeptCardNormalPx2 = 11;
inline constexpr int kDeptCardBoldPx3 = 11;
inline constexpr int kDeptCardBoldPx4 = 12;
inline constexpr int kDeptCardSumBoldPx = 13;
inline constexpr qreal kDeptCardClearDemiBoldPx = 12.5;
inline constexpr qreal kDeptCardBoldPx5 = 12.5;

/// Company.
inline constexpr int kCompanyDemiBoldPx = 13;
inline constexpr int kCompanyNormalPx = 13;

/// Notices.
inline constexpr int kNoticesNormalPx = 13;

/// Card head.
inline constexpr int kCardHeadBoldPx = 15;

/// Link.
inline constexpr int kLinkTapDemiBoldPx = 13;

/// Clock banner.
inline constexpr int kClockBannerBoldPx = 15;
inline constexpr qreal kClockBannerNormalPx = 12.5;

/// Todo row.
inline constexpr qreal kTodoRowDemiBoldPx = 13.5;
inline constexpr int kTodoRowNormalPx = 12;
inline constexpr int kTodoRowBoldPx = 14;

/// Approvals card.
inline constexpr int kApprovalsCardTitleBoldPx = 15;
inline constexpr int kApprovalsCardNormalPx = 12;

/// Hero card.
inline constexpr int kHeroCardInitialsViewBoldPx = 17;
inline constexpr qreal kHeroCardDemiBoldPx = 11.5;
inline constexpr int kHeroCardBoldPx = 18;
inline constexpr int kHeroCardLineViewNormalPx = 12;
inline constexpr qreal kHeroCardNormalPx = 12.5;
inline constexpr int kHeroCardDemiBoldPx2 = 12;

/// Attention head.
inline constexpr qreal kAttentionHeadBoldPx = 11.5;
inline constexpr int kAttentionHeadBoldPx2 = 17;

/// Attention column.
inline constexpr int kAttentionColumnLabelNormalPx = 13;
inline constexpr int kAttentionColumnMoreBoldPx = 13;

/// Today card.
inline constexpr int kTodayCardChipBoldPx = 12;
inline constexpr int kTodayCardNormalPx = 13;

/// Notifications card.
inline constexpr int kNotificationsCardNormalPx = 13;

/// Build frame.
inline constexpr int kBuildFrameEmptyTextNormalPx = 13;

} // namespace home_type
