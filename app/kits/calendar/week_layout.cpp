/*
 * Turns the shown days and the calendar's items into positions for the day and week views. place
 * first fixes the hour range, then sorts each item into the all-day lists or the hour grid of the
 * days it touches, and last gives the grid items of each day lanes and pixel positions. Those
 * positions count from the range's first hour, so the range has to be known first. blockRect and
 * nowLineTop later turn the result into drawing coordinates.
 */
#include "kits/calendar/week_layout.h"

#include <algorithm>

namespace {

constexpr qint64 kMinuteMs = 60 * 1000;

/// The end a grid block is drawn to: its end when that is after its start, else 30 minutes on.
qint64 blockEndMs(const KCalItem &item, qint64 startMs)
{
    if (item.end) {
        const qint64 endMs = kcalWallMs(*item.end);
        if (endMs > startMs)
            return endMs;
    }
    return startMs + KCalWeekLayout::kDefaultMinutes * kMinuteMs;
}

qreal minutesToPx(qreal minutes)
{
    return minutes / 60.0 * KCalWeekLayout::kHourHeight;
}

bool before(const KCalItem *a, const KCalItem *b)
{
    return kcalCompare(*a, *b) < 0;
}

} // namespace

void KCalWeekLayout::hourRange(const QList<KCalItem> &items, int &first, int &last)
{
    first = kFirstHour;
    last = kLastHour;
    for (const KCalItem &item : items) {
        if (item.isBanner())
            continue;
        const qint64 startMs = kcalWallMs(item.start);
        const qint64 endMs = blockEndMs(item, startMs);
        // Midnight of the start day, on the same wall-clock scale as the start.
        const qint64 dayStartMs = startMs - item.start.time().msecsSinceStartOfDay();
        int endHour = 0;
        if (endMs >= dayStartMs + 24 * 60 * kMinuteMs) {
            // Runs to midnight (or a little past it): the day's last hour shows it.
            endHour = 24;
        } else {
            const int minuteOfDay = int((endMs - dayStartMs) / kMinuteMs);
            // A started hour counts in full: an end at 20:00 gives 20, one at 20:10 gives 21.
            endHour = minuteOfDay / 60 + (minuteOfDay % 60 > 0 ? 1 : 0);
        }
        // Caps the 24 from above at 23, the last row a day can have.
        last = std::max(last, std::min(endHour, kHighestHour));
        first = std::min(first, item.start.time().hour());
    }
}

KCalWeekLayout KCalWeekLayout::place(const QList<QDate> &days, const QList<KCalItem> &items)
{
    KCalWeekLayout out;
    hourRange(items, out.firstHour, out.lastHour);
    const qsizetype dayCount = days.size();
    out.banners.resize(dayCount);
    out.blocks.resize(dayCount);
    out.laneCounts.fill(1, dayCount);
    if (dayCount == 0)
        return out;

    QList<QList<const KCalItem *>> grid(dayCount);
    QList<qint64> dayNumbers(dayCount);
    for (qsizetype d = 0; d < dayCount; ++d)
        dayNumbers[d] = days[d].toJulianDay();
    for (const KCalItem &item : items) {
        const qint64 first = item.startDay().toJulianDay();
        const qint64 last = item.endDay().toJulianDay();
        const bool banner = item.isBanner();
        for (qsizetype d = 0; d < dayCount; ++d) {
            const qint64 day = dayNumbers[d];
            if (day < first || day > last)
                continue;
            // An all-day item is listed on every shown day it covers, a timed one only on its
            // start day.
            if (banner)
                out.banners[d].append(&item);
            else if (day == first)
                grid[d].append(&item);
        }
    }

    for (qsizetype d = 0; d < dayCount; ++d) {
        std::stable_sort(out.banners[d].begin(), out.banners[d].end(), before);
        QList<const KCalItem *> &dayItems = grid[d];
        std::stable_sort(dayItems.begin(), dayItems.end(), before);
        QList<qint64> laneEnds;
        QList<KCalPlacedBlock> &placed = out.blocks[d];
        placed.reserve(dayItems.size());
        for (const KCalItem *item : dayItems) {
            const qint64 startMs = kcalWallMs(item->start);
            const qint64 endMs = blockEndMs(*item, startMs);
            // The first lane that is free again when this item starts (ends at or before it).
            qsizetype lane = 0;
            // Items come in sorted order. With 9 to 11, 10 to 12 and 11 to 13, the third reuses
            // lane 0, as an end equal to the start counts as free; the day has two lanes.
            while (lane < laneEnds.size() && laneEnds[lane] > startMs)
                ++lane;
            if (lane < laneEnds.size())
                laneEnds[lane] = endMs;
            else
                laneEnds.append(endMs);
            const qint64 minutes = (endMs - startMs) / kMinuteMs;
            const QTime at = item->start.time();
            KCalPlacedBlock block;
            block.item = item;
            block.lane = int(lane);
            // Short items are raised to 22 minutes, about 16 px.
            block.height = minutesToPx(qreal(std::max<qint64>(minutes, kShortestMinutes)));
            // With 8 as first hour, 9:30 is 90 minutes down, or 66 px.
            block.top = minutesToPx((at.hour() - out.firstHour) * 60 + at.minute());
            placed.append(block);
        }
        out.laneCounts[d] = std::max<int>(1, int(laneEnds.size()));
    }
    return out;
}

QRectF KCalWeekLayout::blockRect(const KCalPlacedBlock &block, int laneCount, qreal columnX,
                                 qreal columnWidth)
{
    // In a 200 px column at 64 with two lanes, lane 1 starts at 166 and is 96 wide.
    const qreal laneWidth = columnWidth / std::max(1, laneCount);
    return {columnX + block.lane * laneWidth + 2, block.top, std::max<qreal>(0, laneWidth - 4),
            std::max<qreal>(0, block.height - 2)};
}

std::optional<qreal> KCalWeekLayout::nowLineTop(QTime now) const
{
    if (now.hour() < firstHour || now.hour() > lastHour)
        return std::nullopt;
    // One pixel up centres the 2 px line on the time: 10:15 in a range from 8 gives 99 - 1 = 98.
    return minutesToPx((now.hour() - firstHour) * 60 + now.minute()) - 1;
}
