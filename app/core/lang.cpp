/*
 * Maps the seven language codes to ISO names, Qt locales and a module title by fixed comparisons.
 * The codes are written out again in each lookup, so a language added to the list alone would get
 * English formats and titles. `fromIso` is the one lookup that tolerates case, blanks and regions;
 * the others compare the code exactly.
 */
#include "core/lang.h"

const QStringList &KLang::codes()
{
    static const QStringList codes{"pt", "jp", "en", "tl", "zh", "vi", "es"};
    return codes;
}

bool KLang::isKnown(const QString &code)
{
    return codes().contains(code);
}

bool KLang::isExtra(const QString &code)
{
    return code == u"tl" || code == u"zh" || code == u"vi" || code == u"es";
}

QString KLang::baseCode(const QString &code)
{
    if (code == u"pt" || code == u"jp" || code == u"en")
        return code;
    return QStringLiteral("en");
}

QString KLang::isoCode(const QString &code)
{
    return code == u"jp" ? QStringLiteral("ja") : code;
}

QString KLang::ownCode(const QString &code)
{
    return code == u"ja" ? QStringLiteral("jp") : code;
}

std::optional<QString> KLang::fromIso(const QString &text)
{
    // Lower case and trimming come first because the prefixes below are matched exactly: "
    // zh_Hant_TW" becomes "zh-hant-tw" and gives "zh".
    const QString iso = text.toLower().trimmed().replace(u'_', u'-');
    if (iso.startsWith(u"ja") || iso == u"jp")
        return QStringLiteral("jp");
    static const std::pair<const char16_t *, const char *> prefixes[] = {
        {u"pt", "pt"}, {u"en", "en"}, {u"tl", "tl"}, {u"fil", "tl"},
        {u"zh", "zh"}, {u"vi", "vi"}, {u"es", "es"}};
    for (const auto &[prefix, code] : prefixes) {
        if (iso.startsWith(QStringView(prefix)))
            return QString::fromLatin1(code);
    }
    return std::nullopt;
}

QLocale KLang::locale(const QString &code)
{
    if (code == u"jp")
        return QLocale(QLocale::Japanese);
    if (code == u"pt")
        return QLocale(QLocale::Portuguese);
    if (code == u"tl")
        return QLocale(QLocale::Filipino);
    // Script and country are fixed, so "zh" formats the simplified way whatever region the code
    // was read from.
    if (code == u"zh")
        return QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China);
    if (code == u"vi")
        return QLocale(QLocale::Vietnamese);
    if (code == u"es")
        return QLocale(QLocale::Spanish);
    return QLocale(QLocale::English);
}

QString KLang::casesName(const QString &code)
{
    // Going through `ownCode` lets the ISO "ja" find the Japanese title too.
    if (ownCode(code) == u"jp")
        return QStringLiteral("業務管理");
    if (code == u"pt" || code == u"es")
        return QStringLiteral("Casos");
    if (code == u"tl")
        return QStringLiteral("Mga kaso");
    if (code == u"zh")
        return QStringLiteral("案件管理");
    if (code == u"vi")
        return QStringLiteral("Hồ sơ vụ việc");
    return QStringLiteral("Cases");
}
