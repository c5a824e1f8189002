/*
 * Sends the floor screens' requests to the workspace server and turns the answers into JSON
 * objects, form replies, bytes or thrown errors. A request goes through `urlOf`, `prepare`, `send`
 * and `received`, and only then does the calling method judge the reply by its own rules. The
 * shared state is the cookie jar with the token it was filled under. `urlOf` has to run before
 * `prepare`, because it empties an outdated jar and `prepare` attaches whatever the jar holds. The
 * client may be destroyed during a wait, so code that touches members afterwards checks a
 * `QPointer` first.
 */
#include "dadi/model/dadi_api.h"

#include "core/api_error.h"
#include "core/config.h"
#include "core/host_rules.h"
#include "core/session.h"
#include "core/session_expiry_bus.h"
#include "core/timers.h"
#include "ui/runtime/completion.h"

#include <QPointer>

#include <algorithm>
#include <array>

namespace {

constexpr char kFormType[] = "application/x-www-form-urlencoded";
// Compared exactly and with case in `lang()`, so a session language such as "en-US" matches
// nothing here and becomes "pt".
constexpr std::array kFloorLangs = {"jp", "pt", "en", "tl", "zh", "vi", "es"};

QString dadiSeconds(std::chrono::milliseconds ms)
{
    // Dividing as a double keeps fractions: 20000 ms reads "20s" and 1500 ms reads "1.5s".
    return QString::number(double(ms.count()) / 1000.0) + QLatin1Char('s');
}

/// The failure of a request that brought no usable reply: no connection, a time-out, a
/// refused host, an oversized body, or a status of 500 or more.
KApiError dadiTransportError(const KHttpResponse &response, const KHttpRequest &request)
{
    switch (response.failure) {
    case KHttpResponse::Failure::None:
        // With no transport failure an answer did arrive, so its status goes into the error (503
        // gives "HTTP 503"). The other cases report status 0.
        return KApiError(QStringLiteral("HTTP %1").arg(response.status), response.status,
                         QStringLiteral("server"));
    case KHttpResponse::Failure::Network:
        return KApiError(QStringLiteral("offline"), 0, QStringLiteral("network"));
    case KHttpResponse::Failure::ConnectTimeout:
        return KApiError(QStringLiteral("connect timeout ") + dadiSeconds(request.connectTimeout),
                         0, QStringLiteral("network"));
    case KHttpResponse::Failure::ReceiveTimeout:
        return KApiError(QStringLiteral("receive timeout ") + dadiSeconds(request.receiveTimeout),
                         0, QStringLiteral("network"));
    case KHttpResponse::Failure::TooLarge:
        return KApiError(QStringLiteral("too_large"), 0, QStringLiteral("too_large"));
    default:
        return KApiError(response.errorText.isEmpty() ? QStringLiteral("network_error")
                                                      : response.errorText,
                         0, QStringLiteral("network"));
    }
}

/// Whether `getJson` asks once more: the connection was lost or timed out.
bool dadiRetries(KHttpResponse::Failure failure)
{
    // An oversized body and a status of 500 or more are not listed, so they fail on the first
    // attempt.
    return failure == KHttpResponse::Failure::Network ||
           failure == KHttpResponse::Failure::ConnectTimeout ||
           failure == KHttpResponse::Failure::ReceiveTimeout;
}

/// A reply with a status below 500; anything else is a transport failure.
bool dadiIsReply(const KHttpResponse &response)
{
    // Redirects and 4xx answers count as replies too; the callers decide what those mean.
    return response.ok() && response.status < 500;
}

std::optional<kjson::Object> dadiJsonObject(const QByteArray &body)
{
    std::optional<kjson::Value> parsed = kjson::parse(body);
    // Valid JSON that is an array, a number or a string is turned down just like text that does
    // not parse.
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    return std::move(parsed->as_object());
}

QByteArray dadiEncode(const QString &text)
{
    // A plus sign in the text has already become "%2B" here, so the replacement touches only
    // blanks: "a b+c" gives "a+b%2Bc".
    return QUrl::toPercentEncoding(text).replace("%20", "+");
}

/// The session's token, or none when nobody is signed in.
std::optional<QString> dadiToken()
{
    if (!KSession::hasInstance())
        return std::nullopt;
    const QString token = KSession::instance().bearer();
    // An empty token counts as none, so being signed out has one form in the comparisons that
    // guard the jar.
    return token.isEmpty() ? std::nullopt : std::optional<QString>(token);
}

} // namespace

