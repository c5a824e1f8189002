/*
 * Turns calls to the mail service into transport requests, and the answers into JSON objects, raw
 * bytes, a file on disk or a thrown ApiError. JSON and form calls hand a builder to one shared
 * sender, which can build the request a second time after signing in again; raw and download calls
 * build theirs once and judge the answer themselves. The bearer token comes from the shared
 * application state whenever a request is built, and a 401 is reported back to that state except
 * where the sender recovers or reads it as a sign-in answer. Failures on this side or on the way
 * carry status 0, refusals by the server their HTTP status.
 */
#include "kits/mail/api.h"

#include "brisel_build_config.h"
#include "core/api.h"
#include "kits/mail/app_state.h"
#include "kits/mail/mail.h"

#include "core/api_error.h"
#include "core/timers.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QPointer>
#include <QTemporaryFile>
#include <QUrl>

#include <QCoro/QCoroSignal>

#include <filesystem>
#include <system_error>

Q_LOGGING_CATEGORY(lcVelmailNet, "brisel.velmail.net")

namespace velmail {

namespace api_detail {

QByteArray encode(const kjson::Object &query)
{
    QByteArray out;
    for (const auto &entry : query)
        KApi::appendQueryValue(out, QByteArray(entry.key().data(), qsizetype(entry.key().size())),
                               entry.value());
    return out;
}

/// The transport's kind of failure as the kit names it.
QString failureKind(KHttpResponse::Failure failure)
{
    switch (failure) {
    case KHttpResponse::Failure::ConnectTimeout:
        return QStringLiteral("connectionTimeout");
    case KHttpResponse::Failure::SendTimeout:
        return QStringLiteral("sendTimeout");
    case KHttpResponse::Failure::ReceiveTimeout:
        return QStringLiteral("receiveTimeout");
    case KHttpResponse::Failure::Network:
    case KHttpResponse::Failure::Refused:
        return QStringLiteral("connectionError");
    // Takes in a kind added to the enum later as well; because of this branch the compiler does
    // not warn about a missing case.
    default:
        return QStringLiteral("unknown");
    }
}

// Header names match in any case and repeated headers keep their order: two "server" lines "a" and
// "b" give "a,b". A missing header gives an empty result, which send() reads as "not there".
QByteArray joined(const KHttpResponse &response, QByteArrayView name)
{
    QByteArrayList values;
    for (const auto &[key, value] : response.headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            values.append(value);
    }
    return values.join(',');
}

// An answer with only an "error" shows that code as its text too, so a caller cannot take a
// non-empty message for a sentence meant for people.
QString messageOf(const kjson::Object &map)
{
    QString message = kjson::str(map, "message");
    if (message.isEmpty())
        message = kjson::str(map, "error");
    return message;
}

// Fills the error's data slot where there is no server object to put there, so the reference
// travels the same way as a decoded answer.
kjson::Object refData(const QString &ref)
{
    kjson::Object data;
    data["_ref"] = kjson::jstr(ref);
    return data;
}

/// Whether a URL is on the mail service's https origin (scheme, host and port).
bool onMailOrigin(const QUrl &url)
{
    const QUrl base(Api::baseUrl());
    // The default of 443 makes a URL without a port equal to one that spells out 443; one on 8443
    // fails.
    return url.scheme() == u"https" && url.host().compare(base.host(), Qt::CaseInsensitive) == 0 &&
           url.port(443) == base.port(443);
}

} // namespace api_detail

QString Api::baseUrl()
{
    return QStringLiteral("https://") + QString::fromLatin1(brisel::build::kMailHost);
}

// `path` goes in without a leading slash: "accounts" ends up as "/api/mobile/v1/accounts".
// Parameters belong in the query object, since setting a query in request() replaces one written
// into the path.
QString Api::url(const QString &path)
{
    return baseUrl() + QStringLiteral("/api/mobile/v1/") + path;
}

KHttpHeaders Api::headers(bool auth) const
{
    KHttpHeaders out;
    using Header = std::pair<QByteArray, QByteArray>;
    out.append(Header("Accept", "application/json"));
    // Embedded in a host, the kit sends a fixed agent; on its own it names version and build, so
    // "2.1" and "7" give "VelMailApp/2.1+7 (macos)".
    if (m_state.host())
        out.append(Header("User-Agent", "VelMailKit/BRISEL (macos; embedded)"));
    else
        out.append(Header("User-Agent", "VelMailApp/" + m_state.version().toUtf8() + '+' +
                                            m_state.build().toUtf8() + " (macos)"));
    // Without a token the header is left out altogether. send() looks for it later, so a 401 to
    // such a request never starts a new sign-in.
    if (auth && m_state.token() && !m_state.token()->isEmpty())
        out.append(Header("Authorization", "Bearer " + m_state.token()->toUtf8()));
    return out;
}

// Only nulls and empty strings are dropped; false, 0 and empty lists stay. A query of q "", page 0
// and box null becomes page 0 alone. Bodies given to post() do not pass through here and keep
// their nulls.
std::optional<kjson::Object> Api::clean(std::optional<kjson::Object> query)
{
    if (!query)
        return std::nullopt;
    kjson::Object out;
    for (const auto &entry : *query) {
        const kjson::Value &value = entry.value();
        if (value.is_null() || (value.is_string() && value.as_string().empty()))
            continue;
        out[entry.key()] = value;
    }
    return out;
}

KHttpRequest Api::request(const QByteArray &method, const QString &path, bool auth,
                          const std::optional<kjson::Object> &query,
                          std::optional<std::chrono::milliseconds> timeout) const
{
    KHttpRequest request;
    request.method = method;
    QUrl target(url(path));
    // A query that cleans down to nothing counts as none. StrictMode takes the text as already
    // encoded and repairs nothing, so a character not allowed there would make the whole URL
    // invalid.
    if (const std::optional<kjson::Object> cleaned = clean(query); cleaned && !cleaned->empty())
        target.setQuery(QString::fromLatin1(api_detail::encode(*cleaned)), QUrl::StrictMode);
    request.url = target;
    request.headers = headers(auth);
    // The kit's bearer belongs to the mail service's own origin and nowhere else.
    if (!api_detail::onMailOrigin(request.url)) {
        // Compared byte for byte, so the name must stay spelled as headers() writes it; send()
        // searches for the same spelling.
        request.headers.removeIf(
            [](const auto &header) { return header.first == "Authorization"; });
    }
    request.connectTimeout = kConnectTimeout;
    request.sendTimeout = kSendTimeout;
    // A caller's timeout replaces the receive limit only; the connect and send limits stay fixed.
    request.receiveTimeout = timeout.value_or(kReceiveTimeout);
    return request;
}

QCoro::Task<kjson::Object> Api::get(QString path, bool auth, std::optional<kjson::Object> query,
                                    std::optional<std::chrono::milliseconds> timeout)
{
    // The arguments are captured by value because send() may call the builder again long after
    // this call began. `this` is a plain pointer, so the Api must outlive the task.
    Build build = [this, path, auth, query, timeout] {
        return request("GET", path, auth, query, timeout);
    };
    QCoro::Task<kjson::Object> sending = send(std::move(build));
    kjson::Object answer = co_await std::move(sending);
    co_return answer;
}

QCoro::Task<kjson::Object> Api::post(QString path, bool auth, std::optional<kjson::Object> json,
                                     std::optional<std::chrono::milliseconds> timeout)
{
    // Serialized once, outside the builder, so a repeated request carries the same bytes. A call
    // without JSON still sends an empty object, in keeping with the content type.
    const QByteArray body = json ? kjson::serialize(*json) : QByteArray("{}");
    Build build = [this, path, auth, timeout, body] {
        KHttpRequest out = request("POST", path, auth, std::nullopt, timeout);
        out.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", "application/json"));
        out.body = body;
        return out;
    };
    QCoro::Task<kjson::Object> sending = send(std::move(build));
    kjson::Object answer = co_await std::move(sending);
    co_return answer;
}

// Does not go through send(): a 401 ends the call without another sign-in, and a successful body
// is returned undecoded.
QCoro::Task<QByteArray> Api::bytes(QString path, std::optional<kjson::Object> query)
{
    const KHttpRequest req = request("GET", path, true, query, std::nullopt);
    QCoro::Task<KHttpResponse> sending = KHttpTransport::instance().send(req);
    const KHttpResponse response = co_await std::move(sending);
    if (!response.ok())
        throw ApiError(0, QStringLiteral("network"), response.errorText);
    if (response.status == 401) {
        m_state.onUnauthorized();
        throw ApiError(401, QStringLiteral("unauthorized"));
    }
    if (response.status < 400)
        co_return response.body;
    // Both stay empty when the error body is no JSON object; the error then has only its "http_"
    // code, such as "http_500".
    QString message;
    kjson::Object answer;
    if (const std::optional<kjson::Value> decoded =
            kjson::parse(QString::fromUtf8(response.body).toUtf8())) {
        if (const kjson::Object *map = kjson::obj(&*decoded)) {
            message = api_detail::messageOf(*map);
            answer = *map;
        }
    }
    // The answer goes with the error: its own "message" tells words for people from a code.
    throw ApiError(response.status, QStringLiteral("http_") + QString::number(response.status),
                   message, std::move(answer));
}

QCoro::Task<kjson::Object> Api::postForm(QString path, KMultipartForm form,
                                         std::optional<std::chrono::milliseconds> timeout)
{
    // The form is opened inside the builder so that each attempt reads a fresh device from its
    // start; one already read by the first attempt would have nothing left to send.
    Build build = [this, path, timeout, form] {
        KHttpRequest out = request("POST", path, true, std::nullopt, timeout);
        KMultipartBody body;
        // The builder runs inside send(), so a file that cannot be opened reaches the awaiting
        // caller as an ApiError, on a repeat too.
        try {
            body = kOpenMultipartBody(form, "velmail-");
        } catch (const std::exception &error) {
            throw ApiError(0, QStringLiteral("upload_failed"), QString::fromUtf8(error.what()));
        }
        out.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", body.contentType));
        out.bodyDevice = std::shared_ptr<QIODevice>(std::move(body.device));
        out.uploadProgress = form.progress();
        return out;
    };
    QCoro::Task<kjson::Object> sending = send(std::move(build));
    kjson::Object answer = co_await std::move(sending);
    co_return answer;
}

// The readyRead handler writes pieces to the temporary file while this coroutine waits for the
// end; then status, length and disk are checked, in that order, before the rename. Each throw on
// the way leaves the target as it was and lets the temporary file delete itself.
QCoro::Task<void> Api::download(QString path, std::optional<kjson::Object> query, QString filePath,
                                std::function<void(qint64 received, qint64 total)> onProgress)
{
    const KHttpRequest req = request("GET", path, true, query, std::nullopt);
    QPointer<QNetworkReply> reply = KHttpTransport::instance().start(req);
    if (!reply)
        throw ApiError(0, QStringLiteral("network"), QStringLiteral("refused"));
    // The network thread reads ahead at most this much of the body: without a bound it takes
    // the whole body into memory when the disk or this thread is slower than the connection,
    // and hands it over in pieces so large that writing one stalls the event loop.
    reply->setReadBufferSize(kDownloadBuffer);
    // Written under a temporary name beside the target and renamed over it once whole, so the
    // target is never a half file. Not flushed to disk before: the targets are working copies
    // in the run's private folder, and a flush of a large body would hold this thread for
    // seconds.
    const QFileInfo target(filePath);
    // In the target's own folder, so the rename stays within one file system; across two it would
    // fail. Qt replaces the X's with a unique part.
    QTemporaryFile file(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                        QStringLiteral(".XXXXXX"));
    // A file that cannot be opened does not stop the request: the flag is looked at only after the
    // server's answer, so a 401 or 404 is still reported as such.
    bool writable =
        file.open() && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // No answer within the connect limit, or a silence of the receive limit, ends it.
    std::unique_ptr<KTimer> watch(KTimers::make(nullptr));
    watch->setSingleShot(true);
    bool timedOut = false;
    qint64 received = 0;
    QByteArray errorBody;
    // Aborting makes the reply finish, which wakes the waiting coroutine. The flag is set first so
    // that the error says "receiveTimeout" and not the text of an aborted request.
    QObject::connect(watch.get(), &KTimer::timeout, reply, [&timedOut, reply] {
        timedOut = true;
        if (reply)
            reply->abort();
    });
    watch->start(kConnectTimeout);
    QObject::connect(reply, &QIODevice::readyRead, reply, [&, reply] {
        watch->start(kReceiveTimeout);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray chunk = reply->readAll();
        if (status != 200) {
            // Only a 200 is the file. Any other body is read as it comes (the bounded read
            // buffer would hold the answer back otherwise), its start kept for the message.
            errorBody += chunk.left(std::max<qsizetype>(0, kErrorBodyLimit - errorBody.size()));
            return;
        }
        // Counts what arrived, not what was written, so a full disk is not mistaken for a body cut
        // off on the way.
        received += chunk.size();
        if (writable && file.write(chunk) != chunk.size())
            writable = false;
        // Told per piece written (the network layer's own progress signal is throttled and
        // may stay silent while a fast body arrives); the total is the announced length.
        if (onProgress && !chunk.isEmpty()) {
            bool known = false;
            const qint64 total =
                reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
            onProgress(received, known ? total : -1);
        }
    });
    // A reply that has already finished does not emit the signal again, and waiting for it would
    // never end.
    if (!reply->isFinished())
        co_await qCoro(reply.data(), &QNetworkReply::finished);
    watch->stop();
    if (!reply)
        throw ApiError(0, QStringLiteral("network"));
    // Deletion waits for the event loop, and nothing below suspends, so the reply can still be
    // read to the end of this function. A co_await added further down would break that.
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Qt sets an error for HTTP statuses from 400 up as well; leaving them out here lets a 404
    // reach the branch that reads the server's message. Status 0 means no HTTP answer came.
    if (status == 0 || timedOut || (reply->error() != QNetworkReply::NoError && status < 400))
        throw ApiError(0, QStringLiteral("network"),
                       timedOut ? QStringLiteral("receiveTimeout") : reply->errorString());
    if (status == 401) {
        m_state.onUnauthorized();
        throw ApiError(401, QStringLiteral("unauthorized"));
    }
    if (status >= 400) {
        QString message;
        kjson::Object answer;
        // Picks up bytes the handler has not read. A body longer than the limit is cut and may no
        // longer parse; the error then goes out without a message.
        errorBody +=
            reply->readAll().left(std::max<qsizetype>(0, kErrorBodyLimit - errorBody.size()));
        if (const std::optional<kjson::Value> decoded = kjson::parse(errorBody)) {
            if (const kjson::Object *map = kjson::obj(&*decoded)) {
                message = api_detail::messageOf(*map);
                answer = *map;
            }
        }
        throw ApiError(status, QStringLiteral("http_") + QString::number(status), message,
                       std::move(answer));
    }
    // A redirect or any other answer that is not a 200 with a body is no file.
    if (status != 200)
        throw ApiError(status, QStringLiteral("http_") + QString::number(status));
    // The tail may still be in the reply's buffer; without this read the file could lack its end.
    const QByteArray rest = reply->readAll();
    received += rest.size();
    if (writable && file.write(rest) != rest.size())
        writable = false;
    // A body shorter than its announced length was cut off on the way, even where the network
    // layer took the connection's end for an ordinary close. (A coded body is announced by its
    // coded length, which the decoded bytes do not match.)
    bool announced = false;
    const qint64 length =
        reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&announced);
    const QByteArray coding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (announced && (coding.isEmpty() || coding == "identity") && received != length)
        throw ApiError(0, QStringLiteral("network"), QStringLiteral("cut off"));
    // An announced length of 0 passes the check above, so an empty body is caught here and never
    // replaces the target.
    if (received == 0)
        throw ApiError(status, QStringLiteral("bad_response"));
    // Hands Qt's own buffer to the system, without which the renamed file could be short; it does
    // not wait for the disk.
    if (!writable || !file.flush())
        throw ApiError(0, QStringLiteral("write_failed"), file.errorString());
    std::error_code renamed;
    // Replaces an existing target, which QFile::rename refuses to do. With the error code it does
    // not throw for a failed rename, so that becomes an ApiError like the rest.
    std::filesystem::rename(std::filesystem::path(file.fileName().toStdU16String()),
                            std::filesystem::path(filePath.toStdU16String()), renamed);
    if (renamed)
        throw ApiError(0, QStringLiteral("write_failed"),
                       QString::fromStdString(renamed.message()));
    // The content now lives under the target's name, so the temporary object must no longer remove
    // anything.
    file.setAutoRemove(false);
}

