#pragma once

#include <QtGlobal>

// Font sizes of the attendance area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace attendance_type {

/// Hub button.
inline constexpr int kHubButtonPx = 13;

/// Att bar title.
inline constexpr int kAttBarTitlePx = 18;

/// Hero.
inline constexpr int kHeroNormalPx = 13;

/// Main panel.
inline constexpr int kMainPanelEyebrowBoldPx = 11;
inline constexpr int kMainPanelBoldPx = 18;
inline constexpr int kMainPanelNormalPx = 13;
inline constexpr int kMainPanelBoldPx2 = 11;
inline constexpr int kMainPanelBoldPx3 = 20;
inline constexpr int kMainPanelNormalPx2 = 12;

/// Tiles.
inline constexpr int kTilesBoldPx = 12;
inline constexpr int kTilesBoldPx2 = 24;
inline constexpr int kTilesNormalPx = 11;

/// Side.
inline constexpr int kSideBoldPx = 15;
inline constexpr int kSideNormalPx = 12;
inline constexpr int kSideNormalPx2 = 13;
inline constexpr int kSideBoldPx2 = 13;
inline constexpr int kSideBoldPx3 = 22;

/// Schedule panel.
inline constexpr int kSchedulePanelBoldPx = 16;
inline constexpr int kSchedulePanelNormalPx = 12;
inline constexpr int kSchedulePanelEmptyNormalPx = 13;
inline constexpr int kSchedulePanelBoldPx2 = 13;
inline constexpr int kSchedulePanelNormalPx2 = 11;
inline constexpr int kSchedulePanelBoldPx3 = 11;
inline constexpr int kSchedulePanelNormalPx3 = 13;
inline constexpr int kSchedulePanelCellsNormalPx = 13;
inline constexpr int kSchedulePanelMetaNormalPx = 12;

/// Recent panel.
inline constexpr int kRecentPanelBoldPx = 15;
inline constexpr int kRecentPanelNormalPx = 12;
inline constexpr int kRecentPanelBoldPx2 = 13;
inline constexpr int kRecentPanelNormalPx2 = 11;
inline constexpr int kRecentPanelDemiBoldPx = 13;
inline constexpr int kRecentPanelBoldPx3 = 11;

/// Ap tile.
inline constexpr int kApTileNormalPx = 11;
inline constexpr int kApTileBoldPx = 14;

/// Ap heading.
inline constexpr int kApHeadingRowBoldPx = 16;

/// Hero card.
inline constexpr int kHeroCardBoldPx = 22;
inline constexpr int kHeroCardNormalPx = 13;
inline constexpr int kHeroCardNormalPx2 = 11;
inline constexpr int kHeroCardBoldPx2 = 18;

/// Identity card.
inline constexpr int kIdentityCardBoldPx = 18;
inline constexpr int kIdentityCardNormalPx = 11;
inline constexpr int kIdentityCardBoldPx2 = 14;

/// Qr card.
inline constexpr int kQrCardBoldPx = 18;
inline constexpr int kQrCardBoldPx2 = 14;
inline constexpr int kQrCardNormalPx = 12;

/// Table.
inline constexpr int kTableNormalPx = 13;

/// Tab card.
inline constexpr int kTabCardNormalPx = 12;
inline constexpr int kTabCardBoldPx = 14;

/// Detail view.
inline constexpr int kDetailViewHeadingBoldPx = 18;

/// Day row.
inline constexpr int kDayRowBlackPx = 20;
inline constexpr int kDayRowWeekdayNameMediumPx = 11;
inline constexpr int kDayRowDemiBoldPx = 13;
inline constexpr int kDayRowLabelBoldPx = 14;
inline constexpr int kDayRowNormalPx = 12;

/// Header.
inline constexpr int kHeaderNormalPx = 11;
inline constexpr int kHeaderStatusBoldPx = 13;
inline constexpr int kHeaderLineNormalPx = 13;

/// Alert card.
inline constexpr int kAlertCardBoldPx = 14;
inline constexpr int kAlertCardNormalPx = 13;

/// Requests card.
inline constexpr int kRequestsCardHeadRowBoldPx = 14;
inline constexpr int kRequestsCardDashNormalPx = 13;

/// Request row.
inline constexpr int kRequestRowNormalPx = 13;

/// Profile card.
inline constexpr int kProfileCardBoldPx = 18;
inline constexpr int kProfileCardNormalPx = 12;

/// Schedule card.
inline constexpr int kScheduleCardBlackPx = 22;
inline constexpr int kScheduleCardNormalPx = 13;
inline constexpr int kScheduleCardBoldPx = 13;
inline constexpr int kScheduleCardNormalPx2 = 12;

/// Kpi grid.
inline constexpr int kKpiGridNormalPx = 12;
inline constexpr int kKpiGridBlackPx = 18;

/// Punch panel.
inline constexpr int kPunchPanelBoldPx = 16;
inline constexpr int kPunchPanelNormalPx = 12;

/// Gate banner.
inline constexpr int kGateBannerMessageDemiBoldPx = 13;

/// Action tile.
inline constexpr int kActionTileBlackPx = 17;
inline constexpr int kActionTileNormalPx = 12;

/// Shortcuts.
inline constexpr int kShortcutsTitleBoldPx = 13;
inline constexpr int kShortcutsNormalPx = 11;

/// Att month bar.
inline constexpr int kAttMonthBarLabelBoldPx = 15;

/// Block card.
inline constexpr int kBlockCardMinutesBoldPx = 22;

/// Sum tile.
inline constexpr int kSumTileNormalPx = 12;
inline constexpr int kSumTileFigureBoldPx = 20;

/// My month.
inline constexpr int kMyMonthShownDemiBoldPx = 14;
inline constexpr int kMyMonthDemiBoldPx = 14;
inline constexpr int kMyMonthNameNormalPx = 13;
inline constexpr int kMyMonthTimeDemiBoldPx = 13;

/// Team.
inline constexpr int kTeamDemiBoldPx = 14;
inline constexpr int kTeamTimeLabelNormalPx = 13;

/// Production.
inline constexpr int kProductionNameDemiBoldPx = 14;

/// Tr figure.
inline constexpr int kTrFigureNormalPx = 11;
inline constexpr int kTrFigureBoldPx = 15;

/// Body.
inline constexpr int kBodyEmptyNormalPx = 14;

/// Day card.
inline constexpr int kDayCardBoldPx = 15;
inline constexpr int kDayCardNormalPx = 12;
inline constexpr int kDayCardTextBoldPx = 13;

/// Style sheets: the font sizes they set, by the widget they style.
inline constexpr int kJustifyDayToolButtonCssPx = 18;

} // namespace attendance_type
