// What moves on its own: the two corridor robots, the factory forklift and the cars on the
// yard's road with their headlights.
#include "kits/tv_office_world/model/office_world/office_world_style.h"
#include "office_sim.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace office_world {

namespace office_machines {

// Speeds are in world pixels per unit of dt, the unit the waits also count down in.
constexpr double kForkliftSpeed = 26;
constexpr double kRobotSpeed = 18;
/// Somebody this near in front stops a robot for a moment.
constexpr double kStopReach = 13;
constexpr double kStopPause = 0.6;
// Compared with a door's open value; below it a robot holds still in front of the door.
constexpr double kDoorOpenEnough = 0.6;
/// The forklift's price for leaving its hall.
constexpr double kOutsideHallCost = 30;
constexpr int kForkliftTries = 40;
/// The hall's drive rows, taken 60 % of the time.
constexpr int kDriveRow = 45;
// Gives rows 45 to 48. They are rows of the world, not offsets from the top of the hall.
constexpr int kDriveRows = 4;
constexpr double kDriveRowShare = 0.6;
/// A corridor robot returns home 55 % of the time.
constexpr double kGoHomeShare = 0.55;
// Room keys for _floorSpot. The draw takes its range from the size of this array, so the count in
// the type must match the entries.
const std::array<const char *, 7> kRobotRooms{"corridor1", "corridor2", "hub",  "cafe",
                                              "dining",    "exit",      "lobby"};

constexpr int kMaxCars = 4;
constexpr double kCarEdge = 40;
// Must stay larger than kCarEdge: a car starts 40 beyond the end of the road, and a limit below
// that would remove it in the step that adds it.
constexpr double kCarGone = 60;
// Height of the lane for cars with dir 1; those with dir -1 use kLaneLeft.
constexpr double kLaneRight = 876;
constexpr double kLaneLeft = 904;
constexpr double kFollowGap = 48;
constexpr double kCarEase = 2;
constexpr double kHeadlightAhead = 26;
constexpr double kHeadlightUp = 6;
constexpr double kHeadlightOn = 0.9;
constexpr double kDarkEnough = 0.2;

} // namespace office_machines

// Draws random tiles until one is fit to stop on. A try can miss because the drive rows are fixed
// and the hall's rectangle may hold tiles that are blocked or belong to another room. After the
// last try it gives nothing, and the forklift waits before asking again.
std::optional<OTileStep> OSim::_forkliftTarget(const ORobot &robot)
{
    const ORoom *hall = robot.fabRoom;
    if (!hall)
        return std::nullopt;
    const int w = world->W();
    for (int k = 0; k < office_machines::kForkliftTries; ++k) {
        const int fx = hall->x + int(std::floor(rng.uniform() * hall->w));
        int fy = 0;
        if (rng.uniform() >= office_machines::kDriveRowShare)
            fy = hall->y + int(std::floor(rng.uniform() * hall->h));
        else
            fy = office_machines::kDriveRow + rng.below(office_machines::kDriveRows);
        // The bounds come first, since the walk grid below is indexed with these coordinates.
        if (fx < 0 || fx >= w || fy < 0 || fy >= kWorldRows)
            continue;
        // Door tiles are refused, so the forklift doesn't pick a doorway as its place to stop.
        if (world->roomAt(fx, fy) == hall && world->walk()[std::size_t(world->idx(fx, fy))] == 1 &&
            !doorAt.contains(fx + fy * w))
            return OTileStep{fx, fy};
    }
    return std::nullopt;
}

