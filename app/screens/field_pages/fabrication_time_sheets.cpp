// The drill-down sheets of the fabrication time page: one step, one group, the bottleneck, the
// accumulated delay, the delayed steps, the on-time share and the total time by group.
#include "core/json_read.h"
#include "screens/field_pages/fabrication_time_charts.h"
#include "screens/field_pages/fabrication_time_screen.h"
#include "screens/field_pages/field_pages.h"
#include "screens/field_pages/field_pages_type.h"

#include "core/detach.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kpi.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QFrame>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace area::field_pages {

namespace ft_sheet {

using namespace ft_tone;

// Takes the rows by value, so the caller's list keeps its order and the sorted copy is returned.
// The sort is stable: rows with equal keys stay in the order the page gave them. Sorting a 5, b 9,
// c 5 in decreasing order gives b, a, c.
QList<FtRow> sortedBy(QList<FtRow> rows, double FtRow::*key, bool decreasing)
{
    // Both directions compare strictly, so equal rows answer false either way. Negating one
    // comparison to get the other would break the ordering rule std::stable_sort relies on.
    std::stable_sort(rows.begin(), rows.end(), [key, decreasing](const FtRow &a, const FtRow &b) {
        return decreasing ? a.*key > b.*key : a.*key < b.*key;
    });
    return rows;
}

/// A small stat tile (a stacked `KKpiTile`): the caption in capitals over the value (in its
/// tone, else dark grey), each whole on its line, the tile as wide as the wider of them.
KKpiStack miniStack(const QString &caption, const QString &value, std::optional<QColor> tone)
{
    QFont head = KKitStyle::font(field_pages_type::kMiniCaptionPx, QFont::Bold);
    // The spacing has to be set before the caption is measured below, or the tile would come out
    // too narrow for its spaced capitals.
    head.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    const QFont figure = KKitStyle::font(field_pages_type::kMiniFigurePx, QFont::Bold);
    KKpiStack stack;
    stack.ground = KTone::kSlate50;
    stack.line = KRole::kBorder;
    stack.radius = 10;
    stack.pad = 12;
    stack.top = 10;
    // The capitals are what gets painted, so they are also what gets measured; the accessible name
    // further down keeps the caption as it was given.
    const QString shown = caption.toUpper();
    // Each line as a label measures it: the text's bounding box on one line (an empty one is
    // a line of the font high).
    const auto boxOf = [](const QFont &font, const QString &text) {
        const QFontMetrics metrics(font);
        return text.isEmpty()
                   ? QSize(0, metrics.height())
                   : metrics.boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, text).size();
    };
    const QSize headBox = boxOf(head, shown);
    const QSize figureBox = boxOf(figure, value);
    KKpiLine top{shown, head, kMuted, headBox.height(), 4, true};
    KKpiLine bottom{value, figure, tone.value_or(KTone::kSlate700), figureBox.height(), 0, true};
    stack.lines = {top, bottom};
    // Width is the wider line plus 24, which is the padding of 12 on both sides, but at least 118.
    // Lines of 60 and 80 give 104 and so 118; a line of 110 gives 134. Height adds the top inset
    // of 10, the gap of 4 that the first line also carries, and 10 below. These literals must
    // change together with pad, top and the line gap.
    stack.size = {std::max(118, std::max(headBox.width(), figureBox.width()) + 24),
                  10 + headBox.height() + 4 + figureBox.height() + 10};
    stack.minimum = stack.size;
    stack.accessibleName = caption;
    return stack;
}

// Returns a tile without a parent; the layout it is added to gives it one. Name and description
// are split, the caption as the accessible name and the value as the description.
KKpiTile *miniStat(const QString &caption, const QString &value, std::optional<QColor> tone)
{
    auto *tile = new KKpiTile(miniStack(caption, value, tone));
    tile->setObjectName(QStringLiteral("ft-mini-stat"));
    tile->setAccessibleDescription(value);
    // The stack holds finished fonts and measured sizes, so a new text scale needs it built again
    // from the caption, value and tone. The callback keeps its own copies because the arguments
    // are references that end with this call.
    KKitStyle::followTextScale(
        tile, [tile, caption, value, tone] { tile->setStack(miniStack(caption, value, tone)); });
    return tile;
}

