#include "legacy_data_channel.h"

#include "core/json.h"

#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Why the container could not be read; never logged or passed on.
class LegacyReadError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// More than any preferences file the former program wrote.
constexpr qint64 kMaxPreferencesBytes = 16 * 1024 * 1024;

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

// The path with every link resolved, or empty when it cannot be resolved.
QString realPath(const QString &path)
{
    char resolved[PATH_MAX];
    if (!::realpath(nativePath(path).constData(), resolved))
        return {};
    return QFile::decodeName(resolved);
}

// A path that may not exist yet, with the links of its longest existing ancestor resolved.
QString resolvedEvenIfMissing(const QString &path)
{
    QString head = QDir::cleanPath(path);
    QStringList tail;
    while (!head.isEmpty()) {
        const QString real = realPath(head);
        if (!real.isEmpty())
            return QDir::cleanPath(tail.isEmpty() ? real : real + u'/' + tail.join(u'/'));
        const qsizetype slash = head.lastIndexOf(u'/');
        if (slash <= 0)
            break;
        tail.prepend(head.mid(slash + 1));
        head.truncate(slash);
    }
    return QDir::cleanPath(path);
}

bool isWithin(const QString &path, const QString &root)
{
    return path == root || path.startsWith(root + u'/');
}

// The item itself, a link at the end of the path not followed; nothing when it is absent.
std::optional<struct stat> itemStat(const QString &path)
{
    struct stat info {};
    if (::lstat(nativePath(path).constData(), &info) == 0)
        return info;
    if (errno == ENOENT || errno == ENOTDIR)
        return std::nullopt;
    throw LegacyReadError("attributes unreadable");
}

// No link anywhere in the path, and the item belongs to the user running the program.
struct stat ownedItem(const QString &path)
{
    if (realPath(path) != path)
        throw LegacyReadError("linked path");
    const std::optional<struct stat> info = itemStat(path);
    if (!info)
        throw LegacyReadError("gone");
    if (info->st_uid != ::getuid())
        throw LegacyReadError("another owner");
    return *info;
}

QByteArray readRegularFile(const QString &path)
{
    const int fd = ::open(nativePath(path).constData(),
                          O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        throw LegacyReadError("open");
    QByteArray bytes;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::getuid() &&
              info.st_size <= kMaxPreferencesBytes;
    char buffer[65536];
    while (ok) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 || bytes.size() + got > kMaxPreferencesBytes)
            ok = false;
        else if (got == 0)
            break;
        else
            bytes.append(buffer, got);
    }
    ::close(fd);
    if (!ok)
        throw LegacyReadError("read");
    return bytes;
}

// An accepted value as it crosses the channel, or nothing for a value that is left out.
std::optional<QVariant> acceptedValue(const kjson::Value &value)
{
    switch (value.kind()) {
    case boost::json::kind::string:
        return QVariant(kjson::qstr(value.get_string()));
    case boost::json::kind::bool_:
        return QVariant(value.get_bool());
    case boost::json::kind::int64:
        return QVariant(qint64(value.get_int64()));
    case boost::json::kind::uint64:
        return QVariant(double(value.get_uint64()));
    case boost::json::kind::double_:
        return QVariant(value.get_double());
    case boost::json::kind::array: {
        QStringList texts;
        for (const kjson::Value &element : value.get_array()) {
            if (!element.is_string())
                return std::nullopt;
            texts.append(kjson::qstr(element.get_string()));
        }
        return QVariant(texts);
    }
    default:
        return std::nullopt;
    }
}

QVariantMap shortAnswer()
{
    return {{QStringLiteral("eligible"), false}};
}

} // namespace

KLegacySource KLegacySource::current(QStringList arguments)
{
    KLegacySource source;
    source.home = QDir::homePath();
    source.desktopFileName = QGuiApplication::desktopFileName();
    source.ownDataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    source.arguments = std::move(arguments);
    return source;
}

void KLegacyDataChannel::install(KPlatformChannels &registry, QStringList arguments)
{
    registry.setHandler(QLatin1String(kChannel), [arguments = std::move(arguments)](
                                                     const QString &method, const QVariant &) {
        return handle(method, KLegacySource::current(arguments));
    });
}

KChannelReply KLegacyDataChannel::handle(const QString &method, const KLegacySource &source)
{
    if (method != QLatin1String(kMethod))
        return KChannelReply::notImplemented();
    // A QA run takes nothing over (App skips the takeover in QA mode as well).
    for (const QString &argument : source.arguments) {
        if (argument.startsWith(QLatin1String("--qa-")))
            return KChannelReply::success(shortAnswer());
    }
    try {
        return KChannelReply::success(readOwnLegacyData(source));
    } catch (const LegacyReadError &) {
        return KChannelReply::error(QStringLiteral("LEGACY_DATA_UNAVAILABLE"),
                                    QStringLiteral("Legacy app data could not be read safely"));
    }
}

QVariantMap KLegacyDataChannel::readOwnLegacyData(const KLegacySource &source)
{
    if (source.desktopFileName != QLatin1String(klegacy::kAppId) || source.home.isEmpty())
        return shortAnswer();
    // The home directory's own links are resolved (on some systems /home itself is one);
    // below it, inside the container, no link is accepted.
    const QString home = realPath(source.home);
    if (home.isEmpty())
        throw LegacyReadError("home");
    const QString container = home + u'/' + QLatin1String(klegacy::kContainer);
    if (!source.ownDataDir.isEmpty() &&
        isWithin(resolvedEvenIfMissing(source.ownDataDir), container))
        return shortAnswer(); // the program itself runs in that container
    const QString preferencesPath = container + u'/' + QLatin1String(klegacy::kPreferencesFile);
    const QString supportPath = container + u'/' + QLatin1String(klegacy::kSupportDirectory);

    QVariantMap preferences;
    if (itemStat(preferencesPath)) {
        const struct stat info = ownedItem(preferencesPath);
        if (!S_ISREG(info.st_mode))
            throw LegacyReadError("not a file");
        const std::optional<kjson::Value> root = kjson::parse(readRegularFile(preferencesPath));
        if (!root || !root->is_object())
            throw LegacyReadError("not an object");
        const QLatin1String prefix(klegacy::kKeyPrefix);
        for (const auto &entry : root->get_object()) {
            const QString key = kjson::qstr(entry.key());
            if (!key.startsWith(prefix))
                continue;
            if (std::optional<QVariant> value = acceptedValue(entry.value()))
                preferences.insert(key, std::move(*value));
        }
    }
    bool supportExists = false;
    if (itemStat(supportPath)) {
        const struct stat info = ownedItem(supportPath);
        if (!S_ISDIR(info.st_mode))
            throw LegacyReadError("not a directory");
        supportExists = true;
    }
    return {{QStringLiteral("eligible"), !preferences.isEmpty() || supportExists},
            {QStringLiteral("preferences"), preferences},
            {QStringLiteral("support"), supportPath}};
}
