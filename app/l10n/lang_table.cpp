/*
 * Loads a JSON text table on the first request for its path and keeps it in a map for the life of
 * the process. Entries are never erased, so the returned reference stays valid.
 */
#include "l10n/lang_table.h"

#include "core/json.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <map>
#include <memory>

const KLangTable &KLangTable::of(const QString &path)
{
    static QMutex mutex;
    static std::map<QString, std::unique_ptr<KLangTable>> tables;
    // Held while the file is read too, so two first callers cannot load the same path twice.
    const QMutexLocker lock(&mutex);
    auto found = tables.find(path);
    if (found != tables.end())
        return *found->second;
    auto table = std::make_unique<KLangTable>();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        if (const std::optional<kjson::Value> root = kjson::parse(file.readAll());
            root && root->is_object()) {
            for (const auto &column : root->as_object()) {
                const kjson::Object *texts = kjson::obj(&column.value());
                if (!texts)
                    continue;
                QHash<QString, QString> &out = table->m_columns[kjson::qstr(column.key())];
                // Entries that are not strings are skipped, so `text` answers them with the key.
                for (const auto &entry : *texts)
                    if (entry.value().is_string())
                        out.insert(kjson::qstr(entry.key()), kjson::str(&entry.value()));
            }
        }
    }
    // A failed load is stored as well: the path then stays empty and is not tried again.
    return *tables.emplace(path, std::move(table)).first->second;
}

QString KLangTable::text(const QString &column, const QString &key) const
{
    const auto found = m_columns.constFind(column);
    if (found == m_columns.constEnd())
        return key;
    return found->value(key, key);
}
