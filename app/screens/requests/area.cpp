#include "screens/requests/area.h"

#include "nav/area_registry.h"
#include "screens/requests/attendance_request_form.h"

void area::requests::registerArea(KAreaRegistry &registry)
{
    registry.addScreen("AttendanceRequestFormScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new AttendanceRequestFormScreen(
                               kjson::str(kjson::at(values, "date")),
                               kjson::str(kjson::at(values, "kind")),
                               kjson::str(kjson::at(values, "attendanceType")));
                       });
}
