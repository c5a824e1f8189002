// What idle agents do between tasks (coffee, strolls, the sofa, chats, naps) and fetching a
// printout when a new event of theirs comes in.
#include "office_sim.h"

#include <cmath>

namespace office_world {

namespace {

const QString kRoutineHub = QStringLiteral("hub");

} // namespace

// Draws one of seven pastimes, finds a spot for it and walks the agent there. For all but naps and
// chats, the end time is set in the arrival callback, so a long walk does not shorten the stay.
void OSim::_startRoutine(OActor &actor)
{
    // The draw happens only when night is set, so day and night consume different amounts of the
    // random sequence from the same seed.
    if (night && rng.uniform() < 0.5) {
        auto nap = std::make_shared<ORoutine>();
        nap->kind = QStringLiteral("nap");
        nap->until = now + 25 + 40 * rng.uniform();
        actor.routine = nap;
        // Only a desk sitter changes to the sleep pose. _endRoutine looks for that pose and wakes
        // such an agent in place.
        if (actor.spot && actor.spot->kind == QLatin1String("desk"))
            actor.pose = QStringLiteral("sleep");
        return;
    }
    static const char *const kChoices[] = {"coffee", "stroll",  "cooler", "sofa",
                                           "window", "terrace", "chat"};
    QString choice = QString::fromLatin1(kChoices[rng.below(7)]);
    OSpotRef spot;
    if (choice == QLatin1String("coffee")) {
        const QStringList kinds =
            rng.uniform() < 0.5 ? QStringList{QStringLiteral("coffee")}
                                : QStringList{QStringLiteral("cafe_sit"), QStringLiteral("coffee")};
        spot = _pickSpot(QStringLiteral("cafe"), kinds, actor);
    } else if (choice == QLatin1String("cooler")) {
        // An agent without a home room looks for a cooler in the hub.
        const QString room = actor.home && actor.home->room ? actor.home->room->key : kRoutineHub;
        OSpot *cooler = _pickSpot(room, {QStringLiteral("cooler")}, actor);
        if (!cooler)
            cooler = _pickSpot(QStringLiteral("dept:8"), {QStringLiteral("cooler")}, actor);
        spot = cooler;
    } else if (choice == QLatin1String("sofa")) {
        spot = _pickSpot(kRoutineHub, {QStringLiteral("sofa")}, actor);
    } else if (choice == QLatin1String("terrace")) {
        spot = _pickSpot(QStringLiteral("outside"), {QStringLiteral("terrace")}, actor);
    } else if (choice == QLatin1String("window")) {
        ORoom *room = actor.home ? actor.home->room : nullptr;
        // Only rooms whose top row is 3 offer a window. The column leaves out the first and last:
        // with x = 10 and w = 8, floor(u * 6) is 0 to 5, so tx is 11 to 16.
        if (room && room->y == 3) {
            const int tx = room->x + 1 + int(std::floor(rng.uniform() * (room->w - 2)));
            // A blocked tile leaves spot empty, and the agent strolls instead.
            if (tx >= 0 && tx < world->W() && world->walk()[std::size_t(world->idx(tx, 3))] == 1) {
                auto window = std::make_shared<OSpot>();
                window->kind = QStringLiteral("window");
                window->room = room;
                window->tx = tx;
                window->ty = 3;
                window->x = tx * kTilePx + 8;
                window->y = 59;
                window->facing = QStringLiteral("up");
                window->temp = true;
                spot = OSpotRef(window);
            }
        }
    } else if (choice == QLatin1String("chat")) {
        std::shared_ptr<OActor> partner;
        for (const std::shared_ptr<OActor> &other : actors) {
            // A partner must be standing idle with no routine of its own, so a chat does not pull
            // anyone out of a task or another pastime. The first match in list order is taken.
            if (other.get() != &actor && other->kind == QLatin1String("agent") && other->visible &&
                other->intent && other->intent->kind == QLatin1String("idle") && !other->routine &&
                other->state == QLatin1String("arrived")) {
                partner = other;
                break;
            }
        }
        if (partner) {
            OSpot *stroll = _pickSpot(kRoutineHub, {QStringLiteral("stroll")}, actor);
            const OSpotRef meet = stroll ? OSpotRef(stroll) : _floorSpot(kRoutineHub);
            // Both sides share one end time, so they part together. It is set before they walk, so
            // the walk counts against the 60.
            const double until = now + 60;
            auto mine = std::make_shared<ORoutine>();
            mine->kind = QStringLiteral("chat");
            mine->until = until;
            mine->partner = partner;
            actor.routine = mine;
            auto theirs = std::make_shared<ORoutine>();
            theirs->kind = QStringLiteral("chat");
            theirs->until = until;
            theirs->partner = _sharedOf(actor);
            partner->routine = theirs;
            auto standUp = [](OActor &a) { a.pose = QStringLiteral("stand"); };
            _goTo(actor, meet, standUp);
            OSpotRef beside;
            const int nx = meet->tx + 1;
            // The partner stands one tile to the right, facing left. The width test comes first so
            // that a column past the map edge is never used as an index.
            if (nx < world->W() && world->walk()[std::size_t(world->idx(nx, meet->ty))] == 1) {
                auto next = std::make_shared<OSpot>();
                next->kind = QStringLiteral("floor");
                next->room = meet->room;
                next->tx = nx;
                next->ty = meet->ty;
                next->x = meet->x + 13;
                next->y = meet->y;
                next->facing = QStringLiteral("left");
                next->temp = true;
                beside = OSpotRef(next);
            } else {
                beside = _floorSpot(kRoutineHub);
            }
            _goTo(*partner, beside, standUp);
            return;
        }
    }
    // Reached by a drawn stroll, which has no branch above, and by any pastime that found no spot
    // or partner. Renaming the choice makes the arrival pose and duration match what the agent
    // really does.
    if (!spot) {
        OSpot *stroll = _pickSpot(kRoutineHub, {QStringLiteral("stroll")}, actor);
        if (!stroll)
            stroll = _pickSpot(QStringLiteral("corridor1"), {QStringLiteral("stroll")}, actor);
        spot = stroll ? OSpotRef(stroll) : _floorSpot(kRoutineHub);
        choice = QStringLiteral("stroll");
    }
    auto routine = std::make_shared<ORoutine>();
    routine->kind = choice;
    actor.routine = routine;
    // The callback runs on arrival, after this method has returned, so it holds its own copy of
    // choice.
    _goTo(actor, spot, [this, choice](OActor &a) {
        // The routine may have been cleared on the way; then there is nothing left to time.
        if (!a.routine)
            return;
        // A sofa stay lasts 25 to 39, the others 10 to 24.
        a.routine->until = now + (choice == QLatin1String("sofa") ? 25 : 10) + 14 * rng.uniform();
        if (choice == QLatin1String("coffee") || choice == QLatin1String("cooler"))
            a.pose = QStringLiteral("drink");
        else if (choice == QLatin1String("terrace"))
            a.pose = QStringLiteral("phone");
        else
            a.pose = QStringLiteral("stand");
    });
}

// Schedules the next pastime 25 to 85 from now, then puts the agent back to what it was doing. A
// sleeper just returns to reading, while others have their intent applied again.
void OSim::_endRoutine(OActor &actor)
{
    actor.routine.reset();
    actor.nextRoutineAt = now + 25 + 60 * rng.uniform();
    if (actor.pose == QLatin1String("sleep")) {
        actor.pose = QStringLiteral("read");
        return;
    }
    if (actor.intent) {
        // Passing a copy keeps the argument intact even if actor.intent is replaced during the
        // call.
        const OIntent again = *actor.intent;
        _applyIntent(actor, again);
    }
}

void OSim::_printFor(OActor &actor)
{
    QString room = kRoutineHub;
    if (actor.spot && actor.spot->room)
        room = actor.spot->room->key;
    else if (actor.home && actor.home->room)
        room = actor.home->room->key;
    OSpot *printer = nullptr;
    // The agent's current room comes first, then the hub. For an agent already in the hub the
    // second pass only repeats the first.
    for (const QString &key : {room, kRoutineHub}) {
        for (OSpot *spot : spotsByRoom.value(key)) {
            if (spot->kind == QLatin1String("printer")) {
                printer = spot;
                break;
            }
        }
        if (printer)
            break;
    }
    if (!printer || !printer->obj)
        return;
    // The printer runs even when the agent stays put below; stepPrinters counts this down to 0.
    printer->obj->busy = 1;
    // Agents who are working, talking or already in a routine are not sent to fetch the page, nor
    // are those without an intent.
    if (!actor.intent || actor.intent->kind == QLatin1String("work") ||
        actor.intent->kind == QLatin1String("talk") || actor.routine)
        return;
    auto errand = std::make_shared<ORoutine>();
    errand->kind = QStringLiteral("printer");
    actor.routine = errand;
    _goTo(actor, printer, [this](OActor &a) {
        a.pose = QStringLiteral("stand");
        // The walking errand gets no end time here. Arrival swaps in a new routine that ends 1.5
        // later, which does not depend on the old one still being there.
        auto atPrinter = std::make_shared<ORoutine>();
        atPrinter->kind = QStringLiteral("printer");
        atPrinter->until = now + 1.5;
        a.routine = atPrinter;
        a.carrying = true;
    });
}

} // namespace office_world
