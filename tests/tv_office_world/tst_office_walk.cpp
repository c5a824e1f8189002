// Figures walking the AI office: trips on one floor and by elevator to another, shared
// departures and the step-out, walkers ahead, oncoming and standing in the way, doors, facing,
// random floor spots, leaving the building and coming in.
#include "test_support.h"

#include "kits/tv_office_world/model/office_art/office_art.h"
#include "kits/tv_office_world/model/office_world/office_sim.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace office_world;

namespace {

// Builds a fresh world from the sample layout on each call, so a test may block tiles or remove
// elevators without touching the others. Errors end the run through qFatal, since QVERIFY returns
// without a value and cannot be used in a function that has to return one.
std::shared_ptr<OWorld> demoWorld()
{
    QFile file(kSampleDataDir() + QStringLiteral("/office/layout.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the demo layout is missing");
    std::optional<kjson::Value> value = kjson::parse(file.readAll());
    if (!value || !value->is_object())
        qFatal("the demo layout is no map");
    return buildWorld(value->get_object());
}

// The clock handed to the simulation stands still at half past nine UTC and the seed is fixed, so
// a run depends neither on the machine's time nor on chance.
std::unique_ptr<OSim> makeSim(const std::shared_ptr<OWorld> &world, std::uint64_t seed = 1)
{
    return std::make_unique<OSim>(
        world, seed, [] { return QDateTime(QDate(2026, 4, 1), QTime(9, 30), QTimeZone::utc()); });
}

// The x of a figure standing in column tx. With 16 px tiles column 20 gives 20 * 16 + 8 = 328, the
// middle of the tile.
double px(int tx)
{
    return tx * kTilePx + 8;
}

// The y of a figure standing in row ty, 11 px below the tile's top edge: row 52 gives 52 * 16 + 11
// = 843, the height the factory door tests expect.
double py(int ty)
{
    return ty * kTilePx + 11;
}

/// A visible person standing ("arrived") on tile (tx, ty).
std::shared_ptr<OActor> personOn(OSim &sim, int id, int tx, int ty)
{
    // The figure is entered both in the actors and in people, as the leaver tests check that it
    // vanishes from both. It skips the arrival, so no "arrive" entry gets into the feed, and it
    // holds no spot yet.
    auto actor = std::make_shared<OActor>(QStringLiteral("person"), id, kjson::Object{});
    actor->x = px(tx);
    actor->y = py(ty);
    actor->visible = true;
    actor->state = QStringLiteral("arrived");
    sim._addActor(actor);
    sim.people.insert(id, actor);
    return actor;
}

/// A spot made for the test on tile (tx, ty).
OSpotRef spotOn(int tx, int ty, const QString &kind = QStringLiteral("stand"), bool temp = false)
{
    // The spot belongs to the returned reference and not to the world's list, so searches over
    // world.spots do not find it. Its room stays unset; with temp it is not claimed on arrival.
    auto spot = std::make_shared<OSpot>();
    spot->kind = kind;
    spot->tx = tx;
    spot->ty = ty;
    spot->x = px(tx);
    spot->y = py(ty);
    spot->facing = QStringLiteral("left");
    spot->temp = temp;
    return OSpotRef(spot);
}

/// The first world spot on the second floor.
OSpot *secondFloorSpot(OWorld &world)
{
    // Columns 80 to 125 below row 4 are taken as the second floor. The pointer goes into
    // world.spots, so it holds only while that list is neither resized nor destroyed.
    for (OSpot &spot : world.spots) {
        if (spot.tx >= 80 && spot.tx <= 125 && spot.ty > 4)
            return &spot;
    }
    qFatal("no spot on the second floor");
}

/// Frames of `dt` until `done` holds or `seconds` have passed; true when it held.
bool runUntil(OSim &sim, double &t, double seconds, const std::function<bool()> &done,
              double dt = 0.05)
{
    // The caller keeps t, so several calls in a row form one continuous timeline. done is asked
    // after each frame and not before the first, so at least one frame passes even if it already
    // holds. A done that returns false just lets the time run.
    const double end = t + seconds;
    while (t < end) {
        t += dt;
        sim.update(dt, t, 0);
        if (done())
            return true;
    }
    return false;
}

// Repeats the simulation's own choice by hash: prefix "e" with the id picks the elevator, "x" the
// column for stepping out. The tests work out the expected result with it instead of fixing a car
// by hand.
std::uint32_t hashOf(const char *prefix, int id)
{
    return office_art::ahash(QLatin1String(prefix) + QString::number(id));
}

/// A walker on corridor1's middle row, heading east along it to column `toX`.
std::shared_ptr<OActor> corridorWalker(OSim &sim, int id, int fromX, int toX)
{
    // Target, route, index and state are set by hand, so a test can call _stepMove directly
    // without _goTo or update. The route starts with the next tile, not the one the walker stands
    // on, hence index 0.
    auto walker = personOn(sim, id, fromX, 16);
    walker->target = spotOn(toX, 16, QStringLiteral("floor"), true);
    walker->path = *sim.pathfinder.find(fromX, 16, toX, 16);
    walker->pathIndex = 0;
    walker->state = QStringLiteral("walking");
    return walker;
}

} // namespace

// Each slot builds its own world and simulation. Some drive whole frames through runUntil, others
// call a single step such as _stepMove or _setDir to pin exact numbers without doors, elevators
// and other figures moving along.
class TestOfficeWalk : public QObject {
    Q_OBJECT
private slots:
    void tripToOwnTileEndsAtOnce();
    void unreachableSpotPlacesAtOnce();
    void tripToAnotherFloorRides();
    void goToDuringARideChangesOnlyItsEnd();
    void sharedDepartureLeavesTogether();
    void longestWaitForADeparture();
    void stepOutInThreeColumns();
    void followerStopsThenReplans();
    void oncomingWalkerOnlyMakesRoom_data();
    void oncomingWalkerOnlyMakesRoom();
    void standingBlockerIsAvoidedUnlessNoWay_data();
    void standingBlockerIsAvoidedUnlessNoWay();
    void closedDoorAhead();
    void facingOfAMove_data();
    void facingOfAMove();
    void carrierShowsWalkUpAndDown();
    void floorSpotOfUnknownRoomIsInTheHub();
    void leaverByFactoryExit();
    void leaverByElevator();
    void walkInByElevator_data();
    void walkInByElevator();
    void walkInAtFactoryDoor();
    void buildingWithoutElevators();
    void scriptedRunsRepeat();
};

void TestOfficeWalk::tripToOwnTileEndsAtOnce()
{
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    // The spot is taken by reference from the world's list, so the pointer compared below is the
    // very spot that gets claimed.
    OSpot *desk = nullptr;
    for (OSpot &spot : world->spots) {
        if (spot.kind == QLatin1String("desk")) {
            desk = &spot;
            break;
        }
    }
    QVERIFY(desk);
    auto actor = personOn(*sim, 1, desk->tx, desk->ty);
    actor->x += 3; // on the tile, off the point
    int calls = 0;
    // The callback has to run inside _goTo, before any update. A failing QCOMPARE in the lambda
    // leaves only the lambda, yet still marks the test as failed.
    sim->_goTo(*actor, desk, [&](OActor &a) {
        ++calls;
        QCOMPARE(&a, actor.get());
    });
    QCOMPARE(calls, 1);
    QCOMPARE(actor->state, QStringLiteral("arrived"));
    QCOMPARE(actor->x, desk->x);
    QCOMPARE(actor->y, desk->y);
    QCOMPARE(actor->spot.get(), desk);
    // A claim is written as id:kind, here "1:person".
    QCOMPARE(desk->claimedBy.value_or(QString()), QStringLiteral("1:person"));
    // The callback is dropped once it has run, so a later arrival cannot call it again.
    QVERIFY(!actor->onArrive);
}

void TestOfficeWalk::unreachableSpotPlacesAtOnce()
{
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    auto actor = personOn(*sim, 1, 30, 16);
    // Row 14 of corridor1's north wall: no route reaches it.
    QCOMPARE(world->walk()[std::size_t(world->idx(40, 14))], std::uint8_t(0));
    // A spot on a tile that cannot be walked on: the trip must neither fail nor hang, so the
    // figure is put there at once and the callback still runs.
    const OSpotRef wall = spotOn(40, 14, QStringLiteral("stand"), true);
    bool ran = false;
    sim->_goTo(*actor, wall, [&](OActor &) { ran = true; });
    QVERIFY(ran);
    QCOMPARE(actor->x, wall->x);
    QCOMPARE(actor->y, wall->y);
    QCOMPARE(actor->state, QStringLiteral("arrived"));
    QVERIFY(!wall->claimedBy); // temp
}

void TestOfficeWalk::tripToAnotherFloorRides()
{
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    OSpot *goal = secondFloorSpot(*world);
    auto actor = personOn(*sim, 5, 72, 9); // in the lobby
    const std::vector<OElevator *> down = sim->_elevatorsOn(1);
    const std::vector<OElevator *> up = sim->_elevatorsOn(2);
    // Both cars follow from the same hash, each taken modulo the number of cars on its floor, so
    // the one got into and the one got out of may have different indexes.
    const std::uint32_t h = hashOf("e", 5);
    OElevator *from = down[h % down.size()];
    OElevator *to = up[h % up.size()];
    int arrived = 0;
    sim->_goTo(*actor, goal, [&](OActor &) { ++arrived; });
    // The goal is claimed at the start, before the figure has even reached the elevator, so nobody
    // else can take it during the ride.
    QCOMPARE(goal->claimedBy.value_or(QString()), QStringLiteral("5:person"));
    // The current target is the car's door, not the goal. Its y of 56 lies 3 px above the usual
    // standing point of row 3, 3 * 16 + 11 = 59.
    QVERIFY(actor->target->direct);
    QCOMPARE(actor->target->tx, from->tx);
    QCOMPARE(actor->target->y, 56.0);

    double t = 0;
    // Turning invisible marks the boarding. It happens within a frame, so t is the moment the 2.4
    // s of the ride are counted from.
    QVERIFY(runUntil(*sim, t, 30, [&] { return !actor->visible; }));
    QVERIFY(actor->ride);
    QCOMPARE(actor->x, px(from->tx));
    QCOMPARE(actor->y, 56.0);
    QCOMPARE(actor->ride->from, from);
    QCOMPARE(actor->ride->to, to);
    QCOMPARE(actor->ride->arriveAt, t + 2.4);
    const double hiddenAt = t;
    QVERIFY(runUntil(*sim, t, 30, [&] { return actor->visible; }));
    QVERIFY(t - hiddenAt >= 2.4);
    QVERIFY(!actor->ride);
    QCOMPARE(actor->facing, QStringLiteral("down"));
    QCOMPARE(actor->y, 56.0);
    // In the frame of stepping out the figure may already walk: at 44 px/s a frame of 0.05 s is
    // 2.2 px, and 1e-9 covers rounding.
    QVERIFY(std::abs(actor->x - px(to->tx)) < 44 * 0.05 + 1e-9); // one step walked at most
    QCOMPARE(actor->state, QStringLiteral("walking"));
    QVERIFY(runUntil(*sim, t, 60, [&] { return arrived > 0; }));
    QCOMPARE(arrived, 1);
    QCOMPARE(actor->x, goal->x);
    QCOMPARE(actor->y, goal->y);
}

void TestOfficeWalk::goToDuringARideChangesOnlyItsEnd()
{
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    OSpot *goal = secondFloorSpot(*world);
    OSpot *other = goal + 0;
    for (OSpot &spot : world->spots) {
        if (&spot != goal && spot.tx >= 80 && spot.tx <= 125 && spot.ty > 4) {
            other = &spot;
            break;
        }
    }
    auto actor = personOn(*sim, 5, 72, 9);
    int first = 0;
    int second = 0;
    sim->_goTo(*actor, goal, [&](OActor &) { ++first; });
    double t = 0;
    QVERIFY(runUntil(*sim, t, 30, [&] { return bool(actor->ride); }));
    // A copy, because the next _goTo changes the ride in place and the old values are needed for
    // the comparison.
    const ORide ride = *actor->ride;
    sim->_goTo(*actor, other, [&](OActor &) { ++second; });
    QVERIFY(actor->ride);
    QCOMPARE(actor->ride->from, ride.from);
    QCOMPARE(actor->ride->to, ride.to);
    QCOMPARE(actor->ride->arriveAt, ride.arriveAt);
    // Only the end of the ride is replaced. The cars and the arrival time stay, so the figure
    // neither turns back nor waits anew.
    QCOMPARE(actor->ride->target.get(), other);
    QVERIFY(!actor->visible);
    QCOMPARE(other->claimedBy.value_or(QString()), QStringLiteral("5:person"));
    // Either callback ends the wait, so a wrong call of the first one shows up as a failed count
    // instead of a timeout.
    QVERIFY(runUntil(*sim, t, 90, [&] { return first + second > 0; }));
    QCOMPARE(first, 0);
    QCOMPARE(second, 1);
    QCOMPARE(actor->x, other->x);
}

void TestOfficeWalk::sharedDepartureLeavesTogether()
{
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    sim->v3Elevators = true;
    OSpot *goal = secondFloorSpot(*world);
    const std::vector<OElevator *> down = sim->_elevatorsOn(1);
    OElevator *car = down[hashOf("e", 1) % down.size()];
    // Both stand on the door tile of the car chosen by the first one's hash, so _goTo boards them
    // without a walk that would blur the times.
    auto a = personOn(*sim, 1, car->tx, 3);
    auto b = personOn(*sim, 2, car->tx, 3);
    double t = 0;
    sim->_goTo(*a, goal, {}); // on the door tile: boards at once
    QVERIFY(a->elevatorWait);
    QCOMPARE(a->pose, QStringLiteral("stand"));
    QCOMPARE(a->facing, QStringLiteral("up"));
    // Boarding at time 0 holds the car for 1.4 s.
    QCOMPARE(car->holdUntil, 1.4);
    // 0.0625 is a power of two, so 16 frames add up to exactly 1.0 and the times below carry no
    // rounding error.
    runUntil(
        *sim, t, 1.0, [] { return false; }, 0.0625);
    sim->_goTo(*b, goal, {});
    QCOMPARE(b->elevatorWait->elevator, car); // the busy car, whatever b's own hash
    // The second boarder moves the departure to 1.0 + 1.4 = 2.4 for both of them.
    QCOMPARE(car->holdUntil, t + 1.4);
    double aRode = -1;
    double bRode = -1;
    runUntil(
        *sim, t, 5,
        [&] {
            if (aRode < 0 && a->ride)
                aRode = t;
            if (bRode < 0 && b->ride)
                bRode = t;
            return aRode >= 0 && bRode >= 0;
        },
        0.0625);
    QCOMPARE(aRode, bRode);
    // The first frame at or after 2.4 s is the 39th, at 2.4375 s; the bound allows one frame of
    // delay.
    QVERIFY(aRode >= 2.4 && aRode < 2.4 + 0.0625);
}

void TestOfficeWalk::longestWaitForADeparture()
{
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    sim->v3Elevators = true;
    OSpot *goal = secondFloorSpot(*world);
    const std::vector<OElevator *> down = sim->_elevatorsOn(1);
    OElevator *car = down[hashOf("e", 1) % down.size()];
    auto first = personOn(*sim, 1, car->tx, 3);
    sim->_goTo(*first, goal, {});
    double t = 0;
    double rode = -1;
    // A new boarder every second keeps pushing the departure on.
    for (int k = 2; k < 14 && rode < 0; ++k) {
        runUntil(
            *sim, t, 1.0,
            [&] {
                // Returning false keeps each round a full second long even after the ride has
                // begun; the first moment is kept because rode is written once.
                if (first->ride && rode < 0)
                    rode = t;
                return false;
            },
            0.0625);
        auto next = personOn(*sim, k, car->tx, 3);
        sim->_goTo(*next, goal, {});
    }
    // At exactly 6.0 s the car still stands, and the next frame, at 6.0625 s, takes it away.
    QVERIFY(rode > 6.0);
    QVERIFY(rode <= 6.0 + 0.0625 + 1e-9);
}

void TestOfficeWalk::stepOutInThreeColumns()
{
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    sim->v3Elevators = true;
    OSpot *goal = secondFloorSpot(*world);
    // Three ids whose step-out hashes fall in the three columns.
    std::vector<int> ids(3, 0);
    // ids[k] gets the lowest id whose hash falls in column k. Ids start at 1, so 0 can mean that
    // none was found yet.
    for (int id = 1; id < 100; ++id) {
        const std::uint32_t column = hashOf("x", id) % 3U;
        if (ids[column] == 0)
            ids[column] = id;
    }
    QVERIFY(ids[0] && ids[1] && ids[2]);
    const std::vector<OElevator *> down = sim->_elevatorsOn(1);
    OElevator *car = down[hashOf("e", ids[0]) % down.size()];
    std::vector<std::shared_ptr<OActor>> riders;
    // ids[0] has to go first: the car was picked by its hash, and the other two join that busy car
    // whatever their own hashes say.
    for (int id : ids) {
        riders.push_back(personOn(*sim, id, car->tx, 3));
        sim->_goTo(*riders.back(), goal, {});
    }
    OElevator *to = riders[0]->ride ? riders[0]->ride->to : nullptr;
    double t = 0;
    QVERIFY(runUntil(*sim, t, 20, [&] { return bool(riders[0]->ride); }));
    to = riders[0]->ride->to;
    for (const auto &rider : riders)
        QCOMPARE(rider->ride->to, to);
    QVERIFY(runUntil(*sim, t, 20, [&] { return riders[0]->visible; }));
    const double out = t;
    for (std::size_t k = 0; k < 3; ++k) {
        QVERIFY(riders[k]->visible);
        // ids[k] belongs to column k, so the three stand at -9, 0 and +9 px from the middle of the
        // door and do not cover each other.
        QCOMPARE(riders[k]->x, px(to->tx) + 9.0 * double(k) - 9.0);
        QCOMPARE(riders[k]->pose, QStringLiteral("wave"));
        QCOMPARE(riders[k]->state, QStringLiteral("arrived"));
    }
    // Stepping out includes a wave of 1.3 s: after 1.25 s all three still wave, and only then does
    // the walk to the goal begin.
    runUntil(*sim, t, 1.25, [] { return false; });
    for (const auto &rider : riders)
        QCOMPARE(rider->pose, QStringLiteral("wave"));
    QVERIFY(runUntil(*sim, t, 1.0, [&] { return riders[0]->state == u"walking"; }));
    QVERIFY(t >= out + 1.3);
}

void TestOfficeWalk::followerStopsThenReplans()
{
    const std::unique_ptr<OSim> sim = makeSim(demoWorld());
    auto follower = corridorWalker(*sim, 1, 20, 30);
    auto leader = personOn(*sim, 2, 20, 16);
    // The leader is 6 px ahead, 3 px to the side and heads the same way. Only _stepMove of the
    // follower is called, so the leader stays put and the follower remains blocked.
    leader->x = follower->x + 6;
    leader->y = follower->y + 3;
    leader->state = QStringLiteral("walking");
    leader->headX = 1;
    const double x0 = follower->x;
    // generation() goes up by one per route search, so comparing it shows whether a new search was
    // made, even if the route came out the same.
    const std::int64_t searches = sim->pathfinder.generation();
    constexpr double dt = 0.125;
    for (int frame = 1; frame <= 7; ++frame) { // 0.875 s: still waiting
        sim->_stepMove(*follower, dt);
        QCOMPARE(follower->x, x0);
        QCOMPARE(follower->pose, QStringLiteral("stand"));
        QCOMPARE(follower->blockedFor, frame * dt);
    }
    QCOMPARE(sim->pathfinder.generation(), searches);
    // The eighth frame makes 1.0 s of waiting, beyond the limit of 0.9 s. It only plans: the
    // counter and the index start anew, and the figure does not move until a later step.
    sim->_stepMove(*follower, dt); // past 0.9 s: a new route
    QCOMPARE(sim->pathfinder.generation(), searches + 1);
    QCOMPARE(follower->blockedFor, 0.0);
    QCOMPARE(follower->pathIndex, 0);
    QCOMPARE(follower->x, x0);
}

void TestOfficeWalk::oncomingWalkerOnlyMakesRoom_data()
{
    // side is how far the oncoming walker is off the line, goal where the sidestep should settle.
    // It goes away from the other one, and -4.5 is also the choice when both are exactly in line.
    QTest::addColumn<double>("side");
    QTest::addColumn<double>("goal");
    QTest::newRow("head on") << 0.0 << -4.5;
    QTest::newRow("3 px to the right") << 3.0 << -4.5;
    QTest::newRow("3 px to the left") << -3.0 << 4.5;
}

void TestOfficeWalk::oncomingWalkerOnlyMakesRoom()
{
    QFETCH(double, side);
    QFETCH(double, goal);
    const std::unique_ptr<OSim> sim = makeSim(demoWorld());
    auto walker = corridorWalker(*sim, 1, 20, 30);
    auto oncoming = personOn(*sim, 2, 20, 16);
    constexpr double dt = 0.125;
    double expected = 0;
    for (int frame = 0; frame < 8; ++frame) {
        // The other walker is put back 6 px ahead before each step, so the two never pass each
        // other and the sidestep has time to settle.
        oncoming->x = walker->x + 6;
        oncoming->y = py(16) + side;
        oncoming->state = QStringLiteral("walking");
        oncoming->headX = -1;
        const double before = walker->x;
        sim->_stepMove(*walker, dt);
        // Each frame closes min(1, 6 * 0.125) = 0.75 of the gap: from 0 towards -4.5 that is
        // -3.375, then -4.21875. After 8 frames less than 0.0001 px is left.
        expected += (goal - expected) * std::min(1.0, 6 * dt);
        QVERIFY(walker->x > before);
        // Unlike a walker ahead in the same direction, an oncoming one does not count as a block,
        // so the figure keeps walking and no waiting time builds up.
        QCOMPARE(walker->blockedFor, 0.0);
        QVERIFY(std::abs(walker->sidestep - expected) < 1e-9);
        QCOMPARE(walker->pose, QStringLiteral("walk"));
    }
    QVERIFY(std::abs(walker->sidestep - goal) < 0.01);
}

void TestOfficeWalk::standingBlockerIsAvoidedUnlessNoWay_data()
{
    QTest::addColumn<bool>("narrow");
    QTest::newRow("room around it") << false;
    QTest::newRow("the only way") << true;
}

void TestOfficeWalk::standingBlockerIsAvoidedUnlessNoWay()
{
    QFETCH(bool, narrow);
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    auto walker = corridorWalker(*sim, 1, 20, 28);
    auto blocker = personOn(*sim, 2, 21, 16);
    // 328 + 10 = 338 lies in column 21, the next tile of the route, which the check below
    // confirms.
    blocker->x = walker->x + 10;
    QCOMPARE(sim->_tileOf(blocker->x, blocker->y), OTileStep(21, 16));
    // The corridor's rows here are 15 to 17. Closing 15 and 17 in this column leaves the blocker's
    // own tile as the only way east.
    if (narrow) {
        world->walk()[std::size_t(world->idx(21, 15))] = 0;
        world->walk()[std::size_t(world->idx(21, 17))] = 0;
    }
    const std::int64_t searches = sim->pathfinder.generation();
    constexpr double dt = 0.125;
    // Four frames make exactly 0.5 s, which is not yet enough; the fifth plans a new route.
    for (int frame = 0; frame < 4; ++frame) // 0.5 s of patience
        sim->_stepMove(*walker, dt);
    QCOMPARE(sim->pathfinder.generation(), searches);
    QCOMPARE(walker->pose, QStringLiteral("stand"));
    sim->_stepMove(*walker, dt);
    QCOMPARE(sim->pathfinder.generation(), searches + 1);
    // With room around it the new route leaves out the blocker's tile. In the narrow case it goes
    // through, since a route past a standing figure is better than none.
    const bool through = std::find(walker->path.begin(), walker->path.end(), OTileStep(21, 16)) !=
                         walker->path.end();
    QCOMPARE(through, narrow);
    QCOMPARE(walker->path.back(), OTileStep(28, 16));
}

void TestOfficeWalk::closedDoorAhead()
{
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    // Doors are looked up by column + row * width, the tile here being column 16, row 13.
    ODoor *door = sim->doorAt.value(16 + 13 * world->W());
    QVERIFY(door);
    auto walker = personOn(*sim, 1, 16, 15);
    walker->target = spotOn(16, 11, QStringLiteral("floor"), true);
    walker->path = *sim->pathfinder.find(16, 15, 16, 11);
    QCOMPARE(walker->path.front(), OTileStep(16, 14)); // the door's lower row
    walker->state = QStringLiteral("walking");
    // The opening is set by hand and stays, because no update moves the door. 0.6 is still too
    // little to pass, 0.65 further down is enough.
    door->open = 0.6;
    constexpr double dt = 0.125;
    const double y0 = walker->y;
    // 19 frames are 2.375 s of waiting, just under the limit of 2.5 s that the 20th frame reaches.
    for (int frame = 1; frame < 20; ++frame) { // 2.375 s
        sim->_stepMove(*walker, dt);
        QCOMPARE(walker->y, y0);
        QCOMPARE(walker->pose, QStringLiteral("stand"));
    }
    sim->_stepMove(*walker, dt); // 2.5 s waited: one frame on
    QVERIFY(walker->y < y0);
    QCOMPARE(walker->doorWait, 0.0);
    const double y1 = walker->y;
    // The limit lets the figure through for one frame only. The wait then starts anew and stands
    // at one frame, 0.125 s.
    sim->_stepMove(*walker, dt); // and waiting again
    QCOMPARE(walker->y, y1);
    QCOMPARE(walker->doorWait, dt);
    door->open = 0.65;
    sim->_stepMove(*walker, dt);
    // 44 * 0.125 * 0.85 = 4.675 px in this frame, against 5.5 px on an ordinary tile.
    QVERIFY(std::abs((y1 - walker->y) - 44 * dt * 0.85) < 1e-9); // slower on a door tile
    QCOMPARE(walker->facing, QStringLiteral("up"));
}

void TestOfficeWalk::facingOfAMove_data()
{
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<QString>("facing");
    // With equal parts the vertical direction wins; the next row shows that 3.4 against 3 is
    // enough for the horizontal one.
    QTest::newRow("(3, -3) up") << 3.0 << -3.0 << QStringLiteral("up");
    QTest::newRow("(3.4, -3) right") << 3.4 << -3.0 << QStringLiteral("right");
    QTest::newRow("(-3.4, 3) left") << -3.4 << 3.0 << QStringLiteral("left");
    QTest::newRow("(0, 2) down") << 0.0 << 2.0 << QStringLiteral("down");
    QTest::newRow("no move keeps it") << 0.0 << 0.005 << QStringLiteral("right");
}

void TestOfficeWalk::facingOfAMove()
{
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(QString, facing);
    const std::unique_ptr<OSim> sim = makeSim(demoWorld());
    OActor actor(QStringLiteral("person"), 1, {});
    // Starting from "right" makes the last data row meaningful: a move of 0.005 px downwards would
    // otherwise turn the figure to "down".
    actor.facing = QStringLiteral("right");
    sim->_setDir(actor, dx, dy);
    QCOMPARE(actor.facing, facing);
}

void TestOfficeWalk::carrierShowsWalkUpAndDown()
{
    const std::unique_ptr<OSim> sim = makeSim(demoWorld());
    OActor actor(QStringLiteral("agent"), 1, {});
    actor.carrying = true;
    const QStringList facings{"up", "down", "left", "right"};
    // Carrying has its own pose only seen from the side; going up or down the figure shows the
    // plain walk.
    const QStringList poses{"walk", "walk", "carry", "carry"};
    for (qsizetype k = 0; k < facings.size(); ++k) {
        actor.facing = facings[k];
        sim->_animWalk(actor, 2.5);
        QCOMPARE(actor.pose, poses[k]);
    }
    // Four steps of 2.5 px add up to 10 px, whatever the facing or the pose, and 10 / 5 gives
    // frame 2.
    QCOMPARE(actor.stride, 10.0);
    QCOMPARE(actor.walkFrame, 2); // a frame per 5 px
    actor.carrying = false;
    actor.facing = QStringLiteral("left");
    sim->_animWalk(actor, 10);
    QCOMPARE(actor.pose, QStringLiteral("walk"));
    // 10 more px make 20, and 20 / 5 = 4 wraps round to frame 0.
    QCOMPARE(actor.walkFrame, 0);
}

void TestOfficeWalk::floorSpotOfUnknownRoomIsInTheHub()
{
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    const ORoom *hub = world->roomOf(QStringLiteral("hub"));
    // The spot is drawn at random, so 50 draws are checked against the rules: inside the room, on
    // a walkable tile and not on a door.
    for (int k = 0; k < 50; ++k) {
        const OSpotRef spot = sim->_floorSpot(QStringLiteral("nope"));
        QCOMPARE(spot->room, hub);
        QCOMPARE(spot->kind, QStringLiteral("floor"));
        QVERIFY(spot->temp && !spot->direct);
        QCOMPARE(spot->facing, QStringLiteral("down"));
        QVERIFY(hub->contains(spot->tx, spot->ty));
        QCOMPARE(world->walk()[std::size_t(world->idx(spot->tx, spot->ty))], std::uint8_t(1));
        QVERIFY(!sim->doorAt.contains(spot->tx + spot->ty * world->W()));
        QCOMPARE(spot->x, px(spot->tx));
        QCOMPARE(spot->y, py(spot->ty));
    }
    // A room without a free tile: its first interior tile after 40 tries.
    ORoom &server = *world->roomOf(QStringLiteral("server"));
    for (int y = server.y; y < server.y + server.h; ++y) {
        for (int x = server.x; x < server.x + server.w; ++x)
            world->walk()[std::size_t(world->idx(x, y))] = 0;
    }
    const OSpotRef stuck = sim->_floorSpot(QStringLiteral("server"));
    // The spot is returned although its tile is blocked, so a caller gets a place even in a full
    // room.
    QCOMPARE(stuck->tx, server.x + 1);
    QCOMPARE(stuck->ty, server.y + 1);
}

void TestOfficeWalk::leaverByFactoryExit()
{
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    auto leaver = personOn(*sim, 7, 150, 30);
    // Makes sure that the start, 150 * 16 + 8 = 2408 px across and 491 px down, lies in the part
    // of the map whose leavers use the factory door.
    QVERIFY(leaver->x >= 2048 && leaver->y < 816);
    sim->_leaveToElevator(*leaver);
    QCOMPARE(leaver->intent->kind, QStringLiteral("leaving"));
    QCOMPARE(leaver->target->tx, world->fab().restX + 5);
    QCOMPARE(leaver->target->ty, 52);
    QCOMPARE(leaver->target->y, 843.0);
    double t = 0;
    QVERIFY(runUntil(*sim, t, 120, [&] { return leaver->exitsOutside; }));
    const double arrived = t;
    // The figure stays for 0.6 s after reaching the door and is removed by the first frame past
    // that time, hence the allowance of one 0.05 s frame below.
    QCOMPARE(leaver->goneAt, arrived + 0.6);
    QVERIFY(runUntil(*sim, t, 2, [&] { return sim->actors.empty(); }));
    QVERIFY(t > arrived + 0.6 && t <= arrived + 0.65 + 1e-9);
    QVERIFY(!sim->people.contains(7));
    QCOMPARE(sim->feed.front().kind, QStringLiteral("leave"));
    // The feed entry still refers to the figure after it has left both actors and people.
    QCOMPARE(sim->feed.front().actor.get(), leaver.get());
}

void TestOfficeWalk::leaverByElevator()
{
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    auto leaver = personOn(*sim, 7, 30, 8); // dept:8
    // The car is worked out before the call, with the same "e" hash that trips between floors use.
    const std::vector<OElevator *> cars = sim->_elevatorsOn(1);
    OElevator *car = cars[hashOf("e", 7) % cars.size()];
    sim->_leaveToElevator(*leaver);
    QCOMPARE(leaver->target->tx, car->tx);
    QCOMPARE(leaver->target->ty, 3);
    QCOMPARE(leaver->target->y, 56.0);
    QCOMPARE(leaver->target->room, world->roomOf(QStringLiteral("lobby")));
    double t = 0;
    QVERIFY(runUntil(*sim, t, 120, [&] { return leaver->outElevator != nullptr; }));
    const double arrived = t;
    // Leaving by elevator takes 1.2 s after reaching the door, twice as long as by the factory
    // exit.
    QCOMPARE(leaver->goneAt, arrived + 1.2);
    QVERIFY(runUntil(*sim, t, 3, [&] { return sim->actors.empty(); }));
    QVERIFY(t > arrived + 1.2 && t <= arrived + 1.25 + 1e-9);
    QCOMPARE(sim->feed.front().kind, QStringLiteral("leave"));
    // One entry in all: placing the figure with personOn wrote nothing to the feed.
    QCOMPARE(sim->feed.size(), std::size_t(1));
}

void TestOfficeWalk::walkInByElevator_data()
{
    QTest::addColumn<bool>("v3");
    QTest::newRow("plain") << false;
    QTest::newRow("with the V3 building") << true;
}

void TestOfficeWalk::walkInByElevator()
{
    QFETCH(bool, v3);
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    sim->v3Elevators = v3;
    // Built by hand and not with personOn, since the figure must begin invisible and without a
    // place in the building.
    auto actor = std::make_shared<OActor>(QStringLiteral("person"), 9, kjson::Object{});
    sim->_addActor(actor);
    OIntent intent;
    intent.kind = QStringLiteral("present");
    intent.key = QStringLiteral("present");
    const std::vector<OElevator *> cars = sim->_elevatorsOn(1);
    OElevator *car = cars[hashOf("e", 9) % cars.size()];
    sim->_arriveByElevator(*actor, intent);
    QCOMPARE(actor->inElevator, car);
    QVERIFY(!actor->visible);
    QCOMPARE(car->dwell, 4.0);
    double t = 0;
    // Until the car opens, the intent waits in pendingIntent; once the figure shows up, that is
    // empty and the arrival stands in the feed.
    QVERIFY(runUntil(*sim, t, 20, [&] { return actor->visible; }));
    QCOMPARE(actor->x, px(car->tx));
    QCOMPARE(actor->y, 54.0);
    QCOMPARE(actor->facing, QStringLiteral("down"));
    QVERIFY(!actor->pendingIntent);
    QCOMPARE(sim->feed.front().kind, QStringLiteral("arrive"));
    QCOMPARE(sim->feed.front().data->key, QStringLiteral("present"));
    // With v3Elevators the figure first waves at the door and gets its intent only afterwards.
    // Without it the intent is set as soon as the figure is visible.
    if (v3) {
        QVERIFY(!actor->intent);
        QCOMPARE(actor->pose, QStringLiteral("wave"));
        QVERIFY(runUntil(*sim, t, 2, [&] { return actor->intent.has_value(); }));
        // The wave is over: the intent sends the figure on towards its place.
        QCOMPARE(actor->state, QStringLiteral("walking"));
    }
    QCOMPARE(actor->intent->key, QStringLiteral("present"));
}

void TestOfficeWalk::walkInAtFactoryDoor()
{
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    auto actor = std::make_shared<OActor>(QStringLiteral("person"), 9, kjson::Object{});
    sim->_addActor(actor);
    OIntent intent;
    intent.kind = QStringLiteral("fabidle");
    intent.key = QStringLiteral("fabidle");
    // No frame is run here: the figure is visible, placed and given its intent within this call,
    // unlike an arrival by elevator.
    sim->_arriveAtFactory(*actor, intent);
    QVERIFY(actor->visible);
    QCOMPARE(actor->x, px(world->fab().restX + 5));
    QCOMPARE(actor->y, 843.0);
    QCOMPARE(actor->facing, QStringLiteral("up"));
    QCOMPARE(actor->intent->key, QStringLiteral("fabidle"));
    QCOMPARE(sim->feed.front().kind, QStringLiteral("arrive"));
}

void TestOfficeWalk::buildingWithoutElevators()
{
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    // Removed after the simulation was made, so the cases below must look at the world's current
    // list.
    world->elevators.clear();
    auto leaver = personOn(*sim, 1, 30, 8);
    sim->_leaveToElevator(*leaver);
    // Without a car to walk to, the leaver is gone at once, with no update in between, and the
    // feed still notes it.
    QVERIFY(sim->actors.empty());
    QCOMPARE(sim->feed.front().kind, QStringLiteral("leave"));

    auto walkIn = std::make_shared<OActor>(QStringLiteral("person"), 2, kjson::Object{});
    sim->_addActor(walkIn);
    OIntent present;
    present.kind = QStringLiteral("present");
    present.key = QStringLiteral("present");
    sim->_arriveByElevator(*walkIn, present);
    QVERIFY(walkIn->visible);
    // Turns x back into a column to check that the figure stands in the lobby's part of row 3.
    QVERIFY(world->roomAt(int(walkIn->x) / 16, 3) == world->roomOf(QStringLiteral("lobby")));
    QCOMPARE(walkIn->y, 54.0);
    // New entries go to the front of the feed: the arrival now stands before the earlier "leave".
    QCOMPARE(sim->feed.front().kind, QStringLiteral("arrive"));

    // Another floor's spot: walked to on this floor, or placed there; never a ride.
    OSpot *goal = secondFloorSpot(*world);
    bool there = false;
    sim->_goTo(*walkIn, goal, [&](OActor &) { there = true; });
    double t = 0;
    // The callback may already have run inside _goTo if the figure was simply placed; the result
    // is therefore read from there and not from runUntil.
    runUntil(*sim, t, 120, [&] { return there; });
    QVERIFY(there);
    QVERIFY(!walkIn->ride && !walkIn->elevatorWait);
    QCOMPARE(walkIn->x, goal->x);
}

namespace {

/// Twelve people sent about the building at once: desks, the second floor, leavers, corridor
/// crossings; with the V3 building's shared elevators every second run.
void scriptTrips(OSim &sim, OWorld &world)
{
    // Trips are handed out in a fixed order by list position, without chance, so two equal worlds
    // get the same script.
    std::vector<OSpot *> desks;
    for (OSpot &spot : world.spots) {
        if (spot.kind == QLatin1String("desk") || spot.kind == QLatin1String("dining"))
            desks.push_back(&spot);
    }
    std::vector<OSpot *> upstairs;
    for (OSpot &spot : world.spots) {
        if (spot.tx >= 80 && spot.tx <= 125 && spot.ty > 4 && spot.kind != QLatin1String("lobby"))
            upstairs.push_back(&spot);
    }
    // The simulation is captured by reference, because these callbacks run later, during its
    // updates.
    const auto seated = [&sim](OActor &a) { sim._seatedArrive(a); };
    // The factor 7 spreads the four seats over the list, positions 7, 14, 21 and 28, and the
    // modulo keeps them inside a shorter one.
    for (int id = 1; id <= 4; ++id)
        sim._goTo(*personOn(sim, id, 69 + id, 8), desks[std::size_t(id * 7) % desks.size()],
                  seated);
    sim._goTo(*personOn(sim, 5, 72, 10), upstairs.front(), seated);
    sim._goTo(*personOn(sim, 6, 73, 10), upstairs.back(), seated);
    sim._leaveToElevator(*personOn(sim, 7, 60, 8));
    sim._leaveToElevator(*personOn(sim, 8, 150, 30));
    // Even k go east, odd ones west, in rows 15, 16, 17 and again 15. So the first and the last
    // walker meet head on in row 15. Their goals are temporary and are not claimed.
    for (int k = 0; k < 4; ++k) {
        const bool east = k % 2 == 0;
        const int row = 15 + k % 3;
        sim._goTo(*personOn(sim, 9 + k, east ? 20 : 50, row),
                  spotOn(east ? 50 : 20, row, QStringLiteral("floor"), true), {});
    }
}

} // namespace

void TestOfficeWalk::scriptedRunsRepeat()
{
    for (int run = 0; run < 4; ++run) {
        const std::uint64_t seed = 0x5EED + std::uint64_t(run);
        // Each simulation needs its own world, since claims are stored in the world's spots and a
        // shared one would let the two runs disturb each other.
        const std::shared_ptr<OWorld> worldA = demoWorld();
        const std::shared_ptr<OWorld> worldB = demoWorld();
        const std::unique_ptr<OSim> a = makeSim(worldA, seed);
        const std::unique_ptr<OSim> b = makeSim(worldB, seed);
        a->v3Elevators = b->v3Elevators = run % 2 == 1;
        scriptTrips(*a, *worldA);
        scriptTrips(*b, *worldB);
        constexpr double dt = 1.0 / 60;
        for (int frame = 1; frame <= 3600; ++frame) {
            // The time is computed from the frame number instead of being added up, so both
            // simulations get the very same values. 3600 frames are 60 s, and the digests are
            // compared once a second.
            a->update(dt, frame * dt, 0.3);
            b->update(dt, frame * dt, 0.3);
            if (frame % 60 == 0)
                QCOMPARE(simDigest(*a), simDigest(*b));
            // Gathered anew in each frame: a figure that claims its next place without giving up
            // the old one appears twice and fails at once.
            QSet<QString> claims; // nobody holds two places
            for (const OSpot &spot : worldA->spots) {
                if (spot.claimedBy) {
                    QVERIFY2(!claims.contains(*spot.claimedBy), qPrintable(*spot.claimedBy));
                    claims.insert(*spot.claimedBy);
                }
            }
            for (const std::shared_ptr<OActor> &actor : a->actors) {
                QVERIFY(std::isfinite(actor->x) && std::isfinite(actor->y));
                // Hidden figures, such as those in an elevator, must have finite coordinates too,
                // but their tile is not checked.
                if (!actor->visible)
                    continue;
                const auto [tx, ty] = a->_tileOf(actor->x, actor->y);
                QVERIFY(tx >= 0 && tx < worldA->W() && ty >= 0 && ty < 72);
            }
        }
        // Everybody got where they were going; both leavers are gone.
        QCOMPARE(a->actors.size(), std::size_t(10));
        for (const std::shared_ptr<OActor> &actor : a->actors)
            QVERIFY2(actor->state == u"arrived", qPrintable(QString::number(actor->id)));
        QCOMPARE(a->feed.size(), std::size_t(2));
    }
}

// Needs no display, as with the other test program; the moc output follows for the class declared
// above.
QTEST_GUILESS_MAIN(TestOfficeWalk)
#include "tst_office_walk.moc"
