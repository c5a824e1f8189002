/*
 * Forwards both lookups to the one shared `KTextTables`, so no text or state is held here.
 */
#include "l10n/extra.h"

#include "l10n/text_tables.h"

std::optional<QString> KExtra::key(const QString &lang, const QString &key)
{
    return KTextTables::shared().extraKey(lang, key);
}

QString KExtra::text(const QString &lang, const QString &english)
{
    return KTextTables::shared().extraText(lang, english);
}
