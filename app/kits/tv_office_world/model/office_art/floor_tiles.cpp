// The floor tiles: one 16 × 16 tile per floor kind, colour and pattern 0 to 7, drawn from a
// generator seeded by the tile's own description, so a tile is the same in every bake.
#include "kits/tv_office_world/model/office_art/bake.h"
#include "kits/tv_office_world/model/office_art/office_art_style.h"

namespace office_art {

namespace office_art_floor {

// The table is also the list of known kinds. floorTile takes an empty result as an unknown kind
// and paints a flat tile, so a new kind needs an entry here and a branch there; with an entry
// alone it would fall through to the last branch and be drawn as grass.
QString defaultColour(const QString &kind)
{
    static const std::map<QString, QString> kDefaults = {
        {QStringLiteral("wood"), office_art_style::kDefaultColourWoodPeru},
        {QStringLiteral("carpet"), office_art_style::kDefaultColourCarpetSlateGray},
        {QStringLiteral("tile"), office_art_style::kDefaultColourTileAntiqueWhite},
        {QStringLiteral("tech"), office_art_style::kDefaultColourTechDarkSlateGray},
        {QStringLiteral("concrete"), office_art_style::kDefaultColourConcreteDarkGray},
        {QStringLiteral("epoxy"), office_art_style::kDefaultColourEpoxyDarkGray},
        {QStringLiteral("marble"), office_art_style::kDefaultColourMarbleGainsboro},
        {QStringLiteral("deck"), office_art_style::kDefaultColourDeckTan},
        {QStringLiteral("pavement"), office_art_style::kDefaultColourPavementSilver},
        {QStringLiteral("asphalt"), office_art_style::kDefaultColourAsphaltDimGray},
        {QStringLiteral("grass"), office_art_style::kDefaultColourGrassOliveDrab},
    };
    const auto found = kDefaults.find(kind);
    return found == kDefaults.end() ? QString() : found->second;
}

// Each call uses up one draw of the generator, so x and y need a call each. A draw of 0.5 gives
// pixel 8.
int draw16(ARng &r)
{
    return pxFloor(r() * 16);
}

/// `count` speckles: x, y and a shade amount drawn in this order, each pixel set to the base
/// shaded by (d − 0.5)·amount.
void noise(Px &t, ARng &r, const QString &base, double amount, int count)
{
    for (int n = 0; n < count; ++n) {
        // The draws stand in statements of their own because C++ leaves the order in which
        // function arguments are evaluated open; inside the P1 call, x and y could swap between
        // compilers and change the tile.
        const int x = draw16(r);
        const int y = draw16(r);
        const double d = r();
        P1(t, x, y, shade(base, (d - 0.5) * amount));
    }
}

/// The tile's top row and left column in one colour: the joint it shares with its neighbours.
void edges(Px &t, const QString &colour)
{
    R(t, 0, 0, 16, 1, colour);
    R(t, 0, 0, 1, 16, colour);
}

/// `count` pixels of one colour, each at an x and then a y drawn in that order.
void sparkles(Px &t, ARng &r, const QString &colour, int count)
{
    for (int n = 0; n < count; ++n) {
        const int x = draw16(r);
        const int y = draw16(r);
        P1(t, x, y, colour);
    }
}

// Four planks of four rows, each with a lit top row and a dark seam on its last row. Each plank
// takes seven draws, one for its tone and six for its grain.
void wood(Px &t, ARng &r, const QString &base, int pattern)
{
    for (int i = 0; i < 4; ++i) {
        const QString b = shade(base, (r() - 0.5) * 0.16);
        R(t, 0, 4 * i, 16, 4, b);
        R(t, 0, 4 * i + 3, 16, 1, shade(b, -0.2));
        R(t, 0, 4 * i, 16, 1, shade(b, 0.08));
        // The joints alternate from plank to plank: pattern 0 puts them at columns 7, 15, 7, 15
        // and pattern 1 at 15, 7, 15, 7.
        const int joint = (pattern + i) % 2 == 1 ? 15 : 7;
        const QString jointColour = shade(b, -0.28);
        for (int dy = 0; dy < 3; ++dy)
            P1(t, joint, 4 * i + dy, jointColour);
        const QString grain = shade(b, -0.1);
        for (int g = 0; g < 3; ++g) {
            const int x = draw16(r);
            // The row is 4i + 1 or 4i + 2, which keeps the grain off the plank's lit row and its
            // seam.
            const int y = 4 * i + 1 + pxFloor(r() * 2);
            P1(t, x, y, grain);
        }
    }
}

void carpet(Px &t, ARng &r, const QString &base)
{
    R(t, 0, 0, 16, 16, base);
    const QString weave = shade(base, 0.05);
    for (int y = 0; y < 16; y += 2) {
        // The first column alternates between 0 and 1 on the even rows: row 0 starts at 0, row 2
        // at 1, row 4 at 0. Odd rows keep the plain base until the noise is laid over them.
        for (int x = (y / 2) & 1; x < 16; x += 2)
            P1(t, x, y, weave);
    }
    noise(t, r, base, 0.18, 18);
}

// Takes neither generator nor pattern, so the eight patterns of one colour look alike.
void ceramic(Px &t, const QString &base)
{
    R(t, 0, 0, 16, 16, base);
    const QString q = shade(base, -0.08);
    R(t, 8, 0, 8, 8, q);
    R(t, 0, 8, 8, 8, q);
    // The joints come after the quarters, since they run over the quarters' first row and column.
    edges(t, shade(base, -0.18));
    const QString inner = shade(base, -0.12);
    R(t, 0, 8, 16, 1, inner);
    R(t, 8, 0, 1, 16, inner);
    P1(t, 3, 3, shade(base, 0.3));
    P1(t, 11, 11, shade(q, 0.3));
}

void tech(Px &t, const QString &base, int pattern)
{
    R(t, 0, 0, 16, 16, base);
    R(t, 0, 0, 16, 1, shade(base, 0.18));
    R(t, 0, 0, 1, 16, shade(base, 0.12));
    R(t, 0, 15, 16, 1, shade(base, -0.35));
    R(t, 15, 0, 1, 16, shade(base, -0.3));
    // Patterns 0, 3 and 6 get five vent slots on the odd rows 3 to 11; patterns 1, 2, 4, 5 and 7
    // get four corner rivets.
    if (pattern % 3 != 0) {
        const QString rivet = shade(base, 0.3);
        P1(t, 2, 2, rivet);
        P1(t, 13, 2, rivet);
        P1(t, 2, 13, rivet);
        P1(t, 13, 13, rivet);
    } else {
        const QString vent = shade(base, -0.25);
        for (int y = 3; y <= 11; y += 2)
            R(t, 3, y, 10, 1, vent);
    }
}

void concrete(Px &t, ARng &r, const QString &base, int pattern)
{
    R(t, 0, 0, 16, 16, base);
    noise(t, r, base, 0.12, 26);
    // Patterns 0 and 4 get a joint on the bottom row, and patterns 0 and 5 the two light specks
    // below, so pattern 0 has both.
    if ((pattern & 3) == 0)
        R(t, 0, 15, 16, 1, shade(base, -0.1));
    if (pattern % 5 == 0) {
        const QString speck = shade(base, 0.25);
        P1(t, 6, 4, speck);
        P1(t, 7, 4, speck);
    }
}

void epoxy(Px &t, ARng &r, const QString &base)
{
    R(t, 0, 0, 16, 16, base);
    noise(t, r, base, 0.1, 16);
    sparkles(t, r, shade(base, 0.25), 2);
}

void marble(Px &t, ARng &r, const QString &base)
{
    R(t, 0, 0, 16, 16, base);
    const QString vein = shade(base, -0.12);
    int v = draw16(r);
    for (int y = 0; y < 16; ++y) {
        // The step is -1, 0 or 1, so the vein moves at most one column per row and stays
        // connected.
        v += pxFloor(r() * 3) - 1;
        // A floor modulo: a vein that walks left past 0 comes back at the right edge.
        P1(t, ((v % 16) + 16) % 16, y, vein);
    }
    // Drawn over the vein, which would otherwise break the joint on row 0 and wherever it touches
    // column 0.
    edges(t, shade(base, -0.06));
}

void deck(Px &t, ARng &r, const QString &base, int pattern)
{
    for (int i = 0; i < 4; ++i) {
        const QString p = shade(base, (r() - 0.5) * 0.14);
        R(t, 4 * i, 0, 4, 16, p);
        R(t, 4 * i + 3, 0, 1, 16, shade(p, -0.3));
        // The mask wraps the row into 0 to 15 and staggers the marks: pattern 1 puts them at rows
        // 5, 12, 3 and 10 on the four boards.
        P1(t, 4 * i + 1, (7 * i + 5 * pattern) & 15, shade(p, -0.2));
    }
}

void pavement(Px &t, ARng &r, const QString &base)
{
    R(t, 0, 0, 16, 16, base);
    edges(t, shade(base, -0.15));
    const QString inner = shade(base, -0.1);
    R(t, 0, 8, 16, 1, inner);
    // The upper half is split at column 8 and the lower half at column 4, so the vertical joints
    // do not line up across row 8.
    R(t, 8, 0, 1, 8, inner);
    R(t, 4, 8, 1, 8, inner);
    noise(t, r, base, 0.1, 10);
}

void grass(Px &t, ARng &r, const QString &base)
{
    R(t, 0, 0, 16, 16, base);
    const QString light = shade(base, 0.2);
    const QString dark = shade(base, -0.15);
    for (int n = 0; n < 22; ++n) {
        const int x = draw16(r);
        // The row stops at 14 so that the dark pixel one row below the light one still lands on
        // the tile.
        const int y = pxFloor(r() * 15);
        P1(t, x, y, light);
        P1(t, x, y + 1, dark);
    }
}

} // namespace office_art_floor

Px floorTile(const QString &kind, int pattern, const std::optional<QString> &colour)
{
    namespace of = office_art_floor;
    Px t(kTileSize, kTileSize);
    const QString fallback = of::defaultColour(kind);
    // An unknown kind gets a flat tile even if the caller passed a colour.
    if (fallback.isEmpty()) {
        R(t, 0, 0, 16, 16, office_art_style::kFloorTileDarkGray);
        return t;
    }
    const QString base = colour.value_or(fallback);
    // The seed takes the colour as passed, not the fallback. Passing a kind's default colour
    // explicitly therefore keeps the base but seeds the generator from a different string than
    // passing none.
    ARng r = arng(ahash(kind + QString::number(pattern) + colour.value_or(QString())));
    if (kind == u"wood")
        of::wood(t, r, base, pattern);
    else if (kind == u"carpet")
        of::carpet(t, r, base);
    else if (kind == u"tile")
        of::ceramic(t, base);
    else if (kind == u"tech")
        of::tech(t, base, pattern);
    else if (kind == u"concrete")
        of::concrete(t, r, base, pattern);
    else if (kind == u"epoxy")
        of::epoxy(t, r, base);
    else if (kind == u"marble")
        of::marble(t, r, base);
    else if (kind == u"deck")
        of::deck(t, r, base, pattern);
    else if (kind == u"pavement")
        of::pavement(t, r, base);
    else if (kind == u"asphalt") {
        R(t, 0, 0, 16, 16, base);
        of::noise(t, r, base, 0.22, 34);
    } else {
        of::grass(t, r, base);
    }
    return t;
}

const Px &OFloorCache::floorPx(const QString &kind, qint64 seed,
                               const std::optional<QString> &colour)
{
    // The mask gives 0 to 7 for negative seeds too (-1 gives 7), where a remainder could be
    // negative. Seeds that differ by a multiple of 8 share one tile.
    const int pattern = int(seed & 7);
    const QString key = kind + QLatin1Char('|') + QString::number(pattern) + QLatin1Char('|') +
                        colour.value_or(QString());
    auto found = m_tiles.find(key);
    // A tile is painted only on a miss. The reference returned points into m_tiles, so it is good
    // only as long as that entry is.
    if (found == m_tiles.end())
        found = m_tiles.emplace(key, floorTile(kind, pattern, colour)).first;
    return found->second;
}

} // namespace office_art
