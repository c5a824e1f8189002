// The office background: the whole building in one picture, layer by layer (floors, street,
// car park and factory markings, walls in three-quarter view, windows, doors, wall decorations,
// shadows), and the city skyline behind it.
#include "kits/tv_office_world/model/office_art/bake.h"
#include "kits/tv_office_world/model/office_art/office_art_style.h"
#include "kits/tv_office_world/model/office_art/prop_parts.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace office_art {

OBakeError::OBakeError(const QString &message) : std::runtime_error(message.toStdString()) {}

namespace office_art_background {

using office_world::OWorld;
using prop_parts::c;

/// Cell kinds, with everything outside the grid reading as wall.
class Cells {
public:
    // Holds a reference to the world's cell kinds, not a copy, so the world must outlive this
    // object.
    explicit Cells(const OWorld &world) : m_type(world.type()), m_w(world.W()) {}
    [[nodiscard]] int operator()(int x, int y) const
    {
        // Lets callers probe neighbours such as row -1 without a check of their own, and ends the
        // searches along a face column at the grid's edge, since a wall is not a face.
        if (x < 0 || x >= m_w || y < 0 || y >= office_world::kWorldRows)
            return office_world::kTileWall;
        // Cells lie row by row: in a grid 10 wide, cell (3, 2) is entry 23.
        return m_type[std::size_t(y) * std::size_t(m_w) + std::size_t(x)];
    }

private:
    const std::vector<std::uint8_t> &m_type;
    int m_w;
};

struct PxRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// Turns a missing room into an OBakeError that names the key, so callers get a reference they
// needn't test. The room still belongs to the world.
const office_world::ORoom &requireRoom(const OWorld &world, const char *key)
{
    const office_world::ORoom *room = world.roomOf(QString::fromLatin1(key));
    if (!room)
        throw OBakeError(QStringLiteral("the office world has no room \"%1\"").arg(c(key)));
    return *room;
}

PxRect pixels(const office_world::ORoom &room)
{
    // A cell is 16 pixels wide and high: a room at (10, 2) of 5 by 3 cells becomes (160, 32, 80,
    // 48).
    return {room.x * 16, room.y * 16, room.w * 16, room.h * 16};
}

// A line two pixels thick, centred on the rectangle's edge: one pixel outside, one inside. The
// horizontal lines take the corners and the vertical ones fit between them, so no pixel is painted
// twice, even in a translucent colour.
void strokeRect(Px &px, double x, double y, double w, double h, const QString &colour)
{
    px.rect(x - 1, y - 1, w + 2, 2, colour);
    px.rect(x - 1, y + h - 1, w + 2, 2, colour);
    px.rect(x - 1, y + 1, 2, h - 2, colour);
    px.rect(x + w - 1, y + 1, 2, h - 2, colour);
}

void dashRect(Px &px, double x, double y, double w, double h, const QString &colour)
{
    // Dashes of 6 with gaps of 4, the last one cut to what is left: a width of 24 gives 6, 6 and
    // 4.
    for (double d = 0; d < w; d += 10) {
        const double len = std::min(6.0, w - d);
        px.rect(x + d - 1, y - 1, len, 2, colour);
        px.rect(x + d - 1, y + h - 1, len, 2, colour);
    }
    for (double d = 0; d < h; d += 10) {
        const double len = std::min(6.0, h - d);
        px.rect(x - 1, y + d - 1, 2, len, colour);
        px.rect(x + w - 1, y + d - 1, 2, len, colour);
    }
}

/// A station's process colour as text, when it has a process with a colour.
std::optional<QString> processColour(const office_world::OFabStation &station)
{
    if (!station.proc)
        return std::nullopt;
    const kjson::Value *value = kjson::at(*station.proc, "color");
    // An absent colour and an explicit null both count as none, so that the caller's fallback
    // applies.
    if (!value || value->is_null())
        return std::nullopt;
    return kjson::str(value);
}

void floors(Px &bg, const OWorld &world, const Cells &cells)
{
    OFloorCache tiles;
    const std::vector<const office_world::OFloor *> &fkind = world.fkind();
    const int w = world.W();
    for (int k = 0; k < office_world::kWorldRows; ++k) {
        for (int col = 0; col < w; ++col) {
            const int kind = cells(col, k);
            if (kind != office_world::kTileFloor && kind != office_world::kTileGround)
                continue;
            // A cell without a floor entry is left unpainted by this pass.
            const office_world::OFloor *floor = fkind[std::size_t(world.idx(col, k))];
            if (!floor)
                continue;
            // An empty colour means none was set; the tile painter gets nullopt for it, not an
            // empty string.
            const std::optional<QString> colour =
                floor->color.isEmpty() ? std::nullopt : std::optional<QString>(floor->color);
            // The seed depends on the cell alone, so a tile's look stays the same from bake to
            // bake. Row 2, column 3 gives (26 + 21) ^ 6 = 41.
            const qint64 seed = (13 * qint64(k) + 7 * qint64(col)) ^ (qint64(k) * col);
            bg.draw(tiles.floorPx(floor->kind, seed, colour), 16 * col, 16 * k);
        }
    }
}

// Works in fixed picture coordinates, with only the width taken from the picture. The edge lines
// are at 848 and 910, the dashed line halfway between them at 879.
void street(Px &bg)
{
    bg.rect(0, 848, bg.w, 2, c(office_art_style::kStreetDarkGray));
    bg.rect(0, 910, bg.w, 2, c(office_art_style::kStreetDarkGray));
    for (int x = 0; x < bg.w; x += 24)
        bg.rect(x, 879, 12, 2, c(office_art_style::kStreetAntiqueWhite));
    // Six bars from 852 down to 906, which keeps them clear of both edge lines.
    for (int m = 0; m < 6; ++m)
        bg.rect(546, 852 + 10 * m, 44, 5, c(office_art_style::kStreetLinen));
}

void firstDepartment(Px &bg, const PxRect &d)
{
    strokeRect(bg, d.x + 3, d.y + 3, d.w - 6, d.h - 6,
               c(office_art_style::kFirstDepartmentGoldenrod));
    // These dashes sit directly above the frame's bottom line, which begins at d.y + d.h - 4.
    for (int x = d.x + 6; x < d.x + d.w - 6; x += 10)
        bg.rect(x, d.y + d.h - 6, 5, 2, c(office_art_style::kFirstDepartmentDarkSlateGray));
}

void stations(Px &bg, const office_world::OFab &fab)
{
    for (const office_world::OFabStation &s : fab.stations) {
        if (!s.room)
            continue;
        const PxRect r = pixels(*s.room);
        // Two different fallbacks: grey for a station without a process, goldenrod for one whose
        // process names no colour.
        const QString colour =
            !s.proc ? c(office_art_style::kStationsLightGray)
                    : processColour(s).value_or(c(office_art_style::kStationsGoldenrod));
        dashRect(bg, r.x + 2, r.y + 2, r.w - 4, r.h - 4, colour);
        if (s.proc) {
            // Labels count from 1 while the index counts from 0.
            const QString label = QString::number(s.index + 1);
            // The plate grows with the label, 4 pixels a character plus 5: 9 wide for "7", 13 for
            // "12".
            bg.rect(r.x + 5, r.y + r.h - 14, 4 * label.size() + 5, 9, colour);
            pixelText(bg, label, r.x + 8, r.y + r.h - 12, c(office_art_style::kStationsWhite));
        }
    }
}

// Links each station to the next in list order, so that order decides the route. An empty list or
// a single station draws nothing.
void flowLines(Px &bg, const office_world::OFab &fab)
{
    const QString colour = c(office_art_style::kFlowLinesGoldenrodAlpha75);
    const auto centre = [](const office_world::OFabStation &s) { return (s.x + 5.5) * 16; };
    const auto line = [](const office_world::OFabStation &s) { return (s.y + 11) * 16 + 24.0; };
    for (std::size_t n = 1; n < fab.stations.size(); ++n) {
        const office_world::OFabStation &a = fab.stations[n - 1];
        const office_world::OFabStation &b = fab.stations[n];
        const double xa = centre(a);
        const double xb = centre(b);
        const double ya = line(a);
        const double yb = line(b);
        if (a.y == b.y) {
            bg.rect(std::min(xa, xb), ya, std::abs(xb - xa), 2, colour);
            const double m = (xa + xb) / 2;
            const int s = xa < xb ? 1 : -1;
            // The arrow head is four columns, 8, 6, 4 and 2 pixels high, with the last at the
            // midpoint m. The sign s turns it towards station b.
            for (int j = 0; j < 4; ++j)
                bg.rect(m + s * (j - 3), ya - 3 + j, 1, 8 - 2 * j, colour);
        } else {
            // Between rows the line steps 96 pixels out to the side, right unless a is in column
            // 0, then goes down and back in to b.
            const double v = a.col != 0 ? xa + 96 : xa - 96;
            bg.rect(std::min(xa, v), ya, std::abs(v - xa), 2, colour);
            // The height is the row difference in pixels, 32 for two rows, so b has to lie below
            // a.
            bg.rect(v, ya, 2, (b.y - a.y) * 16.0, colour);
            // The two extra pixels cover the thickness of the vertical leg, which closes the
            // corner when the line comes back from the right.
            bg.rect(std::min(v, xb), yb, std::abs(v - xb) + 2, 2, colour);
        }
    }
}

// Here last is the index of the final column, itself included, so the right edge is (last + 1) *
// 16.
void loadingEdge(Px &bg, int last)
{
    for (int x = 2064; x < (last + 1) * 16; x += 8) {
        bg.rect(x, 720, 4, 3, c(office_art_style::kLoadingEdgeGoldenrod));
        bg.rect(x + 4, 720, 4, 3, c(office_art_style::kLoadingEdgeDarkSlateGray));
    }
    // 2064 is the left edge of column 129, hence the 128: with last = 140 the strip is 192 pixels,
    // or 12 columns, wide. It ends at 784, the top of row 49.
    bg.rect(2064, 723, (last - 128) * 16.0, 61, c(office_art_style::kLoadingEdgeWhiteAlpha8));
}

void carPark(Px &bg, const PxRect &garage)
{
    for (int col = 44; col <= 122; col += 3) {
        // In steps of 3 from 44, this drops the lines at columns 77 and 80.
        if (col >= 77 && col <= 81)
            continue;
        bg.rect(16 * col - 4, 913, 2, 14, c(office_art_style::kCarParkLinen));
    }
    for (int x = 0; x < bg.w; x += 8) {
        const int cell = x / 16;
        // Leaves two gaps, each three cells wide. They must match the columns 10 and 58 that the
        // posts below are placed by.
        if (cell == 10 || cell == 11 || cell == 12 || cell == 58 || cell == 59 || cell == 60)
            continue;
        bg.rect(x, 947, 6, 2, c(office_art_style::kCarParkSlateGray));
        bg.rect(x, 952, 6, 2, c(office_art_style::kCarParkSlateGray));
        bg.rect(x, 945, 2, 12, c(office_art_style::kCarParkDimGray));
    }
    // A post on either side of each gap: for column 10 they cover 157 to 159 and 208 to 210, with
    // the 48 pixels of the gap between them.
    for (const int g : {10, 58}) {
        bg.rect(16 * g - 3, 942, 3, 16, c(office_art_style::kCarParkGoldenrod));
        bg.rect(16 * g + 48, 942, 3, 16, c(office_art_style::kCarParkGoldenrod));
    }
    strokeRect(bg, garage.x + 2, garage.y + 2, garage.w - 4, garage.h - 4,
               c(office_art_style::kCarParkDarkSlateGrayAlpha55));
    bg.rect(garage.x, garage.y, garage.w, 3, c(office_art_style::kCarParkDarkSlateGrayAlpha45));
    // Left columns of the bays, each two cells wide. The jump from 7 to 13 leaves columns 9 to 12
    // without a bay, in line with the first gap above.
    static constexpr std::array<int, 14> kBays = {1,  3,  5,  7,  13, 15, 17,
                                                  19, 21, 23, 25, 27, 29, 31};
    // Runs on across both rows: the upper bays are 1 to 14, the lower ones 15 to 28.
    int n = 0;
    for (const int top : {968, 1060}) {
        for (const int col : kBays) {
            ++n;
            bg.rect(16 * col, top, 1, 30, c(office_art_style::kCarParkLinen));
            bg.rect(16 * col + 31, top, 1, 30, c(office_art_style::kCarParkLinen));
            // Shifts the number left of the bay's middle by about half its width, 1 pixel for one
            // digit and 3 for two.
            pixelText(bg, QString::number(n), 16 * col + 16 - (n > 9 ? 3 : 1),
                      top == 968 ? 967 : 1086, c(office_art_style::kCarParkLinenAlpha80));
        }
    }
    bg.rect(160, 1030, 352, 1, c(office_art_style::kCarParkGoldenrodAlpha60));
}

void dockMarks(Px &bg, const office_world::ORoom &dock)
{
    for (int p = 16 * dock.x; p < 16 * (dock.x + dock.w); p += 12)
        bg.rect(p, 1066, 6, 3, c(office_art_style::kDockMarksGoldenrod));
}

void rugs(Px &bg, const OWorld &world)
{
    for (const office_world::OObj &o : world.objs) {
        // Floor decor goes into the background here, ahead of the walls; objectShadows leaves the
        // same objects out. A missing width or height falls back to kPropWidth.
        if (o.floorDecor)
            bg.draw(rug(o.w.value_or(kPropWidth), o.h.value_or(kPropWidth), o.color), o.x, o.y);
    }
}

/// One cell of a wall's face column: the gradient from its top down to its foot, the top, the
/// foot with its skirting and wainscot.
void faceCell(Px &bg, const OWorld &world, const Cells &cells, int col, int k, int kind,
              const QString &top, const QString &rim)
{
    // Finds the foot row i. A wall cell starts one row down, because walls() passes one in only
    // when a face lies below it.
    int i = kind == office_world::kTileWall ? k + 1 : k;
    while (cells(col, i + 1) == office_world::kTileFace)
        ++i;
    // The column's top row t. A face cell climbs to the highest face and takes in the wall cell
    // above it, if there is one. With a wall at row 5 and faces at 6 and 7, all three cells get t
    // = 5 and i = 7, so their gradients join without a seam.
    int t = k;
    if (kind != office_world::kTileWall) {
        int g = k;
        while (cells(col, g - 1) == office_world::kTileFace)
            --g;
        t = cells(col, g - 1) == office_world::kTileWall ? g - 1 : g;
    }
    // A column whose foot is on row 50 is the front: it gets fixed colours and no room.
    const bool front = i == 50;
    // The wall takes its colour from the room it looks into, one row below the foot. The clamp
    // keeps that row inside the grid.
    const office_world::ORoom *room =
        front ? nullptr : world.roomAt(col, std::min(i + 1, office_world::kWorldRows - 1));
    QString wall = c(office_art_style::kFaceCellWallLightGray);
    if (front)
        wall = c(office_art_style::kFaceCellWallLightSlateGray);
    else if (room && !room->wall.isEmpty())
        wall = room->wall;

    const QString light = shade(wall, 0.07);
    const QString dark = shade(wall, -0.14);
    // The column's height less the 4 pixels of its top: 44 for t = 5, i = 7. It is at least 12, so
    // the division below can't be by zero.
    const double span = 16.0 * (i - t) + 12;
    for (int y = 16 * k; y < 16 * k + 16; ++y) {
        // Distance down from below the wall's top; it is negative for the first four lines, which
        // the top covers.
        const int d = y - (16 * t + 4);
        if (d >= 0)
            bg.rect(16 * col, y, 16, 1, pxColor(mix(light, dark, d / span)));
    }
    const int x = 16 * col;
    const int y = 16 * k;
    // Only the highest cell carries the top edge, with a dark line and a light one under it.
    if (k == t) {
        bg.rect(x, y, 16, 4, top);
        bg.rect(x, y, 16, 1, rim);
        bg.rect(x, y + 4, 16, 1, shade(wall, -0.35));
        bg.rect(x, y + 5, 16, 1, shade(wall, 0.18));
    }
    // The rest belongs to the foot, so cells higher up end here.
    if (k != i)
        return;
    if (front) {
        // The skirting comes in three kinds: the front's, the plain one, also used where no room
        // was found, and the one with a turquoise line for dark rooms.
        bg.rect(x, y + 13, 16, 3, c(office_art_style::kFaceCellDimGray));
    } else if (!room || !room->dark) {
        bg.rect(x, y + 12, 16, 4, shade(wall, -0.45));
        bg.rect(x, y + 12, 16, 1, shade(wall, -0.15));
    } else {
        bg.rect(x, y + 12, 16, 4, shade(wall, -0.5));
        bg.rect(x, y + 12, 16, 1, c(office_art_style::kFaceCellTurquoise));
    }
    if (room && !room->dark && !room->corridor && !front && i - t > 0) {
        bg.rect(x, y + 4, 16, 8, shade(wall, -0.08));
        bg.rect(x, y + 4, 16, 1, shade(wall, 0.2));
        const QString upright = shade(wall, -0.16);
        // Uprights at 3 and 11 are 8 pixels apart, so the spacing carries on evenly into the next
        // cell.
        bg.rect(x + 3, y + 5, 1, 7, upright);
        bg.rect(x + 11, y + 5, 1, 7, upright);
    }
    if (front)
        bg.rect(x, y + 6, 16, 1, c(office_art_style::kFaceCellSlateGray));
}

void walls(Px &bg, const OWorld &world, const Cells &cells)
{
    const auto isWall = [](int kind) {
        return kind == office_world::kTileWall || kind == office_world::kTileFace;
    };
    for (int k = 0; k < office_world::kWorldRows; ++k) {
        // Rows below 48 get the other pair of top and rim colours.
        const QString top = k > 48 ? c(office_art_style::kWallsTopDarkSlateGray)
                                   : c(office_art_style::kWallsTopBlack);
        const QString rim =
            k > 48 ? c(office_art_style::kWallsRimDimGray) : c(office_art_style::kWallsRimDimGray2);
        for (int col = 0; col < world.W(); ++col) {
            const int kind = cells(col, k);
            const bool faceBelow = cells(col, k + 1) == office_world::kTileFace;
            // A wall with a face below is drawn as the head of that face column; the other walls
            // are seen from above as a flat block.
            if (kind == office_world::kTileFace || (kind == office_world::kTileWall && faceBelow)) {
                faceCell(bg, world, cells, col, k, kind, top, rim);
                continue;
            }
            if (kind != office_world::kTileWall)
                continue;
            const int x = 16 * col;
            const int y = 16 * k;
            bg.rect(x, y, 16, 16, top);
            // Edges are drawn only where the neighbour is neither wall nor face, light on the top
            // and left, black on the right and bottom. Outside the grid reads as wall, so the
            // picture's border gets none.
            if (!isWall(cells(col, k - 1)))
                bg.rect(x, y, 16, 2, rim);
            if (!isWall(cells(col - 1, k)))
                bg.rect(x, y, 2, 16, rim);
            if (!isWall(cells(col + 1, k)))
                bg.rect(x + 14, y, 2, 16, c(office_art_style::kWallsBlack));
            if (!isWall(cells(col, k + 1)))
                bg.rect(x, y + 14, 16, 2, c(office_art_style::kWallsBlack));
            bg.rect(x + 3, y + 6, 1, 1, c(office_art_style::kWallsDarkSlateGray));
        }
    }
}

void windows(Px &bg, const OWorld &world)
{
    for (const office_world::OWindow &w : world.windows) {
        // South windows are opaque, with nothing cut out of the wall.
        if (w.south) {
            bg.rect(w.x - 1, w.y - 1, w.w + 2, w.h + 2, c(office_art_style::kWindowsDimGray));
            bg.rect(w.x, w.y, w.w, w.h, c(office_art_style::kWindowsDarkSlateGray));
            continue;
        }
        bg.rect(w.x - 2, w.y - 2, w.w + 4, w.h + 4, c(office_art_style::kWindowsLinen));
        bg.rect(w.x - 2, w.y + w.h + 1, w.w + 4, 2, c(office_art_style::kWindowsDarkGray));
        // Cuts the pane out of the wall and the frame just painted, so the skyline can show
        // through. The bars come afterwards, or this would erase them.
        bg.clear(w.x, w.y, w.w, w.h);
        bg.rect(w.x + w.w / 2 - 1, w.y, 2, w.h, c(office_art_style::kWindowsLinen));
        bg.rect(w.x, w.y + 9, w.w, 1, c(office_art_style::kWindowsLinen));
    }
}

void doors(Px &bg, const OWorld &world)
{
    for (const office_world::ODoor &d : world.doors) {
        // Orientation h gets two posts, a lintel above and a faint shadow at its foot; every other
        // value gets the narrow form with a cap at each end.
        if (d.orient == u"h") {
            bg.rect(d.x - 3, d.y - 12, 3, 28, c(office_art_style::kDoorsDimGray));
            bg.rect(d.x + d.w, d.y - 12, 3, 28, c(office_art_style::kDoorsDimGray));
            bg.rect(d.x - 3, d.y - 16, d.w + 6, 4, c(office_art_style::kDoorsBlack));
            bg.rect(d.x - 3, d.y - 12, d.w + 6, 2, c(office_art_style::kDoorsDimGray2));
            bg.rect(d.x, d.y + 14, d.w, 2, c(office_art_style::kDoorsBlackAlpha18));
        } else {
            bg.rect(d.x, d.y - 3, 16, 3, c(office_art_style::kDoorsBlack));
            bg.rect(d.x, d.y + 16, 16, 3, c(office_art_style::kDoorsBlack));
            bg.rect(d.x, d.y - 3, 16, 1, c(office_art_style::kDoorsDimGray3));
        }
    }
}

void wallDecor(Px &bg, const OWorld &world)
{
    // A kind not named here draws nothing, and an absent width, height or colour falls back to a
    // default.
    for (const office_world::OWallDecor &d : world.decor) {
        if (d.kind == u"poster") {
            bg.draw(poster(d.seed.value_or(QString())), d.x, d.y);
        } else if (d.kind == u"whiteboard") {
            bg.draw(whiteboard(d.ww.value_or(kWhiteboardWidth)), d.x, d.y);
        } else if (d.kind == u"frame") {
            bg.rect(d.x, d.y, 24, 18,
                    d.color.value_or(c(office_art_style::kWallDecorDarkGoldenrod)));
            bg.rect(d.x + 2, d.y + 2, 20, 14, c(office_art_style::kWallDecorDarkSlateGray));
            bg.rect(d.x + 4, d.y + 9, 16, 5, c(office_art_style::kWallDecorOliveDrab));
            bg.rect(d.x + 14, d.y + 4, 4, 4, c(office_art_style::kWallDecorPaleGoldenrod));
        } else if (d.kind == u"screen") {
            bg.draw(wallScreen(d.ww.value_or(kWallScreenW), d.hh.value_or(kWallScreenH)), d.x, d.y);
        } else if (d.kind == u"timeclock") {
            bg.draw(timeClock(), d.x, d.y);
        }
    }
}

void wallShadows(Px &bg, const OWorld &world, const Cells &cells)
{
    const std::uint32_t deep = pxColor(office_art_style::kWallShadowsDeepBlackAlpha22);
    const std::uint32_t soft = pxColor(office_art_style::kWallShadowsSoftBlackAlpha10);
    const std::uint32_t left = pxColor(office_art_style::kWallShadowsLeftBlackAlpha16);
    // Starts at row 1: row 0 would read the outside as a wall above it and get a shadow. The
    // column checks below do the same for the left and right borders.
    for (int k = 1; k < office_world::kWorldRows; ++k) {
        for (int col = 0; col < world.W(); ++col) {
            const int kind = cells(col, k);
            if (kind != office_world::kTileFloor && kind != office_world::kTileGround)
                continue;
            const int above = cells(col, k - 1);
            if (above == office_world::kTileWall || above == office_world::kTileFace) {
                // A deep band of 3 pixels, then a soft one, makes the shadow fade away from the
                // wall.
                bg.rect(16 * col, 16 * k, 16, 3, deep);
                bg.rect(16 * col, 16 * k + 3, 16, 3, soft);
            }
            // Side shadows come from wall cells only, while the one from above also falls below a
            // face.
            if (col > 0 && cells(col - 1, k) == office_world::kTileWall)
                bg.rect(16 * col, 16 * k, 3, 16, left);
            if (col < world.W() - 1 && cells(col + 1, k) == office_world::kTileWall)
                bg.rect(16 * col + 14, 16 * k, 2, 16, soft);
        }
    }
}

void objectShadows(Px &bg, const OWorld &world)
{
    const std::uint32_t colour = pxColor(office_art_style::kObjectShadowsBlackAlpha18);
    for (const office_world::OObj &o : world.objs) {
        // These kinds get no shadow in the background.
        if (o.floorDecor || o.kind == u"monitor" || o.kind == u"chair" || o.kind == u"tree" ||
            o.kind == u"lamp")
            continue;
        const double w = o.w.value_or(kPropWidth);
        // A flat ellipse around the object's base line, one pixel wider than the object on either
        // side: a width of 32 gives radii of 17 and 3.
        bg.ellipse(o.x + w / 2, o.base - 1, w / 2 + 1, 3, colour);
    }
}

} // namespace office_art_background

