// The AI office's live state: actor and intent records, the simulation's construction and
// indexes, the occupied-tile cost of routes, the frame update's doors, elevators, chairs,
// printers, room lights, factory stations and rack sparks, and one run from one seed.
#include "test_support.h"

#include "kits/tv_office_world/model/office_world/office_sim.h"

#include <QFile>
#include <QTest>

#include <cmath>
#include <set>

using namespace office_world;

namespace {

// Puts an OSim with a fixed seed and a fixed clock on a world built from the sample layout and
// checks what its calls leave behind. A typical test sets a few fields by hand, steps update()
// with a frame length and a running time, and then reads the same OWorld again, because the
// simulation writes doors, elevators, lights, chairs and printers straight into it. A world shared
// between tests would carry that state over, so it is built anew each time. Actors enter through
// standingOn(), which registers them already placed.
std::shared_ptr<OWorld> demoWorld()
{
    // A layout that is missing, does not parse or is not a map ends the whole program through
    // qFatal, so the tests never run on a half-built world.
    QFile file(kSampleDataDir() + QStringLiteral("/office/layout.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the demo layout is missing");
    std::optional<kjson::Value> value = kjson::parse(file.readAll());
    if (!value || !value->is_object())
        qFatal("the demo layout is no map");
    return buildWorld(value->get_object());
}

// The simulation asks this function for the time of day, so a run gives the same result whatever
// the hour or the date on the machine.
QDateTime fixedTime()
{
    return QDateTime(QDate(2026, 4, 1), QTime(9, 30), QTimeZone::utc());
}

// The seed and the clock are the two inputs that could differ between runs, and both are fixed
// here. Tests that depend on particular random choices pass their own seed.
std::unique_ptr<OSim> makeSim(const std::shared_ptr<OWorld> &world, std::uint64_t seed = 1)
{
    return std::make_unique<OSim>(world, seed, [] { return fixedTime(); });
}

/// An actor standing (state "arrived") visible on tile (tx, ty).
std::shared_ptr<OActor> standingOn(OSim &sim, int id, int tx, int ty,
                                   const QString &state = QStringLiteral("arrived"))
{
    // With 16 px tiles, tile (10, 10) becomes the pixel position (168, 171): half a tile across,
    // and 11 px down from the tile's upper edge.
    auto actor = std::make_shared<OActor>(QStringLiteral("person"), id, kjson::Object{});
    actor->x = tx * kTilePx + 8;
    actor->y = ty * kTilePx + 11;
    actor->visible = true;
    actor->state = state;
    // Position, visibility and state are set before the actor is registered. The caller gets the
    // same object back, so a later change such as visible = false reaches the simulation without
    // another call.
    sim._addActor(actor);
    return actor;
}

// Returns the first match in world order as a pointer into world.rooms, so it is valid only as
// long as that world. The result is null when no room matches, and callers have to check it.
ORoom *roomWhere(OWorld &world, const std::function<bool(const ORoom &)> &test)
{
    for (ORoom &room : world.rooms) {
        if (test(room))
            return &room;
    }
    return nullptr;
}

/// A tile of `room` whose `room` layer entry is the room itself.
OTileStep tileIn(const OWorld &world, const ORoom &room)
{
    // The room's rectangle is searched row by row, since a tile inside it may be entered under
    // another room. The comparison is by address, so `room` must be an element of this world's own
    // list and not a copy.
    for (int y = room.y; y < room.y + room.h; ++y) {
        for (int x = room.x; x < room.x + room.w; ++x) {
            if (world.roomAt(x, y) == &room)
                return {x, y};
        }
    }
    qFatal("room without tiles");
}

} // namespace

// Qt Test runs the private slots in the order of declaration and feeds each row of a `_data` slot
// to the slot of the same name. No slot relies on an earlier one: those that need a simulation
// build their own.
class TestOfficeSim : public QObject {
    Q_OBJECT
private slots:
    void newActorRecord();
    void claimIds_data();
    void claimIds();
    void constructionIndexesTheWorld();
    void occupiedCost_data();
    void occupiedCost();
    void easingNeverOvershoots();
    void elevatorTravelsAndSnaps();
    void dwellingElevatorNeverWanders();
    void wanderingLevels_data();
    void wanderingLevels();
    void doorsOpenAhead_data();
    void doorsOpenAhead();
    void roomLightsSettle();
    void chairTurnsAndStopsOnAFrame();
    void printerRestsAfterItsJob();
    void stationCounts_data();
    void stationCounts();
    void rackSparksAboveTheLoad_data();
    void rackSparksAboveTheLoad();
    void particlesAreBounded();
    void oneSeedOneRun();
    void droppedMidRunLeavesNothing();
};

// Other tests set only the fields they care about, so they lean on these defaults. A new actor is
// hidden, idle and without a path, place or intent until something gives it one.
void TestOfficeSim::newActorRecord()
{
    const OActor actor(QStringLiteral("agent"), 4, kjson::Object{{"name", "Ana"}});
    QCOMPARE(actor.facing, QStringLiteral("down"));
    QCOMPARE(actor.pose, QStringLiteral("stand"));
    QCOMPARE(actor.state, QStringLiteral("idle"));
    QVERIFY(!actor.visible);
    QCOMPARE(actor.color, QStringLiteral("#5af2d6"));
    QVERIFY(actor.path.empty());
    QVERIFY(!actor.spot && !actor.home && !actor.target);
    QVERIFY(!actor.intent && !actor.routine);
    QCOMPARE(actor.data.at("name").as_string(), "Ana");
}

// A claim id is the number, a colon and the kind, so 17 and "person" give "17:person". A negative
// number keeps its sign, as in "-3:task".
void TestOfficeSim::claimIds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("cid");
    QTest::newRow("person") << QStringLiteral("person") << 17 << QStringLiteral("17:person");
    QTest::newRow("agent") << QStringLiteral("agent") << 17 << QStringLiteral("17:agent");
    QTest::newRow("task") << QStringLiteral("task") << -3 << QStringLiteral("-3:task");
}

