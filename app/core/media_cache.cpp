#include "core/media_cache.h"

#include "core/config.h"
#include "core/error_hook.h"
#include "core/file_cache.h"
#include "core/host_rules.h"
#include "core/http_transport.h"
#include "core/media.h"
#include "core/support_paths.h"
#include "core/workspace.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPointer>
#include <QSet>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>

#include <algorithm>
#include <memory>

Q_LOGGING_CATEGORY(lcMedia, "brisel.media")

namespace {

constexpr qint64 kStaleMs = 24LL * 60 * 60 * 1000;
constexpr int kMaxRedirects = 5;
/// A refreshed download is only checked to be a picture; a small decode is enough for that.
constexpr int kRefreshCheckWidth = 64;
constexpr qsizetype kMemoryBytes = 96LL * 1024 * 1024;

/// One load in progress; later askers of the same picture wait for it. Shared by the load and
/// its waiters and deleted (later) only when the last of them lets go, so a waiter's queued
/// wake-up is never dropped with its object.
class PendingLoad final : public QObject {
    Q_OBJECT
public:
    bool finished = false;
    QImage image;
    QString error;
Q_SIGNALS:
    void done();
};

/// Decoded pictures of the run, the least recently used dropped first past the byte budget.
class MemoryCache {
public:
    /// The picture, or a null image.
    QImage find(const QString &key)
    {
        auto it = m_entries.find(key);
        if (it == m_entries.end())
            return {};
        it->used = ++m_clock;
        return it->image;
    }
    void insert(const QString &key, const QImage &image)
    {
        remove(key);
        m_entries.insert(key, {image, ++m_clock});
        m_bytes += image.sizeInBytes();
        while (m_bytes > kMemoryBytes && m_entries.size() > 1) {
            auto oldest = m_entries.begin();
            for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
                if (it->used < oldest->used)
                    oldest = it;
            }
            m_bytes -= oldest->image.sizeInBytes();
            m_entries.erase(oldest);
        }
    }
    void remove(const QString &key)
    {
        auto it = m_entries.find(key);
        if (it != m_entries.end()) {
            m_bytes -= it->image.sizeInBytes();
            m_entries.erase(it);
        }
    }
    void clear()
    {
        m_entries.clear();
        m_bytes = 0;
    }

private:
    struct Entry {
        QImage image;
        quint64 used = 0;
    };
    QHash<QString, Entry> m_entries;
    qsizetype m_bytes = 0;
    quint64 m_clock = 0;
};

struct Run {
    bool dirResolved = false;
    /// The disk cache; its generation advances when the cache is cleared (sign-out), and
    /// nothing a load started before that may reach the disk or the memory cache.
    KFileCache files{KCachedImage::kPruneHigh, KCachedImage::kPruneLow};
    KImageLimits limits;
    MemoryCache memory;
    QHash<QString, std::shared_ptr<PendingLoad>> inFlight;
    QSet<QString> refreshing;
};

Run &run()
{
    static Run r;
    return r;
}

QString memoryKey(const QString &url, int width)
{
    return QString::number(width) + QLatin1Char('|') + url;
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

struct Fetched {
    int status = 0;
    QByteArray location;
    QByteArray body;
};

/// One GET within the run's limits (connect, head, idle, whole answer, body size).
QCoro::Task<Fetched> fetchOnce(KHttpRequest request)
{
    const KImageLimits &limits = run().limits;
    request.connectTimeout = limits.connect;
    request.headTimeout = limits.head;
    request.idleTimeout = limits.idle;
    request.receiveTimeout = limits.total;
    request.maxBodyBytes = limits.maxBytes;
    KHttpResponse response = co_await KHttpTransport::instance().send(request);
    switch (response.failure) {
    case KHttpResponse::Failure::None:
        break;
    case KHttpResponse::Failure::ConnectTimeout:
    case KHttpResponse::Failure::SendTimeout:
    case KHttpResponse::Failure::ReceiveTimeout:
        throw KImageError("timeout");
    case KHttpResponse::Failure::TooLarge:
        throw KImageError("too large");
    case KHttpResponse::Failure::Refused:
        throw KImageError("refused");
    case KHttpResponse::Failure::Network:
        throw KImageError("network");
    }
    Fetched fetched;
    fetched.status = response.status;
    fetched.location = response.header("Location");
    fetched.body = std::move(response.body);
    co_return fetched;
}

/// The request of one hop: the caller's headers (the bearer among them) only for the
/// workspace's own origin.
KHttpRequest hopRequest(const QUrl &url, const KMediaHeaders &headers, const QUrl &origin)
{
    KHttpRequest request;
    request.url = url;
    if (KHostRules::sameOrigin(url, origin)) {
        for (const auto &header : headers)
            request.headers.append({header.first.toUtf8(), header.second.toUtf8()});
    }
    return request;
}

bool isWebUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") || scheme == QLatin1String("http");
}

