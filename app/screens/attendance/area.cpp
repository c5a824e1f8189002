/*
 * Connects the attendance screens to the rest of the app. registerArea() hands the registry the
 * endpoints, screen factories, routes, web addresses, module rows and QA entries, and the
 * functions above it are callbacks that the registry calls later. Screens and routes are tied
 * together by plain strings, so a name or an argument key changed in one registration has to
 * change in the others that use it.
 */
#include "screens/attendance/area.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/session.h"
#include "nav/area_registry.h"
#include "nav/hub.h"
#include "nav/screen_open.h"
#include "nav/web_native_route.h"
#include "screens/attendance/attendance_hub_screen.h"
#include "screens/attendance/attendance_page.h"
#include "screens/attendance/attendance_profile_screen.h"
#include "screens/attendance/attendance_report_screen.h"
#include "screens/attendance/attendance_screen.h"
#include "screens/attendance/justify_day_screen.h"
#include "screens/attendance/model/attendance_args.h"
#include "screens/attendance/model/endpoints.h"
#include "screens/attendance/month_sheet_screen.h"
#include "screens/attendance/summary_screen.h"
#include "screens/attendance/time_report_screen.h"

namespace attendance_area {

/// The punch clock's month sheet over the attendance page the clock loads (a QA entry).
QCoro::Task<void> openMonthSheet()
{
    const QString url = area::attendance::endpoints::kAttendance.url();
    // The page is fetched before the push because it is the month sheet's argument. Moving it into
    // the arguments avoids a second copy.
    kjson::Object page = co_await KApi::instance().get(url);
    co_await kPushScreen(MonthSheetArgs{std::move(page)});
}

/// The web time report of the signed-in user opens natively where the hub offers it.
std::optional<KWebTarget> timeReportLink(const KWebLink &web)
{
    // Giving no target means this area does not take the link. The path is compared whole, so a
    // longer path beneath it does not match.
    if (web.path != u"/modules/tasks/time_report" ||
        !KHub::instance().has(QStringLiteral("time_report")))
        return std::nullopt;
    // The target built below carries a month and no user, so a link to somebody else's report
    // cannot be expressed by it and is declined. A link without a user counts as the signed-in
    // user's own.
    const QString userId = web.value("user_id");
    if (!userId.isEmpty() && userId != KSession::instance().userId())
        return std::nullopt;
    kjson::Object values;
    values["month"] = kjson::jstr(web.value("month"));
    return KWebTarget{QStringLiteral("TimeReportScreen"), std::move(values), {}};
}

// Each entry receives its text split into parts, with the entry's own name first; that name
// doubles as the route. Entries with too few parts give nothing, which also keeps the indexing
// within the list.
void addQaEntries(KAreaRegistry &registry)
{
    // time_report:<YYYY-MM>
    registry.addQaEntry("time_report", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 2)
            return std::nullopt;
        kjson::Object args;
        args["month"] = kjson::jstr(p[1]);
        return KQaOpen::route(p[0], 0, std::move(args));
    });
    // attendance_report:<kind>:<id>[:<YYYY-MM>]: one person's month
    registry.addQaEntry("attendance_report", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 3)
            return std::nullopt;
        kjson::Object args;
        // The parts "attendance_report", "a", "7" and "2024-05" give the target "a:7" and the
        // month "2024-05". Without the fourth part no month is set.
        args["target"] = kjson::jstr(p[1] + QLatin1Char(':') + p[2]);
        if (p.size() >= 4)
            args["month"] = kjson::jstr(p[3]);
        return KQaOpen::route(p[0], 0, std::move(args));
    });
    // Runs a function instead of naming a route, since the sheet needs a fetched page first. The
    // callback is no coroutine, so the task is detached with a label.
    registry.addQaEntry("month_sheet", [](const QStringList &) -> std::optional<KQaOpen> {
        return KQaOpen::run(
            [] { kDetach(openMonthSheet(), QStringLiteral("opening the month sheet")); });
    });
}

/// A scanned staff badge opens the time clock.
QCoro::Task<bool> openScannedBadge(KQrScan)
{
    // The scan's content is not read, so each badge handed to this function opens the same clock.
    // The answer follows once the opening has finished.
    QCoro::Task<QVariant> opening = KNav::instance().open(QStringLiteral("clock"));
    co_await std::move(opening);
    co_return true;
}

} // namespace attendance_area

