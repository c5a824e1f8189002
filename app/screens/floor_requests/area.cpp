/*
 * Registers the floor requests' screens, the report modal and the purchase route with the registry
 * it is handed, and adds an entry that opens the purchase screen for one stock item.
 */
#include "screens/floor_requests/area.h"

#include "screens/floor_requests/call_screen.h"
#include "screens/floor_requests/call_wizard.h"
#include "screens/floor_requests/report_dadi.h"

#include "dadi/dadi.h"
#include "nav/area_registry.h"
#include "screens/floor_requests/floor_requests.h"
#include "screens/floor_requests/purchase_screen.h"

void area::floor_requests::registerArea(KAreaRegistry &registry)
{
    registerDadiPurchaseScreen(registry);
    registerDadiCallScreen(registry);
    registerCallWizard(registry);
    registerReportModal(registry);
    addDadiRoute(registry, kDadiPurchaseRoute);
    // dadi_purchase:<stock item id>: the screen as stock by QR opens it, filled from the item.
    registry.addQaEntry(kDadiPurchaseRoute, [](const QStringList &p) -> std::optional<KQaOpen> {
        // The item id is the second part, so an entry with fewer than two names no item and yields
        // nothing.
        if (p.size() < 2)
            return std::nullopt;
        kjson::Object values;
        values["stockItemId"] = KQaOpen::number(p[1]);
        return KQaOpen::screen(QString::fromLatin1(kDadiPurchaseScreen), std::move(values));
    });
}
