/*
 * Turns a call into an HTTP request, and its response into a JSON object, a file's bytes or a
 * thrown KApiError. The public calls mostly choose arguments; callJson and callBytes both build
 * the request with prepare, await the transport and judge the response, a transport failure coming
 * before anything the response holds. The token attached to a request travels beside it as
 * sentToken, so a 401 that arrives later can be compared with the session's token at that moment.
 * The object keeps no state between calls; overlapping ones share only the session, workspace and
 * transport singletons.
 */
#include "core/api.h"

#include "core/config.h"
#include "core/session.h"
#include "core/session_expiry_bus.h"
#include "core/workspace.h"

#include <QLoggingCategory>
#include <QRegularExpression>

#include <stdexcept>

namespace {

Q_LOGGING_CATEGORY(lcApi, "brisel.api")

// Feature headers the server uses to decide which answer shapes this client understands.
constexpr std::pair<const char *, const char *> kFeatureHeaders[] = {
    {"X-Brisel-My-Purchases", "1"},
    {"X-Brisel-Private-Assets", "private-assets-v1"},
    {"X-Brisel-Invitation-Confirmation", "invitation-confirm-v1"},
    {"X-Brisel-Route-Edit", "route-edit-v1"},
    {"X-Brisel-Map-Preview", "map-preview-v1"},
    {"X-Brisel-Daily-Detail", "daily-detail-v1"},
    {"X-Brisel-Native-Interview-Schedule", "schedule-v1"},
    {"X-Brisel-Native-Calendar", "calendar-v1"},
    {"X-Brisel-Clock-Sites", "1"},
    {"X-Brisel-Work-Schedule-Rules", "rules-v1"},
    {"X-Brisel-Calendar-Grid", "calendar-grid-v1"},
    {"X-Brisel-Calendar-Recurrence", "calendar-recurrence-v1"},
    {"X-Brisel-Daily-Lifecycle", "daily-lifecycle-v1"},
    {"X-Brisel-Receipt-Ocr-Confirmation", "receipt-ocr-confirm-v1"},
};

// Whole seconds show no decimals: 20000 ms reads "20s", 1500 ms reads "1.5s".
QString seconds(std::chrono::milliseconds ms)
{
    return QString::number(double(ms.count()) / 1000.0) + QLatin1Char('s');
}

/// The text form of a query value; containers other than lists as their JSON.
QByteArray queryText(const kjson::Value &value)
{
    if (value.is_object())
        return kjson::serialize(value);
    return kjson::str(&value).toUtf8();
}

// Goes through QString because kAppendQueryItem takes text; key and value must be UTF-8, or the
// round trip would alter them.
void appendItem(QByteArray &out, const QByteArray &key, const QByteArray &value)
{
    kAppendQueryItem(out, QString::fromUtf8(key), QString::fromUtf8(value));
}

bool isJsonType(const QByteArray &contentType)
{
    // Parameters after ";" are dropped and case is ignored, so "Application/JSON; charset=utf-8"
    // counts as JSON. An empty header matches nothing.
    const QByteArray media = contentType.split(';').value(0).trimmed().toLower();
    return media == "application/json" || media == "text/json" || media.endsWith("+json");
}

/// The same-token rule: only an answer to a call that carried the current token may end the
/// session; a late answer of an earlier session only fails its own call.
void signalExpiryIfCurrent(const QString &sentToken, bool notice)
{
    // An empty token means the call went out without credentials, so a 401 to it says nothing
    // about the session.
    if (sentToken.isEmpty() || !KSession::hasInstance() || !KSessionExpiryBus::hasInstance())
        return;
    // Compared when the answer arrives, not when the call left: once the session holds another
    // token, the late answer no longer touches it.
    if (KSession::instance().bearer() == sentToken)
        KSessionExpiryBus::instance().signalExpired(notice);
}

// Status 0 marks a failure without a usable HTTP answer. The receive timeout is passed in because
// a call may set its own, while the connect timeout is the same constant for every request prepare
// makes.
KApiError transportError(const KHttpResponse &response, std::chrono::milliseconds receiveTimeout)
{
    QString message;
    switch (response.failure) {
    case KHttpResponse::Failure::Network:
        message = QStringLiteral("offline");
        break;
    case KHttpResponse::Failure::ConnectTimeout:
        message = QStringLiteral("connect timeout ") + seconds(KApi::kConnectTimeout);
        break;
    case KHttpResponse::Failure::ReceiveTimeout:
        message = QStringLiteral("receive timeout ") + seconds(receiveTimeout);
        break;
    case KHttpResponse::Failure::TooLarge:
        // Asking again brings the same answer: a failure of its own, not of the network.
        return KApiError(QString::fromLatin1(KApi::kTooLarge), 0,
                         QString::fromLatin1(KApi::kTooLarge));
    default:
        message =
            response.errorText.isEmpty() ? QStringLiteral("network_error") : response.errorText;
        break;
    }
    return KApiError(message, 0, QStringLiteral("network"));
}

// A PDF, a ZIP-based file (office documents) or a text beginning with "BEGI" (calendars, keys).
bool isBinaryFile(const QByteArray &bytes)
{
    // At least five bytes are required, so a body of just "PK" is refused although its prefix
    // matches.
    return bytes.size() >= 5 &&
           (bytes.startsWith("%PDF") || bytes.startsWith("PK") || bytes.startsWith("BEGI"));
}

// A picture by its signature: JPEG, PNG, WebP ("RIFF", four bytes of size, "WEBP"), GIF, BMP.
bool isPicture(const QByteArray &bytes)
{
    // WebP needs twelve bytes because its second mark sits at offsets 8 to 11; "RIFF" alone also
    // begins other formats, such as WAV audio. "BM" is only two letters, so the 14 bytes of a BMP
    // file header are required as well.
    return bytes.startsWith("\xFF\xD8\xFF") || bytes.startsWith("\x89PNG\r\n\x1A\n") ||
           (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP") ||
           bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a") ||
           (bytes.size() >= 14 && bytes.startsWith("BM"));
}

void addHeader(KHttpHeaders &headers, std::pair<QByteArray, QByteArray> header)
{
    headers.append(std::move(header));
}

} // namespace

void KApi::appendQueryValue(QByteArray &out, const QByteArray &key, const kjson::Value &value)
{
    // An empty list appends nothing, so its key is missing from the query altogether.
    if (const kjson::Array *list = value.if_array()) {
        for (const kjson::Value &element : *list)
            appendItem(out, key, queryText(element));
    } else {
        appendItem(out, key, queryText(value));
    }
}

QByteArray KApi::encodeQuery(const kjson::Object &query, bool withTenant)
{
    QByteArray out;
    for (const auto &entry : query) {
        const QByteArray key(entry.key().data(), qsizetype(entry.key().size()));
        // These two always carry the session's language and the workspace.
        if (key == "ui_lang" || key == "tenant" || entry.value().is_null())
            continue;
        appendQueryValue(out, key, entry.value());
    }
    // Added on every call, so the result is never empty; prepare relies on that when it joins with
    // "&". With the language "pt" and no tenant, {"tag": ["a", "b"], "x": null} gives
    // "tag=a&tag=b&ui_lang=pt".
    appendItem(out, "ui_lang", KSession::instance().lang().toUtf8());
    const KWorkspace &workspace = KWorkspaceStore::instance().current();
    if (withTenant && !workspace.isCore())
        appendItem(out, "tenant", workspace.key().toUtf8());
    return out;
}

// Reads language, workspace and token in one go, before the calling coroutine first suspends, so
// one request cannot mix two sessions. The caller still has to set the content type, body, receive
// timeout and size bound.
KApi::Prepared KApi::prepare(QByteArray method, const QString &url, const kjson::Object &query,
                             bool auth, bool withTenant)
{
    Prepared prepared;
    KHttpRequest &request = prepared.request;
    request.method = std::move(method);
    request.connectTimeout = kConnectTimeout;

    QUrl target(url);
    const QByteArray extra = encodeQuery(query, withTenant);
    const QByteArray existing = target.query(QUrl::FullyEncoded).toUtf8();
    // Keeps a query already written into the URL and puts the call's own after it: "id=7" and
    // "ui_lang=pt" give "id=7&ui_lang=pt". Both halves are percent-encoded ASCII by now, so
    // Latin-1 loses nothing.
    target.setQuery(QString::fromLatin1(existing.isEmpty() ? extra : existing + '&' + extra),
                    QUrl::StrictMode);
    request.url = target;

    const KSession &session = KSession::instance();
    addHeader(request.headers, {"Accept", "application/json"});
    // Credentials go only to the workspace's own origin or the core host, never to a host
    // that came from server data.
    if (auth && session.signedIn() && KConfig::isCredentialOrigin(target)) {
        // Set only when the header is really attached. It stays empty when auth is false, nobody
        // is signed in or the host is a foreign one, and signalExpiryIfCurrent then does nothing.
        prepared.sentToken = session.bearer();
        addHeader(request.headers, {"Authorization", "Bearer " + prepared.sentToken.toUtf8()});
    }
    addHeader(request.headers, {"X-Brisel-Lang", session.lang().toUtf8()});
    addHeader(request.headers, {"X-Brisel-Ui-Rev", QByteArray::number(KConfig::kUiRevision)});
    for (const auto &[name, value] : kFeatureHeaders)
        addHeader(request.headers, {name, value});
    addHeader(request.headers, {"X-Brisel-Dist", kAppDist});
    return prepared;
}

// Arguments are taken by value here and in the other coroutines because a coroutine can outlive
// the expression that started it; references to the caller's temporaries would dangle after the
// first suspension.
QCoro::Task<kjson::Object> KApi::get(QString url, kjson::Object query)
{
    co_return co_await callJson("GET", std::move(url), std::move(query), std::nullopt, {}, true,
                                std::nullopt);
}

QCoro::Task<kjson::Object> KApi::post(QString url, kjson::Value body, kjson::Object query,
                                      bool auth)
{
    std::optional<QByteArray> bytes;
    // Null leaves the optional unset, so no body is sent; an empty object is still serialized and
    // goes out as "{}".
    if (!body.is_null())
        bytes = kjson::serialize(body);
    co_return co_await callJson("POST", std::move(url), std::move(query), std::move(bytes), {},
                                auth, std::nullopt);
}

QCoro::Task<kjson::Object> KApi::del(QString url, kjson::Value body, kjson::Object query)
{
    std::optional<QByteArray> bytes;
    if (!body.is_null())
        bytes = kjson::serialize(body);
    co_return co_await callJson("DELETE", std::move(url), std::move(query), std::move(bytes), {},
                                true, std::nullopt);
}

QCoro::Task<kjson::Object> KApi::postMultipart(QString url, KMultipartForm form, Timeout timeout)
{
    // The device and the content type come from one call and must be used together, since a
    // multipart content type names the boundary that separates the parts of the body.
    KMultipartBody body = kOpenMultipartBody(form, "brisel-");
    Stream stream{std::move(body.device), form.progress()};
    co_return co_await callJson("POST", std::move(url), {}, std::nullopt,
                                std::move(body.contentType), true, timeout, std::move(stream));
}

// Tests the response from the special outcomes to the general one. The order matters: the 401,
// workspace and 403 branches would never run after the test for a status outside 200 to 299. The
// calls here fill at most one of body and stream.
QCoro::Task<kjson::Object> KApi::callJson(QByteArray method, QString url, kjson::Object query,
                                          std::optional<QByteArray> body, QByteArray contentType,
                                          bool auth, Timeout timeout, Stream stream)
{
    const bool tenant = !url.contains(QLatin1String("/tenant_lookup.php"));
    Prepared prepared = prepare(std::move(method), url, query, auth, tenant);
    KHttpRequest &request = prepared.request;
    // Sent even when there is no body, so a plain GET carries it too.
    addHeader(
        request.headers,
        {"Content-Type", contentType.isEmpty() ? QByteArray("application/json") : contentType});
    if (body)
        request.body = std::move(*body);
    request.bodyDevice = std::move(stream.device);
    request.uploadProgress = std::move(stream.progress);
    request.receiveTimeout = timeout.value_or(kReceiveTimeout);
    request.maxBodyBytes = KBodyCap::kJson;

    const KHttpResponse response = co_await KHttpTransport::instance().send(request);
    if (!response.ok()) {
        qCInfo(lcApi).noquote() << "[api] sem resposta:" << request.url.path()
                                << response.errorText;
        throw transportError(response, request.receiveTimeout);
    }

    const int status = response.status;
    // Stays empty unless the response declares JSON. An error status then falls back to texts made
    // here, and a 2xx ends as "bad_payload".
    std::optional<kjson::Value> decoded;
    if (isJsonType(response.header("content-type")))
        decoded = kjson::parse(response.body);
    // "The answer": the decoded object (read in place), else an empty one.
    static const kjson::Object kNoAnswer;
    // Both branches are lvalues, so this binds without a copy. It may point into decoded, which
    // must therefore stay unchanged while answer or text is in use.
    const kjson::Object &answer =
        decoded && decoded->is_object() ? decoded->as_object() : kNoAnswer;
    // A missing key and a JSON null both give no value, which lets the value_or fallbacks below
    // apply.
    const auto text = [&answer](std::string_view key) -> std::optional<QString> {
        const kjson::Value *value = kjson::at(answer, key);
        if (!value || value->is_null())
            return std::nullopt;
        return kjson::str(value);
    };

    if (status == 301 || status == 302)
        throw KApiError(QStringLiteral("redirect_inesperado"), status, QStringLiteral("redirect"));
    if (status == 401) {
        signalExpiryIfCurrent(prepared.sentToken, true);
        throw KApiError(QStringLiteral("sessao_expirada"), status,
                        QStringLiteral("unauthenticated"));
    }
    const QString error = text("error").value_or(QString());
    // Status and error text must both match: a 400 with another error is an ordinary failure and
    // leaves the session alone.
    if ((status == 503 && error == QLatin1String("workspace_unavailable")) ||
        (status == 400 && error == QLatin1String("workspace_required"))) {
        signalExpiryIfCurrent(prepared.sentToken, false);
        throw KApiError(error, status, error);
    }
    if (status == 403) {
        QStringList required;
        if (const kjson::Array *list = kjson::arr(kjson::at(answer, "required"))) {
            for (const kjson::Value &element : *list)
                required.append(kjson::str(&element));
        }
        // The code comes from "reason" here, not from "error" as in the general case below.
        throw KApiError(text("message").value_or(QStringLiteral("sem_permissao")), status,
                        text("reason").value_or(QStringLiteral("forbidden")), required, answer);
    }
    if (status < 200 || status > 299) {
        // Falls from "message" to "error" to a text made from the status: a 500 without JSON gives
        // the message "erro_500" and an empty code.
        const QString message = text("message").value_or(
            text("error").value_or(QStringLiteral("erro_") + QString::number(status)));
        throw KApiError(message, status, error, {}, answer);
    }
    // Moves the object out of decoded, after which answer must not be read. A 2xx whose JSON is a
    // list, or that has no body, goes on to the throw.
    if (decoded && decoded->is_object())
        co_return std::move(decoded->as_object());
    throw KApiError(QStringLiteral("resposta_nao_json"), status, QStringLiteral("bad_payload"));
}

QCoro::Task<QByteArray> KApi::getBytes(QString url, kjson::Object query, Timeout timeout,
                                       qint64 maxBodyBytes)
{
    co_return co_await callBytes("GET", std::move(url), std::move(query), std::nullopt,
                                 Accept::Binary, timeout, maxBodyBytes);
}

QCoro::Task<QByteArray> KApi::getDocumentBytes(QString url, kjson::Object query, Timeout timeout,
                                               qint64 maxBodyBytes)
{
    co_return co_await callBytes("GET", std::move(url), std::move(query), std::nullopt,
                                 Accept::Document, timeout, maxBodyBytes);
}

QCoro::Task<QByteArray> KApi::postBytes(QString url, kjson::Value body, Timeout timeout)
{
    std::optional<QByteArray> bytes;
    if (!body.is_null())
        bytes = kjson::serialize(body);
    co_return co_await callBytes("POST", std::move(url), {}, std::move(bytes), Accept::Binary,
                                 timeout, KBodyCap::kDocument);
}

QCoro::Task<QByteArray> KApi::getCsvBytes(QString url, kjson::Object query)
{
    co_return co_await callBytes("GET", std::move(url), std::move(query), std::nullopt, Accept::Csv,
                                 std::nullopt, KBodyCap::kDocument);
}

QCoro::Task<QByteArray> KApi::getAttachmentBytes(QString url, kjson::Object query, Timeout timeout,
                                                 qint64 maxBodyBytes)
{
    co_return co_await callBytes("GET", std::move(url), std::move(query), std::nullopt,
                                 Accept::Attachment, timeout, maxBodyBytes);
}

// Unlike callJson, it gives redirects, 403 and workspace errors no branch of their own: whatever
// is not a transport failure, a 401 or a 200 with acceptable content ends as "file_failed".
QCoro::Task<QByteArray> KApi::callBytes(QByteArray method, QString url, kjson::Object query,
                                        std::optional<QByteArray> body, Accept accept,
                                        Timeout timeout, qint64 maxBodyBytes)
{
    Prepared prepared = prepare(std::move(method), url, query, true, true);
    KHttpRequest &request = prepared.request;
    if (body) {
        addHeader(request.headers, {"Content-Type", "application/json"});
        request.body = std::move(*body);
    }
    request.receiveTimeout = timeout.value_or(kDownloadTimeout);
    request.maxBodyBytes = maxBodyBytes;

    const KHttpResponse response = co_await KHttpTransport::instance().send(request);
    if (!response.ok()) {
        qCInfo(lcApi).noquote() << "[api] download sem resposta:" << request.url.path()
                                << response.errorText;
        throw transportError(response, request.receiveTimeout);
    }
    const int status = response.status;
    const QByteArray &bytes = response.body;
    if (status == 401) {
        signalExpiryIfCurrent(prepared.sentToken, true);
        throw KApiError(QStringLiteral("sessao_expirada"), status,
                        QStringLiteral("unauthenticated"));
    }

    // A 200 alone proves little, as an error page can carry it too; the answer must also look like
    // the kind the caller asked for.
    bool accepted = false;
    switch (accept) {
    case Accept::Attachment: {
        // A file name is required, not just a disposition: "attachment; filename=a.pdf" and
        // "inline; filename*=UTF-8''a.pdf" match, a bare "attachment" does not. The body is not
        // examined, so even an empty one passes.
        static const QRegularExpression disposition(
            QStringLiteral("^(?:inline|attachment)\\s*;.*filename\\*?="),
            QRegularExpression::CaseInsensitiveOption);
        accepted =
            disposition.match(QString::fromUtf8(response.header("content-disposition"))).hasMatch();
        break;
    }
    case Accept::Csv: {
        const QByteArray media =
            response.header("content-type").split(';').value(0).trimmed().toLower();
        // The byte-order mark takes three bytes, so the minimum of four demands at least one byte
        // of text after it.
        accepted = media == "text/csv" && bytes.size() >= 4 && bytes.startsWith("\xEF\xBB\xBF");
        break;
    }
    case Accept::Binary:
        accepted = isBinaryFile(bytes);
        break;
    case Accept::Document:
        accepted = isBinaryFile(bytes) || isPicture(bytes);
        break;
    }
    // Only 200 counts, so a 206 with part of a file is refused whatever its bytes are.
    if (status == 200 && accepted)
        co_return bytes;

    QString message = QStringLiteral("erro_") + QString::number(status);
    kjson::Object answer;
    // Parsed whatever the content type says. A 200 with {"message": "Sem arquivo"} where a PDF was
    // expected throws that message with status 200, so a status of 200 on the error does not mean
    // success. An HTML page keeps "erro_200".
    if (const auto json = kjson::parse(bytes); json && json->is_object()) {
        const QString serverMessage = kjson::trimmed(*json, "message");
        if (!serverMessage.isEmpty()) {
            message = serverMessage;
            // The answer goes with it, so its message reads as words for people however short.
            answer["message"] = kjson::jstr(serverMessage);
        }
    }
    throw KApiError(message, status, QStringLiteral("file_failed"), {}, std::move(answer));
}

// Name and value are encoded apart from the separators, so their own "&" and "=" cannot split the
// query: "q" with "a&b=c" appended to "x=1" gives "x=1&q=a%26b%3Dc".
void kAppendQueryItem(QByteArray &out, const QString &name, const QString &value)
{
    if (!out.isEmpty())
        out += '&';
    out += QUrl::toPercentEncoding(name);
    out += '=';
    out += QUrl::toPercentEncoding(value);
}

// Repeated names are kept, each as its own pair, and an empty list gives an empty text.
QByteArray kQueryText(const KQueryItems &items)
{
    QByteArray out;
    for (const auto &[name, value] : items)
        kAppendQueryItem(out, name, value);
    return out;
}