Px bakeBackground(const office_world::OWorld &world)
{
    namespace ob = office_art_background;
    // The three rooms are looked up before anything is drawn, so a world that lacks one fails at
    // once with OBakeError.
    const office_world::ORoom &dept = ob::requireRoom(world, "dept:1");
    const office_world::ORoom &garage = ob::requireRoom(world, "garage");
    const office_world::ORoom &dock = ob::requireRoom(world, "dock");
    const office_world::OFab &fab = world.fab();
    const ob::Cells cells(world);

    Px bg(world.W() * kTileSize, kBackgroundH);
    // The order of the layers matters, since later ones paint over earlier ones: markings and rugs
    // need the floor beneath them, windows cut into finished walls, and shadows fall on top of the
    // rest.
    ob::floors(bg, world, cells);
    ob::street(bg);
    ob::firstDepartment(bg, ob::pixels(dept));
    ob::stations(bg, fab);
    ob::flowLines(bg, fab);
    ob::loadingEdge(bg, fab.x1);
    ob::carPark(bg, ob::pixels(garage));
    ob::dockMarks(bg, dock);
    ob::rugs(bg, world);
    ob::walls(bg, world, cells);
    ob::windows(bg, world);
    ob::doors(bg, world);
    ob::wallDecor(bg, world);
    ob::wallShadows(bg, world, cells);
    ob::objectShadows(bg, world);
    return bg;
}

