/*
 * Scales durations by one shared factor: at 0.5, 250 ms becomes 125.
 */
#include "ui/runtime/runtime_motion.h"

#include <algorithm>
#include <cmath>

namespace {
double g_factor = 1.0;
}

namespace KRuntimeMotion {

int scaled(int ms)
{
    return static_cast<int>(std::lround(ms * g_factor));
}

void setFactor(double factor)
{
    // A negative factor counts as 0.
    g_factor = std::max(0.0, factor);
}

double factor()
{
    return g_factor;
}

} // namespace KRuntimeMotion
