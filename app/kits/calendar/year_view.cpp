/*
 * Draws one year as a wrapping grid of twelve small months with a legend below, inside a scroll
 * area. Each new size or new set of inputs runs `relayout`, which first works out the geometry for
 * the view's width and then has the page place the months and count the legend's lines. Painting,
 * hit testing and the public rectangles read those stored boxes, so a day is drawn and tapped in
 * the same place. The page keeps no inputs of its own: it reads them through the view, and hands
 * taps to the handlers found there.
 */
#include "kits/calendar/year_view.h"

#include "kits/calendar/calendar_type.h"
#include "kits/calendar/month_layout.h"
#include "kits/calendar/month_view.h"
#include "kits/calendar/tokens.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/roles.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

constexpr int kNameHeight = 26;
constexpr int kWeekdayRow = 18;
constexpr int kTotalHeight = 22;
constexpr int kLegendGap = 8;
constexpr int kLegendLine = 24;
constexpr int kStrokeWidth = 10;
constexpr int kStrokeHeight = 2;

// Returns null for a day without a mark. The pointer leads into `inputs.marks` itself, so it must
// not be kept once the inputs are replaced.
const KCalDayMark *yearMarkOf(const KCalYearInputs &inputs, QDate day)
{
    const auto found = inputs.marks.constFind(kcalYmd(day));
    return found == inputs.marks.constEnd() ? nullptr : &found.value();
}

// A day missing from the hash counts as 0, and a negative count is raised to 0, so month totals
// never shrink because of one day.
int countOf(const KCalYearInputs &inputs, QDate day)
{
    return qMax(0, inputs.yearCounts.value(kcalYmd(day)));
}

QFont nameFont()
{
    return KKitStyle::font(calendar_type::kNameFontPx, QFont::DemiBold);
}

QFont legendFont()
{
    return KKitStyle::font(calendar_type::kLegendFontPx);
}

/// One entry of the legend's wrapping row.
struct LegendPart {
    QString text;
    QColor color;
    QColor fill; ///< a chip's shade; invalid for plain text
    bool divider = false;
};

} // namespace

// n months need n nominal widths and n - 1 gaps, so adding one gap to the usable width makes the
// division exact. With 1000 px usable and not narrow, (1000 + 26) / (232 + 26) gives 3 per row,
// and each month then stretches to (1000 - 52) / 3 = 316 px. At least one month is placed per row,
// even where it gets less than the nominal width.
KCalYearGeometry KCalYearGeometry::of(int width)
{
    KCalYearGeometry g;
    g.narrow = width < KCalMonthLayout::kNarrowWidth;
    g.gap = g.narrow ? 10 : 26;
    const int nominal = g.narrow ? 156 : 232;
    g.cell = g.narrow ? 21 : 28;
    const int usable = width - 2 * kMargin;
    g.perRow = qMax(1, (usable + g.gap) / (nominal + g.gap));
    g.monthWidth = qMax<qreal>(0, qreal(usable - (g.perRow - 1) * g.gap) / g.perRow);
    return g;
}

// Counts the Sunday-to-Saturday rows the month touches. March 2025 begins on a Saturday, so its
// grid starts on 23 February; the 31st is 36 days later, and 36 / 7 + 1 gives 6 rows. February
// 2026 begins on a Sunday and needs only 4.
int kcalMonthWeekRows(int year, int month)
{
    const QDate first(year, month, 1);
    const QDate last(year, month, first.daysInMonth());
    return int(kcalSunday(first).daysTo(last) / 7) + 1;
}

// An invalid colour means no circle is drawn, so callers test `isValid()`. 1 is low, 2 and 3 are
// mid, 4 and up are high; the legend's chips and the bold day numbers in `paintMonth` repeat these
// limits and have to change with them.
QColor kcalDensityShade(int count)
{
    if (count <= 0)
        return {};
    if (count == 1)
        return KCalTokens::kDensityLow;
    return count <= 3 ? KCalTokens::kDensityMid : KCalTokens::kDensityHigh;
}

// ---- the page

class KCalYearView::Page final : public QWidget {
public:
    explicit Page(KCalYearView *view)
        : QWidget(view), m_view(view), m_tip(new KCalTipTimer(this, KCalTokens::kDayTooltipDelayMs))
    {
        setObjectName(QStringLiteral("cal-year-page"));
        setMouseTracking(true);
        // The legend wraps by measured text width, so other font sizes can change its number of
        // lines and with it the page's height.
        KKitStyle::followTextScale(this, [this] { m_view->relayout(); });
    }

