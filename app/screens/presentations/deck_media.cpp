/*
 * Turns a deck's asset addresses into loadable ones, fetches their bytes and passes a single video
 * decoder between views. The origin check in onServer guards both the choice of an address and the
 * start of a download. A download is a coroutine: signal handlers fill its buffer and raise flags,
 * and it judges them once the reply has finished. Running replies are held in m_transfers so that
 * close can abort them; a closed fetcher refuses new downloads but still reads local files.
 */
#include "screens/presentations/deck_media.h"

#include "core/config.h"
#include "core/http_transport.h"
#include "core/timers.h"
#include "core/workspace.h"

#include <QFile>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QUrl>

#include <QCoro/QCoroNetworkReply>

#include <chrono>

using namespace std::chrono_literals;

namespace {

constexpr auto kConnectTimeout = 20s;
constexpr auto kReceiveTimeout = 40s;

} // namespace

namespace dxmedia {

std::optional<QUrl> onServer(const QString &address)
{
    if (!KWorkspaceStore::hasInstance())
        return std::nullopt; // no workspace, no server
    QString path = address;
    // The cut keeps the second slash: "/system/a.svg" becomes "/a.svg".
    if (path.startsWith(QLatin1String("/system/")))
        path = path.mid(7);
    const QUrl base(KConfig::baseUrl());
    const QUrl url = base.resolved(QUrl(path));
    if (url.scheme() != u"https" || url.host() != base.host() || url.port(443) != base.port(443) ||
        !url.userInfo().isEmpty())
        return std::nullopt;
    return url;
}

QString asset(const QString &address, const DxResolver &resolver)
{
    // A local copy wins and skips the origin check, so an asset with a copy resolves even without
    // a workspace.
    if (resolver) {
        if (const std::optional<QString> local = resolver(address))
            return QUrl::fromLocalFile(*local).toString();
    }
    if (const std::optional<QUrl> url = onServer(address))
        return url->toString();
    throw DxMediaError("Only server assets are allowed");
}

QString pathOf(const QString &loadable)
{
    const QUrl url(loadable);
    return (url.isLocalFile() ? url.toLocalFile() : url.path()).toLower();
}

} // namespace dxmedia

DxPresentationMedia::DxPresentationMedia(QObject *parent) : QObject(parent) {}

DxPresentationMedia::~DxPresentationMedia()
{
    close();
}

void DxPresentationMedia::close()
{
    m_closed = true;
    // The list is emptied before the loop because an abort finishes its reply, and a waiting bytes
    // call then edits m_transfers itself.
    const QList<QPointer<QNetworkReply>> transfers = std::exchange(m_transfers, {});
    for (const QPointer<QNetworkReply> &reply : transfers) {
        if (reply)
            reply->abort();
    }
}

bool DxPresentationMedia::isVideo(const QString &path)
{
    for (const char *ending : {".mp4", ".m4v", ".mov", ".webm", ".mkv", ".avi", ".ogv"})
        if (path.endsWith(QLatin1String(ending)))
            return true;
    return false;
}

QCoro::Task<QByteArray> DxPresentationMedia::bytes(QString address)
{
    const QUrl given(address);
    if (given.isLocalFile()) {
        QFile file(given.toLocalFile());
        const QByteArray body = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        if (body.isEmpty())
            throw DxMediaError("Empty cached asset");
        co_return body;
    }
    const std::optional<QUrl> url = dxmedia::onServer(address);
    if (!url)
        throw DxMediaError("Only local presentation assets are allowed");
    const QString path = url->path().toLower();
    const bool svg = path.endsWith(QLatin1String(".svg"));
    const bool video = isVideo(path);
    if (!svg && !video && !path.endsWith(QLatin1String(".glb")))
        throw DxMediaError("Unsupported presentation asset");
    if (m_closed)
        throw DxMediaError("presentation_media_closed");
    const qint64 limit = svg ? kSvgLimit : video ? kVideoLimit : kGlbLimit;
    const QByteArray accept = svg ? "image/svg+xml" : video ? "video/*" : "model/gltf-binary";
    KHttpRequest request;
    request.url = *url;
    request.headers = {{"Accept", accept}};
    request.connectTimeout = kConnectTimeout;
    request.receiveTimeout = kReceiveTimeout;
    QPointer<QNetworkReply> reply = KHttpTransport::instance().start(request);
    if (!reply)
        throw DxMediaError("Only local presentation assets are allowed");
    m_transfers.removeAll(QPointer<QNetworkReply>());
    m_transfers.append(reply);
    QByteArray body;
    bool tooLarge = false;
    bool timedOut = false;
    KTimer *timer = KTimers::make(reply.get());
    timer->setSingleShot(true);
    QObject::connect(timer, &KTimer::timeout, reply.get(), [&timedOut, reply] {
        timedOut = true;
        reply->abort();
    });
    // The first wait is 20 s; each arrival of headers or data restarts the timer at 40 s. It
    // bounds silence, not the length of the whole transfer.
    timer->start(kConnectTimeout);
    const auto take = [&body, &tooLarge, reply, limit, timer] {
        if (!reply || tooLarge)
            return;
        timer->start(kReceiveTimeout);
        // A missing length header reads as 0, and then the bytes received alone decide.
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        body += reply->readAll();
        if (body.size() > limit || announced > limit) {
            // presentation_asset_too_large
            tooLarge = true;
            reply->abort();
        }
    };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), take);
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), take);
    co_await qCoro(reply.get()).waitForFinished();
    if (!reply) {
        m_transfers.removeAll(QPointer<QNetworkReply>());
        throw DxMediaError("presentation_media_closed");
    }
    // Picks up whatever was still buffered when the reply finished.
    take();
    m_transfers.removeAll(reply);
    // The handlers refer to locals of this coroutine, so they are cut off before it returns. The
    // deferred delete keeps the reply readable for the checks below.
    reply->disconnect();
    reply->deleteLater();
    // The flags come before the status: a transfer aborted halfway may already carry status 200.
    if (tooLarge)
        throw DxMediaError("presentation_asset_too_large");
    if (timedOut)
        throw DxMediaError("presentation_asset_timeout");
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0)
        throw DxMediaError(reply->errorString().toStdString());
    if (status != 200)
        throw DxMediaError("Presentation asset HTTP " + std::to_string(status));
    if (body.isEmpty() || body.size() > limit)
        throw DxMediaError("Invalid presentation asset length");
    if (video) {
        // The decoder reads the container; it fails the view itself when it cannot.
    } else if (!svg) {
        if (body.size() < 12 || !body.startsWith("glTF"))
            throw DxMediaError("Invalid GLB");
    } else {
        static const QRegularExpression kTag(QStringLiteral("<svg(?:\\s|>)"));
        if (!kTag.match(QString::fromUtf8(body.left(4096))).hasMatch())
            throw DxMediaError("Invalid SVG");
    }
    co_return body;
}

void DxDecoderSlot::claim(const void *owner, std::function<void()> evict)
{
    if (owner == m_owner) {
        m_evict = std::move(evict);
        return;
    }
    // The new claim is in place before the old eviction runs. If A is evicted by B and calls
    // free(A), the owner is already B and the call changes nothing.
    std::function<void()> previous = std::exchange(m_evict, std::move(evict));
    m_owner = owner;
    if (previous)
        previous();
}

void DxDecoderSlot::free(const void *owner)
{
    if (owner != m_owner)
        return;
    m_owner = nullptr;
    m_evict = nullptr;
}
