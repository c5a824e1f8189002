#pragma once

#include "kits/notify/push_backend.h"

class QWidget;
class VelmarNotificationSettingsScreen;

/// The signed-in user's notification preferences on the workspace server, through the
/// program's API client (`KApi`, which throws `KApiError`). No state; UI thread.
class BriselAccountNotifyBackend final : public VelmarPushBackend {
public:
    /// "<workspace base URL>/api/mobile/brisel/v1/notify_prefs.php".
    [[nodiscard]] static QString endpoint();

    QCoro::Task<boost::json::object> prefs() override;
    QCoro::Task<boost::json::object> savePrefs(boost::json::object changes, QString lang) override;
};

/// The device's push authorisation: none, as no push service is configured on this platform.
QCoro::Task<std::optional<VelmarPushAuthorization>> briselPushPermission();
/// Asks for push permission: nothing to ask here.
QCoro::Task<void> briselRequestPushPermission();

/// The notification settings page for the company plan card: the account backend, the
/// interface language in the page's codes ("jp" → "ja", "tl" → "fil") and the two permission
/// operations. The caller pushes it on its navigator.
[[nodiscard]] VelmarNotificationSettingsScreen *
briselNotificationSettings(const QString &lang, QWidget *parent = nullptr);
