// Person and agent decisions: where each figure belongs now, and sending it there.
#include "core/json_read.h"
#include "kits/tv_office_world/model/office_world/office_world_style.h"
#include "office_sim.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace office_world {

namespace {

// Works out what a person or an agent should do now, as an OIntent, and turns an intent into a
// walk. _decidePerson and _decideAgent change nothing and test their sources by priority, so the
// first match wins. _applyIntent stores the intent, clears what belonged to the former one, picks
// a spot or a floor tile and calls _goTo with the step to run on arrival; for a talk it also moves
// the partner. Keys matter because a new decision replaces an intent only when its key differs.
// Rooms named by the data are checked against the world, with the actor's home room, or else the
// hub, to fall back on.
const QString kHubRoom = QStringLiteral("hub");

QString homeRoom(const OActor &actor)
{
    return actor.home && actor.home->room ? actor.home->room->key : kHubRoom;
}

OIntent makeIntent(const QString &kind, const QString &key, std::optional<QString> room)
{
    OIntent intent;
    intent.kind = kind;
    intent.key = key;
    intent.room = std::move(room);
    return intent;
}

// Gives an empty text when there is no attendance record, so comparisons with "lunch" or "break"
// simply fail.
QString attendanceState(const OActor &actor)
{
    const kjson::Object *attendance = kjson::obj(kjson::at(actor.data, "attendance"));
    return attendance ? kjson::str(kjson::at(*attendance, "state")) : QString();
}

/// A lunch or break the person clocked (not one that only the schedule says).
bool punchedPause(const OActor &actor)
{
    const kjson::Object *attendance = kjson::obj(kjson::at(actor.data, "attendance"));
    const QString state = attendanceState(actor);
    if (state != QLatin1String("lunch") && state != QLatin1String("break"))
        return false;
    // Either mark is enough to make the pause a scheduled one. The difference counts in
    // _decidePerson, where only a clocked pause takes a worker away from the machine.
    const bool scheduled = attendance && kjson::isTrue(kjson::at(*attendance, "scheduled"));
    const bool fromSchedule = attendance && kjson::str(kjson::at(*attendance, "source")) ==
                                                QLatin1String("company_schedule");
    return !scheduled && !fromSchedule;
}

bool breaksOutside(const OActor &actor)
{
    // Hashing the id instead of drawing a random number gives a person the same answer at each
    // decision, so the break does not wander between indoors and outdoors.
    return office_art::ahash(QStringLiteral("b") + QString::number(actor.id)) % 3 == 0;
}

/// The colour a figure shows for what it goes to do (`kind`): at a machine the worker's own
/// colour when it has one; a person's and an agent's own otherwise.
QString intentColour(const QString &kind, bool person, const QString &workerColor)
{
    if (kind == QLatin1String("work"))
        return office_world_style::kApplyIntentActorSandyBrown;
    else if (kind == QLatin1String("recent"))
        return office_world_style::kApplyIntentActorDeepSkyBlue;
    else if (kind == QLatin1String("talk"))
        return office_world_style::kApplyIntentActorMediumOrchid;
    else if (kind == QLatin1String("fab"))
        return workerColor.isEmpty() ? office_world_style::kApplyIntentActorSandyBrown
                                     : workerColor;
    else if (kind == QLatin1String("fabidle"))
        return office_world_style::kApplyIntentActorTan;
    else if (kind == QLatin1String("patrol"))
        return office_world_style::kApplyIntentActorGoldenrod;
    else if (kind == QLatin1String("fabvisit"))
        return office_world_style::kApplyIntentActorLightSkyBlue;
    else
        return person ? office_world_style::kApplyIntentActorGoldenrod2
                      : office_world_style::kApplyIntentActorTurquoise;
}

} // namespace