void TestOfficeSim::claimIds()
{
    QFETCH(QString, kind);
    QFETCH(int, id);
    QFETCH(QString, cid);
    QCOMPARE(OActor(kind, id, {}).cid(), cid);
    // People and agents are numbered separately and may share a number. The kind in the id keeps
    // person 17 from passing as the holder of a place claimed by agent 17.
    QVERIFY(OActor(QStringLiteral("person"), 17, {}).cid() !=
            OActor(QStringLiteral("agent"), 17, {}).cid());
}

// The indexes are filled by the constructor alone, so no update() runs before they are read.
void TestOfficeSim::constructionIndexesTheWorld()
{
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    const int w = world->W();
    for (const ODoor &door : world->doors) {
        // A horizontal door covers its own row and the one below it, so both must lead to the
        // door. For a vertical door the offset is 0 and the second check repeats the first. Keys
        // are x + y * width: with a width of 100, tile (5, 2) has the key 205.
        const int below = door.orient == QLatin1String("h") ? 1 : 0;
        for (int j = 0; j < door.len; ++j) {
            QVERIFY(sim->doorAt.contains(door.tx + j + door.ty * w));
            QVERIFY(sim->doorAt.contains(door.tx + j + (door.ty + below) * w));
        }
    }
    // The sum over the rooms must equal the number of spots in the world, so a spot that was left
    // out or filed twice changes the total.
    std::size_t indexed = 0;
    for (const auto &list : sim->spotsByRoom)
        indexed += list.size();
    QCOMPARE(indexed, world->spots.size());
    // The lists hold pointers to the world's own spots in world order. _pickSpot breaks ties by
    // that order, so the first spot of the world must lead the list of its room.
    const std::vector<OSpot *> &first = sim->spotsByRoom.value(world->spots.front().room->key);
    QCOMPARE(first.front(), &world->spots.front());
    // Two robots start in the corridors and the third is the factory's forklift. The start pixels
    // repeat the tile rule of standingOn(): three tiles right and one down from the corridor's
    // corner, plus 8 and 11.
    QCOMPARE(sim->robots.size(), std::size_t(3));
    QCOMPARE(sim->robots[0].home, QStringLiteral("corridor1"));
    QCOMPARE(sim->robots[1].home, QStringLiteral("corridor2"));
    const ORoom *corridor = world->roomOf(QStringLiteral("corridor1"));
    QCOMPARE(sim->robots[0].x, double((corridor->x + 3) * 16 + 8));
    QCOMPARE(sim->robots[0].y, double((corridor->y + 1) * 16 + 11));
    QVERIFY(sim->robots[2].forklift);
    QCOMPARE(sim->robots[2].wait, 2.0);
    QCOMPARE(sim->robots[2].fabRoom, world->roomOf(QStringLiteral("fab")));
    QCOMPARE(sim->pathfinder.generation(), qint64(1));
    QCOMPARE(sim->elevatorLevels, 9);
    QCOMPARE(sim->nextCarIn, 1.0);
}

