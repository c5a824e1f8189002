#pragma once

#include <QString>

#include <stdexcept>
#include <string>

/// Names shared by the runner, which reads what a former sandboxed (Flatpak) installation left
/// in its container, and App, which takes it over at start.
namespace klegacy {

/// The channel and its one method.
inline constexpr const char kChannel[] = "com.velmar.brisel/legacy_data";
inline constexpr const char kMethod[] = "readOwnLegacy";
/// The program's own application id: the desktop file name and the container's name.
inline constexpr const char kAppId[] = "com.velmar.brisel";
/// The former installation's container, relative to the home directory.
inline constexpr const char kContainer[] = ".var/app/com.velmar.brisel";
/// The former preferences file and support directory, relative to the container.
inline constexpr const char kPreferencesFile[] = "config/com.velmar.brisel.json";
inline constexpr const char kSupportDirectory[] = "data/VELMAR/BRISEL";
/// What the former preferences store put before every key it wrote; the present store keeps
/// its rows without it. Eight characters.
inline constexpr const char kKeyPrefix[] = "BRISEL::";
/// The journal of the support-root choice and of removed former preferences, inside the
/// present support directory.
inline constexpr const char kJournalDirectory[] = "brisel-sandbox-migration-v1";

} // namespace klegacy

/// A refused or failed file operation of the takeover: `what()` is the message, as shown in
/// the error log. Any thread.
class KFileSystemError final : public std::runtime_error {
public:
    explicit KFileSystemError(const QString &message) : std::runtime_error(message.toStdString()) {}
    [[nodiscard]] QString message() const { return QString::fromUtf8(what()); }
};
