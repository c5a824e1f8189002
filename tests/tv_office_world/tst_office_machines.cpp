// What moves on its own in the AI office: the corridor robots and the forklift (speeds, people in
// front, doors, the forklift's targets) and the cars of the yard (at most four, following, the
// headlights in the world's light list).
#include "test_support.h"

#include "kits/tv_office_world/model/office_world/office_sim.h"

#include <QFile>
#include <QTest>

#include <cmath>

using namespace office_world;

namespace {

// Reads and builds the layout anew on each call, so a test may change walk tiles, doors or lights
// without touching the next test. A missing or malformed layout ends the whole run through qFatal,
// as no test here can do without it.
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

// The clock stands still and the seed is fixed, so the random draws in a test repeat from run to
// run.
std::unique_ptr<OSim> makeSim(const std::shared_ptr<OWorld> &world, std::uint64_t seed = 1)
{
    return std::make_unique<OSim>(
        world, seed, [] { return QDateTime(QDate(2026, 4, 1), QTime(9, 30), QTimeZone::utc()); });
}

/// Sets robot `k` driving east along its row from its tile, nothing else moving.
ORobot &driveEast(OSim &sim, std::size_t k)
{
    // At 0.05 s a frame a pause of 1e9 s outlasts any test. Robot k is parked here too and is
    // released by the wait of 0 below.
    for (ORobot &other : sim.robots)
        other.wait = 1e9;
    ORobot &robot = sim.robots[k];
    const auto [tx, ty] = sim._tileOf(robot.x, robot.y);
    // Puts the robot on the point it would have on reaching this tile: 8 px is the middle of a 16
    // px tile. With y already right, a frame's whole movement goes into x, which the speed test
    // relies on.
    robot.x = tx * kTilePx + 8;
    robot.y = ty * kTilePx + 11;
    // The path names the tiles to enter, without the one the robot stands on. Three of them leave
    // it somewhere to go once the first is reached.
    robot.path = {{tx + 1, ty}, {tx + 2, ty}, {tx + 3, ty}};
    robot.pathIndex = 0;
    robot.wait = 0;
    return robot;
}

std::size_t dynLights(const OWorld &world)
{
    // Counts the lights of kind "dyn", so a headlight that outlives its car shows up as a
    // difference from the number of cars.
    std::size_t n = 0;
    for (const OLight &light : world.lights)
        n += light.kind == QLatin1String("dyn") ? 1 : 0;
    return n;
}

} // namespace

class TestOfficeMachines : public QObject {
    Q_OBJECT
private slots:
    void robotSpeeds_data();
    void robotSpeeds();
    void someoneInFrontStopsARobot_data();
    void someoneInFrontStopsARobot();
    void robotWaitsForADoor();
    void forkliftTargets();
    void forkliftWithoutATarget();
    void corridorRobotsRoam();
    void atMostFourCars();
    void headlights_data();
    void headlights();
    void followerTakesTheSlowerCruise();
};

void TestOfficeMachines::robotSpeeds_data()
{
    QTest::addColumn<int>("robot");
    QTest::addColumn<double>("perFrame");
    // Pixels per frame of 0.05 s: 0.9 is 18 px/s for the corridor robot, 1.3 is 26 px/s for the
    // forklift.
    QTest::newRow("corridor robot") << 0 << 0.9;
    QTest::newRow("forklift") << 2 << 1.3;
}

void TestOfficeMachines::robotSpeeds()
{
    QFETCH(int, robot);
    QFETCH(double, perFrame);
    const std::unique_ptr<OSim> sim = makeSim(demoWorld());
    ORobot &r = driveEast(*sim, std::size_t(robot));
    const double x0 = r.x;
    sim->_stepRobots(0.05);
    QVERIFY(std::abs(r.x - x0 - perFrame) < 1e-9);
    QCOMPARE(r.dir, 1);
    QCOMPARE(r.pathIndex, 0);
    // Within 1 px of the tile centre: the next step.
    int frames = 1;
    // The limit of 100 frames turns a robot that is stuck into a failed check instead of an
    // endless loop.
    while (r.pathIndex == 0 && frames < 100) {
        sim->_stepRobots(0.05);
        ++frames;
    }
    // The index moves on while the robot is up to 1 px short of the centre, and the robot may not
    // overshoot the centre.
    QVERIFY(r.x > x0 + 15 && r.x <= x0 + 16);
    // The step is taken in the frame after the one that came within 1 px.
    QCOMPARE(frames, int(std::ceil((16 - 1) / perFrame)) + 1);
}

