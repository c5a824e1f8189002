/*
 * Shows a month as a weekday header over six week rows in a scroll area. One-day items are child
 * lists; the day strips and the bars of longer items are painted by the rows. New inputs recompute
 * the layout, refill or replace the rows, and then set their geometry, while a resize needs just
 * the last step unless it crosses the narrow limit. Rows read the view's inputs, layout and narrow
 * flag directly, so these must be up to date before a row is filled or painted. Painting and hit
 * testing work from the same rectangles.
 */
#include "kits/calendar/month_view.h"

#include "kits/calendar/calendar.h"
#include "kits/calendar/calendar_type.h"
#include "kits/calendar/tokens.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/roles.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr int kStripPad = 4;
constexpr int kChipHeight = 20;
constexpr int kChipPad = 6;
constexpr int kBadgeHeight = 15;
constexpr int kHolidayDot = 5;
constexpr qreal kOutsideChipOpacity = 0.45;
constexpr qreal kOutsideListOpacity = 0.55;
constexpr qreal kPastBarOpacity = 0.8;

// The result points into `inputs.marks` and is good only until the inputs are replaced; null means
// the day has no mark.
const KCalDayMark *monthMarkOf(const KCalMonthInputs &inputs, QDate day)
{
    const auto found = inputs.marks.constFind(kcalYmd(day));
    return found == inputs.marks.constEnd() ? nullptr : &found.value();
}

QFont chipFont()
{
    return KKitStyle::font(calendar_type::kChipFontPx, QFont::DemiBold);
}

QFont badgeTextFont()
{
    return KKitStyle::font(calendar_type::kBadgeTextFontPx, QFont::Medium);
}

QFont markFont()
{
    return KKitStyle::font(calendar_type::kMarkFontPx, QFont::Medium);
}

} // namespace

void kcalPaintWeekdayRow(QPainter &p, const QRectF &area, const KCalLabels &labels,
                         const QFont &font, bool shrinkToFit)
{
    const qreal column = area.width() / 7;
    p.save();
    for (int i = 0; i < 7; ++i) {
        const QRectF cell(area.left() + column * i, area.top(), column, area.height());
        const QString name = labels.weekdayShort(i);
        QFont shown = font;
        const qreal wide = QFontMetricsF(font).horizontalAdvance(name);
        // The font shrinks in proportion and in whole pixels: a name 40 px wide at 12 px, in a 30
        // px column, is drawn at 9 px. The lower bound of 1 keeps the pixel size valid, and an
        // empty column is left out of the calculation.
        if (shrinkToFit && wide > cell.width() && cell.width() > 0)
            shown.setPixelSize(qMax(1, int(font.pixelSize() * cell.width() / wide)));
        p.setFont(shown);
        p.setPen(i == 0 ? KCalTokens::kRed : i == 6 ? KCalTokens::kBlue : KCalTokens::kGreyText);
        // Replaces the clip of the previous column, so a name that is too wide is cut at its own
        // cell. The final restore gives the caller its clip back.
        p.setClipRect(cell);
        p.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, name);
    }
    p.restore();
}

// ---- header

class KCalMonthView::Header final : public QWidget {
public:
    explicit Header(KCalMonthView *view) : QWidget(view), m_view(view)
    {
        setFixedHeight(KCalMonthLayout::kHeaderHeight);
        KKitStyle::followTextScale(this);
    }

    // Keeps the width of the vertical scroll bar free on the right. The rows lose the same width
    // in `relayout`, so the weekday names stay above their columns.
    void setRightInset(int inset)
    {
        m_inset = inset;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.fillRect(rect(), Qt::white);
        // The last pixel row is left out of the text area because the grid line is drawn there.
        kcalPaintWeekdayRow(p, QRectF(0, 0, width() - m_inset, height() - 1),
                            m_view->m_inputs.labels,
                            KKitStyle::font(calendar_type::kHeaderHeightPx, QFont::Medium));
        p.fillRect(QRect(0, height() - 1, width(), 1), KCalTokens::kGridLine);
    }

private:
    KCalMonthView *m_view;
    int m_inset = 0;
};

// ---- week row

