// The office's people from the server: who is in, their homes, and turning the live and world
// answers into walks in and out, print errands and feed lines.
#include "core/json_read.h"
#include "kits/tv_office_world/model/office_world/office_world_style.h"
#include "office_sim.h"

#include <algorithm>
#include <set>

namespace office_world {

namespace {

// Brings the simulation's actors in line with the server's live and world answers. `applyData`
// cleans and keeps the live answer, updates the agents and calls `_syncActors`, which lists who is
// present, creates or dismisses people, assigns homes and applies the intent decided for each
// actor. `applyWorld` keeps the world answer, refreshes the factory records and runs the same sync
// once live data exists. The flags `hasLive` and `fabSeen` link the two: people new in the first
// live answer, or when the factory has just come on, are put in place directly, while later ones
// walk in.
constexpr int kKeptKeys = 5000;

/// The map entries of a list, skipping (and counting) entries that are no map or whose
/// `idKey` is given but not a whole number (`required`: also when it is missing).
QList<kjson::Object> entriesOf(const kjson::Value *list, const char *idKey, bool required,
                               int &skipped)
{
    QList<kjson::Object> result;
    const kjson::Array *array = kjson::arr(list);
    // A missing list, or a value of another kind, gives an empty result without raising `skipped`.
    // The counter belongs to the caller and adds up over several lists.
    if (!array)
        return result;
    for (const kjson::Value &entry : *array) {
        if (!entry.is_object()) {
            ++skipped;
            continue;
        }
        const kjson::Object &map = entry.get_object();
        if (idKey) {
            const kjson::Value *id = kjson::at(map, idKey);
            const bool missing = !id || id->is_null();
            if ((missing && required) || (!missing && !oWholeNumber(kjson::number(id)))) {
                ++skipped;
                continue;
            }
        }
        result.push_back(map);
    }
    return result;
}

// Tests the position in pixels. With 16-pixel tiles this is column 128 onward and the rows above
// row 51.
bool insideFactory(const OActor &actor)
{
    return actor.x >= 2048 && actor.y < 816;
}

// The room prefix covers names such as "fabrest" and "fabentry" even when the `factory` flag is
// off. An intent without a room counts as outside the factory.
bool factorySide(const OIntent &intent)
{
    return intent.factory || intent.room.value_or(QString()).startsWith(QLatin1String("fab"));
}

} // namespace

QString oDeptColor(qint64 id)
{
    switch (id) {
    case 1:
        return office_world_style::kODeptColorSeaGreen;
    case 2:
        return office_world_style::kODeptColorSteelBlue;
    case 3:
        return office_world_style::kODeptColorIndianRed;
    case 8:
        return office_world_style::kODeptColorGoldenrod;
    case 10:
        return office_world_style::kODeptColorSienna;
    case 12:
        return office_world_style::kODeptColorSeaGreen2;
    case 15:
        return office_world_style::kODeptColorSkyBlue;
    default:
        break;
    }
    // The low two bits pick one of four colours, so any other id, negative ones included, gives an
    // index from 0 to 3. Department 5 takes entry 1 and department 7 takes entry 3.
    return QString::fromLatin1(office_world_style::kDeptColoursOthers[std::size_t(id & 3)]);
}

// Any kind other than "agent" is treated as a person. The letter before the id keeps the two
// apart: agent 7 has the key "a7" and person 7 has "p7".
office_art::OCharReq OSim::charReq(const QString &kind, int id, const kjson::Object &data,
                                   const kjson::Object *artDocument)
{
    office_art::OCharReq request;
    if (kind == QLatin1String("agent")) {
        const kjson::Value *key = kjson::at(data, "agent_key");
        // Only a text names the agent; anything else counts as missing.
        const std::optional<QString> agentKey =
            key && key->is_string() ? std::optional<QString>(kjson::str(key)) : std::nullopt;
        request.key = QStringLiteral("a") + QString::number(id);
        request.kind = QStringLiteral("agent");
        request.name = agentKey.value_or(QString::number(id));
        // The look receives the optional key itself, so a missing key stays distinguishable there,
        // while the name falls back to the id.
        request.look = office_art::officeLook(artDocument, agentKey, id);
        return request;
    }
    const qint64 dept = kjson::integer(kjson::at(data, "department_id"), 0);
    const QString color = oDeptColor(dept);
    request.key = QStringLiteral("p") + QString::number(id);
    request.name = request.key;
    request.kind = QStringLiteral("person");
    // Departments 1 and 2 are drawn in a uniform with its own colour; the others get their
    // department colour as a tint. A missing department reads as 0 and falls in the second group.
    if (dept == 1 || dept == 2) {
        request.accent = color;
        request.uniform = true;
        request.uniformColor = dept == 1 ? office_world_style::kCharReqUniformColorSeaGreen
                                         : office_world_style::kCharReqUniformColorSteelBlue;
    } else {
        request.tint = color;
        request.accent = color;
    }
    return request;
}

// Keeps `set` and `order` holding the same keys, oldest first, and forgets the oldest beyond
// `most`. A key already known does not move to the back.
void rememberBounded(QSet<QString> &set, std::deque<QString> &order, const QString &key,
                     const QSet<QString> &keep, std::size_t most)
{
    if (set.contains(key))
        return;
    set.insert(key);
    order.push_back(key);
    // Limits the loop to one pass over the queue. If all keys are in `keep`, they would otherwise
    // rotate for ever; instead the queue stays longer than `most`.
    std::size_t guard = order.size();
    while (order.size() > most && guard-- > 0) {
        QString oldest = order.front();
        order.pop_front();
        // Protected keys go to the back instead of out. With most = 2, order a, b, c and a
        // protected, a moves behind c, b is forgotten, and c, a remain.
        if (keep.contains(oldest))
            order.push_back(std::move(oldest));
        else
            set.remove(oldest);
    }
}

void OSim::rememberKey(QSet<QString> &set, std::deque<QString> &order, const QString &key,
                       const QSet<QString> &keep)
{
    rememberBounded(set, order, key, keep, kKeptKeys);
}

// Registers the actor both in `actors` and in the map for its kind, so callers look the id up
// first to avoid a second actor with the same id.
std::shared_ptr<OActor> OSim::_makeActor(const QString &kind, int id, kjson::Object data)
{
    auto actor = std::make_shared<OActor>(kind, id, std::move(data));
    // Two draws are made per actor, this one and the one for the first routine, which falls 8 to
    // 38 after `now`. Changing their number or order changes what a fixed seed produces
    // afterwards.
    actor->phase = rng.uniform() * 6;
    actor->speed = kind == QLatin1String("agent") ? 54 : 44;
    actor->nextRoutineAt = now + 8 + rng.uniform() * 30;
    actors.push_back(actor);
    if (kind == QLatin1String("agent"))
        agents.insert(id, actor);
    else if (kind == QLatin1String("task"))
        tasks.insert(id, actor);
    else
        people.insert(id, actor);
    return actor;
}

// Gives out all homes afresh, so earlier owners are cleared first. An actor for whom nothing is
// free ends with a null home, and tasks get none.
void OSim::_assignHomes()
{
    for (OSpot &spot : world->spots)
        spot.owner = nullptr;
    std::set<const OSpot *> taken;
    // Tries the kinds in the order given: with desk before bench, all desks of the room are tried
    // before any bench. `taken` keeps one spot from going to two actors.
    auto homeFor = [&](OActor &actor, const QString &room,
                       std::initializer_list<const char *> kinds) -> OSpot * {
        const std::vector<OSpot *> spots = spotsByRoom.value(room);
        for (const char *kind : kinds) {
            for (OSpot *spot : spots) {
                if (spot->kind == QLatin1String(kind) && !taken.contains(spot)) {
                    taken.insert(spot);
                    spot->owner = &actor;
                    return spot;
                }
            }
        }
        return nullptr;
    };

    std::vector<OActor *> agentList;
    std::vector<OActor *> personList;
    for (const std::shared_ptr<OActor> &actor : actors) {
        if (actor->kind == QLatin1String("agent"))
            agentList.push_back(actor.get());
        else if (actor->kind == QLatin1String("person"))
            personList.push_back(actor.get());
    }
    // Sorting by id makes the outcome independent of the order in which actors were created.
    // Agents are served before people, so they have first claim on desks.
    auto byId = [](const OActor *a, const OActor *b) { return a->id < b->id; };
    std::stable_sort(agentList.begin(), agentList.end(), byId);
    std::stable_sort(personList.begin(), personList.end(), byId);

    const QString dept15 = QStringLiteral("dept:15");
    for (OActor *agent : agentList) {
        QString room =
            QStringLiteral("dept:") + kjson::str(kjson::at(agent->data, "base_department_id"));
        // An agent whose department has no room uses department 15. That room is tried again when
        // the own one is full, then "cascade", and after that the agent stays without a home.
        if (!world->roomOf(room))
            room = dept15;
        OSpot *home = homeFor(*agent, room, {"desk"});
        if (!home)
            home = homeFor(*agent, dept15, {"desk"});
        if (!home)
            home = homeFor(*agent, QStringLiteral("cascade"), {"desk"});
        agent->home = home;
    }
    const bool on = fabOn();
    for (OActor *person : personList) {
        const QString role = on ? roleOf(*person) : QString();
        // Factory floor staff and leads rest in "fabrest" and do not fall back to a department
        // desk when its seats run out.
        if (role == QLatin1String("floor") || role == QLatin1String("lead")) {
            person->home = homeFor(*person, QStringLiteral("fabrest"), {"restseat"});
            continue;
        }
        const qint64 dept = kjson::integer(kjson::at(person->data, "department_id"), 0);
        QString room =
            QStringLiteral("dept:") + kjson::str(kjson::at(person->data, "department_id"));
        if (!world->roomOf(room))
            room = QStringLiteral("hub");
        // Departments 1 and 2 prefer a bench, except for people in the office role. While the
        // factory is off the role is empty, so the bench preference then holds for everyone in
        // those departments.
        if (role != QLatin1String("office") && (dept == 1 || dept == 2))
            person->home = homeFor(*person, room, {"bench", "desk"});
        else
            person->home = homeFor(*person, room, {"desk", "bench"});
    }
}

void OSim::applyWorld(const kjson::Object &worldAnswer)
{
    worldData = worldAnswer;
    fabWorkers.clear();
    if (world->fab.isSet()) {
        for (OFabStation &station : world->fab().stations) {
            // Cleared before the new answer is read, so a station whose process is no longer
            // listed does not keep its old counts.
            if (station.room)
                station.room->counts.reset();
        }
    }
    const kjson::Object *factory = kjson::obj(kjson::at(*worldData, "factory"));
    if (fabOn() && factory) {
        int skipped = 0;
        for (const kjson::Object &worker :
             entriesOf(kjson::at(*factory, "workers"), "uid", false, skipped)) {
            const kjson::Value *uid = kjson::at(worker, "uid");
            // `entriesOf` lets a missing uid through here because it is not required, so this test
            // must come before the dereference below.
            if (!uid || uid->is_null() || kjson::isTrue(kjson::at(worker, "stale")))
                continue;
            fabWorkers.insert(int(*oWholeNumber(kjson::number(uid))), worker);
        }
        QHash<QString, kjson::Object> processes;
        for (const kjson::Object &process :
             entriesOf(kjson::at(*factory, "processes"), nullptr, false, skipped))
            processes.insert(kjson::str(kjson::at(process, "key")), process);
        if (skipped > 0) {
            qCWarning(lcOffice).noquote()
                << QStringLiteral(
                       "[office] resposta do mundo: %1 registro(s) inválido(s) ignorado(s)")
                       .arg(skipped);
        }
        for (OFabStation &station : world->fab().stations) {
            if (!station.room || !station.proc)
                continue;
            const QString key = kjson::str(kjson::at(*station.proc, "key"));
            const auto found = processes.constFind(key);
            if (found == processes.constEnd())
                continue;
            // The station's counts also carry the whole process record under "proc", so a reader
            // of the counts can reach its other fields.
            kjson::Object counts = kjson::object(kjson::at(*found, "counts"));
            counts["proc"] = *found;
            station.room->counts = std::move(counts);
        }
    }
    // Before the first live answer there are no people to sync. The second argument is true just
    // for the sync in which the factory is on for the first time.
    if (hasLive)
        _syncActors(false, !fabSeen && fabOn());
    // Set after the sync, since the call above reads the old value. If the factory comes on before
    // any live data, the first live answer places its people instead.
    if (fabOn())
        fabSeen = true;
}

// Order matters: the kept answer is cleaned before the board is built from it, and the agents are
// brought up to date before the sync decides what they do.
void OSim::applyData(const kjson::Object &liveAnswer)
{
    const bool first = !hasLive;
    int skipped = 0;
    live = liveAnswer;
    // Bad records are dropped from the kept answer, so the decisions read only sound ones.
    const QList<kjson::Object> events =
        entriesOf(kjson::at(live, "events"), "agent_uid", false, skipped);
    const QList<kjson::Object> agentEntries =
        entriesOf(kjson::at(live, "agents"), "uid", true, skipped);
    // Replaces a list only where the answer had that key, so a missing list stays missing and does
    // not become an empty one.
    auto keepOnly = [&](const char *key, const QList<kjson::Object> &entries) {
        if (!kjson::at(live, key))
            return;
        kjson::Array clean;
        for (const kjson::Object &entry : entries)
            clean.push_back(entry);
        live[key] = std::move(clean);
    };
    keepOnly("events", events);
    keepOnly("agents", agentEntries);
    keepOnly("people", entriesOf(kjson::at(live, "people"), "id", true, skipped));
    keepOnly("working", entriesOf(kjson::at(live, "working"), "agent_uid", false, skipped));
    {
        // A conversation needs both sides as numbers.
        QList<kjson::Object> talks;
        for (const kjson::Object &talk :
             entriesOf(kjson::at(live, "conversations"), "a", true, skipped)) {
            // `entriesOf` has checked just side "a"; side "b" is checked here and adds to the same
            // count of skipped records.
            if (!oWholeNumber(kjson::number(talk, "b"))) {
                ++skipped;
                continue;
            }
            talks.push_back(talk);
        }
        keepOnly("conversations", talks);
    }
    board = OLiveBoard::fromJson(live);
    if (skipped > 0) {
        qCWarning(lcOffice).noquote()
            << QStringLiteral("[office] resposta ao vivo: %1 registro(s) inválido(s) ignorado(s)")
                   .arg(skipped);
    }

    eventByAgent.clear();
    for (const kjson::Object &event : events) {
        const int uid = int(oWholeNumber(kjson::number(event, "agent_uid")).value_or(0));
        // Keeps the newest event per agent, and the first of two with equal times. The times are
        // compared as text, which relies on their sharing one sortable format. Events without an
        // agent fall under id 0.
        if (const kjson::Object *held = eventByAgent.find(uid);
            held && kjson::str(kjson::at(event, "created_at")) <=
                        kjson::str(kjson::at(*held, "created_at")))
            continue;
        eventByAgent.insert(uid, event);
    }

    QSet<int> seen;
    for (const kjson::Object &entry : agentEntries) {
        // The dereference relies on `entriesOf` having dropped agents without a whole uid.
        const int uid = int(*oWholeNumber(kjson::number(entry, "uid")));
        seen.insert(uid);
        std::shared_ptr<OActor> agent;
        if (std::shared_ptr<OActor> *found = agents.find(uid))
            agent = *found;
        else
            agent = _makeActor(QStringLiteral("agent"), uid, entry);
        agent->data = entry;
        agent->name = kjson::str(kjson::at(entry, "name"));
    }
    // Collected first, so that no agent is removed while `agents` is being iterated; the shared
    // pointers keep them alive meanwhile.
    std::vector<std::shared_ptr<OActor>> gone;
    for (auto &[uid, agent] : agents) {
        if (!seen.contains(uid))
            gone.push_back(agent);
    }
    for (const std::shared_ptr<OActor> &agent : gone)
        _removeActor(*agent);

    _syncActors(first, false);

    // The keys of this answer are protected from being forgotten. Otherwise a long answer could
    // push out a key that is still listed, and its event would count as new next time.
    QSet<QString> current;
    for (const kjson::Object &event : events)
        current.insert(kjson::str(kjson::at(event, "event_key")));
    for (const kjson::Object &event : events) {
        const QString key = kjson::str(kjson::at(event, "event_key"));
        const bool fresh = !seenEvents.contains(key);
        rememberKey(seenEvents, seenEventsOrder, key, current);
        // Events of the first answer are remembered but start no errand and no feed line, so
        // opening the view does not replay everything at once.
        if (!fresh || first)
            continue;
        const int uid = int(oWholeNumber(kjson::number(event, "agent_uid")).value_or(-1));
        if (std::shared_ptr<OActor> *found = agents.find(uid)) {
            const std::shared_ptr<OActor> agent = *found;
            _printFor(*agent);
            _pushFeed(QStringLiteral("event"), agent, std::nullopt);
        }
    }
    // Set last, so if anything above throws, the next answer is still handled as the first.
    hasLive = true;
}

// Works in fixed steps: who is present, who is new, who leaves, homes, then decisions. Homes come
// before decisions because actors placed directly start at their home.
void OSim::_syncActors(bool first, bool factoryJustOn)
{
    OOrderedMap<int, kjson::Object> present;
    for (const kjson::Object &entry : kjson::objects(kjson::at(live, "people"))) {
        const std::optional<qint64> id = oWholeNumber(kjson::number(entry, "id"));
        // The first entry for an id wins, and people not marked present are left out here, though
        // the factory list below may still add them.
        if (!id || !kjson::isTrue(kjson::at(entry, "present")) || present.contains(int(*id)))
            continue;
        present.insert(int(*id), entry);
    }
    if (fabOn()) {
        const kjson::Object *factory = kjson::obj(kjson::at(*worldData, "factory"));
        // Not reported here, because `applyWorld` already warned about the same list.
        int skipped = 0;
        for (const kjson::Object &worker :
             entriesOf(kjson::at(*factory, "workers"), "uid", false, skipped)) {
            const kjson::Value *uidValue = kjson::at(worker, "uid");
            if (!uidValue || uidValue->is_null() || kjson::isTrue(kjson::at(worker, "stale")))
                continue;
            const int uid = int(*oWholeNumber(kjson::number(uidValue)));
            // Presence from the live answer goes first; a worker record just fills in people who
            // would otherwise be missing.
            if (present.contains(uid))
                continue;
            kjson::Object record;
            record["id"] = uid;
            record["name"] =
                kjson::at(worker, "name") ? *kjson::at(worker, "name") : kjson::Value();
            record["department_id"] = 1;
            // Copies the person's live fields over the defaults above. If worker 7 has a live
            // entry with department 2, the record takes department 2 instead of 1.
            for (const kjson::Object &entry : kjson::objects(kjson::at(live, "people"))) {
                if (oWholeNumber(kjson::number(entry, "id")) != uid)
                    continue;
                for (const auto &field : entry)
                    record[field.key()] = field.value();
            }
            // Written after the copied fields on purpose: the live entry may say the person is
            // absent, and it must not override the presence shown by factory work.
            record["present"] = true;
            kjson::Object attendance;
            attendance["state"] = "working";
            attendance["source"] = "process";
            record["attendance"] = std::move(attendance);
            record["offClock"] = true;
            present.insert(uid, std::move(record));
        }
    }

    for (auto &[id, record] : present) {
        std::shared_ptr<OActor> person;
        if (std::shared_ptr<OActor> *found = people.find(id)) {
            person = *found;
        } else {
            person = _makeActor(QStringLiteral("person"), id, record);
            // On the first answer, or when the factory has just come on, people were there already
            // and appear in place; later newcomers come in through an entrance.
            person->walksIn = first ? false : !factoryJustOn;
        }
        person->data = record;
        person->name = kjson::str(kjson::at(record, "name"));
    }

    // Iterates over a copy, so the loop holds even if sending someone away changes `actors`.
    const std::vector<std::shared_ptr<OActor>> snapshot = actors;
    for (const std::shared_ptr<OActor> &actor : snapshot) {
        if (actor->kind != QLatin1String("person") || present.contains(actor->id) || actor->leaving)
            continue;
        // Marked before the walk begins, so the steps below give this person no home and no new
        // intent, and the next sync does not send them off again.
        actor->leaving = true;
        _leaveToElevator(*actor);
    }

    bool homeless = false;
    for (const std::shared_ptr<OActor> &actor : actors) {
        if (!actor->leaving && actor->kind != QLatin1String("task") && !actor->home)
            homeless = true;
    }
    // One actor without a home is enough to share out all homes again, so other actors' homes may
    // change here as well.
    if (first || factoryJustOn || homeless)
        _assignHomes();

    const std::vector<std::shared_ptr<OActor>> deciding = actors;
    for (const std::shared_ptr<OActor> &shared : deciding) {
        OActor &actor = *shared;
        if (actor.leaving || actor.kind == QLatin1String("task"))
            continue;
        // An earlier turn of this loop may have removed the actor. The copied list keeps the
        // object alive, so the reference stays valid, but it must not be given an intent.
        if (std::find(actors.begin(), actors.end(), shared) == actors.end())
            continue;
        const bool person = actor.kind == QLatin1String("person");
        const OIntent intent = person ? _decidePerson(actor) : _decideAgent(actor);
        if (!actor.visible) {
            // The arrival call takes over the intent, so the rest of the turn is skipped. People
            // bound for the factory use its own arrival, all others the elevator.
            if (actor.walksIn) {
                if (person && factorySide(intent))
                    _arriveAtFactory(actor, intent);
                else
                    _arriveByElevator(actor, intent);
                continue;
            }
            actor.inElevator = nullptr;
            actor.pendingIntent.reset();
            // Someone who does not walk in starts at home, or on a floor spot of the intended
            // room, or in the hub when the intent names none.
            const OSpotRef place = actor.home
                                       ? OSpotRef(actor.home)
                                       : _floorSpot(intent.room.value_or(QStringLiteral("hub")));
            actor.x = place->x;
            actor.y = place->y;
            actor.visible = true;
            // Cleared so that the comparison below cannot take the new intent for the current one
            // and skip applying it.
            actor.intent.reset();
        }
        // When the factory comes on, homes are dealt out again, so a person who is present may
        // need to walk to a new one although the intent key has not changed.
        const bool homeward = factoryJustOn && person && intent.kind == QLatin1String("present") &&
                              actor.home && actor.home != actor.spot.get() &&
                              actor.state == QLatin1String("arrived");
        if (actor.intent && actor.intent->key == intent.key && !homeward)
            continue;
        // A routine in progress is not broken off just because one idle intent replaces another.
        if (actor.routine && intent.kind == QLatin1String("idle") && actor.intent &&
            actor.intent->kind == QLatin1String("idle"))
            continue;
        // Moves people across directly when they stand on the wrong side as the factory comes on.
        // Someone at x = 500 with an intent for "fabrest" is outside the factory but belongs
        // inside, so they are set down there. Riders and people in the elevator are left to
        // finish.
        if (factoryJustOn && person && actor.visible && !actor.ride && !actor.inElevator &&
            insideFactory(actor) != factorySide(intent)) {
            QString room = intent.room.value_or(QStringLiteral("fabrest"));
            // People meant to be outside are set down at the factory entrance.
            if (room == QLatin1String("outside"))
                room = QStringLiteral("fabentry");
            _leaveSpot(actor);
            const OSpotRef place = _floorSpot(room);
            actor.x = place->x;
            actor.y = place->y;
            actor.state = QStringLiteral("arrived");
            // The old route started from the old position, so it is dropped together with its
            // index before the intent is applied from the new place.
            actor.path.clear();
            actor.pathIndex = 0;
        }
        _applyIntent(actor, intent);
    }

    if (factoryJustOn) {
        // A second pass for homes that were still occupied while the first one ran. By now others
        // have moved, so a person whose home has become free is sent there.
        const std::vector<std::shared_ptr<OActor>> homing = actors;
        for (const std::shared_ptr<OActor> &actor : homing) {
            if (actor->kind != QLatin1String("person") || actor->leaving || !actor->intent ||
                actor->intent->kind != QLatin1String("present") || !actor->home)
                continue;
            // Skips those already at home or on their way, so their walk is not started again, and
            // those whose home is still in use.
            if (actor->home == actor->spot.get() || actor->home == actor->target.get() ||
                !_free(*actor->home, *actor))
                continue;
            // Copied first, because the argument would otherwise refer to the actor's own intent
            // while that call may replace it.
            const OIntent again = *actor->intent;
            _applyIntent(*actor, again);
        }
    }
}

} // namespace office_world
