#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

/// One update archive as offered: version, build and SHA-256. Its record in the attempt store
/// is named after `id()`. Value type; any thread.
struct KUpdateArtifact {
    QString version;
    qint64 build = 0;
    QString sha256;

    /// "X.Y.Z", build from 1, 64 lower-case hexadecimal digits.
    [[nodiscard]] bool valid() const;
    /// {"version":…,"build":…,"sha256":…}: compact, keys in that order.
    [[nodiscard]] QByteArray toJson() const;
    [[nodiscard]] kjson::Object toObject() const;
    /// Lower-case hexadecimal SHA-256 of `toJson()`.
    [[nodiscard]] QString id() const;
    /// An artifact from a decoded record; none unless the keys have their types and it is valid.
    [[nodiscard]] static std::optional<KUpdateArtifact> parse(const kjson::Value &value);
};

/// The record of update archives whose install was started, so that an automatic check does
/// not offer an archive that failed to install again and again. A private directory
/// "brisel-updater-attempts" (0700, owned by the user, marked as ours) with one
/// "<artifact id>.json" per attempt. Every refusal throws `KUpdateError`; a foreign or unsafe
/// directory is never repaired or emptied. UI thread (plain file steps).
class KUpdateAttemptStore final {
public:
    static constexpr const char kDirName[] = "brisel-updater-attempts";
    static constexpr const char kMarkerName[] = ".brisel-update-attempts-v1";
    static constexpr const char kMarker[] = "com.velmar.brisel:updater-attempts:v1";

    /// Opens (and on first use makes) the store at `directory`.
    [[nodiscard]] static KUpdateAttemptStore open(const QString &directory);
    /// The store in the application data directory (or the one a test set).
    [[nodiscard]] static KUpdateAttemptStore openDefault();
    /// Replaces the base directory of `openDefault` (tests); empty restores the default.
    static void setBaseForTests(QString base);

    [[nodiscard]] const QString &directory() const { return m_directory; }
    /// A manual check may always try; an automatic one only when no record blocks it.
    [[nodiscard]] bool mayAttempt(const KUpdateArtifact &artifact, bool manual) const;
    [[nodiscard]] bool blocked(const KUpdateArtifact &artifact) const;
    void markAttempt(const KUpdateArtifact &artifact) const;
    /// Deletes the record when the program now runs exactly that version and build.
    bool clearSucceeded(const KUpdateArtifact &artifact, qint64 runningBuild,
                        const QString &runningVersion) const;
    [[nodiscard]] QString recordPath(const KUpdateArtifact &artifact) const;

private:
    explicit KUpdateAttemptStore(QString directory) : m_directory(std::move(directory)) {}
    QString m_directory;
};

namespace kupdate {
/// True when `path` (not followed if a link) is owned by this process's user.
[[nodiscard]] bool ownedByUser(const QString &path);
/// Makes a new directory "<prefix>XXXXXX" in `parent`, private (0700) from its creation.
/// Empty on failure.
[[nodiscard]] QString makePrivateDirectory(const QString &parent, const QString &prefix);
/// Writes `bytes` to `path` through a new file that must not exist yet; flushed.
[[nodiscard]] bool writeNewFile(const QString &path, const QByteArray &bytes);
} // namespace kupdate
