#include "l10n/text_tables.h"

#include "core/lang.h"

#include <QDir>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QResource>

#include <boost/json.hpp>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(lcTexts, "brisel.texts")

const QString kDataDir = QStringLiteral(":/l10n/data");
// A memo that grows past this many phrases is emptied before the next entry.
constexpr qsizetype kMemoLimit = 4000;

QString toQString(boost::json::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

const QRegularExpression &slotMarker()
{
    static const QRegularExpression marker(QStringLiteral(R"(\{(\d+)\})"));
    return marker;
}

using LangMap = QHash<QString, QHash<QString, QString>>;

std::optional<QString> find(const LangMap &texts, const QString &lang, const QString &key)
{
    const auto inLang = texts.constFind(lang);
    if (inLang == texts.cend())
        return std::nullopt;
    const auto text = inLang->constFind(key);
    if (text == inLang->cend())
        return std::nullopt;
    return *text;
}

} // namespace

KTextTables::KTextTables() = default;
KTextTables::~KTextTables() = default;

const KTextTables &KTextTables::shared()
{
    // Built once and never released: texts may still be asked for while statics are torn down.
    static const KTextTables *const tables = [] {
        QList<std::pair<QString, QByteArray>> files;
        const QDir dir(kDataDir);
        const QStringList names =
            dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
        files.reserve(names.size());
        for (const QString &name : names) {
            // Straight from the compiled-in resource: one copy fewer than through a QFile.
            const QResource resource(dir.filePath(name));
            if (!resource.isValid()) {
                qCWarning(lcTexts).noquote() << "[texts] arquivo de textos ilegível:" << name;
                continue;
            }
            files.append({name, resource.uncompressedData()});
        }
        if (files.isEmpty())
            qCWarning(lcTexts).noquote() << "[texts] nenhum arquivo de textos em" << kDataDir;
        return fromData(files).release();
    }();
    return *tables;
}

std::unique_ptr<KTextTables>
KTextTables::fromData(const QList<std::pair<QString, QByteArray>> &files)
{
    auto tables = std::make_unique<KTextTables>();
    for (const auto &[name, json] : files)
        tables->merge(name, json);
    tables->resolveAll();
    for (const QString &problem : std::as_const(tables->m_problems))
        qCWarning(lcTexts).noquote() << "[texts]" << problem;
    return tables;
}

void KTextTables::merge(const QString &name, const QByteArray &json)
{
    const auto problem = [&](const QString &what) {
        m_problems.append(name + QStringLiteral(": ") + what);
    };
    boost::system::error_code ec;
    // The parsed file lives only through this call: its values come from one arena, freed at once.
    boost::json::monotonic_resource scratch;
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
            if (!entry.value().is_string()) {
                problem(where + QStringLiteral(" / ") + key + QStringLiteral(": não é texto"));
                continue;
            }
            // One lookup: the slot is new exactly when the table grew.
            const qsizetype before = into.size();
            QString &slot = into[key];
            if (into.size() == before) {
                problem(where + QStringLiteral(" / ") + key + QStringLiteral(": repetido"));
                continue;
            }
            slot = toQString(entry.value().get_string());
        }
    };
    // A section of extra-language maps: code → (text → text).
    const auto extraSection = [&](std::string_view section, const auto &add) {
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
            if (!KLang::isExtra(lang)) {
                problem(where + QStringLiteral(": língua inesperada ") + lang);
                continue;
            }
            add(lang, entry.value(), where + QStringLiteral(" / ") + lang);
        }
    };

    const auto *tables = root.get_object().if_contains("tables");
    if (tables && !tables->is_array())
        problem(QStringLiteral("tables não é uma lista"));
    if (tables && tables->is_array()) {
        for (const auto &table : tables->get_array()) {
            const auto *number =
                table.is_object() ? table.get_object().if_contains("table") : nullptr;
            if (!number || !number->is_int64() || number->get_int64() < 1 ||
                number->get_int64() > 1'000'000) {
                problem(QStringLiteral("tabela sem número válido"));
                continue;
            }
            const int index = int(number->get_int64());
            LangMap &target = m_tables[index];
            QString fallback;
            if (const auto *declared = table.get_object().if_contains("fallback")) {
                fallback = declared->is_string() ? toQString(declared->get_string()) : QString();
                if (!KLang::isKnown(fallback)) {
                    problem(QStringLiteral("tabela %1: fallback inválido").arg(index));
                    fallback.clear();
                }
            }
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
                if (!fallback.isEmpty() && entry.value().is_object()) {
                    for (const auto &text : entry.value().get_object()) {
                        const QString key = toQString(text.key());
                        if (!m_fallbacks.contains(key))
                            m_fallbacks.insert(key, fallback);
                    }
                }
            }
        }
    }
    extraSection("keys", [&](const QString &lang, const boost::json::value &texts,
                             const QString &where) { addTexts(m_keys[lang], texts, where); });
    extraSection("phrases", [&](const QString &lang, const boost::json::value &texts,
                                const QString &where) { addTexts(m_phrases[lang], texts, where); });
    extraSection("molds", [&](const QString &lang, const boost::json::value &texts,
                              const QString &where) {
        // Read into a map first for the same checks as every other section, then kept in the
        // file's order: equally long templates are tried in that order.
        QHash<QString, QString> read;
        addTexts(read, texts, where);
        if (!texts.is_object())
            return;
        auto &molds = m_molds[lang];
        for (const auto &entry : texts.get_object()) {
            const QString english = toQString(entry.key());
            const bool known = std::any_of(molds.cbegin(), molds.cend(),
                                           [&](const auto &mold) { return mold.first == english; });
            if (known)
                problem(where + QStringLiteral(" / ") + english + QStringLiteral(": repetido"));
            else if (read.contains(english))
                molds.append({english, read.value(english)});
        }
    });
}

