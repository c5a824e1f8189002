// Walking routes through the AI office: the path finder's contract on small drawn grids
// (same tile, invalid targets, blocked starts, corners, extra costs, the pop cap, the marks),
// and its routes against Boost Graph's A* on the demo building and on seeded random grids.
#include "test_support.h"

#include "kits/tv_office_world/model/office_world/office_rng.h"
#include "kits/tv_office_world/model/office_world/office_world.h"
#include "kits/tv_office_world/model/office_world/pathfinder.h"
#include "office_path_oracle.h"

#include <QFile>
#include <QTest>

#include <cmath>

using namespace office_world;

namespace {

/// A world of `w` columns whose first rows are drawn by `rows` ('.' walkable, '#' blocked);
/// every other tile is blocked (`open` makes the whole grid walkable first).
std::shared_ptr<OWorld> gridWorld(int w, const QStringList &rows, bool open = false)
{
    auto world = std::make_shared<OWorld>();
    world->W.set(w);
    // Tiles lie row by row at x + y * w, and the array always covers kWorldRows rows, however few
    // are drawn.
    std::vector<std::uint8_t> walk(std::size_t(w) * kWorldRows, open ? 1 : 0);
    for (int y = 0; y < rows.size(); ++y) {
        // Drawn tiles override `open`, and any sign but '.' blocks. Signs beyond column w are
        // dropped, and a row shorter than w leaves its other tiles as they were filled.
        for (int x = 0; x < rows[y].size() && x < w; ++x)
            walk[std::size_t(x + y * w)] = rows[y][x] == QLatin1Char('.') ? 1 : 0;
    }
    world->walk.set(std::move(walk));
    return world;
}

void setWalk(OWorld &world, int x, int y, std::uint8_t value)
{
    // Takes the raw value instead of a bool, so that a test can also write 2, which the finder
    // must not treat as walkable.
    world.walk()[std::size_t(world.idx(x, y))] = value;
}

/// A random grid of 64 × 64 walkable tiles (rows 64 to 71 blocked), about `blocked` of them
/// blocked.
std::shared_ptr<OWorld> randomGrid(std::uint64_t seed, double blocked)
{
    ORng rng(seed);
    auto world = std::make_shared<OWorld>();
    world->W.set(64);
    std::vector<std::uint8_t> walk(std::size_t(64) * kWorldRows, 0);
    // One draw for each tile in a fixed order, so a seed names one grid. With a width of 64 the
    // first 64 * 64 indices are exactly rows 0 to 63.
    for (int i = 0; i < 64 * 64; ++i)
        walk[std::size_t(i)] = rng.uniform() < blocked ? 0 : 1;
    world->walk.set(std::move(walk));
    return world;
}

std::shared_ptr<OWorld> demoWorld()
{
    QFile file(kSampleDataDir() + QStringLiteral("/office/layout.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the demo layout is missing");
    std::optional<kjson::Value> value = kjson::parse(file.readAll());
    if (!value || !value->is_object())
        qFatal("the demo layout is no map");
    kjson::Object layout = value->get_object();
    // Changed before the building is made, so all routes in this file run on a layout whose first
    // upper entry has 4 columns.
    layout["upper"].as_array()[0].as_object()["cols"] = 4;
    return buildWorld(layout);
}

/// The walking cost of a route from (sx, sy): 1 per straight step, 1.414 per diagonal one,
/// plus the extra cost of every tile entered.
double routeCost(int sx, int sy, const ORoute &route, const OExtraCost &extra = {})
{
    // Adds the cost up from the steps alone, independent of what the finder stored, so it can
    // serve as a check on the finder.
    double cost = 0;
    int x = sx;
    int y = sy;
    for (const auto &[nx, ny] : route) {
        // A step is diagonal when both coordinates change: (0, 0) to (1, 0), (2, 0), (3, 1) costs
        // 1 + 1 + 1.414 = 3.414.
        cost += (nx != x && ny != y) ? OPathfinder::kDiagonal : 1.0;
        // An empty function stands for no extra cost and must not be called.
        if (extra)
            cost += extra(nx, ny);
        x = nx;
        y = ny;
    }
    return cost;
}

/// Every step one of the eight moves onto a walkable tile, no corner cut, the start left out,
/// the target last; empty when all hold, else the first broken rule.
QString brokenRouteRule(const OWorld &w, int sx, int sy, int tx, int ty, const ORoute &route)
{
    // The bounds come first, because a broken route may name tiles off the grid and the array must
    // not be read there. Just the value 1 counts as walkable.
    const auto ok = [&](int x, int y) {
        return x >= 0 && x < w.W() && y >= 0 && y < kWorldRows &&
               w.walk()[std::size_t(w.idx(x, y))] == 1;
    };
    // Has to come before the check of the last tile, as back() on an empty route is undefined.
    if (route.empty())
        return QStringLiteral("empty route between different tiles");
    if (route.back() != OTileStep{tx, ty})
        return QStringLiteral("does not end on the target");
    int x = sx;
    int y = sy;
    for (const auto &[nx, ny] : route) {
        // Checked at every step, so a route that comes back through its start is refused as well.
        if (nx == sx && ny == sy)
            return QStringLiteral("holds the start");
        // Refuses jumps of more than one tile as well as a step that stays where it is.
        if (std::abs(nx - x) > 1 || std::abs(ny - y) > 1 || (nx == x && ny == y))
            return QStringLiteral("a step that is no move at (%1, %2)").arg(nx).arg(ny);
        if (!ok(nx, ny))
            return QStringLiteral("a blocked tile (%1, %2)").arg(nx).arg(ny);
        // A diagonal needs both tiles beside it: from (0, 0) to (1, 1) both (1, 0) and (0, 1) must
        // be walkable.
        if (nx != x && ny != y && (!ok(nx, y) || !ok(x, ny)))
            return QStringLiteral("a cut corner at (%1, %2)").arg(nx).arg(ny);
        x = nx;
        y = ny;
    }
    return {};
}

// Start and target of one search in tile coordinates, not pixels.
struct Pair {
    int sx, sy, tx, ty;
};

/// `count` seeded pairs of walkable tiles (start and target may coincide).
std::vector<Pair> randomPairs(const OWorld &w, std::uint64_t seed, int count)
{
    // Drawing from a list of the walkable tiles needs no repeated tries, however many tiles are
    // blocked. The list must not be empty.
    std::vector<int> walkable;
    for (int i = 0; i < w.W() * kWorldRows; ++i) {
        if (w.walk()[std::size_t(i)] == 1)
            walkable.push_back(i);
    }
    ORng rng(seed);
    std::vector<Pair> pairs;
    for (int k = 0; k < count; ++k) {
        // Start and target are drawn in separate statements, so their order is fixed and a seed
        // gives the same pairs each time.
        const int s = walkable[std::size_t(rng.below(int(walkable.size())))];
        const int t = walkable[std::size_t(rng.below(int(walkable.size())))];
        // Turns the index back into column and row: at a width of 64, index 130 is (2, 2).
        pairs.push_back(Pair{s % w.W(), s / w.W(), t % w.W(), t / w.W()});
    }
    return pairs;
}

} // namespace

class TestOfficePath : public QObject {
    Q_OBJECT
private slots:
    void sameTileIsAnEmptyRoute_data();
    void sameTileIsAnEmptyRoute();
    void invalidTargetsFindNothing_data();
    void invalidTargetsFindNothing();
    void blockedStartReachesItsNeighbours();
    void openFloorRoute();
    void cornersAreNeverCut_data();
    void cornersAreNeverCut();
    void extraCostBendsButNeverBlocks();
    void routesLeaveTheStartAndEndOnTheTarget();
    void popCap_data();
    void popCap();
    void searchesInARowEqualFreshOnes();
    void marksRestartWhenTheyRunOut();
    void sameRoutesAsBoost_data();
    void sameRoutesAsBoost();
};

void TestOfficePath::sameTileIsAnEmptyRoute_data()
{
    QTest::addColumn<bool>("walkable");
    QTest::newRow("walkable tile") << true;
    QTest::newRow("blocked tile") << false;
}

void TestOfficePath::sameTileIsAnEmptyRoute()
{
    QFETCH(bool, walkable);
    const std::shared_ptr<OWorld> world = gridWorld(8, {}, true);
    // The blocked row shows that the comparison of start and target comes before the look at the
    // target's walk value.
    setWalk(*world, 3, 3, walkable ? 1 : 0);
    OPathfinder finder(*world);
    const std::optional<ORoute> route = finder.find(3, 3, 3, 3);
    QVERIFY(route.has_value());
    QVERIFY(route->empty());
    // A new finder stands at 1 and a search raises it, so 1 means that the answer came without any
    // search.
    QCOMPARE(finder.generation(), qint64(1));
}

void TestOfficePath::invalidTargetsFindNothing_data()
{
    QTest::addColumn<int>("tx");
    QTest::addColumn<int>("ty");
    // On a width of 8, (-1, 2) would have index 15, which is the walkable tile (7, 1), and (8, 2)
    // would be (0, 3). Just a check of the coordinates themselves can refuse them.
    QTest::newRow("left of the grid") << -1 << 2;
    QTest::newRow("above the grid") << 2 << -1;
    QTest::newRow("right of the grid") << 8 << 2;
    QTest::newRow("below the grid") << 2 << 72;
    QTest::newRow("blocked tile") << 5 << 5;
    QTest::newRow("walk value 2") << 6 << 6;
}

void TestOfficePath::invalidTargetsFindNothing()
{
    QFETCH(int, tx);
    QFETCH(int, ty);
    const std::shared_ptr<OWorld> world = gridWorld(8, {}, true);
    setWalk(*world, 5, 5, 0);
    setWalk(*world, 6, 6, 2);
    OPathfinder finder(*world);
    // A search that works comes first. It raises the generation to 2, and the refused target below
    // must leave it there, so it is turned down before the search begins.
    QVERIFY(finder.find(0, 0, 1, 1).has_value());
    QCOMPARE(finder.generation(), qint64(2));
    QVERIFY(!finder.find(0, 0, tx, ty).has_value());
    QCOMPARE(finder.generation(), qint64(2));
}

void TestOfficePath::blockedStartReachesItsNeighbours()
{
    const std::shared_ptr<OWorld> world = gridWorld(8, {}, true);
    // The walk value of the start does not matter, so whoever stands on a blocked tile can still
    // leave it. Diagonals work too, since the tiles beside them are open.
    setWalk(*world, 3, 3, 0);
    OPathfinder finder(*world);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0)
                continue;
            const std::optional<ORoute> route = finder.find(3, 3, 3 + dx, 3 + dy);
            QVERIFY(route.has_value());
            QCOMPARE(route->size(), std::size_t(1));
            QCOMPARE(route->front(), OTileStep(3 + dx, 3 + dy));
        }
    }
    // A start outside the grid finds nothing instead of reading beyond the arrays.
    QVERIFY(!finder.find(-1, 0, 1, 1).has_value());
    // Row 72 is the first one below the grid.
    QVERIFY(!finder.find(0, 72, 1, 1).has_value());
}

