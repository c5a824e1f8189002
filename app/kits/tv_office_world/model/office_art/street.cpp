// The street, the building's shell, the warehouse and the factory floor's props: cars, trees,
// lamps, benches, the flag, the elevator, the booth, dock doors, forklifts, pallets, racks and
// the generic machine.
#include "kits/tv_office_world/model/office_art/office_art_style.h"
#include "kits/tv_office_world/model/office_art/prop_parts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace office_art {

namespace office_art_street {

using prop_parts::Brush;
using prop_parts::c;

/// Facing right for 0 or more, else the mirror image of the outlined drawing.
Px faced(Px px, int direction)
{
    return direction < 0 ? px.flipX() : px;
}

// The cloth's width in one-pixel columns and also the wave's period in `flagOffset`, so the flag
// shows one full wave. The columns start at x 4, so the last one is x 23 of a 26-wide picture.
constexpr int kFlagColumns = 20;
constexpr int kShutterRows = 26;

} // namespace office_art_street

// The list is built on the first call and then shared, so the returned reference stays valid
// between calls.
const std::vector<QString> &carColours()
{
    static const std::vector<QString> colours = {
        office_art_style::kCarColoursFirebrick,  office_art_style::kCarColoursCornflowerBlue,
        office_art_style::kCarColoursWhiteSmoke, office_art_style::kCarColoursDarkSlateGray,
        office_art_style::kCarColoursGoldenrod,  office_art_style::kCarColoursMediumSeaGreen,
        office_art_style::kCarColoursSlateBlue};
    return colours;
}

// Drawn facing right, front lamp at x 33 and rear lamp at x 1, and mirrored as the last step. In
// the 36-wide picture columns 33 and 34 then land on 2 and 1, so the two lamps swap places
// exactly.
Px car(const QString &colour, int direction)
{
    namespace os = office_art_street;
    Px px(36, 18);
    const os::Brush b(px);
    const QString dark = shade(colour, -0.3);
    b.slab(2, 7, 32, 7, colour, shade(colour, 0.25));
    b.rect(9, 2, 16, 6, colour);
    b.twins(10, 18, 3, 6, 4, office_art_style::kCarSkyBlue);
    b.rect(2, 12, 32, 2, dark);
    // Later shapes cover earlier ones: the wheels must follow the dark sill, and the hubs must
    // follow the wheels.
    b.disc(9, 14, 3, office_art_style::kCarBlack);
    b.disc(27, 14, 3, office_art_style::kCarBlack);
    b.twins(8, 26, 13, 2, 2, office_art_style::kCarGray);
    b.rect(33, 8, 2, 2, office_art_style::kCarPaleGoldenrod);
    b.rect(1, 8, 2, 2, office_art_style::kCarTomato);
    px.outline(0.5);
    return os::faced(std::move(px), direction);
}

Px tree(int frame)
{
    namespace os = office_art_street;
    Px px(28, 40);
    const os::Brush b(px);
    const int s = propSway(frame);
    b.rect(12, 24, 4, 14, office_art_style::kTreeDimGray);
    b.rect(13, 24, 1, 14, office_art_style::kTreeSienna);
    // Only the crown moves with the sway; the trunk stays put. This widest disc has radius 11
    // around x 14, about x 3 to 25 at rest, so a 28-wide picture leaves just a couple of columns
    // for the sway.
    b.disc(s + 14, 16, 11, office_art_style::kTreeDarkOliveGreen);
    b.disc(s + 10, 13, 8, office_art_style::kTreeSeaGreen);
    b.disc(s + 18, 12, 8, office_art_style::kTreeSeaGreen2);
    b.disc(s + 14, 8, 7, office_art_style::kTreeMediumSeaGreen);
    b.disc(s + 12, 18, 6, office_art_style::kTreeSeaGreen2);
    b.rect(s + 10, 6, 2, 2, office_art_style::kTreeLightGreen);
    b.rect(s + 17, 10, 2, 1, office_art_style::kTreeLightGreen);
    px.outline(0.45);
    return px;
}

Px streetLamp()
{
    namespace os = office_art_street;
    Px px(12, 40);
    const os::Brush b(px);
    b.rect(5, 6, 2, 34, office_art_style::kStreetLampDarkSlateGray);
    b.rect(2, 2, 8, 4, office_art_style::kStreetLampDarkSlateGray2);
    // The light starts on row 5, the lowest row of the lamp head, so it has to be drawn after the
    // head to show there.
    b.rect(3, 5, 6, 2, office_art_style::kStreetLampPaleGoldenrod);
    b.rect(3, 38, 6, 2, office_art_style::kStreetLampDarkSlateGray2);
    px.outline(0.5);
    return px;
}

