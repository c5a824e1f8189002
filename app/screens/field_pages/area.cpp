#include "screens/field_pages/area.h"

#include "nav/area_registry.h"
#include "nav/web_native_route.h"
#include "screens/field_pages/downloads_screen.h"
#include "screens/field_pages/field_pages.h"
#include "screens/field_pages/preview3d_list_screen.h"
#include "screens/field_pages/shipping_screen.h"

void area::field_pages::registerArea(KAreaRegistry &registry)
{
    // The company's applications for download; also the web application's downloads page.
    registry.addScreen("DownloadsScreen", [](const kjson::Object &, const KScreenActions &) {
        return static_cast<QWidget *>(new DownloadsScreen);
    });
    registry.addRouteRow(kDownloadsRoute, "DownloadsScreen", "");
    registry.addWebRoute("/modules/developer/downloads", kWebFixedRow(kDownloadsRoute));

    // The shared 3D / 2D previews.
    registry.addScreen("Preview3dListScreen", [](const kjson::Object &, const KScreenActions &) {
        return static_cast<QWidget *>(new Preview3dListScreen);
    });
    registry.addRouteRow(kPreview3dListRoute, "Preview3dListScreen", "");

    // Outgoing deliveries: the queue, or one delivery for an id of 1 or more; the module opens
    // the queue.
    registry.addScreen<ShippingArgs>(
        [](ShippingArgs args) -> QWidget * { return new ShippingScreen(args.id); });
    registry.addRoute<ShippingArgs>(kShippingRoute);
    registry.addModuleRow("shipping", "ShippingScreen", "id=i:0");
    // The queue and the delivery views are not built yet: they open as stand-ins showing what
    // they are given.
    registry.addPendingScreen(QString::fromLatin1(kShippingListBody));
    registry.addPendingScreen(QString::fromLatin1(kShippingDetailBody));
}
