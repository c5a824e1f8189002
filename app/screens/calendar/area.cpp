#include "screens/calendar/area.h"

#include "l10n/s.h"
#include "nav/area_registry.h"
#include "nav/nav.h"
#include "nav/screen_registry.h"
#include "screens/calendar/calendar_screen.h"

void area::calendar::registerArea(KAreaRegistry &registry)
{
    registry.addScreen("CalendarScreen", [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
        return new CalendarScreen(kjson::str(values, "view"));
    });
    // "calendar" opens the week; "calendar:<view>" another view ("today", "month", "list", "year").
    registry.addScreenRoute("calendar", [](const KRouteRequest &request) {
        kjson::Object values;
        if (!request.routeArg.isEmpty())
            values["view"] = kjson::jstr(request.routeArg);
        return KRouteScreen::push(new KTitledPage(
            S::t(QStringLiteral("cal_title")), KScreenRegistry::make(QStringLiteral("CalendarScreen"), values)));
    });
}
