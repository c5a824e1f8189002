/*
 * Connects the main window to the window-state object: the entry point hands in a window, and
 * `init` fills a set of hooks (foreground changes, finishing work, the ready update) and passes
 * both on. The window must be set before `init`, because the first call uses up the one-time flag
 * even when there is no window.
 */
#include "desktop/desktop_window.h"

#include "desktop/desk_tray.h"
#include "desktop/desktop_updater.h"
#include "desktop/window_state.h"
#include "desktop/work_habits.h"

#include <QMainWindow>
#include <QPointer>

namespace {

// Reads as null once the window is destroyed, so `window` does not return a dangling pointer.
QPointer<QMainWindow> s_window;
bool s_initialized = false;

} // namespace

void KDesktopWindow::setWindow(QMainWindow *window)
{
    s_window = window;
}

QMainWindow *KDesktopWindow::window()
{
    return s_window;
}

QCoro::Task<void> KDesktopWindow::init()
{
    if (s_initialized)
        co_return;
    s_initialized = true;
    if (!s_window)
        co_return;
    KWindowState &state = KWindowState::instance();
    KWindowState::Hooks hooks;
    hooks.foreground = [](bool inFront) { BriselWorkHabits::instance().setForeground(inFront); };
    // Bounded by the work habits themselves (2 s at most).
    hooks.finishWork = [] { return BriselWorkHabits::instance().finish(); };
    // A ready update installs when the window closes, without starting the program again.
    hooks.updateReady = [] { return KDesktopUpdater::ready(); };
    hooks.installUpdate = [] { return KDesktopUpdater::installNow(false, false); };
    // The hooks go in first, so they are already there when `init` takes the window.
    state.setHooks(std::move(hooks));
    state.init(s_window);
    co_return;
}

bool KDesktopWindow::initialized()
{
    return s_initialized;
}

QCoro::Task<void> KDesktopWindow::activateTray()
{
    co_await KDeskTray::instance().activate();
}