// All three rows expect 6. The cost belongs to the tile and is not added up per person, so two
// people standing there cost as much as one, and a second actor who walks or is hidden changes
// nothing.
void TestOfficeSim::occupiedCost_data()
{
    QTest::addColumn<QString>("secondState");
    QTest::addColumn<bool>("secondVisible");
    QTest::addColumn<double>("cost");
    QTest::newRow("two standing") << QStringLiteral("arrived") << true << 6.0;
    QTest::newRow("one idle, one walking") << QStringLiteral("walking") << true << 6.0;
    QTest::newRow("one standing, one hidden") << QStringLiteral("idle") << false << 6.0;
}

void TestOfficeSim::occupiedCost()
{
    QFETCH(QString, secondState);
    QFETCH(bool, secondVisible);
    QFETCH(double, cost);
    const std::unique_ptr<OSim> sim = makeSim(demoWorld());
    const std::shared_ptr<OActor> mover = standingOn(*sim, 1, 10, 10);
    // This actor is visible and idle in each row, so tile (20, 20) is taken whatever the second
    // actor does. Both "idle" and "arrived" count as standing.
    standingOn(*sim, 2, 20, 20, QStringLiteral("idle"));
    const std::shared_ptr<OActor> second = standingOn(*sim, 3, 20, 20, secondState);
    second->visible = secondVisible;
    std::shared_ptr<OActor> walker = standingOn(*sim, 4, 30, 30, QStringLiteral("walking"));
    std::shared_ptr<OActor> hidden = standingOn(*sim, 5, 31, 30);
    hidden->visible = false;
    // The mover is passed in so that its own tile stays free. Otherwise a route would be charged
    // for the tile on which it starts.
    const OExtraCost extra = sim->_occupiedCost(mover.get());
    QCOMPARE(extra(20, 20), cost);
    QCOMPARE(extra(10, 10), 0.0); // the mover's own tile
    QCOMPARE(extra(30, 30), 0.0);
    QCOMPARE(extra(31, 30), 0.0);
    // Without a mover nobody is left out, so the tile that was free for actor 1 now costs 6 like
    // any other taken one.
    QCOMPARE(sim->_occupiedCost(nullptr)(10, 10), 6.0);
    // A snapshot: who moves later does not change a cost already taken.
    standingOn(*sim, 6, 40, 40);
    QCOMPARE(extra(40, 40), 0.0);
}

// Eased values approach their goal by a share that depends on dt, and a long frame must not carry
// them past it. The bounds are therefore checked after each frame of 0.1 s and not only at the
// end.
void TestOfficeSim::easingNeverOvershoots()
{
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    ODoor &door = world->doors.front();
    // The walker has no path, so it holds the door open only through the tile on which it stands.
    auto walker = standingOn(*sim, 1, door.tx, door.ty, QStringLiteral("walking"));
    OElevator &elevator = world->elevators.front();
    // The dwell time outlasts the 12 simulated seconds of this test, so the car stays at its level
    // with the door open.
    elevator.dwell = 100;
    ORoom *room = world->roomAt(door.tx, door.ty);
    double t = 0;
    for (int frame = 0; frame < 60; ++frame) {
        t += 0.1;
        sim->update(0.1, t, 0);
        QVERIFY(door.open <= 1.0 && door.open >= 0.0);
        QVERIFY(elevator.door <= 1.0 && elevator.door >= 0.0);
        for (const ORoom &r : world->rooms)
            QVERIFY2(r.lit <= 1.0 && r.lit >= 0.0, qPrintable(r.key));
    }
    QVERIFY(door.open > 0.99);
    QVERIFY(elevator.door > 0.99);
    // Corridors and outdoor places are left out because they do not go to full light when somebody
    // enters. The lookup may also yield no room at all for a door tile.
    if (room && !room->corridor && !room->outdoor)
        QVERIFY(room->lit > 0.99);
    // Walking away: the door closes, never below shut.
    walker->visible = false;
    for (int frame = 0; frame < 60; ++frame) {
        t += 0.1;
        sim->update(0.1, t, 0);
        QVERIFY(door.open >= 0.0 && door.open <= 1.0);
    }
    QVERIFY(door.open < 0.01);
}

