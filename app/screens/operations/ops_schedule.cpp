/*
 * Lays out and paints a month schedule, with a text column to the left of one column per day.
 * layoutLines() is the hub: new items, a new set of expanded ids and a changed text scale all lead
 * there, and it rebuilds m_lines with tops, heights, cut texts and bars. Painting, hit tests and
 * the rect getters then read m_lines without changing it. The lines are stored from top to bottom,
 * which lets painting and hit tests find their place by binary search. Clicks leave as signals,
 * and a row opens or closes when a caller hands in a new set.
 */
#include "screens/operations/ops_schedule.h"

#include "screens/operations/operations_model.h"
#include "screens/operations/operations_type.h"
#include "screens/operations/ops_palette.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/record_row.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

namespace ops_schedule {

using opsmodel::kDayWidth;
using opsmodel::kTextColumn;

constexpr int kPad = 8;
constexpr int kStepIndent = 20;

// Layout measures with this font and paintLine() draws with it. A different font in either place
// would make line breaks and row heights disagree with the painted text.
QFont titleFont()
{
    return KKitStyle::font(operations_type::kTitleFontPx, QFont::Bold);
}
QFont subtitleFont()
{
    return KKitStyle::font(operations_type::kSubtitleFontPx);
}
QFont stepFont()
{
    return KKitStyle::font(operations_type::kStepFontPx);
}
QFont barFont()
{
    return KKitStyle::font(operations_type::kBarFontPx);
}

// Empty text gives no lines and so adds nothing to a row's height.
QStringList cut(const QString &text, const QFont &font, int width, int lines)
{
    return text.isEmpty() ? QStringList{}
                          : KRecordRowPaint::elidedLines(text, font, std::max(1, width), lines);
}

int linesHeight(const QStringList &lines, const QFont &font)
{
    return QFontMetrics(font).lineSpacing() * int(lines.size());
}

/// The elided bar text, 5 in from the bar's ends.
QString barText(const QString &text, const std::optional<QRect> &bar)
{
    if (!bar)
        return {};
    // The 10 is the inset of 5 at both ends that paintLine() applies. A bar 8 wide would give -2,
    // which is raised to 0.
    return QFontMetrics(barFont()).elidedText(text, Qt::ElideRight, std::max(0, bar->width() - 10));
}

} // namespace ops_schedule

using namespace ops_schedule;

OpsScheduleView::OpsScheduleView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("operations-schedule"));
    // Qt no longer clears the background with this flag, so paintEvent() has to fill the whole
    // exposed rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, move events arrive only while a button is held, and the hover cursor would
    // not change.
    setMouseTracking(true);
    // Cut texts and row heights depend on the font size, so a new scale needs a full layout, not
    // just a repaint.
    KKitStyle::followTextScale(this, [this] { layoutLines(); });
}

// Replaces all the data and builds one expand button per item, at the same index as the item;
// layoutLines() relies on that pairing.
void OpsScheduleView::setItems(QList<area::operations::OperationsScheduleEntry> items, int days,
                               QString demand, QSet<qint64> expanded)
{
    m_items = std::move(items);
    m_days = std::clamp(days, 0, 31);
    m_demand = std::move(demand);
    m_expanded = std::move(expanded);
    // The QPointer is null if a button is already gone, and deleting null does nothing.
    for (const QPointer<QToolButton> &button : std::as_const(m_buttons))
        delete button.data();
    m_buttons.clear();
    for (int i = 0; i < m_items.size(); ++i) {
        const qint64 id = m_items.at(i).id;
        auto *button = new QToolButton(this);
        button->setObjectName(QStringLiteral("expand-") + QString::number(id));
        button->setAutoRaise(true);
        button->setFixedSize(kExpand, kExpand);
        button->setCursor(Qt::PointingHandCursor);
        // The lambda holds the id, not the index, and the signal leaves the expanded set as it is.
        connect(button, &QToolButton::clicked, this, [this, id] { Q_EMIT toggled(id); });
        m_buttons.append(button);
    }
    layoutLines();
}

// Keeps the items and their buttons; just the lines are rebuilt, with the buttons moved and given
// new icons.
void OpsScheduleView::setExpanded(QSet<qint64> expanded)
{
    m_expanded = std::move(expanded);
    layoutLines();
}