void TestOfficeMachines::someoneInFrontStopsARobot_data()
{
    QTest::addColumn<double>("offset");
    QTest::addColumn<bool>("stops");
    // 12 and 14 px lie on either side of the distance at which a robot stops. The row behind shows
    // that the driving direction counts, not the distance alone.
    QTest::newRow("12 px in front") << 12.0 << true;
    QTest::newRow("12 px behind") << -12.0 << false;
    QTest::newRow("14 px in front") << 14.0 << false;
}

void TestOfficeMachines::someoneInFrontStopsARobot()
{
    QFETCH(double, offset);
    QFETCH(bool, stops);
    const std::unique_ptr<OSim> sim = makeSim(demoWorld());
    ORobot &r = driveEast(*sim, 0);
    auto person = std::make_shared<OActor>(QStringLiteral("person"), 1, kjson::Object{});
    person->x = r.x + offset;
    person->y = r.y;
    person->visible = true;
    sim->_addActor(person);
    const double x0 = r.x;
    sim->_stepRobots(0.05);
    // An exact comparison is right here: a stopped robot must not have moved at all in that frame.
    QCOMPARE(r.x == x0, stops);
    QCOMPARE(r.wait, stops ? 0.6 : 0.0);
    if (!stops)
        return;
    person->visible = false; // gone: the pause still runs out first
    // The pause of 0.6 s lasts 12 frames of 0.05 s. Two more frames follow before movement is
    // expected, because twelve subtractions in floating point may leave a tiny rest of the pause.
    for (int k = 0; k < 12; ++k) {
        sim->_stepRobots(0.05);
        QCOMPARE(r.x, x0);
    }
    sim->_stepRobots(0.05);
    sim->_stepRobots(0.05);
    QVERIFY(r.x > x0);
}

void TestOfficeMachines::robotWaitsForADoor()
{
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    for (ORobot &other : sim->robots)
        other.wait = 1e9;
    ORobot &r = sim->robots[0];
    // Doors are keyed by tile index, x + y * width, so this is the door at column 16, row 13.
    ODoor *door = sim->doorAt.value(16 + 13 * world->W());
    QVERIFY(door);
    // The robot stands in tile (16, 15), two rows below the door. It has to hold already before
    // row 14, not just before the door's own tile.
    r.x = 16 * 16 + 8;
    r.y = 15 * 16 + 11;
    r.path = {{16, 14}, {16, 13}};
    r.pathIndex = 0;
    r.wait = 0;
    // 0.59 here and 0.6 below enclose the opening from which a robot drives on.
    door->open = 0.59;
    const double y0 = r.y;
    for (int k = 0; k < 10; ++k) {
        sim->_stepRobots(0.05);
        QCOMPARE(r.y, y0);
        QCOMPARE(r.wait, 0.0); // waiting is not a pause
    }
    door->open = 0.6;
    sim->_stepRobots(0.05);
    QVERIFY(r.y < y0);
    // Standing under the door: the door opens for the robot itself.
    r.y = 14 * 16 + 11;
    r.pathIndex = 1;
    door->open = 0;
    double t = 0;
    for (int k = 0; k < 5; ++k) {
        t += 0.05;
        // The full update runs here because the door itself has to move. Five frames are 0.25 s,
        // in which it must get from shut to beyond 0.6.
        sim->update(0.05, t, 0);
    }
    QVERIFY(door->open > 0.6);
}

