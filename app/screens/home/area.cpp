#include "screens/home/area.h"

#include "nav/area_registry.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/home/home_screen.h"
#include "screens/home/model/endpoints.h"
#include "screens/home/model/home_args.h"
#include "screens/home/notifications_screen.h"

void area::home::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kDashboard, endpoints::kNotificationsPage});
    registry.addScreen("HomeScreen",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           // The tab switch of whichever shell hosts the screen.
                           return new HomeScreen([](int tab) { KNav::instance().goToTab(tab); });
                       });
    registry.addScreen<NotificationsArgs>(
        [](NotificationsArgs) -> QWidget * { return new NotificationsScreen; });
    registry.addScreenRoute("notification", [](const KRouteRequest &) {
        return KRouteScreen::push(kMakeScreen(NotificationsArgs{}));
    });
    registry.addHabitPage(QStringLiteral("NotificationsScreen"), QStringLiteral("notifications"));
    registry.addWebRoute("/modules/notifications", kWebFixedRow("notification"));
    registry.addModuleRow("notifications", "NotificationsScreen");
}
