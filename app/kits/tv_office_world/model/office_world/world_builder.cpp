// The world builder: sizes the grid, lays out the building's shell (rooms, street, yard,
// factory hall, second and upper floor, doors, wall faces, windows), runs the furnishing blocks,
// checks the wall decorations against the doors, lights the rooms and derives the walk layer.
// The steps run in a fixed order because every list keeps creation order.
#include "builder_parts.h"
#include "core/json_read.h"

#include "kits/tv_office_world/model/office_art/office_art.h"
#include "kits/tv_office_world/model/office_world/office_world_style.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace office_world {

// The base class is initialised before `m_key`, so the message reads `key` while it still holds
// its text; only then is the string moved into the member.
OLayoutError::OLayoutError(QString key)
    : std::runtime_error("office layout: wrong form of \"" + key.toStdString() + "\""),
      m_key(std::move(key))
{
}

// A logic_error, unlike the layout error above: `roomOf` raises it when the building code itself
// asks for a room that was not made, not when the layout has a wrong form.
OFieldError::OFieldError(const char *field, const char *what)
    : std::logic_error(std::string("office world: field \"") + field + "\" " + what), m_field(field)
{
}

// Tells the floor from the column alone. The second floor takes in the gap columns on both its
// sides (78, 79 and 126, 127), and anything not claimed by it or by an upper floor counts as level
// 1, the factory hall included.
int OWorld::floorOfColumn(int x) const
{
    if (x >= 78 && x <= 127)
        return 2;
    // The two columns left of `x0` are the gap that `addUpperFloor` paints, so they already belong
    // to the upper floor. The second-floor range is tested first and wins if the two should ever
    // overlap.
    if (!uppers.empty() && x >= uppers.front().x0 - 2)
        return uppers.front().level;
    return 1;
}

// The result points into `elevators`, in creation order, and is empty when the level has none. The
// pointers hold only as long as those elements stay where they are.
std::vector<OElevator *> OWorld::elevatorsOn(int level)
{
    std::vector<OElevator *> found;
    for (OElevator &elevator : elevators) {
        if (elevator.level == level)
            found.push_back(&elevator);
    }
    return found;
}