// The car moves 0.8 levels a second, which is 0.04 in a frame of 0.05 s. Meanwhile its door closes
// at 3 a second, or 0.15 a frame, and stops at 0.
void TestOfficeSim::elevatorTravelsAndSnaps()
{
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    OElevator &e = world->elevators.front();
    e.pos = 1.0;
    e.target = 3.0;
    e.door = 1.0;
    e.dwell = 1e9; // no wandering in between
    double t = 0;
    int frames = 0;
    for (;;) {
        // The values before the update are kept because the expected step depends on the distance
        // that was left then, not on what is left afterwards.
        const double before = e.pos;
        const double remaining = e.target - before;
        const double doorBefore = e.door;
        t += 0.05;
        sim->update(0.05, t, 0);
        ++frames;
        QVERIFY(frames < 100);
        // Within 0.02 of the target the car is set onto it and its direction becomes 0. Without
        // this, rounding in the many small steps could leave it slightly off the level for good.
        if (remaining <= 0.02) {
            QCOMPARE(e.pos, 3.0); // exactly
            QCOMPARE(e.dir, 0);
            break;
        }
        // The last step is cut to the distance that remains, so the car cannot run past the
        // target. The small tolerance takes up the rounding of the repeated additions.
        QVERIFY(std::abs(e.pos - before - std::min(remaining, 0.04)) < 1e-9);
        QCOMPARE(e.dir, 1);
        QVERIFY(std::abs(e.door - std::max(0.0, doorBefore - 0.15)) < 1e-12);
    }
    // Two levels at 0.04 a frame take 50 frames, and the frame that finds the car at its target
    // and reports the stop may come on top.
    QVERIFY2(frames == 50 || frames == 51, qPrintable(QString::number(frames)));
}

// This covers 2000 simulated seconds, long enough for a car that ignored its dwell time to pick a
// new level. Position and target start equal, so any movement at all would have to come from
// wandering.
void TestOfficeSim::dwellingElevatorNeverWanders()
{
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world, 3);
    for (OElevator &e : world->elevators) {
        e.pos = 2;
        e.target = 2;
        e.dwell = 1e9;
    }
    double t = 0;
    for (int frame = 0; frame < 20000; ++frame) {
        t += 0.1;
        sim->update(0.1, t, 0);
    }
    for (const OElevator &e : world->elevators) {
        QCOMPARE(e.target, 2.0);
        QCOMPARE(e.pos, 2.0);
    }
}

// elevatorLevels counts only for a building with V3 elevators. In the first row it is set to 3 and
// must be ignored, so the cars still use levels up to 9.
void TestOfficeSim::wanderingLevels_data()
{
    QTest::addColumn<bool>("v3");
    QTest::addColumn<int>("levels");
    QTest::addColumn<int>("highest");
    QTest::newRow("building without V3 elevators") << false << 3 << 9;
    QTest::newRow("V3 elevators, three levels") << true << 3 << 3;
}

