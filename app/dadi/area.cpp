#include "dadi/area.h"

#include "dadi/dadi.h"
#include "dadi/dadi_cut_labels.h"
#include "dadi/dadi_home_block.h"
#include "dadi/dadi_hub.h"
#include "dadi/dadi_print_dialog.h"
#include "dadi/dadi_routes.h"
#include "dadi/dadi_station_screens.h"
#include "dadi/model/dadi_api.h"
#include "dadi/model/dadi_home_args.h"
#include "dadi/model/endpoints.h"
#include "nav/area_registry.h"
#include "nav/screen_registry.h"
#include "ui/runtime/navigator.h"
#include "ui/scan/camera_source.h"

namespace {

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

/// "dadi_report": the floor's problem report, as the hub dock's report button opens it.
QCoro::Task<QVariant> openFloorReport(KRouteRequest)
{
    KNavigator *navigator = KNav::instance().activeNavigator();
    if (!navigator)
        co_return QVariant();
    QCoro::Task<void> showing = showDadiReportModal(navigator);
    co_await std::move(showing);
    co_return QVariant();
}

} // namespace

void area::dadi::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kDadiPage});
    // The floor module's own client of the workspace server, its QR camera and the operator
    // identified by badge.
    registry.provide<DadiApi>();
    registry.provide<DadiQrCamera>();
    registry.provide<StockOperator>();
    registry.addScreen("DadiHubScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new DadiHubScreen(kjson::str(values, "area"));
                       });
    registry.addScreen<DadiHomeBlockArgs>(
        [](DadiHomeBlockArgs) -> QWidget * { return new DadiHomeBlock; });
    // "dadi:<area id>" opens the hub on that area.
    registry.addScreenRoute("dadi", [](const KRouteRequest &request) {
        kjson::Object values;
        values["area"] = kjson::jstr(request.routeArg);
        return KRouteScreen::push(KScreenRegistry::make(QStringLiteral("DadiHubScreen"), values));
    });
    registerDadiPrint(registry);
    registerDadiCutLabels(registry);
    registerDadiDeviceScreens(registry);
    registry.addRoute("dadi_call", openFloorCall);
    registry.addRoute("dadi_report", openFloorReport);
    registry.addModuleRow("dadi", "DadiHubScreen");
}
