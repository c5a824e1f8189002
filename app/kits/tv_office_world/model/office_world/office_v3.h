#pragma once

// The company's live operations in the office: the build farm at the server room's benches and
// in the corridor queue, the AI work queue's tasks in their product rooms and the hub, the
// reception's visitors and attendants, sale flashes, and the people online in the products
// (the presence layer), with the status lines and signs painted over them.

#include "core/json.h"
#include "office_actor.h"
#include "office_sim.h"
#include "office_world.h"

#include "kits/tv_office_world/model/office_art/office_art.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace office_world {

/// Placeholder values of a text ("{n}" → values["n"]).
using OTextValues = QHash<QString, QString>;
/// The view's text lookup: the text of a key with its placeholders filled; a key without text
/// gives the key itself.
using OTr = std::function<QString(const QString &key, const OTextValues &values)>;

/// A V3 answer of the wrong form: a part that is not a map, or a container of the wrong kind.
/// The poll that handed it over marks the layer stale.
class OV3Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// 32-bit FNV-1a over the UTF-8 bytes of a text (the empty text gives 2166136261).
[[nodiscard]] std::uint32_t ov3Fnv(const QString &text);
/// The same hash under the presence layer's name.
[[nodiscard]] inline std::uint32_t presenceHash(const QString &text)
{
    return ov3Fnv(text);
}

/// The V3 layer's companion record of one of its figures (`OActor::v3Actor`).
struct OV3Actor {
    /// The server key of the task, build, emulator, queue entry or client; "att" + uid for an
    /// attendant.
    QString key;
    /// "task", "build", "emu", "qemu", "queue", "rclient" or "ratt".
    QString kind;
    kjson::Object data;
    /// Where it was last sent: "wait:<n>" / "run:<room>" for tasks, "<kind>:<tx>:<ty>" for the
    /// build farm, "<tx>:<ty>" for clients; "arriving" while it rides in, "leaving" once gone
    /// from the data, empty for none.
    QString slot;
    bool leaving = false;
    double cheerUntil = 0;
    std::optional<kjson::Object> failure;
    int pos = 0;
    bool serving = false;
    /// A move to make as soon as the figure is free (out of its elevator).
    std::optional<std::pair<OSpotRef, QString>> pending;
};

/// One of the server room's four build benches.
struct OV3Bench {
    std::vector<OObj *> racks;
    std::vector<OSpotRef> spots;
    std::optional<kjson::Object> machine;
};

/// One entry of the presence plan.
struct OPresencePlanEntry {
    kjson::Object membership;
    kjson::Object person;
    QString room;
    int slot = 0;
};

/// The rooms chosen for the online users at `nowSeconds`: a weighted rotation of 12-second
/// slots per user (weights capped at 60), at most 8 users per room and 40 per floor, users in
/// key order. Rooms carry their `floor`. Hostile values count as missing.
[[nodiscard]] std::vector<OPresencePlanEntry> presencePlan(const QList<kjson::Object> &people,
                                                           const QList<kjson::Object> &rooms,
                                                           qint64 nowSeconds);

/// The people online in the company's products, as figures in their product rooms, and the
/// per-frame crowd cap (8 visible figures per room, 40 per floor, every kind counted).
class OPresenceLayer {
public:
    OPresenceLayer(OSim &sim, OTr tr);

    /// Takes the "occupancy" part of a V3 answer and plans at once. `rooms` or `people` that is
    /// not a list, or an `at` that is not a number, throws `OV3Error`.
    void apply(const kjson::Object &occupancy);
    /// Stale data hides every figure; otherwise the persons hidden last frame come back, a new
    /// 12-second slot plans again, and the persons that a figure stands in for are hidden.
    void tick();
    /// Hides, for this frame, every visible actor beyond 8 in its room or 40 on its floor.
    void cap();
    /// Shows again the actors `cap` hid in the last frame.
    void restore();
    /// The presence part of a room's sign: the counts of an occupancy room ("+n" for the
    /// figures still online and not shown), its unavailable text, or "+n" for the actors the cap
    /// hid in a room without occupancy entry; empty for none.
    [[nodiscard]] QString suffix(const ORoom &room) const;
    /// The seats of a room (every third walkable tile inside its margins), kept once computed.
    [[nodiscard]] const std::vector<OSpotRef> &seats(const QString &roomKey);
    /// The floor number of a room: its upper level, 2 on the second floor, else 1.
    [[nodiscard]] static int floorOf(const ORoom &room);

