/*
 * Serves map tiles from disk when it can and from the network otherwise, reporting both through
 * `tileReady`. `want` sends tiles with a cache file to `readDisk` and queues the rest; `pump`
 * moves queued jobs into `fetch` while their host has a free slot. A stale disk tile is handed
 * over as it is and also joins `m_revalidate` for a conditional request. The queues, the slot
 * counts and `m_working` are touched on the loader's own thread, without locks, while pool threads
 * read files and decode.
 */
#include "core/map/tile_loader.h"

#include "core/build_info.h"
#include "core/http_transport.h"
#include "core/support_paths.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

#include <algorithm>
#include <chrono>

std::atomic<int> KTileLoader::s_uiDecodes{0};

namespace tile_loader {

// A cached tile is one file: a magic line, the expiry (ms since the epoch), the ETag and the
// Last-Modified lines, then the image bytes.
constexpr QByteArrayView kMagic = "BRISEL-TILE 1\n";

// What `readFile` hands back to `readDisk`; a null image stands for a miss, whatever the other
// fields hold.
struct DiskTile {
    QImage image;
    QByteArray body;
    QDateTime expiry;
    QByteArray etag;
    QByteArray lastModified;
};

QByteArray encode(const QByteArray &body, const QDateTime &expiry, const QByteArray &etag,
                  const QByteArray &lastModified)
{
    QByteArray out;
    out.reserve(body.size() + 128);
    out += kMagic.toByteArray();
    out += QByteArray::number(expiry.toMSecsSinceEpoch()) + '\n';
    // The header is split at line feeds, so one inside a validator would shift the body; it
    // becomes a space.
    out += QByteArray(etag).replace('\n', ' ') + '\n';
    out += QByteArray(lastModified).replace('\n', ' ') + '\n';
    out += body;
    return out;
}

DiskTile readFile(const QString &path, int side, const QList<float> &matrix)
{
    DiskTile tile;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 2 * KTileLoader::kMaxTileBytes)
        return tile;
    const QByteArray all = file.readAll();
    if (!all.startsWith(kMagic))
        return tile;
    qsizetype at = kMagic.size();
    QByteArray lines[3];
    for (QByteArray &line : lines) {
        const qsizetype end = all.indexOf('\n', at);
        if (end < 0)
            return tile;
        line = all.mid(at, end - at);
        at = end + 1;
    }
    // A line that is no number reads as 0, the start of 1970, so such a tile counts as stale and
    // is revalidated.
    tile.expiry = QDateTime::fromMSecsSinceEpoch(lines[0].toLongLong(), Qt::UTC);
    tile.etag = lines[1];
    tile.lastModified = lines[2];
    tile.body = all.mid(at);
    tile.image = KTileLoader::decode(tile.body, side, matrix);
    return tile;
}

QString hostOf(const QString &url)
{
    const QUrl u(url);
    return u.host() + QLatin1Char(':') + QString::number(u.port(443));
}

} // namespace tile_loader

QDateTime kTileExpiry(const QByteArray &cacheControl, const QByteArray &expires,
                      const QDateTime &now)
{
    bool maxAgeSeen = false;
    qint64 maxAge = 0;
    for (QByteArray part : cacheControl.split(',')) {
        part = part.trimmed().toLower();
        if (part == "no-store")
            return {};
        if (part == "no-cache")
            return now;
        if (part.startsWith("max-age=")) {
            bool ok = false;
            // A value that is no number is passed over, leaving Expires or the seven days to
            // decide; a negative one counts as 0.
            const qint64 seconds = part.mid(8).toLongLong(&ok);
            if (ok) {
                maxAgeSeen = true;
                maxAge = std::max<qint64>(0, seconds);
            }
        }
    }
    // Max-age wins over Expires: with "max-age=600" the tile expires ten minutes from `now`,
    // whatever date Expires gives.
    if (maxAgeSeen)
        return now.addSecs(maxAge);
    if (!expires.isEmpty()) {
        // The HTTP date form ("Sat, 19 Dec 2026 11:00:00 GMT"), always in GMT.
        QDateTime at = QLocale::c().toDateTime(QString::fromLatin1(expires).trimmed(),
                                               QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
        if (at.isValid())
            at.setTimeSpec(Qt::UTC);
        // An Expires that does not read (often "0" or "-1") means already stale.
        return at.isValid() ? at : now;
    }
    return now.addDays(7);
}

KTileLoader::KTileLoader(QObject *parent) : QObject(parent)
{
    const QString base = KSupportPaths::cache();
    if (!base.isEmpty())
        setFolder(QDir(base).filePath(QStringLiteral("tiles")));
}

KTileLoader::~KTileLoader() = default;

void KTileLoader::setFolder(const QString &folder)
{
    // Tiles show where the user's maps were looked at: the folder is the user's alone, as the
    // other caches are (one left by an older run with wider modes is taken back).
    // A folder that cannot be made so (a link, another user's) keeps no tiles.
    const bool own = !folder.isEmpty() && QDir().mkpath(folder) && kClaimOwnFolder(folder);
    m_cache.setPrivate(true);
    m_cache.setFolder(own ? folder : QString());
}

QByteArray KTileLoader::userAgent(const QString &package)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._-]{1,128}$"));
    const QString name =
        plain.match(package).hasMatch() ? package : QStringLiteral("com.velmar.brisel");
    return "BRISEL/" + brisel::build::version().toUtf8() + " (" + name.toLatin1() + ")";
}