struct KCalMonthWeek::Strip {
    QDate day;
    const KCalDayMark *mark = nullptr;
    QRectF chip;
    QString chipText;
    // Below 1 when the chip is wider than its share of the strip; the chip's width, height and
    // font are then reduced together.
    qreal chipScale = 1;
    QRectF badge;
    QString badgeText;
    QRectF holiday;
    // Left empty in a narrow view, which tells `paintCell` to draw a dot in `holiday` instead of
    // text.
    QString holidayText;
};

// `fill` runs during construction and reads the view's layout and narrow flag, so the view must
// have set both before it creates a row.
KCalMonthWeek::KCalMonthWeek(KCalMonthView *view, int index)
    : QWidget(view->m_rows), m_view(view), m_index(index), m_tip(new KCalTipTimer(this))
{
    setObjectName(QStringLiteral("cal-month-week-%1").arg(index));
    setMouseTracking(true);
    KKitStyle::followTextScale(this);
    m_lists.resize(7, nullptr);
    fill();
}

void KCalMonthWeek::fill()
{
    // The tip may belong to an item of the previous inputs, so it is dropped before the contents
    // change.
    m_tip->cancel();
    const KCalMonthInputs &in = m_view->m_inputs;
    const KCalMonthLayout &layout = m_view->m_layout;
    for (int column = 0; column < 7; ++column) {
        const int offset = m_index * 7 + column;
        const QList<const KCalItem *> &items = layout.days.value(offset);
        KCalCellScroll *list = m_lists[column];
        if (items.isEmpty()) {
            if (list) {
                // Later: a tapped line may be what asked for the new inputs.
                list->hide();
                list->deleteLater();
                m_lists[column] = nullptr;
            }
            continue;
        }
        const QDate day = layout.dayAt(offset);
        // The lists receive copies of the items, so their lines do not depend on the layout's
        // pointers, which end with the view's current item list.
        QList<KCalItem> shown;
        shown.reserve(items.size());
        for (const KCalItem *item : items)
            shown << *item;
        // The handler is captured by value, so the lines keep their own copy when the view's
        // inputs are replaced.
        auto *lines =
            new KCalLineList(std::move(shown), in.labels, day < in.today, m_view->m_narrow,
                             [onItem = in.onItem](const KCalItem &item) {
                                 if (onItem)
                                     onItem(item);
                             });
        if (list) {
            list->setChildren({lines});
            // A reused list may still be scrolled down from the day it showed before.
            list->verticalScrollBar()->setValue(0);
        } else {
            list = new KCalCellScroll({lines}, this);
            m_lists[column] = list;
        }
        list->setObjectName(QStringLiteral("cal-month-list-") + kcalYmd(day));
        const bool outside = day.month() != layout.month;
        // Rows outlive a change of month, so a column can move from outside the month to inside it
        // and back. The effect is therefore added or removed to match, and one already present is
        // kept.
        if (outside && !list->graphicsEffect()) {
            auto *dim = new QGraphicsOpacityEffect(list);
            dim->setOpacity(kOutsideListOpacity);
            list->setGraphicsEffect(dim);
        } else if (!outside && list->graphicsEffect()) {
            list->setGraphicsEffect(nullptr); // deletes the effect
        }
    }
    update();
}

QDate KCalMonthWeek::firstDay() const
{
    return m_view->m_layout.dayAt(m_index * 7);
}

const QList<KCalSegment> &KCalMonthWeek::segments() const
{
    return m_view->m_layout.weeks[m_index];
}

bool KCalMonthWeek::drawsSegment(const KCalSegment &segment) const
{
    // A narrow row reserves room for two lanes; a bar in a higher lane would lie over the day
    // lists. Painting and hit testing both ask here, so a bar that is not drawn cannot be tapped.
    return !m_view->m_narrow || segment.lane < KCalMonthLayout::kNarrowLanes;
}

int KCalMonthWeek::bandHeight() const
{
    // Three lanes take 63 px in a wide view and 42 px in a narrow one. The day lists begin below
    // this band in every column, including columns without a bar.
    return KCalMonthLayout::reservedLanes(m_view->m_layout.laneCounts[m_index], m_view->m_narrow) *
           KCalMonthLayout::kLaneHeight;
}

QRectF KCalMonthWeek::cellRect(int column) const
{
    const qreal w = width() / 7.0;
    return {w * column, 0, w, qreal(height())};
}

QRectF KCalMonthWeek::chipRect(int column) const
{
    return stripOf(column).chip;
}

QString KCalMonthWeek::chipText(int column) const
{
    return stripOf(column).chipText;
}

