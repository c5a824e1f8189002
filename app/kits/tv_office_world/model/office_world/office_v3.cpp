// The V3 layer's structure, frame step, placement and its three passes: the AI work queue's
// tasks, the build farm, and the reception with the sale flashes.
#include "office_v3.h"
#include "core/json_read.h"
#include "kits/tv_office_world/model/office_world/office_world_style.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace office_world {

namespace {

// Keeps the low 30 bits of a hash, so an id made from it is never negative as an int; the `a.id %
// 9` in `_tick` relies on that for a phase from 0 up.
constexpr std::uint32_t kV3IdBits = 0x3FFFFFFF;
const QString kV3Sep = QStringLiteral(" · ");
/// A marker's part that is missing or null.
const QString kNull = QStringLiteral("null");

// Folds a missing member and a JSON null into nullptr. The strict readers below build on this:
// null passes as missing, and an error is thrown just for a present value of the wrong kind.
const kjson::Value *v3Member(const kjson::Object &object, const char *key)
{
    const kjson::Value *value = kjson::at(object, key);
    return value && !value->is_null() ? value : nullptr;
}

/// A part of the answer: a map, empty when missing; anything else stops the answer.
kjson::Object v3Part(const kjson::Object &data, const char *key)
{
    const kjson::Value *value = v3Member(data, key);
    if (!value)
        return {};
    if (!value->is_object())
        throw OV3Error(std::string(key) + " is not a map");
    return value->get_object();
}

/// The map entries of a list member (entries of another kind skipped); a member that is not a
/// list stops the answer.
QList<kjson::Object> v3Entries(const kjson::Object &object, const char *key)
{
    const kjson::Value *value = v3Member(object, key);
    QList<kjson::Object> out;
    if (!value)
        return out;
    if (!value->is_array())
        throw OV3Error(std::string(key) + " is not a list");
    for (const kjson::Value &entry : value->get_array()) {
        if (entry.is_object())
            out.append(entry.get_object());
    }
    return out;
}

/// A member that must be a map when present.
void v3RequireMap(const kjson::Object &object, const char *key)
{
    const kjson::Value *value = v3Member(object, key);
    if (value && !value->is_object())
        throw OV3Error(std::string(key) + " is not a map");
}

/// Tolerant readers for what is painted: a value of another kind counts as missing.
const kjson::Object *v3Map(const kjson::Object &object, const char *key)
{
    return kjson::obj(kjson::at(object, key));
}

// Reads a count for display, cut towards zero: 3.9 gives 3. A missing map, a value that is no
// number, or a magnitude above 9e15 gives 0; that bound also keeps the cast to qint64 inside its
// range.
qint64 v3Count(const kjson::Object *object, const char *key)
{
    if (!object)
        return 0;
    const std::optional<double> value = kjson::number(kjson::at(*object, key));
    if (!value || std::abs(*value) > 9e15)
        return 0;
    return qint64(std::trunc(*value));
}

/// Characters `from` to `to` (exclusive) of a text, counted in code points.
QString v3Points(const QString &text, int from, int to)
{
    // Working on UCS-4 keeps a character whole where a cut on QString units could split its
    // surrogate pair. With "abcdef", 1 and 5 the result is "bcde"; a start at or past the end
    // gives an empty text before a pointer is formed.
    const QList<uint> points = text.toUcs4();
    const int end = std::min<int>(to, int(points.size()));
    if (from >= end)
        return {};
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData() + from),
                             end - from);
}

int v3PointCount(const QString &text)
{
    return int(text.toUcs4().size());
}

/// The four characters after the first of a key longer than five, else the whole key.
QString v3KeyPart(const QString &key)
{
    // A key of six such as "a1b2c3" gives "1b2c", while the five of "a1b2c" come back whole.
    return v3PointCount(key) > 5 ? v3Points(key, 1, 5) : key;
}

// Names a tile as "tx:ty", for example "70:10". The passes and `_arrived` compare these texts to
// tell whether a figure already has its place, so both sides have to build them here.
QString v3TileSlot(const OSpot &spot)
{
    return QString::number(spot.tx) + QLatin1Char(':') + QString::number(spot.ty);
}

} // namespace

// 32-bit FNV-1a over the UTF-8 bytes. It takes no seed, so a key gives the same id, sprite and
// balloon phase in each run, which Qt's seeded qHash would not promise.
std::uint32_t ov3Fnv(const QString &text)
{
    std::uint32_t h = 2166136261U;
    const QByteArray bytes = text.toUtf8();
    for (const char c : bytes) {
        h ^= std::uint8_t(c);
        h *= 16777619U;
    }
    return h;
}

// --- The simulation's operations for these figures ---

std::shared_ptr<OActor> OSim::makeTask(int id, kjson::Object data, const QString &sprite)
{
    std::shared_ptr<OActor> actor = _makeActor(QStringLiteral("task"), id, std::move(data));
    actor->sprite = sprite;
    actor->speed = 50;
    return actor;
}

void OSim::_placeAt(OActor &actor, const OSpot &spot)
{
    actor.x = spot.x;
    actor.y = spot.y;
    actor.visible = true;
}

void OSim::placeAt(OActor &actor, const OSpotRef &spot)
{
    if (!spot)
        return;
    _placeAt(actor, *spot);
    actor.state = QStringLiteral("arrived");
    actor.target = spot;
    actor.spot = spot;
    actor.facing = spot->facing;
    // Spots from `makeSpot` are temporary and are not claimed, so more than one figure can be put
    // on the same tile; a spot that is not temporary is claimed for this figure.
    if (!spot->temp)
        _claim(*spot, actor);
}

const std::vector<OSpot *> &OSim::spotsIn(const QString &roomKey) const
{
    static const std::vector<OSpot *> none;
    const auto found = spotsByRoom.constFind(roomKey);
    return found == spotsByRoom.constEnd() ? none : *found;
}

// --- Structure ---

OV3Layer::OV3Layer(OSim &sim, OTr tr, OConfetti onConfetti, OFeedLine onFeed)
    : sim(sim), tr(std::move(tr)), onFeed(std::move(onFeed)), onConfetti(std::move(onConfetti))
{
    OWorld &world = *sim.world;
    const int w = world.W();
    const auto walkable = [&](int tx, int ty) {
        return tx >= 0 && ty >= 0 && tx < w && ty < world.H &&
               world.walk()[std::size_t(world.idx(tx, ty))] == 1;
    };
    for (ORoom &room : world.rooms) {
        if (room.key.startsWith(QLatin1String("saas:")))
            _productRooms.emplace_back(room.key, room.key.mid(5));
    }

    if (ORoom *server = world.roomOf(QStringLiteral("server"))) {
        std::vector<OObj *> racks;
        for (OObj &obj : world.objs) {
            if (obj.kind == QLatin1String("rack") && obj.room == server)
                racks.push_back(&obj);
        }
        // The pairs give a bench's tile row and first column. Their order matters: `_applyBuilds`
        // gives the first machine to the first bench, the second to the next and so on, so these
        // four benches are also the limit of machines shown.
        for (const auto &[row, col] : {std::pair{41, 1}, {41, 5}, {44, 1}, {44, 5}}) {
            OV3Bench bench;
            for (OObj *rack : racks) {
                // Turns the rack's base into its tile row: a base of 671 gives 672 / 16 = 42, less
                // 1, row 41. With column 1 the rack then counts for the bench when its x is at
                // least 16 and below 64.
                const int baseRow = int(std::lround((rack->base + 1) / 16.0)) - 1;
                if (baseRow == row && rack->x >= col * 16 && rack->x < (col + 3) * 16)
                    bench.racks.push_back(rack);
            }
            // Three places in the row below the racks, facing up to them. For row 41 and column 1
            // they stand at x 24, 40 and 56, y 683. `_applyBuilds` indexes these with its own
            // limit of 3, so both numbers have to change together.
            for (int k = 0; k < 3; ++k) {
                bench.spots.push_back(makeSpot(server, col + k, row + 1, (col + k) * 16 + 8,
                                               (row + 1) * 16 + 11, QStringLiteral("up")));
            }
            benches.push_back(std::move(bench));
        }
        ORoom *corridor = world.roomOf(QStringLiteral("corridor2"));
        if (!corridor)
            corridor = server;
        // Built from column 8 back to 1 because the list order is the queue order: the head stands
        // at 8 facing down, and those behind look right towards it. Tiles that cannot be walked
        // are left out, which shortens the queue shown.
        for (int c = 8; c >= 1; --c) {
            if (walkable(c, 36)) {
                corridorSpots.push_back(
                    makeSpot(corridor, c, 36, c * 16 + 8, 587,
                             c == 8 ? QStringLiteral("down") : QStringLiteral("right")));
            }
        }
    }

    if (ORoom *lobby = world.roomOf(QStringLiteral("lobby"))) {
        attendantSpots.push_back(makeSpot(lobby, 69, 8, 1112, 134, QStringLiteral("down")));
        attendantSpots.push_back(makeSpot(lobby, 71, 8, 1144, 134, QStringLiteral("down")));
        // The middle place comes first, so a single client being served stands at tile 70, between
        // the two attendants at 69 and 71.
        for (const int tx : {70, 69, 71})
            counterSpots.push_back(makeSpot(lobby, tx, 10, tx * 16 + 8, 171, QStringLiteral("up")));
        std::vector<OSpot *> sofas;
        for (OSpot *spot : sim.spotsIn(QStringLiteral("lobby"))) {
            if (spot->kind == QLatin1String("recepsofa"))
                sofas.push_back(spot);
        }
        // Sorted by row and then column so that the first waiting client gets the same sofa
        // whatever order the simulation lists its spots in.
        std::stable_sort(sofas.begin(), sofas.end(), [](const OSpot *a, const OSpot *b) {
            return std::pair(a->ty, a->tx) < std::pair(b->ty, b->tx);
        });
        for (OSpot *spot : sofas)
            sofaSpots.emplace_back(spot);
        for (const auto &[tx, ty] : {std::pair{69, 11},
                                     {70, 11},
                                     {71, 11},
                                     {69, 12},
                                     {70, 12},
                                     {71, 12},
                                     {72, 12},
                                     {72, 11}}) {
            if (walkable(tx, ty)) {
                queueSpots.push_back(
                    makeSpot(lobby, tx, ty, tx * 16 + 8, ty * 16 + 11, QStringLiteral("up")));
            }
        }
    }

    sim.onArrived = [this](OActor &actor) { _arrived(actor); };
    sim.onTick = [this](double dt, double now) { _tick(dt, now); };
    // The crowd cap hides what would be painted, after the frame's moves: a figure hidden by
    // it still walks, rides and steps out of its car.
    sim.onFrameEnd = [this] { presence->cap(); };
    // The member is passed on, as the parameter `tr` was already moved from in the initializer
    // list.
    presence = std::make_unique<OPresenceLayer>(sim, this->tr);
}

