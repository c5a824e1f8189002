#pragma once

#include <QColor>
#include <QRectF>
#include <QStringView>

#include <optional>

class QPainter;

/// One icon of the television kit's solid icon font ("FontAwesomeSolid", the Font Awesome 6.0.0
/// solid font shipped with the kit): a code point of that font. Value type.
struct VaduIcon {
    char32_t codepoint = 0xF111;

    bool operator==(const VaduIcon &) const = default;

    /// The family name under which the kit addresses its icon font.
    static constexpr char kFamily[] = "FontAwesomeSolid";

    /// Paints the glyph fitted into the square of `side` logical pixels centred in `box`, filled
    /// in `color`. Nothing is painted for a code point the font lacks.
    void paint(QPainter &painter, const QRectF &box, qreal side, const QColor &color) const;
};

/// The icon-name table of the kit's solid font: every solid icon name of the release with its
/// alias names ("shield-alt", "jpy" …), without the "fa-" prefix, in ascending text order.
/// A compile-time constant; lookups are binary searches and allocate only the class-text split.
class Fa final {
public:
    Fa() = delete;

    struct Row {
        const char *name;
        char32_t codepoint;
    };

    /// The icon of a class text ("fa-solid fa-truck"): the first token starting with "fa-",
    /// other than "fa-solid", "fa-regular" and "fa-fw", whose rest is a name of the table
    /// (exact, case-sensitive); none when no token is. The solid font serves every style.
    [[nodiscard]] static std::optional<VaduIcon> byName(QStringView classes);
    /// The icon of one table name ("cubes", "truck-fast"), or none.
    [[nodiscard]] static std::optional<VaduIcon> icon(QStringView name);
    /// The whole table, in name order.
    [[nodiscard]] static const Row *begin();
    [[nodiscard]] static const Row *end();
};