// Computed afresh on each call from the current width and inputs. Since `chipAt` goes through the
// same code as `paintCell`, the tap area follows the painted chip.
KCalMonthWeek::Strip KCalMonthWeek::stripOf(int column) const
{
    const KCalMonthInputs &in = m_view->m_inputs;
    Strip strip;
    strip.day = firstDay().addDays(column);
    strip.mark = monthMarkOf(in, strip.day);
    const QRectF cell = cellRect(column);
    const bool workday = strip.mark && !strip.mark->holiday;
    const bool holiday = strip.mark && strip.mark->holiday;
    const bool narrow = m_view->m_narrow;
    // The strip is shared in parts: the chip up to 3, the working-day badge up to 1, free
    // space 1, the holiday's name up to 4.
    const qreal inner = qMax<qreal>(0, cell.width() - 2 * kStripPad - 1);
    // A 109 px cell has 100 px inside its padding. A holiday in a wide view makes 8 parts of 12.5
    // px, allowing 37.5 px for the chip and 50 for the name; an unmarked day has 4 parts, allowing
    // 75 px for the chip.
    const int parts = 3 + (workday ? 1 : 0) + 1 + (holiday && !narrow ? 4 : 0);
    const qreal unit = inner / parts;
    qreal x = cell.left() + kStripPad;
    const qreal stripHeight = KCalMonthLayout::kStripHeight;

    strip.chipText =
        strip.day.day() == 1 ? in.labels.firstOfMonth(strip.day) : QString::number(strip.day.day());
    const qreal natural = qMax<qreal>(
        kChipHeight, QFontMetricsF(chipFont()).horizontalAdvance(strip.chipText) + 2 * kChipPad);
    // A chip that wants 50 px but may take 37.5 is scaled by 0.75, which also lowers its height
    // from 20 to 15 px. With no room the scale is 0, and the chip is neither painted nor tappable.
    strip.chipScale = natural > 3 * unit ? qMax<qreal>(0, 3 * unit / natural) : 1.0;
    const qreal chipHeight = kChipHeight * strip.chipScale;
    strip.chip = QRectF(x, (stripHeight - chipHeight) / 2, natural * strip.chipScale, chipHeight);
    x = strip.chip.right() + 2;

    if (workday) {
        const QFont font = badgeTextFont();
        const qreal wanted = QFontMetricsF(font).horizontalAdvance(in.labels.workday()) + 8;
        const qreal w = qMin(wanted, unit);
        strip.badge = QRectF(x, (stripHeight - kBadgeHeight) / 2, qMax<qreal>(0, w), kBadgeHeight);
        // The 8 px added to the wanted width is taken off again for the text, leaving 4 px on
        // either side once it is centred.
        strip.badgeText = QFontMetricsF(font).elidedText(in.labels.workday(), Qt::ElideRight,
                                                         qMax<qreal>(0, w - 8));
    }
    if (holiday) {
        const qreal right = cell.right() - 1 - kStripPad;
        if (narrow) {
            strip.holiday = QRectF(right - kHolidayDot, (stripHeight - kHolidayDot) / 2,
                                   kHolidayDot, kHolidayDot);
        } else {
            const QFontMetricsF metrics(markFont());
            const qreal w = qMin(metrics.horizontalAdvance(strip.mark->name), 4 * unit);
            // Measured from the right edge, so a short name sits against the cell's end and unused
            // width stays between it and the chip.
            strip.holiday = QRectF(right - w, 0, qMax<qreal>(0, w), stripHeight);
            strip.holidayText = metrics.elidedText(strip.mark->name, Qt::ElideRight, w);
        }
    }
    return strip;
}

void KCalMonthWeek::placeLists()
{
    const int top = KCalMonthLayout::kStripHeight + bandHeight();
    for (int column = 0; column < m_lists.size(); ++column) {
        KCalCellScroll *list = m_lists[column];
        if (!list)
            continue;
        const QRectF cell = cellRect(column);
        // The insets leave 1 px at the right and bottom for the grid lines. Rounding to whole
        // pixels goes outwards, so the result is cut to the row again.
        const QRect area = QRectF(cell.left() + 2, top, cell.width() - 3, height() - top - 1)
                               .toAlignedRect()
                               .intersected(QRect(0, 0, width(), height()));
        // A list with no room (a very narrow or very full row) is not shown at all.
        list->setVisible(area.width() > 0 && area.height() > 0);
        // Asks about visibility relative to this row: plain visibility is false while the window
        // has not been shown, and the list would then miss its geometry.
        if (list->isVisibleTo(this))
            list->setGeometry(area);
    }
}