namespace detail {

// Binds only the world and the width. The layer pointers, `L` and `v3` are filled in by
// `buildWorld` afterwards, and the layers must be set before the first `paint` or `block`, which
// dereference them without a check.
Builder::Builder(OWorld &world, int width) : w(world), W(width) {}

// Looks up a room that must exist already. `hDoor` and `vDoor` go through here, so a door can only
// be cut once the room whose key it names has been added; otherwise the build ends with an
// exception.
ORoom &Builder::roomOf(const QString &key) const
{
    ORoom *found = w.roomByKey.value(key);
    if (!found)
        throw OFieldError("roomByKey", "has no fixed room of that key");
    return *found;
}

// Keeps one entry per pair of kind and colour: a known pair returns the existing entry, so tiles
// of like floor share one pointer. The `fkind` layer stores these addresses, so `w.floors` must
// not move its elements when it grows.
const OFloor *Builder::floorOf(const QString &kind, const QString &color)
{
    for (const OFloor &floor : w.floors) {
        if (floor.kind == kind && floor.color == color)
            return &floor;
    }
    w.floors.push_back(OFloor{kind, color});
    return &w.floors.back();
}

// Writes type, owner and floor together, and the last painter of a tile wins; this is how the
// stations take their tiles from the hall and the garage takes its own from the yard. `solid` is
// not touched, and tiles off the grid are skipped.
void Builder::paint(int x, int y, std::uint8_t code, ORoom *owner, const OFloor *floor)
{
    if (!inGrid(x, y))
        return;
    const auto i = std::size_t(idx(x, y));
    (*type)[i] = code;
    (*room)[i] = owner;
    (*fkind)[i] = floor;
}

// Creates the room, registers it and paints its rectangle as floor. Its address goes into
// `roomByKey` and into the room layer, so `w.rooms` must keep its elements in place while more
// rooms are added. Flags without a RoomOpts field, such as `upper` or `outdoor`, are set by the
// caller through the returned reference.
ORoom &Builder::addRoom(const QString &key, int x, int y, int rw, int rh, const QString &floorKind,
                        const QString &floorColor, const RoomOpts &opts)
{
    ORoom &r = w.rooms.emplace_back();
    r.key = key;
    r.x = x;
    r.y = y;
    r.w = rw;
    r.h = rh;
    r.floorKind = floorKind;
    r.floorColor = floorColor;
    // Without a wall colour in the options the room keeps the default it was constructed with; the
    // two main corridors rely on this.
    if (opts.wall)
        r.wall = *opts.wall;
    r.corridor = opts.corridor;
    r.dark = opts.dark;
    r.factory = opts.factory;
    r.floor2 = opts.floor2;
    // A second room with the same key would take over the lookup while both stay in `w.rooms`.
    // Doors and lights that ask by key would then land in the later room, which is why
    // `addUpperFloor` filters its entries through `isFixedKey`.
    w.roomByKey.insert(key, &r);
    const OFloor *floor = floorOf(floorKind, floorColor);
    for (int ty = y; ty < y + rh; ++ty) {
        for (int tx = x; tx < x + rw; ++tx)
            paint(tx, ty, kTileFloor, &r, floor);
    }
    return r;
}

// Builds on `addRoom` for the list entry, owner and floor, then marks the room as outdoor, which
// keeps `addLights` from hanging ceiling lights in it.
ORoom &Builder::yardRoom(const QString &key, int x, int y, int rw, int rh, const QString &floorKind,
                         const QString &floorColor)
{
    ORoom &r = addRoom(key, x, y, rw, rh, floorKind, floorColor,
                       {.wall = office_world_style::kYardRoomWallBlack});
    r.outdoor = true;
    r.yard = true;
    // `addRoom` has just painted these tiles as indoor floor, so a second pass turns their type
    // into ground and leaves owner and floor alone. The index is used directly here, hence the
    // grid check that `paint` would otherwise make.
    for (int ty = y; ty < y + rh; ++ty) {
        for (int tx = x; tx < x + rw; ++tx) {
            if (inGrid(tx, ty))
                (*type)[std::size_t(idx(tx, ty))] = kTileGround;
        }
    }
    return r;
}

// Cuts an opening `len` tiles wide through a horizontal wall. The opened tiles are given to the
// room named by `key`, usually the corridor, and take its floor, so the corridor's surface runs on
// into the doorway.
void Builder::hDoor(int x, int y, int len, const QString &key)
{
    ORoom &r = roomOf(key);
    const OFloor *floor = floorOf(r.floorKind, r.floorColor);
    // The walls between the bands of rooms are two tiles thick, so both rows are opened. The upper
    // main rooms end at row 12 and corridor1 starts at row 15: a door at y = 13 opens rows 13 and
    // 14.
    for (int ty = y; ty <= y + 1; ++ty) {
        for (int tx = x; tx < x + len; ++tx)
            paint(tx, ty, kTileFloor, &r, floor);
    }
    ODoor &d = w.doors.emplace_back();
    d.orient = QStringLiteral("h");
    d.tx = x;
    d.ty = y;
    d.len = len;
    // The tile position names the upper row of the opening, but the pixel position is that of the
    // lower row: for y = 13, `ty` is 13 and `y` is 14 * kTilePx. `decorDoorCheck` measures from
    // this pixel position.
    d.x = x * kTilePx;
    d.y = (y + 1) * kTilePx;
    d.w = len * kTilePx;
    d.h = kTilePx;
    d.base = y * kTilePx + 31;
}

// Neighbouring rooms in a row are one wall column apart, so a single tile makes the passage. The
// hub ends at column 40 and the cafe starts at 42, which puts their door at x = 41.
void Builder::vDoor(int x, int y, const QString &key)
{
    ORoom &r = roomOf(key);
    paint(x, y, kTileFloor, &r, floorOf(r.floorKind, r.floorColor));
    ODoor &d = w.doors.emplace_back();
    d.orient = QStringLiteral("v");
    d.tx = x;
    d.ty = y;
    d.len = 1;
    d.x = x * kTilePx;
    d.y = y * kTilePx;
    d.w = kTilePx;
    d.h = kTilePx;
    d.base = y * kTilePx + 14;
}

// Marks tiles as occupied without changing their type or owner. The marks matter when `walkLayer`
// combines them with the type layer, so furniture has to be placed before that step.
void Builder::block(int x, int y, int bw, int bh)
{
    for (int ty = y; ty < y + bh; ++ty) {
        for (int tx = x; tx < x + bw; ++tx) {
            if (inGrid(tx, ty))
                (*solid)[std::size_t(idx(tx, ty))] = 1;
        }
    }
}

// Callers hold on to the returned reference while adding more objects: `workDesk` links a spot to
// a chair and a monitor made earlier. `w.objs` must therefore keep its elements in place as it
// grows.
OObj &Builder::put(OObj o)
{
    return w.objs.emplace_back(std::move(o));
}

OSpot &Builder::addSpot(OSpot s)
{
    return w.spots.emplace_back(std::move(s));
}

// Places an object by pixels and blocks no tile. Helpers whose furniture stands in the way, such
// as `obj`, `plantAt` and `workDesk`, call `block` themselves.
OObj &Builder::freeObj(const QString &kind, ORoom &owner, double x, double y, double base)
{
    OObj o;
    o.kind = kind;
    o.room = &owner;
    o.x = x;
    o.y = y;
    o.base = base;
    return put(std::move(o));
}

// The parameter `w` hides the world member of the same name, so the world is reached only through
// `freeObj` here. No tile is blocked, so a rug can be walked on.
OObj &Builder::rug(ORoom &owner, double x, double y, int w, int h, const QString &colour)
{
    OObj &o = freeObj(t("rug"), owner, x, y, 0);
    o.w = w;
    o.h = h;
    o.color = colour;
    o.floorDecor = true;
    return o;
}

OElevator &Builder::elevator(int tx, double x, int pos, int level, int home)
{
    OElevator &e = w.elevators.emplace_back();
    e.tx = tx;
    e.x = x;
    // Position and target start out equal, so a new elevator has no travel pending.
    e.pos = e.target = pos;
    e.level = level;
    e.home = home;
    return e;
}

// The tile (tx, ty) and the pixel position (x, y) are independent and are not checked against each
// other. The tile is the one that `walkLayer` later forces open, so it has to be the one to be
// walked to.
OSpot &Builder::freeSpot(const QString &kind, ORoom &owner, int tx, int ty, const QString &facing,
                         double x, double y)
{
    OSpot s;
    s.kind = kind;
    s.room = &owner;
    s.tx = tx;
    s.ty = ty;
    s.facing = facing;
    s.x = x;
    s.y = y;
    return addSpot(std::move(s));
}

// Blocks a footprint of `ow` × `oh` tiles. `yOff` shifts only the object's own position; `base`
// stays on the last pixel row of the footprint, so y = 5 with oh = 2 gives 7 * kTilePx - 1
// whatever the offset.
OObj &Builder::obj(const QString &kind, ORoom &owner, int x, int y, int ow, int oh, int yOff,
                   const ObjOpts &opts)
{
    OObj &o = freeObj(kind, owner, x * kTilePx, y * kTilePx + yOff, (y + oh) * kTilePx - 1);
    o.w = opts.wpx;
    o.color = opts.color;
    o.flip = opts.flip;
    block(x, y, ow, oh);
    return o;
}

OObj &Builder::plantAt(ORoom &owner, int x, int y, const QString &species)
{
    OObj &o =
        freeObj(QStringLiteral("plant"), owner, x * kTilePx, y * kTilePx - 12, y * kTilePx + 13);
    o.species = species;
    // Derives a phase from 0 to 3 from the position, so a plant gets the same one in every build.
    // At (2, 3) the sum is 23 and the phase 3. Adding 4 before the second remainder keeps negative
    // sums in range, since `%` takes the sign of its left side.
    o.phase = (((7 * x + 3 * y) % 4) + 4) % 4;
    block(x, y, 1, 1);
    return o;
}

// Makes a whole workplace: a desk two tiles wide with its monitor, a chair below it, the spot and
// the screen's glow. Only the desk's tiles are blocked; the spot is on the row beneath, at (x, y +
// 1), facing up to the desk.
OSpot &Builder::workDesk(ORoom &owner, int x, int y, const std::optional<QString> &deskImg,
                         const std::optional<QString> &chair)
{
    OObj &desk =
        freeObj(QStringLiteral("desk"), owner, x * kTilePx, y * kTilePx - 6, y * kTilePx + 14);
    desk.deskImg = deskImg.value_or(QStringLiteral("desk"));
    OObj &monitor = freeObj(QStringLiteral("monitor"), owner, x * kTilePx + 8, y * kTilePx - 10,
                            y * kTilePx + 14.5);
    block(x, y, 2, 1);
    OObj &seat =
        freeObj(QStringLiteral("chair"), owner, x * kTilePx + 8, y * kTilePx + 8, y * kTilePx + 25);
    // Since 3 and 8 share no factor, the frames run 0, 3, 6, 1, 4, 7, 2, 5 as the counter goes
    // from 0 to 7, before any repeats. The counter is shared by all desks of the builder, so an
    // extra desk changes the chairs of those furnished after it.
    seat.frame = (3 * deskCounter) % 8;
    seat.color = chair;
    ++deskCounter;
    OSpot &spot = freeSpot(QStringLiteral("desk"), owner, x, y + 1, QStringLiteral("up"),
                           x * kTilePx + 16, y * kTilePx + 26);
    // The spot is linked to its own chair and monitor, and the glow below to the same monitor, so
    // all of them must stay at their addresses for the life of the world.
    spot.chair = &seat;
    spot.monitor = &monitor;
    OLight &glow = light(x * kTilePx + 16, y * kTilePx - 4, 22,
                         office_world_style::kWorkDeskGlowLightSkyBlue, QStringLiteral("monitor"));
    glow.refObj = &monitor;
    return spot;
}

// The workbench counterpart of `workDesk`: the same two blocked tiles and the same place for the
// spot, but no chair, monitor or glow, and it leaves the desk counter alone.
OSpot &Builder::benchSpot(ORoom &owner, int x, int y)
{
    freeObj(QStringLiteral("workbench"), owner, x * kTilePx, y * kTilePx - 6, y * kTilePx + 14);
    block(x, y, 2, 1);
    return freeSpot(QStringLiteral("bench"), owner, x, y + 1, QStringLiteral("up"),
                    x * kTilePx + 16, y * kTilePx + 25);
}

// A place to stand, with no furniture of its own and no blocked tile. `serves` is stored as a
// plain pointer and not owned.
OSpot &Builder::standSpot(ORoom &owner, int x, int y, const QString &facing, const QString &kind,
                          OObj *serves, const std::optional<QString> &fam)
{
    OSpot &s = freeSpot(kind, owner, x, y, facing, x * kTilePx + 8, y * kTilePx + 11);
    s.obj = serves;
    s.fam = fam;
    return s;
}

void Builder::wall(const QString &kind, double x, double y, const DecorOpts &opts)
{
    OWallDecor d;
    // Copies the shared options in one go through the base class, so an option added there is
    // carried over without a change here. Kind and position follow, so that the copy cannot
    // overwrite them. Doors are not considered yet; `decorDoorCheck` does that once the building
    // is furnished.
    static_cast<OWallDecorOpts &>(d) = opts;
    d.kind = kind;
    d.x = x;
    d.y = y;
    w.decor.push_back(std::move(d));
}

OLight &Builder::light(double x, double y, double r, const QString &color, const QString &kind,
                       ORoom *owner)
{
    OLight &l = w.lights.emplace_back();
    l.x = x;
    l.y = y;
    l.r = r;
    l.color = color;
    l.kind = kind;
    l.room = owner;
    return l;
}

QString tierColor(const QString &tier)
{
    // The bake draws a chair of each plan colour beforehand.
    if (tier == u"paid")
        return t(office_art_style::kPlanPaidCornflowerBlue);
    if (tier == u"trial")
        return t(office_art_style::kPlanTrialGoldenrod);
    if (tier == u"pending")
        return t(office_art_style::kPlanPendingMediumSlateBlue);
    if (tier == u"overdue")
        return t(office_art_style::kPlanOverdueFirebrick);
    // Reached for the free tier and equally for an empty or unknown one, so the result is always
    // one of the five plan colours.
    return t(office_art_style::kPlanFreeDarkGray);
}

} // namespace detail