Px ashtray()
{
    namespace os = office_art_street;
    Px px(8, 16);
    const os::Brush b(px);
    b.rect(3, 4, 2, 10, office_art_style::kAshtrayDimGray);
    b.rect(1, 2, 6, 3, office_art_style::kAshtrayLightSlateGray);
    b.rect(2, 2, 4, 1, office_art_style::kAshtrayDarkSlateGray);
    b.rect(1, 14, 6, 2, office_art_style::kAshtrayDarkSlateGray);
    px.outline(0.5);
    return px;
}

Px bench(int width)
{
    namespace os = office_art_street;
    // A width of 0 or less gives an empty picture before any shape is placed.
    if (width < 1)
        return {};
    Px px(width, 10);
    const os::Brush b(px);
    const int w = width;
    b.slab(0, 2, w, 4, office_art_style::kBenchDimGray, office_art_style::kBenchTan);
    b.rect(0, 5, w, 1, office_art_style::kBenchDimGray2);
    // The legs stand two pixels in from both ends: at width 48 they start at x 2 and x 44. At
    // width 6 they coincide.
    b.twins(2, w - 4, 6, 2, 4, office_art_style::kBenchDimGray3);
    px.outline(0.5);
    return px;
}

// The left column of a shrub, counted from 0, by the same formula as the loop in `planter`, so the
// two must change together. Shrub 1 gives 4.4 and so column 4, shrub 2 gives 7.8 and so 8, and
// shrub 8 gives 28.
int planterColumn(int shrub)
{
    return pxRound(3.4 * shrub + 1);
}

Px planter()
{
    namespace os = office_art_street;
    Px px(32, 14);
    const os::Brush b(px);
    b.slab(0, 6, 32, 8, office_art_style::kPlanterLightSlateGray,
           office_art_style::kPlanterDarkGray);
    // The remainder picks both the top row (1, 2 or 3) and the colour, so the shrubs repeat in
    // threes. At six rows high even the tallest reaches row 6, the planter's first row, and leaves
    // no gap above it.
    for (int i = 0; i <= 8; ++i)
        b.rect(3.4 * i + 1, (i % 3) + 1, 4, 6, office_art_style::kStreetShrubs[std::size_t(i % 3)]);
    px.outline(0.5);
    return px;
}

// How far one column of the cloth shifts down, or up when negative. The swing grows from 0 at the
// pole towards 2 pixels at the free edge, and each frame moves the wave by a quarter turn. Frame
// 1, column 10: 2 * 0.5 * sin(1.5 pi) gives -1.
int flagOffset(int frame, int column)
{
    const double j = column;
    const double along = j / office_art_street::kFlagColumns;
    return pxRound(2 * along *
                   std::sin(2 * std::numbers::pi * j / office_art_street::kFlagColumns +
                            frame * std::numbers::pi / 2));
}

std::vector<Px> flagFrames()
{
    namespace os = office_art_street;
    std::vector<Px> frames;
    // Four quarter turns complete the wave, so a fifth frame would equal the first and the four
    // loop without a jump.
    for (int i = 0; i < 4; ++i) {
        Px px(26, 44);
        const os::Brush b(px);
        b.rect(2, 2, 2, 42, office_art_style::kFlagFramesLightGray);
        b.rect(2, 2, 1, 42, office_art_style::kFlagFramesWhite);
        b.rect(1, 0, 4, 3, office_art_style::kFlagFramesGoldenrod);
        for (int j = 0; j < os::kFlagColumns; ++j) {
            const int d = flagOffset(i, j);
            b.rect(j + 4, d + 4, 1, 12,
                   j <= 1 ? office_art_style::kFlagFramesAliceBlue
                          : office_art_style::kFlagFramesWhite);
            // The patch takes the middle six columns and the middle four of the cloth's twelve
            // rows. It uses the same offset as its column, so it bends with the cloth.
            if (j >= 7 && j <= 12)
                b.rect(j + 4, d + 8, 1, 4, office_art_style::kFlagFramesFirebrick);
        }
        frames.push_back(std::move(px));
    }
    return frames;
}

