#include "screens/search/area.h"

#include "nav/area_registry.h"
#include "nav/screen_registry.h"
#include "screens/search/search_screen.h"

void area::search::registerArea(KAreaRegistry &registry)
{
    registry.addScreen("SearchScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new SearchScreen(kjson::str(values, "query"));
                       });
    registry.addHabitPage(QStringLiteral("SearchScreen"), QStringLiteral("search"));
}
