/*
 * Supplies the kit's fonts, text widths and painting routines, and keeps the costly results for
 * reuse. Fonts and widths sit in small static tables whose slots are overwritten in turn, while
 * tinted icons and shadow patches go to QPixmapCache under keys that spell out what they were made
 * from. A card is painted from the back forward: a blurred shadow patch stretched around it, then
 * the fill, then the border. The static tables have no lock, so calls must stay on one thread.
 */
#include "ui/kit/kit_style.h"

#include "l10n/s.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QWidget>

#include <array>
#include <cmath>

namespace KKitStyle {

QColor fromCss(const QString &css, const QColor &fallback)
{
    return KTheme::fromCss(css, fallback);
}

QIcon icon(const QString &name)
{
    return KIcons::named(name);
}

QString tr(const QString &key)
{
    return S::t(key);
}

QColor withAlpha(const QColor &c, qreal alpha)
{
    QColor out = c;
    out.setAlphaF(float(c.alphaF() * alpha));
    return out;
}

qreal textScale()
{
    return KTheme::factor();
}

// Sizes are rounded to whole pixels and never fall below 1: 14 at a scale of 1.25 is 17.5 and
// becomes 18. An unused slot holds 0 pixels, so it can't match a request. The application font is
// part of the comparison, so changing it leads to new fonts; its resolve mask is compared
// separately because QFont's equality does not cover it.
QFont font(qreal px, QFont::Weight weight)
{
    // The fonts made last are handed out again: a copy shares the font's loaded engine, while
    // a font made afresh looks it up in Qt's font cache at every measure.
    struct Made {
        QFont base;
        int pixels = 0;
        QFont::Weight weight = QFont::Normal;
        QFont font;
    };
    static std::array<Made, 8> made;
    static size_t next = 0;
    const QFont base = QApplication::font();
    const int pixels = qMax(1, qRound(px * textScale()));
    for (const Made &one : made)
        if (one.pixels == pixels && one.weight == weight && one.base == base &&
            one.base.resolveMask() == base.resolveMask())
            return one.font;
    QFont f = base;
    f.setPixelSize(pixels);
    f.setWeight(weight);
    made[next] = {base, pixels, weight, f};
    next = (next + 1) % made.size();
    return f;
}

// Finds the slot of the font first, then the text in it. Slots without widths are passed over,
// since an unused one holds a default font that could equal the caller's. A font not found takes
// the next slot and discards the widths there, which belong to another font.
int advance(const QFont &font, const QString &text)
{
    // A few fonts, each with the widths of the texts measured in it; a font's widths are
    // dropped whole once it holds many (long lists of texts that differ).
    struct Widths {
        QFont font;
        QHash<QString, int> widths;
    };
    static constexpr qsizetype kTexts = 4096;
    static std::array<Widths, 8> fonts;
    static size_t next = 0;
    Widths *in = nullptr;
    for (Widths &one : fonts)
        if (!one.widths.isEmpty() && one.font == font) {
            in = &one;
            break;
        }
    if (in == nullptr) {
        in = &fonts[next];
        next = (next + 1) % fonts.size();
        in->font = font;
        in->widths.clear();
    } else if (const auto kept = in->widths.constFind(text); kept != in->widths.cend()) {
        return *kept;
    }
    // Cleared before the insert, so the slot is left with at least this one width and is still
    // found by the next call.
    if (in->widths.size() >= kTexts)
        in->widths.clear();
    const int width = QFontMetrics(in->font).horizontalAdvance(text);
    in->widths.insert(text, width);
    return width;
}

// The widget is the connection's context, so the connection ends with it and `refresh` may capture
// the widget. `refresh` runs first so that the layout, when it asks again, measures with the new
// font.
void followTextScale(QWidget *widget, std::function<void()> refresh)
{
    QObject::connect(KTheme::notifier(), &KThemeNotifier::changed, widget,
                     [widget, refresh = std::move(refresh)] {
                         if (refresh)
                             refresh();
                         widget->updateGeometry();
                         widget->update();
                     });
}

void paintIcon(QPainter &p, const QRectF &r, const QIcon &icon, const QColor &color)
{
    if (icon.isNull() || r.isEmpty())
        return;
    // The pixmap is made in device pixels to stay sharp: an 18 by 18 rectangle at a ratio of 2
    // asks for 36 by 36.
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QSize px = (r.size() * dpr).toSize();
    const QString key = QStringLiteral("kkit-icon-%1-%2x%3-%4")
                            .arg(icon.cacheKey())
                            .arg(px.width())
                            .arg(px.height())
                            .arg(color.rgba(), 8, 16, QLatin1Char('0'));
    QPixmap tinted;
    if (!QPixmapCache::find(key, &tinted)) {
        QImage img = icon.pixmap(px).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        {
            QPainter ip(&img);
            // SourceIn keeps the alpha of the icon's pixels and replaces their colour, so the
            // icon's own colours don't matter. A translucent `color` thins the shape further.
            ip.setCompositionMode(QPainter::CompositionMode_SourceIn);
            ip.fillRect(img.rect(), color);
        }
        tinted = QPixmap::fromImage(img);
        QPixmapCache::insert(key, tinted);
    }
    // Set on every draw, because the key holds only the pixel size: 18 at a ratio of 2 and 36 at a
    // ratio of 1 share an entry. The position is worked out from the pixmap received, as QIcon may
    // return another size than the one asked for.
    tinted.setDevicePixelRatio(dpr);
    const QSizeF logical = QSizeF(tinted.size()) / dpr;
    const QPointF at(r.x() + (r.width() - logical.width()) / 2,
                     r.y() + (r.height() - logical.height()) / 2);
    p.drawPixmap(at, tinted);
}

// Draws a "v" pointing down around the origin and turns the painter for the other directions. In a
// 20 by 20 box `s` is 10, so the line runs from (-5.5, -2.5) through (0, 3) to (5.5, -2.5).
void paintChevron(QPainter &p, const QRectF &r, Qt::ArrowType direction, const QColor &color,
                  qreal strokeWidth)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(r.center());
    const qreal s = qMin(r.width(), r.height()) / 2;
    if (direction == Qt::UpArrow)
        p.rotate(180);
    else if (direction == Qt::RightArrow)
        p.rotate(-90);
    else if (direction == Qt::LeftArrow)
        p.rotate(90);
    QPainterPath path;
    path.moveTo(-s * 0.55, -s * 0.25);
    path.lineTo(0, s * 0.3);
    path.lineTo(s * 0.55, -s * 0.25);
    p.setPen(QPen(color, strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.restore();
}

// A border of zero width or with a fully transparent colour is switched off altogether.
void paintPill(QPainter &p, const QRectF &r, const QColor &fill, const QColor &border,
               qreal borderWidth, const QString &text, const QFont &font, const QColor &textColor)
{
    // A chip in the caller's font: the ground half the line inside the box, the text over the
    // whole box, never cut.
    const KChipStyle style = kChip.withOwnFont(font)
                                 .withTone({textColor, fill, border})
                                 .with(&KChipStyle::padding, QMargins())
                                 .with(&KChipStyle::slack, 0)
                                 .with(&KChipStyle::elide, Qt::ElideNone)
                                 .with(&KChipStyle::inset, true)
                                 .with(&KChipStyle::insetByLine, true)
                                 .with(&KChipStyle::lineWidth, borderWidth)
                                 .with(&KChipStyle::border, borderWidth > 0 && border.alpha() > 0);
    kPaintChip(p, r, style, text);
}

Shadow cardShadow()
{
    return {withAlpha(KTheme::kInk, 0.05), 1, 3};
}

// The offset moves room from the top to the bottom: a blur of 3 with an offset of 1 gives 3 left
// and right, 2 above and 4 below. The top stops at 0 when the offset exceeds the blur.
QMarginsF shadowMargins(const Shadow &shadow)
{
    const qreal b = std::ceil(shadow.blur);
    return {b, qMax<qreal>(0, b - shadow.dy), b, b + qMax<qreal>(0, shadow.dy)};
}

QMargins shadowPad(const Shadow &shadow)
{
    const QMarginsF m = shadowMargins(shadow);
    return {int(std::ceil(m.left())), int(std::ceil(m.top())), int(std::ceil(m.right())),
            int(std::ceil(m.bottom()))};
}

namespace {

// Three box blurs approximate a Gaussian; only the alpha channel matters for a shadow.
void boxBlurAlpha(QImage &img, int radius)
{
    if (radius < 1)
        return;
    const int w = img.width();
    const int h = img.height();
    // Each row or column is copied here before it is overwritten; otherwise the window would sum
    // pixels already blurred in the same pass. Positions past the edge repeat the edge pixel.
    std::vector<int> line(std::max(w, h));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            auto *row = reinterpret_cast<QRgb *>(img.scanLine(y));
            for (int x = 0; x < w; ++x)
                line[x] = qAlpha(row[x]);
            for (int x = 0; x < w; ++x) {
                int sum = 0;
                for (int k = -radius; k <= radius; ++k)
                    sum += line[std::clamp(x + k, 0, w - 1)];
                row[x] = qRgba(0, 0, 0, sum / (2 * radius + 1));
            }
        }
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y)
                line[y] = qAlpha(reinterpret_cast<QRgb *>(img.scanLine(y))[x]);
            for (int y = 0; y < h; ++y) {
                int sum = 0;
                for (int k = -radius; k <= radius; ++k)
                    sum += line[std::clamp(y + k, 0, h - 1)];
                reinterpret_cast<QRgb *>(img.scanLine(y))[x] =
                    qRgba(0, 0, 0, sum / (2 * radius + 1));
            }
        }
    }
}