/// Downloads a picture. A credentialed request follows redirects only within the workspace's
/// origin, so the bearer never travels to a host named by a redirect.
QCoro::Task<QByteArray> download(QString url, KMediaHeaders headers)
{
    // A load that resumes after the composition root is gone (the program is ending) has no
    // workspace or transport left to ask: it fails like any other load.
    if (!KWorkspaceStore::hasInstance() || !KHttpTransport::hasInstance())
        throw KImageError("no workspace");
    const QUrl origin(KConfig::baseUrl());
    QUrl current(url);
    const bool credentialed = !headers.isEmpty() && KHostRules::sameOrigin(current, origin);
    // A foreign address that redirects to the workspace still gets no credentials.
    const KMediaHeaders sent = credentialed ? headers : KMediaHeaders();
    QByteArray body;
    bool done = false;
    for (int hop = 0; hop <= kMaxRedirects && !done; ++hop) {
        if (!isWebUrl(current))
            throw KImageError("unsupported address");
        KHttpRequest request = hopRequest(current, sent, origin);
        Fetched fetched = co_await fetchOnce(request);
        if (isRedirect(fetched.status) && !fetched.location.isEmpty()) {
            const QUrl next = current.resolved(QUrl::fromEncoded(fetched.location));
            if (credentialed && !KHostRules::sameOrigin(next, origin))
                throw KImageError("redirect off the workspace");
            current = next;
            continue;
        }
        if (fetched.status != 200)
            throw KImageError("HTTP " + std::to_string(fetched.status));
        if (fetched.body.isEmpty())
            throw KImageError("empty");
        body = fetched.body;
        done = true;
    }
    if (!done)
        throw KImageError("too many redirects");
    co_return body;
}

QCoro::Task<QImage> decodeAsync(QByteArray bytes, int width)
{
    QFuture<QImage> decoding = QtConcurrent::run(&KCachedImage::decode, bytes, width);
    QImage image = co_await decoding;
    co_return image;
}

struct CachedFile {
    bool read = false; ///< the file gave a picture
    bool stale = false;
    QImage image;
};

/// Reads and decodes a cache file (worker thread). A file that is no picture never heals by
/// itself, so it is deleted and the picture is fetched again.
CachedFile readCached(const QString &path, int width)
{
    CachedFile result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return result;
    const QDateTime modified = QFileInfo(file).lastModified();
    result.stale = modified.msecsTo(QDateTime::currentDateTime()) > kStaleMs;
    result.image = KCachedImage::decode(bytes, width);
    result.read = !result.image.isNull();
    if (!result.read) {
        file.close();
        QFile::remove(path);
    }
    return result;
}

/// Thrown at a load that outlived a clearing of the cache.
KImageError cleared()
{
    return KImageError("cache cleared");
}

/// Fetches a picture, decodes it and, once it proved to be one, stores the bytes, unless the
/// cache was cleared since `generation`.
QCoro::Task<QImage> fetchAndStore(QString url, KMediaHeaders headers, int width, QString name,
                                  quint64 generation)
{
    QByteArray bytes = co_await download(url, headers);
    QImage image = co_await decodeAsync(bytes, width);
    if (image.isNull())
        throw KImageError("not an image");
    if (generation != run().files.generation())
        throw cleared();
    if (!name.isEmpty())
        run().files.write(name, bytes, generation);
    co_return image;
}

QCoro::Task<void> refresh(QString key, QString url, KMediaHeaders headers, QString name,
                          quint64 generation)
{
    try {
        QImage check = co_await fetchAndStore(url, headers, kRefreshCheckWidth, name, generation);
        Q_UNUSED(check);
    } catch (const std::exception &e) {
        qCDebug(lcMedia, "[media] atualização em segundo plano falhou: %s", e.what());
    } catch (...) {
        KErrorHook::report(QStringLiteral("media refresh"), std::current_exception());
    }
    if (generation == run().files.generation())
        run().refreshing.remove(key);
}

void refreshIfStale(const CachedFile &cached, const QString &url, const KMediaHeaders &headers,
                    const QString &name, quint64 generation)
{
    const QString key = KCachedImage::fileName(url);
    if (!cached.stale || run().refreshing.contains(key))
        return;
    run().refreshing.insert(key);
    refresh(key, url, headers, name, generation);
}

/// Disk, then network.
QCoro::Task<QImage> loadUncached(QString url, KMediaHeaders headers, int width, quint64 generation)
{
    const bool onDisk = !KCachedImage::cacheDirectory().isEmpty();
    const QString name = onDisk ? KCachedImage::fileName(url) : QString();
    CachedFile cached;
    if (onDisk) {
        QFuture<CachedFile> reading =
            QtConcurrent::run(&readCached, run().files.pathOf(name), width);
        cached = co_await reading;
    }
    QImage image = cached.image;
    if (cached.read)
        refreshIfStale(cached, url, headers, name, generation);
    else
        image = co_await fetchAndStore(url, headers, width, name, generation);
    co_return image;
}

/// Waits for the load that another view of the same picture started.
QCoro::Task<QImage> joinLoad(std::shared_ptr<PendingLoad> pending)
{
    if (!pending->finished)
        co_await qCoro(pending.get(), &PendingLoad::done);
    if (!pending->error.isEmpty())
        throw KImageError(pending->error.toStdString());
    QImage image = pending->image;
    co_return image;
}

