#include "screens/receivables/area.h"

#include "nav/area_registry.h"
#include "nav/screen_registry.h"
#include "screens/receivables/finance_screen.h"
#include "screens/receivables/receivable_form_screen.h"
#include "screens/receivables/receivables_screen.h"

void area::receivables::registerArea(KAreaRegistry &registry)
{
    // One class for both modes: "record" below 1 is the ledger, above 0 one entry.
    registry.addScreen(
        "ReceivablesScreen", [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
            return new ReceivablesScreen(kjson::integer(values, "record"),
                                         kjson::str(values, "kind"), kjson::str(values, "tab"));
        });
    // The entry form: written by hand, or an imported entry corrected.
    registry.addScreen("ReceivableFormScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new ReceivableFormScreen(kjson::integer(values, "id"),
                                                           kjson::str(values, "kind"));
                       });
    registry.addRouteRow("receivable_form", "ReceivableFormScreen", "id=id;kind=t:kind");
    // The finance overview: the module tile "finance".
    registry.addScreen("FinanceScreen", [](const kjson::Object &, const KScreenActions &) {
        return static_cast<QWidget *>(new FinanceScreen);
    });
    registry.addRouteRow("receivable_detail", "ReceivablesScreen",
                         "tab=t:tab;record=id;kind=t:kind");
    registry.addRouteRow("receivables", "ReceivablesScreen", "record=i:0;kind=c:;tab=c:overview");
    // receivables
    registry.addQaEntry("receivables", [](const QStringList &p) -> std::optional<KQaOpen> {
        return KQaOpen::route(p[0]);
    });
    // "receivable_detail[:<id>[:<kind>[:<tab>]]]": one entry of the sample ledger.
    registry.addQaEntry("receivable_detail", [](const QStringList &p) -> std::optional<KQaOpen> {
        kjson::Object args;
        args["kind"] = kjson::jstr(p.value(2, QStringLiteral("receivable")));
        args["tab"] = kjson::jstr(p.value(3, QStringLiteral("overview")));
        return KQaOpen::route(p[0], p.value(1, QStringLiteral("1")).toLongLong(), std::move(args));
    });
    // "receivable_form[:<id>[:<kind>]]": the entry form (id 0: a new entry).
    registry.addQaEntry("receivable_form", [](const QStringList &p) -> std::optional<KQaOpen> {
        kjson::Object args;
        args["kind"] = kjson::jstr(p.value(2, QStringLiteral("manual")));
        return KQaOpen::route(p[0], p.value(1, QStringLiteral("0")).toLongLong(), std::move(args));
    });
    registry.addQaEntry("finance", [](const QStringList &) -> std::optional<KQaOpen> {
        return KQaOpen::screen(QStringLiteral("FinanceScreen"));
    });
}
