/*
 * Draws on Px, a row-major buffer of 32-bit words with alpha in the top byte and straight, not
 * premultiplied, colour below it. Rectangles, ellipses, discs and whole sprites are clipped to the
 * buffer first and then reach blend() pixel by pixel, while clear(), flipX(), outline() and
 * glowPx() write words directly. Positions are real numbers that pass through the saturating
 * pxRound(), pxFloor() and pxCeil(), so a shape partly or wholly off the buffer loses just the
 * part outside.
 */
#include "kits/tv_office_world/model/office_art/office_art.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace office_art {

namespace office_art_pixels {

/// A real number as an int, saturating at the ends of the range; NaN gives 0.
int saturate(double value)
{
    // NaN has to go first: it fails both comparisons below and would reach the cast, which is
    // undefined for NaN and for values outside int.
    if (std::isnan(value))
        return 0;
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(value);
}

/// The half-open span [from, to) of a rounded start and end, clipped to 0..limit.
struct Span {
    int from = 0;
    int to = 0;
};
Span clippedSpan(double start, double end, int limit)
{
    // Both edges are rounded, not the length, so shapes sharing an edge meet without gap or
    // overlap: 0 to 2.5 covers columns 0-2 and 2.5 to 5 covers 3-4. A span off the buffer ends up
    // with from >= to, and the callers' loops then do nothing.
    return {std::max(0, pxRound(start)), std::min(limit, pxRound(end))};
}

/// The pixels of an ellipse or a circle; `inside` decides at a pixel's centre.
template <typename Inside>
void fillShape(Px &px, double cx, double cy, double rx, double ry, std::uint32_t argb,
               Inside inside)
{
    const int top = std::max(0, pxFloor(cy - ry - 1));
    const int bottom = std::min(px.h - 1, pxCeil(cy + ry + 1));
    const int left = std::max(0, pxFloor(cx - rx - 1));
    const int right = std::min(px.w - 1, pxCeil(cx + rx + 1));
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            // Testing the centre keeps shapes symmetric: a disc at 2, 2 with radius 1 takes the
            // centres 1.5 and 2.5 on both axes, a 2 by 2 block.
            if (inside(x + 0.5, y + 0.5))
                px.blend(std::size_t(y) * std::size_t(px.w) + std::size_t(x), argb);
        }
    }
}

} // namespace office_art_pixels

int pxRound(double value)
{
    return office_art_pixels::saturate(std::round(value));
}

int pxFloor(double value)
{
    return office_art_pixels::saturate(std::floor(value));
}

int pxCeil(double value)
{
    return office_art_pixels::saturate(std::ceil(value));
}

int pxClamp(double value)
{
    // The negated cases come first so that the cast below sees 0..255 and the result fits one
    // colour byte.
    if (std::isnan(value) || value < 0)
        return 0;
    if (value > 255)
        return 255;
    return int(std::round(value));
}

Px::Px(int width, int height)
{
    // An empty or negative size allocates nothing; the drawing loops rely on w and h matching the
    // size of pixels.
    if (width <= 0 || height <= 0)
        return;
    w = width;
    h = height;
    pixels.assign(std::size_t(width) * std::size_t(height), 0);
}

// Composes one colour over the stored word. The index is not checked, so callers clip first.
void Px::blend(std::size_t index, std::uint32_t argb)
{
    const std::uint32_t a = argb >> 24;
    // Leaving here for alpha 0 also keeps `out` above zero for the division below.
    if (a == 0)
        return;
    std::uint32_t &word = pixels[index];
    if (a == 255) {
        word = argb;
        return;
    }
    const double sa = a / 255.0;
    const double da = (word >> 24) / 255.0;
    // Source-over with straight alpha: 0x80FFFFFF over opaque black has sa = 128/255 and out = 1,
    // giving 0xFF808080. Dividing by `out` undoes the alpha weighting, so a translucent colour on
    // an empty pixel keeps its own red, green and blue.
    const double out = sa + da * (1 - sa);
    const auto channel = [&](int shift) {
        const double source = (argb >> shift) & 0xFF;
        const double target = (word >> shift) & 0xFF;
        return std::uint32_t(pxClamp((source * sa + target * da * (1 - sa)) / out)) << shift;
    };
    word = (std::uint32_t(pxClamp(255 * out)) << 24) | channel(16) | channel(8) | channel(0);
}

void Px::rect(double x, double y, double width, double height, std::uint32_t argb)
{
    const office_art_pixels::Span cols = office_art_pixels::clippedSpan(x, x + width, w);
    const office_art_pixels::Span rows = office_art_pixels::clippedSpan(y, y + height, h);
    for (int row = rows.from; row < rows.to; ++row) {
        for (int col = cols.from; col < cols.to; ++col)
            blend(std::size_t(row) * std::size_t(w) + std::size_t(col), argb);
    }
}

void Px::rect(double x, double y, double width, double height, const QString &colour)
{
    rect(x, y, width, height, pxCached(colour));
}

void Px::ellipse(double cx, double cy, double rx, double ry, std::uint32_t argb)
{
    // The test below divides by both radii. disc() compares squares instead, so it needs no such
    // guard.
    if (rx == 0 || ry == 0)
        return;
    office_art_pixels::fillShape(*this, cx, cy, rx, ry, argb, [&](double px, double py) {
        const double dx = (px - cx) / rx;
        const double dy = (py - cy) / ry;
        return dx * dx + dy * dy <= 1;
    });
}