QCoro::Task<QImage> transparentImage()
{
    co_return KCachedImage::decode(KMedia::transparentPng(), 0);
}

/// Loads a picture for everyone who asks for it meanwhile, and keeps it in memory.
QCoro::Task<QImage> leadLoad(QString url, KMediaHeaders headers, int width, QString mkey)
{
    const std::shared_ptr<PendingLoad> pending(new PendingLoad,
                                               [](PendingLoad *load) { load->deleteLater(); });
    run().inFlight.insert(mkey, pending);
    const quint64 generation = run().files.generation();
    QImage image;
    QString error;
    try {
        image = co_await loadUncached(url, headers, width, generation);
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    // A picture of the user who signed out meanwhile is neither kept nor shown.
    if (generation != run().files.generation())
        error = QString::fromUtf8(cleared().what());
    if (error.isEmpty() && image.isNull())
        error = QStringLiteral("not an image");
    if (run().inFlight.value(mkey) == pending)
        run().inFlight.remove(mkey);
    if (error.isEmpty())
        run().memory.insert(mkey, image);
    pending->finished = true;
    pending->image = image;
    pending->error = error;
    Q_EMIT pending->done();
    if (!error.isEmpty())
        throw KImageError(error.toStdString());
    co_return image;
}

QCoro::Task<QImage> loadShared(QString url, KMediaHeaders headers, int width)
{
    const QString mkey = memoryKey(url, width);
    QImage image = run().memory.find(mkey);
    if (image.isNull()) {
        const std::shared_ptr<PendingLoad> pending = run().inFlight.value(mkey);
        if (pending)
            image = co_await joinLoad(pending);
        else
            image = co_await leadLoad(url, headers, width, mkey);
    }
    co_return image;
}

QCoro::Task<void> prunePass()
{
    const KFileCache::Trimmed result = co_await run().files.trim();
    if (result.deleted > 0) {
        qCInfo(lcMedia, "[media] cache reduzido de %lld para %lld bytes (%d arquivos)",
               result.before, result.after, result.deleted);
    }
}

} // namespace

KCachedImage::KCachedImage(QString url, KMediaHeaders headers, int decodeWidth)
    : m_url(std::move(url)), m_headers(std::move(headers)), m_decodeWidth(std::max(0, decodeWidth))
{
}

KCachedImage KCachedImage::transparent()
{
    return KCachedImage();
}

QString KCachedImage::toString() const
{
    return QStringLiteral("KCachedImage(\"%1\")").arg(m_url);
}

QString KCachedImage::fileName(const QString &url)
{
    QByteArray bytes(url.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < url.size(); ++i)
        bytes[i] = char(url.at(i).unicode() & 0xFF);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

QString KCachedImage::cacheDirectory()
{
    Run &r = run();
    if (r.dirResolved)
        return r.files.folder();
    r.dirResolved = true;
    const QString base = KSupportPaths::cache();
    if (base.isEmpty())
        return {};
    const QString dir = base + QStringLiteral("/kimg");
    if (!QDir().mkpath(dir))
        return {};
    QFile::setPermissions(dir,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    r.files.setFolder(dir);
    prunePass();
    return dir;
}

QCoro::Task<QImage> KCachedImage::load() const
{
    // A plain function over copies: the provider may be gone before the load ends.
    if (m_url.isEmpty())
        return transparentImage();
    return loadShared(m_url, m_headers, m_decodeWidth);
}

QImage KCachedImage::decode(const QByteArray &bytes, int maxWidth)
{
    // A small file may claim a huge canvas: past this many pixels (as the file viewer's
    // pictures) nothing is decoded at all.
    constexpr qint64 kMaxDecodePixels = 100'000'000;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxDecodePixels)
        return {};
    if (maxWidth > 0 && size.isValid() && size.width() > maxWidth) {
        const int height = std::max(1, int(qint64(size.height()) * maxWidth / size.width()));
        reader.setScaledSize(QSize(maxWidth, height));
    }
    return reader.read();
}

QCoro::Task<void> KCachedImage::clearDisk()
{
    try {
        // Loads still running belong to the user who is leaving: later askers start afresh,
        // and the running ones find the generation changed before they write or keep anything.
        Run &r = run();
        r.memory.clear();
        r.inFlight.clear();
        r.refreshing.clear();
        (void)cacheDirectory();
        const int remaining = co_await r.files.clear();
        if (remaining > 0)
            qCWarning(lcMedia, "[media] %d arquivos do cache não puderam ser apagados", remaining);
    } catch (...) {
        KErrorHook::report(QStringLiteral("media clearDisk"), std::current_exception());
    }
}

QCoro::Task<void> KCachedImage::settle()
{
    co_await run().files.flush();
}

void KCachedImage::setLimits(const KImageLimits &limits)
{
    run().limits = limits;
}

KImageLimits KCachedImage::limits()
{
    return run().limits;
}

void KCachedImage::resetRun()
{
    Run &r = run();
    r.files.waitForWrites();
    r.dirResolved = false;
    r.files.setFolder({});
    r.memory.clear();
    r.inFlight.clear();
    r.refreshing.clear();
}

#include "media_cache.moc"
