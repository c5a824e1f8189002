/*
 * Shows a month's items as a scrolling agenda, with one row for each day that has items and a
 * message when there are none. `kcalAgenda` groups the items by day, the model holds the result,
 * and the delegate paints a row from the view's inputs. The view owns the geometry: measuring,
 * painting, hovering and tapping go through the same row and rectangle methods, so they agree on
 * where things are. The agenda days point into the item list in `m_inputs`, so that list must only
 * change together with a rebuild of the model, as `setInputs` does.
 */
#include "kits/calendar/list_view.h"

#include "kits/calendar/calendar.h"
#include "kits/calendar/calendar_type.h"
#include "kits/calendar/tokens.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/roles.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>

#include <algorithm>

namespace {

constexpr int kAgendaPad = 10;
constexpr int kDayDisc = 28;
constexpr int kDayColumnWide = 132;
constexpr int kDayColumnNarrow = 72;
constexpr int kTimeColumnWide = 116;
constexpr int kTimeColumnNarrow = 74;
// The gap stands between entries only; there is none after the last one.
constexpr int kEntryGap = 2;
constexpr int kEntryPadTop = 6;
constexpr int kEntryTitleRow = 20;
constexpr int kEntrySubtitle = 16;
constexpr int kEntryPadBottom = 6;
constexpr int kEntryDot = 8;
constexpr int kRightPad = 8;
const QColor kEntryHover = KTone::kGoogleGrey100;

// The height depends on the subtitle alone: 6 + 20 + 6 = 32 without one, 48 with one. It does not
// depend on the width, so resizing never changes a row's height.
int entryHeight(const KCalItem &item)
{
    return kEntryPadTop + kEntryTitleRow + (item.subtitle.isEmpty() ? 0 : kEntrySubtitle) +
           kEntryPadBottom;
}

// Null for a day without a mark. The pointer leads into `inputs.marks` and holds only while that
// container is unchanged.
const KCalDayMark *agendaMarkOf(const KCalMonthInputs &inputs, QDate day)
{
    const auto found = inputs.marks.constFind(kcalYmd(day));
    return found == inputs.marks.constEnd() ? nullptr : &found.value();
}

/// `text` drawn into `area` in `font`, its size reduced until it fits the width.
void drawShrunk(QPainter &p, const QRectF &area, QFont font, int flags, const QString &text)
{
    const qreal wide = QFontMetricsF(font).horizontalAdvance(text);
    // Scales the size by the ratio of the widths: 12 px text that is 120 wide in an area of 100
    // gets 12 * 100 / 120 = 10 px. The result is cut to a whole number and kept at 1 or more,
    // since a pixel size of 0 is not valid.
    if (wide > area.width() && area.width() > 0)
        font.setPixelSize(qMax(1, int(font.pixelSize() * area.width() / wide)));
    p.setFont(font);
    p.drawText(area, flags | Qt::TextSingleLine, text);
}

} // namespace

// The result holds pointers to the elements of `items`, not copies, so the caller must keep that
// list alive and unchanged for as long as it uses the days.
QList<KCalAgendaDay> kcalAgenda(QDate anchor, const QList<KCalItem> &items)
{
    const QDate first(anchor.year(), anchor.month(), 1);
    const int length = first.daysInMonth();
    QList<QList<const KCalItem *>> perDay(length);
    for (const KCalItem &item : items) {
        // Cuts the item's span to the month. An item from 28 March to 2 April is listed in April
        // under the 1st and 2nd; one wholly outside the month gets `from` after `to`, and the loop
        // does not run.
        const QDate from = qMax(item.startDay(), first);
        const QDate to = qMin(item.endDay(), first.addDays(length - 1));
        for (QDate day = from; day <= to; day = day.addDays(1))
            perDay[first.daysTo(day)].append(&item);
    }
    QList<KCalAgendaDay> days;
    for (int i = 0; i < length; ++i) {
        // Days without items get no row, so a row number is not a day of the month.
        if (perDay[i].isEmpty())
            continue;
        // Stable, so items that compare equal keep the order they came in.
        std::stable_sort(
            perDay[i].begin(), perDay[i].end(),
            [](const KCalItem *a, const KCalItem *b) { return kcalCompare(*a, *b) < 0; });
        days.append({first.addDays(i), perDay[i]});
    }
    return days;
}

