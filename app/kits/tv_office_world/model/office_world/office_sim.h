#pragma once

#include "core/json.h"
#include "office_actor.h"
#include "office_rng.h"
#include "office_world.h"
#include "pathfinder.h"

#include "kits/tv_office_world/model/office_art/office_art.h"
#include "kits/tv_office_world/model/office_world/office_docs.h"

#include <QDateTime>
#include <QHash>
#include <QLoggingCategory>
#include <QSet>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace office_world {

/// The office world's log ("[office]" lines, for developers).
Q_DECLARE_LOGGING_CATEGORY(lcOffice)

/// Adds `key` to a bounded key set and its arrival order; past `most` keys the oldest go first,
/// never one of `keep` (those move to the back). A key already there changes nothing.
void rememberBounded(QSet<QString> &set, std::deque<QString> &order, const QString &key,
                     const QSet<QString> &keep, std::size_t most);

/// A map that iterates in insertion order (a replaced value keeps its place), for the id maps
/// whose order decides what the simulation does. Small: lookups walk the list.
template <typename K, typename V>
class OOrderedMap {
public:
    [[nodiscard]] V *find(const K &key)
    {
        for (auto &entry : m_entries) {
            if (entry.first == key)
                return &entry.second;
        }
        return nullptr;
    }
    [[nodiscard]] const V *find(const K &key) const
    {
        for (const auto &entry : m_entries) {
            if (entry.first == key)
                return &entry.second;
        }
        return nullptr;
    }
    [[nodiscard]] bool contains(const K &key) const
    {
        for (const auto &entry : m_entries) {
            if (entry.first == key)
                return true;
        }
        return false;
    }
    void insert(const K &key, V value)
    {
        if (V *found = find(key))
            *found = std::move(value);
        else
            m_entries.emplace_back(key, std::move(value));
    }
    bool remove(const K &key)
    {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->first == key) {
                m_entries.erase(it);
                return true;
            }
        }
        return false;
    }
    void clear() { m_entries.clear(); }
    [[nodiscard]] std::size_t size() const { return m_entries.size(); }
    [[nodiscard]] bool empty() const { return m_entries.empty(); }
    [[nodiscard]] auto begin() { return m_entries.begin(); }
    [[nodiscard]] auto end() { return m_entries.end(); }
    [[nodiscard]] auto begin() const { return m_entries.begin(); }
    [[nodiscard]] auto end() const { return m_entries.end(); }

private:
    std::vector<std::pair<K, V>> m_entries;
};

/// A corridor robot or the factory forklift (their driving arrives with the robots' step).
struct ORobot {
    ORobot(QString home, double x, double y, bool forklift = false, ORoom *fabRoom = nullptr)
        : x(x), y(y), home(std::move(home)), forklift(forklift), fabRoom(fabRoom)
    {
    }
    double x = 0;
    double y = 0;
    double wait = 0;
    int dir = 1; // 1 right, -1 left
    QString home;
    bool forklift = false;
    ORoom *fabRoom = nullptr;
    ORoute path;
    int pathIndex = 0;
};

/// A car passing along the yard's road; its headlight is in the world's light list while the
/// car is in `OSim::cars`.
struct OCar {
    int dir = 1;
    int look = 0;
    double x = 0;
    double v = 0;
    double y = 876;
    double cruise = 45;
    OLight *light = nullptr;
};

/// A short-lived particle (steam, spark, bit, z, note).
struct OParticle {
    QString kind;
    double x = 0;
    double y = 0;
    double vx = 0;
    double vy = 0;
    double life = 0;
    double gravity = 0;
    double fade = 1;
    double alpha = 1;
    double phase = 0;
    std::optional<QString> color;
    std::optional<QString> text;
};

/// What an idle agent is up to between tasks: "nap", "coffee", "stroll", "cooler", "sofa",
/// "window", "terrace", "chat" or "printer". `until` is 0 while the agent is still on its way.
struct ORoutine {
    QString kind;
    double until = 0;
    std::weak_ptr<OActor> partner;
};

/// One line of the simulation's feed.
struct OFeedItem {
    QDateTime at;
    QString kind; // "start", "fab_start", "arrive", "leave", "event"
    std::shared_ptr<OActor> actor;
    std::optional<OIntent> data;
};

/// The local wall-clock time the view writes every frame.
struct OClockTime {
    int hour = 12;
    int minute = 0;
    int second = 0;
};

