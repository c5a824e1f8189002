// The operations map's texts: the table of opsmap_texts.json and the state's lookups.
#include "kits/tv_ai/ai_opsmap.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace aiopsmap {

namespace {

// Sorts each entry of "texts" by its JSON type: a string goes to `plain`, an array to `lists`, an
// object to `kinds`, each under its language and key. A file that does not open gives an empty
// table, and so does text that is not valid JSON, since its document has no root object.
Texts readTexts(const QString &path)
{
    Texts out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject texts = root.value(QStringLiteral("texts")).toObject();
    for (auto lang = texts.begin(); lang != texts.end(); ++lang) {
        const QJsonObject table = lang.value().toObject();
        for (auto entry = table.begin(); entry != table.end(); ++entry) {
            const QJsonValue value = entry.value();
            if (value.isString()) {
                out.plain[lang.key()].insert(entry.key(), value.toString());
            } else if (value.isArray()) {
                QStringList list;
                // Going through QVariant keeps items that are not strings: a number 3 in the array
                // becomes "3", where QJsonValue::toString would give an empty text.
                for (const QJsonValue &item : value.toArray())
                    list << item.toVariant().toString();
                out.lists[lang.key()].insert(entry.key(), list);
            } else if (value.isObject()) {
                const QJsonObject kinds = value.toObject();
                for (auto kind = kinds.begin(); kind != kinds.end(); ++kind)
                    out.kinds[lang.key()][entry.key()].insert(kind.key(), kind.value().toString());
            }
        }
    }
    const QJsonObject words = root.value(QStringLiteral("words")).toObject();
    for (auto lang = words.begin(); lang != words.end(); ++lang) {
        const QJsonObject table = lang.value().toObject();
        for (auto entry = table.begin(); entry != table.end(); ++entry)
            out.words[lang.key()].insert(entry.key(), entry.value().toString());
    }
    return out;
}

} // namespace

const Texts &texts()
{
    // Read at the first call and kept until the program ends, so the reference handed out stays
    // valid and the file is read once.
    static const Texts table = readTexts(QStringLiteral(":/kits/tv/ai/opsmap_texts.json"));
    return table;
}

} // namespace aiopsmap

namespace {

// The language whose table is read: the view's, else English.
QString tableLang(const QString &lang)
{
    // `plain` alone decides, for lists and kinds too: a language without plain texts is read as
    // English everywhere `tableLang` is used.
    const aiopsmap::Texts &table = aiopsmap::texts();
    return table.plain.contains(lang) ? lang : QStringLiteral("en");
}

} // namespace

// Tries the view's language, then English, then gives the key itself, so a missing text shows as
// its key.
QString AiOpsMapViewState::_s(const QString &key) const
{
    const aiopsmap::Texts &table = aiopsmap::texts();
    const QString lang = tableLang(_lang());
    if (auto found = table.plain.value(lang).constFind(key);
        found != table.plain.value(lang).cend())
        return *found;
    return table.plain.value(QStringLiteral("en")).value(key, key);
}

QStringList AiOpsMapViewState::_sl(const QString &key) const
{
    // Only a whole language falls back to English here; a key missing from the chosen table gives
    // an empty list.
    return aiopsmap::texts().lists.value(tableLang(_lang())).value(key);
}

QString AiOpsMapViewState::_kind(const QString &kind) const
{
    const auto kinds =
        aiopsmap::texts().kinds.value(tableLang(_lang())).value(QStringLiteral("kinds"));
    return kinds.value(kind, kind);
}

QString AiOpsMapViewState::_tok(const QString &word) const
{
    // The language is taken as it is, without `tableLang`: a word with no translation stays
    // unchanged rather than turning English. For "pt" the table is not consulted at all.
    const QString lang = _lang();
    if (lang == u"pt")
        return word;
    return aiopsmap::texts().words.value(lang).value(word, word);
}

QString AiOpsMapViewState::_text(const aiopsmap::LocalText &text) const
{
    return text.in(_lang());
}