    /// Lays the months out for the view's width; returns the page's height.
    int layoutFor(int width)
    {
        const KCalYearInputs &in = m_view->m_inputs;
        const KCalYearGeometry &g = m_view->m_geometry;
        m_months.clear();
        qreal top = KCalYearGeometry::kMargin;
        for (int first = 1; first <= 12; first += g.perRow) {
            qreal rowHeight = 0;
            // The second condition ends a short last row: with 5 per row, the rows start at months
            // 1, 6 and 11, and the last holds two.
            for (int m = first; m < first + g.perRow && m <= 12; ++m) {
                // Without a positive year there are no dates to count from, so each month gets the
                // height of the longest possible one.
                const int rows = in.year > 0 ? kcalMonthWeekRows(in.year, m) : 6;
                const qreal h = kNameHeight + kWeekdayRow + rows * (g.cell + 2) + kTotalHeight;
                const int slot = m - first;
                m_months.append(QRectF(KCalYearGeometry::kMargin + slot * (g.monthWidth + g.gap),
                                       top, g.monthWidth, h));
                // Months side by side can differ in week rows; the tallest decides where the next
                // row starts.
                rowHeight = qMax(rowHeight, h);
            }
            top += rowHeight + g.gap;
        }
        // `top` already includes the gap after the last row. Taking it off again leaves a fixed 8
        // + 16 = 24 px above the legend, narrow or not.
        m_legendTop = top + kLegendGap - g.gap + 16;
        // Without a painter this only counts lines. It must get the same width as the call in
        // `paintEvent`, or the painted legend could wrap into more lines than the page has room
        // for.
        const int lines = paintLegend(nullptr, width);
        return int(m_legendTop + lines * kLegendLine + KCalYearGeometry::kMargin);
    }

    // A month outside the list gives a null rectangle, which `nameRect` checks for.
    [[nodiscard]] QRectF monthRect(int month) const { return m_months.value(month - 1); }

    // The tappable part of the name row: the text's width plus 8 px, cut at the month's box so
    // that it can't reach into the neighbour.
    [[nodiscard]] QRectF nameRect(int month) const
    {
        const QRectF box = monthRect(month);
        if (box.isNull())
            return {};
        const qreal w =
            QFontMetricsF(nameFont()).horizontalAdvance(m_view->m_inputs.labels.monthName(month)) +
            8;
        return {box.left(), box.top(), qMin(w, box.width()), qreal(kNameHeight)};
    }