OV3Layer::~OV3Layer()
{
    // The hooks capture `this`, so any left in place would call into a destroyed object. The
    // simulation is held by reference and has to outlive the layer, since its members are written
    // here.
    sim.onArrived = {};
    sim.onTick = {};
    sim.onFrameEnd = {};
}

// The spot is owned by the returned reference and its copies, not by the world. Its kind "floor"
// makes `_seat` leave a figure standing on it, and `temp` keeps `placeAt` from claiming it.
OSpotRef OV3Layer::makeSpot(ORoom *room, int tx, int ty, double x, double y, const QString &facing)
{
    auto spot = std::make_shared<OSpot>();
    spot->kind = QStringLiteral("floor");
    spot->room = room;
    spot->tx = tx;
    spot->ty = ty;
    spot->x = x;
    spot->y = y;
    spot->facing = facing;
    spot->temp = true;
    return OSpotRef(std::move(spot));
}

bool OV3Layer::inSim(const OActor &actor) const
{
    return sim._sharedOf(actor) != nullptr;
}

void OV3Layer::remember(QSet<QString> &set, std::deque<QString> &order, const QString &marker,
                        const QSet<QString> &keep)
{
    rememberBounded(set, order, marker, keep, kMarkers);
}

// Drops the entries whose figure is no longer among the simulation's actors, compared by pointer.
// Without it `_listed` would hand out a figure that has left, and a returning key would get no new
// one. `_applyBuilds` makes no call of its own and relies on `_applyTasks` having run before it.
void OV3Layer::forgetGone()
{
    QSet<const OActor *> present;
    for (const std::shared_ptr<OActor> &actor : sim.actors)
        present.insert(actor.get());
    QStringList gone;
    for (const auto &[key, actor] : actors) {
        if (!present.contains(actor.get()))
            gone.append(key);
    }
    for (const QString &key : gone)
        actors.remove(key);
}

// Applies one answer in a fixed order: tasks, builds, reception, presence. `m_current` is emptied
// once for all of them, since it gathers the markers of the whole answer. An OV3Error leaves at
// once: parts before it stay applied, and `loaded` and `stale` keep their old values.
void OV3Layer::apply(const kjson::Object &data)
{
    m_current.clear();
    const kjson::Value *viewValue = v3Member(data, "view");
    view = viewValue ? kjson::str(viewValue) : QStringLiteral("none");
    _applyTasks(v3Part(data, "vps"));
    _applyBuilds(v3Part(data, "builds"));
    const kjson::Object receptionPart = v3Part(data, "reception");
    const kjson::Object frontsPart = v3Part(data, "fronts");
    _applyReception(receptionPart, frontsPart);
    presence->apply(v3Part(data, "occupancy"));
    loaded = true;
    stale = false;
}

// --- The frame step ---

void OV3Layer::_tick(double /*dt*/, double now)
{
    // Comes before the rest of the step, which tests and sets `visible`: the cap at the end of the
    // previous frame may have hidden figures.
    presence->restore();
    presence->tick();

    if (!timers.empty()) {
        std::vector<Timer> due;
        std::vector<Timer> later;
        // The due timers are taken out and `timers` is replaced before an action runs, so an
        // action that adds a timer does not change the list being walked.
        for (Timer &timer : timers)
            (timer.due <= now ? due : later).push_back(std::move(timer));
        timers = std::move(later);
        for (Timer &timer : due) {
            const std::shared_ptr<OActor> actor = timer.actor.lock();
            // A timer is a departure that can be overtaken: if the figure is gone, or `_listed`
            // has called its leaving off meanwhile, the action is dropped.
            if (actor && actor->v3Actor && actor->v3Actor->leaving && inSim(*actor))
                timer.action();
        }
    }

    // The attendant drawn by this layer stands in for the simulation's agent with the same uid, so
    // that agent is hidden in each frame to keep it from showing twice.
    for (const auto &[uid, attendant] : attendants) {
        if (const std::shared_ptr<OActor> *agent = sim.agents.find(uid))
            (*agent)->visible = false;
    }
    for (const auto &[uid, attendant] : attendants) {
        OActor &a = *attendant;
        a.visible = true;
        if (a.state == QLatin1String("arrived")) {
            const double phase = std::fmod(now * 0.7 + double(a.id % 9), 9.0);
            a.pose = phase < 1.2 ? QStringLiteral("talk") : QStringLiteral("sit");
            a.facing = QStringLiteral("down");
        }
        if (a.bubble && a.bubbleUntil > 0 && a.bubbleUntil < now)
            a.bubble.reset();
    }

    for (const std::shared_ptr<OActor> &actor : sim.actors) {
        OActor &a = *actor;
        if (a.chatterUntil <= 0)
            continue;
        if (now >= a.chatterUntil)
            a.chatterUntil = 0;
        else if (int(std::floor(now * 5)) % 2 != 0)
            a.pose = QStringLiteral("talk");
        else
            a.pose =
                a.pose == QLatin1String("sit") ? QStringLiteral("sit") : QStringLiteral("stand");
    }

    // Sets a lasting label such as "#3". The same text again changes nothing; a new one replaces
    // whatever balloon is up and has no end time.
    const auto position = [](OActor &a, const QString &text) {
        if (a.bubble && *a.bubble == text)
            return;
        a.bubble = text;
        a.bubbleTone.clear();
        a.bubbleUntil = 0;
    };
    for (const auto &[key, actor] : actors) {
        OActor &a = *actor;
        OV3Actor *rec = v3of(a);
        if (!a.visible || !rec)
            continue;
        // Sends a figure on once its ride is over, to the place `_moveTo` had to put aside. While
        // the slot still reads "arriving", the destination is left to `_arrived`.
        if (rec->pending && a.state == QLatin1String("arrived") && !a.ride && !a.inElevator &&
            rec->slot != QLatin1String("arriving")) {
            auto [spot, pose] = std::move(*rec->pending);
            rec->pending.reset();
            _moveTo(a, spot, false, pose);
        }
        if (rec->cheerUntil > 0 && rec->cheerUntil > now) {
            a.pose = int(std::floor(now * 5)) % 2 != 0 ? QStringLiteral("talk")
                                                       : QStringLiteral("stand");
            a.facing = QStringLiteral("down");
            continue;
        }
        if (rec->leaving || a.state != QLatin1String("arrived"))
            continue;
        // A 12-second cycle shifted by the key's hash, so that balloons need not open together.
        // With a hash remainder of 5 at second 20, m is 25 mod 12 = 1, and a running task, which
        // speaks while m is below 4, would show its line.
        const double m = std::fmod(now + double(ov3Fnv(rec->key) % 12U), 12.0);
        const QString &kind = rec->kind;
        if (kind == QLatin1String("task")) {
            const QString state = kjson::str(rec->data, "state");
            if (state == QLatin1String("queue")) {
                const kjson::Value *qpos = v3Member(rec->data, "queue_pos");
                position(a, QLatin1Char('#') + (qpos ? kjson::str(qpos) : QStringLiteral("?")));
            } else if (state != QLatin1String("running")) {
                if (!a.bubble) {
                    const QString word = state == QLatin1String("quota") ? QStringLiteral("quota")
                                                                         : QStringLiteral("paused");
                    _balloon(a, QStringLiteral("⌛ ") + tr(QStringLiteral("ov3_phase_") + word, {}),
                             QStringLiteral("alert"), 6);
                }
            } else {
                if (a.spot && (a.spot->kind == QLatin1String("desk") ||
                               a.spot->kind == QLatin1String("saasdesk")))
                    a.pose = QStringLiteral("type");
                if (m < 4 && !a.bubble) {
                    const kjson::Object *work = v3Map(rec->data, "work");
                    const QString doing = work ? kjson::str(*work, "now") : QString();
                    QString phase = work ? kjson::str(*work, "phase") : QString();
                    if (phase.isEmpty())
                        phase = QStringLiteral("working");
                    _balloon(a,
                             QStringLiteral("✎ ") +
                                 (doing.isEmpty() ? tr(QStringLiteral("ov3_phase_") + phase, {})
                                                  : doing),
                             QString(), 4);
                }
            }
        } else if (kind == QLatin1String("queue") || kind == QLatin1String("qemu")) {
            position(a, QLatin1Char('#') + QString::number(rec->pos));
        } else if (kind == QLatin1String("build")) {
            a.pose = QStringLiteral("type");
            a.facing = QStringLiteral("up");
            const QString step = kjson::str(rec->data, "step");
            if (m < 4 && !a.bubble && full() && !step.isEmpty())
                _balloon(a, QStringLiteral("🔨 ") + v3Points(step, 0, 34), QString(), 4);
        } else if (kind == QLatin1String("emu")) {
            a.facing = QStringLiteral("up");
            if (m < 3 && !a.bubble) {
                const bool booting = kjson::flag(kjson::at(rec->data, "booting"));
                _balloon(a,
                         QStringLiteral("📱 ") +
                             (booting ? QStringLiteral("…") : QStringLiteral("emu")),
                         QString(), 3);
            }
        } else if (kind == QLatin1String("rclient")) {
            if (!rec->serving) {
                if (rec->pos >= 1)
                    position(a, QLatin1Char('#') + QString::number(rec->pos));
            } else {
                a.facing = QStringLiteral("up");
                // m runs from 0 to 12, so the remainder by 7 is below 2 in two windows, 0 to 2 and
                // 7 to 9: a client being served speaks twice per cycle.
                if (!a.bubble && std::fmod(m, 7.0) < 2)
                    _balloon(a, QStringLiteral("💬"), QString(), 2);
            }
        }
    }
}

