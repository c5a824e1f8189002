/*
 * Finds the program's window through KWindowState and brings it to the front; without a window,
 * reveal does nothing.
 */
#include "desktop/desk_tray.h"

#include "desktop/window_state.h"

#include <QWidget>

QCoro::Task<void> KDeskTray::activate()
{
    co_return;
}

QCoro::Task<void> KDeskTray::reveal()
{
    QWidget *window = KWindowState::instance().window();
    if (!window)
        co_return;
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}
