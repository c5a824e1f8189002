/*
 * Hands an install tree over from the running program to a shell script and from there to the
 * relaunched program, with files in one private directory as their only channel. The running side
 * creates the directory, publishes the manifest, fills the script template and finally publishes
 * the go file; the relaunched side checks all of that in `acknowledge` and answers with a launched
 * file. Manifest, go and launched files go through `publishOnce`, so each step can be taken once,
 * and the nonce ties them to one hand-over. `recoverUnacknowledged` works separately, on the swap
 * folders beside the install tree, and puts a backup back when no acknowledgement came.
 */
#include "desktop/update_transaction.h"

#include "desktop/update_attempts.h"
#include "desktop/update_signature.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>

#include <QCoro/QCoroTimer>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Uses `lstat`, so a link counts as present even when its target is gone. Any failure of the call
// reads as absent.
bool lexists(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Looks at the entry itself, so a link to a regular file is refused as well.
bool regularFile(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

/// An ended process that nobody has reaped yet (a container's first process may never reap
/// the detached script) still answers signal 0: its state letter tells.
bool exitedUnreaped(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The process name stands in parentheses and may itself hold spaces or parentheses, so the
    // last ")" ends it. In "812 (a) b) Z 1" that is index 9, and the state letter follows two
    // places on, at index 11.
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.mid(close + 2, 1) == "Z";
}

QString randomNonce()
{
    // The 32 bytes are filled as 8 words of 4 bytes and become 64 lower-case hex digits, the exact
    // form `acknowledge` demands. Size, word count and that pattern must change together.
    QByteArray bytes(32, '\0');
    // The system's secure source (getrandom) behind QRandomGenerator::system.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), 8);
    return QString::fromLatin1(bytes.toHex());
}

} // namespace

namespace kupdate {

QString shellQuote(const QString &value)
{
    QString quoted = value;
    // Inside single quotes the shell gives no character a special meaning except the quote itself,
    // so each one closes the text, adds an escaped quote and opens it again: it's becomes
    // 'it'\''s'. An empty value becomes '' and remains a word of its own.
    quoted.replace(QLatin1String("'"), QLatin1String("'\\''"));
    return u'\'' + quoted + u'\'';
}

QString buildUpdateScript(const KUpdateScriptValues &values)
{
    QFile file(QStringLiteral(":/brisel/updater/install.sh"));
    if (!file.open(QIODevice::ReadOnly))
        throw KUpdateError(QStringLiteral("Install script missing"));
    const QString text = QString::fromUtf8(file.readAll());
    // Texts and paths enter as quoted shell words, numbers bare. At least one acknowledgement poll
    // is kept even if the caller asks for 0 or fewer.
    const QHash<QString, QString> fill{
        {QStringLiteral("@PID@"), QString::number(values.pid)},
        {QStringLiteral("@ARCHIVE@"), shellQuote(values.archive)},
        {QStringLiteral("@APP@"), shellQuote(values.target)},
        {QStringLiteral("@STATE@"), shellQuote(values.statePath)},
        {QStringLiteral("@LOG@"), shellQuote(values.logPath)},
        {QStringLiteral("@REOPEN@"), values.relaunch ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("@GO@"), QStringLiteral("1")},
        {QStringLiteral("@LANG@"), shellQuote(values.language)},
        {QStringLiteral("@VERSION@"), shellQuote(values.version)},
        {QStringLiteral("@BUILD@"), QString::number(values.build)},
        {QStringLiteral("@NONCE@"), shellQuote(values.nonce)},
        {QStringLiteral("@ACK_POLLS@"), QString::number(std::max(1, values.ackPolls))},
        {QStringLiteral("@ARGS@"), QString()},
    };
    // The names are joined into one alternation. The hash gives them in no fixed order, which does
    // no harm because each ends in "@" and so none is the beginning of another.
    QStringList names;
    for (auto it = fill.cbegin(); it != fill.cend(); ++it)
        names << QRegularExpression::escape(it.key());
    // One pass: a value that holds a placeholder's name is never filled again.
    const QRegularExpression placeholders(names.join(u'|'));
    QString out;
    qsizetype from = 0;
    // Copies the text between matches and puts the value where the name stood. With pid 812, "kill
    // @PID@;" matches from 5 to 10, so "kill " and "812" are appended and `from` becomes 10; the
    // rest, ";", follows after the loop.
    for (auto it = placeholders.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(text).mid(from, match.capturedStart() - from);
        out += fill.value(match.captured());
        from = match.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out;
}

bool publishOnce(const QString &path, const QByteArray &text)
{
    // The claim decides between rival publishers before any content is written. It stays behind
    // when a later step fails, so a failed publication cannot be tried again under the same path.
    if (!writeNewFile(path + QStringLiteral(".claim"), QByteArray()))
        return false;
    // The rename below would replace an existing file without complaint, so whatever already
    // stands at the path ends the attempt here.
    if (lexists(path))
        return false;
    const QString pending = path + QStringLiteral(".pending");
    if (!writeNewFile(pending, text))
        return false;
    // Both names lie in one folder, so the rename is atomic: a reader finds either no file or the
    // whole text, never a part of it.
    return ::rename(QFile::encodeName(pending).constData(), QFile::encodeName(path).constData()) ==
           0;
}

} // namespace kupdate

namespace {

// Process ids are handed out afresh after a restart, so a recorded pid means something only
// together with this id. Empty when the kernel file cannot be opened.
QString bootId()
{
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed()
                                          : QString();
}

/// Whether the install script of a swap record still runs: this boot, a live process, and that
/// process is the script the record names.
bool scriptRuns(const QStringList &record)
{
    // The record's lines are, in order, the pid, the boot id, the script's path and the install
    // tree. `value` gives an empty string for a line that is not there, which fails the number
    // check here.
    bool ok = false;
    const qint64 pid = record.value(0).toLongLong(&ok);
    // Zero and negative numbers would make `kill` address process groups instead of one process,
    // so they must not get past this line.
    if (!ok || pid <= 1 || record.value(1) != bootId())
        return false;
    // EPERM still proves that the process exists; it merely belongs to another user.
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    if (exitedUnreaped(pid))
        return false;
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!cmdline.open(QIODevice::ReadOnly))
        return false;
    // The pid may have passed to another program since, so the script's path must appear as a
    // whole argument. The kernel separates the arguments with NUL bytes.
    const QList<QByteArray> words = cmdline.readAll().split('\0');
    return !record.value(2).isEmpty() && words.contains(QFile::encodeName(record.value(2)));
}

/// A folder of ours that is no link.
bool ownFolder(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::getuid();
}

bool renamed(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

namespace kupdate {

Recovery recoverUnacknowledged(const QString &root)
{
    Recovery out;
    const QFileInfo tree(root);
    const QString parent = tree.absolutePath();
    // The record's path is compared in this cleaned absolute form, so "/opt/x/../BRISEL" and
    // "/opt/BRISEL" count as the same tree.
    const QString wanted = QDir::cleanPath(tree.absoluteFilePath());
    static const QRegularExpression name(QStringLiteral("^\\.brisel-update\\.[A-Za-z0-9]+$"));
    const QStringList folders =
        QDir(parent).entryList({QStringLiteral(".brisel-update.*")},
                               QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString &folderName : folders) {
        const QString folder = QDir(parent).filePath(folderName);
        // The wildcard above accepts any ending; the pattern narrows it to letters and digits, and
        // the folder must belong to this user.
        if (!name.match(folderName).hasMatch() || !ownFolder(folder))
            continue;
        const QString previous = QDir(folder).filePath(QStringLiteral("previous"));
        const QString failed = QDir(folder).filePath(QStringLiteral("failed"));
        const QString recordPath = QDir(folder).filePath(QStringLiteral("swap"));
        QFile recordFile(recordPath);
        const bool hasRecord = regularFile(recordPath) && recordFile.open(QIODevice::ReadOnly);
        const QStringList record =
            hasRecord ? QString::fromUtf8(recordFile.read(64 * 1024)).split(u'\n') : QStringList();
        const bool hasBackup = ownFolder(previous);
        if (!hasRecord) {
            // Acknowledged (the record goes first), or rolled back by the script: done with.
            if (hasBackup ||
                (ownFolder(failed) && !lexists(QDir(folder).filePath(QStringLiteral("BRISEL")))))
                out.leftovers.append(folder);
            continue;
        }
        if (!hasBackup || QDir::cleanPath(record.value(3)) != wanted || scriptRuns(record))
            continue;
        // The present tree has to move away first, because a rename cannot replace a folder that
        // has content. If the tree is already gone, as after an interruption between the two
        // renames, this step is skipped and the backup still goes back.
        if (lexists(root) && (lexists(failed) || !renamed(root, failed)))
            continue;
        if (!renamed(previous, root)) {
            renamed(failed, root); // as it was
            continue;
        }
        // Removed only once the backup is in place, so until then a later call still finds the
        // record and can finish the work. Without it, a folder that holds just the failed tree is
        // listed as a leftover next time.
        QFile::remove(recordPath);
        out.rolledBack = true;
        qWarning().noquote() << "brisel-desktop updater: an unacknowledged update was rolled back:"
                             << root;
    }
    return out;
}

} // namespace kupdate

KUpdateTransaction KUpdateTransaction::create(const QString &parent)
{
    // Links are resolved here because `acknowledge` accepts only a directory whose given path
    // equals its canonical one. A parent that does not exist resolves to an empty text and ends in
    // the exception below.
    const QString resolved = QFileInfo(parent).canonicalFilePath();
    const QString directory =
        resolved.isEmpty()
            ? QString()
            : kupdate::makePrivateDirectory(resolved, QStringLiteral("brisel-update-"));
    if (directory.isEmpty())
        throw KUpdateError(QStringLiteral("Cannot secure update transaction"));
    KUpdateTransaction transaction;
    transaction.m_directory = directory;
    transaction.m_nonce = randomNonce();
    return transaction;
}

QString KUpdateTransaction::path(const QString &name) const
{
    return QDir(m_directory).filePath(name);
}

QString KUpdateTransaction::statePath() const
{
    return path(QStringLiteral("state"));
}

// Writes the values that `acknowledge` later compares with the relaunched program. The artifact is
// not compared, only passed on to the callback within the manifest. A second call throws, since
// the manifest's path is claimed by then.
void KUpdateTransaction::expect(const QString &executable, const QString &version, qint64 build,
                                const kjson::Object &artifact) const
{
    kjson::Object manifest;
    manifest["app"] = kApp;
    manifest["nonce"] = kjson::jstr(m_nonce);
    manifest["executable"] = kjson::jstr(executable);
    manifest["version"] = kjson::jstr(version);
    manifest["build"] = build;
    manifest["artifact"] = artifact;
    if (!kupdate::publishOnce(path(QStringLiteral("transaction.json")), kjson::serialize(manifest)))
        throw KUpdateError(QStringLiteral("Transaction manifest already claimed"));
}

void KUpdateTransaction::authorizeGo()
{
    if (!kupdate::publishOnce(statePath() + QStringLiteral(".go"), m_nonce.toLatin1()))
        throw KUpdateError(QStringLiteral("Update confirmation already claimed"));
    // Set only after the go file is out; if publishing throws, the transaction still counts as
    // unauthorised and `cleanupBeforeHandoff` may remove it.
    m_authorized = true;
}

// Unlike the published files this one may be written repeatedly, each time with the same nonce.
void KUpdateTransaction::cancel() const
{
    QFile file(statePath() + QStringLiteral(".cancel"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(m_nonce.toLatin1());
        file.flush();
    }
}

QCoro::Task<bool> KUpdateTransaction::cleanupBeforeHandoff(std::chrono::milliseconds wait,
                                                           bool remove)
{
    if (m_authorized)
        co_return false;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // Without a recorded child the loop is skipped and the directory can go at once.
    while (m_childPid) {
        // The script is our own child's child: signal 0 only asks whether it still exists.
        if (::kill(pid_t(*m_childPid), 0) != 0) {
            // ESRCH means the process is gone. Any other error leaves its state unknown, so the
            // directory stays.
            if (errno == ESRCH)
                break;
            co_return false;
        }
        if (exitedUnreaped(*m_childPid))
            break;
        // Tested after the process checks, so even a `wait` of zero recognises a script that has
        // already ended.
        if (std::chrono::steady_clock::now() >= deadline)
            co_return false;
        QTimer pause;
        pause.setSingleShot(true);
        pause.start(std::chrono::milliseconds(100));
        // Suspends the coroutine rather than blocking, so the event loop keeps running between the
        // checks, which come about every 100 ms.
        co_await pause;
    }
    if (remove && lexists(m_directory))
        QDir(m_directory).removeRecursively();
    co_return true;
}

bool KUpdateTransaction::acknowledge(
    const QStringList &arguments, qint64 runningBuild, const QString &runningVersion,
    const QString &tempDir, const QString &executable,
    const std::function<void(const kjson::Object &)> &onAcknowledged)
{
    // The checks run from arguments to directory, manifest and go file, and write nothing. Only
    // when all have passed is the launched file published.
    const qsizetype ack = arguments.indexOf(QStringLiteral("--brisel-update-ack"));
    const qsizetype nonceAt = arguments.indexOf(QStringLiteral("--brisel-update-nonce"));
    if (ack < 0 || nonceAt < 0 || ack + 1 >= arguments.size() || nonceAt + 1 >= arguments.size())
        return false;
    const QString directory = arguments[ack + 1];
    const QString nonce = arguments[nonceAt + 1];
    static const QRegularExpression noncePattern(QStringLiteral("^[a-f0-9]{64}$"));
    static const QRegularExpression namePattern(QStringLiteral("^brisel-update-[A-Za-z0-9]+$"));
    if (!noncePattern.match(nonce).hasMatch())
        return false;
    const QFileInfo info(directory);
    struct stat st {};
    if (!info.isAbsolute() || ::lstat(QFile::encodeName(directory).constData(), &st) != 0 ||
        !S_ISDIR(st.st_mode))
        return false;
    // The canonical path equals the given one only if no part of it is a link, which matches the
    // resolved path `create` used.
    if (info.canonicalFilePath() != QDir::cleanPath(directory) ||
        !namePattern.match(info.fileName()).hasMatch())
        return false;
    // The directory must lie directly in the temporary directory. Both sides are resolved, so a
    // temporary directory that is itself reached through a link still matches.
    if (QFileInfo(info.absolutePath()).canonicalFilePath() !=
        QFileInfo(tempDir).canonicalFilePath())
        return false;
    // No permission bit for group or others may be set: 0700 passes, while 0750 leaves 050 under
    // the mask and is refused.
    if ((st.st_mode & 077) != 0 || st.st_uid != ::getuid())
        return false;

    const QString manifestPath = QDir(directory).filePath(QStringLiteral("transaction.json"));
    if (!regularFile(manifestPath))
        return false;
    QFile manifestFile(manifestPath);
    if (!manifestFile.open(QIODevice::ReadOnly))
        return false;
    const std::optional<kjson::Value> decoded = kjson::parse(manifestFile.readAll());
    const kjson::Object *manifest = decoded ? decoded->if_object() : nullptr;
    if (!manifest)
        return false;
    const kjson::Value *build = kjson::at(*manifest, "build");
    const kjson::Value *exe = kjson::at(*manifest, "executable");
    if (kjson::str(kjson::at(*manifest, "app")) != QLatin1String(kApp) ||
        kjson::str(kjson::at(*manifest, "nonce")) != nonce ||
        kjson::str(kjson::at(*manifest, "version")) != runningVersion || !build ||
        !build->is_int64() || build->get_int64() != runningBuild || !exe || !exe->is_string())
        return false;
    const QString wanted = QFileInfo(kjson::str(exe)).canonicalFilePath();
    // A path that does not exist has an empty canonical form, so two such paths would otherwise
    // compare as equal.
    if (wanted.isEmpty() || wanted != QFileInfo(executable).canonicalFilePath())
        return false;

    const QString goPath = QDir(directory).filePath(QStringLiteral("state.go"));
    QFile go(goPath);
    // The content must be the nonce to the byte; even a trailing newline would be refused.
    if (!regularFile(goPath) || !go.open(QIODevice::ReadOnly) || go.readAll() != nonce.toLatin1())
        return false;
    // A second start with the same arguments finds the claim taken and gets false, so the callback
    // runs at most once per transaction.
    if (!kupdate::publishOnce(QDir(directory).filePath(QStringLiteral("state.launched")),
                              nonce.toLatin1()))
        return false;
    try {
        if (onAcknowledged)
            onAcknowledged(*manifest);
    } catch (...) {
        // The acknowledgement stands; forgetting the attempt is a courtesy.
    }
    return true;
}
