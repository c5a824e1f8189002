#include "core/http_transport.h"

#include "core/host_rules.h"
#include "core/logging.h"

#include <QBuffer>
#include <QByteArrayList>
#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace http_transport {

/// Methods whose repetition changes nothing on the server: Qt may send them again by itself.
bool idempotent(const QByteArray &method)
{
    return method == "GET" || method == "HEAD" || method == "PUT" || method == "DELETE" ||
           method == "OPTIONS" || method == "TRACE";
}

/// The body of a request that must reach the server at most once. When a connection drops
/// before the answer (typically a kept-alive one the server closed meanwhile), Qt's HTTP layer
/// rewinds the body and sends the request again on a new connection. Once any of the body has
/// been read for sending, this device refuses that rewind, and the reply fails with
/// `ContentReSendError` instead: the request may have been carried out, so whether to send it
/// again is the caller's question. An empty body is never read: it goes out with the head, so
/// its rewind is always refused. A rewind before the first byte of a body is read is allowed:
/// nothing of the request can have reached the server.
class SendOnceBody final : public QIODevice {
public:
    SendOnceBody(std::shared_ptr<QIODevice> source, QObject *parent)
        : QIODevice(parent), m_source(std::move(source)), m_start(m_source->pos())
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    [[nodiscard]] bool isSequential() const override { return false; }
    [[nodiscard]] qint64 size() const override { return m_source->size() - m_start; }
    bool seek(qint64 to) override
    {
        if (to < m_reached || size() == 0 || !m_source->seek(m_start + to))
            return false;
        return QIODevice::seek(to);
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 got = m_source->read(data, maxSize);
        if (got > 0)
            m_reached = std::max(m_reached, pos() + got);
        return got;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    std::shared_ptr<QIODevice> m_source;
    qint64 m_start = 0;
    qint64 m_reached = 0; ///< the furthest position read: no rewind before it
};

} // namespace http_transport

namespace {

/// How much of a capped answer the network layer may hold before this side has taken it.
constexpr qint64 kCappedReadAhead = 1LL << 20;

} // namespace

QByteArray KHttpResponse::header(QByteArrayView name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

KHttpTransport::KHttpTransport(QObject *parent)
    : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_manager->setCookieJar(nullptr);
}

KHttpTransport::~KHttpTransport() = default;

void KHttpTransport::abortAll()
{
    const QList<QNetworkReply *> replies = m_manager->findChildren<QNetworkReply *>();
    for (const QPointer<QNetworkReply> reply : replies) {
        if (reply && reply->isRunning())
            reply->abort();
    }
}

void KHttpTransport::setDevHosts(const QString &spec)
{
    m_devSpec = spec;
    m_devMap.clear();
    m_refused.clear();
    const QStringList entries = spec.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &entry : entries) {
        const int eq = entry.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString host = entry.left(eq).trimmed().toLower();
        const QUrl target(entry.mid(eq + 1).trimmed());
        if (!target.isValid() || !KHostRules::isLoopbackHost(target.host()) ||
            (target.scheme() != QLatin1String("http") &&
             target.scheme() != QLatin1String("https"))) {
            qCWarning(lcHttp).noquote() << "[http] BRISEL_DEV_HOSTS: destino recusado para" << host
                                        << "(só 127.0.0.1, ::1 ou localhost)";
            m_refused.append(host);
            continue;
        }
        QUrl origin;
        origin.setScheme(target.scheme());
        origin.setHost(target.host());
        origin.setPort(target.port(KHostRules::defaultPort(target.scheme())));
        m_devMap.insert(host, origin);
    }
}

std::optional<QUrl> KHttpTransport::transportUrl(const QUrl &logical) const
{
    const QString host = logical.host().toLower();
    if (m_refused.contains(host))
        return std::nullopt;
    const auto it = m_devMap.constFind(host);
    if (it == m_devMap.constEnd())
        return logical;
    QUrl mapped = logical;
    mapped.setScheme(it->scheme());
    mapped.setHost(it->host());
    mapped.setPort(it->port());
    mapped.setUserInfo({});
    return mapped;
}

