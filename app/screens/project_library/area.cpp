/*
 * Connects the project library to the app through one registry call: its endpoint, its screen
 * factories, and the routes, QA entries and module row that lead to them. Control runs from a
 * route or QA entry, which gathers named values, to the factory registered under the same screen
 * name, which converts those values and builds the widget. The names are plain strings, so a
 * screen name or a value key has to be spelled alike where it is written and where it is read.
 */
#include "screens/project_library/area.h"

#include "nav/area_registry.h"
#include "nav/route_values.h"
#include "nav/screen_registry.h"
#include "screens/project_library/model/endpoints.h"
#include "screens/project_library/project_file_screen.h"
#include "screens/project_library/project_library_detail_screen.h"
#include "screens/project_library/project_library_screen.h"

void area::project_library::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kProjectLibraryPage});
    registry.addScreen("ProjectLibraryScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new ProjectLibraryScreen(
                               kjson::str(kjson::at(values, "searchText")));
                       });
    registry.addScreen("ProjectLibraryDetailScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           auto *screen = new ProjectLibraryDetailScreen(
                               kjson::integer(kjson::at(values, "id")),
                               kjson::str(kjson::at(values, "name")));
                           // The file id goes in after construction because the screen acts on it
                           // only when its load has finished: load() then opens that file,
                           // provided the id is above 0.
                           screen->setOpenOnLoad(kjson::integer(kjson::at(values, "open")));
                           return screen;
                       });
    registry.addScreen(
        "ProjectFileScreen", [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
            return new ProjectFileScreen(kjson::integer(kjson::at(values, "record")),
                                         kjson::integer(kjson::at(values, "attachment")),
                                         kjson::str(kjson::at(values, "title")));
        });
    registry.addRouteRow("project_library", "ProjectLibraryScreen", "searchText=t:q");
    // project_library_file:<project>:<file>: the project with that file open in the viewer.
    registry.addQaEntry("project_library_file", [](const QStringList &p) -> std::optional<KQaOpen> {
        // Both ids are read by position, so three parts are needed: project_library_file:7:12
        // gives p[1] = 7 as the project and p[2] = 12 as the file to open.
        if (p.size() < 3)
            return std::nullopt;
        kjson::Object values;
        values["id"] = KQaOpen::number(p[1]);
        values["open"] = KQaOpen::number(p[2]);
        return KQaOpen::screen(QStringLiteral("ProjectLibraryDetailScreen"), std::move(values));
    });
    // project_file:<record>:<attachment>: one stored file in the viewer through its route
    // (work order 42's drawings are 11 and 15; the library's base-pilar.dxf is 1001:203).
    registry.addQaEntry("project_file", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 3)
            return std::nullopt;
        kjson::Object args;
        // These keys are the ones the project_file route checks below, not the record and
        // attachment keys of the screen factory.
        args["id"] = KQaOpen::number(p[1]);
        args["attachment_id"] = KQaOpen::number(p[2]);
        return KQaOpen::route(QStringLiteral("project_file"), KQaOpen::number(p[1]),
                              std::move(args));
    });
    registry.addScreenRoute("project_file", [](const KRouteRequest &q) {
        const KRouteInput in = q.input();
        // Ids start at 1, so id 42 with attachment 0 is declined before a screen is built.
        if (in.number("id") < 1 || in.number("attachment_id") < 1)
            return KRouteScreen::notTaken();
        // The value string renames on the way: the route's id becomes record and attachment_id
        // becomes attachment, as the ProjectFileScreen factory reads them.
        return KRouteScreen::push(KScreenRegistry::make(
            QStringLiteral("ProjectFileScreen"),
            kRouteValues("record=n:id;attachment=n:attachment_id;title=label", in)));
    });
    registry.addModuleRow("project_library", "ProjectLibraryScreen", "searchText=c:");
}
