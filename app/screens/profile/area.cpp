/*
 * Registers the profile area's endpoint, its screen factory and its route. The route makes the
 * screen through the registry by name, so both ways in run the same factory.
 */
#include "screens/profile/area.h"

#include "l10n/s.h"
#include "nav/area_registry.h"
#include "nav/screen_registry.h"
#include "screens/profile/model/endpoints.h"
#include "screens/profile/profile_screen.h"

void area::profile::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kAccount});
    // The shells open the page without values (the profile tab first); the route names the
    // tab in "page".
    registry.addScreen(
        "ProfileScreen", [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
            // An empty "page" text selects "profile", so the constructor is never handed an empty
            // tab name from here.
            const QString page = kjson::str(kjson::at(values, "page"));
            return new ProfileScreen(page.isEmpty() ? QStringLiteral("profile") : page);
        });
    registry.addScreenRoute("profile", [](const KRouteRequest &request) {
        QWidget *profile =
            KScreenRegistry::make("ProfileScreen", kRouteValues("page=c:profile", request.input()));
        return KRouteScreen::push(new KTitledPage(S::t(QStringLiteral("profile_title")), profile));
    });
}
