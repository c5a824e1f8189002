#pragma once

#include "core/legacy_data.h"

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

/// The outcome of choosing the support root.
struct KSupportChoice {
    /// The support root: the former (legacy) or the present (current) directory, as given.
    QString root;
    /// "legacy" or "current"; empty when both directories are the same.
    QString mode;
    /// Whether this call made the choice (rather than reading an earlier one).
    bool decided = false;
};

/// Choosing, once and for good, between a former installation's support directory L and the
/// program's own C, and the guarded file operations that choice uses. The choice is recorded in
/// C/"brisel-sandbox-migration-v1" ("support-mode": "legacy" or "current";
/// "support-merge-complete": "done"), made under an exclusive lock on its "support.lock", and,
/// for "current", merges L's files into C once: each through a private pending copy and a hard
/// link, so a name never holds a partial file and an existing name is never replaced. No link is
/// followed anywhere: directories are walked by descriptor with O_NOFOLLOW from "/" down.
///
/// Failures are `KFileSystemError`s; nothing is retried. The synchronous functions may block
/// (the lock) and run on any thread; `selectMacSupportRoot` runs the choice on a worker and
/// queues choices for the same C in the order asked (UI thread).
namespace ksupport {

/// The journal's file names.
inline constexpr const char kLockFile[] = "support.lock";
inline constexpr const char kModeFile[] = "support-mode";
inline constexpr const char kMergeDoneFile[] = "support-merge-complete";

/// Chooses the support root for `current` (C, links resolved) and `legacy` (L); one choice at
/// a time per C in this process, one at a time per C across processes (the lock).
QCoro::Task<KSupportChoice> selectMacSupportRoot(QString legacy, QString current);
/// The same, now, without the in-process queue; blocks while another process holds the lock.
[[nodiscard]] KSupportChoice selectMacSupportRootNow(const QString &legacy, const QString &current);

/// Makes sure `directory` is a directory reached without links; missing ones (and missing
/// ancestors, from the top down) are created with mode 0700. Existing ones keep their mode.
void safeDirectory(const QString &directory);
/// Hard-links `source` to `target` through directory descriptors opened without following
/// links: true when the link was made, false when it was not (for example, `target` exists).
[[nodiscard]] bool atomicMacDataLink(const QString &source, const QString &target);
/// An open descriptor (O_PATH) of the directory `path`, every component checked to be a real
/// directory; the caller closes it.
[[nodiscard]] int directoryFd(const QString &path);
/// Makes `file` exist with exactly `text`: written to a private temporary directory beside it,
/// then hard-linked into place. An existing `file` with another text is a conflict.
void publishSupportMarker(const QString &file, const QByteArray &text);

/// Called on the merging thread after each legacy file's bytes were copied, before the copy
/// is checked against the source (tests change the source there). Empty: nothing is called.
void setCopyObserver(std::function<void(const QString &relativePath)> observer);

} // namespace ksupport
