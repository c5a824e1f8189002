// The office bake: floor tiles and their cache, the background's layers on small made-up worlds,
// the skyline and its haze, the atlas packer, the byte form, what the bake leaves out, and the
// demo bake against its reference pictures in tests/fixtures/kits/office_art (word for word,
// also on two threads at once). BRISEL_UPDATE_GOLDEN=1 writes the references anew;
// BRISEL_BAKE_PICTURES=<folder> leaves enlarged views of the demo bake there to look at.
#include "test_support.h"

#include "kits/tv_office_world/model/office_art/bake.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QTest>

#include <future>

using namespace office_art;
using office_world::OWorld;

namespace {

// Reads and parses the demo layout anew on each call, so a test may alter its copy. A missing file
// or anything but a JSON object ends the whole run through qFatal(): QVERIFY cannot be used in a
// function that returns a value.
kjson::Object demoLayout()
{
    QFile file(kSampleDataDir() + QStringLiteral("/office/layout.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the demo layout is missing");
    const std::optional<kjson::Value> value = kjson::parse(file.readAll());
    if (!value || !value->is_object())
        qFatal("the demo layout is no map");
    return value->get_object();
}

// Holds the references for reading as well as for writing in update mode.
QString goldenDir()
{
    return kSourceDir() + QStringLiteral("/tests/fixtures/kits/office_art");
}

// Any value other than the exact text 1, an unset variable included, means comparing.
bool updating()
{
    return qEnvironmentVariable("BRISEL_UPDATE_GOLDEN") == QLatin1String("1");
}

// Expected colours are written as text, rgba() forms included, and pass through pxColor(), so they
// compare directly with the words of a Px.
std::uint32_t colourOf(const char *text)
{
    return pxColor(QString::fromLatin1(text));
}

/// A made-up world of `width` cells: every cell of kind 0 without room or floor, the three
/// rooms the bake needs far down in the bottom-right corner, a factory without stations.
struct TestWorld {
    OWorld world;
    // One entry per cell in each of the three tables, addressed through world.idx(). They collect
    // the cells until bake() hands them to the world; a change made after that does not reach it.
    std::vector<std::uint8_t> type;
    std::vector<office_world::ORoom *> rooms;
    std::vector<const office_world::OFloor *> floors;

    // The other two tables take their size from type, which works because type is declared before
    // them and so is initialised first.
    explicit TestWorld(int width)
        : type(std::size_t(width) * office_world::kWorldRows, 0), rooms(type.size(), nullptr),
          floors(type.size(), nullptr)
    {
        world.W.set(width);
        // All three rooms share one cell, at column width - 3 of row 70, and that cell's kind
        // stays 0. They exist to be found by key, away from the pixels the tests look at.
        for (const char *key : {"dept:1", "garage", "dock"})
            addRoom(QString::fromLatin1(key), width - 3, 70, 1, 1);
    }

    // Registers the room but marks no cells; set() does that. The key table stores the room's
    // address and tests hold the returned reference while adding more rooms, so world.rooms must
    // be a container that does not move its elements when it grows.
    office_world::ORoom &addRoom(const QString &key, int x, int y, int w, int h)
    {
        office_world::ORoom &room = world.rooms.emplace_back();
        room.key = key;
        room.x = x;
        room.y = y;
        room.w = w;
        room.h = h;
        world.roomByKey.insert(key, &room);
        return room;
    }

    // Without a room argument the cell's room is cleared. A floor record set earlier for the cell
    // stays.
    void set(int x, int y, int kind, office_world::ORoom *room = nullptr)
    {
        type[std::size_t(world.idx(x, y))] = std::uint8_t(kind);
        rooms[std::size_t(world.idx(x, y))] = room;
    }

    // Makes the cell a floor and gives it a record, which a plain set() does not. The cell keeps a
    // pointer into world.floors, so the records must stay where they are as more are added.
    void floor(int x, int y, const QString &kind)
    {
        set(x, y, office_world::kTileFloor);
        floors[std::size_t(world.idx(x, y))] =
            &world.floors.emplace_back(office_world::OFloor{kind, QString()});
    }

    /// Sets the layers; call once, after the cells.
    Px bake(office_world::OFab fab = {})
    {
        world.type.set(type);
        world.room.set(rooms);
        world.fkind.set(floors);
        world.fab.set(std::move(fab));
        return bakeBackground(world);
    }
};

/// The rows of an atlas rectangle in the byte form, one after the other.
QByteArray rectBytes(const OBaked &baked, const OAtlasRect &r)
{
    QByteArray out;
    for (int row = 0; row < r.h; ++row) {
        // The atlas stores whole rows of atlasWidth pixels at 4 bytes each, so each row of the
        // rectangle is cut out separately. With a width of 2048, row 1 of a rectangle at (101, 0)
        // starts at byte (2048 + 101) * 4 = 8596.
        out += baked.atlasBytes.mid((qsizetype(r.y + row) * baked.atlasWidth + r.x) * 4,
                                    qsizetype(r.w) * 4);
    }
    return out;
}

int keysWithPrefix(const OBaked &baked, const QString &prefix)
{
    int count = 0;
    for (auto it = baked.rects.cbegin(); it != baked.rects.cend(); ++it)
        count += it.key().startsWith(prefix) ? 1 : 0;
    return count;
}

/// The byte form as a picture without any conversion: a PNG keeps these bytes exactly.
QImage bytesImage(const QByteArray &bytes, int width, int height)
{
    // The bytes are premultiplied but declared as straight RGBA on purpose: with the premultiplied
    // format, saving would divide the colours by alpha and rounding would lose values. The copy()
    // is needed because the QImage otherwise only borrows the caller's buffer.
    return QImage(reinterpret_cast<const uchar *>(bytes.constData()), width, height, width * 4,
                  QImage::Format_RGBA8888)
        .copy();
}

// The way back from bytesImage(). A loaded PNG may come in another pixel format, so it is
// converted to the same straight RGBA before its rows are appended without any line padding.
QByteArray imageBytes(const QImage &image)
{
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    QByteArray bytes;
    for (int y = 0; y < rgba.height(); ++y)
        bytes.append(reinterpret_cast<const char *>(rgba.constScanLine(y)), rgba.width() * 4);
    return bytes;
}

/// The picture the office view would show, enlarged, over a checker that makes transparency
/// visible.
void writeView(const QString &path, const QByteArray &bytes, int width, int height, QRect crop,
               int scale)
{
    // Here the bytes get their true, premultiplied format, unlike in bytesImage(), because the
    // painter has to blend them correctly over the checker.
    const QImage image(reinterpret_cast<const uchar *>(bytes.constData()), width, height, width * 4,
                       QImage::Format_RGBA8888_Premultiplied);
    QImage view(crop.size() * scale, QImage::Format_ARGB32);
    QPainter p(&view);
    for (int y = 0; y < view.height(); y += 16) {
        // The sum of both coordinates alternates the squares: (16, 0) gives 1 and the bright
        // colour, (16, 16) gives 2 and the dark one.
        for (int x = 0; x < view.width(); x += 16)
            p.fillRect(x, y, 16, 16, ((x + y) / 16) % 2 ? QColor(200, 0, 200) : QColor(90, 0, 90));
    }
    p.drawImage(QRect(QPoint(0, 0), view.size()), image, crop);
    p.end();
    view.save(path, "PNG");
}

} // namespace

// The first tests check pieces on their own or on a TestWorld, where single pixels can be worked
// out by hand; the later ones bake the demo layout. A cell is 16 pixels wide and high, so cell (x,
// y) starts at pixel (16 * x, 16 * y), and most expected positions below are written that way.
// Every test builds its own world.
class TstOfficeBake : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void floorTilesComeFromTheCache()
    {
        OFloorCache cache;
        const std::optional<QString> colour = QStringLiteral("#aa8866");
        const Px &first = cache.floorPx(QStringLiteral("wood"), 3, colour);
        // Comparing addresses shows that the tile was reused and not just drawn alike. Patterns
        // repeat every 8: 11 and -5 both fall on 3. A plain C++ remainder would not do for the
        // latter, since -5 % 8 is -5.
        QCOMPARE(&cache.floorPx(QStringLiteral("wood"), 11, colour), &first);
        QCOMPARE(&cache.floorPx(QStringLiteral("wood"), -5, colour), &first);
        QVERIFY(&cache.floorPx(QStringLiteral("wood"), 4, colour) != &first);
        QVERIFY(&cache.floorPx(QStringLiteral("wood"), 3, std::nullopt) != &first);
        // Five calls so far, three tiles: pattern 3 with the colour, pattern 4 with it, and
        // pattern 3 without one. No colour is a key of its own.
        QCOMPARE(cache.size(), std::size_t(3));
        // A tile is the same in another bake (another cache) and drawn anew.
        OFloorCache other;
        QCOMPARE(other.floorPx(QStringLiteral("wood"), 3, colour), first);
        QCOMPARE(floorTile(QStringLiteral("wood"), 3, colour), first);
        for (const char *kind : {"wood", "carpet", "tile", "tech", "concrete", "epoxy", "marble",
                                 "deck", "pavement", "asphalt", "grass", "lava"}) {
            for (int pattern = 0; pattern < 8; ++pattern) {
                const Px tile = floorTile(QString::fromLatin1(kind), pattern, std::nullopt);
                QCOMPARE(tile.w, 16);
                QCOMPARE(tile.h, 16);
                // Every tile is fully opaque, the unknown kind "lava" included.
                for (const std::uint32_t word : tile.pixels)
                    QVERIFY2(word >> 24 == 255, kind);
            }
        }
    }

