/*
 * Looks up the wiki's interface texts by language and key. The rows come from an included table
 * and are turned once into a hash per language, which `t` then reads with fallbacks.
 */
#include "kits/wiki/model/wiki_strings.h"

#include "l10n/lang_code.h"

#include <QHash>

namespace wiki_strings {

struct Row {
    const char *key;
    const char *texts[7];
};

// The column order must match `wikiUiLanguages`, because `table` pairs texts and languages by
// position.
const Row kRows[] = {
#define K_WIKI_TEXT(key, ja, pt, en, tl, zh, vi, es) {key, {ja, pt, en, tl, zh, vi, es}},
#include "kits/wiki/model/wiki_strings_table.inc"
#undef K_WIKI_TEXT
};

using Table = QHash<QString, QHash<QString, QString>>;

const Table &table()
{
    // Built on the first call and shared unchanged by later ones.
    static const Table built = [] {
        Table t;
        const QStringList &langs = wikiUiLanguages();
        for (const Row &row : kRows) {
            for (int i = 0; i < langs.size(); ++i)
                t[langs[i]].insert(QString::fromLatin1(row.key), QString::fromUtf8(row.texts[i]));
        }
        return t;
    }();
    return built;
}

} // namespace wiki_strings

const QStringList &wikiUiLanguages()
{
    static const QStringList langs{QStringLiteral("ja"), QStringLiteral("pt"), QStringLiteral("en"),
                                   QStringLiteral("tl"), QStringLiteral("zh"), QStringLiteral("vi"),
                                   QStringLiteral("es")};
    return langs;
}

WikiStrings::WikiStrings(const QString &lang)
{
    const QString normal = normalizeLang(lang);
    m_lang = wikiUiLanguages().contains(normal) ? normal : QStringLiteral("ja");
}

QString WikiStrings::t(const QString &key, const Values &values) const
{
    const wiki_strings::Table &table = wiki_strings::table();
    QString text = table.value(m_lang).value(key);
    // A missing or empty text falls back to Japanese, and a key unknown there too is returned as
    // the text itself.
    if (text.isEmpty())
        text = table.value(QStringLiteral("ja")).value(key, key);
    // The value for `name` replaces each "{name}"; a placeholder without a value stays visible.
    for (const auto &[name, value] : values)
        text.replace(u'{' + name + u'}', value);
    return text;
}

QString WikiStrings::tab(const QString &name) const
{
    return t(QStringLiteral("tab_") + name);
}
