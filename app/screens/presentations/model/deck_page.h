#pragma once

#include "core/json.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

// A deck as the player shows it, read once where the deck arrives. Widget-free.

/// A deck the player refuses: the schema is not 1 or 2, or it has no slide objects. The text
/// is for the log; the user sees the player's own error text.
class DxDeckFormatError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A text a deck gives once or per language (a map of language codes), kept in every language
/// it came in; the language is chosen when it is shown. Value type.
class DxLocal {
public:
    [[nodiscard]] static DxLocal fromJson(const kjson::Value *value);

    /// As a slide shows it: a map gives its entry for `lang`, else "en", else "pt" (never "jp"
    /// unless asked for; an entry that is null reads empty), as text; none or null the empty
    /// text; anything else its text (a list or map as its JSON).
    [[nodiscard]] QString in(const QString &lang) const;
    /// As the presentations list and the player's counter show it: a map gives its first entry
    /// of `lang`, "en", "pt", "jp" that is not null (a list or map entry reads empty); none,
    /// null or a map without those the empty text; a plain value its text.
    [[nodiscard]] QString listText(const QString &lang) const;
    /// Whether the value was there and not null.
    [[nodiscard]] bool present() const { return m_present; }

private:
    struct Entry {
        QString text; ///< the entry as text, a list or map as its JSON
        bool null = true;
        bool container = false;
    };
    bool m_present = false;
    bool m_map = false;
    Entry m_plain;
    QHash<QString, Entry> m_entries;
};

/// A slide's `media` resolved for one language: each address as text, whether a video or an
/// animated picture was given, a gallery's `images` (its entries as text, blank ones left out),
/// and whether any entry resolved at all.
struct DxMedia {
    QString image;
    QString video;
    QString gif;
    QString model;
    bool hasVideo = false;
    bool hasGif = false;
    QStringList images;
    bool empty = true;
};

/// A card of a slide or deck list (`items`, `metrics`, `steps`): its texts in each language.
struct DxCard {
    DxLocal title;
    DxLocal text;
    DxLocal prefix;
    DxLocal value;
    DxLocal suffix;
    DxLocal label;
    DxLocal sourceLabel; ///< shown only when present

    [[nodiscard]] static DxCard fromJson(const kjson::Object &card);
};

/// A product of the registry: its addresses and names as text (a list or map as its JSON), the
/// per-language `previews` and `posters` maps (none when no map), the cards' texts and the
/// feature pills (none when `features` is no list).
struct DxProduct {
    QString slug;
    QString name;
    QString logo;
    QString poster;
    QString preview;
    QString url;
    QString couponUrl;
    std::optional<QHash<QString, QString>> previews;
    std::optional<QHash<QString, QString>> posters;
    DxLocal description;
    DxLocal solves;
    DxLocal forWhom;
    std::optional<QString> proofValue; ///< `proof.value` when there and not null
    DxLocal proofLabel;
    QList<DxLocal> features;

    [[nodiscard]] static DxProduct fromJson(const kjson::Object &product);
    /// The product for `lang`: a `previews` or `posters` map holding exactly `lang` replaces
    /// `preview` or `poster` (a null entry with the empty text).
    [[nodiscard]] DxProduct local(const QString &lang) const;
};

/// One QR entry of a slide as sent: its address and caption.
struct DxQrEntry {
    QString url;
    DxLocal label;
};

/// One slide. `type` is the slide's type as text ("null" when it has none), `plainType` the
/// same read as a plain text (empty for null, a list or a map). Value type.
struct DxSlide {
    QString type = QStringLiteral("null");
    QString plainType;
    std::optional<QString> id; ///< when there and not null
    double seconds = 14;       ///< `duration` read as a number, 14 when none, within 3 and 180
    DxLocal kicker;
    DxLocal title;
    DxLocal subtitle;
    QList<DxCard> items;
    QList<DxCard> steps;   ///< the maps of `steps` when it holds one, else those of `items`
    QList<DxCard> metrics; ///< its own
    std::optional<QList<DxProduct>> products; ///< its own when there and not null
    DxProduct product;
    QList<DxQrEntry> qr;          ///< a `qr` list's maps, or its single map
    std::optional<QString> qrUrl; ///< when there and not null (an empty one stays empty)
    /// Whether the unresolved media name a model (`model_native`, when there, else `model`).
    bool modelInMedia = false;

