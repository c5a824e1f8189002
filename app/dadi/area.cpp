#include "dadi/area.h"

#include "dadi/dadi.h"
#include "dadi/dadi_camera.h"
#include "dadi/dadi_cut_labels.h"
#include "dadi/dadi_home_block.h"
#include "dadi/dadi_hub.h"
#include "dadi/dadi_print_dialog.h"
#include "dadi/dadi_routes.h"
#include "dadi/dadi_station_screens.h"
#include "dadi/dadi_stock_qr.h"
#include "dadi/model/dadi_api.h"
#include "nav/area_registry.h"
#include "nav/screen_registry.h"
#include "ui/runtime/navigator.h"

namespace {

/// A scanned stock item: the floor's stock page on the server's code for it (else the code as
/// scanned).
QCoro::Task<bool> openScannedStock(KQrScan scan)
{
    const QString stockCode = kjson::str(kjson::at(scan.answer, "code"));
    KOpenParams params;
    params.args["code"] = kjson::jstr(stockCode.isEmpty() ? scan.code : stockCode);
    QCoro::Task<QVariant> opening = KNav::instance().open(QStringLiteral("dadi_stock_qr"), params);
    co_await std::move(opening);
    co_return true;
}

/// The call wizard opens only over a navigator that exists already.
QCoro::Task<QVariant> openFloorCall(KRouteRequest)
{
    KNavigator *navigator = KNav::instance().activeNavigator();
    if (!navigator)
        co_return QVariant();
    QCoro::Task<void> showing = showDadiCallWizard(navigator);
    co_await std::move(showing);
    co_return QVariant();
}

kjson::Value floorNumberOrNull(qint64 n)
{
    return n >= 1 ? kjson::Value(n) : kjson::Value(nullptr);
}

/// A text part of a QA entry as a route argument.
void putText(kjson::Object &args, const char *key, const QString &value)
{
    args[key] = kjson::jstr(value);
}

void addFloorQaEntries(KAreaRegistry &registry)
{
    // dadi_stock_qr:<code>[:edit]: the code resolved at once (a QR link keeps its colons);
    // ":edit" at the end opens the item's edit dialog over it.
    registry.addQaEntry("dadi_stock_qr", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 2)
            return std::nullopt;
        kjson::Object args;
        QStringList rest = p.mid(1);
        if (rest.size() >= 2 && rest.last() == QLatin1String("edit")) {
            rest.removeLast();
            putText(args, "open", QStringLiteral("edit"));
        }
        putText(args, "code", rest.join(QLatin1Char(':')));
        return KQaOpen::route(p[0], 0, std::move(args));
    });
}

} // namespace

void area::dadi::registerArea(KAreaRegistry &registry)
{
    // The floor module's own client of the workspace server, its QR camera and the operator
    // identified by badge.
    registry.provide<DadiApi>();
    registry.provide<DadiQrCamera>();
    registry.provide<StockOperator>();
    registry.addQrTarget("stock", openScannedStock);
    registry.addScreen("DadiHubScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new DadiHubScreen(kjson::str(values, "area"));
                       });
    registry.addScreen("DadiHomeBlock",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new DadiHomeBlock;
                       });
    // "dadi:<area id>" opens the hub on that area.
    registry.addScreenRoute("dadi", [](const KRouteRequest &request) {
        kjson::Object values;
        values["area"] = kjson::jstr(request.routeArg);
        return KRouteScreen::push(KScreenRegistry::make(QStringLiteral("DadiHubScreen"), values));
    });
    registerDadiRoutes(registry);
    registerDadiStockQr(registry);
    registerDadiPrint(registry);
    registerDadiCutLabels(registry);
    registerDadiDeviceScreens(registry);
    registry.addRoute("dadi_call", openFloorCall);
    addFloorQaEntries(registry);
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
    registry.addModuleRow("dadi", "DadiHubScreen");
}