Px elevatorFrame()
{
    namespace os = office_art_street;
    Px px(36, 32);
    const os::Brush b(px);
    b.slab(0, 0, 36, 32, office_art_style::kElevatorFrameLightSlateGray,
           office_art_style::kElevatorFrameDarkGray, 2);
    b.rect(2, 6, 32, 26, office_art_style::kElevatorFrameDarkSlateGray);
    b.rect(13, 1, 10, 4, office_art_style::kElevatorFrameBlack);
    return px;
}

Px booth()
{
    namespace os = office_art_street;
    Px px(48, 40);
    const os::Brush b(px);
    b.slab(0, 6, 48, 34, office_art_style::kBoothGainsboro, office_art_style::kBoothWhiteSmoke, 2);
    b.rect(0, 0, 48, 7, office_art_style::kBoothSlateGray);
    b.rect(0, 6, 48, 1, office_art_style::kBoothDarkSlateGray);
    b.twins(6, 28, 14, 14, 10, office_art_style::kBoothSkyBlue);
    // The door fills x 20 to 27, exactly the gap between the two windows, and runs down to the
    // picture's last row.
    b.rect(20, 26, 8, 14, office_art_style::kBoothSlateGray2);
    px.outline(0.5);
    return px;
}

// Shutter rows still down: 26 when shut (0), 13 at one half, 0 when open (1). The result is not
// limited here, so a fraction of 1.5 gives -13 and callers have to clamp it.
int dockDoorShutter(double open)
{
    return pxRound((1 - open) * office_art_street::kShutterRows);
}

// The number of slats `dockDoor` draws for the same fraction: the clamped rows divided by 3,
// rounded up, to match its loop. 26 rows give 9 slats, 13 give 5 and 0 gives none.
int dockDoorSlats(double open)
{
    const int n = std::clamp(dockDoorShutter(open), 0, office_art_street::kShutterRows);
    return (n + 2) / 3;
}

Px dockDoor(double open)
{
    namespace os = office_art_street;
    Px px(40, 30);
    const os::Brush b(px);
    b.rect(0, 0, 40, 30, office_art_style::kDockDoorDimGray);
    b.rect(2, 2, 36, 28, office_art_style::kDockDoorDarkSlateGray);
    // A fraction outside 0 to 1 draws the door shut or wide open, never more slats than fit.
    const int n = std::clamp(dockDoorShutter(open), 0, os::kShutterRows);
    // A slat is two light rows and a seam, and the last one is drawn whole even if n ends inside
    // it. With n at 13 the fifth slat starts at y 12 and covers rows 14 to 16; with n at 26 the
    // ninth ends on row 28 of the 30-row picture.
    for (int y = 0; y < n; y += 3) {
        b.rect(2, y + 2, 36, 2, office_art_style::kDockDoorLightSteelBlue);
        b.rect(2, y + 4, 36, 1, office_art_style::kDockDoorLightSlateGray);
    }
    b.rect(0, 0, 40, 2, office_art_style::kDockDoorGoldenrod);
    for (int x = 0; x <= 36; x += 6)
        b.rect(x, 0, 3, 2, office_art_style::kDockDoorDarkSlateGray2);
    return px;
}

// Drawn facing right, with the mast at x 20 and the forks reaching the right edge, then mirrored
// whole for a negative direction.
Px forklift(int direction)
{
    namespace os = office_art_street;
    Px px(26, 22);
    const os::Brush b(px);
    b.slab(6, 8, 14, 9, office_art_style::kForkliftGoldenrod, office_art_style::kForkliftKhaki);
    b.slab(8, 2, 9, 7, office_art_style::kForkliftLightBlueAlpha55,
           office_art_style::kForkliftDarkSlateGray);
    b.twins(16, 8, 2, 1, 7, office_art_style::kForkliftDarkSlateGray);
    b.rect(20, 1, 2, 16, office_art_style::kForkliftDarkSlateGray2);
    b.rect(22, 15, 4, 2, office_art_style::kForkliftDimGray);
    b.rect(3, 10, 3, 6, office_art_style::kForkliftDarkSlateGray2);
    b.rect(10, 11, 4, 2, office_art_style::kForkliftDarkSlateGray);
    b.disc(9, 18, 3, office_art_style::kForkliftBlack);
    b.disc(18, 18, 3, office_art_style::kForkliftBlack);
    b.twins(8, 17, 17, 2, 2, office_art_style::kForkliftGray);
    px.outline(0.5);
    return os::faced(std::move(px), direction);
}

