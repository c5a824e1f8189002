/*
 * Hooks the station queue into the app: its screen, its route and a QA entry.
 */
#include "screens/dadi_station/area.h"

#include "dadi/dadi.h"
#include "nav/area_registry.h"
#include "screens/dadi_station/station_queue_screen.h"

void area::dadi_station::registerArea(KAreaRegistry &registry)
{
    registerStationQueueScreen(registry);
    addDadiRoute(registry, "dadi_station");
    // dadi_station:<step>[:<order>]: the queue of a step, or an order at that step.
    registry.addQaEntry("dadi_station", [](const QStringList &p) -> std::optional<KQaOpen> {
        // A step is required: "dadi_station:cut" opens that queue with order 0, and
        // "dadi_station:cut:12" passes order 12.
        if (p.size() < 2)
            return std::nullopt;
        kjson::Object args;
        args["step"] = kjson::jstr(p[1]);
        return KQaOpen::route(p[0], p.size() >= 3 ? KQaOpen::number(p[2]) : 0, std::move(args));
    });
}