void TestOfficeSim::wanderingLevels()
{
    QFETCH(bool, v3);
    QFETCH(int, levels);
    QFETCH(int, highest);
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world, 9);
    sim->v3Elevators = v3;
    sim->elevatorLevels = levels;
    // Every target a car is given by wandering: a whole level in 1..highest, never 0.
    std::set<double> picked;
    // A new target shows only as a change from the last one seen, so a car that picks its old
    // level again goes unnoticed. That does no harm, as the level was checked when it first
    // appeared.
    std::vector<double> last;
    for (const OElevator &e : world->elevators)
        last.push_back(e.target);
    double t = 0;
    for (int frame = 0; frame < 40000; ++frame) {
        t += 0.1;
        sim->update(0.1, t, 0);
        std::size_t k = 0;
        for (const OElevator &e : world->elevators) {
            if (e.target != last[k]) {
                picked.insert(e.target);
                last[k] = e.target;
            }
            ++k;
        }
    }
    // Four different levels are enough to show real wandering in the tall building. With only
    // three levels all of them must turn up, since min(3, 4) is 3.
    QVERIFY(picked.size() >= std::size_t(std::min(highest, 4)));
    for (const double level : picked) {
        QVERIFY2(level == std::floor(level), qPrintable(QString::number(level)));
        QVERIFY2(level >= 1 && level <= highest, qPrintable(QString::number(level)));
    }
}

// stepsAhead is the position of the door in the walker's path: 0 is the next step and 1 the one
// after. For the robot, a negative number means on the door and 0 means two tiles to its east.
void TestOfficeSim::doorsOpenAhead_data()
{
    QTest::addColumn<QString>("who");
    QTest::addColumn<int>("stepsAhead");
    QTest::addColumn<bool>("opens");
    QTest::newRow("walker, door on the next step") << QStringLiteral("walker") << 0 << true;
    QTest::newRow("walker, door on the second-next step") << QStringLiteral("walker") << 1 << true;
    QTest::newRow("walker, door three steps ahead") << QStringLiteral("walker") << 2 << false;
    QTest::newRow("robot on the door") << QStringLiteral("robot") << -1 << true;
    QTest::newRow("robot beside the door") << QStringLiteral("robot") << 0 << false;
}

void TestOfficeSim::doorsOpenAhead()
{
    QFETCH(QString, who);
    QFETCH(int, stepsAhead);
    QFETCH(bool, opens);
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    // The robots from the constructor are removed, because one of them near the chosen door could
    // open it and hide the result.
    sim->robots.clear();
    ODoor *door = nullptr;
    for (ODoor &d : world->doors) {
        if (d.orient == QLatin1String("v") && d.len == 1) {
            door = &d;
            break;
        }
    }
    QVERIFY(door);
    // A vertical door is passed from west to east along its row.
    const int row = door->ty;
    if (who == QLatin1String("walker")) {
        // The walker stands six tiles west of the door, so its own tile cannot be the reason for
        // opening. Only the path counts: with stepsAhead 1 it holds the tile before the door and
        // then the door.
        auto walker = standingOn(*sim, 1, door->tx - 6, row, QStringLiteral("walking"));
        for (int k = stepsAhead; k >= 0; --k)
            walker->path.emplace_back(door->tx - k, row);
        walker->pathIndex = 0;
    } else {
        const int tx = door->tx + (stepsAhead < 0 ? 0 : 2);
        sim->robots.emplace_back(QStringLiteral("corridor1"), tx * 16 + 8, row * 16 + 11);
    }
    sim->update(0.05, 0.05, 0);
    // `want` is the decision of this frame and `open` the eased position. After a single update
    // the door must have begun to move exactly when it is wanted.
    QCOMPARE(door->want == 1, opens);
    QCOMPARE(door->open > 0, opens);
}

