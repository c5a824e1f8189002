#include "ui/theme/motion.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

double startFactor()
{
    bool ok = false;
    const double v = qEnvironmentVariable("BRISEL_MOTION_FACTOR").toDouble(&ok);
    return ok && std::isfinite(v) ? std::max(0.0, v) : 1.0;
}

double &current()
{
    static double value = startFactor();
    return value;
}

} // namespace

double KMotion::factor()
{
    return current();
}

void KMotion::setFactor(double factor)
{
    current() = std::isfinite(factor) ? std::max(0.0, factor) : 1.0;
}

int KMotion::ms(int baseMs)
{
    return int(std::lround(std::max(0, baseMs) * current()));
}
