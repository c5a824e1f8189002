#include "screens/dadi_factory/area.h"

#include "dadi/dadi.h"
#include "nav/area_registry.h"
#include "screens/dadi_factory/factory_overview_screen.h"

void area::dadi_factory::registerArea(KAreaRegistry &registry)
{
    registerFactoryOverviewScreen(registry);
    addDadiRoute(registry, "dadi_factory");
    // dadi_factory:<tab>[:<plan|site|delivery>:<order>]: the factory overview on a tab, and
    // there the manufacturing plan, site plan or delivery settings of a work order.
    registry.addQaEntry("dadi_factory", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 2)
            return std::nullopt;
        kjson::Object args;
        args["tab"] = kjson::jstr(p[1]);
        if (p.size() >= 4) {
            args["open"] = kjson::jstr(p[2]);
            args["order"] = KQaOpen::number(p[3]);
        }
        return KQaOpen::route(p[0], 0, std::move(args));
    });
}
