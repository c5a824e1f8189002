/*
 * Reads and saves the account's notification preferences with a GET and a POST to one address, and
 * builds the settings page around that backend or around one the caller brings. Both page builders
 * hand over the same two permission functions, which finish at once: the missing status makes the
 * page's device card read as unavailable, without a button to enable push.
 */
#include "kits/notify/account_notify_backend.h"

#include "core/api.h"
#include "core/config.h"
#include "core/lang.h"
#include "core/session.h"
#include "kits/notify/notification_settings_screen.h"
#include "kits/notify/notify.h"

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
    // "tl" is caught before `KLang::isoCode` because the page's code for it is "fil".
    const QString code = lang == QLatin1String("tl") ? QStringLiteral("fil") : KLang::isoCode(lang);
    return new VelmarNotificationSettingsScreen(std::make_shared<BriselAccountNotifyBackend>(),
                                                code, briselPushPermission,
                                                briselRequestPushPermission, parent);
}

QWidget *briselNotificationSettingsPage(const QString &lang)
{
    return briselNotificationSettings(lang);
}

QWidget *velmarNotificationSettingsPage(std::shared_ptr<VelmarPushBackend> backend,
                                        const QString &lang)
{
    // Here `lang` goes through unchanged, so the caller passes it in the page's own codes.
    return new VelmarNotificationSettingsScreen(std::move(backend), lang, &briselPushPermission,
                                                &briselRequestPushPermission);
}
