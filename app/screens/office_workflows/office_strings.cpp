/*
 * Looks a key up in the given or session language, then in English, and finally returns the key
 * itself.
 */
#include "screens/office_workflows/office_strings.h"

#include "core/session.h"
#include "l10n/extra.h"
#include "l10n/lang_table.h"

namespace office_strings {

const QString kTable = QStringLiteral(":/office_workflows/office_texts.json");

bool isExtra(const QString &lang)
{
    return lang == u"tl" || lang == u"zh" || lang == u"vi" || lang == u"es";
}

} // namespace office_strings

QString officeText(const QString &lang, const QString &key)
{
    const KLangTable &table = KLangTable::of(office_strings::kTable);
    // The table answers a key it lacks with the key itself.
    const QString own = table.text(lang, key);
    // An entry whose text equals its key also counts as lacking and falls through to English.
    if (own != key)
        return own;
    const QString english = table.text(QStringLiteral("en"), key);
    // Returning here keeps bare keys out of `KExtra`, which receives only English text.
    if (english == key)
        return key;
    return office_strings::isExtra(lang) ? KExtra::text(lang, english) : english;
}

QString officeText(const QString &key)
{
    return officeText(KSession::instance().lang(), key);
}
