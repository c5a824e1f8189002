/*
 * Holds the office's moving state and advances it one frame at a time through update(). The
 * constructor indexes the world's doors and spots by tile and room, and the steps then change
 * doors, elevators, lights and machines in place through those shared world objects. Order matters
 * within a frame: door requests are gathered before doors move, and actors move before lights,
 * stations and coffee look at where they stand. Random choices come from one seeded generator, so
 * adding, removing or reordering a draw changes what follows for the same seed. simDigest() writes
 * the state as text for comparing runs.
 */
#include "office_sim.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace office_world {

Q_LOGGING_CATEGORY(lcOffice, "brisel.office")

namespace {

constexpr int kMaxParticles = 400;
/// Elevator travel in levels per second, and how near its target a car snaps onto it.
constexpr double kElevatorSpeed = 0.8;
constexpr double kElevatorSnap = 0.02;
// Linear, in door widths per second: a fully open door shuts in a third of a second.
constexpr double kElevatorDoorShut = 3.0;
// A rate for ease(), so the door slows as it nears its end position.
constexpr double kElevatorDoorEase = 4.0;
/// An idle car wanders about once every this many seconds.
constexpr double kElevatorWanderEvery = 45.0;
constexpr int kDefaultWanderLevels = 9;
constexpr double kDoorOpenRate = 7.0;
constexpr double kDoorCloseRate = 3.0;
constexpr double kLightRate = 1.5;
/// Chairs turn through their 8 facing frames at up to 14 frames a second.
constexpr double kChairFramesPerSecond = 14.0;
constexpr double kChairFrames = 8.0;
constexpr double kPrinterBusySeconds = 2.6;
constexpr double kRackSparkLoad = 85.0;
/// The forklift's place in the factory hall (tile (131, 46)).
constexpr double kForkliftX = 2104;
// Both follow the tile-to-pixel sums in _newRobot with 16-pixel tiles: 131 * 16 + 8 = 2104 and 46
// * 16 + 11 = 747.
constexpr double kForkliftY = 747;
constexpr double kForkliftWait = 2;

// Moves value a share of the remaining way, fast at first and then slower. The cap stops a long
// frame from overshooting: rate 7 with dt 0.2 would be 1.4 of the distance, and instead lands
// exactly on target.
double ease(double value, double target, double rate, double dt)
{
    return value + (target - value) * std::min(rate * dt, 1.0);
}

double signOf(double v)
{
    return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0);
}

/// A number under `key` of `map`, read tolerantly: 0 when missing or not a number.
double numberAt(const kjson::Object &map, const char *key)
{
    const kjson::Value *value = map.if_contains(key);
    if (!value)
        return 0;
    // A parsed JSON number may be held as any of three types, so 85 and 85.5 need different reads.
    if (value->is_double())
        return value->get_double();
    if (value->is_int64())
        return double(value->get_int64());
    if (value->is_uint64())
        return double(value->get_uint64());
    return 0;
}

} // namespace

// worldIn must not be null, since the pathfinder is built from it at once. Raw pointers into
// world->doors and world->spots are kept below, so those containers must not grow or be reordered
// while the simulation lives.
OSim::OSim(std::shared_ptr<OWorld> worldIn, std::uint64_t seed, OWallClock wallClockIn)
    : world(std::move(worldIn)), pathfinder(*world), rng(seed), wallClock(std::move(wallClockIn))
{
    if (!wallClock)
        wallClock = [] { return QDateTime::currentDateTime(); };
    const int w = world->W();
    for (ODoor &door : world->doors) {
        // A door of orientation "h" also covers the row below. With w = 100, tx = 5, ty = 3 and
        // len = 2 it fills keys 305, 306, 405 and 406. For other doors the second insert repeats
        // the first key.
        const int below = door.orient == QLatin1String("h") ? 1 : 0;
        for (int j = 0; j < door.len; ++j) {
            doorAt.insert((door.tx + j) + door.ty * w, &door);
            doorAt.insert((door.tx + j) + (door.ty + below) * w, &door);
        }
    }
    for (OSpot &spot : world->spots) {
        // Spots without a room are filed under an empty key.
        const QString key = spot.room ? spot.room->key : QString();
        spotsByRoom[key].push_back(&spot);
    }
    _newRobot(QStringLiteral("corridor1"));
    _newRobot(QStringLiteral("corridor2"));
    if (ORoom *fab = world->roomOf(QStringLiteral("fab"))) {
        ORobot forklift(QStringLiteral("fab"), kForkliftX, kForkliftY, true, fab);
        forklift.wait = kForkliftWait;
        robots.push_back(std::move(forklift));
    }
}

