#pragma once

#include "sample_lang.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1String>

#include <initializer_list>

/// `value` put in `lang` as kSampleInLanguage does, except the members named in `keep`, at any
/// depth, which stay as written: values the client sends back or matches on (an option's
/// "value", a folder's "selection") are no texts to translate even when they read as words.
template <std::size_t N>
[[nodiscard]] QJsonValue kSampleInLanguageKeeping(const QJsonValue &value, KSampleLang lang,
                                                  const KSamplePhrase (&phrases)[N],
                                                  std::initializer_list<const char *> keep)
{
    if (lang == KSampleLang::Pt)
        return value;
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &item : value.toArray())
            out.append(kSampleInLanguageKeeping(item, lang, phrases, keep));
        return out;
    }
    if (value.isObject()) {
        QJsonObject out = value.toObject();
        for (auto it = out.begin(); it != out.end(); ++it) {
            bool kept = false;
            for (const char *name : keep)
                kept = kept || it.key() == QLatin1String(name);
            if (!kept)
                it.value() = kSampleInLanguageKeeping(it.value(), lang, phrases, keep);
        }
        return out;
    }
    return kSampleInLanguage(value, lang, phrases);
}

/// An answer object put in `lang` with the members named in `keep` as written (see above).
template <std::size_t N>
[[nodiscard]] QJsonObject kSampleInLanguageKeeping(const QJsonObject &object, KSampleLang lang,
                                                   const KSamplePhrase (&phrases)[N],
                                                   std::initializer_list<const char *> keep)
{
    return kSampleInLanguageKeeping(QJsonValue(object), lang, phrases, keep).toObject();
}
