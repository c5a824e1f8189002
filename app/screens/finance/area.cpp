/*
 * Makes the finance screens reachable: registerArea gives the registry three endpoints, a factory
 * per argument type that builds the screen widget, and the route names. The finance entry can also
 * be opened from a QA entry and the monthly report from a web address; both turn their text input
 * into a JSON argument object for the same routes. The two open functions hand their arguments to
 * kPushScreen and return its task.
 */
#include "screens/finance/area.h"

#include "nav/area_registry.h"
#include "nav/screen_open.h"
#include "nav/web_native_route.h"
#include "screens/finance/ai_usage_screen.h"
#include "screens/finance/finance.h"
#include "screens/finance/finance_entry_screen.h"
#include "screens/finance/finance_monthly_screen.h"
#include "screens/finance/host_usage_screen.h"
#include "screens/finance/model/endpoints.h"

QCoro::Task<QVariant> area::finance::openFinanceMonthly(FinanceMonthlyArgs args)
{
    return kPushScreen(args);
}

QCoro::Task<QVariant> area::finance::openFinanceEntry(FinanceEntryArgs args)
{
    return kPushScreen(args);
}

void area::finance::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints(
        {endpoints::kDadiDashboards, endpoints::kFinanceEntry, endpoints::kFinanceEntryFile});
    // The finance entry in its mode ("choose" when none is named).
    registry.addScreen<FinanceEntryArgs>([](FinanceEntryArgs args) -> QWidget * {
        return new FinanceEntryScreen(args.mode.isEmpty() ? QStringLiteral("choose")
                                                          : std::move(args.mode));
    });
    registry.addRoute<FinanceEntryArgs>(kFinanceEntryRoute);
    // finance_entry[:<mode>]
    registry.addQaEntry(kFinanceEntryRoute, [](const QStringList &p) -> std::optional<KQaOpen> {
        // With "finance_entry:choose" `p` holds the name and the mode, and the mode goes into the
        // object. With the name alone the object stays empty, and the factory above falls back to
        // its default.
        kjson::Object args;
        if (p.size() >= 2)
            args["mode"] = kjson::jstr(p[1]);
        return KQaOpen::route(p[0], 0, std::move(args));
    });
    // The month's finance report: "month" is "YYYY-MM", or empty for the server's latest.
    registry.addScreen<FinanceMonthlyArgs>([](FinanceMonthlyArgs args) -> QWidget * {
        return new FinanceMonthlyScreen(std::move(args.month));
    });
    registry.addRoute<FinanceMonthlyArgs>(kFinanceMonthlyRoute);
    // The AI usage and hosting usage dashboards, without arguments.
    registry.addScreen<AiUsageArgs>([](AiUsageArgs) -> QWidget * { return new AiUsageScreen; });
    registry.addRoute<AiUsageArgs>(kAiUsageRoute);
    registry.addScreen<HostUsageArgs>(
        [](HostUsageArgs) -> QWidget * { return new HostUsageScreen; });
    registry.addRoute<HostUsageArgs>(kHostUsageRoute);
    // The web application's monthly report page (relatorio_mensal.php), with or without its
    // month.
    registry.addWebRoute(
        "/modules/financeiro/relatorio_mensal",
        [](const QUrl &, const KWebQuery &q, qint64) -> std::optional<WebNativeRoute> {
            // A query with a parameter other than the month is declined, so a part of the address
            // that the native screen has no argument for isn't silently dropped.
            if (!q.only({"month"}))
                return std::nullopt;
            kjson::Object args;
            args["month"] = kjson::jstr(q.value("month"));
            return kWebRoute(kFinanceMonthlyRoute, 0, std::move(args));
        });
}