// Each robot does one thing per call: count down its wait, choose a new route once the old one is
// done, or move towards the next tile. A new route is stored together with a wait, so the robot
// rests before it sets off.
void OSim::_stepRobots(double dt)
{
    for (ORobot &robot : robots) {
        if (robot.wait > 0) {
            robot.wait -= dt;
            continue;
        }
        // An empty path counts as done too, so a failed search simply leads to another try after
        // the wait.
        const bool routeDone = robot.pathIndex >= int(robot.path.size());
        if (robot.forklift && routeDone) {
            const std::optional<OTileStep> target = _forkliftTarget(robot);
            const auto [sx, sy] = _tileOf(robot.x, robot.y);
            std::optional<ORoute> route;
            if (target) {
                const ORoom *hall = robot.fabRoom;
                const OWorld *w = world.get();
                route =
                    pathfinder.find(sx, sy, target->first, target->second, [hall, w](int x, int y) {
                        // The price is added per tile outside the hall rather than forbidding it:
                        // the route keeps to the hall unless a way round inside costs more.
                        return w->roomAt(x, y) == hall ? 0.0 : office_machines::kOutsideHallCost;
                    });
            }
            robot.path = route ? std::move(*route) : ORoute{};
            robot.pathIndex = 0;
            robot.wait = 2 + 4 * rng.uniform();
            continue;
        }
        if (!routeDone) {
            const auto [tx, ty] = robot.path[std::size_t(robot.pathIndex)];
            const double aimX = tx * kTilePx + 8;
            const double aimY = ty * kTilePx + 11;
            const double dx = aimX - robot.x;
            const double dy = aimY - robot.y;
            // The sum of products is positive only for somebody on the side the robot is heading
            // to. Heading (10, 0), an actor at offset (5, 3) is about 5.8 away and gives 50, so
            // the robot stops; one at (-5, 3) gives -50 and is ignored.
            const bool someoneInFront =
                std::any_of(actors.begin(), actors.end(), [&](const std::shared_ptr<OActor> &a) {
                    const double ax = a->x - robot.x;
                    const double ay = a->y - robot.y;
                    return a->visible && std::hypot(ax, ay) < office_machines::kStopReach &&
                           ax * dx + ay * dy > 0;
                });
            if (someoneInFront) {
                robot.wait = office_machines::kStopPause;
                continue;
            }
            // The door on the next tile is looked at again in each call without setting a wait, so
            // the robot moves on as soon as it is open enough.
            const ODoor *door = doorAt.value(tx + ty * world->W());
            if (door && door->open < office_machines::kDoorOpenEnough)
                continue;
            const double d = std::hypot(dx, dy);
            const double speed =
                robot.forklift ? office_machines::kForkliftSpeed : office_machines::kRobotSpeed;
            // Keeps the division below away from zero; taking the smaller of distance and step
            // stops the robot from overshooting its aim.
            if (d > 0.01) {
                const double step = std::min(d, speed * dt);
                robot.x += dx / d * step;
                robot.y += dy / d * step;
                // On a nearly vertical stretch the robot keeps its facing instead of flipping on
                // tiny sideways differences.
                if (std::abs(dx) > 0.3)
                    robot.dir = dx > 0 ? 1 : -1;
            }
            // The distance is from before this move, so arriving is noticed in the next call.
            if (d < 1)
                robot.pathIndex += 1;
            continue;
        }
        // A corridor robot at the end of its route: home, or one of the office's rooms.
        QString roomKey = robot.home;
        if (rng.uniform() >= office_machines::kGoHomeShare)
            roomKey = QLatin1String(office_machines::kRobotRooms[std::size_t(
                rng.below(int(office_machines::kRobotRooms.size())))]);
        const OSpotRef spot = _floorSpot(roomKey);
        const auto [sx, sy] = _tileOf(robot.x, robot.y);
        std::optional<ORoute> route = pathfinder.find(sx, sy, spot->tx, spot->ty);
        robot.path = route ? std::move(*route) : ORoute{};
        robot.pathIndex = 0;
        // A pause of 1 to 4, against 2 to 6 for the forklift; it also spaces out the searches when
        // no route is found.
        robot.wait = 1 + 3 * rng.uniform();
    }
}

