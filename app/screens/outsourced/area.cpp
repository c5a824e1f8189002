/*
 * Wires the outsourced workers into the app with a single call: the endpoint, the two screens, the
 * module row, the route and the QA entry. Control arrives as a route. The handler either builds
 * the form from typed arguments or turns the route's values into the names the registry screen's
 * factory reads. The QA entry joins the same path, as it produces nothing but the route's own
 * arguments.
 */
#include "screens/outsourced/area.h"

#include "nav/area_registry.h"
#include "nav/route_values.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/outsourced/model/endpoints.h"
#include "screens/outsourced/model/outsourced_args.h"
#include "screens/outsourced/os_form.h"
#include "screens/outsourced/outsourced_screen.h"

void area::outsourced::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kOutsourcedPage});
    registry.addScreen(
        "OutsourcedScreen", [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
            // The names "record" and "startNew" have to agree here, in the module row's values and
            // in the route handler.
            return new OutsourcedScreen(kjson::integer(values, "record"),
                                        kjson::isTrue(kjson::at(values, "startNew")));
        });
    registry.addModuleRow("outsourced", "OutsourcedScreen", "record=i:0;startNew=b:0");
    registry.addScreen<OutsourcedFormArgs>([](OutsourcedFormArgs args) -> QWidget * {
        return new OutsourcedFormScreen(args.record, args.startEditing);
    });
    // "outsourced:record" with a worker opens that worker's form alone (its result is not
    // used); everything else opens the registry, which opens the form over itself.
    registry.addScreenRoute("outsourced", [](const KRouteRequest &q) {
        const KRouteInput in = q.input();
        // An id below 1 falls through to the registry, so "record" without a usable id never opens
        // a blank new form.
        if (q.routeArg == u"record" && in.recordId("id") >= 1)
            return KRouteScreen::push(kMakeScreen(OutsourcedFormArgs{in.recordId("id"), false}));
        kjson::Object values = kRouteValues("record=r:id", in);
        values["startNew"] = in.text("new") == u"true" || in.text("new") == u"1";
        return KRouteScreen::push(
            KScreenRegistry::make(QStringLiteral("OutsourcedScreen"), values));
    });
    // outsourced[:new|:open:<id>]
    registry.addQaEntry(QStringLiteral("outsourced"),
                        [](const QStringList &p) -> std::optional<KQaOpen> {
                            kjson::Object args;
                            // {"outsourced", "open", "7"} gives id "7"; "open" without a third
                            // part adds nothing.
                            if (p.size() >= 3 && p[1] == QLatin1String("open"))
                                args["id"] = kjson::jstr(p[2]);
                            if (p.size() >= 2 && p[1] == QLatin1String("new"))
                                args["new"] = "true";
                            return KQaOpen::route(p[0], 0, std::move(args));
                        });
}