QImage KTileLoader::decode(const QByteArray &bytes, int side, const QList<float> &matrix)
{
    QImage image = decode(bytes, side);
    if (image.isNull() || matrix.isEmpty())
        return image;
    return kApplyColourMatrix(image, matrix);
}

QImage KTileLoader::decode(const QByteArray &bytes, int side)
{
    if (QCoreApplication::instance() &&
        QThread::currentThread() == QCoreApplication::instance()->thread())
        s_uiDecodes.fetch_add(1);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // In megabytes, and held by Qt for the whole process rather than for this reader; a canvas at
    // the pixel cap needs 16 MiB at four bytes a pixel.
    reader.setAllocationLimit(64);
    // The header alone says how big the canvas is: a tile past the cap is never decoded, and a
    // larger one than the layer's tiles is decoded straight down to their size.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || qint64(size.width()) * size.height() > kMaxTilePixels)
        return {};
    side = std::max(1, side);
    // With `side` 256, 1024 × 512 becomes 256 × 128; 4000 × 1 would become 256 × 0, which
    // `expandedTo` raises to 256 × 1.
    if (size.width() > side || size.height() > side)
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio).expandedTo({1, 1}));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // A header may tell less than the picture holds (a GIF's first frame against its canvas):
    // what came out larger is scaled down after all (the allocation limit bounded it).
    if (image.width() > side || image.height() > side)
        image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

int KTileLoader::uiThreadDecodes()
{
    return s_uiDecodes.load();
}

bool KTileLoader::busy() const
{
    return !m_queue.isEmpty() || !m_revalidate.isEmpty() || !m_working.isEmpty();
}

// The hash turns an address of any length into a 40-digit name without path separators. Tile size
// and colour matrix are not part of it: the file keeps the server's bytes, and both are applied at
// every read.
QString KTileLoader::fileNameOf(const QString &url) const
{
    return QString::fromLatin1(
               QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex()) +
           QStringLiteral(".tile");
}

// Rebuilds `m_queue` but leaves `m_revalidate` alone, so refreshes already due still run. Disk
// reads start here at once, outside the per-host limit.
void KTileLoader::want(const QList<KTileWant> &tiles)
{
    m_queue.clear();
    for (const KTileWant &tile : tiles) {
        // A tile being read or fetched is skipped; otherwise a view that moves a little would
        // start a second job for the same key.
        if (m_working.contains(tile.key))
            continue;
        const QString path = m_cache.pathOf(fileNameOf(tile.url));
        if (!path.isEmpty() && QFileInfo::exists(path)) {
            m_working.insert(tile.key);
            readDisk(tile);
        } else {
            m_queue.append(tile);
        }
    }
    m_pump.request();
}

void KTileLoader::pump()
{
    // Passes over jobs whose host is full instead of stopping, so one slow host does not hold up
    // the others behind it.
    const auto startFrom = [this](auto &list, auto jobOf) {
        for (qsizetype i = 0; i < list.size();) {
            const QString host = tile_loader::hostOf(jobOf(list[i]).tile.url);
            if (m_open.value(host) >= kPerHost) {
                ++i;
                continue;
            }
            Job job = jobOf(list[i]);
            // The index stays put after a removal because the next job slides into its place. The
            // key and the slot are booked before `fetch`, which runs up to its first suspension
            // inside this call and may even finish there.
            list.removeAt(i);
            m_working.insert(job.tile.key);
            const int open = ++m_open[host];
            m_mostOpen = std::max(m_mostOpen, open);
            fetch(std::move(job));
        }
    };
    // Missing tiles go first; refreshes of tiles already handed over take the slots left.
    startFrom(m_queue, [](const KTileWant &tile) { return Job{tile, {}, {}, {}, false}; });
    startFrom(m_revalidate, [](const Job &job) { return job; });
}