// Creates a figure with its record and lists it under `key`. With `instant` it is shown but has no
// place yet, so the caller must place it; otherwise it comes by the elevator and `_arrived` sends
// it on.
std::shared_ptr<OActor> OV3Layer::_make(const QString &key, const QString &kind,
                                        const kjson::Object &data, const QString &sprite,
                                        const QString &name, bool instant, const QString &room)
{
    const int id = int(ov3Fnv(key) & kV3IdBits);
    std::shared_ptr<OActor> actor = sim.makeTask(id, data, sprite);
    actor->name = name;
    auto rec = std::make_shared<OV3Actor>();
    rec->key = key;
    rec->kind = kind;
    rec->data = data;
    actor->v3Actor = rec;
    actors.insert(key, actor);
    if (instant) {
        actor->visible = true;
        return actor;
    }
    OIntent intent;
    intent.kind = QStringLiteral("vps");
    intent.key = QStringLiteral("vps:") + key;
    intent.room = room;
    intent.factory = false;
    // Marked before the ride: a building without cars lets it step out at once, and that
    // arrival places it.
    rec->slot = QStringLiteral("arriving");
    sim._arriveByElevator(*actor, intent);
    return actor;
}

void OV3Layer::_balloon(OActor &actor, const QString &text, const QString &tone, double secs)
{
    actor.bubble = text;
    actor.bubbleTone = tone;
    actor.bubbleUntil = secs > 0 ? sim.now + secs : 0;
}

// Fires in the first `_tick` at or after the due time. The timer holds the figure weakly and does
// not keep it alive. `_tick` runs the action just for a figure marked as leaving, so this serves
// departures and not general delays.
void OV3Layer::_later(OActor &actor, std::function<void()> action, double secs)
{
    timers.push_back(Timer{sim.now + secs, sim._sharedOf(actor), std::move(action)});
}

// --- Placement and waiting ---

void OV3Layer::_moveTo(OActor &actor, const OSpotRef &spot, bool instant, const QString &pose)
{
    if (!spot)
        return;
    if (instant) {
        sim.placeAt(actor, spot);
        actor.pose = pose;
        return;
    }
    OV3Actor *rec = v3of(actor);
    // A figure still on its way in is not given a walk; its destination is kept in `pending`. A
    // later call overwrites it, so the newest place wins.
    if (!actor.ride && !actor.inElevator && !(rec && rec->slot == QLatin1String("arriving"))) {
        const QString facing = spot->facing;
        sim._goTo(actor, spot, [pose, facing](OActor &a) {
            a.pose = pose;
            a.facing = facing;
        });
        return;
    }
    if (rec)
        rec->pending = std::pair(spot, pose);
}

// The simulation's arrival hook. Figures without a V3 record are passed over; a task is placed
// afresh, and the other kinds walk to the place kept in `pending`.
void OV3Layer::_arrived(OActor &actor)
{
    OV3Actor *rec = v3of(actor);
    if (!rec)
        return;
    if (rec->kind == QLatin1String("task")) {
        // The waiting index is worked out again from the stored tasks, as the queue may have moved
        // on during the ride. A running task is not found in the list and keeps index 0, which
        // `_targetFor` does not use for it.
        const QList<kjson::Object> waiting = _waiting();
        int index = 0;
        for (int i = 0; i < waiting.size(); ++i) {
            if (kjson::str(waiting[i], "key") == rec->key) {
                index = i;
                break;
            }
        }
        rec->slot.clear();
        const kjson::Object data = rec->data;
        _place(actor, data, false, index);
        return;
    }
    rec->slot.clear();
    std::optional<std::pair<OSpotRef, QString>> pending = std::move(rec->pending);
    rec->pending.reset();
    if (!pending || !pending->first)
        return;
    const OSpotRef spot = pending->first;
    // Builds the same text as the pass that set the place: "70:10" for a client, "build:1:42" for
    // a build. If the two forms differed, the next answer would send the figure again to where it
    // already stands.
    rec->slot = (rec->kind == QLatin1String("rclient") ? QString() : rec->kind + QLatin1Char(':')) +
                v3TileSlot(*spot);
    const QString pose = pending->second;
    const QString facing = spot->facing;
    sim._goTo(actor, spot, [pose, facing](OActor &a) {
        a.pose = pose;
        a.facing = facing;
    });
}

// Gives a task's slot tag and room: "wait:2" with the hub, or "run:dept:15" with "dept:15".
// `_applyTasks` builds the same tag by itself to see whether the task must move, so the two have
// to stay alike.
std::pair<QString, QString> OV3Layer::_targetFor(const kjson::Object &data, int index) const
{
    if (kjson::str(data, "state") != QLatin1String("running"))
        return {QStringLiteral("wait:") + QString::number(index), QStringLiteral("hub")};
    const QString room = roomForTask(data);
    return {QStringLiteral("run:") + room, room};
}

// Finds a task its place and sends it there, or puts it there at once when `instant`. The slot is
// recorded before the walk, so an answer that comes while it is under way does not start it again.
void OV3Layer::_place(OActor &actor, const kjson::Object &data, bool instant, int index)
{
    OV3Actor *rec = v3of(actor);
    if (!rec)
        return;
    const auto [slot, room] = _targetFor(data, index);
    rec->slot = slot;
    OIntent intent;
    intent.kind = QStringLiteral("vps");
    intent.key = QStringLiteral("vps:") + slot;
    intent.room = room;
    intent.factory = false;
    actor.intent = intent;

    OSpotRef spot;
    if (kjson::str(data, "state") == QLatin1String("running")) {
        OSpot *picked = sim._pickSpot(room,
                                      {QStringLiteral("desk"), QStringLiteral("saasdesk"),
                                       QStringLiteral("bench"), QStringLiteral("meeting")},
                                      actor);
        // When no seat can be picked in "dept:15", its tasks spill over to the desks of "cascade";
        // after that the room's floor has to do.
        if (!picked && room == QLatin1String("dept:15"))
            picked = sim._pickSpot(QStringLiteral("cascade"), {QStringLiteral("desk")}, actor);
        spot = picked ? OSpotRef(picked) : sim._floorSpot(room);
    } else {
        const auto &[sofas, floor] = _waitSpots();
        const int nSofas = int(sofas.size());
        // Index i takes sofa i when it is free, else a floor tile, wrapping round when they run
        // out. With 4 sofas and 10 tiles, index 6 gets tile 2 and index 15 gets tile 11 % 10 = 1.
        // If sofa 1 is taken, index 1 gets tile 0, as the difference is held at 0.
        if (index < nSofas && OSim::_free(*sofas[std::size_t(index)], actor))
            spot = sofas[std::size_t(index)];
        else if (!floor.empty())
            spot = floor[std::size_t(std::max(index - nSofas, 0)) % floor.size()];
        else
            spot = sim._floorSpot(QStringLiteral("hub"));
    }
    if (!spot)
        return;
    if (instant) {
        sim.placeAt(actor, spot);
        // Placed without a walk, the figure has not taken its seat by itself, so the chair is
        // marked as held and tied to it here.
        if (spot->kind == QLatin1String("desk") && spot->chair) {
            spot->chair->held = true;
            actor.chair = spot->chair;
            actor.atDesk = true;
        }
        _seat(actor);
        return;
    }
    sim._goTo(actor, spot, [this](OActor &a) { _seat(a); });
}

