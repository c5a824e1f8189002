// The furniture of the office floors: desks, monitors, chairs, plants, shelves, the kitchen,
// tables, sofas, counters, arcades, the reception's desk and the floor robot.
#include "kits/tv_office_world/model/office_art/office_art_style.h"
#include "kits/tv_office_world/model/office_art/prop_parts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace office_art {

namespace office_art_furniture {

using prop_parts::Brush;
using prop_parts::c;

/// The chair's back at its turn: in front of the seat when it sits low (dy ≥ 1).
void chairBack(const Brush &b, const QString &colour, const QString &light, const QString &dark,
               ChairTurn turn)
{
    // The back narrows as it swings sideways: 8 pixels wide at dx 0, 5 pixels at dx 5 or -5.
    const double width = 8 - 0.6 * std::abs(turn.dx);
    b.slab(turn.dx + 4, turn.dy + 5, width, 8, colour, light);
    b.rect(turn.dx + 4, turn.dy + 12, width, 1, dark);
}

// Painted before the foliage, so leaves and stems that reach down to the rim lie over it. Within
// the pot, the dark strip on row 18 comes last, inside the ends of the wider rim.
void plantPot(const Brush &b)
{
    b.rect(4, 19, 8, 6, office_art_style::kPlantPotSienna);
    b.rect(3, 18, 10, 2, office_art_style::kPlantPotDarkSalmon);
    b.rect(5, 24, 6, 1, office_art_style::kPlantPotSienna2);
    b.rect(4, 19, 1, 5, office_art_style::kPlantPotDarkSalmon2);
    b.rect(4, 18, 8, 1, office_art_style::kPlantPotDimGray);
}

// Only the three upper leaves and their veins follow the sway; the two lower leaves and the middle
// one stay put, so the plant bends from its top.
void monstera(const Brush &b, int s)
{
    b.rect(s + 2, 6, 5, 4, office_art_style::kMonsteraMediumSeaGreen);
    b.rect(s + 9, 4, 5, 5, office_art_style::kMonsteraSeaGreen);
    b.rect(s + 5, 1, 6, 5, office_art_style::kMonsteraLightGreen);
    b.rect(1, 11, 5, 4, office_art_style::kMonsteraSeaGreen);
    b.rect(10, 10, 5, 4, office_art_style::kMonsteraMediumSeaGreen);
    b.rect(6, 9, 4, 5, office_art_style::kMonsteraSeaGreen2);
    // The stem bends with the leaves: rows 6 to 9 shift by the sway, while rows 10 to 17 stay at
    // column 7 and keep it rooted in the pot.
    for (int y = 6; y <= 17; ++y)
        b.dot(y <= 9 ? s + 7 : 7, y, office_art_style::kMonsteraSeaGreen2);
    b.dot(s + 4, 7, office_art_style::kMonsteraSeaGreen2);
    b.dot(s + 11, 6, office_art_style::kMonsteraSeaGreen2);
    b.dot(s + 8, 3, office_art_style::kMonsteraSeaGreen2);
}

void tallPlant(const Brush &b, int s)
{
    for (int i = 0; i <= 8; ++i) {
        // The sine throws the leaves from side to side on the way down: without sway the first
        // four start at columns 5, 9, 4 and 1. Only leaves 0 to 4, the upper ones, move with the
        // sway.
        const int x = pxRound(4 * std::sin(1.7 * i)) + 5 + (i <= 4 ? s : 0);
        b.rect(x, 2 * i, 4, 3, office_art_style::kFurnitureLeaves[std::size_t(i % 3)]);
        b.dot(x, 2 * i + 2, office_art_style::kTallPlantSeaGreen);
    }
    // The stem goes on last and covers the leaves that cross columns 7 and 8.
    b.rect(7, 10, 2, 8, office_art_style::kTallPlantDimGray);
}

void bush(const Brush &b, int s)
{
    for (int i = 0; i <= 6; ++i) {
        // The angle runs from -1.2 to 1.2 and spreads seven leaves over an arc. Leaf 0 has a lift
        // of 2 and sits at column 2, row 8; leaf 3, at angle 0, has a lift of 6 and sits at column
        // 7, row 4. Only the odd leaves sway.
        const double a = 0.4 * i - 1.2;
        const int lift = pxRound(6 * std::cos(a));
        const int x = pxRound(5 * std::sin(a)) + 7 + (i % 2 == 1 ? s : 0);
        b.rect(x, 10 - lift, 3, 3, office_art_style::kFurnitureLeaves[std::size_t(i % 3)]);
        // The height grows with the lift, so the stem ends on row 16 whatever the leaf: a lift of
        // 6 starts it at row 6 with 11 rows.
        b.rect(7, 12 - lift, 2, lift + 5, office_art_style::kBushSeaGreen);
    }
}

} // namespace office_art_furniture