// A request together with the circumstances it was sent under. `received` needs them after the
// wait, when the session may have changed.
struct DadiApi::Sent {
    KHttpRequest request;
    QString token;          ///< the token the request carried ("" when none)
    bool ownOrigin = false; ///< sent to the workspace's own origin
};

DadiApi::DadiApi(QObject *parent) : QObject(parent) {}

DadiApi::~DadiApi() = default;

QString DadiApi::lang()
{
    const QString session = KSession::hasInstance() ? KSession::instance().lang() : QString();
    for (const char *code : kFloorLangs) {
        if (session == QLatin1String(code))
            return session;
    }
    return QStringLiteral("pt");
}

QByteArray DadiApi::encodePairs(const DadiPairs &pairs)
{
    QByteArray out;
    for (const auto &[name, value] : pairs) {
        // A pair adds at least "=", so `out` is empty only before the first pair, even when a name
        // and its value are both empty.
        if (!out.isEmpty())
            out += '&';
        out += dadiEncode(name) + '=' + dadiEncode(value);
    }
    return out;
}

QString DadiApi::absolute(const QString &path)
{
    if (path.startsWith(QLatin1String("http")))
        return path;
    const QString base = KConfig::baseUrl();
    // The 8 characters dropped are "/system/" itself: "/system/img/a.png" gives
    // "<base>/img/a.png".
    if (path.startsWith(QLatin1String("/system/")))
        return base + QLatin1Char('/') + path.mid(8);
    // Skips all leading slashes, as one is put back below: "//img/a.png" gives "<base>/img/a.png".
    qsizetype start = 0;
    while (start < path.size() && path.at(start) == QLatin1Char('/'))
        ++start;
    return base + QLatin1Char('/') + path.mid(start);
}

QUrl DadiApi::urlOf(const QString &path)
{
    // The jar belongs to one session: a sign-in, a sign-out or another user empties it.
    const std::optional<QString> token = dadiToken();
    // Signed out is a state of its own here (no token), so cookies gathered before a sign-in are
    // dropped at the first request after it.
    if (token != m_jarToken) {
        m_jar.clear();
        m_jarToken = token;
    }
    if (path.startsWith(QLatin1String("http")))
        return QUrl(path);
    // Unlike `absolute`, this adds no slash, so a relative path has to bring its leading one.
    return QUrl(KConfig::baseUrl() + path);
}

QByteArray DadiApi::cookieHeader() const
{
    QByteArray header;
    for (const auto &[name, value] : m_jar) {
        if (!header.isEmpty())
            header += "; ";
        header += name.toUtf8() + '=' + value.toUtf8();
    }
    return header;
}

// Fills in the defaults for a JSON request. Callers change the time-out, the size cap or the body
// on the returned value before they send it.
DadiApi::Sent DadiApi::prepare(QByteArray method, const QUrl &url)
{
    Sent sent;
    KHttpRequest &request = sent.request;
    request.method = std::move(method);
    request.url = url;
    request.connectTimeout = kConnectTimeout;
    request.receiveTimeout = kReceiveTimeout;
    request.maxBodyBytes = KBodyCap::kJson;
    request.headers.append(KHttpHeaders::value_type("X-Dadi-Lang", lang().toUtf8()));
    request.headers.append(KHttpHeaders::value_type("X-Dadi-App-Build", kAppBuild));
    request.headers.append(KHttpHeaders::value_type("Accept", "application/json"));
    // Credentials only for the workspace's own scheme, host and port; an address that came
    // from server data (a CDN, another port) gets neither the token nor the cookies.
    sent.ownOrigin = KHostRules::sameOrigin(url, QUrl(KConfig::baseUrl()));
    if (sent.ownOrigin) {
        // `sent.token` stays empty when nobody is signed in, which keeps a 401 to such a request
        // from being reported as an expired session.
        if (const std::optional<QString> token = dadiToken()) {
            sent.token = *token;
            request.headers.append(
                KHttpHeaders::value_type("Authorization", "Bearer " + token->toUtf8()));
        }
        // Independent of the token: a signed-out client can hold cookies too, and they are sent
        // back.
        if (!m_jar.isEmpty())
            request.headers.append(KHttpHeaders::value_type("Cookie", cookieHeader()));
    }
    return sent;
}

