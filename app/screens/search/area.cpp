/*
 * Enters the search screen, its one endpoint, a habit page and a QA entry in the area registry, so
 * the app can build the screen by name from a "query" value.
 */
#include "screens/search/area.h"

#include "nav/area_registry.h"
#include "nav/screen_registry.h"
#include "screens/search/model/endpoints.h"
#include "screens/search/search_screen.h"

void area::search::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kSearch});
    registry.addScreen("SearchScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new SearchScreen(kjson::str(values, "query"));
                       });
    registry.addHabitPage(QStringLiteral("SearchScreen"), QStringLiteral("search"));
    // search[:<query>]: the search screen the app bar's search opens.
    registry.addQaEntry("search", [](const QStringList &p) -> std::optional<KQaOpen> {
        kjson::Object values;
        // The parts after the key are joined again, so a query may hold colons: "search:a:b" gives
        // "a:b".
        values["query"] = kjson::jstr(p.size() >= 2 ? QStringList(p.mid(1)).join(u':') : QString());
        return KQaOpen::screen(QStringLiteral("SearchScreen"), std::move(values));
    });
}