    void floorTilesFollowTheirPattern()
    {
        // Wood: in a board's top line only the joint differs from its neighbours.
        for (const auto &[pattern, joints] :
             {std::pair{0, std::array{7, 15, 7, 15}}, std::pair{1, std::array{15, 7, 15, 7}}}) {
            // Boards are 4 lines high, so board i has its top line at 4 * i. Its joint sits at
            // column 7 or 15, alternating from board to board, and the next pattern swaps the two.
            const Px wood = floorTile(QStringLiteral("wood"), pattern, std::nullopt);
            for (int i = 0; i < 4; ++i) {
                QList<int> odd;
                for (int x = 0; x < 16; ++x) {
                    // Column 3 serves as the plain colour and is itself compared with column 4. If
                    // column 3 were the odd one, nearly the whole line would be listed, so that
                    // case fails too.
                    if (wood.at(x, 4 * i) != wood.at(x == 3 ? 4 : 3, 4 * i))
                        odd.append(x);
                }
                QCOMPARE(odd, QList<int>{joints[std::size_t(i)]});
            }
        }
        // Tech: vents on patterns 0, 3, 6, rivets on the others.
        for (int pattern = 0; pattern < 8; ++pattern) {
            const Px tech = floorTile(QStringLiteral("tech"), pattern, std::nullopt);
            // Each detail is found by comparing a pixel with a nearby one, without fixing its
            // colour. Both are checked on every pattern, so a tile showing both or neither fails.
            const bool vents = tech.at(5, 5) != tech.at(5, 4);
            const bool rivets = tech.at(2, 2) != tech.at(4, 2);
            QCOMPARE(vents, pattern % 3 == 0);
            QCOMPARE(rivets, pattern % 3 != 0);
        }
        // Concrete: the joint when pattern AND 3 is 0, the specks when pattern mod 5 is 0.
        const QString base = QStringLiteral("#b7b4ae");
        // The four patterns cover each combination: 0 meets both conditions; 4 only the first, as
        // 4 mod 5 is 4; 5 only the second, as 5 AND 3 is 1; 1 meets neither.
        for (const auto &[pattern, joint, specks] :
             {std::tuple{0, true, true}, std::tuple{4, true, false}, std::tuple{5, false, true},
              std::tuple{1, false, false}}) {
            const Px concrete = floorTile(QStringLiteral("concrete"), pattern, std::nullopt);
            QCOMPARE(concrete.at(9, 15) == pxColor(shade(base, -0.1)), joint);
            QCOMPARE(concrete.at(6, 4) == pxColor(shade(base, 0.25)) &&
                         concrete.at(7, 4) == pxColor(shade(base, 0.25)),
                     specks);
        }
        // An unknown kind is plain grey, whatever the colour.
        for (const std::optional<QString> &colour :
             {std::optional<QString>(), std::optional<QString>(QStringLiteral("#ff0000"))}) {
            const Px plain = floorTile(QStringLiteral("lava"), 2, colour);
            for (const std::uint32_t word : plain.pixels)
                QCOMPARE(word, 0xFF999999u);
        }
    }

