#pragma once

#include <QCoro/QCoroTask>

class QMainWindow;

/// The program's main window as start-up sees it: `init` prepares, places and shows it once
/// (saved frame fitted to the screens, least size, title "BRISEL") and takes over its close
/// button; `KWindowState` does the work and keeps the window's state afterwards.
/// Process-wide; UI thread. `init` completes when the window is shown; later calls do nothing.
class KDesktopWindow final {
public:
    KDesktopWindow() = delete;

    /// The window the program shows (set by the entry point before `init`).
    static void setWindow(QMainWindow *window);
    [[nodiscard]] static QMainWindow *window();

    static QCoro::Task<void> init();
    /// Whether `init` has run in this process.
    [[nodiscard]] static bool initialized();
    /// The tray object's activation; the tray does nothing when activated.
    static QCoro::Task<void> activateTray();
};