void KCalMonthWeek::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(rect(), Qt::white);
    for (int column = 0; column < 7; ++column)
        paintCell(p, column);
    // Bars come after all seven cells, because a cell's background would otherwise cover a bar
    // that reaches into it from the left.
    for (const KCalSegment &segment : segments())
        if (drawsSegment(segment))
            paintBar(p, segment);
}

void KCalMonthWeek::paintCell(QPainter &p, int column) const
{
    const KCalMonthInputs &in = m_view->m_inputs;
    const Strip strip = stripOf(column);
    const QRectF cell = cellRect(column);
    const QColor bg = kcalDayBg(strip.day, strip.mark);
    // An invalid colour means no tint, and the white painted under the whole row remains.
    if (bg.isValid())
        p.fillRect(cell, bg);
    p.fillRect(QRectF(cell.right() - 1, 0, 1, cell.height()), KCalTokens::kGridLine);
    p.fillRect(QRectF(cell.left(), cell.bottom() - 1, cell.width(), 1), KCalTokens::kGridLine);

    const bool today = strip.day == in.today;
    const bool inMonth = strip.day.month() == m_view->m_layout.month;
    if (strip.chip.width() > 0) {
        p.save();
        // Today keeps full strength even when it belongs to a neighbouring month. The restore at
        // the end of this block resets the opacity, so the badge and the holiday name are not
        // dimmed with the chip.
        p.setOpacity(inMonth || today ? 1.0 : kOutsideChipOpacity);
        if (today) {
            p.setPen(Qt::NoPen);
            p.setBrush(KCalTokens::kBlue);
            p.drawRoundedRect(strip.chip, strip.chip.height() / 2, strip.chip.height() / 2);
        }
        QFont font = chipFont();
        if (strip.chipScale < 1)
            font.setPixelSize(qMax(1, int(font.pixelSize() * strip.chipScale)));
        p.setFont(font);
        p.setPen(today ? QColor(Qt::white) : kcalDayColor(strip.day, strip.mark));
        p.drawText(strip.chip, Qt::AlignCenter | Qt::TextSingleLine, strip.chipText);
        p.restore();
    }
    if (!strip.badgeText.isEmpty() && strip.badge.width() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(KCalTokens::kWorkdayBadgeBg);
        p.drawRoundedRect(strip.badge, 4, 4);
        p.setFont(badgeTextFont());
        p.setPen(KCalTokens::kWorkdayMark);
        p.drawText(strip.badge, Qt::AlignCenter | Qt::TextSingleLine, strip.badgeText);
    }
    if (strip.mark && strip.mark->holiday && strip.holiday.width() > 0) {
        if (strip.holidayText.isEmpty()) {
            p.setPen(Qt::NoPen);
            p.setBrush(strip.mark->color);
            p.drawEllipse(strip.holiday);
        } else {
            p.setFont(markFont());
            p.setPen(strip.mark->color);
            p.drawText(strip.holiday, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                       strip.holidayText);
        }
    }
}

void KCalMonthWeek::paintBar(QPainter &p, const KCalSegment &segment) const
{
    const KCalMonthInputs &in = m_view->m_inputs;
    const QRectF r = KCalMonthLayout::barRect(segment, width());
    if (r.width() <= 0)
        return;
    const KCalItem &item = *segment.item;
    // Judged by the last column of this segment, not by the item's end. For an item from Friday to
    // Tuesday, seen on Monday, the part in the first week is faded and the part in the second is
    // not.
    const bool past = firstDay().addDays(segment.b) < in.today;
    p.save();
    p.translate(r.topLeft());
    QColor fill = item.accent;
    // Multiplied rather than set, so an accent that is already translucent keeps its own share.
    if (past)
        fill.setAlphaF(fill.alphaF() * kPastBarOpacity);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(kcalArrowClip(r.size(), segment.before, segment.after));

    // An arrow end is 7 px deep and needs more margin than a rounded one, or the text would run
    // into the slope.
    const qreal left = segment.before ? 10 : 6;
    const qreal right = r.width() - (segment.after ? 10 : 6);
    if (right - left > 2) {
        p.setClipRect(QRectF(left, 0, right - left, r.height()));
        const KCalScopeMark badge{item.scope, false, item.visitorCount, false};
        // The painter's return value moves the title to the right of the badge; the title then
        // gets what is left of the bar, at least 0 px.
        const qreal x =
            left + kcalPaintScopeBadge(p, QPointF(left, 0), r.height(), badge, in.labels);
        QFont title = KKitStyle::font(calendar_type::kPaintBarTitlePx, QFont::DemiBold);
        title.setStrikeOut(item.closed);
        p.setFont(title);
        p.setPen(Qt::white);
        const QRectF titleArea(x, 0, qMax<qreal>(0, right - x), r.height());
        p.drawText(titleArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   QFontMetricsF(title).elidedText(item.title, Qt::ElideRight, titleArea.width()));
    }
    // Undoes the translation and the clip, which would otherwise carry over to the next bar.
    p.restore();
}

