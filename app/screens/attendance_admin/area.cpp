#include "screens/attendance_admin/area.h"

#include "core/detach.h"
#include "nav/area_registry.h"
#include "nav/nav.h"
#include "nav/screen_registry.h"
#include "nav/web_native_route.h"
#include "screens/attendance_admin/attendance_control_screen.h"

#include <QCoro/QCoroSignal>

#include <QPointer>

namespace attendance_admin_area {

/// The records control with the sheet of its first closed record open (a QA entry).
QCoro::Task<void> openFirstRecord()
{
    auto *screen = static_cast<AttendanceControlScreen *>(
        KScreenRegistry::make(QStringLiteral("AttendanceControlScreen")));
    QPointer<AttendanceControlScreen> guard(screen);
    kDetach(KNav::instance().push(screen), QStringLiteral("opening the records control"));
    co_await qCoro(screen, &AttendanceControlScreen::metaReady);
    if (!guard)
        co_return;
    const QList<kjson::Object> rows = screen->rows();
    for (int i = 0; i < rows.size(); ++i) {
        if (kjson::isTrue(kjson::at(rows.at(i), "closed"))) {
            co_await screen->openRecord(i);
            co_return;
        }
    }
}

} // namespace attendance_admin_area

void area::attendance_admin::registerArea(KAreaRegistry &registry)
{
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
    registry.addQaEntry("attendance_record", [](const QStringList &) -> std::optional<KQaOpen> {
        return KQaOpen::run([] {
            kDetach(attendance_admin_area::openFirstRecord(),
                    QStringLiteral("opening an attendance record"));
        });
    });
    // The web page of the records list (not its other views) opens here.
    registry.addWebRoute(
        "/modules/cadastros/ponto/control",
        [](const QUrl &, const KWebQuery &q, qint64) -> std::optional<WebNativeRoute> {
            if (!q.only({"from", "to", "status", "q", "view"}))
                return std::nullopt;
            const QString view = q.trimmed("view");
            if (!view.isEmpty() && view != u"list")
                return std::nullopt;
            return kWebOnlyTrimmed("attendance_control", q, {"from", "to", "status", "q"});
        });
}
