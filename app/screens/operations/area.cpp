/*
 * Registers the operations area with the app: its endpoints, screens, routes, menu modules,
 * scanned codes, web links and QA entries. A route name such as "ticket" is the meeting point:
 * scans, web links and QA entries turn their input into that name plus an id or arguments, and the
 * function or screen registered under it does the opening. openTicket and openScannedTicket are
 * coroutines, since they may wait for the hub or the navigation. A web link whose query has a form
 * not listed here gets no native route.
 */
#include "screens/operations/area.h"

#include "nav/area_registry.h"
#include "nav/hub.h"
#include "nav/nav.h"
#include "nav/route_values.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "nav/web_native_route.h"
#include "screens/operations/factory_list_screen.h"
#include "screens/operations/gyoumu_worklist_screen.h"
#include "screens/operations/model/endpoints.h"
#include "screens/operations/operations.h"
#include "screens/operations/operations_chart_page.h"
#include "screens/operations/operations_screen.h"
#include "screens/operations/ticket_detail_screen.h"
#include "screens/operations/tickets_screen.h"
#include "ui/kit/links.h"

#include <QPointer>
#include <QSet>
#include <QUrlQuery>

namespace operations_area {

/// Waits for the hub's first load; false when the dispatcher went away meanwhile.
QCoro::Task<bool> hubLoaded()
{
    // The guard is taken before waiting. QPointer turns null when the object is destroyed, so the
    // test afterwards does not touch a dispatcher that is gone.
    QPointer<KNav> guard(&KNav::instance());
    const bool loaded = co_await KHub::instance().ensureLoaded();
    co_return loaded && !guard.isNull();
}

/// A scanned work order: its detail, on the scanned piece when the printed link names one
/// ("m"). Nothing opens without a ticket id.
QCoro::Task<bool> openScannedTicket(KQrScan scan)
{
    const qint64 ticket = kDecimal(kjson::str(kjson::at(scan.answer, "ticket_id")));
    if (ticket < 1)
        co_return false;
    // The piece comes from the printed link, while the ticket comes from the scan's answer. A link
    // ending in "?id=12&m=5" with an answer for ticket 12 gives material 5; without a link it is
    // 0, which means no piece.
    const qint64 material =
        scan.link
            ? kDecimal(
                  QUrlQuery(*scan.link).queryItemValue(QStringLiteral("m"), QUrl::FullyDecoded))
            : 0;
    KNav &nav = KNav::instance();
    if (material < 1) {
        // Without a piece the named route is enough: it passes just the id, with no web address,
        // and so ends in the last branch of openTicket.
        KOpenParams params;
        params.id = ticket;
        QCoro::Task<QVariant> opening = nav.open(QStringLiteral("ticket"), params);
        co_await std::move(opening);
    } else {
        // The "ticket" route hands no piece on to the detail, so the screen is made and pushed
        // directly here.
        QCoro::Task<QVariant> pushing =
            nav.push(kMakeScreen(TicketDetailArgs{ticket, {}, material}));
        co_await std::move(pushing);
    }
    co_return true;
}

/// "ticket": a work order's detail by its id; a notification's link opens it natively only
/// where the hub offers the tickets module (else in the browser); without an id the list.
QCoro::Task<QVariant> openTicket(KRouteRequest request)
{
    // The request is the coroutine's own copy, so it can still be read after the wait for the hub
    // below.
    const KRouteInput in = request.input();
    QWidget *screen = nullptr;
    // Both a web address and an id are needed for this branch. A web address without an id in the
    // input falls through to the tests on params.id.
    if (!request.params.webUrl.isEmpty() && in.number("id") >= 1) {
        // The hub must have loaded before has() is asked, or a module that is offered could look
        // absent and the link would go to the browser. If loading fails, nothing opens.
        const bool live = co_await hubLoaded();
        if (!live)
            co_return QVariant();
        if (!KHub::instance().has(QStringLiteral("tickets"))) {
            kOpenWeb(request.params.webUrl);
            co_return QVariant();
        }
        TicketDetailArgs args;
        args.ticket = in.number("id");
        args.focusStage = in.text("stage");
        screen = kMakeScreen(args);
    } else if (request.params.id < 1) {
        // No usable id: the list opens with every status.
        screen = kMakeScreen(TicketsArgs{QStringLiteral("all"), {}});
    } else {
        TicketDetailArgs args;
        args.ticket = request.params.id;
        screen = kMakeScreen(args);
    }
    // The branches above only make the screen. It is pushed in this one place, under the key it
    // was asked for by.
    co_return co_await KNav::instance().pushRoute(screen, request.key);
}

} // namespace operations_area

