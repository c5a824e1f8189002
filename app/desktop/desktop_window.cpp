#include "desktop/desktop_window.h"

#include <QMainWindow>
#include <QPointer>

namespace {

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
    if (s_window) {
        s_window->setWindowTitle(QStringLiteral("BRISEL"));
        s_window->setMinimumSize(kMinWidth, kMinHeight);
    }
    co_return;
}

bool KDesktopWindow::initialized()
{
    return s_initialized;
}

QCoro::Task<void> KDesktopWindow::activateTray()
{
    co_return;
}
