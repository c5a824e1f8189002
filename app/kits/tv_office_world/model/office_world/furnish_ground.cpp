// Furnishing of the ground floor's main block, its street strip and its yard: every desk,
// shelf, plant, sofa, table, machine, elevator, place to stand and wall decoration, at its
// fixed tile or pixel position.
#include "builder_parts.h"
#include "kits/tv_office_world/model/office_world/office_world_style.h"

#include <algorithm>
#include <array>

namespace office_world::detail {

// Fills the ground floor area by area with furniture, spots and wall decoration at fixed
// coordinates. A method looks up its room by key and hands the reference to placing helpers, so
// the rooms must exist before it runs. obj, workDesk, plantAt, standSpot and block are given
// tiles, while rug, freeObj and wall are given pixels, at 16 pixels a tile; freeSpot gets both. A
// piece placed by pixel therefore often comes with a block call for the tiles it covers. Spots
// carry a kind such as "talk" or "terrace", which the simulation matches when it chooses where a
// figure goes and which pose it takes.
void Builder::furnishDept10()
{
    ORoom &r = roomOf(t("dept:10"));
    rug(r, 48, 96, 112, 80, t(office_world_style::kFurnishDept10RugSienna));
    workDesk(r, 5, 6, t("deskDark"), t(office_art_style::kChairColoursBlack));
    workDesk(r, 2, 10);
    workDesk(r, 8, 10);
    obj(t("bookshelf"), r, 1, 3, 2, 1, -18, {.wpx = 32});
    obj(t("bookshelf"), r, 9, 3, 2, 1, -18, {.wpx = 32});
    plantAt(r, 10, 6, t("tall"));
    plantAt(r, 1, 7, t("monstera"));
    wall(t("frame"), 68, 16, {.color = t(office_world_style::kFurnishDept10DarkGoldenrod)});
    wall(t("clock"), 138, 18);
}

void Builder::furnishDept12()
{
    ORoom &r = roomOf(t("dept:12"));
    workDesk(r, 14, 6, t("deskDark"));
    workDesk(r, 18, 6);
    workDesk(r, 16, 10);
    obj(t("cabinet"), r, 13, 3, 1, 1, -8);
    obj(t("cabinet"), r, 21, 3, 1, 1, -8);
    plantAt(r, 13, 11, t("tall"));
    wall(t("whiteboard"), 258, 18, {.ww = 28});
}

void Builder::furnishDept8()
{
    ORoom &r = roomOf(t("dept:8"));
    // Two rows of five columns make ten desks; the last column, 36, ends three tiles before the
    // printer and cabinets at 39.
    for (const int y : {5, 9}) {
        for (const int x : {24, 27, 30, 33, 36})
            workDesk(r, x, y);
    }
    OObj &printer = obj(t("printer"), r, 39, 5, 1, 1, -8);
    // The list keeps a plain pointer, so the object must stay at this address while more objects
    // are added after it.
    w.printers.push_back(&printer);
    obj(t("cabinet"), r, 39, 8, 1, 1, -8);
    obj(t("cabinet"), r, 40, 8, 1, 1, -8);
    plantAt(r, 23, 3, t("tall"));
    plantAt(r, 40, 3, t("monstera"));
    obj(t("cooler"), r, 39, 11, 1, 1, -10);
    standSpot(r, 38, 11, t("right"), t("cooler"));
    // The spot is given this very printer, which ties the place to stand to one machine rather
    // than to the kind alone.
    standSpot(r, 38, 5, t("right"), t("printer"), &printer);
    wall(t("whiteboard"), 418, 18, {.ww = 28});
    wall(t("clock"), 490, 20);
    wall(t("poster"), 554, 18, {.seed = t("adm")});
    wall(t("poster"), 618, 18, {.seed = t("adm2")});
}

void Builder::furnishDept3()
{
    ORoom &r = roomOf(t("dept:3"));
    workDesk(r, 43, 6);
    workDesk(r, 47, 6);
    workDesk(r, 43, 10);
    workDesk(r, 47, 10);
    plantAt(r, 50, 3, t("monstera"));
    plantAt(r, 42, 3, t("tall"));
    wall(t("poster"), 722, 18, {.seed = t("sales1")});
    wall(t("poster"), 738, 18, {.seed = t("sales2")});
    wall(t("clock"), 794, 20);
}

void Builder::furnishDept2()
{
    ORoom &r = roomOf(t("dept:2"));
    // Each rack is two tiles wide, so steps of two make one unbroken row over columns 52 to 57,
    // and the pallets start at 58.
    for (const int x : {52, 54, 56})
        obj(t("shelfRack"), r, x, 3, 2, 1, -20);
    obj(t("pallet"), r, 58, 4, 1, 1, -2);
    obj(t("pallet"), r, 60, 4, 1, 1, -2);
    // Each entry is a {column, row} pair in tiles.
    static constexpr std::array<std::array<int, 2>, 5> kBenches = {
        {{53, 8}, {57, 8}, {61, 8}, {53, 11}, {57, 11}}};
    for (const auto &bench : kBenches)
        benchSpot(r, bench[0], bench[1]);
    workDesk(r, 64, 6);
    workDesk(r, 64, 10);
    obj(t("shelfRack"), r, 64, 3, 2, 1, -20);
    plantAt(r, 67, 12, t("tall"));
}

void Builder::furnishLobby()
{
    ORoom &r = roomOf(t("lobby"));
    elevator(70, 1118, 3, 1, 3);
    elevator(74, 1174, 7, 1, 3);
    obj(t("counter"), r, 69, 9, 3, 1, -8, {.wpx = 48});
    plantAt(r, 76, 8, t("tall"));
    plantAt(r, 69, 6, t("monstera"));
    // The two layouts exclude each other: with v3 set the lobby gets two sofas with seats,
    // otherwise two standing spots of kind "lobby".
    if (v3) {
        obj(t("sofa"), r, 73, 6, 4, 1, -6,
            {.color = t(office_world_style::kFurnishLobbyDarkOliveGreen), .wpx = 64});
        obj(t("sofa"), r, 73, 10, 4, 1, -6,
            {.color = t(office_world_style::kFurnishLobbyDarkOliveGreen), .wpx = 64});
        for (const int row : {7, 11}) {
            // One seat for each of the four tiles of a sofa, on the row below it. The tile is what
            // the spot stands on, the pixels are where the figure is drawn: column 73, row 7 gives
            // x 1176 (the middle of the tile) and y 115.
            for (int x = 73; x <= 76; ++x)
                freeSpot(t("recepsofa"), r, x, row, t("down"), x * kTilePx + 8, row * kTilePx + 3);
        }
    } else {
        standSpot(r, 74, 6, t("down"), t("lobby"));
        standSpot(r, 75, 10, t("left"), t("lobby"));
    }
}

void Builder::furnishDept15()
{
    ORoom &r = roomOf(t("dept:15"));
    // Two rows of six columns make twelve desks.
    for (const int y : {22, 26}) {
        for (const int x : {2, 5, 8, 11, 14, 17})
            workDesk(r, x, y);
    }
    OObj &printer = obj(t("printer"), r, 20, 29, 1, 1, -8);
    w.printers.push_back(&printer);
    standSpot(r, 19, 29, t("right"), t("printer"), &printer);
    obj(t("cooler"), r, 1, 30, 1, 1, -10);
    standSpot(r, 2, 30, t("left"), t("cooler"));
    plantAt(r, 21, 20, t("tall"));
    plantAt(r, 1, 20, t("monstera"));
    obj(t("bookshelf"), r, 13, 30, 2, 1, -18, {.wpx = 32});
    obj(t("cabinet"), r, 16, 30, 1, 1, -8);
    wall(t("screen"), 48, 293, {.ww = 64, .hh = 22, .show = t("dx")});
    wall(t("whiteboard"), 192, 296, {.ww = 56});
    wall(t("clock"), 304, 300);
}

void Builder::furnishHub()
{
    ORoom &r = roomOf(t("hub"));
    rug(r, 416, 368, 192, 96, t(office_world_style::kFurnishHubRugSlateGray));
    obj(t("sofa"), r, 27, 26, 3, 1, -6,
        {.color = t(office_world_style::kFurnishHubIndianRed), .wpx = 48});
    obj(t("sofa"), r, 33, 26, 3, 1, -6,
        {.color = t(office_world_style::kFurnishHubIndianRed), .wpx = 48});
    // Three seats for each of the two sofas, one row below them; 435 is row 27 times 16 plus 3, so
    // a change of row must change both numbers.
    for (const int x : {27, 28, 29, 33, 34, 35})
        freeSpot(t("sofa"), r, x, 27, t("down"), x * kTilePx + 8, 435);
    freeObj(t("roundTable"), r, 486, 384, 402);
    // The table is placed by pixel at y 384, which is row 24, and this marks the one tile under
    // it.
    block(31, 24, 1, 1);
    plantAt(r, 23, 20, t("tall"));
    plantAt(r, 40, 20, t("tall"));
    plantAt(r, 23, 31, t("monstera"));
    plantAt(r, 40, 31, t("monstera"));
    // Each entry holds the left column, the right column and the shared row of two people who
    // talk.
    static constexpr std::array<std::array<int, 3>, 5> kTalks = {
        {{25, 26, 23}, {37, 38, 23}, {25, 26, 29}, {37, 38, 29}, {31, 32, 29}}};
    for (const auto &talk : kTalks) {
        // Both references are held across further placing, so spots must not move in memory when
        // another one is added; the pair pointers below rely on the same.
        OSpot &a = standSpot(r, talk[0], talk[2], t("right"), t("talk"));
        OSpot &b = standSpot(r, talk[1], talk[2], t("left"), t("talk"));
        // The link goes both ways because the simulation may send the first speaker to either half
        // and then finds the partner's place through pair. A "talk" spot without a pair is passed
        // over there.
        a.pair = &b;
        b.pair = &a;
    }
    OObj &printer = obj(t("printer"), r, 39, 29, 1, 1, -8);
    w.printers.push_back(&printer);
    standSpot(r, 38, 30, t("up"), t("printer"), &printer);
    static constexpr std::array<std::array<int, 2>, 5> kStrolls = {
        {{24, 25}, {39, 25}, {28, 30}, {34, 30}, {31, 22}}};
    for (const auto &stroll : kStrolls)
        standSpot(r, stroll[0], stroll[1], t("down"), t("stroll"));
    wall(t("screen"), 472, 291, {.ww = 80, .hh = 28, .show = t("hub")});
    wall(t("clock"), 400, 300);
    wall(t("poster"), 624, 298, {.seed = t("hub")});
}

void Builder::furnishCafe()
{
    ORoom &r = roomOf(t("cafe"));
    obj(t("counter"), r, 42, 20, 5, 1, -8, {.wpx = 80});
    freeObj(t("coffee"), r, 688, 306, 336);
    freeObj(t("coffee"), r, 724, 306, 336);
    obj(t("fridge"), r, 49, 20, 1, 1, -16);
    obj(t("vending"), r, 50, 20, 1, 1, -16);
    // Four places on row 21, facing up to the counter on row 20.
    for (const int x : {43, 44, 45, 46})
        standSpot(r, x, 21, t("up"), t("coffee"));
    static constexpr std::array<std::array<int, 2>, 4> kTables = {
        {{43, 25}, {48, 25}, {43, 29}, {48, 29}}};
    for (const auto &table : kTables) {
        const int x = table[0];
        const int y = table[1];
        // The pixel position comes from the table's tile: {43, 25} gives x 686 and y 400, two
        // pixels left of the tile's edge.
        freeObj(t("roundTable"), r, x * kTilePx - 2, y * kTilePx, y * kTilePx + 15);
        block(x, y, 1, 1);
        // The guests stand on the tiles left and right of the blocked one and look inwards, at
        // columns 42 and 44 for the table at 43.
        standSpot(r, x - 1, y, t("right"), t("cafe_sit"));
        standSpot(r, x + 1, y, t("left"), t("cafe_sit"));
    }
    plantAt(r, 50, 31, t("monstera"));
    wall(t("poster"), 692, 298, {.seed = t("cafe")});
}

void Builder::furnishDining()
{
    ORoom &r = roomOf(t("dining"));
    static constexpr std::array<std::array<int, 2>, 4> kTables = {
        {{54, 23}, {54, 28}, {65, 23}, {65, 28}}};
    for (const auto &table : kTables) {
        const int x = table[0];
        const int y = table[1];
        // freeObj returns the new object, so its width can be set on the spot. 144 pixels are nine
        // tiles, the same nine that the block call below covers; keep the two in step.
        freeObj(t("longTable"), r, x * kTilePx, y * kTilePx - 6, y * kTilePx + 15).w = 144;
        block(x, y, 9, 1);
        // One bench on the row above the table and one on the row below; only the table's own row
        // is blocked here, which leaves the bench rows for the seats.
        freeObj(t("bench"), r, x * kTilePx, (y - 1) * kTilePx + 4, (y - 1) * kTilePx + 6).w = 144;
        freeObj(t("bench"), r, x * kTilePx, (y + 1) * kTilePx + 4, (y + 1) * kTilePx + 14).w = 144;
        // Four steps with two seats each make eight seats a table. For the table at column 54 and
        // k = 0, the lower guest is on tile 54 at x 876 and the upper one on tile 55 at x 884, so
        // the two sides are staggered by 8 pixels.
        for (const int k : {0, 2, 4, 6}) {
            freeSpot(t("dining"), r, x + k, y + 1, t("up"), (x + k) * kTilePx + 12,
                     (y + 1) * kTilePx + 6);
            // Guests on the upper bench face down, and _seatedArrive gives the "eat" pose in the
            // dining room only to those; the lower side just sits.
            freeSpot(t("dining"), r, x + k + 1, y - 1, t("down"), (x + k) * kTilePx + 20,
                     (y - 1) * kTilePx + 10);
        }
    }
    obj(t("counter"), r, 70, 20, 6, 1, -8, {.wpx = 96});
    plantAt(r, 52, 31, t("tall"));
    plantAt(r, 76, 31, t("monstera"));
    wall(t("clock"), 960, 300);
    wall(t("poster"), 896, 298, {.seed = t("menu")});
}

void Builder::furnishServer()
{
    ORoom &r = roomOf(t("server"));
    for (const int y : {41, 44}) {
        // Column 4 is left out, which keeps a gap between the two groups of three racks.
        for (const int x : {1, 2, 3, 5, 6, 7})
            obj(t("rack"), r, x, y, 1, 1, -20);
    }
    workDesk(r, 3, 47, std::nullopt, t(office_art_style::kChairColoursDarkSlateGray2));
    wall(t("screen"), 32, 599, {.ww = 48, .hh = 22, .show = t("server")});
}

void Builder::furnishCascade()
{
    ORoom &r = roomOf(t("cascade"));
    workDesk(r, 10, 43);
    workDesk(r, 13, 43);
    workDesk(r, 11, 46);
    wall(t("screen"), 162, 597, {.ww = 88, .hh = 26, .show = t("cascade")});
    plantAt(r, 16, 47, t("tall"));
}

void Builder::furnishVelia()
{
    ORoom &r = roomOf(t("velia"));
    obj(t("gpu"), r, 18, 41, 1, 1, -16);
    obj(t("gpu"), r, 23, 41, 1, 1, -16);
    workDesk(r, 19, 44);
    workDesk(r, 21, 47);
    wall(t("screen"), 312, 599, {.ww = 40, .hh = 22, .show = t("velia")});
}

void Builder::furnishCron()
{
    ORoom &r = roomOf(t("cron"));
    // Pixel 416, 672 is tile 26, 42 and 64 pixels are four tiles, matching the block call that
    // follows.
    freeObj(t("conveyor"), r, 416, 672, 683).w = 64;
    block(26, 42, 4, 1);
    workDesk(r, 28, 45);
    wall(t("bigclock"), 450, 596);
    plantAt(r, 26, 47, t("tall"));
}

void Builder::furnishExit()
{
    ORoom &r = roomOf(t("exit"));
    plantAt(r, 33, 40, t("tall"));
    plantAt(r, 37, 40, t("tall"));
    standSpot(r, 35, 44, t("down"), t("stroll"));
}

// Unlike the other rooms, a meeting room is furnished from its own position and width, so one
// method serves rooms of different sizes. The rows are fixed, so only x and w may vary between
// them.
void Builder::furnishMeetingRoom(ORoom &r)
{
    // The table takes the room's width less four tiles, held between 2 and 5. A room 8 wide gets a
    // table of 4 starting at r.x + 2; one 12 wide is capped at 5 and starts at r.x + 3.
    const int m = std::clamp(r.w - 4, 2, 5);
    const int tx = r.x + (r.w - m) / 2;
    OObj &table = freeObj(t("meetingTable"), r, tx * kTilePx, 660, 692);
    table.w = m * kTilePx;
    table.h = 26;
    block(tx, 42, m, 2);
    // One seat above and one below each table tile, so a table of 4 seats 8. The seats lie on rows
    // 41 and 44, just outside the blocked rows 42 and 43.
    for (int k = 0; k < m; ++k) {
        freeSpot(t("meeting"), r, tx + k, 41, t("down"), (tx + k) * kTilePx + 8, 668);
        freeSpot(t("meeting"), r, tx + k, 44, t("up"), (tx + k) * kTilePx + 8, 714);
    }
    workDesk(r, r.x + 1, 46);
    // The second desk needs a room at least 8 wide, where it lands on r.x + 5; a narrower room
    // keeps only the left one.
    if (r.w > 7)
        workDesk(r, r.x + r.w - 3, 46);
    plantAt(r, r.x, 39, t("monstera"));
    // The screen shrinks with the room: 6 tiles wide gives 48 pixels, and from 7 tiles on it stays
    // at 64.
    wall(t("screen"), r.x * kTilePx + 24, 598,
         {.ww = std::min((r.w - 3) * kTilePx, 64), .hh = 22, .show = t("clients"), .room = &r});
    wall(t("tickets"), (r.x + r.w - 2) * kTilePx, 597, {.ww = 26, .room = &r});
}

void Builder::furnishRollcall()
{
    ORoom &r = roomOf(t("rollcall"));
    freeObj(t("booth"), r, 576, 954, 1000);
    block(36, 60, 3, 2);
    // The five places go two tiles past the booth, which blocks columns 36 to 38 only, and leave
    // row 62 free between booth and people.
    for (int x = 36; x <= 40; ++x)
        standSpot(r, x, 63, t("up"), t("booth"));
}

void Builder::furnishDock()
{
    ORoom &r = roomOf(t("dock"));
    // Pixel 704, 1072 is tile 44, 67 and 528 pixels are 33 tiles, so the drawn building and the
    // blocked area share their left, top and width.
    freeObj(t("dockBuilding"), r, 704, 1072, 1136).w = 528;
    block(44, 67, 33, 4);
    for (const int x : {46, 52, 60, 68, 72})
        freeObj(t("pallet"), r, x * kTilePx, 1052, 1070);
}

void Builder::furnishDept1()
{
    ORoom &r = roomOf(t("dept:1"));
    obj(t("machine"), r, 59, 39, 2, 1, -18);
    obj(t("machine"), r, 74, 39, 2, 1, -18);
    obj(t("machine"), r, 62, 39, 2, 1, -18, {.flip = true});
    // The belt starts at tile 65, 40 and is eight tiles long (128 pixels), the same run that is
    // blocked on the next line.
    freeObj(t("conveyor"), r, 1040, 640, 651).w = 128;
    block(65, 40, 8, 1);
    for (const int y : {42, 45}) {
        for (const int x : {59, 62, 65, 68, 71, 74})
            benchSpot(r, x, y);
    }
    for (const int x : {60, 63, 66, 69, 72})
        workDesk(r, x, 47);
}

void Builder::furnishCorridors()
{
    ORoom &c1 = roomOf(t("corridor1"));
    ORoom &c2 = roomOf(t("corridor2"));
    plantAt(c1, 1, 15, t("tall"));
    plantAt(c1, 76, 15, t("tall"));
    plantAt(c2, 1, 34, t("tall"));
    plantAt(c2, 76, 34, t("tall"));
    obj(t("vending"), c2, 40, 34, 1, 1, -16);
    static constexpr std::array<std::array<int, 2>, 6> kStrolls = {
        {{20, 16}, {40, 16}, {56, 16}, {15, 35}, {48, 35}, {62, 35}}};
    // Only the row decides the corridor: 16 means the first, any other row the second, so a new
    // entry on another row would be added to corridor2.
    for (const auto &stroll : kStrolls)
        standSpot(stroll[1] == 16 ? c1 : c2, stroll[0], stroll[1], t("down"), t("stroll"));
    for (const int c : {8, 20, 32, 44, 56, 68}) {
        // The number is part of the seed, so posters get different ones: column 8 gives "c18" here
        // and "c28" on the next line, which hangs five tiles further right.
        wall(t("poster"), c * kTilePx + 2, 218, {.seed = QStringLiteral("c1%1").arg(c)});
        wall(t("poster"), c * kTilePx + 82, 522, {.seed = QStringLiteral("c2%1").arg(c)});
    }
}

void Builder::furnishStreet()
{
    ORoom &out = roomOf(t("outside"));
    ORoom &yard = roomOf(t("yard"));
    // A bench is 48 pixels, or three tiles, wide and blocks those on row 51; the "terrace" spots
    // in front of it are on row 52.
    for (const int x : {31, 39}) {
        freeObj(t("bench"), out, x * kTilePx, 820, 830).w = 48;
        block(x, 51, 3, 1);
    }
    freeObj(t("ashtray"), out, 708, 812, 827);
    block(44, 51, 1, 1);
    standSpot(out, 43, 51, t("right"), t("terrace"));
    standSpot(out, 45, 51, t("left"), t("terrace"));
    standSpot(out, 44, 52, t("up"), t("terrace"));
    for (const int x : {32, 33, 40, 41})
        standSpot(out, x, 52, t("up"), t("terrace"));
    // Trees stand nine columns apart, except where a column falls in 9 to 13: of 2, 11, 20 and 29,
    // column 11 is left out. The phase c % 4 varies from tree to tree, here 2, 0 and 1.
    for (int c = 2; c < W; c += 9) {
        if (c >= 9 && c <= 13)
            continue;
        freeObj(t("tree"), out, c * kTilePx - 6, 904, 946).phase = c % 4;
    }
    // Lamps use the same step but start at 6, four columns after the trees, so the two alternate.
    // Column 60 falls in the gap from 57 to 61 and gets neither lamp nor light.
    for (int c = 6; c < W; c += 9) {
        if ((c >= 9 && c <= 13) || (c >= 57 && c <= 61))
            continue;
        freeObj(t("lamp"), out, c * kTilePx + 2, 902, 945);
        // The light is centred on the column, 6 pixels right of the lamp's own x, and must be
        // skipped together with it.
        light(c * kTilePx + 8, 906, 60, t(office_world_style::kFurnishStreetKhaki), t("street"));
    }
    freeObj(t("flag"), out, 612, 782, 826);
    block(38, 51, 1, 1);
    for (int c = 84; c < W - 2; c += 7)
        freeObj(t("tree"), yard, c * kTilePx - 6, 1056, 1096).phase = c % 4;
    for (const int c : {3, 20, 30})
        freeObj(t("tree"), yard, c * kTilePx - 6, 1098, 1136).phase = c % 4;
    for (int c = 4; c < W - 4; c += 11) {
        // Planters share row 51 with the benches, flag and ashtray, which lie between columns 31
        // and 44, so column 37 is left out.
        if (c >= 30 && c <= 46)
            continue;
        freeObj(t("planter"), out, c * kTilePx, 816, 828);
    }
}

} // namespace office_world::detail
