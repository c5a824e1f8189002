#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>

/// The self-updater. Until update checks exist it only remembers that it was started and which
/// launch it acknowledged. Process-wide; UI thread.
class KDesktopUpdater final {
public:
    KDesktopUpdater() = delete;

    static QCoro::Task<void> start();
    /// Acknowledges a relaunch after a self-update ("--brisel-update-ack" among the arguments).
    static QCoro::Task<void> acknowledgeLaunch(QStringList arguments, bool clearAttempts);
    [[nodiscard]] static bool started();
    /// Whether the last acknowledged launch came from a self-update.
    [[nodiscard]] static bool acknowledgedUpdate();
};
