#include "core/media_cache.h"

#include "core/config.h"
#include "core/error_hook.h"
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
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroSignal>

#include <algorithm>
#include <memory>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcMedia, "brisel.media")

namespace {

using namespace std::chrono_literals;

constexpr qint64 kStaleMs = 24LL * 60 * 60 * 1000;
constexpr int kMaxRedirects = 5;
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
    const QImage *find(const QString &key)
    {
        auto it = m_entries.find(key);
        if (it == m_entries.end())
            return nullptr;
        it->used = ++m_clock;
        return &it->image;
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
    QPointer<QNetworkReply> reply = KHttpTransport::shared().start(request);
    if (!reply)
        throw KImageError("refused");
    bool timedOut = false;
    QTimer connectTimer;
    connectTimer.setSingleShot(true);
    QTimer headTimer;
    headTimer.setSingleShot(true);
    const auto abort = [&] {
        timedOut = true;
        reply->abort();
    };
    QObject::connect(&connectTimer, &QTimer::timeout, reply, abort);
    QObject::connect(&headTimer, &QTimer::timeout, reply, abort);
    QObject::connect(reply, &QNetworkReply::requestSent, &connectTimer, [&] {
        connectTimer.stop();
        headTimer.start(30s);
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &headTimer, [&] {
        connectTimer.stop();
        headTimer.stop();
    });
    connectTimer.start(15s);
    co_await reply.get();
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

/// Downloads a picture. The headers (the bearer among them) go only to the workspace's own
/// origin; a credentialed request follows redirects only within that origin.
QCoro::Task<QByteArray> download(QString url, KMediaHeaders headers)
{
    const QUrl origin(KConfig::baseUrl());
    QUrl current(url);
    const bool credentialed = !headers.isEmpty() && KHttpTransport::sameOrigin(current, origin);
    for (int hop = 0; hop <= kMaxRedirects; ++hop) {
        const QString scheme = current.scheme().toLower();
        if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
            throw KImageError("unsupported address");
        KHttpRequest request;
        request.url = current;
        if (KHttpTransport::sameOrigin(current, origin)) {
            for (const auto &[name, value] : headers)
                request.headers.append({name.toUtf8(), value.toUtf8()});
        }
        Fetched fetched = co_await fetchOnce(request);
        if (isRedirect(fetched.status) && !fetched.location.isEmpty()) {
            const QUrl next = current.resolved(QUrl::fromEncoded(fetched.location));
            if (credentialed && !KHttpTransport::sameOrigin(next, origin))
                throw KImageError("redirect off the workspace");
            current = next;
            continue;
        }
        if (fetched.status != 200)
            throw KImageError("HTTP " + std::to_string(fetched.status));
        if (fetched.body.isEmpty())
            throw KImageError("empty");
        co_return fetched.body;
    }
    throw KImageError("too many redirects");
}

QCoro::Task<QImage> decodeAsync(QByteArray bytes, int width)
{
    co_return co_await QtConcurrent::run(&KCachedImage::decode, bytes, width);
}

/// Writes the file through a temporary name beside it, so readers only ever see whole files.
void writeFile(const QString &path, const QByteArray &bytes)
{
    const QString tmp = path + QLatin1Char('.') +
                        QString::number(QDateTime::currentMSecsSinceEpoch() * 1000) +
                        QStringLiteral(".tmp");
    QFile file(tmp);
    if (!file.open(QIODevice::WriteOnly))
        return;
    bool written = file.write(bytes) == bytes.size() && file.flush();
    if (written)
        written = ::fsync(file.handle()) == 0;
    file.close();
    if (!written) {
        QFile::remove(tmp);
        return;
    }
    QFile::remove(path);
    if (!QFile::rename(tmp, path))
        QFile::remove(tmp);
}

void writeInBackground(const QString &path, const QByteArray &bytes)
{
    (void)QtConcurrent::run(&writeFile, path, bytes);
}

struct CachedFile {
    bool read = false; ///< the file gave at least one byte
    bool stale = false;
    QImage image;
};

CachedFile readCached(const QString &path, int width)
{
    CachedFile result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return result;
    result.read = true;
    const QDateTime modified = QFileInfo(file).lastModified();
    result.stale = modified.msecsTo(QDateTime::currentDateTime()) > kStaleMs;
    result.image = KCachedImage::decode(bytes, width);
    if (result.image.isNull()) {
        // A file that is no picture never heals by itself: drop it and fetch again.
        file.close();
        QFile::remove(path);
        result.read = false;
    }
    return result;
}

QCoro::Task<void> refresh(QString key, QString url, KMediaHeaders headers, QString path)
{
    try {
        const QByteArray bytes = co_await download(url, headers);
        const QImage check = co_await decodeAsync(bytes, 64);
        if (!check.isNull())
            writeInBackground(path, bytes);
    } catch (const KImageError &e) {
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

// One exit only: the compiler in use destroys locals twice on an early co_return from a
// nested block.
QCoro::Task<QImage> loadUncached(QString url, KMediaHeaders headers, int width)
{
    QString path = cachePath(url);
    CachedFile cached;
    if (!path.isEmpty() && QFileInfo::exists(path))
        cached = co_await QtConcurrent::run(&readCached, path, width);
    if (cached.read) {
        refreshIfStale(cached, url, headers, path);
    } else {
        QByteArray bytes = co_await download(url, headers);
        cached.image = co_await decodeAsync(bytes, width);
        if (cached.image.isNull())
            throw KImageError("not an image");
        if (!path.isEmpty())
            writeInBackground(path, bytes);
    }
    co_return cached.image;
}

QCoro::Task<void> prunePass(QString dir)
{
    const auto result = co_await QtConcurrent::run([dir] { return KCachedImage::prune(dir); });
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
    if (m_url.isEmpty())
        co_return decode(KMedia::transparentPng(), 0);
    Run &r = run();
    const QString mkey = memoryKey(m_url, m_decodeWidth);
    if (const QImage *hit = r.memory.find(mkey))
        co_return *hit;

    if (QPointer<PendingLoad> pending = r.inFlight.value(mkey)) {
        if (!pending->finished)
            co_await qCoro(pending.data(), &PendingLoad::done);
        if (!pending || !pending->error.isEmpty() || pending->image.isNull())
            throw KImageError(pending ? pending->error.toStdString() : "cancelled");
        co_return pending->image;
    }

    auto *pending = new PendingLoad;
    r.inFlight.insert(mkey, pending);
    QImage image;
    QString error;
    try {
        image = co_await loadUncached(m_url, m_headers, m_decodeWidth);
    } catch (const KImageError &e) {
        error = QString::fromStdString(e.what());
    } catch (const std::exception &e) {
        error = QString::fromStdString(e.what());
    }
    Run &after = run();
    if (after.inFlight.value(mkey) == pending)
        after.inFlight.remove(mkey);
    if (error.isEmpty())
        after.memory.insert(mkey, image);
    pending->finished = true;
    pending->image = image;
    pending->error = error;
    Q_EMIT pending->done();
    pending->deleteLater();
    if (!error.isEmpty())
        throw KImageError(error.toStdString());
    co_return image;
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
        QString dir = cacheDirectory();
        if (dir.isEmpty())
            co_return;
        int remaining = co_await QtConcurrent::run([path = dir] {
            int left = 0;
            const QFileInfoList files = QDir(path).entryInfoList(QDir::Files | QDir::Hidden);
            for (const QFileInfo &f : files) {
                if (!QFile::remove(f.absoluteFilePath()))
                    ++left;
            }
            return left;
        });
        run().memory.clear();
        if (remaining > 0)
            qCWarning(lcMedia, "[media] %d arquivos do cache não puderam ser apagados", remaining);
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
