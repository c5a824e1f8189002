#pragma once

#include <QColor>
#include <QRawFont>
#include <QRectF>
#include <QString>

class QPainter;

/// Fonts shipped as resources (icon fonts and the like), loaded once per run by resource path.
/// `raw` serves painting glyph outlines straight from that file, so two fonts that share a family
/// name (two releases of one icon font) never stand in for each other; `family` registers the
/// file with the application's font database for text layout. UI thread only; the fonts stay
/// loaded for the whole run.
///
///     const QRawFont &font = KFontAsset::raw(QStringLiteral(":/icon-fonts/fa-solid.ttf"));
class KFontAsset final {
public:
    KFontAsset() = delete;

    /// Size at which `raw` fonts are loaded; scale their outlines to the size wanted.
    static constexpr qreal kOutlineSize = 256;

    /// Starts fontconfig's set-up (its configuration and font caches) on a thread of its own;
    /// callable before the application object exists, so a program calls it first thing.
    static void setUpFontsAhead();
    /// Reads the machine's font list (fontconfig's set-up) on a worker, from the program's
    /// start. `raw` waits for it: a font loaded from data asks fontconfig for its settings, and
    /// fontconfig asked from two threads at once sets itself up on both and keeps one.
    static void readFontListAhead();
    /// The font of that resource at `kOutlineSize` pixels; an invalid font when it is missing.
    [[nodiscard]] static const QRawFont &raw(const QString &resource);
    /// The family name under which the file is registered with the font database (registered
    /// at the first call), or an empty text when it cannot be loaded.
    [[nodiscard]] static QString family(const QString &resource);
    /// Paints the glyph of `codepoint` from the font of that resource, its design box (advance
    /// wide, ascent to descent high) fitted into the square of `side` logical pixels centred in
    /// `box`, filled in `color`. False, painting nothing, when the font lacks the code point.
    static bool paintGlyph(QPainter &painter, const QString &resource, char32_t codepoint,
                           const QRectF &box, qreal side, const QColor &color);
};
