#pragma once

#include <QCoro/QCoroTask>

/// Local desktop notifications and their periodic poll. Until the poller exists `start` only
/// records that it was asked for, once. Process-wide; UI thread.
class KDesktopNotify final {
public:
    KDesktopNotify() = delete;

    static QCoro::Task<void> start();
    [[nodiscard]] static bool started();
};