OSkyline bakeSkyline(const office_world::OWorld &world)
{
    const int width = world.W() * kTileSize;
    // Both pictures have the same size, so one pixel index serves both in the loop at the end.
    OSkyline sky{width, Px(width, kSkylineH), Px(width, kSkylineH)};
    const std::uint32_t lit = pxColor(office_art_style::kBakeSkylineLitKhaki);
    // A fixed seed gives the same skyline for the same width. The order of the r() calls is part
    // of the result: one more or one fewer changes everything drawn after it.
    ARng r = arng(7);
    for (int x = 0; x < width;) {
        // With r() from 0 up to but not including 1, widths run from 14 to 39 and heights from 10
        // to 39.
        const int bw = pxFloor(r() * 26) + 14;
        const int bh = pxFloor(r() * 30) + 10;
        const QString &colour = office_art_style::kSkylineBuildings[std::size_t(pxFloor(r() * 4))];
        sky.strip.rect(x, kSkylineH - bh, bw, bh, colour);
        for (int y = kSkylineH - bh + 3; y < 46; y += 4) {
            for (int u = x + 2; u < x + bw - 2; u += 4) {
                // One draw for each window position, lit or not.
                if (r() < 0.55)
                    sky.strip.rect(u, y, 2, 2, lit);
            }
        }
        // Leaves a gap of one pixel between buildings.
        x += bw + 1;
    }
    for (std::size_t n = 0; n < sky.strip.pixels.size(); ++n) {
        const std::uint32_t word = sky.strip.pixels[n];
        // Fully transparent pixels, such as the sky between buildings, get no haze.
        if ((word >> 24) == 0)
            continue;
        // Keeps a quarter of the channel and adds a fixed lift, which pulls the colour towards a
        // pale blue. Red 0 becomes about 112 and red 255 about 176; even the largest lift, 150,
        // stays below 255.
        const auto channel = [&](int shift, double lift) {
            return std::uint32_t(pxClamp(((word >> shift) & 0xFF) * 0.25 + lift)) << shift;
        };
        // Puts the word back together with full alpha, whatever alpha the source pixel had.
        sky.hazed.pixels[n] =
            0xFF000000u | channel(16, 112.5) | channel(8, 127.5) | channel(0, 150);
    }
    return sky;
}

} // namespace office_art