// Looks under factory, then visits, then the actor's id as text; a gap at any step means no visit.
// The entry is returned as a copy, so the caller holds no pointer into worldData.
std::optional<kjson::Object> OSim::visitOf(const OActor &actor) const
{
    const kjson::Object *factory =
        worldData ? kjson::obj(kjson::at(*worldData, "factory")) : nullptr;
    const kjson::Object *visits = factory ? kjson::obj(kjson::at(*factory, "visits")) : nullptr;
    if (!visits)
        return std::nullopt;
    const kjson::Object *entry =
        kjson::obj(kjson::at(*visits, QString::number(actor.id).toStdString()));
    if (!entry)
        return std::nullopt;
    return *entry;
}

ORoom *OSim::_roomOfDept(qint64 id) const
{
    return world->roomOf(QStringLiteral("dept:") + QString::number(id));
}

// Finds a room that exists in this world for a report, or none. The report's own mapping goes
// first, then the two special groups, then the plain room name; callers supply their own fallback.
std::optional<QString> OSim::_mapRoom(const QString &room, const QString &reportId) const
{
    QString mapped;
    const kjson::Object *rooms =
        worldData ? kjson::obj(kjson::at(*worldData, "report_rooms")) : nullptr;
    if (rooms)
        mapped = kjson::str(kjson::at(*rooms, reportId.toStdString()));
    // A mapping to an existing room beats everything else. An unknown one is not dropped yet,
    // since its text still steers the tests below.
    if (!mapped.isEmpty() && world->roomOf(mapped))
        return mapped;
    // Once either name says "saas" the search ends here: without a "saaslobby" the answer is none,
    // and the plain room name is not tried.
    if (mapped == QLatin1String("saas") || room == QLatin1String("saas")) {
        if (world->roomOf(QStringLiteral("saaslobby")))
            return QStringLiteral("saaslobby");
        return std::nullopt;
    }
    // A mapping such as "dxc:5" whose room is absent goes to the shared "clients" room, and
    // failing that to the first meeting room.
    if (room == QLatin1String("clients") || mapped.startsWith(QLatin1String("dxc:"))) {
        if (world->roomOf(QStringLiteral("clients")))
            return QStringLiteral("clients");
        if (!world->meetingRooms.empty() && world->meetingRooms.front())
            return world->meetingRooms.front()->key;
        return std::nullopt;
    }
    if (!room.isEmpty() && world->roomOf(room))
        return room;
    return std::nullopt;
}

double OSim::_minutesAgo(QString text) const
{
    // Empty or unreadable times count as extremely old, so the callers' limits of 45 and 15
    // minutes reject them without a separate check.
    constexpr double kUnreadable = 1e9;
    if (text.isEmpty())
        return kUnreadable;
    // 19 characters are exactly the plain form without a zone. A longer text goes to the parser
    // unchanged and must bring its own offset.
    if (text.size() <= 19) {
        // The server's plain "YYYY-MM-DD HH:MM:SS" is Japan time.
        const qsizetype space = text.indexOf(QLatin1Char(' '));
        if (space >= 0)
            text[space] = QLatin1Char('T');
        text += QStringLiteral("+09:00");
    }
    const QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!at.isValid())
        return kUnreadable;
    // Counted from whole seconds, so 90 seconds give 1.5. A time in the future gives a negative
    // number, which passes the callers' upper limits.
    return double(at.secsTo(wallClock())) / 60.0;
}

// Tries the item's room, then its department's room, then the actor's home room, so the result is
// never empty. Only a report goes through _mapRoom; other kinds must name an existing room
// directly.
QString OSim::_roomForWork(const kjson::Object &item, const OActor &actor) const
{
    std::optional<QString> room;
    const kjson::Value *roomValue = kjson::at(item, "room");
    const QString roomText =
        roomValue && roomValue->is_string() ? kjson::str(roomValue) : QString();
    if (kjson::str(kjson::at(item, "kind")) == QLatin1String("report")) {
        room = _mapRoom(roomText, kjson::str(kjson::at(item, "ref_id")));
    } else {
        const QString named = kjson::str(roomValue);
        if (!named.isEmpty() && world->roomOf(named))
            room = named;
    }
    // Also reached when a room was named but not found in the world.
    if (!room) {
        const kjson::Value *dept = kjson::at(item, "department_id");
        if (dept && !dept->is_null()) {
            const QString key = QStringLiteral("dept:") + kjson::str(dept);
            if (world->roomOf(key))
                room = key;
        }
    }
    return room.value_or(homeRoom(actor));
}

