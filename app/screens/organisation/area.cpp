#include "screens/organisation/area.h"

#include "nav/area_registry.h"
#include "screens/organisation/fleet_enroll_screen.h"

void area::organisation::registerArea(KAreaRegistry &registry)
{
    registry.addScreen("FleetEnrollScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new FleetEnrollScreen(kjson::integer(values, "id"));
                       });
    // The route's id is the request to focus (a notification's, the web menu's link).
    registry.addRouteRow("fleet_enroll", "FleetEnrollScreen", "id=id");
    // fleet_enroll[:<id>]
    registry.addQaEntry("fleet_enroll", [](const QStringList &p) -> std::optional<KQaOpen> {
        return KQaOpen::route(p[0], p.size() >= 2 ? KQaOpen::number(p[1]) : 0);
    });
}
