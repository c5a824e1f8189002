#include "screens/management/area.h"

#include "core/detach.h"
#include "core/workspace.h"
#include "nav/area_registry.h"
#include "nav/route_values.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "nav/web_native_route.h"
#include "screens/management/directors_time_screen.h"
#include "screens/management/events_screen.h"
#include "screens/management/invoices_screen.h"
#include "screens/management/model/endpoints.h"
#include "screens/management/model/invoice_args.h"
#include "screens/management/payments_screen.h"
#include "screens/management/pm_projects_screen.h"
#include "screens/management/registrations_screen.h"
#include "screens/management/reports_panel_screen.h"
#include "screens/management/site_report_screen.h"

#include <QTimer>

#include <memory>

void area::management::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kDirectorsTimePage, endpoints::kEventsPage,
                           endpoints::kPmPage, endpoints::kReportsPanelPage,
                           endpoints::kSiteReportPage, endpoints::kInvoicesPage,
                           endpoints::kPaymentsPage, endpoints::kRegistrationsPage});
    // The month's invoices: the route, the module tile and the approvals' extra chip.
    registry.addScreen("InvoicesScreen", [](const kjson::Object &, const KScreenActions &) {
        return static_cast<QWidget *>(new InvoicesScreen);
    });
    // One invoice: a row of the list, or the route with its id.
    registry.addScreen<InvoiceDetailArgs>(
        [](InvoiceDetailArgs args) -> QWidget * { return new InvoiceDetailScreen(args.id); });
    registry.addRouteRow("invoices", "InvoicesScreen", "");
    registry.addModuleRow("invoices", "InvoicesScreen");
    // "invoice": the detail for an id of 1 or more (the argument first, else the route's id),
    // else the list.
    registry.addScreenRoute("invoice", [](const KRouteRequest &q) {
        const KRouteInput in = q.input();
        if (in.recordId("id") < 1)
            return KRouteScreen::push(KScreenRegistry::make(QStringLiteral("InvoicesScreen")));
        return KRouteScreen::push(kMakeScreen(InvoiceDetailArgs{in.recordId("id")}));
    });
    // invoice:<id>: one invoice; "invoices" and "invoice" alone go to the dispatcher.
    registry.addQaEntry("invoice", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 2)
            return std::nullopt;
        return KQaOpen::route(QStringLiteral("invoice"), p[1].toLongLong());
    });

    // The month's payment statements: "month" ("YYYY-MM", else the server's choice) and "view"
    // (a statement to open once the page shows); the route, the module and the approvals'
    // extra chip.
    registry.addScreen(
        "PaymentsScreen", [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
            return new PaymentsScreen(kjson::str(values, "month"), kjson::integer(values, "view"));
        });
    registry.addRouteRow("payments", "PaymentsScreen", "month=t:month;view=n:view");
    registry.addModuleRow("payments", "PaymentsScreen", "month=c:;view=i:0");
    // payments:<month>[:<statement>]: a month, and a statement of it opened.
    registry.addQaEntry("payments", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 2)
            return std::nullopt;
        kjson::Object args;
        args["month"] = kjson::jstr(p[1]);
        if (p.size() >= 3)
            args["view"] = KQaOpen::number(p[2]);
        return KQaOpen::route(QStringLiteral("payments"), 0, std::move(args));
    });

    // The registrations waiting for a decision: the route, the module and the approvals' extra
    // chip.
    registry.addScreen("RegistrationsScreen", [](const kjson::Object &, const KScreenActions &) {
        return static_cast<QWidget *>(new RegistrationsScreen);
    });
    registry.addRouteRow("registrations", "RegistrationsScreen", "");
    registry.addModuleRow("registrations", "RegistrationsScreen");
    // registrations:<n>[:approve]: the n-th registration's detail (from 1) once the list is in,
    // with its approve sheet open.
    registry.addQaEntry("registrations", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 2)
            return std::nullopt;
        const qint64 index = KQaOpen::number(p[1]);
        if (index < 1)
            return std::nullopt;
        const bool approve = p.size() > 2 && p[2] == u"approve";
        return KQaOpen::run([index, approve] {
            auto *screen = new RegistrationsScreen;
            auto opened = std::make_shared<bool>(false);
            QObject::connect(
                screen, &KScreen::loadingChanged, screen,
                [screen, index, approve, opened](bool busy) {
                    if (busy || *opened || !screen->page() || index > screen->page()->items.size())
                        return;
                    *opened = true;
                    screen->openRegistration(index - 1);
                    if (approve)
                        QTimer::singleShot(0, screen, [screen] {
                            auto *detail =
                                screen->window()->findChild<RegistrationDetailScreen *>();
                            if (detail)
                                detail->decide(true);
                        });
                });
            kDetach(KNav::instance().push(screen),
                    QStringLiteral("opening the registrations for QA"));
        });
    });

    // The company's events: the list (with an event whose detail opens once the first page
    // shows) and one event (with the tab that puts its checklist first).
    registry.addScreen<EventsArgs>(
        [](EventsArgs args) -> QWidget * { return new EventsScreen(args.focus.value_or(0)); });
    registry.addScreen<EventDetailArgs>([](EventDetailArgs args) -> QWidget * {
        return new EventDetailScreen(args.id, std::move(args.initialTab));
    });
    registry.addScreenRoute("events", [](const KRouteRequest &) {
        return KRouteScreen::push(kMakeScreen(EventsArgs{}));
    });
    // "event": with the tab "production" and an id of 1 or more the detail itself, checklist
    // first; otherwise the list, which opens the detail of an id of 1 or more.
    registry.addScreenRoute("event", [](const KRouteRequest &q) {
        const KRouteInput in = q.input();
        const qint64 id = in.recordId("id");
        if (in.text("tab") == QLatin1String(kEventProductionTab) && id >= 1)
            return KRouteScreen::push(
                kMakeScreen(EventDetailArgs{id, QString::fromLatin1(kEventProductionTab)}));
        return KRouteScreen::push(kMakeScreen(EventsArgs{id}));
    });
    registry.addModuleRow("events", "EventsScreen");
    // The web page of one event ("#production": its checklist), in the core workspace.
    registry.addWebRoute(
        "/modules/events/view",
        [](const QUrl &url, const KWebQuery &q, qint64) -> std::optional<WebNativeRoute> {
            const QString idText = q.trimmed("id");
            if (!KWorkspaceStore::instance().current().isCore() || !q.onlyOnce({"id"}) ||
                !kWebMatches("^[1-9][0-9]{0,8}$", idText))
                return std::nullopt;
            if (url.hasFragment() && url.fragment() != QLatin1String(kEventProductionTab))
                return std::nullopt;
            const qint64 id = kDecimal(idText);
            kjson::Object args;
            args["id"] = id;
            if (url.hasFragment())
                args["tab"] = kEventProductionTab;
            return kWebRoute("event", id, std::move(args));
        });

    // The projects as a list or a board: the route with its view, the module on the list.
    registry.addScreen<PmProjectsArgs>(
        [](PmProjectsArgs args) -> QWidget * { return new PmProjectsScreen(args.view); });
    registry.addRoute<PmProjectsArgs>("pm_projects");
    registry.addModuleRow("pm_projects", "PmProjectsScreen", "view=c:list");
    // pm:board: the projects on the board.
    registry.addQaEntry("pm", [](const QStringList &p) -> std::optional<KQaOpen> {
        kjson::Object args;
        args["view"] = kjson::jstr(p.size() >= 2 ? p[1] : QString());
        return KQaOpen::route(QStringLiteral("pm_projects"), 0, std::move(args));
    });
    // event:<id>[:production]: one event, its checklist first with "production".
    registry.addQaEntry("event", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 2)
            return std::nullopt;
        const qint64 id = KQaOpen::number(p[1]);
        if (id < 1)
            return std::nullopt;
        return KQaOpen::run([id, production = p.size() >= 3 && p[2] == u"production"] {
            kDetach(kPushScreen(EventDetailArgs{
                        id, production ? QString::fromLatin1(kEventProductionTab) : QString()}),
                    QStringLiteral("opening an event for QA"));
        });
    });

    // The key figures of a period against the previous one: the route and the module.
    registry.addScreen("ReportsPanelScreen", [](const kjson::Object &, const KScreenActions &) {
        return static_cast<QWidget *>(new ReportsPanelScreen);
    });
    registry.addRouteRow("reports_panel", "ReportsPanelScreen", "");
    registry.addModuleRow("reports_panel", "ReportsPanelScreen");

    // One day of the web site's chat assistant ("date": YYYY-MM-DD, else the server's choice):
    // the route with its day, the module with none.
    registry.addScreen<SiteReportArgs>(
        [](SiteReportArgs args) -> QWidget * { return new SiteReportScreen(args.date); });
    registry.addRoute<SiteReportArgs>("site_report");
    registry.addModuleRow("site_report", "SiteReportScreen", "date=c:");
    // site_report:<day>: that day.
    registry.addQaEntry("site_report", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 2)
            return std::nullopt;
        kjson::Object args;
        args["date"] = kjson::jstr(p[1]);
        return KQaOpen::route(QStringLiteral("site_report"), 0, std::move(args));
    });

    // The directors' task time over a period ("range": month, prev, 30d; anything else the
    // month): the route with its range, the module with none.
    registry.addScreen<DirectorsTimeArgs>(
        [](DirectorsTimeArgs args) -> QWidget * { return new DirectorsTimeScreen(args.range); });
    registry.addRoute<DirectorsTimeArgs>("directors_time");
    registry.addModuleRow("directors_time", "DirectorsTimeScreen", "range=c:");
    // directors_time:<range>: that period.
    registry.addQaEntry("directors_time", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 2)
            return std::nullopt;
        kjson::Object args;
        args["range"] = kjson::jstr(p[1]);
        return KQaOpen::route(QStringLiteral("directors_time"), 0, std::move(args));
    });
}
