/*
 * Turns the JSON text files into one packed block of 32-bit words and UTF-16 text. `pack` merges
 * the files in the order given, flattens the numbered tables, resolves each language's texts and
 * hands everything to `Writer`, which numbers strings and collects a body of tables. Positions in
 * that body stay relative until `finish`, because the space in front of it depends on how many
 * strings there are. Bad entries do not stop the work: they are skipped and noted in `problems`,
 * which end up both in the pack and beside it.
 */
#include "l10n/text_pack.h"

#include "core/lang.h"
#include "core/nested_texts.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <boost/json.hpp>

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace {

using LangMap = KNestedTexts;

// Copies the text, so the result may outlive the parser's arena.
QString toQString(boost::json::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A view without a copy: `text` must stay alive and unchanged while it is used.
std::u16string_view units(const QString &text)
{
    return {reinterpret_cast<const char16_t *>(text.constData()), size_t(text.size())};
}

/// The data files merged, as the rules of `KTextTables` say.
struct Merged {
    // Ordered by table number, which is what gives lower numbers precedence in `flatten`.
    std::map<int, LangMap> tables; // while merging; flattened into `hand` afterwards
    LangMap hand;
    // Extra language → key → text; `lookup` reads it only after the hand tables.
    LangMap keys;
    // Extra language → English phrase → text.
    LangMap phrases;
    QHash<QString, QString> fallbacks; // key → the fallback language its table declares
    QHash<QString, QList<std::pair<QString, QString>>> molds; // in file order
    QStringList allKeys; // every key of the hand tables and the per-key texts
    QStringList problems;

    void merge(const QString &name, const QByteArray &json);
    void flatten();
    [[nodiscard]] QString lookup(const QString &lang, const QString &key) const;
};

// Adds one file to what earlier calls gathered. Where the same slot is given twice the first text
// stays, so the order of calls matters. A file that does not parse to an object adds one problem
// and nothing else.
void Merged::merge(const QString &name, const QByteArray &json)
{
    const auto problem = [&](const QString &what) {
        problems.append(name + QStringLiteral(": ") + what);
    };
    // With an error code given, malformed JSON is reported through it and not thrown, so the other
    // files are still merged.
    boost::system::error_code ec;
    // The parsed file lives only through this call: its values come from one arena, freed at once.
    boost::json::monotonic_resource scratch;
    // `root` refers to `scratch` without owning it, so it has to be declared after it and
    // destroyed before it.
    const boost::json::value root = boost::json::parse(
        boost::json::string_view(json.constData(), size_t(json.size())), ec, &scratch);
    if (ec || !root.is_object()) {
        problem(QStringLiteral("não é um objeto JSON"));
        return;
    }

    // Adds every text of `texts` (key → text) to `into`; an entry already there stays.
    const auto addTexts = [&](QHash<QString, QString> &into, const boost::json::value &texts,
                              const QString &where) {
        if (!texts.is_object()) {
            problem(where + QStringLiteral(" não é um objeto"));
            return;
        }
        into.reserve(into.size() + qsizetype(texts.get_object().size()));
        for (const auto &entry : texts.get_object()) {
            const QString key = toQString(entry.key());
            // Tested before the slot is made; otherwise a rejected entry would leave an empty text
            // that blocks a later valid one.
            if (!entry.value().is_string()) {
                problem(where + QStringLiteral(" / ") + key + QStringLiteral(": não é texto"));
                continue;
            }
            // One lookup: the slot is new exactly when the table grew.
            const qsizetype before = into.size();
            QString &slot = into[key];
            // If two files both give table 3 a "pt" text for the same key, the first one stays and
            // the second is reported.
            if (into.size() == before) {
                problem(where + QStringLiteral(" / ") + key + QStringLiteral(": repetido"));
                continue;
            }
            // The reference holds only until the next insertion, which may move the entries, so
            // the slot is filled at once.
            slot = toQString(entry.value().get_string());
        }
    };
    // A section of extra-language maps: code → (text → text).
    const auto extraSection = [&](std::string_view section, const auto &add) {
        // A missing section is allowed and passes without a problem.
        const auto *value = root.get_object().if_contains(section);
        if (!value)
            return;
        const QString where = QString::fromLatin1(section.data(), qsizetype(section.size()));
        if (!value->is_object()) {
            problem(where + QStringLiteral(" não é um objeto"));
            return;
        }
        for (const auto &entry : value->get_object()) {
            const QString lang = toQString(entry.key());
            // Refuses the main languages too: `lookup` consults `keys` for extra languages only,
            // so a "pt" entry there would never be read.
            if (!KLang::isExtra(lang)) {
                problem(where + QStringLiteral(": língua inesperada ") + lang);
                continue;
            }
            add(lang, entry.value(), where + QStringLiteral(" / ") + lang);
        }
    };

    const auto *tablesValue = root.get_object().if_contains("tables");
    // A wrong kind is reported, yet the sections for the extra languages below are still read.
    if (tablesValue && !tablesValue->is_array())
        problem(QStringLiteral("tables não é uma lista"));
    if (tablesValue && tablesValue->is_array()) {
        for (const auto &table : tablesValue->get_array()) {
            const auto *number =
                table.is_object() ? table.get_object().if_contains("table") : nullptr;
            // The tests run in this order because `get_int64` needs a value that is an int64. The
            // upper bound keeps the cast to `int` lossless: 1 and 1000000 pass, while 0, 1.0 and
            // "7" are refused.
            if (!number || !number->is_int64() || number->get_int64() < 1 ||
                number->get_int64() > 1'000'000) {
                problem(QStringLiteral("tabela sem número válido"));
                continue;
            }
            const int index = int(number->get_int64());
            // Made on first use, so several files may add to the same table number.
            LangMap &target = tables[index];
            QString fallback;
            if (const auto *declared = table.get_object().if_contains("fallback")) {
                fallback = declared->is_string() ? toQString(declared->get_string()) : QString();
                // An invalid fallback is only dropped: the table's texts are still merged, just
                // without a declared language to fall back to.
                if (!KLang::isKnown(fallback)) {
                    problem(QStringLiteral("tabela %1: fallback inválido").arg(index));
                    fallback.clear();
                }
            }
            // Languages sit beside "table" and "fallback" in the same object, so any other name is
            // taken as a language code.
            for (const auto &entry : table.get_object()) {
                if (entry.key() == "table" || entry.key() == "fallback")
                    continue;
                const QString lang = toQString(entry.key());
                const QString where = QStringLiteral("tabela %1 / %2").arg(index).arg(lang);
                if (!KLang::isKnown(lang)) {
                    problem(where + QStringLiteral(": língua inesperada"));
                    continue;
                }
                addTexts(target[lang], entry.value(), where);
                // `addTexts` reports a column that is not an object but does not stop this loop,
                // so the kind is tested again.
                if (!fallback.isEmpty() && entry.value().is_object()) {
                    for (const auto &text : entry.value().get_object()) {
                        const QString key = toQString(text.key());
                        // The first declaration met in file order stays, even when a later file
                        // declares another for a lower table number.
                        if (!fallbacks.contains(key))
                            fallbacks.insert(key, fallback);
                    }
                }
            }
        }
    }
    extraSection("keys", [&](const QString &lang, const boost::json::value &texts,
                             const QString &where) { addTexts(keys[lang], texts, where); });
    extraSection("phrases", [&](const QString &lang, const boost::json::value &texts,
                                const QString &where) { addTexts(phrases[lang], texts, where); });
    extraSection("molds", [&](const QString &lang, const boost::json::value &texts,
                              const QString &where) {
        // Read into a map first for the same checks as every other section, then kept in the
        // file's order: equally long templates are tried in that order.
        QHash<QString, QString> read;
        // `read` is new for each file and language, so it cannot reveal a template that an earlier
        // file gave; the search below does that.
        addTexts(read, texts, where);
        if (!texts.is_object())
            return;
        auto &inLang = molds[lang];
        for (const auto &entry : texts.get_object()) {
            const QString english = toQString(entry.key());
            // Compares with every template kept so far for this language; an earlier one keeps
            // both its text and its place. Entries missing from `read` were already reported as
            // not being text.
            const bool known = std::any_of(inLang.cbegin(), inLang.cend(),
                                           [&](const auto &mold) { return mold.first == english; });
            if (known)
                problem(where + QStringLiteral(" / ") + english + QStringLiteral(": repetido"));
            else if (read.contains(english))
                inLang.append({english, read.value(english)});
        }
    });
}

// Has to run after the last `merge` and before any `lookup`. A key in tables 2 and 5 takes the
// text of table 2, whichever file came first.
void Merged::flatten()
{
    // Flatten the numbered tables once: per language, the first table holding a key wins.
    QSet<QString> all;
    for (const auto &[index, table] : tables) {
        for (auto lang = table.cbegin(); lang != table.cend(); ++lang) {
            QHash<QString, QString> &inLang = hand[lang.key()];
            inLang.reserve(inLang.size() + lang->size());
            for (auto it = lang->cbegin(); it != lang->cend(); ++it) {
                // One lookup: a key an earlier table gave keeps that text.
                const qsizetype before = inLang.size();
                QString &slot = inLang[it.key()];
                if (inLang.size() != before) {
                    slot = it.value();
                    // One language is enough to list a key, so the others get it resolved through
                    // their fallbacks.
                    all.insert(it.key());
                }
            }
        }
    }
    // `lookup` reads `hand`, so the numbered copies can go.
    tables.clear();
    // Keys known only from the per-key texts are listed too, or they would never reach the
    // resolved tables.
    for (const auto &texts : std::as_const(keys))
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            all.insert(it.key());
    // The set gives no fixed order; `Writer::table` sorts what is written.
    allKeys = QStringList(all.cbegin(), all.cend());
}

// With texts in "en" and "pt" only, "es" gets the English one and "jp" the Portuguese. With a text
// in "jp" only, "en" gets it just when the key's table declares "jp" as its fallback. The key
// itself comes back when nothing is found, which `pack` uses to leave the entry out.
QString Merged::lookup(const QString &lang, const QString &key) const
{
    if (auto own = kNestedText(hand, lang, key))
        return *own;
    if (KLang::isExtra(lang)) {
        if (auto extra = kNestedText(keys, lang, key))
            return *extra;
        if (auto english = kNestedText(hand, QStringLiteral("en"), key))
            return *english;
    }
    if (auto portuguese = kNestedText(hand, QStringLiteral("pt"), key))
        return *portuguese;
    if (const auto fallback = fallbacks.constFind(key); fallback != fallbacks.cend()) {
        if (auto declared = kNestedText(hand, *fallback, key))
            return *declared;
    }
    return key;
}

/// Writes the packed form: strings numbered as they are first named, tables and directories
/// into a body whose offsets are moved behind the header and the string starts at the end.
class Writer {
public:
    // Gives equal texts one number: naming "a", "b", "a" yields 0, 1, 0. It never writes to the
    // body, so it may be called in the middle of a table.
    uint32_t string(const QString &text)
    {
        // One lookup: the string is new exactly when the map grew.
        const qsizetype before = m_numbers.size();
        uint32_t &number = m_numbers[text];
        if (m_numbers.size() != before) {
            number = uint32_t(m_strings.size());
            m_strings.push_back(text);
        }
        return number;
    }
    /// A table of `entries`, sorted by key unless `keepOrder`; its offset in the body.
    uint32_t table(QList<std::pair<QString, QString>> entries, bool keepOrder = false)
    {
        if (!keepOrder) {
            std::sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) {
                return KTextPack::keyBefore(units(a.first), units(b.first));
            });
        }
        // Taken before the count is written, so it points at the count. The key and text numbers
        // follow in pairs: two entries take 1 + 2 × 2 = 5 words.
        const uint32_t at = uint32_t(m_body.size());
        m_body.push_back(uint32_t(entries.size()));
        for (const auto &[key, text] : entries) {
            m_body.push_back(string(key));
            m_body.push_back(string(text));
        }
        return at;
    }
    /// A map's table: a map has no order to keep, so it is always sorted.
    uint32_t table(const QHash<QString, QString> &texts, bool /*keepOrder*/ = false)
    {
        // The unused flag lets `languageTables` call either overload with the same arguments.
        QList<std::pair<QString, QString>> entries;
        entries.reserve(texts.size());
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            entries.append({it.key(), it.value()});
        return table(std::move(entries));
    }
    /// The offset of the words to come.
    [[nodiscard]] uint32_t here() const { return uint32_t(m_body.size()); }
    // For counts and string numbers, which `finish` leaves alone; a body offset written this way
    // would not be moved.
    void word(uint32_t value) { m_body.push_back(value); }
    /// A word that holds a body offset.
    void offset(uint32_t at)
    {
        // Remembers where the word stands, not its value, so that `finish` can correct it in
        // place.
        m_offsets.push_back(m_body.size());
        m_body.push_back(at);
    }

    // Lays out header, string starts and body in that order. Call it once, after everything is
    // written: it adds `base` to the stored offsets in `m_body` itself, and later strings would
    // have no place. `parts` holds body offsets, which are moved here as well.
    KTextPack::Packed finish(const std::array<uint32_t, KTextPack::Parts> &parts)
    {
        KTextPack::Packed packed;
        for (const QString &text : m_strings)
            packed.text.append(units(text)).push_back(u'\0');
        // The extra word is the closing start written after the last string.
        const uint32_t base = KTextPack::kHeaderWords + uint32_t(m_strings.size()) + 1;
        std::vector<uint32_t> &words = packed.words;
        words.reserve(base + m_body.size());
        words.push_back(KTextPack::kMagic);
        words.push_back(KTextPack::kVersion);
        // The total number of words in the pack.
        words.push_back(base + uint32_t(m_body.size()));
        words.push_back(uint32_t(m_strings.size()));
        // The string starts come right behind the header, so the words pushed up to the end of the
        // parts loop must number exactly `kHeaderWords`.
        words.push_back(KTextPack::kHeaderWords);
        for (uint32_t part = KTextPack::Resolved; part < KTextPack::Parts; ++part)
            words.push_back(base + parts[part]);
        // Counted in UTF-16 units with each terminator included: "ab" and "c" start at 0 and 3.
        uint32_t start = 0;
        for (const QString &text : m_strings) {
            words.push_back(start);
            start += uint32_t(text.size()) + 1;
        }
        // The closing start, 5 in that example, lets the last string's length be found like the
        // others: next start − own start − 1.
        words.push_back(start);
        // With a base of 20, a stored offset of 7 becomes 27.
        for (const size_t at : m_offsets)
            m_body[at] += base;
        words.insert(words.end(), m_body.cbegin(), m_body.cend());
        return packed;
    }

private:
    // Text → its index in `m_strings`.
    QHash<QString, uint32_t> m_numbers;
    std::vector<QString> m_strings;
    std::vector<uint32_t> m_body;
    // Indices of the words in `m_body` that hold body offsets.
    std::vector<size_t> m_offsets;
};