void TestOfficeMachines::forkliftTargets()
{
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    const ORobot &forklift = sim->robots[2];
    // The tests rely on index 2 being the forklift. This check fails first if the order of the
    // robots changes.
    QVERIFY(forklift.forklift);
    const ORoom *hall = forklift.fabRoom;
    int driveRows = 0;
    constexpr int kDraws = 400;
    // Targets are drawn at random, so one draw proves little. Each of the 400 must lie in the
    // hall, on a walkable tile and not on a door.
    for (int k = 0; k < kDraws; ++k) {
        const std::optional<OTileStep> target = sim->_forkliftTarget(forklift);
        QVERIFY(target);
        const auto [x, y] = *target;
        QCOMPARE(world->roomAt(x, y), hall);
        QCOMPARE(world->walk()[std::size_t(world->idx(x, y))], std::uint8_t(1));
        QVERIFY(!sim->doorAt.contains(x + y * world->W()));
        driveRows += y >= 45 && y <= 48 ? 1 : 0;
    }
    QVERIFY(driveRows > kDraws / 2); // 60 % of the draws, most of them accepted
}

void TestOfficeMachines::forkliftWithoutATarget()
{
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    ORobot &forklift = sim->robots[2];
    const ORoom *hall = forklift.fabRoom;
    // With every tile of the hall blocked no draw can be accepted, so the search for a target has
    // to give up and return nothing.
    for (int y = hall->y; y < hall->y + hall->h; ++y) {
        for (int x = hall->x; x < hall->x + hall->w; ++x)
            world->walk()[std::size_t(world->idx(x, y))] = 0;
    }
    QVERIFY(!sim->_forkliftTarget(forklift));
    // Ends any pause left from the start, so that the next frame really looks for a target.
    // Finding none, the forklift must begin a new pause of 2 to 6 s.
    forklift.wait = 0;
    sim->_stepRobots(0.05);
    QVERIFY(forklift.path.empty());
    QVERIFY(forklift.wait >= 2 && forklift.wait < 6);
}

void TestOfficeMachines::corridorRobotsRoam()
{
    // Nobody walks, so no door opens for them: the corridor robots keep to what they reach
    // without one, the forklift to its hall, and every robot moves now and then.
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    std::vector<QPointF> start;
    for (const ORobot &robot : sim->robots)
        start.emplace_back(robot.x, robot.y);
    std::vector<bool> moved(sim->robots.size(), false);
    double t = 0;
    for (int frame = 0; frame < 20 * 300; ++frame) { // five minutes
        t += 0.05;
        sim->update(0.05, t, 0);
        for (std::size_t k = 0; k < sim->robots.size(); ++k) {
            const ORobot &robot = sim->robots[k];
            QVERIFY(std::isfinite(robot.x) && std::isfinite(robot.y));
            // Once set, the flag stays set, so a robot that is back at its start in the last frame
            // still counts as moved.
            moved[k] = moved[k] || QPointF(robot.x, robot.y) != start[k];
            const auto [tx, ty] = sim->_tileOf(robot.x, robot.y);
            const ORoom *room = world->roomAt(tx, ty);
            QVERIFY(room);
            if (robot.forklift)
                QVERIFY2(room->key.startsWith(QStringLiteral("fab")), qPrintable(room->key));
        }
    }
    for (std::size_t k = 0; k < moved.size(); ++k)
        QVERIFY2(moved[k], qPrintable(sim->robots[k].home));
}

void TestOfficeMachines::atMostFourCars()
{
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    // Taken before the first step. Later the list must hold exactly these lights plus one for each
    // car, which catches a headlight left behind as well as one missing.
    const std::size_t staticLights = world->lights.size();
    std::size_t before = 0;
    bool sawFour = false;
    int refills = 0;
    double t = 0;
    for (int frame = 0; frame < 20 * 300; ++frame) {
        t += 0.05;
        sim->_stepCars(0.05, 0.5);
        const std::size_t now = sim->cars.size();
        QVERIFY(now <= 4);
        sawFour = sawFour || now == 4;
        // The frame after one leaves the full yard, the next car enters.
        if (before == 4 && now == 3 && sim->nextCarIn < 0) {
            // A negative nextCarIn means that the next car was already due while the yard was
            // full. It has to enter in the very next frame.
            sim->_stepCars(0.05, 0.5);
            QCOMPARE(sim->cars.size(), std::size_t(4));
            ++refills;
        }
        // Read again instead of taken from `now`, since the extra step above may have added a car.
        before = sim->cars.size();
        QCOMPARE(world->lights.size(), staticLights + sim->cars.size());
        QCOMPARE(dynLights(*world), sim->cars.size());
        for (const OCar &car : sim->cars) {
            // Compares addresses, not values: the car's pointer must still lead to an element of
            // the list after other lights have come and gone.
            QVERIFY(std::find_if(world->lights.begin(), world->lights.end(), [&](const OLight &l) {
                        return &l == car.light;
                    }) != world->lights.end());
            // The headlight runs 26 px ahead in the driving direction: a car at x = 400 with dir 1
            // has it at 426.
            QCOMPARE(car.light->x, car.x + 26 * car.dir);
            QCOMPARE(car.y, car.dir == 1 ? 876.0 : 904.0);
            QVERIFY(car.cruise >= 45 && car.cruise < 80);
            QVERIFY(car.look >= 0 && car.look <= 6);
        }
    }
    // Without these two checks the test would also pass if the yard stayed nearly empty and the
    // limit was not reached.
    QVERIFY(sawFour);
    QVERIFY(refills > 0);
}