void Px::ellipse(double cx, double cy, double rx, double ry, const QString &colour)
{
    ellipse(cx, cy, rx, ry, pxCached(colour));
}

void Px::disc(double cx, double cy, double r, const QString &colour)
{
    office_art_pixels::fillShape(*this, cx, cy, r, r, pxCached(colour), [&](double px, double py) {
        const double dx = px - cx;
        const double dy = py - cy;
        return dx * dx + dy * dy <= r * r;
    });
}

// Stores 0 directly, because blending a transparent colour would change nothing.
void Px::clear(double x, double y, double width, double height)
{
    const office_art_pixels::Span cols = office_art_pixels::clippedSpan(x, x + width, w);
    const office_art_pixels::Span rows = office_art_pixels::clippedSpan(y, y + height, h);
    for (int row = rows.from; row < rows.to; ++row) {
        for (int col = cols.from; col < cols.to; ++col)
            pixels[std::size_t(row) * std::size_t(w) + std::size_t(col)] = 0;
    }
}

void Px::draw(const Px &source, double x, double y)
{
    // 64 bits, since a saturated position plus a source column could overflow an int.
    const qint64 left = pxRound(x);
    const qint64 top = pxRound(y);
    for (int sy = 0; sy < source.h; ++sy) {
        const qint64 ty = top + sy;
        if (ty < 0 || ty >= h)
            continue;
        for (int sx = 0; sx < source.w; ++sx) {
            const qint64 tx = left + sx;
            if (tx < 0 || tx >= w)
                continue;
            const std::uint32_t word = source.at(sx, sy);
            if ((word >> 24) != 0)
                blend(std::size_t(ty) * std::size_t(w) + std::size_t(tx), word);
        }
    }
}

Px Px::flipX() const
{
    Px mirror(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            mirror.pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] = at(w - 1 - x, y);
    }
    return mirror;
}

Px &Px::outline(double k)
{
    // Neighbours are read from this copy; reading the live buffer would let fresh outline pixels
    // count and the outline creep right and down.
    const std::vector<std::uint32_t> before = pixels;
    const auto counts = [&](int x, int y) {
        // The bounds are tested before the index is used. Alpha must exceed 200, so faint pixels
        // such as soft shadows get no outline.
        return x >= 0 && y >= 0 && x < w && y < h &&
               (before[std::size_t(y) * std::size_t(w) + std::size_t(x)] >> 24) > 200;
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t index = std::size_t(y) * std::size_t(w) + std::size_t(x);
            if ((before[index] >> 24) != 0)
                continue;
            // Above first, then below; a horizontal neighbour only when neither counts, the
            // right one before the left one.
            int sx = -1;
            int sy = -1;
            if (counts(x, y - 1)) {
                sx = x;
                sy = y - 1;
            } else if (counts(x, y + 1)) {
                sx = x;
                sy = y + 1;
            } else if (counts(x + 1, y)) {
                sx = x + 1;
                sy = y;
            } else if (counts(x - 1, y)) {
                sx = x - 1;
                sy = y;
            }
            // No direct neighbour counted. Diagonals are not looked at, so outer corners stay
            // open.
            if (sx < 0)
                continue;
            const std::uint32_t source = before[std::size_t(sy) * std::size_t(w) + std::size_t(sx)];
            const double red = (source >> 16) & 0xFF;
            const double green = (source >> 8) & 0xFF;
            const double blue = source & 0xFF;
            // A darkened, slightly blue tint of the neighbour, fully opaque. With k = 0.5, the
            // colour 200, 100, 100 becomes 92, 46, 67, and black becomes 12, 8, 22.
            pixels[index] = 0xFF000000u | (std::uint32_t(pxClamp(red * k * 0.8 + 12)) << 16) |
                            (std::uint32_t(pxClamp(green * k * 0.75 + 8)) << 8) |
                            std::uint32_t(pxClamp(blue * k * 0.9 + 22));
        }
    }
    return *this;
}

void R(Px &px, double x, double y, double width, double height, const QString &colour)
{
    px.rect(x, y, width, height, colour);
}

void P1(Px &px, double x, double y, const QString &colour)
{
    px.rect(x, y, 1, 1, colour);
}

Px glowPx()
{
    constexpr int kSize = 64;
    constexpr double kCentre = 32;
    Px glow(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const double dx = x + 0.5 - kCentre;
            const double dy = y + 0.5 - kCentre;
            const double d = std::sqrt(dx * dx + dy * dy) / kCentre;
            double a = 0;
            // The two pieces meet at 0.55 and both work out to 1 - d, an even fall from centre to
            // rim: d = 0.2 gives alpha 204, d = 0.75 gives 64. Beyond the rim alpha is 0 while the
            // colour bits stay white.
            if (d < 0.45)
                a = 1 - (d / 0.45) * 0.45;
            else if (d < 1)
                a = (1 - (d - 0.45) / 0.55) * 0.55;
            glow.pixels[std::size_t(y) * kSize + std::size_t(x)] =
                (std::uint32_t(pxClamp(a * 255)) << 24) | 0xFFFFFFu;
        }
    }
    return glow;
}

} // namespace office_art
