#include "screens/attendance/area.h"

#include "nav/area_registry.h"
#include "screens/attendance/attendance_page.h"
#include "screens/attendance/attendance_hub_screen.h"
#include "screens/attendance/attendance_report_screen.h"
#include "screens/attendance/attendance_profile_screen.h"
#include "screens/attendance/attendance_screen.h"
#include "screens/attendance/justify_day_screen.h"
#include "screens/attendance/month_sheet_screen.h"
#include "screens/attendance/summary_screen.h"
#include "screens/attendance/time_report_screen.h"

void area::attendance::registerArea(KAreaRegistry &registry)
{
    // "punchGeo" names the location reader; the platform's `PunchGeo::read` is the only one.
    registry.addScreen("AttendanceScreen",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new AttendanceScreen(
                               [](bool ask, bool assignedSite) {
                                   return PunchGeo::read(ask, assignedSite);
                               });
                       });
    registry.addScreen("AttendanceHubScreen",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new AttendanceHubScreen;
                       });
    registry.addScreen("AttendanceProfileScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new AttendanceProfileScreen(
                               kjson::integer(kjson::at(values, "staffId")),
                               kjson::integer(kjson::at(values, "userId")),
                               kjson::integer(kjson::at(values, "outsourcedId")));
                       });
    registry.addScreen("MonthSheetScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new MonthSheetScreen(
                               attpage::object(values, "attendancePage"));
                       });
    registry.addScreen("TimeReportScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new TimeReportScreen(attpage::text(values, "month"));
                       });
    registry.addScreen("JustifyDayScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new JustifyDayScreen(attpage::object(values, "day"),
                                                       attpage::object(values, "labels"),
                                                       attpage::objects(values, "categories"));
                       });
    registry.addScreen("AttendanceReportScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new AttendanceReportScreen(attpage::text(values, "target"),
                                                             attpage::text(values, "month"));
                       });
    registry.addScreen("SummaryScreen",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new SummaryScreen;
                       });
    registry.addRouteRow(KRouteRowData{"attendance_hub", "AttendanceHubScreen", ""}.row());
    registry.addRouteRow(KRouteRowData{"attendance_profile", "AttendanceProfileScreen",
                                       "staffId=n:staff_id;userId=n:user_id;outsourcedId=n:outsourced_id"}
                             .row());
    // Pages of the web application that open here.
    registry.addWebRoute("/modules/cadastros/ponto", kWebFixedRow("attendance_hub"));
    registry.addWebRoute(
        "/modules/cadastros/ponto/view_profile", [](const QUrl &, const KWebQuery &q, qint64) {
            kjson::Object args;
            kWebPutTrimmed(args, q, "user_id");
            kWebPutTrimmed(args, q, "staff_id");
            kWebPutTrimmed(args, q, "outsourced_id");
            return std::optional(kWebRoute("attendance_profile", 0, std::move(args)));
        });
}