// ---- model

KCalAgendaModel::KCalAgendaModel(KCalListView *view) : QAbstractListModel(view) {}

int KCalAgendaModel::rowCount(const QModelIndex &parent) const
{
    // A list is flat: only the invalid root index has rows.
    return parent.isValid() ? 0 : int(m_days.size());
}

// Gives just the date as text, for accessibility and display. The delegate does not paint from
// here; it takes the day straight from the view.
QVariant KCalAgendaModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_days.size())
        return {};
    if (role == Qt::AccessibleTextRole || role == Qt::DisplayRole)
        return kcalYmd(m_days[index.row()].day);
    return {};
}

// The reset calls make the list drop its indexes and measure the rows again, which is needed
// because both the number of rows and their heights may change.
void KCalAgendaModel::reset(QList<KCalAgendaDay> days)
{
    beginResetModel();
    m_days = std::move(days);
    endResetModel();
}

// ---- delegate

KCalAgendaDelegate::KCalAgendaDelegate(KCalListView *view) : QStyledItemDelegate(view), m_view(view)
{
}

QSize KCalAgendaDelegate::sizeHint(const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    // The height comes from the view, so the space reserved here matches what `entryRect` fills.
    return {option.rect.width(), m_view->rowHeight(index.row())};
}

void KCalAgendaDelegate::paint(QPainter *p, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const KCalMonthInputs &in = m_view->m_inputs;
    const QList<KCalAgendaDay> &days = m_view->days();
    // Guards against an index that no longer has a day behind it.
    if (index.row() >= days.size())
        return;
    const KCalAgendaDay &entry = days[index.row()];
    const QRect row = option.rect;
    const bool narrow = m_view->isNarrow();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setRenderHint(QPainter::TextAntialiasing);
    p->fillRect(row, Qt::white);

    // The day column.
    const KCalDayMark *mark = agendaMarkOf(in, entry.day);
    const QColor dayColor = kcalDayColor(entry.day, mark);
    const bool today = entry.day == in.today;
    const QRect column = m_view->dayColumnRect(row);
    const int left = column.left() + (narrow ? 6 : 12);
    const QRectF disc(left, row.top() + kAgendaPad, kDayDisc, kDayDisc);
    if (today) {
        p->setPen(Qt::NoPen);
        p->setBrush(KCalTokens::kBlue);
        p->drawEllipse(disc);
    }
    // Today's number is white on the blue disc and set smaller to fit inside it; on other days it
    // takes the day's own colour.
    p->setPen(today ? QColor(Qt::white) : dayColor);
    p->setFont(KKitStyle::font(today ? 15 : 20, QFont::DemiBold));
    p->drawText(disc, Qt::AlignCenter | Qt::TextSingleLine, QString::number(entry.day.day()));
    const qreal textLeft = disc.right() + 6;
    // Room to the right of the disc. With the row at 0, the wide column gives 131 - 4 - 46 = 81,
    // the narrow one 71 - 4 - 40 = 27, which is why the mark's text below is left out when narrow.
    const qreal textWidth = qMax<qreal>(0, column.right() - 4 - textLeft);
    // An ordinary day has a grey weekday name; a day with a colour of its own uses it here too.
    p->setPen(dayColor == KCalTokens::kDayText ? KCalTokens::kGreyText : dayColor);
    p->setFont(KKitStyle::font(calendar_type::kKCalAgendaDelegatePx, QFont::Medium));
    p->drawText(QRectF(textLeft, disc.top(), textWidth, 14), Qt::AlignLeft | Qt::AlignVCenter,
                in.labels.weekdayShort(entry.day.dayOfWeek() % 7));
    if (!narrow && mark) {
        const QFont font = KKitStyle::font(calendar_type::kKCalAgendaDelegatePx2);
        // A mark that is not a holiday stands for a working day and takes its text from the
        // labels, not from its name.
        const QString text = mark->holiday ? mark->name : in.labels.workday();
        p->setFont(font);
        p->setPen(mark->holiday ? mark->color : KCalTokens::kWorkdayMark);
        p->drawText(QRectF(textLeft, disc.top() + 15, textWidth, 14),
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    QFontMetricsF(font).elidedText(text, Qt::ElideRight, textWidth));
    }

    // The entries.
    const int timeWidth = narrow ? kTimeColumnNarrow : kTimeColumnWide;
    for (int i = 0; i < entry.items.size(); ++i) {
        const KCalItem &item = *entry.items[i];
        // The same rectangle that the hover and tap tests use.
        const QRect box = m_view->entryRect(row, index.row(), i);
        if (index.row() == m_view->m_hoveredRow && i == m_view->m_hoveredEntry) {
            p->setPen(Qt::NoPen);
            p->setBrush(kEntryHover);
            p->drawRoundedRect(box, 8, 8);
        }
        const QRectF titleRow(box.left(), box.top() + kEntryPadTop, box.width(), kEntryTitleRow);
        p->setPen(Qt::NoPen);
        p->setBrush(item.accent);
        p->drawEllipse(
            QRectF(box.left() + 8, titleRow.center().y() - kEntryDot / 2.0, kEntryDot, kEntryDot));
        // The time starts 24 px into the entry, after the dot and its margins. Its width is fixed,
        // so the titles of all entries line up; a longer text is shrunk to fit.
        const QRectF timeArea(box.left() + 8 + kEntryDot + 8, titleRow.top(), timeWidth,
                              titleRow.height());
        p->setPen(KCalTokens::kGreyText);
        drawShrunk(*p, timeArea, KKitStyle::font(calendar_type::kKCalAgendaDelegateDrawShrunkPx),
                   Qt::AlignLeft | Qt::AlignVCenter, KCalListView::timeText(item, in.labels));

        qreal x = timeArea.right() + 8;
        const qreal right = box.right() - 8;
        p->save();
        // Keeps badge and title inside the entry when there is little room. The save and restore
        // around it confine the clip, so the subtitle and the next entries are not cut by it.
        p->setClipRect(QRectF(x, box.top(), qMax<qreal>(0, right - x), box.height()));
        const KCalScopeMark badge{item.scope, false, item.visitorCount, true};
        // Moves `x` on by the room the badge took, so the title gets what is left.
        x += kcalPaintScopeBadge(*p, QPointF(x, titleRow.top()), titleRow.height(), badge,
                                 in.labels);
        QFont title = KKitStyle::font(calendar_type::kKCalAgendaDelegateTitlePx, QFont::Medium);
        title.setStrikeOut(item.closed);
        p->setFont(title);
        p->setPen(KCalTokens::kInk);
        const QRectF titleArea(x, titleRow.top(), qMax<qreal>(0, right - x), titleRow.height());
        p->drawText(titleArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    QFontMetricsF(title).elidedText(item.title, Qt::ElideRight, titleArea.width()));
        p->restore();
        if (!item.subtitle.isEmpty()) {
            const QFont font = KKitStyle::font(calendar_type::kKCalAgendaDelegatePx);
            // Worked out afresh from the time column, because `x` now lies behind the badge; the
            // subtitle starts where the badge does.
            const qreal subLeft = timeArea.right() + 8;
            const QRectF subtitle(subLeft, titleRow.bottom(), qMax<qreal>(0, right - subLeft),
                                  kEntrySubtitle);
            p->setFont(font);
            p->setPen(KCalTokens::kGreyText);
            p->drawText(
                subtitle, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                QFontMetricsF(font).elidedText(item.subtitle, Qt::ElideRight, subtitle.width()));
        }
    }
    // The dividing line lies on the row's last pixel, the one `rowHeight` adds at the end.
    p->fillRect(QRect(row.left(), row.bottom(), row.width(), 1), KCalTokens::kGridLine);
    p->restore();
}

