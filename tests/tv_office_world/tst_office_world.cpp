// The AI office's world as the builder lays it out from a layout map: the grid's size, the tile
// layers, the factory's stations, the furnishing, hostile layouts, and the build's determinism
// (the same dump on any thread, and equal to the reviewed dumps of four layouts).
#include "test_support.h"

#include "kits/tv_office_world/model/office_world/office_world.h"

#include <QDir>
#include <QFile>
#include <QFuture>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <set>
#include <tuple>

using namespace office_world;

namespace {

// Turns a literal of a test, or the sample file's text, into the object that buildWorld takes.
// Text that isn't JSON, or whose top level isn't an object, ends the whole run through qFatal: a
// typo in a test must not look like a layout the builder refuses.
kjson::Object parseLayout(const QByteArray &json)
{
    const std::optional<kjson::Value> value = kjson::parse(json);
    if (!value || !value->is_object())
        qFatal("bad test layout: %s", json.constData());
    return value->get_object();
}

// Errors of the builder pass through to the caller; wrongFormsNameTheirKey relies on catching
// OLayoutError from here.
std::shared_ptr<OWorld> build(const QByteArray &json)
{
    return buildWorld(parseLayout(json));
}

// Reads the sample layout afresh on each call, so a test may change or take apart its copy.
// Without the file the run ends, since many expected numbers below come from it.
kjson::Object demoLayout()
{
    QFile file(kSampleDataDir() + QStringLiteral("/office/layout.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the demo layout is missing");
    return parseLayout(file.readAll());
}

// Collects pointers into w.objs in the order the builder placed them; callers take front() or
// compare whole sequences, so that order matters. The pointers are valid only as long as the world
// lives. An empty `room` means no filter. With a filter, objects without a room are left out.
std::vector<const OObj *> objsOf(const OWorld &w, const QString &kind, const QString &room = {})
{
    std::vector<const OObj *> found;
    for (const OObj &o : w.objs) {
        if (o.kind == kind && (room.isEmpty() || (o.room && o.room->key == room)))
            found.push_back(&o);
    }
    return found;
}

// Same filter as objsOf, for spots. It reads s.room without a null check, so with a room given,
// each spot of that kind must belong to a room.
std::vector<const OSpot *> spotsOf(const OWorld &w, const QString &kind, const QString &room = {})
{
    std::vector<const OSpot *> found;
    for (const OSpot &s : w.spots) {
        if (s.kind == kind && (room.isEmpty() || s.room->key == room))
            found.push_back(&s);
    }
    return found;
}

// Tile codes as the tests below use them: 1 is wall, 2 the wall's face, 3 floor, 4 the ground from
// row 51 down, 5 the gap between buildings. The coordinates must lie inside the grid, as idx()
// feeds a plain vector index here.
int typeAt(const OWorld &w, int x, int y)
{
    return w.type()[std::size_t(w.idx(x, y))];
}

// The walk layer already combines furniture and spots: a solid tile is normally 0, yet a tile with
// a spot on it can still be walkable.
bool walkAt(const OWorld &w, int x, int y)
{
    return w.walk()[std::size_t(w.idx(x, y))] != 0;
}

// The argument is pasted in as raw JSON, so a caller can pass several entries joined by commas, or
// values that aren't maps at all.
QByteArray upperLayout(const QByteArray &upperEntry)
{
    return "{\"upper\": [" + upperEntry + "]}";
}

/// An upper floor entry with `count` product rooms.
QByteArray upperEntry(int level, const QByteArray &cols, int count)
{
    // The keys run from saas:u0 to saas:u(count - 1), so a test can tell from a key which entry
    // found no slot. `cols` is raw JSON text, which leaves the number's form to the caller.
    QByteArray rooms;
    for (int i = 0; i < count; ++i)
        rooms += (i ? "," : "") + QByteArray("{\"key\": \"saas:u") + QByteArray::number(i) + "\"}";
    return "{\"level\": " + QByteArray::number(level) + ", \"cols\": " + cols + ", \"rooms\": [" +
           rooms + "]}";
}

// Makes one product per count, with keys p0, p1 and so on. {7, 0} gives p0 seven paying clients
// and p1 an empty client list, which is not the same input as a product without "clients". `extra`
// is pasted behind the array, so it has to start with a comma.
QByteArray productsLayout(const QList<int> &clientCounts, const QByteArray &extra = {})
{
    QByteArray products;
    for (qsizetype i = 0; i < clientCounts.size(); ++i) {
        QByteArray clients;
        for (int k = 0; k < clientCounts[i]; ++k)
            clients += (k ? "," : "") + QByteArray("{\"tier\": \"paid\"}");
        products += (i ? "," : "") + QByteArray("{\"key\": \"p") + QByteArray::number(i) +
                    "\", \"clients\": [" + clients + "]}";
    }
    return "{\"saasProducts\": [" + products + "]" + extra + "}";
}

/// The four reviewed layouts of the committed dumps.
QList<std::pair<QString, kjson::Object>> goldenLayouts()
{
    const kjson::Object demo = demoLayout();
    kjson::Object upper;
    upper["upper"] = demo.at("upper");
    upper["saasProducts"] = demo.at("saasProducts");
    kjson::Object processes;
    processes["factory"] = demo.at("factory");
    kjson::Object v3;
    v3["v3"] = true;
    return {{QStringLiteral("none"), kjson::Object()},
            {QStringLiteral("upper"), upper},
            {QStringLiteral("processes"), processes},
            {QStringLiteral("v3"), v3}};
}

} // namespace

// Qt Test runs the private slots one by one and calls a test once per row of the slot with the
// same name plus _data. Most tests build a world from a small layout and compare exact tiles,
// pixels or counts, so moving anything in the builder shows up here. The two probe tests start a
// separate program instead and need BRISEL_BIN_DIR.
class TestOfficeWorld : public QObject {
    Q_OBJECT

private slots:
    void widthFollowsTheUpperFloor_data();
    void widthFollowsTheUpperFloor();
    void upperRoomsAreBoundByTheSlots_data();
    void upperRoomsAreBoundByTheSlots();
    void everyWorldKeepsTheTileRules_data();
    void everyWorldKeepsTheTileRules();
    void facadesRoadAndFurnitureTiles();
    void stationsWithoutLiveProcesses_data();
    void stationsWithoutLiveProcesses();
    void stationsOfFiveProcesses();
    void hallDecorations();
    void firstDesksAndTheirChairs();
    void clientDesksFollowTheProduct();
    void clientChairColoursByTier();
    void mainLobbyWithAndWithoutReception_data();
    void mainLobbyWithAndWithoutReception();
    void streetLampsAndTrees();
    void productRoomsAndTheirScreens();
    void upperEntriesCannotTakeFixedRooms_data();
    void upperEntriesCannotTakeFixedRooms();
    void wrongFormsNameTheirKey_data();
    void wrongFormsNameTheirKey();
    void numbersAreReadTolerantly_data();
    void numbersAreReadTolerantly();
    void setOnceFieldsRefuseASecondAssignment();
    void sameDumpOnEveryThread();
    void dumpsOfTheReviewedLayouts();
    void probeDrawsTheWorld();
    void probeDrawsRoutesAndFrames();
};

// The main world is 192 columns wide. An upper floor that is used starts at column 194 and adds 11
// columns per room column plus 3: with cols 3 that is 194 + 33 + 3 = 230. `cols` 0 in a row means
// that no upper floor is expected.
void TestOfficeWorld::widthFollowsTheUpperFloor_data()
{
    QTest::addColumn<QByteArray>("layout");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("cols");
    QTest::newRow("no upper") << QByteArray("{}") << 192 << 0;
    QTest::newRow("cols 2") << upperLayout(upperEntry(3, "2", 1)) << 219 << 2;
    QTest::newRow("cols 3") << upperLayout(upperEntry(3, "3", 1)) << 230 << 3;
    QTest::newRow("cols 4, level 4") << upperLayout(upperEntry(4, "4", 1)) << 241 << 4;
    // Without "cols" the floor gets two columns: 194 + 22 + 3 = 219.
    QTest::newRow("cols absent") << upperLayout("{\"level\": 3, \"rooms\": [{\"key\": \"a\"}]}")
                                 << 219 << 2;
    // The first map in the list decides. A level that isn't used is not passed over in favour of a
    // good entry behind it.
    QTest::newRow("level 5 first")
        << upperLayout(upperEntry(5, "3", 1) + "," + upperEntry(3, "3", 1)) << 192 << 0;
    // Values that aren't maps do not count as the first entry, in contrast to the map with level 5
    // above.
    QTest::newRow("non-map entries skipped")
        << upperLayout("1, \"x\", " + upperEntry(3, "3", 1)) << 230 << 3;
    // An entry needs at least one map among its rooms; otherwise the world keeps its plain width.
    QTest::newRow("no room maps") << upperLayout("{\"level\": 3, \"rooms\": [1, \"a\"]}") << 192
                                  << 0;
    QTest::newRow("level 2") << upperLayout(upperEntry(2, "3", 1)) << 192 << 0;
}

void TestOfficeWorld::widthFollowsTheUpperFloor()
{
    QFETCH(QByteArray, layout);
    QFETCH(int, width);
    QFETCH(int, cols);
    const std::shared_ptr<OWorld> w = build(layout);
    QCOMPARE(w->W(), width);
    QCOMPARE(w->H, 72);
    // At most one upper floor is expected, even for the rows that list two entries.
    QCOMPARE(int(w->uppers.size()), cols ? 1 : 0);
    // The checks below read uppers.front(), which must not be called on an empty list.
    if (!cols)
        return;
    QCOMPARE(w->uppers.front().cols, cols);
    QCOMPARE(w->uppers.front().x0, 194);
    // Columns 192 and 193 are the gap between the main world and the upper floor: type 5 down to
    // row 50, then the ground that runs through under all buildings.
    for (int y = 0; y < 72; ++y) {
        for (const int x : {192, 193})
            QCOMPARE(typeAt(*w, x, y), y <= 50 ? 5 : 4);
    }
    // The gap already counts as the upper floor, so the change of floor lies between columns 191
    // and 192 and not at the building's own start, 194.
    QCOMPARE(w->floorOfColumn(192), w->uppers.front().level);
    QCOMPARE(w->floorOfColumn(191), 1);
    QCOMPARE(w->floorOfColumn(100), 2);
}

// Fourteen rooms are offered, more than any floor holds. A floor takes 3 * cols - 1 of them: 5, 8
// or 11 for 2, 3 or 4 columns. Column counts outside 2 to 4 are clamped to the nearer end.
void TestOfficeWorld::upperRoomsAreBoundByTheSlots_data()
{
    QTest::addColumn<QByteArray>("cols");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("rooms");
    QTest::newRow("cols 7 → 4 columns") << QByteArray("7") << 241 << 11;
    QTest::newRow("cols 1 → 2 columns") << QByteArray("1") << 219 << 5;
    QTest::newRow("cols 3") << QByteArray("3") << 230 << 8;
}

void TestOfficeWorld::upperRoomsAreBoundByTheSlots()
{
    QFETCH(QByteArray, cols);
    QFETCH(int, width);
    QFETCH(int, rooms);
    const std::shared_ptr<OWorld> w = build(upperLayout(upperEntry(3, cols, 14)));
    QCOMPARE(w->W(), width);
    QCOMPARE(int(w->uppers.front().entries.size()), rooms);
    QCOMPARE(int(w->uppers.front().rooms.size()), rooms);
    QCOMPARE(int(w->productRooms.size()), rooms);
    // Keys count from 0, so saas:u8 is the first entry without a slot on a floor of eight rooms.
    // It must not be known by key either, or a lookup would find a room that has no place.
    QVERIFY(!w->roomByKey.contains(QStringLiteral("saas:u%1").arg(rooms)));
    for (const ORoom *r : w->uppers.front().rooms) {
        QCOMPARE(r->upper, 3);
        // The last column stays free for the outer wall: at width 230 no room may reach into
        // column 229.
        QVERIFY(r->x + r->w <= width - 1);
    }
    QVERIFY(checkWorld(*w).isEmpty());
}

// The rows are the extremes: nothing set, the widest upper floor with all its slots taken, and one
// product more than there are rooms, each with nine clients, which is the largest room's capacity.
void TestOfficeWorld::everyWorldKeepsTheTileRules_data()
{
    QTest::addColumn<QByteArray>("layout");
    QTest::newRow("empty") << QByteArray("{}");
    QTest::newRow("v3") << QByteArray("{\"v3\": true}");
    QTest::newRow("upper 4 columns") << upperLayout(upperEntry(4, "4", 11));
    QTest::newRow("12 products") << productsLayout({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    // The column holds JSON text, so the demo is written out again and parsed a second time by
    // build().
    QTest::newRow("demo") << kjson::serialize(kjson::Value(demoLayout()));
}

void TestOfficeWorld::everyWorldKeepsTheTileRules()
{
    QFETCH(QByteArray, layout);
    const std::shared_ptr<OWorld> w = build(layout);
    // checkWorld returns one text per broken rule, so an empty list means that all its rules hold.
    // Only the first five go into the failure message, because one misplaced wall can break a rule
    // on many tiles.
    const QStringList broken = checkWorld(*w);
    QVERIFY2(broken.isEmpty(), qPrintable(broken.mid(0, 5).join(u'\n')));
    for (int y = 51; y < 72; ++y) {
        for (int x = 0; x < w->W(); ++x)
            QCOMPARE(typeAt(*w, x, y), 4);
    }
    // These two pairs of columns separate the buildings inside the main 192 columns. Row 50 is the
    // last row of the gap and row 51 the first of the ground.
    for (const int gap : {78, 79, 126, 127}) {
        QCOMPARE(typeAt(*w, gap, 0), 5);
        QCOMPARE(typeAt(*w, gap, 50), 5);
        QCOMPARE(typeAt(*w, gap, 51), 4);
    }
}

void TestOfficeWorld::facadesRoadAndFurnitureTiles()
{
    const std::shared_ptr<OWorld> w = buildWorld(demoLayout());
    const int W = w->W();
    int floorColumns = 0;
    for (int x = 0; x < W; ++x) {
        // Where row 3 is floor, the two rows above must both show the wall's face, as a face is
        // two tiles high.
        if (typeAt(*w, x, 3) == 3) {
            ++floorColumns;
            QCOMPARE(typeAt(*w, x, 1), 2);
            QCOMPARE(typeAt(*w, x, 2), 2);
        }
        // The reverse case: the upper half of a face may not stand in row 1 without its lower half
        // in row 2.
        if (typeAt(*w, x, 2) != 2)
            QVERIFY(typeAt(*w, x, 1) != 2);
        // 0 would be a tile that no step of the build has set.
        for (int y = 0; y < 72; ++y)
            QVERIFY(typeAt(*w, x, y) != 0);
    }
    // Guards the loop above, whose checks on the faces run only for columns with floor in row 3.
    // With none of them it would pass without testing anything.
    QVERIFY(floorColumns > 150);

    // The road is crossed only at columns 34 to 36; pavement and yard only on spots.
    for (int y = 53; y <= 56; ++y) {
        for (int x = 0; x < W; ++x)
            QCOMPARE(walkAt(*w, x, y), x >= 34 && x <= 36);
    }
    // A set, because several spots may share a tile and only the tile counts for walking.
    std::set<std::pair<int, int>> spotTiles;
    for (const OSpot &s : w->spots)
        spotTiles.insert({s.tx, s.ty});
    // Checks both directions: each tile with a spot can be walked on, and no tile without one can.
    for (int y = 57; y < 72; ++y) {
        for (int x = 0; x < W; ++x)
            QCOMPARE(walkAt(*w, x, y), spotTiles.count({x, y}) == 1);
    }
    QVERIFY(walkAt(*w, 36, 63));  // a roll-call booth spot in the yard
    QVERIFY(!walkAt(*w, 35, 63)); // beside it

    // Furniture blocks its tiles; a spot on one keeps it walkable.
    const OObj *shelf = objsOf(*w, QStringLiteral("bookshelf"), QStringLiteral("dept:10")).front();
    // Objects are placed in pixels, 16 to a tile: x = 16 is tile column 1, the column looked up in
    // the solid layer next.
    QCOMPARE(shelf->x, 16.0);
    QCOMPARE(int(w->solid()[std::size_t(w->idx(1, 3))]), 1);
    QVERIFY(!walkAt(*w, 1, 3));
    const OSpot *sofaSeat = spotsOf(*w, QStringLiteral("sofa"), QStringLiteral("hub")).front();
    QCOMPARE(sofaSeat->ty, 27);
    // The hub's round table blocks (31, 24); its talk spots stand beside.
    QCOMPARE(int(w->solid()[std::size_t(w->idx(31, 24))]), 1);
    QVERIFY(!walkAt(*w, 31, 24));
    QVERIFY(walkAt(*w, 25, 23));

    // Corridor doors belong to the corridor, also the rows cut into the wall.
    for (const auto &[x, y, corridor] : {std::tuple{5, 13, "corridor1"},
                                         {6, 14, "corridor1"},
                                         {10, 18, "corridor1"},
                                         {4, 32, "corridor2"},
                                         {47, 38, "corridor2"},
                                         {86, 14, "f2c1"},
                                         {199, 13, "f3c1"}}) {
        // Each of these door tiles has to agree in three layers: floor type, owning room and floor
        // kind. A door left to the neighbouring room would be drawn with that room's floor.
        QCOMPARE(typeAt(*w, x, y), 3);
        QCOMPARE(w->roomAt(x, y)->key, QString::fromLatin1(corridor));
        QCOMPARE(w->fkind()[std::size_t(w->idx(x, y))]->kind, QStringLiteral("concrete"));
    }
    // Door tiles never turn into faces: beside a corridor-1 door the wall above the corridor
    // shows its face, the door's own tiles stay floor.
    QCOMPARE(typeAt(*w, 5, 14), 3);
    QCOMPARE(typeAt(*w, 4, 14), 2);
    QCOMPARE(typeAt(*w, 4, 13), 1);
}

// All these inputs must give the same hall of twelve placeholder stations. "available" counts only
// as a real true, so the number 1 leaves the factory without live data, and true without any
// processes does so as well.
void TestOfficeWorld::stationsWithoutLiveProcesses_data()
{
    QTest::addColumn<QByteArray>("layout");
    QTest::newRow("no factory") << QByteArray("{}");
    QTest::newRow("not available") << QByteArray(
        "{\"factory\": {\"available\": false, \"processes\": [{\"key\": \"corte\"}]}}");
    QTest::newRow("available as 1")
        << QByteArray("{\"factory\": {\"available\": 1, \"processes\": [{\"key\": \"a\"}]}}");
    QTest::newRow("empty processes")
        << QByteArray("{\"factory\": {\"available\": true, \"processes\": []}}");
    QTest::newRow("no processes") << QByteArray("{\"factory\": {\"available\": true}}");
}

void TestOfficeWorld::stationsWithoutLiveProcesses()
{
    QFETCH(QByteArray, layout);
    const std::shared_ptr<OWorld> w = build(layout);
    const OFab &fab = w->fab();
    QVERIFY(!fab.live);
    QCOMPARE(int(fab.stations.size()), 12);
    QStringList keys;
    // Placeholder stations have no process behind them, so s.proc must be null here, and colour
    // and family fall back to the neutral values. Their keys use # and the index, which keeps them
    // apart from keys made of a process name.
    for (const OFabStation &s : fab.stations) {
        keys << s.room->key;
        QVERIFY(!s.proc);
        QCOMPARE(s.room->floorColor, QStringLiteral("#9aa49c"));
        QCOMPARE(s.room->fam, QStringLiteral("generic"));
    }
    QCOMPARE(keys.first(), QStringLiteral("fabp:#0"));
    QCOMPARE(keys.last(), QStringLiteral("fabp:#11"));
    // A serpentine of four columns over three rows.
    QCOMPARE(fab.stations[3].x, 166);
    // The columns start at 130, 142, 154 and 166 and the rows at 4, 19 and 34. Station 3 ends the
    // first row at 166, station 4 lies straight below it, the second row runs back to 130 at
    // station 7, and station 8 turns again below that.
    QCOMPARE(fab.stations[4].x, 166);
    QCOMPARE(fab.stations[4].y, 19);
    QCOMPARE(fab.stations[7].x, 130);
    QCOMPARE(fab.stations[8].x, 130);
    QCOMPARE(fab.stations[8].y, 34);
    // The hall starts one column before the first station. Four stations of 12 columns from 130 on
    // fill columns 130 to 177, which gives x1.
    QCOMPARE(fab.x0, 129);
    QCOMPARE(fab.x1, 177);
    QCOMPARE(fab.restX, 179);
    QCOMPARE(fab.x2, 190);
    // Bushes only at stations 1, 4, 7 and 10.
    QList<int> bushes;
    for (const OObj *plant : objsOf(*w, QStringLiteral("plant"))) {
        // mid(6) cuts "fabp:#" off the room's key, so "fabp:#10" becomes 10. A bush in any other
        // room would add a number to the list and fail the comparison.
        if (plant->species == QStringLiteral("bush"))
            bushes << plant->room->key.mid(6).toInt();
    }
    QCOMPARE(bushes, (QList<int>{1, 4, 7, 10}));
}

// With live processes the hall has as many stations as processes, not twelve, and takes them in
// the same serpentine: the fifth turns down at column 166 instead of starting again at 130.
void TestOfficeWorld::stationsOfFiveProcesses()
{
    const std::shared_ptr<OWorld> w = buildWorld(demoLayout());
    const OFab &fab = w->fab();
    QVERIFY(fab.live);
    QCOMPARE(int(fab.stations.size()), 5);
    QList<std::pair<int, int>> places;
    for (const OFabStation &s : fab.stations)
        places.push_back({s.x, s.y});
    QCOMPARE(places,
             (QList<std::pair<int, int>>{{130, 4}, {142, 4}, {154, 4}, {166, 4}, {166, 19}}));
    const ORoom &first = *fab.stations[0].room;
    QCOMPARE(first.key, QStringLiteral("fabp:corte"));
    QCOMPARE(first.fam, QStringLiteral("saw"));
    QCOMPARE(fab.stations[2].room->fam, QStringLiteral("weld"));
    QVERIFY(first.station);
    // The process colour, mixed 80 % towards the hall's floor.
    QCOMPARE(first.floorColor, QStringLiteral("#a89c90"));
    QCOMPARE(first.machine->kind, QStringLiteral("fabmachine"));
    QCOMPARE(first.machine->fam, std::optional<QString>(QStringLiteral("saw")));
    QCOMPARE(int(first.workSpots.size()), 3);
    QCOMPARE(first.workSpots[0]->tx, 131);
    QCOMPARE(first.workSpots[0]->ty, 7);
    // A station's tiles belong to the station and no longer to the hall around it. Column 129,
    // left of the first station at 130, still belongs to the hall.
    QCOMPARE(w->roomAt(135, 8), &first);
    QCOMPARE(w->roomAt(129, 8)->key, QStringLiteral("fab"));
    QCOMPARE(int(objsOf(*w, QStringLiteral("andon")).size()), 5);
}

void TestOfficeWorld::hallDecorations()
{
    const std::shared_ptr<OWorld> w = build("{}");
    QList<double> posters;
    QList<double> clocks;
    for (const OWallDecor &d : w->decor) {
        // The hall's posters carry no room, so they are picked by a seed that starts with "fab".
        // The seed is optional and has to be tested before it is read.
        if (d.room == nullptr && d.kind == QStringLiteral("poster") && d.seed &&
            d.seed->startsWith(u"fab"))
            posters << d.x;
        // Clocks are told apart only by their height on the wall, so a clock moved away from y =
        // 12 drops out of this list.
        if (d.kind == QStringLiteral("bigclock") && d.y == 12)
            clocks << d.x;
    }
    // Positions in pixels: 132 * 16 + 9 = 2121 and 164 * 16 + 9 = 2633. They are whole numbers, so
    // comparing doubles for equality is exact.
    QCOMPARE(posters, (QList<double>{132 * 16 + 9, 164 * 16 + 9}));
    QCOMPARE(clocks, (QList<double>{2370}));
    int hallLights = 0;
    for (const OLight &l : w->lights) {
        if (l.room && l.room->key == QStringLiteral("fab")) {
            ++hallLights;
            QCOMPARE(l.color, QStringLiteral("#e8f2ff"));
        }
    }
    // Five columns of lamps in three rows. Each light of the hall is counted, so one of another
    // kind added there changes the sum as well.
    QCOMPARE(hallLights, 5 * 3);
}

void TestOfficeWorld::firstDesksAndTheirChairs()
{
    const std::shared_ptr<OWorld> w = build("{}");
    // front() is the first desk the builder placed; this and the indices below fix the order of
    // building too, not only the places.
    const OObj *desk = objsOf(*w, QStringLiteral("desk")).front();
    QCOMPARE(desk->room->key, QStringLiteral("dept:10"));
    QCOMPARE(desk->deskImg, std::optional<QString>(QStringLiteral("deskDark")));
    QCOMPARE(desk->x, 5.0 * 16);
    // The desk is drawn six pixels above its tile row: 6 * 16 - 6 = 90. Its seat is the tile in
    // row 7 below, which is why the person there faces up.
    QCOMPARE(desk->y, 6.0 * 16 - 6);
    const std::vector<const OSpot *> desks = spotsOf(*w, QStringLiteral("desk"));
    QList<int> frames;
    for (std::size_t i = 0; i < 9; ++i)
        frames << int(desks[i]->chair->frame);
    // The frame goes up by 3 and wraps at 8, so neighbours look different: 0, 3, 6, then 9 becomes
    // 1, 4, 7, then 10 becomes 2, 5, and the ninth desk is back at 0.
    QCOMPARE(frames, (QList<int>{0, 3, 6, 1, 4, 7, 2, 5, 0}));
    QCOMPARE(desks[0]->chair->color, std::optional<QString>(QStringLiteral("#2b2028")));
    // Only the first of these two chairs has a colour of its own; an empty colour leaves the look
    // to the frame.
    QVERIFY(!desks[1]->chair->color);
    QCOMPARE(desks[0]->tx, 5);
    QCOMPARE(desks[0]->ty, 7);
    QCOMPARE(desks[0]->facing, QStringLiteral("up"));
    // Each desk's monitor glows, its light pointing at the monitor.
    const auto glow = std::find_if(w->lights.begin(), w->lights.end(),
                                   [&](const OLight &l) { return l.refObj == desks[0]->monitor; });
    QVERIFY(glow != w->lights.end());
    QCOMPARE(glow->kind, QStringLiteral("monitor"));
    // The printers: department 8, department 15, the hub; the hub's spot faces up.
    QCOMPARE(int(w->printers.size()), 3);
    QCOMPARE(w->printers[2]->room->key, QStringLiteral("hub"));
    const OSpot *hubPrinter = spotsOf(*w, QStringLiteral("printer"), QStringLiteral("hub")).front();
    QCOMPARE(hubPrinter->obj, w->printers[2]);
    QCOMPARE(hubPrinter->facing, QStringLiteral("up"));
    // Talk spots come in pairs; the corridors' stroll spots belong to their corridor.
    for (const OSpot *talk : spotsOf(*w, QStringLiteral("talk")))
        QCOMPARE(talk->pair->pair, talk);
    QCOMPARE(int(spotsOf(*w, QStringLiteral("stroll"), QStringLiteral("corridor1")).size()), 3);
    QCOMPARE(int(spotsOf(*w, QStringLiteral("stroll"), QStringLiteral("corridor2")).size()), 3);
}

void TestOfficeWorld::clientDesksFollowTheProduct()
{
    // Slot 0 is a top-row room (capacity 6), slot 3 a middle-row room (capacity 9).
    const std::shared_ptr<OWorld> w = build(productsLayout({7, 0, 2, 9}));
    QCOMPARE(int(w->productRooms.size()), 4);
    const ORoom &top = *w->productRooms[0];
    QCOMPARE(top.rowIdx, 0);
    QCOMPARE(top.capacity, 6);
    QCOMPARE(int(top.seats.size()), 6);
    QCOMPARE(int(objsOf(*w, QStringLiteral("clientDesk"), top.key).size()), 6);
    QList<int> frames;
    for (const OSpot *seat : top.seats)
        frames << int(seat->chair->frame);
    // Same step of 3, wrapping at 8, as at the staff desks, but counted per room.
    QCOMPARE(frames, (QList<int>{0, 3, 6, 1, 4, 7}));
    // The next room's chairs start again at frame 0.
    QCOMPARE(int(w->productRooms[2]->seats[0]->chair->frame), 0);
    QCOMPARE(w->productRooms[3]->capacity, 9);
    QCOMPARE(int(w->productRooms[3]->seats.size()), 9);
    // Every seat has its glow.
    int seatLights = 0;
    for (const OLight &l : w->lights)
        seatLights += l.kind == QStringLiteral("seat") && l.refSpot ? 1 : 0;
    // The product without clients adds nothing, and the seventh client of the first room has no
    // light either: 6 + 0 + 2 + 9 = 17.
    QCOMPARE(seatLights, 6 + 2 + 9);
    // No clients: a tall plant at (x + 3, y + 4) and no client desks.
    const ORoom &empty = *w->productRooms[1];
    QVERIFY(objsOf(*w, QStringLiteral("clientDesk"), empty.key).empty());
    bool tall = false;
    // Plants are placed in pixels, with the tall one 12 pixels above its tile row, so the tile (x
    // + 3, y + 4) is converted before comparing.
    for (const OObj *plant : objsOf(*w, QStringLiteral("plant"), empty.key))
        tall = tall || (plant->species == QStringLiteral("tall") &&
                        plant->x == (empty.x + 3) * 16 && plant->y == (empty.y + 4) * 16 - 12);
    QVERIFY(tall);
    // The cast gives both elements of the list the same pointer type; without that the loop's list
    // has no common type to deduce.
    for (const ORoom *r : {&top, static_cast<const ORoom *>(w->productRooms[2])}) {
        for (const OObj *plant : objsOf(*w, QStringLiteral("plant"), r->key))
            QVERIFY(plant->species != QStringLiteral("tall"));
    }
}

// Three products without clients come first only to move "d" to slot 3, a room with nine seats; in
// the top row the last three clients would get none.
void TestOfficeWorld::clientChairColoursByTier()
{
    const std::shared_ptr<OWorld> w =
        build("{\"saasProducts\": [{\"key\": \"a\"}, {\"key\": \"b\"}, {\"key\": \"c\"}, {\"key\": "
              "\"d\", \"clients\": ["
              "{\"tier\": \"paid\"}, {\"tier\": \"trial\"}, {\"tier\": \"free\"}, {\"tier\": "
              "\"pending\"},"
              "{\"tier\": \"overdue\"}, {\"tier\": \"vip\"}, {}, {\"tier\": 3}, {\"tier\": "
              "\"PAID\"}]}]}");
    QStringList colours;
    for (const OSpot *seat : w->productRooms[3]->seats)
        colours << seat->chair->color.value_or(QString());
    // An unknown tier, an absent one, one that isn't text and "PAID" in capitals all get the grey
    // that "free" has, so the match is exact on case and a bad tier is no error.
    QCOMPARE(colours, (QStringList{"#3a7bd5", "#f2c14e", "#9aa3b0", "#b06cff", "#d64545", "#9aa3b0",
                                   "#9aa3b0", "#9aa3b0", "#9aa3b0"}));
    // Products without "clients" count as none.
    QCOMPARE(int(w->productRooms[0]->seats.size()), 0);
}

// v3 replaces the two waiting spots by two sofas with eight seats. Only the boolean true switches
// it on; the text "true" builds the plain lobby and raises no error.
void TestOfficeWorld::mainLobbyWithAndWithoutReception_data()
{
    QTest::addColumn<QByteArray>("layout");
    QTest::addColumn<int>("sofas");
    QTest::addColumn<int>("reception");
    QTest::addColumn<int>("waiting");
    QTest::newRow("v3") << QByteArray("{\"v3\": true}") << 2 << 8 << 0;
    QTest::newRow("no v3") << QByteArray("{}") << 0 << 0 << 2;
    QTest::newRow("v3 as text") << QByteArray("{\"v3\": \"true\"}") << 0 << 0 << 2;
}

void TestOfficeWorld::mainLobbyWithAndWithoutReception()
{
    QFETCH(QByteArray, layout);
    QFETCH(int, sofas);
    QFETCH(int, reception);
    QFETCH(int, waiting);
    const std::shared_ptr<OWorld> w = build(layout);
    const QString lobby = QStringLiteral("lobby");
    QCOMPARE(int(objsOf(*w, QStringLiteral("sofa"), lobby).size()), sofas);
    const std::vector<const OSpot *> seats = spotsOf(*w, QStringLiteral("recepsofa"), lobby);
    QCOMPARE(int(seats.size()), reception);
    for (const OSpot *seat : seats)
        QVERIFY(seat->ty == 7 || seat->ty == 11);
    QCOMPARE(int(spotsOf(*w, QStringLiteral("lobby"), lobby).size()), waiting);
    // The lifts must not depend on v3: floor 1 has two in both variants.
    QCOMPARE(int(w->elevatorsOn(1).size()), 2);
}

void TestOfficeWorld::streetLampsAndTrees()
{
    const std::shared_ptr<OWorld> w = build("{}");
    QList<int> lamps;
    // A lamp is drawn 2 pixels right of its tile's edge, so 98 becomes (98 - 2) / 16 = 6. The
    // lamps stand every nine columns from 6, with column 60 left out.
    for (const OObj *lamp : objsOf(*w, QStringLiteral("lamp")))
        lamps << int(lamp->x - 2) / 16;
    QCOMPARE(lamps.mid(0, 8), (QList<int>{6, 15, 24, 33, 42, 51, 69, 78}));
    QVERIFY(!lamps.contains(60));
    QList<int> trees;
    QList<int> yardTrees;
    for (const OObj *tree : objsOf(*w, QStringLiteral("tree"))) {
        // Trees are drawn 6 pixels left of their tile's edge, hence the + 6. The yard's trees are
        // kept in a list of their own because both rooms use the same kind of object.
        const int column = int(tree->x + 6) / 16;
        (tree->room->key == QStringLiteral("outside") ? trees : yardTrees) << column;
    }
    QCOMPARE(trees.mid(0, 4), (QList<int>{2, 20, 29, 38}));
    QCOMPARE(yardTrees.first(), 84);
    // The row along the yard ends fourth from last, at 192 - 3 = 189. The last three are single
    // trees placed after that row, so their columns start low again.
    QCOMPARE(yardTrees.at(yardTrees.size() - 4), 189);
    QCOMPARE(yardTrees.mid(yardTrees.size() - 3), (QList<int>{3, 20, 30}));
    // In a wider world the yard trees continue up to W - 3.
    const std::shared_ptr<OWorld> wide = build(upperLayout(upperEntry(3, "4", 1)));
    int last = 0;
    // Takes the largest column and not the last element, since the three single trees come at the
    // end of the list. At width 241 the row reaches 241 - 3 = 238.
    for (const OObj *tree : objsOf(*wide, QStringLiteral("tree"), QStringLiteral("yard")))
        last = std::max(last, int(tree->x + 6) / 16);
    QCOMPARE(last, 238);
}

void TestOfficeWorld::productRoomsAndTheirScreens()
{
    const std::shared_ptr<OWorld> w = build(productsLayout({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    // There are eleven product rooms. The twelfth product is dropped without an error, and its key
    // must be unknown too.
    QCOMPARE(int(w->productRooms.size()), 11);
    QVERIFY(!w->roomByKey.contains(QStringLiteral("saas:p11")));
    // The floor colours repeat: the ninth room looks like the first, while the second differs.
    QCOMPARE(w->productRooms[8]->floorColor, QStringLiteral("#2f5a6e"));
    QCOMPARE(w->productRooms[0]->floorColor, QStringLiteral("#2f5a6e"));
    QCOMPARE(w->productRooms[1]->floorColor, QStringLiteral("#3a4a6a"));
    QSet<QString> screened;
    for (const OWallDecor &d : w->decor) {
        // These screens must each belong to a room, as the key is read without a null check.
        if (d.show == QStringLiteral("saasp"))
            screened.insert(d.room->key);
    }
    for (const ORoom *r : w->productRooms)
        QCOMPARE(screened.contains(r->key), r->rowIdx != 0);
}

// The keys cover rooms of the main world, a placeholder station, and the lobby and corridors that
// the upper floor itself creates. An empty key is refused as well.
void TestOfficeWorld::upperEntriesCannotTakeFixedRooms_data()
{
    QTest::addColumn<QString>("key");
    for (const char *key : {"fab", "", "hub", "lobby", "dept:10", "outside", "yard", "saaslobby",
                            "f2c1", "fabp:#0", "fabrest", "f3lobby", "f3c1", "f3c2"})
        QTest::newRow(*key ? key : "empty") << QString::fromLatin1(key);
}

void TestOfficeWorld::upperEntriesCannotTakeFixedRooms()
{
    QFETCH(QString, key);
    // The entry asks for a game room under the taken key. If it got through, the fixed room would
    // be moved or marked as a game, and both are checked below.
    const QByteArray entry = "{\"level\": 3, \"cols\": 2, \"rooms\": [{\"key\": \"" + key.toUtf8() +
                             "\", \"kind\": \"game\"}, {\"key\": \"saas:ok\"}]}";
    const std::shared_ptr<OWorld> hostile = build(upperLayout(entry));
    // The same floor without the refused entry tells where the fixed room belongs, so the test
    // needs no table of positions.
    const std::shared_ptr<OWorld> plain =
        build(upperLayout("{\"level\": 3, \"cols\": 2, \"rooms\": [{\"key\": \"saas:ok\"}]}"));
    const OUpper &upper = hostile->uppers.front();
    QCOMPARE(int(upper.rooms.size()), 1);
    QCOMPARE(upper.rooms.front()->key, QStringLiteral("saas:ok"));
    // The entry's slot stays empty: "saas:ok" keeps the second slot.
    QCOMPARE(upper.rooms.front()->x, 194 + 1 + 11 * 0);
    QCOMPARE(upper.rooms.front()->y, 20);
    // An empty key names no room, so there is nothing to compare for that row.
    if (!key.isEmpty()) {
        const ORoom *fixed = hostile->roomByKey.value(key);
        QVERIFY(fixed);
        QCOMPARE(fixed->x, plain->roomByKey.value(key)->x);
        QCOMPARE(fixed->y, plain->roomByKey.value(key)->y);
        // Even a room that kept its place might have taken over the entry's kind.
        QVERIFY(!fixed->game);
    }
    // The factory's doors stay the hall's, and the lobby is the main one.
    QCOMPARE(hostile->roomAt(178, 12)->key, QStringLiteral("fab"));
    QCOMPARE(hostile->roomAt(151, 49)->key, QStringLiteral("fab"));
    QCOMPARE(hostile->roomByKey.value(QStringLiteral("fab"))->x, 129);
    QCOMPARE(hostile->roomByKey.value(QStringLiteral("hub"))->x, 23);
    QCOMPARE(upper.lobby()->x, 195);
    QVERIFY(checkWorld(*hostile).isEmpty());
}

// A value of the wrong form stops the build, and the error names the nearest key. For a bad
// element that is the key of its list: a 3 among the products reports "saasProducts". Lists differ
// here: "upper" and its "rooms" skip elements that aren't maps, while products, processes and
// clients refuse them.
void TestOfficeWorld::wrongFormsNameTheirKey_data()
{
    QTest::addColumn<QByteArray>("layout");
    QTest::addColumn<QString>("key");
    QTest::newRow("products as text")
        << QByteArray("{\"saasProducts\": \"velmail\"}") << "saasProducts";
    QTest::newRow("product not a map")
        << QByteArray("{\"saasProducts\": [{\"key\": \"a\"}, 3]}") << "saasProducts";
    QTest::newRow("factory as list") << QByteArray("{\"factory\": []}") << "factory";
    QTest::newRow("processes as map")
        << QByteArray("{\"factory\": {\"available\": true, \"processes\": {\"key\": \"a\"}}}")
        << "processes";
    QTest::newRow("process not a map")
        << QByteArray(
               "{\"factory\": {\"available\": true, \"processes\": [{\"key\": \"a\"}, \"b\"]}}")
        << "processes";
    QTest::newRow("upper as map") << QByteArray("{\"upper\": {\"level\": 3}}") << "upper";
    QTest::newRow("level as text")
        << upperLayout("{\"level\": \"3\", \"rooms\": [{\"key\": \"a\"}]}") << "level";
    QTest::newRow("rooms as text") << upperLayout("{\"level\": 3, \"rooms\": \"a\"}") << "rooms";
    QTest::newRow("cols as text")
        << upperLayout("{\"level\": 3, \"cols\": \"3\", \"rooms\": [{\"key\": \"a\"}]}") << "cols";
    // A boolean is not taken as a number, although JSON readers in other languages may turn true
    // into 1.
    QTest::newRow("more as bool")
        << upperLayout("{\"level\": 3, \"more\": true, \"rooms\": [{\"key\": \"a\"}]}") << "more";
    QTest::newRow("clients as text")
        << QByteArray("{\"saasProducts\": [{\"key\": \"a\", \"clients\": \"x\"}]}") << "clients";
    QTest::newRow("client not a map")
        << QByteArray("{\"saasProducts\": [{\"key\": \"a\", \"clients\": [{}, 1]}]}") << "clients";
}

void TestOfficeWorld::wrongFormsNameTheirKey()
{
    QFETCH(QByteArray, layout);
    QFETCH(QString, key);
    // Only OLayoutError is caught. Any other exception leaves the test and counts as a failure, so
    // the builder may not let errors of the JSON library through.
    try {
        (void)build(layout);
        QFAIL("the build went through");
    } catch (const OLayoutError &error) {
        QCOMPARE(error.key(), key);
        QVERIFY(QString::fromUtf8(error.what()).contains(key));
    }
}

// Numbers of the wrong size are tolerated where the wrong type is not. The widths show the result:
// 192 for no upper floor, 219 for two columns, 230 for three.
void TestOfficeWorld::numbersAreReadTolerantly_data()
{
    QTest::addColumn<QByteArray>("layout");
    QTest::addColumn<int>("width");
    QTest::newRow("level 3.9 truncates")
        << upperLayout("{\"level\": 3.9, \"rooms\": [{\"key\": \"a\"}]}") << 219;
    // Cut, not rounded: 3.99 gives 3 columns and width 230, where rounding would give 241. The
    // empty map {} is enough as a room for the entry to be used.
    QTest::newRow("cols 3.99 truncates")
        << upperLayout("{\"level\": 4, \"cols\": 3.99, \"rooms\": [{}]}") << 230;
    // A number too large for the integer ends as two columns, the same as without "cols", and not
    // at the upper limit of four.
    QTest::newRow("cols out of range")
        << upperLayout("{\"level\": 3, \"cols\": 1e300, \"rooms\": [{}]}") << 219;
    QTest::newRow("level out of range")
        << upperLayout("{\"level\": 3e300, \"rooms\": [{}]}") << 192;
    QTest::newRow("cols negative")
        << upperLayout("{\"level\": 3, \"cols\": -9, \"rooms\": [{}]}") << 219;
    // The texts in "cols" and "more" would be errors in an entry that is used. Level 2 rules the
    // entry out before they are read.
    QTest::newRow("unused entry's cols not read")
        << upperLayout("{\"level\": 2, \"cols\": \"x\", \"more\": \"y\", \"rooms\": [{}]}") << 192;
    // The same order for the factory: "processes" is looked at only after "available" has turned
    // out to be true.
    QTest::newRow("processes unread when not available")
        << QByteArray("{\"factory\": {\"available\": false, \"processes\": \"x\"}}") << 192;
}

void TestOfficeWorld::numbersAreReadTolerantly()
{
    QFETCH(QByteArray, layout);
    QFETCH(int, width);
    QCOMPARE(build(layout)->W(), width);
}

void TestOfficeWorld::setOnceFieldsRefuseASecondAssignment()
{
    // The text given to the constructor is the name that OFieldError reports, so it has to match
    // the name of the field in the world.
    OSetOnce<int> field("W");
    try {
        (void)field();
        QFAIL("read before assignment");
    } catch (const OFieldError &error) {
        QCOMPARE(error.field(), QStringLiteral("W"));
    }
    field.set(3);
    QCOMPARE(field(), 3);
    try {
        field.set(4);
        QFAIL("second assignment");
    } catch (const OFieldError &error) {
        QCOMPARE(error.field(), QStringLiteral("W"));
    }
    // A refused assignment must leave the first value in place.
    QCOMPARE(field(), 3);

    const std::shared_ptr<OWorld> w = buildWorld(demoLayout());
    // The lambdas all have different types; std::function gives them a common one so that one loop
    // can run them. Each tries to overwrite a field that the finished build has already set.
    for (const auto &[name, assign] :
         std::initializer_list<std::pair<const char *, std::function<void()>>>{
             {"fab", [&] { w->fab.set(OFab()); }},
             {"walk", [&] { w->walk.set({}); }},
             {"W", [&] { w->W.set(1); }},
             {"lobby", [&] { w->uppers.front().lobby.set(nullptr); }}}) {
        try {
            assign();
            QFAIL(name);
        } catch (const OFieldError &error) {
            QCOMPARE(error.field(), QString::fromLatin1(name));
        }
    }
    // The demo's upper floor has three columns, hence 230; the attempt to set 1 has not changed
    // it.
    QCOMPARE(w->W(), 230);
}

// Builds the same layout on this thread and four times on pool threads. The workers share the
// layout for reading, so buildWorld must keep all its state to itself: a static counter or a
// random source would make the dumps differ.
void TestOfficeWorld::sameDumpOnEveryThread()
{
    const kjson::Object layout = demoLayout();
    const QString here = dumpWorld(*buildWorld(layout));
    QList<QFuture<QString>> workers;
    for (int i = 0; i < 4; ++i)
        workers << QtConcurrent::run([&layout] { return dumpWorld(*buildWorld(layout)); });
    // result() waits until that worker is done.
    for (QFuture<QString> &worker : workers)
        QCOMPARE(worker.result(), here);
    // Equal dumps prove nothing if they are empty, so the dump must also have a substantial size.
    QVERIFY(here.size() > 10000);
}

void TestOfficeWorld::dumpsOfTheReviewedLayouts()
{
    // With BRISEL_UPDATE_GOLDEN set to exactly 1 the test writes the dumps into the source tree
    // and compares nothing. The new files then need reading before they are committed.
    const bool updating = qEnvironmentVariable("BRISEL_UPDATE_GOLDEN") == QLatin1String("1");
    for (const auto &[name, layout] : goldenLayouts()) {
        const QByteArray dump = dumpWorld(*buildWorld(layout)).toUtf8();
        const QString relative = QStringLiteral("kits/office_world/%1.txt").arg(name);
        if (updating) {
            QFile file(kSourceDir() + QStringLiteral("/tests/fixtures/") + relative);
            // Truncate, as a shorter dump would otherwise keep the end of the old file.
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(dump);
            continue;
        }
        const QByteArray expected = kFixture(relative);
        if (dump != expected) {
            // Reports only the first line that differs, counted from 1 and cut to 200 bytes, as
            // one shifted object can change much of the rest. If one side is shorter, "<end>"
            // stands for its next line.
            const QList<QByteArray> got = dump.split('\n');
            const QList<QByteArray> want = expected.split('\n');
            for (qsizetype i = 0; i < std::max(got.size(), want.size()); ++i) {
                const QByteArray a = i < got.size() ? got[i] : QByteArray("<end>");
                const QByteArray b = i < want.size() ? want[i] : QByteArray("<end>");
                if (a != b)
                    QFAIL(qPrintable(
                        QStringLiteral("%1 line %2:\n got  %3\n want %4")
                            .arg(name)
                            .arg(i + 1)
                            .arg(QString::fromUtf8(a.left(200)), QString::fromUtf8(b.left(200)))));
            }
        }
    }
}

// Runs the probe as its own process and checks its exit status and the files it writes.
void TestOfficeWorld::probeDrawsTheWorld()
{
    const QString bin = qEnvironmentVariable("BRISEL_BIN_DIR");
    QVERIFY2(!bin.isEmpty(), "BRISEL_BIN_DIR names the folder of brisel-office-probe");
    const QString program = bin + QStringLiteral("/brisel-office-probe");
    QTemporaryDir dir;
    const auto run = [&](const QStringList &args) {
        QProcess probe;
        probe.setProcessChannelMode(QProcess::MergedChannels);
        probe.start(program, args);
        // waitForFinished is false both after a minute without an end and when the program could
        // not be started. Both give -1, as a crash does, which matches none of the expected
        // statuses 0, 1 and 2.
        if (!probe.waitForFinished(60'000))
            return -1;
        return probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
    };
    const QString layout = kSampleDataDir() + QStringLiteral("/office/layout.json");
    const QString png = dir.filePath(QStringLiteral("office.png"));
    const QString dump = dir.filePath(QStringLiteral("office.txt"));
    QCOMPARE(run({QStringLiteral("--layout"), layout, QStringLiteral("--png"), png,
                  QStringLiteral("--scale"), QStringLiteral("2"), QStringLiteral("--dump"), dump}),
             0);
    const QImage picture(png);
    // One tile is one pixel before scaling, so the demo's 230 by 72 tiles give 460 by 144 at scale
    // 2.
    QCOMPARE(picture.size(), QSize(230 * 2, 72 * 2));
    QFile written(dump);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // A dump from another process must equal the one built here, which goes further than the
    // comparison between threads.
    QCOMPARE(QString::fromUtf8(written.readAll()), dumpWorld(*buildWorld(demoLayout())));
    // A wrong form fails with status 1, a missing file or argument with 2.
    const QString bad = dir.filePath(QStringLiteral("bad.json"));
    QFile badFile(bad);
    QVERIFY(badFile.open(QIODevice::WriteOnly));
    badFile.write(R"({"layout": {"saasProducts": "velmail"}})");
    // Closing writes the buffered text to disk before the probe opens the file.
    badFile.close();
    QCOMPARE(run({QStringLiteral("--layout"), bad, QStringLiteral("--png"), png}), 1);
    QCOMPARE(run({QStringLiteral("--layout"), dir.filePath(QStringLiteral("none.json")),
                  QStringLiteral("--png"), png}),
             2);
    QCOMPARE(run({QStringLiteral("--png"), png}), 2);
}

// Covers the probe's other modes: a route with pictures of the walk, scripted trips, and the live
// operations from recorded answers.
void TestOfficeWorld::probeDrawsRoutesAndFrames()
{
    const QString bin = qEnvironmentVariable("BRISEL_BIN_DIR");
    QVERIFY2(!bin.isEmpty(), "BRISEL_BIN_DIR names the folder of brisel-office-probe");
    QTemporaryDir dir;
    const QString layout = kSampleDataDir() + QStringLiteral("/office/layout.json");
    const QString png = dir.filePath(QStringLiteral("office.png"));
    // As in the test before, -1 means no start, no end in time or a crash. Standard output is kept
    // apart from the error channel here, because the checks below search it. The limit is two
    // minutes, as these runs write many pictures.
    const auto run = [&](const QStringList &extra, QString *out = nullptr) {
        QProcess probe;
        probe.start(bin + QStringLiteral("/brisel-office-probe"),
                    QStringList{QStringLiteral("--layout"), layout, QStringLiteral("--png"), png,
                                QStringLiteral("--scale"), QStringLiteral("2")} +
                        extra);
        if (!probe.waitForFinished(120'000))
            return -1;
        if (out)
            *out = QString::fromUtf8(probe.readAllStandardOutput());
        return probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
    };
    // Through the door of the first department (tiles (5, 13) and (6, 13)) into the hall below.
    QString out;
    const QString frames = dir.filePath(QStringLiteral("frames"));
    QCOMPARE(run({QStringLiteral("--route"), QStringLiteral("5,10,17,20"),
                  QStringLiteral("--frames"), frames},
                 &out),
             0);
    // The way covers 12 columns and 10 rows. In 18 steps that is 14 straight ones and 4 diagonal
    // ones, as 14 + 2 * 4 = 22, and the cost fits: 14 + 4 * 1.414 = 19.656.
    QVERIFY2(out.contains(QStringLiteral("route: 18 steps, cost 19.656")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("frames: 60")), qPrintable(out));
    QCOMPARE(QDir(frames).entryList({QStringLiteral("frame-*.png")}, QDir::Files).size(), 60);
    // Frames count from 0, so the sixtieth is frame-59. Its size shows that frames follow --scale
    // like the single picture.
    QCOMPARE(QImage(QDir(frames).filePath(QStringLiteral("frame-59.png"))).size(),
             QSize(230 * 2, 72 * 2));
    // Scripted trips: a minute of pictures; the leaver is gone by then.
    const QString script = dir.filePath(QStringLiteral("script"));
    QCOMPARE(run({QStringLiteral("--script"), script}, &out), 0);
    QVERIFY2(out.contains(QStringLiteral("script: 60 frames")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("4 figures left")), qPrintable(out));
    QCOMPARE(QDir(script).entryList({QStringLiteral("frame-*.png")}, QDir::Files).size(), 60);
    // A blocked target has no route; a start outside the grid or a malformed route is refused.
    QCOMPARE(run({QStringLiteral("--route"), QStringLiteral("5,10,0,0")}, &out), 0);
    // No route is a valid answer with status 0; status 2 is kept for arguments that cannot be
    // used.
    QVERIFY2(out.contains(QStringLiteral("route: none")), qPrintable(out));
    QCOMPARE(run({QStringLiteral("--route"), QStringLiteral("-1,10,17,20")}), 2);
    QCOMPARE(run({QStringLiteral("--route"), QStringLiteral("5,10,17")}), 2);
    // The live operations: three answers, every figure's status line and the rooms' signs.
    const QString fixtures = kSourceDir() + QStringLiteral("/tests/fixtures/kits/office/");
    // The recorded answers are passed as one argument, joined by commas, and are three different
    // files in the order 1, 2, 3.
    QCOMPARE(run({QStringLiteral("--v3"),
                  fixtures + QStringLiteral("v3-1.json,") + fixtures +
                      QStringLiteral("v3-2.json,") + fixtures + QStringLiteral("v3-3.json"),
                  QStringLiteral("--seconds"), QStringLiteral("45")},
                 &out),
             0);
    QVERIFY2(out.contains(QStringLiteral("v3 emu e77d1e0 at 2,42 shown: ov3_b_emu · Mac mini 1")),
             qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("sign saas:tokyo_desk: ov3_p_unavailable")),
             qPrintable(out));
    // The probe prints text keys with their arguments and no translated sentences, so these checks
    // do not depend on a language.
    QVERIFY2(out.contains(QStringLiteral("feed: ov3_feed_build_fail(name=velmail: android 2.8,"
                                         "r=ov3_reason_timeout)")),
             qPrintable(out));
    QCOMPARE(run({QStringLiteral("--v3"), dir.filePath(QStringLiteral("none.json"))}), 2);
}

QTEST_GUILESS_MAIN(TestOfficeWorld)
#include "tst_office_world.moc"