// One tile's content, in the order the brace lists of the sheets fill it. An empty tone leaves the
// figure in the default dark grey.
struct Mini {
    QString caption;
    QString value;
    std::optional<QColor> tone;
};

// Lays the tiles out in list order with gaps of 8, in a flow layout, so the number of tiles per
// line follows the sheet's width.
QWidget *miniStats(const QList<Mini> &tiles)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("ft-mini-stats"));
    auto *flow = new KFlowLayout(box, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const Mini &m : tiles)
        flow->addWidget(miniStat(m.caption, m.value, m.tone));
    return box;
}

// The muted line a sheet shows in place of a table when it has no rows to list.
QWidget *note(const QString &text)
{
    auto *label =
        new KKitLabel(text, field_pages_type::kFabricationTimeSheetsLabelPx, QFont::Normal, kMuted);
    label->setObjectName(QStringLiteral("ft-sheet-note"));
    return label;
}

// Puts the table in the scroller shared with the page's charts, under a name of its own for the
// sheets.
QWidget *tableIn(FtRankTable *table)
{
    return ftTableScroller(table, QStringLiteral("ft-sheet-table-scroll"));
}

// Stacks the parts from top to bottom and becomes their parent. A null part is skipped, so a
// caller can pass an optional one without checking it.
QWidget *column(std::initializer_list<QWidget *> parts)
{
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    for (QWidget *w : parts)
        if (w)
            col->addWidget(w);
    // The stretch takes up spare height, so short content stays at the top of a tall sheet instead
    // of being spread over it.
    col->addStretch(1);
    return box;
}

// Looks a row up by any of its text fields. With duplicates the first in page order wins. The
// result is a copy, so it stays valid after the list is gone.
std::optional<FtRow> firstWith(const QList<FtRow> &rows, QString FtRow::*key, const QString &value)
{
    for (const FtRow &r : rows)
        if (r.*key == value)
            return r;
    return std::nullopt;
}