    void backgroundLeavesUnpaintedCellsOpen()
    {
        // 150 cells give the width of 2400 pixels checked below, and 72 rows the height of 1152.
        TestWorld t(150);
        for (int x = 20; x < 30; ++x) {
            for (int y = 10; y < 14; ++y)
                t.floor(x, y, QStringLiteral("carpet"));
        }
        t.set(31, 10, office_world::kTileFloor); // a floor without a record
        t.set(32, 10, office_world::kTileGap);
        // Both windows lie over the carpet laid above. An empty pixel in the glass therefore means
        // that the floor was cleared again, not that nothing was ever painted there.
        t.world.windows.push_back({.x = 16 * 21, .y = 16 * 11, .w = 32, .h = 14, .south = false});
        t.world.windows.push_back({.x = 16 * 25, .y = 16 * 11, .w = 32, .h = 14, .south = true});
        const Px bg = t.bake();
        QCOMPARE(bg.w, 2400);
        QCOMPARE(bg.h, 1152);
        QCOMPARE(bg.at(16 * 20 + 5, 16 * 10 + 8) >> 24, 255u);
        // Three kinds of cell stay empty: the floor without a record, the gap, and an untouched
        // cell of kind 0.
        for (const int x : {31, 32, 40})
            QCOMPARE(bg.at(16 * x + 8, 16 * 10 + 8), 0u);
        // The ordinary window's glass is open again (its mullion is not), the south one's blue.
        QCOMPARE(bg.at(16 * 21 + 3, 16 * 11 + 3), 0u);
        // In a window 32 wide, offset 15 is in the middle, where the mullion stands. Offset -1
        // lies just outside the rectangle, so the frame is painted around the glass and not on it.
        QCOMPARE(bg.at(16 * 21 + 15, 16 * 11 + 3), colourOf("#f2efe8"));
        QCOMPARE(bg.at(16 * 21 - 1, 16 * 11 + 3), colourOf("#f2efe8"));
        QCOMPARE(bg.at(16 * 25 + 3, 16 * 11 + 3), colourOf("#27324a"));
        QCOMPARE(bg.at(16 * 25 - 1, 16 * 11 + 3), colourOf("#4a505c"));
    }

