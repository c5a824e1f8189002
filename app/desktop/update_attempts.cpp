/*
 * Keeps one small JSON record per update archive whose install was started, so an automatic check
 * can skip that archive while a manual one still goes ahead. openDefault picks the base directory
 * and passes it to open, which has to approve the directory before it hands out a store. A
 * record's file name is a hash of the artifact's JSON, so marking, looking up and clearing agree
 * on the path without an index. Refusals leave as KUpdateError, while the low-level file helpers
 * report failure through their return value.
 */
#include "desktop/update_attempts.h"

#include "desktop/update_signature.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString s_storeBase;

const QRegularExpression &versionPattern()
{
    static const QRegularExpression re(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"));
    return re;
}

const QRegularExpression &digestPattern()
{
    static const QRegularExpression re(QStringLiteral("^[a-f0-9]{64}$"));
    return re;
}

[[noreturn]] void refuseAttempt(const char *text)
{
    throw KUpdateError(QString::fromUtf8(text));
}

bool isRegularFile(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// A dangling link counts as present because lstat does not follow it, so such a name is refused
// later instead of being taken for a free one.
bool exists(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace

namespace kupdate {

bool ownedByUser(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && st.st_uid == ::getuid();
}

QString makePrivateDirectory(const QString &parent, const QString &prefix)
{
    QByteArray pattern =
        QFile::encodeName(QDir(parent).filePath(prefix + QStringLiteral("XXXXXX")));
    // mkdtemp makes the directory 0700 from the start.
    if (!::mkdtemp(pattern.data()))
        return {};
    return QFile::decodeName(pattern);
}

bool writeNewFile(const QString &path, const QByteArray &bytes)
{
    // O_EXCL with O_CREAT fails when the name is taken, even by a link, so existing content is
    // never overwritten.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    qsizetype done = 0;
    // A write may accept only part of the bytes; the loop resumes at `done`. On failure the
    // partial file stays, and markAttempt disposes of it by removing its staging directory.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += n;
    }
    // close runs even when fsync failed, so the descriptor is released either way; success needs
    // both.
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

} // namespace kupdate

bool KUpdateArtifact::valid() const
{
    // "1.2.3" passes, while "1.2" and "v1.2.3" do not; upper-case digests fail too, which leaves
    // one spelling per digest and so one id.
    return versionPattern().match(version).hasMatch() && build >= 1 &&
           digestPattern().match(sha256).hasMatch();
}

kjson::Object KUpdateArtifact::toObject() const
{
    kjson::Object o;
    o["version"] = kjson::jstr(version);
    o["build"] = build;
    o["sha256"] = kjson::jstr(sha256);
    return o;
}

QByteArray KUpdateArtifact::toJson() const
{
    return kjson::serialize(toObject());
}

// The hash covers the exact serialized bytes, so a changed key, key order or format would give the
// same artifact another id and its existing record would no longer be found.
QString KUpdateArtifact::id() const
{
    return QString::fromLatin1(
        QCryptographicHash::hash(toJson(), QCryptographicHash::Sha256).toHex());
}

std::optional<KUpdateArtifact> KUpdateArtifact::parse(const kjson::Value &value)
{
    const kjson::Object *o = value.if_object();
    if (!o)
        return std::nullopt;
    const kjson::Value *version = o->if_contains("version");
    const kjson::Value *build = o->if_contains("build");
    const kjson::Value *sha = o->if_contains("sha256");
    if (!version || !version->is_string() || !build || !(build->is_int64() || build->is_uint64()) ||
        !sha || !sha->is_string())
        return std::nullopt;
    KUpdateArtifact artifact;
    artifact.version = QString::fromStdString(std::string(version->get_string()));
    // An unsigned number above the signed range is capped: 9223372036854775808 becomes
    // 9223372036854775807 instead of turning negative.
    artifact.build = build->is_int64()
                         ? build->get_int64()
                         : qint64(std::min<std::uint64_t>(build->get_uint64(), INT64_MAX));
    artifact.sha256 = QString::fromStdString(std::string(sha->get_string()));
    if (!artifact.valid())
        return std::nullopt;
    return artifact;
}

KUpdateAttemptStore KUpdateAttemptStore::open(const QString &directory)
{
    if (QFileInfo(directory).fileName() != QLatin1String(kDirName))
        refuseAttempt("Invalid BRISEL updater namespace");
    const QByteArray native = QFile::encodeName(directory);
    // EEXIST is tolerated because another process may create the directory between the two calls;
    // the checks below judge the result either way.
    if (!exists(directory) && ::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        refuseAttempt("Unsafe update attempt directory");
    if (!QFileInfo(directory).isDir())
        refuseAttempt("Unsafe update attempt directory");
    // canonicalFilePath resolves links, so a link in any component, or a relative path, makes the
    // two sides differ.
    if (QFileInfo(directory).canonicalFilePath() != QDir::cleanPath(directory))
        refuseAttempt("Update attempt directory must be canonical");
    if (!kupdate::ownedByUser(directory))
        refuseAttempt("Update attempt directory has a different owner");
    const QString marker = QDir(directory).filePath(QLatin1String(kMarkerName));
    if (!exists(marker)) {
        // Only an empty directory may receive the marker. Hidden and System bring dot files and
        // broken links into the listing, so they count as content as well.
        if (!QDir(directory)
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                 .isEmpty())
            refuseAttempt("Foreign update attempt directory");
        if (!kupdate::writeNewFile(marker, QByteArray(kMarker)))
            refuseAttempt("Invalid updater store identity");
    }
    QFile markerFile(marker);
    if (!isRegularFile(marker) || !markerFile.open(QIODevice::ReadOnly) ||
        markerFile.readAll() != kMarker)
        refuseAttempt("Invalid updater store identity");
    // An existing store with wider permissions is tightened here. The mode is then read back,
    // since a file system may ignore chmod: 0755 & 077 leaves 055 and is refused, 0700 & 077
    // leaves 0.
    if (::chmod(native.constData(), 0700) != 0)
        refuseAttempt("Cannot protect updater store");
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0 || (st.st_mode & 077) != 0)
        refuseAttempt("Updater store must be private");
    return KUpdateAttemptStore(QDir::cleanPath(directory));
}

void KUpdateAttemptStore::setBaseForTests(QString base)
{
    s_storeBase = std::move(base);
}

KUpdateAttemptStore KUpdateAttemptStore::openDefault()
{
    const QString base = s_storeBase.isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                             : s_storeBase;
    if (base.isEmpty() || !QDir().mkpath(base))
        refuseAttempt("Unsafe update attempt directory");
    // open insists on a canonical path, so links in the base are resolved first; mkpath has to
    // come before this, as a missing path has no canonical form.
    const QString resolved = QFileInfo(base).canonicalFilePath();
    return open(QDir(resolved).filePath(QLatin1String(kDirName)));
}

QString KUpdateAttemptStore::recordPath(const KUpdateArtifact &artifact) const
{
    if (!artifact.valid())
        refuseAttempt("Invalid update artifact");
    return QDir(m_directory).filePath(artifact.id() + QStringLiteral(".json"));
}

// Three outcomes: no record gives false, a readable record with the same id gives true, and
// anything else throws, so a damaged record is never mistaken for permission to try.
bool KUpdateAttemptStore::blocked(const KUpdateArtifact &artifact) const
{
    const QString path = recordPath(artifact);
    if (!exists(path))
        return false;
    if (!isRegularFile(path))
        refuseAttempt("Unsafe artifact record");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        refuseAttempt("Invalid artifact record");
    const std::optional<kjson::Value> value = kjson::parse(file.readAll());
    const std::optional<KUpdateArtifact> recorded =
        value ? KUpdateArtifact::parse(*value) : std::nullopt;
    if (recorded && recorded->id() == artifact.id())
        return true;
    refuseAttempt("Invalid artifact record");
}

bool KUpdateAttemptStore::mayAttempt(const KUpdateArtifact &artifact, bool manual) const
{
    // The short circuit means a manual check does not read the record at all, so a damaged one
    // cannot stop it.
    return manual || !blocked(artifact);
}

void KUpdateAttemptStore::markAttempt(const KUpdateArtifact &artifact) const
{
    const QString path = recordPath(artifact);
    if (exists(path) && !isRegularFile(path))
        refuseAttempt("Unsafe artifact record");
    // Staging inside the store keeps the rename on one file system, where it replaces an earlier
    // record in one step; a reader sees the old record or the complete new one.
    const QString staging = kupdate::makePrivateDirectory(m_directory, QStringLiteral("record-"));
    if (staging.isEmpty())
        refuseAttempt("Cannot write update attempt record");
    const QString staged = QDir(staging).filePath(QStringLiteral("record.json"));
    const bool written =
        kupdate::writeNewFile(staged, artifact.toJson()) &&
        ::rename(QFile::encodeName(staged).constData(), QFile::encodeName(path).constData()) == 0;
    // Runs on success and failure alike, before the throw, so no staging directory is left on
    // purpose.
    QDir(staging).removeRecursively();
    if (!written)
        refuseAttempt("Cannot write update attempt record");
}

bool KUpdateAttemptStore::clearSucceeded(const KUpdateArtifact &artifact, qint64 runningBuild,
                                         const QString &runningVersion) const
{
    // Compared before any file access: a different running build returns false without touching
    // the record. A damaged record of the matching build still throws, through blocked.
    if (artifact.version != runningVersion || artifact.build != runningBuild)
        return false;
    if (!blocked(artifact))
        return false;
    return QFile::remove(recordPath(artifact));
}