// ---- the view

KCalListView::KCalListView(KCalMonthInputs inputs, QWidget *parent)
    : QWidget(parent), m_inputs(std::move(inputs)), m_stack(new QStackedLayout(this)),
      m_list(new QListView(this)), m_empty(new QLabel(this)), m_model(new KCalAgendaModel(this)),
      m_delegate(new KCalAgendaDelegate(this))
{
    setObjectName(QStringLiteral("cal-list-view"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    m_list->setObjectName(QStringLiteral("cal-list"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows are measured and laid out in batches as the list comes into view.
    m_list->setLayoutMode(QListView::Batched);
    m_list->setBatchSize(8);
    // Rows differ in height with their entries; with uniform sizes the list would reuse one row's
    // height for all.
    m_list->setUniformItemSizes(false);
    // Without tracking, move events arrive only while a button is held, and hovering would not
    // work.
    m_list->setMouseTracking(true);
    m_list->viewport()->setMouseTracking(true);
    // The mouse events of a scroll area go to its viewport, so the filter sits there and not on
    // the list.
    m_list->viewport()->installEventFilter(this);
    // The name lets the style rule below select the viewport alone.
    m_list->viewport()->setObjectName(QStringLiteral("cal-list-viewport"));
    m_list->viewport()->setStyleSheet(
        QStringLiteral("QWidget#cal-list-viewport { background: " KCSS_SURFACE "; }"));
    kcalThinScrollBars(m_list);

    m_empty->setObjectName(QStringLiteral("cal-list-empty"));
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setFont(KKitStyle::font(calendar_type::kKCalListViewEmptyPx));
    m_empty->setStyleSheet(QStringLiteral("color: %1;").arg(KCalTokens::kGreyText.name()));
    m_stack->addWidget(m_list);
    m_stack->addWidget(m_empty);
    // Comes last, as it fills the model and picks a page of the stack, which must both be set up
    // by then.
    setInputs(m_inputs);
}

void KCalListView::setInputs(KCalMonthInputs inputs)
{
    if (&inputs != &m_inputs)
        m_inputs = std::move(inputs);
    // The hover is kept as row and entry numbers, which would point at other items after the
    // change.
    m_hoveredRow = m_hoveredEntry = -1;
    // Built from the member's list after the new inputs are in place, since the days keep pointers
    // into it.
    m_model->reset(kcalAgenda(m_inputs.anchor, m_inputs.items));
    m_empty->setText(m_inputs.labels.emptyMonth());
    // The cast gives both branches a common type; a label and a list view pointer do not convert
    // to each other.
    m_stack->setCurrentWidget(m_model->days().isEmpty() ? static_cast<QWidget *>(m_empty) : m_list);
    m_narrowLaidOut = isNarrow();
}

QString KCalListView::timeText(const KCalItem &item, const KCalLabels &labels)
{
    // An item over several days is listed under each of them, and its start time would fit only
    // the first, so it reads as all day.
    if (item.allDay || !item.timed || item.spansDays())
        return labels.allDay();
    return labels.time(item.start);
}

// Takes the larger of the day column and the stacked entries, plus 1 for the dividing line. One
// entry without a subtitle gives max(48, 32 + 12) + 1 = 49; two give max(48, 32 + 2 + 32 + 12) + 1
// = 79. An unknown row gives 0.
int KCalListView::rowHeight(int row) const
{
    const QList<KCalAgendaDay> &all = days();
    if (row < 0 || row >= all.size())
        return 0;
    int entries = 0;
    for (const KCalItem *item : all[row].items)
        entries += entryHeight(*item);
    entries += kEntryGap * int(all[row].items.size() - 1);
    return qMax(2 * kAgendaPad + kDayDisc, entries + 2 * kEntryPadTop) + 1;
}

// Leaves out the row's last pixel, so the dividing line does not belong to the tappable day.
QRect KCalListView::dayColumnRect(const QRect &rowRect) const
{
    return {rowRect.left(), rowRect.top(), isNarrow() ? kDayColumnNarrow : kDayColumnWide,
            rowRect.height() - 1};
}

QRect KCalListView::entryRect(const QRect &rowRect, int row, int entry) const
{
    const QList<KCalAgendaDay> &all = days();
    // An empty rectangle contains no point, so a wrong number never counts as a hit.
    if (row < 0 || row >= all.size() || entry < 0 || entry >= all[row].items.size())
        return {};
    // Entries differ in height, so the top is found by adding up those before it: after one entry
    // with a subtitle, the second starts at 6 + 48 + 2 = 56 below the row's top.
    int top = rowRect.top() + kEntryPadTop;
    for (int i = 0; i < entry; ++i)
        top += entryHeight(*all[row].items[i]) + kEntryGap;
    const int left = rowRect.left() + dayColumnRect(rowRect).width();
    // Stops short of the right edge and never gets a negative width in a very small view.
    return {left, top, qMax(0, rowRect.right() - kRightPad - left),
            entryHeight(*all[row].items[entry])};
}

bool KCalListView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_list->viewport())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove: {
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        const QModelIndex index = m_list->indexAt(pos);
        int row = -1;
        int hovered = -1;
        bool tappable = false;
        if (index.isValid()) {
            const QRect rect = m_list->visualRect(index);
            // The day column can be tapped but has no hover colour: it sets `tappable` and leaves
            // `row` and `hovered` at -1. It also keeps the loop below from running.
            tappable = dayColumnRect(rect).contains(pos);
            for (int i = 0; i < days()[index.row()].items.size() && !tappable; ++i)
                if (entryRect(rect, index.row(), i).contains(pos)) {
                    row = index.row();
                    hovered = i;
                    tappable = true;
                }
        }
        m_list->viewport()->setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // Repaints only when the pointer enters another entry or leaves one, not on every move.
        if (row != m_hoveredRow || hovered != m_hoveredEntry) {
            m_hoveredRow = row;
            m_hoveredEntry = hovered;
            m_list->viewport()->update();
        }
        break;
    }
    case QEvent::Leave:
        // Row and entry are set and cleared together, so testing the row is enough.
        if (m_hoveredRow >= 0) {
            m_hoveredRow = m_hoveredEntry = -1;
            m_list->viewport()->update();
        }
        break;
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            tapAt(mouse->position().toPoint());
            // Ends the event here, so the viewport does not handle a left release as well. Other
            // buttons go on as usual.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Finds the target with the same rectangles as hovering. A tap in the gap between entries, or
// below the last row, does nothing.
void KCalListView::tapAt(QPoint pos)
{
    const QModelIndex index = m_list->indexAt(pos);
    if (!index.isValid())
        return;
    const QRect rect = m_list->visualRect(index);
    // A reference into the model, which a handler can invalidate by way of `setInputs`; that is
    // why both branches return right after the call.
    const KCalAgendaDay &day = days()[index.row()];
    // The handlers may give the view new inputs: call copies with copied arguments.
    if (dayColumnRect(rect).contains(pos)) {
        const auto onDay = m_inputs.onDay;
        const QDate tapped = day.day;
        if (onDay)
            onDay(tapped);
        return;
    }
    for (int i = 0; i < day.items.size(); ++i) {
        if (!entryRect(rect, index.row(), i).contains(pos))
            continue;
        const auto onItem = m_inputs.onItem;
        // A full copy, because the pointer leads into `m_inputs.items`, which the handler may
        // replace while it still uses the item.
        const KCalItem tapped = *day.items[i];
        if (onItem)
            onItem(tapped);
        return;
    }
}

void KCalListView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Crossing the narrow limit moves the columns but leaves the row heights as they are, so a
    // repaint is enough and no model reset is needed.
    if (isNarrow() != m_narrowLaidOut) {
        m_narrowLaidOut = isNarrow();
        m_list->viewport()->update();
    }
}
