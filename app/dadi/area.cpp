#include "dadi/area.h"

#include "dadi/dadi_home_block.h"
#include "dadi/dadi_hub.h"
#include "nav/area_registry.h"
#include "nav/screen_registry.h"

namespace {

/// The caller's arguments, with "id" when the caller had one.
kjson::Object floorArgs(const KRouteRequest &request)
{
    kjson::Object args = request.params.args;
    if (request.params.id >= 1)
        args["id"] = request.params.id;
    return args;
}

/// A floor page: opened by its route key as class name, with the caller's arguments and
/// label; pushed without a work-habits page.
QCoro::Task<QVariant> openFloorPage(KRouteRequest request)
{
    kjson::Object values;
    values["args"] = floorArgs(request);
    values["label"] = kjson::jstr(request.params.label);
    QWidget *page = KScreenRegistry::make(request.key, values);
    co_return co_await KNav::instance().push(page, QString());
}

/// The station page needs the step it opens at; without one the route is not the floor's.
QCoro::Task<QVariant> openFloorStation(KRouteRequest request)
{
    if (kjson::str(kjson::at(floorArgs(request), "step")).isEmpty())
        co_return co_await KNav::instance().openFallback(request.key);
    co_return co_await openFloorPage(std::move(request));
}

/// The call wizard opens only over a navigator that exists already.
QCoro::Task<QVariant> openFloorCall(KRouteRequest)
{
    KNav &nav = KNav::instance();
    if (!nav.activeNavigator())
        co_return QVariant();
    co_return co_await nav.push(KScreenRegistry::make(QStringLiteral("showDadiCallWizard")),
                                QString());
}

kjson::Value floorNumberOrNull(qint64 n)
{
    return n >= 1 ? kjson::Value(n) : kjson::Value(nullptr);
}

} // namespace

void area::dadi::registerArea(KAreaRegistry &registry)
{
    registry.addScreen("DadiHubScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new DadiHubScreen(kjson::str(values, "area"));
                       });
    registry.addScreen("DadiHomeBlock", [](const kjson::Object &, const KScreenActions &) -> QWidget * {
        return new DadiHomeBlock;
    });
    // "dadi:<area id>" opens the hub on that area.
    registry.addScreenRoute("dadi", [](const KRouteRequest &request) {
        kjson::Object values;
        values["area"] = kjson::jstr(request.routeArg);
        return KRouteScreen::push(KScreenRegistry::make(QStringLiteral("DadiHubScreen"), values));
    });
    for (const char *key : {"dadi_ticket", "dadi_factory", "dadi_stock_qr", "dadi_purchase"})
        registry.addRoute(QString::fromLatin1(key), openFloorPage);
    registry.addRoute("dadi_station", openFloorStation);
    registry.addRoute("dadi_call", openFloorCall);
    registry.addScreenRoute("dadi_quote", [](const KRouteRequest &request) {
        const QString pre = request.input().text("pre_registration_id");
        kjson::Object values;
        values["preRegistration"] =
            pre.isEmpty() ? kjson::Value(nullptr) : kjson::Value(kjson::jstr(pre));
        return KRouteScreen::push(KScreenRegistry::make("DadiQuoteScreen", values));
    });
    registry.addScreenRoute("dadi_contracts", [](const KRouteRequest &request) {
        kjson::Object values;
        values["quote"] = floorNumberOrNull(request.input().number("quote_id"));
        return KRouteScreen::push(KScreenRegistry::make("DadiContractsScreen", values));
    });
    registry.addScreenRoute("dadi_events", [](const KRouteRequest &request) {
        kjson::Object values;
        values["event"] = floorNumberOrNull(request.input().number("id"));
        return KRouteScreen::push(KScreenRegistry::make("DadiEventsScreen", values));
    });
}
