// The world's text dump (everything a build decides, in creation order) and its rule check.
#include "office_world.h"

#include <QHash>
#include <QTextStream>

#include <algorithm>

namespace office_world {

namespace {

// Fifteen significant digits hide the last-bit noise of double arithmetic: 0.1 + 0.2 prints as
// 0.3, not 0.30000000000000004. Whole numbers print without a decimal point, so two dumps can be
// compared as text.
QString num(double value)
{
    return QString::number(value, 'g', 15);
}

// The quotes keep a set text apart from an absent one: a string that reads null prints with
// quotes, a missing value prints as the bare word. A set but empty string shows as a pair of
// quotes.
QString opt(const std::optional<QString> &text)
{
    return text ? u'"' + *text + u'"' : QStringLiteral("null");
}

QString opt(const std::optional<int> &value)
{
    return value ? QString::number(*value) : QStringLiteral("null");
}

QString json(const std::optional<kjson::Object> &map)
{
    return map ? QString::fromUtf8(kjson::serialize(kjson::Value(*map))) : QStringLiteral("null");
}

// A null room prints as "-", so this may be called on tiles and records that belong to no room.
QString key(const ORoom *room)
{
    return room ? room->key : QStringLiteral("-");
}

/// Numbers of the records that others point at, for the dump's links.
struct Index {
    // Keyed by address, so the world's containers must not change while an Index is in use. The
    // value is the record's position in w.objs or w.spots.
    QHash<const void *, int> objs;
    QHash<const void *, int> spots;
    // A non-null pointer must be the address of an element of w.objs. QHash::value gives 0 for an
    // unknown key, which would read as a link to o0. spot() has the same precondition for w.spots.
    QString obj(const OObj *o) const
    {
        return o ? QStringLiteral("o%1").arg(objs.value(o)) : QStringLiteral("-");
    }
    QString spot(const OSpot *s) const
    {
        return s ? QStringLiteral("s%1").arg(spots.value(s)) : QStringLiteral("-");
    }
};

/// One row of a per-tile layer as runs "text*count".
template <typename F>
QString runs(int width, F textAt)
{
    QString line;
    QString current;
    int count = 0;
    // Runs one step past the last tile so that the final run is written by the same code as the
    // others. The texts A A B B B at width 5 give "A*2 B*3", the second run being written at x =
    // 5. textAt is never called with x = width, and a width of 0 gives an empty line.
    for (int x = 0; x <= width; ++x) {
        const QString text = x < width ? textAt(x) : QString();
        if (x < width && count > 0 && text == current) {
            ++count;
            continue;
        }
        if (count > 0)
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + current + u'*' +
                    QString::number(count);
        current = text;
        count = 1;
    }
    return line;
}

} // namespace

QString dumpWorld(const OWorld &w)
{
    QString out;
    QTextStream s(&out);
    const int W = w.W();
    s << "world W " << W << " H " << w.H << "\n";
    s << "type\n";
    for (int y = 0; y < w.H; ++y) {
        QString line(W, u'0');
        // Each tile code becomes one character counted up from '0', so codes 0 to 9 read as digits
        // and 10 would print as ':'. One character per tile keeps the columns aligned with x.
        for (int x = 0; x < W; ++x)
            line[x] = QChar(u'0' + w.type()[std::size_t(w.idx(x, y))]);
        s << line << "\n";
    }
    s << "solid walk (. neither, s solid, w walk, b both)\n";
    for (int y = 0; y < w.H; ++y) {
        QString line(W, u'.');
        for (int x = 0; x < W; ++x) {
            const auto i = std::size_t(w.idx(x, y));
            const bool solid = w.solid()[i] != 0;
            const bool walk = w.walk()[i] != 0;
            // The test for both flags comes first, since either single test would also match such
            // a tile and hide the overlap.
            line[x] = solid && walk ? u'b' : solid ? u's' : walk ? u'w' : u'.';
        }
        s << line << "\n";
    }
    s << "room\n";
    for (int y = 0; y < w.H; ++y)
        s << y << ": " << runs(W, [&](int x) { return key(w.roomAt(x, y)); }) << "\n";
    s << "fkind\n";
    for (int y = 0; y < w.H; ++y) {
        // Runs are joined by the printed text, not by the OFloor address, so neighbouring tiles
        // with different records but the same kind and color share one run. Tiles without a floor
        // record print "-".
        s << y << ": " << runs(W, [&](int x) {
            const OFloor *floor = w.fkind()[std::size_t(w.idx(x, y))];
            return floor ? floor->kind + u'/' + floor->color : QStringLiteral("-");
        }) << "\n";
    }

    // Filled before any record is printed, because rooms point forward to objects and spots that
    // are listed further down. The numbers match the "o" and "s" labels there, as both passes walk
    // the same containers in the same order.
    Index index;
    int n = 0;
    for (const OObj &o : w.objs)
        index.objs.insert(&o, n++);
    n = 0;
    for (const OSpot &spot : w.spots)
        index.spots.insert(&spot, n++);

    s << "rooms " << w.rooms.size() << "\n";
    for (const ORoom &r : w.rooms) {
        // The star marks the record that roomByKey returns for this key. If two rooms had the same
        // key, at most one would get the star, and a room missing from the lookup gets none.
        s << (w.roomByKey.value(r.key) == &r ? "* " : "  ") << r.key << " " << r.x << "," << r.y
          << " " << r.w << "x" << r.h << " " << r.floorKind << " " << r.floorColor << " wall "
          << r.wall;
        // The first entry spells out std::pair to fix the element type, and the braced ones after
        // it convert to that type. Only flags that are set are printed, in this fixed order.
        for (const auto &[flag, name] : {std::pair{r.corridor, "corridor"},
                                         {r.outdoor, "outdoor"},
                                         {r.yard, "yard"},
                                         {r.dark, "dark"},
                                         {r.factory, "factory"},
                                         {r.floor2, "floor2"}}) {
            if (flag)
                s << " " << name;
        }
        s << " upper " << r.upper << " row " << r.rowIdx << " capacity " << r.capacity << " fam "
          << r.fam << " accent " << opt(r.accent) << " machine " << index.obj(r.machine)
          << " seats";
        for (const OSpot *seat : r.seats)
            s << " " << index.spot(seat);
        s << " work";
        for (const OSpot *spot : r.workSpots)
            s << " " << index.spot(spot);
        s << "\n    product " << json(r.product) << " station " << json(r.station) << " game "
          << json(r.game) << "\n";
    }
    s << "objs " << w.objs.size() << "\n";
    // Counting restarts at 0 so that the labels agree with the numbers stored in index.objs.
    n = 0;
    for (const OObj &o : w.objs) {
        s << "o" << n++ << " " << o.kind << " " << key(o.room) << " " << num(o.x) << "," << num(o.y)
          << " base " << num(o.base) << " w " << opt(o.w) << " h " << opt(o.h) << " desk "
          << opt(o.deskImg) << " color " << opt(o.color) << " species " << opt(o.species) << " fam "
          << opt(o.fam) << " phase " << o.phase << " frame " << num(o.frame)
          << (o.floorDecor ? " floorDecor" : "") << (o.flip ? " flip" : "") << " station "
          << key(o.stationRoom) << "\n";
    }
    s << "spots " << w.spots.size() << "\n";
    n = 0;
    for (const OSpot &spot : w.spots) {
        s << "s" << n++ << " " << spot.kind << " " << key(spot.room) << " " << spot.tx << ","
          << spot.ty << " px " << num(spot.x) << "," << num(spot.y) << " " << spot.facing
          << " chair " << index.obj(spot.chair) << " monitor " << index.obj(spot.monitor) << " obj "
          << index.obj(spot.obj) << " pair " << index.spot(spot.pair) << " fam " << opt(spot.fam)
          << "\n";
    }
    s << "doors " << w.doors.size() << "\n";
    for (const ODoor &d : w.doors) {
        s << d.orient << " " << d.tx << "," << d.ty << " len " << d.len << " px " << num(d.x) << ","
          << num(d.y) << " " << num(d.w) << "x" << num(d.h) << " base " << num(d.base) << "\n";
    }
    s << "lights " << w.lights.size() << "\n";
    for (const OLight &l : w.lights) {
        // A light refers to an object or a spot, and the object wins if both are set. With
        // neither, the spot branch receives null and prints "-".
        s << l.kind << " " << num(l.x) << "," << num(l.y) << " r " << num(l.r) << " " << l.color
          << " room " << key(l.room) << " ref "
          << (l.refObj ? index.obj(l.refObj) : index.spot(l.refSpot)) << "\n";
    }
    s << "windows " << w.windows.size() << "\n";
    for (const OWindow &win : w.windows) {
        s << (win.south ? "south " : "north ") << num(win.x) << "," << num(win.y) << " "
          << num(win.w) << "x" << num(win.h) << " " << key(win.room) << "\n";
    }
    s << "decor " << w.decor.size() << "\n";
    for (const OWallDecor &d : w.decor) {
        s << d.kind << " " << num(d.x) << "," << num(d.y) << " ww " << opt(d.ww) << " hh "
          << opt(d.hh) << " show " << opt(d.show) << " color " << opt(d.color) << " seed "
          << opt(d.seed) << " room " << key(d.room) << "\n";
    }
    s << "printers";
    for (const OObj *o : w.printers)
        s << " " << index.obj(o);
    s << "\nelevators " << w.elevators.size() << "\n";
    for (const OElevator &e : w.elevators) {
        s << "tx " << e.tx << " ty " << e.ty << " px " << num(e.x) << "," << num(e.y) << " level "
          << e.level << " home " << e.home << " pos " << num(e.pos) << " target " << num(e.target)
          << "\n";
    }
    s << "meetingRooms";
    // Keys are read directly here, not through key(), so these lists must hold no null rooms. The
    // same goes for productRooms, the fab stations' rooms, and each upper level's lobby and rooms.
    for (const ORoom *r : w.meetingRooms)
        s << " " << r->key;
    s << "\nproductRooms";
    for (const ORoom *r : w.productRooms)
        s << " " << r->key;
    const OFab &fab = w.fab();
    s << "\nfab " << fab.x0 << "-" << fab.x1 << " rest " << fab.restX << "-" << fab.x2
      << (fab.live ? " live" : " idle") << "\n";
    for (const OFabStation &st : fab.stations) {
        s << "station " << st.index << " " << st.room->key << " " << st.x << "," << st.y << " row "
          << st.row << " col " << st.col << "\n";
    }
    for (const OUpper &u : w.uppers) {
        s << "upper level " << u.level << " cols " << u.cols << " x0 " << u.x0 << " span " << u.span
          << " entries " << u.entries.size() << " lobby " << u.lobby()->key << " rooms";
        for (const ORoom *r : u.rooms)
            s << " " << r->key;
        s << "\n";
    }
    // The text has to be in out before the return value is taken, because s is destroyed only
    // after that.
    s.flush();
    return out;
}

// Collects every broken rule as a readable message and does not stop at the first, so one tile can
// add several. An empty list means that none of the rules tested here was broken.
QStringList checkWorld(const OWorld &w)
{
    QStringList broken;
    const int W = w.W();
    const auto &type = w.type();
    const auto &walk = w.walk();
    // One flag per tile, set where a spot stands. It must be complete before the tile loop, which
    // exempts these tiles from the walkability rules.
    std::vector<std::uint8_t> spotAt(type.size(), 0);
    for (const OSpot &spot : w.spots) {
        // A spot without a room counts as outside, and its room prints as "-" in the message.
        if (!spot.room || !spot.room->contains(spot.tx, spot.ty))
            broken << QStringLiteral("spot %1 at %2,%3 outside its room %4")
                          .arg(spot.kind)
                          .arg(spot.tx)
                          .arg(spot.ty)
                          .arg(key(spot.room));
        // A misplaced spot may lie off the grid, so its coordinates are tested before they become
        // an index.
        if (spot.tx >= 0 && spot.tx < W && spot.ty >= 0 && spot.ty < w.H)
            spotAt[std::size_t(w.idx(spot.tx, spot.ty))] = 1;
    }
    const auto tileAt = [&](int x, int y) { return type[std::size_t(w.idx(x, y))]; };
    // Columns that must be kTileGap in every row from 0 to 50. If there are upper levels, the two
    // columns just left of the first one's x0 are added: an x0 of 130 would add 128 and 129.
    std::vector<int> gaps = {78, 79, 126, 127};
    if (!w.uppers.empty()) {
        gaps.push_back(w.uppers.front().x0 - 2);
        gaps.push_back(w.uppers.front().x0 - 1);
    }
    for (int y = 0; y < w.H; ++y) {
        for (int x = 0; x < W; ++x) {
            const auto i = std::size_t(w.idx(x, y));
            const std::uint8_t code = type[i];
            const auto where = QStringLiteral("%1,%2").arg(x).arg(y);
            // Relies on kTileWall being the lowest tile code and kTileGap the highest.
            if (code < kTileWall || code > kTileGap)
                broken << QStringLiteral("tile %1 has code %2").arg(where).arg(code);
            if (y >= 51 && code != kTileGround)
                broken << QStringLiteral("street or yard tile %1 has code %2").arg(where).arg(code);
            if (y <= 50 && std::find(gaps.begin(), gaps.end(), x) != gaps.end() && code != kTileGap)
                broken << QStringLiteral("gap tile %1 has code %2").arg(where).arg(code);
            // Spot tiles are left out, so a walkable tile under a spot may also be solid or have
            // another tile code.
            if (walk[i] && !spotAt[i]) {
                if (code != kTileFloor && code != kTileGround)
                    broken << QStringLiteral("walkable %1 has code %2").arg(where).arg(code);
                if (w.solid()[i])
                    broken << QStringLiteral("walkable %1 is furnished").arg(where);
                // In rows 53 to 56 only columns 34 to 36 may be walkable, and from row 57 down
                // nothing may be. Tile 35,54 passes, while 33,54 and 35,57 are reported. Rows 51
                // and 52 are not limited by column.
                if ((y >= 53 && y <= 56 && (x < 34 || x > 36)) || y >= 57)
                    broken << QStringLiteral("walkable road or yard tile %1").arg(where);
            }
            // Where row 3 is floor, rows 1 and 2 of that column must both be kTileFace. Reaching y
            // = 3 proves that the rows above exist, so the unchecked tileAt stays within the grid.
            if (y == 3 && code == kTileFloor &&
                (tileAt(x, 1) != kTileFace || tileAt(x, 2) != kTileFace))
                broken << QStringLiteral("north facade above %1 is not two tiles high").arg(where);
        }
    }
    return broken;
}

} // namespace office_world
