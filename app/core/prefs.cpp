/*
 * Keeps typed preferences in a hash that answers reads directly, while a one-thread pool copies
 * each change to SQLite. Getters go through `find`, which looks in the stored rows first and then
 * in the overlay's former values. Setters go through `set` and `persist`, which change memory
 * first and then queue the write. Snapshots take a separate path with their own thread and
 * connection, or a shared hash when that connection is absent. Queued jobs carry raw database
 * handles, so both pools must finish before the connections close.
 */
#include "core/prefs.h"

#include "core/error_hook.h"
#include "core/json.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent>

#include <sqlite3.h>

namespace {

Q_LOGGING_CATEGORY(lcPrefs, "brisel.prefs")

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Runs SQL that returns no rows of interest; the result lets `migrateSnapshots` chain statements
// and stop at the first failure.
bool exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    qCWarning(lcPrefs).noquote() << "[prefs] falha no SQL:" << error;
    // SQLite allocates the message, and the caller must free it.
    sqlite3_free(error);
    return false;
}

// In WAL mode the two side files carry database content as well, so they get the same owner-only
// mode as the main file. A side file that does not exist is skipped.
void restrictFiles(const QString &path)
{
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFile::exists(path + suffix))
            QFile::setPermissions(path + suffix, kOwnerOnly);
    }
}

// A list of texts as the store keeps it: JSON array text.
QString listText(const QStringList &texts)
{
    kjson::Array array;
    array.reserve(size_t(texts.size()));
    for (const QString &text : texts)
        array.emplace_back(kjson::jstr(text));
    return QString::fromUtf8(kjson::serialize(kjson::Value(std::move(array))));
}

} // namespace

KPrefs::KPrefs(const QString &dataDir, QObject *parent)
    : QObject(parent), m_writer(std::make_unique<QThreadPool>()),
      m_snapshotThread(std::make_unique<QThreadPool>()),
      m_memorySnapshots(std::make_shared<QHash<QString, QByteArray>>())
{
    // One writer thread keeps the rows in the order the setters ran; snapshots have their own,
    // so reading one never waits behind unrelated preference writes.
    m_writer->setMaxThreadCount(1);
    // The writer thread does not expire when idle.
    m_writer->setExpiryTimeout(-1);
    m_snapshotThread->setMaxThreadCount(1);

    // The data folder holds the session's preferences and page snapshots: the user's alone,
    // made so (never world-readable for a moment) and put right when an older start left it open.
    const QFileDevice::Permissions ownerFolder =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // Cleaning drops a trailing slash, so that `absolutePath()` gives the parent: "/a/b/" becomes
    // "/a/b" with parent "/a". The parent is made with default permissions, and only the last
    // folder gets the owner-only mode.
    const QFileInfo folder(QDir::cleanPath(QDir(dataDir).absolutePath()));
    if (!folder.isDir() && (!QDir().mkpath(folder.absolutePath()) ||
                            !QDir().mkdir(folder.absoluteFilePath(), ownerFolder))) {
        // Returning here leaves both connections null and the path empty, which is how the other
        // methods recognise a store that lives in memory only.
        qCWarning(lcPrefs).noquote() << "[prefs] pasta de dados indisponível; só em memória";
        return;
    }
    // Setting permissions follows a link, so a linked folder's target keeps the mode it has.
    if (!folder.isSymLink())
        QFile::setPermissions(folder.absoluteFilePath(), ownerFolder);
    m_path = QDir(dataDir).filePath(QStringLiteral("prefs.sqlite"));
    // The file is made here, ahead of SQLite, so that its mode can be set before any preference is
    // written to it.
    if (!QFile::exists(m_path)) {
        QFile create(m_path);
        if (create.open(QIODevice::WriteOnly))
            create.close();
    }
    QFile::setPermissions(m_path, kOwnerOnly);
    if (sqlite3_open_v2(m_path.toUtf8().constData(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. It supplies the error text,
        // so it is read first and closed afterwards.
        qCWarning(lcPrefs).noquote() << "[prefs] não abriu o banco:" << sqlite3_errmsg(m_db);
        sqlite3_close(m_db);
        m_db = nullptr;
        m_path.clear();
        return;
    }
    exec(m_db, "PRAGMA journal_mode=WAL");
    exec(m_db, "PRAGMA synchronous=NORMAL");
    // Two connections write to this file from different threads. Waiting up to 5000 ms for the
    // other's lock keeps a short overlap from failing a write.
    exec(m_db, "PRAGMA busy_timeout=5000");
    exec(m_db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
               "type INTEGER NOT NULL, value)");
    exec(m_db, "CREATE TABLE IF NOT EXISTS snapshots (key TEXT PRIMARY KEY NOT NULL, "
               "value TEXT NOT NULL)");
    // Runs after both tables exist and before the rows are loaded, so moved snapshots never enter
    // `m_rows`.
    migrateSnapshots();
    // Opened without the create flag, since the file and its tables exist by now. If this fails,
    // preferences still reach the disk and only the snapshots fall back to memory.
    if (sqlite3_open_v2(m_path.toUtf8().constData(), &m_snapshotDb,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr) == SQLITE_OK) {
        exec(m_snapshotDb, "PRAGMA busy_timeout=5000");
    } else {
        qCWarning(lcPrefs).noquote()
            << "[prefs] instantâneos só em memória:" << sqlite3_errmsg(m_snapshotDb);
        sqlite3_close(m_snapshotDb);
        m_snapshotDb = nullptr;
    }
    // Comes after the first statements, because the side files appear only once the database is in
    // use.
    restrictFiles(m_path);

    sqlite3_stmt *stmt = nullptr;
    // If the rows cannot be read, the store starts empty but keeps its connection, so later
    // setters still write.
    if (sqlite3_prepare_v2(m_db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr) !=
        SQLITE_OK)
        return;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const QString key =
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)),
                              sqlite3_column_bytes(stmt, 0));
        // The number may match no enumerator; the `default` branch below catches that.
        const auto type = Type(sqlite3_column_int(stmt, 1));
        QVariant value;
        switch (type) {
        case Type::String:
            value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 2)),
                                      sqlite3_column_bytes(stmt, 2));
            break;
        case Type::Double:
            value = sqlite3_column_double(stmt, 2);
            break;
        case Type::Int:
            value = qint64(sqlite3_column_int64(stmt, 2));
            break;
        case Type::Bool:
            value = sqlite3_column_int(stmt, 2) != 0;
            break;
        default:
            // Skips the insert as well, so the key reads as absent while its row stays in the
            // table.
            continue; // a row of a type this build does not know
        }
        m_rows.insert(key, Row{type, value});
    }
    sqlite3_finalize(stmt);
}

