/*
 * Decides which of two data folders the app uses, the legacy one (L) or the current one (C), and
 * records the decision in a journal folder inside C so that later starts repeat it. The choice
 * runs under a file lock: it reads or publishes the mode, then either uses L in place after
 * looking through it, or merges L into C and publishes a done marker. Files get their final names
 * through hard links, which never replace an existing entry. The coroutine at the end runs the
 * choice on a worker thread and queues calls for the same C.
 */
#include "desktop/support_root.h"
#include "core/attempt.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPromise>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <exception>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

using Path = QByteArray; // native (UTF-8) bytes, never decoded and encoded again

// With these flags an open fails on anything but a directory, and on a link in the last component
// of the path. Links in earlier components need the step-by-step walk of openDirectoryFd.
constexpr int kDirFlags = O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// These two words are the literal content of the mode file. Changing one makes chooseRoot refuse
// the journals already written with it.
const char kLegacyMode[] = "legacy";
const char kCurrentMode[] = "current";

[[noreturn]] void refuse(const char *message)
{
    throw KFileSystemError(QString::fromLatin1(message));
}

[[noreturn]] void systemFailure(const char *operation, const Path &path)
{
    // Saved first, because building the message may itself change errno.
    const int error = errno;
    throw KFileSystemError(QStringLiteral("%1 %2: %3")
                               .arg(QLatin1String(operation), QFile::decodeName(path),
                                    QString::fromLocal8Bit(std::strerror(error))));
}

