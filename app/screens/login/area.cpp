/*
 * Hands the registry the sign-in endpoints and a "LoginScreen" factory, which ignores both its
 * arguments and builds a new, parentless page per call.
 */
#include "screens/login/area.h"

#include "nav/area_registry.h"
#include "screens/login/login_screen.h"
#include "screens/login/model/endpoints.h"

void area::login::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kLogin, endpoints::kTenantLookup, endpoints::kSocialExchange,
                           endpoints::kPasswordRecovery});
    registry.addScreen(
        "LoginScreen",
        [](const kjson::Object &, const KScreenActions &) -> QWidget * { return new LoginScreen; });
}
