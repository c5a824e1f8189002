#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringView>

#include "ui/theme/theme.h"

/// The program's line icons, drawn tinted in any colour and at any size: outlined Material
/// icons by name (the kit's SVGs under ":/icons/", and every other outlined Material icon from
/// the bundled icon font), and Font Awesome 6 Free icons by the class names that servers send
/// (menus, hub tiles …). A class name in the kit's table shows its Material counterpart, as the
/// rest of the program does; any other Font Awesome 6 Free name shows its own glyph (solid,
/// regular or brands, as the class list asks). UI thread only.
///
///     KIcons::of("fa-solid fa-truck");   // Font Awesome class list
///     KIcons::of("north_east");          // Material name
///     KIcons::of("fa-nope");             // unknown: the fallback (circle outline)
class KIcons final {
public:
    KIcons() = delete;

    /// The warning triangle (Material "warning"): a state that needs attention, a problem to
    /// report, a confirmation that cannot be undone. Its name is also a tone word, so screens
    /// name the icon here rather than spelling the word.
    static constexpr QLatin1StringView kWarning{"warning"};

    /// The icon for a Font Awesome class list ("fas fa-user", "fa-solid fa-chart-pie",
    /// "fa-brands fa-github") or a single outlined Material name ("north_east"): the first
    /// "fa-" part found in the table, else the first one that Font Awesome 6 Free has (in the
    /// style the list names: "fa-solid"/"fas", "fa-regular"/"far", "fa-brands"/"fab"; another
    /// style of the icon when that one is not free), else the Material icon of that name;
    /// else the icon named `fallback` (circle outline).
    [[nodiscard]] static QIcon of(QStringView classes, const QColor &color = KTheme::kText,
                                  const QString &fallback = QStringLiteral("circle"));
    /// The Material icon name for a class list, or an empty text when no part is in the table.
    [[nodiscard]] static QString nameOf(QStringView classes);
    /// An icon by Material name ("person", "image_not_supported", "north_east"), tinted in
    /// `color`: the kit's SVG when there is one, else the icon font's glyph. The disabled mode
    /// draws in the same colour at 38 % opacity. An unknown name draws nothing.
    [[nodiscard]] static QIcon named(const QString &name, const QColor &color = KTheme::kText);
    /// A tinted pixmap of `logicalSize` square logical pixels at the given device pixel ratio.
    [[nodiscard]] static QPixmap pixmap(const QString &name, int logicalSize, const QColor &color,
                                        qreal devicePixelRatio = 1.0);
    /// The resource path of a Material icon.
    [[nodiscard]] static QString path(const QString &name);
    /// Every Font Awesome class name of the table, in table order.
    [[nodiscard]] static QStringList faNames();
    /// True when `of(nameOrClasses)` finds an icon (the fallback not needed).
    [[nodiscard]] static bool has(QStringView nameOrClasses);
    /// True when `name` is an outlined Material icon (kit SVG or icon font).
    [[nodiscard]] static bool isMaterial(const QString &name);
};