// Every sheet here ends in this call. It takes over `content`, which must not have a parent yet:
// the widget either ends up inside the sheet or is deleted. An empty subtitle leaves out its line,
// and a null `from` means there is no earlier sheet to replace.
void openSheetOver(QWidget *context, const QString &name, const QString &title,
                   const QString &subtitle, QWidget *content, QWidget *from)
{
    // The earlier sheet is closed first, so a drill-down replaces it instead of piling up on it.
    // This happens even if no host is found for the new one.
    if (from)
        KOverlayHost::close(from, std::nullopt);
    KOverlayHost *host = context ? KOverlayHost::of(context) : nullptr;
    if (!host) {
        // Nothing has adopted the content at this point, so it would leak if it were not deleted
        // here.
        delete content;
        return;
    }
    auto *sheet = new QWidget;
    sheet->setObjectName(name);
    auto *col = new QVBoxLayout(sheet);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *head = new QVBoxLayout;
    head->setContentsMargins(20, 4, 20, 12);
    head->setSpacing(2);
    auto *titleLabel = new KKitLabel(title, field_pages_type::kFabricationTimeSheetsTitleLabelPx,
                                     QFont::Bold, KTheme::kText);
    titleLabel->setObjectName(QStringLiteral("ft-sheet-title"));
    titleLabel->setWordWrap(true);
    head->addWidget(titleLabel);
    if (!subtitle.isEmpty()) {
        auto *sub = new KKitLabel(subtitle, field_pages_type::kFabricationTimeSheetsSubPx,
                                  QFont::Normal, kMuted);
        sub->setObjectName(QStringLiteral("ft-sheet-subtitle"));
        sub->setWordWrap(true);
        head->addWidget(sub);
    }
    col->addLayout(head);
    auto *line = new QFrame;
    line->setProperty("kRole", QStringLiteral("divider"));
    col->addWidget(line);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("ft-sheet-scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    ftPlainScroller(scroll);
    // Lets the holder follow the viewport's width, so the flow of tiles wraps again when the sheet
    // changes size.
    scroll->setWidgetResizable(true);
    auto *holder = new QWidget;
    auto *inner = new QVBoxLayout(holder);
    inner->setContentsMargins(16, 14, 16, 20);
    inner->addWidget(content);
    scroll->setWidget(holder);
    // Only the scroll area stretches, which keeps the title, subtitle and divider in place while
    // the content below them scrolls.
    col->addWidget(scroll, 1);
    KOverlayOptions options;
    options.dragHandle = true;
    // The opening height is also one of the snap heights, and the largest snap height equals the
    // maximum. Keep the three settings in step when changing one.
    options.heightFactor = 0.75;
    options.maxHeightFactor = 0.95;
    options.snapHeights = {0.4, 0.75, 0.95};
    options.objectName = name + QStringLiteral("-surface");
    // Nobody waits for the sheet's result, so the task is detached and this function returns while
    // the sheet is still open.
    kDetach(host->showSheet(sheet, std::move(options)), QStringLiteral("fabrication time sheet"));
}

QColor onTimeTone(double pct)
{
    return ftOnTimeTone(pct);
}

// Builds the view of one step from the list and labels handed in, not from the screen's page. That
// lets a table in an open sheet use the data it was built with.
void stepSheet(QWidget *context, const QString &key, const QList<FtRow> &steps,
               const QHash<QString, QString> &labels, QWidget *from)
{
    // A key that is not in the list opens nothing, but the sheet the tap came from is still
    // closed.
    const std::optional<FtRow> found = firstWith(steps, &FtRow::key, key);
    if (!found) {
        if (from)
            KOverlayHost::close(from, std::nullopt);
        return;
    }
    const FtRow &s = *found;
    // Captures the labels by reference, which is fine because it is used only while this function
    // runs. The fallback text is read as UTF-8.
    const auto lb = [&labels](std::string_view labelKey, const char *fallback) {
        return ftLabel(labels, labelKey, QString::fromUtf8(fallback));
    };
    const QString group = s.group;
    const QString parent = s.parentLabel;
    // The parent is added only when it says something new. Group "Cutting" with parent "Frame"
    // gives "Cutting · Frame"; with an empty parent, or "Cutting" again, it stays "Cutting".
    const QString subtitle =
        !parent.isEmpty() && parent != group ? group + QStringLiteral(" · ") + parent : group;
    const double dev = s.deviationPct;
    const double onTime = s.onTimePct;
    // The middle band includes both ends: 15 and -15 both give kWarn, 15.1 gives kBad and -15.1
    // gives kGood.
    const QColor avgTone = dev > 15 ? kBad : dev >= -15 ? kWarn : kGood;
    QWidget *tiles = miniStats({
        {lb("demands_label", "Demands"), QString::number(s.demandCount), {}},
        {lb("completed_label", "Completed"), QString::number(s.completedCount), {}},
        {lb("in_progress_label", "In progress"), QString::number(s.inProgressCount), {}},
        {lb("kpi_expected_time", "Expected"), s.expectedMinutesLabel, {}},
        {lb("avg_time_label", "Avg"), s.avgMinutesLabel, avgTone},
        {lb("total_time_label", "Total"), s.totalMinutesLabel, {}},
        {lb("min_time_label", "Min"), s.minMinutesLabel, {}},
        {lb("max_time_label", "Max"), s.maxMinutesLabel, {}},
        {lb("deviation_label", "Deviation"), ftDevText(dev), {}},
        {lb("kpi_on_time_pct", "On time"), ftFixed(onTime, 1) + u'%', onTimeTone(onTime)},
        {lb("delay_total_label", "Delay"), s.totalDelayMinutesLabel,
         s.totalDelayMinutes > 0 ? kBad : kGood},
        {lb("delayed_count_label", "Delayed"), QString::number(s.delayedCount),
         s.delayedCount < 1 ? kGood : kBad},
    });
    openSheetOver(context, QStringLiteral("ft-sheet-step"), s.label, subtitle, column({tiles}),
                  from);
}

/// A table whose row tap closes its sheet and opens the step view over the sheet's own steps.
QWidget *stepTable(QWidget *context, const FabricationTimePage &l, QList<FtCol> cols,
                   QList<FtRow> rows)
{
    // The row callback needs the table's pointer before the table exists. Both share this holder,
    // which is filled in after construction. It holds a QPointer, so it neither keeps the table
    // alive nor dangles once the table is gone.
    auto holder = std::make_shared<QPointer<QWidget>>();
    // Guards the tap: if the context widget has been destroyed by then, the callback does nothing.
    QPointer<QWidget> where(context);
    // The callback keeps these copies, so a tap still finds its step even if the page has loaded
    // other data since the sheet opened.
    const QList<FtRow> steps = l.steps;
    const QHash<QString, QString> labels = l.labels;
    auto *table = new FtRankTable(l.label("step_label", QStringLiteral("Step")), std::move(cols),
                                  std::move(rows), [holder, where, steps, labels](const FtRow &r) {
                                      if (where)
                                          stepSheet(where, r.key, steps, labels, *holder);
                                  });
    table->setObjectName(QStringLiteral("ft-sheet-table"));
    *holder = table;
    return tableIn(table);
}

// The member pointer is captured by value, so the column depends on nothing but the row passed to
// it.
FtCol col(const QString &header, QString FtRow::*key)
{
    return {header, [key](const FtRow &r) { return r.*key; }};
}

// The same for whole-number fields, which have no ready-made label and are turned into text here.
FtCol countCol(const QString &header, qint64 FtRow::*key)
{
    return {header, [key](const FtRow &r) { return QString::number(r.*key); }};
}

// Formats through ftDevText, as the deviation tiles do, so a row and its step view show the same
// text.
FtCol devCol(const QString &header)
{
    return {header, [](const FtRow &r) { return ftDevText(r.deviationPct); }};
}

} // namespace ft_sheet

