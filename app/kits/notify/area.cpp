#include "kits/notify/area.h"

#include "core/session.h"
#include "kits/notify/account_notify_backend.h"
#include "kits/notify/notification_settings_screen.h"
#include "kits/notify/push_backend.h"
#include "nav/area_registry.h"

void area::notify::registerArea(KAreaRegistry &registry)
{
    registry.provide<VelmarPush>();
    // The shell opens the page by its class name (the company plan card's bell pushes it
    // through KNav). "lang" may name the interface language; the session's is used otherwise.
    registry.addScreen("VelmarNotificationSettingsScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           QString lang = kjson::str(kjson::at(values, "lang"));
                           if (lang.isEmpty() && KSession::hasInstance())
                               lang = KSession::instance().lang();
                           return briselNotificationSettings(lang);
                       });
}
