/*
 * Passes tab selections on as a signal and runs a page's reload callback when the signalled index
 * is its own.
 */
#include "ui/timers/tab_focus.h"

void KTabFocus::select(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    Q_EMIT focused(index);
}

void KTabFocus::renotify()
{
    Q_EMIT focused(m_index);
}

KTabReloadMixin::KTabReloadMixin(QWidget *screen, int focusTab,
                                 std::function<void()> reloadOnTabFocus)
    : QObject(screen), m_screen(screen), m_focusTab(focusTab), m_reload(std::move(reloadOnTabFocus))
{
}

void KTabReloadMixin::startTabFocusListener()
{
    KTabFocus *focus = KTabFocus::instance();
    // A second connection would reload twice per signal. With no KTabFocus nothing is connected,
    // and a later call can try again.
    if (m_connection || !focus)
        return;
    m_connection = connect(focus, &KTabFocus::focused, this, &KTabReloadMixin::onTabFocus);
}

void KTabReloadMixin::stopTabFocusListener()
{
    disconnect(m_connection);
    // Clearing the handle lets startTabFocusListener connect again.
    m_connection = {};
}

void KTabReloadMixin::onTabFocus(int index)
{
    if (index == m_focusTab && m_screen && m_reload)
        m_reload();
}