// Jobs still queued use the raw connections, so both pools are drained before either is closed.
// This blocks the UI thread until the last write ends.
KPrefs::~KPrefs()
{
    m_writer->waitForDone();
    m_snapshotThread->waitForDone();
    if (m_snapshotDb)
        sqlite3_close(m_snapshotDb);
    if (m_db)
        sqlite3_close(m_db);
}

std::optional<QString> KPrefs::getString(const QString &key) const
{
    const Row *row = find(key);
    if (!row || row->type != Type::String)
        return std::nullopt;
    return row->value.toString();
}

// An int row holding 3 reads as 3.0, while a string row holding "3" gives nothing. The reverse
// does not hold: `getInt` refuses a double row.
std::optional<double> KPrefs::getDouble(const QString &key) const
{
    const Row *row = find(key);
    if (!row || (row->type != Type::Double && row->type != Type::Int))
        return std::nullopt;
    return row->value.toDouble();
}

std::optional<qint64> KPrefs::getInt(const QString &key) const
{
    const Row *row = find(key);
    if (!row || row->type != Type::Int)
        return std::nullopt;
    return row->value.toLongLong();
}

std::optional<bool> KPrefs::getBool(const QString &key) const
{
    const Row *row = find(key);
    if (!row || row->type != Type::Bool)
        return std::nullopt;
    return row->value.toBool();
}

// Reads through `getString`, so former lists, which `installOverlay` turns into JSON text, parse
// the same way. The text ["a",1,"b"] gives "a" and "b".
std::optional<QStringList> KPrefs::getStringList(const QString &key) const
{
    const std::optional<QString> text = getString(key);
    if (!text)
        return std::nullopt;
    const std::optional<kjson::Value> parsed = kjson::parse(text->toUtf8());
    if (!parsed || !parsed->is_array())
        return std::nullopt;
    QStringList list;
    for (const kjson::Value &element : parsed->as_array()) {
        if (element.is_string())
            list.append(kjson::qstr(element.as_string()));
    }
    return list;
}

bool KPrefs::contains(const QString &key) const
{
    return find(key) != nullptr;
}

