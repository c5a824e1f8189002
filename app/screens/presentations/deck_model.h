#pragma once

#include "core/json.h"
#include "screens/presentations/presentations_palette.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

/// A deck the player refuses: the schema is not 1 or 2, or it has no slide objects. The text
/// is for the log; the user sees the player's own error text.
class DxDeckFormatError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A deck's six colours, each opaque; missing or malformed entries take their defaults.
/// `current` is the palette of the player on screen, read by the slide views (UI thread).
struct DxPalette {
    QColor accent = prespal::kAccent;
    QColor accent2 = prespal::kAccent2;
    QColor deep = prespal::kDeep;
    QColor floor = prespal::kFloor;
    QColor hi = prespal::kHi;
    QColor hi2 = prespal::kHi2;

    /// The palette of a deck's `palette` value (anything that is no object: the defaults).
    [[nodiscard]] static DxPalette fromJson(const kjson::Value *value);
    /// "#RRGGBB" (either case) as an opaque colour; any other text, or none, gives none.
    [[nodiscard]] static std::optional<QColor> hex(const kjson::Value *value);

    /// The palette on screen; the defaults until a player sets its own.
    [[nodiscard]] static const DxPalette &current();
    /// Sets the palette on screen on behalf of `owner` (a player).
    static void setCurrent(const DxPalette &palette, const void *owner);
    /// Back to the defaults, unless another owner has set the palette since.
    static void releaseCurrent(const void *owner);

    friend bool operator==(const DxPalette &, const DxPalette &) = default;
};

/// Reading a deck the server sent; nothing here trusts its shape.
namespace dxdeck {

/// The stage effects a deck may name; anything else draws "grid".
inline const QStringList kEffects = {QStringLiteral("grid"), QStringLiteral("sparks"),
                                     QStringLiteral("routes"), QStringLiteral("confetti"),
                                     QStringLiteral("constellation")};

/// The deck of an answer: its `presentation` object when it has one, else the answer itself.
/// Throws `DxDeckFormatError` for a schema other than the number 1 or 2 ("Unsupported
/// presentation schema") and for a deck without slide objects ("Empty presentation").
[[nodiscard]] kjson::Object parseDeck(const kjson::Object &answer);
/// The slides of a deck: its `slides` entries that are objects, in order.
[[nodiscard]] QList<kjson::Object> slides(const kjson::Object &deck);
/// The languages a deck carries: each entry of its `languages` list as text; without such a
/// list "pt", "jp", "en".
[[nodiscard]] QStringList languages(const kjson::Object &deck);
/// The deck's version tag: its `revision` as text, else its `generated_at`, else empty.
[[nodiscard]] QString revision(const kjson::Object &deck);
/// The deck's stage effect, one of `kEffects`.
[[nodiscard]] QString effect(const kjson::Object &deck);
/// The language to show a deck in when `current` was asked for: `current` when the deck
/// carries it or carries no language; else "en" when it carries that, else its first.
[[nodiscard]] QString languageFor(const QStringList &deckLanguages, const QString &current);
/// A slide's length in seconds: its `duration` read as a number, 14 when it is none, held
/// within 3 and 180.
[[nodiscard]] double seconds(const kjson::Object &slide);

} // namespace dxdeck
