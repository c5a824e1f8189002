#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>
#include <utility>

/// The AI office's live-operations answers as the view reads them, once, where they arrive:
/// the access answer, a V3 answer's manifest and games, and a map document ("mapa") with its
/// upper floors and products. The floors, products, games and the art document are free-form
/// blocks the world builder, the simulation and the baker read: they stay `kjson` values here.
/// Nothing in them fails: a member of the wrong kind reads as absent, texts are read with
/// `kjson::str` (a number as its digits, "" for anything else). Also the names the view shows
/// for places of the world, read from the world's own blocks. Pure; any thread.
namespace office_world {

/// The access answer (`call=access`): its texts (`copy`, shown even on a refusal) and whether
/// the office may be shown (`allowed` is true).
struct OAccessAnswer {
    QHash<QString, QString> copy;
    bool allowed = false;

    [[nodiscard]] static OAccessAnswer fromJson(const kjson::Object &answer);
};

/// The document revisions a V3 answer's `manifest` names ("" for none).
struct OV3Manifest {
    QString mapRev;
    QString artRev;

    /// None when the answer has no `manifest` map.
    [[nodiscard]] static std::optional<OV3Manifest> of(const kjson::Object &answer);
};

/// One game of a V3 answer (`games.games`, the entries that are maps).
struct OV3Game {
    QString key;
    /// The game asks for fireworks (`fireworks` is true).
    bool fireworks = false;
    /// The game's block as the simulation keeps it.
    kjson::Object block;
};
/// The games of a V3 answer.
[[nodiscard]] QList<OV3Game> ov3Games(const kjson::Object &answer);

/// A map document: its revision, the upper floors and the products (each when a list), and
/// the rooms the floors hold (key and name, in order).
struct OMapDoc {
    QString rev;
    std::optional<kjson::Array> floors;
    std::optional<kjson::Array> products;
    QList<std::pair<QString, QString>> rooms;

    [[nodiscard]] static OMapDoc fromJson(const kjson::Object &doc);
};

/// An answer of the operator's controls (`ctl` requests and confirmations): whether it was
/// taken (`ok` is true), the refusal's `error` with its `min`, `max` and `state`, a log's
/// `lines` (the texts among them), whether it is a dry run, the confirmation `code`, and the
/// request's `id` as written (sent back with the confirmation; none is null).
struct OCtlAnswer {
    bool ok = false;
    QString error;
    QString min;
    QString max;
    QString state;
    QStringList lines;
    bool dry = false;
    QString code;
    kjson::Value id;

    [[nodiscard]] static OCtlAnswer fromJson(const kjson::Object &answer);
};

/// The live answer's figures the office's wall screens, racks and machines show, read once
/// when the answer is taken in. Numbers are JSON numbers only (anything else, or a path through
/// something that is no map, reads 0).
struct OLiveBoard {
    /// One engine of `ai_usage.engines` (the entries that are maps).
    struct Engine {
        double calls24h = 0;
        bool active = false;
        /// Of the "velia" group.
        bool velia = false;
    };
    /// Open and done counts of a room's reports and tasks (`room_operations.rooms.<key>`).
    struct RoomOps {
        double reportsOpen = 0;
        double reportsDone = 0;
        double tasksOpen = 0;
        double tasksDone = 0;
    };

    /// `metrics`: load, memory and disk percent, cron runs of late and running now.
    double loadPercent = 0;
    double memoryPercent = 0;
    double diskPercent = 0;
    double cronRecent = 0;
    double cronRunning = 0;
    /// Distinct agents at work (`working` entries naming an `agent_uid`), and all agents.
    int agentsWorking = 0;
    int agents = 0;
    /// The top bar's count of agents at work: distinct `agent_uid` texts that are not empty.
    int agentsBusy = 0;
    /// `processing.resolver.total`, and as written ("0" when blank or absent).
    double resolverTotal = 0;
    QString queueText;
    /// `ai_usage.current.label`: the engine in use, when `ai_usage.current` is a map.
    std::optional<QString> engineLabel;
    QList<Engine> engines;
    /// `ai_usage.groups.velia.calls_1h`.
    double veliaCalls1h = 0;
    /// By room key (the members of `room_operations.rooms` that are maps).
    QHash<QString, RoomOps> rooms;

    [[nodiscard]] static OLiveBoard fromJson(const kjson::Object &live);
};

/// Whether a document's `rev` is the text `rev` (a number is no match for a text).
[[nodiscard]] bool oDocIsRev(const kjson::Object &doc, const QString &rev);

/// The first of `keys` whose text in `block` is not empty; "" when none (or no block).
[[nodiscard]] QString oFirstText(const std::optional<kjson::Object> &block,
                                 std::initializer_list<const char *> keys);
/// A department's name in `lang` ("jp" reads "name_ja", another code "name_<code>"), else its
/// "name_pt", from the live answer's `departments` (the one whose `id` is `id`); "" when none.
[[nodiscard]] QString oDepartmentName(const kjson::Object &live, qint64 id, const QString &lang);

/// The number at a path of map keys below `root`; 0 when the path meets no map or the value is
/// no JSON number.
[[nodiscard]] double oNumberAt(const kjson::Object &root,
                               std::initializer_list<std::string_view> path);

} // namespace office_world
