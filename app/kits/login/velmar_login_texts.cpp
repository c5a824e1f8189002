/*
 * Supplies the login screen's texts from an embedded JSON resource, one table per language. A
 * language code or a widget's locale is first reduced to one of four tables, with English for the
 * rest; labels, titles and errors are then found by keys built from a provider name or an error
 * code.
 */
#include "kits/login/login.h"

#include "core/json.h"
#include "core/lang.h"

#include <QFile>
#include <QLocale>
#include <QWidget>

#include <map>

const VelmarLoginTexts &VelmarLoginTexts::table(const QString &language)
{
    // All four tables are created even when the resource can't be read, just without texts. `at`
    // throws for any other key, so `forLanguage` passes these four names only.
    static const std::map<QString, VelmarLoginTexts> tables = [] {
        std::map<QString, VelmarLoginTexts> out;
        QFile file(QStringLiteral(":/kits/login/login_texts.json"));
        std::optional<kjson::Value> doc;
        if (file.open(QIODevice::ReadOnly))
            doc = kjson::parse(file.readAll());
        for (const char *lang : {"pt", "ja", "en", "tl"}) {
            QHash<QString, QString> texts;
            if (doc) {
                if (const auto *entries = kjson::obj(kjson::at(*doc, lang))) {
                    for (const auto &member : *entries) {
                        const auto key = member.key();
                        texts.insert(QString::fromUtf8(key.data(), qsizetype(key.size())),
                                     kjson::str(&member.value()));
                    }
                }
            }
            out.emplace(QString::fromLatin1(lang), VelmarLoginTexts(std::move(texts)));
        }
        return out;
    }();
    return tables.at(language);
}

const VelmarLoginTexts &VelmarLoginTexts::forLanguage(const QString &code)
{
    // Whole codes are compared for Portuguese and Filipino: "FIL" matches after lower-casing,
    // "fil-PH" does not.
    const QString lower = code.toLower();
    if (lower == QLatin1String("pt"))
        return table(QStringLiteral("pt"));
    if (KLang::ownCode(lower) == u"jp")
        return table(QStringLiteral("ja"));
    if (lower == QLatin1String("fil") || lower == QLatin1String("tl"))
        return table(QStringLiteral("tl"));
    return table(QStringLiteral("en"));
}

const VelmarLoginTexts &VelmarLoginTexts::of(const QWidget *view)
{
    if (!view)
        return forLanguage(QStringLiteral("en"));
    return forLanguage(QLocale::languageToCode(view->locale().language()));
}

QString VelmarLoginTexts::label(VelmarLoginProvider provider) const
{
    return text(velmarProviderName(provider));
}

// For google the key is "google_title", while `label` uses plain "google".
QString VelmarLoginTexts::title(VelmarLoginProvider provider) const
{
    return text(velmarProviderName(provider) + QStringLiteral("_title"));
}

QString VelmarLoginTexts::error(const QString &code) const
{
    // Searched directly because a missing entry must be noticed here, to switch to the general
    // "err_failed" text.
    const auto found = m_texts.constFind(QStringLiteral("err_") + code);
    return found != m_texts.cend() ? *found : text(QStringLiteral("err_failed"));
}
