/*
 * Registers the studio's endpoint and screen and the ways to reach it: a named route, a web page
 * address and a QA entry. Each way ends in the "media_studio" route, whose arguments reach
 * `MediaStudioScreen` as the "args" object.
 */
#include "screens/media_studio/area.h"

#include "nav/area_registry.h"
#include "nav/screen_registry.h"
#include "nav/web_native_route.h"
#include "screens/media_studio/media_studio_screen.h"
#include "screens/media_studio/model/endpoints.h"

void area::media_studio::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kMediaStudioPage});
    registry.addScreen("MediaStudioScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new MediaStudioScreen(kjson::object(values, "args"));
                       });
    registry.addRouteRow("media_studio", "MediaStudioScreen", "args=args");
    // The studio's web page opens it with the page's query as the route's arguments.
    registry.addWebRoute("/modules/developer/servicos/capa_institucional",
                         [](const QUrl &, const KWebQuery &q, qint64) {
                             return std::optional(kWebRoute("media_studio", 0, q.asArgs()));
                         });
    // media_studio[:<template>[:<size>]]
    registry.addQaEntry(QStringLiteral("media_studio"),
                        [](const QStringList &p) -> std::optional<KQaOpen> {
                            // `p[0]` is the entry's own name, so its parts count from 1.
                            // "media_studio:flyer" gives two parts and sets the template alone; a
                            // part left out leaves its key absent and not empty.
                            kjson::Object args;
                            if (p.size() >= 2)
                                args["template"] = kjson::jstr(p[1]);
                            if (p.size() >= 3)
                                args["size"] = kjson::jstr(p[2]);
                            return KQaOpen::route(p[0], 0, std::move(args));
                        });
}
