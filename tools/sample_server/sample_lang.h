#pragma once

#include "local_http_server.h"

#include <QJsonObject>
#include <QString>

#include <span>

/// The language a request asks for by its `ui_lang`: "jp" (or "ja") Japanese, "en" English,
/// anything else the company's Portuguese.
enum class KSampleLang { Pt, Ja, En };

[[nodiscard]] inline KSampleLang kSampleLangOf(const KLocalHttpRequest &request)
{
    const QString lang = request.queryValue(QStringLiteral("ui_lang"));
    if (lang == u"jp" || lang == u"ja")
        return KSampleLang::Ja;
    if (lang == u"en")
        return KSampleLang::En;
    return KSampleLang::Pt;
}

/// One text in the three languages (UTF-8).
[[nodiscard]] inline QString kSamplePick(KSampleLang lang, const char *pt, const char *ja,
                                         const char *en)
{
    switch (lang) {
    case KSampleLang::Ja:
        return QString::fromUtf8(ja);
    case KSampleLang::En:
        return QString::fromUtf8(en);
    case KSampleLang::Pt:
        break;
    }
    return QString::fromUtf8(pt);
}

/// One row of a text table: the key an answer carries and its three texts.
struct KSampleText {
    const char *key;
    const char *pt;
    const char *ja;
    const char *en;
};

/// A table of texts as a JSON object of key → text in the language.
[[nodiscard]] inline QJsonObject kSampleTexts(KSampleLang lang, std::span<const KSampleText> table)
{
    QJsonObject out;
    for (const KSampleText &text : table)
        out.insert(QLatin1String(text.key), kSamplePick(lang, text.pt, text.ja, text.en));
    return out;
}