    [[nodiscard]] static DxSlide fromJson(const kjson::Object &slide);
    /// The media for `lang`: a value that is no map, or a map without any of the keys `lang`,
    /// "en" and "pt" (a plain media map), stands as it is; otherwise the first entry of `lang`,
    /// "en", "pt", "jp" that is not null, else none. A `model_native` stands for `model`.
    [[nodiscard]] DxMedia media(const QString &lang) const;

private:
    struct Choice {
        QString text;
        bool null = true;
        std::optional<QStringList> list; ///< a list's entries as text
    };
    struct MediaValue {
        Choice self;
        bool map = false;
        QHash<QString, Choice> entries;
    };
    QList<std::pair<QString, MediaValue>> m_media;
};

/// The deck's coupon, when its `code` is not empty.
struct DxCoupon {
    QString code;
    DxLocal band;
    DxLocal terms;
    DxLocal scan;
    DxLocal scanAll;

    /// A coupon map as it is, whatever its code.
    [[nodiscard]] static DxCoupon fromJson(const kjson::Object &coupon);
    /// The call to scan: `scan_all` when present, else `scan`.
    [[nodiscard]] QString scanText(const QString &lang) const;
};

/// The deck's `palette` entries that are "#RRGGBB" (either case); the others none.
struct DxDeckColours {
    std::optional<QColor> accent;
    std::optional<QColor> accent2;
    std::optional<QColor> deep;
    std::optional<QColor> floor;
    std::optional<QColor> hi;
    std::optional<QColor> hi2;
};

/// The deck's contact: its addresses and phone as text; `display` when there and not null.
struct DxContact {
    QString website;
    std::optional<QString> display;
    QString phone;
    QString qrUrl;
};

namespace dxdeck {

/// The stage effects a deck may name; anything else draws "grid".
inline const QStringList kEffects = {QStringLiteral("grid"), QStringLiteral("sparks"),
                                     QStringLiteral("routes"), QStringLiteral("confetti"),
                                     QStringLiteral("constellation")};

/// The asset addresses a deck names, first occurrence first: every "/assets/" text inside its
/// `assets` list when that holds anything, else inside the brand's logo, the slides' media and
/// the slides' products' logos, previews and posters; then the logos and posters of the deck's
/// products (texts found up to 64 levels deep).
[[nodiscard]] QStringList assetsOf(const kjson::Object &deck);

/// The language to show a deck in when `current` was asked for: `current` when the deck
/// carries it or carries no language; else "en" when it carries that, else its first.
[[nodiscard]] QString languageFor(const QStringList &deckLanguages, const QString &current);

} // namespace dxdeck

/// The deck of the player's answer: its `presentation` object when it has one, else the answer
/// itself. `fromJson` fails the load (`DxDeckFormatError`) for a schema other than the number 1
/// or 2 ("Unsupported presentation schema") and for a deck without slide objects ("Empty
/// presentation"); nothing else does: members of another kind read as empty, entries of lists
/// that are no maps are skipped, texts of another kind read as their text (lists and maps as
/// their JSON). `languages` are its `languages` entries as text, "pt", "jp", "en" without such
/// a list; `revision` its `revision` as text, else its `generated_at`; `effect` one of
/// `dxdeck::kEffects`; `eyebrow` when the member is there (null reads empty); `brandName` when
/// `brand.name` is there; `labels` the texts of `labels.<lang>` that are not null;
/// `couponUrl` the coupon map's `url` whether or not it has a code. Value type.
struct DxDeckPage {
    QStringList languages;
    QString revision;
    QString effect = QStringLiteral("grid");
    DxDeckColours colours;
    std::optional<QString> eyebrow;
    QString brandLogo;
    std::optional<QString> brandName;
    QHash<QString, QHash<QString, QString>> labels;
    DxContact contact;
    QString couponUrl;
    std::optional<DxCoupon> coupon;
    QList<DxCard> metrics;
    QList<DxProduct> products;
    QList<DxSlide> slides;

    [[nodiscard]] static DxDeckPage fromJson(const kjson::Object &answer);
    /// The deck object itself, read without the player's checks.
    [[nodiscard]] static DxDeckPage fromDeck(const kjson::Object &deck);
};
