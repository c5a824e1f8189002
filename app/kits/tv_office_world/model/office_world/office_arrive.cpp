// Arriving at a spot: standing on it, sitting down, claims, the chair and monitor of a desk,
// the pose that fits the place, and turning towards each other.
#include "office_sim.h"

#include <cmath>

namespace office_world {

namespace office_arrive {

/// A released desk chair stops facing this frame before it spins.
constexpr double kChairRestFrame = 4.0;

// Settles a figure at the end of its walk and undoes this when it leaves. _arrive puts the actor
// on its target, claims the spot, picks a first pose and then runs the stored onArrive step. Such
// a step may be _seatedArrive, _standArrive or _onTalkArrive, which refine the pose from the
// spot's kind or the actor's intent and so need actor.spot to be set already. Claim, chair and
// monitor belong to the spot, not the actor, which is why _leaveSpot has to give them back.
bool isOneOf(const QString &word, std::initializer_list<const char *> words)
{
    for (const char *candidate : words) {
        if (word == QLatin1String(candidate))
            return true;
    }
    return false;
}

} // namespace office_arrive

void OSim::_claim(OSpot &spot, const OActor &actor)
{
    // Overwrites an earlier claim without asking; the text, such as "17:person", is what
    // _leaveSpot later compares.
    spot.claimedBy = _cid(actor);
}

void OSim::_arrive(OActor &actor)
{
    // A copy, so that a spot made on the fly stays alive to the end even if the step below gives
    // the actor a new target.
    const OSpotRef spot = actor.target;
    actor.state = QStringLiteral("arrived");
    actor.path.clear();
    actor.pose = QStringLiteral("stand");
    // Without a target the actor stays where it is, but the stored step still runs.
    if (spot) {
        actor.x = spot->x;
        actor.y = spot->y;
        actor.facing = spot->facing;
        actor.spot = spot;
        if (spot->kind == QLatin1String("desk")) {
            if (spot->chair) {
                spot->chair->held = true;
                actor.chair = spot->chair;
            }
            actor.atDesk = true;
            actor.pose = QStringLiteral("sit");
        } else if (office_arrive::isOneOf(spot->kind, {"dining", "meeting", "sofa", "restseat"})) {
            actor.pose = QStringLiteral("sit");
        }
        // A temp spot is left unclaimed.
        if (!spot->temp)
            _claim(*spot, actor);
    }
    // Taken out and cleared before the call, because the step may start a new walk that stores its
    // own onArrive; clearing afterwards would wipe that one.
    const OActorStep then = std::move(actor.onArrive);
    actor.onArrive = {};
    if (then)
        then(actor);
}

void OSim::_leaveSpot(OActor &actor)
{
    OSpot *spot = actor.spot;
    if (!spot)
        return;
    // Another figure may have claimed the spot meanwhile, so only the actor's own claim is
    // removed.
    if (spot->claimedBy && *spot->claimedBy == _cid(actor))
        spot->claimedBy.reset();
    if (OObj *chair = spot->chair) {
        // The first draw gives the direction and the second the strength, from 6 to 12: draws of
        // 0.3 and 0.5 give a spin of -9.
        const double s = rng.uniform() < 0.5 ? -1.0 : 1.0;
        const double r = rng.uniform();
        chair->held = false;
        chair->frame = office_arrive::kChairRestFrame;
        chair->spin = s * (6 + 6 * r);
    }
    if (spot->monitor)
        spot->monitor->state = QStringLiteral("off");
    // Cleared last, since this may be the reference that keeps a made spot alive, and the code
    // above reads it through a bare pointer.
    actor.spot = nullptr;
    actor.chair = nullptr;
    actor.atDesk = false;
}

void OSim::_standArrive(OActor &actor)
{
    const QString kind = actor.spot ? actor.spot->kind : QString();
    if (kind == QLatin1String("cafe_sit") || kind == QLatin1String("coffee"))
        actor.pose = QStringLiteral("drink");
    else if (kind == QLatin1String("terrace"))
        actor.pose = QStringLiteral("phone");
    else
        actor.pose = QStringLiteral("stand");
}

void OSim::_seatedArrive(OActor &actor)
{
    OSpot *spot = actor.spot;
    const QString intentKind = actor.intent ? actor.intent->kind : QString();
    const bool person = actor.kind == QLatin1String("person");

    if (spot && spot->monitor) {
        // Work without a screen of its own shows "task"; outside work, a person's monitor shows
        // "recent" and an agent's "idle".
        if (intentKind == QLatin1String("work") || intentKind == QLatin1String("recent"))
            spot->monitor->state = actor.intent->screen.value_or(QStringLiteral("task"));
        else
            spot->monitor->state = person ? QStringLiteral("recent") : QStringLiteral("idle");
    }

    const QString kind = spot ? spot->kind : QString();
    // The pose set here survives the chain below, which has no branch for "fabwork".
    if (kind == QLatin1String("fabwork")) {
        actor.pose = QStringLiteral("bench");
        actor.machine = spot->fam.value_or(QStringLiteral("generic"));
    } else {
        // Drops the machine of an earlier place.
        actor.machine.reset();
    }
    // Only a figure facing down is shown eating. A "restseat" also asks for a lunch intent, a
    // "dining" seat does not.
    const bool facingDown = spot && spot->facing == QLatin1String("down");
    if (kind == QLatin1String("bench") || kind == QLatin1String("fabwork2"))
        actor.pose = QStringLiteral("bench");
    else if (kind == QLatin1String("restseat"))
        actor.pose = intentKind == QLatin1String("lunch") && facingDown ? QStringLiteral("eat")
                                                                        : QStringLiteral("sit");
    else if (kind == QLatin1String("fabvend"))
        actor.pose = QStringLiteral("drink");
    else if (kind == QLatin1String("fabsmoke"))
        actor.pose = QStringLiteral("phone");
    else if (kind == QLatin1String("dining"))
        actor.pose = facingDown ? QStringLiteral("eat") : QStringLiteral("sit");
    else if (kind == QLatin1String("desk"))
        actor.pose =
            intentKind == QLatin1String("work") ? QStringLiteral("type") : QStringLiteral("read");

    // Department 1's office people draw while the factory runs.
    if (person && intentKind == QLatin1String("present") && fabOn() &&
        roleOf(actor) == QLatin1String("office") &&
        kjson::integer(kjson::at(actor.data, "department_id")) == 1) {
        // Overrides the pose and monitor chosen above, so it must stay last. A non-empty kind
        // means that spot is set.
        if (kind == QLatin1String("desk")) {
            actor.pose = QStringLiteral("type");
            if (spot->monitor)
                spot->monitor->state = QStringLiteral("cad");
        } else if (kind == QLatin1String("bench")) {
            actor.pose = QStringLiteral("stand");
        }
    }
}

void OSim::_onTalkArrive(OActor &actor)
{
    actor.pose = QStringLiteral("stand");
    if (!actor.intent)
        return;
    const std::shared_ptr<OActor> peer = actor.intent->peer.lock();
    // Whoever comes first finds the partner still walking and just stands; the second arrival
    // turns both and gives them the same start time.
    if (peer && peer->state == QLatin1String("arrived") && peer->intent &&
        peer->intent->key == actor.intent->key) {
        _faceEach(actor, *peer);
        actor.talkSince = now;
        peer->talkSince = now;
    }
}

void OSim::_faceTo(OActor &actor, double x, double y)
{
    const double dx = x - actor.x;
    const double dy = y - actor.y;
    // The larger distance decides and a tie goes sideways: 5 right and 5 up gives "right".
    if (std::abs(dx) >= std::abs(dy))
        actor.facing = dx > 0 ? QStringLiteral("right") : QStringLiteral("left");
    else
        actor.facing = dy > 0 ? QStringLiteral("down") : QStringLiteral("up");
}

void OSim::_faceEach(OActor &a, OActor &b)
{
    a.facing = b.x > a.x ? QStringLiteral("right") : QStringLiteral("left");
    b.facing = b.x < a.x ? QStringLiteral("right") : QStringLiteral("left");
    // Less than 4 pixels apart sideways counts as one above the other: at x 100 and 103, y 50 and
    // 66, the first looks down and the second up.
    if (std::abs(b.x - a.x) < 4) {
        a.facing = b.y > a.y ? QStringLiteral("down") : QStringLiteral("up");
        b.facing = b.y < a.y ? QStringLiteral("down") : QStringLiteral("up");
    }
}

} // namespace office_world