void TestOfficeSim::roomLightsSettle()
{
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    // The lobby, the hub and dark rooms keep some light when empty, and factory rooms, corridors
    // and outdoor places follow rules of their own. The room picked here is one that goes fully
    // dark.
    ORoom *office = roomWhere(*world, [](const ORoom &r) {
        return !r.corridor && !r.outdoor && !r.factory && !r.dark &&
               r.key != QLatin1String("lobby") && r.key != QLatin1String("hub");
    });
    ORoom *factoryRoom = roomWhere(*world, [](const ORoom &r) { return r.factory && !r.corridor; });
    ORoom *factoryCorridor =
        roomWhere(*world, [](const ORoom &r) { return r.factory && r.corridor; });
    ORoom *dark =
        roomWhere(*world, [](const ORoom &r) { return r.dark && !r.corridor && !r.outdoor; });
    QVERIFY(office && factoryRoom && factoryCorridor);
    const auto [ox, oy] = tileIn(*world, *office);
    const auto [fx, fy] = tileIn(*world, *factoryRoom);
    auto inOffice = standingOn(*sim, 1, ox, oy);
    auto inFactory = standingOn(*sim, 2, fx, fy);
    double t = 0;
    const auto run = [&](int frames) {
        for (int k = 0; k < frames; ++k) {
            t += 0.1;
            sim->update(0.1, t, 0);
        }
    };
    // A room entered goes toward 1 at 1.5 a second.
    sim->update(0.1, t += 0.1, 0);
    QVERIFY(std::abs(office->lit - 0.15) < 1e-12);
    // Twenty simulated seconds let each light settle. The factory corridor reaches 0.85 because
    // somebody is in the factory, although nobody stands in the corridor itself.
    run(200);
    QVERIFY(office->lit > 0.999);
    QVERIFY(std::abs(factoryCorridor->lit - 0.85) < 1e-3);
    // The two actors leave one after the other. With only the office empty, the factory corridor
    // must stay at 0.85; it falls to 0.15 once the factory is empty too.
    inOffice->visible = false;
    run(200);
    QVERIFY(office->lit < 1e-3);
    QVERIFY(std::abs(world->roomOf(QStringLiteral("lobby"))->lit - 0.4) < 1e-3);
    QVERIFY(std::abs(world->roomOf(QStringLiteral("hub"))->lit - 0.4) < 1e-3);
    if (dark)
        QVERIFY(std::abs(dark->lit - 0.3) < 1e-3);
    QVERIFY(std::abs(factoryCorridor->lit - 0.85) < 1e-3);
    inFactory->visible = false;
    run(200);
    QVERIFY(std::abs(factoryCorridor->lit - 0.15) < 1e-3);
    for (const ORoom &r : world->rooms) {
        if (r.outdoor && !r.corridor)
            QVERIFY(r.lit < 1e-9);
        if (r.corridor && !r.factory)
            QVERIFY(std::abs(r.lit - 0.7) < 1e-3);
    }
}

void TestOfficeSim::chairTurnsAndStopsOnAFrame()
{
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    OObj *chair = nullptr;
    for (OObj &o : world->objs) {
        if (o.kind == QLatin1String("chair")) {
            chair = &o;
            break;
        }
    }
    QVERIFY(chair);
    // `spin` is the number of frames still to turn, not a speed. It has to run out in the fifth
    // update and not before, while the frame wraps round within 0 to 8.
    chair->frame = 6.2;
    chair->spin = 3.5;
    double t = 0;
    for (int frame = 1; frame <= 5; ++frame) {
        t += 0.05;
        sim->update(0.05, t, 0);
        QVERIFY(chair->frame >= 0 && chair->frame < 8);
        if (frame < 5)
            QVERIFY(chair->spin > 0);
    }
    // Qt compares doubles by relative difference, so a comparison with 0.0 passes only for an
    // exact zero. A tiny rest of spin would keep the chair turning.
    QCOMPARE(chair->spin, 0.0);
    QCOMPARE(chair->frame, std::floor(chair->frame));
    QCOMPARE(chair->frame, 2.0); // 6.2 + 3.5 frames round the dial: 1.7, then the whole frame
}

void TestOfficeSim::printerRestsAfterItsJob()
{
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    QVERIFY(!world->printers.empty());
    OObj *printer = world->printers.front();
    // A job starts at 1 and runs down. It must still be going after 25 frames, or 2.5 s, and be
    // exactly 0 after 27 frames, or 2.7 s.
    printer->busy = 1;
    double t = 0;
    for (int frame = 1; frame <= 27; ++frame) {
        t += 0.1;
        sim->update(0.1, t, 0);
        if (frame == 25)
            QVERIFY(printer->busy > 0);
    }
    QCOMPARE(printer->busy, 0.0);
}

// A worker counts only after arriving and only on a spot of a bench kind. Passing by or standing
// on the floor of the same station leaves the count at 0.
void TestOfficeSim::stationCounts_data()
{
    QTest::addColumn<QString>("spotKind");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("workers");
    QTest::newRow("arrived on a second bench")
        << QStringLiteral("fabwork2") << QStringLiteral("arrived") << 1;
    QTest::newRow("arrived on a bench")
        << QStringLiteral("fabwork") << QStringLiteral("arrived") << 1;
    QTest::newRow("walking past a bench")
        << QStringLiteral("fabwork2") << QStringLiteral("walking") << 0;
    QTest::newRow("arrived on the floor")
        << QStringLiteral("floor") << QStringLiteral("arrived") << 0;
}