// A key with both a row and a former value is listed once. The order is that of the hashes, so
// callers cannot rely on it.
QStringList KPrefs::keys() const
{
    QStringList keys = m_rows.keys();
    for (auto it = m_former.cbegin(); it != m_former.cend(); ++it) {
        if (!m_rows.contains(it.key()))
            keys.append(it.key());
    }
    return keys;
}

std::optional<KPrefs::Type> KPrefs::typeOf(const QString &key) const
{
    const Row *row = find(key);
    if (!row)
        return std::nullopt;
    return row->type;
}

// A row hides a former value of the same key, even one of another type. The pointer leads into a
// hash, so it is good only until the next change to `m_rows` or `m_former`.
const KPrefs::Row *KPrefs::find(const QString &key) const
{
    if (const auto it = m_rows.constFind(key); it != m_rows.constEnd())
        return &*it;
    if (const auto it = m_former.constFind(key); it != m_former.constEnd())
        return &*it;
    return nullptr;
}

void KPrefs::setString(const QString &key, const QString &value)
{
    set(key, Type::String, value);
}

void KPrefs::setDouble(const QString &key, double value)
{
    set(key, Type::Double, value);
}

void KPrefs::setInt(const QString &key, qint64 value)
{
    set(key, Type::Int, value);
}

void KPrefs::setBool(const QString &key, bool value)
{
    set(key, Type::Bool, value);
}

void KPrefs::setStringList(const QString &key, const QStringList &value)
{
    set(key, Type::String, listText(value));
}

// A key that is not there counts as removed and gives true.
bool KPrefs::remove(const QString &key)
{
    if (m_overlay && m_overlay->holds(key)) {
        // The record comes first: were the row gone without it, the former value would show
        // again.
        try {
            m_overlay->suppress(key);
        } catch (...) {
            // Neither hash has been touched yet, so the key still shows the value it had.
            KErrorHook::report(QStringLiteral("removing a preference"), std::current_exception());
            return false;
        }
        m_former.remove(key);
    }
    // A delete is queued only when a row existed; a key that had just a former value needs no
    // write to the table.
    if (m_rows.remove(key) > 0)
        persist(key, std::nullopt);
    return true;
}

void KPrefs::installOverlay(std::shared_ptr<KPrefsOverlay> overlay)
{
    // Read first: an overlay that cannot say what it shows is not installed.
    const QList<KPrefsOverlay::Entry> entries =
        overlay ? overlay->visible() : QList<KPrefsOverlay::Entry>();
    // A null overlay arrives here with no entries, so it simply clears the former values.
    m_former.clear();
    m_overlay = std::move(overlay);
    // Former values are held in memory only. They enter the database when a setter stores the key,
    // not by being shown.
    for (const KPrefsOverlay::Entry &entry : entries) {
        const QVariant &value = entry.value;
        switch (value.typeId()) {
        case QMetaType::QString:
            m_former.insert(entry.key, Row{Type::String, value});
            break;
        case QMetaType::Bool:
            m_former.insert(entry.key, Row{Type::Bool, value});
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
            // Both integer widths become `qint64`, the form in which int rows are loaded from the
            // database.
            m_former.insert(entry.key, Row{Type::Int, value.toLongLong()});
            break;
        case QMetaType::Double:
            m_former.insert(entry.key, Row{Type::Double, value});
            break;
        case QMetaType::QStringList:
            m_former.insert(entry.key, Row{Type::String, listText(value.toStringList())});
            break;
        default:
            break; // nothing the store could have written
        }
    }
}

// Memory changes before the write is queued, so a getter called right after sees the new value.
// Setting an equal value queues a write all the same.
void KPrefs::set(const QString &key, Type type, QVariant value)
{
    Row row{type, std::move(value)};
    m_rows.insert(key, row);
    persist(key, std::move(row));
}

// Queues the row for the writer, or a delete when `row` is empty. The job owns its copies and does
// not touch the store object. A failed write is logged but not reported back, and memory keeps the
// new value.
void KPrefs::persist(QString key, std::optional<Row> row)
{
    if (!m_db)
        return;
    sqlite3 *db = m_db;
    m_writer->start([db, key = std::move(key), row = std::move(row)] { writeRow(db, key, row); });
}

