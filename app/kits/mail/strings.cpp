/*
 * Looks up the mail kit's words by language and key, and folds language tags onto the kit's codes.
 * The JSON tables are read from the program's resources once, on first use, and kept in a fixed
 * order that decides which one wins when several hold the same key. An `L` settles its code when
 * it is built, so `t` can search the tables without checking the language again.
 */
#include "kits/mail/strings.h"

#include "core/json.h"
#include "core/nested_texts.h"
#include "core/session.h"
#include "kits/login/login.h"

#include <QFile>
#include <QHash>

namespace velmail {

namespace strings_tables {

using Table = KNestedTexts;

// A file that cannot be opened or parsed gives an empty table, so a lookup passes on to the next
// table instead of failing.
Table load(const QString &name)
{
    Table table;
    QFile file(QStringLiteral(":/kits/mail/") + name + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return table;
    const std::optional<kjson::Value> doc = kjson::parse(file.readAll());
    const kjson::Object *languages = doc ? kjson::obj(&*doc) : nullptr;
    if (!languages)
        return table;
    for (const auto &language : *languages) {
        QHash<QString, QString> texts;
        if (const kjson::Object *rows = kjson::obj(&language.value())) {
            for (const auto &row : *rows)
                texts.insert(kjson::qstr(row.key()), kjson::str(&row.value()));
        }
        table.insert(kjson::qstr(language.key()), std::move(texts));
    }
    return table;
}

/// The tables in lookup order: main, app, free, machine translation, kit, then the
/// mailbox screens' words in the languages the first ones lack (the home and reader's, then
/// the search, folder and scheduled-send pages', then the reader's actions, then the settings
/// pages').
const QList<Table> &tables()
{
    static const QList<Table> all = {
        load(QStringLiteral("main")),    load(QStringLiteral("app")),
        load(QStringLiteral("free")),    load(QStringLiteral("mt")),
        load(QStringLiteral("kit")),     load(QStringLiteral("home")),
        load(QStringLiteral("pages")),   load(QStringLiteral("reader")),
        load(QStringLiteral("settings"))};
    return all;
}

// The position of "mt" in `tables()`, counted from 0. `t` skips this index in its English pass, so
// the two must change together when a table is put in before it.
constexpr int kMachineTranslation = 3;

} // namespace strings_tables

const QList<QString> &Lang::codes()
{
    static const QList<QString> all = {"ja", "pt", "en", "fil", "zh", "vi", "es"};
    return all;
}

// The prefix tests run before the cut at "-" or "_", so "pt-BR" and "zh_TW" match by their start,
// while "en-US" is first cut to "en" and then looked up in `codes()`.
std::optional<QString> Lang::normalize(const QString &code)
{
    if (code.isEmpty())
        return std::nullopt;
    const QString lower = code.toLower();
    if (lower == u"tl" || lower.startsWith(u"fil"))
        return QStringLiteral("fil");
    if (lower == u"jp" || lower.startsWith(u"ja"))
        return QStringLiteral("ja");
    if (lower.startsWith(u"pt"))
        return QStringLiteral("pt");
    if (lower.startsWith(u"zh"))
        return QStringLiteral("zh");
    const qsizetype cut = lower.indexOf(QRegularExpression(QStringLiteral("[-_]")));
    const QString head = cut < 0 ? lower : lower.left(cut);
    if (codes().contains(head))
        return head;
    return std::nullopt;
}

// Compares the code exactly as given, so a tag has to be folded with `normalize` first: "pt-BR"
// passed straight in gives "en".
QString Lang::saasCode(const QString &code)
{
    if (code == u"ja" || code == u"pt" || code == u"en")
        return code;
    return QStringLiteral("en");
}

QString Lang::codeOf(const QLocale &locale)
{
    const QString language = QLocale::languageToCode(locale.language());
    const QString code = normalize(language).value_or(language);
    return codes().contains(code) ? code : QStringLiteral("en");
}

QString Lang::device()
{
    return velmarDeviceLanguage(QLocale::languageToCode(QLocale::system().language()));
}

L::L(const QString &code)
{
    const QString folded = Lang::normalize(code).value_or(code);
    m_code = Lang::codes().contains(folded) ? folded : QStringLiteral("en");
}

L L::app()
{
    return L(KSession::hasInstance() ? KSession::instance().lang() : QStringLiteral("en"));
}

// The first pass looks for the key in the wanted language through all tables, and the first hit
// wins. The English pass starts when that found nothing, so a translation in a late table still
// beats English in an early one.
QString L::t(const QString &key, const QList<std::pair<QString, QString>> &params) const
{
    const QList<strings_tables::Table> &tables = strings_tables::tables();
    std::optional<QString> text;
    for (const strings_tables::Table &table : tables) {
        if ((text = kNestedText(table, m_code, key)))
            break;
    }
    for (int i = 0; !text && i < tables.size(); ++i) {
        // The machine translations hold no English.
        if (i != strings_tables::kMachineTranslation)
            text = kNestedText(tables[i], QStringLiteral("en"), key);
    }
    QString out = text.value_or(key);
    // Values go in one after another over the same text, so a placeholder inside an earlier value
    // is filled by a later pair: with a = "{b}" and b = "x", "{a}" ends as "x".
    for (const auto &[name, value] : params)
        out.replace(QLatin1Char('{') + name + QLatin1Char('}'), value);
    return out;
}

const QList<std::pair<QString, QString>> &L::names()
{
    static const QList<std::pair<QString, QString>> all = [] {
        QList<std::pair<QString, QString>> out;
        for (const QString &code : Lang::codes()) {
            if (code == u"pt")
                out.append({code, QStringLiteral("Português (BR)")});
            else if (code == u"fil")
                out.append({code, QStringLiteral("Filipino")});
            else
                out.append({code, velmarLanguage(code).nativeName});
        }
        return out;
    }();
    return all;
}

} // namespace velmail
