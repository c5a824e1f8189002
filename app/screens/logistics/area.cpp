/*
 * Connects the logistics screens to the app's registry by name, so that routes and test entries
 * can open them without knowing their classes. A screen factory reads its constructor arguments
 * from a JSON object; a route checks the request, fills such an object under the same names and
 * has the screen made from it. Screen names and value names are plain strings, so a mismatch
 * between factory and route shows up only at run time.
 */
#include "screens/logistics/area.h"

#include "nav/area_registry.h"
#include "nav/screen_registry.h"
#include "screens/logistics/daskel_map_screen.h"
#include "screens/logistics/daskel_private_asset.h"
#include "screens/logistics/delivery_history_screen.h"
#include "screens/logistics/logi_live_map_screen.h"
#include "screens/logistics/model/endpoints.h"

void area::logistics::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kDaskelAsset, endpoints::kDaskelMap,
                           endpoints::kDeliveryHistoryPage, endpoints::kLogiLiveMapPage,
                           endpoints::kVelmapTiles});
    // This screen and the history take no arguments, so a route row naming the screen is enough.
    // The two daskel screens need values from the request and get route functions instead.
    registry.addScreen("LogiLiveMapScreen", [](const kjson::Object &, const KScreenActions &) {
        return static_cast<QWidget *>(new LogiLiveMapScreen);
    });
    registry.addRouteRow("logi_live_map", "LogiLiveMapScreen", "");
    registry.addScreen("DeliveryHistoryScreen", [](const kjson::Object &, const KScreenActions &) {
        return static_cast<QWidget *>(new DeliveryHistoryScreen);
    });
    registry.addRouteRow("delivery_history", "DeliveryHistoryScreen", "");
    registry.addScreen("DaskelMapScreen", [](const kjson::Object &values, const KScreenActions &) {
        return static_cast<QWidget *>(new DaskelMapScreen(kjson::integer(values, "id")));
    });
    registry.addScreen("DaskelPrivateAssetScreen", [](const kjson::Object &values,
                                                      const KScreenActions &) {
        return static_cast<QWidget *>(new DaskelPrivateAssetScreen(
            kjson::str(values, "kind"), kjson::integer(values, "id"), kjson::str(values, "title")));
    });
    registry.addScreenRoute("daskel_map_preview", [](const KRouteRequest &request) {
        const qint64 id = request.params.id;
        // Only ids from 1 to 999999999 open the map. Anything else, such as the 0 of a missing
        // number, ends the route without a screen.
        if (id < 1 || id > 999'999'999)
            return KRouteScreen::done();
        return KRouteScreen::push(
            KScreenRegistry::make("DaskelMapScreen", kRouteValues("id=id", request.input())));
    });
    registry.addScreenRoute("daskel_private_asset", [](const KRouteRequest &request) {
        const KRouteInput in = request.input();
        // Checked before the screen is made, so an unsuitable pair of kind and id never reaches
        // its constructor.
        if (!DaskelPrivateAssetScreen::validSelection(in.text("kind"), request.params.id))
            return KRouteScreen::done();
        // The names left of the equals signs are those the factory above reads; the title is
        // filled from the request's label.
        return KRouteScreen::push(KScreenRegistry::make(
            "DaskelPrivateAssetScreen", kRouteValues("kind=t:kind;id=id;title=label", in)));
    });
    // daskel_map_preview:<operation id>
    registry.addQaEntry("daskel_map_preview", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 2)
            return std::nullopt;
        // p[0] is the entry's own name, which is also the route's. Text that is no number becomes
        // 0, which the route's range check turns down.
        return KQaOpen::route(p[0], p[1].toLongLong());
    });
    // daskel_private_asset:<kind>:<id>
    registry.addQaEntry("daskel_private_asset", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 3)
            return std::nullopt;
        // The id has its own parameter, while the kind travels in the arguments, where the route
        // reads it as text.
        kjson::Object args;
        args["kind"] = kjson::jstr(p[1]);
        return KQaOpen::route(p[0], p[2].toLongLong(), std::move(args));
    });
}
