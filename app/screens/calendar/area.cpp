#include "screens/calendar/area.h"

#include "nav/area_registry.h"
#include "screens/calendar/driver_shift_calendar_screen.h"

void area::calendar::registerArea(KAreaRegistry &registry)
{
    registry.addScreen("DriverShiftCalendarScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           const kjson::Object *args = kjson::obj(kjson::at(values, "args"));
                           return new DriverShiftCalendarScreen(args ? *args : kjson::Object(),
                                                                kjson::str(values, "webUrl"));
                       });
    registry.addRouteRow(KRouteRowData{"driver_shift_calendar", "DriverShiftCalendarScreen",
                                       "args=args;webUrl=url"}
                             .row());
}
