#pragma once

#include <QString>

class KMonthlyReportState;
class KMrGridLayout;
class QWidget;

/// The monthly report's side panels, alerts and notes, built from the state's page. Every text
/// is the page's label or the server's figure; a block or list that is missing shows empty.
namespace mr {

/// The side panel of the page's block `kind` ("in" money coming in, "out" going out,
/// "mr-panel-<kind>"): the month's donut ("mr-donut-<kind>") with its caption in the middle,
/// the legend (one line per slice, "mr-legend-<kind>-<index>", opening the slice's link), and
/// the largest items as a table ("mr-top-<kind>", or the label `empty`). On windows wider
/// than 1100 the donut and legend stand in a 190-pixel column at the left of the list, else
/// above it. The header carries the block's total and its see-all link.
[[nodiscard]] QWidget *sidePanel(KMonthlyReportState &state, const QString &kind, int windowWidth);
/// The alerts ("mr-panel-alerts"): one box per list that has entries (overdue red, due soon
/// amber, low margin blue; "mr-alert-<list>"), as many per row as 222 pixels fit into the
/// panel's width (at most the boxes, at least one), 12 apart; no box: the label `alert_none`.
[[nodiscard]] QWidget *alertsPanel(KMonthlyReportState &state);
/// The month's notes ("mr-panel-notes"): the text "mr-f-notes" (6 to 12 lines), read-only
/// unless the user may edit; an editor saves it with "mr-notes", confirmed month or not.
[[nodiscard]] QWidget *notesPanel(KMonthlyReportState &state);
/// The number of alert boxes per row at `width` for `boxes` boxes.
[[nodiscard]] int alertColumns(int boxes, int width);

} // namespace mr