namespace {

using namespace detail;

// Treats a JSON null like an absent member, so callers test just one case. The pointer refers into
// `object`, which must outlive its use.
const kjson::Value *present(const kjson::Object &object, std::string_view key)
{
    const kjson::Value *value = kjson::at(object, key);
    return value && !value->is_null() ? value : nullptr;
}

/// A JSON number as an integer: truncated towards zero; none when absent, not finite or outside
/// the int range. A value that is present but not a number throws naming `key`.
std::optional<int> integerOf(const kjson::Object &object, std::string_view key)
{
    const kjson::Value *value = present(object, key);
    if (!value)
        return std::nullopt;
    double number = 0;
    // A JSON number can be held in one of three forms. Whole numbers too big for int64 arrive as
    // uint64; they go through the same conversion and are then turned away by the range check.
    if (value->is_int64())
        number = double(value->as_int64());
    else if (value->is_uint64())
        number = double(value->as_uint64());
    else if (value->is_double())
        number = value->as_double();
    else
        throw OLayoutError(QString::fromUtf8(key.data(), qsizetype(key.size())));
    // This has to come before the range check: NaN compares false with both bounds and would slip
    // through to the cast.
    if (!std::isfinite(number))
        return std::nullopt;
    // Truncating first decides the edge cases: 2147483647.9 becomes 2147483647 and is accepted,
    // while 2147483648 gives none. Both int limits are exact as doubles, and the check matters
    // because casting an out-of-range double to int is undefined.
    const double whole = std::trunc(number);
    if (whole < double(std::numeric_limits<int>::min()) ||
        whole > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(whole);
}

/// The maps of a list member: absent or null gives none; a value other than a list throws
/// naming `key`; with `strict` an element other than a map throws too, else it is skipped.
QList<kjson::Object> mapsOf(const kjson::Object &object, std::string_view key, bool strict,
                            qsizetype limit = std::numeric_limits<qsizetype>::max())
{
    QList<kjson::Object> maps;
    const kjson::Value *value = present(object, key);
    if (!value)
        return maps;
    if (!value->is_array())
        throw OLayoutError(QString::fromUtf8(key.data(), qsizetype(key.size())));
    for (const kjson::Value &entry : value->get_array()) {
        // Tested before the entry is looked at, so entries past the limit are not checked, not
        // even in strict mode.
        if (maps.size() >= limit)
            break;
        if (entry.is_object())
            maps.push_back(entry.get_object());
        else if (strict)
            throw OLayoutError(QString::fromUtf8(key.data(), qsizetype(key.size())));
    }
    return maps;
}

// Filled by `upperPlan`, which leaves `level` at 3 or 4, `cols` between 2 and 4 and between 1 and
// cols * 3 - 1 entries. `buildWorld` copies it into the world's `OUpper` before any room is built.
struct UpperPlan {
    int level = 0;
    int cols = 2;
    QList<kjson::Object> entries;
};

/// The upper floor of the layout: the first map entry of "upper", used when its level is 3 or
/// 4 and its "rooms" hold at least one map.
std::optional<UpperPlan> upperPlan(const kjson::Object &layout)
{
    const kjson::Value *upper = present(layout, "upper");
    if (!upper)
        return std::nullopt;
    if (!upper->is_array())
        throw OLayoutError(QStringLiteral("upper"));
    // Elements that are not maps are passed over. Only the first map counts: when it turns out to
    // be unusable, later ones are not tried.
    const kjson::Object *first = nullptr;
    for (const kjson::Value &entry : upper->get_array()) {
        if (entry.is_object()) {
            first = &entry.get_object();
            break;
        }
    }
    if (!first)
        return std::nullopt;
    // An absent level becomes 0, which the test below rejects; one that is not a number throws.
    // The rooms are read before that test, so a "rooms" member that is not a list throws even for
    // an unsupported level.
    const int level = integerOf(*first, "level").value_or(0);
    const QList<kjson::Object> rooms = mapsOf(*first, "rooms", false);
    if ((level != 3 && level != 4) || rooms.isEmpty())
        return std::nullopt;
    UpperPlan plan;
    plan.level = level;
    // An absent column count becomes 2, and others are pulled into range: 0 gives 2 and 7 gives 4.
    plan.cols = std::clamp(integerOf(*first, "cols").value_or(2), 2, 4);
    (void)integerOf(*first, "more");
    // Three rows of `cols` cells less the lobby's cell: 5 rooms for two columns, 11 for four. This
    // matches the number of slots `cellsOf` returns for the same column count.
    plan.entries = rooms.mid(0, plan.cols * 3 - 1);
    return plan;
}

/// Keys an upper-floor entry may not take: they name the building's fixed rooms (or its own
/// lobby and corridors), whose lookups and doors would otherwise land upstairs.
bool isFixedKey(const QString &key, int level)
{
    // Has to be kept in step with the keys used in `addMainRooms`, `addStreet`, `addYard` and
    // `addSecondFloor`: a fixed room missing here could lose its lookup to an upper-floor entry.
    static const std::array<const char16_t *, 27> kFixed = {
        u"dept:10", u"dept:12",  u"dept:8", u"dept:3",    u"dept:2",    u"lobby",   u"corridor1",
        u"dept:15", u"hub",      u"cafe",   u"dining",    u"corridor2", u"server",  u"cascade",
        u"velia",   u"cron",     u"exit",   u"clients",   u"dept:1",    u"outside", u"yard",
        u"garage",  u"rollcall", u"dock",   u"saaslobby", u"f2c1",      u"f2c2"};
    // The prefix covers the hall, its rest room and entry and the stations ("fabp:…") at once. An
    // entry without a key is refused too.
    if (key.isEmpty() || key.startsWith(u"fab"))
        return true;
    for (const char16_t *fixed : kFixed) {
        if (key == QStringView(fixed))
            return true;
    }
    // Only the names of the floor being built are reserved: at level 3 these are "f3lobby", "f3c1"
    // and "f3c2", while "f4c1" would pass.
    const QString floor = QStringLiteral("f%1").arg(level);
    return key == floor + QStringLiteral("lobby") || key == floor + QStringLiteral("c1") ||
           key == floor + QStringLiteral("c2");
}

// One room cell in tiles. The width is left out because the callers use 10 for all of them, one
// less than the column step of 11, which leaves a wall column between neighbours. `row` ends up as
// the room's `rowIdx` and decides its doors.
struct Slot {
    int x = 0;
    int y = 0;
    int h = 0;
    int row = 0;
};

/// The room cells of a floor: rows (3, 10), (20, 12), (39, 10), columns from `x` every 11
/// tiles, row by row, without the first cell (the lobby's).
std::vector<Slot> cellsOf(int x, int cols)
{
    // The pairs are top row and height. They leave rows 15 to 17 and 34 to 36 for the corridors,
    // with two wall rows on either side for the doors.
    static constexpr std::array<std::array<int, 2>, 3> kRows = {{{3, 10}, {20, 12}, {39, 10}}};
    std::vector<Slot> cells;
    for (int row = 0; row < 3; ++row) {
        for (int c = 0; c < cols; ++c) {
            // For x = 81 and four columns the first slot is therefore (92, 3); row 0 gives three
            // slots and the other rows four each, 11 in all.
            if (row == 0 && c == 0)
                continue;
            cells.push_back(
                {x + 11 * c, kRows[std::size_t(row)][0], kRows[std::size_t(row)][1], row});
        }
    }
    return cells;
}

// Picks the doors by the room's row: the top row opens onto the first corridor, the bottom row
// onto the second, and the middle row, lying between them, gets a door to both. `rowIdx` must be
// set before this runs.
void productDoors(Builder &b, const ORoom &r, const QString &c1, const QString &c2)
{
    // Columns 4 and 5 of a room ten tiles wide, so the two-tile door sits in the middle.
    const int dx = r.x + 4;
    if (r.rowIdx == 0) {
        b.hDoor(dx, 13, 2, c1);
    } else if (r.rowIdx == 1) {
        b.hDoor(dx, 18, 2, c1);
        b.hDoor(dx, 32, 2, c2);
    } else {
        b.hDoor(dx, 37, 2, c2);
    }
}

void ceilingLights(Builder &b, ORoom &r)
{
    // About one light per 6 × 5 tiles, and at least one in a room of any size. An 18 × 10 room
    // gets 3 across and 2 down, each in the middle of its share: the first sits 3 tiles from the
    // left and 2.5 from the top.
    const int nx = std::max(1, int(std::round(r.w / 6.0)));
    const int ny = std::max(1, int(std::round(r.h / 5.0)));
    const QString colour = r.dark ? office_world_style::kCeilingLightsCornflowerBlue
                                  : office_world_style::kCeilingLightsMoccasin;
    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < ny; ++j) {
            b.light(((i + 0.5) * r.w / nx + r.x) * kTilePx, ((j + 0.5) * r.h / ny + r.y) * kTilePx,
                    58, colour, QStringLiteral("ceiling"), &r);
        }
    }
}

