// The office props: furniture, street and warehouse props, the factory machines, the wall and
// floor decorations, the pixel font and the atlas keys. The drawings' own tables (chair turns,
// sways, flag offsets, planter columns, clock marks, dock-door slats) are checked as tables, and
// the drawn pictures where a slip would show: what covers what, where a sized part lands, what
// two variants share.
#include "test_support.h"

#include "kits/tv_office_world/model/office_art/contact_sheets.h"
#include "kits/tv_office_world/model/office_art/office_art.h"

#include <QTest>

#include <cmath>
#include <set>

using namespace office_art;

namespace {

// Takes a colour the same way the props do, through pxColor, so a result can be compared word for
// word with Px::at(). A pixel word carries its alpha in the top byte, and a clear pixel is the
// word 0.
std::uint32_t argb(const char *colour)
{
    return pxColor(QString::fromLatin1(colour));
}

// Eight digits with leading zeros, so a failed QCOMPARE prints a colour that can be read, alpha
// first, instead of a decimal number.
QString hex(std::uint32_t word)
{
    return QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
}

/// The columns of one row that hold exactly this colour.
std::vector<int> columnsOf(const Px &px, int row, std::uint32_t colour)
{
    // The columns come out in ascending order, which lets the result be compared directly with
    // range(). The match is exact: a blended or shaded neighbour does not count.
    std::vector<int> columns;
    for (int x = 0; x < px.w; ++x) {
        if (px.at(x, row) == colour)
            columns.push_back(x);
    }
    return columns;
}

// Both ends are included: range(3, 12) is ten columns. A from greater than to gives an empty list.
std::vector<int> range(int from, int to)
{
    std::vector<int> values;
    for (int v = from; v <= to; ++v)
        values.push_back(v);
    return values;
}

/// Pixels (x, y) where two buffers of one size differ.
std::set<std::pair<int, int>> differing(const Px &a, const Px &b)
{
    // The loops run over a's size and read b at the same places, so both buffers must have equal
    // sizes. A set is returned so that it compares with rectPoints() whatever order the points
    // were added in.
    std::set<std::pair<int, int>> points;
    for (int y = 0; y < a.h; ++y) {
        for (int x = 0; x < a.w; ++x) {
            if (a.at(x, y) != b.at(x, y))
                points.insert({x, y});
        }
    }
    return points;
}

// Takes a corner and a size, not two corners: rectPoints(7, 5, 1, 1) is the single point (7, 5),
// and a width or height of 0 gives the empty set.
std::set<std::pair<int, int>> rectPoints(int x, int y, int w, int h)
{
    std::set<std::pair<int, int>> points;
    for (int row = y; row < y + h; ++row) {
        for (int col = x; col < x + w; ++col)
            points.insert({col, row});
    }
    return points;
}

/// Pixels not transparent.
int opaqueCount(const Px &px)
{
    int count = 0;
    // Any word other than 0 counts, so a half-transparent pixel is counted in full.
    for (const std::uint32_t word : px.pixels)
        count += word != 0 ? 1 : 0;
    return count;
}

/// Runs of pixels of either colour along one row.
int runsOf(const Px &px, int row, std::uint32_t a, std::uint32_t b)
{
    int runs = 0;
    // A run is counted on its first pixel only, when the pixel before it was not a hit. Touching
    // pixels of the two colours therefore make one run: a, b, other, a gives 2, not 3.
    bool inside = false;
    for (int x = 0; x < px.w; ++x) {
        const bool hit = px.at(x, row) == a || px.at(x, row) == b;
        runs += hit && !inside ? 1 : 0;
        inside = hit;
    }
    return runs;
}

/// The lit pixels in columns from..to of a text drawn in opaque black on a clear buffer.
int litIn(const Px &px, int from, int to)
{
    // Both end columns are counted, so 1 to 3 covers the three columns of one glyph.
    int count = 0;
    for (int y = 0; y < px.h; ++y) {
        for (int x = from; x <= to; ++x)
            count += px.at(x, y) != 0 ? 1 : 0;
    }
    return count;
}

} // namespace