void TestOfficePath::openFloorRoute()
{
    const std::shared_ptr<OWorld> world = gridWorld(8, {}, true);
    OPathfinder finder(*world);
    const std::optional<ORoute> route = finder.find(0, 0, 3, 1);
    QVERIFY(route.has_value());
    QCOMPARE(route->size(), std::size_t(3));
    // Three columns and one row apart: one diagonal and two straight steps, 3.414, is the least
    // possible.
    QVERIFY(std::abs(routeCost(0, 0, *route) - (2 + 1.414)) < 1e-9);
    QVERIFY(std::abs(finder.costOf(3, 1) - (2 + 1.414)) < 1e-5);
    // The first move tried wins among equal routes: east first, the diagonal last.
    QCOMPARE(*route, (ORoute{{1, 0}, {2, 0}, {3, 1}}));
}

void TestOfficePath::cornersAreNeverCut_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<ORoute>("expected");
    // With (1, 0) blocked the diagonal to (1, 1) would cut a corner. The route has to take two
    // straight steps at cost 2 instead of one at 1.414.
    QTest::newRow("blocked east") << QStringList{QStringLiteral(".#."), QStringLiteral("...")}
                                  << ORoute{{0, 1}, {1, 1}};
    QTest::newRow("blocked south")
        << QStringList{QStringLiteral("..."), QStringLiteral("#..")} << ORoute{{1, 0}, {1, 1}};
}

