#include "desktop/desktop_notify.h"

namespace {
bool s_started = false;
} // namespace

QCoro::Task<void> KDesktopNotify::start()
{
    s_started = true;
    co_return;
}

bool KDesktopNotify::started()
{
    return s_started;
}