// Qt Test runs each private slot as one test, and a slot ending in _data fills the rows for the
// slot of the same name without the ending. The tests share no state: each draws its own props and
// compares pixels, or compares a table function with literal values. Many checks compare whole
// sets of columns or points, so they fail on a stray pixel as well as on a missing one.
class TstOfficeArtProps : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ---- Furniture --------------------------------------------------------------------------

    void deskDrawsInItsWoodAndTheDarkDeskIsTheSameDrawing()
    {
        const Px plain = desk();
        QCOMPARE(plain.w, 32);
        QCOMPARE(plain.h, 22);
        // The default wood and the same colour passed by hand must give identical buffers.
        QVERIFY(plain == desk(QStringLiteral("#c9955e")));
        const Px dark = desk(QString::fromLatin1(kDeskDarkColour));
        // The desktop's body, left of the keyboard.
        QCOMPARE(hex(plain.at(2, 5)), hex(argb("#c9955e")));
        QCOMPARE(hex(dark.at(2, 5)), hex(argb("#6b4a3a")));
        // The keyboard and the paper do not take the wood; the shapes are the same.
        QCOMPARE(hex(plain.at(12, 9)), hex(dark.at(12, 9)));
        // Compares only whether a pixel is clear, not its colour, so the outline must match while
        // the wood and its shades may differ.
        for (int y = 0; y < plain.h; ++y) {
            for (int x = 0; x < plain.w; ++x)
                QCOMPARE(plain.at(x, y) == 0, dark.at(x, y) == 0);
        }
    }

    // The window is 14 by 9 pixels, columns 1 to 14 and rows 1 to 9. It must be fully clear, and
    // the one-pixel frame round it must have alpha 255 so that nothing shows through. The loop
    // stops at row 10, so the rows below are not held to this rule.
    void monitorLeavesItsScreenOpenInsideAnOpaqueBezel()
    {
        const Px monitor = monitorFrame();
        QCOMPARE(monitor.w, 16);
        QCOMPARE(monitor.h, 14);
        for (int y = 0; y <= 10; ++y) {
            for (int x = 0; x <= 15; ++x) {
                const bool window = x >= 1 && x <= 14 && y >= 1 && y <= 9;
                QVERIFY2(window ? monitor.at(x, y) == 0 : (monitor.at(x, y) >> 24) == 255,
                         qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
            }
        }
    }

    void chairTurnsFollowTheirTable()
    {
        // Each entry is the x and y offset of one turn, with negative y pointing up. Entries four
        // apart are opposites: turn 1 is (4, -2) and turn 5 is (-4, 2). The loop runs to
        // kChairFrames, so a higher frame count needs more entries here or the index leaves the
        // vector.
        const std::vector<ChairTurn> expected = {{0, -3}, {4, -2}, {5, 0},  {4, 2},
                                                 {0, 3},  {-4, 2}, {-5, 0}, {-4, -2}};
        for (int i = 0; i < kChairFrames; ++i)
            QCOMPARE(chairTurn(i), expected[std::size_t(i)]);
    }

    void chairBacksSitBehindOrBeforeTheSeat()
    {
        // The three shades come from one colour with the same factors the drawing is expected to
        // use. They tell the parts apart: a light row marks a top edge, a dark row a bottom edge,
        // and body what lies between.
        const QString colour = QStringLiteral("#3f7fb5");
        const std::uint32_t body = pxColor(colour);
        const std::uint32_t light = pxColor(shade(colour, 0.2));
        const std::uint32_t dark = pxColor(shade(colour, -0.25));
        const std::vector<Px> frames = chairFrames(colour);
        QCOMPARE(frames.size(), std::size_t(8));
        for (const Px &frame : frames) {
            QCOMPARE(frame.w, 16);
            QCOMPARE(frame.h, 20);
        }
        // Frame 0: the back stands above and the seat covers it; the seat's top row is light.
        QCOMPARE(columnsOf(frames[0], 10, light), range(3, 12));
        // Frame 2: the seat covers the back's rows 10 to 12; the back's last column shows.
        QCOMPARE(hex(frames[2].at(10, 12)), hex(body));
        // Row 12 is where the two parts differ in colour: the seat is body there and the back is
        // dark. Column 10 showing body proves the seat was painted last, and column 13, one past
        // the seat's last column 12, still shows the back.
        QCOMPARE(hex(frames[2].at(13, 12)), hex(dark));
        // Frame 4: the back (rows 8 to 15, columns 4 to 11) covers the seat.
        QCOMPARE(columnsOf(frames[4], 8, light), range(4, 11));
        // Rows 11 and 12 of the seat show beside it; its top and bottom rows do not.
        for (int y = 9; y <= 14; ++y)
            QCOMPARE(columnsOf(frames[4], y, body),
                     y == 11 || y == 12 ? range(3, 12) : range(4, 11));
        // The back's bottom row, eight columns wide. Turn 4 moves the back down by 3, which is why
        // it ends at row 15, below the seat.
        QCOMPARE(columnsOf(frames[4], 15, dark), range(4, 11));
        // Frame 6: the back is cut by the left edge to four columns.
        QCOMPARE(columnsOf(frames[6], 7, body), range(0, 3));
    }

    // Frames 0 and 2 both have sway 0, so they must be the same picture, while frames 1 and 3 lean
    // to opposite sides.
    void plantsSwayTheirUpperLeaves()
    {
        QCOMPARE((std::vector<int>{propSway(0), propSway(1), propSway(2), propSway(3)}),
                 (std::vector<int>{0, 1, 0, -1}));
        for (const char *kind : {"monstera", "tall", "bush", "fern"}) {
            const QString name = QString::fromLatin1(kind);
            QVERIFY(plant(name, 0) == plant(name, 2));
            QVERIFY(!(plant(name, 0) == plant(name, 1)));
            // The pot never moves.
            for (const int frame : {1, 3}) {
                // Rows 19 to 25 are compared with frame 0 pixel by pixel. A sway applied to the
                // whole sprite instead of the leaves would fail here.
                const Px swayed = plant(name, frame);
                for (int y = 19; y < 26; ++y) {
                    for (int x = 0; x < 16; ++x)
                        QCOMPARE(swayed.at(x, y), plant(name, 0).at(x, y));
                }
            }
        }
        // The monstera's top leaf (row 2) moves one column right in frame 1, left in frame 3.
        const std::uint32_t top = argb("#76c46a");
        // Three frames of the same six-pixel leaf: columns 5 to 10 at rest, shifted by propSway's
        // +1 and -1. The width must stay six, so the leaf moves and does not stretch.
        QCOMPARE(columnsOf(plant(QStringLiteral("monstera"), 0), 2, top), range(5, 10));
        QCOMPARE(columnsOf(plant(QStringLiteral("monstera"), 1), 2, top), range(6, 11));
        QCOMPARE(columnsOf(plant(QStringLiteral("monstera"), 3), 2, top), range(4, 9));
    }

    // A leaf's colour follows its place in the table, cycling through three greens. Reordering the
    // table therefore changes colours even if every position stays. For example, leaf 4 of the
    // tall plant is at (7, 8), and 4 % 3 = 1 picks #56a85a.
    void plantLeavesStandWhereTheirTablesSay()
    {
        const std::vector<std::uint32_t> leaves = {argb("#3f8f4a"), argb("#56a85a"),
                                                   argb("#76c46a")};
        // The tall plant's leaves without sway, at rows 2i; leaves 5 and 8 lie under the trunk.
        const Px tall = plant(QStringLiteral("tall"), 0);
        const std::vector<int> tallX = {5, 9, 4, 1, 7, 8, 2, 3, 8};
        for (int i = 0; i <= 8; ++i) {
            // The trunk is painted over these two, so their pixels do not show a leaf colour.
            if (i == 5 || i == 8)
                continue;
            QCOMPARE(hex(tall.at(tallX[std::size_t(i)], 2 * i)), hex(leaves[std::size_t(i % 3)]));
        }
        // The bush's seven leaves.
        const Px bush = plant(QStringLiteral("bush"), 0);
        // Pairs of x and y in drawing order. The fourth, (7, 4), has index 3 and so starts the
        // greens again with #3f8f4a.
        const std::vector<std::pair<int, int>> bushAt = {{2, 8}, {3, 6},  {5, 4}, {7, 4},
                                                         {9, 4}, {11, 6}, {12, 8}};
        for (std::size_t i = 0; i < bushAt.size(); ++i)
            QCOMPARE(hex(bush.at(bushAt[i].first, bushAt[i].second)), hex(leaves[i % 3]));
    }

    // The seams cut the width into equal seats and round to the nearest column. Width 32 has three
    // seats: 32 / 3 = 10.67 gives 11 and 64 / 3 = 21.33 gives 21. Width 48 has four, at 12, 24 and
    // 36. Widths 10 and 14 are a single seat with no seam.
    void sofaSeamsDivideTheSeat_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<std::vector<int>>("seams");
        QTest::newRow("10") << 10 << std::vector<int>{};
        QTest::newRow("14") << 14 << std::vector<int>{};
        QTest::newRow("28") << 28 << std::vector<int>{14};
        QTest::newRow("32") << 32 << std::vector<int>{11, 21};
        QTest::newRow("48") << 48 << std::vector<int>{12, 24, 36};
    }
    void sofaSeamsDivideTheSeat()
    {
        QFETCH(int, width);
        QFETCH(std::vector<int>, seams);
        // No colour is passed, so this also checks that an absent colour means kSofaColour: with
        // another default, the dark shade looked for below would not be found.
        const Px px = sofa(std::nullopt, width);
        QCOMPARE(px.w, width);
        QCOMPARE(px.h, 20);
        const std::uint32_t dark = pxColor(shade(QString::fromLatin1(kSofaColour), -0.25));
        std::vector<int> found;
        for (const int x : columnsOf(px, 11, dark)) {
            // The three outer columns on each side are left out, so that dark pixels at the ends
            // are not taken for seams. For width 28 this keeps columns 3 to 24.
            if (x >= 3 && x <= width - 4)
                found.push_back(x);
        }
        QCOMPARE(found, seams);
    }

    // Settings repeat every 16 columns, with sheets six pixels wide. Far sheets start at 5 and 21,
    // near ones at 12 and 28. The near sheet at 28 would end at 33, so width 32 leaves four of its
    // columns.
    void longTablePlacesItsSettings()
    {
        const std::uint32_t sheet = argb("#f6f2e8");
        const Px table = longTable(32);
        QCOMPARE(table.w, 32);
        QCOMPARE(table.h, 22);
        // Far sheets at x = 5 and 21, none at 37.
        QCOMPARE(columnsOf(table, 6, sheet),
                 (std::vector<int>{5, 6, 7, 8, 9, 10, 21, 22, 23, 24, 25, 26}));
        // The second near sheet is cut by the right edge.
        QCOMPARE(columnsOf(table, 12, sheet),
                 (std::vector<int>{12, 13, 14, 15, 16, 17, 28, 29, 30, 31}));
        // A far sheet's columns 5 to 10 would fit in 11 columns, yet none is expected. Whether a
        // setting is drawn depends on the table's width, not just on clipping at the edge.
        QVERIFY(columnsOf(longTable(11), 6, sheet).empty());
        QVERIFY(columnsOf(longTable(11), 12, sheet).empty());
        // The same width draws the same settings.
        QVERIFY(longTable(64) == longTable(64));
    }

    void counterPanelsAndMeetingTable()
    {
        // Panels are eight columns wide and start every 12 columns from 4: 4 to 11, 16 to 23, and
        // 28 onwards, which the right edge cuts at 31.
        const Px bar = counter(32);
        QCOMPARE(columnsOf(bar, 15, argb("#7d6150")),
                 (std::vector<int>{4,  5,  6,  7,  8,  9,  10, 11, 16, 17,
                                   18, 19, 20, 21, 22, 23, 28, 29, 30, 31}));
        // The sprite is six rows higher than the depth passed in: 26 gives 32.
        const Px meeting = meetingTable(32, 26);
        QCOMPARE(meeting.w, 32);
        QCOMPARE(meeting.h, 32);
        // The dark frame is centred, with ten free columns on each side of 32. The blue inside it
        // is one column narrower at each end.
        QCOMPARE(columnsOf(meeting, 4, argb("#3a3f4c")), range(10, 21));
        QCOMPARE(columnsOf(meeting, 6, argb("#57b8ff")), range(11, 20));
    }

    // The set of differing pixels must equal the whole 12 by 10 screen. It fails if the light
    // spills onto the cabinet and also if some screen pixel looks the same in both states. The lit
    // screen is mixed from the cabinet colour and white, while the dark one is a fixed colour.
    void arcadeLitAndUnlitDifferOnlyInTheScreen()
    {
        const QString colour = QStringLiteral("#ff5e5e");
        const Px dark = arcade(colour, false);
        const Px lit = arcade(colour, true);
        QCOMPARE(dark.w, 24);
        QCOMPARE(dark.h, 36);
        QCOMPARE(differing(dark, lit), rectPoints(6, 10, 12, 10));
        QCOMPARE(hex(lit.at(6, 10)), hex(pxColor(mix(colour, QStringLiteral("#ffffff"), 0.25))));
        QCOMPARE(hex(dark.at(6, 10)), hex(argb("#0d1020")));
    }

    // Exactly one pixel may change between the frames. Anything else that moved would show up in
    // the set of differences.
    void robotBlinksItsLamp()
    {
        const std::vector<Px> frames = robot();
        QCOMPARE(frames.size(), std::size_t(2));
        QCOMPARE(differing(frames[0], frames[1]), rectPoints(7, 5, 1, 1));
        QCOMPARE(hex(frames[1].at(7, 5)), hex(argb("#5af2d6")));
    }

    // A size with no pixels must give a 0 by 0 sprite, even when the other side is valid, as in a
    // rug of 32 by 0. Callers then never get a buffer with one side set and no pixels.
    void sizesBelowOneGiveEmptySprites()
    {
        // The last value is the smallest int. It is written as a subtraction because 2147483648
        // does not fit an int, and a literal of a wider type would not go into this list. It
        // catches code that subtracts from the size before checking it.
        for (const int size : {0, -1, -2147483647 - 1}) {
            // The meeting table adds six rows to its depth, so 0 or -1 would still leave a visible
            // strip. Depths that are not below -6 are replaced by -7 for that reason.
            for (const Px &px :
                 {sofa(std::nullopt, size), longTable(size), counter(size), meetingTable(size, 26),
                  meetingTable(32, size < -6 ? size : -7), bench(size), conveyor(size),
                  sign(size, QStringLiteral("#57b8ff")), wallScreen(size, 22), wallScreen(48, size),
                  whiteboard(size), rug(size, 32, std::nullopt), rug(32, size, std::nullopt)}) {
                QCOMPARE(px.w, 0);
                QCOMPARE(px.h, 0);
                QVERIFY(px.pixels.empty());
            }
        }
        // Smaller than the fixed parts: what fits is drawn.
        const Px narrow = sofa(std::nullopt, 2);
        // The width asked for is kept and not raised to a minimum.
        QCOMPARE(narrow.w, 2);
        QVERIFY(opaqueCount(narrow) > 0);
    }

    // ---- Street, building and warehouse ----------------------------------------------------

    void carsFaceBothWays()
    {
        // Facing left is the mirror image: column x moves to 35 - x, so the headlight at 33 and 34
        // lands on 2 and 1. A direction of 0 counts as facing right.
        for (const QString &colour : carColours()) {
            const Px right = car(colour, 1);
            const Px left = car(colour, -1);
            QCOMPARE(right.w, 36);
            QCOMPARE(right.h, 18);
            QVERIFY(left == right.flipX());
            QVERIFY(car(colour, 0) == right);
            const std::uint32_t headlight = argb("#fff3b0");
            for (const int row : {8, 9}) {
                QCOMPARE(columnsOf(right, row, headlight), (std::vector<int>{33, 34}));
                QCOMPARE(columnsOf(left, row, headlight), (std::vector<int>{1, 2}));
            }
        }
        // Also guards the loop above, which would pass without checking anything if the list of
        // colours were empty.
        QCOMPARE(carColours().size(), std::size_t(7));
    }

    void treesSwayTheCrownAndKeepTheTrunk()
    {
        QVERIFY(tree(0) == tree(2));
        const Px still = tree(0);
        // Frame 1 moves the crown one column right and frame 3 one column left, as with the
        // plants.
        for (const auto &[frame, shift] : {std::pair{1, 1}, {3, -1}}) {
            const Px swayed = tree(frame);
            for (int y = 0; y <= 20; ++y) {
                // Columns 0 and 27 are left out so that x + shift stays within the 28 columns for
                // either direction.
                for (int x = 1; x < 27; ++x)
                    QCOMPARE(swayed.at(x + shift, y), still.at(x, y));
            }
            // The trunk's rows must not move at all. Rows 21 to 29 are compared by neither loop.
            for (int y = 30; y < 40; ++y) {
                for (int x = 0; x < 28; ++x)
                    QCOMPARE(swayed.at(x, y), still.at(x, y));
            }
        }
    }

    void dockDoorStagesFollowTheirTable()
    {
        // Each pair is the shutter's height and its number of slats. The heights fit 26 * (1 -
        // open) with halves rounded up: stage 1 gives 19.5, so 20, and stage 3 gives 6.5, so 7.
        // The slats fit one for each started three rows: 20 / 3 gives 7 and 13 / 3 gives 5.
        const std::vector<std::pair<int, int>> expected = {
            {26, 9}, {20, 7}, {13, 5}, {7, 3}, {0, 0}};
        const std::uint32_t slat = argb("#aab4c3");
        for (int stage = 0; stage < kDockDoorStages; ++stage) {
            // The divisor must be a double; with 4 the stages 0 to 3 would all come out as 0.
            const double open = stage / 4.0;
            QCOMPARE(dockDoorShutter(open), expected[std::size_t(stage)].first);
            QCOMPARE(dockDoorSlats(open), expected[std::size_t(stage)].second);
            const Px door = dockDoor(open);
            int starts = 0;
            // Counts slats in column 10 by their first row: a slat pixel with something else above
            // it, or at the top of the sprite. This works because a groove of another colour parts
            // one slat from the next.
            for (int y = 0; y < door.h; ++y)
                starts += door.at(10, y) == slat && (y == 0 || door.at(10, y - 1) != slat) ? 1 : 0;
            QCOMPARE(starts, expected[std::size_t(stage)].second);
        }
        // Shut, the shutter reaches row 28 with the last slat's groove.
        QCOMPARE(hex(dockDoor(0).at(10, 27)), hex(slat));
        QCOMPARE(hex(dockDoor(0).at(10, 28)), hex(argb("#7d8798")));
        // One row lower another colour begins, so the closed shutter ends at row 28.
        QCOMPARE(hex(dockDoor(0).at(10, 29)), hex(argb("#27324a")));
    }

    // The table has one row for each frame and one entry for each of the cloth's 20 columns. An
    // entry is the column's vertical offset, negative meaning up. The first columns stay at 0 in
    // every frame, so the cloth is still at that end and swings most at the other.
    void flagWavesByItsTable()
    {
        const std::vector<std::vector<int>> table = {
            {0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, -1, -1, -1, -2, -2, -1, -1, -1},
            {0, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1, -1, 0, 0, 0, 1, 1, 2},
            {0, 0, 0, 0, 0, -1, -1, -1, 0, 0, 0, 0, 1, 1, 1, 2, 2, 1, 1, 1},
            {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, -1, -1, -2},
        };
        const std::vector<Px> frames = flagFrames();
        QCOMPARE(frames.size(), std::size_t(4));
        for (int frame = 0; frame < 4; ++frame) {
            for (int j = 0; j < 20; ++j) {
                const int d = table[std::size_t(frame)][std::size_t(j)];
                QCOMPARE(flagOffset(frame, j), d);
                // Frames two apart are each other's opposite: column 19 is -1 in frame 0 and 1 in
                // frame 2. The remainder wraps frames 2 and 3 back to 0 and 1.
                QCOMPARE(flagOffset(frame, j), -flagOffset((frame + 2) % 4, j));
                // The cloth's column starts at row d + 4.
                const Px &px = frames[std::size_t(frame)];
                // The pixel at the offset must be drawn and the one above it clear, which fixes
                // the cloth's top edge exactly. The smallest offset is -2, so d + 3 is at least 1
                // and stays inside the sprite.
                QVERIFY(px.at(j + 4, d + 4) != 0);
                QCOMPARE(px.at(j + 4, d + 3), 0u);
                // The red in columns 7 to 12 is four rows below the cloth's top, so it has to move
                // with its column.
                if (j >= 7 && j <= 12)
                    QCOMPARE(hex(px.at(j + 4, d + 8)), hex(argb("#d64545")));
            }
        }
    }

    // The left legs keep their columns, and the right ones are counted from the width. The bench
    // has them at width - 4 and width - 3: 28 and 29 for 32, 16 and 17 for 20. The conveyor's are
    // the last two columns.
    void sizedLegsFollowTheRightEdge()
    {
        QCOMPARE(columnsOf(bench(32), 8, argb("#4a3a2a")), (std::vector<int>{2, 3, 28, 29}));
        QCOMPARE(columnsOf(conveyor(32), 11, argb("#2b2f3b")), (std::vector<int>{0, 1, 30, 31}));
        QCOMPARE(columnsOf(bench(20), 8, argb("#4a3a2a")), (std::vector<int>{2, 3, 16, 17}));
    }

    // The first part checks flipX itself on a 32-column sprite: column 0 must receive column 31,
    // and so on.
    void mirroredMachineAndWipLabels()
    {
        const Px generic = machine();
        const Px mirrored = generic.flipX();
        for (int y = 0; y < generic.h; ++y) {
            for (int x = 0; x < generic.w; ++x)
                QCOMPARE(mirrored.at(x, y), generic.at(31 - x, y));
        }
        // Only the label takes the colour, around its white line.
        std::set<std::pair<int, int>> label = rectPoints(3, 3, 6, 3);
        // The label is 6 by 3 with a 4 by 1 line inside it, so 18 - 4 = 14 points are left to take
        // the colour. The comparison below fails if the line or the box around the label changes
        // with it.
        for (const auto &point : rectPoints(4, 4, 4, 1))
            label.erase(point);
        const Px grey = wipBox(QString::fromLatin1(kWipColour));
        QCOMPARE(differing(grey, wipBox(QStringLiteral("#d64545"))), label);
        QCOMPARE(hex(grey.at(3, 3)), hex(argb("#9aa3b0")));
    }

    void planterShrubsStartAtTheirColumns()
    {
        // The columns fit 1 + 3.4 * i rounded: i = 4 gives 14.6, so 15, and i = 6 gives 21.4, so
        // 21. The gaps are therefore a mix of 3 and 4.
        const std::vector<int> columns = {1, 4, 8, 11, 15, 18, 21, 25, 28};
        const std::vector<std::uint32_t> shrubs = {argb("#4f9a52"), argb("#3f7f45"),
                                                   argb("#6bb460")};
        const Px px = planter();
        for (int i = 0; i <= 8; ++i) {
            QCOMPARE(planterColumn(i), columns[std::size_t(i)]);
            // Rows and colours both repeat every three shrubs: shrub 5 has row 3 and the third
            // green.
            const int row = (i % 3) + 1;
            QCOMPARE(hex(px.at(columns[std::size_t(i)], row)), hex(shrubs[std::size_t(i % 3)]));
            // The pixel to the left must have another colour, otherwise the shrub would start
            // earlier than its column says.
            QVERIFY(px.at(columns[std::size_t(i)] - 1, row) != shrubs[std::size_t(i % 3)]);
        }
    }

    // Two calls in a row must match, so a drawing may not carry generator state over from the last
    // call.
    void seededRacksAreTheSameEveryTime()
    {
        QVERIFY(shelfRack() == shelfRack());
        QVERIFY(bookshelf() == bookshelf());
        // Every box stands on its beam: the row above each beam is drawn between the uprights.
        const Px rackPx = shelfRack();
        for (const int row : {11, 22, 33})
            QVERIFY(rackPx.at(3, row) != 0);
    }

    // Each block starts the same generator from the same text as the drawing and repeats its draws
    // by hand. The number and order of draws are part of the picture: one extra draw, or two
    // swapped, changes everything after it, and these tests then fail.
    void seededPropsDrawFromTheirKeys()
    {
        // The first book of the shelf: three draws of the "shelf32" generator.
        {
            ARng rng = arng(ahash(u"shelf32"));
            // The value is not used, but the draw must be made, or the next two would be read one
            // place too early.
            rng(); // the thickness
            const double b = rng();
            const double c = rng();
            // A value from 0 to 2 that raises the book's top. With u = 2 the top row is 3 and the
            // row above it, 2, shows the shelf's back.
            const int u = int(std::floor(3 * b));
            const std::vector<const char *> books = {"#c0504d", "#4f81bd", "#9bbb59", "#f2c14e",
                                                     "#8064a2", "#e8e1d0", "#4bacc6"};
            const QString colour = QString::fromLatin1(books[std::size_t(std::floor(7 * c))]);
            const Px shelf = bookshelf();
            QCOMPARE(hex(shelf.at(3, 5 - u)), hex(pxColor(shade(colour, 0.3))));
            // Row 10 belongs to the book whatever u is, so its plain colour can be read there. The
            // lighter shade is on the top row alone.
            QCOMPARE(hex(shelf.at(3, 10)), hex(pxColor(colour)));
            QCOMPARE(hex(shelf.at(3, 4 - u)), hex(argb("#3d2a1e")));
        }
        // The first box of the warehouse rack, from the "rack" generator.
        {
            // The first draw is skipped, the second gives the height and the third the colour. As
            // on the shelf, u moves only the top edge, while row 11 is box for each u.
            ARng rng = arng(ahash(u"rack"));
            rng();
            const int u = int(std::floor(3 * rng()));
            const std::vector<const char *> boxes = {"#c9a06a", "#b98d58", "#d9b47e", "#a8794a"};
            const QString colour = QString::fromLatin1(boxes[std::size_t(std::floor(4 * rng()))]);
            const Px rackPx = shelfRack();
            QCOMPARE(hex(rackPx.at(3, 7 - u)), hex(pxColor(shade(colour, 0.2))));
            QCOMPARE(hex(rackPx.at(3, 11)), hex(pxColor(colour)));
        }
        // The long table's first setting, from "lt32": two picks and the glass.
        {
            ARng rng = arng(ahash(u"lt32"));
            const std::vector<const char *> picks = {"#e0a84a", "#8bd450", "#c0504d"};
            // The far pick is drawn before the near one. They are separate statements so that the
            // order is certain; as two arguments of one call it would not be.
            const char *far = picks[std::size_t(std::floor(3 * rng()))];
            const char *near = picks[std::size_t(std::floor(3 * rng()))];
            const bool glass = rng() < 0.5;
            const Px table = longTable(32);
            QCOMPARE(hex(table.at(7, 5)), hex(argb(far)));
            QCOMPARE(hex(table.at(14, 11)), hex(argb(near)));
            // Compares one truth value with another, so a glass drawn when the draw says none
            // fails as well.
            QCOMPARE(table.at(17, 4) == argb("#bfe3f2"), glass);
        }
        // The whiteboard's four lines, from "wb56".
        {
            ARng rng = arng(ahash(u"wb56"));
            const std::vector<const char *> inks = {"#3a7bd5", "#e74c3c", "#2ecc71", "#2b2f3b"};
            const Px board = whiteboard(56);
            for (int i = 0; i < 4; ++i) {
                // For each line the start is drawn first, then the length. Starts run from 3 to 7
                // and lengths from 6 to 45, so the longest line ends at column 51 and stays on the
                // 56-column board.
                const int start = int(std::floor(5 * rng())) + 3;
                const int length = int(std::floor(rng() * 40)) + 6;
                QCOMPARE(columnsOf(board, 3 * i + 3, argb(inks[std::size_t(i)])),
                         range(start, start + length - 1));
            }
        }
        // A poster's colour is its seed's first draw.
        {
            const std::vector<const char *> colours = {"#f2c14e", "#57b8ff", "#ff7a59", "#8bd450",
                                                       "#c47dff"};
            // Each seed gets a fresh generator, so the posters do not depend on the order in which
            // they are drawn.
            for (const char *seed : {"", "sales", "poster:3", "wall-7"}) {
                ARng rng = arng(ahash(QString::fromLatin1(seed)));
                const char *colour = colours[std::size_t(std::floor(5 * rng()))];
                QCOMPARE(hex(poster(QString::fromLatin1(seed)).at(1, 1)), hex(argb(colour)));
            }
        }
    }

    // ---- Factory machines ------------------------------------------------------------------

    void processKeysFindTheirFamilies_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("family");
        QTest::newRow("kagomori") << "kagomori"
                                  << "kago";
        // The word is found inside a longer text, with letters on both sides of it.
        QTest::newRow("prefix") << "xcortey"
                                << "saw";
        QTest::newRow("serra") << "serra fita"
                               << "saw";
        QTest::newRow("empty") << ""
                               << "generic";
        QTest::newRow("none") << "lathe"
                              << "generic";
        // Matching respects case: "Solda" falls back to generic, while "solda mig" below is found.
        QTest::newRow("case") << "Solda"
                              << "generic";
        QTest::newRow("weld") << "solda mig"
                              << "weld";
        // This key and the next hold two words but must give one family. Changing the order in
        // which words are tried can change these results.
        QTest::newRow("order") << "montagem check"
                               << "assy";
        QTest::newRow("table first") << "usinag furo"
                                     << "drill";
        QTest::newRow("inspec") << "inspecao"
                                << "inspect";
        QTest::newRow("ship") << "entrega"
                              << "ship";
        // A plausible process name with no family of its own still ends at generic, so adding one
        // must be a deliberate change to this row.
        QTest::newRow("torno") << "torno cnc"
                               << "generic";
    }
    void processKeysFindTheirFamilies()
    {
        // fabFamily turns free text into a family name, and fabMachine takes that name; this test
        // covers the first step alone.
        QFETCH(QString, key);
        QFETCH(QString, family);
        QCOMPARE(fabFamily(key), family);
    }

    void unknownFamiliesDrawTheGenericMachine()
    {
        // The order is checked too, since the lists are compared entry by entry, with generic
        // first.
        const std::vector<QString> expected = {
            QStringLiteral("generic"), QStringLiteral("kago"),    QStringLiteral("saw"),
            QStringLiteral("drill"),   QStringLiteral("brake"),   QStringLiteral("weld"),
            QStringLiteral("press"),   QStringLiteral("grind"),   QStringLiteral("paint"),
            QStringLiteral("assy"),    QStringLiteral("inspect"), QStringLiteral("ship")};
        QCOMPARE(fabFamilies(), expected);
        const Px generic = fabMachine(u"generic");
        QCOMPARE(generic.w, 48);
        QCOMPARE(generic.h, 44);
        // An unknown name, an empty one and one in the wrong case all give the generic picture, so
        // a caller need not check the name first.
        QVERIFY(fabMachine(u"nope") == generic);
        QVERIFY(fabMachine(u"") == generic);
        QVERIFY(fabMachine(u"Saw") == generic);
        // A set drops equal pictures, so a size of 12 proves that no family fell through to the
        // generic drawing or copies another.
        std::set<std::vector<std::uint32_t>> distinct;
        for (const QString &family : expected)
            distinct.insert(fabMachine(family).pixels);
        QCOMPARE(distinct.size(), expected.size());
    }

    // The counts fit one block for each started four columns of the number in the row's name: 44
    // gives 11, 40 gives 10, and 18 gives 4.5, so 5.
    void hazardBandsCountTheirBlocks_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("blocks");
        QTest::newRow("saw 18") << "saw" << 38 << 5;
        QTest::newRow("brake 40") << "brake" << 36 << 10;
        QTest::newRow("press 40") << "press" << 36 << 10;
        QTest::newRow("generic 44") << "generic" << 33 << 11;
    }
    void hazardBandsCountTheirBlocks()
    {
        QFETCH(QString, family);
        QFETCH(int, row);
        QFETCH(int, blocks);
        const Px px = fabMachine(family);
        // Both band colours are passed together, and touching blocks would merge into one run, so
        // the count holds only while something else parts them. The next row must give the same
        // count.
        QCOMPARE(runsOf(px, row, argb("#f2c14e"), argb("#2b2f3b")), blocks);
        QCOMPARE(runsOf(px, row + 1, argb("#f2c14e"), argb("#2b2f3b")), blocks);
    }

    // The exact range leaves no room for stripes or folds in another shade, and none for the same
    // red elsewhere in these rows.
    void weldCurtainIsOneEvenRed()
    {
        const Px weld = fabMachine(u"weld");
        for (int y = 6; y <= 17; ++y)
            QCOMPARE(columnsOf(weld, y, argb("#c0504d")), range(2, 19));
    }

    void translucentFilmBlendsOverTheCartons()
    {
        // The ship's stretch film over a carton: "rgba(220,235,250,.45)" composed on "#c9a06a".
        Px expected(1, 1);
        // The expected colour is made with the same blending code, so its rounding need not be
        // repeated here. The order matters: opaque carton first, film second. Red goes from 201 to
        // 0.45 * 220 + 0.55 * 201 = 209.55 before rounding.
        expected.rect(0, 0, 1, 1, QStringLiteral("#c9a06a"));
        expected.rect(0, 0, 1, 1, QStringLiteral("rgba(220,235,250,.45)"));
        QCOMPARE(hex(fabMachine(u"ship").at(9, 14)), hex(expected.at(0, 0)));
    }

    // ---- Decor and the pixel font ----------------------------------------------------------

    void pixelTextWritesGlyphs()
    {
        const QString ink = QStringLiteral("#000000");
        Px twelve(16, 7);
        // The result is the advance, not the lit width: three columns of glyph and one of gap for
        // each character, so 8 for two. Starting at 1, the glyphs take columns 1 to 3 and 5 to 7.
        QCOMPARE(pixelText(twelve, u"12", 1, 1, ink), 8);
        QCOMPARE(litIn(twelve, 1, 3), 8);
        QCOMPARE(litIn(twelve, 4, 4), 0);
        QCOMPARE(litIn(twelve, 5, 7), 11);
        // 8 + 11 = 19, so no pixel is lit outside the two glyphs.
        QCOMPARE(opaqueCount(twelve), 19);

        Px empty(8, 5);
        QCOMPARE(pixelText(empty, u"", 0, 0, ink), 0);
        QVERIFY(empty == Px(8, 5));

        Px lower(4, 5);
        Px upper(4, 5);
        // Lower case is turned into upper case by pixelText before the lookup.
        QCOMPARE(pixelText(lower, u"a", 0, 0, ink), 4);
        pixelText(upper, u"A", 0, 0, ink);
        QVERIFY(lower == upper);

        Px accent(4, 5);
        Px question(4, 5);
        // A character the font does not have is drawn as a question mark and advances like any
        // other.
        QCOMPARE(pixelText(accent, u"\u00E9", 0, 0, ink), 4);
        pixelText(question, u"?", 0, 0, ink);
        QVERIFY(accent == question);
        QCOMPARE(opaqueCount(accent), 5);

        Px space(8, 5);
        // A space lights nothing but still moves on by 4, so " 1" at 0 equals "1" at 4.
        QCOMPARE(pixelText(space, u" ", 0, 0, ink), 4);
        QVERIFY(space == Px(8, 5));
        Px spaced(8, 5);
        Px shifted(8, 5);
        pixelText(spaced, u" 1", 0, 0, ink);
        pixelText(shifted, u"1", 4, 0, ink);
        QVERIFY(spaced == shifted);

        // One unit is one glyph: "ß" stays one letter ("?"), a text of n units returns 4n.
        Px sharp(8, 5);
        // The full upper-case form of this letter is "SS", two units. Converting the whole text at
        // once would give 8 here instead of 4.
        QCOMPARE(pixelText(sharp, u"\u00DF", 0, 0, ink), 4);
        Px sharpQuestion(8, 5);
        pixelText(sharpQuestion, u"?", 0, 0, ink);
        QVERIFY(sharp == sharpQuestion);
        Px clipped(2, 2);
        // Drawing starts outside a 2 by 2 buffer, so most pixels fall away. The advance is still 4
        // * 4 = 16, which means it depends on the text and not on what was visible.
        QCOMPARE(pixelText(clipped, u"8888", -1, -1, ink), 16);
    }

    void glyphTableHoldsTheFont()
    {
        const QString characters =
            QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ:.-%/#+>!? \u00B7");
        QCOMPARE(characters.size(), 48);
        // As a set, this proves that no two characters share a shape, including close pairs such
        // as 0 and O or 5 and S.
        std::set<QString> patterns;
        for (const QChar ch : characters) {
            const QLatin1StringView glyph = pixelGlyph(ch);
            // One digit for each pixel, three columns by five rows, written row by row. "A" reads
            // 010, 101, 111, 101, 101.
            QCOMPARE(glyph.size(), 15);
            patterns.insert(QString(glyph));
        }
        QCOMPARE(patterns.size(), std::size_t(48));
        QCOMPARE(QString(pixelGlyph(QLatin1Char('A'))), QStringLiteral("010101111101101"));
        // The table itself does not fold case: a small letter gives the question mark's pattern.
        // Code that calls pixelGlyph directly must convert to upper case first.
        QCOMPARE(QString(pixelGlyph(QLatin1Char('a'))), QStringLiteral("110001010000010"));
        QCOMPARE(QString(pixelGlyph(QChar(0x00B7))), QStringLiteral("000000010000000"));
    }

    void clocksHaveTheirMarksAndNoHands()
    {
        // Clockwise from the top, on a circle of radius 9 round (14, 14). Mark 1 is at 14 + 4.5 =
        // 18.5 and 14 - 7.79 = 6.21, rounded to (19, 6). Marks 7 and 11 both aim at column 9.5 but
        // land on 10 and 9, because the computed sines fall on either side of a half. Another way
        // of rounding would move them.
        const std::vector<PxPoint> marks = {{14, 5},  {19, 6},  {22, 10}, {23, 14},
                                            {22, 19}, {19, 22}, {14, 23}, {10, 22},
                                            {6, 19},  {5, 14},  {6, 10},  {9, 6}};
        for (int i = 0; i < 12; ++i)
            QCOMPARE(bigClockMark(i), marks[std::size_t(i)]);
        const Px big = bigClock();
        QCOMPARE(big.w, 28);
        // Collects what is not face colour inside the disc. Hands would appear as extra points, so
        // equality with the twelve marks proves there are none.
        std::set<std::pair<int, int>> found;
        for (int y = 0; y < 28; ++y) {
            for (int x = 0; x < 28; ++x) {
                // The 0.5 measures from the pixel's centre, which makes the disc symmetrical round
                // 14. The limit 121 is a radius of 11, wide enough to hold all the marks.
                const double dx = x + 0.5 - 14;
                const double dy = y + 0.5 - 14;
                if (dx * dx + dy * dy <= 121 && big.at(x, y) != argb("#f7f4ec"))
                    found.insert({x, y});
            }
        }
        std::set<std::pair<int, int>> expected;
        for (const PxPoint &mark : marks)
            expected.insert({mark.x, mark.y});
        QCOMPARE(found, expected);
        const Px wall = wallClock();
        QCOMPARE(wall.w, 12);
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 12; ++x) {
                const double dx = x + 0.5 - 6;
                const double dy = y + 0.5 - 6;
                // The same test with a radius of 5 round the centre of 12 by 12. Each pixel must
                // be face colour, so this clock has no marks either.
                if (dx * dx + dy * dy <= 25)
                    QCOMPARE(hex(wall.at(x, y)), hex(argb("#f7f4ec")));
            }
        }
    }

    void wallScreenLeavesItsPictureOpen()
    {
        const Px screen = wallScreen(48, 22);
        std::set<std::pair<int, int>> open;
        for (int y = 0; y < screen.h; ++y) {
            for (int x = 0; x < screen.w; ++x) {
                if (screen.at(x, y) == 0)
                    open.insert({x, y});
            }
        }
        // The opening leaves two columns of frame on each side of 48. As the sets must be equal,
        // the frame has no clear pixel anywhere, corners included.
        QCOMPARE(open, rectPoints(2, 2, 44, 17));
    }

    void whiteboardLinesComeFromTheWidth()
    {
        const std::vector<std::uint32_t> inks = {argb("#3a7bd5"), argb("#e74c3c"), argb("#2ecc71"),
                                                 argb("#2b2f3b")};
        // At this width the random part of the length is 0, so each line has its minimum of six
        // pixels while the start still varies from 3 to 7.
        const Px board = whiteboard(16);
        QCOMPARE(board.w, 16);
        QCOMPARE(board.h, 18);
        for (int i = 0; i < 4; ++i) {
            const std::vector<int> line = columnsOf(board, 3 * i + 3, inks[std::size_t(i)]);
            QCOMPARE(line.size(), std::size_t(6));
            QVERIFY(line.front() >= 3 && line.front() <= 7);
            // Six columns with a distance of 5 between first and last means the line has no gaps.
            QCOMPARE(line.back() - line.front(), 5);
        }
        QVERIFY(whiteboard(56) == whiteboard(56));
    }

    void rugFringeAndSignTab()
    {
        const Px mat = rug(32, 32, std::nullopt);
        // One thread every three columns from 0, so the last is at 30 and column 31 stays free.
        // Both ends of the rug use the same columns.
        const std::vector<int> fringe = {0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30};
        QCOMPARE(columnsOf(mat, 0, argb("#e8dcc0")), fringe);
        QCOMPARE(columnsOf(mat, 31, argb("#e8dcc0")), fringe);
        // The middle shows the default, since no colour was given.
        QCOMPARE(hex(mat.at(16, 16)), hex(argb(kRugColour)));

        const QString colour = QStringLiteral("#8bd450");
        // The coloured tab is three columns wide inside a one-pixel edge, and the colour may
        // appear nowhere else in those rows.
        const Px plate = sign(30, colour);
        QCOMPARE(plate.w, 30);
        QCOMPARE(plate.h, 12);
        for (int y = 1; y <= 9; ++y)
            QCOMPARE(columnsOf(plate, y, pxColor(colour)), range(1, 3));
    }

    void postersTakeTheirColourFromTheSeed()
    {
        // Checks only that the colour is one of the five and that a seed repeats. Which colour a
        // seed gives is settled in seededPropsDrawFromTheirKeys.
        QVERIFY(poster(QStringLiteral("sales")) == poster(QStringLiteral("sales")));
        const std::set<std::uint32_t> colours = {argb("#f2c14e"), argb("#57b8ff"), argb("#ff7a59"),
                                                 argb("#8bd450"), argb("#c47dff")};
        for (const char *seed : {"", "a", "sales", "poster:3"})
            QVERIFY(colours.count(poster(QString::fromLatin1(seed)).at(1, 1)) == 1);
    }

    // ---- Atlas keys ------------------------------------------------------------------------

    void keysHoldTheWorldsValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // Absent values are written as "null" in a key. They are not replaced by the default, so
        // an absent size and the default size passed by hand give two keys even where the picture
        // is the same.
        const std::optional<QString> none;
        const std::optional<int> noSize;
        QTest::newRow("sofa none") << sofaKey(none, noSize) << "sofa:null:null";
        QTest::newRow("sofa") << sofaKey(QStringLiteral("#6b5b95"), 28) << "sofa:#6b5b95:28";
        QTest::newRow("chair") << chairKey("#3a3f4c", 7) << "chair:#3a3f4c:7";
        QTest::newRow("plant") << plantKey("monstera", 2) << "plant:monstera:2";
        QTest::newRow("lt") << longTableKey(32) << "lt:32";
        QTest::newRow("lt none") << longTableKey(noSize) << "lt:null";
        QTest::newRow("mt") << meetingTableKey(32, noSize) << "mt:32:null";
        QTest::newRow("counter") << counterKey(std::optional<int>(20)) << "counter:20";
        QTest::newRow("arcade lit") << arcadeKey(none, true) << "arcade:null:1";
        QTest::newRow("arcade") << arcadeKey("#ff5e5e", false) << "arcade:#ff5e5e:0";
        QTest::newRow("robot") << robotKey(1) << "robot:1";
        // The car is named by its index in the list of colours, not by the colour, so reordering
        // that list changes what a key stands for.
        QTest::newRow("car") << carKey(3, -1) << "car:3:-1";
        QTest::newRow("tree") << treeKey(3) << "tree:3";
        QTest::newRow("bench") << benchKey(qint64(40)) << "bn:40";
        QTest::newRow("flag") << flagKey(0) << "flag:0";
        QTest::newRow("dock") << dockDoorKey(4) << "dockDoor:4";
        QTest::newRow("forklift") << forkliftKey(-1) << "forklift:-1";
        QTest::newRow("conveyor") << conveyorKey(noSize) << "conv:null";
        QTest::newRow("wip") << wipKey(QStringLiteral("#9aa3b0")) << "wip:#9aa3b0";
        // The family goes into the key, not the process text, so all processes of one family share
        // a sprite.
        QTest::newRow("fab") << fabKey(fabFamily(u"corte laser")) << "fab:saw";
        QTest::newRow("sign none") << signKey(noSize, none) << "sign:null:null";
        QTest::newRow("sign") << signKey(30, QStringLiteral("#57b8ff")) << "sign:30:#57b8ff";
        // The key keeps the number as it came, even for a size that draws an empty sprite.
        QTest::newRow("negative") << longTableKey(-5) << "lt:-5";
        // Colour text is not normalised: two spellings of one colour give two keys.
        QTest::newRow("text as is")
            << wipKey(QStringLiteral("rgba(1, 2, 3, .5)")) << "wip:rgba(1, 2, 3, .5)";
    }
    void keysHoldTheWorldsValues()
    {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(key, expected);
    }

    void sheetsKeyTheirPropsByTheKeyBuilder()
    {
        const std::vector<PropSheet> sheets = propSheets();
        QCOMPARE(sheets.size(), std::size_t(4));
        std::set<QString> keys;
        std::size_t count = 0;
        // Points into sheets, which is const and lives to the end of the test, so the pointer
        // stays valid after the loop.
        const PropSprite *absentSofa = nullptr;
        for (const PropSheet &sheet : sheets) {
            for (const PropSprite &sprite : sheet.sprites) {
                keys.insert(sprite.key);
                ++count;
                if (sprite.key == QLatin1String("sofa:null:null"))
                    absentSofa = &sprite;
            }
        }
        // Fewer keys than sprites would mean that two sprites share a key and one would hide the
        // other.
        QCOMPARE(keys.size(), count);
        // Must come before the next line: a failed QVERIFY leaves the test, so the pointer is not
        // followed when the key was not found.
        QVERIFY(absentSofa);
        // Ties the key to the picture: a sofa with no size is drawn 32 wide.
        QVERIFY(absentSofa->px == sofa(std::nullopt, 32));
        // Every frame family is there in full.
        std::vector<QString> expected;
        for (int i = 0; i < 8; ++i)
            expected.push_back(chairKey("#3a3f4c", i));
        for (const char *kind : {"monstera", "tall", "bush"}) {
            for (int frame = 0; frame < 4; ++frame)
                expected.push_back(plantKey(kind, frame));
        }
        for (int i = 0; i < 7; ++i) {
            expected.push_back(carKey(i, 1));
            expected.push_back(carKey(i, -1));
        }
        for (int frame = 0; frame < 4; ++frame) {
            expected.push_back(treeKey(frame));
            expected.push_back(flagKey(frame));
        }
        for (int stage = 0; stage < 5; ++stage)
            expected.push_back(dockDoorKey(stage));
        for (const QString &family : fabFamilies())
            expected.push_back(fabKey(family));
        // Written out as plain text instead of through the key builders, so a change in how a
        // builder spells "null" or a flag fails here too.
        for (const char *fixed :
             {"desk",          "deskDark",      "monitor",      "bookshelf",    "cabinet",
              "printer",       "rack",          "gpu",          "roundTable",   "coffee",
              "fridge",        "vending",       "cooler",       "clientDesk",   "robot:0",
              "robot:1",       "lamp",          "ashtray",      "planter",      "elevator",
              "booth",         "forklift:1",    "forklift:-1",  "pallet",       "shelfRack",
              "toolCart",      "locker",        "andon",        "workbench",    "machine",
              "machineF",      "wallclock",     "bigclock",     "wip:#9aa3b0",  "bn:null",
              "conv:null",     "lt:null",       "mt:null:null", "counter:null", "arcade:null:0",
              "arcade:null:1", "sign:null:null"})
            expected.push_back(QString::fromLatin1(fixed));
        // Each expected key must be present. Extra keys are allowed, so a new prop does not break
        // this test until it is added to the list.
        for (const QString &key : expected)
            QVERIFY2(keys.count(key) == 1, qPrintable(key));
    }
};

// Supplies main() and runs the slots above. The moc file has to be included after the class
// because a Q_OBJECT class defined in a .cpp has no header from which its meta-object code could
// be built.
QTEST_MAIN(TstOfficeArtProps)
#include "tst_office_art_props.moc"
