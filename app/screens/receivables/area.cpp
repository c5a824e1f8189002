#include "screens/receivables/area.h"

#include "core/detach.h"
#include "nav/area_registry.h"
#include "nav/nav.h"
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
    // "receivable_form_notes[:<scope>]": a typed-in entry's form at its notes panel with the
    // attachments and demands open, and with a scope its reference search.
    registry.addQaEntry(
        "receivable_form_notes", [](const QStringList &p) -> std::optional<KQaOpen> {
            const QString scope = p.value(1);
            return KQaOpen::run([scope] {
                auto *screen = new ReceivableFormScreen(7, QStringLiteral("receivable"));
                QObject::connect(screen, &KScreen::loadingChanged, screen,
                                 [screen, scope](bool busy) {
                                     if (busy || !screen->page())
                                         return;
                                     screen->revealNotes();
                                     if (!scope.isEmpty())
                                         kDetach(screen->reference(scope),
                                                 QStringLiteral("reference search for QA"));
                                 });
                kDetach(KNav::instance().push(screen), QStringLiteral("opening the form for QA"));
            });
        });
    registry.addQaEntry("finance", [](const QStringList &) -> std::optional<KQaOpen> {
        return KQaOpen::screen(QStringLiteral("FinanceScreen"));
    });
}
