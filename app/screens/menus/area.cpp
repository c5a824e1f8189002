#include "screens/menus/area.h"

#include "nav/area_registry.h"
#include "screens/menus/menus.h"
#include "screens/menus/model/endpoints.h"
#include "screens/menus/model/rail_menu.h"
#include "screens/menus/model/web_menu.h"
#include "screens/menus/more_screen.h"
#include "ui/theme/lucide.h"

void area::menus::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kCompanyPlan, endpoints::kRailMenu, endpoints::kWebMenu});
    // The workspace's web menu, and the side rail built on it.
    // Its links that an area opens natively count as screens of the program; the menu goes
    // before the registry.
    registry.provide<KWebMenu>().setNativeLink(
        [&registry](const QString &url) { return registry.webTarget(url).has_value(); });
    registry.provide<KRailMenu>();
    // The rail draws the Lucide icon set: its licence is listed.
    KLucide::registerLicence();
    registry.addScreen(
        "MoreScreen",
        [](const kjson::Object &, const KScreenActions &) -> QWidget * { return new MoreScreen; });
    // The mobile shell's side rail (from 720 px) and its drawer (below); "onProfile" opens the
    // shell's profile page.
    registry.addScreen("KRailNav",
                       [](const kjson::Object &values, const KScreenActions &actions) -> QWidget * {
                           KRailNavOptions options;
                           options.onProfile = actions.value(QStringLiteral("onProfile"));
                           options.startOpen = kjson::isTrue(kjson::at(values, "startOpen"));
                           options.currentUrl = kjson::str(kjson::at(values, "currentUrl"));
                           return new KRailNav(std::move(options));
                       });
    registry.addScreen("KRailDrawer",
                       [](const kjson::Object &, const KScreenActions &actions) -> QWidget * {
                           return new KRailDrawer(actions.value(QStringLiteral("onProfile")));
                       });
}
