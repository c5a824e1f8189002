/*
 * Runs the choice between a former support directory and the program's current one on real
 * folders, and checks the returned choice, the files on disk and the journal kept inside the
 * current directory. A case sets up a Roots, plants files, links or odd journal entries, calls
 * select() or failure(), then reads the journal words back. An empty current directory leads to
 * "legacy", with the former folder used in place; an occupied one leads to "current", with one
 * merge into it. The last cases queue choices in one process and let two processes compete, by
 * starting this test binary again with childSelects as its argument.
 */
#include "file_tree.h"
#include "test_support.h"

#include "desktop/support_root.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as "<missing>", so a comparison can tell an absent file from
// an empty one and a failed QCOMPARE shows which it was.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The message of the file-system error `work` ends with, or "" when it succeeds.
QString failureOf(const std::function<void()> &work)
{
    // Exceptions of other types pass through and are not turned into a message. An error whose own
    // message is empty would look like success here.
    try {
        work();
    } catch (const KFileSystemError &error) {
        return error.message();
    }
    return {};
}

// The patterns used here start with a dot, so Hidden is needed to see them; System adds special
// files and broken links. The search stays in the one directory and does not descend.
QStringList leftovers(const QString &directory, const QString &pattern)
{
    return QDir(directory).entryList({pattern}, QDir::AllEntries | QDir::Hidden | QDir::System);
}

/// A former support directory L and the program's own C in a fresh temporary folder.
struct Roots {
    // Declared first because members are initialised in declaration order and the paths below
    // build on it. The folder is deleted with the Roots, so a case must not use its paths
    // afterwards.
    QTemporaryDir dir;
    // The temporary folder may itself lie behind a link, as /var does on macOS. Paths through
    // links are refused by the code under test, so the resolved path is used to keep that refusal
    // out of unrelated cases.
    QString base = QFileInfo(dir.path()).canonicalFilePath();
    QString legacy = base + "/legacy/VELMAR/BRISEL";
    QString current = base + "/data/VELMAR/BRISEL";
    QString journal = current + "/brisel-sandbox-migration-v1";

    Roots()
    {
        // Both roots start out existing and empty. The journal directory is not made here, so
        // cases can check whether select() made it and with which mode.
        QDir().mkpath(legacy);
        QDir().mkpath(current);
    }
    // The paths are read at the time of the call, so a case may reassign legacy or current first.
    // The journal path was fixed at construction and does not follow such a change.
    [[nodiscard]] KSupportChoice select() const
    {
        return ksupport::selectMacSupportRootNow(legacy, current);
    }
    // Gives "" when the choice succeeds, so comparing with an expected message also fails if
    // nothing was thrown.
    [[nodiscard]] QString failure() const
    {
        return failureOf([this] { (void)select(); });
    }
};

// A missing lock file counts as not free, so a true result also proves that the file exists.
bool lockIsFree(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // flock belongs to the open file description, so this fresh open conflicts with a lock still
    // held through another descriptor, even one of this process. LOCK_NB makes that a failure
    // instead of a wait, and the close releases a lock taken here.
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

// Uses lstat, so a link reports its own bits and not those of its target. A path that cannot be
// examined gives -1, which equals no real mode.
int modeOf(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777)
                                                                    : -1;
}

} // namespace