/// Where wall-clock time comes from (feed stamps, minutes ago, waiting times): the view passes
/// the system's, tests a fixed one. The frame clock (`now`) is steady and separate.
using OWallClock = std::function<QDateTime()>;

/// The office's live state: actors, robots, cars, particles, the feed and the indexes the
/// movement needs, with the frame `update`. One per world (the world and the path finder live
/// as long as it does); widget-free, on one thread. Every random choice draws from `rng`, in a
/// fixed order, so one seed and one sequence of frame steps give one run.
class OSim {
public:
    /// Builds the simulation of `world`: the door index (a horizontal door claims its row and
    /// the one below), the spots by room, the two corridor robots and, with a "fab" room, the
    /// forklift. `seed` seeds `rng` (the view passes `systemSeed()`); `wallClock` defaults to
    /// the system's local time.
    OSim(std::shared_ptr<OWorld> world, std::uint64_t seed, OWallClock wallClock = {});
    OSim(const OSim &) = delete;
    OSim &operator=(const OSim &) = delete;
    ~OSim();

    /// A seed from the system's random source, for the view.
    [[nodiscard]] static std::uint64_t systemSeed();

    /// One frame: `dt` the frame clock's step (0.015 to 0.1 s, not clamped again), `now` its
    /// running total, `darkness` the sky's (0 to 0.66, for the headlights). In this order: the
    /// clock, the V3 tick, task bubbles, door requests, doors, elevators, actors, chairs,
    /// printers, room lights, factory stations, coffee machines, server racks, particles,
    /// robots, cars, then `onFrameEnd`. Never throws: data of the wrong form reads as its default.
    void update(double dt, double now, double darkness);

    /// The extra cost of a route for `mover`: 6.0 on every tile on which another visible actor
    /// stands (not walking), 0 elsewhere; a snapshot taken once per route request.
    [[nodiscard]] OExtraCost _occupiedCost(const OActor *mover) const;
    /// The tile under a position: (x ÷ 16, (y − 4) ÷ 16), rounded down and clamped into the grid.
    [[nodiscard]] OTileStep _tileOf(double x, double y) const;

    /// Adds an actor at the end of `actors` (the actor maker's and the tests' way in).
    void _addActor(const std::shared_ptr<OActor> &actor);

    /// Appends a particle (the particles' `emit`; Qt takes that word); with more than 400 present
    /// the oldest goes first (at most 401).
    void emitParticle(OParticle particle);
    /// A "!" rising over the actor's head, gone after `life` seconds (fading over the last
    /// `fade`).
    void emitNote(const OActor &actor, const QString &color, double life = 1.4, double fade = 0.5);

    // --- Trips (office_walk.cpp) ---

    /// Plans a trip of `actor` to `spot` and starts walking; claims the spot unless it is
    /// `temp`. To another floor (the spot not `direct`, both floors with elevators) it walks to
    /// an elevator door, rides and walks on; during a ride only the trip's end and callback
    /// change. A route that is empty (the actor on the spot's tile, or no route at all) places
    /// the actor on the spot and runs `onArrive` before returning.
    void _goTo(OActor &actor, OSpotRef spot, OActorStep onArrive);
    /// One frame of walking along the route (doors, people ahead, blockers, the final approach);
    /// nothing unless the actor's `state` is "walking".
    void _stepMove(OActor &actor, double dt);
    /// The walking pose ("carry" sideways while carrying, else "walk") and the stride frame.
    void _animWalk(OActor &actor, double step);
    /// The facing of a move: sideways only when the horizontal part is over 1.1 × the vertical.
    void _setDir(OActor &actor, double dx, double dy);
    /// The floor of a column: an upper floor from two columns left of its west wall, 2 for
    /// columns 78 to 127, else 1.
    [[nodiscard]] int _floorOfTile(int tx) const;
    /// The elevators whose door stands on `level`, in world order.
    [[nodiscard]] std::vector<OElevator *> _elevatorsOn(int level) const;
    /// A new `temp` "floor" spot on a random free tile of the room `roomKey` ("hub" when the
    /// world has no such room): 40 tries, x drawn before y, then the room's first interior tile.
    [[nodiscard]] OSpotRef _floorSpot(const QString &roomKey);
    /// Sends the actor out of the building: by the factory exit from the hall's side, else by an
    /// elevator of its own floor; it is removed shortly after it gets there.
    void _leaveToElevator(OActor &actor);
    /// Brings a new actor in by a ground-floor elevator; `intent` applies when it steps out.
    void _arriveByElevator(OActor &actor, const OIntent &intent);
    /// Places a new actor at the factory door and applies `intent`.
    void _arriveAtFactory(OActor &actor, const OIntent &intent);

