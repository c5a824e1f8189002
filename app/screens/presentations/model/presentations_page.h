#pragma once

#include "core/json.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// Reading rules the presentations list and the player share. Widget-free.
namespace dxlist {

/// "#RRGGBB" (either case; a value's text as `kjson::str` writes it) as an opaque colour; any
/// other text gives none.
[[nodiscard]] std::optional<QColor> hexColour(const QString &text);
/// A deck name reduced to what may name a folder and an address: lower case, only a to z, 0 to 9
/// and "-" kept.
[[nodiscard]] QString safeSlug(const QString &slug);
/// A text value in `lang`: an object's entry for it, else "en", "pt", "jp" (null entries
/// skipped); a plain value's text; none, null or an object without those the empty text.
[[nodiscard]] QString localText(const kjson::Value *value, const QString &lang);

} // namespace dxlist

/// One deck of the list, as its card shows it: the safe slug, three colours of its `palette`
/// (each "#RRGGBB", else none: the card takes the default), title and subtitle in each of the
/// screen's languages (pt, jp, en) and the `preview_image` address as sent. Value type.
struct DxDeckSummary {
    QString slug;
    std::optional<QColor> accent;
    std::optional<QColor> accent2;
    std::optional<QColor> deep;
    QHash<QString, QString> titles;
    QHash<QString, QString> subtitles;
    QString previewImage;

    /// The title in `lang` (one of pt, jp, en); "" for another code.
    [[nodiscard]] QString title(const QString &lang) const { return titles.value(lang); }
    /// The subtitle in `lang` (one of pt, jp, en); "" for another code.
    [[nodiscard]] QString subtitle(const QString &lang) const { return subtitles.value(lang); }
};

/// The answer of the presentations list (the server's, or the stored copy): its `decks` and
/// whether it is the stored copy (`_offline`, true only for the JSON literal true). Nothing in
/// it fails the load: a `decks` that is no list reads as none, entries that are no maps and
/// decks whose slug keeps no safe character are skipped, a `palette` that is no map gives no
/// colours, texts of another kind read as their text. `previews` are the `preview_image` texts of
/// every deck entry that is a map, in order, those of skipped decks included (what the store
/// keeps for offline use). Value type.
struct PresentationsPage {
    QList<DxDeckSummary> decks;
    QStringList previews;
    bool offline = false;

    [[nodiscard]] static PresentationsPage fromJson(const kjson::Object &answer);
};
