// The people online in the company's products: a weighted 12-second rotation of each user
// through its product rooms, one figure per planned user on a seat of its room, the staff
// member a user is hidden while its figure stands in, and the per-frame crowd cap.
#include "kits/tv_office_world/model/office_world/office_world_style.h"
#include "office_v3.h"

#include <algorithm>
#include <cmath>

namespace office_world {

namespace {

// Turns an occupancy answer into figures that stand in the office rooms. `apply` checks and stores
// the answer and then calls `tick`, which asks `presencePlan` for a new plan whenever the
// 12-second slot changes. From that plan `tick` removes, creates or moves figures through the
// simulation, and then hides the staff members they stand in for. `cap` hides actors beyond the
// room and floor limits and recounts `shown`, and `restore` undoes the hiding from the `capped`
// record. `suffix` reads `shown` and `overflow`, so its text depends on when it is called relative
// to `cap` and `restore`.
constexpr int kPresenceRoomCap = 8;
// Both caps apply twice: to the planned users in `presencePlan`, and to all visible actors, staff
// included, in `cap`.
constexpr int kPresenceFloorCap = 40;
// Seconds after `at` during which an answer still counts; at exactly 180 it is still shown, at 181
// its figures are hidden.
constexpr qint64 kPresenceStale = 180;
constexpr qint64 kPresenceSlot = 12;

// Folds a JSON null into "missing", so callers need to test for one case.
const kjson::Value *pMember(const kjson::Object &object, const char *key)
{
    const kjson::Value *value = kjson::at(object, key);
    return value && !value->is_null() ? value : nullptr;
}

/// A JSON number truncated to an integer; anything else counts as `fallback`.
qint64 pWhole(const kjson::Value *value, qint64 fallback)
{
    const std::optional<double> n = kjson::number(value);
    // Below this bound a double still holds whole numbers exactly and fits a qint64, so the cast
    // is well defined. 2.9 gives 2 and -2.9 gives -2.
    if (!n || std::abs(*n) > 9e15)
        return fallback;
    return qint64(std::trunc(*n));
}

// C++ division rounds toward zero, which would make the slot around time zero twice as long. For a
// = -5 and b = 12, q is 0 with a remainder of the other sign, so the result is -1.
qint64 pFloorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

/// The map entries of a list member; a member that is not a list stops the answer.
QList<kjson::Object> pObjects(const kjson::Object &object, const char *key)
{
    const kjson::Value *value = pMember(object, key);
    QList<kjson::Object> out;
    // A missing or null list is an empty one; `apply` then runs with no rooms or no people.
    if (!value)
        return out;
    if (!value->is_array())
        throw OV3Error(std::string("occupancy ") + key + " is not a list");
    for (const kjson::Value &entry : value->get_array()) {
        if (entry.is_object())
            out.append(entry.get_object());
    }
    return out;
}

} // namespace

// Picks one room per user from the time alone, without stored state, so the same input and slot
// give the same plan. Users the caps leave no place for are dropped from the plan, not moved to
// their next room.
std::vector<OPresencePlanEntry> presencePlan(const QList<kjson::Object> &people,
                                             const QList<kjson::Object> &rooms, qint64 nowSeconds)
{
    // Holds pointers into `rooms`, so that list must stay unchanged until the plan is built.
    QHash<QString, const kjson::Object *> roomsByKey;
    for (const kjson::Object &room : rooms)
        roomsByKey.insert(kjson::str(kjson::at(room, "key")), &room);
    // Sorted by key, so who gets the last place in a full room does not depend on the order of the
    // answer. Of two people with the same key the later one wins.
    std::map<QString, const kjson::Object *> persons;
    for (const kjson::Object &person : people) {
        if (pMember(person, "key"))
            persons[kjson::str(kjson::at(person, "key"))] = &person;
    }

    std::vector<OPresencePlanEntry> plan;
    QHash<QString, int> perRoom;
    QHash<qint64, int> perFloor;
    const qint64 slot = pFloorDiv(nowSeconds, kPresenceSlot);
    for (const auto &[key, person] : persons) {
        std::vector<std::pair<const kjson::Object *, qint64>> candidates;
        qint64 sum = 0;
        // A `rooms` of another kind, or a weight that is not a number, counts as missing.
        if (const kjson::Array *memberships = kjson::arr(kjson::at(*person, "rooms"))) {
            for (const kjson::Value &entry : *memberships) {
                if (!entry.is_object())
                    continue;
                const kjson::Object &membership = entry.get_object();
                const kjson::Object *room =
                    roomsByKey.value(kjson::str(kjson::at(membership, "key")), nullptr);
                if (!room)
                    continue;
                const kjson::Value *available = kjson::at(*room, "available");
                // Just an explicit false closes a room; a missing or non-boolean `available`
                // leaves it open.
                if (available && available->is_bool() && !available->get_bool())
                    continue;
                const std::optional<double> weight = kjson::number(kjson::at(membership, "weight"));
                if (!weight || *weight <= 0)
                    continue;
                // The first limit keeps the cast to an integer in range, the second stops one room
                // from taking more than 60 shares. A weight of 0.5 becomes 0 and stays a candidate
                // that no value of `r` can select.
                const qint64 w = std::min<qint64>(qint64(std::trunc(std::min(*weight, 1e9))), 60);
                candidates.emplace_back(&membership, w);
                sum += w;
            }
        }
        // Weights below one truncate to nothing: such a user has no turn anywhere.
        if (candidates.empty() || sum <= 0)
            continue;
        // The hash shifts each user's rotation, so users with equal weights do not all change room
        // together; the slot moves it on by one step every 12 seconds.
        qint64 r = (qint64(presenceHash(key)) + slot) % sum;
        if (r < 0)
            r += sum;
        const kjson::Object *chosen = candidates.back().first;
        // Walks the weights until `r` falls below zero. With weights 3 and 1, sum is 4: r = 0, 1
        // or 2 ends in the first room, while r = 3 goes to 0 and then -1, which selects the
        // second. The user thus spends 36 of every 48 seconds in the first room.
        for (const auto &[membership, w] : candidates) {
            r -= w;
            if (r < 0) {
                chosen = membership;
                break;
            }
        }
        const QString roomKey = kjson::str(kjson::at(*chosen, "key"));
        // The lookup cannot fail here, because a membership became a candidate only after its room
        // was found. A room without a usable floor counts as floor 2.
        const qint64 floor = pWhole(kjson::at(*roomsByKey.value(roomKey), "floor"), 2);
        if (perRoom.value(roomKey) >= kPresenceRoomCap ||
            perFloor.value(floor) >= kPresenceFloorCap)
            continue;
        // The number of users already planned for the room becomes this user's slot, from which
        // `tick` derives the seat.
        plan.push_back(OPresencePlanEntry{*chosen, *person, roomKey, perRoom.value(roomKey)});
        perRoom[roomKey] += 1;
        perFloor[floor] += 1;
    }
    return plan;
}

OPresenceLayer::OPresenceLayer(OSim &sim, OTr tr) : sim(sim), tr(std::move(tr)) {}

// Without a wall clock the time is 0, which also keeps the stale check in `tick` from firing.
qint64 OPresenceLayer::nowSeconds() const
{
    return sim.wallClock ? sim.wallClock().toMSecsSinceEpoch() / 1000 : 0;
}

int OPresenceLayer::floorOf(const ORoom &room)
{
    if (room.upper >= 1)
        return room.upper;
    return room.floor2 ? 2 : 1;
}

// The hash as lower-case hex without leading zeros, the form `tick` compares with `actor_key`. It
// is cached per id because that search may run over all people on every tick.
const QString &OPresenceLayer::personKeyHash(int id)
{
    auto found = m_personHex.find(id);
    if (found == m_personHex.end()) {
        found = m_personHex.insert(
            id, QString::number(presenceHash(QStringLiteral("u:") + QString::number(id)), 16));
    }
    return *found;
}

void OPresenceLayer::apply(const kjson::Object &occupancy)
{
    // Everything that can throw on a malformed answer comes before the first change, so a rejected
    // answer leaves the former rooms, people and figures as they were.
    const QList<kjson::Object> roomList = pObjects(occupancy, "rooms");
    const QList<kjson::Object> peopleList = pObjects(occupancy, "people");
    const kjson::Value *atValue = pMember(occupancy, "at");
    if (atValue && !atValue->is_number())
        throw OV3Error("occupancy at is not a number");
    rooms.clear();
    for (const kjson::Object &room : roomList)
        rooms.insert(kjson::str(kjson::at(room, "key")), room);
    people = peopleList;
    at = atValue ? pWhole(atValue, 0) : nowSeconds();
    // Forces a new plan in the `tick` below even when the 12-second slot has not changed since the
    // last answer.
    lastSlot = -1;
    tick();
}

// Builds a room's seats once and caches them, an empty result included. A room unknown to the
// world has no seats.
const std::vector<OSpotRef> &OPresenceLayer::seats(const QString &roomKey)
{
    auto found = seatCache.find(roomKey);
    if (found != seatCache.end())
        return *found;
    std::vector<OSpotRef> out;
    OWorld &world = *sim.world;
    if (ORoom *room = world.roomOf(roomKey)) {
        int walkable = 0;
        for (int ty = room->y + 3; ty <= room->y + room->h - 2; ++ty) {
            for (int tx = room->x + 1; tx <= room->x + room->w - 2; ++tx) {
                // The bounds test has to come first, since a room reaching past the map would
                // otherwise index outside the walk grid.
                if (tx < 0 || ty < 0 || tx >= world.W() || ty >= world.H ||
                    world.walk()[std::size_t(world.idx(tx, ty))] != 1)
                    continue;
                // Takes every third walkable tile, counted row by row, to spread the figures out:
                // seven walkable tiles give seats on the first, fourth and seventh.
                if (walkable++ % 3 != 0)
                    continue;
                auto seat = std::make_shared<OSpot>();
                seat->kind = QStringLiteral("floor");
                seat->room = room;
                seat->tx = tx;
                seat->ty = ty;
                // Tile to pixel: the horizontal middle and a point below the middle of a 16-pixel
                // tile. Tile (10, 5) gives x = 168 and y = 91.
                seat->x = tx * 16 + 8;
                seat->y = ty * 16 + 11;
                seat->facing = QStringLiteral("down");
                seat->temp = true;
                seat->direct = false;
                out.emplace_back(std::move(seat));
            }
        }
    }
    return *seatCache.insert(roomKey, std::move(out));
}

void OPresenceLayer::tick()
{
    const qint64 ns = nowSeconds();
    if (at > 0 && ns - at > kPresenceStale) {
        for (const auto &[key, figure] : actors) {
            // Records just those figures that this spell hides, so that one hidden for another
            // reason does not appear when fresh data returns.
            if (figure->visible)
                m_staleHidden.insert(figure.get());
            figure->visible = false;
        }
        return;
    }
    // Fresh data again: the figures the stale spell hid come back where they stand.
    if (!m_staleHidden.isEmpty()) {
        for (const auto &[key, figure] : actors) {
            if (m_staleHidden.contains(figure.get()))
                figure->visible = true;
        }
        m_staleHidden.clear();
    }
    // Shows last tick's hidden staff again before the end of this tick hides the current matches.
    // Someone whose figure has gone comes back this way; actors no longer in the simulation are
    // left alone.
    if (!hidden.empty()) {
        QSet<const OActor *> present;
        for (const std::shared_ptr<OActor> &actor : sim.actors)
            present.insert(actor.get());
        for (const auto &[id, weak] : hidden) {
            if (const std::shared_ptr<OActor> person = weak.lock();
                person && present.contains(person.get()))
                person->visible = true;
        }
        hidden.clear();
    }

    const qint64 slot = pFloorDiv(ns, kPresenceSlot);
    if (slot != lastSlot) {
        lastSlot = slot;
        QList<kjson::Object> roomList;
        for (const auto &[key, room] : rooms) {
            // Rooms the world does not have are left out, so nobody is planned into them. The
            // floor comes from the world's room and overrides what the answer says.
            if (const ORoom *worldRoom = sim.world->roomOf(key)) {
                kjson::Object copy = room;
                copy["floor"] = floorOf(*worldRoom);
                roomList.append(std::move(copy));
            }
        }
        const std::vector<OPresencePlanEntry> plan = presencePlan(people, roomList, ns);
        QSet<QString> keep;
        for (const OPresencePlanEntry &entry : plan)
            keep.insert(kjson::str(kjson::at(entry.person, "key")));
        // Keys are gathered first, because removing entries while iterating over `actors` would
        // disturb the loop.
        QStringList gone;
        for (const auto &[key, figure] : actors) {
            if (!keep.contains(key))
                gone.append(key);
        }
        for (const QString &key : gone) {
            if (std::shared_ptr<OActor> *figure = actors.find(key)) {
                // This copy keeps the actor alive: `figure` points into the map, and its entry is
                // gone before `_removeActor` needs the object.
                const std::shared_ptr<OActor> held = *figure;
                actors.remove(key);
                sim._removeActor(*held);
            }
        }
        shown.clear();
        for (const OPresencePlanEntry &entry : plan) {
            const QString key = kjson::str(kjson::at(entry.person, "key"));
            const QString name = kjson::flag(kjson::at(entry.person, "anonymous"))
                                     ? tr(QStringLiteral("ov3_p_user"), {})
                                     : kjson::str(kjson::at(entry.person, "name"));
            std::shared_ptr<OActor> figure;
            bool made = false;
            if (std::shared_ptr<OActor> *found = actors.find(key)) {
                figure = *found;
            } else {
                // Id and colour text follow from the key, so a returning user gets the same ones.
                // If the low 31 bits are 5, the id is -6 and the text is "rc5".
                const std::uint32_t h = presenceHash(key);
                kjson::Object data;
                data["name"] = kjson::jstr(name);
                // The complement of the hash's low 31 bits: always negative, so it never meets
                // the V3 figures' ids.
                figure = sim.makeTask(~int(h & 0x7FFFFFFFU), std::move(data),
                                      QStringLiteral("rc") + QString::number(h & 7U));
                actors.insert(key, figure);
                made = true;
            }
            figure->name = name;
            // `data` is replaced below, so the room the figure was last sent to is carried over by
            // hand; the move test relies on it. A new figure has none and therefore counts as
            // moved.
            const kjson::Value *previous = kjson::at(figure->data, "room");
            const QString recorded = previous ? kjson::str(previous) : QString();
            kjson::Object data;
            data["presence"] = entry.person;
            data["membership"] = entry.membership;
            data["room"] = previous ? *previous : kjson::Value();
            figure->data = std::move(data);
            figure->color = office_world_style::kTickFigureSpringGreen;
            figure->speed = 40;
            // A figure on a ride or in the elevator is not redirected. Its recorded room stays the
            // old one, so the next plan tries again; the same holds for a room without seats.
            if (recorded != entry.room && !figure->ride && !figure->inElevator) {
                const std::vector<OSpotRef> &roomSeats = seats(entry.room);
                if (!roomSeats.empty()) {
                    // Wraps around when a room has fewer seats than planned users: with 3 seats,
                    // slot 5 shares seat 2 with slot 2.
                    const OSpotRef seat = roomSeats[std::size_t(entry.slot) % roomSeats.size()];
                    sim._leaveSpot(*figure);
                    OIntent intent;
                    intent.kind = QStringLiteral("occupant");
                    intent.key = QStringLiteral("presence:") + entry.room;
                    intent.room = entry.room;
                    intent.factory = false;
                    figure->intent = intent;
                    figure->data["room"] = kjson::jstr(entry.room);
                    // A new figure appears on its seat at once, while an existing one is sent
                    // there from where it stands.
                    if (made) {
                        sim.placeAt(*figure, seat);
                        figure->visible = true;
                        figure->pose = QStringLiteral("stand");
                    } else {
                        sim._goTo(*figure, seat, [](OActor &a) {
                            a.pose = QStringLiteral("stand");
                            a.facing = QStringLiteral("down");
                        });
                    }
                }
            }
            shown[entry.room] += 1;
        }
    }

    for (const auto &[key, figure] : actors) {
        const kjson::Object *person = kjson::obj(kjson::at(figure->data, "presence"));
        if (!person)
            continue;
        // Clamped before the narrowing, as a larger number would otherwise wrap onto some other
        // person's id. A missing uid looks up id 0.
        const int id =
            int(std::clamp<qint64>(pWhole(kjson::at(*person, "actor_uid"), 0), INT_MIN, INT_MAX));
        std::shared_ptr<OActor> twin;
        if (std::shared_ptr<OActor> *found = sim.people.find(id))
            twin = *found;
        const kjson::Value *actorKey = pMember(*person, "actor_key");
        // The hashed key is a second way to find the staff member, used when the uid matches
        // nobody.
        if (!twin && actorKey) {
            const QString wantedHash = kjson::str(actorKey);
            for (const auto &[personId, candidate] : sim.people) {
                if (personKeyHash(personId) == wantedHash) {
                    twin = candidate;
                    break;
                }
            }
        }
        if (twin) {
            twin->visible = false;
            // Remembered so that the next non-stale tick can show the person again before it
            // decides anew.
            hidden.insert(twin->id, twin);
        }
    }
}

// Goes through the actors in simulation order, so earlier ones keep their place. With ten visible
// actors in one room, the last two are hidden and its overflow becomes 2.
void OPresenceLayer::cap()
{
    QHash<const ORoom *, int> perRoom;
    QHash<int, int> perFloor;
    const OWorld &world = *sim.world;
    // Looks at the tile an actor stands on now, not at its destination, so people walking through
    // a room count there.
    const auto roomUnder = [&](const OActor &actor) {
        const auto [tx, ty] = sim._tileOf(actor.x, actor.y);
        return world.roomAt(tx, ty);
    };
    for (const std::shared_ptr<OActor> &actor : sim.actors) {
        if (!actor->visible)
            continue;
        const ORoom *room = roomUnder(*actor);
        if (!room)
            continue;
        const int floor = floorOf(*room);
        // The two references come from separate hashes, so the second lookup cannot invalidate the
        // first.
        int &inRoom = perRoom[room];
        int &onFloor = perFloor[floor];
        if (inRoom >= kPresenceRoomCap || onFloor >= kPresenceFloorCap) {
            actor->visible = false;
            capped.insert(actor.get());
            overflow[room->key] += 1;
        } else {
            ++inRoom;
            ++onFloor;
        }
    }
    // Replaces the planned counts from `tick` with the figures still visible, so `suffix` can
    // report the capped ones as extra.
    shown.clear();
    for (const auto &[key, figure] : actors) {
        if (!figure->visible)
            continue;
        if (const ORoom *room = roomUnder(*figure))
            shown[room->key] += 1;
    }
}

void OPresenceLayer::restore()
{
    if (!capped.isEmpty()) {
        // Compares addresses of actors still in the simulation and does not dereference those in
        // `capped`, which may belong to actors removed since.
        for (const std::shared_ptr<OActor> &actor : sim.actors) {
            if (capped.contains(actor.get()))
                actor->visible = true;
        }
    }
    capped.clear();
    overflow.clear();
}

// A room without an occupancy entry shows just its overflow, such as "+2", or nothing. A room with
// one shows that it is unavailable, or its counts.
QString OPresenceLayer::suffix(const ORoom &room) const
{
    const kjson::Object *entry = rooms.find(room.key);
    if (!entry) {
        const int n = overflow.value(room.key);
        return n < 1 ? QString() : QLatin1Char('+') + QString::number(n);
    }
    if (!kjson::flag(kjson::at(*entry, "available")))
        return tr(QStringLiteral("ov3_p_unavailable"), {});
    // A missing, null, list or map value shows as a dash, so it cannot be mistaken for a real
    // zero.
    const auto count = [&](const char *key) {
        const kjson::Value *value = pMember(*entry, key);
        return value && !value->is_object() && !value->is_array() ? kjson::str(value)
                                                                  : QStringLiteral("—");
    };
    QString text = tr(QStringLiteral("ov3_p_counts"), {{QStringLiteral("n"), count("online")},
                                                       {QStringLiteral("d"), count("today")}});
    // Users online but not drawn: 12 online with 8 shown adds " +4". Zero or a negative difference
    // adds nothing.
    const qint64 extra = pWhole(kjson::at(*entry, "online"), 0) - shown.value(room.key);
    if (extra >= 1)
        text += QStringLiteral(" +") + QString::number(extra);
    return text;
}

} // namespace office_world