OSim::~OSim() = default;

// Gives a different seed for each run; passing the constructor a fixed seed makes the draws
// repeatable.
std::uint64_t OSim::systemSeed()
{
    return QRandomGenerator::system()->generate64();
}

void OSim::_newRobot(const QString &home)
{
    // The builder always lays out both corridors; a world without one gets no robot there.
    const ORoom *room = world->roomOf(home);
    if (!room)
        return;
    robots.emplace_back(home, double((room->x + 3) * kTilePx + 8),
                        double((room->y + 1) * kTilePx + 11));
}

// The tile under a pixel position. The 4 pixels taken off y keep a figure slightly over a tile's
// lower edge in that tile: with 16-pixel tiles, y = 50 gives row 2, not 3. Positions off the map
// are clamped to the edge, so the result is a valid index.
OTileStep OSim::_tileOf(double x, double y) const
{
    const int tx = std::clamp(int(std::floor(x / kTilePx)), 0, world->W() - 1);
    const int ty = std::clamp(int(std::floor((y - 4) / kTilePx)), 0, kWorldRows - 1);
    return {tx, ty};
}

void OSim::_addActor(const std::shared_ptr<OActor> &actor)
{
    actors.push_back(actor);
}

// Makes a path cost that steers the mover around standing figures. A taken tile costs 6 more but
// is not closed, so a path through a crowd still exists. The set is a snapshot: later moves do not
// change a function already returned.
OExtraCost OSim::_occupiedCost(const OActor *mover) const
{
    // Held by shared pointer, so the set outlives this call and copies of the function share it.
    auto occupied = std::make_shared<QSet<int>>();
    const int w = world->W();
    for (const std::shared_ptr<OActor> &actor : actors) {
        if (actor.get() == mover || !actor->visible || actor->state == QLatin1String("walking"))
            continue;
        const auto [tx, ty] = _tileOf(actor->x, actor->y);
        occupied->insert(tx + ty * w);
    }
    return [occupied, w](int x, int y) { return occupied->contains(x + y * w) ? 6.0 : 0.0; };
}

// Callers pass rate * dt, which keeps the average rate about the same at any frame rate: 9 a
// second at dt 0.02 is 0.18 per frame.
bool OSim::chance(double p)
{
    return rng.uniform() < p;
}

void OSim::emitParticle(OParticle particle)
{
    // New particles go to the back, so the front is the oldest. The test runs before the append,
    // so the list can reach 401.
    if (particles.size() > std::size_t(kMaxParticles))
        particles.erase(particles.begin());
    particles.push_back(std::move(particle));
}

void OSim::logMissing(const QString &message)
{
    // Each distinct text is logged once, so a lookup that fails every frame does not flood the
    // log.
    if (m_logged.contains(message))
        return;
    m_logged.insert(message);
    qCWarning(lcOffice).noquote() << QStringLiteral("[office] ") + message;
}

bool OSim::fabOn() const
{
    if (!world->fab.isSet() || !world->fab().live || !worldData)
        return false;
    const kjson::Object *factory = kjson::obj(kjson::at(*worldData, "factory"));
    if (!factory)
        return false;
    // A missing "ok" does not count as a failure, only an explicit false does. "available" must be
    // present and true.
    const kjson::Value *ok = kjson::at(*factory, "ok");
    const bool failed = ok && ok->is_bool() && !ok->get_bool();
    return kjson::isTrue(kjson::at(*factory, "available")) && !failed;
}