void TestOfficeSim::stationCounts()
{
    QFETCH(QString, spotKind);
    QFETCH(QString, state);
    QFETCH(int, workers);
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    OSpot *spot = nullptr;
    for (OSpot &s : world->spots) {
        if (s.kind == spotKind && s.room && s.room->factory) {
            spot = &s;
            break;
        }
    }
    // A place on the bare floor is made while walking, never laid out: one beside a station.
    OSpot floorSpot;
    if (!spot && spotKind == QLatin1String("floor")) {
        const OFabStation &station = world->fab().stations.front();
        floorSpot.kind = spotKind;
        floorSpot.room = station.room;
        floorSpot.tx = station.room->x + 1;
        floorSpot.ty = station.room->y + 1;
        floorSpot.temp = true;
        spot = &floorSpot;
    }
    QVERIFY2(spot, qPrintable(spotKind));
    // The counts start at a wrong 5, so the test also shows that update() counts afresh each frame
    // and resets the stations where nobody works.
    for (const OFabStation &station : world->fab().stations)
        station.room->workers = 5;
    auto actor = standingOn(*sim, 1, spot->tx, spot->ty, state);
    // The spot is set directly, without _goTo, so no arrival code runs and the count depends only
    // on the actor's state and the kind of the spot.
    actor->spot = spot;
    sim->update(0.05, 0.05, 0);
    QCOMPARE(spot->room->workers, workers);
    for (const OFabStation &station : world->fab().stations) {
        if (station.room != spot->room)
            QCOMPARE(station.room->workers, 0);
    }
}

// The limit is strict: 85 gives no sparks and 85.5 does. A load given as text, a list in place of
// the metrics or no metrics at all count as no load and must not stop the update.
void TestOfficeSim::rackSparksAboveTheLoad_data()
{
    QTest::addColumn<QByteArray>("live");
    QTest::addColumn<bool>("sparks");
    QTest::newRow("load 85") << QByteArray(R"({"metrics": {"load_percent": 85}})") << false;
    QTest::newRow("load 85.5") << QByteArray(R"({"metrics": {"load_percent": 85.5}})") << true;
    QTest::newRow("load as text") << QByteArray(R"({"metrics": {"load_percent": "99"}})") << false;
    QTest::newRow("metrics not a map") << QByteArray(R"({"metrics": [99]})") << false;
    QTest::newRow("no metrics") << QByteArray(R"({})") << false;
}

void TestOfficeSim::rackSparksAboveTheLoad()
{
    QFETCH(QByteArray, live);
    QFETCH(bool, sparks);
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    sim->keepLive(kjson::parse(live)->get_object());
    int seen = 0;
    double t = 0;
    for (int frame = 0; frame < 600; ++frame) {
        t += 0.05;
        sim->update(0.05, t, 0);
        for (const OParticle &p : sim->particles)
            seen += p.kind == QLatin1String("spark") ? 1 : 0;
        // Sparks live longer than a frame, so the list is emptied after counting. Otherwise one
        // spark would be counted again in each frame of its life.
        sim->particles.clear();
    }
    QCOMPARE(seen > 0, sparks);
    // Sparks come in bursts of four, so the total over 30 simulated seconds must be a multiple of
    // 4.
    if (sparks)
        QCOMPARE(seen % 4, 0);
}

