/*
 * Works out where a month's items go, without drawing them. Items within one day are filed under
 * their grid day; longer ones are sorted once, then cut into one bar per week row they touch and
 * given lanes. The bar geometry and outline are derived from those segments afterwards. The order
 * of the sorted list decides the lanes, so sorting has to come before the week rows are placed.
 */
#include "kits/calendar/month_layout.h"

#include <algorithm>

QDate kcalSunday(QDate day)
{
    // Qt counts Monday as 1 and Sunday as 7; the remainder turns Sunday into 0, so a Sunday stays
    // put and a Wednesday goes back 3 days.
    return day.addDays(-(day.dayOfWeek() % 7));
}

QDate kcalGridStart(QDate anchor)
{
    return kcalSunday(QDate(anchor.year(), anchor.month(), 1));
}

KCalMonthLayout KCalMonthLayout::place(QDate anchor, const QList<KCalItem> &items)
{
    KCalMonthLayout layout;
    layout.gridStart = kcalGridStart(anchor);
    layout.month = anchor.month();
    const int gridDays = kRows * 7;
    layout.days.resize(gridDays);
    const qint64 first = layout.gridStart.toJulianDay();
    for (const KCalItem &item : items) {
        if (item.spansDays()) {
            layout.spans.append(&item);
            continue;
        }
        const qint64 offset = item.startDay().toJulianDay() - first;
        // One-day items outside the 42 grid days are dropped here; items over several days are
        // filtered per week in `placeWeek`.
        if (offset >= 0 && offset < gridDays)
            layout.days[offset].append(&item);
    }
    for (auto &list : layout.days)
        std::stable_sort(list.begin(), list.end(), [](const KCalItem *a, const KCalItem *b) {
            return kcalCompare(*a, *b) < 0;
        });
    std::stable_sort(layout.spans.begin(), layout.spans.end(),
                     [](const KCalItem *a, const KCalItem *b) {
                         const QDate sa = a->startDay();
                         const QDate sb = b->startDay();
                         if (sa != sb)
                             return sa < sb;
                         // Of two items with the same start, the longer one comes first and so
                         // gets the lower lane.
                         return a->endDay() > b->endDay();
                     });
    for (int w = 0; w < kRows; ++w) {
        int lanes = 0;
        layout.weeks.append(placeWeek(layout.gridStart.addDays(7 * w), layout.spans, &lanes));
        layout.laneCounts.append(lanes);
    }
    return layout;
}

QList<KCalSegment> KCalMonthLayout::placeWeek(QDate first, const QList<const KCalItem *> &spans,
                                              int *laneCount)
{
    const QDate last = first.addDays(6);
    QList<KCalSegment> segments;
    QList<int> laneEnds;
    for (const KCalItem *span : spans) {
        const QDate from = span->startDay();
        const QDate to = span->endDay();
        if (to < first || from > last)
            continue;
        // Columns are cut to the week: an item from the Thursday before to this Tuesday gets
        // columns 0 to 2 and is marked `before`.
        const int a = from < first ? 0 : int(first.daysTo(from));
        const int b = to > last ? 6 : int(first.daysTo(to));
        if (b < a)
            continue;
        int lane = 0;
        // `laneEnds` holds the last column taken in each lane. With ends 3 and 5, a bar from
        // column 4 fits lane 0, while one from column 3 opens lane 2, since two bars may not share
        // a column.
        while (lane < laneEnds.size() && laneEnds[lane] >= a)
            ++lane;
        if (lane == laneEnds.size())
            laneEnds.append(b);
        else
            laneEnds[lane] = b;
        KCalSegment segment;
        segment.a = a;
        segment.b = b;
        segment.before = from < first.addDays(a);
        segment.after = first.addDays(b) < to;
        segment.item = span;
        segment.lane = lane;
        segments.append(segment);
    }
    if (laneCount)
        *laneCount = int(laneEnds.size());
    return segments;
}

int KCalMonthLayout::minRowHeight(int width)
{
    if (isNarrow(width))
        return 86;
    return width < kWideWidth ? 96 : 104;
}

int KCalMonthLayout::reservedLanes(int lanes, bool narrow)
{
    return narrow ? qMin(lanes, kNarrowLanes) : lanes;
}

QRectF KCalMonthLayout::barRect(const KCalSegment &segment, qreal rowWidth)
{
    const qreal column = qMax<qreal>(0, rowWidth) / 7;
    qreal left = column * segment.a;
    // An end that goes on into another week keeps the full column, the others are inset. In a 700
    // px row, columns 2 to 4 give a bar from 203 to 497, or from 200 if it began earlier.
    qreal width = column * (segment.b - segment.a + 1);
    if (!segment.before) {
        left += kBarInset;
        width -= kBarInset;
    }
    if (!segment.after)
        width -= kBarInset;
    return {left, qreal(kStripHeight + kLaneHeight * segment.lane), qMax<qreal>(0, width),
            qreal(kBarHeight)};
}

QPainterPath kcalArrowClip(QSizeF size, bool before, bool after)
{
    const qreal w = size.width();
    const qreal h = size.height();
    QPainterPath path;
    path.moveTo(before ? 7 : 4, 0);
    if (after) {
        path.lineTo(w - 7, 0);
        path.lineTo(w, h / 2);
        path.lineTo(w - 7, h);
    } else {
        path.lineTo(w - 4, 0);
        path.quadTo(w, 0, w, 4);
        path.lineTo(w, h - 4);
        path.quadTo(w, h, w - 4, h);
    }
    if (before) {
        path.lineTo(7, h);
        path.lineTo(0, h / 2);
    } else {
        path.lineTo(4, h);
        path.quadTo(0, h, 0, h - 4);
        path.lineTo(0, 4);
        path.quadTo(0, 0, 4, 0);
    }
    path.closeSubpath();
    return path;
}
