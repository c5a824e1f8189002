#pragma once

#include "kits/calendar/calendar.h"

#include <QList>
#include <QRectF>

#include <optional>

/// One timed item placed in its day column of the hour grid.
struct KCalPlacedBlock {
    const KCalItem *item = nullptr;
    int lane = 0;
    qreal top = 0;    ///< from the top of the grid, logical pixels
    qreal height = 0; ///< before the 2 px gap below each block
};

/// Where the day and week views put each item: the hour range, and per shown day the items of
/// the all-day row and the placed blocks of the hour grid. Pure: computed from the days and
/// items on every change, pointing into the item list it was made from (which must outlive
/// it). Any thread.
struct KCalWeekLayout {
    static constexpr int kHourHeight = 44;
    static constexpr int kLabelWidth = 64;
    static constexpr int kShortestMinutes = 22;
    static constexpr int kDefaultMinutes = 30;
    static constexpr int kFirstHour = 8;
    static constexpr int kLastHour = 19;
    static constexpr int kHighestHour = 23;
    static constexpr int kAllDayMaxHeight = 88;

    int firstHour = kFirstHour;
    int lastHour = kLastHour;
    QList<QList<const KCalItem *>> banners; ///< per day, in kit order
    QList<QList<KCalPlacedBlock>> blocks;   ///< per day, in kit order
    QList<int> laneCounts;                  ///< per day, at least 1

    [[nodiscard]] static KCalWeekLayout place(const QList<QDate> &days,
                                              const QList<KCalItem> &items);

    /// The hour range over all the items (not only those of the shown days): 8 to 19, widened
    /// to the start hours and end hours of the timed one-day items, at most to 23.
    static void hourRange(const QList<KCalItem> &items, int &first, int &last);

    /// Height of the grid's content: one row per hour of the range.
    [[nodiscard]] int gridHeight() const { return (lastHour - firstHour + 1) * kHourHeight; }
    /// The rectangle of a placed block in a day column of `columnWidth` starting at `columnX`;
    /// never of negative size (blocks narrower than 1 px are not drawn).
    [[nodiscard]] static QRectF blockRect(const KCalPlacedBlock &block, int laneCount,
                                          qreal columnX, qreal columnWidth);
    /// The top of the now line for a time of day; none when its hour lies outside the range.
    [[nodiscard]] std::optional<qreal> nowLineTop(QTime now) const;
};
