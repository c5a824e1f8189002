/*
 * Carries preferences and the support directory of a legacy installation into the running
 * application. `initialize` asks the platform channel for them, installs the chosen support root,
 * then lays the accepted entries over `KPrefs` as an overlay. The legacy entries themselves stay
 * unchanged: `suppress` creates an empty record file named after the key, and `visible` leaves out
 * entries that have one. The outcome is kept in process-wide state, so a finished migration is not
 * repeated until `reset`.
 */
#include "desktop/preferences_migration.h"

#include "core/legacy_data.h"
#include "core/platform_channels.h"
#include "desktop/support_root.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool s_completed = false;
std::optional<QString> s_supportRoot;

constexpr qsizetype kMaxKeyLength = 1024;

QLatin1String keyPrefix()
{
    return QLatin1String(klegacy::kKeyPrefix);
}

bool acceptedKey(const QString &key)
{
    // A key equal to the bare prefix is refused, since nothing would be left of it once `visible`
    // cuts the prefix off. The length limit counts the prefix too.
    if (!key.startsWith(keyPrefix()) || key.size() <= keyPrefix().size() ||
        key.size() > kMaxKeyLength)
        return false;
    return std::none_of(key.cbegin(), key.cend(), [](QChar c) { return c.unicode() < 32; });
}

std::optional<QVariant> acceptedValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return value;
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Unsigned integers are handed on as doubles: an unsigned 7 becomes 7.0.
        return QVariant(value.toDouble());
    case QMetaType::Double:
        // NaN and the infinities are dropped.
        if (!std::isfinite(value.toDouble()))
            return std::nullopt;
        return value;
    case QMetaType::QStringList:
        return value;
    // A generic list passes only as a list of strings: ("a", "b") becomes a QStringList, while
    // ("a", 1) is refused whole rather than shortened. An empty list is accepted.
    case QMetaType::QVariantList: {
        QStringList texts;
        const QVariantList list = value.toList();
        for (const QVariant &element : list) {
            if (element.typeId() != QMetaType::QString)
                return std::nullopt;
            texts.append(element.toString());
        }
        return QVariant(texts);
    }
    default:
        return std::nullopt;
    }
}

} // namespace

MacLegacyPreferences::MacLegacyPreferences(Entries legacy, QString removedDirectory)
    : m_legacy(std::move(legacy)), m_removedDirectory(std::move(removedDirectory))
{
}

MacLegacyPreferences::Entries MacLegacyPreferences::filter(const QVariantMap &entries)
{
    Entries accepted;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        if (!acceptedKey(it.key()))
            continue;
        // A refused entry is skipped without an error, so one odd value does not cost the others.
        // Accepted keys keep their prefix here.
        if (std::optional<QVariant> value = acceptedValue(it.value()))
            accepted.append({it.key(), std::move(*value)});
    }
    return accepted;
}

QString MacLegacyPreferences::tombstone(const QString &fullKey) const
{
    ksupport::safeDirectory(m_removedDirectory);
    return recordPath(fullKey);
}

QString MacLegacyPreferences::recordPath(const QString &fullKey) const
{
    // Hashing gives every key a file name of 72 characters, 64 hex digits and the suffix, so
    // slashes or great length in a key cannot affect the path. The full key with its prefix is
    // hashed; changing that would orphan existing records and bring removed values back.
    const QByteArray digest =
        QCryptographicHash::hash(fullKey.toUtf8(), QCryptographicHash::Sha256).toHex();
    return m_removedDirectory + u'/' + QString::fromLatin1(digest) + QLatin1String(".removed");
}

QList<KPrefsOverlay::Entry> MacLegacyPreferences::visible() const
{
    // The records' directory is checked once per reading, not once per key.
    ksupport::safeDirectory(m_removedDirectory);
    QList<Entry> shown;
    for (const auto &[fullKey, value] : m_legacy) {
        struct stat info {};
        const QByteArray record = QFile::encodeName(recordPath(fullKey));
        // `lstat` does not follow links, so even a dangling link counts as a record.
        if (::lstat(record.constData(), &info) == 0)
            continue; // anything under the record's name hides the value
        // Only a missing record means the value was not removed. Any other failure, such as denied
        // access, throws instead of showing a value the user may have deleted.
        if (errno != ENOENT)
            throw KFileSystemError(
                QStringLiteral("lstat %1: %2")
                    .arg(QFile::decodeName(record), QString::fromLocal8Bit(std::strerror(errno))));
        shown.append(Entry{fullKey.mid(keyPrefix().size()), value});
    }
    return shown;
}

bool MacLegacyPreferences::holds(const QString &key) const
{
    // Takes the key without its prefix and ignores the records, so a suppressed key is still held.
    const QString fullKey = keyPrefix() + key;
    return std::any_of(m_legacy.cbegin(), m_legacy.cend(),
                       [&fullKey](const auto &entry) { return entry.first == fullKey; });
}