QString OSim::roleOf(const OActor &actor) const
{
    const kjson::Object *factory =
        worldData ? kjson::obj(kjson::at(*worldData, "factory")) : nullptr;
    const kjson::Object *roles = factory ? kjson::obj(kjson::at(*factory, "roles")) : nullptr;
    // Without a roles table the department decides. Once there is a table, an agent it does not
    // list is "office" whatever the department.
    if (!roles) {
        return kjson::integer(kjson::at(actor.data, "department_id")) == 1
                   ? QStringLiteral("floor")
                   : QStringLiteral("office");
    }
    const std::string id = QString::number(actor.id).toStdString();
    const kjson::Object *entry = kjson::obj(kjson::at(*roles, id));
    if (!entry)
        return QStringLiteral("office");
    const kjson::Value *kind = kjson::at(*entry, "kind");
    return kind ? kjson::str(kind) : QStringLiteral("office");
}

// Finds the owning pointer for an actor known only by reference, by address. Returns null when the
// actor is not in the list.
std::shared_ptr<OActor> OSim::_sharedOf(const OActor &actor) const
{
    for (const std::shared_ptr<OActor> &candidate : actors) {
        if (candidate.get() == &actor)
            return candidate;
    }
    return nullptr;
}

void OSim::_removeActor(OActor &actor)
{
    _leaveSpot(actor);
    // Holds the actor alive past the erase below. The list may own the last reference, and
    // actor.kind and actor.id are still read afterwards.
    const std::shared_ptr<OActor> keep = _sharedOf(actor);
    std::erase_if(actors, [&](const std::shared_ptr<OActor> &a) { return a.get() == &actor; });
    if (actor.kind == QLatin1String("agent")) {
        agents.remove(actor.id);
    } else if (actor.kind == QLatin1String("task")) {
        // Two figures may share an id (hashes that differ only in high bits): the entry goes
        // only while it is still this actor's.
        const std::shared_ptr<OActor> *entry = tasks.find(actor.id);
        if (entry && entry->get() == &actor)
            tasks.remove(actor.id);
    } else {
        people.remove(actor.id);
    }
}

// Adds an event at the front, so the feed runs newest first and drops its oldest entry beyond 30.
// Events of task figures are ignored, and actor may be null.
void OSim::_pushFeed(const QString &kind, const std::shared_ptr<OActor> &actor,
                     std::optional<OIntent> data)
{
    if (actor && actor->kind == QLatin1String("task"))
        return;
    feed.push_front(OFeedItem{wallClock(), kind, actor, std::move(data)});
    constexpr std::size_t kFeedItems = 30;
    if (feed.size() > kFeedItems)
        feed.pop_back();
    if (onFeed)
        onFeed(feed.front());
}

void OSim::update(double dt, double nowIn, double darkness)
{
    // Set before anything else, because the steps and callbacks compare their deadlines with it.
    now = nowIn;
    if (onTick)
        onTick(dt, nowIn);
    for (auto &[id, actor] : tasks) {
        // A bubbleUntil of 0 means the bubble has no expiry here.
        if (actor->bubble && actor->bubbleUntil > 0 && nowIn > actor->bubbleUntil)
            actor->bubble.reset();
    }
    stepDoorRequests();
    stepDoors(dt);
    stepElevators(dt);
    // Stepping an actor may add or remove actors, which would break a loop over the live list. The
    // copy also keeps removed actors alive until the loop ends; actors added meanwhile are first
    // stepped next frame.
    const std::vector<std::shared_ptr<OActor>> stepping = actors;
    for (const std::shared_ptr<OActor> &actor : stepping)
        _stepActor(*actor, dt);
    stepChairs(dt);
    stepPrinters(dt);
    stepLights(dt);
    stepStations(dt);
    stepCoffee(dt);
    stepRacks(dt);
    stepParticles(dt);
    _stepRobots(dt);
    _stepCars(dt, darkness);
    if (onFrameEnd)
        onFrameEnd();
}

// Rebuilds every door's request from nothing each frame, so a door starts closing as soon as
// nobody asks for it.
void OSim::stepDoorRequests()
{
    for (ODoor &door : world->doors)
        door.want = 0;
    const int w = world->W();
    const auto want = [&](int tx, int ty) {
        if (ODoor *door = doorAt.value(tx + ty * w))
            door->want = 1;
    };
    for (const std::shared_ptr<OActor> &actor : actors) {
        if (!actor->visible || actor->state != QLatin1String("walking"))
            continue;
        // Looks at the current path step and the one after, so a door begins to open before the
        // walker reaches it.
        for (int k = actor->pathIndex; k < actor->pathIndex + 2; ++k) {
            if (k >= 0 && k < int(actor->path.size()))
                want(actor->path[std::size_t(k)].first, actor->path[std::size_t(k)].second);
        }
        const auto [tx, ty] = _tileOf(actor->x, actor->y);
        want(tx, ty);
    }
    for (const ORobot &robot : robots) {
        // Adding 4 cancels the offset inside _tileOf, so a robot's y is used as it stands.
        const auto [tx, ty] = _tileOf(robot.x, robot.y + 4);
        want(tx, ty);
    }
}

