/*
 * Answers text lookups from a packed word array and its UTF-16 text. `load` checks the frame and
 * keeps raw pointers, and lookups then go from a part's offset to a table, to string numbers and
 * through `view` to characters. Keys are answered from one map per language, built on first use
 * under one mutex; English phrases try the dictionary, then a memo and templates under another.
 * Without a sound packed form the tables stay empty, and a key or phrase comes back as given.
 */
#include "l10n/text_tables.h"

#include "core/lang.h"
#include "l10n/text_pack.h"

#include <QLoggingCategory>
#include <QMutexLocker>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(lcTexts, "brisel.texts")

// A memo that grows past this many phrases is emptied before the next entry.
constexpr qsizetype kMemoLimit = 4000;

// Matches slots such as "{12}", whose one group captures "12"; "{a}" is no slot. Both sides of a
// template are read with it, so they agree on what a slot is.
const QRegularExpression &slotMarker()
{
    static const QRegularExpression marker(QStringLiteral(R"(\{(\d+)\})"));
    return marker;
}

} // namespace

KTextTables::KTextTables() = default;
KTextTables::~KTextTables() = default;

const KTextTables &KTextTables::shared()
{
    // Built once and never released: texts may still be asked for while statics are torn down.
    // The library's packed texts live as long as the program, so every text points into them.
    static const KTextTables *const tables = [] {
        auto *tables = new KTextTables;
        tables->load(kPackedTextWords, kPackedTextWordCount, kPackedText, kPackedTextSize, true);
        tables->report();
        return tables;
    }();
    return *tables;
}

std::unique_ptr<KTextTables>
KTextTables::fromData(const QList<std::pair<QString, QByteArray>> &files)
{
    auto tables = std::make_unique<KTextTables>();
    KTextPack::Packed packed = KTextPack::pack(files);
    // The arrays move into the object before `load` takes their addresses: pointers into `packed`
    // would dangle once this function returns. They stay good because the tables can be neither
    // copied nor moved.
    tables->m_ownWords = std::move(packed.words);
    tables->m_ownText = std::move(packed.text);
    // These tables may go before the texts they hand out: those are copies.
    tables->load(tables->m_ownWords.data(), tables->m_ownWords.size(), tables->m_ownText.data(),
                 tables->m_ownText.size(), false);
    tables->report();
    return tables;
}

void KTextTables::load(const uint32_t *words, size_t wordCount, const char16_t *text,
                       size_t textSize, bool lasting)
{
    // Made by the build beside this code, so only its frame is checked: the right form, every
    // part inside the words, the string starts and the resolved tables whole, and the strings
    // inside the text.
    const auto partAt = [&](uint32_t part) { return words[KTextPack::kFirstPart + part]; };
    // The tests stop at the first failure, so the header's size is known before its words are
    // read, and the offsets before they are followed. With 3 strings and the starts at offset 11,
    // words 11 to 14 must exist, and word 14 must not exceed the text size.
    const bool sound = wordCount >= KTextPack::kHeaderWords && words[0] == KTextPack::kMagic &&
                       words[1] == KTextPack::kVersion && words[2] == wordCount &&
                       std::all_of(words + KTextPack::kFirstPart, words + KTextPack::kHeaderWords,
                                   [&](uint32_t at) { return at < wordCount; }) &&
                       partAt(KTextPack::Starts) + size_t(words[3]) + 1 <= wordCount &&
                       words[partAt(KTextPack::Starts) + words[3]] <= textSize &&
                       partAt(KTextPack::Resolved) + kCodes <= wordCount;
    if (!sound) {
        m_problems.append(QStringLiteral("textos empacotados ilegíveis"));
        return;
    }
    m_words = words;
    m_wordCount = wordCount;
    m_text = text;
    m_textSize = textSize;
    m_stringCount = words[3];
    m_lasting = lasting;
    // The problems: a count, then that many string numbers.
    const uint32_t at = partAt(KTextPack::Problems);
    // `view` needs the members set above, so the problems are read last.
    for (uint32_t i = 0; i < words[at] && at + 1 + size_t(i) < wordCount; ++i)
        m_problems.append(view(words[at + 1 + i]).toString());
}

void KTextTables::report() const
{
    for (const QString &problem : std::as_const(m_problems))
        qCWarning(lcTexts).noquote() << "[texts]" << problem;
}

