#pragma once

#include <QtGlobal>

// Font sizes of the wall displays in logical pixels, named by the text they set and grouped
// by the display and the part where it is drawn.
namespace tv_hosts_type {

/// A size that a tighter arrangement takes smaller: `wide` when there is room, `compact`
/// otherwise (which arrangement is tighter is said at each size).
struct CompactPx {
    int wide;
    int compact;
    [[nodiscard]] constexpr int pick(bool isCompact) const { return isCompact ? compact : wide; }
};

// ---- the flow display

/// The header: the kicker over the title, the title's range (it follows the window's width),
/// the subtitle, the live mark, the clock (compact on two rows) and its date line, the back
/// button and the language chips.
inline constexpr int kFlowKickerPx = 11;
inline constexpr qreal kFlowTitleMinPx = 21.6;
inline constexpr int kFlowTitleMaxPx = 32;
inline constexpr int kFlowSubtitlePx = 12;
inline constexpr int kFlowLivePx = 12;
inline constexpr CompactPx kFlowClockPx{.wide = 24, .compact = 20};
inline constexpr int kFlowDatePx = 11;
inline constexpr int kFlowBackPx = 13;
inline constexpr int kFlowLangPx = 11;

/// A key-figure tile: its label, value and the note under it.
inline constexpr int kFlowKpiLabelPx = 11;
inline constexpr int kFlowKpiValuePx = 24;
inline constexpr int kFlowKpiNotePx = 10;

/// A panel: the title in its bar, the badge at the bar's right end, the empty line.
inline constexpr int kFlowPanelTitlePx = 14;
inline constexpr int kFlowPanelBadgePx = 11;
inline constexpr int kFlowEmptyPx = 13;

/// A record in a side bar, a table row or a card: its code, title, note, value with its unit
/// and status chip; a side bar's position and value, and its title when the bar is short.
inline constexpr int kFlowRecordCodePx = 12;
inline constexpr int kFlowRecordTitlePx = 13;
inline constexpr int kFlowRecordMetaPx = 11;
inline constexpr int kFlowRecordValuePx = 13;
inline constexpr int kFlowRecordUnitPx = 11;
inline constexpr int kFlowStatusPx = 11;
inline constexpr int kFlowBarPositionPx = 13;
inline constexpr int kFlowBarValuePx = 13;
inline constexpr int kFlowShortBarTitlePx = 12;

/// A card's big value: on a portfolio card and on a route card.
inline constexpr int kFlowPortfolioValuePx = 20;
inline constexpr int kFlowRouteValuePx = 18;

/// A task lane: its title and count, the dash of an empty lane; a task card's code and status
/// (its title, note and value are a record's).
inline constexpr int kFlowLaneTitlePx = 14;
inline constexpr int kFlowLaneCountPx = 12;
inline constexpr int kFlowLaneEmptyPx = 18;
inline constexpr int kFlowTaskCodePx = 11;
inline constexpr int kFlowTaskStatusPx = 10;

/// The gauge: the figure's range (it follows the ring's size) and the label under it; a
/// legend cell's label and value.
inline constexpr int kFlowGaugeFigureMinPx = 16;
inline constexpr int kFlowGaugeFigureMaxPx = 36;
inline constexpr int kFlowGaugeLabelPx = 11;
inline constexpr int kFlowLegendLabelPx = 11;
inline constexpr int kFlowLegendValuePx = 15;

/// The pipeline's stages: a node's position, label and figure; a step's; a route stop's label
/// and figure; a funnel arrow's.
inline constexpr int kFlowNodePositionPx = 12;
inline constexpr int kFlowNodeLabelPx = 11;
inline constexpr int kFlowNodeFigurePx = 20;
inline constexpr int kFlowStepPositionPx = 11;
inline constexpr int kFlowStepLabelPx = 12;
inline constexpr int kFlowStepFigurePx = 22;
inline constexpr int kFlowStopLabelPx = 11;
inline constexpr int kFlowStopFigurePx = 18;
inline constexpr int kFlowFunnelLabelPx = 12;
inline constexpr int kFlowFunnelFigurePx = 24;

/// The footer's privacy and status lines.
inline constexpr int kFlowFooterPx = 12;

// ---- the factory board (compact on a small window)

/// The hero: the title, the clock and its zone under it, the language switch.
inline constexpr int kFactoryTitlePx = 21;
inline constexpr int kFactoryClockPx = 22;
inline constexpr int kFactoryClockZonePx = 10;
inline constexpr int kFactoryLangPx = 12;

/// A notice line.
inline constexpr int kFactoryNoticePx = 13;

/// A key-figure tile: its label and value.
inline constexpr CompactPx kFactoryKpiLabelPx{.wide = 12, .compact = 11};
inline constexpr int kFactoryKpiValuePx = 25;

/// The toolbar: the stage picker and the search field, the legend.
inline constexpr int kFactoryToolbarFieldPx = 13;
inline constexpr int kFactoryLegendPx = 11;

/// The grid's empty line.
inline constexpr int kFactoryEmptyPx = 18;

/// A card: the code, status badge and due date of its head; the title line; the hours'
/// labels and figures; the pieces and the missing mark; the line of a card without a plan;
/// the stage chips; the focus box's head and people.
inline constexpr CompactPx kFactoryCardCodePx{.wide = 19, .compact = 17};
inline constexpr int kFactoryCardBadgePx = 11;
inline constexpr int kFactoryCardDuePx = 12;
inline constexpr CompactPx kFactoryCardTitlePx{.wide = 13, .compact = 12};
inline constexpr CompactPx kFactoryHoursLabelPx{.wide = 10, .compact = 9};
inline constexpr CompactPx kFactoryHoursPx{.wide = 23, .compact = 20};
inline constexpr int kFactoryPiecesPx = 11;
inline constexpr int kFactoryMissingPx = 11;
inline constexpr int kFactoryNoPlanPx = 12;
inline constexpr CompactPx kFactoryChipPx{.wide = 10, .compact = 9};
inline constexpr CompactPx kFactoryFocusHeadPx{.wide = 13, .compact = 11};
inline constexpr CompactPx kFactoryFocusPeoplePx{.wide = 12, .compact = 10};

/// The pager: the state and updated lines, the page line between the buttons.
inline constexpr int kFactoryPagerPx = 12;
inline constexpr int kFactoryPageLinePx = 12;

/// The footer: the live word and the method note.
inline constexpr int kFactoryLivePx = 12;
inline constexpr int kFactoryMethodPx = 10;

// ---- the workload displays (compact on a small window; the chart's sizes are compact on the
// production display)

/// An hour figure's " h", at half the figure's size but never under this.
inline constexpr int kWlHoursUnitMinPx = 9;

/// The header: the title, the clock and its date line, the language switch.
inline constexpr int kWlTitlePx = 22;
inline constexpr int kWlClockPx = 22;
inline constexpr int kWlDatePx = 11;
inline constexpr int kWlLangPx = 12;

/// The sidebar: the scope word over the tabs, a tab's name, hours and item count, the
/// rotation's status line (also under the content in the narrow layout).
inline constexpr int kWlScopePx = 10;
inline constexpr int kWlTabNamePx = 13;
inline constexpr CompactPx kWlTabHoursPx{.wide = 20, .compact = 17};
inline constexpr int kWlTabCountPx = 10;
inline constexpr int kWlStatusPx = 11;

/// The content's header: the small labels, the backlog's hours (the count at 0.8 of them), the
/// group's name.
inline constexpr int kWlHeaderLabelPx = 10;
inline constexpr CompactPx kWlBacklogPx{.wide = 33, .compact = 27};
inline constexpr CompactPx kWlGroupPx{.wide = 28, .compact = 24};

/// A period card: its title, a line's label, the total and the worked and remaining figures,
/// the range, pending and missing lines under them.
inline constexpr CompactPx kWlPeriodTitlePx{.wide = 13, .compact = 12};
inline constexpr CompactPx kWlPeriodLabelPx{.wide = 11, .compact = 10};
inline constexpr CompactPx kWlPeriodTotalPx{.wide = 28, .compact = 25};
inline constexpr CompactPx kWlPeriodFigurePx{.wide = 22, .compact = 19};
inline constexpr int kWlPeriodNotePx = 10;

/// A panel: its title, the pill at its right, the page line by the page buttons.
inline constexpr CompactPx kWlPanelTitlePx{.wide = 14, .compact = 13};
inline constexpr int kWlPillPx = 11;
inline constexpr int kWlPagePx = 11;

/// The order list: the column heads, the empty line, an order's code, due date and hours.
inline constexpr int kWlOrderHeadPx = 10;
inline constexpr int kWlOrdersEmptyPx = 12;
inline constexpr int kWlOrderCodePx = 12;
inline constexpr int kWlOrderDuePx = 11;
inline constexpr int kWlOrderHoursPx = 13;

/// The comparison: a group's name, total, pending count, and worked and remaining hours.
inline constexpr int kWlCompareNamePx = 13;
inline constexpr int kWlCompareTotalPx = 22;
inline constexpr int kWlCompareCountPx = 10;
inline constexpr int kWlCompareSplitPx = 12;

/// The daily chart: the range in its title bar, the legend, a day's total, weekday and date.
inline constexpr int kWlChartRangePx = 11;
inline constexpr CompactPx kWlLegendPx{.wide = 10, .compact = 9};
inline constexpr CompactPx kWlDayTotalPx{.wide = 12, .compact = 11};
inline constexpr CompactPx kWlWeekdayPx{.wide = 10, .compact = 9};
inline constexpr CompactPx kWlDayDatePx{.wide = 10, .compact = 8};

/// The quality boxes: the coverage figure, a box's label, its hours or count figure with the
/// items word after the count, the lines and the note under the figures.
inline constexpr CompactPx kWlCoveragePx{.wide = 26, .compact = 22};
inline constexpr int kWlQualityLabelPx = 11;
inline constexpr int kWlQualityFigurePx = 22;
inline constexpr int kWlQualityItemsPx = 12;
inline constexpr int kWlQualityLinePx = 10;

/// The footer: the live word, the updated line and the method note.
inline constexpr int kWlLivePx = 12;
inline constexpr int kWlUpdatedPx = 11;
inline constexpr int kWlMethodPx = 10;

} // namespace tv_hosts_type
