#include "screens/logistics/area.h"

#include "nav/area_registry.h"
#include "screens/logistics/daskel_private_asset.h"

void area::logistics::registerArea(KAreaRegistry &registry)
{
    registry.addScreenRoute("daskel_map_preview", [](const KRouteRequest &request) {
        const qint64 id = request.params.id;
        if (id < 1 || id > 999'999'999)
            return KRouteScreen::done();
        return KRouteScreen::push(
            KScreenRegistry::make("DaskelMapScreen", kRouteValues("id=id", request.input())));
    });
    registry.addScreenRoute("daskel_private_asset", [](const KRouteRequest &request) {
        const KRouteInput in = request.input();
        if (!DaskelPrivateAssetScreen::validSelection(in.text("kind"), request.params.id))
            return KRouteScreen::done();
        return KRouteScreen::push(KScreenRegistry::make(
            "DaskelPrivateAssetScreen", kRouteValues("kind=t:kind;id=id;title=label", in)));
    });
}
