/*
 * Both coroutines finish without suspending, so an awaiting caller continues at once.
 */
#include "kits/notify/push_backend.h"

QCoro::Task<std::optional<VelmarPushAuthorization>> VelmarPush::permissionStatus()
{
    co_return std::nullopt;
}

QCoro::Task<void> VelmarPush::requestPermission()
{
    co_return;
}
