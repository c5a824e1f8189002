#include "screens/calendar/area.h"

#include "l10n/s.h"
#include "nav/area_registry.h"
#include "nav/nav.h"
#include "nav/screen_registry.h"
#include "screens/calendar/calendar_screen.h"

void area::calendar::registerArea(KAreaRegistry &registry)
{
    registry.addScreen("CalendarScreen", [](const kjson::Object &, const KScreenActions &) -> QWidget * {
        return new CalendarScreen;
    });
    registry.addScreenRoute("calendar", [](const KRouteRequest &) {
        return KRouteScreen::push(new KTitledPage(S::t(QStringLiteral("cal_title")),
                                                  KScreenRegistry::make(QStringLiteral("CalendarScreen"))));
    });
}