QNetworkReply *KHttpTransport::start(const KHttpRequest &request)
{
    const std::optional<QUrl> target = transportUrl(request.url);
    if (!target)
        return nullptr;
    QNetworkRequest req(*target);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::ManualRedirectPolicy);
    req.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    if (*target != request.url) {
        // A mapped host keeps its logical name on the wire, so servers see the real Host.
        QByteArray host = request.url.host().toUtf8();
        const int port = request.url.port(-1);
        if (port > 0 && port != KHostRules::defaultPort(request.url.scheme()))
            host += ':' + QByteArray::number(port);
        req.setRawHeader("Host", host);
    }
    for (const auto &[key, value] : request.headers)
        req.setRawHeader(key, value);
    const QByteArray method = request.method.toUpper();
    if (!http_transport::idempotent(method)) {
        // Sent at most once: a request Qt would send again fails instead (SendOnceBody).
        std::shared_ptr<QIODevice> source = request.bodyDevice;
        if (!source) {
            auto buffer = std::make_shared<QBuffer>();
            buffer->setData(request.body);
            buffer->open(QIODevice::ReadOnly);
            source = std::move(buffer);
        }
        auto *body = new http_transport::SendOnceBody(std::move(source), nullptr);
        if (!req.hasRawHeader("Content-Length"))
            req.setHeader(QNetworkRequest::ContentLengthHeader, body->size());
        QNetworkReply *reply = m_manager->sendCustomRequest(req, method, body);
        body->setParent(reply);
        return reply;
    }
    if (request.bodyDevice) {
        if (!req.hasRawHeader("Content-Length"))
            req.setHeader(QNetworkRequest::ContentLengthHeader, request.bodyDevice->size());
        return m_manager->sendCustomRequest(req, method, request.bodyDevice.get());
    }
    if (method == "GET" && request.body.isEmpty())
        return m_manager->get(req);
    if (method == "HEAD")
        return m_manager->head(req);
    return m_manager->sendCustomRequest(req, method, request.body);
}