// Reads the state when the figure gets there, not when it set out, so a task that changed on the
// way still takes the right pose.
void OV3Layer::_seat(OActor &actor)
{
    OV3Actor *rec = v3of(actor);
    if (!rec || rec->kind != QLatin1String("task"))
        return;
    OSpot *spot = actor.spot;
    if (kjson::str(rec->data, "state") == QLatin1String("running")) {
        if (spot &&
            (spot->kind == QLatin1String("desk") || spot->kind == QLatin1String("saasdesk"))) {
            actor.pose = QStringLiteral("type");
            if (spot->monitor)
                spot->monitor->state = QStringLiteral("task");
        } else {
            actor.pose = QStringLiteral("stand");
        }
        return;
    }
    actor.pose = spot && spot->kind == QLatin1String("sofa") ? QStringLiteral("sit")
                                                             : QStringLiteral("stand");
}

// Looks for a product's name in the task: first in `name`, then in the work's `project`, or in
// `title` when that is blank. The first hit decides, and without one the task goes to "dept:15",
// or to the hub in a world that lacks it.
QString OV3Layer::roomForTask(const kjson::Object &data) const
{
    const QString fallback = sim.world->roomOf(QStringLiteral("dept:15"))
                                 ? QStringLiteral("dept:15")
                                 : QStringLiteral("hub");
    const auto norm = [](const QString &text) {
        return text.toLower().replace(QStringLiteral("ō"), QStringLiteral("o"));
    };
    static const QRegularExpression kBriselHome(QStringLiteral("brisel[ \\-_]?home"));
    const auto match = [&](const QString &t) -> std::optional<QString> {
        for (const auto &[roomKey, product] : _productRooms) {
            // These two names are kept out of the plain substring search; the home product is
            // matched by the pattern below, which also takes "briselhome", "brisel-home" and
            // "brisel home".
            if (product.isEmpty() || product == QLatin1String("brisel") ||
                product == QLatin1String("brisel_home"))
                continue;
            QString dashed = product;
            dashed.replace(QLatin1Char('_'), QLatin1Char('-'));
            QString spaced = product;
            spaced.replace(QLatin1Char('_'), QLatin1Char(' '));
            if (t.contains(product) || t.contains(dashed) || t.contains(spaced))
                return roomKey;
        }
        if (t.contains(kBriselHome) && sim.world->roomOf(QStringLiteral("saas:brisel_home")))
            return QStringLiteral("saas:brisel_home");
        return std::nullopt;
    };
    if (std::optional<QString> r = match(norm(kjson::str(data, "name"))))
        return *r;
    const kjson::Object *work = v3Map(data, "work");
    QString project = work ? kjson::str(*work, "project") : QString();
    if (project.isEmpty())
        project = kjson::str(data, "title");
    return match(norm(project)).value_or(fallback);
}

// Lists the hub's waiting places: its sofas by row and column, then the walkable tiles of one
// floor row. The lists are built once and kept, so an index keeps naming the same place from one
// answer to the next.
const std::pair<std::vector<OSpotRef>, std::vector<OSpotRef>> &OV3Layer::_waitSpots()
{
    if (waitCache)
        return *waitCache;
    std::vector<OSpot *> sofaList;
    for (OSpot *spot : sim.spotsIn(QStringLiteral("hub"))) {
        if (spot->kind == QLatin1String("sofa"))
            sofaList.push_back(spot);
    }
    std::stable_sort(sofaList.begin(), sofaList.end(), [](const OSpot *a, const OSpot *b) {
        return std::pair(a->ty, a->tx) < std::pair(b->ty, b->tx);
    });
    std::vector<OSpotRef> sofas(sofaList.begin(), sofaList.end());
    std::vector<OSpotRef> floor;
    OWorld &world = *sim.world;
    if (ORoom *hub = world.roomOf(QStringLiteral("hub"))) {
        const int ty = hub->y + hub->h - 2;
        for (int tx = hub->x + 2; tx <= hub->x + hub->w - 3; ++tx) {
            if (tx >= 0 && tx < world.W() && ty >= 0 && ty < world.H &&
                world.walk()[std::size_t(world.idx(tx, ty))] == 1)
                floor.push_back(
                    makeSpot(hub, tx, ty, tx * 16 + 8, ty * 16 + 11, QStringLiteral("up")));
        }
    }
    waitCache.emplace(std::move(sofas), std::move(floor));
    return *waitCache;
}

// Works from the stored `vps`, so `_applyTasks` has to set that first. The order gives the waiting
// index used for seats by both `_applyTasks` and `_arrived`.
QList<kjson::Object> OV3Layer::_waiting() const
{
    QList<kjson::Object> out;
    if (const kjson::Array *tasks = kjson::arr(kjson::at(vps, "tasks"))) {
        for (const kjson::Value &entry : *tasks) {
            if (entry.is_object() &&
                kjson::str(entry.get_object(), "state") != QLatin1String("running"))
                out.append(entry.get_object());
        }
    }
    // Queued tasks come first, by `queue_pos` with 99 for a missing one, then the others by the
    // same number. Queue positions 2 and 1 with a paused task between them give 1, 2, paused;
    // equal ones keep the answer's order.
    const auto waitOrder = [](const kjson::Object &task) {
        return std::pair(kjson::str(task, "state") != QLatin1String("queue"),
                         kjson::integer(v3Member(task, "queue_pos"), 99));
    };
    std::stable_sort(out.begin(), out.end(), [&](const kjson::Object &a, const kjson::Object &b) {
        return waitOrder(a) < waitOrder(b);
    });
    return out;
}

// --- Tasks ---

void OV3Layer::_applyTasks(const kjson::Object &block)
{
    // Stored before the availability check so that `roomSuffix` sees the newest block even when
    // the rest is skipped.
    vps = block;
    // The first call puts figures straight on their places and feeds no lines, as what it finds is
    // not news. The flag falls even if this block is not available.
    const bool first = firstTasks;
    firstTasks = false;
    forgetGone();
    // An unavailable block says nothing about the tasks, so the figures stay as they are instead
    // of being sent away.
    if (!kjson::flag(kjson::at(block, "available")))
        return;
    const QList<kjson::Object> tasks = v3Entries(block, "tasks");
    // Checked for the whole list before a figure is touched, so a malformed `work` stops the pass
    // with the figures unchanged.
    for (const kjson::Object &task : tasks)
        v3RequireMap(task, "work");
    QSet<QString> live;
    for (const kjson::Object &task : tasks)
        live.insert(kjson::str(task, "key"));
    const QList<kjson::Object> waiting = _waiting();
    QHash<QString, int> waitIndex;
    for (int i = 0; i < waiting.size(); ++i) {
        const QString key = kjson::str(waiting[i], "key");
        if (!waitIndex.contains(key))
            waitIndex.insert(key, i);
    }

    _endGone(
        v3Entries(block, "recent"), QString(), first,
        [&live](const QString &key, const OV3Actor &rec) {
            // The figures of tasks, builds and clients share `actors`, so the kind is tested;
            // otherwise this pass would send the others away.
            return rec.kind == QLatin1String("task") && !live.contains(key);
        },
        &OV3Layer::_finishTask,
        [this](const kjson::Object &entry) {
            if (kjson::str(entry, "outcome") == QLatin1String("done"))
                _feed(QStringLiteral("ov3_feed_done"), displayName(entry), entry,
                      office_world_style::kV3Done);
            else
                _feed(QStringLiteral("ov3_feed_fail"), displayName(entry), entry,
                      office_world_style::kV3Failed);
        });

    for (const kjson::Object &task : tasks) {
        const QString key = kjson::str(task, "key");
        std::shared_ptr<OActor> actor = _listed(key);
        const int w = waitIndex.value(key, 0);
        const bool running = kjson::str(task, "state") == QLatin1String("running");
        const QString room = running ? roomForTask(task) : QStringLiteral("hub");
        const QString tag =
            running ? QStringLiteral("run:") + room : QStringLiteral("wait:") + QString::number(w);
        if (!actor) {
            // The low three bits of the hash pick one of the sprites "tk0" to "tk7", the eight
            // that `ov3CharReqs` asks for.
            actor = _make(key, QStringLiteral("task"), task,
                          QStringLiteral("tk") + QString::number(ov3Fnv(key) & 7U),
                          displayName(task), first, room);
            if (first) {
                _place(*actor, task, true, w);
                actor->color = phaseColor(task);
                continue;
            }
            _feed(QStringLiteral("ov3_feed_start"), displayName(task), task,
                  office_world_style::kV3Running);
        }
        OV3Actor *rec = v3of(*actor);
        if (!rec)
            continue;
        // Kept because the record is overwritten next and the state change is tested further down.
        const kjson::Object old = rec->data;
        rec->data = task;
        actor->data = task;
        actor->name = displayName(task);
        actor->color = phaseColor(task);
        if (rec->slot == tag)
            continue;
        // `_arrived` will place it from the record just updated, so nothing is lost by waiting.
        if (rec->slot == QLatin1String("arriving") || actor->ride || actor->inElevator)
            continue;
        if (kjson::str(old, "state") != kjson::str(task, "state") && running) {
            actor->bubble = QStringLiteral("▶ ") + tr(QStringLiteral("ov3_phase_reading"), {});
            actor->bubbleTone.clear();
            actor->bubbleUntil = sim.now + 3;
        }
        _place(*actor, task, false, w);
    }
}