    void backgroundWallsTakeTheirRoomsColour()
    {
        TestWorld t(150);
        office_world::ORoom &room = t.addRoom(QStringLiteral("office"), 40, 21, 4, 4);
        room.wall = QStringLiteral("#a0b0c0");
        office_world::ORoom &dark = t.addRoom(QStringLiteral("servers"), 60, 21, 4, 4);
        dark.dark = true;
        // Columns 40 and 60: a wall top at row 18 and faces at 19 and 20 above the rooms; column
        // 80: the street front (its faces end at row 50), with a room below that it ignores.
        for (const int x : {40, 60}) {
            // A face takes its colour from the room below its column, so the floor cell in row 21
            // has to carry the room. The wall and face cells carry none.
            t.set(x, 18, office_world::kTileWall);
            t.set(x, 19, office_world::kTileFace);
            t.set(x, 20, office_world::kTileFace);
            t.set(x, 21, office_world::kTileFloor, x == 40 ? &room : &dark);
        }
        t.set(80, 48, office_world::kTileWall);
        t.set(80, 49, office_world::kTileFace);
        t.set(80, 50, office_world::kTileFace);
        t.set(80, 51, office_world::kTileFloor, &room);
        t.set(90, 60, office_world::kTileWall);
        const Px bg = t.bake();
        const auto gradient = [](const QString &wall, int d, int rows) {
            return pxColor(mix(shade(wall, 0.07), shade(wall, -0.14), d / (16.0 * rows + 12)));
        };
        // The room's wall: gradient, wainscot with its uprights, skirting.
        const QString wall = room.wall;
        QCOMPARE(bg.at(16 * 40 + 8, 16 * 19 + 2), gradient(wall, 16 + 2 - 4, 2));
        QCOMPARE(bg.at(16 * 40 + 8, 16 * 20 + 8), pxColor(shade(wall, -0.08)));
        QCOMPARE(bg.at(16 * 40 + 3, 16 * 20 + 8), pxColor(shade(wall, -0.16)));
        QCOMPARE(bg.at(16 * 40 + 8, 16 * 20 + 12), pxColor(shade(wall, -0.15)));
        QCOMPARE(bg.at(16 * 40 + 8, 16 * 20 + 14), pxColor(shade(wall, -0.45)));
        QCOMPARE(bg.at(16 * 40 + 8, 16 * 18 + 1), colourOf("#2f2a3a"));
        QCOMPARE(bg.at(16 * 40 + 8, 16 * 18), colourOf("#4a4358"));
        // The dark room: the cyan line over a darker foot, no wainscot.
        const QString plain = QStringLiteral("#d9d2c3");
        QCOMPARE(bg.at(16 * 60 + 8, 16 * 20 + 12), colourOf("#5af2d6"));
        QCOMPARE(bg.at(16 * 60 + 8, 16 * 20 + 14), pxColor(shade(plain, -0.5)));
        // The same spot shows an upright in the other room; here the gradient carries on. The dark
        // room sets no wall colour, so the default in plain applies.
        QCOMPARE(bg.at(16 * 60 + 3, 16 * 20 + 8), gradient(plain, 16 * 2 + 8 - 4, 2));
        // The street front: grey, its own foot and line, neither skirting nor wainscot.
        const QString front = QStringLiteral("#8d93a0");
        QCOMPARE(bg.at(16 * 80 + 8, 16 * 50 + 12), gradient(front, 16 * 2 + 12 - 4, 2));
        QCOMPARE(bg.at(16 * 80 + 3, 16 * 50 + 8), gradient(front, 16 * 2 + 8 - 4, 2));
        QCOMPARE(bg.at(16 * 80 + 8, 16 * 50 + 6), colourOf("#7a808c"));
        QCOMPARE(bg.at(16 * 80 + 8, 16 * 50 + 14), colourOf("#5d636e"));
        // Wall tops up to row 48 take the building's palette, lower ones the yard's.
        QCOMPARE(bg.at(16 * 80 + 8, 16 * 48 + 2), colourOf("#2f2a3a"));
        QCOMPARE(bg.at(16 * 90 + 8, 16 * 60 + 8), colourOf("#3b3f4a"));
        QCOMPARE(bg.at(16 * 90 + 8, 16 * 60), colourOf("#5a5f6c"));
        QCOMPARE(bg.at(16 * 90 + 8, 16 * 60 + 15), colourOf("#221e2b"));
    }

    void backgroundFlowLinesTurnBesideTheFirstStation()
    {
        // The first station's column decides the side: in column 0 the line turns left of the
        // centre, in column 1 right of it. Running both catches a side that is fixed or mirrored.
        for (const int slot : {0, 1}) {
            TestWorld t(150);
            office_world::OFab fab;
            fab.x1 = 140;
            fab.stations.push_back({.x = 60, .y = 4, .index = 0, .row = 0, .col = slot});
            fab.stations.push_back({.x = 60, .y = 19, .index = 1, .row = 1, .col = slot});
            const Px bg = t.bake(fab);
            // The centre is 960 + 88 = 1048, so the line comes down at 952 for column 0 and at
            // 1144 for column 1. Height 400 lies between the two rows, where only this downward
            // stretch may show.
            const int centre = (60 * 16) + 88;
            const int turn = slot != 0 ? centre + 96 : centre - 96;
            const int away = slot != 0 ? centre - 96 : centre + 96;
            QVERIFY(bg.at(turn, 400) >> 24 != 0);
            QCOMPARE(bg.at(away, 400), 0u);
            // The first segment runs at the first row's line, the last at the second's.
            QVERIFY(bg.at((centre + turn) / 2, 264) >> 24 != 0);
            QVERIFY(bg.at((centre + turn) / 2, 504) >> 24 != 0);
            QCOMPARE(bg.at(centre, 400), 0u);
        }
    }

    void backgroundMarksBaysAndShadows()
    {
        TestWorld t(150);
        office_world::OObj &chair = t.world.objs.emplace_back();
        // Chair and sofa are set up alike apart from their kind and place, so the missing shadow
        // comes from the kind alone.
        chair.kind = QStringLiteral("chair");
        chair.x = 300;
        chair.y = 100;
        chair.base = 120;
        office_world::OObj &sofaObj = t.world.objs.emplace_back();
        sofaObj.kind = QStringLiteral("sofa");
        sofaObj.x = 600;
        sofaObj.y = 180;
        sofaObj.base = 200;
        const Px bg = t.bake();
        // Bay 1 (column 1): "1" starts 1 px left of the bay centre 32; bay 10 (column 1 of the
        // second row) 3 px left: the glyph's middle column is lit in its top row.
        QVERIFY(bg.at(32, 967) >> 24 != 0);
        QCOMPARE(bg.at(30, 967), 0u);
        QVERIFY(bg.at(30, 1086) >> 24 != 0);
        QCOMPARE(bg.at(32, 1086), 0u);
        // No shadow under the chair; the sofa's is 17 px in radius around x = 616.
        QCOMPARE(bg.at(316, 119), 0u);
        QCOMPARE(bg.at(616, 199), colourOf("rgba(20,16,30,.18)"));
        // The shadow has to reach 599 and 632 and be gone at 597 and 634. The pixels at 598 and
        // 633 are left open, as the edge may fall either way.
        QVERIFY(bg.at(599, 199) != 0u);
        QVERIFY(bg.at(632, 199) != 0u);
        QCOMPARE(bg.at(597, 199), 0u);
        QCOMPARE(bg.at(634, 199), 0u);
    }