QCoro::Task<KHttpResponse> KHttpTransport::send(KHttpRequest request)
{
    KHttpResponse response;
    response.url = request.url;
    QPointer<QNetworkReply> reply = start(request);
    if (!reply) {
        response.failure = KHttpResponse::Failure::Refused;
        response.errorText = QStringLiteral("host refused by BRISEL_DEV_HOSTS");
        co_return response;
    }

    // The connect limit runs until the request has gone out; the receive limit from then on,
    // with the head and idle limits inside it when the request asks for them.
    std::optional<KHttpResponse::Failure> timedOut;
    QString timeoutText;
    QTimer connectTimer;
    QTimer receiveTimer;
    QTimer sendTimer;
    QTimer headTimer;
    QTimer idleTimer;
    // Aborting finishes the reply, which resumes this coroutine and ends its frame, timers
    // included: abort from the event loop, never from inside a timer's own signal.
    const auto abortLater = [&reply] {
        QMetaObject::invokeMethod(reply.data(), &QNetworkReply::abort, Qt::QueuedConnection);
    };
    const auto expire = [&](QTimer &timer, KHttpResponse::Failure failure, const char *text) {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, reply, [&, failure, text] {
            timedOut = failure;
            timeoutText = QString::fromLatin1(text);
            abortLater();
        });
    };
    expire(connectTimer, KHttpResponse::Failure::ConnectTimeout, "connect timeout");
    expire(receiveTimer, KHttpResponse::Failure::ReceiveTimeout, "receive timeout");
    expire(sendTimer, KHttpResponse::Failure::SendTimeout, "send timeout");
    expire(headTimer, KHttpResponse::Failure::ReceiveTimeout, "head timeout");
    expire(idleTimer, KHttpResponse::Failure::ReceiveTimeout, "idle timeout");
    QObject::connect(reply, &QNetworkReply::requestSent, &connectTimer, [&] {
        connectTimer.stop();
        sendTimer.stop();
        receiveTimer.start(request.receiveTimeout);
        if (request.headTimeout.count() > 0)
            headTimer.start(request.headTimeout);
    });
    // A body that is going out proves the connection: from its first bytes on, the send limit
    // (or, without one, the receive limit) counts each pause in the upload instead.
    QObject::connect(reply, &QNetworkReply::uploadProgress, &connectTimer,
                     [&](qint64 sent, qint64 total) {
                         if (sent <= 0)
                             return;
                         connectTimer.stop();
                         if (request.sendTimeout.count() > 0 && (total <= 0 || sent < total)) {
                             receiveTimer.stop();
                             sendTimer.start(request.sendTimeout);
                         } else {
                             sendTimer.stop();
                             receiveTimer.start(request.receiveTimeout);
                         }
                         if (request.uploadProgress)
                             request.uploadProgress(sent, total);
                     });
    bool tooLarge = false;
    const auto tooMuch = [&](qint64 bytes) {
        if (request.maxBodyBytes >= 0 && bytes > request.maxBodyBytes && !tooLarge) {
            tooLarge = true;
            abortLater();
        }
    };
    // A capped answer is taken into this frame as it arrives, the network layer holding at most
    // `kCappedReadAhead` of it: left to itself that layer reads the socket as fast as the peer
    // sends, so on a busy UI thread it would hold many times the cap before the abort is run.
    // Kept as the pieces that came, joined once at the end: one array grown by appending would
    // reallocate past the cap on its way up.
    QByteArrayList capped;
    qint64 cappedSize = 0;
    const bool takenAsItArrives = request.maxBodyBytes >= 0;
    if (takenAsItArrives) {
        reply->setReadBufferSize(kCappedReadAhead);
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
            if (tooLarge) {
                reply->skip(reply->bytesAvailable());
                return;
            }
            capped.append(reply->readAll());
            cappedSize += capped.constLast().size();
            tooMuch(cappedSize);
        });
    }
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        headTimer.stop();
        if (request.idleTimeout.count() > 0)
            idleTimer.start(request.idleTimeout);
        // A declared length over the cap fails before any of the body is read.
        bool known = false;
        const qint64 declared =
            reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known)
            tooMuch(declared);
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 received, qint64) {
        // Past the cap, what still arrives before the abort is dropped as it comes (the network
        // layer may have much of it on its way): the answer is never held past its cap.
        if (tooLarge) {
            reply->skip(reply->bytesAvailable());
            return;
        }
        if (idleTimer.isActive())
            idleTimer.start(request.idleTimeout);
        tooMuch(received);
    });
    connectTimer.start(request.connectTimeout);

    co_await reply.get();
    connectTimer.stop();
    receiveTimer.stop();
    sendTimer.stop();
    headTimer.stop();
    idleTimer.stop();

    if (!reply) {
        response.failure = KHttpResponse::Failure::Network;
        response.errorText = QStringLiteral("reply destroyed");
        co_return response;
    }
    // The handlers above refer to this frame, which ends before the reply is deleted.
    reply->disconnect();
    reply->deleteLater();

    if (timedOut) {
        response.failure = *timedOut;
        response.errorText = timeoutText;
        co_return response;
    }
    if (tooLarge) {
        response.failure = KHttpResponse::Failure::TooLarge;
        response.errorText = QStringLiteral("answer too large");
        co_return response;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || status.toInt() <= 0) {
        response.failure = KHttpResponse::Failure::Network;
        response.errorText = reply->errorString();
        co_return response;
    }
    response.status = status.toInt();
    for (const auto &pair : reply->rawHeaderPairs())
        response.headers.append({pair.first, pair.second});
    if (takenAsItArrives) {
        capped.append(reply->readAll());
        response.body = capped.join();
        capped.clear();
    } else {
        response.body = reply->readAll();
    }
    if (request.maxBodyBytes >= 0 && response.body.size() > request.maxBodyBytes) {
        response.failure = KHttpResponse::Failure::TooLarge;
        response.errorText = QStringLiteral("answer too large");
        response.body.clear();
    }
    co_return response;
}