    // --- Figures of the live operations (office_v3.cpp) ---

    /// A new "task" actor with this id, data and sprite key, speed 50 (the V3 and presence
    /// layers' figures).
    std::shared_ptr<OActor> makeTask(int id, kjson::Object data, const QString &sprite);
    /// Puts an actor on a spot at once: position, visible, "arrived", target and spot, the
    /// spot's facing; a spot that is not `temp` is claimed.
    void placeAt(OActor &actor, const OSpotRef &spot);
    /// Only the position (the spot's point) and `visible`.
    void _placeAt(OActor &actor, const OSpot &spot);
    /// The world spots of a room, or none.
    [[nodiscard]] const std::vector<OSpot *> &spotsIn(const QString &roomKey) const;

    // --- Arrivals (office_arrive.cpp) ---

    /// Ends a walk on `target`: standing on the spot's point with its facing, seated on desks
    /// (the chair held) and seats, the spot claimed unless `temp`, then the trip's callback.
    void _arrive(OActor &actor);
    /// `claimedBy` = the actor's claim id.
    void _claim(OSpot &spot, const OActor &actor);
    /// Frees the spot the actor occupies: its own claim, the chair (spun 6 to 12 steps either
    /// way), the monitor ("off").
    void _leaveSpot(OActor &actor);
    /// Arrival callback of standing places: "drink" at the café, "phone" on the terrace.
    void _standArrive(OActor &actor);
    /// Arrival callback of desks, benches and seats: the desk monitor and the seated pose.
    void _seatedArrive(OActor &actor);
    /// Arrival callback of a conversation: the second of the two to arrive turns both and
    /// starts the talk clock.
    void _onTalkArrive(OActor &actor);
    /// The actor faces the point (x, y): sideways when |dx| >= |dy|.
    static void _faceTo(OActor &actor, double x, double y);
    static void _faceTo(OActor &actor, const OActor &other) { _faceTo(actor, other.x, other.y); }
    /// Two actors face each other; vertically when less than 4 px apart sideways.
    static void _faceEach(OActor &a, OActor &b);

    // --- Spot choice and patrols (office_spots.cpp) ---

    /// The claim id of an actor ("17:person").
    [[nodiscard]] static QString _cid(const OActor &actor) { return actor.cid(); }
    /// The spot is unclaimed or claimed with the actor's claim id.
    [[nodiscard]] static bool _free(const OSpot &spot, const OActor &actor);
    /// The best free spot of `kinds` in the room: `preferred` when it is one of the room's spots
    /// and free; else by kind order, unowned before the actor's own, nearer first (ties keep
    /// world order). Spots of another actor's home are never taken.
    [[nodiscard]] OSpot *_pickSpot(const QString &roomKey, const QStringList &kinds,
                                   const OActor &actor, OSpot *preferred = nullptr) const;
    /// A random worker at the station room `roomKey` and a free floor tile beside it (right,
    /// left, below, ... in a fixed order), or none.
    [[nodiscard]] std::pair<std::shared_ptr<OActor>, OSpotRef>
    _besideWorker(const OActor &actor, const QString &roomKey);
    /// Somebody visible works at the station room.
    [[nodiscard]] bool _stationBusy(const ORoom &room) const;
    /// Sends a patrolling lead to its next stop: a busy station other than the last one (beside
    /// its worker), else any other station, else a floor spot of the hall.
    void _patrolNext(OActor &actor);

    // --- The roster (office_roster.cpp) ---

    /// Takes the world answer: factory workers, the stations' counts; syncs the actors again
    /// once live data has arrived (the first answer that turns the factory on deals homes anew).
    void applyWorld(const kjson::Object &worldAnswer);
    /// Takes the live answer: the newest event per agent, agents made and dropped, every actor
    /// synced, new events printed and fed (the first answer only records them).
    void applyData(const kjson::Object &liveAnswer);
    /// Makes, keeps and sends out the people of this answer and decides for everyone.
    void _syncActors(bool first, bool factoryJustOn);
    /// A new actor at the end of `actors`, in its id map; `phase`, `speed`, `nextRoutineAt` drawn.
    std::shared_ptr<OActor> _makeActor(const QString &kind, int id, kjson::Object data);
    /// Hands out every home afresh: agents first, then persons, each by id.
    void _assignHomes();
    /// The bake request of an agent's or a person's figure; `artDocument` the office art.
    [[nodiscard]] static office_art::OCharReq charReq(const QString &kind, int id,
                                                      const kjson::Object &data,
                                                      const kjson::Object *artDocument = nullptr);