void OSim::stepDoors(double dt)
{
    for (ODoor &door : world->doors) {
        const bool wanted = door.want == 1;
        door.open =
            ease(door.open, wanted ? 1.0 : 0.0, wanted ? kDoorOpenRate : kDoorCloseRate, dt);
    }
}

// A car counts as in use while someone is entering, leaving or waiting for it, or has a ride that
// starts or ends there. stepElevators keeps the door of a parked car open for that long.
bool OSim::elevatorInUse(const OElevator *elevator) const
{
    for (const std::shared_ptr<OActor> &actor : actors) {
        if (actor->inElevator == elevator || actor->outElevator == elevator)
            return true;
        if (actor->elevatorWait && actor->elevatorWait->elevator == elevator)
            return true;
        if (actor->ride && (actor->ride->from == elevator || actor->ride->to == elevator))
            return true;
    }
    return false;
}

// A car away from its target moves and shuts its door; a car at its target parks and opens the
// door when there is a reason to.
void OSim::stepElevators(double dt)
{
    for (OElevator &e : world->elevators) {
        if (e.dwell > 0)
            e.dwell -= dt;
        const double d = e.target - e.pos;
        if (std::abs(d) > kElevatorSnap) {
            // The smaller of the two keeps the car from passing its target: with 0.05 to go and dt
            // 0.1, a step of 0.08 is cut to 0.05.
            e.pos += signOf(d) * std::min(std::abs(d), kElevatorSpeed * dt);
            e.dir = int(signOf(d));
            e.door = std::max(0.0, e.door - kElevatorDoorShut * dt);
        } else {
            e.dir = 0;
            e.pos = e.target;
            const bool open = e.dwell > 0 || now < e.holdUntil || elevatorInUse(&e);
            e.door = ease(e.door, open ? 1.0 : 0.0, kElevatorDoorEase, dt);
        }
        // The chance comes last, so only a resting car uses up a draw. With the default 9 levels
        // the new target is 1 to 9.
        if (e.dwell <= 0 && std::abs(e.target - e.pos) < kElevatorSnap &&
            chance(dt / kElevatorWanderEvery)) {
            const int levels = v3Elevators ? elevatorLevels : kDefaultWanderLevels;
            e.target = 1 + rng.below(levels);
        }
    }
}

// spin is the signed number of frames still to turn, and the sign gives the direction.
void OSim::stepChairs(double dt)
{
    for (OObj &obj : world->objs) {
        if (obj.kind != QLatin1String("chair") || obj.spin == 0)
            continue;
        const double s = signOf(obj.spin);
        const double step = std::min(std::abs(obj.spin), kChairFramesPerSecond * dt);
        // Adding 8 before fmod keeps a backward turn in range. From frame 0.3 with a step of 0.7
        // to the left, 0.3 - 0.7 + 8 gives 7.6 instead of -0.4.
        obj.frame = std::fmod(obj.frame + s * step + kChairFrames, kChairFrames);
        obj.spin -= s * step;
        if (std::abs(obj.spin) < 0.01) {
            obj.spin = 0;
            // Settles on a whole frame. Rounding 7.6 gives 8, which the mask turns into frame 0.
            obj.frame = double(int(std::lround(obj.frame)) & 7);
        }
    }
}

void OSim::stepPrinters(double dt)
{
    for (OObj *printer : world->printers) {
        // busy is the share of the job left, not seconds: a dt of 0.26 takes off 0.1, so a job set
        // to 1 lasts 2.6 seconds.
        if (printer->busy > 0)
            printer->busy = std::max(0.0, printer->busy - dt / kPrinterBusySeconds);
    }
}

