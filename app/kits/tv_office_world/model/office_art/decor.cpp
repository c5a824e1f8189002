// Wall and floor decorations (clocks, signs, the punch clock, wall screens, whiteboards, posters,
// rugs) and the 3 × 5 pixel font. None of them is outlined.
#include "kits/tv_office_world/model/office_art/office_art_style.h"
#include "kits/tv_office_world/model/office_art/prop_parts.h"

#include <array>
#include <cmath>
#include <numbers>

namespace office_art {

namespace office_art_decor {

using prop_parts::Brush;
using prop_parts::c;

// A pattern needs at least 15 characters, because pixelText reads positions 0 to 14 without
// checking the length. For "1" they split into the rows 010, 110, 010, 010 and 111.
struct Glyph {
    char16_t character;
    const char *pattern;
};

/// The 48 glyphs, three pixels wide and five high, row by row from the top; "1" is lit.
constexpr std::array<Glyph, 48> kGlyphs = {{
    {u'0', "111101101101111"}, {u'1', "010110010010111"}, {u'2', "111001111100111"},
    {u'3', "111001111001111"}, {u'4', "101101111001001"}, {u'5', "111100111001111"},
    {u'6', "111100111101111"}, {u'7', "111001010010010"}, {u'8', "111101111101111"},
    {u'9', "111101111001111"}, {u'A', "010101111101101"}, {u'B', "110101110101110"},
    {u'C', "011100100100011"}, {u'D', "110101101101110"}, {u'E', "111100110100111"},
    {u'F', "111100110100100"}, {u'G', "011100101101011"}, {u'H', "101101111101101"},
    {u'I', "111010010010111"}, {u'J', "001001001101010"}, {u'K', "101101110101101"},
    {u'L', "100100100100111"}, {u'M', "101111111101101"}, {u'N', "110101101101101"},
    {u'O', "010101101101010"}, {u'P', "110101110100100"}, {u'Q', "010101101110011"},
    {u'R', "110101110101101"}, {u'S', "011100010001110"}, {u'T', "111010010010010"},
    {u'U', "101101101101111"}, {u'V', "101101101101010"}, {u'W', "101101111111101"},
    {u'X', "101101010101101"}, {u'Y', "101101010010010"}, {u'Z', "111001010100111"},
    {u':', "000010000010000"}, {u'.', "000000000000010"}, {u'-', "000000111000000"},
    {u'%', "101001010100101"}, {u'/', "001001010100100"}, {u'#', "101111101111101"},
    {u'+', "000010111010000"}, {u'>', "100010001010100"}, {u'!', "010010010000010"},
    {u'?', "110001010000010"}, {u' ', "000000000000000"}, {u'\u00B7', "000000010000000"},
}};
// The same cells as "?", so a character without a glyph shows as a question mark.
constexpr const char *kUnknownGlyph = "110001010000010";
constexpr int kGlyphW = 3;
constexpr int kGlyphCells = 15;
// Three columns of glyph and one blank column between letters.
constexpr int kPenStep = 4;

} // namespace office_art_decor

Px wallClock()
{
    namespace od = office_art_decor;
    Px px(12, 12);
    const od::Brush b(px);
    b.disc(6, 6, 6, office_art_style::kWallClockDarkSlateGray);
    // Painted over the larger disc, so what stays visible of the first one is a thin rim.
    b.disc(6, 6, 5, office_art_style::kWallClockFloralWhite);
    return px;
}

// Hour 0 is at the top and the hours run clockwise, since y grows downwards and the cosine is
// subtracted. Hour 0 gives (14, 5), hour 3 (23, 14) and hour 6 (14, 23), a radius of 9 that stays
// within the face of 11.
PxPoint bigClockMark(int hour)
{
    const double a = (hour / 12.0) * std::numbers::pi * 2;
    return {pxRound(std::sin(a) * 9 + 14), pxRound(14 - std::cos(a) * 9)};
}

Px bigClock()
{
    namespace od = office_art_decor;
    Px px(28, 28);
    const od::Brush b(px);
    b.disc(14, 14, 13, office_art_style::kBigClockDarkSlateGray);
    b.disc(14, 14, 11, office_art_style::kBigClockFloralWhite);
    for (int i = 0; i < 12; ++i) {
        const PxPoint mark = bigClockMark(i);
        b.dot(mark.x, mark.y, office_art_style::kBigClockDarkSlateGray);
    }
    return px;
}

Px sign(int width, const QString &colour)
{
    namespace od = office_art_decor;
    // A sign without width yields an empty picture instead of reaching the drawing below.
    if (width < 1)
        return {};
    Px px(width, 12);
    const od::Brush b(px);
    const double w = width;
    b.framed(0, 0, w, 12, office_art_style::kSignDarkSlateGray, office_art_style::kSignLinen);
    b.rect(1, 1, 3, 10, colour);
    // Drawn after the coloured strip, whose last row is also y 10, so the shadow line runs across
    // the foot of the strip too.
    b.rect(1, 10, w - 2, 1, shade(od::c(office_art_style::kSignLinen), -0.2));
    return px;
}

Px timeClock()
{
    namespace od = office_art_decor;
    Px px(18, 20);
    const od::Brush b(px);
    b.framed(0, 0, 18, 20, office_art_style::kTimeClockDarkSlateGray,
             office_art_style::kTimeClockLinen);
    b.rect(3, 3, 12, 6, office_art_style::kTimeClockBlack);
    // The lights are 2 wide and 3 apart, leaving a one-pixel gap, and they sit inside the black
    // panel at x 3 to 14.
    for (const int x : {4, 7, 10})
        b.rect(x, 5, 2, 2, office_art_style::kTimeClockSpringGreen);
    b.rect(4, 12, 10, 2, office_art_style::kTimeClockDimGray);
    b.rect(6, 15, 6, 3, office_art_style::kTimeClockIndianRed);
    return px;
}

Px wallScreen(int width, int height)
{
    namespace od = office_art_decor;
    if (width < 1 || height < 1)
        return {};
    Px px(width, height);
    const od::Brush b(px);
    const double w = width;
    const double h = height;
    b.rect(0, 0, w, h, office_art_style::kWallScreenBlack);
    b.rect(0, 0, w, 1, office_art_style::kWallScreenDarkSlateGray);
    // Cuts the middle out of the filled rectangle, so it must come after the fill. It leaves 2
    // pixels at the top and sides and 3 at the bottom: a 40 × 24 screen is cleared over 36 × 19
    // from (2, 2).
    px.clear(2, 2, w - 4, h - 5);
    // Centred on the bottom edge: at width 40 it covers x 17 to 22, in the last two rows.
    b.rect(w / 2 - 3, h - 2, 6, 2, office_art_style::kWallScreenDarkSlateGray);
    return px;
}

Px whiteboard(int width)
{
    namespace od = office_art_decor;
    if (width < 1)
        return {};
    Px px(width, 18);
    const od::Brush b(px);
    const double w = width;
    b.framed(0, 0, w, 16, office_art_style::kWhiteboardSilver, office_art_style::kWhiteboardWhite);
    // The width alone seeds the strokes, so they depend on nothing else about the board.
    ARng rng = arng(ahash(QStringLiteral("wb%1").arg(width)));
    for (int i = 0; i < 4; ++i) {
        // The two draws are separate statements because the evaluation order of function arguments
        // isn't fixed; swapping them would change the picture.
        const double a = rng();
        const double bb = rng();
        // With a and bb both 0.5 and a width of 40, the stroke starts at x 5 and is 18 long. The
        // strokes lie on rows 3, 6, 9 and 12. kDecorInks must hold at least four colours.
        b.rect(pxFloor(5 * a) + 3, 3 * i + 3, double(pxFloor(bb * (w - 16))) + 6, 1,
               office_art_style::kDecorInks[std::size_t(i)]);
    }
    // The board is 16 high and the tray takes the two rows below it, which make up the picture's
    // 18.
    b.rect(2, 16, w - 4, 2, office_art_style::kWhiteboardLightSlateGray);
    b.rect(w - 9, 15, 4, 1, office_art_style::kWhiteboardTomato);
    return px;
}

Px poster(const QString &seed)
{
    namespace od = office_art_decor;
    ARng rng = arng(ahash(seed));
    // The seed picks the colour, and kDecorPosters must hold at least five. The picture area and
    // the last line are shades of that same colour.
    const QString colour = od::c(office_art_style::kDecorPosters[std::size_t(rng.index(5))]);
    Px px(12, 14);
    const od::Brush b(px);
    b.framed(0, 0, 12, 14, office_art_style::kPosterDarkSlateGray, colour);
    b.rect(3, 3, 6, 5, shade(colour, -0.3));
    b.rect(2, 10, 8, 1, office_art_style::kPosterWhite);
    b.rect(2, 12, 5, 1, shade(colour, 0.5));
    return px;
}

Px rug(int width, int height, const std::optional<QString> &colour)
{
    namespace od = office_art_decor;
    if (width < 1 || height < 1)
        return {};
    Px px(width, height);
    const od::Brush b(px);
    const QString base = colour.value_or(od::c(kRugColour));
    const double w = width;
    const double h = height;
    // The four fills go from the outside in, each inset 2 pixels further than the one before, so
    // every earlier fill stays visible as a band. Another order would hide the inner ones.
    b.rect(0, 0, w, h, shade(base, -0.2));
    b.rect(2, 2, w - 4, h - 4, base);
    b.rect(4, 4, w - 8, h - 8, shade(base, 0.12));
    b.rect(6, 6, w - 12, h - 12, base);
    // Fringe dots at x 0, 3, 6 and so on, drawn last so that they lie over the border. The 64-bit
    // counter can't overflow when it steps past a width near the int limit.
    for (qint64 x = 0; x < width; x += 3) {
        b.dot(double(x), 0, office_art_style::kRugBlanchedAlmond);
        b.dot(double(x), h - 1, office_art_style::kRugBlanchedAlmond);
    }
    return px;
}

// The table holds capitals only, so a lower-case letter gets the unknown glyph unless the caller
// raises it first, as pixelText does. The returned view points at constants and stays valid.
QLatin1StringView pixelGlyph(QChar character)
{
    for (const office_art_decor::Glyph &glyph : office_art_decor::kGlyphs) {
        if (glyph.character == character.unicode())
            return QLatin1StringView(glyph.pattern);
    }
    return QLatin1StringView(office_art_decor::kUnknownGlyph);
}

int pixelText(Px &target, QStringView text, double x, double y, const QString &colour)
{
    namespace od = office_art_decor;
    const std::uint32_t argb = pxCached(colour);
    double pen = x;
    // This walks UTF-16 units, so a character stored as a surrogate pair draws two unknown glyphs
    // and advances twice.
    for (const QChar unit : text) {
        const QLatin1StringView glyph = pixelGlyph(unit.toUpper());
        for (int j = 0; j < od::kGlyphCells; ++j) {
            if (glyph[j] == QLatin1Char('1'))
                target.rect(pen + j % od::kGlyphW, y + j / od::kGlyphW, 1, 1, argb);
        }
        pen += od::kPenStep;
    }
    // The advance, not the inked width: it includes the blank column after the last glyph, so "AB"
    // returns 8 and an empty text 0.
    return pxRound(double(text.size()) * od::kPenStep);
}

} // namespace office_art
