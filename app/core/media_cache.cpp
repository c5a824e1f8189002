#include "core/media_cache.h"

#include "core/config.h"
#include "core/error_hook.h"
#include "core/host_rules.h"
#include "core/http_transport.h"
#include "core/media.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QPointer>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroSignal>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcMedia, "brisel.media")

namespace {

using namespace std::chrono_literals;

constexpr qint64 kStaleMs = 24LL * 60 * 60 * 1000;
constexpr int kMaxRedirects = 5;
constexpr auto kConnectTimeout = 15s;
constexpr auto kHeadTimeout = 30s;
/// A refreshed download is only checked to be a picture; a small decode is enough for that.
constexpr int kRefreshCheckWidth = 64;
constexpr qsizetype kMemoryBytes = 96LL * 1024 * 1024;

/// One load in progress; later askers of the same picture wait for it.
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
    QString dir; ///< empty: no disk cache this run
    MemoryCache memory;
    QHash<QString, QPointer<PendingLoad>> inFlight;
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

/// One GET: 15 s until the request is out, 30 s more until the answer's head, then the body
/// without a time limit.
struct Fetched {
    int status = 0;
    QByteArray location;
    QByteArray body;
};

QCoro::Task<Fetched> fetchOnce(KHttpRequest request)
{
    QPointer<QNetworkReply> reply = KHttpTransport::instance().start(request);
    if (!reply)
        throw KImageError("refused");
    bool timedOut = false;
    QTimer connectTimer;
    connectTimer.setSingleShot(true);
    QTimer headTimer;
    headTimer.setSingleShot(true);
    const auto abort = [&timedOut, &reply] {
        timedOut = true;
        reply->abort();
    };
    QObject::connect(&connectTimer, &QTimer::timeout, reply, abort);
    QObject::connect(&headTimer, &QTimer::timeout, reply, abort);
    QObject::connect(reply, &QNetworkReply::requestSent, &connectTimer,
                     [&connectTimer, &headTimer] {
                         connectTimer.stop();
                         headTimer.start(kHeadTimeout);
                     });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &headTimer,
                     [&connectTimer, &headTimer] {
                         connectTimer.stop();
                         headTimer.stop();
                     });
    connectTimer.start(kConnectTimeout);
    QNetworkReply *const awaited = reply.data();
    co_await awaited;
    connectTimer.stop();
    headTimer.stop();
    if (!reply)
        throw KImageError("network");
    reply->deleteLater();
    if (timedOut)
        throw KImageError("timeout");
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status <= 0)
        throw KImageError("network");
    Fetched fetched;
    fetched.status = status;
    fetched.location = reply->rawHeader("Location");
    fetched.body = reply->readAll();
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

/// Writes the file through a temporary name beside it and renames it over the final name, so
/// readers (and a concurrent refresh) only ever see whole files.
void writeFile(const QString &path, const QByteArray &bytes)
{
    const qint64 micros = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    // Two writers in the same microsecond (a refresh and a foreground load) must not share a
    // temporary file.
    static std::atomic<int> serial{0};
    QString tmp = path + QLatin1Char('.') + QString::number(micros);
    if (const int n = serial.fetch_add(1); n > 0)
        tmp += QLatin1Char('-') + QString::number(n);
    tmp += QStringLiteral(".tmp");
    QFile file(tmp);
    if (!file.open(QIODevice::WriteOnly))
        return;
    bool written = file.write(bytes) == bytes.size() && file.flush();
    if (written)
        written = ::fsync(file.handle()) == 0;
    file.close();
    if (!written ||
        ::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(path).constData()) != 0)
        QFile::remove(tmp);
}