uint32_t KTextTables::partAt(uint32_t part) const
{
    return m_words ? m_words[KTextPack::kFirstPart + part] : 0;
}

QStringView KTextTables::view(uint32_t string) const
{
    if (string >= m_stringCount)
        return {};
    const uint32_t *starts = m_words + partAt(KTextPack::Starts);
    const uint32_t start = starts[string], end = starts[string + 1];
    // `load` checked only the last start, so each pair is checked here. The final unit is the
    // string's 0 and is left out: starts 10 and 15 give the four units from 10.
    if (end <= start || end > m_textSize)
        return {};
    return QStringView(m_text + start, qsizetype(end - start - 1));
}

QString KTextTables::string(uint32_t string) const
{
    const QStringView text = view(string);
    return m_lasting ? QString::fromRawData(text.data(), text.size()) : text.toString();
}

KTextTables::Table KTextTables::tableAt(uint32_t offset) const
{
    if (!m_words || offset >= m_wordCount)
        return {};
    const uint32_t count = m_words[offset];
    // Dividing the space left avoids `2 * count`, which could overflow 32 bits. With 10 words and
    // offset 5, four words are left, so a count of 2 passes and 3 gives an empty table.
    if ((m_wordCount - offset - 1) / 2 < count)
        return {};
    return {m_words + offset + 1, count};
}

// In these parts the second word of a pair is a table offset, not a string number. A language
// without an entry gives an empty table, in which `find` finds nothing.
KTextTables::Table KTextTables::tableIn(uint32_t part, QStringView lang) const
{
    const Table langs = tableAt(partAt(part));
    for (uint32_t i = 0; i < langs.count; ++i) {
        if (view(langs.entries[2 * i]) == lang)
            return tableAt(langs.entries[2 * i + 1]);
    }
    return {};
}

