#include "screens/finance/area.h"

#include "nav/area_registry.h"
#include "nav/screen_open.h"
#include "nav/web_native_route.h"
#include "screens/finance/ai_usage_screen.h"
#include "screens/finance/finance.h"
#include "screens/finance/finance_monthly_screen.h"
#include "screens/finance/host_usage_screen.h"
#include "screens/finance/model/endpoints.h"

QCoro::Task<QVariant> area::finance::openFinanceMonthly(FinanceMonthlyArgs args)
{
    return kPushScreen(args);
}

void area::finance::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kDadiDashboards});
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
            if (!q.only({"month"}))
                return std::nullopt;
            kjson::Object args;
            args["month"] = kjson::jstr(q.value("month"));
            return kWebRoute(kFinanceMonthlyRoute, 0, std::move(args));
        });
}
