// Trips through the building: planning (one floor, or by elevator to another), the frame's
// walking step, entering and leaving the building, random floor spots, and the frame step of
// one actor that finishes elevator trips, plays the greeting wave and removes the departed.
#include "office_sim.h"

#include "kits/tv_office_world/model/office_art/office_art.h"
#include "kits/tv_office_world/model/office_world/office_world_style.h"

#include <algorithm>
#include <cmath>

namespace office_world {

namespace office_walk {

/// The door point of an elevator: its shaft's tile on row 3, where walkers board and wait.
constexpr int kDoorRow = 3;
// The y that walkers aim for on the door row. It replaces `tileY(kDoorRow)` because a door spot
// carries its own point, and the last waypoint of a route uses that point.
constexpr double kDoorY = 56;
/// Where a walk-in steps out of its car.
constexpr double kWalkInY = 54;
// Also keeps the final approach from dividing by zero: its direction is computed only when the
// remaining distance is at least this.
constexpr double kArriveDistance = 1.2;
constexpr double kDoorOpenEnough = 0.65;
constexpr double kDoorPatience = 2.5;
constexpr double kDoorTileSpeed = 0.85;
// Neighbours farther than this, or not more than `kScanAhead` px ahead along the walking line, are
// ignored by `_stepMove`.
constexpr double kScanRadius = 14;
constexpr double kScanAhead = 2;
constexpr double kVoteReach = 5;
constexpr double kStandingReach = 6;
constexpr double kWalkingBlockAhead = 7;
constexpr double kStandingBlockDistance = 11;
// Full sideways shift in px while neighbours vote for one side. The sidestep eases toward it at
// `kSidestepRate` per second.
constexpr double kSidestepGoal = 4.5;
constexpr double kSidestepRate = 6;
constexpr double kPatienceWalking = 0.9;
constexpr double kPatienceStanding = 0.5;
constexpr double kBlockerTileCost = 40;
// With `kNudge` this makes the sideways shove of a stuck walker 5 × 0.2 = 1 px.
constexpr double kStuckSidestep = 5;
constexpr double kNudge = 0.2;
// Walked px per animation frame; the four frames repeat every 20 px.
constexpr double kStridePx = 5;
constexpr double kBoardDwell = 2.0;
constexpr double kArriveDwell = 3.0;
constexpr double kSteppedOutDwell = 1.5;
// Each boarder or leaver moves the car's hold to at least this long from now.
// `kLongestDepartureWait` caps how long one boarder waits when others keep extending it.
constexpr double kSharedDeparture = 1.4;
constexpr double kLongestDepartureWait = 6;
constexpr double kRideSeconds = 2.4;
constexpr double kHeldDwell = 0.5;
constexpr double kCarHome = 0.05;
constexpr double kRideDoorOpen = 0.7;
constexpr double kWalkInDoorOpen = 0.8;
constexpr double kWaveSeconds = 1.3;
constexpr double kWalkInDwell = 4.0;
constexpr double kLeaverDwell = 3.0;
constexpr double kGoneDwell = 1.2;
constexpr double kGoneAtElevator = 1.2;
constexpr double kGoneAtExit = 0.6;
/// The hall's side of the building, where leavers take the factory exit.
constexpr double kFactorySideX = 2048;
constexpr double kFactorySideY = 816;
/// The factory exit: five columns right of the rest room's west wall, row 52.
constexpr int kExitRow = 52;
constexpr double kExitY = 843;
constexpr double kFactoryDoorY = 843;
constexpr int kFloorSpotTries = 40;

// Hashes the prefix followed by the decimal id, such as "e7" for id 7. The prefix separates
// choices made for the same figure: "e" picks its car, "x" its step-out offset.
std::uint32_t hashOf(const char *prefix, int id)
{
    return office_art::ahash(QLatin1String(prefix) + QString::number(id));
}

/// The step-out offset of a figure with `v3Elevators`: −9, 0 or +9 px by its id.
double stepOutOffset(int id)
{
    // The remainder becomes a double before the subtraction, so it can go below zero: a hash of 5
    // gives remainder 2 and 18 − 9 = 9, a hash of 6 gives 0 − 9 = −9.
    return 9.0 * double(hashOf("x", id) % 3U) - 9.0;
}

// Set on a figure just before its last walk, in both ways out of the building.
OIntent leavingIntent()
{
    OIntent intent;
    intent.kind = QStringLiteral("leaving");
    intent.key = QStringLiteral("leaving");
    return intent;
}

double tileX(int tx)
{
    return tx * kTilePx + 8;
}

double tileY(int ty)
{
    return ty * kTilePx + 11;
}

} // namespace office_walk

// Reads the floor from the column alone; the row plays no part. Upper floors are tried from the
// last to the first, so `uppers` must be in ascending `x0` for the nearest one to win. Each also
// owns the two columns left of its `x0`: with `x0` 200, column 198 is on it and 197 is not.
int OSim::_floorOfTile(int tx) const
{
    for (auto it = world->uppers.rbegin(); it != world->uppers.rend(); ++it) {
        if (tx >= it->x0 - 2)
            return it->level;
    }
    // Columns left of the upper floors: 77 is level 1, 78 to 127 are level 2, and 128 is level 1
    // again.
    return tx >= 78 && tx <= 127 ? 2 : 1;
}

std::vector<OElevator *> OSim::_elevatorsOn(int level) const
{
    return world->elevatorsOn(level);
}

// Builds a new temporary spot on a random walkable tile inside the room. An unknown key falls back
// to the hub, then to the first room. The result is never null, but with no rooms at all its
// `room` is null and its position is left at the defaults.
OSpotRef OSim::_floorSpot(const QString &roomKey)
{
    ORoom *room = world->roomOf(roomKey);
    if (!room) {
        room = world->roomOf(QStringLiteral("hub"));
        if (!room) {
            logMissing(
                QStringLiteral("o mundo não tem a sala \"hub\"; ponto livre na primeira sala"));
            room = world->rooms.empty() ? nullptr : &world->rooms.front();
        }
    }
    auto spot = std::make_shared<OSpot>();
    spot->kind = QStringLiteral("floor");
    spot->facing = QStringLiteral("down");
    // Temporary spots are never claimed by `_goTo`, so several figures may head for the same tile.
    spot->temp = true;
    spot->room = room;
    if (!room)
        return OSpotRef(spot);
    const int w = world->W();
    // The room's first inner tile, kept when none of the random tries finds a free one.
    int tx = room->x + 1;
    int ty = room->y + 1;
    for (int k = 0; k < office_walk::kFloorSpotTries; ++k) {
        // Subtracting 2 leaves out the room's outer columns: with `w` 10 and a draw from 0 up to
        // but not including 1, the offset is 0 to 7 and x runs from `room->x + 1` to `room->x +
        // 8`.
        const int x = room->x + 1 + int(std::floor(rng.uniform() * (room->w - 2)));
        const int y = room->y + 1 + int(std::floor(rng.uniform() * (room->h - 2)));
        // A room may reach past the map's edge, so the bounds are checked before the tile indexes
        // the walk grid.
        if (x < 0 || x >= w || y < 0 || y >= kWorldRows)
            continue;
        // Door tiles are refused although they can be walked on, so nobody stops in a doorway. The
        // key `x + y * w` must match the one `_stepMove` uses to look doors up.
        if (world->walk()[std::size_t(world->idx(x, y))] == 1 && !doorAt.contains(x + y * w)) {
            tx = x;
            ty = y;
            break;
        }
    }
    spot->tx = tx;
    spot->ty = ty;
    spot->x = office_walk::tileX(tx);
    spot->y = office_walk::tileY(ty);
    return OSpotRef(spot);
}

// Starts a trip to `spot` and keeps `onArrive` for its end. On the same floor it plans a route at
// once; for another floor it first walks to an elevator door, and the ride's end calls `_goTo`
// again with the real destination. A null spot is ignored and leaves the current trip as it was.
void OSim::_goTo(OActor &actor, OSpotRef spot, OActorStep onArrive)
{
    if (!spot)
        return;
    // Nobody can leave a moving car, so a new order during a ride only replaces where the rider
    // goes after stepping out. The ride still ends at the floor it was started for, and the later
    // `_goTo` plans any further ride from there.
    if (actor.ride) {
        actor.ride->then = std::move(onArrive);
        actor.ride->target = spot;
        if (!spot->temp)
            _claim(*spot, actor);
        return;
    }
    // A new trip drops a pending departure and a wave. Otherwise `_stepActor` would later run
    // their stored continuation and pull the figure back to the old trip.
    actor.elevatorWait.reset();
    actor.afterWave = {};
    actor.waveUntil = 0;

    const auto [sx, sy] = _tileOf(actor.x, actor.y);
    const int fromLevel = _floorOfTile(sx);
    const int toLevel = _floorOfTile(spot->tx);
    // A `direct` spot is walked to without looking at floors. The door spot below relies on this,
    // so the nested `_goTo` does not plan another elevator trip.
    if (fromLevel != toLevel && !spot->direct) {
        const std::vector<OElevator *> fromCars = _elevatorsOn(fromLevel);
        const std::vector<OElevator *> toCars = _elevatorsOn(toLevel);
        if (!fromCars.empty() && !toCars.empty()) {
            const std::uint32_t h = office_walk::hashOf("e", actor.id);
            std::size_t chosen = h % fromCars.size();
            // The first busy car in the list wins over the hashed choice. A car is busy while its
            // hold lies ahead of `now`, or while another figure has a direct target on its door
            // tile.
            if (v3Elevators) {
                // Somebody is boarding or about to: share that car.
                for (std::size_t k = 0; k < fromCars.size(); ++k) {
                    const OElevator *car = fromCars[k];
                    bool busy = car->holdUntil > now;
                    for (const std::shared_ptr<OActor> &other : actors) {
                        if (busy)
                            break;
                        busy = other.get() != &actor && other->target && other->target->direct &&
                               other->target->tx == car->tx &&
                               other->target->ty == office_walk::kDoorRow;
                    }
                    if (busy) {
                        chosen = k;
                        break;
                    }
                }
            }
            OElevator *from = fromCars[chosen];
            // With `v3Elevators` the arrival car follows the car actually boarded, so figures
            // sharing one car also step out of the same one. With 3 cars here, 2 there and a hash
            // of 5, car 2 is boarded; it leads to 2 % 2 = 0, while without the flag the hash leads
            // to 5 % 2 = 1.
            OElevator *to = toCars[(v3Elevators ? chosen : std::size_t(h)) % toCars.size()];
            // The real destination is claimed before the walk to the door begins, not only on the
            // far floor. The `_goTo` after the ride claims it again.
            if (!spot->temp)
                _claim(*spot, actor);
            auto door = std::make_shared<OSpot>();
            door->kind = QStringLiteral("floor");
            door->room = world->roomAt(from->tx, office_walk::kDoorRow);
            if (!door->room) {
                door->room = world->roomOf(QStringLiteral("lobby"));
                if (!door->room)
                    logMissing(QStringLiteral("o mundo não tem a sala \"lobby\""));
            }
            door->tx = from->tx;
            door->ty = office_walk::kDoorRow;
            door->x = office_walk::tileX(from->tx);
            door->y = office_walk::kDoorY;
            door->facing = QStringLiteral("up");
            door->temp = true;
            // Besides keeping the nested `_goTo` on foot, this flag lets the busy test above
            // recognise figures on their way to board.
            door->direct = true;
            // The caller's `onArrive` travels inside this step and waits until the far side of the
            // ride. Both elevators are captured as plain pointers, so they must stay at the same
            // address for the whole trip.
            _goTo(actor, OSpotRef(door),
                  [this, from, to, spot, then = std::move(onArrive)](OActor &boarding) {
                      boardElevator(boarding, from, to, spot, then);
                  });
            return;
        }
        // Without a car on both floors the trip goes on as an ordinary walk, and the pathfinder
        // decides whether a way exists.
        logMissing(QStringLiteral("o andar %1 ou o andar %2 não tem elevador; caminha no andar")
                       .arg(fromLevel)
                       .arg(toLevel));
    }

    _leaveSpot(actor);
    actor.target = spot;
    actor.onArrive = std::move(onArrive);
    if (!spot->temp)
        _claim(*spot, actor);
    // The first search adds the cost of tiles taken by others; if it finds nothing, a second one
    // runs without that cost.
    std::optional<ORoute> route =
        pathfinder.find(sx, sy, spot->tx, spot->ty, _occupiedCost(&actor));
    if (!route)
        route = pathfinder.find(sx, sy, spot->tx, spot->ty);
    // No route and an empty route both leave the path empty, and this counts as arriving.
    // `_arrive` then runs inside this call, so a caller must not assume that the figure is still
    // walking when `_goTo` returns.
    actor.path = route ? std::move(*route) : ORoute{};
    actor.pathIndex = 0;
    actor.state = QStringLiteral("walking");
    actor.pose = QStringLiteral("walk");
    actor.blockedFor = 0;
    if (actor.path.empty())
        _arrive(actor);
}

// Runs when the walker reaches the door. Without `v3Elevators` the ride starts at once; with it
// the start is stored in `elevatorWait`, and `_stepActor` runs it when the shared hold ends.
void OSim::boardElevator(OActor &actor, OElevator *from, OElevator *to, OSpotRef target,
                         OActorStep then)
{
    from->dwell = office_walk::kBoardDwell;
    from->target = from->home;
    if (!v3Elevators) {
        startRide(actor, from, to, std::move(target), std::move(then));
        return;
    }
    // `max` means a later boarder can only lengthen the hold: one at 10.0 sets it to 11.4, a
    // second at 11.0 moves it to 12.4, and both leave together.
    from->holdUntil = std::max(from->holdUntil, now + office_walk::kSharedDeparture);
    actor.elevatorWait =
        OElevatorWait{from,
                      [this, from, to, target, then = std::move(then)](OActor &rider) {
                          startRide(rider, from, to, target, then);
                      },
                      now};
    actor.pose = QStringLiteral("stand");
    actor.facing = QStringLiteral("up");
}

// Hides the figure and records the ride. Its coordinates stay at the old door until `_stepActor`
// puts it in front of the arrival car.
void OSim::startRide(OActor &actor, OElevator *from, OElevator *to, OSpotRef target,
                     OActorStep then)
{
    actor.visible = false;
    actor.ride =
        ORide{std::move(then), std::move(target), from, to, now + office_walk::kRideSeconds};
    // Calls the arrival car now, so that it can be standing at its home position by the time the
    // ride is over.
    to->target = to->home;
    to->dwell = office_walk::kArriveDwell;
}

// Moves a walking figure by one frame. In order: the final approach once the path is used up,
// waiting for a door, scanning neighbours, easing the sidestep, waiting for or routing around a
// blocker, and then the step itself. An early return means that the figure takes no ordinary step
// this frame.
void OSim::_stepMove(OActor &actor, double dt)
{
    if (actor.state != QLatin1String("walking") || !actor.target)
        return;
    const OSpot &target = *actor.target;

    // The final approach: straight onto the spot's point.
    if (actor.pathIndex >= int(actor.path.size())) {
        const double dx = target.x - actor.x;
        const double dy = target.y - actor.y;
        const double d = std::hypot(dx, dy);
        if (d < office_walk::kArriveDistance) {
            _arrive(actor);
            return;
        }
        // Capped at the remaining distance so a fast walker or a long frame cannot overshoot: with
        // 3 px left and a possible 4 px, it moves 3 and arrives on the next frame.
        const double step = std::min(d, actor.speed * dt);
        actor.x += dx / d * step;
        actor.y += dy / d * step;
        _setDir(actor, dx, dy);
        _animWalk(actor, step);
        return;
    }

    const auto [wx, wy] = actor.path[std::size_t(actor.pathIndex)];
    // The last waypoint is replaced by the spot's own point, which may lie off the tile's standard
    // point, as at an elevator door.
    const bool last = actor.pathIndex == int(actor.path.size()) - 1;
    const double px = last ? target.x : office_walk::tileX(wx);
    const double py = last ? target.y : office_walk::tileY(wy);

    // A tile without a door gives null and is walked onto without waiting.
    const ODoor *door = doorAt.value(wx + wy * world->W());
    if (door && door->open < office_walk::kDoorOpenEnough) {
        actor.pose = QStringLiteral("stand");
        // Waiting time adds up over frames. Once it reaches `kDoorPatience`, this frame goes on to
        // the walking code even though the door is not open enough.
        actor.doorWait += dt;
        if (actor.doorWait < office_walk::kDoorPatience)
            return;
    }
    actor.doorWait = 0;

    const double toX = px - actor.x;
    const double toY = py - actor.y;
    // The lower bound avoids dividing by zero when the figure stands exactly on the waypoint. The
    // direction is then zero, nobody counts as ahead, and the scan finds no one.
    const double toLen = std::max(std::hypot(toX, toY), 0.000001);
    const double ux = toX / toLen;
    const double uy = toY / toLen;

    // Who is near and ahead: oncoming walkers and walkers beside the line make room (votes);
    // a walker close ahead going the same way, or somebody standing in the way, blocks.
    double votes = 0;
    const OActor *blocker = nullptr;
    bool blockerWalking = false;
    const OTileStep ownTile = _tileOf(actor.x, actor.y);
    for (const std::shared_ptr<OActor> &other : actors) {
        if (other.get() == &actor || !other->visible)
            continue;
        const double dx = other->x - actor.x;
        const double dy = other->y - actor.y;
        const double dist = std::hypot(dx, dy);
        // `ahead` is the distance along the walking line and `side` the distance across it.
        // Walking right (`ux` 1, `uy` 0), `side` is simply `dy`, so a positive value means the
        // other is lower on the screen.
        const double ahead = dx * ux + dy * uy;
        const double side = -dx * uy + dy * ux;
        if (dist > office_walk::kScanRadius || ahead <= office_walk::kScanAhead)
            continue;
        if (other->state == QLatin1String("walking")) {
            // Headings more than 90° apart count as oncoming. `headX` and `headY` hold the other
            // walker's last direction of movement.
            const bool oncoming = other->headX * ux + other->headY * uy < 0;
            // A neighbour on the positive side votes −1, which pushes the walker to the other
            // side. Two walkers meeting head on both see `side` 0 and vote −1; as their directions
            // are opposite, the one going right moves up, the other down, and they pass.
            if (oncoming || std::abs(side) < office_walk::kVoteReach)
                votes += side >= 0 ? -1 : 1;
            if (!oncoming && ahead < office_walk::kWalkingBlockAhead &&
                std::abs(side) < office_walk::kVoteReach) {
                // With several candidates the last one in `actors` stays the blocker, and
                // `blockerWalking` must always describe that same figure.
                blocker = other.get();
                blockerWalking = true;
            }
        } else if (dist < office_walk::kStandingBlockDistance &&
                   std::abs(side) < office_walk::kStandingReach &&
                   _tileOf(other->x, other->y) != ownTile) {
            // Somebody standing on the walker's own tile cannot be walked around (a new route
            // starts on that tile): the walker squeezes past instead of waiting for good.
            blocker = other.get();
            // Set back explicitly, because an earlier figure in this loop may have been a walking
            // blocker.
            blockerWalking = false;
        }
    }

    const double goal = office_walk::kSidestepGoal * (votes > 0 ? 1.0 : (votes < 0 ? -1.0 : 0.0));
    // Closes a share of the gap each frame: with `dt` 0.05 the share is 0.3, so from 0 toward 4.5
    // it moves to 1.35. The cap at 1 keeps a long frame from swinging past the goal.
    actor.sidestep += (goal - actor.sidestep) * std::min(1.0, office_walk::kSidestepRate * dt);

    if (blocker) {
        // Time spent blocked adds up until patience runs out, and a walking blocker gets longer
        // because it may move on by itself. An unblocked frame sets it back to 0.
        actor.blockedFor += dt;
        actor.pose = QStringLiteral("stand");
        if (actor.blockedFor <=
            (blockerWalking ? office_walk::kPatienceWalking : office_walk::kPatienceStanding))
            return;
        actor.blockedFor = 0;
        const auto [bx, by] = _tileOf(blocker->x, blocker->y);
        const OExtraCost occupied = _occupiedCost(&actor);
        // Makes the blocker's tile dear rather than forbidden, so a route through it remains
        // possible when there is no other way.
        const OExtraCost around = [bx, by, occupied](int x, int y) {
            return (x == bx && y == by ? office_walk::kBlockerTileCost : 0.0) + occupied(x, y);
        };
        const auto [sx, sy] = _tileOf(actor.x, actor.y);
        std::optional<ORoute> route = pathfinder.find(sx, sy, target.tx, target.ty, around);
        if (route && !route->empty()) {
            actor.path = std::move(*route);
            actor.pathIndex = 0;
        } else {
            // With no new route the figure is pushed 1 px across its line, on the side it already
            // leans to; a sidestep of exactly 0 goes to the negative side.
            actor.sidestep =
                actor.sidestep > 0 ? office_walk::kStuckSidestep : -office_walk::kStuckSidestep;
            actor.x += -uy * actor.sidestep * office_walk::kNudge;
            actor.y += ux * actor.sidestep * office_walk::kNudge;
        }
        // Ends the frame here because `px`, `ux` and the others were computed for the old waypoint
        // and may no longer fit the new path.
        return;
    }

    actor.blockedFor = 0;
    // Shifts the aim across the line by the sidestep, along (−`uy`, `ux`). Walking right with a
    // sidestep of −4.5, the aim lies 4.5 px above the waypoint.
    const double aimX = px + actor.sidestep * -uy;
    const double aimY = py + actor.sidestep * ux;
    const double vx = aimX - actor.x;
    const double vy = aimY - actor.y;
    const double len = std::hypot(vx, vy);
    const double step =
        std::min(len, actor.speed * dt * (door ? office_walk::kDoorTileSpeed : 1.0));
    // Skips the division at near-zero length and keeps the last heading, which other walkers read
    // to tell whether this one is oncoming.
    if (len > 0.01) {
        actor.x += vx / len * step;
        actor.y += vy / len * step;
        actor.headX = vx / len;
        actor.headY = vy / len;
        _setDir(actor, vx, vy);
    }
    _animWalk(actor, step);

    // The tolerance grows with the sidestep, since a shifted walker passes beside the waypoint:
    // 2.5 px without a shift, 2.5 + 4.05 = 6.55 px at the full 4.5. A fixed 2.5 would leave it
    // unable to reach the waypoint while shifted.
    if (std::hypot(px - actor.x, py - actor.y) < 2.5 + 0.9 * std::abs(actor.sidestep))
        actor.pathIndex += 1;
}

// The frame follows the distance walked, not time, so slow figures also step slowly: a stride of
// 13 px gives frame 2, and 23 px gives 4 % 4 = 0. Call it after `_setDir`, because the carrying
// pose is used only when facing left or right.
void OSim::_animWalk(OActor &actor, double step)
{
    const bool vertical =
        actor.facing == QLatin1String("up") || actor.facing == QLatin1String("down");
    actor.pose = actor.carrying && !vertical ? QStringLiteral("carry") : QStringLiteral("walk");
    actor.stride += step;
    actor.walkFrame = int(std::floor(actor.stride / office_walk::kStridePx)) % 4;
}

// Sideways wins only when clearly larger, so an exact diagonal such as (5, 5) faces down. The
// margin leans near-diagonal movement toward up and down, and a zero movement keeps the old
// facing.
void OSim::_setDir(OActor &actor, double dx, double dy)
{
    if (std::abs(dx) > 1.1 * std::abs(dy))
        actor.facing = dx > 0 ? QStringLiteral("right") : QStringLiteral("left");
    else if (std::abs(dy) > 0.01)
        actor.facing = dy > 0 ? QStringLiteral("down") : QStringLiteral("up");
}

// Sends a figure out by the factory exit or by an elevator of its floor. The figure is not removed
// on arrival: the arrival step sets `goneAt` and the way out, and `_stepActor` removes it once
// that time has passed.
void OSim::_leaveToElevator(OActor &actor)
{
    const bool factorySide =
        actor.x >= office_walk::kFactorySideX && actor.y < office_walk::kFactorySideY;
    if (factorySide && !world->fab.isSet())
        logMissing(QStringLiteral("o mundo não tem a fábrica; sai por um elevador"));
    if (factorySide && world->fab.isSet()) {
        _leaveSpot(actor);
        actor.intent = office_walk::leavingIntent();
        // The same column, `restX + 5`, at which `_arriveAtFactory` lets figures in.
        const int tx = world->fab().restX + 5;
        auto exit = std::make_shared<OSpot>();
        exit->kind = QStringLiteral("floor");
        exit->room = world->roomOf(QStringLiteral("outside"));
        if (!exit->room)
            logMissing(QStringLiteral("o mundo não tem a sala \"outside\""));
        exit->tx = tx;
        exit->ty = office_walk::kExitRow;
        exit->x = office_walk::tileX(tx);
        exit->y = office_walk::kExitY;
        exit->facing = QStringLiteral("down");
        exit->temp = true;
        _goTo(actor, OSpotRef(exit), [this](OActor &gone) {
            gone.goneAt = now + office_walk::kGoneAtExit;
            gone.exitsOutside = true;
        });
        return;
    }

    const auto [tx, ty] = _tileOf(actor.x, actor.y);
    const int level = _floorOfTile(tx);
    const std::vector<OElevator *> cars = _elevatorsOn(level);
    if (cars.empty()) {
        // Nothing to leave by: gone at once.
        logMissing(QStringLiteral("o andar %1 não tem elevador; quem sai some na hora").arg(level));
        // Holds the figure alive past `_removeActor`, because the feed entry still needs it. After
        // the removal, use `keep` and not the `actor` reference.
        const std::shared_ptr<OActor> keep = _sharedOf(actor);
        _removeActor(actor);
        _pushFeed(QStringLiteral("leave"), keep, std::nullopt);
        return;
    }
    OElevator *car = cars[office_walk::hashOf("e", actor.id) % cars.size()];
    _leaveSpot(actor);
    actor.intent = office_walk::leavingIntent();
    auto door = std::make_shared<OSpot>();
    door->kind = QStringLiteral("floor");
    door->room = world->roomOf(QStringLiteral("lobby"));
    if (!door->room)
        logMissing(QStringLiteral("o mundo não tem a sala \"lobby\""));
    door->tx = car->tx;
    door->ty = office_walk::kDoorRow;
    door->x = office_walk::tileX(car->tx);
    door->y = office_walk::kDoorY;
    door->facing = QStringLiteral("up");
    door->temp = true;
    // Captures the car as a plain pointer, and `_stepActor` uses it again through `outElevator`
    // when the figure goes.
    _goTo(actor, OSpotRef(door), [this, car](OActor &gone) {
        car->dwell = office_walk::kLeaverDwell;
        car->target = car->home;
        gone.goneAt = now + office_walk::kGoneAtElevator;
        gone.outElevator = car;
        if (!v3Elevators)
            return;
        car->holdUntil = std::max(car->holdUntil, now + office_walk::kSharedDeparture);
        // Everyone already leaving by this car waits for the newest hold, so they vanish together.
        // One arriving at 10.0 would go at 11.2 but is held to 11.4; a second at 11.0 moves both
        // to 12.4.
        for (const std::shared_ptr<OActor> &other : actors) {
            if (other->outElevator == car)
                other->goneAt = std::max(other->goneAt, car->holdUntil);
        }
        gone.facing = QStringLiteral("up");
    });
}

// Puts a newcomer, hidden, into a ground floor car and stores the intent. `_stepActor` shows the
// figure, applies the intent and reports the arrival when the car is home and its door open.
void OSim::_arriveByElevator(OActor &actor, const OIntent &intent)
{
    const std::vector<OElevator *> cars = _elevatorsOn(1);
    if (cars.empty()) {
        // No car to come up in: the figure appears at the lobby's door row.
        logMissing(QStringLiteral("o térreo não tem elevador; quem chega aparece no lobby"));
        const ORoom *lobby = world->roomOf(QStringLiteral("lobby"));
        actor.visible = true;
        // The middle column of the lobby, or column 0 when the world has no lobby either.
        actor.x = lobby ? office_walk::tileX(lobby->x + lobby->w / 2) : office_walk::tileX(0);
        actor.y = office_walk::kWalkInY;
        actor.facing = QStringLiteral("down");
        actor.intent.reset();
        _applyIntent(actor, intent);
        _pushFeed(QStringLiteral("arrive"), _sharedOf(actor), intent);
        return;
    }
    OElevator *car = cars[office_walk::hashOf("e", actor.id) % cars.size()];
    car->target = car->home;
    car->dwell = office_walk::kWalkInDwell;
    actor.visible = false;
    actor.inElevator = car;
    actor.pendingIntent = intent;
}

// Lets a figure in through the factory door. No car is involved, so it is visible and has its
// intent within this call.
void OSim::_arriveAtFactory(OActor &actor, const OIntent &intent)
{
    // Stands in when the world has no factory, which puts the entrance at column 184.
    int restX = 179;
    if (world->fab.isSet())
        restX = world->fab().restX;
    else
        logMissing(QStringLiteral("o mundo não tem a fábrica; entrada pela coluna padrão"));
    actor.visible = true;
    actor.x = office_walk::tileX(restX + 5);
    actor.y = office_walk::kFactoryDoorY;
    actor.facing = QStringLiteral("up");
    actor.intent.reset();
    _applyIntent(actor, intent);
    _pushFeed(QStringLiteral("arrive"), _sharedOf(actor), intent);
}

// Runs one frame of a figure. The elevator stages come first and mostly end the frame, then the
// wave and the removal; movement, poses, patrol, talk and routine follow only for a visible
// figure. Each stage may start the next one, so the order of the blocks matters.
void OSim::_stepActor(OActor &actor, double dt)
{
    // Riding between floors: nothing else happens meanwhile.
    if (actor.ride) {
        OElevator *car = actor.ride->to;
        // The minimum ride time alone is not enough: the car must also be home with its door open,
        // or the figure would appear in front of a closed shaft.
        if (now > actor.ride->arriveAt && std::abs(car->pos - car->home) < office_walk::kCarHome &&
            car->door > office_walk::kRideDoorOpen) {
            // The ride is moved out and cleared before any `_goTo`. With `actor.ride` still set,
            // `_goTo` would only swap the ride's target and the figure would never walk on.
            ORide ride = std::move(*actor.ride);
            actor.ride.reset();
            actor.visible = true;
            actor.x = office_walk::tileX(car->tx);
            actor.y = office_walk::kDoorY;
            actor.facing = QStringLiteral("down");
            car->dwell = office_walk::kSteppedOutDwell;
            if (v3Elevators) {
                // Spreads out figures that shared a car, so that they do not stand on one another
                // while waving.
                actor.x += office_walk::stepOutOffset(actor.id);
                // Not "walking", so `_stepMove` leaves the figure in place until the wave ends.
                actor.state = QStringLiteral("arrived");
                actor.pose = QStringLiteral("wave");
                actor.waveUntil = now + office_walk::kWaveSeconds;
                actor.afterWave = [this, target = ride.target, then = std::move(ride.then)](
                                      OActor &walker) { _goTo(walker, target, then); };
            } else {
                _goTo(actor, ride.target, std::move(ride.then));
            }
        } else {
            // Renewed each frame, so the car keeps being called and stays until its rider has got
            // out.
            car->target = car->home;
            car->dwell = std::max(car->dwell, office_walk::kHeldDwell);
        }
        return;
    }

    // Coming up in a car.
    if (actor.inElevator) {
        OElevator *car = actor.inElevator;
        if (std::abs(car->pos - car->home) < office_walk::kCarHome &&
            car->door > office_walk::kWalkInDoorOpen) {
            actor.inElevator = nullptr;
            actor.visible = true;
            actor.x = office_walk::tileX(car->tx);
            actor.y = office_walk::kWalkInY;
            actor.facing = QStringLiteral("down");
            const OIntent intent = actor.pendingIntent.value_or(OIntent{});
            actor.pendingIntent.reset();
            // Cleared so that the pending intent is applied to a figure that has none yet.
            actor.intent.reset();
            if (v3Elevators) {
                actor.state = QStringLiteral("arrived");
                actor.pose = QStringLiteral("wave");
                actor.waveUntil = now + office_walk::kWaveSeconds;
                actor.afterWave = [this, intent](OActor &walker) { _applyIntent(walker, intent); };
            } else {
                _applyIntent(actor, intent);
            }
            // Reported as soon as the figure is visible, before a wave has finished.
            _pushFeed(QStringLiteral("arrive"), _sharedOf(actor), intent);
        } else {
            car->target = car->home;
        }
        return;
    }

    // Waiting at a door for a shared departure.
    if (actor.elevatorWait) {
        OElevator *car = actor.elevatorWait->elevator;
        // Leaves when the hold ends, or after more than 6 seconds of its own waiting, however
        // often others extended the hold.
        if (now >= car->holdUntil ||
            now - actor.elevatorWait->since > office_walk::kLongestDepartureWait) {
            // Moved into a local first: running the step can reach code that resets
            // `elevatorWait`, which would destroy the function while it runs.
            const OActorStep go = std::move(actor.elevatorWait->then);
            actor.elevatorWait.reset();
            go(actor);
        } else {
            car->dwell = std::max(car->dwell, office_walk::kHeldDwell);
            actor.pose = QStringLiteral("stand");
        }
        // A step that started a ride has hidden the figure, so the rest of the frame is skipped.
        if (actor.elevatorWait || !actor.visible)
            return;
    }

    if (actor.afterWave && actor.visible) {
        if (now >= actor.waveUntil) {
            // Taken out and cleared before the call, because `_goTo` empties `afterWave` itself
            // and the step may also store a new one that must survive.
            const OActorStep then = std::move(actor.afterWave);
            actor.afterWave = {};
            actor.wavePose.reset();
            actor.pose = QStringLiteral("stand");
            then(actor);
        } else {
            actor.pose = actor.wavePose.value_or(QStringLiteral("wave"));
        }
    }

    // A `goneAt` of 0 means that no departure time is set yet, so a figure still on its way out is
    // not removed.
    if ((actor.outElevator || actor.exitsOutside) && actor.goneAt > 0 && now > actor.goneAt) {
        if (actor.outElevator)
            actor.outElevator->dwell = office_walk::kGoneDwell;
        const std::shared_ptr<OActor> keep = _sharedOf(actor);
        _removeActor(actor);
        _pushFeed(QStringLiteral("leave"), keep, std::nullopt);
        return;
    }

    if (!actor.visible)
        return;

    _stepMove(actor, dt);

    actor.frameTimer += dt;
    // A reference, read after `_stepMove`, so the interval fits the pose this frame has just set.
    const QString &pose = actor.pose;
    double interval = 0.8;
    if (pose == QLatin1String("wave") || pose == QLatin1String("cheer"))
        interval = 0.22;
    else if (pose == QLatin1String("type"))
        interval = 0.14;
    else if (pose == QLatin1String("bench"))
        interval = 0.35;
    else if (pose == QLatin1String("eat") || pose == QLatin1String("drink"))
        interval = 1.3;
    else if (pose == QLatin1String("talk"))
        interval = 0.45;
    if (actor.frameTimer > interval) {
        // Starts again from 0 and drops the remainder, so even a very long frame flips the picture
        // only once.
        actor.frameTimer = 0;
        actor.altFrame = 1 - actor.altFrame;
    }

    // A patrol stop: a short talk with the worker beside, then on to the next station.
    if (actor.intent && actor.intent->kind == QLatin1String("patrol") &&
        actor.state == QLatin1String("arrived") && actor.patrolUntil > 0) {
        // Talks from second 1 to 4.5 of the stop while the worker beside still exists, and stands
        // for the rest.
        const double t = now - actor.patrolSince;
        actor.pose = t > 1 && t < 4.5 && !actor.patrolBuddy.expired() ? QStringLiteral("talk")
                                                                      : QStringLiteral("stand");
        if (now > actor.patrolUntil) {
            // Cleared before moving on, so this stop cannot end twice and `_patrolNext` is free to
            // set a new time.
            actor.patrolUntil = 0;
            _patrolNext(actor);
        }
    }
    _stepTalk(actor);
    if (actor.kind == QLatin1String("agent"))
        _stepRoutine(actor, dt);
    if (actor.state == QLatin1String("arrived"))
        _stepStandingParticles(actor, dt);
}

// A shared pointer may keep a figure alive after it left the building, so locking a weak pointer
// is not enough. False for null.
bool OSim::inSim(const std::shared_ptr<OActor> &actor) const
{
    return actor && std::find(actors.begin(), actors.end(), actor) != actors.end();
}

// Runs a talk between two agents from both sides. It begins when both have arrived with the same
// intent key, and both then hold the same `talkSince`, so their turns stay in step without
// messages between them.
void OSim::_stepTalk(OActor &actor)
{
    if (!actor.intent || actor.intent->kind != QLatin1String("talk") ||
        actor.state != QLatin1String("arrived"))
        return;
    // A partner that has gone reads as absent: the talk waits for the next decision.
    const std::shared_ptr<OActor> peer = actor.intent->peer.lock();
    if (!inSim(peer))
        return;
    if (actor.talkSince > 0) {
        const double t = now - actor.talkSince;
        // Turns change every 2.6 seconds. At second 1 the turn is 0 and the lower id talks; at
        // second 3 it is 1 and the higher id talks while the other stands.
        const int turn = int(std::floor(t / 2.6));
        const bool first = actor.id >= peer->id;
        actor.pose = ((turn % 2) == 1) == first ? QStringLiteral("talk") : QStringLiteral("stand");
        // Only the lower id ends the talk, so it is recorded once and each agent gets one new
        // decision. Both timers are cleared before either decides.
        if (t > 75 && actor.id < peer->id) {
            rememberKey(talksDone, talksDoneOrder, actor.intent->key, {});
            peer->talkSince = 0;
            actor.talkSince = 0;
            const OIntent mine = _decideAgent(actor);
            _applyIntent(actor, mine);
            const OIntent theirs = _decideAgent(*peer);
            _applyIntent(*peer, theirs);
        }
        return;
    }
    if (peer->state == QLatin1String("arrived") && peer->intent &&
        peer->intent->key == actor.intent->key) {
        _faceEach(actor, *peer);
        actor.talkSince = now;
        peer->talkSince = now;
    }
}

// Starts, ends and animates the small routines of an idle agent. With another intent, only a
// printer routine is still timed out here, so that the agent stops carrying.
void OSim::_stepRoutine(OActor &actor, double dt)
{
    if (!actor.intent || actor.intent->kind != QLatin1String("idle")) {
        if (actor.routine && actor.routine->kind == QLatin1String("printer") &&
            actor.routine->until > 0 && now > actor.routine->until) {
            actor.carrying = false;
            _endRoutine(actor);
        }
        return;
    }
    if (!actor.routine) {
        // A routine begins only at rest and after `nextRoutineAt`.
        if (actor.state == QLatin1String("arrived") && now > actor.nextRoutineAt)
            _startRoutine(actor);
    } else if (actor.routine->until > 0 && now > actor.routine->until &&
               actor.state != QLatin1String("walking")) {
        // Locked before `_endRoutine`, which may drop the routine that holds the partner. The
        // partner's routine ends too, but only if it points back to this agent; by now it may be
        // busy with someone else.
        const std::shared_ptr<OActor> partner = actor.routine->partner.lock();
        _endRoutine(actor);
        if (inSim(partner) && partner->routine && partner->routine->partner.lock().get() == &actor)
            _endRoutine(*partner);
    }
    // Read again because the code above may have started or ended a routine. The copy keeps it
    // alive for the rest of the method.
    const std::shared_ptr<ORoutine> routine = actor.routine;
    if (!routine)
        return;
    if (routine->kind == QLatin1String("chat") && actor.state == QLatin1String("arrived")) {
        const std::shared_ptr<OActor> partner = routine->partner.lock();
        if (inSim(partner) && partner->state == QLatin1String("arrived") &&
            std::hypot(partner->x - actor.x, partner->y - actor.y) < 30) {
            _faceEach(actor, *partner);
            // Shifts the higher id by half of the 3.2 second phase, so the two change pose at
            // different moments: at `now` 2 the lower id still talks (2 / 3.2 is below 1) while
            // the higher already stands (3.6 / 3.2 is above 1).
            const double s = actor.id < partner->id ? 0 : 1.6;
            actor.pose = int(std::floor((now + s) / 3.2)) % 2 == 0 ? QStringLiteral("talk")
                                                                   : QStringLiteral("stand");
        }
    }
    // Sleeps only on a desk spot, and sets the pose each frame over whatever was chosen earlier.
    if (routine->kind == QLatin1String("nap") && actor.spot &&
        actor.spot->kind == QLatin1String("desk")) {
        actor.pose = QStringLiteral("sleep");
        // Scaling by `dt` keeps the rate independent of the frame rate: about 0.7 per second,
        // whether in many short frames or a few long ones.
        if (chance(0.7 * dt)) {
            emitParticle(OParticle{QStringLiteral("z"), actor.x + 3, actor.y - 26, 2, -6, 2.2, 0, 1,
                                   1, 0, std::nullopt, std::nullopt});
        }
    }
}

// Emits the small effects of a figure at rest, chosen by its pose. `_stepActor` calls it last, so
// it sees the pose left by the talk and routine steps.
void OSim::_stepStandingParticles(OActor &actor, double dt)
{
    // Steam rises only during the second picture of the drinking pose, so it comes in spells, on
    // the side the figure faces.
    if (actor.pose == QLatin1String("drink") && actor.altFrame == 1) {
        if (chance(2.5 * dt)) {
            const double x = actor.facing == QLatin1String("left") ? actor.x - 4 : actor.x + 2;
            emitParticle(OParticle{QStringLiteral("steam"), x, actor.y - 16, 0, -7, 1.1, 0, 0.8,
                                   0.7, 6 * rng.uniform(), std::nullopt, std::nullopt});
        }
    } else if (actor.pose == QLatin1String("type")) {
        // The chance is drawn before the spot is looked at, so a typing figure without a monitor
        // takes part in the draw as well.
        if (chance(2.2 * dt) && actor.spot && actor.spot->monitor) {
            const OObj &monitor = *actor.spot->monitor;
            const double x = monitor.x + 3 + 10 * rng.uniform();
            const QString color =
                QString::fromLatin1(office_world_style::kTypingBits[rng.below(4)]);
            emitParticle(OParticle{QStringLiteral("bit"), x, monitor.y + 1, 0, -9, 1, 0, 0.6, 1, 0,
                                   color, std::nullopt});
        }
    } else if (actor.pose == QLatin1String("bench") && !actor.machine) {
        // Sparks fly up and to either side: with draws from 0 to 1, the sideways speed is −15 to
        // 15 and the vertical one −20 to −40, negative being up. A figure with a `machine` set
        // emits none here.
        if (chance(0.8 * dt)) {
            const double x = actor.x + 8 * rng.uniform() - 4;
            const double vx = (rng.uniform() - 0.5) * 30;
            const double vy = -20 - 20 * rng.uniform();
            emitParticle(OParticle{QStringLiteral("spark"), x, actor.y - 18, vx, vy, 0.5, 90, 0.4,
                                   1, 0, std::nullopt, std::nullopt});
        }
    }
}

} // namespace office_world
