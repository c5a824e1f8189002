/*
 * Registers the attendance administration screens under the names, routes and web addresses by
 * which the rest of the program opens them. Web addresses are matched by their query and turned
 * into a named route, which then builds the screen; a query the screen can't represent yields no
 * native route. The QA entry takes another path: it pushes the records control itself, waits for
 * its data and then opens one more page over it.
 */
#include "screens/attendance_admin/area.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "nav/area_registry.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "nav/web_native_route.h"
#include "screens/attendance_admin/attendance_control_screen.h"
#include "screens/attendance_admin/edit_record_page.h"
#include "screens/attendance_admin/model/attendance_admin_args.h"
#include "screens/attendance_admin/model/endpoints.h"
#include "screens/attendance_admin/work_schedule_rules_screen.h"

#include <QCoro/QCoroSignal>

#include <QPointer>

namespace attendance_admin_area {

/// The records control with one of its pages open over it (a QA entry): "sheet" the sheet of
/// the first closed record, "edit" that record's edit page, else the register menu's entry of
/// that value.
QCoro::Task<void> openOverControl(QString what)
{
    // The cast is unchecked and relies on registerArea() registering this name with a factory that
    // returns an AttendanceControlScreen.
    auto *screen = static_cast<AttendanceControlScreen *>(
        KScreenRegistry::make(QStringLiteral("AttendanceControlScreen")));
    QPointer<AttendanceControlScreen> guard(screen);
    // The push is detached because its result comes with the end of the pushed screen; awaiting it
    // would hold up the steps below until the control had closed.
    kDetach(KNav::instance().push(screen), QStringLiteral("opening the records control"));
    co_await qCoro(screen, &AttendanceControlScreen::metaReady);
    if (!guard)
        co_return;
    if (what != u"sheet" && what != u"edit") {
        co_await screen->chooseRegister(what);
        co_return;
    }
    // No wait lies between this copy and the use of the index, so i still fits the screen's own
    // rows when it reaches openRecord(). With rows open, open, closed, i is 2; with no closed row
    // nothing more opens.
    const QList<AttendanceRecord> rows = screen->rows();
    for (int i = 0; i < rows.size(); ++i) {
        if (!rows.at(i).closed)
            continue;
        if (what == u"edit") {
            auto *page = new AttendanceEditRecordPage(rows.at(i).id, screen->meta());
            co_await KNav::instance().push(page);
        } else {
            co_await screen->openRecord(i);
        }
        co_return;
    }
}

} // namespace attendance_admin_area

void area::attendance_admin::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kAttendanceControlPage, endpoints::kAttendanceManagePage,
                           endpoints::kWorkScheduleRulesPage});
    // The factory reads its values by key, so the keys here must match the names on the left in
    // the route and module rows below. The search text is called q in the route but searchText
    // here.
    registry.addScreen("AttendanceControlScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new AttendanceControlScreen(
                               kjson::str(values, "from"), kjson::str(values, "to"),
                               kjson::str(values, "status"), kjson::str(values, "searchText"));
                       });
    registry.addRouteRow("attendance_control", "AttendanceControlScreen",
                         "from=t:from;to=t:to;status=t:status;searchText=t:q");
    registry.addModuleRow("attendance_control", "AttendanceControlScreen",
                          "from=c:;to=c:;status=c:;searchText=c:");
    // attendance_admin:<sheet|edit|manual|bulk|zangyo|absence|holiday_work|business_trip>
    registry.addQaEntry("attendance_admin", [](const QStringList &p) -> std::optional<KQaOpen> {
        // The page's name is the second part, so "attendance_admin:edit" gives "edit"; an entry
        // without it is declined.
        if (p.size() < 2)
            return std::nullopt;
        const QString what = p[1];
        return KQaOpen::run([what] {
            kDetach(attendance_admin_area::openOverControl(what),
                    QStringLiteral("opening an attendance administration page"));
        });
    });
    registry.addScreen<WorkScheduleRulesArgs>(
        [](WorkScheduleRulesArgs args, const KScreenActions &actions) -> QWidget * {
            return new WorkScheduleRulesScreen(std::move(args.label), std::move(args.webUrl),
                                               actions.value(QStringLiteral("onChanged")));
        });
    // A request without a label gets the hub's translated title instead.
    registry.addScreenRoute("work_schedule_rules", [](const KRouteRequest &q) {
        return KRouteScreen::push(kMakeScreen(WorkScheduleRulesArgs{
            q.params.label.isEmpty() ? S::t(QStringLiteral("mod_attendance_hub")) : q.params.label,
            q.params.webUrl}));
    });
    registry.addWebRoute(
        "/modules/settings/work_schedule_rules",
        [](const QUrl &, const KWebQuery &q, qint64) -> std::optional<WebNativeRoute> {
            // The route carries no parameters, so an address with any query is declined rather
            // than opened with its query lost.
            if (!q.pairs.isEmpty())
                return std::nullopt;
            return kWebRoute("work_schedule_rules");
        });
    // The web page of the records list (not its other views) opens here.
    registry.addWebRoute(
        "/modules/cadastros/ponto/control",
        [](const QUrl &, const KWebQuery &q, qint64) -> std::optional<WebNativeRoute> {
            // One unknown key declines the whole address, so no filter is dropped unnoticed. For
            // example, "view=list&status=x" opens the screen with the status, while "view=month"
            // is declined below.
            if (!q.only({"from", "to", "status", "q", "view"}))
                return std::nullopt;
            const QString view = q.trimmed("view");
            if (!view.isEmpty() && view != u"list")
                return std::nullopt;
            // The view is left out here: it has been checked above and the screen takes no such
            // value.
            return kWebOnlyTrimmed("attendance_control", q, {"from", "to", "status", "q"});
        });
}