// Frames 0, 1, 2 and 3 give 0, 1, 0 and -1, and the cycle repeats every four frames. Rounding
// turns the tiny remainder of sin(π) into a true 0.
int propSway(int frame)
{
    return pxRound(std::sin(frame * std::numbers::pi / 2));
}

Px desk(const QString &colour)
{
    namespace of = office_art_furniture;
    Px px(32, 22);
    const of::Brush b(px);
    const QString s1 = shade(colour, -0.22);
    const QString s2 = shade(colour, -0.42);
    b.slab(0, 2, 32, 10, colour, shade(colour, 0.2));
    // The shaded row replaces the last row of the desk top, which the slab has just filled; the
    // front below starts at row 12.
    b.rect(0, 11, 32, 1, s1);
    b.rect(1, 12, 30, 7, s1);
    b.rect(1, 18, 30, 1, s2);
    b.rect(2, 13, 12, 5, shade(s1, -0.08));
    b.rect(7, 15, 3, 1, shade(colour, 0.1));
    b.twins(1, 29, 19, 2, 3, s2);
    b.rect(11, 8, 10, 3, office_art_style::kDeskGainsboro);
    b.rect(11, 10, 10, 1, office_art_style::kDeskDarkGray);
    // Five dots at columns 12 to 20 on row 9, the middle of the keyboard's three rows; the row
    // beneath is its dark edge.
    for (int x = 12; x <= 20; x += 2)
        b.dot(x, 9, office_art_style::kDeskSilver);
    b.rect(23, 7, 3, 2, office_art_style::kDeskGainsboro2);
    b.rect(24, 8, 3, 2, office_art_style::kDeskWhiteSmoke);
    b.rect(4, 9, 4, 3, office_art_style::kDeskWhiteSmoke);
    b.rect(5, 9, 2, 1, office_art_style::kDeskLightGray);
    // The outline comes after the last shape, as it does for the other outlined pieces here;
    // anything painted later would go without it.
    px.outline(0.5);
    return px;
}

Px monitorFrame()
{
    namespace of = office_art_furniture;
    Px px(16, 14);
    const of::Brush b(px);
    b.slab(0, 0, 16, 11, office_art_style::kMonitorFrameBlack,
           office_art_style::kMonitorFrameDarkSlateGray);
    b.rect(6, 11, 4, 2, office_art_style::kMonitorFrameDarkSlateGray);
    b.rect(4, 13, 8, 1, office_art_style::kMonitorFrameBlack);
    // Cuts a 14 × 9 opening out of the 16 × 11 slab and leaves a frame one pixel wide. It has to
    // follow the slab, which would fill the opening again.
    px.clear(1, 1, 14, 9);
    return px;
}

// Places the back on an ellipse around the seat, 5 pixels to each side and 3 up and down. Frame 0
// gives (0, -3), a quarter of the turn (5, 0) and half of it (0, 3).
ChairTurn chairTurn(int frame)
{
    const double theta = frame * 2 * std::numbers::pi / kChairFrames;
    return {pxRound(5 * std::sin(theta)), pxRound(-3 * std::cos(theta))};
}

