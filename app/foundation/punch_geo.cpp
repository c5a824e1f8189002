/*
 * Both coroutines finish without suspending; the arguments are ignored and nothing is opened.
 */
#include "foundation/punch_geo.h"

QCoro::Task<PunchGeoResult> PunchGeo::read(bool ask, bool assignedSite)
{
    Q_UNUSED(ask);
    Q_UNUSED(assignedSite);
    co_return PunchGeoResult{std::nullopt, QStringLiteral("unsupported")};
}

QCoro::Task<void> PunchGeo::openSettings()
{
    co_return;
}
