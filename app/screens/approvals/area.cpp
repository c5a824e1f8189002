/*
 * Connects the approvals inbox to navigation by handing the registry its endpoints, a screen
 * factory and the routes that lead to it. The in-app route packs its argument into
 * `ApprovalsArgs`, and the factory turns that into the screen's initial kind.
 */
#include "screens/approvals/area.h"

#include "nav/area_registry.h"
#include "nav/hub.h"
#include "nav/screen_open.h"
#include "screens/approvals/approvals_screen.h"
#include "screens/approvals/model/approvals_args.h"
#include "screens/approvals/model/endpoints.h"
#include "screens/requests/requests.h"

#include <tuple>

void area::approvals::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kApprovals, endpoints::kPendingApprovals});
    registry.addScreen<ApprovalsArgs>([](ApprovalsArgs args) -> QWidget * {
        // An empty filter counts as none, so the screen receives `nullopt` instead of a kind named
        // "".
        if (args.filter && args.filter->isEmpty())
            args.filter.reset();
        return new ApprovalsScreen(std::move(args.filter));
    });
    registry.addHabitPage(QStringLiteral("ApprovalsScreen"), QStringLiteral("approvals"));
    // Users whose module hub offers no approvals see their own requests instead.
    registry.addScreenRoute("approvals", [](const KRouteRequest &q) {
        // Checked each time the route is resolved, not at registration, so the answer follows the
        // hub's current modules.
        if (KHub::instance().has(QStringLiteral("approvals"))) {
            ApprovalsArgs args;
            // Argument "overtime" becomes the filter "overtime"; an empty one leaves the filter
            // unset.
            if (!q.routeArg.isEmpty())
                args.filter = q.routeArg;
            return KRouteScreen::push(kMakeScreen(args));
        }
        // This screen is made by its registered name, so the compiler catches no mismatch in the
        // name or the "scope" key.
        kjson::Object values;
        values["scope"] = "mine";
        return KRouteScreen::push(
            KScreenRegistry::make(QStringLiteral("AttendanceRequestsScreen"), values));
    });
    // The web application's approval pages: one request when the link names it, else the
    // approvals of that kind.
    for (const auto &[path, kind, fallback] :
         {std::tuple{"/modules/cadastros/ponto/manage_absences", "absence", "approvals:absence"},
          std::tuple{"/modules/cadastros/ponto/manage_zangyo", "overtime", "approvals:overtime"},
          std::tuple{"/modules/cadastros/ponto/manage_corrections", "correction",
                     "approvals:correction"}})
        registry.addWebRoute(QLatin1String(path), kRequestDetailWebRow(kind, fallback));
    registry.addModuleRow("approvals", "ApprovalsScreen");
}
