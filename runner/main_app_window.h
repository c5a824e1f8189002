#pragma once

#include <QMainWindow>
#include <QStringList>

#include <functional>

class KPlatformChannels;

/// The program's one window. It opens with its initial frame (1280 × 820) and keeps it while
/// App installs its content, registers the platform plug-ins and the legacy-data channel,
/// and then hands itself and the launch arguments to App. Owned by `runnerMain`; UI thread.
class MainAppWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit MainAppWindow(QWidget *parent = nullptr);

    /// Registers the plug-ins and the legacy-data channel on the channels App hands over.
    using PlatformSetup = std::function<void(KPlatformChannels &channels)>;
    using Entry = void (*)(QMainWindow *window, const QStringList &arguments,
                           const PlatformSetup &platform);

    /// The set-up: App's entry (`brisel::appMain`) with `arguments` unchanged, which makes the
    /// composition root and then has the plug-ins and the legacy-data channel registered on
    /// its channels. Shows the window when App has not shown it yet.
    void start(const QStringList &arguments, Entry entry);
};

/// The process entry: the application, its names, the main window, App; returns the exit
/// status of the event loop.
int runnerMain(int argc, char **argv);
