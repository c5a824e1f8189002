#include "desktop/desktop_updater.h"

namespace {
bool s_updaterStarted = false;
bool s_acknowledged = false;
int s_checks = 0;
std::optional<kjson::Object> s_status;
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

QCoro::Task<void> KDesktopUpdater::check(bool manual)
{
    Q_UNUSED(manual);
    ++s_checks;
    co_return;
}

int KDesktopUpdater::checks()
{
    return s_checks;
}

std::optional<kjson::Object> KDesktopUpdater::status()
{
    return s_status;
}

void KDesktopUpdater::setStatus(std::optional<kjson::Object> status)
{
    s_status = std::move(status);
}