/// A part of per-language tables (`texts`: language → its entries): the languages in code
/// order, then any others by name.
template <typename Texts>
uint32_t languageTables(Writer &writer, const QHash<QString, Texts> &texts, bool keepOrder = false)
{
    QStringList langs = texts.keys();
    std::sort(langs.begin(), langs.end(), [](const QString &a, const QString &b) {
        // Codes outside the list both give -1, compare equal here and are then ordered by name,
        // which keeps the order independent of the hash.
        const qsizetype first = KLang::codes().indexOf(a), second = KLang::codes().indexOf(b);
        if (first != second)
            return uint64_t(first) < uint64_t(second); // codes outside the seven last
        return a < b;
    });
    // All tables are written before the directory, whose words must follow each other without a
    // gap.
    std::vector<uint32_t> offsets;
    for (const QString &lang : std::as_const(langs))
        offsets.push_back(writer.table(texts.value(lang), keepOrder));
    // The directory is a count, then for each language its code's string number and its table's
    // offset.
    const uint32_t at = writer.here();
    writer.word(uint32_t(langs.size()));
    for (qsizetype i = 0; i < langs.size(); ++i) {
        writer.word(writer.string(langs.at(i)));
        writer.offset(offsets[size_t(i)]);
    }
    return at;
}

} // namespace