    // Gives the square around a day's circle, empty for a day of another year. The offset from the
    // grid's first Sunday yields both row and column: 15 March 2025 is 20 days after 23 February,
    // so row 20 / 7 = 2 and column 20 % 7 = 6, a Saturday. Where a column is narrower than the
    // cell, the circle shrinks to the column and stays centred.
    [[nodiscard]] QRectF dayRect(QDate day) const
    {
        const KCalYearInputs &in = m_view->m_inputs;
        if (day.year() != in.year)
            return {};
        const QRectF box = monthRect(day.month());
        const KCalYearGeometry &g = m_view->m_geometry;
        const int offset = int(kcalSunday(QDate(in.year, day.month(), 1)).daysTo(day));
        const qreal column = box.width() / 7;
        const qreal size = qMin<qreal>(g.cell, column);
        const qreal top = box.top() + kNameHeight + kWeekdayRow + (offset / 7) * (g.cell + 2);
        const qreal left = box.left() + column * (offset % 7) + (column - size) / 2;
        return {left, top + (g.cell + 2 - size) / 2, size, size};
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.fillRect(event->rect(), Qt::white);
        for (int m = 1; m <= m_months.size(); ++m)
            if (monthRect(m).intersects(event->rect()))
                paintMonth(p, m);
        paintLegend(&p, m_view->width());
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        const QPointF pos = event->position();
        const QDate day = dayAt(pos);
        setCursor(day.isValid() || monthAt(pos) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        if (day.isValid())
            m_tip->arm(m_view->tipOf(day), dayRect(day).toAlignedRect());
        else
            m_tip->cancel();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        const KCalYearInputs &in = m_view->m_inputs;
        // The handlers may give the view new inputs: call copies with copied arguments.
        if (const QDate day = dayAt(event->position()); day.isValid()) {
            m_tip->cancel();
            const auto onDay = in.onDay;
            if (onDay)
                onDay(day);
            // A tap on a day ends here even with no handler set; it is not passed on to the month
            // name.
            return;
        }
        if (const int month = monthAt(event->position())) {
            const auto onMonth = in.onMonth;
            const QDate first(in.year, month, 1);
            if (onMonth)
                onMonth(first);
        }
    }

    void leaveEvent(QEvent *) override { m_tip->cancel(); }

private:
    // Only the circle counts, not its square: in a 28 px circle, a point 10 px right of and 10 px
    // below the centre misses, as 200 is more than 14 * 14 = 196. Between circles the result is an
    // invalid date. The day loop stops when `addDays` leaves the month, and doesn't start at all
    // if the first date is invalid.
    [[nodiscard]] QDate dayAt(QPointF pos) const
    {
        const KCalYearInputs &in = m_view->m_inputs;
        for (int m = 1; m <= m_months.size(); ++m) {
            if (!monthRect(m).contains(pos))
                continue;
            const QDate first(in.year, m, 1);
            for (QDate day = first; day.month() == m; day = day.addDays(1)) {
                const QRectF circle = dayRect(day);
                const QPointF d = pos - circle.center();
                const qreal r = circle.width() / 2;
                if (d.x() * d.x() + d.y() * d.y() <= r * r)
                    return day;
            }
        }
        return {};
    }

    [[nodiscard]] int monthAt(QPointF pos) const
    {
        for (int m = 1; m <= m_months.size(); ++m)
            if (nameRect(m).contains(pos))
                return m;
        return 0;
    }

    void paintMonth(QPainter &p, int month) const
    {
        const KCalYearInputs &in = m_view->m_inputs;
        const KCalYearGeometry &g = m_view->m_geometry;
        const QRectF box = monthRect(month);
        const bool current = in.today.year() == in.year && in.today.month() == month;
        p.setFont(nameFont());
        p.setPen(current ? KCalTokens::kBlue : KCalTokens::kInk);
        p.drawText(QRectF(box.left(), box.top(), box.width(), kNameHeight),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   in.labels.monthName(month));
        kcalPaintWeekdayRow(p,
                            QRectF(box.left(), box.top() + kNameHeight, box.width(), kWeekdayRow),
                            in.labels, KKitStyle::font(g.narrow ? 10 : 11, QFont::Medium), true);

        const QFont plain = KKitStyle::font(g.narrow ? 10.5 : 11.5, QFont::Medium);
        QFont bold = plain;
        bold.setWeight(QFont::Bold);
        int total = 0;
        const QDate first(in.year, month, 1);
        for (QDate day = first; day.month() == month; day = day.addDays(1)) {
            const int n = countOf(in, day);
            total += n;
            const KCalDayMark *mark = yearMarkOf(in, day);
            const QRectF circle = dayRect(day);
            const bool today = day == in.today;
            // Today's blue replaces the count shade, so a busy today looks the same as an empty
            // one; its items still go into the total.
            const QColor shade = today ? KCalTokens::kBlue : kcalDensityShade(n);
            if (shade.isValid()) {
                p.setPen(Qt::NoPen);
                p.setBrush(shade);
                p.drawEllipse(circle);
            }
            p.setFont(today || n >= 4 ? bold : plain);
            p.setPen(today ? QColor(Qt::white) : kcalDayColor(day, mark));
            p.drawText(circle, Qt::AlignCenter | Qt::TextSingleLine, QString::number(day.day()));
            if (mark && !mark->holiday)
                p.fillRect(QRectF(circle.center().x() - kStrokeWidth / 2.0, circle.bottom() + 1,
                                  kStrokeWidth, kStrokeHeight),
                           KCalTokens::kWorkdayMark);
        }
        const int rows = kcalMonthWeekRows(in.year, month);
        // Must match the heights added up in `layoutFor`, otherwise the total slips over the last
        // week or out of the month's box.
        const qreal totalTop = box.top() + kNameHeight + kWeekdayRow + rows * (g.cell + 2);
        p.setFont(KKitStyle::font(calendar_type::kPaintMonthPx));
        p.setPen(KCalTokens::kGreyText);
        p.drawText(QRectF(box.left(), totalTop, box.width(), kTotalHeight),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, in.labels.items(total));
    }

    /// Paints the legend when given a painter; returns the lines it takes at `width`.
    int paintLegend(QPainter *p, int width) const
    {
        const KCalLabels &labels = m_view->m_inputs.labels;
        const QList<LegendPart> parts = {
            {labels.itemsLegend() + QLatin1Char(':'), KCalTokens::kGreyText, {}},
            {QStringLiteral("1"), KCalTokens::kInk, KCalTokens::kDensityLow},
            {QStringLiteral("2–3"), KCalTokens::kInk, KCalTokens::kDensityMid},
            {QStringLiteral("4+"), KCalTokens::kInk, KCalTokens::kDensityHigh},
            {QString(), {}, {}, true},
            {labels.weekdayShort(0), KCalTokens::kRed, {}},
            {labels.weekdayShort(6), KCalTokens::kBlue, {}},
            {labels.holidayLegend(), KCalTokens::kRed, {}},
        };
        const QFont font = legendFont();
        const QFontMetricsF metrics(font);
        const qreal left = KCalYearGeometry::kMargin;
        const qreal right = width - KCalYearGeometry::kMargin;
        qreal x = left;
        int line = 0;
        if (p)
            p->setFont(font);
        for (const LegendPart &part : parts) {
            const qreal w = part.divider ? 1
                                         : metrics.horizontalAdvance(part.text) +
                                               (part.fill.isValid() ? 16 : 0);
            // A part moves to the next line when it would pass the right edge, unless it is
            // already first in its line. One that is too wide therefore stays where it is instead
            // of leaving an empty line behind.
            if (x > left && x + w > right) {
                ++line;
                x = left;
            }
            const qreal top = m_legendTop + line * kLegendLine;
            if (p) {
                if (part.divider) {
                    p->fillRect(QRectF(x, top + 4, 1, kLegendLine - 8), KCalTokens::kGridLine);
                } else {
                    const QRectF box(x, top + 2, w, kLegendLine - 4);
                    if (part.fill.isValid()) {
                        p->setPen(Qt::NoPen);
                        p->setBrush(part.fill);
                        p->drawRoundedRect(box, box.height() / 2, box.height() / 2);
                    }
                    p->setPen(part.color);
                    p->drawText(box, Qt::AlignCenter | Qt::TextSingleLine, part.text);
                }
            }
            x += w + kLegendGap;
        }
        return line + 1;
    }

    // Kept apart from `parent()`, because `setWidget` moves the page under the scroll area's
    // viewport.
    KCalYearView *m_view;
    KCalTipTimer *m_tip;
    // January is at index 0. Boxes are in page coordinates, and the list is empty until the first
    // `layoutFor`.
    QList<QRectF> m_months;
    qreal m_legendTop = 0;
};

// ---- the view

KCalYearView::KCalYearView(KCalYearInputs inputs, QWidget *parent)
    : QScrollArea(parent), m_inputs(std::move(inputs)), m_page(new Page(this))
{
    setObjectName(QStringLiteral("cal-year-view"));
    setFrameShape(QFrame::NoFrame);
    // `relayout` sets the page's size; a resizable widget would be resized by the scroll area
    // instead.
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidget(m_page);
    viewport()->setObjectName(QStringLiteral("cal-year-viewport"));
    // The selector names the viewport by its object name, so the background isn't inherited by the
    // page or other child widgets.
    viewport()->setStyleSheet(
        QStringLiteral("QWidget#cal-year-viewport { background: " KCSS_SURFACE "; }"));
    kcalThinScrollBars(this);
    relayout();
}

void KCalYearView::setInputs(KCalYearInputs inputs)
{
    m_inputs = std::move(inputs);
    relayout();
    // Needed because a layout of unchanged size causes no repaint, though counts, marks or labels
    // may differ.
    m_page->update();
}

QWidget *KCalYearView::page() const
{
    return m_page;
}

QRectF KCalYearView::monthRect(int month) const
{
    return m_page->monthRect(month);
}

QRectF KCalYearView::nameRect(int month) const
{
    return m_page->nameRect(month);
}

QRectF KCalYearView::dayRect(QDate day) const
{
    return m_page->dayRect(day);
}

// Up to two lines: the mark, then the item count if above 0. A named workday joins its name and
// the workday label with a dot; a day with neither mark nor items gives an empty string.
QString KCalYearView::tipOf(QDate day) const
{
    QStringList lines;
    if (const KCalDayMark *mark = yearMarkOf(m_inputs, day)) {
        if (mark->holiday)
            lines << mark->name;
        else if (mark->name.isEmpty())
            lines << m_inputs.labels.workday();
        else
            lines << mark->name + QStringLiteral(" · ") + m_inputs.labels.workday();
    }
    if (const int n = countOf(m_inputs, day); n > 0)
        lines << m_inputs.labels.items(n);
    return lines.join(QLatin1Char('\n'));
}

void KCalYearView::relayout()
{
    // The months are laid out for the width the view is given; the thin scroll bar lies in
    // the right margin.
    m_geometry = KCalYearGeometry::of(width());
    // Reads `m_geometry` through the view, so the geometry has to be set first.
    const int height = m_page->layoutFor(width());
    m_page->resize(viewport()->width(), height);
}

void KCalYearView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    relayout();
}
