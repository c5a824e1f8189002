/*
 * Reduces a code to its normalized primary part: "pt_BR" gives "pt" and "JP" gives "ja".
 */
#include "l10n/lang_code.h"

QString normalizeLang(const QString &code)
{
    QString lang = code.toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
    lang = lang.section(QLatin1Char('-'), 0, 0).trimmed();
    if (lang == u"jp")
        return QStringLiteral("ja");
    if (lang == u"fil")
        return QStringLiteral("tl");
    return lang;
}