void MacLegacyPreferences::suppress(const QString &key)
{
    if (!holds(key))
        return;
    const QByteArray record = QFile::encodeName(tombstone(keyPrefix() + key));
    // O_EXCL makes creation atomic: of two instances removing the same key one creates the record
    // and the other gets EEXIST. Nothing is written, because the file's existence is the whole
    // message.
    const int fd =
        ::open(record.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        const bool synced = ::fsync(fd) == 0;
        ::close(fd);
        // The new name lives in the directory, which needs its own sync for the record to survive
        // a crash.
        const QByteArray directory = QFile::encodeName(m_removedDirectory);
        const int dir = ::open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        if (synced)
            return;
        throw KFileSystemError(QStringLiteral("fsync %1").arg(QFile::decodeName(record)));
    }
    if (errno != EEXIST)
        throw KFileSystemError(
            QStringLiteral("open %1: %2")
                .arg(QFile::decodeName(record), QString::fromLocal8Bit(std::strerror(errno))));
    struct stat info {};
    // An existing name counts as an earlier removal only if it is a regular file; a link or a
    // directory throws.
    if (::lstat(record.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        throw KFileSystemError(QStringLiteral("Unsafe preferences journal"));
    // Removed before, here or by another instance.
}

MacSupportPathProvider::MacSupportPathProvider(std::shared_ptr<const KSupportPathProvider> base,
                                               QString supportPath)
    : m_base(std::move(base)), m_supportPath(std::move(supportPath))
{
}

QCoro::Task<void> KMacPreferencesMigration::initialize(bool enabled, bool qaMode)
{
    // Returning for a disabled or QA run leaves `s_completed` false, so a later enabled call still
    // migrates.
    if (!enabled || qaMode || s_completed)
        co_return;
    const KChannelReply reply = KPlatformChannels::instance().invoke(
        QLatin1String(klegacy::kChannel), QLatin1String(klegacy::kMethod));
    // An exception here or further down also leaves `s_completed` false, and the next call starts
    // again from the channel.
    if (reply.kind == KChannelReply::Kind::Error)
        throw KFileSystemError(reply.code + QLatin1String(": ") + reply.message);
    const QVariantMap answer = reply.value.toMap();
    const QVariant eligible = answer.value(QStringLiteral("eligible"));
    // Only a successful reply with a real boolean true goes on; the text "true" does not count.
    // Anything else settles the matter for this process without an overlay.
    if (reply.kind != KChannelReply::Kind::Success || eligible.typeId() != QMetaType::Bool ||
        !eligible.toBool()) {
        s_completed = true;
        co_return;
    }

    // C with its links resolved first: on some systems every home is reached through a link
    // (/home → /var/home), and below that point no link is accepted.
    const QString platformSupport = KSupportPaths::appSupport();
    const QString resolved = QFileInfo(platformSupport).canonicalFilePath();
    // `canonicalFilePath` is empty when the directory does not exist yet; the cleaned path then
    // stands in.
    const QString current = resolved.isEmpty() ? QDir::cleanPath(platformSupport) : resolved;
    ksupport::safeDirectory(current);
    const QVariant support = answer.value(QStringLiteral("support"));
    if (support.typeId() != QMetaType::QString)
        throw KFileSystemError(QStringLiteral("Legacy support path missing"));
    const QString legacy = support.toString();

    const KSupportChoice choice = co_await ksupport::selectMacSupportRoot(legacy, current);
    s_supportRoot = choice.root;
    KSupportPaths &paths = KSupportPaths::instance();
    // The provider in place so far is handed to the new one as its base.
    paths.install(std::make_shared<MacSupportPathProvider>(paths.provider(), choice.root));

    const QVariant preferences = answer.value(QStringLiteral("preferences"));
    // Missing preferences are allowed and give an empty overlay; a value of another type throws.
    if (preferences.isValid() && preferences.typeId() != QMetaType::QVariantMap)
        throw KFileSystemError(QStringLiteral("Legacy preferences are not a map"));
    // The records lie under `current`, not under `choice.root`, so their place does not depend on
    // which root was selected.
    auto overlay = std::make_shared<MacLegacyPreferences>(
        MacLegacyPreferences::filter(preferences.toMap()),
        current + u'/' + QLatin1String(klegacy::kJournalDirectory) + QLatin1String("/removed"));
    KPrefs::instance().installOverlay(std::move(overlay));
    s_completed = true;
}

std::optional<QString> KMacPreferencesMigration::supportRoot()
{
    return s_supportRoot;
}

bool KMacPreferencesMigration::completed()
{
    return s_completed;
}

void KMacPreferencesMigration::reset()
{
    // Clears only the two statics; the installed path provider and overlay stay in place.
    s_completed = false;
    s_supportRoot.reset();
}