void DadiApi::received(const Sent &sent, const KHttpResponse &response)
{
    // A failed request or a status of 500 or more changes no cookies and reports no expiry.
    if (!dadiIsReply(response))
        return;
    // Cookies are taken only from the workspace, and only while the jar is still the one the
    // request was sent under.
    const QString current = dadiToken().value_or(QString());
    // The last comparison matters because `m_jarToken` moves only in `urlOf`. If the session went
    // from A to B and back to A, a late reply to A matches the current token while the jar may
    // still be recorded under B.
    if (sent.ownOrigin && current == sent.token && m_jarToken.value_or(QString()) == current) {
        for (const auto &[name, value] : response.headers) {
            if (name.compare("set-cookie", Qt::CaseInsensitive) != 0)
                continue;
            // The network layer joins repeated Set-Cookie lines with "\n".
            for (const QByteArray &line : value.split('\n')) {
                // Only the part before the first ";" is kept: "sid=abc; Path=/; HttpOnly" gives
                // "sid=abc", and the attributes are not evaluated.
                const QByteArray pair = line.split(';').value(0);
                const qsizetype eq = pair.indexOf('=');
                // Leaves out lines without "=" (-1) and lines with an empty name (0). Only the
                // first "=" separates, so "k=a=b" stores "a=b" under "k".
                if (eq <= 0)
                    continue;
                const QString cookieValue = QString::fromUtf8(pair.mid(eq + 1)).trimmed();
                if (cookieValue.isEmpty() || cookieValue == QLatin1String("deleted"))
                    continue;
                const QString cookieName = QString::fromUtf8(pair.left(eq)).trimmed();
                if (cookieName.isEmpty())
                    continue;
                // A known name gets its new value in place, so the jar holds one entry per name
                // and keeps its order.
                auto it = std::find_if(m_jar.begin(), m_jar.end(), [&](const auto &entry) {
                    return entry.first == cookieName;
                });
                if (it != m_jar.end())
                    it->second = cookieValue;
                else
                    m_jar.append({cookieName, cookieValue});
            }
        }
    }
    // Only a reply to the current session's token ends it; a late reply of an earlier session
    // only fails its own call.
    if (response.status == 401 && !sent.token.isEmpty() && current == sent.token &&
        KSessionExpiryBus::hasInstance())
        KSessionExpiryBus::instance().signalExpired(true);
}

// Takes `sent` by value, so it lives in the coroutine's frame and outlasts the wait.
QCoro::Task<KHttpResponse> DadiApi::send(Sent sent)
{
    QPointer<DadiApi> self(this);
    KHttpResponse response = co_await KHttpTransport::instance().send(sent.request);
    // `received` works on members, so it is skipped when the client is gone. The response is still
    // handed back, and the caller must check for itself before touching members.
    if (self)
        received(sent, response);
    co_return response;
}

QCoro::Task<void> DadiApi::pause(std::chrono::milliseconds delay)
{
    KCompletion<bool> done;
    QPointer<KTimer> timer = KTimers::make(this);
    timer->setSingleShot(true);
    // This handler is bound to `this`, while the `destroyed` handler below has no receiver object.
    // A connection bound to the client would be cut during its destruction, before child objects
    // are deleted.
    connect(timer, &KTimer::timeout, this, [done] { done.complete(true); });
    // The client going away ends the pause too, so no caller waits for ever.
    connect(timer, &QObject::destroyed, [done] { done.complete(false); });
    timer->start(delay);
    const bool elapsed = co_await done;
    // Touches no member, since the client may be gone here. The timer is checked as well because
    // it can vanish between its signal and the resumption.
    if (!elapsed || !timer)
        throw KApiError(QStringLiteral("cancelled"), 0, QStringLiteral("network"));
    timer->deleteLater();
}

