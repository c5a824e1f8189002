#pragma once

#include <QCoro/QCoroTask>

/// Moves the data of a former installation into place before the first preference is read.
/// There is no former installation on this platform yet: `initialize` records that it ran and
/// changes nothing. Process-wide; UI thread.
class KMacPreferencesMigration final {
public:
    KMacPreferencesMigration() = delete;

    /// With `enabled` on and outside QA mode, runs at most once per process.
    static QCoro::Task<void> initialize(bool enabled, bool qaMode);
    /// Whether a migration was attempted in this process.
    [[nodiscard]] static bool attempted();
};