/// Closes a descriptor when it goes.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    // The source is left with -1, so just one of the two objects closes the descriptor.
    Fd(Fd &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    [[nodiscard]] int get() const { return m_fd; }
    // Hands the descriptor to the caller, who must close it from then on.
    [[nodiscard]] int release() { return std::exchange(m_fd, -1); }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

Path native(const QString &path)
{
    return QFile::encodeName(path);
}

// The root already ends in a slash: "/" and "a" give "/a", not "//a".
Path joinPath(const Path &directory, const Path &name)
{
    return directory.endsWith('/') ? directory + name : directory + '/' + name;
}

// "/a/b" gives "/a", and "/a" gives "/". A path without a slash also gives "/".
Path parentOf(const Path &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? Path("/") : path.left(slash);
}

Path baseOf(const Path &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// The added slash keeps siblings apart: "/data/app2" starts with "/data/app" but not with
// "/data/app/", so it is not inside. Equal paths are not inside each other either.
bool isInside(const Path &inner, const Path &outer)
{
    return inner != outer && inner.startsWith(outer == "/" ? outer : outer + '/');
}

// The item itself (a link is a link); nothing when it is absent.
std::optional<struct stat> lookAt(const Path &path)
{
    struct stat info {};
    if (::lstat(path.constData(), &info) == 0)
        return info;
    if (errno == ENOENT)
        return std::nullopt;
    systemFailure("lstat", path);
}

// An empty result stands for failure. It equals no absolute path, so the comparison in
// makeSafeDirectory refuses then as well.
Path realPath(const Path &path)
{
    char resolved[PATH_MAX];
    if (!::realpath(path.constData(), resolved))
        return {};
    return Path(resolved);
}

bool validName(const Path &name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('\0') &&
           !name.contains('/');
}

// An absolute path written plainly: no empty, "." or ".." component, no NUL.
Path plainAbsolute(const QString &path, const char *refusal)
{
    const Path bytes = native(path);
    if (!bytes.startsWith('/') || bytes.contains('\0'))
        refuse(refusal);
    if (bytes == "/")
        return bytes;
    // Splitting shows doubled and trailing slashes as empty parts: "/a//b" and "/a/" are both
    // refused.
    const QList<QByteArray> parts = bytes.mid(1).split('/');
    for (const QByteArray &part : parts) {
        if (!validName(part))
            refuse(refusal);
    }
    return bytes;
}

// Opens the path one component at a time, each relative to the directory held before it, so a link
// at any level stops the walk. The caller owns the result. It is an O_PATH descriptor: good as an
// anchor for the *at calls, but not for reading a listing.
int openDirectoryFd(const Path &path)
{
    if (path.contains('\0'))
        refuse("Invalid data path");
    Fd held(::open("/", O_PATH | kDirFlags));
    if (held.get() < 0)
        refuse("Cannot anchor app data directory");
    if (!path.startsWith('/'))
        refuse("Invalid data path");
    if (path == "/")
        return held.release();
    const QList<QByteArray> parts = path.mid(1).split('/');
    for (const QByteArray &part : parts) {
        if (!validName(part))
            refuse("Invalid data path");
        const int next = ::openat(held.get(), part.constData(), O_PATH | kDirFlags);
        if (next < 0)
            refuse("App data ancestor is missing or unsafe");
        // Closes the parent only now that the child is open; the child had to be opened relative
        // to it.
        held.reset(next);
    }
    return held.release();
}

// Creates the missing directories from the top down, each with mode 0700, and then checks the
// result. A directory that already exists keeps its mode.
void makeSafeDirectory(const Path &path)
{
    std::optional<struct stat> info = lookAt(path);
    if (!info) {
        if (path != "/")
            makeSafeDirectory(parentOf(path));
        if (::mkdir(path.constData(), 0700) == 0) {
            // The mode asked of mkdir is narrowed by the umask only, never widened: set it.
            Fd made(::open(path.constData(), O_RDONLY | kDirFlags));
            // O_NOFOLLOW and fchmod on the descriptor apply the mode to a real directory, not to
            // the target of a link that took the name after mkdir.
            if (made.get() < 0 || ::fchmod(made.get(), 0700) != 0)
                refuse("Cannot protect app data directory");
        } else if (errno != EEXIST) {
            systemFailure("mkdir", path);
        }
        // Looked at again in either case: with EEXIST someone else made the entry, and it may not
        // be a directory.
        info = lookAt(path);
    }
    // The resolved path must equal the given one, so a link in any ancestor refuses the directory
    // too, not just a link at its end.
    if (!info || !S_ISDIR(info->st_mode) || realPath(path) != path)
        refuse("Unsafe legacy data directory");
}

// Gives the source file a second name and returns false when the system refuses, for one when the
// target name is taken. That refusal is what the callers build on: of several writers one wins,
// and no file is overwritten.
bool linkAt(const Path &source, const Path &target)
{
    if (source.contains('\0') || target.contains('\0'))
        refuse("Invalid app data path");
    const Path sourceName = baseOf(source);
    const Path targetName = baseOf(target);
    if (!validName(sourceName) || !validName(targetName))
        refuse("Invalid data path");
    Fd sourceDir(openDirectoryFd(parentOf(source)));
    Fd targetDir(openDirectoryFd(parentOf(target)));
    // Without AT_SYMLINK_FOLLOW a source that is a link is not followed.
    return ::linkat(sourceDir.get(), sourceName.constData(), targetDir.get(),
                    targetName.constData(), 0) == 0;
}

// A write may take fewer bytes than asked: of 10 bytes, 4 may go first, and the loop goes on with
// the other 6. A signal before the first byte just repeats the call.
void writeAll(int fd, const char *data, qsizetype size, const Path &path)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            systemFailure("write", path);
        data += written;
        size -= written;
    }
}

// A journal file's whole text (journal files are a few bytes).
QByteArray readJournal(const Path &path)
{
    // O_NONBLOCK keeps the open from hanging on a pipe that has no writer; the check for a regular
    // file below then refuses it.
    Fd fd(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0)
        systemFailure("open", path);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        refuse("Unsafe support journal");
    QByteArray text;
    char buffer[256];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            systemFailure("read", path);
        // Bounds the memory used for an oversized file. What was read by then is far longer than
        // the mode words, so it cannot match them.
        if (got == 0 || text.size() > 4096)
            break;
        text.append(buffer, got);
    }
    return text;
}

