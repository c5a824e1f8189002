/*
 * Hooks the operations dashboard into the app's area registry: its endpoint, a screen factory, the
 * `dx_v2` route and a filter that turns matching web paths into the same screen with a poll
 * period.
 */
#include "screens/automation_board/area.h"

#include "nav/area_registry.h"
#include "screens/automation_board/dx_v2_screen.h"
#include "screens/automation_board/model/endpoints.h"

#include <QRegularExpression>

namespace automation_board_area {

constexpr int kPollSeconds = 10;

/// The operations module's web pages open the dashboard, except on a television (`tv=1`),
/// which keeps the web page.
std::optional<KWebTarget> dashboardLink(const KWebLink &web)
{
    // The anchors matter: `/modules/dx_v2/index` matches, `/modules/dx_v2/index/x` does not.
    static const QRegularExpression kDashboard(
        QStringLiteral("^/modules/(developer/dx_operations|dx_v2(/index)?)$"));
    if (!kDashboard.match(web.path).hasMatch() || web.value("tv") == u"1")
        return std::nullopt;
    kjson::Object values;
    values["periodSeconds"] = kPollSeconds;
    return KWebTarget{QStringLiteral("DxV2Screen"), std::move(values), {}};
}

} // namespace automation_board_area

void area::automation_board::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kDxV2Page});
    registry.addScreen("DxV2Screen", [](const kjson::Object &values, const KScreenActions &) {
        qint64 period =
            kjson::integer(values, "periodSeconds", automation_board_area::kPollSeconds);
        // The period arrives as a plain number; 0 or -5 falls back to 10 seconds, so the screen
        // gets at least 1.
        if (period < 1)
            period = automation_board_area::kPollSeconds;
        return static_cast<QWidget *>(new DxV2Screen(std::chrono::seconds(period)));
    });
    // Repeats `kPollSeconds` as text, so both change together.
    registry.addRouteRow("dx_v2", "DxV2Screen", "periodSeconds=i:10");
    registry.addWebLink(automation_board_area::dashboardLink);
}