// Frame i of the result shows the chair at chairTurn(i), so one index serves both functions.
std::vector<Px> chairFrames(const QString &colour)
{
    namespace of = office_art_furniture;
    const QString light = shade(colour, 0.2);
    const QString dark = shade(colour, -0.25);
    std::vector<Px> frames;
    for (int i = 0; i < kChairFrames; ++i) {
        Px px(16, 20);
        const of::Brush b(px);
        const ChairTurn turn = chairTurn(i);
        b.rect(7, 13, 2, 3, office_art_style::kChairFramesDimGray);
        b.rect(3, 16, 10, 1, office_art_style::kChairFramesDimGray);
        // The first pair names its type so that the compiler can deduce the list; the bare braces
        // after it could not do so alone.
        for (const auto &[x, y] : {std::pair{2, 17}, {13, 17}, {7, 18}, {5, 17}, {10, 17}})
            b.dot(x, y, office_art_style::kChairFramesPairBlack);
        // The two tests around the seat are exact opposites, so the back is painted once per
        // frame. At dy -3 it fills rows 2 to 9, just above the seat at row 10; at dy 3 it fills
        // rows 8 to 15 and must cover the seat.
        if (turn.dy < 1)
            of::chairBack(b, colour, light, dark, turn);
        b.slab(3, 10, 10, 4, colour, light);
        b.rect(3, 13, 10, 1, dark);
        if (turn.dy >= 1)
            of::chairBack(b, colour, light, dark, turn);
        px.outline(0.45);
        frames.push_back(std::move(px));
    }
    return frames;
}

// A kind other than monstera or tall becomes a bush. Frames 0 and 2 come out the same, since the
// sway is 0 in both.
Px plant(const QString &kind, int frame)
{
    namespace of = office_art_furniture;
    Px px(16, 26);
    const of::Brush b(px);
    const int s = propSway(frame);
    of::plantPot(b);
    if (kind == QLatin1String("monstera"))
        of::monstera(b, s);
    else if (kind == QLatin1String("tall"))
        of::tallPlant(b, s);
    else
        of::bush(b, s);
    px.outline(0.45);
    return px;
}

Px bookshelf()
{
    namespace of = office_art_furniture;
    Px px(32, 34);
    const of::Brush b(px);
    b.slab(0, 0, 32, 34, office_art_style::kBookshelfSienna,
           shade(of::c(office_art_style::kBookshelfSienna), 0.2), 2);
    b.rect(2, 2, 28, 30, office_art_style::kBookshelfBlack);
    // The seed is a constant, so the shelf holds the same books each time it is drawn.
    ARng rng = arng(ahash(u"shelf32"));
    for (int i = 0; i < 3; ++i) {
        // The step is at the end of the body because it depends on the book's width. It is at
        // least 2, so the loop ends.
        for (int x = 3; x < 28;) {
            // The draws are named one by one to fix their order: width, height, colour, then the
            // gap. Moving, adding or dropping one changes the books that follow.
            const double a = rng();
            const double bb = rng();
            const double cc = rng();
            const int t = pxFloor(3 * a);
            const int u = pxFloor(3 * bb);
            const QString colour =
                of::c(office_art_style::kFurnitureBooks[std::size_t(pxFloor(7 * cc))]);
            // A book is 2 to 4 wide and 6 to 8 high, and its foot rests on the board whatever its
            // height: on shelf 0 with u = 2 it covers rows 3 to 10, and the board starts at row
            // 11. The minimum trims the last book at column 28, so at x = 26 a book 4 wide becomes
            // 2 wide.
            b.rect(x, 10 * i + 5 - u, std::min(t + 2, 28 - x), u + 6, colour);
            b.dot(x, 10 * i + 5 - u, shade(colour, 0.3));
            const double d = rng();
            // About one book in seven is followed by a gap of two pixels.
            x += t + 2 + (d < 0.15 ? 2 : 0);
        }
        b.rect(2, 10 * i + 11, 28, 2, office_art_style::kBookshelfSienna);
    }
    px.outline(0.5);
    return px;
}

Px cabinet()
{
    namespace of = office_art_furniture;
    Px px(16, 24);
    const of::Brush b(px);
    b.slab(0, 0, 16, 24, office_art_style::kCabinetDarkGray, office_art_style::kCabinetLightGray,
           2);
    // The drawers are six rows high at a pitch of seven, on rows 3 to 8, 10 to 15 and 17 to 22, so
    // one row of the body shows between them. The dark line is each drawer's last row.
    for (int i = 0; i < 3; ++i) {
        b.rect(1, 7 * i + 3, 14, 6, office_art_style::kCabinetLightSteelBlue);
        b.rect(6, 7 * i + 5, 4, 1, office_art_style::kCabinetSlateGray);
        b.rect(1, 7 * i + 8, 14, 1, office_art_style::kCabinetLightSlateGray);
    }
    px.outline(0.5);
    return px;
}