// Finds the figure of a listed key, or null when it has to be made. Clearing `leaving` also
// disarms a departure timer, since `_tick` checks that flag before it acts.
std::shared_ptr<OActor> OV3Layer::_listed(const QString &key)
{
    std::shared_ptr<OActor> actor;
    if (std::shared_ptr<OActor> *found = actors.find(key))
        actor = *found;
    if (actor && actor->v3Actor && actor->v3Actor->leaving) {
        // Back before it was gone: the departure under way is called off.
        actor->v3Actor->leaving = false;
        actor->goneAt = 0;
        actor->outElevator = nullptr;
        actor->bubble.reset();
    }
    return actor;
}

// Shared by tasks and builds. Sends off the figures that `gone` picks, with their entry from
// `recent` when its ending is news, and feeds a line for the other new endings. The marker of key
// and end time in `endedSeen` decides what is news.
void OV3Layer::_endGone(const QList<kjson::Object> &recent, const QString &prefix, bool first,
                        const std::function<bool(const QString &, const OV3Actor &)> &gone,
                        Finish finish, const std::function<void(const kjson::Object &)> &feedEnded)
{
    const auto markerOf = [&prefix](const kjson::Object &entry) {
        // A build "k7" that ended at 1200 becomes "b:k7:1200"; the prefix keeps it apart from a
        // task of the same key in the shared set.
        return prefix + kjson::textOr(kjson::at(entry, "key"), kNull) + QLatin1Char(':') +
               kjson::textOr(kjson::at(entry, "ended"), kNull);
    };
    QHash<QString, kjson::Object> recentByKey;
    for (const kjson::Object &entry : recent) {
        recentByKey.insert(kjson::str(entry, "key"), entry);
        m_current.insert(markerOf(entry));
    }
    if (first) {
        // Endings found at the start are marked as seen, so that old ones are not celebrated or
        // fed.
        for (const kjson::Object &entry : recent)
            remember(endedSeen, m_endedOrder, markerOf(entry), m_current);
    }

    // A copy, so that the loop does not hang on `actors` staying unchanged and the figures stay
    // alive while `finish` works on them.
    std::vector<std::pair<QString, std::shared_ptr<OActor>>> snapshot(actors.begin(), actors.end());
    for (const auto &[key, actor] : snapshot) {
        OV3Actor *rec = v3of(*actor);
        if (!rec || rec->leaving || !gone(key, *rec))
            continue;
        const auto found = recentByKey.constFind(key);
        // An ending already seen is not passed on, and the figure just leaves. The marker is added
        // after this test; set earlier, it would hide the ending from `finish`.
        if (found != recentByKey.constEnd() && !endedSeen.contains(markerOf(*found)))
            (this->*finish)(*actor, *found);
        else
            (this->*finish)(*actor, std::nullopt);
        if (found != recentByKey.constEnd())
            remember(endedSeen, m_endedOrder, markerOf(*found), m_current);
    }
    // What is still unseen here had no figure to send off in this pass, so it gets its line and no
    // scene.
    for (const kjson::Object &entry : recent) {
        const QString marker = markerOf(entry);
        if (endedSeen.contains(marker))
            continue;
        remember(endedSeen, m_endedOrder, marker, m_current);
        feedEnded(entry);
    }
}

// Marks the departure and returns the record just when there is an ending to act out. With no
// entry the figure is sent to the elevator here, and null tells the caller to stop. The slot
// "leaving" matches no place, so a figure that `_listed` calls back is placed anew.
OV3Actor *OV3Layer::_startLeaving(OActor &actor, const std::optional<kjson::Object> &entry)
{
    OV3Actor *rec = v3of(actor);
    if (!rec)
        return nullptr;
    rec->leaving = true;
    rec->slot = QStringLiteral("leaving");
    if (!entry) {
        sim._leaveToElevator(actor);
        return nullptr;
    }
    return rec;
}

std::function<void()> OV3Layer::_leaver(std::weak_ptr<OActor> weak)
{
    return [this, weak = std::move(weak)] {
        if (const std::shared_ptr<OActor> a = weak.lock())
            sim._leaveToElevator(*a);
    };
}

void OV3Layer::_cheer(OActor &actor, OV3Actor &rec, const QString &textKey, int confetti)
{
    actor.facing = QStringLiteral("down");
    actor.pose = QStringLiteral("stand");
    _balloon(actor, tr(textKey, {}), QStringLiteral("ok"), 6);
    // The same 2.6 seconds as the callers' leave timers, so the cheer ends as the figure sets off.
    rec.cheerUntil = sim.now + 2.6;
    if (onConfetti)
        onConfetti(actor.x, actor.y - 20, confetti);
}

// Acts out a task's end. Success is cheered on the spot and the figure leaves after 2.6 seconds; a
// failed one walks to the hub, stays there for a while and then leaves.
void OV3Layer::_finishTask(OActor &actor, const std::optional<kjson::Object> &entry)
{
    OV3Actor *rec = _startLeaving(actor, entry);
    if (!rec)
        return;
    const std::function<void()> leave = _leaver(sim._sharedOf(actor));
    if (kjson::str(*entry, "outcome") == QLatin1String("done")) {
        sim._leaveSpot(actor);
        _cheer(actor, *rec, QStringLiteral("ov3_done"), 70);
        _feed(QStringLiteral("ov3_feed_done"), actor.name, *entry, office_world_style::kV3Done);
        _later(actor, leave, 2.6);
        return;
    }
    rec->failure = *entry;
    QString word = kjson::str(*entry, "reason");
    if (word.isEmpty())
        word = QStringLiteral("error");
    _balloon(actor,
             tr(QStringLiteral("ov3_fail"),
                {{QStringLiteral("r"), tr(QStringLiteral("ov3_reason_") + word, {})}}),
             QStringLiteral("alert"), 30);
    actor.color = office_world_style::kV3Failed;
    sim.emitNote(actor, office_world_style::kV3Failed, 1.6, 0.6);
    _feed(QStringLiteral("ov3_feed_fail"), actor.name, *entry, office_world_style::kV3Failed);
    const auto &floor = _waitSpots().second;
    const OSpotRef spot = floor.empty() ? sim._floorSpot(QStringLiteral("hub")) : floor.back();
    // The 25 seconds start on arrival, so a long walk does not shorten the time the failed figure
    // stands there.
    sim._goTo(actor, spot, [this, leave](OActor &a) {
        a.pose = QStringLiteral("stand");
        _later(a, leave, 25);
    });
}

QString OV3Layer::displayName(const kjson::Object &task) const
{
    return displayName(kjson::str(task, "short"), kjson::str(task, "key"));
}

QString OV3Layer::displayName(const QString &shortName, const QString &key) const
{
    // When `full()` does not hold, or there is no short name, the figure gets a team name from the
    // key, in which "a1b2c3" shows as "1B2C".
    if (full() && !shortName.isEmpty())
        return shortName;
    return tr(QStringLiteral("ov3_team_name"), {{QStringLiteral("k"), v3KeyPart(key).toUpper()}});
}

QString OV3Layer::phaseColor(const kjson::Object &task)
{
    const QString state = kjson::str(task, "state");
    if (state == QLatin1String("running")) {
        const kjson::Object *work = v3Map(task, "work");
        return work && kjson::str(*work, "phase") == QLatin1String("editing")
                   ? office_world_style::kV3Building
                   : office_world_style::kV3Running;
    }
    return state == QLatin1String("queue") ? office_world_style::kV3Queued
                                           : office_world_style::kV3Failed;
}

// --- Builds ---

namespace {

// One figure the builds pass wants to see. `mode` is the pose to take on arrival, and `pos` stays
// 0 for a job at a bench.
struct OV3JobPlan {
    kjson::Object j;
    QString kind;
    QString mode;
    int pos = 0;
    OSpotRef spot;
};

QString v3JobTint(const QString &kind)
{
    if (kind == QLatin1String("emu") || kind == QLatin1String("qemu"))
        return office_world_style::kV3Emulator;
    if (kind == QLatin1String("queue"))
        return office_world_style::kV3Queued;
    return office_world_style::kV3Building;
}

} // namespace

