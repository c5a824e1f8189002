#include "desktop/desktop_updater.h"

namespace {
bool s_updaterStarted = false;
bool s_acknowledged = false;
} // namespace

QCoro::Task<void> KDesktopUpdater::start()
{
    s_updaterStarted = true;
    co_return;
}

QCoro::Task<void> KDesktopUpdater::acknowledgeLaunch(QStringList arguments, bool clearAttempts)
{
    Q_UNUSED(clearAttempts);
    s_acknowledged = arguments.contains(QStringLiteral("--brisel-update-ack"));
    co_return;
}

bool KDesktopUpdater::started()
{
    return s_updaterStarted;
}

bool KDesktopUpdater::acknowledgedUpdate()
{
    return s_acknowledged;
}
