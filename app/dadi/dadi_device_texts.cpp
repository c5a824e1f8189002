/*
 * Looks up hand-written floor texts by key in the shared text tables and settles which language
 * stands in when the floor language has no text of its own.
 */
#include "dadi/dadi_device_texts.h"

#include "l10n/s.h"
#include "l10n/text_tables.h"

#include <QHash>

QString dadiDeviceText(const DadiS &texts, const QString &key)
{
    const KTextTables &tables = KTextTables::shared();
    QHash<QString, QString> byLang;
    for (const char *code : {"pt", "jp", "en", "tl", "zh", "vi", "es"}) {
        const QString lang = QString::fromLatin1(code);
        if (std::optional<QString> text = tables.handText(lang, key))
            byLang.insert(lang, *text);
    }
    return kPick(byLang, texts.lang());
}

QString dadiDeviceTextEn(const DadiS &texts, const QString &key)
{
    const KTextTables &tables = KTextTables::shared();
    const QString lang = texts.lang();
    // Portuguese and Japanese use their own text when there is one; other languages go straight to
    // English, and a key without English text is returned itself.
    if (lang == QLatin1String("pt") || lang == QLatin1String("jp")) {
        if (std::optional<QString> own = tables.handText(lang, key))
            return *own;
    }
    return tables.handText(QStringLiteral("en"), key).value_or(key);
}

QString stockOperatorText(const DadiS &texts, const QString &key)
{
    return dadiDeviceText(texts, QStringLiteral("dadi.operator.") + key);
}