Px printer()
{
    namespace of = office_art_furniture;
    Px px(24, 24);
    const of::Brush b(px);
    b.slab(1, 8, 22, 14, office_art_style::kPrinterGainsboro, office_art_style::kPrinterWhiteSmoke);
    b.rect(1, 21, 22, 1, office_art_style::kPrinterDarkGray);
    b.twins(2, 19, 22, 3, 2, office_art_style::kPrinterDimGray);
    // Painted after the body, because its last row, 8, is also the body's first.
    b.slab(3, 3, 18, 6, office_art_style::kPrinterLightGray, office_art_style::kPrinterAliceBlue);
    b.rect(4, 11, 16, 2, office_art_style::kPrinterDarkSlateGray);
    b.rect(15, 15, 6, 4, office_art_style::kPrinterDarkSlateGray2);
    b.dot(16, 16, office_art_style::kPrinterSpringGreen);
    b.dot(18, 16, office_art_style::kPrinterGoldenrod);
    b.rect(3, 15, 9, 1, office_art_style::kPrinterSilver);
    b.rect(3, 17, 9, 1, office_art_style::kPrinterSilver);
    px.outline(0.5);
    return px;
}

Px rack()
{
    namespace of = office_art_furniture;
    Px px(16, 36);
    const of::Brush b(px);
    b.slab(0, 0, 16, 36, office_art_style::kRackBlack, office_art_style::kRackDarkSlateGray, 2);
    b.rect(1, 2, 14, 32, office_art_style::kRackDarkSlateGray2);
    // Seven units of three rows at a pitch of four leave one dark row between neighbours; the last
    // ends on row 29, within the panel that runs to row 33.
    for (int i = 0; i < 7; ++i) {
        b.slab(2, 4 * i + 3, 12, 3, office_art_style::kRackDarkSlateGray3,
               office_art_style::kRackDarkSlateGray4);
        b.rect(9, 4 * i + 4, 4, 1, office_art_style::kRackBlack2);
    }
    b.rect(0, 34, 16, 2, office_art_style::kRackBlack3);
    px.outline(0.6);
    return px;
}

Px gpuBox()
{
    namespace of = office_art_furniture;
    Px px(24, 30);
    const of::Brush b(px);
    b.slab(0, 2, 24, 26, office_art_style::kGpuBoxBlack, office_art_style::kGpuBoxDarkSlateGray, 2);
    b.rect(2, 6, 20, 18, office_art_style::kGpuBoxBlack2);
    // The centres are six rows apart and the radius is 2.5, so the discs do not touch.
    for (const int cy : {10, 16, 22})
        b.disc(12, cy, 2.5, office_art_style::kGpuBoxDarkSlateGray);
    b.rect(2, 25, 20, 1, office_art_style::kGpuBoxMediumSlateBlue);
    b.rect(0, 28, 24, 2, office_art_style::kGpuBoxBlack3);
    px.outline(0.6);
    return px;
}

Px roundTable()
{
    namespace of = office_art_furniture;
    Px px(20, 18);
    const of::Brush b(px);
    const QString top = of::c(office_art_style::kRoundTableTopWheat);
    // The two overlapping rectangles round the top: rows 2 and 11 span columns 4 to 15, rows 3 to
    // 10 span columns 2 to 17.
    b.rect(2, 3, 16, 8, top);
    b.rect(4, 2, 12, 10, top);
    b.rect(2, 10, 16, 1, shade(top, -0.25));
    b.rect(4, 2, 12, 1, shade(top, 0.2));
    b.rect(9, 11, 2, 5, office_art_style::kRoundTableDimGray);
    b.rect(6, 16, 8, 1, office_art_style::kRoundTableDarkSlateGray);
    px.outline(0.5);
    return px;
}