int KCalMonthWeek::segmentAt(QPointF pos) const
{
    const QList<KCalSegment> &all = segments();
    // Goes backwards through the paint order, so the bar painted last wins. The result is an index
    // into `segments()`, counting the bars that are not drawn, or -1.
    for (int i = int(all.size()) - 1; i >= 0; --i) {
        if (!drawsSegment(all[i]))
            continue;
        const QRectF r = KCalMonthLayout::barRect(all[i], width());
        if (r.width() > 0 && r.contains(pos))
            return i;
    }
    return -1;
}

int KCalMonthWeek::chipAt(QPointF pos) const
{
    // The bound keeps the right edge inside the week: in a 700 px row, x = 700 gives column 7,
    // which is held at 6. The chip is then widened by 2 px at the sides and 3 px above and below
    // as a larger target.
    const int column = qBound(0, int(pos.x() / (width() / 7.0)), 6);
    const QRectF chip = chipRect(column);
    return chip.width() > 0 && chip.adjusted(-2, -3, 2, 3).contains(pos) ? column : -1;
}

void KCalMonthWeek::mouseMoveEvent(QMouseEvent *event)
{
    const int segment = segmentAt(event->position());
    const bool chip = chipAt(event->position()) >= 0;
    setCursor(segment >= 0 || chip ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The tip follows bars and not chips; moving from a bar to a chip or empty space cancels it.
    if (segment >= 0) {
        const KCalSegment &shown = segments()[segment];
        m_tip->arm(KCalItemLine::tipOf(*shown.item),
                   KCalMonthLayout::barRect(shown, width()).toAlignedRect());
    } else {
        m_tip->cancel();
    }
}

void KCalMonthWeek::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const KCalMonthInputs &in = m_view->m_inputs;
    // The handlers may give the view new inputs, which deletes this row: call copies with
    // copied arguments and touch nothing afterwards.
    if (const int segment = segmentAt(event->position()); segment >= 0) {
        m_tip->cancel();
        const auto onItem = in.onItem;
        // The segment points into the view's item list, which a handler can replace while it runs,
        // so the item is copied before the call.
        const KCalItem tapped = *segments()[segment].item;
        if (onItem)
            onItem(tapped);
        return;
    }
    // Reached only when no bar was hit, so a bar takes precedence where it touches a chip's
    // enlarged target.
    if (const int column = chipAt(event->position()); column >= 0) {
        const auto onDay = in.onDay;
        const QDate day = firstDay().addDays(column);
        if (onDay)
            onDay(day);
    }
}

void KCalMonthWeek::leaveEvent(QEvent *)
{
    m_tip->cancel();
}

// ---- the view

