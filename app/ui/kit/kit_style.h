#pragma once

#include "ui/theme/theme.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QMargins>
#include <QMarginsF>
#include <QPainterPath>
#include <QRectF>

class QPainter;
class QWidget;

#include <functional>

/// Shared look of the page kit: the kit's named colours, its fonts at the user's text scale,
/// and the painting of cards, pills and tappable states. Every kit widget paints through
/// these so that one change here changes the whole kit. UI thread.
namespace KKitStyle {

/// A server CSS colour text read as a colour, or `fallback`.
[[nodiscard]] QColor fromCss(const QString &css, const QColor &fallback);

/// One of the application's line icons by its name ("lock_outline", "open_in_new" …).
[[nodiscard]] QIcon icon(const QString &name);
/// A text of the current language.
[[nodiscard]] QString tr(const QString &key);

/// `c` with its alpha multiplied by `alpha`.
[[nodiscard]] QColor withAlpha(const QColor &c, qreal alpha);

/// The user's text scale (1.0 by default).
[[nodiscard]] qreal textScale();
/// The application font at `px` logical pixels times the text scale.
[[nodiscard]] QFont font(qreal px, QFont::Weight weight = QFont::Normal);
/// `QFontMetrics(font).horizontalAdvance(text)`, kept per font and text: the kit's rows
/// measure the same labels, names and dates again and again.
[[nodiscard]] int advance(const QFont &font, const QString &text);
/// Whenever the text scale changes: calls `refresh` (when given), then update() and
/// updateGeometry() on `widget`.
void followTextScale(QWidget *widget, std::function<void()> refresh = {});

/// Paints `icon` into `r` in one colour (the icon's shape tinted with `color`).
void paintIcon(QPainter &p, const QRectF &r, const QIcon &icon, const QColor &color);
/// Paints a chevron (an open "v" rotated to point at `direction`: Qt::RightArrow, UpArrow,
/// DownArrow) centred in `r`.
void paintChevron(QPainter &p, const QRectF &r, Qt::ArrowType direction, const QColor &color,
                  qreal strokeWidth = 2);
/// Paints a fully rounded pill with centred text; returns nothing.
void paintPill(QPainter &p, const QRectF &r, const QColor &fill, const QColor &border,
               qreal borderWidth, const QString &text, const QFont &font, const QColor &textColor);

/// A card shadow: colour, vertical offset and blur radius.
struct Shadow {
    QColor color;
    qreal dy = 0;
    qreal blur = 0;
};
/// The soft shadow of the kit's card decoration.
[[nodiscard]] Shadow cardShadow();
/// The space a shadow needs around its card.
[[nodiscard]] QMarginsF shadowMargins(const Shadow &shadow);
/// The same in whole pixels (the card decoration's shadow by default).
[[nodiscard]] QMargins shadowPad(const Shadow &shadow = cardShadow());

/// Paints the shadow (from a cached pixmap), the white fill and a 1-pixel border of a card.
void paintCard(QPainter &p, const QRectF &card, qreal radius, const QColor &border,
               const Shadow &shadow, const QColor &fill = QColor(Qt::white));

/// The kit's shared card decoration on `card`: white, 1-pixel border (slate by default),
/// radius 12, the soft card shadow. Screens that draw their own cards use it too.
void paintCardDecoration(QPainter &p, const QRectF &card,
                         const QColor &border = KTheme::kCardBorder);

/// The rounded rectangle of a 1-pixel border drawn inside `r`.
[[nodiscard]] QPainterPath roundedPath(const QRectF &r, qreal radius);

/// Paints hover, press and keyboard-focus feedback over `shape`.
void paintInteraction(QPainter &p, const QPainterPath &shape, bool hovered, bool pressed,
                      bool focused);

} // namespace KKitStyle
