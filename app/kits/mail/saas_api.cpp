#include "kits/mail/saas_api.h"

#include "core/api.h"
#include "core/config.h"
#include "core/http_transport.h"
#include "core/secure_box.h"
#include "kits/mail/app_state.h"
#include "kits/mail/mail.h"
#include "kits/mail/model.h"
#include "kits/mail/strings.h"

namespace velmail {

QString SaasApi::endpoint()
{
    return KConfig::coreBaseUrl() + QStringLiteral("/api/velmail/saas.php");
}

QString SaasApi::lang()
{
    const QString code =
        AppState::hasInstance() ? AppState::instance().effectiveLanguage() : Lang::device();
    return Lang::saasCode(code);
}

QCoro::Task<void> SaasApi::load()
{
    m_token.reset();
    if (!KSecureBox::hasInstance())
        co_return;
    try {
        QCoro::Task<std::optional<QString>> reading =
            KSecureBox::instance().read(QString::fromLatin1(kTokenKey));
        std::optional<QString> stored = co_await std::move(reading);
        if (stored && !stored->isEmpty())
            m_token = std::move(*stored);
    } catch (...) {
        // No token: the settings then offer no notification page.
    }
}

QCoro::Task<void> SaasApi::dropToken()
{
    m_token.reset();
    if (!KSecureBox::hasInstance())
        co_return;
    try {
        QCoro::Task<void> removing = KSecureBox::instance().remove(QString::fromLatin1(kTokenKey));
        co_await std::move(removing);
    } catch (...) {
        // Forgotten in memory; the next load may still find it and meet another 401.
    }
}

QCoro::Task<kjson::Object> SaasApi::call(kjson::Object json, bool post)
{
    const QString language = lang();
    KHttpRequest request;
    request.method = post ? "POST" : "GET";
    QUrl url(endpoint());
    QByteArray query;
    KApi::appendQueryValue(query, "action", kjson::Value("notify_prefs"));
    if (!post)
        KApi::appendQueryValue(query, "lang", kjson::Value(kjson::jstr(language)));
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    request.url = url;
    using Header = std::pair<QByteArray, QByteArray>;
    request.headers.append(Header("Accept", "application/json"));
    request.headers.append(Header("X-Velmail-Platform", "android"));
    request.headers.append(Header("X-Velmail-Dist", kDistHeader));
    request.headers.append(Header("X-Velmail-Lang", language.toUtf8()));
    // The endpoint is always the core host's https origin: the token goes nowhere else.
    if (m_token && url.scheme() == u"https")
        request.headers.append(Header("Authorization", "Bearer " + m_token->toUtf8()));
    if (post) {
        request.headers.append(Header("Content-Type", "application/json"));
        json["lang"] = kjson::jstr(language);
        request.body = kjson::serialize(json);
    }
    request.connectTimeout = kConnectTimeout;
    request.receiveTimeout = kReceiveTimeout;

    QCoro::Task<KHttpResponse> sending = KHttpTransport::instance().send(request);
    const KHttpResponse response = co_await std::move(sending);
    if (!response.ok())
        throw ApiError(0, QStringLiteral("network"), response.errorText);
    kjson::Object map;
    if (const std::optional<kjson::Value> decoded = kjson::parse(response.body)) {
        if (const kjson::Object *object = kjson::obj(&*decoded))
            map = *object;
    }
    if (response.status == 401) {
        QCoro::Task<void> dropping = dropToken();
        co_await std::move(dropping);
    }
    const kjson::Value *ok = kjson::at(map, "ok");
    const bool refused = ok && ok->is_bool() && !ok->as_bool();
    if (response.status >= 200 && response.status <= 299 && !refused)
        co_return map;
    QString code = kjson::textOrJson(map, "error");
    if (!kjson::at(map, "error"))
        code = QStringLiteral("http_") + QString::number(response.status);
    throw ApiError(response.status, code, kjson::textOrJson(map, "message"), map);
}

QCoro::Task<kjson::Object> SaasApi::saveNotifyPrefs(kjson::Object changes)
{
    kjson::Object body{{"changes", std::move(changes)}};
    QCoro::Task<kjson::Object> posting = call(std::move(body), true);
    kjson::Object answer = co_await std::move(posting);
    co_return answer;
}

QCoro::Task<boost::json::object> VelmailSaasPushBackend::prefs()
{
    QCoro::Task<kjson::Object> reading = SaasApi::instance().call();
    kjson::Object answer = co_await std::move(reading);
    co_return answer;
}

QCoro::Task<boost::json::object> VelmailSaasPushBackend::savePrefs(boost::json::object changes,
                                                                   QString lang)
{
    Q_UNUSED(lang);
    QCoro::Task<kjson::Object> saving = SaasApi::instance().saveNotifyPrefs(std::move(changes));
    kjson::Object answer = co_await std::move(saving);
    co_return answer;
}

} // namespace velmail
