#pragma once

#include <QtGlobal>

// Font sizes of the automation board area in logical pixels (points where a
// name ends in Pt), named by the text they set and grouped by where it is drawn.
namespace automation_board_type {

/// Dx day painter.
inline constexpr int kDxDayPainterPx = 10;

/// Automation board palette.
inline constexpr qreal kPaletteDxChipPx = 10.5;

/// Accounts panel: a card's name, its meters' labels and values, its meta line and its lines.
inline constexpr int kAccountNamePx = 15;
inline constexpr int kAccountLabelPx = 11;
inline constexpr qreal kAccountValuePx = 12.5;
inline constexpr qreal kAccountMetaPx = 10.5;
inline constexpr int kAccountLinePx = 11;

/// Scheduled jobs: a text button.
inline constexpr int kTextButtonPx = 12;

/// Details: an account's title.
inline constexpr int kAccountDetailTitlePx = 13;

/// Drawer: fixed-width texts, the title and its small part, the sub-line, a list's labels and
/// texts, a task's pool and its log's title.
inline constexpr qreal kDrawerMonoPx = 11.5;
inline constexpr int kDrawerTitlePx = 17;
inline constexpr int kDrawerTitleSmallPx = 13;
inline constexpr qreal kDrawerSubPx = 12.5;
inline constexpr int kDrawerListLabelPx = 13;
inline constexpr int kDrawerListTextPx = 13;
inline constexpr int kTaskPoolPx = 13;
inline constexpr int kTaskLogTitlePx = 13;

/// Engines panel: an engine's label, sub-line and figures, a model's name, provider, calls and
/// latency, the column heads.
inline constexpr int kEngineLabelPx = 13;
inline constexpr int kEngineSubPx = 11;
inline constexpr int kEngineMonoPx = 11;
inline constexpr qreal kModelNamePx = 12.5;
inline constexpr qreal kModelProviderPx = 10.5;
inline constexpr qreal kModelCallsPx = 11.5;
inline constexpr qreal kModelLatencyPx = 11.5;
inline constexpr qreal kEnginesHeadPx = 10.5;

/// Flow panel: the legend, a node's name, sub-line and count, the column heads and the day's title.
inline constexpr int kFlowLegendPx = 11;
inline constexpr qreal kFlowNodeNamePx = 12.5;
inline constexpr qreal kFlowNodeSubPx = 10.5;
inline constexpr int kFlowNodeCountPx = 15;
inline constexpr int kFlowColumnHeadPx = 11;
inline constexpr qreal kFlowDayTitlePx = 10.5;

/// Machines panel: a machine's name and caption, a meter's label and value, its lines.
inline constexpr qreal kMachineNamePx = 13.5;
inline constexpr int kMachineCaptionPx = 11;
inline constexpr int kMachineMeterLabelPx = 11;
inline constexpr int kMachineMeterValuePx = 11;
inline constexpr int kMachineLinePx = 11;

/// Now panel: a card's title, chips, a row's time, a card's time, progress, a row, a queue position
/// and the queue's title.
inline constexpr int kNowTitlePx = 13;
inline constexpr qreal kNowChipPx = 10.5;
inline constexpr int kNowRowTimePx = 11;
inline constexpr qreal kNowTimePx = 10.5;
inline constexpr qreal kNowProgressPx = 11.5;
inline constexpr qreal kNowRowPx = 12.5;
inline constexpr qreal kNowPositionPx = 11.5;
inline constexpr qreal kNowQueueTitlePx = 11.5;

/// Panels: a small heading, an empty panel's text, a panel's title, sub-line and hint.
inline constexpr qreal kHeadingPx = 10.5;
inline constexpr qreal kEmptyPx = 12.5;
inline constexpr qreal kPanelTitlePx = 11.5;
inline constexpr qreal kPanelSubPx = 11.5;
inline constexpr qreal kPanelHintPx = 11.5;

/// Resolver panel: the routing line.
inline constexpr qreal kResolverRoutingPx = 11.5;

/// Screen: the top bar's date, the forbidden page's title and text, the first load's and the
/// offline line, the subtitle, the read-only mark and the footer.
inline constexpr int kTopDatePx = 11;
inline constexpr int kForbiddenTitlePx = 19;
inline constexpr int kForbiddenTextPx = 14;
inline constexpr int kLoadingPx = 13;
inline constexpr int kOfflinePx = 14;
inline constexpr int kSubtitlePx = 12;
inline constexpr int kReadOnlyPx = 12;
inline constexpr int kFooterPx = 11;

} // namespace automation_board_type