    // --- Decisions (office_decide.cpp) ---

    [[nodiscard]] OIntent _decidePerson(const OActor &actor) const;
    [[nodiscard]] OIntent _decideAgent(const OActor &actor) const;
    /// The person's factory visit of the world answer, or none.
    [[nodiscard]] std::optional<kjson::Object> visitOf(const OActor &actor) const;
    [[nodiscard]] ORoom *_roomOfDept(qint64 id) const;
    /// Where a report or a room named by the server sits in this world, or none.
    [[nodiscard]] std::optional<QString> _mapRoom(const QString &room,
                                                  const QString &reportId) const;
    /// Minutes since a server timestamp's text (a 19-character text is Japan time); 1e9 when
    /// unreadable.
    [[nodiscard]] double _minutesAgo(QString text) const;
    [[nodiscard]] QString _roomForWork(const kjson::Object &item, const OActor &actor) const;

    // --- Routines and print jobs (office_routines.cpp) ---

    void _startRoutine(OActor &actor);
    void _endRoutine(OActor &actor);
    /// A new event of the actor: a printer of its room (or the hub) prints; a free agent
    /// fetches the printout.
    void _printFor(OActor &actor);

    /// The factory is live and the world payload says it is available and not failed.
    [[nodiscard]] bool fabOn() const;
    /// The actor's factory role: the world payload's "roles" entry, else "floor" for
    /// department 1 and "office" for everyone else.
    [[nodiscard]] QString roleOf(const OActor &actor) const;
    /// Makes `intent` the actor's current one and sends the actor to a spot of its room (a task
    /// figure is only handed to `onArrived`): the marker colour, a note and a feed item for new
    /// work, the talk spots of a conversation.
    void _applyIntent(OActor &actor, const OIntent &intent);
    /// Takes the actor out of the simulation: frees its spot, drops it from `actors` and its
    /// id map.
    void _removeActor(OActor &actor);
    /// Puts an item at the front of the feed (at most 30, newest first) and tells `onFeed`;
    /// task figures are never announced.
    void _pushFeed(const QString &kind, const std::shared_ptr<OActor> &actor,
                   std::optional<OIntent> data);
    /// The shared handle of an actor of `actors`, or none.
    [[nodiscard]] std::shared_ptr<OActor> _sharedOf(const OActor &actor) const;

    // --- The frame step of one actor (office_walk.cpp): elevator trips, the greeting wave,
    // departure, walking, the animation frame and patrol pauses. ---
    void _stepActor(OActor &actor, double dt);
    /// A conversation's turns (2.6 s each) and its end after 75 s, when both decide anew.
    void _stepTalk(OActor &actor);
    /// An idle agent's routines: starting, ending (with a chat partner), chat turns, naps; the
    /// end of a printer errand.
    void _stepRoutine(OActor &actor, double dt);
    /// Steam of a drink, bits of typing, sparks of bench work.
    void _stepStandingParticles(OActor &actor, double dt);

    // --- Robots and cars (office_machines.cpp) ---

    /// One frame of every robot: pauses, routes (the forklift in its hall, the corridor robots
    /// between rooms), waiting for doors and for people in front.
    void _stepRobots(double dt);
    /// A random free tile of the forklift's hall (60 % on its drive rows 45 to 48), or none
    /// after 40 misses.
    [[nodiscard]] std::optional<OTileStep> _forkliftTarget(const ORobot &robot);
    /// Spawns (at most four in the yard), drives and removes the cars, with their headlights in
    /// the world's `lights`.
    void _stepCars(double dt, double darkness);