Px coffeeMachine()
{
    namespace of = office_art_furniture;
    Px px(16, 22);
    const of::Brush b(px);
    b.slab(2, 2, 12, 16, office_art_style::kCoffeeMachineDarkSlateGray,
           office_art_style::kCoffeeMachineDimGray, 2);
    b.rect(4, 5, 8, 4, office_art_style::kCoffeeMachineBlack);
    b.dot(5, 6, office_art_style::kCoffeeMachineTomato);
    b.dot(7, 6, office_art_style::kCoffeeMachineSpringGreen);
    b.rect(5, 11, 6, 2, office_art_style::kCoffeeMachineLightSlateGray);
    b.rect(6, 13, 4, 1, office_art_style::kCoffeeMachineBlack);
    // The cup fills rows 15 to 17 and stands on the base at row 18. Row 14 stays free between it
    // and the spout.
    b.rect(6, 15, 4, 3, office_art_style::kCoffeeMachineLinen);
    b.rect(2, 18, 12, 2, office_art_style::kCoffeeMachineDimGray);
    px.outline(0.5);
    return px;
}

Px fridge()
{
    namespace of = office_art_furniture;
    Px px(16, 32);
    const of::Brush b(px);
    b.slab(1, 0, 14, 32, office_art_style::kFridgeAliceBlue, office_art_style::kFridgeWhite);
    b.rect(1, 12, 14, 1, office_art_style::kFridgeSilver);
    b.rect(12, 4, 1, 6, office_art_style::kFridgeLightSlateGray);
    b.rect(12, 15, 1, 10, office_art_style::kFridgeLightSlateGray);
    // Laid over the body and the door seam, so the seam on row 12 stops at column 12, short of the
    // shaded side.
    b.rect(13, 0, 2, 32, office_art_style::kFridgeLightGray);
    b.dot(4, 4, office_art_style::kFridgeGoldenrod);
    b.dot(5, 5, office_art_style::kFridgeCoral);
    px.outline(0.5);
    return px;
}

Px vending()
{
    namespace of = office_art_furniture;
    Px px(18, 32);
    const of::Brush b(px);
    b.slab(0, 0, 18, 32, office_art_style::kVendingFirebrick, office_art_style::kVendingTomato, 2);
    b.rect(2, 3, 10, 22, office_art_style::kVendingBlack);
    // The goods sit three columns and four rows apart. The index (i + j) % 5 moves the colours
    // along by one per row, which makes diagonals: row 0 uses 0, 1, 2 and row 4 uses 4, 0, 1.
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 3; ++j)
            b.rect(3 * j + 3, 4 * i + 4, 2, 3,
                   office_art_style::kFurnitureGoods[std::size_t((i + j) % 5)]);
    }
    b.rect(13, 6, 4, 6, office_art_style::kVendingDarkSlateGray);
    b.rect(13, 14, 4, 2, office_art_style::kVendingLinen);
    b.rect(2, 27, 10, 3, office_art_style::kVendingBlack2);
    px.outline(0.5);
    return px;
}

Px cooler()
{
    namespace of = office_art_furniture;
    Px px(12, 26);
    const of::Brush b(px);
    b.rect(3, 0, 6, 9, office_art_style::kCoolerSkyBlue);
    b.rect(4, 1, 2, 6, office_art_style::kCoolerLightBlue);
    b.slab(2, 9, 8, 15, office_art_style::kCoolerAliceBlue, office_art_style::kCoolerWhite);
    b.rect(4, 13, 1, 2, office_art_style::kCoolerCornflowerBlue);
    b.rect(7, 13, 1, 2, office_art_style::kCoolerTomato);
    // The body ends at row 23, so the foot continues it on rows 24 and 25 at the same width.
    b.rect(2, 24, 8, 2, office_art_style::kCoolerDarkGray);
    px.outline(0.5);
    return px;
}

Px sofa(const std::optional<QString> &colour, int width)
{
    namespace of = office_art_furniture;
    // A width below 1 gives an empty picture instead of a canvas without columns.
    if (width < 1)
        return {};
    Px px(width, 20);
    const of::Brush b(px);
    const QString base = colour.value_or(of::c(kSofaColour));
    const QString dark = shade(base, -0.25);
    const QString light = shade(base, 0.2);
    const int w = width;
    b.slab(0, 4, w, 12, base, light);
    b.slab(2, 9, w - 4, 6, shade(base, 0.08), light);
    // The arms go over the ends of the seat, and the dark base then runs across both. Moving the
    // seat after them would cover the arms' inner columns.
    b.twins(0, w - 3, 6, 3, 11, dark);
    b.rect(0, 15, w, 2, dark);
    b.twins(1, w - 3, 17, 2, 2, office_art_style::kSofaDarkSlateGray);
    // One cushion for each 14 pixels begun: a width of 32 gives 3.
    const int cushions = pxCeil(w / 14.0);
    // Starts at 1, so seams fall only between cushions: columns 11 and 21 for a width of 32, and
    // none up to a width of 14. The product is taken as a double to avoid both integer division
    // and overflow.
    for (int i = 1; i < cushions; ++i)
        b.rect(pxRound(double(w) * i / cushions), 9, 1, 6, dark);
    px.outline(0.5);
    return px;
}

