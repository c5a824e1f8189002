#pragma once

#include "core/json.h"

#include <QCoro/QCoroTask>
#include <QStringList>

/// The self-updater. Until update checks exist it only remembers that it was started, which
/// launch it acknowledged and the status it was given. Process-wide; UI thread.
class KDesktopUpdater final {
public:
    KDesktopUpdater() = delete;

    static QCoro::Task<void> start();
    /// Acknowledges a relaunch after a self-update ("--brisel-update-ack" among the arguments).
    static QCoro::Task<void> acknowledgeLaunch(QStringList arguments, bool clearAttempts);
    [[nodiscard]] static bool started();
    /// Whether the last acknowledged launch came from a self-update.
    [[nodiscard]] static bool acknowledgedUpdate();
    /// An update check (`manual`: asked for by the user). Until update checks exist it only
    /// counts the checks and leaves the status as it is.
    static QCoro::Task<void> check(bool manual);
    [[nodiscard]] static int checks();
    /// The updater's status ({"state": "ready", "version": "2.0.1"} …), none before a check
    /// found anything.
    [[nodiscard]] static std::optional<kjson::Object> status();
    /// Sets the status (tests; the update checks once they exist).
    static void setStatus(std::optional<kjson::Object> status);
};