void corridorLights(Builder &b, ORoom &corridor, int first, int end)
{
    // `end` is exclusive: from 4 to 76 the lights hang at columns 4, 12 and so on to 68, nine in
    // all. The row offset of 1.5 is the middle of a corridor three tiles high.
    for (int c = first; c < end; c += 8) {
        b.light(c * kTilePx, (corridor.y + 1.5) * kTilePx, 44,
                office_world_style::kCorridorLightsBlanchedAlmond, QStringLiteral("ceiling"),
                &corridor);
    }
}

/// Moves each wall decoration off the horizontal doors (by up to 48 px either way) or drops it.
void decorDoorCheck(OWorld &world)
{
    // Tried in this order, so the smallest shift wins and right is preferred to left. The widest
    // step, 48, is tried to the right only.
    static constexpr std::array<int, 6> kOffsets = {0, 16, -16, 32, -32, 48};
    // Runs from the last element to the first, so erasing one moves only elements already dealt
    // with. The decorations that stay keep their order.
    for (auto it = world.decor.size(); it-- > 0;) {
        OWallDecor &d = world.decor[it];
        // An explicit width wins over the one implied by the kind; 14 px serves the remaining
        // kinds.
        int width = 14;
        if (d.ww)
            width = *d.ww;
        else if (d.kind == u"bigclock")
            width = 28;
        else if (d.kind == u"frame")
            width = 24;
        else if (d.kind == u"whiteboard")
            width = 56;
        bool placed = false;
        for (const int offset : kOffsets) {
            const double x = d.x + offset;
            // A decoration counts as 30 px high, and a door as a band of 16 px above and below its
            // `y`, widened by 4 px at both ends. With a door at x = 80, 32 px wide and level with
            // it, a 14 px item at 70 hits, at 86 hits again and at 54 is free, so it moves to 54.
            // Vertical doors and other decorations are not looked at.
            const bool hits =
                std::any_of(world.doors.begin(), world.doors.end(), [&](const ODoor &door) {
                    return door.orient == u"h" && door.y - 16 < d.y + 30 && d.y < door.y + 16 &&
                           x < door.x + door.w + 4 && x + width > door.x - 4;
                });
            if (!hits) {
                d.x = x;
                placed = true;
                break;
            }
        }
        if (!placed)
            world.decor.erase(world.decor.begin() + std::ptrdiff_t(it));
    }
}

/// The factory's live processes (the first nine): only when "available" is true and the list
/// is not empty; none otherwise.
std::optional<QList<kjson::Object>> liveProcesses(const kjson::Object &layout)
{
    if (const kjson::Value *factory = present(layout, "factory")) {
        if (!factory->is_object())
            throw OLayoutError(QStringLiteral("factory"));
        const kjson::Object &f = factory->get_object();
        const kjson::Value *list = present(f, "processes");
        // The type of "processes" matters only once "available" is true; before that a malformed
        // list is simply ignored. An empty list ends in the same result as no factory data, so the
        // hall shows placeholders.
        if (kjson::isTrue(kjson::at(f, "available")) && list) {
            if (!list->is_array())
                throw OLayoutError(QStringLiteral("processes"));
            if (!list->get_array().empty()) {
                QList<kjson::Object> first;
                for (const kjson::Value &entry : list->get_array()) {
                    // Entries after the ninth are neither used nor checked, so a wrong element
                    // there does not throw.
                    if (first.size() >= 9)
                        break;
                    if (!entry.is_object())
                        throw OLayoutError(QStringLiteral("processes"));
                    first.push_back(entry.get_object());
                }
                return first;
            }
        }
    }
    return std::nullopt;
}