// Works in three steps: plan a spot for the jobs that fit, send off figures whose key is no longer
// planned, then create or move the rest. A job that finds no spot is left out of the plan and so
// counts as gone for its figure.
void OV3Layer::_applyBuilds(const kjson::Object &block)
{
    builds = block;
    const bool first = firstBuilds;
    firstBuilds = false;
    if (!kjson::flag(kjson::at(block, "available")))
        return;
    const QList<kjson::Object> machines = v3Entries(block, "machines");
    for (std::size_t i = 0; i < benches.size(); ++i) {
        benches[i].machine = i < std::size_t(machines.size())
                                 ? std::optional<kjson::Object>(machines[qsizetype(i)])
                                 : std::nullopt;
    }

    OOrderedMap<QString, OV3JobPlan> plan;
    const std::size_t shownMachines = std::min(benches.size(), std::size_t(machines.size()));
    for (std::size_t i = 0; i < shownMachines; ++i) {
        const kjson::Object &machine = machines[qsizetype(i)];
        const QList<kjson::Object> running = v3Entries(machine, "running");
        const QList<kjson::Object> emulators = v3Entries(machine, "emulators");
        std::size_t index = 0;
        const auto add = [&](const kjson::Object &entry, const QString &kind, const QString &mode) {
            // Builds and emulators share the three spots, builds first: two builds and two
            // emulators fill them with the second emulator left out.
            if (index >= 3)
                return;
            kjson::Object j;
            const kjson::Value *key = kjson::at(machine, "key");
            j["machine"] = key ? *key : kjson::Value();
            const kjson::Value *label = kjson::at(machine, "label");
            j["mlabel"] = label ? *label : kjson::Value();
            for (const auto &field : entry)
                j[field.key()] = field.value();
            plan.insert(kjson::str(entry, "key"),
                        OV3JobPlan{j, kind, mode, 0, benches[i].spots[index]});
            ++index;
        };
        for (const kjson::Object &entry : running)
            add(entry, QStringLiteral("build"), QStringLiteral("type"));
        for (const kjson::Object &entry : emulators)
            add(entry, QStringLiteral("emu"), QStringLiteral("stand"));
    }

    const kjson::Object queues = v3Part(block, "queues");
    const QList<kjson::Object> buildQueue = v3Entries(queues, "build");
    QList<kjson::Object> joined = buildQueue;
    joined.append(v3Entries(queues, "emu"));
    for (int index = 0; index < joined.size() && index < int(corridorSpots.size()); ++index) {
        const kjson::Object &entry = joined[index];
        const QString key = kjson::str(entry, "key");
        if (plan.contains(key))
            continue;
        int pos = index + 1;
        if (const kjson::Value *posValue = v3Member(entry, "pos")) {
            // Without `pos` the place in the joined line counts, from 1. A given one is cut and
            // clamped before the cast, as a double outside the range of int has no defined
            // conversion.
            const std::optional<double> n = kjson::number(posValue);
            if (!n)
                throw OV3Error("queue pos is not a number");
            pos = int(std::clamp(std::trunc(*n), -1e9, 1e9));
        }
        plan.insert(
            key,
            OV3JobPlan{entry,
                       index < buildQueue.size() ? QStringLiteral("queue") : QStringLiteral("qemu"),
                       QStringLiteral("stand"), pos, corridorSpots[std::size_t(index)]});
    }

    static const QSet<QString> kJobKinds{QStringLiteral("build"), QStringLiteral("emu"),
                                         QStringLiteral("queue"), QStringLiteral("qemu")};
    _endGone(
        v3Entries(block, "recent"), QStringLiteral("b:"), first,
        [&plan](const QString &key, const OV3Actor &rec) {
            return kJobKinds.contains(rec.kind) && !plan.contains(key);
        },
        &OV3Layer::_finishBuild,
        [this](const kjson::Object &entry) {
            const bool ok = kjson::flag(kjson::at(entry, "ok"));
            _feed(ok ? QStringLiteral("ov3_feed_build_done")
                     : QStringLiteral("ov3_feed_build_fail"),
                  _bName(entry, QStringLiteral("build")), entry,
                  ok ? office_world_style::kV3Done : office_world_style::kV3Failed);
        });

    for (const auto &[key, job] : plan) {
        std::shared_ptr<OActor> actor = _listed(key);
        if (!actor) {
            const std::uint32_t h = ov3Fnv(key);
            const bool emu = job.kind == QLatin1String("emu") || job.kind == QLatin1String("qemu");
            // The masks match the sprites that `ov3CharReqs` asks for: "em0" and "em1", "bd0" to
            // "bd3".
            const QString sprite = emu ? QStringLiteral("em") + QString::number(h & 1U)
                                       : QStringLiteral("bd") + QString::number(h & 3U);
            actor = _make(key, job.kind, job.j, sprite, _bShort(job.j, job.kind), first,
                          QStringLiteral("server"));
            if (!first && job.kind == QLatin1String("build"))
                _feed(QStringLiteral("ov3_feed_build_start"),
                      _bName(job.j, QStringLiteral("build")), job.j,
                      office_world_style::kV3Building);
        }
        OV3Actor *rec = v3of(*actor);
        if (!rec)
            continue;
        // A queue label has no end time, so "#2" would stay over a job that has moved to a bench
        // if it were not cleared with the change of kind.
        if (rec->kind != job.kind && actor->bubble && actor->bubble->startsWith(QLatin1Char('#')))
            actor->bubble.reset();
        rec->data = job.j;
        rec->kind = job.kind;
        rec->pos = job.pos;
        actor->name = _bShort(job.j, job.kind);
        actor->color = v3JobTint(job.kind);
        // The kind is part of the slot, so a change of kind counts as a move even on the same
        // tile, and the pose is set anew.
        const QString slot = job.kind + QLatin1Char(':') + v3TileSlot(*job.spot);
        if (rec->slot != slot) {
            rec->slot = slot;
            _moveTo(*actor, job.spot, first, job.mode);
        }
    }
}

// Unlike a failed task, a failed build stays at its spot and leaves 15 seconds later; the
// balloon's 20 seconds cover that wait.
void OV3Layer::_finishBuild(OActor &actor, const std::optional<kjson::Object> &entry)
{
    OV3Actor *rec = _startLeaving(actor, entry);
    if (!rec)
        return;
    const std::function<void()> leave = _leaver(sim._sharedOf(actor));
    if (kjson::flag(kjson::at(*entry, "ok"))) {
        _cheer(actor, *rec, QStringLiteral("ov3_b_done"), 60);
        _feed(QStringLiteral("ov3_feed_build_done"), _bName(*entry, QStringLiteral("build")),
              *entry, office_world_style::kV3Done);
        _later(actor, leave, 2.6);
        return;
    }
    rec->failure = *entry;
    actor.color = office_world_style::kV3Failed;
    _balloon(actor, tr(QStringLiteral("ov3_b_failed"), {}), QStringLiteral("alert"), 20);
    sim.emitNote(actor, office_world_style::kV3Failed, 1.6, 0.6);
    _feed(QStringLiteral("ov3_feed_build_fail"), _bName(*entry, QStringLiteral("build")), *entry,
          office_world_style::kV3Failed);
    _later(actor, leave, 15);
}

void OV3Layer::_feed(const QString &textKey, const QString &name, const kjson::Object &entry,
                     const QString &color)
{
    // The text key is part of the marker, so the start and the end of one job are separate lines,
    // while the same event met again, in a later answer or through both a figure and `recent`, is
    // not fed twice.
    const QString marker = textKey + QLatin1Char(':') +
                           kjson::textOr(kjson::at(entry, "key"), kNull) + QLatin1Char(':') +
                           kjson::str(entry, "ended");
    if (fedKeys.contains(marker))
        return;
    m_current.insert(marker);
    remember(fedKeys, m_fedOrder, marker, m_current);
    const QString word = kjson::str(entry, "reason");
    const QString reason =
        word.isEmpty() ? QString() : tr(QStringLiteral("ov3_reason_") + word, {});
    if (onFeed)
        onFeed(tr(textKey, {{QStringLiteral("name"), name}, {QStringLiteral("r"), reason}}), color);
}

QString OV3Layer::_bName(const kjson::Object &job, const QString &kind) const
{
    const QString name = kjson::str(job, "name");
    if (full() && !name.isEmpty())
        return name;
    const bool emu = kind == QLatin1String("emu") || kind == QLatin1String("qemu");
    return tr(emu ? QStringLiteral("ov3_b_emu_actor") : QStringLiteral("ov3_b_builder"), {}) +
           QLatin1Char(' ') + v3KeyPart(kjson::str(job, "key")).toUpper();
}

// Shortens a job's name for its figure: "Android: release build" becomes "Android", the text
// before the first colon if it has 2 to 24 characters. The result is then cut to 22.
QString OV3Layer::_bShort(const kjson::Object &job, const QString &kind) const
{
    QString text = _bName(job, kind);
    static const QRegularExpression kPrefix(QStringLiteral("^([^:]{2,24}):"));
    const QRegularExpressionMatch prefix = kPrefix.match(text);
    if (prefix.hasMatch() && v3PointCount(prefix.captured(1)) <= 24)
        text = prefix.captured(1);
    if (v3PointCount(text) > 22)
        text = v3Points(text, 0, 22);
    return text;
}

// --- Reception and sale flashes ---