    OSim &sim;
    OTr tr;
    OOrderedMap<QString, kjson::Object> rooms;
    OOrderedMap<QString, std::shared_ptr<OActor>> actors;
    QHash<QString, std::vector<OSpotRef>> seatCache;
    OOrderedMap<int, std::weak_ptr<OActor>> hidden;
    QList<kjson::Object> people;
    QHash<QString, int> shown;
    qint64 lastSlot = -1;
    qint64 at = 0;
    QSet<const OActor *> capped;
    QHash<QString, int> overflow;

private:
    [[nodiscard]] qint64 nowSeconds() const;
    /// The lower-case hexadecimal hash of "u:" + a person's id, computed once per id.
    [[nodiscard]] const QString &personKeyHash(int id);
    QHash<int, QString> m_personHex;
    /// Figures hidden while the data was stale, shown again when fresh data comes.
    QSet<const OActor *> m_staleHidden;
};

/// The V3 layer: the server's live operations as figures over the ordinary simulation. It
/// installs itself as the simulation's tick, arrival and frame-end hooks and takes them away
/// again when it goes, so it must go before its simulation; the view hands it every V3 answer.
/// UI thread; the world does not change while it lives.
class OV3Layer {
public:
    using OConfetti = std::function<void(double x, double y, int count)>;
    using OFeedLine = std::function<void(const QString &text, const QString &color)>;
    using OFlash =
        std::function<void(ORoom &room, const QString &product, std::optional<double> amount)>;

    OV3Layer(OSim &sim, OTr tr, OConfetti onConfetti, OFeedLine onFeed);
    OV3Layer(const OV3Layer &) = delete;
    OV3Layer &operator=(const OV3Layer &) = delete;
    ~OV3Layer();

    /// Takes one V3 answer: tasks, builds, reception and fronts, occupancy, in this order. A part
    /// of the wrong form throws `OV3Error` at its step (the steps before stay applied); the
    /// caller then sets `stale`.
    void apply(const kjson::Object &data);
    [[nodiscard]] bool full() const { return view == QLatin1String("full"); }
    /// The companion record of a layer figure, or none for any other actor.
    [[nodiscard]] static OV3Actor *v3of(const OActor &actor) { return actor.v3Actor.get(); }

    // --- The frame step and shared operations ---
    void _tick(double dt, double now);
    std::shared_ptr<OActor> _make(const QString &key, const QString &kind,
                                  const kjson::Object &data, const QString &sprite,
                                  const QString &name, bool instant, const QString &room);
    void _balloon(OActor &actor, const QString &text, const QString &tone, double secs);
    void _later(OActor &actor, std::function<void()> action, double secs);

    // --- Placement and waiting ---
    void _moveTo(OActor &actor, const OSpotRef &spot, bool instant, const QString &pose);
    void _arrived(OActor &actor);
    void _place(OActor &actor, const kjson::Object &data, bool instant, int index);
    void _seat(OActor &actor);
    [[nodiscard]] std::pair<QString, QString> _targetFor(const kjson::Object &data,
                                                         int index) const;
    [[nodiscard]] QString roomForTask(const kjson::Object &data) const;
    [[nodiscard]] const std::pair<std::vector<OSpotRef>, std::vector<OSpotRef>> &_waitSpots();
    [[nodiscard]] QList<kjson::Object> _waiting() const;