// While the factory runs, a place at a machine comes first, then the floor and lead roles, then a
// visit. Whoever matches none of these, and everybody while it is off, gets the ordinary lunch,
// break or desk.
OIntent OSim::_decidePerson(const OActor &actor) const
{
    const QString state = attendanceState(actor);
    if (fabOn()) {
        // A pause that only the schedule states leaves the worker at the machine; one the person
        // clocked falls through to the pause rules below.
        if (const kjson::Object *worker = fabWorkers.find(actor.id);
            worker && !punchedPause(actor)) {
            const QString process = kjson::str(kjson::at(*worker, "process"));
            const QString room = QStringLiteral("fabp:") + process;
            // If the world has no room for the process, the person is treated by role instead.
            if (world->roomOf(room)) {
                const kjson::Object *ticket = kjson::obj(kjson::at(*worker, "ticket"));
                const kjson::Value *ticketId = ticket ? kjson::at(*ticket, "id") : nullptr;
                // The ticket is part of the key, so the next ticket counts as a new intent. Ticket
                // 12 ends the key in ":12", and no ticket ends it in ":0".
                const QString ticketText =
                    ticketId && !ticketId->is_null() ? kjson::str(ticketId) : QStringLiteral("0");
                OIntent intent = makeIntent(
                    QStringLiteral("fab"),
                    QStringLiteral("fab:") + process + QLatin1Char(':') + ticketText, room);
                intent.worker = *worker;
                return intent;
            }
        }
        const QString role = roleOf(actor);
        if (role == QLatin1String("floor") || role == QLatin1String("lead")) {
            if (state == QLatin1String("lunch")) {
                OIntent intent = makeIntent(QStringLiteral("lunch"), QStringLiteral("lunch-fab"),
                                            QStringLiteral("fabrest"));
                // This flag sends _applyIntent to the factory's rest spots. The key "lunch-fab"
                // differs from the plain "lunch", so the intent is replaced when the factory
                // starts or stops during a pause.
                intent.factory = true;
                return intent;
            }
            if (state == QLatin1String("break")) {
                OIntent intent = makeIntent(QStringLiteral("break"), QStringLiteral("break-fab"),
                                            breaksOutside(actor) ? QStringLiteral("outside")
                                                                 : QStringLiteral("fabrest"));
                intent.factory = true;
                return intent;
            }
            // A lead without a machine or a pause walks a patrol, while floor staff wait in the
            // rest room.
            if (role == QLatin1String("lead"))
                return makeIntent(QStringLiteral("patrol"), QStringLiteral("patrol"),
                                  QStringLiteral("fab"));
            return makeIntent(QStringLiteral("fabidle"), QStringLiteral("fabidle"),
                              QStringLiteral("fabrest"));
        }
        // Floor and lead roles have returned by now, so only other staff make visits, and a pause
        // of either sort goes before the visit.
        if (const std::optional<kjson::Object> visit = visitOf(actor);
            visit && state != QLatin1String("lunch") && state != QLatin1String("break")) {
            const QString process = kjson::str(kjson::at(*visit, "process"));
            // Without a known process the visit goes to "fab" as a whole, and _applyIntent then
            // looks for no worker to stand beside.
            QString room = QStringLiteral("fab");
            if (!process.isEmpty() && world->roomOf(QStringLiteral("fabp:") + process))
                room = QStringLiteral("fabp:") + process;
            return makeIntent(QStringLiteral("fabvisit"),
                              QStringLiteral("fabvisit:") + room + QLatin1Char(':') +
                                  kjson::str(kjson::at(*visit, "reason")),
                              room);
        }
    }
    if (state == QLatin1String("lunch"))
        return makeIntent(QStringLiteral("lunch"), QStringLiteral("lunch"),
                          QStringLiteral("dining"));
    if (state == QLatin1String("break"))
        return makeIntent(QStringLiteral("break"), QStringLiteral("break"),
                          breaksOutside(actor) ? QStringLiteral("outside")
                                               : QStringLiteral("cafe"));
    return makeIntent(QStringLiteral("present"), QStringLiteral("present"), homeRoom(actor));
}

