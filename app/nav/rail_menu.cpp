#include "nav/rail_menu.h"

KRailMenu &KRailMenu::instance()
{
    static auto *menu = new KRailMenu;
    return *menu;
}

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
