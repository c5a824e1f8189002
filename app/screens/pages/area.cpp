/*
 * Registers the server-described pages and the company drive: their endpoints, screen factories,
 * routes, a QA entry and a web address. Factories take plain JSON values, so a route handler first
 * turns its request into a value object and the screen is then made from that object by name. The
 * web address builds no screen of its own but forwards to the "native_page" route.
 */
#include "screens/pages/area.h"

#include "nav/area_registry.h"
#include "nav/qa_route_args.h"
#include "nav/route_values.h"
#include "nav/screen_registry.h"
#include "nav/web_native_route.h"
#include "screens/pages/drive_screen.h"
#include "screens/pages/model/endpoints.h"
#include "screens/pages/native_page_screen.h"

#include <stdexcept>

void area::pages::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kDrivePage, endpoints::kDriveAction, endpoints::kPageAction,
                           endpoints::kPageView});
    registry.addScreen(
        "NativePageScreen", [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
            return new NativePageScreen(kjson::str(values, "page"), kjson::object(values, "query"),
                                        kjson::str(values, "title"));
        });
    // The route's arguments are the page's query ("id" added from the route's id); its label
    // is the title until the page brings one. An empty page name opens nothing.
    registry.addScreenRoute("native_page", [](const KRouteRequest &q) {
        const KRouteInput in = q.input();
        if (in.text("page").isEmpty())
            return KRouteScreen::done();
        kjson::Object values = kRouteValues("page=t:page;title=label", in);
        // A copy, so the id can be added without touching the request. An id of 7 replaces an "id"
        // already among the arguments; an id below 1 leaves the arguments as they came.
        kjson::Object query = q.params.args;
        if (q.params.id >= 1)
            query["id"] = q.params.id;
        values["query"] = std::move(query);
        return KRouteScreen::push(
            KScreenRegistry::make(QStringLiteral("NativePageScreen"), values));
    });
    // QA: native_page:<page with its query>[:logs|:<id>].
    registry.addQaEntry("native_page", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 2)
            return std::nullopt;
        std::optional<kjson::Object> args = kQaNativePageArgs(p.join(QLatin1Char(':')));
        // Two kinds of refusal: an entry with fewer than two parts is declined quietly above,
        // while one that has the parts but cannot be read as page arguments throws.
        if (!args)
            throw std::runtime_error("INVALID_NATIVE_QA_ROUTE");
        return KQaOpen::route(p[0], 0, std::move(*args));
    });
    // The company drive: the route's "workspace" ("drive" when empty) and first "path".
    registry.addScreen(
        "DriveScreen", [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
            return new DriveScreen(kjson::str(values, "drive"), kjson::str(values, "path"));
        });
    registry.addRouteRow(
        KRouteRowData{"drive", "DriveScreen", "path=t:path;drive=t:workspace|drive"}.row());
    registry.addWebRoute("/modules/developer/servicos/clientes",
                         [](const QUrl &, const KWebQuery &q, qint64) {
                             // The address's own query becomes the page's arguments. "page" is set
                             // after the copy, so a "page" in the address cannot choose another
                             // page.
                             kjson::Object args = q.asArgs();
                             args["page"] = "developer/clients";
                             return std::optional(kWebRoute("native_page", 0, std::move(args)));
                         });
}
