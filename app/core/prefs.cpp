#include "core/prefs.h"

#include "core/json.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QThreadPool>
#include <QtConcurrent>

#include <sqlite3.h>

namespace {

Q_LOGGING_CATEGORY(lcPrefs, "brisel.prefs")

KPrefs *s_prefs = nullptr;

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

bool exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    qCWarning(lcPrefs).noquote() << "[prefs] falha no SQL:" << error;
    sqlite3_free(error);
    return false;
}

void restrictFiles(const QString &path)
{
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFile::exists(path + suffix))
            QFile::setPermissions(path + suffix, kOwnerOnly);
    }
}

} // namespace

KPrefs::KPrefs(const QString &dataDir, QObject *parent)
    : QObject(parent), m_writer(std::make_unique<QThreadPool>())
{
    // One writer thread keeps the rows in the order the setters ran.
    m_writer->setMaxThreadCount(1);
    m_writer->setExpiryTimeout(-1);
    if (!s_prefs)
        s_prefs = this;

    if (!QDir().mkpath(dataDir)) {
        qCWarning(lcPrefs).noquote() << "[prefs] pasta de dados indisponível; só em memória";
        return;
    }
    m_path = QDir(dataDir).filePath(QStringLiteral("prefs.sqlite"));
    if (!QFile::exists(m_path)) {
        QFile create(m_path);
        if (create.open(QIODevice::WriteOnly))
            create.close();
    }
    QFile::setPermissions(m_path, kOwnerOnly);
    if (sqlite3_open_v2(m_path.toUtf8().constData(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        qCWarning(lcPrefs).noquote() << "[prefs] não abriu o banco:" << sqlite3_errmsg(m_db);
        sqlite3_close(m_db);
        m_db = nullptr;
        m_path.clear();
        return;
    }
    exec(m_db, "PRAGMA journal_mode=WAL");
    exec(m_db, "PRAGMA synchronous=NORMAL");
    exec(m_db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
               "type INTEGER NOT NULL, value)");
    restrictFiles(m_path);

    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr) !=
        SQLITE_OK)
        return;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const QString key = QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)),
            sqlite3_column_bytes(stmt, 0));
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
            continue; // a row of a type this build does not know
        }
        m_rows.insert(key, Row{type, value});
    }
    sqlite3_finalize(stmt);
}

KPrefs::~KPrefs()
{
    m_writer->waitForDone();
    if (m_db)
        sqlite3_close(m_db);
    if (s_prefs == this)
        s_prefs = nullptr;
}

KPrefs &KPrefs::instance()
{
    Q_ASSERT_X(s_prefs, "KPrefs::instance", "no composition root");
    return *s_prefs;
}

bool KPrefs::hasInstance()
{
    return s_prefs != nullptr;
}

std::optional<QString> KPrefs::getString(const QString &key) const
{
    const auto it = m_rows.constFind(key);
    if (it == m_rows.constEnd() || it->type != Type::String)
        return std::nullopt;
    return it->value.toString();
}

std::optional<double> KPrefs::getDouble(const QString &key) const
{
    const auto it = m_rows.constFind(key);
    if (it == m_rows.constEnd() || (it->type != Type::Double && it->type != Type::Int))
        return std::nullopt;
    return it->value.toDouble();
}

std::optional<qint64> KPrefs::getInt(const QString &key) const
{
    const auto it = m_rows.constFind(key);
    if (it == m_rows.constEnd() || it->type != Type::Int)
        return std::nullopt;
    return it->value.toLongLong();
}

std::optional<bool> KPrefs::getBool(const QString &key) const
{
    const auto it = m_rows.constFind(key);
    if (it == m_rows.constEnd() || it->type != Type::Bool)
        return std::nullopt;
    return it->value.toBool();
}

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
    return m_rows.contains(key);
}

QStringList KPrefs::keys() const
{
    return m_rows.keys();
}

std::optional<KPrefs::Type> KPrefs::typeOf(const QString &key) const
{
    const auto it = m_rows.constFind(key);
    if (it == m_rows.constEnd())
        return std::nullopt;
    return it->type;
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
    kjson::Array array;
    array.reserve(size_t(value.size()));
    for (const QString &text : value)
        array.emplace_back(kjson::jstr(text));
    set(key, Type::String, QString::fromUtf8(kjson::serialize(kjson::Value(std::move(array)))));
}

void KPrefs::remove(const QString &key)
{
    if (m_rows.remove(key) > 0)
        persist(key, std::nullopt);
}

void KPrefs::set(const QString &key, Type type, QVariant value)
{
    Row row{type, std::move(value)};
    m_rows.insert(key, row);
    persist(key, std::move(row));
}

void KPrefs::persist(QString key, std::optional<Row> row)
{
    if (!m_db)
        return;
    sqlite3 *db = m_db;
    m_writer->start([db, key = std::move(key), row = std::move(row)] {
        sqlite3_stmt *stmt = nullptr;
        const QByteArray utf8Key = key.toUtf8();
        QByteArray text; // bound without a copy, so it lives until the step
        if (!row) {
            if (sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &stmt, nullptr) !=
                SQLITE_OK)
                return;
            sqlite3_bind_text(stmt, 1, utf8Key.constData(), int(utf8Key.size()), SQLITE_STATIC);
        } else {
            if (sqlite3_prepare_v2(db,
                                   "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                                   "ON CONFLICT(key) DO UPDATE SET type = ?2, value = ?3",
                                   -1, &stmt, nullptr) != SQLITE_OK)
                return;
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
        if (sqlite3_step(stmt) != SQLITE_DONE)
            qCWarning(lcPrefs).noquote() << "[prefs] falha ao gravar:" << sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
    });
}

QCoro::Task<void> KPrefs::flush()
{
    // The writer runs one job at a time in order, so an empty job ends after all earlier ones.
    co_await QtConcurrent::run(m_writer.get(), [] {});
}
