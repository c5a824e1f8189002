#include "kits/notify/account_notify_backend.h"

#include "core/api.h"
#include "core/config.h"
#include "core/session.h"
#include "kits/notify/notification_settings_screen.h"
#include "nav/screen_registry.h"

namespace {

// The shell opens the page by its class name (the company plan card's bell pushes it through
// KNav). "lang" may name the interface language; the session's is used otherwise.
const bool kRegistered = [] {
    KScreenRegistry::add(QStringLiteral("VelmarNotificationSettingsScreen"),
                         [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                             QString lang = kjson::str(kjson::at(values, "lang"));
                             if (lang.isEmpty() && KSession::hasInstance())
                                 lang = KSession::instance().lang();
                             return briselNotificationSettings(lang);
                         });
    return true;
}();

} // namespace

QString BriselAccountNotifyBackend::endpoint()
{
    return KConfig::baseUrl() + QStringLiteral("/api/mobile/brisel/v1/notify_prefs.php");
}

QCoro::Task<boost::json::object> BriselAccountNotifyBackend::prefs()
{
    co_return co_await KApi::instance().get(endpoint());
}

QCoro::Task<boost::json::object> BriselAccountNotifyBackend::savePrefs(boost::json::object changes,
                                                                       QString lang)
{
    boost::json::object body;
    body["changes"] = std::move(changes);
    body["lang"] = kjson::jstr(lang);
    co_return co_await KApi::instance().post(endpoint(), std::move(body));
}

QCoro::Task<std::optional<VelmarPushAuthorization>> briselPushPermission()
{
    co_return std::nullopt;
}

QCoro::Task<void> briselRequestPushPermission()
{
    co_return;
}

VelmarNotificationSettingsScreen *briselNotificationSettings(const QString &lang, QWidget *parent)
{
    QString code = lang;
    if (code == QLatin1String("jp"))
        code = QStringLiteral("ja");
    else if (code == QLatin1String("tl"))
        code = QStringLiteral("fil");
    return new VelmarNotificationSettingsScreen(std::make_shared<BriselAccountNotifyBackend>(),
                                                code, briselPushPermission,
                                                briselRequestPushPermission, parent);
}