Px longTable(int width)
{
    namespace of = office_art_furniture;
    if (width < 1)
        return {};
    Px px(width, 22);
    const of::Brush b(px);
    const int w = width;
    const QString top = of::c(office_art_style::kLongTableTopTan);
    b.slab(0, 4, w, 10, top, shade(top, 0.2));
    b.rect(0, 13, w, 2, shade(top, -0.25));
    b.twins(2, w - 4, 15, 2, 6, office_art_style::kLongTableDimGray);
    b.slab(0, 8, w, 2, office_art_style::kLongTableIndianRed,
           office_art_style::kLongTableIndianRed2);
    // The width alone seeds the table, so two tables of the same width are laid alike.
    ARng rng = arng(ahash(QStringLiteral("lt%1").arg(w)));
    // qint64 so that a huge width cannot overflow the step.
    for (qint64 x = 5; x < qint64(w) - 6; x += 16) {
        const QString far = of::c(office_art_style::kFurnitureSettings[std::size_t(rng.index(3))]);
        b.rect(double(x), 5, 6, 2, office_art_style::kLongTableLinen);
        b.dot(double(x + 2), 5, far);
        const QString near = of::c(office_art_style::kFurnitureSettings[std::size_t(rng.index(3))]);
        b.rect(double(x + 7), 11, 6, 2, office_art_style::kLongTableLinen);
        b.dot(double(x + 9), 11, near);
        // This draw happens at every place, glass or no glass, so the outcome does not shift the
        // settings that follow.
        if (rng() < 0.5)
            b.rect(double(x + 12), 4, 2, 3, office_art_style::kLongTableLightBlue);
    }
    px.outline(0.5);
    return px;
}

Px meetingTable(int width, int depth)
{
    namespace of = office_art_furniture;
    // Six rows are added below the top for the legs. The sum is taken in 64 bits because a depth
    // near the largest int would overflow; the canvas height is then capped at that largest int.
    const qint64 fullHeight = qint64(depth) + 6;
    if (width < 1 || fullHeight < 1)
        return {};
    Px px(width, int(std::min<qint64>(fullHeight, std::numeric_limits<int>::max())));
    const of::Brush b(px);
    // Kept as doubles so that halving the width does not truncate: a width of 41 puts the screen's
    // left edge at 14.5.
    const double w = width;
    const double d = depth;
    // Three overlapping rectangles step the corners in: row 0 starts at column 3, rows 1 and 2 at
    // column 1, and the rows from 3 on at column 0.
    b.rect(3, 0, w - 6, d, office_art_style::kMeetingTableLinen);
    b.rect(0, 3, w, d - 6, office_art_style::kMeetingTableLinen);
    b.rect(1, 1, w - 2, d - 2, office_art_style::kMeetingTableLinen);
    b.rect(3, 0, w - 6, 1, office_art_style::kMeetingTableWhite);
    b.rect(1, d - 2, w - 2, 2, office_art_style::kMeetingTableDarkGray);
    // The legs start at row d and fill the six rows that fullHeight added.
    b.twins(6, w - 8, d, 2, 6, office_art_style::kMeetingTableDimGray);
    b.framed(w / 2 - 6, 4, 12, 6, office_art_style::kMeetingTableDarkSlateGray,
             office_art_style::kMeetingTableDeepSkyBlue);
    px.outline(0.5);
    return px;
}

