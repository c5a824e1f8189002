/*
 * Makes the area's endpoints, screens, routes and QA entries known to the registry. The module and
 * route rows and the qr_failure entry name their screens by the strings given to addScreen(), so a
 * renamed screen must be changed in each place.
 */
#include "screens/hosts/area.h"

#include "nav/area_registry.h"
#include "nav/screen_registry.h"
#include "screens/hosts/mail_host.h"
#include "screens/hosts/model/endpoints.h"
#include "screens/hosts/office_screen.h"
#include "screens/hosts/qr_failure_screen.h"

void area::hosts::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kMailTicket, endpoints::kOfficeV3});
    using Values = const kjson::Object &;
    using Actions = const KScreenActions &;
    registry.addScreen("OfficeScreen",
                       [](Values, Actions) -> QWidget * { return new OfficeScreen; });
    registry.addScreen("NativeMailScreen",
                       [](Values, Actions) -> QWidget * { return new NativeMailScreen; });
    // The only screen here that uses what it is given: the message from the values and the "retry"
    // action from the caller.
    registry.addScreen("QrFailureScreen", [](Values values, Actions actions) -> QWidget * {
        return new QrFailureScreen(kjson::str(values, "message"),
                                   actions.value(QStringLiteral("retry")));
    });
    // The module "office" and its route.
    registry.addModuleRow("office", "OfficeScreen");
    registry.addRouteRow("office", "OfficeScreen", "");
    registry.addRouteRow("native_mail", "NativeMailScreen", "");

    // office, native_mail
    for (const char *key : {"office", "native_mail"}) {
        registry.addQaEntry(
            QString::fromLatin1(key),
            [](const QStringList &p) -> std::optional<KQaOpen> { return KQaOpen::route(p[0]); });
    }
    // qr_failure (the standard sentence), qr_failure:<message> (a refusal's words)
    registry.addQaEntry("qr_failure", [](const QStringList &p) -> std::optional<KQaOpen> {
        kjson::Object values;
        // A message may itself contain colons, so the parts after the key are joined again:
        // "qr_failure", "a", "b" gives "a:b". The key alone gives an empty message.
        values["message"] = kjson::jstr(p.size() > 1 ? p.mid(1).join(QLatin1Char(':')) : QString());
        return KQaOpen::screen(QStringLiteral("QrFailureScreen"), std::move(values));
    });
}