// Deletes a private temporary directory and what it holds, following no link.
void removeTree(int parentFd, const Path &name)
{
    Fd dir(::openat(parentFd, name.constData(), O_RDONLY | kDirFlags));
    if (dir.get() >= 0) {
        // closedir closes the descriptor it was given. The duplicate leaves the own one open for
        // the unlinkat calls and the recursion.
        DIR *listing = ::fdopendir(::dup(dir.get()));
        if (listing) {
            while (const dirent *entry = ::readdir(listing)) {
                const Path child(entry->d_name);
                if (child == "." || child == "..")
                    continue;
                if (::unlinkat(dir.get(), child.constData(), 0) != 0 && errno == EISDIR)
                    removeTree(dir.get(), child);
            }
            ::closedir(listing);
        }
    }
    ::unlinkat(parentFd, name.constData(), AT_REMOVEDIR);
}

// Errors are ignored here and in the overload above: this is cleanup run from a destructor, which
// must not throw.
void removeTree(const Path &path)
{
    Fd parent(::open(parentOf(path).constData(), O_PATH | kDirFlags));
    if (parent.get() >= 0)
        removeTree(parent.get(), baseOf(path));
}

/// A private temporary directory ("<prefix>XXXXXX"), deleted with its contents when it goes.
class TempDirectory {
public:
    explicit TempDirectory(const Path &templatePrefix)
    {
        // mkdtemp replaces the six X in place, so the pattern holds the real path afterwards.
        Path pattern = templatePrefix + "XXXXXX";
        if (!::mkdtemp(pattern.data()))
            systemFailure("mkdtemp", pattern);
        m_path = pattern;
    }
    ~TempDirectory() { removeTree(m_path); }
    TempDirectory(const TempDirectory &) = delete;
    TempDirectory &operator=(const TempDirectory &) = delete;
    [[nodiscard]] const Path &path() const { return m_path; }

private:
    Path m_path;
};

