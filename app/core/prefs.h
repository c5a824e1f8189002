#pragma once

#include <stdexcept>

#include "core/single_instance.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class QThreadPool;
struct sqlite3;

/// Values that a former installation left, laid over the store: each shows where the store
/// has no row of its own, and a removal is recorded by the overlay before the row goes, so a
/// removed former value never comes back. Keys are the store's own (without any prefix).
class KPrefsOverlay {
public:
    struct Entry {
        QString key;
        /// Text, bool, whole number, finite double, or a list of texts.
        QVariant value;
    };
    virtual ~KPrefsOverlay() = default;
    /// The former values still to show, read once when the overlay is installed.
    [[nodiscard]] virtual QList<Entry> visible() const = 0;
    /// Whether `key` names a former value, shown or hidden.
    [[nodiscard]] virtual bool holds(const QString &key) const = 0;
    /// Records that `key` was removed, for this run and later ones; throws when it cannot.
    virtual void suppress(const QString &key) = 0;
};

/// A preference that could not be written to disk (see `KPrefs::setStringWritten`).
class KPrefsWriteError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The preferences store: one SQLite database ("prefs.sqlite" in the application data
/// directory, WAL, mode 0600) with one typed row per key. Everything is loaded into memory when
/// the store opens, so getters are synchronous; setters change memory at once and persist the
/// row in order on a single background writer. Created by the composition root
/// (`KServices`); UI thread only. `flush()` completes once every earlier change is on disk.
///
/// Page snapshots live in a table of their own ("snapshots": key, text), never loaded at
/// start: each is read by key when asked, on the snapshot thread, which also writes them in
/// the order asked. Rows of the former layout (snapshot keys in the preferences table) move
/// there once, when a store of that layout is first opened.
class KPrefs final : public QObject, public KSingleInstance<KPrefs> {
    Q_OBJECT
public:
    enum class Type { String = 1, Double = 2, Int = 3, Bool = 4 };

    /// Opens (or creates) `<dataDir>/prefs.sqlite`. A store that cannot be opened keeps
    /// working in memory and logs why.
    explicit KPrefs(const QString &dataDir, QObject *parent = nullptr);
    ~KPrefs() override;

    /// The process-wide store (set by the composition root).

    [[nodiscard]] std::optional<QString> getString(const QString &key) const;
    /// A double, or an int row read as a double.
    [[nodiscard]] std::optional<double> getDouble(const QString &key) const;
    [[nodiscard]] std::optional<qint64> getInt(const QString &key) const;
    [[nodiscard]] std::optional<bool> getBool(const QString &key) const;
    /// A list of texts (favourites, recents, filters, tab orders), stored as a string row
    /// holding a JSON array of strings. Nothing when the key is absent, is no string row, or
    /// its text is no JSON array; elements that are not strings are skipped.
    [[nodiscard]] std::optional<QStringList> getStringList(const QString &key) const;
    [[nodiscard]] bool contains(const QString &key) const;
    [[nodiscard]] QStringList keys() const;
    [[nodiscard]] std::optional<Type> typeOf(const QString &key) const;

    void setString(const QString &key, const QString &value);
    void setDouble(const QString &key, double value);
    void setInt(const QString &key, qint64 value);
    void setBool(const QString &key, bool value);
    /// Stores `value` as JSON array text in a string row (an empty list is "[]").
    void setStringList(const QString &key, const QStringList &value);
    /// `setString`, completing once the row is on disk. Throws `KPrefsWriteError`, with the
    /// row back at what it held before, when it cannot be written (the store runs in memory
    /// only, or the database refused it): the value would not survive a restart.
    QCoro::Task<void> setStringWritten(QString key, QString value);
    /// Removes the row; a former value under `key` is recorded as removed first. False, with
    /// the row kept and the failure reported to the error hook, when that record cannot be
    /// written.
    bool remove(const QString &key);

    /// Lays a former installation's values under the rows (once per store; a later call
    /// replaces it). Lists show as JSON array text, like `setStringList`.
    void installOverlay(std::shared_ptr<KPrefsOverlay> overlay);

    /// Completes after every change made so far is written (always on the UI thread again).
    QCoro::Task<void> flush();

    /// The snapshot text of `key`, after the snapshot writes asked before (and only those).
    QCoro::Task<std::optional<QByteArray>> readSnapshot(QString key);
    /// Stores a snapshot text (in order with the other snapshot writes).
    void writeSnapshot(const QString &key, const QByteArray &text);
    /// Removes every snapshot whose key starts with `prefix` (compared literally).
    QCoro::Task<void> removeSnapshots(QString prefix);
    /// The prefix that marks snapshot keys ("snap1:").
    static constexpr const char kSnapshotPrefix[] = "snap1:";

    /// The database file, or empty when the store runs in memory only.
    [[nodiscard]] QString filePath() const { return m_path; }

private:
    struct Row {
        Type type;
        QVariant value;
    };
    [[nodiscard]] const Row *find(const QString &key) const;
    void set(const QString &key, Type type, QVariant value);
    void persist(QString key, std::optional<Row> row);
    /// Writes one row (or removes it) on the writer's connection; false when it failed.
    static bool writeRow(sqlite3 *db, const QString &key, const std::optional<Row> &row);
    void migrateSnapshots();

    QHash<QString, Row> m_rows;
    /// Former values shown where no row exists (see `installOverlay`).
    QHash<QString, Row> m_former;
    std::shared_ptr<KPrefsOverlay> m_overlay;
    QString m_path;
    sqlite3 *m_db = nullptr;
    sqlite3 *m_snapshotDb = nullptr; ///< the snapshot thread's own connection
    std::unique_ptr<QThreadPool> m_writer;
    std::unique_ptr<QThreadPool> m_snapshotThread;
    /// Snapshots of a store that runs in memory only; touched on the snapshot thread.
    std::shared_ptr<QHash<QString, QByteArray>> m_memorySnapshots;
};
