/*
 * Registers routes that hand over to `KNav`, `KVelchat` and `KModules`. The module route picks its
 * screen from the request's "key" value; the others are coroutines, and three keys share the chat
 * handler.
 */
#include "nav/area.h"

#include "nav/area_registry.h"
#include "nav/modules.h"

namespace {

QCoro::Task<QVariant> openChat(KRouteRequest)
{
    // The route finishes only when the awaited open does, with an empty result.
    co_await KVelchat::open();
    co_return QVariant();
}

QCoro::Task<QVariant> openWebRoute(KRouteRequest request)
{
    co_return co_await KNav::instance().openWeb(std::move(request.params));
}

QCoro::Task<QVariant> openInBrowser(KRouteRequest request)
{
    co_return co_await KNav::instance().openInBrowser(request.params.webUrl, request.key);
}

} // namespace

void area::nav::registerArea(KAreaRegistry &registry)
{
    registry.addScreenRoute("module", [](const KRouteRequest &request) {
        return KRouteScreen::push(KModules::screenFor(request.input().text("key")));
    });
    for (const char *key : {"chat", "velchat", "messenger"})
        registry.addRoute(QString::fromLatin1(key), openChat);
    registry.addRoute("web", openWebRoute);
    registry.addRoute("browser", openInBrowser);
}