Px pallet()
{
    namespace os = office_art_street;
    Px px(20, 18);
    const os::Brush b(px);
    b.rect(0, 13, 20, 3, office_art_style::kPalletPeru);
    b.rect(0, 16, 3, 2, office_art_style::kPalletSaddleBrown);
    b.rect(8, 16, 4, 2, office_art_style::kPalletSaddleBrown);
    b.rect(17, 16, 3, 2, office_art_style::kPalletSaddleBrown);
    // Both lower boxes end on row 12, right above the deck at row 13. The third box is drawn after
    // them because it overlaps their upper rows.
    b.rect(1, 3, 9, 10, office_art_style::kPalletBurlyWood);
    b.rect(10, 5, 9, 8, office_art_style::kPalletBurlyWood2);
    b.slab(4, 0, 10, 6, office_art_style::kPalletBurlyWood3, office_art_style::kPalletWheat);
    b.rect(1, 3, 9, 1, office_art_style::kPalletBurlyWood4);
    b.rect(6, 7, 3, 1, office_art_style::kPalletDimGray);
    px.outline(0.5);
    return px;
}

Px shelfRack()
{
    namespace os = office_art_street;
    Px px(32, 36);
    const os::Brush b(px);
    b.twins(0, 30, 0, 2, 36, office_art_style::kShelfRackSteelBlue);
    // The seed is a fixed text, so every call draws the same cartons. Adding, dropping or
    // reordering a draw changes all cartons that follow it.
    ARng rng = arng(ahash(u"rack"));
    for (int i = 0; i < 3; ++i) {
        b.rect(0, 11 * i + 12, 32, 2, office_art_style::kShelfRackDarkOrange);
        for (int x = 3; x < 28;) {
            // Three separate statements fix the order of the draws; inside one call's arguments
            // C++ would leave that order open.
            const double a = rng();
            const double bb = rng();
            const double cc = rng();
            // Draws stay below 1, so v is 0 to 4, u is 0 to 2 and the colour index is 0 to 3,
            // which needs four entries in the carton table.
            const int v = pxFloor(5 * a);
            const int u = pxFloor(3 * bb);
            const QString colour =
                os::c(office_art_style::kStreetCartons[std::size_t(pxFloor(4 * cc))]);
            // The top rises by u while the height grows by u, so each carton ends on row 11 * i +
            // 11, just above its shelf. The width is cut to stay left of x 29, clear of the
            // upright at x 30: at x 25 with v 3, nine pixels become four.
            b.rect(x, 11 * i + 7 - u, std::min(v + 6, 29 - x), u + 5, colour);
            b.rect(x, 11 * i + 7 - u, std::min(v + 6, 29 - x), 1, shade(colour, 0.2));
            b.rect(x + 2, 11 * i + 9 - u, 2, 1, office_art_style::kShelfRackDimGray);
            x += v + 7;
        }
    }
    px.outline(0.5);
    return px;
}

Px toolCart()
{
    namespace os = office_art_street;
    Px px(16, 20);
    const os::Brush b(px);
    b.slab(1, 3, 14, 13, office_art_style::kToolCartFirebrick, office_art_style::kToolCartSalmon);
    // Each value is the seam under a drawer, with the handle two rows above it: seam 6 has its
    // handle on row 4.
    for (const int y : {6, 10, 14}) {
        b.rect(2, y, 12, 1, office_art_style::kToolCartBrown);
        b.rect(6, y - 2, 4, 1, office_art_style::kToolCartAliceBlue);
    }
    b.disc(4, 18, 1.6, office_art_style::kToolCartBlack);
    b.disc(12, 18, 1.6, office_art_style::kToolCartBlack);
    px.outline(0.5);
    return px;
}

Px locker()
{
    namespace os = office_art_street;
    Px px(32, 36);
    const os::Brush b(px);
    b.slab(0, 2, 32, 34, office_art_style::kLockerLightSlateGray,
           office_art_style::kLockerLightSteelBlue, 2);
    // Four doors, six pixels wide at a pitch of eight, leave two columns of the body showing
    // between neighbours. They end on row 33, just above the base strip.
    for (const int x : {1, 9, 17, 25}) {
        b.slab(x, 5, 6, 29, office_art_style::kLockerLightSlateGray2,
               office_art_style::kLockerLightSteelBlue2);
        for (const int y : {8, 10, 12})
            b.rect(x + 1, y, 4, 1, office_art_style::kLockerSlateGray);
        b.rect(x + 4, 20, 1, 3, office_art_style::kLockerDarkSlateGray);
    }
    b.rect(0, 34, 32, 2, office_art_style::kLockerSlateGray2);
    px.outline(0.5);
    return px;
}