QCoro::Task<QVariant> area::operations::openTicketDetail(TicketDetailArgs args)
{
    // The task is passed straight on, so the caller waits for the pushed screen's result.
    return kPushScreen(args);
}

QCoro::Task<QVariant> area::operations::openTickets(TicketsArgs args)
{
    return kPushScreen(args);
}

void area::operations::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kCasesPage, endpoints::kFactoryListPage,
                           endpoints::kGyoumuWorklistPage, endpoints::kOperationsPage,
                           endpoints::kOperationsChartPage, endpoints::kTicketComment,
                           endpoints::kTickets});
    // A missing stage becomes an empty text and surrounding blanks are dropped, so the screen gets
    // a plain string in either case.
    registry.addScreen<TicketDetailArgs>([](TicketDetailArgs args) -> QWidget * {
        return new TicketDetailScreen(args.ticket, args.focusStage.value_or(QString()).trimmed(),
                                      args.material);
    });
    // Without a status filter the list starts on "all".
    registry.addScreen<TicketsArgs>([](TicketsArgs args) -> QWidget * {
        return new TicketsScreen(args.initialFstate.value_or(QStringLiteral("all")),
                                 std::move(args.initial));
    });
    // This screen takes its arguments as one nested object under "args", the name its route row
    // further down also uses.
    registry.addScreen("OperationsScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new OperationsScreen(kjson::object(kjson::at(values, "args")));
                       });
    // The operations screen's graph button pushes it with the title to show first and the
    // chart's web address.
    registry.addScreen<OperationsChartArgs>([](OperationsChartArgs args) -> QWidget * {
        return new OperationsChartPage(std::move(args.title), std::move(args.webUrl));
    });
    // The cast sets the lambda's return type to QWidget *; otherwise it would return a pointer to
    // the concrete screen. The neighbouring lambdas do the same with a trailing return type.
    registry.addScreen("FactoryListScreen", [](const kjson::Object &, const KScreenActions &) {
        return static_cast<QWidget *>(new FactoryListScreen);
    });
    registry.addScreen("GyoumuWorklistScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new GyoumuWorklistScreen(kjson::str(values, "kind"));
                       });
    // "gyoumu_worklist": the kind is the route's `kind`, else the text after the key's colon,
    // else "receiving".
    registry.addScreenRoute("gyoumu_worklist", [](const KRouteRequest &q) {
        // With the key "gyoumu_worklist:billing" and no `kind` in the input, the route argument
        // "billing" is used. A `kind` in the input wins over it.
        QString kind = q.input().text("kind");
        if (kind.isEmpty())
            kind = q.routeArg.isEmpty() ? QStringLiteral("receiving") : q.routeArg;
        kjson::Object values;
        values["kind"] = kjson::jstr(kind);
        return KRouteScreen::push(
            KScreenRegistry::make(QStringLiteral("GyoumuWorklistScreen"), values));
    });
    // Three modules share one screen and differ only in the kind their row fixes.
    registry.addModuleRow("gyoumu_receiving", "GyoumuWorklistScreen", "kind=c:receiving");
    registry.addModuleRow("gyoumu_delivery", "GyoumuWorklistScreen", "kind=c:delivery");
    registry.addModuleRow("gyoumu_billing", "GyoumuWorklistScreen", "kind=c:billing");
    // The list is registered as a route and as a module, both leading to the same screen.
    registry.addRouteRow("factory_list", "FactoryListScreen");
    registry.addModuleRow("factory_list", "FactoryListScreen");
    registry.addRouteRow("operations", "OperationsScreen", "args=args");
    // "ticket" has its own function rather than a row, because the screen depends on the id and on
    // what the hub offers.
    registry.addRoute("ticket", operations_area::openTicket);
    registry.addQrTarget("ticket", operations_area::openScannedTicket);
    registry.addRoute<TicketsArgs>("tickets");
    registry.addModuleRow("tickets", "TicketsScreen", "initialFstate=c:all;initial=o:");

    registry.addWebRoute(
        "/modules/tickets/gyoumu/case_list",
        [](const QUrl &, const KWebQuery &q, qint64) -> std::optional<WebNativeRoute> {
            // One query name outside this list refuses the native screen, since a filter it does
            // not know would otherwise be lost silently.
            if (!q.only({"scope", "case", "q", "fstate", "section", "show_internal", "status"}))
                return std::nullopt;
            return kWebRoute("tickets", 0, q.asArgs());
        });
    registry.addWebRoute(
        "/modules/tickets/v2/view",
        [](const QUrl &url, const KWebQuery &q, qint64) -> std::optional<WebNativeRoute> {
            const QString idText = q.trimmed("id");
            // The id must be 1 to 9 digits without a leading zero: "42" passes, while "0", "042"
            // and a ten-digit number are refused. A fragment or a repeated parameter also refuses
            // the link.
            if (url.hasFragment() || !q.onlyOnce({"id", "stage"}) ||
                !kWebMatches("^[1-9][0-9]{0,8}$", idText))
                return std::nullopt;
            // Static, so the set is built on the first call and then reused.
            static const QSet<QString> stages = {"summary", "visit",    "service",    "project",
                                                 "obra",    "purchase", "production", "logistics"};
            // The value is compared untrimmed, so a stage with blanks around it is refused.
            if (q.has("stage") && !stages.contains(q.value("stage")))
                return std::nullopt;
            const qint64 id = kDecimal(idText);
            kjson::Object args;
            args["id"] = id;
            const QString stage = q.trimmed("stage");
            // "summary" is left out, so it opens the detail with no stage named.
            // "?id=42&stage=visit" gives id 42 and stage "visit"; with "stage=summary" only id 42
            // remains.
            if (q.has("stage") && stage != u"summary")
                args["stage"] = kjson::jstr(stage);
            return kWebRoute("ticket", id, std::move(args));
        });

    // ticket:<work order>
    registry.addQaEntry("ticket", [](const QStringList &p) -> std::optional<KQaOpen> {
        // p[0] is the entry's name and the parts after it are its arguments: "ticket:42" opens
        // ticket 42. Without a number there is nothing to open.
        if (p.size() < 2)
            return std::nullopt;
        return KQaOpen::route(p[0], KQaOpen::number(p[1]));
    });
    // tickets[:<scope>]
    registry.addQaEntry("tickets", [](const QStringList &p) -> std::optional<KQaOpen> {
        // The scope is passed on unchecked and is "case" when left out.
        kjson::Object args;
        args["scope"] = kjson::jstr(p.size() >= 2 ? p[1] : QStringLiteral("case"));
        return KQaOpen::route(p[0], 0, std::move(args));
    });
    // operations_chart: the chart page as the graph button opens it.
    registry.addQaEntry("operations_chart", [](const QStringList &) -> std::optional<KQaOpen> {
        // This entry opens the screen by name with fixed values, while the other entries here go
        // through a route.
        kjson::Object values;
        values["title"] = "Operations";
        values["webUrl"] = "https://acme.brisel.test/modules/tickets/gyoumu/operations/chart";
        return KQaOpen::screen(QStringLiteral("OperationsChartPage"), std::move(values));
    });
    // gyoumu_worklist:<kind>
    registry.addQaEntry("gyoumu_worklist", [](const QStringList &p) -> std::optional<KQaOpen> {
        kjson::Object args;
        args["kind"] = kjson::jstr(p.size() >= 2 ? p[1] : QStringLiteral("receiving"));
        return KQaOpen::route(p[0], 0, std::move(args));
    });
    // factory_list: the factory's projects as the menu opens them.
    registry.addQaEntry("factory_list", [](const QStringList &p) -> std::optional<KQaOpen> {
        return KQaOpen::route(p[0]);
    });
    // operations[:<view>]
    registry.addQaEntry("operations", [](const QStringList &p) -> std::optional<KQaOpen> {
        // The view goes into the arguments of the "operations" route, as when the factory list
        // opens its schedule; left out, it is "list".
        kjson::Object args;
        args["view"] = kjson::jstr(p.size() >= 2 ? p[1] : QStringLiteral("list"));
        return KQaOpen::route(p[0], 0, std::move(args));
    });
}