using namespace ft_sheet;

void FabricationTimeScreen::showStep(const QString &key, QWidget *from)
{
    // Without a loaded page an empty one stands in. No step is found in it, so stepSheet just
    // closes `from`. The other sheets begin in the same way.
    const FabricationTimePage l = m_page.value_or(FabricationTimePage());
    stepSheet(this, key, l.steps, l.labels, from);
}

void FabricationTimeScreen::showGroup(const QString &label, QWidget *from)
{
    const FabricationTimePage l = m_page.value_or(FabricationTimePage());
    // Groups are matched by label, since the steps refer to their group by that text too. An
    // unknown label closes `from` and opens nothing.
    const std::optional<FtRow> found = firstWith(l.groups, &FtRow::label, label);
    if (!found) {
        if (from)
            KOverlayHost::close(from, std::nullopt);
        return;
    }
    const FtRow &g = *found;
    const qint64 a = g.onTimeCount;
    const qint64 b = g.delayedCount;
    // Share of on-time among the counted ones: 3 on time and 1 delayed give 75. The check avoids
    // dividing by zero and gives 0 when both counts are zero.
    const double share = a + b >= 1 ? double(a) / double(a + b) * 100.0 : 0.0;
    QList<FtRow> rows;
    for (const FtRow &s : l.steps)
        if (s.group == label)
            rows.append(s);
    // The steps that took the most time come first.
    rows = sortedBy(rows, &FtRow::totalMinutes, true);
    QWidget *tiles = miniStats({
        {l.label("total_time_label", QStringLiteral("Total")), g.totalMinutesLabel, {}},
        {l.label("demands_label", QStringLiteral("Demands")), QString::number(g.demandCount), {}},
        {l.label("completed_label", QStringLiteral("Completed")),
         QString::number(g.completedCount),
         {}},
        {l.label("on_time_count_label", QStringLiteral("On time")), QString::number(a), kGood},
        {l.label("delayed_count_label", QStringLiteral("Delayed")), QString::number(b),
         b < 1 ? kGood : kBad},
        {l.label("kpi_on_time_pct", QStringLiteral("On time %")), ftFixed(share, 1) + u'%',
         onTimeTone(share)},
    });
    // Built even when no step belongs to the group; the sheet then shows the tiles over a table
    // without rows.
    QWidget *table = stepTable(
        this, l,
        {col(l.label("kpi_expected_time", QStringLiteral("Expected")),
             &FtRow::expectedMinutesLabel),
         col(l.label("avg_time_label", QStringLiteral("Avg")), &FtRow::avgMinutesLabel),
         col(l.label("total_time_label", QStringLiteral("Total")), &FtRow::totalMinutesLabel),
         devCol(l.label("deviation_label", QStringLiteral("Dev")))},
        rows);
    // A group with an empty label is still shown, under the general "Group" title.
    openSheetOver(this, QStringLiteral("ft-sheet-group"),
                  label.isEmpty() ? l.label("modal_group_title", QStringLiteral("Group")) : label,
                  l.label("card_share_by_group", QStringLiteral("Share by group")),
                  column({tiles, table}), from);
}