// A nine-patch of the shadow of a rounded rectangle, built once per radius, blur and colour.
QPixmap shadowPatch(int radius, int blur, const QColor &color)
{
    const QString key = QStringLiteral("kkit-shadow-%1-%2-%3")
                            .arg(radius)
                            .arg(blur)
                            .arg(color.rgba(), 8, 16, QLatin1Char('0'));
    QPixmap pm;
    if (QPixmapCache::find(key, &pm))
        return pm;
    // Each corner holds the radius plus a margin of twice the blur, with one stretchable pixel
    // between corners. Radius 12 and blur 3 give an edge of 18 and a side of 37, with a 25-pixel
    // shape inside.
    const int edge = radius + 2 * blur;
    const int size = 2 * edge + 1;
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(2 * blur, 2 * blur, size - 4 * blur, size - 4 * blur), radius,
                          radius);
    }
    boxBlurAlpha(img, qMax(1, blur / 2));
    QImage tinted(size, size, QImage::Format_ARGB32_Premultiplied);
    tinted.fill(Qt::transparent);
    {
        QPainter p(&tinted);
        p.drawImage(0, 0, img);
        // Colours the blurred shape, multiplying its alpha by that of `color`; the blur itself
        // leaves only black.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(tinted.rect(), color);
    }
    pm = QPixmap::fromImage(tinted);
    QPixmapCache::insert(key, pm);
    return pm;
}

} // namespace

