/*
 * Lets the value rise only through report(), which emits nothing for an equal or lower value;
 * reset() takes it back, and dispose() turns both into no-ops.
 */
#include "kits/intro/intro.h"

#include <cmath>

void VelmarIntroProgress::report(double x)
{
    if (m_disposed)
        return;
    const double v = std::isnan(x) ? 0.0 : std::clamp(x, 0.0, 1.0);
    if (v <= m_value)
        return;
    m_value = v;
    Q_EMIT changed(m_value);
}

void VelmarIntroProgress::reset()
{
    if (m_disposed)
        return;
    m_value = 0;
    Q_EMIT changed(m_value);
}

void VelmarIntroProgress::dispose()
{
    m_disposed = true;
    disconnect(this, nullptr, nullptr, nullptr);
}