// A lower-bound search, which needs keys sorted by `keyBefore`; the templates keep their file
// order, so they cannot be searched this way. With five entries and the key at index 3, `first`
// and `count` go from 0, 5 to 3, 2, then 3, 1 and 3, 0.
std::optional<QString> KTextTables::find(Table table, QStringView key) const
{
    const std::u16string_view wanted(key.utf16(), size_t(key.size()));
    const auto keyOf = [&](uint32_t i) {
        const QStringView text = view(table.entries[2 * i]);
        return std::u16string_view(text.utf16(), size_t(text.size()));
    };
    uint32_t first = 0, count = table.count;
    while (count > 0) {
        const uint32_t half = count / 2;
        if (KTextPack::keyBefore(keyOf(first + half), wanted)) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    if (first == table.count || keyOf(first) != wanted)
        return std::nullopt;
    return string(table.entries[2 * first + 1]);
}

const QHash<QString, QString> &KTextTables::resolvedIn(int code) const
{
    // A language is made into a map the first time it is asked for; most runs speak one or two.
    std::atomic<const QHash<QString, QString> *> &slot =
        m_resolvedBy[size_t(code) < kCodes ? size_t(code) : 0];
    if (const QHash<QString, QString> *done = slot.load(std::memory_order_acquire))
        return *done;
    QMutexLocker lock(&m_resolveMutex);
    // Another thread may have built the map while this one waited. Relaxed is enough here because
    // the mutex already orders the two; the look without the lock needs acquire, paired with the
    // release below, to see a finished map.
    if (const QHash<QString, QString> *done = slot.load(std::memory_order_relaxed))
        return *done;
    const Table table = tableAt(m_words ? m_words[partAt(KTextPack::Resolved) + code] : 0);
    auto *resolved = new QHash<QString, QString>;
    resolved->reserve(table.count);
    for (uint32_t i = 0; i < table.count; ++i)
        resolved->insert(string(table.entries[2 * i]), string(table.entries[2 * i + 1]));
    // `m_resolved` owns the map until the tables go. Growing the vector moves only the pointers,
    // so references handed out earlier stay valid.
    m_resolved.emplace_back(resolved);
    slot.store(resolved, std::memory_order_release);
    return *resolved;
}

QString KTextTables::text(const QString &lang, const QString &key) const
{
    const QHash<QString, QString> &texts = resolved(lang);
    const auto it = texts.constFind(key);
    // Keys whose resolved text is the key itself are not packed, so a miss is also their normal
    // answer.
    return it == texts.cend() ? key : *it;
}

const QHash<QString, QString> &KTextTables::resolved(const QString &lang) const
{
    const qsizetype code = KLang::codes().indexOf(lang);
    return resolvedIn(int(code < 0 ? KLang::codes().indexOf(QStringLiteral("pt")) : code));
}

std::optional<QString> KTextTables::handText(const QString &lang, const QString &key) const
{
    return find(tableIn(KTextPack::Hand, lang), key);
}

std::optional<QString> KTextTables::extraKey(const QString &lang, const QString &key) const
{
    return find(tableIn(KTextPack::Keys, lang), key);
}

QString KTextTables::extraText(const QString &lang, const QString &english) const
{
    if (!KLang::isExtra(lang))
        return english;
    if (std::optional<QString> phrase = find(tableIn(KTextPack::Phrases, lang), english))
        return *std::move(phrase);

    QMutexLocker lock(&m_cacheMutex);
    // This reference into the hash holds because the mutex is kept to the end of the method, so no
    // other language can be inserted meanwhile.
    ExtraCache &cache = m_extraCaches[lang];
    if (const auto memo = cache.memo.constFind(english); memo != cache.memo.cend())
        return *memo;
    if (!cache.compiled) {
        cache.molds = compileMolds(lang);
        cache.compiled = true;
    }
    QString result = english;
    for (const Mold &mold : std::as_const(cache.molds)) {
        const QRegularExpressionMatch match = mold.pattern.match(english);
        if (!match.hasMatch())
            continue;
        // One pass over the translated template, so a slot's text is never filled again.
        result.clear();
        qsizetype from = 0;
        auto markers = slotMarker().globalMatch(mold.translated);
        while (markers.hasNext()) {
            const QRegularExpressionMatch slot = markers.next();
            bool ok = false;
            const int number = slot.captured(1).toInt(&ok);
            // With "{0} of {1}" translated as "{1} / {0}", "3 of 10" becomes "10 / 3": the slot
            // numbers are [0, 1], so marker 1 is found at index 1 and takes capture 2, capture 0
            // being the whole match. A number the English side lacks keeps its marker as written.
            const qsizetype group = ok ? mold.slotNumbers.indexOf(number) : -1;
            result += QStringView(mold.translated).mid(from, slot.capturedStart() - from);
            result += group < 0 ? slot.captured() : match.captured(int(group) + 1);
            from = slot.capturedEnd();
        }
        result += QStringView(mold.translated).mid(from);
        break;
    }
    if (cache.memo.size() > kMemoLimit)
        cache.memo.clear();
    cache.memo.insert(english, result);
    return result;
}

QList<KTextTables::Mold> KTextTables::compileMolds(const QString &lang) const
{
    QList<Mold> molds;
    const Table templates = tableIn(KTextPack::Molds, lang);
    for (uint32_t i = 0; i < templates.count; ++i) {
        const QString english = string(templates.entries[2 * i]);
        const QString translated = string(templates.entries[2 * i + 1]);
        Mold mold;
        QString pattern;
        qsizetype from = 0;
        auto markers = slotMarker().globalMatch(english);
        while (markers.hasNext()) {
            const QRegularExpressionMatch slot = markers.next();
            bool ok = false;
            const int number = slot.captured(1).toInt(&ok);
            if (!ok)
                continue; // too long to be a slot number: stays literal text
            // Escaping makes punctuation match literally. A skipped marker does not move `from`,
            // so its characters join the next literal piece.
            pattern += QRegularExpression::escape(english.mid(from, slot.capturedStart() - from));
            // Each group takes as little as it can: "{0} - {1}" splits "a - b - c" into "a" and "b
            // - c".
            pattern += QStringLiteral("(.*?)");
            mold.slotNumbers.append(number);
            from = slot.capturedEnd();
        }
        pattern += QRegularExpression::escape(english.mid(from));
        mold.pattern = QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                                          QRegularExpression::DotMatchesEverythingOption);
        mold.translated = translated;
        molds.append(std::move(mold));
    }
    // "Ana was sent" fits both "{0} sent" and "{0} was sent", and the first match wins, so the
    // longer pattern must come first. Escapes and groups count in the length; equal lengths keep
    // their file order.
    std::stable_sort(molds.begin(), molds.end(), [](const Mold &a, const Mold &b) {
        return a.pattern.pattern().size() > b.pattern.pattern().size();
    });
    return molds;
}
