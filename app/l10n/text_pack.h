#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// The interface texts' data files merged once and written in a packed form that
/// `KTextTables` reads in place, without parsing and without copying a text: the build packs
/// the data files of app/l10n/data into the library (brisel-text-pack), and
/// `KTextTables::fromData` packs the data it is given.
///
/// The merge follows the rules `KTextTables` documents; a problem found in a file is written
/// into the packed form too, so it is still reported where the tables are loaded. Each of the
/// seven languages' resolved texts is worked out here, once.
///
/// The packed form is two arrays: `words`, 32-bit numbers (offsets count words from its start),
/// and `text`, every distinct string once in UTF-16, each followed by a 0, in the order the
/// tables first name them (the resolved Portuguese texts first). A string is named by its
/// number. The words:
///   header    `kMagic`, `kVersion`, the word count, the string count S, then one offset per
///             `Part` (the parts follow in that order);
///   starts    S + 1 words: where string i starts in the text; it ends one unit (its 0) before
///             string i + 1 starts;
///   a table   its entry count n, then n pairs (key, text) of string numbers, sorted by key in
///             UTF-16 units, each key once (templates keep their file order instead);
///   resolved  one table offset per language, in `KLang::codes()` order: every key whose
///             resolved text is not the key itself;
///   hand, keys, phrases, molds
///             the number of languages m, then m pairs (language string, table offset): the
///             first hand table's texts, the per-key texts, the phrase dictionary and the
///             templates of each language that has any;
///   problems  their count n, then n string numbers.
class KTextPack final {
public:
    KTextPack() = delete;

    static constexpr uint32_t kMagic = 0x5854424b; // "KBTX" read as little-endian bytes
    static constexpr uint32_t kVersion = 1;
    enum Part : uint32_t { Starts, Resolved, Hand, Keys, Phrases, Molds, Problems, Parts };
    static constexpr uint32_t kFirstPart = 4; // the header word of the first part's offset
    static constexpr uint32_t kHeaderWords = kFirstPart + Parts;

    struct Packed {
        std::vector<uint32_t> words;
        std::u16string text;
        QStringList problems; // as the words keep them
    };
    /// The packed form of the data files (file name → JSON text, merged in list order).
    [[nodiscard]] static Packed pack(const QList<std::pair<QString, QByteArray>> &files);

    /// The order of a table's keys.
    [[nodiscard]] static bool keyBefore(std::u16string_view a, std::u16string_view b)
    {
        return a < b;
    }
};

/// The program's own packed texts, written into the library by the build.
extern const uint32_t kPackedTextWords[];
extern const std::size_t kPackedTextWordCount;
extern const char16_t kPackedText[];
extern const std::size_t kPackedTextSize;