// Walks the items with a running y, so the lines end up sorted by top and never overlap. The code
// that searches m_lines depends on this order.
void OpsScheduleView::layoutLines()
{
    m_lines.clear();
    // With the text column 300 wide this is 300 - 16 - 24 - 4 = 256, which leaves room for the
    // expand button. paintLine() repeats the sum and must stay equal to it.
    const int textWidth = kTextColumn - 2 * kPad - kExpand - 4;
    int y = kHeading;
    for (int i = 0; i < m_items.size(); ++i) {
        const area::operations::OperationsScheduleEntry &entry = m_items.at(i);
        y += 1; // the divider above the case
        Line line;
        line.item = i;
        line.id = entry.id;
        line.title =
            cut(entry.code + QStringLiteral(" · ") + entry.secondary, titleFont(), textWidth, 2);
        line.subtitle = cut(entry.owner + QStringLiteral(" · ") + entry.stage +
                                QStringLiteral(" · ") + entry.due,
                            subtitleFont(), textWidth, 2);
        // The bar is relative to the track's top left corner; barRect() and paintLine() shift it
        // into the widget.
        line.bar = opsmodel::scheduleBar(entry.start, entry.end, m_days);
        line.color = opsmodel::colorOfText(entry.statusColor);
        line.barText = barText(
            entry.priority + QStringLiteral(" · ") + entry.percent + QLatin1Char('%'), line.bar);
        line.top = y;
        // The 12 is 6 above and 6 below the texts. Two title lines of 17 and two subtitle lines of
        // 15 give 34 + 30 + 12 = 76; a row with little text still gets the height of the track.
        line.height = std::max(kTrack, linesHeight(line.title, titleFont()) +
                                           linesHeight(line.subtitle, subtitleFont()) + 12);
        y += line.height;
        const bool open = m_expanded.contains(line.id);
        if (QToolButton *button = m_buttons.value(i)) {
            button->setIcon(
                KIcons::named(open ? QStringLiteral("expand_less") : QStringLiteral("expand_more"),
                              KTheme::kText));
            button->setAccessibleName(line.title.join(u' '));
            button->move(kTextColumn - kPad - kExpand, line.top + (line.height - kExpand) / 2);
            // A child created after its parent is visible stays hidden until it is shown.
            button->show();
        }
        m_lines.push_back(line);
        if (!open)
            continue;
        for (const area::operations::OperationsScheduleStep &child : entry.steps) {
            Line step;
            step.step = true;
            // A step carries the index and id of its case, so a line can be traced back to its
            // item.
            step.item = i;
            step.id = line.id;
            step.title = cut(child.label + QStringLiteral(" · ") + child.responsible, stepFont(),
                             kTextColumn - kStepIndent - 2 * kPad, 2);
            step.bar = opsmodel::scheduleBar(child.startColumn, child.endColumn, m_days);
            step.color = opsmodel::colorOfText(child.accent);
            step.barText =
                barText(child.shortLabel + QStringLiteral(" · ") + child.state, step.bar);
            step.top = y;
            // Here the 14 is 7 above and 7 below, matching the offset at which paintLine() starts
            // a step's text.
            step.height = std::max(kTrack, linesHeight(step.title, stepFont()) + 14);
            y += step.height;
            m_lines.push_back(step);
        }
    }
    m_height = y;
    // The widget sets its own size: 31 days of 30 give 300 + 930 = 1230 wide.
    setFixedSize(kTextColumn + kDayWidth * m_days, m_height);
    // The size may be the same as before while the contents differ, so the repaint is asked for
    // explicitly.
    update();
    // Comes last, so that a listener already sees the new size and lines.
    Q_EMIT laidOut();
}

// Centres the track in its row: a row 76 high puts it 21 below the row's top. The index must be
// valid, as at() throws otherwise.
QRect OpsScheduleView::trackRect(int line) const
{
    const Line &l = m_lines.at(std::size_t(line));
    return {kTextColumn, l.top + (l.height - kTrack) / 2, kDayWidth * m_days, kTrack};
}

std::optional<QRect> OpsScheduleView::barRect(int line) const
{
    const Line &l = m_lines.at(std::size_t(line));
    if (!l.bar)
        return std::nullopt;
    return l.bar->translated(trackRect(line).topLeft());
}

// Finds the first line that starts below y and steps back one. With a first row from 35 to 94 and
// the next top at 96, y = 95 steps back to the first row, fails its height check and gives -1 for
// the divider.
int OpsScheduleView::lineAt(int y) const
{
    const auto after = std::upper_bound(m_lines.begin(), m_lines.end(), y,
                                        [](int value, const Line &l) { return value < l.top; });
    // Nothing starts at or above y, so it lies in the heading or on the first divider, and there
    // is no line to step back to.
    if (after == m_lines.begin())
        return -1;
    const auto line = std::prev(after);
    return y < line->top + line->height ? int(line - m_lines.begin()) : -1;
}

// Draws the right edge of each visible day column. An exposed span from x = 365 to 430 gives
// columns 65 / 30 = 2 to 130 / 30 = 4.
void OpsScheduleView::paintTrack(QPainter &p, int top, const QRect &exposed) const
{
    // Only the day columns in view.
    const int first = std::max(0, (exposed.left() - kTextColumn) / kDayWidth);
    const int last = std::min(m_days - 1, (exposed.right() - kTextColumn) / kDayWidth);
    p.setPen(ops::kCaseLine);
    for (int d = first; d <= last; ++d) {
        const int x = kTextColumn + (d + 1) * kDayWidth - 1;
        p.drawLine(x, top, x, top + kTrack - 1);
    }
}