    void backgroundNeedsTheFixedRooms()
    {
        for (const char *missing : {"dept:1", "garage", "dock"}) {
            TestWorld t(150);
            // The room stays in world.rooms and only its key goes, so the bake must look rooms up
            // by key. The error has to name the missing key, which also shows that the other two
            // were found.
            t.world.roomByKey.remove(QString::fromLatin1(missing));
            try {
                (void)t.bake();
                QFAIL("a world without a fixed room was baked");
            } catch (const OBakeError &error) {
                QVERIFY(QString::fromUtf8(error.what()).contains(QString::fromLatin1(missing)));
            }
        }
    }

    void skylineIsTheSameEveryBake()
    {
        TestWorld small(10);
        // Called for its effect on the world: it sets the layers, and the picture itself is not
        // needed.
        small.bake();
        const OSkyline first = bakeSkyline(small.world);
        QCOMPARE(first.width, 160);
        QCOMPARE(first.strip.w, 160);
        QCOMPARE(first.strip.h, 48);
        QCOMPARE(first.hazed.w, 160);
        QCOMPARE(bakeSkyline(small.world).strip, first.strip);
        // The haze maps each painted pixel, and only those.
        const std::shared_ptr<OWorld> demo = office_world::buildWorld(demoLayout());
        const OSkyline sky = bakeSkyline(*demo);
        QCOMPARE(sky.width, demo->W() * 16);
        // The wider strip starts with the same buildings.
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 160; ++x)
                QCOMPARE(sky.strip.at(x, y), first.strip.at(x, y));
        }
        // The counters make sure that both exact colours really occur in the strip; otherwise
        // their checks below could pass without ever having run.
        int lit = 0;
        int slate = 0;
        for (std::size_t n = 0; n < sky.strip.pixels.size(); ++n) {
            const std::uint32_t word = sky.strip.pixels[n];
            const std::uint32_t hazed = sky.hazed.pixels[n];
            if (word >> 24 == 0) {
                QCOMPARE(hazed, 0u);
            } else if (word == 0xFFFFE696u) {
                QCOMPARE(hazed, 0xFFB0B9BCu);
                ++lit;
            } else if (word == colourOf("#4a5878")) {
                QCOMPARE(hazed, 0xFF8396B4u);
                ++slate;
            } else {
                // For other colours only the opacity is checked: haze must not make a painted
                // pixel translucent.
                QCOMPARE(hazed >> 24, 255u);
            }
        }
        QVERIFY(lit > 0);
        QVERIFY(slate > 0);
    }

    void atlasPacksShelfByShelf()
    {
        OAtlas atlas;
        QCOMPARE(atlas.add(QStringLiteral("a"), Px(100, 10)), OAtlas::Added::Placed);
        Px other(50, 50);
        other.rect(0, 0, 50, 50, 0xFFFF0000u);
        QCOMPARE(atlas.add(QStringLiteral("a"), other), OAtlas::Added::Duplicate);
        // Each sprite takes its width plus one column, so the cursor stands at 101. The duplicate
        // moved nothing and left the first rectangle as it was, although its picture has another
        // size.
        QCOMPARE(atlas.cursorX(), 101);
        QCOMPARE(atlas.rects()[QStringLiteral("a")], (OAtlasRect{0, 0, 100, 10}));
        // 101 + 1946 + 1 = 2048 fits the row; one pixel more starts the next one.
        QCOMPARE(atlas.add(QStringLiteral("b"), Px(1946, 20)), OAtlas::Added::Placed);
        QCOMPARE(atlas.rects()[QStringLiteral("b")], (OAtlasRect{101, 0, 1946, 20}));
        QCOMPARE(atlas.add(QStringLiteral("c"), Px(2047, 5)), OAtlas::Added::Placed);
        // A new row starts one line below the tallest sprite of the row before: 20 + 1 = 21. With
        // 2047 + 1 columns "c" fills its row, so "d" opens the next one at 21 + 5 + 1 = 27, and
        // the height is 27 + 1 + 1 = 29.
        QCOMPARE(atlas.rects()[QStringLiteral("c")], (OAtlasRect{0, 21, 2047, 5}));
        QCOMPARE(atlas.add(QStringLiteral("d"), Px(1, 1)), OAtlas::Added::Placed);
        QCOMPARE(atlas.rects()[QStringLiteral("d")], (OAtlasRect{0, 27, 1, 1}));
        QCOMPARE(atlas.height(), 29);
        // Two more of 1000 fit the row of "d", the third opens a row below it.
        QCOMPARE(atlas.heightAfter(3, 1000, 7), qint64(27 + 7 + 1 + 7 + 1));
        // Out of size: nothing placed, the key stays missing.
        for (const auto &[w, h] :
             {std::pair{0, 5}, std::pair{2048, 5}, std::pair{5, 1153}, std::pair{-3, 4}}) {
            QCOMPARE(atlas.add(QStringLiteral("big"), Px(w, h)), OAtlas::Added::OutOfSize);
            QVERIFY(!atlas.contains(QStringLiteral("big")));
        }
        QCOMPARE(atlas.add(QStringLiteral("tall"), Px(3, 1152)), OAtlas::Added::Placed);
        const Px built = atlas.build();
        QCOMPARE(built.w, 2048);
        QCOMPARE(built.h, atlas.height());
        // The picture and the byte form must describe the same atlas. The bytes are taken from a
        // copy, so the atlas under test is left alone.
        QCOMPARE(pxRgba(built), OAtlas(atlas).takeBytes());
    }

    void bytesArePremultiplied()
    {
        Px px(3, 1);
        // Input words are ARGB, output bytes are RGBA. At alpha 0x80 the red 0xFF becomes 0x80 and
        // the green 0x80 becomes 0x40. At alpha 0 the colour is dropped altogether, and at 0xFF it
        // stays as it is.
        px.pixels = {0x80FF8000u, 0x00123456u, 0xFF102030u};
        const QByteArray bytes = pxRgba(px);
        QCOMPARE(bytes, QByteArray::fromHex("80400080"
                                            "00000000"
                                            "102030ff"));
    }

    void bakeHoldsEveryFixedSprite()
    {
        const std::shared_ptr<OWorld> world = office_world::buildWorld(demoLayout());
        const OBaked baked = bakeWorld(*world, {});
        QCOMPARE(baked.atlasWidth, 2048);
        QCOMPARE(baked.backgroundWidth, world->W() * 16);
        QCOMPARE(baked.backgroundHeight, 1152);
        QCOMPARE(baked.backgroundBytes.size(), qsizetype(world->W()) * 16 * 1152 * 4);
        QCOMPARE(baked.atlasBytes.size(), qsizetype(2048) * baked.atlasHeight * 4);
        QCOMPARE(baked.skylineBytes.size(), qsizetype(baked.skylineWidth) * 48 * 4);
        for (const char *key : {"white",        "glow",       "shadow",          "desk",
                                "deskDark",     "monitor",    "chair:#3b4a6b:0", "chair:#d64545:7",
                                "plant:bush:3", "bookshelf",  "workbench",       "machine",
                                "machineF",     "wallclock",  "robot:1",         "lamp",
                                "ashtray",      "tree:3",     "elevator",        "car:6:-1",
                                "flag:3",       "booth",      "dockDoor:4",      "locker",
                                "forklift:-1",  "planter",    "fab:generic",     "fab:ship",
                                "wip:#9aa3b0",  "wip:#e07a5f"}) {
            QVERIFY2(baked.rects.contains(QString::fromLatin1(key)), key);
        }
        // No characters were requested, so not a single character frame may appear.
        QCOMPARE(keysWithPrefix(baked, QStringLiteral("ch:")), 0);
        const OAtlasRect white = baked.rects[QStringLiteral("white")];
        // "white" must be the first sprite placed, as only that one lands at (0, 0). All its bytes
        // are 0xFF, colour and alpha alike.
        QCOMPARE(white, (OAtlasRect{0, 0, 64, 64}));
        QCOMPARE(rectBytes(baked, white), QByteArray(64 * 64 * 4, char(0xFF)));
        // Every sprite has a transparent column on its right and a transparent row below it,
        // and the atlas ends one row below its lowest sprite.
        int lowest = 0;
        for (auto it = baked.rects.cbegin(); it != baked.rects.cend(); ++it) {
            const OAtlasRect &r = *it;
            lowest = std::max(lowest, r.y + r.h);
            QVERIFY(r.x + r.w < 2048);
            // The offset + 3 picks the alpha byte. The column is checked down to and including
            // line r.y + r.h, which covers the corner that the row check below leaves out.
            for (int y = r.y; y <= r.y + r.h; ++y)
                QCOMPARE(baked.atlasBytes[(qsizetype(y) * 2048 + r.x + r.w) * 4 + 3], '\0');
            for (int x = r.x; x < r.x + r.w; ++x)
                QCOMPARE(baked.atlasBytes[(qsizetype(r.y + r.h) * 2048 + x) * 4 + 3], '\0');
        }
        QCOMPARE(baked.atlasHeight, lowest + 1);
    }

    void bakeKeysObjectsAsTheWorldHoldsThem()
    {
        const std::shared_ptr<OWorld> world = office_world::buildWorld(demoLayout());
        // The number of chair frames before any change. The checks below compare with it, so they
        // do not depend on how many colours the fixed set has.
        const int chairKeys = keysWithPrefix(bakeWorld(*world, {}), QStringLiteral("chair:"));
        office_world::OObj *sofaObj = nullptr;
        office_world::OObj *counterObj = nullptr;
        int chairs = 0;
        for (office_world::OObj &o : world->objs) {
            // Only the first sofa and the first counter are kept for changing. Every chair is
            // recoloured, alternating between two colours.
            if (o.kind == u"sofa" && !sofaObj)
                sofaObj = &o;
            if (o.kind == u"counter" && !counterObj)
                counterObj = &o;
            if (o.kind == u"chair")
                o.color = chairs++ % 2 ? QStringLiteral("#d64545") : QStringLiteral("#3a7bd5");
        }
        QVERIFY(sofaObj && counterObj && chairs > 0);
        // Without colour and width the key spells both as null, while the sprite is still drawn,
        // at the default width of 32.
        sofaObj->color.reset();
        sofaObj->w.reset();
        counterObj->w = 5000;
        const OBaked baked = bakeWorld(*world, {});
        // Chairs in colours of the set add no frames.
        QCOMPARE(keysWithPrefix(baked, QStringLiteral("chair:")), chairKeys);
        const OAtlasRect sofaRect = baked.rects.value(QStringLiteral("sofa:null:null"));
        QCOMPARE(sofaRect.w, 32);
        QCOMPARE(rectBytes(baked, sofaRect), pxRgba(sofa(std::nullopt, 32)));
        // A sprite wider than the atlas is left out, the rest is baked.
        QVERIFY(!baked.rects.contains(QStringLiteral("counter:5000")));
        QVERIFY(baked.rects.contains(QStringLiteral("counter:48")));
        // A chair of a new colour adds its eight frames.
        world->objs.front().kind = QStringLiteral("chair");
        world->objs.front().color = QStringLiteral("#123456");
        const OBaked more = bakeWorld(*world, {});
        QCOMPARE(keysWithPrefix(more, QStringLiteral("chair:")), chairKeys + 8);
        QVERIFY(more.rects.contains(QStringLiteral("chair:#123456:7")));
    }

    void bakeAddsEachCharacterOnce()
    {
        const std::shared_ptr<OWorld> world = office_world::buildWorld(demoLayout());
        const OBaked none = bakeWorld(*world, {});
        OCharReq ana{.key = QStringLiteral("p:ana"),
                     .kind = QStringLiteral("person"),
                     .name = QStringLiteral("Ana Lima")};
        OCharReq again = ana;
        // Same key, other name: the first request wins and the second leaves no trace, neither in
        // the rectangles nor in the bytes.
        again.name = QStringLiteral("Maria Santos");
        const OBaked once = bakeWorld(*world, {ana});
        const OBaked twice = bakeWorld(*world, {ana, again});
        // One character adds 108 frames, numbered 0 to 107.
        QCOMPARE(once.rects.size(), none.rects.size() + 108);
        QCOMPARE(twice.rects, once.rects);
        QCOMPARE(twice.atlasBytes, once.atlasBytes);
        QVERIFY(once.rects.contains(QStringLiteral("ch:p:ana:0")));
        QVERIFY(once.rects.contains(QStringLiteral("ch:p:ana:107")));
        QVERIFY(!once.rects.contains(QStringLiteral("ch:p:ana:108")));
        const CharSpec appearance = charSpec(ana);
        // Samples from the start, the middle and the end must equal a frame drawn on its own, so
        // packing neither shifts nor alters them.
        for (const int frame : {0, 40, 107}) {
            const OAtlasRect r = once.rects[QStringLiteral("ch:p:ana:%1").arg(frame)];
            QCOMPARE(rectBytes(once, r), pxRgba(drawCharFrame(appearance, frame)));
        }
        // A skin that is no colour draws grey skin; the bake goes on.
        OCharReq odd = ana;
        odd.key = QStringLiteral("p:odd");
        odd.look = kjson::Object{{"skin", "#zz"}};
        // Both requests share kind and name and differ only in key and skin, so equal frames mean
        // that the unreadable colour was drawn as #999999.
        OCharReq grey = odd;
        grey.key = QStringLiteral("p:grey");
        grey.look = kjson::Object{{"skin", "#999999"}};
        const OBaked looks = bakeWorld(*world, {odd, grey});
        for (const int frame : {0, 60}) {
            QCOMPARE(rectBytes(looks, looks.rects[QStringLiteral("ch:p:odd:%1").arg(frame)]),
                     rectBytes(looks, looks.rects[QStringLiteral("ch:p:grey:%1").arg(frame)]));
        }
    }

    void bakeStopsTakingCharactersWhenTheAtlasIsFull()
    {
        const std::shared_ptr<OWorld> world = office_world::buildWorld(demoLayout());
        std::vector<OCharReq> crowd;
        for (int n = 0; n < 100; ++n) {
            // Each request has its own key, as repeated keys would be dropped as duplicates and
            // the atlas would not fill.
            crowd.push_back({.key = QStringLiteral("p:%1").arg(n),
                             .kind = QStringLiteral("person"),
                             .name = QStringLiteral("Person %1").arg(n)});
        }
        // With room for 2,000 rows, the requests that would pass them are left out whole.
        const OBaked baked = bakeWorld(*world, crowd, nullptr, 2000);
        QVERIFY(baked.atlasHeight <= 2000);
        const int frames = keysWithPrefix(baked, QStringLiteral("ch:"));
        // A remainder would mean that some character went in with only part of its frames.
        QCOMPARE(frames % 108, 0);
        const int taken = frames / 108;
        QVERIFY(taken > 50 && taken < 100);
        // Requests are taken in order without picking later ones: the last accepted character is
        // complete and the next one has not even its first frame.
        QVERIFY(baked.rects.contains(QStringLiteral("ch:p:%1:107").arg(taken - 1)));
        QVERIFY(!baked.rects.contains(QStringLiteral("ch:p:%1:0").arg(taken)));
        // One more request would have passed the limit.
        const OBaked fewer = bakeWorld(*world, {crowd.begin(), crowd.begin() + taken});
        QCOMPARE(fewer.atlasHeight, baked.atlasHeight);
        const OBaked more = bakeWorld(*world, {crowd.begin(), crowd.begin() + taken + 1});
        QVERIFY(more.atlasHeight > 2000);
    }

    void bakeDrawsUnreadableProcessColoursGrey()
    {
        kjson::Object layout = demoLayout();
        kjson::Array &processes = layout["factory"].as_object()["processes"].as_array();
        // The layout is changed before the world is built from it, so the bad colour takes the
        // same path as one read from a file.
        processes[1].as_object()["color"] = "#nothex";
        const std::shared_ptr<OWorld> world = office_world::buildWorld(layout);
        const OBaked baked = bakeWorld(*world, {});
        // The key keeps the text as given; only the drawing falls back to grey.
        QVERIFY(baked.rects.contains(QStringLiteral("wip:#nothex")));
        const office_world::ORoom &station = *world->fab().stations[1].room;
        // The dashed outline's first dash, in the byte form.
        const qsizetype at =
            (qsizetype(station.y * 16 + 1) * baked.backgroundWidth + station.x * 16 + 1) * 4;
        QCOMPARE(baked.backgroundBytes.mid(at, 4), QByteArray::fromHex("999999ff"));
    }

    void demoBakeMatchesItsReferences()
    {
        const OBaked baked = bakeOffice(demoLayout(), demoCharRequests());
        // The entries refer to the byte arrays inside baked and copy nothing, so baked has to
        // outlive this list.
        const struct {
            const char *file;
            const QByteArray &bytes;
            int w;
            int h;
        } pictures[] = {
            {"bake_background.png", baked.backgroundBytes, baked.backgroundWidth,
             baked.backgroundHeight},
            {"bake_atlas.png", baked.atlasBytes, baked.atlasWidth, baked.atlasHeight},
            {"bake_skyline.png", baked.skylineBytes, baked.skylineWidth, kSkylineH},
            {"bake_skyline_hazed.png", baked.hazedSkylineBytes, baked.skylineWidth, kSkylineH},
        };
        const QDir golden(goldenDir());
        const QByteArray rects = bakedRectsJson(baked.rects);
        // Writing does not end the test: the comparisons below then read the stored files back,
        // which also shows that the PNG form keeps every byte.
        if (updating()) {
            for (const auto &picture : pictures) {
                QVERIFY(bytesImage(picture.bytes, picture.w, picture.h)
                            .save(golden.filePath(QString::fromLatin1(picture.file)), "PNG"));
            }
            QSaveFile file(golden.filePath(QStringLiteral("bake_rects.json")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(rects) == rects.size());
            QVERIFY(file.commit());
        }
        QCOMPARE(rects, kFixture(QStringLiteral("kits/office_art/bake_rects.json")));
        for (const auto &picture : pictures) {
            const QImage stored(golden.filePath(QString::fromLatin1(picture.file)));
            QVERIFY2(!stored.isNull(), picture.file);
            // Sizes first: with equal width and height both byte arrays have the same length, so
            // the search below is bound to meet a differing byte before the end.
            QCOMPARE(stored.width(), picture.w);
            QCOMPARE(stored.height(), picture.h);
            const QByteArray expected = imageBytes(stored);
            if (expected == picture.bytes)
                continue;
            qsizetype first = 0;
            while (expected[first] == picture.bytes[first])
                ++first;
            // Four bytes make a pixel. In the atlas, 2048 wide, byte 8200 belongs to pixel 2050,
            // which is (2, 1).
            const qsizetype pixel = first / 4;
            QFAIL(qPrintable(QStringLiteral("%1 differs first at pixel (%2, %3)")
                                 .arg(QString::fromLatin1(picture.file))
                                 .arg(pixel % picture.w)
                                 .arg(pixel / picture.w)));
        }
        // Reached only when every picture matched, as QFAIL above leaves the test at the first
        // difference.
        const QString views = qEnvironmentVariable("BRISEL_BAKE_PICTURES");
        if (!views.isEmpty()) {
            QDir(views).mkpath(QStringLiteral("."));
            const QDir out(views);
            // Cuts the background into pieces 1200 wide. The last piece may reach past the right
            // edge, where just the checker shows.
            for (int part = 0; part * 1200 < baked.backgroundWidth; ++part) {
                writeView(out.filePath(QStringLiteral("background_%1.png").arg(part)),
                          baked.backgroundBytes, baked.backgroundWidth, baked.backgroundHeight,
                          QRect(part * 1200, 0, 1200, 1152), 1);
            }
            writeView(out.filePath(QStringLiteral("background_factory.png")), baked.backgroundBytes,
                      baked.backgroundWidth, baked.backgroundHeight, QRect(2050, 40, 800, 760), 2);
            writeView(out.filePath(QStringLiteral("background_garage.png")), baked.backgroundBytes,
                      baked.backgroundWidth, baked.backgroundHeight, QRect(0, 820, 900, 332), 2);
            writeView(out.filePath(QStringLiteral("atlas.png")), baked.atlasBytes, baked.atlasWidth,
                      baked.atlasHeight, QRect(0, 0, 1024, baked.atlasHeight), 2);
            writeView(out.filePath(QStringLiteral("atlas_right.png")), baked.atlasBytes,
                      baked.atlasWidth, baked.atlasHeight, QRect(1024, 0, 1024, baked.atlasHeight),
                      2);
            writeView(out.filePath(QStringLiteral("skyline.png")), baked.skylineBytes,
                      baked.skylineWidth, kSkylineH, QRect(0, 0, 800, 48), 3);
            writeView(out.filePath(QStringLiteral("skyline_hazed.png")), baked.hazedSkylineBytes,
                      baked.skylineWidth, kSkylineH, QRect(0, 0, 800, 48), 3);
        }
    }

    void bakesOnTwoThreadsAreIdentical()
    {
        const kjson::Object layout = demoLayout();
        const std::vector<OCharReq> requests = demoCharRequests();
        // Both runs read the same layout and requests through references, so a bake that changed
        // its input would disturb the other one.
        const auto bake = [&] { return bakeOffice(layout, requests); };
        // The async policy is stated because the default one may put the work off until get() and
        // run it on the calling thread, and then nothing would overlap.
        std::future<OBaked> first = std::async(std::launch::async, bake);
        std::future<OBaked> second = std::async(std::launch::async, bake);
        const OBaked a = first.get();
        const OBaked b = second.get();
        QVERIFY(a == b);
        // A later run on this thread must agree too, so the result depends neither on running side
        // by side nor on what earlier bakes left behind.
        QVERIFY(a == bake());
    }
};

QTEST_MAIN(TstOfficeBake)
#include "tst_office_bake.moc"