void area::attendance::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kAttendance, endpoints::kAttendanceHubPage,
                           endpoints::kAttendanceProfilePage, endpoints::kAttendanceReportPage,
                           endpoints::kClock, endpoints::kSummary, endpoints::kTimeReportPage});
    registry.addQrTarget("badge", attendance_area::openScannedBadge);
    // "punchGeo" names the location reader; the platform's `PunchGeo::read` is the only one.
    registry.addScreen("AttendanceScreen",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new AttendanceScreen([](bool ask, bool assignedSite) {
                               return PunchGeo::read(ask, assignedSite);
                           });
                       });
    registry.addScreen("AttendanceHubScreen",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new AttendanceHubScreen;
                       });
    // The three ids are passed by position, staff first, while the web route below lists the user
    // first. Keep this order in step with the constructor.
    registry.addScreen<AttendanceProfileArgs>([](AttendanceProfileArgs args) -> QWidget * {
        return new AttendanceProfileScreen(args.staffId, args.userId, args.outsourcedId);
    });
    // The arguments arrive by value, so the fetched page can be moved on into the screen.
    registry.addScreen<MonthSheetArgs>([](MonthSheetArgs args) -> QWidget * {
        return new MonthSheetScreen(std::move(args.attendancePage));
    });
    // The key "month" is read by hand here; timeReportLink(), the QA entry and the web route write
    // the same key.
    registry.addScreen("TimeReportScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new TimeReportScreen(kjson::str(values, "month"));
                       });
    registry.addScreen<JustifyDayArgs>([](JustifyDayArgs args) -> QWidget * {
        QList<kjson::Object> categories;
        // The list holds arbitrary JSON values. Entries that are not objects are dropped, so the
        // screen receives records alone.
        for (const kjson::Value &category : args.categories) {
            if (const kjson::Object *record = category.if_object())
                categories.append(*record);
        }
        return new JustifyDayScreen(std::move(args.day), std::move(args.labels),
                                    std::move(categories));
    });
    registry.addScreen<AttendanceReportArgs>([](AttendanceReportArgs args) -> QWidget * {
        return new AttendanceReportScreen(std::move(args.target), std::move(args.month));
    });
    registry.addScreen("SummaryScreen",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new SummaryScreen;
                       });
    // Row forms name their screen as a string, while the typed forms give just the arguments type.
    registry.addRouteRow("attendance_hub", "AttendanceHubScreen");
    registry.addRoute<AttendanceProfileArgs>("attendance_profile");
    registry.addRoute<AttendanceReportArgs>("attendance_report");
    registry.addRouteRow("time_report", "TimeReportScreen", "month=t:month");
    registry.addWebLink(attendance_area::timeReportLink);
    attendance_area::addQaEntries(registry);
    // Pages of the web application that open here.
    registry.addWebRoute("/modules/cadastros/ponto", kWebFixedRow("attendance_hub"));
    // The person is named by three query values, copied under their own names into the route's
    // arguments.
    registry.addWebRoute(
        "/modules/cadastros/ponto/view_profile", [](const QUrl &, const KWebQuery &q, qint64) {
            kjson::Object args;
            kWebPutTrimmed(args, q, "user_id");
            kWebPutTrimmed(args, q, "staff_id");
            kWebPutTrimmed(args, q, "outsourced_id");
            return std::optional(kWebRoute("attendance_profile", 0, std::move(args)));
        });
    // Just the listed query values are asked for, so the rest of the web page's query stays
    // behind.
    registry.addWebRoute("/modules/cadastros/ponto/time_tracking",
                         [](const QUrl &, const KWebQuery &q, qint64) {
                             return kWebOnlyTrimmed("attendance_report", q, {"month", "target"});
                         });
    // timeReportLink() handles this same path and also checks the user and the hub. A change to
    // the path or to the month key concerns both places.
    registry.addWebRoute("/modules/tasks/time_report",
                         [](const QUrl &, const KWebQuery &q, qint64) {
                             return kWebOnlyTrimmed("time_report", q, {"month"});
                         });
    // The row names punchGeo, but the factory above ignores the values it is given and supplies
    // the reader itself.
    registry.addModuleRow("attendance", "AttendanceScreen", "punchGeo=c:PunchGeo.read",
                          "att_title");
    registry.addModuleRow("attendance_hub", "AttendanceHubScreen");
    registry.addModuleRow("attendance_report", "AttendanceReportScreen", "month=c:;target=c:");
    registry.addModuleRow("time_report", "TimeReportScreen", "month=c:");
    registry.addModuleRow("summary", "SummaryScreen");
}