// Current work wins over a conversation, a conversation over a recent event, and idling is what
// remains.
OIntent OSim::_decideAgent(const OActor &actor) const
{
    const QList<kjson::Object> working = kjson::objects(kjson::at(live, "working"));
    // Tells whether another agent is at work, so that nobody is called away from a job for a talk.
    auto hasWork = [&](qint64 uid) {
        return std::any_of(working.begin(), working.end(), [&](const kjson::Object &item) {
            return oWholeNumber(kjson::number(item, "agent_uid")) == uid;
        });
    };

    for (const kjson::Object &item : working) {
        // An id that is missing or not a whole number comes back empty, which never equals an
        // actor's id, so such an item is skipped.
        if (oWholeNumber(kjson::number(item, "agent_uid")) != actor.id)
            continue;
        const QString room = _roomForWork(item, actor);
        // With the room in the key, the same job moved to another room makes the agent walk there.
        OIntent intent = makeIntent(QStringLiteral("work"),
                                    QStringLiteral("work:") + kjson::str(kjson::at(item, "key")) +
                                        QLatin1Char(':') + room,
                                    room);
        const QString kind = kjson::str(kjson::at(item, "kind"));
        intent.screen = kind == QLatin1String("ocr")      ? QStringLiteral("ocr")
                        : kind == QLatin1String("report") ? QStringLiteral("report")
                                                          : QStringLiteral("task");
        if (const kjson::Object *requester = kjson::obj(kjson::at(item, "requester")))
            intent.requester = *requester;
        return intent;
    }

    for (const kjson::Object &talk : kjson::objects(kjson::at(live, "conversations"))) {
        const std::optional<qint64> a = oWholeNumber(kjson::number(talk, "a"));
        const std::optional<qint64> b = oWholeNumber(kjson::number(talk, "b"));
        if (a != actor.id && b != actor.id)
            continue;
        // A talk counts for 45 minutes; one without a readable time is dropped here too.
        if (!(_minutesAgo(kjson::str(talk, "created_at")) <= 45))
            continue;
        const QString key = QStringLiteral("talk:") + kjson::str(kjson::at(talk, "key"));
        // A talk already listed as done is not started again, even within its 45 minutes.
        if (talksDone.contains(key))
            continue;
        // The partner is the other side of the pair: for a = 4 and b = 9, agent 9 gets 4.
        const std::optional<qint64> other = a == actor.id ? b : a;
        if (!other)
            continue;
        // The cast cannot cut the number, because oWholeNumber lets through only values that fit
        // an int.
        const std::shared_ptr<OActor> *peer = agents.find(int(*other));
        if (!peer || !*peer || hasWork(*other))
            continue;
        OIntent intent = makeIntent(QStringLiteral("talk"), key, std::nullopt);
        intent.peer = *peer;
        intent.conversation = talk;
        return intent;
    }

    // The lookup may find nothing, so event is tested before its time is read. An event keeps the
    // agent busy for 15 minutes.
    if (const kjson::Object *event = eventByAgent.find(actor.id);
        event && _minutesAgo(kjson::str(*event, "created_at")) <= 15) {
        std::optional<QString> room;
        const kjson::Value *roomValue = kjson::at(*event, "room");
        if (roomValue && !roomValue->is_null())
            room = _mapRoom(kjson::str(roomValue), kjson::str(kjson::at(*event, "report_id")));
        // Covers both an event without a room and a room that _mapRoom could not place. From here
        // on room holds a value, which the key below relies on.
        if (!room) {
            const QString dept =
                QStringLiteral("dept:") + kjson::str(kjson::at(*event, "department_id"));
            room = world->roomOf(dept) ? dept : homeRoom(actor);
        }
        OIntent intent =
            makeIntent(QStringLiteral("recent"),
                       QStringLiteral("recent:") + kjson::str(kjson::at(*event, "event_key")) +
                           QLatin1Char(':') + *room,
                       room);
        intent.screen = kjson::str(kjson::at(*event, "action")) == QLatin1String("ai_reply")
                            ? QStringLiteral("chat")
                            : QStringLiteral("recent");
        return intent;
    }
    return makeIntent(QStringLiteral("idle"), QStringLiteral("idle"), homeRoom(actor));
}