Px counter(int width)
{
    namespace of = office_art_furniture;
    if (width < 1)
        return {};
    Px px(width, 24);
    const of::Brush b(px);
    const int w = width;
    b.slab(0, 4, w, 6, office_art_style::kCounterLinen, office_art_style::kCounterWhite);
    b.slab(0, 10, w, 12, office_art_style::kCounterDimGray, office_art_style::kCounterDimGray2);
    // Panels eight wide at a pitch of twelve leave four pixels between them: a width of 40 gives
    // panels at 4, 16 and 28. The 64-bit step cannot overflow near the largest int.
    for (qint64 x = 4; x < w; x += 12)
        b.rect(double(x), 12, 8, 8, office_art_style::kCounterDimGray3);
    b.rect(0, 22, w, 2, office_art_style::kCounterBlack);
    px.outline(0.5);
    return px;
}

Px arcade(const QString &colour, bool lit)
{
    namespace of = office_art_furniture;
    Px px(24, 36);
    const of::Brush b(px);
    const QString dark = shade(colour, -0.35);
    const QString light = shade(colour, 0.25);
    b.rect(3, 2, 18, 34, office_art_style::kArcadeBlack);
    // The side strips lie on the first and last three columns of the black body, which stays
    // visible between them.
    b.twins(3, 18, 2, 3, 34, colour);
    b.rect(3, 2, 18, 6, colour);
    b.rect(5, 3, 14, 4, light);
    // A lit screen takes its tint from the cabinet's own colour, while a dark one looks the same
    // on each cabinet.
    if (lit)
        b.rect(6, 10, 12, 10, mix(colour, of::c(office_art_style::kArcadeWhite), 0.25));
    else
        b.rect(6, 10, 12, 10, office_art_style::kArcadeBlack2);
    b.rect(5, 9, 14, 1, dark);
    b.rect(5, 20, 14, 1, dark);
    b.rect(4, 22, 16, 4, office_art_style::kArcadeDarkSlateGray);
    b.rect(7, 22, 1, 2, office_art_style::kArcadeLightGray);
    // The stick's knob is on row 21, one row above the panel, and so crosses the dark bar under
    // the screen; it has to be painted after that bar.
    b.rect(6, 21, 3, 1, office_art_style::kArcadeFirebrick);
    b.rect(13, 23, 2, 1, office_art_style::kArcadeGoldenrod);
    b.rect(16, 23, 2, 1, office_art_style::kArcadeDeepSkyBlue);
    b.rect(5, 27, 14, 8, dark);
    b.rect(10, 29, 4, 2, office_art_style::kArcadeBlack3);
    px.outline(0.5);
    return px;
}

Px clientDesk()
{
    namespace of = office_art_furniture;
    Px px(32, 22);
    const of::Brush b(px);
    b.slab(0, 6, 32, 7, office_art_style::kClientDeskLinen, office_art_style::kClientDeskWhite);
    b.rect(0, 12, 32, 2, office_art_style::kClientDeskDarkGray);
    b.twins(2, 28, 14, 2, 8, office_art_style::kClientDeskDimGray);
    // The screen reaches rows 6 and 7, where the desk top already lies, so it is painted after the
    // desk to stand in front of it.
    b.framed(10, 1, 12, 7, office_art_style::kClientDeskDarkSlateGray,
             office_art_style::kClientDeskBlack);
    b.rect(9, 8, 14, 2, office_art_style::kClientDeskLightSlateGray);
    px.outline(0.5);
    return px;
}

// Returns two frames that differ only in the colour of the lamp; played in turn they make it
// blink.
std::vector<Px> robot()
{
    namespace of = office_art_furniture;
    std::vector<Px> frames;
    for (int frame = 0; frame < 2; ++frame) {
        Px px(14, 10);
        const of::Brush b(px);
        b.ellipse(7, 6, 7, 4, office_art_style::kRobotDarkSlateGray);
        // Smaller and one row higher than the dark ellipse beneath, so a dark rim stays visible,
        // widest at the bottom.
        b.ellipse(7, 5, 6, 3.5, office_art_style::kRobotGainsboro);
        b.rect(5, 3, 4, 1, office_art_style::kRobotLightSteelBlue);
        b.dot(7, 5,
              frame == 0 ? office_art_style::kRobotDarkCyan : office_art_style::kRobotTurquoise);
        frames.push_back(std::move(px));
    }
    return frames;
}

} // namespace office_art