void TestOfficePath::cornersAreNeverCut()
{
    QFETCH(QStringList, rows);
    QFETCH(ORoute, expected);
    // Everything outside the drawn rows is blocked, so one shortest way round remains and the
    // expected route is unambiguous.
    const std::shared_ptr<OWorld> world = gridWorld(3, rows);
    OPathfinder finder(*world);
    const std::optional<ORoute> route = finder.find(0, 0, 1, 1);
    QVERIFY(route.has_value());
    QCOMPARE(*route, expected);
}

void TestOfficePath::extraCostBendsButNeverBlocks()
{
    // A one-wide corridor: the dear tile is still walked through.
    const std::shared_ptr<OWorld> corridor = gridWorld(8, {QStringLiteral("........")});
    OPathfinder inCorridor(*corridor);
    const OExtraCost dear = [](int x, int y) { return x == 4 && y == 0 ? 6.0 : 0.0; };
    const std::optional<ORoute> through = inCorridor.find(0, 0, 7, 0, dear);
    QVERIFY(through.has_value());
    QCOMPARE(through->size(), std::size_t(7));
    QVERIFY(std::find(through->begin(), through->end(), OTileStep(4, 0)) != through->end());
    // Seven steps at 1 plus the 6 for entering the dear tile make 13.
    QVERIFY(std::abs(inCorridor.costOf(7, 0) - 13.0) < 1e-5);

    // On open floor the route bends round the dear tile at a cost below 6 more.
    const std::shared_ptr<OWorld> floor = gridWorld(8, {}, true);
    OPathfinder onFloor(*floor);
    const OExtraCost dearMiddle = [](int x, int y) { return x == 4 && y == 3 ? 6.0 : 0.0; };
    const std::optional<ORoute> round = onFloor.find(0, 3, 7, 3, dearMiddle);
    QVERIFY(round.has_value());
    QVERIFY(std::find(round->begin(), round->end(), OTileStep(4, 3)) == round->end());
    // Straight through would cost 7 + 6 = 13. Stepping aside and back takes two diagonals and five
    // straight steps, 5 + 2 * 1.414 = 7.828.
    QVERIFY(routeCost(0, 3, *round, dearMiddle) < 7 + 6);
}