void writeInBackground(const QString &path, const QByteArray &bytes)
{
    (void)QtConcurrent::run(&writeFile, path, bytes);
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

/// Fetches a picture, decodes it and, once it proved to be one, stores the bytes.
QCoro::Task<QImage> fetchAndStore(QString url, KMediaHeaders headers, int width, QString path)
{
    QByteArray bytes = co_await download(url, headers);
    QImage image = co_await decodeAsync(bytes, width);
    if (image.isNull())
        throw KImageError("not an image");
    if (!path.isEmpty())
        writeInBackground(path, bytes);
    co_return image;
}

QCoro::Task<void> refresh(QString key, QString url, KMediaHeaders headers, QString path)
{
    try {
        QImage check = co_await fetchAndStore(url, headers, kRefreshCheckWidth, path);
        Q_UNUSED(check);
    } catch (const std::exception &e) {
        qCDebug(lcMedia, "[media] atualização em segundo plano falhou: %s", e.what());
    } catch (...) {
        KErrorHook::report(QStringLiteral("media refresh"), std::current_exception());
    }
    run().refreshing.remove(key);
}

/// The cache file of a URL; empty without a disk cache.
QString cachePath(const QString &url)
{
    const QString dir = KCachedImage::cacheDirectory();
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/') + KCachedImage::fileName(url);
}

void refreshIfStale(const CachedFile &cached, const QString &url, const KMediaHeaders &headers,
                    const QString &path)
{
    const QString key = KCachedImage::fileName(url);
    if (!cached.stale || run().refreshing.contains(key))
        return;
    run().refreshing.insert(key);
    refresh(key, url, headers, path);
}

/// Disk, then network.
QCoro::Task<QImage> loadUncached(QString url, KMediaHeaders headers, int width)
{
    const QString path = cachePath(url);
    CachedFile cached;
    if (!path.isEmpty()) {
        QFuture<CachedFile> reading = QtConcurrent::run(&readCached, path, width);
        cached = co_await reading;
    }
    QImage image = cached.image;
    if (cached.read)
        refreshIfStale(cached, url, headers, path);
    else
        image = co_await fetchAndStore(url, headers, width, path);
    co_return image;
}

/// Waits for the load that another view of the same picture started.
QCoro::Task<QImage> joinLoad(QPointer<PendingLoad> pending)
{
    if (!pending->finished)
        co_await qCoro(pending.data(), &PendingLoad::done);
    if (!pending)
        throw KImageError("cancelled");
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
    auto *pending = new PendingLoad;
    run().inFlight.insert(mkey, pending);
    QImage image;
    QString error;
    try {
        image = co_await loadUncached(url, headers, width);
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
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
    pending->deleteLater();
    if (!error.isEmpty())
        throw KImageError(error.toStdString());
    co_return image;
}

QCoro::Task<QImage> loadShared(QString url, KMediaHeaders headers, int width)
{
    const QString mkey = memoryKey(url, width);
    QImage image = run().memory.find(mkey);
    if (image.isNull()) {
        QPointer<PendingLoad> pending = run().inFlight.value(mkey);
        if (pending)
            image = co_await joinLoad(pending);
        else
            image = co_await leadLoad(url, headers, width, mkey);
    }
    co_return image;
}

QCoro::Task<void> prunePass(QString dir)
{
    QFuture<KCachedImage::PruneResult> pruning = QtConcurrent::run(
        &KCachedImage::prune, dir, KCachedImage::kPruneHigh, KCachedImage::kPruneLow);
    const KCachedImage::PruneResult result = co_await pruning;
    if (result.deleted > 0) {
        qCInfo(lcMedia, "[media] cache reduzido de %lld para %lld bytes (%d arquivos)",
               result.before, result.after, result.deleted);
    }
}

/// Deletes every file directly in `dir`; answers how many could not be deleted.
int removeFiles(const QString &dir)
{
    int left = 0;
    const QFileInfoList files = QDir(dir).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &f : files) {
        if (!QFile::remove(f.absoluteFilePath()))
            ++left;
    }
    return left;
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
        return r.dir;
    r.dirResolved = true;
    const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (base.isEmpty())
        return r.dir;
    const QString dir = base + QStringLiteral("/kimg");
    if (!QDir().mkpath(dir))
        return r.dir;
    QFile::setPermissions(dir,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    r.dir = dir;
    prunePass(dir);
    return r.dir;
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
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (maxWidth > 0 && size.isValid() && size.width() > maxWidth) {
        const int height = std::max(1, int(qint64(size.height()) * maxWidth / size.width()));
        reader.setScaledSize(QSize(maxWidth, height));
    }
    return reader.read();
}

KCachedImage::PruneResult KCachedImage::prune(const QString &dir, qint64 high, qint64 low)
{
    PruneResult result;
    QFileInfoList files = QDir(dir).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &f : std::as_const(files))
        result.before += f.size();
    result.after = result.before;
    if (result.before < high)
        return result;
    std::sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.lastModified() < b.lastModified();
    });
    for (const QFileInfo &f : std::as_const(files)) {
        if (result.after < low)
            break;
        if (QFile::remove(f.absoluteFilePath())) {
            result.after -= f.size();
            ++result.deleted;
        }
    }
    return result;
}

QCoro::Task<void> KCachedImage::clearDisk()
{
    try {
        const QString dir = cacheDirectory();
        if (!dir.isEmpty()) {
            QFuture<int> removing = QtConcurrent::run(&removeFiles, dir);
            const int remaining = co_await removing;
            run().memory.clear();
            if (remaining > 0)
                qCWarning(lcMedia, "[media] %d arquivos do cache não puderam ser apagados",
                          remaining);
        }
    } catch (...) {
        KErrorHook::report(QStringLiteral("media clearDisk"), std::current_exception());
    }
}

void KCachedImage::resetRun()
{
    Run &r = run();
    r.dirResolved = false;
    r.dir.clear();
    r.memory.clear();
    r.inFlight.clear();
    r.refreshing.clear();
}

#include "media_cache.moc"
