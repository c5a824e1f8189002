/*
 * Builds the intro's fonts and picks its texts for a language. resolve() turns the requested code,
 * or the device's locales when the code is blank, into an ordered candidate list. It then looks
 * each one up in the caller's overrides and in a built-in table read once from a resource, and
 * returns the first hit.
 */
#include "kits/intro/intro.h"

#include "core/json.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// The table is filled on the first call and kept for the process. A resource that cannot be opened
// or parsed leaves it empty, and lookups then depend on the overrides.
const QHash<QString, VelmarIntroStrings> &builtIn()
{
    static const QHash<QString, VelmarIntroStrings> table = [] {
        QHash<QString, VelmarIntroStrings> out;
        QFile file(QStringLiteral(":/packages/velmar_intro/data/intro_strings.json"));
        if (!file.open(QIODevice::ReadOnly))
            return out;
        const auto doc = kjson::parse(file.readAll());
        if (!doc || !doc->is_object())
            return out;
        for (const auto &member : doc->as_object()) {
            const auto key = member.key();
            const kjson::Value &v = member.value();
            out.insert(QString::fromUtf8(key.data(), qsizetype(key.size())),
                       {kjson::str(v, "developedBy"), kjson::str(v, "loading"),
                        kjson::str(v, "failed"), kjson::str(v, "retry")});
        }
        return out;
    }();
    return table;
}

// Cuts at the earliest separator: "zh_Hant-TW" gives "zh" with underscoreToo and "zh_Hant" without
// it. Text with no separator comes back whole.
QString firstSubtag(const QString &text, bool underscoreToo)
{
    qsizetype cut = text.indexOf(QLatin1Char('-'));
    if (underscoreToo) {
        const qsizetype u = text.indexOf(QLatin1Char('_'));
        if (u >= 0 && (cut < 0 || u < cut))
            cut = u;
    }
    return cut < 0 ? text : text.left(cut);
}

} // namespace

VelmarTextStyle VelmarIntroStyle::text(double size, std::optional<QColor> color,
                                       double letterSpacing, int weight) const
{
    QFont font;
    font.setFamilies(fontFallback);
    // QFont rejects pixel sizes of 0 or less, so 0.3, which rounds to 0, becomes 1.
    font.setPixelSize(qMax(1, qRound(size)));
    font.setWeight(QFont::Weight(weight));
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return {font, color.value_or(ink)};
}

VelmarIntroStrings VelmarIntroStrings::resolve(const QString &language,
                                               const QHash<QString, VelmarIntroStrings> &overrides)
{
    QList<QLocale> device;
    if (language.trimmed().isEmpty()) {
        for (const QString &tag : QLocale::system().uiLanguages())
            device << QLocale(tag);
    }
    return resolve(language, overrides, device);
}

VelmarIntroStrings VelmarIntroStrings::resolve(const QString &language,
                                               const QHash<QString, VelmarIntroStrings> &overrides,
                                               const QList<QLocale> &deviceLocales)
{
    QStringList candidates;
    const QString trimmed = language.trimmed();
    if (!trimmed.isEmpty()) {
        candidates << trimmed << firstSubtag(trimmed, true);
    } else {
        for (const QLocale &locale : deviceLocales) {
            candidates << locale.name().replace(QLatin1Char('_'), QLatin1Char('-'))
                       << QLocale::languageToCode(locale.language());
        }
    }
    // Matched against the lowercased, hyphenated key: "zh_TW" becomes "zh-tw" and then "zh-hant".
    // The word boundary keeps a longer subtag such as "zh-two" out.
    static const QRegularExpression hant(QStringLiteral("^zh-(hant|tw|hk|mo)\\b"));
    const auto &table = builtIn();
    for (const QString &candidate : std::as_const(candidates)) {
        QString key = candidate.toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
        if (hant.match(key).hasMatch())
            key = QStringLiteral("zh-hant");
        // For "pt_BR" this tries the overrides under "pt_BR" and "pt-br", then the table under
        // "pt-br" and "pt".
        for (const auto &[hash, name] :
             {std::pair{&overrides, candidate}, std::pair{&overrides, key}, std::pair{&table, key},
              std::pair{&table, firstSubtag(key, false)}}) {
            if (const auto found = hash->constFind(name); found != hash->cend())
                return *found;
        }
    }
    // If neither map has Japanese, the result is four empty texts.
    return overrides.value(QStringLiteral("ja"), table.value(QStringLiteral("ja")));
}
