#pragma once

#include <QtGlobal>

// Font sizes of the tasks area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace tasks_type {

/// Pick person.
inline constexpr int kPickPersonPx = 28;

/// Tasks kpi cell.
inline constexpr qreal kTasksKpiCellLabelPx = 12.5;
inline constexpr qreal kTasksKpiCellPx = 20;

/// Projects screen.
inline constexpr qreal kProjectsScreenBoldPx = 13.5;
inline constexpr int kProjectsScreenDemiBoldPx = 15;
inline constexpr int kProjectsScreenNormalPx = 13;
inline constexpr int kProjectsScreenNormalPx2 = 12;
inline constexpr int kProjectsScreenWhereNormalPx = 13;
inline constexpr int kProjectsScreenBoldPx2 = 13;

/// Caption label.
inline constexpr int kCaptionLabelDemiBoldPx = 13;

/// Hint.
inline constexpr int kHintNormalPx = 12;

/// Fact.
inline constexpr int kFactNormalPx = 12;
inline constexpr int kFactBoldPx = 14;

/// Hero.
inline constexpr qreal kHeroBottomDemiBoldPx = 12.5;
inline constexpr qreal kHeroBottomNormalPx = 12.5;

/// Person chip.
inline constexpr int kPersonChipBoldPx = 13;
inline constexpr qreal kPersonChipNormalPx = 11.5;

/// People.
inline constexpr int kPeopleNormalPx = 14;
inline constexpr qreal kPeopleDemiBoldPx = 12.5;

/// Description.
inline constexpr qreal kDescriptionShownNormalPx = 13.5;
inline constexpr int kDescriptionShownNormalPx2 = 14;
inline constexpr int kDescriptionBoldPx = 15;

/// Comment bubble.
inline constexpr int kCommentBubbleBoldPx = 13;
inline constexpr qreal kCommentBubbleNormalPx = 11.5;
inline constexpr qreal kCommentBubbleNormalPx2 = 13.5;
inline constexpr int kCommentBubbleClipNormalPx = 12;

/// Comments panel.
inline constexpr int kCommentsPanelNormalPx = 14;
inline constexpr qreal kCommentsPanelDemiBoldPx = 13.5;
inline constexpr int kCommentsPanelNormalPx2 = 12;
inline constexpr qreal kCommentsPanelNormalPx3 = 13.5;
inline constexpr int kCommentsPanelBoldPx = 13;

/// Viewers.
inline constexpr int kViewersBoldPx = 13;
inline constexpr qreal kViewersNormalPx = 11.5;

/// History.
inline constexpr qreal kHistoryNormalPx = 13.5;
inline constexpr int kHistoryBoldPx = 13;
inline constexpr qreal kHistoryNormalPx2 = 11.5;

/// Next.
inline constexpr qreal kNextChildNormalPx = 13.5;

/// Ask minutes.
inline constexpr int kAskMinutesBoldPx = 17;
inline constexpr qreal kAskMinutesNormalPx = 13.5;
inline constexpr qreal kAskMinutesBoldPx2 = 13.5;
inline constexpr int kAskMinutesNormalPx2 = 13;
inline constexpr int kAskMinutesNormalPx3 = 12;

/// Tasks palette.
inline constexpr qreal kTasksPaletteKPillBoldPx = 12.5;

/// Pill.
inline constexpr qreal kPillBoldPx = 11.5;

/// Tasks rows card.
inline constexpr qreal kTasksRowsCardStatusWBoldPx = 11.5;
inline constexpr int kTasksRowsCardTitleBoldPx = 15;
inline constexpr int kTasksRowsCardDemiBoldPx = 12;
inline constexpr int kTasksRowsCardBoldPx = 13;
inline constexpr qreal kTasksRowsCardDemiBoldPx2 = 12.5;

/// Table row.
inline constexpr qreal kTableRowBoldPx = 13.5;
inline constexpr qreal kTableRowDemiBoldPx = 11.5;

/// Paint row.
inline constexpr qreal kPaintRowBoldPx = 11.5;

/// Header.
inline constexpr int kHeaderTitleBoldPx = 18;

/// Period row.
inline constexpr int kPeriodRowDemiBoldPx = 13;

/// Search row.
inline constexpr int kSearchRowTotalBoldPx = 15;
inline constexpr int kSearchRowNormalPx = 12;

/// Tasks screen.
inline constexpr int kTasksScreenEmptyNormalPx = 14;

/// Style sheets: the font sizes they set, by the widget they style.
inline constexpr int kCreateChipCssPx = 14;
inline constexpr int kCreateFieldButtonCssPx = 14;
inline constexpr int kCreateSubmitCssPx = 14;
inline constexpr int kHistoryDotCssPx = 9;
inline constexpr int kTasksFilterButtonCssPx = 14;
inline constexpr int kTasksNewButtonCssPx = 14;
inline constexpr int kTasksLoadMoreCssPx = 14;

/// Rows: the small texts (status, meta), the excerpt, the person and the due date.
inline constexpr int kTasksRowSmallPx = 12;
inline constexpr qreal kTasksRowTextPx = 12.5;

} // namespace tasks_type