void OpsScheduleView::paintLine(QPainter &p, const Line &line, const QRect &exposed) const
{
    const int trackTop = line.top + (line.height - kTrack) / 2;
    // Integer division rounds toward zero, so a right edge just left of the track would still
    // count as column 0; this test prevents that.
    if (exposed.right() >= kTextColumn)
        paintTrack(p, trackTop, exposed);
    if (line.bar) {
        const QRect bar = line.bar->translated(kTextColumn, trackTop);
        if (bar.intersects(exposed)) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(line.color);
            p.setBrush(KKitStyle::withAlpha(line.color, 0.14));
            p.drawRoundedRect(QRectF(bar).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
            // Switched off again so that the straight one-pixel lines of later rows stay sharp.
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setFont(barFont());
            p.drawText(bar.adjusted(5, 0, -5, 0), Qt::AlignLeft | Qt::AlignVCenter, line.barText);
        }
    }
    // The exposed part starts right of the text column, as after scrolling sideways, so the texts
    // can be skipped.
    if (exposed.left() >= kTextColumn)
        return;
    if (line.step) {
        const QFont font = stepFont();
        p.setFont(font);
        p.setPen(ops::kCaseMuted);
        int y = line.top + 7;
        const int step = QFontMetrics(font).lineSpacing();
        for (const QString &text : line.title) {
            p.drawText(QRect(kPad + kStepIndent, y, kTextColumn - kStepIndent - 2 * kPad, step),
                       Qt::AlignLeft | Qt::AlignVCenter, text);
            y += step;
        }
        return;
    }
    const int textWidth = kTextColumn - 2 * kPad - kExpand - 4;
    int y = line.top + 6;
    // Title and subtitle share one y, so the subtitle starts right below however many title lines
    // there are.
    for (const auto &[texts, font, color] :
         {std::tuple{&line.title, titleFont(), KTheme::kText},
          std::tuple{&line.subtitle, subtitleFont(), ops::kCaseMuted}}) {
        p.setFont(font);
        p.setPen(color);
        const int step = QFontMetrics(font).lineSpacing();
        for (const QString &text : *texts) {
            p.drawText(QRect(kPad, y, textWidth, step), Qt::AlignLeft | Qt::AlignVCenter, text);
            y += step;
        }
    }
}

void OpsScheduleView::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QRect exposed = event->rect();
    p.fillRect(exposed, ops::kCaseWhite);
    // The heading.
    if (exposed.top() < kHeading) {
        p.setPen(KTheme::kText);
        p.setFont(KKitStyle::font(operations_type::kOpsScheduleViewPx, QFont::Bold));
        p.drawText(QRect(kPad, 0, kTextColumn - 2 * kPad, kHeading),
                   Qt::AlignLeft | Qt::AlignVCenter, m_demand);
        p.setFont(KKitStyle::font(operations_type::kOpsScheduleViewBoldPx, QFont::Bold));
        p.setPen(ops::kCaseMuted);
        const int first = std::max(0, (exposed.left() - kTextColumn) / kDayWidth);
        const int last = std::min(m_days - 1, (exposed.right() - kTextColumn) / kDayWidth);
        // The test on the right edge is needed for the same rounding as in paintLine(); without it
        // day 1 would be drawn when just the text column is exposed.
        for (int d = first; d <= last && exposed.right() >= kTextColumn; ++d)
            p.drawText(QRect(kTextColumn + d * kDayWidth, 0, kDayWidth, kHeading), Qt::AlignCenter,
                       QString::number(d + 1));
    }
    // Only the lines in view: the first one that ends below the exposed top, on.
    auto line = std::upper_bound(m_lines.begin(), m_lines.end(), exposed.top(),
                                 [](int value, const Line &l) { return value < l.top + l.height; });
    // Stops at the first line that starts below the exposed area; the sort order means the later
    // ones do too.
    for (; line != m_lines.end() && line->top <= exposed.bottom(); ++line) {
        if (!line->step) {
            p.setPen(ops::kCaseLine);
            p.drawLine(exposed.left(), line->top - 1, exposed.right(), line->top - 1);
        }
        paintLine(p, *line, exposed);
    }
}

void OpsScheduleView::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    const int index = lineAt(pos.y());
    if (index < 0)
        return;
    const Line &line = m_lines.at(std::size_t(index));
    // Steps have no action of their own; a click on one does not open its case.
    if (line.step)
        return;
    // In the text column the whole row height counts, but to the right of it just the track does,
    // not the space above and below.
    if (pos.x() < kTextColumn || trackRect(index).contains(pos))
        Q_EMIT opened(line.item);
}

void OpsScheduleView::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    const int index = lineAt(event->position().toPoint().y());
    // The index is checked first, since -1 must not reach at().
    const bool tappable = index >= 0 && !m_lines.at(std::size_t(index)).step;
    setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}