// Static because it runs on the writer thread, where the store's hashes must not be touched.
// Deleting a key that has no row also counts as success.
bool KPrefs::writeRow(sqlite3 *db, const QString &key, const std::optional<Row> &row)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8Key = key.toUtf8();
    QByteArray text; // bound without a copy, so it lives until the step
    if (!row) {
        if (sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &stmt, nullptr) !=
            SQLITE_OK)
            return false;
        sqlite3_bind_text(stmt, 1, utf8Key.constData(), int(utf8Key.size()), SQLITE_STATIC);
    } else {
        // One statement covers new and existing keys. On a conflict both type and value are
        // replaced, so a key may change type, for instance from int to string.
        if (sqlite3_prepare_v2(db,
                               "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                               "ON CONFLICT(key) DO UPDATE SET type = ?2, value = ?3",
                               -1, &stmt, nullptr) != SQLITE_OK)
            return false;
        sqlite3_bind_text(stmt, 1, utf8Key.constData(), int(utf8Key.size()), SQLITE_STATIC);
        sqlite3_bind_int(stmt, 2, int(row->type));
        switch (row->type) {
        case Type::String:
            text = row->value.toString().toUtf8();
            sqlite3_bind_text(stmt, 3, text.constData(), int(text.size()), SQLITE_STATIC);
            break;
        case Type::Double:
            sqlite3_bind_double(stmt, 3, row->value.toDouble());
            break;
        case Type::Int:
            sqlite3_bind_int64(stmt, 3, row->value.toLongLong());
            break;
        case Type::Bool:
            sqlite3_bind_int(stmt, 3, row->value.toBool() ? 1 : 0);
            break;
        }
    }
    const bool done = sqlite3_step(stmt) == SQLITE_DONE;
    if (!done)
        qCWarning(lcPrefs).noquote() << "[prefs] falha ao gravar:" << sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return done;
}

// Takes its arguments by value, because the coroutine may outlive the caller's strings. The new
// value is visible to getters while the write is still pending.
QCoro::Task<void> KPrefs::setStringWritten(QString key, QString value)
{
    // Only the store's own row is remembered. With a former value alone, undoing means removing
    // the new row, and `find` then shows the former value again.
    const std::optional<Row> before =
        m_rows.contains(key) ? std::optional<Row>(m_rows.value(key)) : std::nullopt;
    const Row row{Type::String, value};
    m_rows.insert(key, row);
    bool written = false;
    if (m_db) {
        // The store may be destroyed while the write is awaited; the guard tells, and from then on
        // no member may be used.
        QPointer<KPrefs> guard(this);
        sqlite3 *db = m_db;
        QFuture<bool> writing =
            QtConcurrent::run(m_writer.get(), [db, key, row] { return writeRow(db, key, row); });
        written = co_await writing;
        if (!guard)
            throw KPrefsWriteError("the preferences store closed");
    }
    // Also reached without a database, where `written` was never set, so a store in memory only
    // undoes the change too.
    if (!written) {
        // Unless a later change took its place, the row goes back to what is on disk.
        const auto now = m_rows.constFind(key);
        // With "a" stored, a failed write of "b" restores "a". If a setter put "c" there during
        // the wait, "c" stays.
        if (now != m_rows.constEnd() && now->type == Type::String && now->value == row.value) {
            if (before)
                m_rows.insert(key, *before);
            else
                m_rows.remove(key);
        }
        throw KPrefsWriteError("preference not written: " + key.toStdString());
    }
}

QCoro::Task<void> KPrefs::flush()
{
    // The writer runs one job at a time in order, so an empty job ends after all earlier ones.
    co_await QtConcurrent::run(m_writer.get(), [] {});
}

void KPrefs::migrateSnapshots()
{
    // Stores of the former layout kept snapshots among the preferences; they move once, in one
    // transaction, and the schema version marks the store as moved.
    sqlite3_stmt *version = nullptr;
    // A version that cannot be read counts as 0, which leads to an attempt to move.
    int schema = 0;
    if (sqlite3_prepare_v2(m_db, "PRAGMA user_version", -1, &version, nullptr) == SQLITE_OK &&
        sqlite3_step(version) == SQLITE_ROW)
        schema = sqlite3_column_int(version, 0);
    sqlite3_finalize(version);
    if (schema >= 1)
        return;
    // The chain stops at the first failing statement. The version is set inside the transaction,
    // so a rollback leaves it at 0 and the next start tries again. The prefix has six characters,
    // hence `substr(key, 1, 6)`, and type 1 is `Type::String`. Prefixed rows of other types are
    // not copied, but the delete takes them too.
    const bool moved =
        exec(m_db, "BEGIN IMMEDIATE") &&
        exec(m_db, "INSERT OR REPLACE INTO snapshots (key, value) SELECT key, value FROM prefs "
                   "WHERE substr(key, 1, 6) = 'snap1:' AND type = 1 AND value IS NOT NULL") &&
        exec(m_db, "DELETE FROM prefs WHERE substr(key, 1, 6) = 'snap1:'") &&
        exec(m_db, "PRAGMA user_version = 1") && exec(m_db, "COMMIT");
    if (!moved)
        exec(m_db, "ROLLBACK");
}

