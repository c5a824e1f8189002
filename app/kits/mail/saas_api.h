#pragma once

#include "core/json.h"
#include "core/single_instance.h"
#include "kits/notify/notify.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <optional>

namespace velmail {

/// The client of the hosted mailbox's notification preferences, a service on the product's
/// core host ("https://<core host>/api/velmail/saas.php"), with its own limits and the token
/// the secure store keeps as "saas_token" (read and deleted here, never written). The token
/// goes only to the core host's https origin and is never logged. Every failure is an
/// `ApiError`; a 401 forgets and deletes the token first. Made by the mail area's
/// registration; UI thread.
class SaasApi final : public KSingleInstance<SaasApi> {
public:
    static constexpr std::chrono::milliseconds kConnectTimeout{15'000};
    static constexpr std::chrono::milliseconds kReceiveTimeout{60'000};
    /// The distribution word the service expects.
    static constexpr const char *kDistHeader = "store";
    /// The secure-store key of the token.
    static constexpr const char *kTokenKey = "saas_token";

    SaasApi() = default;

    /// "https://" and the core host, then "/api/velmail/saas.php".
    [[nodiscard]] static QString endpoint();
    /// The service language of the kit's effective language: "ja", "pt" or "en".
    [[nodiscard]] static QString lang();

    [[nodiscard]] const std::optional<QString> &token() const { return m_token; }
    /// Reads the token from the secure store; a failure leaves none. Never fails.
    QCoro::Task<void> load();
    /// GET the preference document, or with `post` POST `json` with "lang" set.
    QCoro::Task<kjson::Object> call(kjson::Object json = {}, bool post = false);
    /// POST {"changes": changes, "lang"}.
    QCoro::Task<kjson::Object> saveNotifyPrefs(kjson::Object changes);

private:
    /// Forgets the token and deletes it from the secure store, ignoring failures.
    QCoro::Task<void> dropToken();

    std::optional<QString> m_token;
};

/// The hosted mailbox's notification preferences for the push kit's settings page: reads and
/// saves go to `SaasApi` in its own language (the one the page hands in is not used).
class VelmailSaasPushBackend final : public VelmarPushBackend {
public:
    QCoro::Task<boost::json::object> prefs() override;
    QCoro::Task<boost::json::object> savePrefs(boost::json::object changes, QString lang) override;
};

} // namespace velmail
