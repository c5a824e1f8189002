/*
 * Resolves language codes to display names and flags, and device language tags to a supported
 * interface language. The first part reads a catalogue from an embedded JSON resource, loaded at
 * first use and shared from then on; the second works from fixed lists and does not touch the
 * catalogue. Neither reports an error: unknown input gets a fallback value.
 */
#include "kits/login/login.h"

#include "core/json.h"

#include <QFile>
#include <QHash>

namespace {

// Lookups arrive in lower case, so an alias spelled with capitals in the resource would not be
// found.
struct Catalogue {
    QHash<QString, VelmarLanguage> entries; ///< by canonical key; `code` holds the key
    QHash<QString, QString> aliases;        ///< lower-case spelling → canonical key
};

const Catalogue &catalogue()
{
    // Built once per process. If the resource can't be opened or parsed, the catalogue stays empty
    // for good and each code is then named by itself.
    static const Catalogue data = [] {
        Catalogue c;
        QFile file(QStringLiteral(":/kits/login/languages.json"));
        if (!file.open(QIODevice::ReadOnly))
            return c;
        const auto doc = kjson::parse(file.readAll());
        if (!doc)
            return c;
        if (const auto *list = kjson::arr(kjson::at(*doc, "languages"))) {
            for (const auto &item : *list) {
                const QString key = kjson::str(item, "key");
                c.entries.insert(key, {key, kjson::str(item, "nativeName"),
                                       kjson::str(item, "shortLabel"), kjson::str(item, "flag")});
            }
        }
        if (const auto *aliases = kjson::obj(kjson::at(*doc, "aliases"))) {
            for (const auto &member : *aliases) {
                const auto key = member.key();
                c.aliases.insert(QString::fromUtf8(key.data(), qsizetype(key.size())),
                                 kjson::str(&member.value()));
            }
        }
        return c;
    }();
    return data;
}

/// The part before the first "-" or "_".
QString firstSubtag(const QString &text)
{
    // Takes the earlier of the two separators: "zh_Hans-CN" has "_" at 2 and "-" at 7, giving
    // "zh". Without a separator the whole text is kept.
    qsizetype cut = text.size();
    for (QChar sep : {QLatin1Char('-'), QLatin1Char('_')}) {
        const qsizetype at = text.indexOf(sep);
        if (at >= 0)
            cut = std::min(cut, at);
    }
    return text.left(cut);
}

const QStringList &supportedDeviceLanguages()
{
    static const QStringList list{QStringLiteral("ja"),  QStringLiteral("pt"), QStringLiteral("en"),
                                  QStringLiteral("fil"), QStringLiteral("zh"), QStringLiteral("vi"),
                                  QStringLiteral("es")};
    return list;
}

// Folds spellings into a key for comparison, which is not a code to hand out: "fil-PH" and "tl"
// both become "tl", and the caller returns the list's own "fil".
QString deviceNorm(const QString &tag)
{
    const QString first = firstSubtag(tag).toLower();
    if (first == QLatin1String("ja") || first == QLatin1String("jp") ||
        first == QLatin1String("jpn"))
        return QStringLiteral("jp");
    if (first == QLatin1String("fil") || first == QLatin1String("tl") ||
        first == QLatin1String("ph"))
        return QStringLiteral("tl");
    if (first == QLatin1String("br"))
        return QStringLiteral("pt");
    return first;
}

} // namespace

VelmarLanguage velmarLanguage(const QString &code)
{
    const Catalogue &c = catalogue();
    const QString key = code.trimmed().toLower();
    // A key that is no alias stands for itself, so a single lookup serves aliases and canonical
    // keys.
    auto found = c.entries.constFind(c.aliases.value(key, key));
    // Subtags are looked up directly: "ja-JP" is not Japanese because "ja" is only an alias.
    if (found == c.entries.cend())
        found = c.entries.constFind(firstSubtag(key));
    if (found == c.entries.cend())
        return {code, code.toUpper(), code.toUpper(), QString()};
    // Returns the caller's spelling, not the canonical key, so that pickers can match it against
    // their own value.
    return {code, found->nativeName, found->shortLabel, found->flag};
}

QList<VelmarLanguage> velmarLanguages(const QStringList &codes)
{
    QList<VelmarLanguage> out;
    out.reserve(codes.size());
    for (const QString &code : codes)
        out.append(velmarLanguage(code));
    return out;
}

QString velmarDeviceLanguage(const QString &tag)
{
    const QString wanted = deviceNorm(tag);
    for (const QString &language : supportedDeviceLanguages()) {
        if (deviceNorm(language) == wanted)
            return language;
    }
    return QStringLiteral("en");
}