void FabricationTimeScreen::showBottleneck()
{
    const FabricationTimePage l = m_page.value_or(FabricationTimePage());
    const QString neck = l.kpis.bottleneckStep;
    // The key figures name the bottleneck by its label, while stepSheet looks steps up by key, so
    // the label is resolved to a key first. If no step has that label, the sheet below shows the
    // "No data" note.
    if (const std::optional<FtRow> step = firstWith(l.steps, &FtRow::label, neck)) {
        stepSheet(this, (*step).key, l.steps, l.labels, nullptr);
        return;
    }
    openSheetOver(this, QStringLiteral("ft-sheet-bottleneck"),
                  l.label("kpi_bottleneck", QStringLiteral("Bottleneck")), QString(),
                  column({note(l.label("no_data", QStringLiteral("No data")))}), nullptr);
}

void FabricationTimeScreen::showDelayAccumulated()
{
    const FabricationTimePage l = m_page.value_or(FabricationTimePage());
    QList<FtRow> rows;
    // Steps without any delay are left out, so an empty list here leads to the note instead of a
    // table.
    for (const FtRow &s : l.steps)
        if (s.totalDelayMinutes > 0)
            rows.append(s);
    rows = sortedBy(rows, &FtRow::totalDelayMinutes, true);
    // The tone of both tiles follows the page's own delayed count, not the number of rows
    // collected above.
    const qint64 delayed = l.kpis.delayedCount;
    const QColor tone = delayed < 1 ? kGood : kBad;
    QWidget *tiles = miniStats({
        {l.label("kpi_delay_accum", QStringLiteral("Total delay")), l.kpis.totalDelayMinutesLabel,
         tone},
        {l.label("delayed_count_label", QStringLiteral("Delayed")), QString::number(delayed), tone},
    });
    QWidget *body = rows.isEmpty()
                        ? note(l.label("no_delays", QStringLiteral("No delays")))
                        : stepTable(this, l,
                                    {col(l.label("delay_total_label", QStringLiteral("Delay")),
                                         &FtRow::totalDelayMinutesLabel),
                                     col(l.label("avg_time_label", QStringLiteral("Avg")),
                                         &FtRow::avgMinutesLabel),
                                     col(l.label("kpi_expected_time", QStringLiteral("Expected")),
                                         &FtRow::expectedMinutesLabel),
                                     devCol(l.label("deviation_label", QStringLiteral("Dev")))},
                                    rows);
    // The most delayed step serves as the subtitle; when that text is empty the line is left out.
    openSheetOver(this, QStringLiteral("ft-sheet-delay"),
                  l.label("kpi_delay_accum", QStringLiteral("Total delay")), l.kpis.mostDelayedStep,
                  column({tiles, body}), nullptr);
}

void FabricationTimeScreen::showDelayed()
{
    const FabricationTimePage l = m_page.value_or(FabricationTimePage());
    QList<FtRow> rows;
    // Chosen by the number of delayed items but ordered by minutes lost. A step with one long
    // delay therefore stands above one with several short delays.
    for (const FtRow &s : l.steps)
        if (s.delayedCount > 0)
            rows.append(s);
    rows = sortedBy(rows, &FtRow::totalDelayMinutes, true);
    QWidget *body =
        rows.isEmpty()
            ? note(l.label("no_delays", QStringLiteral("No delays")))
            : stepTable(
                  this, l,
                  {col(l.label("kpi_expected_time", QStringLiteral("Expected")),
                       &FtRow::expectedMinutesLabel),
                   col(l.label("avg_time_label", QStringLiteral("Avg")), &FtRow::avgMinutesLabel),
                   devCol(l.label("deviation_label", QStringLiteral("Dev"))),
                   countCol(l.label("delayed_count_label", QStringLiteral("Delayed")),
                            &FtRow::delayedCount),
                   col(l.label("delay_total_label", QStringLiteral("Delay")),
                       &FtRow::totalDelayMinutesLabel)},
                  rows);
    openSheetOver(this, QStringLiteral("ft-sheet-delayed"),
                  l.label("kpi_delayed_steps", QStringLiteral("Delayed")), QString(),
                  column({body}), nullptr);
}