    std::shared_ptr<OWorld> world;
    OPathfinder pathfinder;
    std::vector<std::shared_ptr<OActor>> actors;
    std::vector<ORobot> robots;
    std::vector<OCar> cars;
    std::vector<OParticle> particles;
    std::deque<OFeedItem> feed;
    OOrderedMap<int, std::shared_ptr<OActor>> agents;
    OOrderedMap<int, std::shared_ptr<OActor>> people;
    QHash<int, ODoor *> doorAt;
    QHash<QString, std::vector<OSpot *>> spotsByRoom;
    ORng rng;
    OWallClock wallClock;
    /// Conversations played to their end and event keys already seen: the newest 5,000 each.
    QSet<QString> talksDone;
    QSet<QString> seenEvents;
    std::deque<QString> talksDoneOrder;
    std::deque<QString> seenEventsOrder;
    /// The office art document (agents' looks), kept by the view.
    std::optional<kjson::Object> officeArt;
    kjson::Object live;
    /// The figures of `live` the wall screens and machines show (set with it).
    OLiveBoard board;
    /// Keeps a live answer as it is, with its figures (`applyData` keeps the sound records).
    void keepLive(kjson::Object answer)
    {
        live = std::move(answer);
        board = OLiveBoard::fromJson(live);
    }
    std::optional<kjson::Object> worldData;
    OOrderedMap<int, kjson::Object> fabWorkers;
    bool hasLive = false;
    bool fabSeen = false;
    OOrderedMap<int, kjson::Object> eventByAgent;
    double now = 0;
    OClockTime clock;
    bool night = false;
    std::function<void(const OFeedItem &)> onFeed;
    std::function<void(OActor &)> onArrived;
    std::function<void(double, double)> onTick;
    /// Runs last in every frame, after everything has moved (the crowd cap of what is shown).
    std::function<void()> onFrameEnd;
    OOrderedMap<int, std::shared_ptr<OActor>> tasks;
    bool v3Elevators = false;
    int elevatorLevels = 9;
    std::map<QString, kjson::Object> games;
    double nextCarIn = 1.0;

private:
    void _newRobot(const QString &home);
    void stepDoorRequests();
    void stepDoors(double dt);
    void stepElevators(double dt);
    void stepChairs(double dt);
    void stepPrinters(double dt);
    void stepLights(double dt);
    void stepStations(double dt);
    void stepCoffee(double dt);
    void stepRacks(double dt);
    void stepParticles(double dt);
    /// A spark (full alpha) and a steam puff (no gravity, no fade): the machines', racks' and
    /// coffee makers' particles.
    void emitSpark(double x, double y, double vx, double vy, double life, double gravity,
                   double fade);
    void emitSteam(double x, double y, double vx, double vy, double life, double alpha,
                   double phase);
    void emitMachine(const OObj &machine, const QString &word, double dt);
    [[nodiscard]] bool elevatorInUse(const OElevator *elevator) const;
    /// With probability p: one draw, acting when it is below p.
    bool chance(double p);
    /// Boards the elevator `from` after reaching its door (shared departures with
    /// `v3Elevators`).
    void boardElevator(OActor &actor, OElevator *from, OElevator *to, OSpotRef target,
                       OActorStep then);
    void startRide(OActor &actor, OElevator *from, OElevator *to, OSpotRef target, OActorStep then);
    /// One "[office]" line per message and simulation: a room, the hall or an elevator the
    /// world lacks.
    void logMissing(const QString &message);
    /// Drops a car and its headlight (the other cars' headlights stay theirs).
    void removeCar(std::size_t index);
    QSet<QString> m_logged;
    /// Adds `key` to a bounded key set; the oldest go first, never one of `keep`.
    static void rememberKey(QSet<QString> &set, std::deque<QString> &order, const QString &key,
                            const QSet<QString> &keep);
    /// The actor is still one of `actors` (a removed one may live on in the feed).
    [[nodiscard]] bool inSim(const std::shared_ptr<OActor> &actor) const;
};

/// A whole number within the range of `int`, the office's ids, else none: every id is read as
/// a JSON number (`kjson::number`: an integer, or a double without fraction) and taken
/// through here.
[[nodiscard]] std::optional<qint64> oWholeNumber(std::optional<double> number);

/// The colour of a department ("#rrggbb").
[[nodiscard]] QString oDeptColor(qint64 id);

/// A text digest of a simulation's visible state, for determinism tests: per actor (in
/// creation order) id, kind, position to 0.001 px, facing, pose, state and visibility; every
/// door's opening, every elevator's position, door and direction; the feed; the number of
/// particles.
[[nodiscard]] QString simDigest(const OSim &sim);

} // namespace office_world
