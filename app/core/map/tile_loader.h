#pragma once

#include "core/file_cache.h"
#include "core/queued_call.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <atomic>

/// One tile of one layer of a map.
struct KTileKey {
    int layer = 0;
    int z = 0;
    int x = 0;
    int y = 0;
    bool operator==(const KTileKey &) const = default;
};

[[nodiscard]] inline size_t qHash(const KTileKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.layer, key.z, key.x, key.y);
}

/// A tile a map wants, with its address.
struct KTileWant {
    KTileKey key;
    QString url;
    QString userAgentPackage;  ///< its layer's (`KTileLayer::userAgentPackage`)
    QList<float> colourMatrix; ///< its layer's (`KTileLayer::colourMatrix`)
    int tilePixels = 256;      ///< its layer's (`KTileLayer::tilePixels`)
};

/// How long a tile answer may be kept, from its Cache-Control and Expires headers: `no-store`
/// keeps nothing (an invalid time), `max-age` counts from `now`, else an Expires date, else
/// seven days. Pure.
[[nodiscard]] QDateTime kTileExpiry(const QByteArray &cacheControl, const QByteArray &expires,
                                    const QDateTime &now);

/// Fetches the raster tiles of the program's maps and keeps them on disk ("tiles/" under the
/// support cache, 256 MiB, the user's alone: 0700, files 0600): a tile is kept as its Cache-Control
/// or Expires say (seven days when neither does); a stale tile is handed over at once and
/// revalidated with If-None-Match and If-Modified-Since. Requests go through the shared transport
/// with the program's User-Agent and nothing else (no credentials, no workspace parameters), 20 s
/// limits, at most 1 MiB, at most two open per host; the wanted tiles are asked in the order given
/// (nearest the view's centre first) and a tile no longer wanted leaves the queue. Only answers
/// that are images and decode are cached. Reading and decoding run in `QtConcurrent::run`; a tile
/// is decoded at most at its layer's tile size, and one claiming more than `kMaxTilePixels` (a few
/// kilobytes may claim a huge canvas) fails without being decoded.
///
/// Owned by its map view; UI thread. `tileReady` reports every wanted tile once: its image, or
/// a null image when it failed (a stale tile whose revalidation fails stays as it was).
class KTileLoader final : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kCacheHigh = 256LL * 1024 * 1024;
    static constexpr qint64 kCacheLow = 192LL * 1024 * 1024;
    static constexpr int kPerHost = 2;
    static constexpr qint64 kMaxTileBytes = 1024 * 1024;
    /// The most pixels a tile file may claim; four times a 1024-pixel tile.
    static constexpr qint64 kMaxTilePixels = 2048LL * 2048;

    explicit KTileLoader(QObject *parent = nullptr);
    ~KTileLoader() override;

    /// The cache folder; by default "tiles" under `KSupportPaths::cache()`. Empty: no disk cache.
    void setFolder(const QString &folder);
    [[nodiscard]] QString folder() const { return m_cache.folder(); }

    /// Replaces the wanted tiles (nearest first). Tiles already being read or fetched go on;
    /// queued tiles that are no longer wanted are dropped.
    void want(const QList<KTileWant> &tiles);

    /// Requests open now to `host` (host:port of the logical URL).
    [[nodiscard]] int openTo(const QString &host) const { return m_open.value(host); }
    /// The most requests that were open at once to one host.
    [[nodiscard]] int mostOpen() const { return m_mostOpen; }
    /// True while anything is queued, read or fetched.
    [[nodiscard]] bool busy() const;
    /// Blocks until the disk writes asked so far have run (tests).
    void waitForWrites() { m_cache.waitForWrites(); }

    /// The User-Agent of tile requests: "BRISEL/<version> (<package>)", the layer's package
    /// name ("com.velmar.brisel" when it has none or it holds more than letters, digits, ".",
    /// "_" and "-").
    [[nodiscard]] static QByteArray userAgent(const QString &package = {});
    /// Decodes tile bytes, scaled down to fit `side` × `side` pixels when larger; null for
    /// bytes that are no picture or claim more than `kMaxTilePixels`. Counts a decode that runs
    /// on the UI thread. Thread-safe.
    [[nodiscard]] static QImage decode(const QByteArray &bytes, int side = 256);
    /// Decodes tile bytes as `decode` does and applies a layer's colour matrix
    /// (`kApplyColourMatrix`).
    [[nodiscard]] static QImage decode(const QByteArray &bytes, int side,
                                       const QList<float> &matrix);
    /// How many tile decodes ran on the UI thread in this run (benchmarks expect 0).
    [[nodiscard]] static int uiThreadDecodes();

Q_SIGNALS:
    void tileReady(const KTileKey &key, const QImage &image);

private:
    struct Job {
        KTileWant tile;
        QByteArray etag;
        QByteArray lastModified;
        QByteArray staleBody;
        bool revalidate = false;
    };
    void pump();
    QCoro::Task<void> readDisk(KTileWant tile);
    QCoro::Task<void> fetch(Job job);
    [[nodiscard]] QString fileNameOf(const QString &url) const;
    void store(const QString &url, const QByteArray &body, const QDateTime &expiry,
               const QByteArray &etag, const QByteArray &lastModified);

    KFileCache m_cache{kCacheHigh, kCacheLow};
    QList<KTileWant> m_queue;
    QList<Job> m_revalidate;
    QSet<KTileKey> m_working; ///< being read from disk or fetched
    QHash<QString, int> m_open;
    int m_mostOpen = 0;
    KQueuedCall m_pump{this, [this] { pump(); }};
    static std::atomic<int> s_uiDecodes;
};
