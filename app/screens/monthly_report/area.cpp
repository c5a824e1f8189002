/*
 * Enters the monthly report area into the app's registry: its endpoints, screen builders, route
 * rows and QA entries. Strings tie these together: a route row names a screen, the screen name
 * selects the builder registered under it, and the builder reads the object `args` from the values
 * it is given. A QA entry turns the parts of a text into a route with such arguments.
 */
#include "screens/monthly_report/area.h"

#include "nav/area_registry.h"
#include "nav/screen_registry.h"
#include "screens/monthly_report/department_performance_screen.h"
#include "screens/monthly_report/disabled_monthly_pl_screen.h"
#include "screens/monthly_report/model/endpoints.h"
#include "screens/monthly_report/monthly_report.h"
#include "screens/monthly_report/monthly_report_list_screen.h"
#include "screens/monthly_report/monthly_report_screen.h"

void area::monthly_report::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kDepartmentPerformancePage, endpoints::kMonthlyReportListPage,
                           endpoints::kMonthlyReportPage});
    // The name must be spelled as in the route row below. The builder passes no parent, so the new
    // widget belongs to whoever asked for it.
    registry.addScreen("MonthlyReportScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new MonthlyReportScreen(kjson::object(values, "args"));
                       });
    registry.addScreen("MonthlyReportListScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new MonthlyReportListScreen(kjson::object(values, "args"));
                       });
    registry.addScreen("DepartmentPerformanceScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new DepartmentPerformanceScreen(kjson::object(values, "args"));
                       });
    // The retired monthly profit-and-loss report: `KNav::open` shows this notice for its
    // entries before it looks at any route.
    registry.addScreen("DisabledMonthlyPlScreen",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new DisabledMonthlyPlScreen;
                       });
    // The leading :: is needed: inside this function a plain `monthly_report` would name
    // area::monthly_report instead of the global namespace that holds the routes.
    registry.addRouteRow(::monthly_report::kReportRoute, "MonthlyReportScreen", "args=args");
    registry.addRouteRow(::monthly_report::kListRoute, "MonthlyReportListScreen", "args=args");
    registry.addRouteRow(::monthly_report::kPerformanceRoute, "DepartmentPerformanceScreen",
                         "args=args");
    // monthly_report[:<month>]
    registry.addQaEntry(QString::fromLatin1(::monthly_report::kReportRoute),
                        [](const QStringList &p) -> std::optional<KQaOpen> {
                            kjson::Object args;
                            // Without a second part the key is left out rather than set to an
                            // empty text; "monthly_report:2024-05" sets month to "2024-05".
                            if (p.size() >= 2)
                                args["month"] = kjson::jstr(p[1]);
                            return KQaOpen::route(p[0], 0, std::move(args));
                        });
    // monthly_report_list[:<side>] (the expense side when none is given)
    registry.addQaEntry(QString::fromLatin1(::monthly_report::kListRoute),
                        [](const QStringList &p) -> std::optional<KQaOpen> {
                            kjson::Object args;
                            // Unlike the month above, the side is set in either case.
                            args["side"] =
                                kjson::jstr(p.size() >= 2 ? p[1] : QStringLiteral("out"));
                            return KQaOpen::route(p[0], 0, std::move(args));
                        });
    // monthly_pl: the retired report's notice
    registry.addQaEntry(
        QStringLiteral("monthly_pl"),
        [](const QStringList &p) -> std::optional<KQaOpen> { return KQaOpen::route(p[0]); });
    // department_performance[:<department>[:<month>]]
    registry.addQaEntry(QString::fromLatin1(::monthly_report::kPerformanceRoute),
                        [](const QStringList &p) -> std::optional<KQaOpen> {
                            kjson::Object args;
                            // The parts count by position, so a month needs a department before
                            // it: "department_performance:2:2024-05" gives department "2" and
                            // month "2024-05", both as text.
                            if (p.size() >= 2)
                                args["department"] = kjson::jstr(p[1]);
                            if (p.size() >= 3)
                                args["month"] = kjson::jstr(p[2]);
                            return KQaOpen::route(p[0], 0, std::move(args));
                        });
}