// Publishes a small file under its final name in one step. The text is written and flushed under a
// temporary name first, so a reader finds either no file or the whole text. Publishing the same
// text twice succeeds; a different text already there is a conflict.
void publish(const Path &file, const QByteArray &text)
{
    const Path directory = parentOf(file);
    // Placed beside the target because a hard link cannot cross file systems. Deleting the
    // temporary directory later removes only the first name; the file lives on under the published
    // one.
    TempDirectory temp(joinPath(directory, ".publish-"));
    const Path marker = joinPath(temp.path(), "marker");
    {
        Fd fd(
            ::open(marker.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd.get() < 0)
            systemFailure("open", marker);
        writeAll(fd.get(), text.constData(), text.size(), marker);
        if (::fsync(fd.get()) != 0)
            systemFailure("fsync", marker);
    }
    if (linkAt(marker, file)) {
        Fd dir(::open(directory.constData(), O_RDONLY | kDirFlags));
        // Flushing the directory makes the new name itself last through a crash, not just the
        // file's content.
        if (dir.get() >= 0)
            ::fsync(dir.get());
        return;
    }
    // The link may have failed for another reason than a taken name. If no file is there, this
    // read throws.
    if (readJournal(file) != text)
        refuse("Support journal conflict");
}

std::function<void(const QString &)> &copyObserver()
{
    static std::function<void(const QString &)> observer;
    return observer;
}

bool sameTime(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The present store's database sits in C and never moves: neither a reason for "current"
// nor something to merge.
bool isPreferencesStore(const Path &name)
{
    // The prefix also covers side files such as "prefs.sqlite-wal".
    return name.startsWith("prefs.sqlite");
}

/// The merge of L into C, by descriptor: every directory and file is opened relative to its
/// listed parent without following a link, so nothing swapped for a link after the listing is
/// ever followed.
class Merge {
public:
    Merge(Path legacy, Path current) : m_legacy(std::move(legacy)), m_current(std::move(current)) {}

    /// A look at everything in L without copying: a link, a special file or another user's
    /// entry anywhere refuses. Also the test of a former folder used in place.
    void check() { walk(openListing(m_legacy), Path(), false); }

    void run()
    {
        // First a look at everything, so a link anywhere stops the merge before a file moves.
        check();
        // Inside C, so that the copies can be hard-linked to their targets. The destructor clears
        // it when the merge throws as well.
        TempDirectory staging(joinPath(m_current, ".brisel-merge-"));
        m_staging = staging.path();
        walk(openListing(m_legacy), Path(), true);
        // One flush for every copy, before any of them gets its name: a linked file is
        // complete on disk, and thousands of small files do not cost a flush each.
        syncAll();
        for (const auto &[pending, target] : m_copies) {
            if (linkAt(pending, target))
                continue;
            // A target that is there now was made by someone else after copyFile looked; without
            // one the link failed for a real reason.
            if (!lookAt(target))
                refuse("Cannot atomically merge support data");
            // Another writer was faster; its file stays.
        }
        // Puts the new names on disk before chooseRoot publishes the done marker. In the other
        // order a crash could leave the marker without the files, and the merge would not run
        // again.
        syncAll();
    }

private:
    static int openListing(const Path &directory)
    {
        Fd anchor(openDirectoryFd(directory));
        // The anchor is an O_PATH descriptor and cannot be listed. Opening "." relative to it
        // gives a readable one for the same directory, without going through the path again.
        const int fd = ::openat(anchor.get(), ".", O_RDONLY | kDirFlags);
        if (fd < 0)
            systemFailure("open", directory);
        struct stat info {};
        if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid()) {
            ::close(fd);
            refuse("Legacy support holds another user's files");
        }
        return fd;
    }

    // Takes ownership of dirFd. Goes through one directory and recurses; with copying off it
    // applies the same refusals but writes nothing to C.
    void walk(int dirFd, const Path &relative, bool copying)
    {
        Fd dir(dirFd);
        DIR *listing = ::fdopendir(::dup(dir.get()));
        if (!listing)
            systemFailure("opendir", joinPath(m_legacy, relative));
        std::unique_ptr<DIR, int (*)(DIR *)> closer(listing, &::closedir);
        QList<Path> names;
        errno = 0;
        while (const dirent *entry = ::readdir(listing)) {
            const Path name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            // Skipped at the top level only: "sub/prefs.sqlite" is handled like any other file.
            if (relative.isEmpty() && isPreferencesStore(name))
                continue;
            names.append(name);
        }
        // The names are collected and the stream closed before the recursion, so each level keeps
        // one descriptor open instead of two.
        closer.reset();
        for (const Path &name : names) {
            const Path childRelative = relative.isEmpty() ? name : relative + '/' + name;
            struct stat info {};
            if (::fstatat(dir.get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno == ENOENT)
                    continue; // gone since the listing
                systemFailure("lstat", joinPath(m_legacy, childRelative));
            }
            if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode))
                refuse("Legacy support contains links or special files");
            if (info.st_uid != ::geteuid())
                refuse("Legacy support holds another user's files");
            if (S_ISDIR(info.st_mode)) {
                // Made before the descent, so empty directories reach C too. If C holds a file
                // under this name, the merge is refused.
                if (copying)
                    makeSafeDirectory(joinPath(m_current, childRelative));
                const int child = ::openat(dir.get(), name.constData(), O_RDONLY | kDirFlags);
                if (child < 0) {
                    // The entry was a directory a moment ago; these errors mean that it was
                    // replaced since.
                    if (errno == ELOOP || errno == ENOTDIR)
                        refuse("Legacy support contains links or special files");
                    systemFailure("open", joinPath(m_legacy, childRelative));
                }
                walk(child, childRelative, copying);
            } else if (S_ISREG(info.st_mode)) {
                if (copying)
                    copyFile(dir.get(), name, childRelative);
            } else {
                refuse("Legacy support contains links or special files");
            }
        }
    }

    // Copies one file into the staging folder and notes its target; it gets its name in C only in
    // run, after the flush. A file already in C is skipped, which lets an interrupted merge be run
    // again: what was linked the first time stays as it is.
    void copyFile(int dirFd, const Path &name, const Path &relative)
    {
        const Path target = joinPath(m_current, relative);
        if (lookAt(target))
            return; // what C holds wins
        makeSafeDirectory(parentOf(target));
        Fd source(::openat(dirFd, name.constData(),
                           O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        if (source.get() < 0) {
            if (errno == ELOOP)
                refuse("Legacy support contains links or special files");
            systemFailure("open", joinPath(m_legacy, relative));
        }
        struct stat before {};
        if (::fstat(source.get(), &before) != 0)
            systemFailure("fstat", joinPath(m_legacy, relative));
        // Checked on the open descriptor, since the name may lead to another entry than the one
        // walk looked at.
        if (!S_ISREG(before.st_mode))
            refuse("Legacy support contains links or special files");

        // The hash of the relative path gives a flat, unique name: "a/x" and "b/x" do not collide
        // in the one staging folder, and no subfolders are needed there.
        const Path pending = joinPath(
            m_staging,
            QCryptographicHash::hash(relative, QCryptographicHash::Sha256).toHex() + ".pending");
        Fd copy(::open(pending.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                       0600));
        if (copy.get() < 0)
            systemFailure("open", pending);
        char buffer[65536];
        off_t copied = 0;
        for (;;) {
            const ssize_t got = ::read(source.get(), buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                systemFailure("read", joinPath(m_legacy, relative));
            if (got == 0)
                break;
            writeAll(copy.get(), buffer, got, pending);
            copied += got;
        }
        // Called between the last read and the second fstat, so a change to the source made by the
        // observer is noticed below.
        if (copyObserver())
            copyObserver()(QFile::decodeName(relative));
        struct stat after {};
        if (::fstat(source.get(), &after) != 0)
            systemFailure("fstat", joinPath(m_legacy, relative));
        // Size, time and byte count must all agree. A file that grows from 100 to 120 bytes during
        // the copy stops the merge instead of leaving a mixed state in C.
        if (after.st_size != before.st_size || copied != before.st_size ||
            !sameTime(after.st_mtim, before.st_mtim))
            refuse("Legacy support changed during copy");
        // Keeps the owner's bits and drops those of group and others: 0644 becomes 0600, and 0755
        // becomes 0700.
        if (::fchmod(copy.get(), before.st_mode & S_IRWXU) != 0)
            refuse("Cannot protect copied data");
        // Set after the last write, which would otherwise move the modification time again.
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ::futimens(copy.get(), times); // the file keeps its dates where the system lets it
        m_copies.append({pending, target});
    }

    void syncAll() const
    {
        // syncfs flushes the whole file system that holds the descriptor, so one call covers every
        // pending copy and every new name.
        Fd current(::open(m_current.constData(), O_RDONLY | kDirFlags));
        if (current.get() < 0 || ::syncfs(current.get()) != 0)
            systemFailure("syncfs", m_current);
    }

    Path m_legacy;
    Path m_current;
    Path m_staging;
    /// Pending copies and the names they get, in listing order.
    QList<QPair<Path, Path>> m_copies;
};

/// The exclusive lock on "support.lock", released when it goes.
class SupportLock {
public:
    explicit SupportLock(const Path &path)
    {
        const std::optional<struct stat> info = lookAt(path);
        if (info && S_ISLNK(info->st_mode))
            refuse("Unsafe support lock");
        // The look above and this open are two steps, so O_NOFOLLOW and the fstat below repeat the
        // test on what was really opened.
        m_fd.reset(::open(
            path.constData(),
            O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600));
        if (m_fd.get() < 0) {
            if (errno == ELOOP)
                refuse("Unsafe support lock");
            systemFailure("open", path);
        }
        struct stat opened {};
        if (::fstat(m_fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode))
            refuse("Unsafe support lock");
        // Waits without a limit until the holder lets go. The lock belongs to this open of the
        // file, so two choices in one process exclude each other just as two processes do.
        while (::flock(m_fd.get(), LOCK_EX) != 0) {
            if (errno != EINTR)
                systemFailure("flock", path);
        }
    }
    ~SupportLock() { ::flock(m_fd.get(), LOCK_UN); }
    SupportLock(const SupportLock &) = delete;
    SupportLock &operator=(const SupportLock &) = delete;

private:
    Fd m_fd;
};

// C's entries that make it "not empty": all but the journal and the preferences store.
bool holdsSupportData(const Path &current)
{
    Fd dir(::open(current.constData(), O_RDONLY | kDirFlags));
    if (dir.get() < 0)
        systemFailure("open", current);
    // The stream takes over the descriptor, and closedir closes it; hence the release.
    DIR *listing = ::fdopendir(dir.release());
    if (!listing)
        systemFailure("opendir", current);
    std::unique_ptr<DIR, int (*)(DIR *)> closer(listing, &::closedir);
    while (const dirent *entry = ::readdir(listing)) {
        const Path name(entry->d_name);
        // chooseRoot creates the journal folder before it asks, so counting it would make C look
        // used on the very first start.
        if (name == "." || name == ".." || name == klegacy::kJournalDirectory ||
            isPreferencesStore(name))
            continue;
        return true;
    }
    return false;
}

KSupportChoice chooseRoot(const QString &legacyPath, const QString &currentPath)
{
    const Path legacy = plainAbsolute(legacyPath, "Unsafe legacy data directory");
    const Path current = plainAbsolute(currentPath, "Unsafe legacy data directory");
    // With one and the same folder there is nothing to choose or merge, so no journal is made.
    if (legacy == current) {
        makeSafeDirectory(current);
        return {currentPath, QString(), false};
    }
    // A merge between nested folders would meet its own copies or staging files while it lists the
    // source.
    if (isInside(current, legacy) || isInside(legacy, current))
        refuse("Legacy and current support roots overlap");
    makeSafeDirectory(current);
    const Path journal = joinPath(current, klegacy::kJournalDirectory);
    makeSafeDirectory(journal);

    // Held until the function returns. Reading the mode, deciding, merging and publishing must be
    // one unit, or two starts could decide from different states of the folders.
    SupportLock lock(joinPath(journal, ksupport::kLockFile));
    KSupportChoice choice;
    const Path modeFile = joinPath(journal, ksupport::kModeFile);
    const std::optional<struct stat> modeInfo = lookAt(modeFile);
    if (modeInfo && !S_ISREG(modeInfo->st_mode))
        refuse("Unsafe support journal");
    if (!modeInfo) {
        const std::optional<struct stat> legacyInfo = lookAt(legacy);
        if (legacyInfo && !S_ISDIR(legacyInfo->st_mode))
            refuse("Unsafe legacy support root");
        // L exists here, so this only checks that its path is free of links.
        if (legacyInfo)
            makeSafeDirectory(legacy);
        // L is used in place only when it exists and C is still empty. If both hold data the mode
        // is "current" and L is merged below; without L it is "current" as well.
        choice.mode =
            QLatin1String(legacyInfo && !holdsSupportData(current) ? kLegacyMode : kCurrentMode);
        // Used in place, L passes the merge's look first: refused, nothing is decided and
        // the next start looks again.
        if (choice.mode == QLatin1String(kLegacyMode))
            Merge(legacy, current).check();
        // From here on the decision is fixed: later starts read it back, even if the content of C
        // or L has changed.
        publish(modeFile, choice.mode.toLatin1());
        choice.decided = true;
    } else {
        const QByteArray text = readJournal(modeFile);
        if (text != kLegacyMode && text != kCurrentMode)
            refuse("Invalid support migration journal");
        choice.mode = QString::fromLatin1(text);
    }

    if (choice.mode == QLatin1String(kLegacyMode)) {
        makeSafeDirectory(legacy);
        // Every start that uses L looks at it again: a link planted since is refused too.
        if (!choice.decided)
            Merge(legacy, current).check();
        choice.root = legacyPath;
        return choice;
    }
    choice.root = currentPath;
    const Path doneFile = joinPath(journal, ksupport::kMergeDoneFile);
    const std::optional<struct stat> doneInfo = lookAt(doneFile);
    if (doneInfo && !S_ISREG(doneInfo->st_mode))
        refuse("Unsafe support journal");
    // The merge was finished by an earlier start. Files that appear in L afterwards are not
    // brought over.
    if (doneInfo)
        return choice;
    if (lookAt(legacy)) {
        makeSafeDirectory(legacy);
        Merge(legacy, current).run();
    }
    // Written also when there was no L, and only after a merge that did not throw. A failed merge
    // leaves no marker, so the next start tries again.
    publish(doneFile, "done");
    return choice;
}

/// The last choice queued for each C, by absolute path (UI thread).
QHash<QString, std::shared_ptr<QPromise<void>>> &supportQueues()
{
    static QHash<QString, std::shared_ptr<QPromise<void>>> queues;
    return queues;
}

} // namespace

namespace ksupport {

// Queues choices for the same C one behind the other: with three calls the second waits for the
// first and the third for the second. The strings are taken by value because the coroutine
// outlives the caller's arguments while it is suspended.
QCoro::Task<KSupportChoice> selectMacSupportRoot(QString legacy, QString current)
{
    auto &queues = supportQueues();
    const std::shared_ptr<QPromise<void>> earlier = queues.value(current);
    auto mine = std::make_shared<QPromise<void>>();
    mine->start();
    // Registered before the first co_await; a call arriving during the wait must find this one as
    // its predecessor.
    queues.insert(current, mine);
    if (earlier) {
        QFuture<void> before = earlier->future();
        co_await before;
    }
    // The lock and the merge can block for long, so they run on a pool thread. The lambda holds
    // its own copies of both paths.
    QFuture<KOutcome<KSupportChoice>> work = QtConcurrent::run([legacy, current] {
        return kAttemptNow([&] { return selectMacSupportRootNow(legacy, current); });
    });
    KOutcome<KSupportChoice> result = co_await work;
    // Never completed with the error: the next choice for this C runs either way.
    mine->finish();
    // Only the last in the queue removes the entry. If a later call has put its own promise there,
    // that one must stay for those still to come.
    if (queues.value(current) == mine)
        queues.remove(current);
    // Thrown only now, after the queue has been released, so a failed choice does not hold up the
    // next.
    result.rethrow();
    KSupportChoice choice = result.take();
    co_return choice;
}

KSupportChoice selectMacSupportRootNow(const QString &legacy, const QString &current)
{
    return chooseRoot(legacy, current);
}

void safeDirectory(const QString &directory)
{
    makeSafeDirectory(plainAbsolute(directory, "Unsafe legacy data directory"));
}

bool atomicMacDataLink(const QString &source, const QString &target)
{
    // Checked on the QString, before the conversion to native bytes.
    if (source.contains(QChar(0)) || target.contains(QChar(0)))
        refuse("Invalid app data path");
    return linkAt(native(source), native(target));
}

// The caller owns the returned O_PATH descriptor and must close it.
int directoryFd(const QString &path)
{
    return openDirectoryFd(native(path));
}

void publishSupportMarker(const QString &file, const QByteArray &text)
{
    publish(plainAbsolute(file, "Invalid data path"), text);
}

// Set it while no choice is running: the copy calls it from the worker thread, and no lock guards
// it. An empty function turns it off.
void setCopyObserver(std::function<void(const QString &relativePath)> observer)
{
    copyObserver() = std::move(observer);
}

} // namespace ksupport