// The tile is taken by value because the caller's reference may be gone by the time the coroutine
// resumes. `self` tells whether the loader outlived the wait; no member may be touched before that
// test.
QCoro::Task<void> KTileLoader::readDisk(KTileWant tile)
{
    QPointer<KTileLoader> self(this);
    const QString path = m_cache.pathOf(fileNameOf(tile.url));
    QFuture<tile_loader::DiskTile> reading =
        QtConcurrent::run(&tile_loader::readFile, path, tile.tilePixels, tile.colourMatrix);
    tile_loader::DiskTile disk = co_await reading;
    if (!self)
        co_return;
    if (disk.image.isNull()) {
        // Unreadable or not an image: ask the network as if nothing were cached.
        m_working.remove(tile.key);
        m_queue.append(tile);
        m_pump.request();
        co_return;
    }
    const bool stale = !disk.expiry.isValid() || disk.expiry <= QDateTime::currentDateTimeUtc();
    if (stale) {
        m_revalidate.append(Job{tile, disk.etag, disk.lastModified, disk.body, true});
        // Past 64 the oldest refresh is dropped; its file stays stale, so the next read of it asks
        // for a refresh again.
        if (m_revalidate.size() > 64)
            m_revalidate.removeFirst();
    }
    m_working.remove(tile.key);
    Q_EMIT tileReady(tile.key, disk.image);
    m_pump.request();
}

// Holds one slot of its host from `pump` until `finish`, decoding included. A path on which the
// loader still lives must call `finish` once, or the key and the slot stay taken and the host gets
// fewer requests from then on.
QCoro::Task<void> KTileLoader::fetch(Job job)
{
    QPointer<KTileLoader> self(this);
    const QString host = tile_loader::hostOf(job.tile.url);
    KHttpRequest request;
    request.url = QUrl(job.tile.url);
    request.headers.append({"User-Agent", userAgent(job.tile.userAgentPackage)});
    if (job.revalidate && !job.etag.isEmpty())
        request.headers.append({"If-None-Match", job.etag});
    if (job.revalidate && !job.lastModified.isEmpty())
        request.headers.append({"If-Modified-Since", job.lastModified});
    request.connectTimeout = std::chrono::seconds(20);
    request.receiveTimeout = std::chrono::seconds(20);
    request.maxBodyBytes = kMaxTileBytes;
    KHttpResponse response;
    if (KHttpTransport::hasInstance()) {
        QCoro::Task<KHttpResponse> sending = KHttpTransport::instance().send(std::move(request));
        response = co_await sending;
    } else {
        response.failure = KHttpResponse::Failure::Network;
    }
    if (!self)
        co_return;
    const auto finish = [this, &host, &job] {
        m_working.remove(job.tile.key);
        if (--m_open[host] <= 0)
            m_open.remove(host);
        m_pump.request();
    };
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime expiry =
        kTileExpiry(response.header("Cache-Control"), response.header("Expires"), now);
    // The server confirmed the old bytes: they are written again with the new expiry and the old
    // validators, and nothing is emitted since the image was already reported.
    if (response.ok() && response.status == 304 && job.revalidate) {
        if (expiry.isValid())
            store(job.tile.url, job.staleBody, expiry, job.etag, job.lastModified);
        finish();
        co_return;
    }
    // An HTML error page sent with status 200 fails the type test and is neither decoded nor
    // cached.
    const bool image = response.ok() && response.status == 200 &&
                       response.header("Content-Type").trimmed().toLower().startsWith("image/");
    QImage decoded;
    if (image) {
        QFuture<QImage> decoding = QtConcurrent::run(
            [](const QByteArray &body, int side, const QList<float> &matrix) {
                return KTileLoader::decode(body, side, matrix);
            },
            response.body, job.tile.tilePixels, job.tile.colourMatrix);
        decoded = co_await decoding;
        if (!self)
            co_return;
    }
    if (!decoded.isNull()) {
        if (expiry.isValid())
            store(job.tile.url, response.body, expiry, response.header("ETag"),
                  response.header("Last-Modified"));
        Q_EMIT tileReady(job.tile.key, decoded);
    } else if (!job.revalidate) {
        // Only a first fetch reports failure; a null image after a failed refresh would take the
        // place of the stale one already handed over.
        Q_EMIT tileReady(job.tile.key, QImage());
    }
    finish();
}

void KTileLoader::store(const QString &url, const QByteArray &body, const QDateTime &expiry,
                        const QByteArray &etag, const QByteArray &lastModified)
{
    m_cache.write(fileNameOf(url), tile_loader::encode(body, expiry, etag, lastModified),
                  m_cache.generation());
}