/// The main block's rooms: departments, lobby, hub, cafe, dining, the server rooms and the two
/// corridors.
void addMainRooms(Builder &b, OWorld &w)
{
    // One row of the table below, with tile coordinates and sizes. The texts are plain pointers so
    // that the table can be constexpr.
    struct MainRoom {
        const char *key;
        int x, y, w, h;
        const char *floor;
        const char *colour;
        const char *wall; // nullptr: the default
        bool corridor;
        bool dark;
    };
    // Neighbouring rooms leave one wall column between them, and the bands (rows 3, 15, 20, 34,
    // 39) leave two wall rows. `addDoors` uses absolute columns and rows, so moving or resizing a
    // room here means moving its doors there.
    static constexpr std::array<MainRoom, 19> kMain = {{
        {"dept:10", 1, 3, 11, 10, "carpet", office_world_style::kAddMainRoomsDept10Sienna,
         office_world_style::kAddMainRoomsDept10AntiqueWhite, false, false},
        {"dept:12", 13, 3, 9, 10, "carpet", office_world_style::kAddMainRoomsDept12DarkSlateGray,
         office_world_style::kAddMainRoomsDept12Gainsboro, false, false},
        {"dept:8", 23, 3, 18, 10, "wood", office_world_style::kAddMainRoomsDept8Peru,
         office_world_style::kAddMainRoomsDept8Linen, false, false},
        {"dept:3", 42, 3, 9, 10, "carpet", office_world_style::kAddMainRoomsDept3SlateGray,
         office_world_style::kAddMainRoomsDept3Lavender, false, false},
        {"dept:2", 52, 3, 16, 10, "concrete", office_world_style::kAddMainRoomsDept2DarkGray,
         office_world_style::kAddMainRoomsDept2Gainsboro, false, false},
        {"lobby", 69, 3, 8, 10, "marble", office_world_style::kAddMainRoomsLobbyGainsboro,
         office_world_style::kAddMainRoomsLobbyLinen, false, false},
        {"corridor1", 1, 15, 76, 3, "concrete", office_world_style::kAddMainRoomsCorridor1Silver,
         nullptr, true, false},
        {"dept:15", 1, 20, 21, 12, "wood", office_world_style::kAddMainRoomsDept15Sienna,
         office_world_style::kAddMainRoomsDept15Gainsboro, false, false},
        {"hub", 23, 20, 18, 12, "wood", office_world_style::kAddMainRoomsHubTan,
         office_world_style::kAddMainRoomsHubAntiqueWhite, false, false},
        {"cafe", 42, 20, 9, 12, "tile", office_world_style::kAddMainRoomsCafeAntiqueWhite,
         office_world_style::kAddMainRoomsCafeAntiqueWhite2, false, false},
        {"dining", 52, 20, 25, 12, "tile", office_world_style::kAddMainRoomsDiningAliceBlue,
         office_world_style::kAddMainRoomsDiningWhiteSmoke, false, false},
        {"corridor2", 1, 34, 76, 3, "concrete", office_world_style::kAddMainRoomsCorridor2Silver,
         nullptr, true, false},
        {"server", 1, 39, 8, 10, "tech", office_world_style::kAddMainRoomsServerDarkSlateGray,
         office_world_style::kAddMainRoomsServerDarkSlateGray2, false, true},
        {"cascade", 10, 39, 7, 10, "tech", office_world_style::kAddMainRoomsCascadeDarkSlateGray,
         office_world_style::kAddMainRoomsCascadeDarkSlateBlue, false, true},
        {"velia", 18, 39, 7, 10, "tech", office_world_style::kAddMainRoomsVeliaDarkSlateGray,
         office_world_style::kAddMainRoomsVeliaDarkSlateGray2, false, true},
        {"cron", 26, 39, 6, 10, "tech", office_world_style::kAddMainRoomsCronDimGray,
         office_world_style::kAddMainRoomsCronDimGray2, false, true},
        {"exit", 33, 39, 5, 10, "marble", office_world_style::kAddMainRoomsExitGainsboro,
         office_world_style::kAddMainRoomsExitLinen, false, false},
        {"clients", 39, 39, 19, 10, "carpet", office_world_style::kAddMainRoomsClientsDimGray,
         office_world_style::kAddMainRoomsClientsLavender, false, false},
        {"dept:1", 59, 39, 18, 10, "epoxy", office_world_style::kAddMainRoomsDept1DarkGray,
         office_world_style::kAddMainRoomsDept1Gainsboro, false, false},
    }};
    for (const MainRoom &m : kMain) {
        RoomOpts opts;
        if (m.wall)
            opts.wall = QString::fromLatin1(m.wall);
        opts.corridor = m.corridor;
        opts.dark = m.dark;
        ORoom &r = b.addRoom(QString::fromLatin1(m.key), m.x, m.y, m.w, m.h,
                             QString::fromLatin1(m.floor), QString::fromLatin1(m.colour), opts);
        // Being in this list is what gives the room its door in `addDoors` and its furniture in
        // `furnish`.
        if (r.key == u"clients")
            w.meetingRooms.push_back(&r);
    }
}

/// The street strip below the building, appended directly: deck, road, parking bays and
/// pavement.
void addStreet(Builder &b, OWorld &w, int width)
{
    // Does by hand what `addRoom` would do, because the strip is ground rather than indoor floor
    // and changes its surface from row to row. The lookup entry therefore has to be made here as
    // well.
    ORoom &outside = w.rooms.emplace_back();
    outside.key = QStringLiteral("outside");
    outside.x = 0;
    outside.y = 51;
    outside.w = width;
    outside.h = 8;
    outside.floorKind = QStringLiteral("deck");
    outside.floorColor = office_world_style::kAddStreetFloorColorTan;
    outside.outdoor = true;
    outside.wall = office_world_style::kAddStreetWallBlack;
    w.roomByKey.insert(outside.key, &outside);
    const OFloor *deck = b.floorOf(QStringLiteral("deck"), office_world_style::kAddStreetDeckTan);
    const OFloor *road =
        b.floorOf(QStringLiteral("asphalt"), office_world_style::kAddStreetRoadDimGray);
    const OFloor *bay =
        b.floorOf(QStringLiteral("asphalt"), office_world_style::kAddStreetBayDimGray);
    const OFloor *pavement =
        b.floorOf(QStringLiteral("pavement"), office_world_style::kAddStreetPavementSilver);
    for (int y = 51; y <= 58; ++y) {
        for (int x = 0; x < width; ++x) {
            // Matters on row 57 only, where these columns become parking bays. By row the strip is
            // deck on 51 and 52, road on 53 to 56, bays or pavement on 57 and pavement on 58.
            const bool isBay = (x >= 44 && x <= 76) || (x >= 82 && x <= 123);
            const OFloor *floor = y <= 52            ? deck
                                  : y <= 56          ? road
                                  : y == 57 && isBay ? bay
                                                     : pavement;
            b.paint(x, y, kTileGround, &outside, floor);
        }
    }
}

/// The yard with its garage, roll-call square and dock, and the driveways across the pavement.
void addYard(Builder &b, int width)
{
    // The yard spans the full width and has to come first: garage, roll-call square and dock then
    // paint over parts of it and become the owners of those tiles. Its 13 rows from 59 end on row
    // 71, the last of the grid.
    b.yardRoom(QStringLiteral("yard"), 0, 59, width, 13, QStringLiteral("grass"),
               office_world_style::kAddYardOliveDrab);
    b.yardRoom(QStringLiteral("garage"), 1, 60, 33, 11, QStringLiteral("concrete"),
               office_world_style::kAddYardDarkGray);
    b.yardRoom(QStringLiteral("rollcall"), 35, 60, 7, 6, QStringLiteral("concrete"),
               office_world_style::kAddYardDarkGray2);
    b.yardRoom(QStringLiteral("dock"), 44, 60, 33, 11, QStringLiteral("concrete"),
               office_world_style::kAddYardDarkGray3);

    // The driveways.
    {
        const OFloor *drive =
            b.floorOf(QStringLiteral("asphalt"), office_world_style::kAddYardDriveDimGray);
        // Changes the floor only; rows 57 and 58 stay with the street and row 59 with the yard. It
        // must follow both of them, since painting either later would cover the driveways again.
        for (int y = 57; y <= 59; ++y) {
            for (const int x : {10, 11, 12, 58, 59, 60})
                (*b.fkind)[std::size_t(b.idx(x, y))] = drive;
        }
    }
}

/// The gaps between the sections.
void addSectionGaps(Builder &b)
{
    // A gap is neither wall nor floor, so `addWallFaces` gives it no face and `walkLayer` leaves
    // it closed. The rows end at 50, above the street, which runs on across all sections.
    for (int y = 0; y <= 50; ++y) {
        for (const int x : {78, 79, 126, 127})
            (*b.type)[std::size_t(b.idx(x, y))] = kTileGap;
    }
}

