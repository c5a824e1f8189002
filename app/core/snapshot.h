#pragma once

#include "core/json.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

/// The last JSON answer of a few pages per workspace and user, kept in the preferences store's
/// snapshot table under "snap1:<workspace>:<user id>:<name>" so a page can show something at
/// once while it reloads. Static operations; UI thread. They never throw: any problem reads as
/// no snapshot or as nothing written. A write is keyed when it is asked; a read whose
/// workspace or user changes while it waits gives nothing, so one user's page never reaches
/// another.
class KSnapshot final {
public:
    KSnapshot() = delete;

    /// The key of a name for the current workspace and user.
    [[nodiscard]] static QString key(const QString &name);

    static QCoro::Task<std::optional<kjson::Object>> read(QString name);
    static QCoro::Task<void> write(QString name, kjson::Object object);
    /// Removes every snapshot of every workspace and user.
    static QCoro::Task<void> clearAll();
    /// Removes the snapshots of the current workspace and user.
    static QCoro::Task<void> clearCurrent();
};
