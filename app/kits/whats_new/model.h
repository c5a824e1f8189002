#pragma once

#include "core/json.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The release notes of the what's-new kit: the packaged notes file and the notes server's
// answer share one format ("velmar-whats-new/1"). Everything here is a plain value built by
// parsing; nothing reads files or the network.

/// The kind of a note. The order is the sort order of a release's notes.
enum class WhatsNewType { Added = 0, Improved = 1, Fixed = 2 };

/// "new", "added", "novo" → Added; "fixed", "fix", "corrigido" → Fixed; anything else Improved.
[[nodiscard]] WhatsNewType whatsNewTypeFromText(const QString &text);
/// The form written back to JSON: "new", "improved" or "fixed".
[[nodiscard]] QString whatsNewTypeJson(WhatsNewType type);
/// "WhatsNewType.added" and so on.
[[nodiscard]] QString whatsNewTypeName(WhatsNewType type);

/// Lower case, "_" read as "-", the part before the first "-", trimmed; "jp" → "ja",
/// "fil" → "tl".
[[nodiscard]] QString normalizeLang(const QString &code);

/// Orders dotted version numbers, ignoring a "+build" suffix: −1, 0 or 1. Non-digits inside a
/// piece are dropped ("3-beta" → 3), missing pieces count as 0 (1.2 equals 1.2.0).
[[nodiscard]] int compareVersions(const QString &a, const QString &b);
/// The part of a version before its first "+".
[[nodiscard]] QString versionCore(const QString &version);

/// One text in several languages, in the order the source gave them (the first entry is the
/// last fallback). Value type.
class WhatsNewText final {
public:
    using Entries = QList<std::pair<QString, QString>>;

    WhatsNewText() = default;
    explicit WhatsNewText(Entries entries) : m_entries(std::move(entries)) {}

    /// A plain string is held unchanged as Japanese; an object maps language codes to trimmed,
    /// non-empty texts; anything else is empty.
    [[nodiscard]] static WhatsNewText fromJson(const kjson::Value *value);
    [[nodiscard]] boost::json::value toJson() const;

    [[nodiscard]] bool isEmpty() const { return m_entries.isEmpty(); }
    [[nodiscard]] const Entries &entries() const { return m_entries; }
    [[nodiscard]] QStringList languages() const;
    /// The text for the language; else Japanese; else the first one; else "".
    [[nodiscard]] QString resolve(const QString &lang) const;

    bool operator==(const WhatsNewText &) const = default;

private:
    [[nodiscard]] std::optional<QString> get(const QString &lang) const;

    Entries m_entries;
};

/// One note of a release.
struct WhatsNewItem {
    WhatsNewType type = WhatsNewType::Improved;
    WhatsNewText text;
    std::optional<WhatsNewText> title;
    std::optional<QString> image;              ///< default picture reference
    QList<std::pair<QString, QString>> images; ///< language → picture reference

    /// None when the note has no text in any language.
    [[nodiscard]] static std::optional<WhatsNewItem> fromJson(const kjson::Object &object);
    [[nodiscard]] boost::json::value toJson() const;
    /// The picture for the language, else the default picture.
    [[nodiscard]] std::optional<QString> imageFor(const QString &lang) const;

    bool operator==(const WhatsNewItem &) const = default;
};

/// One released version with its notes (ordered added, improved, fixed).
struct WhatsNewRelease {
    QString version;
    std::optional<QString> date;
    QList<WhatsNewItem> items;
    bool important = false;

    /// None when the version is empty.
    [[nodiscard]] static std::optional<WhatsNewRelease> fromJson(const kjson::Object &object);
    [[nodiscard]] boost::json::value toJson() const;

    bool operator==(const WhatsNewRelease &) const = default;
};

/// The notes of one source or of merged sources, releases newest first.
struct WhatsNewData {
    QString app;
    QList<WhatsNewRelease> releases;

    /// Never fails: anything unreadable gives the empty data.
    [[nodiscard]] static WhatsNewData parse(const QByteArray &text);
    [[nodiscard]] static WhatsNewData fromJson(const kjson::Value &value);
    [[nodiscard]] boost::json::value toJson() const;

    /// `other` overrides this data version by version; a release without notes never hides
    /// one of this data, and an important flag of this data sticks.
    [[nodiscard]] WhatsNewData mergedWith(const WhatsNewData &other) const;

    bool operator==(const WhatsNewData &) const = default;
};
