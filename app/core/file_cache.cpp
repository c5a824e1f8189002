/*
 * Runs the writes, trims and clears of a cache folder as jobs on a one-thread pool, so they keep
 * their order and the running byte total needs no lock. Each job takes the folder as it was when
 * asked, while a write compares its generation both when queued and when run, so a clear also
 * drops writes still waiting. The total is optional: empty means unknown, and the next write
 * counts the folder again. Claiming a folder stands apart from the cache and works on a file
 * descriptor.
 */
#include "core/file_cache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool counted(const QFileInfo &file)
{
    return !file.fileName().endsWith(QLatin1String(".part"));
}

QFileInfoList countedFiles(const QString &dir)
{
    QFileInfoList files;
    // Links are skipped, so they add nothing to the total and a trim does not pick them.
    // removeFiles does not skip links to files, and removing one deletes the link, not its target.
    const QFileInfoList all =
        QDir(dir).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &file : all) {
        if (counted(file))
            files.append(file);
    }
    return files;
}

qint64 bytesIn(const QString &dir)
{
    qint64 total = 0;
    for (const QFileInfo &file : countedFiles(dir))
        total += file.size();
    return total;
}

/// Deletes every file directly in `dir`; answers how many could not be deleted.
int removeFiles(const QString &dir)
{
    int left = 0;
    const QFileInfoList files = QDir(dir).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &file : files) {
        if (!QFile::remove(file.absoluteFilePath()))
            ++left;
    }
    return left;
}

} // namespace

KFileCache::KFileCache(qint64 high, qint64 low) : m_high(high), m_low(low)
{
    // The single thread is what makes the jobs serial; with more, stores would race on m_bytes and
    // a clear could overtake a write.
    m_writer.setMaxThreadCount(1);
    // An idle thread ends after 5 seconds; the next job starts one again.
    m_writer.setExpiryTimeout(5000);
}

KFileCache::~KFileCache()
{
    m_writer.waitForDone();
}

void KFileCache::setFolder(const QString &folder)
{
    if (folder == m_folder)
        return;
    m_folder = folder;
    // Counted again on the writer: the queue runs in order, so no write sees a mixed total.
    (void)QtConcurrent::run(&m_writer, [this] { m_bytes.reset(); });
}

QString KFileCache::pathOf(const QString &name) const
{
    return m_folder.isEmpty() ? QString() : m_folder + QLatin1Char('/') + name;
}

void KFileCache::write(const QString &name, const QByteArray &bytes, quint64 generation)
{
    if (m_folder.isEmpty() || generation != m_generation.load())
        return;
    (void)QtConcurrent::run(&m_writer, [this, dir = m_folder, name, bytes, generation] {
        store(dir, name, bytes, generation);
    });
}

void KFileCache::store(const QString &dir, const QString &name, const QByteArray &bytes,
                       quint64 generation)
{
    // Checked again here: a clear may have been asked while this write waited.
    if (generation != m_generation.load())
        return;
    const QString path = dir + QLatin1Char('/') + name;
    const bool owned = m_private.load();
    if (owned && !QFileInfo::exists(dir)) {
        if (!QDir().mkpath(dir))
            return;
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ExeOwner);
    }
    // Counted before the save: a count taken afterwards would already include the new file, which
    // is then added a second time below.
    if (!m_bytes)
        m_bytes = bytesIn(dir);
    const QFileInfo old(path);
    // A link in a cache folder is never the cache's own, and a save over it would write to
    // where it leads: it goes first.
    if (old.isSymLink() && !QFile::remove(path))
        return;
    // The size of the file being replaced comes off the total: 300 bytes saved over 100 add 200. A
    // missing file has size 0, so a new name adds its full length.
    const qint64 replaced = old.isSymLink() ? 0 : old.size();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    // The temporary file gets the mode before any byte lands in it; the rename keeps it.
    if (owned && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
        return;
    }
    // QSaveFile replaces the target only on commit, so after a short write or a failed commit the
    // previous file stays and the total is rightly left alone.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return;
    *m_bytes += bytes.size() - replaced;
    // The trim measures the folder afresh, so its result also corrects a total that drifted
    // because files changed outside this cache.
    if (*m_bytes > m_high)
        m_bytes = trimFolder(dir, m_high, m_low).after;
}

QCoro::Task<KFileCache::Trimmed> KFileCache::trim()
{
    // The folder is copied on the calling thread, because m_folder may change before the job runs.
    // The writer itself does not read m_folder.
    QFuture<Trimmed> trimming = QtConcurrent::run(&m_writer, [this, dir = m_folder] {
        if (dir.isEmpty())
            return Trimmed();
        Trimmed result = trimFolder(dir, m_high, m_low);
        m_bytes = result.after;
        return result;
    });
    Trimmed result = co_await trimming;
    co_return result;
}

QCoro::Task<int> KFileCache::clear()
{
    // Raised before the deletion is queued. With generation 4, a waiting write of 4 runs first,
    // finds 5 and stores nothing; a write already past that check finishes, and its file is then
    // deleted by the job below.
    ++m_generation;
    QFuture<int> removing = QtConcurrent::run(&m_writer, [this, dir = m_folder] {
        if (dir.isEmpty())
            return 0;
        const int left = removeFiles(dir);
        // Reset rather than set to 0, since files that could not be deleted still take up space;
        // the next write counts them.
        m_bytes.reset();
        return left;
    });
    const int left = co_await removing;
    co_return left;
}

QCoro::Task<void> KFileCache::flush()
{
    // An empty job is enough: on the serial queue it finishes only after the jobs queued before
    // it.
    QFuture<void> done = QtConcurrent::run(&m_writer, [] {});
    co_await done;
}

void KFileCache::waitForWrites()
{
    m_writer.waitForDone();
}

KFileCache::Trimmed KFileCache::trimFolder(const QString &dir, qint64 high, qint64 low)
{
    Trimmed result;
    QFileInfoList files = countedFiles(dir);
    for (const QFileInfo &file : std::as_const(files))
        result.before += file.size();
    result.after = result.before;
    // Exactly `high` bytes is still within the budget; only more starts a trim.
    if (result.before <= high)
        return result;
    std::sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.lastModified() < b.lastModified();
    });
    // Oldest first: with high 100, low 80 and files of 20, 20 and 70 bytes, 110 falls to 90 and
    // then 70, and the newest file stays. The gap between the limits spares the next small write
    // another trim. A file that cannot be deleted is passed over and still counts in `after`.
    for (const QFileInfo &file : std::as_const(files)) {
        if (result.after < low)
            break;
        if (QFile::remove(file.absoluteFilePath())) {
            result.after -= file.size();
            ++result.deleted;
        }
    }
    return result;
}

bool kClaimOwnFolder(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    // The checks and the mode change act on the descriptor, so they meet the same folder even if
    // the path is renamed meanwhile. The order matters: the mode is changed only after type and
    // owner have been confirmed.
    const bool own = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) &&
                     info.st_uid == ::geteuid() && ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return own;
}