class TestSupportRoot : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after a case even when a failed check returned early, so the observer set
    // for the changing source cannot act on the copies of later cases.
    void cleanup() { ksupport::setCopyObserver({}); }

    void emptyCurrentChoosesLegacyForGood()
    {
        Roots roots;
        kWriteFile(roots.legacy + "/a.txt", "former");
        // The store and its -wal file do not make C occupied: with these two alone in it, L is
        // still chosen.
        kWriteFile(roots.current + "/prefs.sqlite", "store");
        kWriteFile(roots.current + "/prefs.sqlite-wal", "wal");
        const KSupportChoice first = roots.select();
        QCOMPARE(first.root, roots.legacy);
        QCOMPARE(first.mode, QStringLiteral("legacy"));
        // True for the call that made the choice; the later call below reads the same choice back
        // and reports false.
        QVERIFY(first.decided);
        QCOMPARE(readFile(roots.journal + "/support-mode"), QByteArray("legacy"));
        QVERIFY(!QFile::exists(roots.current + "/a.txt"));
        QVERIFY(!QFile::exists(roots.journal + "/support-merge-complete"));

        // Later starts keep it, even once C holds files of its own.
        kWriteFile(roots.current + "/new.txt", "present");
        // C now holds new.txt and would count as occupied if judged afresh, which leads to a
        // merge. The stored word takes precedence over what C holds now.
        const KSupportChoice later = roots.select();
        QCOMPARE(later.root, roots.legacy);
        QVERIFY(!later.decided);
        QVERIFY(!QFile::exists(roots.current + "/a.txt"));
        QCOMPARE(leftovers(roots.journal, ".publish-*"), QStringList());
    }

    void formerFolderUsedInPlaceIsLookedAtFirst_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("message");
        QTest::newRow("link") << "link"
                              << "Legacy support contains links or special files";
        QTest::newRow("fifo") << "fifo"
                              << "Legacy support contains links or special files";
        QTest::newRow("another owner's file") << "owner"
                                              << "Legacy support holds another user's files";
        QTest::newRow("another owner's folder") << "owner-dir"
                                                << "Legacy support holds another user's files";
    }

    void formerFolderUsedInPlaceIsLookedAtFirst()
    {
        QFETCH(QString, entry);
        QFETCH(QString, message);
        // The two owner rows depend on chown to a foreign uid, which an ordinary user may not do.
        if (entry.startsWith(QLatin1String("owner")) && ::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        Roots roots;
        kWriteFile(roots.legacy + "/a.txt", "former");
        kWriteFile(roots.current + "/prefs.sqlite", "store");
        const QString planted = roots.legacy + "/velmar_whats_new_img";
        // The link gets an existing directory as its target, so the refusal rests on its being a
        // link and not on its being broken.
        QTemporaryDir outside;
        if (entry == "link") {
            QVERIFY(QFile::link(outside.path(), planted));
        } else if (entry == "fifo") {
            // No one opens the other end of the pipe. A check that opened it for a blocking read
            // would hang, so the entry has to be recognised by its type.
            QCOMPARE(::mkfifo(QFile::encodeName(planted).constData(), 0600), 0);
        } else {
            // In the "owner-dir" row the foreign folder is er, inside deep, and deep stays with
            // the test's user. The look at L therefore has to go below its top level.
            const QString owned = entry == "owner" ? planted : roots.legacy + "/deep/er";
            if (entry == "owner")
                kWriteFile(owned, "theirs");
            else
                QVERIFY(QDir().mkpath(owned));
            QCOMPARE(::chown(QFile::encodeName(owned).constData(), 65534, 65534), 0);
        }
        // Refused as the merge refuses, and nothing decided: the next start looks again.
        QCOMPARE(roots.failure(), message);
        QVERIFY(!QFile::exists(roots.journal + "/support-mode"));
        // The failure path has to give the lock up as well; otherwise the next start could not get
        // it.
        QVERIFY(lockIsFree(roots.journal + "/support.lock"));

        // For the link, pipe and file rows the first operand removes the planted entry. In the
        // "owner-dir" row nothing exists at that path, remove() gives false and the deep folder is
        // deleted instead.
        QVERIFY(QFile::remove(planted) || QDir(roots.legacy + "/deep").removeRecursively());
        const KSupportChoice choice = roots.select();
        QCOMPARE(choice.root, roots.legacy);
        QCOMPARE(choice.mode, QStringLiteral("legacy"));
    }

    void linkPlantedAfterTheChoiceIsRefusedLater()
    {
        Roots roots;
        kWriteFile(roots.legacy + "/a.txt", "former");
        QCOMPARE(roots.select().mode, QStringLiteral("legacy"));
        QTemporaryDir outside;
        QVERIFY(QFile::link(outside.path(), roots.legacy + "/velmar_whats_new_img"));
        // A stored "legacy" does not spare L the inspection: it is repeated at this start. The
        // refusal leaves the stored word as it was.
        QCOMPARE(roots.failure(), QStringLiteral("Legacy support contains links or special files"));
        QCOMPARE(readFile(roots.journal + "/support-mode"), QByteArray("legacy"));
    }

    void occupiedCurrentMergesOnce()
    {
        Roots roots;
        kWriteFile(roots.current + "/mine.txt", "present");
        // This name exists on both sides with different text, so the merge has to decide between
        // them; the file already in C stays.
        kWriteFile(roots.current + "/shared.txt", "present wins");
        kWriteFile(roots.legacy + "/a.txt", "former a");
        kWriteFile(roots.legacy + "/deep/er/b.txt", "former b");
        kWriteFile(roots.legacy + "/shared.txt", "former shared");
        // The former store is the one file the merge leaves behind, even though C has no
        // prefs.sqlite of its own.
        kWriteFile(roots.legacy + "/prefs.sqlite", "former store");
        QVERIFY(QDir().mkpath(roots.legacy + "/empty"));
        // Gives the source 0644. The later check with 077 would see 044 if the mode were copied as
        // it is, and sees 0 because the copy is private.
        QVERIFY(QFile::setPermissions(roots.legacy + "/a.txt",
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                          QFile::ReadOther));
        // Read before the merge, to show that the copy carries the time of its source and not the
        // time of copying.
        const QDateTime stamp = QFileInfo(roots.legacy + "/a.txt").lastModified();

        const KSupportChoice choice = roots.select();
        QCOMPARE(choice.root, roots.current);
        QCOMPARE(choice.mode, QStringLiteral("current"));
        QCOMPARE(readFile(roots.journal + "/support-mode"), QByteArray("current"));
        QCOMPARE(readFile(roots.journal + "/support-merge-complete"), QByteArray("done"));
        QCOMPARE(readFile(roots.current + "/a.txt"), QByteArray("former a"));
        QCOMPARE(readFile(roots.current + "/deep/er/b.txt"), QByteArray("former b"));
        QCOMPARE(readFile(roots.current + "/shared.txt"), QByteArray("present wins"));
        QVERIFY(QFileInfo(roots.current + "/empty").isDir());
        QVERIFY(!QFile::exists(roots.current + "/prefs.sqlite"));
        QCOMPARE(modeOf(roots.current + "/a.txt") & 077, 0);
        QCOMPARE(modeOf(roots.current + "/deep"), 0700);
        QCOMPARE(QFileInfo(roots.current + "/a.txt").lastModified(), stamp);
        QCOMPARE(leftovers(roots.current, ".brisel-merge-*"), QStringList());
        // The former files stay where they were.
        QCOMPARE(readFile(roots.legacy + "/a.txt"), QByteArray("former a"));

        // A later start neither merges again nor touches L.
        kWriteFile(roots.legacy + "/late.txt", "late");
        // The merge is recorded as done, so late.txt stays in L. Without that mark a later start
        // could bring back files removed from C since.
        QCOMPARE(roots.select().root, roots.current);
        QVERIFY(!QFile::exists(roots.current + "/late.txt"));
    }

    void missingLegacyIsCurrentAndDoneAtOnce()
    {
        Roots roots;
        // With L present and C empty the answer would be "legacy". Without an L there is nothing
        // to use or copy, so both journal files are written in a single call.
        QVERIFY(QDir(roots.legacy).removeRecursively());
        const KSupportChoice choice = roots.select();
        QCOMPARE(choice.root, roots.current);
        QCOMPARE(readFile(roots.journal + "/support-mode"), QByteArray("current"));
        QCOMPARE(readFile(roots.journal + "/support-merge-complete"), QByteArray("done"));
        QCOMPARE(modeOf(roots.journal), 0700);
    }

    void linkInsideLegacyStopsTheMerge()
    {
        Roots roots;
        kWriteFile(roots.current + "/mine.txt", "present");
        kWriteFile(roots.legacy + "/a.txt", "former a");
        QVERIFY(QDir().mkpath(roots.legacy + "/sub"));
        QVERIFY(QFile::link("/etc/passwd", roots.legacy + "/sub/passwd"));
        QCOMPARE(roots.failure(), QStringLiteral("Legacy support contains links or special files"));
        QVERIFY(!QFile::exists(roots.journal + "/support-merge-complete"));
        QCOMPARE(leftovers(roots.current, ".brisel-merge-*"), QStringList());
        // a.txt could have been copied without trouble. Its absence shows that a link elsewhere in
        // L stops the merge before a part of it becomes visible in C.
        QVERIFY(!QFile::exists(roots.current + "/a.txt"));
        QVERIFY(!QFile::exists(roots.current + "/sub/passwd"));
        QVERIFY(lockIsFree(roots.journal + "/support.lock"));

        // Once the link is gone the next start merges.
        QVERIFY(QFile::remove(roots.legacy + "/sub/passwd"));
        QCOMPARE(roots.select().root, roots.current);
        QCOMPARE(readFile(roots.current + "/a.txt"), QByteArray("former a"));
    }

    // The messages tell the kinds of refusal apart: a journal file with the wrong text is
    // "Invalid", while a directory or link in its place is "Unsafe".
    void unsafeJournalsAndRootsAreRefused_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("message");
        QTest::newRow("mode with a line end") << "mode-newline"
                                              << "Invalid support migration journal";
        QTest::newRow("mode of another word") << "mode-other"
                                              << "Invalid support migration journal";
        QTest::newRow("mode is a directory") << "mode-dir"
                                             << "Unsafe support journal";
        QTest::newRow("mode is a link") << "mode-link"
                                        << "Unsafe support journal";
        QTest::newRow("merge mark is a directory") << "done-dir"
                                                   << "Unsafe support journal";
        QTest::newRow("lock is a link") << "lock-link"
                                        << "Unsafe support lock";
        QTest::newRow("legacy is a file") << "legacy-file"
                                          << "Unsafe legacy support root";
        QTest::newRow("legacy inside current") << "nested"
                                               << "Legacy and current support roots overlap";
        QTest::newRow("current reached through a link") << "current-link"
                                                        << "Unsafe legacy data directory";
        QTest::newRow("legacy with a dot-dot") << "dotdot"
                                               << "Unsafe legacy data directory";
    }
    void unsafeJournalsAndRootsAreRefused()
    {
        QFETCH(QString, layout);
        Roots roots;
        // Made ahead of select() so that the rows can plant entries inside it.
        QVERIFY(QDir().mkpath(roots.journal));
        kWriteFile(roots.legacy + "/a.txt", "former");
        QTemporaryDir elsewhere;
        if (layout == "mode-newline") {
            // The stored word is compared byte for byte: "legacy" with a line end is seven bytes
            // and is refused, as is "Legacy" with a capital in the next row.
            kWriteFile(roots.journal + "/support-mode", "legacy\n");
        } else if (layout == "mode-other") {
            kWriteFile(roots.journal + "/support-mode", "Legacy");
        } else if (layout == "mode-dir") {
            QVERIFY(QDir().mkpath(roots.journal + "/support-mode"));
        } else if (layout == "mode-link") {
            // The target holds a valid word, so following the link would succeed; the refusal is
            // for the link itself.
            kWriteFile(elsewhere.filePath("mode"), "legacy");
            QVERIFY(QFile::link(elsewhere.filePath("mode"), roots.journal + "/support-mode"));
        } else if (layout == "done-dir") {
            // A valid "current" is needed first, so that the choice goes on to look at the merge
            // mark.
            kWriteFile(roots.journal + "/support-mode", "current");
            QVERIFY(QDir().mkpath(roots.journal + "/support-merge-complete"));
        } else if (layout == "lock-link") {
            // The target does not exist. Opening the lock through the link with creation allowed
            // would make the file elsewhere, which the check after the call rules out.
            QVERIFY(QFile::link(elsewhere.filePath("lock"), roots.journal + "/support.lock"));
        } else if (layout == "legacy-file") {
            QVERIFY(QDir(roots.legacy).removeRecursively());
            kWriteFile(roots.legacy, "a file");
        } else if (layout == "nested") {
            // The folder old is not created, so the overlap has to be found from the paths.
            roots.legacy = roots.current + "/old";
        } else if (layout == "current-link") {
            QVERIFY(QFile::link(roots.current, roots.base + "/linked"));
            roots.current = roots.base + "/linked";
        } else if (layout == "dotdot") {
            // This spelling leads to the existing L, so the refusal is for the ".." component and
            // not for a missing folder.
            roots.legacy = roots.base + "/data/../legacy/VELMAR/BRISEL";
        }
        QTEST(roots.failure(), "message");
        QVERIFY(!QFile::exists(elsewhere.filePath("lock")));
        // The "done-dir" row planted a directory of this name itself, so there its existence says
        // nothing about a finished merge.
        QVERIFY(!QFile::exists(roots.journal + "/support-merge-complete") || layout == "done-dir");
    }

    void sameDirectoryIsGivenWithoutJournal()
    {
        Roots roots;
        // Names the same directory as current, but through "..": it is refused and not simplified.
        // Identical paths, tried next, are accepted and need no journal, since there is nothing to
        // decide.
        roots.legacy = roots.current + "/../BRISEL";
        QCOMPARE(failureOf([&] { (void)roots.select(); }),
                 QStringLiteral("Unsafe legacy data directory"));
        roots.legacy = roots.current;
        QCOMPARE(roots.select().root, roots.current);
        QVERIFY(!QFile::exists(roots.journal));
    }

    void legacyDeletedSinceIsMadeAgain()
    {
        Roots roots;
        QCOMPARE(roots.select().mode, QStringLiteral("legacy"));
        // The choice is already stored, so the missing folder is made again. With no stored
        // choice, a missing L leads to "current" instead.
        QVERIFY(QDir(roots.legacy).removeRecursively());
        QCOMPARE(roots.select().root, roots.legacy);
        QVERIFY(QFileInfo(roots.legacy).isDir());
        QCOMPARE(modeOf(roots.legacy), 0700);
    }

    void sourceChangingDuringItsCopyFails()
    {
        Roots roots;
        kWriteFile(roots.current + "/mine.txt", "present");
        kWriteFile(roots.legacy + "/grows.log", "line 1\n");
        const QString source = roots.legacy + "/grows.log";
        // The observer is told the path relative to L. Its append takes the source from 7 to 14
        // bytes while the copy is under way, and the path is captured by value because the
        // observer outlives this scope.
        ksupport::setCopyObserver([source](const QString &relative) {
            if (relative != QLatin1String("grows.log"))
                return;
            QFile file(source);
            if (file.open(QIODevice::Append))
                file.write("line 2\n");
        });
        QCOMPARE(roots.failure(), QStringLiteral("Legacy support changed during copy"));
        QVERIFY(!QFile::exists(roots.current + "/grows.log"));
        QVERIFY(!QFile::exists(roots.journal + "/support-merge-complete"));
        QCOMPARE(leftovers(roots.current, ".brisel-merge-*"), QStringList());
    }

    void guardedOperations()
    {
        QTemporaryDir dir;
        const QString base = QFileInfo(dir.path()).canonicalFilePath();
        // Private directories: made from the top down with 0700; existing ones keep their mode.
        ksupport::safeDirectory(base + "/a/b/c");
        QCOMPARE(modeOf(base + "/a"), 0700);
        QCOMPARE(modeOf(base + "/a/b/c"), 0700);
        QVERIFY(QDir().mkpath(base + "/open"));
        // These flags make 0705. safeDirectory accepts the folder and leaves the bits for others
        // in place; 0700 applies to the folders it creates.
        QVERIFY(QFile::setPermissions(base + "/open", QFile::ReadOwner | QFile::WriteOwner |
                                                          QFile::ExeOwner | QFile::ReadOther |
                                                          QFile::ExeOther));
        ksupport::safeDirectory(base + "/open");
        QCOMPARE(modeOf(base + "/open"), 0705);
        QVERIFY(QFile::link(base + "/a", base + "/link"));
        QCOMPARE(failureOf([&] { ksupport::safeDirectory(base + "/link"); }),
                 QStringLiteral("Unsafe legacy data directory"));
        QCOMPARE(failureOf([&] { ksupport::safeDirectory(base + "/link/d"); }),
                 QStringLiteral("Unsafe legacy data directory"));
        // base/a is what the link points to, so a folder d here would mean that the refused call
        // had created something through the link.
        QVERIFY(!QFile::exists(base + "/a/d"));

        // Directory descriptors: every component a real directory.
        const int fd = ksupport::directoryFd(base + "/a/b");
        // The descriptor belongs to the caller, who has to close it.
        QVERIFY(fd >= 0);
        ::close(fd);
        QCOMPARE(failureOf([&] { (void)ksupport::directoryFd(base + "/link/b"); }),
                 QStringLiteral("App data ancestor is missing or unsafe"));
        // Both this path and the one with a doubled slash lead to existing folders. They are
        // refused for their spelling, with another message than a linked ancestor gets.
        QCOMPARE(failureOf([&] { (void)ksupport::directoryFd(base + "/a/../a"); }),
                 QStringLiteral("Invalid data path"));
        QCOMPARE(failureOf([&] { (void)ksupport::directoryFd(base + "//a"); }),
                 QStringLiteral("Invalid data path"));

        // Hard links: made once, never over an existing name, never through a link.
        kWriteFile(base + "/a/source", "bytes");
        QVERIFY(ksupport::atomicMacDataLink(base + "/a/source", base + "/a/b/target"));
        QCOMPARE(readFile(base + "/a/b/target"), QByteArray("bytes"));
        kWriteFile(base + "/a/other", "other");
        // An existing target gives false and not an exception, and its content stays that of the
        // first link.
        QVERIFY(!ksupport::atomicMacDataLink(base + "/a/other", base + "/a/b/target"));
        QCOMPARE(readFile(base + "/a/b/target"), QByteArray("bytes"));
        QCOMPARE(failureOf([&] {
                     (void)ksupport::atomicMacDataLink(base + "/link/source", base + "/x");
                 }),
                 QStringLiteral("App data ancestor is missing or unsafe"));
        // A system call would take the path to end at the embedded null character and so act on
        // another name; the path is refused instead.
        QCOMPARE(failureOf([&] {
                     (void)ksupport::atomicMacDataLink(base + QString(QChar(0)) + "x", base + "/y");
                 }),
                 QStringLiteral("Invalid app data path"));

        // Journal files: written once; the same text again is fine, another is a conflict.
        ksupport::publishSupportMarker(base + "/a/mark", "done");
        ksupport::publishSupportMarker(base + "/a/mark", "done");
        QCOMPARE(failureOf([&] { ksupport::publishSupportMarker(base + "/a/mark", "other"); }),
                 QStringLiteral("Support journal conflict"));
        QCOMPARE(readFile(base + "/a/mark"), QByteArray("done"));
        QCOMPARE(leftovers(base + "/a", ".publish-*"), QStringList());
    }

    void queuedChoicesRunOneAfterAnotherAndSurviveAFailure()
    {
        Roots roots;
        kWriteFile(roots.legacy + "/a.txt", "former");
        const QString fileLegacy = roots.base + "/not-a-directory";
        kWriteFile(fileLegacy, "x");
        // Started together: the first fails, the next two still run, one after the other.
        auto failing = ksupport::selectMacSupportRoot(fileLegacy, roots.current);
        auto second = ksupport::selectMacSupportRoot(roots.legacy, roots.current);
        auto third = ksupport::selectMacSupportRoot(roots.legacy, roots.current);
        const std::exception_ptr error = kAwaitError(std::move(failing));
        QVERIFY(error);
        const KSupportChoice a = kAwait(std::move(second));
        const KSupportChoice b = kAwait(std::move(third));
        QCOMPARE(a.root, roots.legacy);
        QCOMPARE(b.root, roots.legacy);
        // Exactly one of the two made the choice and the other read it back. Which one is left
        // open.
        QVERIFY(a.decided != b.decided);
    }

    void twoProcessesStartedTogetherDecideOnce()
    {
        Roots roots;
        kWriteFile(roots.legacy + "/a.txt", "former");
        // With a.txt this makes 21 files to merge, which gives the two processes time to overlap.
        for (int i = 0; i < 20; ++i)
            kWriteFile(roots.legacy + QStringLiteral("/many/%1.txt").arg(i), "x");
        kWriteFile(roots.current + "/mine.txt", "present");
        QList<std::shared_ptr<QProcess>> children;
        for (int i = 0; i < 2; ++i) {
            // QProcess cannot be copied, so the list holds shared pointers to it.
            auto child = std::make_shared<QProcess>();
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("BRISEL_CHILD_LEGACY", roots.legacy);
            environment.insert("BRISEL_CHILD_CURRENT", roots.current);
            environment.insert("BRISEL_CHILD_OUT", roots.base + QStringLiteral("/child%1").arg(i));
            child->setProcessEnvironment(environment);
            children.append(child);
        }
        // Both are started before either is waited for; starting and waiting in one loop would run
        // them one after the other.
        for (const auto &child : children)
            child->start(QCoreApplication::applicationFilePath(), {"childSelects"});
        QStringList outcomes;
        for (int i = 0; i < 2; ++i) {
            QVERIFY(children[i]->waitForFinished(60000));
            QCOMPARE(children[i]->exitCode(), 0);
            outcomes << QString::fromUtf8(readFile(roots.base + QStringLiteral("/child%1").arg(i)));
        }
        // Either child may win, so the order is fixed by sorting: "0 ..." for the one that found
        // the choice made comes before "1 ..." for the one that made it.
        outcomes.sort();
        QCOMPARE(outcomes, (QStringList{"0 " + roots.current, "1 " + roots.current}));
        QCOMPARE(readFile(roots.journal + "/support-merge-complete"), QByteArray("done"));
        QCOMPARE(readFile(roots.current + "/many/19.txt"), QByteArray("x"));
    }

    // Run by twoProcessesStartedTogetherDecideOnce in a process of its own.
    void childSelects()
    {
        const QString out = qEnvironmentVariable("BRISEL_CHILD_OUT");
        // In an ordinary run of the binary the variable is not set and the slot skips itself.
        if (out.isEmpty())
            QSKIP("run as a child process only");
        const KSupportChoice choice =
            ksupport::selectMacSupportRootNow(qEnvironmentVariable("BRISEL_CHILD_LEGACY"),
                                              qEnvironmentVariable("BRISEL_CHILD_CURRENT"));
        kWriteFile(out, QStringLiteral("%1 %2").arg(int(choice.decided)).arg(choice.root).toUtf8());
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included here as
// well.
QTEST_MAIN(TestSupportRoot)
#include "tst_support_root.moc"