void KTextTables::resolveAll()
{
    // Flatten the numbered tables once: per language, the first table holding a key wins.
    QSet<QString> keys;
    for (const auto &[index, table] : m_tables) {
        for (auto lang = table.cbegin(); lang != table.cend(); ++lang) {
            QHash<QString, QString> &hand = m_hand[lang.key()];
            hand.reserve(hand.size() + lang->size());
            for (auto it = lang->cbegin(); it != lang->cend(); ++it) {
                // One lookup: a key an earlier table gave keeps that text.
                const qsizetype before = hand.size();
                QString &slot = hand[it.key()];
                if (hand.size() != before) {
                    slot = it.value();
                    keys.insert(it.key());
                }
            }
        }
    }
    m_tables.clear();
    for (const auto &texts : std::as_const(m_keys))
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            keys.insert(it.key());
    m_allKeys = QStringList(keys.cbegin(), keys.cend());
}

const QHash<QString, QString> &KTextTables::resolvedIn(int code) const
{
    // A language is resolved the first time it is asked for; most runs speak one or two.
    std::atomic<const QHash<QString, QString> *> &slot =
        m_resolvedBy[size_t(code) < kCodes ? size_t(code) : 0];
    if (const QHash<QString, QString> *done = slot.load(std::memory_order_acquire))
        return *done;
    QMutexLocker lock(&m_resolveMutex);
    if (const QHash<QString, QString> *done = slot.load(std::memory_order_relaxed))
        return *done;
    const QString lang = KLang::codes().at(code);
    auto *resolved = new QHash<QString, QString>;
    resolved->reserve(m_allKeys.size());
    for (const QString &key : m_allKeys) {
        QString text = lookup(lang, key);
        if (text != key)
            resolved->insert(key, text);
    }
    m_resolved.emplace_back(resolved);
    slot.store(resolved, std::memory_order_release);
    return *resolved;
}

QString KTextTables::lookup(const QString &lang, const QString &key) const
{
    if (auto own = handText(lang, key))
        return *own;
    if (KLang::isExtra(lang)) {
        if (auto extra = extraKey(lang, key))
            return *extra;
        if (auto english = handText(QStringLiteral("en"), key))
            return *english;
    }
    if (auto portuguese = handText(QStringLiteral("pt"), key))
        return *portuguese;
    if (const auto fallback = m_fallbacks.constFind(key); fallback != m_fallbacks.cend()) {
        if (auto declared = handText(*fallback, key))
            return *declared;
    }
    return key;
}

QString KTextTables::text(const QString &lang, const QString &key) const
{
    const QHash<QString, QString> &texts = resolved(lang);
    const auto it = texts.constFind(key);
    return it == texts.cend() ? key : *it;
}

const QHash<QString, QString> &KTextTables::resolved(const QString &lang) const
{
    const qsizetype code = KLang::codes().indexOf(lang);
    return resolvedIn(int(code < 0 ? KLang::codes().indexOf(QStringLiteral("pt")) : code));
}

std::optional<QString> KTextTables::handText(const QString &lang, const QString &key) const
{
    return find(m_hand, lang, key);
}

std::optional<QString> KTextTables::extraKey(const QString &lang, const QString &key) const
{
    return find(m_keys, lang, key);
}

QString KTextTables::extraText(const QString &lang, const QString &english) const
{
    if (!KLang::isExtra(lang))
        return english;
    if (const auto phrases = m_phrases.constFind(lang); phrases != m_phrases.cend()) {
        if (const auto phrase = phrases->constFind(english); phrase != phrases->cend())
            return *phrase;
    }

    QMutexLocker lock(&m_cacheMutex);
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
    for (const auto &[english, translated] : m_molds.value(lang)) {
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
            pattern += QRegularExpression::escape(english.mid(from, slot.capturedStart() - from));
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
    std::stable_sort(molds.begin(), molds.end(), [](const Mold &a, const Mold &b) {
        return a.pattern.pattern().size() > b.pattern.pattern().size();
    });
    return molds;
}
