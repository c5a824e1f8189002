#include "screens/receivables/area.h"

#include "nav/area_registry.h"
#include "nav/screen_registry.h"
#include "screens/receivables/receivables_screen.h"

void area::receivables::registerArea(KAreaRegistry &registry)
{
    // One class for both modes: "record" below 1 is the ledger, above 0 one entry. The entry's
    // own page is not built yet and shows as a stand-in naming its values.
    registry.addScreen("ReceivablesScreen",
                       [](const kjson::Object &values, const KScreenActions &actions) -> QWidget * {
                           const qint64 record = kjson::integer(values, "record");
                           if (record > 0)
                               return new KPlaceholderPage(QStringLiteral("ReceivablesScreen"),
                                                           values, actions);
                           return new ReceivablesScreen(record, kjson::str(values, "kind"),
                                                        kjson::str(values, "tab"));
                       });
    registry.addRouteRow("receivable_detail", "ReceivablesScreen",
                         "tab=t:tab;record=id;kind=t:kind");
    registry.addRouteRow("receivables", "ReceivablesScreen", "record=i:0;kind=c:;tab=c:overview");
    // receivables
    registry.addQaEntry("receivables", [](const QStringList &p) -> std::optional<KQaOpen> {
        return KQaOpen::route(p[0]);
    });
}
