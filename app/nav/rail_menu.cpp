/*
 * Flips the rail flag, emitting `changed()` only when it differs; `refresh` completes at once.
 */
#include "nav/rail_menu.h"

void KRailMenu::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    Q_EMIT changed();
}

QCoro::Task<void> KRailMenu::refresh(bool force)
{
    Q_UNUSED(force);
    co_return;
}
