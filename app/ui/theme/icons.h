#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringView>

#include "ui/theme/theme.h"

/// The program's line icons: outlined Material SVGs (resource prefix ":/icons/"), drawn tinted
/// in any colour and at any size, and the table that turns the Font Awesome class names that
/// servers send (menus, hub tiles …) into them. UI thread only.
class KIcons final {
public:
    KIcons() = delete;

    /// The icon for a Font Awesome class list ("fas fa-user", "fa-solid fa-chart-pie"): the
    /// first "fa-" part found in the table; else the icon named `fallback` (circle outline).
    [[nodiscard]] static QIcon of(QStringView classes, const QColor &color = KTheme::kText,
                                  const QString &fallback = QStringLiteral("circle"));
    /// The Material icon name for a class list, or an empty text when no part is in the table.
    [[nodiscard]] static QString nameOf(QStringView classes);
    /// An icon by Material name ("person", "image_not_supported"), tinted in `color`. The
    /// disabled mode draws in the same colour at 38 % opacity.
    [[nodiscard]] static QIcon named(const QString &name, const QColor &color = KTheme::kText);
    /// A tinted pixmap of `logicalSize` square logical pixels at the given device pixel ratio.
    [[nodiscard]] static QPixmap pixmap(const QString &name, int logicalSize, const QColor &color,
                                        qreal devicePixelRatio = 1.0);
    /// The resource path of a Material icon.
    [[nodiscard]] static QString path(const QString &name);
    /// Every Font Awesome class name of the table, in table order.
    [[nodiscard]] static QStringList faNames();
};
