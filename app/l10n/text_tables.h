#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// The interface texts of every language, merged from the shared catalogue (app/l10n/data: the
/// `common_*` texts and the extra languages' phrases) and every folder's own table
/// (<folder>/texts.json, a kit's l10n_texts.json), so an area adds its keys in its own folder
/// without touching another area's file. A file holds:
///   "tables":  numbered hand tables, each a map of language code to (key to text), and
///              optionally "fallback": the language an area's keys show in when neither the
///              language asked nor Portuguese has them (before the key itself shows);
///   "keys":    per-key texts of the extra languages (code to (key to text));
///   "phrases": the phrase dictionary of the extra languages (code to (English to text));
///   "molds":   phrase templates with "{0}", "{1}" … slots (code to (English to template)).
/// Files merge in file-name order. Hand tables are read in table-number order (tables of the
/// same number from several files merge into one), and for a key the first table that has it
/// in the language asked wins. Elsewhere the first file that gives an entry wins.
///
/// The build merges the program's data files once and compiles them into the library in a
/// packed form (`KTextPack`, where the problems found are kept too); `fromData` merges and packs
/// the data it is given. The packed form is read in place: `shared()` parses nothing.
///
/// `shared()` loads once, on first use, and is never released. After loading the tables are
/// read-only and may be read from any thread; a language's resolved texts are made into a map
/// the first time it is asked for, and those and `extraText`'s caches are guarded inside.
class KTextTables final {
public:
    KTextTables();
    ~KTextTables();
    KTextTables(const KTextTables &) = delete;
    KTextTables &operator=(const KTextTables &) = delete;

    /// The program's texts from the compiled-in data files.
    [[nodiscard]] static const KTextTables &shared();
    /// Tables merged from the given data (file name → JSON text, merged in list order).
    /// Problems in a file are logged and kept in `problems()`; the rest of the data is used.
    [[nodiscard]] static std::unique_ptr<KTextTables>
    fromData(const QList<std::pair<QString, QByteArray>> &files);

    /// The text of a key in a language with the fallbacks: the own language; for the extra
    /// languages then the per-key text, English and Portuguese; for any other code Portuguese;
    /// then the fallback language its table declares; a key found nowhere gives the key itself.
    [[nodiscard]] QString text(const QString &lang, const QString &key) const;
    /// All keys resolved for one language (codes outside the seven resolve as Portuguese).
    [[nodiscard]] const QHash<QString, QString> &resolved(const QString &lang) const;
    /// The first hand table's text of a key in a language, without fallback.
    [[nodiscard]] std::optional<QString> handText(const QString &lang, const QString &key) const;
    /// The per-key text of an extra language, or nothing.
    [[nodiscard]] std::optional<QString> extraKey(const QString &lang, const QString &key) const;
    /// An English phrase in an extra language: the dictionary's phrase, else the first
    /// template (longest first) that matches the whole phrase, else the English phrase itself.
    [[nodiscard]] QString extraText(const QString &lang, const QString &english) const;
    /// What was wrong in the data files (empty when all were sound).
    [[nodiscard]] const QStringList &problems() const { return m_problems; }

private:
    struct Mold {
        QRegularExpression pattern;
        QList<int> slotNumbers; // slot numbers in the order of the pattern's groups
        QString translated;
    };
    struct ExtraCache {
        bool compiled = false;
        QList<Mold> molds;
        QHash<QString, QString> memo;
    };
    /// A packed table: `count` pairs (key, text) of string numbers.
    struct Table {
        const uint32_t *entries = nullptr;
        uint32_t count = 0;
    };

    void load(const uint32_t *words, size_t wordCount, const char16_t *text, size_t textSize,
              bool lasting);
    void report() const;
    [[nodiscard]] uint32_t partAt(uint32_t part) const;
    [[nodiscard]] QStringView view(uint32_t string) const;
    [[nodiscard]] QString string(uint32_t string) const;
    [[nodiscard]] Table tableAt(uint32_t offset) const;
    [[nodiscard]] Table tableIn(uint32_t part, QStringView lang) const;
    [[nodiscard]] std::optional<QString> find(Table table, QStringView key) const;
    [[nodiscard]] const QHash<QString, QString> &resolvedIn(int code) const;
    [[nodiscard]] QList<Mold> compileMolds(const QString &lang) const;

    // The packed form (see `KTextPack`), read in place: the library's own for `shared()`,
    // the two arrays below for `fromData`.
    const uint32_t *m_words = nullptr;
    size_t m_wordCount = 0;
    const char16_t *m_text = nullptr;
    size_t m_textSize = 0;
    uint32_t m_stringCount = 0;
    // The packed form outlives every text handed out, so texts point into it.
    bool m_lasting = false;
    std::vector<uint32_t> m_ownWords;
    std::u16string m_ownText;
    // One slot per language code (in `KLang::codes()` order), filled on first use.
    static constexpr size_t kCodes = 7;
    mutable std::array<std::atomic<const QHash<QString, QString> *>, kCodes> m_resolvedBy{};
    mutable std::vector<std::unique_ptr<const QHash<QString, QString>>> m_resolved;
    mutable QMutex m_resolveMutex;
    QStringList m_problems;

    mutable QMutex m_cacheMutex;
    mutable QHash<QString, ExtraCache> m_extraCaches;
};