QCoro::Task<kjson::Object> DadiApi::getJson(QString path, DadiPairs query)
{
    QPointer<DadiApi> self(this);
    // Encoded once, as the fields stay the same for both attempts.
    const QByteArray extra = encodePairs(query);
    KHttpResponse response;
    for (int attempt = 1;; ++attempt) {
        // Built anew for each attempt, so that a retry uses the token, the jar and the base
        // address of that moment.
        QUrl url = urlOf(path);
        if (!extra.isEmpty()) {
            const QString existing = url.query(QUrl::FullyEncoded);
            // Both parts are already percent-encoded and are joined as they stand: a path ending
            // in "?id=4" with the pair a=1 gives "id=4&a=1".
            url.setQuery(existing.isEmpty()
                             ? QString::fromLatin1(extra)
                             : existing + QLatin1Char('&') + QString::fromLatin1(extra),
                         QUrl::StrictMode);
        }
        Sent sent = prepare("GET", url);
        // `sent` is moved away in the next step, and the error text may need the time-outs of this
        // request.
        const KHttpRequest request = sent.request;
        response = co_await send(std::move(sent));
        if (!self)
            throw KApiError(QStringLiteral("cancelled"), 0, QStringLiteral("network"));
        // Limits the call to two requests; a second lost connection falls through to the throw
        // below.
        if (attempt == 1 && dadiRetries(response.failure)) {
            co_await pause(kRetryDelay);
            if (!self)
                throw KApiError(QStringLiteral("cancelled"), 0, QStringLiteral("network"));
            continue;
        }
        if (!dadiIsReply(response))
            throw dadiTransportError(response, request);
        break;
    }
    const int status = response.status;
    // Checked before the body is parsed, so a redirect is reported as such even when it carries
    // JSON.
    if (status >= 300 && status <= 399)
        throw KApiError(
            QStringLiteral("A API respondeu %1 (redirect) em %2.").arg(status).arg(path), status,
            QStringLiteral("redirect"));
    std::optional<kjson::Object> object = dadiJsonObject(response.body);
    if (!object)
        throw KApiError(QStringLiteral("Resposta não-JSON em %1 (HTTP %2).")
                            .arg(path, status ? QString::number(status) : QStringLiteral("null")),
                        status, QStringLiteral("bad_payload"));
    co_return std::move(*object);
}

// The common path of all posts. It sends once and does not retry, because a lost reply leaves open
// whether the server has already acted on the request.
QCoro::Task<KHttpResponse> DadiApi::postBody(QString path, QByteArray body, QByteArray contentType,
                                             std::shared_ptr<QIODevice> device,
                                             Timeout receiveTimeout)
{
    Sent sent = prepare("POST", urlOf(path));
    sent.request.body = std::move(body);
    // Null for a URL-encoded post, whose content is in `body`; a multipart post leaves `body`
    // empty and streams from the device.
    sent.request.bodyDevice = std::move(device);
    sent.request.headers.append(KHttpHeaders::value_type("Content-Type", contentType));
    // Without a time-out from the caller this is `kReceiveTimeout`, 45 seconds.
    sent.request.receiveTimeout = receiveTimeout.value_or(kReceiveTimeout);
    const KHttpRequest request = sent.request;
    KHttpResponse response = co_await send(std::move(sent));
    if (!dadiIsReply(response))
        throw dadiTransportError(response, request);
    co_return response;
}

DadiFormReply DadiApi::formReply(const KHttpResponse &response)
{
    DadiFormReply reply;
    reply.status = response.status;
    // Callers can read `ok` and `error` in either case: a 404 with an HTML page becomes `ok` false
    // and "http_404".
    if (std::optional<kjson::Object> object = dadiJsonObject(response.body)) {
        reply.body = std::move(*object);
    } else {
        reply.body["ok"] = false;
        reply.body["error"] = kjson::jstr(QStringLiteral("http_%1").arg(response.status));
    }
    return reply;
}

QCoro::Task<DadiFormReply> DadiApi::postForm(QString path, DadiPairs fields, Timeout receiveTimeout)
{
    const KHttpResponse response =
        co_await postBody(std::move(path), encodePairs(fields), kFormType, nullptr, receiveTimeout);
    co_return formReply(response);
}

QCoro::Task<DadiFormReply> DadiApi::postForm(QString path, KMultipartForm form,
                                             Timeout receiveTimeout)
{
    KMultipartBody body = kOpenMultipartBody(form, "dadi-");
    // The content type has to come from this very body, since it names the boundary that separates
    // the parts. The shared pointer takes over the device and keeps it alive while the request
    // holds it.
    const KHttpResponse response =
        co_await postBody(std::move(path), {}, std::move(body.contentType),
                          std::shared_ptr<QIODevice>(std::move(body.device)), receiveTimeout);
    co_return formReply(response);
}

QCoro::Task<std::optional<QByteArray>>
DadiApi::getBytes(QString urlOrPath, std::chrono::milliseconds receiveTimeout, qint64 maxBodyBytes)
{
    std::optional<QByteArray> bytes;
    try {
        // All the work and the checks are in `getDocument`; the reason for a failure is lost here,
        // so callers that show one use that method.
        bytes = co_await getDocument(std::move(urlOrPath), receiveTimeout, maxBodyBytes);
    } catch (...) {
        bytes.reset();
    }
    co_return bytes;
}