KTextPack::Packed KTextPack::pack(const QList<std::pair<QString, QByteArray>> &files)
{
    Merged merged;
    for (const auto &[name, json] : files)
        merged.merge(name, json);
    merged.flatten();

    Writer writer;
    std::array<uint32_t, Parts> parts{};
    // Each language's texts resolved once, the Portuguese first: the start reads those.
    std::vector<uint32_t> resolved;
    for (const QString &lang : KLang::codes()) {
        QList<std::pair<QString, QString>> entries;
        // An upper bound, as unresolved keys are left out below.
        entries.reserve(merged.allKeys.size());
        for (const QString &key : std::as_const(merged.allKeys)) {
            QString text = merged.lookup(lang, key);
            // A text equal to its key carries nothing: `S::t` shows a key it does not find as
            // itself.
            if (text != key)
                entries.append({key, std::move(text)});
        }
        resolved.push_back(writer.table(std::move(entries)));
    }
    // This list has neither count nor codes: the n-th offset belongs to the n-th entry of
    // `KLang::codes()`, so both sides must agree on that order.
    parts[Resolved] = writer.here();
    for (const uint32_t at : resolved)
        writer.offset(at);
    parts[Hand] = languageTables(writer, merged.hand);
    parts[Keys] = languageTables(writer, merged.keys);
    parts[Phrases] = languageTables(writer, merged.phrases);
    // Templates keep their file order, since sorting would change which of two equally long ones
    // is tried first.
    parts[Molds] = languageTables(writer, merged.molds, true);
    std::vector<uint32_t> problems;
    for (const QString &problem : std::as_const(merged.problems))
        problems.push_back(writer.string(problem));
    parts[Problems] = writer.here();
    writer.word(uint32_t(problems.size()));
    for (const uint32_t problem : problems)
        writer.word(problem);
    // Comes last because the string count, and with it `base`, is final only now.
    KTextPack::Packed packed = writer.finish(parts);
    packed.problems = merged.problems;
    return packed;
}
