#pragma once

#include "core/file_cache.h"
#include "core/json.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace velmail {

/// What a cached read gives: the answer, and whether it came from the disk because the
/// service could not be reached.
struct CachedResult {
    kjson::Object data;
    bool fromCache = false;
};

/// The kit's last good answers of a few reads, on disk under the program's support directory
/// in "velmail_json_cache": one JSON file per scope and request, named by the SHA-1 of
/// scope "|" key. The folder is the user's alone (0700), every entry 0600 and written whole
/// (`QSaveFile`) on a writer thread; reads run on the thread pool. A missing, unreadable or
/// corrupt entry is a miss; disk failures never reach the caller. Entries never expire; a clear
/// drops every write asked before it. Owned by `AppState`; UI thread.
class JsonCache final {
public:
    JsonCache();

    /// The support directory and "/velmail_json_cache".
    [[nodiscard]] static QString directory();
    /// The request key: the path, "?" and the cleaned query with every value as its text, as a
    /// form-encoded query in the map's order.
    [[nodiscard]] static QString keyOf(const QString &path,
                                       const std::optional<kjson::Object> &query);
    /// The entry's file name: 40 lower-case hex digits of SHA-1(scope "|" key) and ".json".
    [[nodiscard]] static QString fileNameOf(const QString &key, const QString &scope);

    /// The entry, or none.
    QCoro::Task<std::optional<kjson::Object>> read(QString key, QString scope);
    /// Queues replacing the entry.
    void write(const QString &key, const QString &scope, const kjson::Object &object);
    /// Deletes every entry (going on past a file it cannot delete, logging how many remain)
    /// and forgets the folder; writes asked before are dropped. Never throws.
    QCoro::Task<void> clear();
    /// Completes once the queued writes have run (tests).
    QCoro::Task<void> flush();

private:
    /// The folder, found on first use and then remembered until a clear.
    QString folder();

    KFileCache m_files;
    bool m_known = false;
};

} // namespace velmail
