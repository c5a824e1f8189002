#include "screens/automation_finance/area.h"

#include "nav/area_registry.h"
#include "nav/route_values.h"
#include "nav/web_native_route.h"
#include "screens/automation_finance/dx_finance_screen.h"
#include "screens/automation_finance/model/endpoints.h"

namespace automation_finance_area {

/// The route key of the finance page; its value "args" is the route's arguments, whole.
constexpr const char *kRoute = "dx_finance";

} // namespace automation_finance_area

void area::automation_finance::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kDxFinancePage});
    using automation_finance_area::kRoute;
    registry.addScreen("DxFinanceScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new DxFinanceScreen(kjson::object(values, "args"));
                       });
    registry.addRouteRow(kRoute, "DxFinanceScreen", "args=args");
    // The developer module's finance page opens natively when its query holds only the page's
    // own arguments, each once, and no fragment.
    registry.addWebRoute(
        "/modules/developer/servicos/financeiro",
        [](const QUrl &url, const KWebQuery &q, qint64) -> std::optional<WebNativeRoute> {
            if (url.hasFragment() || !q.onlyOnce({"fintab", "invsub", "costsub", "client"}))
                return std::nullopt;
            return kWebRoute(kRoute, 0, q.asArgs());
        });
    // dx_finance[:<fintab>[:<costsub>]]
    registry.addQaEntry(kRoute, [](const QStringList &p) -> std::optional<KQaOpen> {
        kjson::Object args;
        if (p.size() >= 2)
            args["fintab"] = kjson::jstr(p[1]);
        if (p.size() >= 3)
            args["costsub"] = kjson::jstr(p[2]);
        return KQaOpen::route(p[0], 0, std::move(args));
    });
}
