#include "screens/reports/area.h"

#include "nav/area_registry.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/web_native_route.h"
#include "screens/reports/model/endpoints.h"
#include "screens/reports/model/reports_args.h"
#include "screens/reports/report_center_screen.h"
#include "screens/reports/report_compose_screen.h"
#include "screens/reports/report_detail_screen.h"
#include "screens/reports/report_files_page.h"
#include "screens/reports/report_panel.h"
#include "screens/reports/reports_screen.h"

namespace reports_area {

/// "report" opens the report panel on a report, or the reports tab without one.
QCoro::Task<QVariant> openReport(KRouteRequest request)
{
    if (request.params.id < 1) {
        KNav::instance().goToTab(KNav::ReportsTab);
        co_return QVariant();
    }
    QCoro::Task<void> panel = KNav::instance().openReportPanel(nullptr, false, request.params.id);
    co_await std::move(panel);
    co_return QVariant();
}

void addQaEntries(KAreaRegistry &registry)
{
    // report_files:<report>: the report's files, and the chips of picked ones.
    registry.addQaEntry("report_files", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 2)
            return std::nullopt;
        kjson::Object values;
        values["id"] = KQaOpen::number(p[1]);
        return KQaOpen::screen(QStringLiteral("ReportFilesPage"), std::move(values));
    });
    // report_detail:<report>[:history|:conversation]: the full page of a report, on its
    // history tab or scrolled to its conversation.
    registry.addQaEntry("report_detail", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 2)
            return std::nullopt;
        ReportDetailArgs args;
        args.id = KQaOpen::number(p[1]);
        if (p.size() >= 3)
            args.focus = p[2];
        return KQaOpen::screen(QString::fromLatin1(ReportDetailArgs::kScreen), args.toValues());
    });
    // report:<report>: the report panel on that report.
    registry.addQaEntry("report", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 2)
            return std::nullopt;
        return KQaOpen::route(p[0], KQaOpen::number(p[1]));
    });
}

} // namespace reports_area

void area::reports::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kFile, endpoints::kFiles, endpoints::kReportCenterPage,
                           endpoints::kReportPanel, endpoints::kReportsPage,
                           endpoints::kReportViewPage});
    registry.addScreen("ReportFilesPage",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new ReportFilesPage(kjson::integer(values, "id"));
                       });
    // "initialFiles" ([{path, name}]) and "presetText" come from the window's file drop;
    // "step" opens the manual form at once ("type", or a type key for its details).
    registry.addScreen<ReportComposeArgs>([](ReportComposeArgs args) -> QWidget * {
        QList<RPickedFile> files;
        for (const kjson::Value &entry : args.initialFiles) {
            if (const kjson::Object *file = entry.if_object())
                files.append({kjson::str(*file, "path"), kjson::str(*file, "name")});
        }
        auto *screen = new ReportComposeScreen(files, args.presetText);
        screen->openAt(args.step);
        return screen;
    });
    registry.addRoute<ReportComposeArgs>("report_new");
    registry.addHabitPage(QStringLiteral("ReportComposeScreen"), QStringLiteral("reportForm"));
    registry.addScreen<ReportDetailArgs>([](ReportDetailArgs args) -> QWidget * {
        auto *screen = new ReportDetailScreen(args.id, args.title);
        screen->setFocusPart(args.focus);
        return screen;
    });
    // The report center: standalone from the route "report_center" (the queue in "initialScope"),
    // and the web page of the developer module, with or without a queue.
    registry.addScreen(
        "ReportCenterScreen", [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
            return new ReportCenterScreen(kjson::isTrue(kjson::at(values, "embedded")),
                                          kjson::str(values, "initialScope"));
        });
    registry.addHabitPage(QStringLiteral("ReportCenterScreen"), QStringLiteral("reportCenter"));
    registry.addWebRoute(
        "/modules/developer",
        [](const QUrl &, const KWebQuery &q, qint64) -> std::optional<WebNativeRoute> {
            if (!q.only({"scope"}))
                return std::nullopt;
            kjson::Object args;
            if (!q.value("scope").isEmpty())
                args["scope"] = kjson::jstr(q.value("scope"));
            return kWebRoute("report_center", 0, std::move(args));
        });
    // Tab 3 of the shell: the user's own reports.
    registry.addScreen("ReportsScreen",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new ReportsScreen;
                       });
    registry.addRouteRow("report_center", "ReportCenterScreen", "initialScope=t:scope");
    // The report panel: the "report" route, the rail's entry and the desktop home's link.
    registry.fill<KReportPanelHook>([](QWidget *context, bool list, qint64 reportId) {
        return showReportPanel(context, list, reportId);
    });
    registry.addRoute("report", reports_area::openReport);
    // Pages of the web application that open a report or the reports tab.
    registry.addWebRoute(
        "/modules/reports/bug_report_view",
        [](const QUrl &, const KWebQuery &q, qint64 id) -> std::optional<WebNativeRoute> {
            if (id < 1 || !q.only({"id"}))
                return std::nullopt;
            return kWebRoute("report", id);
        });
    registry.addWebRoute("/modules/developer/my_reports", kWebFixedRow("reports"));
    registry.addWebRoute(
        "/modules/developer/view",
        [](const QUrl &, const KWebQuery &q, qint64 id) -> std::optional<WebNativeRoute> {
            if (!q.only({"id"}) || id < 1)
                return std::nullopt;
            return kWebRoute("report", id);
        });
    reports_area::addQaEntries(registry);
}
