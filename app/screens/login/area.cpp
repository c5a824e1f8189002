#include "screens/login/area.h"

#include "nav/area_registry.h"
#include "screens/login/login_screen.h"

void area::login::registerArea(KAreaRegistry &registry)
{
    registry.addScreen(
        "LoginScreen",
        [](const kjson::Object &, const KScreenActions &) -> QWidget * { return new LoginScreen; });
}