// Runs one attempt and at most one repeat. It takes a builder, not a finished request, because the
// repeat must carry the token the new sign-in brought, and headers() reads it at build time.
QCoro::Task<kjson::Object> Api::send(Build build, bool retried)
{
    const KHttpRequest req = build();
    const QString method = QString::fromLatin1(req.method);
    // Log lines name the path only: queries may carry addresses and search words.
    const QString path = req.url.path();
    QCoro::Task<KHttpResponse> sending = KHttpTransport::instance().send(req);
    const KHttpResponse response = co_await std::move(sending);
    if (!response.ok()) {
        const QString ref = QStringLiteral("NET-") + api_detail::failureKind(response.failure);
        qCInfo(lcVelmailNet).noquote() << "VELMAIL-NET" << ref << method << path
                                       << response.errorText.section(QLatin1Char('\n'), 0, 0);
        throw ApiError(0, QStringLiteral("network"),
                       response.errorText.isEmpty() ? QStringLiteral("network")
                                                    : response.errorText,
                       api_detail::refData(ref));
    }
    const int status = response.status;

    kjson::Object map;
    if (!response.body.isEmpty()) {
        // Malformed UTF-8 is replaced before the JSON is read.
        const std::optional<kjson::Value> decoded =
            kjson::parse(QString::fromUtf8(response.body).toUtf8());
        if (!decoded) {
            const QByteArray ray = api_detail::joined(response, "cf-ray");
            const QByteArray mitigated = api_detail::joined(response, "cf-mitigated");
            qCInfo(lcVelmailNet).noquote()
                << "VELMAIL-NET non-json" << method << path
                << QStringLiteral("status=%1").arg(status)
                << "ct=" + QString::fromLatin1(api_detail::joined(response, "content-type"))
                << "server=" + QString::fromLatin1(api_detail::joined(response, "server"))
                << "cf-ray=" + QString::fromLatin1(ray)
                << "cf-mitigated=" + QString::fromLatin1(mitigated)
                << QStringLiteral("bytes=%1").arg(response.body.size());
            // A 401 goes on with an empty map even when its body is no JSON, so the sign-in
            // handling below still takes place.
            if (status != 401) {
                QString ref = QStringLiteral("HTTP ") + QString::number(status);
                if (!ray.isEmpty())
                    ref += QStringLiteral(" · cf-ray ") + QString::fromLatin1(ray);
                // Only answers that are not JSON get here; a 403 with a JSON body keeps the
                // server's own code further down.
                const bool blocked = !mitigated.isEmpty() || status == 403;
                throw ApiError(status,
                               blocked ? QStringLiteral("blocked") : QStringLiteral("bad_response"),
                               QString(), api_detail::refData(ref));
            }
        } else if (const kjson::Object *object = kjson::obj(&*decoded)) {
            map = *object;
        } else if (const kjson::Array *list = kjson::arr(&*decoded)) {
            // A bare array is wrapped so that callers get an object in every case. An empty body,
            // or a lone number or string, leaves the map empty.
            map["list"] = *list;
        }
    }

    if (status == 401) {
        const bool authorized = std::any_of(req.headers.begin(), req.headers.end(),
                                            [](auto &h) { return h.first == "Authorization"; });
        // Signs in again only when embedded, on the first attempt, with no sign-in under way and
        // for a request that carried a token. `retried` ends the recursion: a second 401 falls
        // through to the error below, as does a sign-in that fails.
        if (m_state.host() && !retried && !m_state.signInRunning() && authorized) {
            m_state.dropTokenInMemory();
            QCoro::Task<bool> signingIn = m_state.embedSignIn();
            const bool signedIn = co_await std::move(signingIn);
            if (signedIn) {
                QCoro::Task<kjson::Object> again = send(std::move(build), true);
                kjson::Object answer = co_await std::move(again);
                co_return answer;
            }
        }
        const QString code = kjson::str(map, "error");
        // These two codes answer a sign-in attempt and do not mean that a session has ended, so
        // the state is not told.
        if (code != u"login_failed" && code != u"not_linked")
            m_state.onUnauthorized();
        throw ApiError(401, code.isEmpty() ? QStringLiteral("unauthorized") : code,
                       api_detail::messageOf(map), map);
    }
    const kjson::Value *ok = kjson::at(map, "ok");
    // Only a boolean false refuses; a missing "ok" or a 0 does not. A 200 with "ok" false and
    // "error" "limit" is thrown as ApiError 200 with code "limit", so a status of 200 does not
    // rule out a failure.
    const bool refused = ok && ok->is_bool() && !ok->as_bool();
    if (status >= 200 && status <= 299 && !refused)
        co_return map;
    const kjson::Value *error = kjson::at(map, "error");
    // An error that is not plain text still gives a code, and without one the status does, as in
    // "http_404". Redirects end here too.
    const QString code = error && !error->is_null()
                             ? kjson::textOrJson(error)
                             : QStringLiteral("http_") + QString::number(status);
    throw ApiError(status, code, api_detail::messageOf(map), map);
}

} // namespace velmail
