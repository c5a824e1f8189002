/*
 * Holds one process-wide delay factor and applies it to delays, rounding up.
 */
#include "core/timing_scale.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
double s_factor = 1.0;
} // namespace

double KTimingScale::factor()
{
    return s_factor;
}

void KTimingScale::setFactor(double factor)
{
    // NaN and infinity also count as 1.
    s_factor = (factor > 0.0 && std::isfinite(factor)) ? factor : 1.0;
}

int KTimingScale::ms(std::chrono::milliseconds delay)
{
    if (delay.count() <= 0)
        return 0;
    const double scaled = std::ceil(double(delay.count()) * s_factor);
    // With factor 0.001, 5 ms becomes 0.005 and rounds up to 1; huge results stop at the `int`
    // maximum.
    return int(std::clamp(scaled, 1.0, double(std::numeric_limits<int>::max())));
}