KCalMonthView::KCalMonthView(KCalMonthInputs inputs, QWidget *parent)
    : QWidget(parent), m_inputs(std::move(inputs)), m_header(new Header(this)),
      m_rowsArea(new QScrollArea(this)), m_rows(new QWidget)
{
    setObjectName(QStringLiteral("cal-month-view"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    m_rowsArea->setObjectName(QStringLiteral("cal-month-rows"));
    m_rowsArea->setFrameShape(QFrame::NoFrame);
    // `relayout` sizes the rows' container itself; automatic resizing would work against a content
    // height larger than the viewport.
    m_rowsArea->setWidgetResizable(false);
    m_rowsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The container is created without a parent and belongs to the scroll area from here on.
    m_rowsArea->setWidget(m_rows);
    // The style sheet selects by this name, so the background applies to the viewport and does not
    // cascade to the widgets inside it.
    m_rowsArea->viewport()->setObjectName(QStringLiteral("cal-month-rows-viewport"));
    m_rowsArea->viewport()->setStyleSheet(
        QStringLiteral("QWidget#cal-month-rows-viewport { background: " KCSS_SURFACE "; }"));
    kcalThinScrollBars(m_rowsArea);
    // Set before the first rows are built, so that `relayout` finds the flag unchanged and does
    // not build them a second time.
    m_narrow = KCalMonthLayout::isNarrow(width());
    setInputs(m_inputs);
}

KCalMonthView::~KCalMonthView() = default;

void KCalMonthView::setInputs(KCalMonthInputs inputs)
{
    if (&inputs != &m_inputs)
        m_inputs = std::move(inputs);
    // The old layout points into the item list that was just replaced, so it has to be computed
    // again before a row reads it.
    m_layout = KCalMonthLayout::place(m_inputs.anchor, m_inputs.items);
    if (m_weeks.size() == KCalMonthLayout::kRows &&
        KCalMonthLayout::isNarrow(width()) == m_narrow) {
        // The rows stay; only their lists and bars change.
        for (KCalMonthWeek *week : std::as_const(m_weeks))
            week->fill();
    } else {
        rebuild();
    }
    // Needed even at an unchanged size: lists created by `fill` have no geometry yet, and a
    // different number of lanes moves the top of the existing ones.
    relayout();
}

void KCalMonthView::rebuild()
{
    // Later: a tapped line or bar may be what asked for new inputs.
    for (KCalMonthWeek *week : std::as_const(m_weeks)) {
        // Deletion waits for the event loop; until then a visible old row would lie among the new
        // ones.
        week->hide();
        week->deleteLater();
    }
    m_weeks.clear();
    for (int i = 0; i < KCalMonthLayout::kRows; ++i) {
        auto *week = new KCalMonthWeek(this, i);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        week->show();
        m_weeks.append(week);
    }
}

void KCalMonthView::relayout()
{
    const int w = width();
    const bool narrow = KCalMonthLayout::isNarrow(w);
    // The item lines are given the narrow flag when they are created, so crossing the limit calls
    // for new rows. The flag is stored first because their constructor reads it.
    if (narrow != m_narrow) {
        m_narrow = narrow;
        rebuild();
    }
    const int left = qMax(0, height() - KCalMonthLayout::kHeaderHeight);
    // At 1200 by 700 px, 672 px remain under the header and each row gets 112. At a height of 500,
    // 472 px remain, the rows stay at their minimum of 104, and the 624 px of content scroll.
    const qreal share = qMax<qreal>(KCalMonthLayout::minRowHeight(w), left / 6.0);
    // The pixel of slack keeps floating-point rounding from bringing up a scroll bar when the rows
    // fit exactly.
    const bool scrolls = KCalMonthLayout::kRows * share > left + 1;
    m_rowHeight = int(share);
    m_header->setGeometry(0, 0, w, KCalMonthLayout::kHeaderHeight);
    m_rowsArea->setGeometry(0, KCalMonthLayout::kHeaderHeight, w, left);
    m_rowsArea->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn
                                                   : Qt::ScrollBarAlwaysOff);
    const int inset = scrolls ? KCalTokens::kScrollThickness : 0;
    m_header->setRightInset(inset);
    const int contentWidth = qMax(0, w - inset);
    m_rows->resize(contentWidth, scrolls ? int(KCalMonthLayout::kRows * share) : left);
    for (int i = 0; i < m_weeks.size(); ++i) {
        // Edges are rounded, not heights, so the rows meet without gaps or overlap. A share of
        // 101.67 px gives edges at 0, 102, 203, 305, 407, 508 and 610, with heights of 101 or 102.
        const int top = qRound(i * share);
        const int bottom = qRound((i + 1) * share);
        m_weeks[i]->setGeometry(0, top, contentWidth, bottom - top);
        // Comes after `setGeometry`, since the lists are placed from the row's new width and
        // height.
        m_weeks[i]->placeLists();
    }
}

QSize KCalMonthView::sizeHint() const
{
    return {700, KCalMonthLayout::kHeaderHeight + KCalMonthLayout::kRows * 96};
}

void KCalMonthView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The items' days and lanes do not depend on the size, so the layout is not computed again
    // here.
    relayout();
}