// An old particle is dropped only when the list already holds more than 400 before the new one is
// added, so it can reach 401. The oldest goes first: after 402 calls the particle with x = 0 is
// gone and x = 1 leads.
void TestOfficeSim::particlesAreBounded()
{
    const std::unique_ptr<OSim> sim = makeSim(demoWorld());
    for (int k = 0; k < 400; ++k)
        sim->emitParticle(
            OParticle{QStringLiteral("bit"), double(k), 0, 0, 0, 5, 0, 1, 1, 0, {}, {}});
    QCOMPARE(sim->particles.size(), std::size_t(400));
    sim->emitParticle(OParticle{QStringLiteral("bit"), 400, 0, 0, 0, 5, 0, 1, 1, 0, {}, {}});
    QCOMPARE(sim->particles.size(), std::size_t(401));
    sim->emitParticle(OParticle{QStringLiteral("bit"), 401, 0, 0, 0, 5, 0, 1, 1, 0, {}, {}});
    QCOMPARE(sim->particles.size(), std::size_t(401));
    QCOMPARE(sim->particles.front().x, 1.0);
    // Motion: position by velocity, then velocity by gravity; spent particles go.
    sim->particles.clear();
    sim->emitParticle(
        OParticle{QStringLiteral("spark"), 0, 0, 10, -20, 0.15, 100, 1, 1, 0, {}, {}});
    sim->update(0.1, 0.1, 0);
    // In 0.1 s the velocity (10, -20) moves the particle to (1, -2), and gravity 100 then turns vy
    // into -10. Had gravity been applied first, y would be -1.
    const OParticle &p = sim->particles.front();
    QVERIFY(std::abs(p.x - 1.0) < 1e-12);
    QVERIFY(std::abs(p.y + 2.0) < 1e-12);
    QVERIFY(std::abs(p.vy + 10.0) < 1e-12);
    sim->update(0.1, 0.2, 0);
    // The particle had 0.15 s to live and is gone after the second frame. The search goes by kind
    // and vx because the simulation may have emitted particles of its own by now.
    QVERIFY(std::none_of(sim->particles.begin(), sim->particles.end(), [](const OParticle &q) {
        return q.kind == QLatin1String("spark") && q.vx == 10;
    }));
}

// Random draws must come only from the seeded generator and in a fixed order. An added draw, or a
// loop over a container without a fixed order, can make two runs with one seed differ.
void TestOfficeSim::oneSeedOneRun()
{
    const auto run = [](std::uint64_t seed) {
        // A new world is needed for each run, since the first run leaves its doors, lights and
        // elevators changed.
        const std::shared_ptr<OWorld> world = demoWorld();
        const std::unique_ptr<OSim> sim = makeSim(world, seed);
        sim->keepLive(kjson::parse(R"({"metrics": {"load_percent": 90}})")->get_object());
        standingOn(*sim, 1, 20, 20);
        // The frame lengths come from a separate generator with its own fixed seed, so all runs
        // share the same uneven frames and differ only by the simulation's seed. A draw of 0.5
        // gives a frame of 0.0575 s.
        ORng steps(77);
        double t = 0;
        for (int frame = 0; frame < 3600; ++frame) {
            const double dt = 0.015 + 0.085 * steps.uniform();
            t += dt;
            sim->update(dt, t, 0.3);
        }
        return simDigest(*sim);
    };
    const QString first = run(2024);
    QCOMPARE(run(2024), first);
    QVERIFY(first.contains(QStringLiteral("elevator")));
    QVERIFY(run(2025) != first);
}

void TestOfficeSim::droppedMidRunLeavesNothing()
{
    // Actors point at each other weakly: dropping the simulation frees every one of them.
    std::weak_ptr<OActor> left;
    {
        const std::unique_ptr<OSim> sim = makeSim(demoWorld(), 5);
        auto a = standingOn(*sim, 1, 20, 20);
        auto b = standingOn(*sim, 2, 21, 20);
        OIntent talk;
        talk.kind = QStringLiteral("talk");
        talk.peer = b;
        a->intent = talk;
        // Both actors are buddies of each other. If these links owned their targets, the pair
        // would keep itself alive after the simulation is gone.
        a->patrolBuddy = b;
        b->patrolBuddy = a;
        a->onArrive = [](OActor &self) { self.pose = QStringLiteral("stand"); };
        sim->people.insert(1, a);
        sim->people.insert(2, b);
        left = a;
        double t = 0;
        for (int frame = 0; frame < 100; ++frame) {
            t += 0.05;
            sim->update(0.05, t, 0);
        }
    }
    // By the end of the block the local pointers and the simulation with its `people` entries are
    // gone, so a weak pointer that still finds the actor would prove a leak.
    QVERIFY(left.expired());
}

QTEST_GUILESS_MAIN(TestOfficeSim)
#include "tst_office_sim.moc"
