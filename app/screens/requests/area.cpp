/*
 * Connects the attendance request screens to the application's navigation. registerArea() fills
 * the registry in layers that find each other by name: a web path is turned into a route key with
 * arguments, the route builds an argument struct, and the factory for that struct makes the
 * widget. Names such as "attendance_request_detail" and "RequestHubScreen" therefore appear in
 * several places and must be changed together. kRequestDetailWebRow() supplies the shared rule for
 * web pages that show a single request.
 */
#include "screens/requests/area.h"

#include "nav/area_registry.h"
#include "nav/screen_open.h"
#include "nav/web_native_route.h"
#include "screens/reports/model/request_roadmap.h"
#include "screens/requests/attendance_request_form.h"
#include "screens/requests/attendance_requests_screen.h"
#include "screens/requests/model/endpoints.h"
#include "screens/requests/request_detail_screen.h"
#include "screens/requests/request_history_screen.h"
#include "screens/requests/request_hub_screen.h"
#include "screens/requests/requests.h"

void area::requests::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kAttendanceHistory, endpoints::kAttendanceRequest,
                           endpoints::kAttendanceRequests, endpoints::kAttendanceRequestView,
                           endpoints::kRequestHubPage});
    // The roadmap of the workspace's requests (the request tags of reports open it).
    registry.provide<KRequestRoadmap>();
    registry.addScreen<AttendanceRequestFormArgs>([](AttendanceRequestFormArgs args) -> QWidget * {
        // An attendance type that is not set reaches the form as an empty string.
        return new AttendanceRequestFormScreen(args.date, args.kind,
                                               args.attendanceType.value_or(QString()));
    });
    registry.addScreen<RequestHistoryArgs>(
        [](RequestHistoryArgs) -> QWidget * { return new RequestHistoryScreen; });
    registry.addScreen<AttendanceRequestDetailArgs>(
        [](AttendanceRequestDetailArgs args) -> QWidget * {
            // The default is repeated here although the routes below apply it as well, because the
            // argument struct can also be built without going through them.
            return new AttendanceRequestDetailScreen(
                args.kind.isEmpty() ? QStringLiteral("absence") : args.kind, args.id);
        });
    // Registered under a name instead of an argument type, so that the route row below can refer
    // to it by that string. The factory ignores the values it is given.
    registry.addScreen("RequestHubScreen",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new RequestHubScreen;
                       });
    registry.addScreen("AttendanceRequestsScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new AttendanceRequestsScreen(
                               kjson::str(kjson::at(values, "scope")));
                       });
    registry.addRoute<RequestHistoryArgs>("request_history");
    registry.addRouteRow("request_hub", "RequestHubScreen");
    // Valid request ids start at 1, so an id of 0 opens the history screen instead. A missing kind
    // is read as "absence".
    registry.addScreenRoute("attendance_request_detail", [](const KRouteRequest &q) {
        // A detail without a request falls back to the history.
        if (q.params.id < 1)
            return KRouteScreen::push(kMakeScreen(RequestHistoryArgs{}));
        const QString kind = q.input().text("kind");
        return KRouteScreen::push(kMakeScreen(AttendanceRequestDetailArgs{
            kind.isEmpty() ? QStringLiteral("absence") : kind, q.params.id}));
    });
    registry.addScreenRoute("attendance_request", [](const KRouteRequest &q) {
        const KRouteInput in = q.input();
        // The kind in the route key comes first, as in "attendance_request:overtime"; the "kind"
        // input is used only when the key has none, and "absence" when both are empty.
        const QString kind = q.routeArg.isEmpty() ? in.text("kind") : q.routeArg;
        return KRouteScreen::push(kMakeScreen(AttendanceRequestFormArgs{
            in.text("date"), kind.isEmpty() ? QStringLiteral("absence") : kind,
            in.text("attendance_type")}));
    });
    // attendance_request_detail:<kind>:<request id>
    registry.addQaEntry("attendance_request_detail",
                        [](const QStringList &p) -> std::optional<KQaOpen> {
                            // The entry name itself is p[0], so a kind and an id make three parts:
                            // "attendance_request_detail:overtime:12" opens the overtime request
                            // 12. With fewer parts nothing is opened.
                            if (p.size() < 3)
                                return std::nullopt;
                            kjson::Object args;
                            args["kind"] = kjson::jstr(p[1]);
                            return KQaOpen::route(p[0], KQaOpen::number(p[2]), std::move(args));
                        });
    registry.addQaEntry("request_hub", [](const QStringList &p) -> std::optional<KQaOpen> {
        return KQaOpen::route(p[0]);
    });
    // attendance_requests[:<scope>]: the simple request list, which the route "approvals"
    // opens only without approvals.
    registry.addQaEntry("attendance_requests", [](const QStringList &p) -> std::optional<KQaOpen> {
        kjson::Object values;
        // Without a second part the scope is "mine".
        values["scope"] = kjson::jstr(p.size() >= 2 ? p[1] : QStringLiteral("mine"));
        return KQaOpen::screen(QStringLiteral("AttendanceRequestsScreen"), std::move(values));
    });
    // Pages of the web application that open here.
    registry.addWebRoute("/modules/cadastros/ponto/history", kWebFixedRow("request_history"));
    registry.addWebRoute("/modules/cadastros/ponto/requests", kWebFixedRow("request_hub"));
    // Each detail page of the web application differs only in the kind it stands for. Without a
    // usable id all three lead to the history.
    for (const auto &[path, kind] :
         {std::pair{"/modules/cadastros/ponto/view_absence_request", "absence"},
          std::pair{"/modules/cadastros/ponto/view_zangyo_request", "overtime"},
          std::pair{"/modules/cadastros/ponto/view_correction_request", "correction"}})
        registry.addWebRoute(QLatin1String(path), kRequestDetailWebRow(kind, "request_history"));
    registry.addWebRoute(
        "/modules/cadastros/ponto/request_absence", [](const QUrl &, const KWebQuery &q, qint64) {
            kjson::Object args;
            kWebPutTrimmed(args, q, "date");
            // Two query names feed the same argument: "type" is stored as "attendance_type", the
            // name under which the attendance_request route reads it, and so is "attendance_type"
            // itself.
            kWebPutTrimmed(args, q, "type", "attendance_type");
            kWebPutTrimmed(args, q, "attendance_type");
            return std::optional(kWebRoute("attendance_request:absence", 0, std::move(args)));
        });
    for (const auto &[path, key] :
         {std::pair{"/modules/cadastros/ponto/request_zangyo", "attendance_request:overtime"},
          std::pair{"/modules/cadastros/ponto/request_correction",
                    "attendance_request:correction"}}) {
        // The key is captured by value because the handler runs long after the loop has ended.
        // What is copied is a pointer to a string literal, which lives as long as the program.
        registry.addWebRoute(QLatin1String(path), [key](const QUrl &, const KWebQuery &q, qint64) {
            kjson::Object args;
            kWebPutTrimmed(args, q, "date");
            return std::optional(kWebRoute(key, 0, std::move(args)));
        });
    }
}

// Keeps the two pointers, not copies of the text, so callers must pass strings that outlive the
// registered route, such as literals.
KWebRouteRow kRequestDetailWebRow(const char *kind, const char *fallback)
{
    return [kind, fallback](const QUrl &, const KWebQuery &, qint64 id) {
        // Without a valid id the fallback route opens with no arguments. Both returns are wrapped
        // in std::optional so that the lambda has a single return type.
        if (id < 1)
            return std::optional(kWebRoute(fallback));
        kjson::Object args;
        args["kind"] = kind;
        return std::optional(kWebRoute("attendance_request_detail", id, std::move(args)));
    };
}