void OV3Layer::_applyReception(const kjson::Object &receptionPart, const kjson::Object &frontsPart)
{
    reception = receptionPart;
    fronts = frontsPart;
    const bool first = firstReception;
    firstReception = false;

    // Sale flashes are handled before the reception's own check, so they work while the reception
    // is not available.
    if (kjson::flag(kjson::at(fronts, "available"))) {
        const QList<kjson::Object> flashes = v3Entries(fronts, "flash");
        for (const kjson::Object &item : flashes)
            m_current.insert(kjson::str(item, "key"));
        for (const kjson::Object &item : flashes) {
            const QString key = kjson::str(item, "key");
            // Read before the key is remembered, which would make a new flash look old. The first
            // pass marks what it finds without playing it.
            const bool seen = flashSeen.contains(key);
            remember(flashSeen, m_flashOrder, key, m_current);
            if (seen || first)
                continue;
            const OWorld &world = *sim.world;
            ORoom *room = world.roomOf(kjson::str(item, "room"));
            if (!room)
                room = world.roomOf(QStringLiteral("dept:15"));
            if (!room)
                room = world.roomOf(QStringLiteral("hub"));
            if (!room || !onFlash)
                continue;
            onFlash(*room, kjson::str(item, "product"), kjson::number(kjson::at(item, "amount")));
        }
    }

    forgetGone();
    if (!kjson::flag(kjson::at(reception, "available")))
        return;

    std::vector<qint64> uids{35, 120};
    if (const kjson::Value *list = v3Member(reception, "attendants")) {
        if (!list->is_array())
            throw OV3Error("attendants is not a list");
        uids.clear();
        for (const kjson::Value &uid : list->get_array())
            uids.push_back(kjson::integer(&uid, 0));
    }
    for (std::size_t i = 0; i < uids.size() && i < 2; ++i) {
        const int uid = int(std::clamp<qint64>(uids[i], INT_MIN, INT_MAX));
        // An attendant made by an earlier answer is kept and not made again. Attendants live in
        // their own map, outside `actors`, so the loops that send figures off do not see them.
        if (attendants.contains(uid) || i >= attendantSpots.size())
            continue;
        const std::shared_ptr<OActor> *agent = sim.agents.find(uid);
        const QString key = QStringLiteral("att") + QString::number(uid);
        kjson::Object data;
        data["uid"] = uid;
        std::shared_ptr<OActor> actor =
            sim._makeActor(QStringLiteral("task"), int(ov3Fnv(key) & kV3IdBits), data);
        actor->sprite = uid == 35 ? QStringLiteral("ra35") : QStringLiteral("ra120");
        actor->speed = 50;
        actor->name = agent ? (*agent)->name
                            : (uid == 35 ? QStringLiteral("Quenra") : QStringLiteral("VELCHAT AI"));
        auto rec = std::make_shared<OV3Actor>();
        rec->key = key;
        rec->kind = QStringLiteral("ratt");
        rec->data = data;
        actor->v3Actor = rec;
        actor->color = office_world_style::kApplyReceptionActorMediumOrchid;
        sim.placeAt(*actor, attendantSpots[i]);
        actor->pose = QStringLiteral("sit");
        actor->visible = true;
        attendants.insert(uid, actor);
    }

    struct Wanted {
        kjson::Object client;
        OSpotRef spot;
        QString pose;
        int pos = 0;
        bool serving = false;
    };
    OOrderedMap<QString, Wanted> wanted;
    const QList<kjson::Object> serving = v3Entries(reception, "serving");
    for (int i = 0; i < serving.size() && i < int(counterSpots.size()); ++i) {
        wanted.insert(
            kjson::str(serving[i], "key"),
            Wanted{serving[i], counterSpots[std::size_t(i)], QStringLiteral("stand"), 0, true});
    }
    const QList<kjson::Object> waiting = v3Entries(reception, "waiting");
    const int s = int(sofaSpots.size());
    const int q = int(queueSpots.size());
    for (int i = 0; i < waiting.size(); ++i) {
        const QString key = kjson::str(waiting[i], "key");
        // A client in both lists counts as being served; its waiting seat stays empty, as i moves
        // on.
        if (wanted.contains(key))
            continue;
        OSpotRef spot;
        QString pose;
        // Sofas fill first, then the standing queue. With 4 sofas and 8 tiles, index 5 gets tile
        // 1, while index 12 finds no place and is not drawn.
        if (i < s) {
            spot = sofaSpots[std::size_t(i)];
            pose = QStringLiteral("sit");
        } else if (i - s < q) {
            spot = queueSpots[std::size_t(i - s)];
            pose = QStringLiteral("stand");
        } else {
            continue;
        }
        const int pos = int(std::clamp<qint64>(kjson::integer(v3Member(waiting[i], "pos"), i + 1),
                                               -1000000, 1000000));
        wanted.insert(key, Wanted{waiting[i], spot, pose, pos, false});
    }

    std::vector<std::pair<QString, std::shared_ptr<OActor>>> snapshot(actors.begin(), actors.end());
    for (const auto &[key, actor] : snapshot) {
        OV3Actor *rec = v3of(*actor);
        if (!rec || rec->kind != QLatin1String("rclient") || wanted.contains(key) || rec->leaving)
            continue;
        rec->leaving = true;
        rec->slot = QStringLiteral("leaving");
        // The client waves first and sets off 1.2 seconds later, with the balloon lasting up to 3;
        // `_listed` can still call this off.
        actor->bubble = QStringLiteral("👋");
        actor->bubbleTone = QStringLiteral("ok");
        actor->bubbleUntil = sim.now + 3;
        const std::weak_ptr<OActor> weak = actor;
        timers.push_back(Timer{sim.now + 1.2, weak, _leaver(weak)});
    }

    bool called = false;
    for (const auto &[key, want] : wanted) {
        std::shared_ptr<OActor> actor = _listed(key);
        if (!actor) {
            actor = _make(key, QStringLiteral("rclient"), want.client,
                          QStringLiteral("rc") + QString::number(ov3Fnv(key) & 7U),
                          clientName(want.client), first, QStringLiteral("lobby"));
            // The slot is set by hand here, in the form compared below, so that the loop does not
            // send the figure to the place it already has.
            if (first) {
                sim.placeAt(*actor, want.spot);
                actor->pose = want.pose;
                actor->v3Actor->slot = v3TileSlot(*want.spot);
            }
        }
        OV3Actor *rec = v3of(*actor);
        if (!rec)
            continue;
        // Compared before `serving` is overwritten: what counts is the change to being served.
        // Several such clients in one answer lead to one call.
        if (want.serving && !rec->serving && !first)
            called = true;
        rec->data = want.client;
        rec->pos = want.pos;
        rec->serving = want.serving;
        actor->name = clientName(want.client);
        actor->color = want.serving ? office_world_style::kApplyReceptionActorSpringGreen
                                    : office_world_style::kApplyReceptionActorLightSkyBlue;
        const QString target = v3TileSlot(*want.spot);
        if (rec->slot == target)
            continue;
        // The slot must go on reading "arriving" until `_arrived` has picked up the place, so just
        // the destination is refreshed.
        if (rec->slot == QLatin1String("arriving")) {
            rec->pending = std::pair(want.spot, want.pose);
            continue;
        }
        rec->slot = target;
        _moveTo(*actor, want.spot, false, want.pose);
    }

    if (called) {
        std::shared_ptr<OActor> caller;
        if (std::shared_ptr<OActor> *found = attendants.find(35))
            caller = *found;
        else if (!attendants.empty())
            caller = attendants.begin()->second;
        if (caller)
            _balloon(*caller, tr(QStringLiteral("ov3_recep_call"), {}), QString(), 4);
    }

    v3RequireMap(reception, "totals");
    const int total = int(std::clamp<qint64>(
        kjson::integer(kjson::at(kjson::object(reception, "totals"), "waiting"), 0), 0, INT_MAX));
    // A line is fed when the number waiting goes up, from 2 to 3 for example; a negative
    // `lastWaiting` means that no count is known yet. It goes to `onFeed` directly, since the same
    // total may rightly be announced again later.
    if (!first && lastWaiting >= 0 && lastWaiting < total && onFeed)
        onFeed(
            tr(QStringLiteral("ov3_feed_recep"), {{QStringLiteral("n"), QString::number(total)}}),
            office_world_style::kApplyReceptionLightSkyBlue);
    lastWaiting = total;
}

QString OV3Layer::clientName(const kjson::Object &client) const
{
    return clientName(kjson::str(client, "first"), kjson::str(client, "key"));
}

QString OV3Layer::clientName(const QString &first, const QString &key) const
{
    if (full() && !first.isEmpty())
        return first;
    return tr(QStringLiteral("ov3_recep_team_name"),
              {{QStringLiteral("k"), v3KeyPart(key.toUpper())}});
}

// --- Status texts and totals ---