/// The factory hall and its stations: a serpentine of `hallCols` columns, one station per live
/// process (`n` placeholders without them), with its rest room and entry.
void addFactoryHall(Builder &b, OWorld &w, const std::optional<QList<kjson::Object>> &procs, int n,
                    int hallCols)
{
    const int L = b.L;
    const QString hallColour = office_world_style::kAddFactoryHallHallColourDarkGray;
    const QString hallWall = office_world_style::kAddFactoryHallHallWallLightGray;
    // The hall is painted as one large room and the stations then take their squares out of it, so
    // the aisles between them stay with "fab". Marking it as a corridor keeps `addLights` from
    // lighting the whole hall; the stations get their own ceiling lights.
    b.addRoom(QStringLiteral("fab"), kHallX0, 3, L + 1, 46, QStringLiteral("epoxy"), hallColour,
              {.wall = hallWall, .corridor = true, .factory = true});
    OFab fab;
    fab.x0 = kHallX0;
    fab.x1 = L + kHallX0;
    fab.restX = L + 131;
    fab.x2 = L + 142;
    fab.live = procs.has_value();
    static constexpr std::array<int, 3> kStationRows = {4, 19, 34};
    for (int i = 0; i < n; ++i) {
        const int row = i / hallCols;
        int col = i % hallCols;
        // Odd rows run backwards, so consecutive stations stay neighbours at the turn. With four
        // columns station 3 is in column 3, station 4 goes to column 3 of the next row (x = 166, y
        // = 19) and station 7 to column 0.
        if (row % 2 == 1)
            col = hallCols - 1 - col;
        std::optional<kjson::Object> proc;
        // Relies on `n` being the size of the list whenever there is one, as `buildWorld` sets it.
        if (procs)
            proc = (*procs)[i];
        const int x = 130 + 12 * col;
        // The cap keeps the index inside the three rows should `n` ever need more of them.
        const int y = kStationRows[std::size_t(std::min(row, 2))];
        // Placeholders are told apart by their number ("fabp:#3"), live stations by the process's
        // own key.
        const QString key = proc ? QStringLiteral("fabp:") + kjson::str(kjson::at(*proc, "key"))
                                 : QStringLiteral("fabp:#%1").arg(i);
        const QString colour =
            proc ? office_art::mix(kjson::strOr(*proc, "color", hallColour), hallColour, 0.8)
                 : hallColour;
        ORoom &r = b.addRoom(key, x, y, 11, 11, QStringLiteral("epoxy"), colour,
                             {.wall = hallWall, .factory = true});
        r.station = proc;
        r.fam = office_art::fabFamily(proc ? kjson::str(kjson::at(*proc, "key")) : QString());
        fab.stations.push_back(OFabStation{&r, proc, x, y, i, row, col});
    }
    // Starts one column past the wall at L + 130, through which `addDoors` cuts the passages from
    // the hall. The rest room ends at row 22 and the entry begins at 25, leaving rows 23 and 24
    // for the door between them.
    b.addRoom(QStringLiteral("fabrest"), L + 131, 3, 12, 20, QStringLiteral("tile"),
              office_world_style::kAddFactoryHallGainsboro,
              {.wall = office_world_style::kAddFactoryHallWallWhiteSmoke, .factory = true});
    b.addRoom(QStringLiteral("fabentry"), L + 131, 25, 12, 24, QStringLiteral("concrete"),
              office_world_style::kAddFactoryHallSilver,
              {.wall = office_world_style::kAddFactoryHallWallGainsboro, .factory = true});
    // Handed over once all stations are in. `furnish` reads it back through `w.fab()`, so the hall
    // has to be built before the furnishing.
    w.fab.set(std::move(fab));
}

/// The second floor: its lobby, corridors and up to 11 product rooms.
void addSecondFloor(Builder &b, OWorld &w, const QList<kjson::Object> &products)
{
    // Takes exactly the cell that `cellsOf` leaves out. The corridors' width of 43 is four cells
    // of 11 less the last wall column.
    b.addRoom(QStringLiteral("saaslobby"), 81, 3, 10, 10, QStringLiteral("marble"),
              office_world_style::kAddSecondFloorGainsboro,
              {.wall = office_world_style::kAddSecondFloorWallLinen, .floor2 = true});
    b.addRoom(QStringLiteral("f2c1"), 81, 15, 43, 3, QStringLiteral("concrete"),
              office_world_style::kAddSecondFloorSilver, {.corridor = true, .floor2 = true});
    b.addRoom(QStringLiteral("f2c2"), 81, 34, 43, 3, QStringLiteral("concrete"),
              office_world_style::kAddSecondFloorSilver, {.corridor = true, .floor2 = true});
    {
        const std::vector<Slot> cells = cellsOf(81, 4);
        // Stops at whichever ends first: products beyond the eleventh get no room, and spare cells
        // stay wall.
        for (qsizetype i = 0; i < products.size() && i < qsizetype(cells.size()); ++i) {
            const Slot &slot = cells[std::size_t(i)];
            // The palette holds for eight rooms; the ninth starts again with the first colour.
            ORoom &r = b.addRoom(
                QStringLiteral("saas:") + kjson::str(kjson::at(products[i], "key")), slot.x, slot.y,
                10, slot.h, QStringLiteral("carpet"),
                office_world_style::kSecondFloorRooms[std::size_t(i % 8)],
                {.wall = office_world_style::kAddSecondFloorWallAliceBlue, .floor2 = true});
            r.product = products[i];
            r.rowIdx = slot.row;
            w.productRooms.push_back(&r);
        }
    }
}

/// What the upper floor adds that later steps use: its corridors' keys and its product rooms
/// (furnished with the second floor's).
struct UpperRooms {
    // Stays false when the layout has no upper floor. `addDoors`, `furnish` and `addLights` test
    // it before they call `w.uppers.front()`, which must not be called on an empty list.
    bool built = false;
    QString c1;
    QString c2;
    std::vector<ORoom *> products;
};

/// The upper floor of `w.uppers.front()`: its gap, lobby, corridors and rooms (products and
/// games; an entry with a fixed room's key gets none).
UpperRooms addUpperFloor(Builder &b, OWorld &w, const QList<kjson::Object> &products)
{
    UpperRooms out;
    out.built = true;
    // Needs the entry that `buildWorld` put into `w.uppers`; the rooms made here are recorded in
    // it as well.
    OUpper &upper = w.uppers.front();
    const int x0 = upper.x0;
    const int level = upper.level;
    for (int y = 0; y <= 50; ++y) {
        for (const int x : {x0 - 2, x0 - 1})
            (*b.type)[std::size_t(b.idx(x, y))] = kTileGap;
    }
    const QString floor = QStringLiteral("f%1").arg(level);
    out.c1 = floor + QStringLiteral("c1");
    out.c2 = floor + QStringLiteral("c2");
    ORoom &lobby =
        b.addRoom(floor + QStringLiteral("lobby"), x0 + 1, 3, 10, 10, QStringLiteral("marble"),
                  office_world_style::kAddUpperFloorLobbyGainsboro,
                  {.wall = office_world_style::kAddUpperFloorWallLinen});
    // A level other than 0 marks the room as part of the upper floor; `addWindows` uses it to
    // recognise this lobby.
    lobby.upper = level;
    upper.lobby.set(&lobby);
    b.addRoom(out.c1, x0 + 1, 15, upper.cols * 11 - 1, 3, QStringLiteral("concrete"),
              office_world_style::kAddUpperFloorSilver, {.corridor = true})
        .upper = level;
    b.addRoom(out.c2, x0 + 1, 34, upper.cols * 11 - 1, 3, QStringLiteral("concrete"),
              office_world_style::kAddUpperFloorSilver, {.corridor = true})
        .upper = level;
    const std::vector<Slot> cells = cellsOf(x0 + 1, upper.cols);
    for (qsizetype i = 0; i < upper.entries.size() && i < qsizetype(cells.size()); ++i) {
        const kjson::Object &entry = upper.entries[i];
        const QString key = kjson::str(kjson::at(entry, "key"));
        // An entry may not take over a fixed room's key: it gets no room, and its slot
        // stays empty.
        if (isFixedKey(key, level))
            continue;
        // Anything but "game" is treated as a product, an absent kind included.
        const bool game = kjson::str(kjson::at(entry, "kind")) == u"game";
        const Slot &slot = cells[std::size_t(i)];
        const QString colour =
            office_art::mix(kjson::strOr(entry, "color", office_world_style::kAddUpperFloorDimGray),
                            office_world_style::kAddUpperFloorDarkSlateGray, 0.55);
        ORoom &r = b.addRoom(key, slot.x, slot.y, 10, slot.h, QStringLiteral("carpet"), colour,
                             {.wall = game ? office_world_style::kAddUpperFloorWallLavender
                                           : office_world_style::kAddUpperFloorWallAliceBlue});
        r.upper = level;
        r.rowIdx = slot.row;
        if (game)
            r.game = entry;
        r.accent =
            kjson::strOr(entry, "color", office_world_style::kAddUpperFloorAccentDeepSkyBlue);
        // Upper-floor products are furnished by the same code as the second floor's, so a record
        // of the same shape is put together here: defaults from the entry first, then the members
        // of the matching product.
        if (!game) {
            kjson::Object product;
            // Drops the five characters of "saas:", so "saas:abc" gives "abc".
            product["key"] = key.mid(5).toStdString();
            const kjson::Value *name = kjson::at(entry, "name");
            product["name"] = name ? *name : kjson::Value();
            const kjson::Value *icon = kjson::at(entry, "icon");
            product["icon"] = icon ? *icon : kjson::Value();
            product["clients"] = kjson::Array();
            // The first product with the same key overrides the defaults member by member,
            // "clients" included. Without a match the entry's name and icon stay, with null for an
            // absent one and an empty client list.
            for (const kjson::Object &record : products) {
                if (QStringLiteral("saas:") + kjson::str(kjson::at(record, "key")) == key) {
                    for (const auto &member : record)
                        product[member.key()] = member.value();
                    break;
                }
            }
            r.product = std::move(product);
            // Kept apart from `w.productRooms` for now: `addDoors` connects the rooms of that list
            // to the second floor's corridors. `furnish` joins the two lists once the doors are
            // cut.
            out.products.push_back(&r);
        }
        upper.rooms.push_back(&r);
    }
    return out;
}

