/*
 * Enters the calendar area in the app's registry: endpoints, screen factories, native routes, web
 * addresses, check entries and the module row. A request reaches a screen in two steps: a route,
 * web address or check entry packs its words into a map of values, and the factory registered
 * under the screen's name reads them back by the same keys. Screen names and keys are plain
 * strings, so both ends have to be changed together. Two screens are keyed by an argument type
 * instead and receive their data as a struct.
 */
#include "screens/calendar/area.h"

#include "kits/calendar/calendar.h"
#include "l10n/s.h"
#include "nav/area_registry.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "nav/web_native_route.h"
#include "screens/calendar/availability_picker_sheet.h"
#include "screens/calendar/calendar_availability_screen.h"
#include "screens/calendar/calendar_event_create_screen.h"
#include "screens/calendar/calendar_resources_screen.h"
#include "screens/calendar/calendar_screen.h"
#include "screens/calendar/driver_shift_calendar_screen.h"
#include "screens/calendar/model/calendar_args.h"
#include "screens/calendar/model/endpoints.h"

void area::calendar::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kCalendarAvailabilityPage, endpoints::kCalendarPage,
                           endpoints::kCalendarResourcesPage, endpoints::kCalendarStamp,
                           endpoints::kDriverShiftCalendarPage});
    registry.provide<KCalRequestedView>();
    registry.addScreen("CalendarScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           auto *screen = new CalendarScreen(kjson::str(values, "view"));
                           // The form is asked for after construction and left to the screen to
                           // show when loaded. The "calendar" route sets this key for
                           // "calendar:new", and then sets no "view".
                           if (kjson::isTrue(kjson::at(values, "create")))
                               screen->createWhenLoaded();
                           return screen;
                       });
    // "calendar" opens the week; "calendar:<view>" another view ("today", "month", "list",
    // "year"); "calendar:new" the week with the new-event form over it.
    registry.addScreenRoute("calendar", [](const KRouteRequest &request) {
        // "calendar:month" gives {"view": "month"}, "calendar:new" gives {"create": true}, and
        // plain "calendar" leaves the map empty. Any other word is handed on as the view without a
        // check here.
        kjson::Object values;
        if (request.routeArg == u"new")
            values["create"] = true;
        else if (!request.routeArg.isEmpty())
            values["view"] = kjson::jstr(request.routeArg);
        return KRouteScreen::push(
            new KTitledPage(S::t(QStringLiteral("cal_title")),
                            KScreenRegistry::make(QStringLiteral("CalendarScreen"), values)));
    });
    registry.addScreen("CalendarAvailabilityScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new CalendarAvailabilityScreen(kjson::str(values, "focus"));
                       });
    // The finder's choice: {"picker", "users": [ids], "resources": [keys], "lang"}.
    registry.addScreen<AvailabilityPickerArgs>([](AvailabilityPickerArgs args) -> QWidget * {
        // The ids and keys arrive as JSON values and are turned into typed lists in their given
        // order; duplicates are left for the sheet, which drops them.
        QList<qint64> users;
        for (const kjson::Value &id : args.users)
            users.append(kjson::integer(&id));
        QStringList resources;
        for (const kjson::Value &key : args.resources)
            resources.append(kjson::str(&key));
        return new AvailabilityPickerSheet(std::move(args.picker), users, resources, args.lang);
    });
    registry.addScreen("CalendarResourcesScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           // The day goes in through the constructor and the mode through a
                           // separate call, made before the screen is handed out.
                           auto *screen = new CalendarResourcesScreen(kjson::str(values, "focus"));
                           screen->startIn(kjson::str(values, "mode"));
                           return screen;
                       });
    registry.addScreen<CalendarEventCreateArgs>([](CalendarEventCreateArgs args) -> QWidget * {
        return new CalendarEventCreateScreen(std::move(args.form), args.start, args.end, args.rb,
                                             args.rbLabel);
    });
    registry.addScreen("DriverShiftCalendarScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           // Null when "args" is missing or not a map; the screen then gets an
                           // empty map instead of a dereferenced null.
                           const kjson::Object *args = kjson::obj(kjson::at(values, "args"));
                           return new DriverShiftCalendarScreen(args ? *args : kjson::Object(),
                                                                kjson::str(values, "webUrl"));
                       });
    // The names left of each "=" are the keys the factory above reads, "args" and "webUrl".
    registry.addRouteRow("driver_shift_calendar", "DriverShiftCalendarScreen",
                         "args=args;webUrl=url");
    // The web page takes a month ("YYYY-MM") and a driver id, each at most once.
    registry.addWebRoute(
        "/modules/logistica/driver_shift_calendar",
        [](const QUrl &url, const KWebQuery &q, qint64) -> std::optional<WebNativeRoute> {
            // Returning nothing means that the address has no native route here. A fragment, an
            // unlisted item or a repeated one is enough for that.
            if (url.hasFragment() || !q.onlyOnce({"month", "driver"}))
                return std::nullopt;
            // Both items are optional, but one that is present has to be well formed:
            // "?month=2024-05&driver=12" is taken, "?driver=12a" is not.
            if (q.has("month") && !kWebMatches(kWebMonthPattern, q.value("month")))
                return std::nullopt;
            // One to ten digits, so an empty "driver=" is refused as well.
            if (q.has("driver") && !kWebMatches("^[0-9]{1,10}$", q.value("driver")))
                return std::nullopt;
            // The checked query items travel as the route's arguments; the page has no record id,
            // hence 0.
            return kWebRoute("driver_shift_calendar", 0, q.asArgs());
        });
    registry.addWebRoute("/modules/calendar", kWebFixedRow("calendar"));
    // calendar_kit[:day|month|list|year]: the calendar kit's check page in that view.
    registry.addQaEntry("calendar_kit", [](const QStringList &p) -> std::optional<KQaOpen> {
        // p[0] is the entry's own name, so "calendar_kit:month" has its view in p[1].
        const QString view = p.size() >= 2 ? p[1] : QString();
        return KQaOpen::run([view] {
            // The push starts when it is called and its result is not awaited; letting the task
            // handle go at the end of the block does not stop it.
            QCoro::Task<QVariant> pushed =
                KNav::instance().push(new KCalCheckPage(KCalCheckPage::viewOf(view)));
        });
    });
    // calendar_resources[:day|period|month[:<YYYY-MM-DD>]]: the resource booking screen in
    // that mode, on that day.
    registry.addQaEntry("calendar_resources", [](const QStringList &p) -> std::optional<KQaOpen> {
        kjson::Object values;
        // "calendar_resources:month:2024-05-01" gives mode "month" and focus "2024-05-01". Without
        // a second part the mode is "day", and without a third no focus is set.
        values["mode"] = kjson::jstr(p.size() >= 2 ? p[1] : QStringLiteral("day"));
        if (p.size() >= 3)
            values["focus"] = kjson::jstr(p[2]);
        return KQaOpen::screen(QStringLiteral("CalendarResourcesScreen"), std::move(values));
    });
    registry.addModuleRow("calendar", "CalendarScreen", "", "cal_title");
}
