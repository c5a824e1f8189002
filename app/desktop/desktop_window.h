#pragma once

#include <QCoro/QCoroTask>

class QMainWindow;

/// Prepares the program's main window once: its title and least size. Remembered bounds, the
/// close interception and the tray come with the window-state service. Process-wide; UI thread.
/// `init` completes when the window is ready; later calls do nothing.
class KDesktopWindow final {
public:
    KDesktopWindow() = delete;

    static constexpr int kMinWidth = 420;
    static constexpr int kMinHeight = 600;

    /// The window the program shows (set by the entry point before `init`).
    static void setWindow(QMainWindow *window);
    [[nodiscard]] static QMainWindow *window();

    static QCoro::Task<void> init();
    /// Whether `init` has run in this process.
    [[nodiscard]] static bool initialized();
    /// The tray object's activation; the tray does nothing when activated.
    static QCoro::Task<void> activateTray();
};