/// The doors of every room onto its corridor, and the building's outer doors.
void addDoors(Builder &b, OWorld &w, const UpperRooms &upper)
{
    const int L = b.L;
    const QString c1 = QStringLiteral("corridor1");
    const QString c2 = QStringLiteral("corridor2");
    // Column, upper row and width of a door. Row 13 leads up from corridor1 and row 18 down; in
    // the next table rows 32 and 37 do the same for corridor2.
    static constexpr std::array<std::array<int, 3>, 10> kCorridor1 = {{{5, 13, 2},
                                                                       {16, 13, 1},
                                                                       {31, 13, 2},
                                                                       {46, 13, 1},
                                                                       {59, 13, 2},
                                                                       {72, 13, 2},
                                                                       {10, 18, 2},
                                                                       {36, 18, 2},
                                                                       {48, 18, 1},
                                                                       {63, 18, 2}}};
    static constexpr std::array<std::array<int, 3>, 9> kCorridor2 = {{{4, 32, 2},
                                                                      {35, 32, 2},
                                                                      {70, 32, 2},
                                                                      {8, 37, 1},
                                                                      {16, 37, 1},
                                                                      {24, 37, 1},
                                                                      {31, 37, 1},
                                                                      {35, 37, 2},
                                                                      {67, 37, 2}}};
    for (const auto &d : kCorridor1)
        b.hDoor(d[0], d[1], d[2], c1);
    for (const auto &d : kCorridor2)
        b.hDoor(d[0], d[1], d[2], c2);
    for (ORoom *r : w.meetingRooms)
        b.hDoor(r->x + std::max(r->w / 2 - 1, 1), 37, r->w < 8 ? 1 : 2, c2);
    b.hDoor(85, 13, 2, QStringLiteral("f2c1"));
    for (ORoom *r : w.productRooms)
        productDoors(b, *r, QStringLiteral("f2c1"), QStringLiteral("f2c2"));
    if (upper.built) {
        OUpper &floor = w.uppers.front();
        // The lobby starts at x0 + 1, so this is its fifth column, the same offset as for the
        // product rooms and for the second floor's lobby (85 = 81 + 4).
        b.hDoor(floor.x0 + 5, 13, 2, upper.c1);
        for (ORoom *r : floor.rooms)
            productDoors(b, *r, upper.c1, upper.c2);
    }
    // The outer doors cut rows 49 and 50, the wall between the lowest rooms and the street. This
    // one covers columns 34 to 36, the same three that `walkLayer` leaves open as the crossing.
    b.hDoor(34, 49, 3, QStringLiteral("exit"));
    b.hDoor(L + 135, 49, 2, QStringLiteral("fabentry"));
    b.hDoor((L + 1) / 2 + 127, 49, 4, QStringLiteral("fab"));
    b.vDoor(L + 130, 12, QStringLiteral("fab"));
    b.vDoor(L + 130, 41, QStringLiteral("fab"));
    b.hDoor(L + 137, 23, 2, QStringLiteral("fabentry"));
    b.vDoor(41, 26, QStringLiteral("hub"));
    b.vDoor(51, 26, QStringLiteral("cafe"));
    b.vDoor(9, 44, QStringLiteral("server"));
    b.vDoor(17, 44, QStringLiteral("cascade"));
    b.vDoor(25, 44, QStringLiteral("velia"));
}

/// Wall faces: a wall above floor or ground shows its face; the north façade is two tiles high.
void addWallFaces(Builder &b, int width)
{
    std::vector<std::uint8_t> &type = *b.type;
    // Going down the rows means the tile below is still unchanged when it is read, so a new face
    // does not produce another above it. The loop ends at 70 because it reads row y + 1. Door
    // openings must already be floor, or they would stay walls here.
    for (int y = 0; y <= 70; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t below = type[std::size_t(b.idx(x, y + 1))];
            std::uint8_t &tile = type[std::size_t(b.idx(x, y))];
            if (tile == kTileWall && (below == kTileFloor || below == kTileGround))
                tile = kTileFace;
        }
    }
    // Rooms of the top band begin at row 3, so the pass above gave a face to row 2 only; row 1 is
    // added here.
    for (int x = 0; x < width; ++x) {
        if (type[std::size_t(b.idx(x, 2))] == kTileFace)
            type[std::size_t(b.idx(x, 1))] = kTileFace;
    }
}

/// The windows of the north façade and of the ground floor's south face.
void addWindows(Builder &b, OWorld &w, int width)
{
    const std::vector<std::uint8_t> &type = *b.type;
    for (int j = 1; j <= width - 2; ++j) {
        if (type[std::size_t(b.idx(j, 1))] != kTileFace ||
            type[std::size_t(b.idx(j, 2))] != kTileFace)
            continue;
        // The room whose wall this is lies directly below the façade, on row 3; a column without
        // one gets no window.
        ORoom *r = w.roomAt(j, 3);
        if (!r)
            continue;
        // This and the next two tests leave the lobbies without north windows: they cover the
        // columns the spacing rule would pick. For the lobby at x = 69 these are 70 and 74.
        if (r->key == u"lobby" && j >= 70 && j <= 75)
            continue;
        if (r->key == u"saaslobby" && j >= 82 && j <= 89)
            continue;
        if (r->upper != 0 && r->key.endsWith(u"lobby") && j >= r->x + 1 && j <= r->x + 8)
            continue;
        // One window every four tiles from the room's second column. A window is nearly two tiles
        // wide, so the room's last column is excluded. A room at x = 1 and 11 wide gets windows at
        // columns 2, 6 and 10.
        if ((j - r->x) % 4 == 1 && j < r->x + r->w - 1)
            w.windows.push_back(OWindow{j * 16.0 + 2, 9, 28, 30, r, false});
    }
    // Row 50 is the wall above the street, tested every third column. Columns 33 to 37 belong to
    // the exit room with its door. Other door openings drop out by themselves, being floor rather
    // than face.
    for (int j = 1; j < width - 2; j += 3) {
        if (j >= 33 && j <= 37)
            continue;
        if (type[std::size_t(b.idx(j, 50))] == kTileFace)
            w.windows.push_back(OWindow{j * 16.0 + 2, 802, 28, 10, w.roomAt(j, 48), true});
    }
}