// First notes which rooms hold a visible actor, then fades each room towards its target
// brightness.
void OSim::stepLights(double dt)
{
    QSet<QString> occupied;
    int inFactory = 0;
    for (const std::shared_ptr<OActor> &actor : actors) {
        if (!actor->visible)
            continue;
        const auto [tx, ty] = _tileOf(actor->x, actor->y);
        const ORoom *room = world->roomAt(tx, ty);
        if (!room)
            continue;
        occupied.insert(room->key);
        // One count covers all factory rooms, so a single person anywhere in them brightens every
        // factory corridor.
        if (room->factory)
            ++inFactory;
    }
    for (ORoom &room : world->rooms) {
        double target = 0;
        // The order decides: corridors and outdoor areas are settled before occupancy is checked,
        // so a person standing in one does not raise it to 1. An empty room matching no case goes
        // to 0.
        if (room.corridor) {
            if (room.factory)
                target = inFactory > 0 ? 0.85 : 0.15;
            else
                target = 0.7;
        } else if (room.outdoor) {
            target = 0;
        } else if (occupied.contains(room.key)) {
            target = 1;
        } else if (room.key == QLatin1String("lobby") || room.key == QLatin1String("hub")) {
            target = 0.4;
        } else if (room.dark) {
            target = 0.3;
        }
        room.lit = ease(room.lit, target, kLightRate, dt);
    }
}

void OSim::emitSpark(double x, double y, double vx, double vy, double life, double gravity,
                     double fade)
{
    emitParticle(
        OParticle{QStringLiteral("spark"), x, y, vx, vy, life, gravity, fade, 1, 0, {}, {}});
}

// Steam drifts without gravity and with a fixed fade, leaving alpha and phase to the caller;
// emitSpark fixes those two instead.
void OSim::emitSteam(double x, double y, double vx, double vy, double life, double alpha,
                     double phase)
{
    emitParticle(
        OParticle{QStringLiteral("steam"), x, y, vx, vy, life, 0, 1, alpha, phase, {}, {}});
}

// Emits the particles for one kind of machine work, at offsets from the machine's position. Other
// words emit nothing.
void OSim::emitMachine(const OObj &machine, const QString &word, double dt)
{
    const double mx = machine.x;
    const double my = machine.y;
    if (word == QLatin1String("weld")) {
        if (!chance(9 * dt))
            return;
        for (int k = 0; k < 3; ++k) {
            // Draws go into named values first because C++ does not fix the order in which call
            // arguments are evaluated. Drawing inside the call could give different sparks for the
            // same seed.
            const double u = rng.uniform();
            const double u1 = rng.uniform();
            const double u2 = rng.uniform();
            emitSpark(mx + 24 + 6 * u, my + 18, (u1 - 0.5) * 50, -25 - 30 * u2, 0.45, 120, 0.35);
        }
    } else if (word == QLatin1String("saw") || word == QLatin1String("grind")) {
        if (!chance(5 * dt))
            return;
        const bool saw = word == QLatin1String("saw");
        const double u1 = rng.uniform();
        const double u2 = rng.uniform();
        emitSpark(mx + (saw ? 24 : 26), my + (saw ? 13 : 14), (u1 - 0.2) * 40, -10 - 20 * u2, 0.35,
                  110, 0.3);
    } else if (word == QLatin1String("paint")) {
        if (!chance(6 * dt))
            return;
        const double u = rng.uniform();
        const double u1 = rng.uniform();
        const double u2 = rng.uniform();
        emitSteam(mx + 18 + 12 * u, my + 22, (u1 - 0.5) * 8, -4, 1.2, 0.45, 6 * u2);
    }
}

void OSim::stepStations(double dt)
{
    if (!world->fab.isSet())
        return;
    // Counts must be cleared before the recount below, or they would grow every frame.
    for (const OFabStation &station : world->fab().stations) {
        if (station.room)
            station.room->workers = 0;
    }
    for (const std::shared_ptr<OActor> &actor : actors) {
        const OSpot *spot = actor->spot;
        if (!actor->visible || actor->state != QLatin1String("arrived") || !spot || !spot->room)
            continue;
        const bool bench = spot->kind == QLatin1String("fabwork");
        if (!bench && spot->kind != QLatin1String("fabwork2"))
            continue;
        // Both kinds of work spot add to the count, but only a "fabwork" spot with its actor in
        // the bench pose sets off machine particles.
        spot->room->workers += 1;
        if (bench && actor->pose == QLatin1String("bench") && spot->room->machine && actor->machine)
            emitMachine(*spot->room->machine, *actor->machine, dt);
    }
}