// Only the pole, the foot and a dark head are drawn; the picture holds no lamps and gets no
// outline.
Px andonPole()
{
    namespace os = office_art_street;
    Px px(10, 26);
    const os::Brush b(px);
    b.rect(4, 12, 2, 12, office_art_style::kAndonPoleSlateGray);
    b.rect(2, 23, 6, 3, office_art_style::kAndonPoleDarkSlateGray);
    b.slab(2, 0, 6, 13, office_art_style::kAndonPoleDarkSlateGray2,
           office_art_style::kAndonPoleDimGray);
    return px;
}

Px conveyor(int width)
{
    namespace os = office_art_street;
    if (width < 1)
        return {};
    Px px(width, 12);
    const os::Brush b(px);
    const int w = width;
    b.slab(0, 2, w, 7, office_art_style::kConveyorDarkSlateGray,
           office_art_style::kConveyorDimGray);
    b.rect(0, 9, w, 1, office_art_style::kConveyorBlack);
    // The feet are flush with both ends, not inset like the bench's, and no outline is added
    // around the belt.
    b.twins(0, w - 2, 10, 2, 2, office_art_style::kConveyorDarkSlateGray2);
    return px;
}

Px wipBox(const QString &colour)
{
    namespace os = office_art_street;
    Px px(12, 9);
    const os::Brush b(px);
    b.slab(0, 1, 12, 8, office_art_style::kWipBoxBurlyWood, office_art_style::kWipBoxBurlyWood2);
    b.rect(0, 8, 12, 1, office_art_style::kWipBoxSienna);
    // The given colour shows only on this label; the carton keeps its own colours.
    b.rect(3, 3, 6, 3, colour);
    b.rect(4, 4, 4, 1, office_art_style::kWipBoxWhite);
    px.outline(0.4);
    return px;
}

Px workbench()
{
    namespace os = office_art_street;
    Px px(32, 22);
    const os::Brush b(px);
    b.slab(0, 3, 32, 8, office_art_style::kWorkbenchLightSlateGray,
           office_art_style::kWorkbenchLightSteelBlue);
    b.rect(0, 11, 32, 2, office_art_style::kWorkbenchSlateGray);
    b.twins(1, 29, 13, 2, 9, office_art_style::kWorkbenchDarkSlateGray);
    b.rect(2, 17, 28, 1, office_art_style::kWorkbenchDarkSlateGray);
    // The tools lie on rows 4 to 8, inside the bench top, so they have to come after the slab that
    // would cover them.
    b.rect(4, 4, 6, 4, office_art_style::kWorkbenchSienna);
    b.rect(13, 5, 8, 2, office_art_style::kWorkbenchGainsboro);
    b.rect(23, 4, 3, 5, office_art_style::kWorkbenchGoldenrod);
    b.rect(26, 6, 4, 2, office_art_style::kWorkbenchDarkSlateGray2);
    px.outline(0.5);
    return px;
}

Px machine()
{
    namespace os = office_art_street;
    Px px(32, 34);
    const os::Brush b(px);
    b.slab(0, 6, 32, 26, office_art_style::kMachineGainsboro, office_art_style::kMachineWhiteSmoke,
           2);
    b.framed(3, 10, 18, 14, office_art_style::kMachineDarkSlateGray,
             office_art_style::kMachineDarkSlateGray2);
    b.rect(23, 10, 7, 8, office_art_style::kMachineDarkSlateGray3);
    b.dot(24, 11, office_art_style::kMachineSpringGreen);
    b.dot(26, 11, office_art_style::kMachineGoldenrod);
    b.dot(28, 11, office_art_style::kMachineTomato);
    b.rect(23, 20, 7, 3, office_art_style::kMachineGoldenrod);
    b.rect(0, 30, 32, 2, office_art_style::kMachineLightSlateGray);
    b.rect(2, 0, 6, 6, office_art_style::kMachineSilver);
    b.dot(4, 1, office_art_style::kMachineTomato);
    // Multiples of 8 are dark and the other steps gold, so the eight blocks alternate: x 0 dark, 4
    // gold, 8 dark.
    for (int x = 0; x <= 28; x += 4)
        b.rect(x, 26, 2, 3,
               x % 8 == 0 ? office_art_style::kMachineDarkSlateGray4
                          : office_art_style::kMachineGoldenrod);
    px.outline(0.5);
    return px;
}

} // namespace office_art
