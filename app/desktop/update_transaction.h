#pragma once

#include "core/json.h"

#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

/// What the install script is filled with.
struct KUpdateScriptValues {
    qint64 pid = 0;  ///< the process the script waits for before the swap
    QString archive; ///< the verified archive
    QString target;  ///< the install tree to replace ("…/BRISEL")
    qint64 build = 0;
    QString version;
    QString language; ///< "pt", "ja"; anything else reads English
    QString logPath;
    QString nonce;
    bool relaunch = true;
    QString statePath;
    /// Half-seconds the script waits for the new version's acknowledgement before it rolls
    /// back.
    int ackPolls = 90;
};

namespace kupdate {
/// Single-quotes a value for the shell so that it reads back unchanged whatever it holds.
[[nodiscard]] QString shellQuote(const QString &value);
/// The install script: the fixed template with every placeholder filled in one pass.
[[nodiscard]] QString buildUpdateScript(const KUpdateScriptValues &values);
/// Writes `text` to `path` at most once, ever, and only whole ("<path>.claim" is never
/// removed, so a second publication fails also in another process or after a crash).
[[nodiscard]] bool publishOnce(const QString &path, const QByteArray &text);

/// What a start found beside its install tree of an install that was never acknowledged.
struct Recovery {
    /// The backup went back in the tree's place: the running program is the unacknowledged
    /// version and makes way for the one restored.
    bool rolledBack = false;
    /// Folders of finished installs ("<parent>/.brisel-update.*") for the caller to remove
    /// off the UI thread.
    QStringList leftovers;
};
/// The start's half of the install script's rollback, for the install tree `root`
/// ("…/BRISEL"): a backup "<parent>/.brisel-update.*/previous" whose swap record ("swap", which
/// the script writes before the swap and removes at the acknowledgement) names `root`, while
/// the script that wrote it no longer runs (another boot, an ended process or another
/// program), goes back in `root`'s place, the unacknowledged tree into the folder as "failed".
/// A folder whose record is gone with the backup still in it (acknowledged) or that holds only
/// a failed tree is a leftover. Folders that are links, another user's or still in a running
/// script's hands are left alone. Plain renames; any thread.
[[nodiscard]] Recovery recoverUnacknowledged(const QString &root);
} // namespace kupdate

/// One hand-over to the install script: a private directory "brisel-update-*" in the system
/// temporary directory, a nonce, the once-only manifest "transaction.json", the script's
/// "state" and the program's "state.go" / "state.cancel"; "state.launched" comes from the
/// relaunched program. Failures throw `KUpdateError`. UI thread.
class KUpdateTransaction final {
public:
    static constexpr const char kApp[] = "com.velmar.brisel";

    /// A new transaction directory (0700 from creation) in `parent`, with a fresh nonce.
    [[nodiscard]] static KUpdateTransaction create(const QString &parent);

    [[nodiscard]] const QString &directory() const { return m_directory; }
    [[nodiscard]] const QString &nonce() const { return m_nonce; }
    [[nodiscard]] QString statePath() const;
    [[nodiscard]] QString path(const QString &name) const;
    [[nodiscard]] bool authorized() const { return m_authorized; }
    [[nodiscard]] std::optional<qint64> childPid() const { return m_childPid; }
    void setChildPid(qint64 pid) { m_childPid = pid; }

    /// Publishes "transaction.json" once: app, nonce, executable, version, build, artifact.
    void expect(const QString &executable, const QString &version, qint64 build,
                const kjson::Object &artifact) const;
    /// Publishes "state.go" once with the nonce: the script may swap.
    void authorizeGo();
    /// Writes "state.cancel" (the nonce): a script waiting for permission ends.
    void cancel() const;
    /// Deletes the directory once the script has ended (waiting up to `wait` for it); false
    /// while it runs or once the swap was authorised (the directory is the script's then).
    /// With `remove` false it only waits, and the directory stays.
    QCoro::Task<bool> cleanupBeforeHandoff(std::chrono::milliseconds wait = std::chrono::seconds(5),
                                           bool remove = true);

    /// The relaunched program's side: checks "--brisel-update-ack <dir> --brisel-update-nonce
    /// <nonce>" against the directory, its manifest and "state.go", publishes "state.launched"
    /// once and then calls `onAcknowledged` with the manifest. False on any doubt, with no
    /// effect. `tempDir` and `executable` are the system temporary directory and this program.
    [[nodiscard]] static bool
    acknowledge(const QStringList &arguments, qint64 runningBuild, const QString &runningVersion,
                const QString &tempDir, const QString &executable,
                const std::function<void(const kjson::Object &)> &onAcknowledged);

private:
    QString m_directory;
    QString m_nonce;
    std::optional<qint64> m_childPid;
    bool m_authorized = false;
};
