#include "desktop/doorbell.h"

namespace {
bool s_running = false;
} // namespace

void KDoorbell::start()
{
    s_running = true;
}

void KDoorbell::stop()
{
    s_running = false;
}

bool KDoorbell::running()
{
    return s_running;
}
