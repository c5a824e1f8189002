#pragma once

#include <QByteArray>
#include <QString>
#include <QThreadPool>

#include <QCoro/QCoroTask>

#include <atomic>
#include <optional>

/// A folder of cached files, each written whole (QSaveFile) on the cache's one serial writer
/// thread and kept under a size budget there: past `high` bytes the least recently modified
/// files go until fewer than `low` bytes remain. Names ending in ".part" (an older writer's
/// leftovers) are neither counted nor trimmed.
///
/// Every write names the generation it was asked in; `clear()` starts a new generation, and a
/// write of an older one is dropped, so nothing asked before a clear lands after it. Writes,
/// trims and clears run in the order they were asked. Owner: its creator; UI thread (the
/// static `trimFolder` is thread-safe).
class KFileCache final {
public:
    struct Trimmed {
        qint64 before = 0; ///< bytes before
        qint64 after = 0;  ///< bytes after
        int deleted = 0;
    };

    KFileCache(qint64 high, qint64 low);
    /// Waits for the queued work.
    ~KFileCache();
    KFileCache(const KFileCache &) = delete;
    KFileCache &operator=(const KFileCache &) = delete;

    /// The folder written to; empty: none (writes are dropped).
    void setFolder(const QString &folder);
    /// Private: the writer makes the folder when it is missing, readable by the user alone
    /// (0700), and writes every file 0600. Off by default (the folder's and the umask's modes).
    void setPrivate(bool on) { m_private = on; }
    [[nodiscard]] QString folder() const { return m_folder; }
    /// `<folder>/<name>`, or empty without a folder.
    [[nodiscard]] QString pathOf(const QString &name) const;

    [[nodiscard]] quint64 generation() const { return m_generation.load(); }

    /// Queues writing `bytes` as `name`, unless the cache was cleared after `generation`; a
    /// trim follows when the folder went past the budget.
    void write(const QString &name, const QByteArray &bytes, quint64 generation);
    /// Trims the folder to the budget.
    QCoro::Task<Trimmed> trim();
    /// Starts a new generation and, once the work queued before has run, deletes every file of
    /// the folder; completes with how many could not be deleted. Never throws.
    QCoro::Task<int> clear();
    /// Completes once the work queued so far has run.
    QCoro::Task<void> flush();
    /// Blocks until the work queued so far has run (tests, resets).
    void waitForWrites();

    /// Deletes the oldest files directly in `dir` until fewer than `low` bytes remain, when it
    /// holds more than `high` bytes.
    static Trimmed trimFolder(const QString &dir, qint64 high, qint64 low);

private:
    void store(const QString &dir, const QString &name, const QByteArray &bytes,
               quint64 generation);

    const qint64 m_high;
    const qint64 m_low;
    QString m_folder;
    std::atomic<bool> m_private{false};
    std::atomic<quint64> m_generation{0};
    /// Bytes in the folder as the writer knows them; only the writer thread touches it.
    std::optional<qint64> m_bytes;
    QThreadPool m_writer; // last: its destructor waits for jobs using the members above
};

/// Makes the folder at `path` the user's alone (0700), working on the opened folder itself so
/// that a link planted in its place is never followed: in a former installation's folder taken
/// over as it is, such a link would send the permission change, and any later trim, to another
/// folder. False when `path` is a link, not a folder, not the user's, or its mode cannot be set.
/// Thread-safe.
[[nodiscard]] bool kClaimOwnFolder(const QString &path);