QString OV3Layer::statusLine(const OActor &actor) const
{
    const OV3Actor *rec = v3of(actor);
    if (!rec)
        return {};
    const kjson::Object &data = rec->data;
    const QString &kind = rec->kind;
    if (kind == QLatin1String("ratt")) {
        QString line = tr(QStringLiteral("ov3_recep_attendant"), {});
        const int uid = int(v3Count(&data, "uid"));
        const std::shared_ptr<OActor> *agent = sim.agents.find(uid);
        if (agent && (*agent)->intent && (*agent)->intent->kind == QLatin1String("work"))
            line += kV3Sep + tr(QStringLiteral("st_work"), {});
        return line;
    }
    if (kind == QLatin1String("rclient")) {
        const QString product = kjson::str(data, "product");
        const QString tail = product.isEmpty() ? QString() : kV3Sep + product;
        if (rec->serving)
            return tr(QStringLiteral("ov3_recep_serving"), {}) + tail;
        const qint64 since = v3Count(&data, "since");
        const qint64 elapsed =
            since >= 1 ? (sim.wallClock ? sim.wallClock().toSecsSinceEpoch() : 0) - since : 0;
        // Divides by 60 rounding down for negative values too, where C++ would round towards zero:
        // -30 seconds give -(89 / 60) = -1 minute.
        const qint64 minutes = elapsed >= 0 ? elapsed / 60 : -((-elapsed + 59) / 60);
        // 59 minutes read "59min" and 125 read "2h05"; the minutes after the hour are padded to
        // two digits.
        const QString duration =
            minutes < 60 ? QString::number(minutes) + QStringLiteral("min")
                         : QString::number(minutes / 60) + QLatin1Char('h') +
                               QStringLiteral("%1").arg(minutes % 60, 2, 10, QLatin1Char('0'));
        return tr(QStringLiteral("ov3_recep_waiting"),
                  {{QStringLiteral("n"), QString::number(rec->pos)}}) +
               kV3Sep +
               tr(QStringLiteral("ov3_recep_wait_for"), {{QStringLiteral("m"), duration}}) + tail;
    }
    if (kind == QLatin1String("task")) {
        // Leaving is tested before the state, because the record still holds the last state the
        // answer gave.
        if (rec->leaving && rec->failure) {
            QString word = kjson::str(*rec->failure, "reason");
            if (word.isEmpty())
                word = QStringLiteral("error");
            return tr(QStringLiteral("ov3_fail"),
                      {{QStringLiteral("r"), tr(QStringLiteral("ov3_reason_") + word, {})}});
        }
        if (rec->leaving)
            return tr(QStringLiteral("ov3_done"), {});
        if (kjson::str(data, "state") != QLatin1String("queue")) {
            const kjson::Object *work = v3Map(data, "work");
            QString phase = work ? kjson::str(*work, "phase") : QString();
            if (phase.isEmpty())
                phase = QStringLiteral("working");
            QString line = tr(QStringLiteral("ov3_phase_") + phase, {});
            const QString project = work ? kjson::str(*work, "project") : QString();
            if (!project.isEmpty())
                line += kV3Sep + project;
            return line;
        }
        const kjson::Value *qpos = v3Member(data, "queue_pos");
        return tr(QStringLiteral("ov3_queue_pos"),
                  {{QStringLiteral("n"), qpos ? kjson::str(qpos) : QStringLiteral("?")}});
    }
    if (kind == QLatin1String("ratt"))
        return {};
    if (rec->leaving)
        return tr(rec->failure ? QStringLiteral("ov3_b_failed") : QStringLiteral("ov3_b_done"), {});
    if (kind == QLatin1String("queue") || kind == QLatin1String("qemu"))
        return tr(QStringLiteral("ov3_queue_pos"),
                  {{QStringLiteral("n"), QString::number(rec->pos)}});
    // `mlabel` is the machine's label that `_applyBuilds` copied into the job.
    return tr(kind == QLatin1String("emu") ? QStringLiteral("ov3_b_emu")
                                           : QStringLiteral("ov3_b_build"),
              {}) +
           kV3Sep + kjson::str(data, "mlabel");
}

// The presence layer's text wins; the sums of this layer are shown when it has none. Rooms other
// than server, lobby and hub then get an empty suffix.
QString OV3Layer::roomSuffix(const ORoom &room) const
{
    const QString fromPresence = presence->suffix(room);
    if (!fromPresence.isEmpty())
        return fromPresence;
    if (room.key == QLatin1String("server") && kjson::flag(kjson::at(builds, "available"))) {
        OTextValues values;
        for (const auto &[key, n] : buildTotals())
            values.insert(key, QString::number(n));
        return tr(QStringLiteral("ov3_sign_builds"), values);
    }
    if (room.key == QLatin1String("lobby"))
        return receptionSign();
    if (room.key == QLatin1String("hub") && loaded && kjson::flag(kjson::at(vps, "available"))) {
        const VpsCounts counts = vpsCounts();
        return tr(QStringLiteral("ov3_sign_wait"),
                  {{QStringLiteral("u"), QString::number(counts.used)},
                   {QStringLiteral("t"), QString::number(counts.total)},
                   {QStringLiteral("q"), QString::number(counts.queued)}});
    }
    return {};
}

OV3Layer::VpsCounts OV3Layer::vpsCounts() const
{
    VpsCounts counts;
    if (const kjson::Array *tasks = kjson::arr(kjson::at(vps, "tasks"))) {
        for (const kjson::Value &task : *tasks) {
            if (task.is_object() &&
                kjson::str(task.get_object(), "state") == QLatin1String("queue"))
                ++counts.queued;
        }
    }
    const kjson::Object *slotMap = v3Map(vps, "slots");
    counts.used = int(std::clamp<qint64>(v3Count(slotMap, "used"), INT_MIN, INT_MAX));
    counts.total = int(std::clamp<qint64>(v3Count(slotMap, "total"), INT_MIN, INT_MAX));
    return counts;
}

QString OV3Layer::receptionSign() const
{
    if (!kjson::flag(kjson::at(reception, "available")))
        return {};
    const kjson::Object *totals = v3Map(reception, "totals");
    // Values are shown as sent, text or number; a missing one, a map or a list reads "0".
    const auto count = [&](const char *key) {
        const kjson::Value *value = totals ? v3Member(*totals, key) : nullptr;
        return value && !value->is_object() && !value->is_array() ? kjson::str(value)
                                                                  : QStringLiteral("0");
    };
    return tr(QStringLiteral("ov3_recep_sign"),
              {{QStringLiteral("w"), count("waiting")}, {QStringLiteral("s"), count("serving")}});
}

std::map<QString, qint64> OV3Layer::buildTotals() const
{
    const kjson::Object *totals = v3Map(builds, "totals");
    // The left names are placeholders of the sign's text, the right ones members of the answer's
    // `totals`, so neither can be renamed here alone. A missing member counts as 0.
    static const std::array<std::pair<const char *, const char *>, 10> kFields{{
        {"bu", "build_used"},
        {"bt", "build_total"},
        {"eu", "emu_used"},
        {"et", "emu_total"},
        {"m", "maquinas_online"},
        {"mt", "maquinas_total"},
        {"u", "vagas_usadas"},
        {"t", "vagas_total"},
        {"qb", "fila_build"},
        {"qe", "fila_emu"},
    }};
    std::map<QString, qint64> out;
    for (const auto &[shortKey, field] : kFields)
        out[QString::fromLatin1(shortKey)] = v3Count(totals, field);
    return out;
}

// Tells the load of a rack: up to 1 for a machine online, -2 for one not online, -1 for a bench
// with no machine, and no value for a rack outside the benches. Racks are matched by address, so
// the argument has to be the world's own object.
std::optional<double> OV3Layer::rackState(const OObj &rack) const
{
    for (const OV3Bench &bench : benches) {
        if (std::find(bench.racks.begin(), bench.racks.end(), &rack) == bench.racks.end())
            continue;
        if (!bench.machine)
            return -1.0;
        const kjson::Object &machine = *bench.machine;
        if (!kjson::flag(kjson::at(machine, "online")))
            return -2.0;
        const kjson::Object *build = v3Map(machine, "build");
        const kjson::Object *emu = v3Map(machine, "emu");
        const double used = double(v3Count(build, "used") + v3Count(emu, "used"));
        const double total = double(v3Count(build, "total") + v3Count(emu, "total"));
        // Builds and emulators are summed: 2 of 3 and 1 of 2 give 3 / 5 = 0.6. A total of 0 is
        // lifted to 1 to avoid a division by zero, and an overfull machine is held at 1.
        return std::min(1.0, used / std::max(1.0, total));
    }
    return std::nullopt;
}

// --- Characters ---

QList<office_art::OCharReq> ov3CharReqs(const kjson::Object *artDocument)
{
    // The keys made here must cover the sprites the passes choose by hash: a mask of 7 needs
    // eight, 3 needs four, 1 needs two. A range cut here without its mask would leave figures
    // whose sprite was not asked for.
    QList<office_art::OCharReq> out;
    const auto add = [&](const QString &key, const QString &kind, const QString &name) {
        office_art::OCharReq request;
        request.key = key;
        request.kind = kind;
        request.name = name;
        out.append(request);
        // The pointer is good until the next append, so callers use it at once.
        return &out.last();
    };
    for (int i = 0; i < 8; ++i) {
        add(QStringLiteral("tk%1").arg(i), QStringLiteral("agent"),
            QStringLiteral("tarefa_%1").arg(i))
            ->accent = QString::fromLatin1(office_world_style::kV3TaskAccents[std::size_t(i)]);
    }
    for (int i = 0; i < 4; ++i) {
        add(QStringLiteral("bd%1").arg(i), QStringLiteral("agent"),
            QStringLiteral("build_%1").arg(i))
            ->accent = office_world_style::kV3Building;
    }
    for (int i = 0; i < 2; ++i) {
        add(QStringLiteral("em%1").arg(i), QStringLiteral("agent"), QStringLiteral("emu_%1").arg(i))
            ->accent = office_world_style::kV3Emulator;
    }
    for (int i = 0; i < 8; ++i) {
        office_art::OCharReq *request = add(QStringLiteral("rc%1").arg(i), QStringLiteral("person"),
                                            QStringLiteral("visitante_%1").arg(i));
        request->tint = office_world_style::kOv3CharReqsTintDeepSkyBlue;
        request->accent = QString::fromLatin1(office_world_style::kV3TaskAccents[std::size_t(i)]);
        request->jacket = true;
    }
    add(QStringLiteral("ra35"), QStringLiteral("agent"), QStringLiteral("quenra"))->look =
        office_art::officeLook(artDocument, QStringLiteral("quenra"), 35);
    add(QStringLiteral("ra120"), QStringLiteral("agent"), QStringLiteral("velchat_ai"))->look =
        office_art::officeLook(artDocument, QStringLiteral("velchat_ai"), 120);
    return out;
}

} // namespace office_world
