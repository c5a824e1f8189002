#include "l10n/lang_table.h"

#include "core/json.h"

#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLangTable, "brisel.l10n.table")

KLangTable::KLangTable(const QString &resourcePath)
{
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcLangTable) << "[l10n] tabela ausente:" << resourcePath;
        return;
    }
    const std::optional<kjson::Value> doc = kjson::parse(file.readAll());
    const kjson::Object *texts = doc ? kjson::obj(kjson::at(*doc, "texts")) : nullptr;
    if (!texts) {
        qCWarning(lcLangTable) << "[l10n] tabela inválida:" << resourcePath;
        return;
    }
    for (const auto &language : *texts) {
        const kjson::Object *entries = language.value().if_object();
        if (!entries)
            continue;
        QHash<QString, QString> &table = m_texts[kjson::qstr(language.key())];
        for (const auto &entry : *entries)
            table.insert(kjson::qstr(entry.key()), kjson::str(&entry.value()));
    }
}

std::optional<QString> KLangTable::find(const QString &code, const QString &key) const
{
    const auto language = m_texts.constFind(code);
    if (language == m_texts.cend())
        return std::nullopt;
    const auto text = language->constFind(key);
    if (text == language->cend())
        return std::nullopt;
    return *text;
}
