/*
 * Turns loose doubles into bounded whole numbers, with clampedPeriod building on whole.
 */
#include "kits/tv_boards/model/board_numbers.h"

#include <algorithm>
#include <cmath>

qint64 tvb::production::whole(double value)
{
    // std::clamp lets NaN through, and casting it would be undefined.
    if (!std::isfinite(value))
        return 0;
    return qint64(std::trunc(std::clamp(value, -1e15, 1e15)));
}

qint64 tvb::production::clampedPeriod(double value, qint64 fallback, qint64 lo, qint64 hi)
{
    const qint64 ms = whole(value);
    return std::clamp(ms > 0 ? ms : fallback, lo, hi);
}
