#pragma once

#include "core/json.h"
#include "kits/tv_office_world/model/office_world/office_world_style.h"
#include "pathfinder.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

namespace office_world {

struct OActor;
struct OElevator;
struct OObj;
struct OSpot;
/// What an agent does between tasks (the routines' own model).
struct ORoutine;
/// The V3 layer's companion record of a figure (the V3 layer's own model).
struct OV3Actor;

/// A continuation of an actor's walk or ride; it is handed the actor it runs for.
using OActorStep = std::function<void(OActor &)>;

/// A spot an actor walks to or occupies: either one of the world's spots (owned by the world,
/// which outlives every actor) or a spot made on the fly for one trip (a random floor tile, an
/// elevator door, a place beside a worker), owned by the references to it, so it lives as long
/// as some actor or ride still points at it. Converts to and from a plain `OSpot *`.
class OSpotRef {
public:
    OSpotRef() = default;
    OSpotRef(std::nullptr_t) {}
    /// A world spot (not owned).
    OSpotRef(OSpot *worldSpot) : m_spot(worldSpot) {}
    /// A spot made on the fly, shared by its references.
    explicit OSpotRef(std::shared_ptr<OSpot> made) : m_spot(made.get()), m_made(std::move(made)) {}

    [[nodiscard]] OSpot *get() const { return m_spot; }
    operator OSpot *() const { return m_spot; }
    OSpot *operator->() const { return m_spot; }
    OSpot &operator*() const { return *m_spot; }

private:
    OSpot *m_spot = nullptr;
    std::shared_ptr<OSpot> m_made;
};

/// What an actor is about: the maker sets every field. A new decision replaces an actor's
/// intent only when its `key` differs.
struct OIntent {
    /// "present", "lunch", "break", "work", "talk", "recent", "idle", "fab", "fabidle",
    /// "fabvisit", "patrol", "leaving", "vps" or "occupant".
    QString kind;
    QString key;
    std::optional<QString> room;
    /// What the desk monitor shows while seated: "task", "ocr", "report", "chat" or "recent".
    std::optional<QString> screen;
    /// The intent belongs to the factory side (floor staff's lunch and break).
    bool factory = false;
    /// The conversation partner; weak, so a departed partner leaves nothing dangling.
    std::weak_ptr<OActor> peer;
    std::optional<kjson::Object> conversation;
    std::optional<kjson::Object> worker;
    std::optional<kjson::Object> requester;

    /// The requester's `name` as text ("" without a requester).
    [[nodiscard]] QString requesterName() const
    {
        return requester ? kjson::str(*requester, "name") : QString();
    }
};

/// Waiting at an elevator's door for its cab.
struct OElevatorWait {
    OElevator *elevator = nullptr;
    OActorStep then;
    double since = 0;
};

/// Riding an elevator between floors.
struct ORide {
    OActorStep then;
    OSpotRef target;
    OElevator *from = nullptr;
    OElevator *to = nullptr;
    double arriveAt = 0;
};

/// One figure of the office: a staff member ("person"), an AI agent ("agent") or a figure the
/// V3 or the presence layer drives ("task"). A plain record owned by its simulation (shared
/// ownership); references to other actors are weak. Positions are world pixels (feet), times
/// the simulation's `now`. The simulation's actor maker sets `phase`, `speed` and
/// `nextRoutineAt` from its generator and clock.
struct OActor {
    OActor(QString kind, int id, kjson::Object data)
        : kind(std::move(kind)), id(id), data(std::move(data))
    {
    }

    QString kind;
    int id = 0;
    kjson::Object data;
    std::optional<QString> sprite;
    std::optional<QString> bubble;
    QString bubbleTone; // "", "ok" or "alert"
    double bubbleUntil = 0;
    double chatterUntil = 0;
    std::shared_ptr<OV3Actor> v3Actor;
    QString name;
    double x = 0;
    double y = 0;
    double headX = 0;
    double headY = 0;
    double sidestep = 0;
    double stride = 0;
    double blockedFor = 0;
    double doorWait = 0;
    double speed = 44;
    double frameTimer = 0;
    double phase = 0;
    QString facing = QStringLiteral("down");
    QString pose = QStringLiteral("stand");
    QString state = QStringLiteral("idle"); // "idle", "walking", "arrived"
    int walkFrame = 0;
    int altFrame = 0;
    bool visible = false;
    bool atDesk = false;
    bool carrying = false;
    bool leaving = false;
    bool walksIn = false;
    ORoute path;
    int pathIndex = 0;
    OSpotRef target;
    OSpotRef spot;
    OSpot *home = nullptr;
    OSpotRef talkSpot;
    OActorStep onArrive;
    std::optional<OIntent> intent;
    std::shared_ptr<ORoutine> routine;
    double nextRoutineAt = 0;
    double talkSince = 0;
    double goneAt = 0;
    QString color = office_world_style::kOfficeActorTurquoise;
    OObj *chair = nullptr;
    OElevator *inElevator = nullptr;
    OElevator *outElevator = nullptr;
    std::optional<OIntent> pendingIntent;
    std::optional<OElevatorWait> elevatorWait;
    std::optional<ORide> ride;
    OActorStep afterWave;
    double waveUntil = 0;
    std::optional<QString> wavePose;
    std::optional<QString> machine;
    bool exitsOutside = false;
    double patrolUntil = 0;
    double patrolSince = 0;
    std::weak_ptr<OActor> patrolBuddy;
    std::optional<QString> patrolRoom;

    /// The `presence` block of a presence figure's data (a map), or none for other figures.
    [[nodiscard]] const kjson::Object *presence() const
    {
        return kjson::obj(kjson::at(data, "presence"));
    }
    /// The claim id a spot records for its holder: id and kind joined by ":" ("17:person").
    [[nodiscard]] QString cid() const { return QString::number(id) + QLatin1Char(':') + kind; }
};

} // namespace office_world