void TestOfficePath::routesLeaveTheStartAndEndOnTheTarget()
{
    const std::shared_ptr<OWorld> world = demoWorld();
    OPathfinder finder(*world);
    int found = 0;
    for (const Pair &p : randomPairs(*world, 7, 300)) {
        const std::optional<ORoute> route = finder.find(p.sx, p.sy, p.tx, p.ty);
        // Pairs without a route are passed over, and so are pairs on one tile, whose empty route
        // is right but would break the first rule.
        if (!route || (p.sx == p.tx && p.sy == p.ty))
            continue;
        ++found;
        const QString broken = brokenRouteRule(*world, p.sx, p.sy, p.tx, p.ty, *route);
        QVERIFY2(broken.isEmpty(), qPrintable(broken));
    }
    // Makes sure that enough routes were really checked and the loop did not skip nearly all
    // pairs.
    QVERIFY(found > 100);
}

void TestOfficePath::popCap_data()
{
    QTest::addColumn<int>("fieldWidth");
    QTest::addColumn<bool>("dearTarget");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("pops");
    // A field of `fieldWidth` × 72 tiles walled off on its right but for the bottom tile, which
    // costs a million: every tile of the field is cheaper to expand than passing it.
    QTest::newRow("small field: the target behind the gap is found") << 300 << false << true << -1;
    QTest::newRow("field beyond the cap: never seen, nothing found")
        << 590 << false << false << 40000;
    // The target beside the start costs the million itself: seen at once, popped never.
    QTest::newRow("field beyond the cap: seen target, its route") << 590 << true << true << 40000;
}

