#pragma once

#include "core/legacy_data.h"
#include "core/platform_channels.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

/// Where the runner looks for a former installation, and the process facts that decide
/// whether it looks at all. `current()` reads them from the process.
struct KLegacySource {
    /// The home directory (`$HOME`).
    QString home;
    /// The program's desktop file name; anything but "com.velmar.brisel" gets the short answer.
    QString desktopFileName;
    /// The program's own data directory; inside the former container the program runs in it.
    QString ownDataDir;
    /// The launch arguments, the program path included.
    QStringList arguments;

    [[nodiscard]] static KLegacySource current(QStringList arguments);
};

/// The runner's answer on the legacy-data channel: what a former sandboxed (Flatpak)
/// installation left in `$HOME/.var/app/com.velmar.brisel` for App to take over. It only
/// reads, refuses anything that is a link, belongs to another user or has the wrong type, and
/// keeps no state: every call reads the container afresh. Synchronous; UI thread.
///
/// "readOwnLegacy" answers {eligible, preferences, support}, the short answer
/// {eligible: false}, or the error LEGACY_DATA_UNAVAILABLE (its cause is not logged).
class KLegacyDataChannel final {
public:
    static constexpr const char *kChannel = klegacy::kChannel;
    static constexpr const char *kMethod = klegacy::kMethod;

    KLegacyDataChannel() = delete;

    /// Installs the handler on `registry`; `arguments` are the process's launch arguments.
    static void install(KPlatformChannels &registry, QStringList arguments);
    /// One call, as the process at `source` sees it.
    [[nodiscard]] static KChannelReply handle(const QString &method, const KLegacySource &source);
    /// The container's accepted preferences and support path; throws when it cannot be read
    /// safely.
    [[nodiscard]] static QVariantMap readOwnLegacyData(const KLegacySource &source);
};