void OSim::stepCoffee(double dt)
{
    for (const OObj &obj : world->objs) {
        if (obj.kind != QLatin1String("coffee"))
            continue;
        bool inUse = false;
        for (const std::shared_ptr<OActor> &actor : actors) {
            if (actor->visible && actor->state == QLatin1String("arrived") && actor->spot &&
                actor->spot->kind == QLatin1String("coffee") &&
                std::abs(actor->spot->x - obj.x - 8) < 20) {
                inUse = true;
                break;
            }
        }
        // About 6 puffs a second while someone stands at the machine, otherwise 0.6.
        if (!chance(inUse ? dt * 6 : dt * 0.6))
            continue;
        const double u = rng.uniform();
        const double u2 = rng.uniform();
        emitSteam(obj.x + 7 + 3 * u, obj.y + 9, 0, -8, 1.3, 0.8, 6 * u2);
    }
}

void OSim::stepRacks(double dt)
{
    const kjson::Value *metrics = live.if_contains("metrics");
    const double load =
        metrics && metrics->is_object() ? numberAt(metrics->get_object(), "load_percent") : 0;
    // A load of exactly 85 gives no sparks, and neither does a missing metric, which reads as 0.
    // Written as a negation, the test also stops on NaN.
    if (!(load > kRackSparkLoad))
        return;
    for (const OObj &obj : world->objs) {
        // Each rack sparks on its own, about once every four seconds on average, in a burst of
        // four.
        if (obj.kind != QLatin1String("rack") || !chance(0.25 * dt))
            continue;
        for (int k = 0; k < 4; ++k) {
            const int row = rng.below(24);
            const double u1 = rng.uniform();
            const double u2 = rng.uniform();
            emitSpark(obj.x + 13, obj.y + 6 + row, 10 + 20 * u1, -15 - 20 * u2, 0.45, 110, 0.35);
        }
    }
}

void OSim::stepParticles(double dt)
{
    // Runs from the back so that an erase shifts only particles already handled. Testing before
    // the decrement also ends the loop correctly at 0 with an unsigned index.
    for (std::size_t i = particles.size(); i-- > 0;) {
        OParticle &p = particles[i];
        p.life -= dt;
        if (p.life > 0) {
            p.x += p.vx * dt;
            p.y += p.vy * dt;
            // Changed after the position, so gravity shows in the movement from the next frame on.
            p.vy += p.gravity * dt;
        } else {
            particles.erase(particles.begin() + std::ptrdiff_t(i));
        }
    }
}

// Numbers are cut to three decimals, so tiny differences do not show. Feed lines carry wall-clock
// times, so two digests match only if both runs were given the same clock as well as the same
// seed.
QString simDigest(const OSim &sim)
{
    QString out;
    const auto num = [](double v) { return QString::number(v, 'f', 3); };
    for (const std::shared_ptr<OActor> &a : sim.actors) {
        out += QStringLiteral("actor %1 %2 %3,%4 %5 %6 %7 %8\n")
                   .arg(a->id)
                   .arg(a->kind, num(a->x), num(a->y), a->facing, a->pose, a->state,
                        a->visible ? QStringLiteral("shown") : QStringLiteral("hidden"));
    }
    for (const ODoor &door : sim.world->doors)
        out += QStringLiteral("door %1,%2 %3\n").arg(door.tx).arg(door.ty).arg(num(door.open));
    for (const OElevator &e : sim.world->elevators) {
        out += QStringLiteral("elevator %1,%2 %3 %4 %5 %6\n")
                   .arg(e.tx)
                   .arg(e.ty)
                   .arg(num(e.pos), num(e.target), num(e.door))
                   .arg(e.dir);
    }
    for (const OFeedItem &item : sim.feed) {
        out += QStringLiteral("feed %1 %2 %3\n")
                   .arg(item.kind, item.actor ? item.actor->cid() : QString(),
                        item.at.toString(Qt::ISODate));
    }
    // Only the number of particles is written, so differences in their positions stay invisible
    // here.
    out += QStringLiteral("particles %1\n").arg(sim.particles.size());
    return out;
}

} // namespace office_world