void OSim::emitNote(const OActor &actor, const QString &color, double life, double fade)
{
    OParticle note;
    note.kind = QStringLiteral("note");
    // Starts 36 pixels above the feet and drifts upwards, since y grows downwards in this world.
    note.x = actor.x - 1;
    note.y = actor.y - 36;
    note.vy = -8;
    note.life = life;
    note.fade = fade;
    note.alpha = 1;
    note.color = color;
    note.text = QStringLiteral("!");
    emitParticle(std::move(note));
}

void OSim::_applyIntent(OActor &actor, const OIntent &intent)
{
    // Figures of kind "task" are steered elsewhere: they only get the intent and the callback,
    // with no walk, colour or spot from here.
    if (actor.kind == QLatin1String("task")) {
        actor.intent = intent;
        if (onArrived)
            onArrived(actor);
        return;
    }
    // Read before the intent is replaced, since the announcements below compare the old kind with
    // the new one.
    const QString previous = actor.intent ? actor.intent->kind : QString();
    actor.intent = intent;
    // Routine, load and patrol belong to the former intent and would otherwise run on into the new
    // one.
    actor.routine.reset();
    actor.carrying = false;
    actor.patrolUntil = 0;
    actor.patrolBuddy.reset();

    const QString &kind = intent.kind;
    const bool person = actor.kind == QLatin1String("person");
    QString workerColor;
    if (intent.worker) {
        const kjson::Value *color = kjson::at(*intent.worker, "color");
        if (color && !color->is_null())
            workerColor = kjson::str(color);
    }
    actor.color = intentColour(kind, person, workerColor);

    // Announced only on the change into "fab". Going from one ticket to the next keeps the kind,
    // so it adds no note and no feed line.
    if (kind == QLatin1String("fab") && previous != QLatin1String("fab") && hasLive && fabSeen) {
        emitNote(actor,
                 workerColor.isEmpty() ? office_world_style::kApplyIntentSandyBrown : workerColor);
        _pushFeed(QStringLiteral("fab_start"), _sharedOf(actor), intent);
    }
    if (kind == QLatin1String("work") && previous != QLatin1String("work") && hasLive) {
        emitNote(actor, office_world_style::kApplyIntentSandyBrown);
        _pushFeed(QStringLiteral("start"), _sharedOf(actor), intent);
    }

    // These steps are stored in the actor and run later, so the simulation must outlive the walk.
    // They receive the actor as an argument instead of holding it.
    auto seated = [this](OActor &a) { _seatedArrive(a); };
    auto standing = [this](OActor &a) { _standArrive(a); };
    auto talking = [this](OActor &a) { _onTalkArrive(a); };

    if (kind == QLatin1String("talk")) {
        const std::shared_ptr<OActor> peer = intent.peer.lock();
        if (!inSim(peer)) {
            // The partner has gone: wait for the next decision where the actor is.
            return;
        }
        // The partner already stands at, or is heading for, one half of a talk pair, so this actor
        // takes the other half and both end up face to face.
        if (peer->intent && peer->intent->kind == QLatin1String("talk") &&
            peer->intent->key == intent.key && peer->talkSpot && peer->talkSpot->pair) {
            _goTo(actor, OSpotRef(peer->talkSpot->pair), talking);
            return;
        }
        std::vector<OSpot *> candidates;
        // Both halves must be free, the spot for this actor and its pair for the partner;
        // otherwise one of them would arrive at a taken place.
        for (OSpot *spot : spotsByRoom.value(kHubRoom)) {
            if (spot->kind == QLatin1String("talk") && spot->pair && _free(*spot, actor) &&
                _free(*spot->pair, *peer))
                candidates.push_back(spot);
        }
        // The hash of the conversation's key picks the place, so the choice depends on the talk
        // and on what is free, not on chance. The empty case is handled first, which keeps the
        // remainder from dividing by zero.
        OSpotRef chosen =
            candidates.empty()
                ? _floorSpot(kHubRoom)
                : OSpotRef(
                      candidates[office_art::ahash(intent.key) % std::uint32_t(candidates.size())]);
        actor.talkSpot = chosen;
        _goTo(actor, chosen, talking);
        // The partner already has this talk as its intent, so it is neither reset nor sent off
        // again.
        if (peer->intent && peer->intent->key == intent.key)
            return;
        // The partner's intent is set here directly rather than by a second call of this method.
        // It has the same key, so the partner's own decision for this talk will not replace it and
        // restart the walk.
        OIntent mirrored = makeIntent(QStringLiteral("talk"), intent.key, std::nullopt);
        mirrored.peer = _sharedOf(actor);
        mirrored.conversation = intent.conversation;
        peer->intent = mirrored;
        peer->routine.reset();
        // Forgets a place from an earlier talk, which the test for the partner's half above would
        // otherwise accept as current.
        peer->talkSpot = nullptr;
        peer->color = office_world_style::kApplyIntentPeerMediumOrchid;
        // A spot without a pair offers no place for the partner, who then gets the intent but no
        // walk from here.
        if (chosen && chosen->pair)
            _goTo(*peer, OSpotRef(chosen->pair), talking);
        return;
    }

    const QString room = intent.room.value_or(kHubRoom);
    // Takes the given spot, or a floor spot in the named room when the search found none, so that
    // a full room still gives the actor somewhere to go.
    auto orFloor = [this](OSpot *spot, const QString &roomKey) {
        return spot ? OSpotRef(spot) : _floorSpot(roomKey);
    };

    if (person) {
        if (kind == QLatin1String("fab")) {
            OSpotRef target;
            // A worker who is already in the right room keeps the place, so a new ticket for the
            // same process causes no move.
            if (actor.spot && actor.spot->room && actor.spot->room->key == room &&
                _free(*actor.spot, actor))
                target = actor.spot;
            if (!target) {
                // The kinds form the outer loop, so every "fabwork" place in the room is tried
                // before the first "fabwork2".
                for (const char *wanted : {"fabwork", "fabwork2"}) {
                    for (OSpot *spot : spotsByRoom.value(room)) {
                        if (spot->kind == QLatin1String(wanted) && _free(*spot, actor)) {
                            target = spot;
                            break;
                        }
                    }
                    if (target)
                        break;
                }
            }
            if (!target)
                target = _floorSpot(room);
            _goTo(actor, target, seated);
            return;
        }
        if (kind == QLatin1String("patrol")) {
            _patrolNext(actor);
            return;
        }
        if (kind == QLatin1String("fabvisit")) {
            std::shared_ptr<OActor> worker;
            OSpotRef beside;
            // Only a visit to a process room has a worker to join. Otherwise both values stay
            // empty and the visitor gets a floor spot.
            if (room != QLatin1String("fab"))
                std::tie(worker, beside) = _besideWorker(actor, room);
            // A weak reference, so the pending walk does not keep the worker alive. If the worker
            // is gone on arrival, the visitor just stands.
            std::weak_ptr<OActor> faced = worker;
            _goTo(actor, beside ? beside : _floorSpot(room), [faced](OActor &a) {
                a.pose = QStringLiteral("stand");
                if (const std::shared_ptr<OActor> w = faced.lock())
                    _faceTo(a, *w);
            });
            return;
        }
        if (kind == QLatin1String("fabidle")) {
            OSpot *target = nullptr;
            // The actor's own seat is preferred, but only if it is in the rest room; a home
            // elsewhere is ignored.
            if (actor.home && actor.home->room &&
                actor.home->room->key == QLatin1String("fabrest") && _free(*actor.home, actor))
                target = actor.home;
            if (!target)
                target = _pickSpot(QStringLiteral("fabrest"),
                                   {QStringLiteral("restseat"), QStringLiteral("fabvend")}, actor);
            _goTo(actor, orFloor(target, QStringLiteral("fabrest")), seated);
            return;
        }
        // Ordinary lunch, break and presence all end inside this block, so the code after it deals
        // only with the pauses of factory staff.
        if (!intent.factory) {
            if (kind == QLatin1String("lunch")) {
                _goTo(
                    actor,
                    orFloor(_pickSpot(QStringLiteral("dining"), {QStringLiteral("dining")}, actor),
                            QStringLiteral("dining")),
                    seated);
                return;
            }
            if (kind == QLatin1String("break")) {
                const bool outside = room == QLatin1String("outside");
                OSpot *spot =
                    outside
                        ? _pickSpot(room, {QStringLiteral("terrace")}, actor)
                        : _pickSpot(room, {QStringLiteral("cafe_sit"), QStringLiteral("coffee")},
                                    actor);
                // With no free "terrace" spot, a break outside ends on the floor of "exit", not of
                // "outside". The standing step then picks the pose from the kind of spot reached.
                _goTo(actor,
                      orFloor(spot, outside ? QStringLiteral("exit") : QStringLiteral("cafe")),
                      standing);
                return;
            }
            // The person's own place comes first. If it is taken or missing, a desk or bench in
            // the room serves, and after that the floor.
            OSpot *target = nullptr;
            if (actor.home && _free(*actor.home, actor))
                target = actor.home;
            if (!target)
                target = _pickSpot(room, {QStringLiteral("desk"), QStringLiteral("bench")}, actor);
            _goTo(actor, orFloor(target, room), seated);
            return;
        }
        OSpot *target = nullptr;
        if (kind == QLatin1String("lunch")) {
            target = _pickSpot(QStringLiteral("fabrest"), {QStringLiteral("restseat")}, actor);
        } else {
            // Outdoors only a "fabsmoke" spot will do. If none is free, the search goes on in the
            // rest room, which is also where an indoor break starts.
            if (room == QLatin1String("outside"))
                target = _pickSpot(QStringLiteral("outside"), {QStringLiteral("fabsmoke")}, actor);
            if (!target)
                target = _pickSpot(QStringLiteral("fabrest"),
                                   {QStringLiteral("fabvend"), QStringLiteral("restseat")}, actor);
        }
        _goTo(actor, orFloor(target, QStringLiteral("fabrest")), seated);
        return;
    }

    // From here on the actor is not a person. Its home is offered as the preferred spot only when
    // it lies in the target room, so work elsewhere does not pull the agent back to its own desk.
    OSpot *preferred =
        actor.home && actor.home->room && actor.home->room->key == room ? actor.home : nullptr;
    OSpot *target = _pickSpot(room,
                              {QStringLiteral("desk"), QStringLiteral("bench"),
                               QStringLiteral("meeting"), QStringLiteral("saasdesk")},
                              actor, preferred);
    // Shared by work, recent and idle intents; _seatedArrive tells them apart on arrival by the
    // intent's kind.
    _goTo(actor, orFloor(target, room), seated);
}

std::optional<qint64> oWholeNumber(std::optional<double> number)
{
    // The office keys its people, agents and departments by `int`: a number outside that range
    // would name another one once cut, so it counts as no id. The range is checked before any
    // cast (a double such as 1e20 has no integer form).
    constexpr double kLeast = std::numeric_limits<int>::min();
    constexpr double kMost = std::numeric_limits<int>::max();
    // Written as a negated range so that a NaN, which fails both comparisons, is rejected too.
    // 12.0 gives 12, while 12.5 gives nothing.
    if (!number || !(*number >= kLeast && *number <= kMost) || std::trunc(*number) != *number)
        return std::nullopt;
    return qint64(*number);
}

} // namespace office_world