void FabricationTimeScreen::showOnTime()
{
    const FabricationTimePage l = m_page.value_or(FabricationTimePage());
    const qint64 a = l.kpis.onTimeCount;
    const qint64 b = l.kpis.delayedCount;
    QList<FtRow> rows;
    // Steps with nothing completed are left out, as they would otherwise mix with the on-time
    // shares of finished work.
    for (const FtRow &s : l.steps)
        if (s.completedCount > 0)
            rows.append(s);
    // Increasing order puts the weakest steps first: shares of 95, 40 and 70 are listed as 40, 70,
    // 95.
    rows = sortedBy(rows, &FtRow::onTimePct, false);
    // The percentage comes from the page as text and its number just picks the tone: 85 or more is
    // kGood, anything less kWarn. The last tile adds the two counts beside it, so 12 and 3 show
    // 15.
    QWidget *tiles = miniStats({
        {l.label("kpi_on_time_pct", QStringLiteral("On time")), l.kpis.onTimePctText + u'%',
         l.kpis.onTimePct >= 85 ? kGood : kWarn},
        {l.label("on_time_count_label", QStringLiteral("On time")), QString::number(a), kGood},
        {l.label("delayed_count_label", QStringLiteral("Delayed")), QString::number(b),
         b < 1 ? kGood : kBad},
        {QStringLiteral("Σ"), QString::number(a + b), {}},
    });
    QWidget *table = stepTable(
        this, l,
        {countCol(l.label("completed_label", QStringLiteral("Completed")), &FtRow::completedCount),
         {l.label("kpi_on_time_pct", QStringLiteral("On time")),
          [](const FtRow &r) { return ftFixed(r.onTimePct, 1) + u'%'; }},
         countCol(l.label("delayed_count_label", QStringLiteral("Delayed")), &FtRow::delayedCount)},
        rows);
    openSheetOver(this, QStringLiteral("ft-sheet-on-time"),
                  l.label("kpi_on_time_pct", QStringLiteral("On time")), QString(),
                  column({tiles, table}), nullptr);
}

void FabricationTimeScreen::showTotal()
{
    const FabricationTimePage l = m_page.value_or(FabricationTimePage());
    const QList<FtRow> rows = sortedBy(l.groups, &FtRow::totalMinutes, true);
    // The sum runs over the listed groups, not the page's total figure, so the percentages in the
    // table are shares of the rows the reader sees.
    double sum = 0;
    for (const FtRow &g : l.groups)
        sum += g.totalMinutes;
    QWidget *tiles = miniStats({
        {l.label("kpi_total_time", QStringLiteral("Total")), l.kpis.totalMinutesLabel, {}},
        {l.label("kpi_expected_time", QStringLiteral("Expected")), l.kpis.expectedMinutesLabel, {}},
        {l.label("deviation_label", QStringLiteral("Deviation")),
         ftDevText(l.kpis.deviationPct),
         {}},
        {l.label("demands_label", QStringLiteral("Demands")),
         QString::number(l.kpis.totalDemands),
         {}},
    });
    QWidget *body = nullptr;
    if (rows.isEmpty()) {
        body = note(l.label("no_data", QStringLiteral("No data")));
    } else {
        // The same holder arrangement as in stepTable, built separately because a tap here leads
        // to a group and needs the screen itself rather than a copied step list.
        auto holder = std::make_shared<QPointer<QWidget>>();
        QPointer<FabricationTimeScreen> self(this);
        auto *table = new FtRankTable(
            l.label("group_label", QStringLiteral("Group")),
            {col(l.label("total_time_label", QStringLiteral("Total")), &FtRow::totalMinutesLabel),
             {QStringLiteral("%"),
              [sum](const FtRow &r) {
                  // A group with 30 of 120 minutes shows 25.0%. When the groups add up to zero,
                  // each shows 0.0% instead of dividing by zero.
                  return ftFixed(sum > 0 ? r.totalMinutes / sum * 100.0 : 0.0, 1) + u'%';
              }},
             countCol(l.label("demands_label", QStringLiteral("Demands")), &FtRow::demandCount)},
            rows, [self, holder](const FtRow &r) {
                // The group view reads the page shown now, not the one this sheet was given.
                if (self)
                    self->showGroup(r.label, *holder);
            });
        table->setObjectName(QStringLiteral("ft-sheet-table"));
        *holder = table;
        body = tableIn(table);
    }
    openSheetOver(this, QStringLiteral("ft-sheet-total"),
                  l.label("kpi_total_time", QStringLiteral("Total time")),
                  l.label("card_share_by_group", QStringLiteral("Share by group")),
                  column({tiles, body}), nullptr);
}

} // namespace area::field_pages