void TestOfficePath::popCap()
{
    QFETCH(int, fieldWidth);
    QFETCH(bool, dearTarget);
    QFETCH(bool, found);
    QFETCH(int, pops);
    // The six further columns are the wall and five behind it, where the target at fieldWidth + 3
    // lies.
    const int w = fieldWidth + 6;
    const std::shared_ptr<OWorld> world = gridWorld(w, {}, true);
    // Leaves out the last row: the tile at the foot of the wall is the one gap.
    for (int y = 0; y < kWorldRows - 1; ++y)
        setWalk(*world, fieldWidth, y, 0);
    // The start is in the top row right beside the wall, as far from the gap as that column
    // allows. The dear target is its left neighbour.
    const int sx = fieldWidth - 1;
    const int tx = dearTarget ? fieldWidth - 2 : fieldWidth + 3;
    const OExtraCost extra = [&](int x, int y) {
        const bool gap = x == fieldWidth && y == kWorldRows - 1;
        const bool dear = dearTarget && x == tx && y == 0;
        return gap || dear ? 1e6 : 0.0;
    };
    OPathfinder finder(*world);
    // The dear target is seen when the start is expanded, but at a cost of a million it waits
    // behind all other tiles until the cap ends the search. Its route must still be returned.
    const std::optional<ORoute> route = finder.find(sx, 0, tx, 0, extra);
    QCOMPARE(route.has_value(), found);
    if (pops >= 0)
        QCOMPARE(finder.lastPops(), pops);
    else
        QVERIFY(finder.lastPops() < OPathfinder::kMaxPops);
    if (route) {
        QCOMPARE(route->back(), OTileStep(tx, 0));
        if (dearTarget)
            QCOMPARE(route->size(), std::size_t(1));
    }
}

void TestOfficePath::searchesInARowEqualFreshOnes()
{
    const std::shared_ptr<OWorld> world = demoWorld();
    // One finder keeps its arrays over all searches and is compared with a new one for each pair.
    // Anything left from an earlier search would make the routes differ.
    OPathfinder reused(*world);
    const OExtraCost extra = [](int x, int y) { return (x * 7 + y * 3) % 5 == 0 ? 6.0 : 0.0; };
    int k = 0;
    for (const Pair &p : randomPairs(*world, 11, 20)) {
        const OExtraCost none;
        // Alternates between no extra cost and `extra`, so that costs left from a search with
        // extras would show in the next one without.
        const OExtraCost &cost = k++ % 2 ? extra : none;
        OPathfinder fresh(*world);
        QCOMPARE(reused.find(p.sx, p.sy, p.tx, p.ty, cost),
                 fresh.find(p.sx, p.sy, p.tx, p.ty, cost));
    }
    // A pair on one tile would not raise the count either, so the sum also relies on seed 11
    // drawing no such pair.
    QCOMPARE(reused.generation(), qint64(1 + 20)); // every target passed the checks
}