/// Furnishes every room; the upper floor's product rooms join the second floor's first.
void furnish(Builder &b, OWorld &w, const UpperRooms &upper)
{
    // The order decides the sequence of objects, spots and lights in the world's lists, and
    // through the shared desk counter also the chair frames, so inserting or swapping a call
    // changes rooms furnished later.
    b.furnishDept10();
    b.furnishDept12();
    b.furnishDept8();
    b.furnishDept3();
    b.furnishDept2();
    b.furnishLobby();
    b.furnishDept15();
    b.furnishHub();
    b.furnishCafe();
    b.furnishDining();
    b.furnishServer();
    b.furnishCascade();
    b.furnishVelia();
    b.furnishCron();
    b.furnishExit();
    for (ORoom *r : w.meetingRooms)
        b.furnishMeetingRoom(*r);
    b.furnishSaasLobby();
    if (upper.built)
        b.furnishUpperFloor(w.uppers.front());
    // Safe to join only now: the doors are cut, and from here on both floors' product rooms are
    // treated alike.
    w.productRooms.insert(w.productRooms.end(), upper.products.begin(), upper.products.end());
    for (ORoom *r : w.productRooms)
        b.furnishProductRoom(*r);
    b.furnishRollcall();
    b.furnishDock();
    b.furnishDept1();
    b.furnishCorridors();
    b.furnishStreet();
    for (const OFabStation &s : w.fab().stations)
        b.furnishStation(s);
    b.furnishHall();
    b.furnishFabRest();
    b.furnishFabEntry();
    b.furnishFabCorner();
}

/// Ceiling lights in every room but corridors and outdoors, and corridor lights.
void addLights(Builder &b, OWorld &w, const UpperRooms &upper)
{
    // The factory hall is flagged as a corridor and so gets nothing here. These lights follow the
    // ones made while furnishing, such as the monitor glows.
    for (ORoom &r : w.rooms) {
        if (!r.corridor && !r.outdoor)
            ceilingLights(b, r);
    }
    for (const char *key : {"corridor1", "corridor2"}) {
        ORoom &corridor = b.roomOf(QString::fromLatin1(key));
        corridorLights(b, corridor, 4, 76);
    }
    if (upper.built) {
        for (const QString &key : {upper.c1, upper.c2}) {
            ORoom &corridor = b.roomOf(key);
            // Starts three tiles in, as in the main corridors (4 = 1 + 3). A two-column floor has
            // a corridor 21 tiles wide and gets lights at offsets 3, 11 and 19.
            corridorLights(b, corridor, corridor.x + 3, corridor.x + corridor.w);
        }
    }
}

/// The walk layer: floor and ground without furniture, never the road outside the crossing,
/// the pavement or the yard, and always a spot's tile.
std::vector<std::uint8_t> walkLayer(Builder &b, const OWorld &w, int width)
{
    const auto tiles = std::size_t(width) * kWorldRows;
    const std::vector<std::uint8_t> &type = *b.type;
    std::vector<std::uint8_t> walk(tiles, 0);
    const std::vector<std::uint8_t> &solid = *b.solid;
    // Walls, faces and gaps fall out by their type, furniture by `solid`. The value is exactly 1
    // for an open tile, which is what the path finder tests for.
    for (std::size_t i = 0; i < tiles; ++i)
        walk[i] = (type[i] == kTileFloor || type[i] == kTileGround) && solid[i] == 0 ? 1 : 0;
    for (int y = 53; y <= 71; ++y) {
        for (int x = 0; x < width; ++x) {
            // From row 57 down everything is closed; on the road, rows 53 to 56, only columns 34
            // to 36 stay open. So (35, 54) keeps its value while (35, 57) and (40, 54) become 0.
            // The deck on rows 51 and 52 is not affected.
            if (y >= 57 || x < 34 || x > 36)
                walk[std::size_t(b.idx(x, y))] = 0;
        }
    }
    // Must come last: it reopens a spot's tile even if furniture blocks it or it lies in the
    // closed yard, so that the spot can be the target of a route. Its neighbours are left as they
    // are.
    for (const OSpot &s : w.spots) {
        if (b.inGrid(s.tx, s.ty))
            walk[std::size_t(b.idx(s.tx, s.ty))] = 1;
    }
    return walk;
}

} // namespace

// Reads the whole layout into a world that only this function holds until it returns, so a layout
// error thrown on the way leaves no half-built world behind.
std::shared_ptr<OWorld> buildWorld(const kjson::Object &layout)
{
    // 1. Products.
    const QList<kjson::Object> products = mapsOf(layout, "saasProducts", true);

    // 2. Factory data.
    const std::optional<QList<kjson::Object>> procs = liveProcesses(layout);
    // A live list has between 1 and 9 entries, as `liveProcesses` returns none for an empty one;
    // otherwise there are 12 placeholders.
    const int n = procs ? int(procs->size()) : 12;
    // A third of the stations rounded up, but at least 4. With 9 processes this is max(4, 11 / 3)
    // = 4 and with 12 placeholders max(4, 14 / 3) = 4, so the stations always fit three rows.
    const int hallCols = std::max(4, (n + 2) / 3);

    // 3. Upper floor and the grid's width.
    const std::optional<UpperPlan> plan = upperPlan(layout);
    // Without an upper floor four hall columns give 192: the entry ends at column 190 and one wall
    // column follows. With one, three room columns give 230.
    const int width = plan ? 197 + 11 * plan->cols : 12 * hallCols + 144;

    auto world = std::make_shared<OWorld>();
    OWorld &w = *world;
    w.W.set(width);
    if (plan) {
        OUpper &upper = w.uppers.emplace_back();
        upper.level = plan->level;
        upper.cols = plan->cols;
        upper.x0 = kUpperX0;
        upper.span = plan->cols * 11 + 2;
        upper.entries = plan->entries;
    }

    // 4. Layers.
    const auto tiles = std::size_t(width) * kWorldRows;
    // The grid starts as solid wall without owners, and the steps below carve rooms, doors and
    // ground out of it. Whatever none of them paints remains wall.
    w.type.set(std::vector<std::uint8_t>(tiles, kTileWall));
    w.solid.set(std::vector<std::uint8_t>(tiles, 0));
    w.room.set(std::vector<ORoom *>(tiles, nullptr));
    w.fkind.set(std::vector<const OFloor *>(tiles, nullptr));
    Builder b(w, width);
    // The builder works directly on the world's own vectors, so they have to be set at full size
    // first and must not be replaced while it is in use.
    b.type = &w.type();
    b.solid = &w.solid();
    b.room = &w.room();
    b.fkind = &w.fkind();
    b.L = 12 * hallCols;
    b.v3 = kjson::isTrue(kjson::at(layout, "v3"));

    // 5.–9. The main block, the street, the yard and the gaps between the sections.
    addMainRooms(b, w);
    addStreet(b, w, width);
    addYard(b, width);
    addSectionGaps(b);

    // 10.–12. The factory hall, the second floor and the upper floor.
    addFactoryHall(b, w, procs, n, hallCols);
    addSecondFloor(b, w, products);
    const UpperRooms upper = plan ? addUpperFloor(b, w, products) : UpperRooms{};

    // 13.–16. Doors, wall faces, windows and furniture.
    addDoors(b, w, upper);
    // Needs the doors, because an opening changes which tiles have wall above them; the windows in
    // turn look for the faces made here.
    addWallFaces(b, width);
    addWindows(b, w, width);
    furnish(b, w, upper);

    // 17. Decorations that would hang over a door move aside or go.
    decorDoorCheck(w);

    // 18.–19. Lighting and the walk layer.
    addLights(b, w, upper);
    // Comes after furnishing, since it reads the blocked tiles and the spots collected there.
    w.walk.set(walkLayer(b, w, width));

    // 20. The factory description was assigned with the hall (step 10).
    return world;
}

} // namespace office_world
