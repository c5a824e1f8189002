#pragma once

#include "core/json.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

/// Reading rules of reply-card maps that `kjson::` has no reader for. None of them fails on a
/// value of another kind.
namespace rcard {
/// A list's trimmed, non-empty texts (null entries skipped, numbers in their text form), or a
/// single text as a one-element list.
[[nodiscard]] QStringList texts(const kjson::Value *value);
/// A colour written as 6 (red, green, blue) or 8 (alpha first) hexadecimal digits, with or
/// without "#"; `fallback` for any other text.
[[nodiscard]] QColor hexColor(const QString &text, const QColor &fallback);
} // namespace rcard

/// One language version of a reply card. Texts read `trimmed` ("" for none); `changes`,
/// `howto` and `pending` read as `rcard::texts` (a list or a single text); `labels`, the
/// version's own section headings, keeps the trimmed non-empty texts of a map (another kind
/// reads as none); `autoTranslated` is true only for the JSON literal true.
struct ReportCardTab {
    QString lang;
    QString label;
    QString title;
    QString stateLabel;
    QString summary;
    QString undo;
    QStringList changes;
    QStringList howto;
    QStringList pending;
    QHash<QString, QString> labels;
    bool autoTranslated = false;

    [[nodiscard]] static ReportCardTab fromJson(const kjson::Object &tab);
};

/// One picture or video of a reply card's gallery. Texts read `trimmed`; `attachmentId` is the
/// whole number of `attachment_id` (`integer`), none when it has none that reads; `captions`
/// is there only when the member is a map (then it alone names the captions, by language,
/// trimmed), else `caption` is the default version's caption.
struct ReportCardMedia {
    QString url;
    QString name;
    QString caption;
    std::optional<QHash<QString, QString>> captions;
    std::optional<qint64> attachmentId;
    bool video = false;

    /// The caption shown in version `lang` of a card whose default version is `defaultLang`.
    [[nodiscard]] QString captionIn(const QString &lang, const QString &defaultLang) const;

    [[nodiscard]] static ReportCardMedia fromJson(const kjson::Object &item);
};

/// A structured reply inside a report message (the message's `card`): its state word, colour
/// text and label, the default version's language, the technical note, the language versions
/// (`tabs`, entries that are no maps skipped) and the gallery (`media`, likewise). A card is
/// read from data that is already shown, so nothing in it fails: texts read `trimmed` ("" for
/// none) and a list of another kind reads as none. Value type.
struct ReportCard {
    QString defaultLang;
    QString state;
    QString stateLabel;
    QString stateColor;
    QString technical;
    QList<ReportCardTab> tabs;
    QList<ReportCardMedia> media;

    /// The version for `lang`, or nullptr when no tab has that code.
    [[nodiscard]] const ReportCardTab *tab(const QString &lang) const;
    /// The attachment numbers (at least 1) that the gallery duplicates.
    [[nodiscard]] QSet<qint64> mediaIds() const;

    [[nodiscard]] static ReportCard fromJson(const kjson::Object &card);
};

/// The card of a message when its `card` is a map with at least one tab map; else none.
[[nodiscard]] std::optional<ReportCard> reportCardOf(const kjson::Object &message);
/// The message's attachments (its `attachments` maps) that its card's gallery does not already
/// show, in their order; every attachment map when it has no card.
[[nodiscard]] QList<kjson::Object> reportCardOtherAttachments(const kjson::Object &message);
