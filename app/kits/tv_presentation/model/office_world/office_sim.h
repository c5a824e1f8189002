#pragma once

#include "core/json.h"
#include "office_actor.h"
#include "office_rng.h"
#include "office_world.h"
#include "pathfinder.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace office_world {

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
    /// robots, cars. Never throws: data of the wrong form reads as its default.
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

    // The actor step (walking, elevator trips, waves, routines), the robots and the cars come
    // with their own parts of the model; until then they do nothing.
    void _stepActor(OActor &actor, double dt);
    void _stepRobots(double dt);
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
    QSet<QString> talksDone;
    QSet<QString> seenEvents;
    kjson::Object live;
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
    void emitMachine(const OObj &machine, const QString &word, double dt);
    [[nodiscard]] bool elevatorInUse(const OElevator *elevator) const;
    /// With probability p: one draw, acting when it is below p.
    bool chance(double p);
};

/// A text digest of a simulation's visible state, for determinism tests: per actor (in
/// creation order) id, kind, position to 0.001 px, facing, pose, state and visibility; every
/// door's opening, every elevator's position, door and direction; the feed; the number of
/// particles.
[[nodiscard]] QString simDigest(const OSim &sim);

} // namespace office_world
