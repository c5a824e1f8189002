#pragma once

#include "local_http_server.h"

#include <QJsonObject>
#include <QString>

#include <cstddef>

/// The language a sample answer is written in: the client sends its interface language as
/// `ui_lang` ("pt", "jp" or "en"; "ja" reads as Japanese too). Anything else, or nothing, is
/// answered in Portuguese, the sample company's own language.
enum class KSampleLang { Pt, Ja, En };

[[nodiscard]] inline KSampleLang kSampleLangOf(const QString &uiLang)
{
    if (uiLang.startsWith(u'j'))
        return KSampleLang::Ja;
    if (uiLang.startsWith(u'e'))
        return KSampleLang::En;
    return KSampleLang::Pt;
}

[[nodiscard]] inline KSampleLang kSampleLangOf(const KLocalHttpRequest &request)
{
    return kSampleLangOf(request.queryValue(QStringLiteral("ui_lang")));
}

/// One of three UTF-8 texts, by language.
[[nodiscard]] inline QString kSamplePick(KSampleLang lang, const char *pt, const char *ja,
                                         const char *en)
{
    return QString::fromUtf8(lang == KSampleLang::Ja ? ja : lang == KSampleLang::En ? en : pt);
}

/// One of three texts made at run time, by language.
[[nodiscard]] inline QString kSamplePick(KSampleLang lang, const QString &pt, const QString &ja,
                                         const QString &en)
{
    return lang == KSampleLang::Ja ? ja : lang == KSampleLang::En ? en : pt;
}

/// A labelled text in the three languages.
struct KSampleText {
    const char *key;
    const char *pt;
    const char *ja;
    const char *en;
};

/// The texts of a table as {key: text} in one language.
template <std::size_t N>
[[nodiscard]] QJsonObject kSampleTexts(KSampleLang lang, const KSampleText (&table)[N])
{
    QJsonObject out;
    for (const KSampleText &text : table)
        out.insert(QString::fromLatin1(text.key), kSamplePick(lang, text.pt, text.ja, text.en));
    return out;
}
