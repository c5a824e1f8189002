#pragma once

#include "kits/calendar/calendar.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

/// The Sunday on or before a day: every week of the kit runs from Sunday to Saturday.
[[nodiscard]] QDate kcalSunday(QDate day);
[[nodiscard]] inline QDate kcalSunday(const QDateTime &moment)
{
    return kcalSunday(moment.date());
}
/// The first day of the month grid of the month that holds `anchor`: the Sunday on or before
/// its 1st.
[[nodiscard]] QDate kcalGridStart(QDate anchor);

/// The part of one multi-day item inside one week row: columns `a` to `b` (0 = Sunday), the
/// lane it lies in, and whether it began before the week or goes on after it.
struct KCalSegment {
    int a = 0;
    bool after = false;
    int b = 0;
    bool before = false;
    const KCalItem *item = nullptr;
    int lane = 0;
};

/// Where the month grid puts each item: the one-day items per grid day, in kit order, and per
/// week row the bars of the multi-day items in lanes (first fit, in the order of their start,
/// longer first; lanes have no limit). Pure: computed on every change, pointing into the item
/// list it was made from (which must outlive it). Any thread.
struct KCalMonthLayout {
    static constexpr int kRows = 6;
    static constexpr int kHeaderHeight = 28;
    static constexpr int kStripHeight = 26;
    static constexpr int kLaneHeight = 21;
    static constexpr int kBarHeight = 19;
    static constexpr int kBarInset = 3;
    static constexpr int kNarrowWidth = 640;
    static constexpr int kWideWidth = 1000;
    static constexpr int kNarrowLanes = 2;

    QDate gridStart;
    int month = 0;                       ///< the month shown, 1 to 12
    QList<QList<const KCalItem *>> days; ///< the one-day items of the 42 grid days
    QList<const KCalItem *> spans;       ///< the multi-day items, in lane order
    QList<QList<KCalSegment>> weeks;     ///< the bars of each of the six week rows
    QList<int> laneCounts;               ///< the lanes each week row needs

    [[nodiscard]] static KCalMonthLayout place(QDate anchor, const QList<KCalItem> &items);
    /// The segments of one week starting on `first`, lanes assigned first fit; `spans` in lane
    /// order. Appends the lanes needed to `laneCount`.
    [[nodiscard]] static QList<KCalSegment>
    placeWeek(QDate first, const QList<const KCalItem *> &spans, int *laneCount = nullptr);

    /// The grid day `offset` days after the grid start (0 to 41).
    [[nodiscard]] QDate dayAt(int offset) const { return gridStart.addDays(offset); }

    [[nodiscard]] static bool isNarrow(int width) { return width < kNarrowWidth; }
    /// The least height of a week row for a grid `width` wide.
    [[nodiscard]] static int minRowHeight(int width);
    /// The lanes a week row keeps free under its day strip.
    [[nodiscard]] static int reservedLanes(int lanes, bool narrow);
    /// Where a bar lies in a week row `rowWidth` wide, relative to the row; never of negative
    /// size (a grid narrower than 42 px gives bars of no width, which are not drawn).
    [[nodiscard]] static QRectF barRect(const KCalSegment &segment, qreal rowWidth);
};

/// The outline of a month bar of `size`: an arrow 7 px deep at an end that goes on into
/// another week (`before`: the left end, `after`: the right end), corners rounded by 4 px at
/// the others.
[[nodiscard]] QPainterPath kcalArrowClip(QSizeF size, bool before, bool after);
