/*
 * Holds the sign-in decisions that need no widget: request bodies, the text for a failed sign-in,
 * language codes and the browser start URL. The functions keep no state between calls; their
 * results depend on the arguments, the configured core host and the current language. `reasonText`
 * works down from the most specific cause to a general sentence, so the order of its tests
 * matters.
 */
#include "screens/login/login_rules.h"

#include "core/api_error.h"
#include "core/config.h"
#include "core/lang.h"
#include "l10n/s.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace klogin {

namespace {

// Entries must be lower case, because `reasonText` lowers the server's code before it looks here.
const QStringList kThrottleCodes = {
    QStringLiteral("throttled"), QStringLiteral("too_many_attempts"),
    QStringLiteral("rate_limited"), QStringLiteral("locked"), QStringLiteral("login_locked")};
const QStringList kInactiveCodes = {QStringLiteral("inactive"), QStringLiteral("account_inactive"),
                                    QStringLiteral("disabled"), QStringLiteral("suspended")};

/// Seconds to wait, from "retry_after" as a number or a numeric text, truncated; 0 otherwise.
long long retryAfter(const kjson::Object &body)
{
    bool ok = false;
    const double seconds = kjson::str(kjson::at(body, "retry_after")).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(seconds))
        return 0;
    // The clamp comes before the cast because converting a double outside the integer's range is
    // undefined. "90.7" gives 90.
    return static_cast<long long>(std::clamp(std::trunc(seconds), -1e12, 1e12));
}

QByteArray encoded(const QString &value)
{
    return QUrl::toPercentEncoding(value);
}

} // namespace

QString normaliseCode(const QString &typed)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return typed.trimmed().toLower().remove(space);
}

kjson::Object loginBody(const QString &email, const QString &password)
{
    kjson::Object body;
    // Stray spaces around an address are dropped, but a password may rightly begin or end with
    // one, so it goes unchanged.
    body["email"] = kjson::jstr(email.trimmed());
    body["password"] = kjson::jstr(password);
    body["device_label"] = kDeviceLabel;
    body["platform"] = kPlatform;
    return body;
}

kjson::Object exchangeBody(const QString &code, const QString &verifier)
{
    kjson::Object body;
    body["code"] = kjson::jstr(code);
    body["verifier"] = kjson::jstr(verifier);
    body["device_label"] = kDeviceLabel;
    body["platform"] = kPlatform;
    return body;
}

QString reasonText(const KApiError &error)
{
    // Status 0 stands for a request that got no answer, so there is no server code worth reading.
    if (error.status() == 0)
        return S::t(QStringLiteral("login_offline"));
    const QString code = error.code().toLower();
    if (code == QLatin1String("workspace_unavailable") ||
        code == QLatin1String("workspace_required"))
        return S::t(QStringLiteral("ws_unavailable"));
    if (error.status() == 429 || kThrottleCodes.contains(code)) {
        const long long wait = retryAfter(error.body());
        if (wait < 1)
            return S::t(QStringLiteral("login_r_throttled_any"));
        // Rounds up to whole minutes so that the user is not told to come back too early: 60
        // seconds give 1, 61 give (61 + 59) / 60 = 2. Waits beyond an hour are shown as 60.
        const long long minutes = std::clamp((wait + 59) / 60, 1LL, 60LL);
        return S::f(QStringLiteral("login_r_throttled"), {{QStringLiteral("m"), minutes}});
    }
    if (kInactiveCodes.contains(code))
        return S::t(QStringLiteral("login_r_inactive"));
    return S::t(QStringLiteral("login_failed"));
}

QString browserLang(const QString &sessionLang)
{
    return KLang::isoCode(KLang::baseCode(sessionLang));
}

QString pageLang(const QString &sessionLang)
{
    return KLang::isoCode(sessionLang);
}

QString socialStartUrl(const QString &provider, const QString &challenge, const QString &state,
                       const QString &redirect, const QString &sessionLang)
{
    QByteArray query;
    // Every value is encoded here, so an "&" or "=" inside the redirect address cannot split the
    // query. Names are added raw and must be plain ASCII.
    const auto add = [&query](const char *name, const QString &value) {
        if (!query.isEmpty())
            query += '&';
        query += name;
        query += '=';
        query += encoded(value);
    };
    add("provider", provider);
    add("challenge", challenge);
    add("state", state);
    add("redirect", redirect);
    add("platform", QStringLiteral("web"));
    add("kl", browserLang(sessionLang));
    add("app", QStringLiteral("brisel"));
    return KConfig::coreBaseUrl() + QStringLiteral("/api/mobile/social_start.php?") +
           QString::fromLatin1(query);
}

QString withoutQuery(const QString &url)
{
    return QUrl(url).adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

} // namespace klogin