void TestOfficePath::marksRestartWhenTheyRunOut()
{
    const std::shared_ptr<OWorld> world = randomGrid(5, 0.25);
    OPathfinder worn(*world);
    // Starts just below the last generation, so the marks run out within these few searches and
    // not after a huge number of them.
    worn.restartMarksAt(OPathfinder::kLastGeneration - 2);
    OPathfinder fresh(*world);
    for (const Pair &p : randomPairs(*world, 5, 6)) {
        // A pair on one tile starts no search and would use up no generation.
        if (p.sx == p.tx && p.sy == p.ty)
            continue;
        QCOMPARE(worn.find(p.sx, p.sy, p.tx, p.ty), fresh.find(p.sx, p.sy, p.tx, p.ty));
    }
    // A small number proves that the count did start again. Without a restart it would still be
    // close to kLastGeneration.
    QVERIFY(worn.generation() < 10);
}

void TestOfficePath::sameRoutesAsBoost_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<bool>("withExtra");
    QTest::newRow("demo building") << QStringLiteral("demo") << false;
    QTest::newRow("random grid 1") << QStringLiteral("1") << false;
    QTest::newRow("random grid 2") << QStringLiteral("2") << false;
    QTest::newRow("random grid 3") << QStringLiteral("3") << false;
    QTest::newRow("random grid 3, people standing") << QStringLiteral("3") << true;
}

void TestOfficePath::sameRoutesAsBoost()
{
    QFETCH(QString, grid);
    QFETCH(bool, withExtra);
    const std::shared_ptr<OWorld> world =
        grid == QLatin1String("demo") ? demoWorld() : randomGrid(grid.toULongLong() * 1000, 0.3);
    // About one tile in nine costs 6 more, spread evenly over the grid.
    const OExtraCost extra = [](int x, int y) { return (x * 13 + y * 7) % 9 == 0 ? 6.0 : 0.0; };
    const OExtraCost cost = withExtra ? extra : OExtraCost{};
    // The Boost router gets the extra cost once, here, while the finder gets it with each call.
    // Both must have the same one or the costs cannot agree.
    office_path_oracle::BoostGridRouter boost(world->W(), kWorldRows, world->walk(), cost);
    OPathfinder finder(*world);
    int routes = 0;
    int none = 0;
    // The seed depends on the length of the name: 4 * 31 + 5 = 129 for "demo", 36 for each random
    // grid. Grid 3 is thus tried with the same pairs with and without extra costs.
    for (const Pair &p : randomPairs(*world, grid.size() * 31 + 5, 2000)) {
        const std::optional<ORoute> ours = finder.find(p.sx, p.sy, p.tx, p.ty, cost);
        const std::optional<double> theirs = boost.cost(p.sx, p.sy, p.tx, p.ty);
        // Both must first agree on whether there is a route at all. After that the costs are
        // compared, not the tiles, because several routes can be equally cheap.
        QVERIFY2(
            ours.has_value() == theirs.has_value(),
            qPrintable(
                QStringLiteral("(%1, %2) → (%3, %4)").arg(p.sx).arg(p.sy).arg(p.tx).arg(p.ty)));
        if (!ours) {
            ++none;
            continue;
        }
        ++routes;
        const double ourCost = routeCost(p.sx, p.sy, *ours, cost);
        QVERIFY2(std::abs(ourCost - *theirs) < 1e-3,
                 qPrintable(QStringLiteral("(%1, %2) → (%3, %4): %5 against %6")
                                .arg(p.sx)
                                .arg(p.sy)
                                .arg(p.tx)
                                .arg(p.ty)
                                .arg(ourCost)
                                .arg(*theirs)));
        // On one tile the empty route is right and costs 0, but brokenRouteRule would report it as
        // broken.
        if (p.sx != p.tx || p.sy != p.ty) {
            const QString broken = brokenRouteRule(*world, p.sx, p.sy, p.tx, p.ty, *ours);
            QVERIFY2(broken.isEmpty(), qPrintable(broken));
        }
    }
    // Guards against a run in which nearly all pairs had no route and hardly any cost was
    // compared.
    QVERIFY(routes > 500);
    if (grid != QLatin1String("demo"))
        QVERIFY(none > 0); // a random grid has islands: both must miss them alike
}

QTEST_GUILESS_MAIN(TestOfficePath)
#include "tst_office_path.moc"