void paintCard(QPainter &p, const QRectF &card, qreal radius, const QColor &border,
               const Shadow &shadow, const QColor &fill)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (shadow.blur > 0 && shadow.color.alpha() > 0) {
        const int r = qRound(radius);
        const int b = int(std::ceil(shadow.blur));
        const QPixmap patch = shadowPatch(r, b, shadow.color);
        const int edge = r + 2 * b;
        // The patch's margin is added on every side. A 200 by 100 card at whole coordinates, with
        // radius 12 and blur 3, gives 212 by 112; taking off two edges of 18 leaves a middle of
        // 176 by 76.
        const QRect outer =
            card.translated(0, shadow.dy).toAlignedRect().adjusted(-2 * b, -2 * b, 2 * b, 2 * b);
        const int midW = qMax(0, outer.width() - 2 * edge);
        const int midH = qMax(0, outer.height() - 2 * edge);
        const int xs[3] = {outer.left(), outer.left() + edge, outer.left() + edge + midW};
        const int ys[3] = {outer.top(), outer.top() + edge, outer.top() + edge + midH};
        const int ws[3] = {edge, midW, edge};
        const int hs[3] = {edge, midH, edge};
        const int sx[3] = {0, edge, edge + 1};
        const int sw[3] = {edge, 1, edge};
        // The middle patch lies under the card (the shadow is offset by less than the corner
        // radius): an opaque fill hides it, so only a translucent one needs it drawn.
        const bool hidden = fill.alpha() == 255 && std::abs(shadow.dy) < radius;
        // Only the part the painter's clip lets through is drawn: a card thousands of pixels
        // high (a long list) would otherwise stretch its side patches over all of it. The
        // stretched patches are one pixel of the patch, so a shorter stretch draws the same.
        const QRect reach = p.hasClipping() ? p.clipBoundingRect().toAlignedRect() : QRect();
        // `i` walks the rows and `j` the columns of the nine parts. A middle of zero width or
        // height gives an empty target and is skipped.
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                if (i == 1 && j == 1 && hidden)
                    continue;
                QRect target(xs[j], ys[i], ws[j], hs[i]);
                if (target.isEmpty())
                    continue;
                if (reach.isValid()) {
                    if (!target.intersects(reach))
                        continue;
                    // Trimmed only along the stretched direction. Cutting a corner's target while
                    // its source stays whole would squash the corner.
                    if (i == 1)
                        target.setCoords(target.left(), qMax(target.top(), reach.top()),
                                         target.right(), qMin(target.bottom(), reach.bottom()));
                    if (j == 1)
                        target.setCoords(qMax(target.left(), reach.left()), target.top(),
                                         qMin(target.right(), reach.right()), target.bottom());
                }
                p.drawPixmap(target, patch, QRect(sx[j], sx[i], sw[j], sw[i]));
            }
        }
    }
    const QPainterPath path = roundedPath(card, radius);
    p.fillPath(path, fill);
    if (border.alpha() > 0)
        p.strokePath(path, QPen(border, 1));
    p.restore();
}

void paintCardDecoration(QPainter &p, const QRectF &card, const QColor &border)
{
    paintCard(p, card, 12, border, cardShadow());
}

QPainterPath roundedPath(const QRectF &r, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    return path;
}

// Pressing takes precedence over hovering, so the two tints don't add up, while the focus line is
// drawn on top of either. That line is 2 wide and centred on the shape's edge, so half of it falls
// outside.
void paintInteraction(QPainter &p, const QPainterPath &shape, bool hovered, bool pressed,
                      bool focused)
{
    if (!hovered && !pressed && !focused)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (pressed)
        p.fillPath(shape, withAlpha(KTheme::kInk, 0.08));
    else if (hovered)
        p.fillPath(shape, withAlpha(KTheme::kInk, 0.04));
    if (focused)
        p.strokePath(shape, QPen(withAlpha(KTheme::kPrimary, 0.8), 2));
    p.restore();
}

} // namespace KKitStyle
