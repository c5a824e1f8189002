#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <utility>

/// Request headers of a picture, in order (name, value).
using KMediaHeaders = QList<std::pair<QString, QString>>;

/// Why a picture could not be loaded ("HTTP 500", "empty", "not an image" …).
class KImageError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The limits of one picture download.
struct KImageLimits {
    std::chrono::milliseconds connect{15'000}; ///< until the request is out
    std::chrono::milliseconds head{30'000};    ///< then until the answer's head
    std::chrono::milliseconds idle{15'000};    ///< longest silence within the body
    std::chrono::milliseconds total{60'000};   ///< the whole answer after the request
    qint64 maxBytes = 20LL * 1024 * 1024;      ///< largest body
};

/// One picture by URL, loaded once and kept: in memory for the run (per URL and decode width)
/// and on disk in `<CacheLocation>/kimg`, one file per URL named by the SHA-1 of the URL.
/// A cached file is shown at once; one older than 24 hours is refreshed in the background.
/// Downloads go through the shared transport within `KImageLimits` (a body over 20 MiB, a stalled
/// or endless answer gives no picture); the headers go only to the workspace's own origin. A
/// body reaches the disk only after it decoded as a picture, written on the cache's serial
/// writer. Decoding runs off the UI thread, at most `decodeWidth` pixels wide. Clearing the
/// cache (sign-out) drops what loads still running would keep, in memory and on disk.
///
/// Value type; two providers are equal when their URLs are (headers do not count).
/// `load` and `clearDisk` are coroutines for the UI thread.
class KCachedImage final {
public:
    KCachedImage() = default;
    KCachedImage(QString url, KMediaHeaders headers, int decodeWidth = 0);

    /// The transparent 1 × 1 picture of slots without a usable address.
    [[nodiscard]] static KCachedImage transparent();

    [[nodiscard]] const QString &url() const { return m_url; }
    [[nodiscard]] const KMediaHeaders &headers() const { return m_headers; }
    /// Largest decoded width in pixels; 0 decodes at full size.
    [[nodiscard]] int decodeWidth() const { return m_decodeWidth; }
    /// `KCachedImage("<url>")`.
    [[nodiscard]] QString toString() const;
    /// The cache key and file name of this URL.
    [[nodiscard]] QString key() const { return fileName(m_url); }

    bool operator==(const KCachedImage &other) const { return m_url == other.m_url; }

    /// Loads the picture (memory, disk, then network); throws `KImageError`. Concurrent loads of
    /// one URL and width share one load.
    [[nodiscard]] QCoro::Task<QImage> load() const;

    /// The lower-case hex SHA-1 of the URL's UTF-16 code units, each taken as its low byte.
    [[nodiscard]] static QString fileName(const QString &url);

    /// The cache directory, created (mode 0700) on first use and looked up once per run;
    /// empty when it cannot be made. The first success starts the pruning in the background.
    [[nodiscard]] static QString cacheDirectory();

    /// Forgets the pictures in memory and deletes every file of the cache directory off the UI
    /// thread, after the writes already queued; loads still running keep nothing and end with
    /// `KImageError`. Goes on past a file it cannot delete and logs how many remain. Never throws.
    static QCoro::Task<void> clearDisk();

    /// The disk cache's budget: past `kPruneHigh` bytes the oldest files go until fewer than
    /// `kPruneLow` remain (at the first use in a run and after writes).
    static constexpr qint64 kPruneHigh = 150LL * 1024 * 1024;
    static constexpr qint64 kPruneLow = 100LL * 1024 * 1024;

    /// Completes once every disk write asked so far has run.
    static QCoro::Task<void> settle();

    /// The download limits of the run (tests shorten them).
    static void setLimits(const KImageLimits &limits);
    [[nodiscard]] static KImageLimits limits();

    /// Decodes picture bytes no wider than `maxWidth` (0: full size), keeping the aspect
    /// ratio; a null image when the bytes are no picture. Thread-safe.
    [[nodiscard]] static QImage decode(const QByteArray &bytes, int maxWidth);

    /// Forgets what the run has learnt (memory cache, directory, pruning done), as at the start
    /// of a new run. For tests and benchmarks.
    static void resetRun();

private:
    QString m_url;
    KMediaHeaders m_headers;
    int m_decodeWidth = 0;
};

[[nodiscard]] inline size_t qHash(const KCachedImage &image, size_t seed = 0)
{
    return qHash(image.url(), seed);
}
