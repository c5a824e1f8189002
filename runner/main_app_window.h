#pragma once

#include <QMainWindow>
#include <QStringList>

/// The program's one window. It opens with its initial frame (1280 × 820) and keeps it while
/// App installs its content, registers the platform plug-ins and the legacy-data channel,
/// and then hands itself and the launch arguments to App. Owned by `runnerMain`; UI thread.
class MainAppWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit MainAppWindow(QWidget *parent = nullptr);

    using Entry = void (*)(QMainWindow *window, const QStringList &arguments);

    /// The set-up: plug-ins, legacy-data channel, then App's entry (`brisel::appMain`) with
    /// `arguments` unchanged. Shows the window when App has not shown it yet.
    void start(const QStringList &arguments, Entry entry);
};

/// The process entry: the application, its names, the main window, App; returns the exit
/// status of the event loop.
int runnerMain(int argc, char **argv);
