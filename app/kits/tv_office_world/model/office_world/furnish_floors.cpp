// Furnishing of the second floor, the upper floor and the factory building: the lobbies with
// their elevators, the game rooms, the product rooms (one client desk per client of the
// product, coloured by the client's tier), the factory stations, the rest room, the entry and
// the factory's street corner.
#include "builder_parts.h"
#include "kits/tv_office_world/model/office_world/office_world_style.h"

namespace office_world::detail {

namespace {

// A sign's anchor and width in pixels, not tiles.
struct SignPlace {
    double x;
    double y;
    int width;
};

/// Where a room's sign hangs, by its row on the floor.
SignPlace signOf(const ORoom &r)
{
    // The top row gets a narrow sign set further in. Either way x plus width is 79 pixels from the
    // room's left side: 49 + 30 or 17 + 62. Any row other than 0 and 1 uses the height 598.
    if (r.rowIdx == 0)
        return {r.x * 16.0 + 49, 20, 30};
    return {r.x * 16.0 + 17, r.rowIdx == 1 ? 294.0 : 598.0, 62};
}

} // namespace

// The elevators, counter, plants, sofa and lobby spots stand where `furnishUpperFloor` would put
// them for an x0 of 80: tile 82 and pixel 80 * 16 + 30 = 1310 for the first shaft. The cabs start
// apart, at 4 and 6.
void Builder::furnishSaasLobby()
{
    ORoom &r = roomOf(t("saaslobby"));
    elevator(82, 1310, 4, 2, 4);
    elevator(87, 1382, 6, 2, 4);
    obj(t("counter"), r, 82, 9, 3, 1, -8, {.wpx = 48});
    plantAt(r, 90, 8, t("tall"));
    plantAt(r, 81, 6, t("monstera"));
    standSpot(r, 86, 6, t("down"), t("lobby"));
    standSpot(r, 88, 10, t("left"), t("lobby"));
    for (const int x : {83, 84})
        standSpot(r, x, 11, t("up"), t("saasdesk"));
    obj(t("sofa"), r, 87, 11, 3, 1, -6,
        {.color = t(office_world_style::kFurnishSaasLobbyCornflowerBlue), .wpx = 48});
}

// The floor must have a lobby, since it is dereferenced at once. All columns count from x0, so one
// layout serves each upper floor.
void Builder::furnishUpperFloor(OUpper &upper)
{
    const int x0 = upper.x0;
    const int level = upper.level;
    ORoom &lobby = *upper.lobby();
    elevator(x0 + 2, x0 * kTilePx + 30, level, level, level);
    elevator(x0 + 7, x0 * kTilePx + 102, level, level, level);
    obj(t("counter"), lobby, x0 + 2, 9, 3, 1, -8, {.wpx = 48});
    plantAt(lobby, x0 + 10, 8, t("tall"));
    plantAt(lobby, x0 + 1, 6, t("monstera"));
    standSpot(lobby, x0 + 6, 6, t("down"), t("lobby"));
    standSpot(lobby, x0 + 8, 10, t("left"), t("lobby"));
    obj(t("sofa"), lobby, x0 + 7, 11, 3, 1, -6,
        {.color = level == 3 ? t(office_world_style::kFurnishUpperFloorSlateBlue)
                             : t(office_world_style::kFurnishUpperFloorSeaGreen),
         .wpx = 48});
    // Rooms without a game are passed over and get nothing from this loop.
    for (ORoom *room : upper.rooms) {
        if (!room->game)
            continue;
        ORoom &r = *room;
        // Cabinets are two tiles wide at a step of three, which leaves a free tile between them;
        // the player's spot is two rows below.
        for (const int ax : {r.x + 1, r.x + 4, r.x + 7}) {
            obj(t("arcade"), r, ax, r.y + 1, 2, 1, -14, {.color = r.accent});
            standSpot(r, ax, r.y + 3, t("up"), t("arcade"));
        }
        // Desks and plant are placed from the room's bottom edge, so they follow its height while
        // the arcades stay at the top.
        workDesk(r, r.x + 2, r.y + r.h - 3);
        workDesk(r, r.x + 6, r.y + r.h - 3);
        plantAt(r, r.x + 9, r.y + r.h - 1, t("monstera"));
        const SignPlace sign = signOf(r);
        wall(t("sign"), sign.x, sign.y, {.ww = sign.width, .color = r.accent, .room = &r});
    }
}

// Desks stand in rows of three, so the room holds 6 clients, or 9 when it is at least 12 tiles
// high. The whole client list is checked before the first desk is placed, so a malformed entry
// throws even if it lies beyond the capacity.
void Builder::furnishProductRoom(ORoom &r)
{
    std::vector<int> rows = {r.y + 2, r.y + 5};
    if (r.h >= 12)
        rows.push_back(r.y + 8);
    r.capacity = int(rows.size()) * 3;
    QList<kjson::Object> clients;
    if (r.product) {
        const kjson::Value *list = kjson::at(*r.product, "clients");
        // A missing or null list counts as no clients; anything else that is not an array is a
        // layout error.
        if (list && !list->is_null()) {
            if (!list->is_array())
                throw OLayoutError(t("clients"));
            for (const kjson::Value &client : list->get_array()) {
                if (!client.is_object())
                    throw OLayoutError(t("clients"));
                clients.push_back(client.get_object());
            }
        }
    }
    // Clients beyond the capacity get no desk, and no error is raised.
    const int placed = std::min(r.capacity, int(clients.size()));
    for (int k = 0; k < placed; ++k) {
        // Desks fill left to right, then down: client 4 gets column 1 of the second row, so r.x +
        // 3 and r.y + 5.
        const int cx = r.x + 1 + 2 * (k % 3);
        const int dy = rows[std::size_t(k / 3)];
        freeObj(t("clientDesk"), r, cx * kTilePx, dy * kTilePx - 6, dy * kTilePx + 14);
        // `freeObj` blocks nothing, so the desk's two tiles are blocked here and the chair's row
        // below stays free.
        block(cx, dy, 2, 1);
        OObj &chair = freeObj(t("chair"), r, cx * kTilePx + 8, dy * kTilePx + 8, dy * kTilePx + 25);
        // Steps of 3 modulo 8 give neighbours different frames: 0, 3, 6, 1, 4 and so on, with the
        // first repeat at the ninth chair.
        chair.frame = (3 * k) % 8;
        chair.color = tierColor(kjson::str(kjson::at(clients[k], "tier")));
        OSpot &seat =
            freeSpot(t("client"), r, cx, dy + 1, t("up"), cx * kTilePx + 16, dy * kTilePx + 26);
        // The seat, the light and the room keep plain pointers to these objects, so adding more
        // objects later must not move them in memory.
        seat.chair = &chair;
        OLight &glow = light(cx * kTilePx + 16, dy * kTilePx + 18, 22,
                             t(office_world_style::kFurnishProductRoomGlowPaleGreen), t("seat"));
        glow.refSpot = &seat;
        r.seats.push_back(&seat);
    }
    // Client desks reach at most column r.x + 6, so this is the first column clear of them.
    workDesk(r, r.x + 7, r.y + 2);
    plantAt(r, r.x + 9, r.y + r.h - 1, t("monstera"));
    if (clients.isEmpty())
        plantAt(r, r.x + 3, r.y + 4, t("tall"));
    const SignPlace sign = signOf(r);
    wall(t("sign"), sign.x, sign.y, {.ww = sign.width, .color = r.floorColor, .room = &r});
    if (r.rowIdx != 0)
        wall(t("screen"), (r.x + 6) * kTilePx, sign.y - 2,
             {.ww = 48, .hh = 22, .show = t("saasp"), .room = &r});
}

void Builder::furnishStation(const OFabStation &s)
{
    ORoom &r = *s.room;
    const int x = s.x;
    const int y = s.y;
    OObj &machine =
        freeObj(t("fabmachine"), r, (x + 1) * kTilePx, y * kTilePx + 4, y * kTilePx + 47);
    machine.fam = r.fam;
    machine.stationRoom = &r;
    // Machine and room point at each other, and the room must be set on the station before this
    // call.
    r.machine = &machine;
    block(x + 1, y + 1, 3, 2);
    // 147 pixels is 9 tiles and 3 pixels, which puts the light on the tile blocked next.
    freeObj(t("andon"), r, x * kTilePx + 147, y * kTilePx + 4, y * kTilePx + 31).stationRoom = &r;
    block(x + 9, y + 1, 1, 1);
    freeObj(t("toolcart"), r, (x + 5) * kTilePx, y * kTilePx + 12, y * kTilePx + 31);
    block(x + 5, y + 1, 1, 1);
    OObj &wip = freeObj(t("wip"), r, (x + 7) * kTilePx, y * kTilePx + 110, y * kTilePx + 127);
    wip.w = 32;
    wip.stationRoom = &r;
    block(x + 7, y + 7, 2, 1);
    // One worker stands under each of the machine's three tiles, in the first row below its
    // blocked area.
    for (int k = 0; k < 3; ++k)
        r.workSpots.push_back(
            &standSpot(r, x + 1 + k, y + 3, t("up"), t("fabwork"), nullptr, r.fam));
    freeObj(t("workbench"), r, (x + 1) * kTilePx, y * kTilePx + 106, y * kTilePx + 126);
    block(x + 1, y + 7, 2, 1);
    for (int k = 0; k < 2; ++k)
        standSpot(r, x + 1 + k, y + 8, t("up"), t("fabwork2"), nullptr, r.fam);
    obj(t("shelfRack"), r, x + 4, y + 7, 2, 1, -20);
    if (s.index % 3 == 1)
        plantAt(r, x + 10, y + 10, t("bush"));
}

void Builder::furnishHall()
{
    ORoom &hall = roomOf(t("fab"));
    // With L at 48 this gives columns 133 to 173, five in all, and so 15 lights over three rows.
    for (int c = 133; c < L + 129; c += 10) {
        for (const int row : {16, 31, 46})
            light(c * kTilePx, row * kTilePx, 60, t(office_world_style::kFurnishHallAliceBlue),
                  t("ceiling"), &hall);
    }
    for (int c = 132; c < L + 127; c += 16) {
        // Column 148 starts at pixel 2368, where the big clock hangs, so its poster is left out;
        // 132 and 164 remain.
        if (c == 148)
            continue;
        wall(t("poster"), c * kTilePx + 9, 20, {.seed = QStringLiteral("fab%1").arg(c)});
    }
    wall(t("bigclock"), 2370, 12);
}

void Builder::furnishFabRest()
{
    ORoom &r = roomOf(t("fabrest"));
    const int c0 = L + 133;
    for (const int row : {8, 15}) {
        freeObj(t("longTable"), r, c0 * kTilePx, row * kTilePx - 6, row * kTilePx + 15).w = 128;
        // Only the table's row is blocked; the bench rows on either side stay free for the seats.
        block(c0, row, 8, 1);
        freeObj(t("bench"), r, c0 * kTilePx, row * kTilePx - 12, row * kTilePx - 10).w = 128;
        freeObj(t("bench"), r, c0 * kTilePx, row * kTilePx + 20, row * kTilePx + 30).w = 128;
        // Each table gets eight seats. The upper ones sit one tile to the right of the lower ones,
        // so no two seats share a column.
        for (const int k : {0, 2, 4, 6}) {
            freeSpot(t("restseat"), r, c0 + k, row + 1, t("up"), (c0 + k) * kTilePx + 12,
                     row * kTilePx + 22);
            freeSpot(t("restseat"), r, c0 + k + 1, row - 1, t("down"), (c0 + k + 1) * kTilePx + 4,
                     row * kTilePx - 6);
        }
    }
    obj(t("vending"), r, L + 141, 3, 1, 1, -16);
    obj(t("vending"), r, L + 142, 3, 1, 1, -16);
    obj(t("cooler"), r, L + 131, 3, 1, 1, -10);
    standSpot(r, L + 141, 4, t("up"), t("fabvend"));
    standSpot(r, L + 142, 4, t("up"), t("fabvend"));
    standSpot(r, L + 132, 4, t("left"), t("fabvend"));
    plantAt(r, L + 131, 21, t("tall"));
    plantAt(r, L + 142, 21, t("monstera"));
    wall(t("clock"), (L + 134) * kTilePx + 9, 20);
    wall(t("poster"), (L + 138) * kTilePx + 9, 18, {.seed = t("rest")});
}

void Builder::furnishFabEntry()
{
    ORoom &r = roomOf(t("fabentry"));
    // The lockers form two blocks of four tiles, leaving columns L + 135 to L + 138 open for the
    // time clock and the spot before it.
    for (const int x : {L + 131, L + 133, L + 139, L + 141})
        obj(t("locker"), r, x, 25, 2, 1, -20);
    wall(t("timeclock"), (L + 135) * kTilePx + 7, 376);
    obj(t("bench"), r, L + 132, 33, 3, 1, -4, {.wpx = 48});
    obj(t("bench"), r, L + 139, 33, 3, 1, -4, {.wpx = 48});
    plantAt(r, L + 131, 47, t("tall"));
    plantAt(r, L + 142, 47, t("monstera"));
    standSpot(r, L + 136, 29, t("up"), t("stroll"));
}

void Builder::furnishFabCorner()
{
    ORoom &out = roomOf(t("outside"));
    freeObj(t("ashtray"), out, (L + 140) * kTilePx + 4, 812, 827);
    // The ashtray's tile is blocked, and the three spots stand left, right and below, each facing
    // it.
    block(L + 140, 51, 1, 1);
    standSpot(out, L + 139, 51, t("right"), t("fabsmoke"));
    standSpot(out, L + 141, 51, t("left"), t("fabsmoke"));
    standSpot(out, L + 140, 52, t("up"), t("fabsmoke"));
}

} // namespace office_world::detail