namespace {

/// Reads one snapshot text on the snapshot thread.
std::optional<QByteArray> readSnapshotRow(sqlite3 *db, const QByteArray &key)
{
    // A missing row and a failed prepare both give nothing, whereas a stored empty text gives an
    // empty array.
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM snapshots WHERE key = ?1", -1, &stmt, nullptr) !=
        SQLITE_OK)
        return std::nullopt;
    sqlite3_bind_text(stmt, 1, key.constData(), int(key.size()), SQLITE_STATIC);
    std::optional<QByteArray> text;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        // Copied here, because SQLite's buffer ends with the statement.
        text = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)),
                          sqlite3_column_bytes(stmt, 0));
    }
    sqlite3_finalize(stmt);
    return text;
}

// Binds one or two texts without copying, so both must live until the step is done. `second` is
// null for a statement with a single parameter. Failures do not reach the caller.
void runSnapshotStatement(sqlite3 *db, const char *sql, const QByteArray &first,
                          const QByteArray *second)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return;
    sqlite3_bind_text(stmt, 1, first.constData(), int(first.size()), SQLITE_STATIC);
    if (second)
        sqlite3_bind_text(stmt, 2, second->constData(), int(second->size()), SQLITE_STATIC);
    if (sqlite3_step(stmt) != SQLITE_DONE)
        qCWarning(lcPrefs).noquote() << "[prefs] falha no instantâneo:" << sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
}

} // namespace

// The job captures the connection, the shared hash and the key, not the store. After the wait only
// locals are used, so no guard is needed here.
QCoro::Task<std::optional<QByteArray>> KPrefs::readSnapshot(QString key)
{
    sqlite3 *db = m_snapshotDb;
    auto memory = m_memorySnapshots;
    QFuture<std::optional<QByteArray>> reading =
        QtConcurrent::run(m_snapshotThread.get(), [db, memory, key]() -> std::optional<QByteArray> {
            // The hash has no lock; it is touched only in jobs of the one-thread snapshot pool,
            // which run one after another.
            if (!db) {
                const auto it = memory->constFind(key);
                return it == memory->constEnd() ? std::nullopt : std::optional(*it);
            }
            return readSnapshotRow(db, key.toUtf8());
        });
    std::optional<QByteArray> text = co_await reading;
    co_return text;
}

// Returns before the text is stored. A `readSnapshot` asked afterwards still finds it, because its
// job queues behind this one.
void KPrefs::writeSnapshot(const QString &key, const QByteArray &text)
{
    sqlite3 *db = m_snapshotDb;
    auto memory = m_memorySnapshots;
    m_snapshotThread->start([db, memory, key, text] {
        if (!db) {
            memory->insert(key, text);
            return;
        }
        runSnapshotStatement(db,
                             "INSERT INTO snapshots (key, value) VALUES (?1, ?2) "
                             "ON CONFLICT(key) DO UPDATE SET value = ?2",
                             key.toUtf8(), &text);
    });
}

// Completes once the delete has run, with earlier snapshot writes done before it. A snapshot
// written after this call is queued later and stays. The prefix "a_" removes "a_1" but not "ab1",
// in memory as in the database.
QCoro::Task<void> KPrefs::removeSnapshots(QString prefix)
{
    sqlite3 *db = m_snapshotDb;
    auto memory = m_memorySnapshots;
    QFuture<void> removing = QtConcurrent::run(m_snapshotThread.get(), [db, memory, prefix] {
        if (!db) {
            memory->removeIf(
                [&prefix](const auto &entry) { return entry.key().startsWith(prefix); });
            return;
        }
        // Compared literally: "_" and "%" in a workspace key match only themselves.
        runSnapshotStatement(db, "DELETE FROM snapshots WHERE substr(key, 1, length(?1)) = ?1",
                             prefix.toUtf8(), nullptr);
    });
    co_await removing;
}