    // --- The three passes ---
    /// The actor of a key the answer lists (none when it has none yet), its departure called
    /// off when it was leaving.
    [[nodiscard]] std::shared_ptr<OActor> _listed(const QString &key);
    using Finish = void (OV3Layer::*)(OActor &actor, const std::optional<kjson::Object> &entry);
    /// The ended entries of a pass (`recent`, marked by `prefix`, key and end): every actor
    /// not leaving that `gone` says the answer dropped is sent off through `finish`, with its
    /// entry when that end is news; every other new end is fed through `feedEnded`. On the
    /// first answer the ends already there are old news.
    void _endGone(const QList<kjson::Object> &recent, const QString &prefix, bool first,
                  const std::function<bool(const QString &, const OV3Actor &)> &gone, Finish finish,
                  const std::function<void(const kjson::Object &)> &feedEnded);
    /// Marks the actor leaving; without an ended entry it goes to the elevator at once and
    /// none comes back, else its companion record.
    OV3Actor *_startLeaving(OActor &actor, const std::optional<kjson::Object> &entry);
    /// The step that later takes the actor to the elevator, if it is still there.
    [[nodiscard]] std::function<void()> _leaver(std::weak_ptr<OActor> actor);
    /// A done job's cheer: facing the room, a balloon of `textKey` and confetti.
    void _cheer(OActor &actor, OV3Actor &rec, const QString &textKey, int confetti);
    void _applyTasks(const kjson::Object &vps);
    void _finishTask(OActor &actor, const std::optional<kjson::Object> &entry);
    [[nodiscard]] QString displayName(const kjson::Object &task) const;
    /// The same of a task's `short` and `key` texts.
    [[nodiscard]] QString displayName(const QString &shortName, const QString &key) const;
    [[nodiscard]] static QString phaseColor(const kjson::Object &task);
    void _applyBuilds(const kjson::Object &builds);
    void _finishBuild(OActor &actor, const std::optional<kjson::Object> &entry);
    void _feed(const QString &textKey, const QString &name, const kjson::Object &entry,
               const QString &color);
    [[nodiscard]] QString _bName(const kjson::Object &job, const QString &kind) const;
    [[nodiscard]] QString _bShort(const kjson::Object &job, const QString &kind) const;
    void _applyReception(const kjson::Object &reception, const kjson::Object &fronts);
    [[nodiscard]] QString clientName(const kjson::Object &client) const;
    /// The same of a client's `first` and `key` texts.
    [[nodiscard]] QString clientName(const QString &first, const QString &key) const;

    // --- Status texts and totals (read while painting; never throw) ---
    [[nodiscard]] QString statusLine(const OActor &actor) const;
    [[nodiscard]] QString roomSuffix(const ORoom &room) const;
    struct VpsCounts {
        int queued = 0;
        int total = 0;
        int used = 0;
    };
    [[nodiscard]] VpsCounts vpsCounts() const;
    [[nodiscard]] QString receptionSign() const;
    [[nodiscard]] std::map<QString, qint64> buildTotals() const;
    [[nodiscard]] std::optional<double> rackState(const OObj &rack) const;

    std::vector<OSpotRef> attendantSpots;
    std::vector<OSpotRef> counterSpots;
    std::vector<OSpotRef> sofaSpots;
    std::vector<OSpotRef> queueSpots;
    kjson::Object reception;
    kjson::Object fronts;
    OOrderedMap<int, std::shared_ptr<OActor>> attendants;
    QSet<QString> flashSeen;
    bool firstReception = true;
    int lastWaiting = -1;
    OFlash onFlash;
    OSim &sim;
    OTr tr;
    OFeedLine onFeed;
    OConfetti onConfetti;
    std::unique_ptr<OPresenceLayer> presence;
    std::vector<std::pair<QString, QString>> _productRooms;
    std::vector<OV3Bench> benches;
    std::vector<OSpotRef> corridorSpots;
    QString view = QStringLiteral("none");
    kjson::Object vps;
    kjson::Object builds;
    bool loaded = false;
    bool stale = false;
    /// The last V3 poll got no answer (the view's live dot turns amber until the next one).
    bool pollFailed = false;
    bool firstTasks = true;
    bool firstBuilds = true;
    OOrderedMap<QString, std::shared_ptr<OActor>> actors;
    QSet<QString> endedSeen;
    std::optional<std::pair<std::vector<OSpotRef>, std::vector<OSpotRef>>> waitCache;
    struct Timer {
        double due = 0;
        std::weak_ptr<OActor> actor;
        std::function<void()> action;
    };
    std::vector<Timer> timers;
    QSet<QString> fedKeys;

    /// At most this many markers stay in `endedSeen`, `fedKeys` and `flashSeen`.
    static constexpr int kMarkers = 5000;

private:
    OSpotRef makeSpot(ORoom *room, int tx, int ty, double x, double y, const QString &facing);
    [[nodiscard]] bool inSim(const OActor &actor) const;
    /// Adds a marker to a bounded set; the oldest go first, never one of `keep`.
    void remember(QSet<QString> &set, std::deque<QString> &order, const QString &marker,
                  const QSet<QString> &keep);
    void forgetGone();
    std::deque<QString> m_endedOrder;
    std::deque<QString> m_fedOrder;
    std::deque<QString> m_flashOrder;
    /// The markers of the answer being applied (never dropped while it applies).
    QSet<QString> m_current;
};

/// The fixed characters the V3 layer draws (tasks, builders, emulators, visitors and the two
/// attendants), in bake order; `artDocument` the office art (the attendants' looks).
[[nodiscard]] QList<office_art::OCharReq> ov3CharReqs(const kjson::Object *artDocument);

} // namespace office_world