void OSim::_stepCars(double dt, double darkness)
{
    const double roadEnd = world->W() * kTilePx;
    // The timer keeps falling while the road is full, so a new car can enter in the first call
    // after a place is free.
    nextCarIn -= dt;
    if (nextCarIn < 0 && int(cars.size()) < office_machines::kMaxCars) {
        nextCarIn = 2.5 + 5 * rng.uniform();
        const int dir = rng.uniform() < 0.5 ? 1 : -1;
        OLight &light = world->lights.emplace_back();
        light.r = 34;
        light.color = office_world_style::kStepCarsLightLemonChiffon;
        light.kind = QStringLiteral("dyn");
        OCar car;
        car.dir = dir;
        car.x = dir == 1 ? -office_machines::kCarEdge : roadEnd + office_machines::kCarEdge;
        // Zero marks a car that has just entered; the loop below gives it its target speed at once
        // instead of easing up from a standstill.
        car.v = 0;
        car.y = dir == 1 ? office_machines::kLaneRight : office_machines::kLaneLeft;
        car.cruise = 45 + 35 * rng.uniform();
        car.look = rng.below(7);
        car.light = &light;
        cars.push_back(car);
    }
    // Runs backwards because removeCar closes the gap in the list: the cars that move down have
    // already been stepped.
    for (std::size_t i = cars.size(); i-- > 0;) {
        OCar &car = cars[i];
        const OCar *lead = nullptr;
        for (std::size_t j = 0; j < cars.size(); ++j) {
            // Multiplying by the direction makes a car ahead positive either way. With dir -1, a
            // car at 500 and another at 470 have a gap of 30, so the second one leads.
            const double gap = (cars[j].x - car.x) * car.dir;
            if (j != i && cars[j].dir == car.dir && gap > 0 && gap < office_machines::kFollowGap)
                lead = &cars[j];
        }
        // Follows the leader's cruise speed, not its current one: a car cruising at 70 behind one
        // at 50 aims for 50.
        const double target = lead ? std::min(car.cruise, lead->cruise) : car.cruise;
        if (car.v == 0)
            car.v = target;
        // With dt 0.1 a fifth of the difference is made up, so 70 falls to 66 on the way to 50.
        // The cap at 1 keeps a long step from shooting past the target.
        car.v += (target - car.v) * std::min(office_machines::kCarEase * dt, 1.0);
        car.x += car.dir * car.v * dt;
        car.light->x = car.x + office_machines::kHeadlightAhead * car.dir;
        car.light->y = car.y - office_machines::kHeadlightUp;
        car.light->glow =
            darkness > office_machines::kDarkEnough ? office_machines::kHeadlightOn : 0;
        // Has to stay last in the loop body, since car no longer refers to this car once it is
        // removed.
        if (car.x < -office_machines::kCarGone || car.x > roadEnd + office_machines::kCarGone)
            removeCar(i);
    }
}

void OSim::removeCar(std::size_t index)
{
    // Taking a light out of the middle of the list moves the ones behind it: the other cars
    // find theirs again by position.
    std::vector<std::ptrdiff_t> at(cars.size(), -1);
    // Positions are found by comparing addresses, so this must be done before the erase below
    // moves anything; -1 stays for a light that isn't in the list.
    for (std::size_t k = 0; k < cars.size(); ++k) {
        for (std::size_t l = 0; l < world->lights.size(); ++l) {
            if (&world->lights[l] == cars[k].light) {
                at[k] = std::ptrdiff_t(l);
                break;
            }
        }
    }
    const std::ptrdiff_t gone = at[index];
    if (gone >= 0)
        world->lights.erase(world->lights.begin() + gone);
    for (std::size_t k = 0; k < cars.size(); ++k) {
        if (k == index || at[k] < 0)
            continue;
        // Lights behind the removed one moved down by one place: with position 5 gone, a car at 6
        // now finds its light at 5, while one at 4 keeps its place.
        cars[k].light = &world->lights[std::size_t(at[k] > gone && gone >= 0 ? at[k] - 1 : at[k])];
    }
    // The car goes last, because until here the positions noted above are matched to cars by
    // index.
    cars.erase(cars.begin() + std::ptrdiff_t(index));
}

} // namespace office_world
