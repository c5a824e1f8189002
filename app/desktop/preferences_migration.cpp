#include "desktop/preferences_migration.h"

namespace {
bool s_attempted = false;
} // namespace

QCoro::Task<void> KMacPreferencesMigration::initialize(bool enabled, bool qaMode)
{
    if (enabled && !qaMode)
        s_attempted = true;
    co_return;
}

bool KMacPreferencesMigration::attempted()
{
    return s_attempted;
}