void TestOfficeMachines::headlights_data()
{
    QTest::addColumn<double>("darkness");
    QTest::addColumn<double>("glow");
    QTest::newRow("day") << 0.0 << 0.0;
    // The lamps come on above 0.2, not at it. The glow is a switch and does not grow with the
    // darkness: 0.21 and 0.66 both give 0.9.
    QTest::newRow("0.2") << 0.2 << 0.0;
    QTest::newRow("0.21") << 0.21 << 0.9;
    QTest::newRow("night") << 0.66 << 0.9;
}

void TestOfficeMachines::headlights()
{
    QFETCH(double, darkness);
    QFETCH(double, glow);
    const std::unique_ptr<OSim> sim = makeSim(demoWorld());
    double t = 0;
    while (sim->cars.empty()) {
        t += 0.05;
        sim->update(0.05, t, darkness);
    }
    // This car entered in the last update of the loop, so its light must have the right values
    // from its first frame on.
    const OCar &car = sim->cars.front();
    QCOMPARE(car.light->glow, glow);
    QCOMPARE(car.light->r, 34.0);
    QCOMPARE(car.light->color, QStringLiteral("#fff3c0"));
    QCOMPARE(car.light->y, car.y - 6);
}

void TestOfficeMachines::followerTakesTheSlowerCruise()
{
    const std::shared_ptr<OWorld> world = demoWorld();
    const std::unique_ptr<OSim> sim = makeSim(world);
    sim->nextCarIn = 1e9; // no new cars
    // The cars are put in by hand, each with its own entry in the world's light list. The pointer
    // to the first light is kept across the second emplace_back.
    for (int k = 0; k < 2; ++k) {
        OLight &light = world->lights.emplace_back();
        light.kind = QStringLiteral("dyn");
        OCar car;
        car.dir = 1;
        car.x = k == 0 ? 400 : 360; // the second 40 px behind the first
        car.y = 876;
        car.cruise = k == 0 ? 50 : 70;
        car.light = &light;
        sim->cars.push_back(car);
    }
    constexpr double dt = 0.05;
    sim->_stepCars(dt, 0);
    QCOMPARE(sim->cars[0].v, 50.0); // a new car drives at its speed at once
    QCOMPARE(sim->cars[1].v, 50.0); // behind a slower one: that one's cruise
    // The step above moved both cars, so speed and gap are set again: 40 px is near enough for the
    // follower to take over the slower cruise.
    sim->cars[1].v = 70;
    sim->cars[1].x = sim->cars[0].x - 40;
    sim->_stepCars(dt, 0);
    // Each step closes 2 * dt, here a tenth, of the difference to the wanted speed: 70 + (50 - 70)
    // * 0.1 = 68.
    QVERIFY(std::abs(sim->cars[1].v - (70 + (50 - 70) * 2 * dt)) < 1e-9);
    // 48 px or more behind: its own cruise again.
    sim->cars[1].x = sim->cars[0].x - 48;
    // Read before the step as the starting value of the formula: from 68 the car goes to 68 + (70
    // - 68) * 0.1 = 68.2.
    const double v = sim->cars[1].v;
    sim->_stepCars(dt, 0);
    QVERIFY(std::abs(sim->cars[1].v - (v + (70 - v) * 2 * dt)) < 1e-9);
}

QTEST_GUILESS_MAIN(TestOfficeMachines)
#include "tst_office_machines.moc"
