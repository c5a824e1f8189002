// Where an actor stands or sits: the best free spot of some kinds in a room, a floor tile beside
// somebody working at a factory station, and a factory lead's walk from station to station.
#include "office_sim.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace office_world {

namespace office_spots {

/// The tiles tried around a worker, in this order.
constexpr std::array<OTileStep, 8> kBesideOffsets{
    {{1, 0}, {-1, 0}, {0, 1}, {1, 1}, {-1, 1}, {2, 0}, {-2, 0}, {0, 2}}};

/// A patrol stop lasts 5 to 15 s.
constexpr double kStopSeconds = 5;
constexpr double kStopSpread = 10;

// Judged by the actor's intent, not its position: a visible person still walking to the station
// already counts as working there.
bool worksAt(const OActor &actor, const QString &roomKey)
{
    return actor.visible && actor.kind == QLatin1String("person") && actor.intent &&
           actor.intent->kind == QLatin1String("fab") && actor.intent->room == roomKey;
}

} // namespace office_spots

bool OSim::_free(const OSpot &spot, const OActor &actor)
{
    // An actor's own claim doesn't block it, so it can pick the spot it already holds again.
    return !spot.claimedBy || *spot.claimedBy == _cid(actor);
}

OSpot *OSim::_pickSpot(const QString &roomKey, const QStringList &kinds, const OActor &actor,
                       OSpot *preferred) const
{
    const auto found = spotsByRoom.constFind(roomKey);
    if (found == spotsByRoom.constEnd())
        return nullptr;
    const std::vector<OSpot *> &spots = *found;
    // A preferred spot must belong to this room and be free; the kind and owner filters below
    // don't apply to it. The pointer is looked up in the room's list before it is dereferenced.
    if (preferred && std::find(spots.begin(), spots.end(), preferred) != spots.end() &&
        _free(*preferred, actor))
        return preferred;

    struct Candidate {
        OSpot *spot;
        qsizetype rank;
        bool own;
        double distance;
    };
    std::vector<Candidate> candidates;
    for (OSpot *spot : spots) {
        const qsizetype rank = kinds.indexOf(spot->kind);
        // indexOf gives -1 for a kind that wasn't asked for. A spot owned by another actor is
        // skipped even while nobody claims it.
        if (rank < 0 || !_free(*spot, actor) || (spot->owner && spot->owner != &actor))
            continue;
        candidates.push_back(
            {spot, rank, spot->owner == &actor, std::hypot(spot->x - actor.x, spot->y - actor.y)});
    }
    if (candidates.empty())
        return nullptr;
    // Stable: equal candidates keep world order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate &a, const Candidate &b) {
                         // Position in `kinds` outweighs distance: a spot of the first kind 200 px
                         // away beats one of the second kind 10 px away.
                         if (a.rank != b.rank)
                             return a.rank < b.rank;
                         // An unowned spot goes before the actor's own, whichever is nearer.
                         if (a.own != b.own)
                             return !a.own;
                         return a.distance < b.distance;
                     });
    return candidates.front().spot;
}

bool OSim::_stationBusy(const ORoom &room) const
{
    // The patrolling lead isn't excluded here, though _besideWorker does exclude it. If the lead
    // alone makes a station busy, _besideWorker returns nothing and _patrolNext takes a floor
    // spot.
    return std::any_of(actors.begin(), actors.end(), [&](const std::shared_ptr<OActor> &a) {
        return office_spots::worksAt(*a, room.key);
    });
}