QCoro::Task<QByteArray> DadiApi::getDocument(QString urlOrPath,
                                             std::chrono::milliseconds receiveTimeout,
                                             qint64 maxBodyBytes)
{
    // `absolute` yields a full address, so `urlOf` adds nothing to it and serves to bring the jar
    // up to date before `prepare` reads it.
    Sent sent = prepare("GET", urlOf(absolute(urlOrPath)));
    sent.request.receiveTimeout = receiveTimeout;
    // Replaces the JSON cap set by `prepare`, as documents have a limit of their own.
    sent.request.maxBodyBytes = maxBodyBytes;
    const KHttpRequest request = sent.request;
    const KHttpResponse response = co_await send(std::move(sent));
    if (!response.ok())
        throw dadiTransportError(response, request);
    // An empty body fails even with status 200, and the error then reads "HTTP 200".
    if (response.status != 200 || response.body.isEmpty())
        throw KApiError(QStringLiteral("HTTP %1").arg(response.status), response.status,
                        QStringLiteral("server"));
    co_return response.body;
}

KMediaHeaders DadiApi::imageHeaders(const QString &urlOrPath)
{
    const QUrl url(absolute(urlOrPath));
    if (!KHostRules::sameOrigin(url, QUrl(KConfig::baseUrl())))
        return {};
    // Called only for its effect on the jar; the address it returns is not used. Without it,
    // cookies of an earlier session could go out beside the new token.
    urlOf(url.toString());
    KMediaHeaders headers;
    if (const std::optional<QString> token = dadiToken())
        headers.append(KMediaHeaders::value_type(QStringLiteral("Authorization"),
                                                 QStringLiteral("Bearer ") + *token));
    if (!m_jar.isEmpty())
        headers.append(
            KMediaHeaders::value_type(QStringLiteral("Cookie"), QString::fromUtf8(cookieHeader())));
    return headers;
}

QCoro::Task<kjson::Object> DadiApi::callOptions()
{
    kjson::Object reply = co_await getJson(QString::fromLatin1(kCallPath));
    const kjson::Value *ok = kjson::at(reply, "ok");
    // Only the JSON boolean true passes; a number 1 or the text "true" fails like a missing `ok`.
    if (!ok || !ok->is_bool() || !ok->as_bool())
        throw KApiError(QStringLiteral("API request failed: call.php"), 0,
                        QStringLiteral("call_failed"));
    co_return reply;
}

QCoro::Task<kjson::Object> DadiApi::callAction(DadiPairs query)
{
    // The action stays the first pair wherever it stood in `query`: id=4 and action=x give
    // "action=x&id=4". If several are given, the last one wins.
    DadiPairs pairs{{QStringLiteral("action"), QStringLiteral("catalog")}};
    for (auto &entry : query) {
        if (entry.first == QLatin1String("action"))
            pairs.first().second = entry.second;
        else
            pairs.append(std::move(entry));
    }
    co_return co_await getJson(QString::fromLatin1(kCallPath), std::move(pairs));
}

QCoro::Task<DadiCallResult> DadiApi::createCall(DadiPairs fields)
{
    // Transport failures still throw from here; only a reply below 500 becomes a `DadiCallResult`.
    const KHttpResponse response = co_await postBody(QString::fromLatin1(kCallPath),
                                                     encodePairs(fields), kFormType, nullptr, {});
    const std::optional<kjson::Object> body = dadiJsonObject(response.body);
    if (!body)
        co_return DadiCallResult{false, QStringLiteral("erro")};
    const kjson::Value *ok = kjson::at(*body, "ok");
    // Both conditions must hold, so a 201 with `ok` true still counts as not filed.
    if (response.status == 200 && ok && ok->is_bool() && ok->as_bool())
        co_return DadiCallResult{true, std::nullopt};
    // A null value counts as absent: `error` null with `message` "full" gives "full".
    for (std::string_view key : {std::string_view("error"), std::string_view("message")}) {
        const kjson::Value *value = kjson::at(*body, key);
        if (value && !value->is_null())
            co_return DadiCallResult{false, kjson::str(value)};
    }
    co_return DadiCallResult{false, std::nullopt};
}
