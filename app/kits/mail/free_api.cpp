/*
 * Turns the mail service's JSON into the free account's value types and sends the requests that
 * need them. Each request method builds its body or query, passes it to the client of the shared
 * session and awaits the answer; the typed ones then hand it to a `fromJson`. Parsing does not
 * fail on missing fields: they fall back to defaults, so errors come from the requests themselves.
 * `FreeApi` lets those errors through as they are, while the JSON and file requests of the profile
 * transport run through `wrapped()`, which changes their type. Both classes point at the session
 * without owning it, so it has to outlive them.
 */
#include "kits/mail/free_api.h"

#include "core/multipart_form.h"
#include "kits/mail/app_state.h"
#include "kits/mail/model.h"

#include <optional>

namespace free_api_detail {

/// The text of a value parsed as a whole number, or none.
std::optional<int> numberOf(const kjson::Value *value)
{
    bool ok = false;
    // `ok` tells a real 0 from a failed parse: "993" gives 993, while empty text, "abc" or a
    // number too large for int gives none, and the caller picks its own default.
    const int number = kjson::textOrJson(value).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

/// Runs a JSON request of the profile kit: the kit client's failures in the profile kit's
/// words (no message when no answer came, so the kit shows its own offline text).
QCoro::Task<boost::json::object> wrapped(QCoro::Task<kjson::Object> request)
{
    // The await has to sit inside the try, because a failure of the request is thrown where its
    // task is awaited. Exceptions other than `ApiError` pass through unchanged.
    try {
        kjson::Object answer = co_await std::move(request);
        co_return answer;
    } catch (const velmail::ApiError &failure) {
        // Status 0 marks a request that got no answer. A refusal with status 403 keeps its
        // message; the code is passed on in both cases.
        std::optional<QString> message;
        if (failure.status() != 0)
            message = failure.message();
        throw VelmarProfileException(failure.code(), message);
    }
}

} // namespace free_api_detail

namespace velmail {

FreeServer FreeServer::fromJson(const kjson::Value *value, bool incoming)
{
    const kjson::Object map = kjson::object(value);
    FreeServer out;
    // Only the exact text "starttls" selects STARTTLS. A missing or unknown value becomes "ssl",
    // so the field holds one of two values after parsing.
    out.security = kjson::textOrJson(map, "security") == u"starttls" ? QStringLiteral("starttls")
                                                                     : QStringLiteral("ssl");
    out.host = kjson::textOrJson(map, "host");
    // Security is settled before the port because the default depends on it: an outgoing server
    // with "starttls" and no port gets 587, and with nothing given it gets 465.
    const bool tls = out.security == u"starttls";
    const std::optional<int> port = free_api_detail::numberOf(kjson::at(map, "port"));
    out.port = port ? *port : incoming ? (tls ? 143 : 993) : (tls ? 587 : 465);
    return out;
}

kjson::Object FreeServer::toJson() const
{
    return kjson::Object{
        {"host", kjson::jstr(host.trimmed())}, {"port", port}, {"security", kjson::jstr(security)}};
}

FreeMailbox FreeMailbox::fromJson(const kjson::Object &json)
{
    FreeMailbox out;
    out.email = kjson::textOrJson(json, "email");
    out.primary = kjson::isTrue(json, "primary");
    // The flag only picks the default port, so swapping true and false would give an IMAP server
    // without a port 465 instead of 993.
    out.imap = FreeServer::fromJson(kjson::at(json, "imap"), true);
    out.smtp = FreeServer::fromJson(kjson::at(json, "smtp"), false);
    return out;
}

FreeAccount FreeAccount::fromJson(const kjson::Object &json)
{
    FreeAccount out;
    out.email = kjson::textOrJson(json, "email");
    // A missing or unreadable limit becomes 3, the same as the struct's own default; a sent 0
    // stays 0.
    out.maxMailboxes = free_api_detail::numberOf(kjson::at(json, "maxMailboxes")).value_or(3);
    // Items that are no map are skipped, whatever else the list holds.
    out.mailboxes.clear();
    // A missing list, or a value that is no list, leaves the account without mailboxes instead of
    // failing.
    if (const kjson::Array *list = kjson::arr(kjson::at(json, "mailboxes"))) {
        for (const kjson::Value &item : *list) {
            if (const kjson::Object *map = kjson::obj(&item))
                out.mailboxes.append(FreeMailbox::fromJson(*map));
        }
    }
    return out;
}

FreeDiscovery FreeDiscovery::fromJson(const kjson::Object &json)
{
    FreeDiscovery out;
    out.email = kjson::textOrJson(json, "email");
    // Assigned only when the key is there, so an answer without it keeps "none" and `manual()`
    // stays true. Empty text would make both `manual()` and `guess()` false.
    if (kjson::at(json, "source"))
        out.source = kjson::textOrJson(json, "source");
    out.provider = kjson::textOrJson(kjson::object(kjson::at(json, "provider")), "name");
    out.username = kjson::textOrJson(json, "username");
    out.imap = FreeServer::fromJson(kjson::at(json, "imap"), true);
    out.smtp = FreeServer::fromJson(kjson::at(json, "smtp"), false);
    out.appPassword = kjson::isTrue(json, "appPassword");
    return out;
}

FreeApi::FreeApi() : m_state(&AppState::instance()) {}

QString FreeApi::langOf(const QString &kitCode)
{
    if (kitCode == u"fil")
        return QStringLiteral("tl");
    if (kitCode == u"ja" || kitCode == u"pt" || kitCode == u"en")
        return kitCode;
    return QStringLiteral("en");
}

QCoro::Task<FreeDiscovery> FreeApi::discover(QString email, QString lang)
{
    kjson::Object body{{"email", kjson::jstr(email.trimmed())}, {"lang", kjson::jstr(lang)}};
    QCoro::Task<kjson::Object> posting =
        m_state->api().post(QStringLiteral("free/discover"), false, std::move(body));
    const kjson::Object answer = co_await std::move(posting);
    co_return FreeDiscovery::fromJson(answer);
}

QCoro::Task<FreeAccount> FreeApi::me()
{
    QCoro::Task<kjson::Object> reading = m_state->api().get(QStringLiteral("free/me"));
    const kjson::Object answer = co_await std::move(reading);
    // The account sits one level down in the answer. Without it, an empty map is parsed: no
    // address, no mailboxes and a limit of 3, not an exception.
    co_return FreeAccount::fromJson(kjson::object(kjson::at(answer, "account")));
}

QCoro::Task<kjson::Object> FreeApi::addMailbox(QString email, QString password, FreeServer imap,
                                               FreeServer smtp, QString username, QString lang)
{
    // Address and user name lose blanks around them, as typed or pasted text often has some. The
    // password is not trimmed, since a blank can be part of it.
    kjson::Object body{{"email", kjson::jstr(email.trimmed())},
                       {"password", kjson::jstr(password)},
                       {"imap", imap.toJson()},
                       {"smtp", smtp.toJson()},
                       {"username", kjson::jstr(username.trimmed())},
                       {"lang", kjson::jstr(lang)}};
    QCoro::Task<kjson::Object> posting =
        m_state->api().post(QStringLiteral("accounts/add"), true, std::move(body), kAddTimeout);
    kjson::Object answer = co_await std::move(posting);
    co_return answer;
}

QCoro::Task<kjson::Object> FreeApi::removeMailbox(QString email)
{
    // The address is sent exactly as given, without the trimming of `addMailbox()`.
    kjson::Object body{{"email", kjson::jstr(email)}};
    QCoro::Task<kjson::Object> posting =
        m_state->api().post(QStringLiteral("accounts/remove"), true, std::move(body));
    kjson::Object answer = co_await std::move(posting);
    co_return answer;
}

QCoro::Task<kjson::Object> saasMailboxInfo()
{
    QCoro::Task<kjson::Object> reading = AppState::instance().api().get(QStringLiteral("saas/me"));
    kjson::Object answer = co_await std::move(reading);
    co_return answer;
}

FreeProfileTransport::FreeProfileTransport() : m_state(&AppState::instance()) {}

QCoro::Task<boost::json::object> FreeProfileTransport::getJson(QString path, ProfileMap query)
{
    // An empty query is passed on as no query at all, not as an empty object.
    std::optional<kjson::Object> values;
    if (!query.isEmpty()) {
        values.emplace();
        for (const auto &[key, value] : query)
            (*values)[kjson::jstr(key)] = kjson::jstr(value);
    }
    QCoro::Task<kjson::Object> reading = m_state->api().get(path, true, std::move(values));
    // `wrapped()` takes the task over by move, so `reading` must not be awaited again here.
    QCoro::Task<boost::json::object> running = free_api_detail::wrapped(std::move(reading));
    boost::json::object answer = co_await std::move(running);
    co_return answer;
}

QCoro::Task<boost::json::object> FreeProfileTransport::postJson(QString path,
                                                                boost::json::object body)
{
    QCoro::Task<kjson::Object> posting = m_state->api().post(path, true, std::move(body));
    QCoro::Task<boost::json::object> running = free_api_detail::wrapped(std::move(posting));
    boost::json::object answer = co_await std::move(running);
    co_return answer;
}

QCoro::Task<boost::json::object> FreeProfileTransport::postFile(QString path, ProfileMap fields,
                                                                QString filePath)
{
    KMultipartForm form;
    for (const auto &[key, value] : fields)
        form.addField(key, value);
    // The part is declared as JPEG whatever the path's ending. Nothing here looks at or converts
    // the content, so `filePath` should already name a JPEG.
    form.addFilePath(QStringLiteral("file"), filePath, QStringLiteral("photo.jpg"),
                     QByteArrayLiteral("image/jpeg"));
    QCoro::Task<kjson::Object> posting = m_state->api().postForm(path, std::move(form));
    QCoro::Task<boost::json::object> running = free_api_detail::wrapped(std::move(posting));
    boost::json::object answer = co_await std::move(running);
    co_return answer;
}

QCoro::Task<QByteArray> FreeProfileTransport::getBytes(QString path)
{
    QCoro::Task<QByteArray> reading = m_state->api().bytes(path);
    QByteArray bytes = co_await std::move(reading);
    co_return bytes;
}

VelmarProfileClient freeProfileClient()
{
    return VelmarProfileClient(std::make_shared<FreeProfileTransport>(),
                               QStringLiteral("free/profile"));
}

} // namespace velmail
