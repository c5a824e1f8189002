#include "screens/mfg_payments/area.h"

#include "nav/area_registry.h"
#include "nav/screen_registry.h"
#include "screens/mfg_payments/mfg_payments_screen.h"
#include "screens/mfg_payments/model/endpoints.h"

void area::mfg_payments::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kMfgPaymentPage});
    registry.addScreen("MfgPaymentsScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new MfgPaymentsScreen(kjson::integer(values, "record"),
                                                        kjson::str(values, "month"));
                       });
    registry.addRouteRow("mfg_payments", "MfgPaymentsScreen", "month=t:month;record=r:id");
    registry.addModuleRow("mfg_payments", "MfgPaymentsScreen", "record=i:0;month=c:");
    registry.addHabitPage(QStringLiteral("MfgPaymentsScreen"), QStringLiteral("payments"));
    // mfg_payments[:<YYYY-MM>|:open:<id>]
    registry.addQaEntry(QStringLiteral("mfg_payments"),
                        [](const QStringList &p) -> std::optional<KQaOpen> {
                            kjson::Object args;
                            if (p.size() >= 3 && p[1] == QLatin1String("open"))
                                args["id"] = kjson::jstr(p[2]);
                            if (p.size() == 2)
                                args["month"] = kjson::jstr(p[1]);
                            return KQaOpen::route(p[0], 0, std::move(args));
                        });
}