std::pair<std::shared_ptr<OActor>, OSpotRef> OSim::_besideWorker(const OActor &actor,
                                                                 const QString &roomKey)
{
    ORoom *room = world->roomOf(roomKey);
    if (!room)
        return {};
    std::vector<std::shared_ptr<OActor>> workers;
    for (const std::shared_ptr<OActor> &other : actors) {
        if (other.get() != &actor && office_spots::worksAt(*other, roomKey))
            workers.push_back(other);
    }
    if (workers.empty())
        return {};
    // Exactly one draw, made before the tile search and only when there is a worker. Moving it
    // would shift every later random choice of a seeded run.
    std::shared_ptr<OActor> worker = workers[std::size_t(rng.below(int(workers.size())))];
    const auto [tx, ty] = _tileOf(worker->x, worker->y);
    const int w = world->W();
    for (const auto &[dx, dy] : office_spots::kBesideOffsets) {
        const int nx = tx + dx;
        const int ny = ty + dy;
        // The grid bounds must hold before the walk table is indexed.
        if (!room->contains(nx, ny) || nx < 0 || nx >= w || ny < 0 || ny >= kWorldRows)
            continue;
        // Door tiles are refused even when walkable; doorAt is keyed by column + row × width.
        if (world->walk()[std::size_t(world->idx(nx, ny))] != 1 || doorAt.contains(nx + ny * w))
            continue;
        // Spots made here are `temp` and never claimed, so occupancy is read from where the actors
        // stand.
        const bool taken =
            std::any_of(actors.begin(), actors.end(), [&](const std::shared_ptr<OActor> &o) {
                if (o.get() == &actor || !o->visible || o->state == QLatin1String("walking"))
                    return false;
                return _tileOf(o->x, o->y) == OTileStep{nx, ny};
            });
        if (taken)
            continue;
        auto spot = std::make_shared<OSpot>();
        spot->kind = QStringLiteral("floor");
        spot->room = room;
        spot->tx = nx;
        spot->ty = ny;
        // This point maps back to the same tile in _tileOf: tile (10, 20) gives (168, 331), and
        // 168 ÷ 16 and 327 ÷ 16 round down to 10 and 20.
        spot->x = nx * kTilePx + 8;
        spot->y = ny * kTilePx + 11;
        spot->facing = QStringLiteral("up");
        spot->temp = true;
        return {worker, OSpotRef(spot)};
    }
    // No tile was free, but the worker is still returned so that the lead can face it from
    // elsewhere in the room.
    return {worker, OSpotRef()};
}

void OSim::_patrolNext(OActor &actor)
{
    std::vector<ORoom *> stations;
    if (world->fab.isSet()) {
        for (const OFabStation &station : world->fab().stations) {
            if (station.room)
                stations.push_back(station.room);
        }
    } else {
        logMissing(QStringLiteral("o mundo não tem a fábrica; a ronda fica no \"hub\""));
    }
    const auto other = [&](const ORoom *room) {
        return !actor.patrolRoom || room->key != *actor.patrolRoom;
    };
    std::vector<ORoom *> busy;
    for (ORoom *room : stations) {
        if (other(room) && _stationBusy(*room))
            busy.push_back(room);
    }
    std::vector<ORoom *> choices = busy;
    if (choices.empty()) {
        for (ORoom *room : stations) {
            if (other(room))
                choices.push_back(room);
        }
    }

    // Reached without any station, or when the only one is the last visited. patrolRoom keeps its
    // value here.
    if (choices.empty()) {
        _goTo(actor, _floorSpot(QStringLiteral("fab")), [this](OActor &lead) {
            lead.pose = QStringLiteral("stand");
            lead.patrolSince = now;
            // Counted from arrival, so the walk doesn't shorten the stop; a draw of 0.4 gives 5 +
            // 10 × 0.4 = 9 s.
            lead.patrolUntil =
                now + office_spots::kStopSeconds + office_spots::kStopSpread * rng.uniform();
        });
        return;
    }

    ORoom *station = choices[std::size_t(rng.below(int(choices.size())))];
    // Set before _goTo, which may run the arrival callback before it returns.
    actor.patrolRoom = station->key;
    std::shared_ptr<OActor> worker;
    OSpotRef spot;
    if (!busy.empty())
        std::tie(worker, spot) = _besideWorker(actor, station->key);
    if (!spot)
        spot = _floorSpot(station->key);
    // Held weakly because the worker may be gone by the time the lead arrives; the lead then keeps
    // the spot's facing.
    const std::weak_ptr<OActor> buddyOf = worker;
    _goTo(actor, spot, [this, buddyOf](OActor &lead) {
        lead.pose = QStringLiteral("stand");
        std::shared_ptr<OActor> buddy = buddyOf.lock();
        if (buddy && !buddy->visible)
            buddy.reset();
        if (buddy)
            _faceTo(lead, *buddy);
        lead.patrolBuddy = buddy;
        lead.patrolSince = now;
        lead.patrolUntil =
            now + office_spots::kStopSeconds + office_spots::kStopSpread * rng.uniform();
    });
}

} // namespace office_world
