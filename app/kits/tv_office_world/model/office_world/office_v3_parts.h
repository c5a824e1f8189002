#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

/// The V3 layer's task, build and reception parts as the detail window's server room, task hub
/// and reception lobby show them, decoded from the layer's payloads when a window is built.
/// Value types, widget-free; any thread.
///
/// Reading rules: nothing throws. A part or member that is not a map reads as empty, a list
/// that is not a list as no entries (members that are not maps left out); texts through
/// `kjson::str`, whole numbers through `kjson::integer` (0 when missing or not one), flags only
/// for JSON true. An hour row is 24 numbers (each truncated, kept to ±2·10⁹, another value 0);
/// a row of another length, or not a list, reads as none.
namespace office_world {

/// An hour row as the charts show it (see the namespace comment).
[[nodiscard]] QList<int> hourRow(const kjson::Value *raw);
/// The sum of an hour row (0 for none).
[[nodiscard]] qint64 hourSum(const QList<int> &row);

/// A task of the hub's lists (`vps.tasks`, `vps.today` or `vps.recent`). The layer's display
/// name reads `shortName` and `key`.
struct OV3TaskRow {
    QString key;
    /// `short` alone.
    QString shortName;
    QString state;
    /// The first of `title`, `short` and `name` that is not blank; `ownTitle` is `title` alone.
    QString title;
    QString ownTitle;
    /// `name` alone (the presence rooms pick their tasks by its prefix).
    QString name;
    QString outcome;
    QString reason;
    QString reasonArg;
    QString queuePos;
    QString who;
    QString model;
    qint64 started = 0;
    QString workNow;
    QString workPhase;
    QString workAccount;
    QString workModel;
    qint64 workFiles = 0;
    /// `work.actions`: each step's time and text.
    QList<std::pair<QString, QString>> workActions;
    /// `work.median_secs` when it is a number.
    std::optional<double> medianSecs;

    [[nodiscard]] static OV3TaskRow fromJson(const kjson::Object &entry);
};

/// The task hub's part (`vps`): the tasks now, the day's (`today` when the part has the key at
/// all, else `recent`) and the hour rows.
struct OV3Tasks {
    QList<OV3TaskRow> tasks;
    QList<OV3TaskRow> recent;
    QList<int> started;
    QList<int> done;
    QList<int> failed;
    /// `slots.total` as text.
    QString slotsTotal;
    /// `resolver`: each resolver's busy flag and its actions' time and step.
    QList<std::pair<bool, QList<std::pair<QString, QString>>>> resolvers;

    [[nodiscard]] static OV3Tasks fromJson(const kjson::Object &vps);
};

/// A build machine (`builds.machines`). `hasCpu` while the machine sends `cpu_pct` at all.
struct OV3Machine {
    QString label;
    QString kind;
    bool online = false;
    qint64 buildUsed = 0;
    qint64 buildTotal = 0;
    qint64 emuUsed = 0;
    qint64 emuTotal = 0;
    bool hasCpu = false;
    QString cpuPct;
    QString memUsedPct;
    QString diskFreeGb;
    QStringList running;
    QStringList emulators;

    [[nodiscard]] static OV3Machine fromJson(const kjson::Object &machine);
};

/// The server room's part (`builds`): machines, the recent jobs (ok, name) and the hour rows.
struct OV3Builds {
    bool available = false;
    QList<OV3Machine> machines;
    QList<std::pair<bool, QString>> recent;
    QList<int> ok;
    QList<int> fail;

    [[nodiscard]] static OV3Builds fromJson(const kjson::Object &builds);
};

/// A visitor of the reception (`serving`, `waiting`). The layer's client name reads `first`
/// and `key`. `since` is none without the key.
struct OV3Visitor {
    QString first;
    QString key;
    std::optional<qint64> since;
    bool report = false;
    QString product;
    QString pos;

    [[nodiscard]] static OV3Visitor fromJson(const kjson::Object &visitor);
};

/// The reception's part (`reception`): visitors served and waiting, the totals and the hour
/// rows.
struct OV3Reception {
    bool available = false;
    QList<OV3Visitor> serving;
    QList<OV3Visitor> waiting;
    qint64 totalWaiting = 0;
    qint64 totalServing = 0;
    QList<int> fresh;
    QList<int> messages;

    [[nodiscard]] static OV3Reception fromJson(const kjson::Object &reception);
};

/// A sale of the fronts (`fronts.sales`). `amount` is a JSON number (else 0); `yen` its whole
/// yen, 0 when it is not finite or beyond ±9.2·10¹⁸.
struct OV3Sale {
    qint64 at = 0;
    double amount = 0;
    qint64 yen = 0;
    QString product;
    QString client;
    QString room;

    [[nodiscard]] static OV3Sale fromJson(const kjson::Object &sale);
};

/// The whole yen of sales, held at the 64-bit limits (a hostile list cannot overflow it).
[[nodiscard]] qint64 yenSum(const QList<OV3Sale> &sales);

/// A product of the fronts (`fronts.products`): its clients, the ones active now, the tier
/// counts above 0 in the order paid, trial, free, pending, overdue (`hasTiers` while `count`
/// is a map with members), the active hour row and, while `flow` is a map, its sales row.
struct OV3Product {
    QString key;
    qint64 total = 0;
    qint64 activeNow = 0;
    bool hasTiers = false;
    QList<std::pair<QString, qint64>> tiers;
    QList<int> active;
    bool hasFlow = false;
    QList<int> flow;

    [[nodiscard]] static OV3Product fromJson(const kjson::Object &entry);
};

/// The product rooms' part (`fronts`): products, the day's sales and the sales hour row
/// (`sales_total.flow`).
struct OV3Fronts {
    QList<OV3Product> products;
    QList<OV3Sale> sales;
    QList<int> salesFlow;

    /// The last product of that key, or none.
    [[nodiscard]] std::optional<OV3Product> product(const QString &key) const;
    [[nodiscard]] static OV3Fronts fromJson(const kjson::Object &fronts);
};

/// A presence user's place in a product room (an entry of `occupancy.people[].rooms`): the room
/// key and the version as text, and `instances` as text when the entry has the key at all.
struct OV3Membership {
    QString room;
    QString version;
    std::optional<QString> instances;

    [[nodiscard]] static OV3Membership fromJson(const kjson::Object &place);
};

/// A presence user (`occupancy.people`) as a product room's users tab lists them: whether they
/// are anonymous, the photo and name, and their rooms (entries that are not maps left out).
struct OV3PresenceUser {
    bool anonymous = false;
    QString photo;
    QString name;
    QList<OV3Membership> rooms;

    /// The first place in room `key`, or none.
    [[nodiscard]] const OV3Membership *in(const QString &key) const;
    [[nodiscard]] static OV3PresenceUser fromJson(const kjson::Object &person);
};

/// An occupancy room (`occupancy.rooms`) as its window shows it: whether `missing` lists
/// anything (the counts are partial) and `today` as text.
struct OV3OccupancyRoom {
    bool partial = false;
    QString today;

    [[nodiscard]] static OV3OccupancyRoom fromJson(const kjson::Object &room);
};

/// A player of a game's roster: `first` as text and `level` as text when the entry has the key
/// at all, and the `platform`.
struct OV3Player {
    QString first;
    std::optional<QString> level;
    QString platform;

    [[nodiscard]] static OV3Player fromJson(const kjson::Object &player);
};

/// A game's live block as a game room's "now" section shows it: whether the block has `players`
/// at all, `players` when it is a finite JSON number, and `roster` while it is a list (an entry
/// that is not a map holds its place as none).
struct OV3GameNow {
    bool hasPlayers = false;
    std::optional<double> players;
    std::optional<QList<std::optional<OV3Player>>> roster;

    [[nodiscard]] static OV3GameNow fromJson(const kjson::Object &game);
};

/// Why a task failed, as its figure keeps it (`OV3Actor::failure`): the `reason` and whether
/// it will be retried (`retry` is true).
struct OV3Failure {
    QString reason;
    bool retry = false;

    [[nodiscard]] static OV3Failure fromJson(const kjson::Object &failure);
};

/// A build or emulator job as its figure keeps it (`OV3Actor::data`): the machine's label
/// (`mlabel`), the job's `name` and `step`, and when it `started` (Unix seconds, 0 for none).
struct OV3Job {
    QString machine;
    QString name;
    QString step;
    qint64 started = 0;

    [[nodiscard]] static OV3Job fromJson(const kjson::Object &job);
};

/// A reception client's visit as its figure keeps it (`OV3Actor::data`): a report or a chat
/// (`kind`), the `product` and whether it was handed over (`handoff` is true).
struct OV3Visit {
    bool report = false;
    QString product;
    bool handoff = false;

    [[nodiscard]] static OV3Visit fromJson(const kjson::Object &visit);
};

/// The 24 event counts of an agent on the day `today` ("yyyy-MM-dd"), from the live answer's
/// `events`: an event whose `agent_uid` is there and reads as `uid`, with a `created_at` of
/// that day, counts in its hour (characters 12 and 13; 0 when they are not a number).
[[nodiscard]] QList<int> agentEventHours(const kjson::Object &live, qint64 uid,
                                         const QString &today);

/// The 24 event counts of today for a room key, from the world answer's `events`: an event of
/// that `focus` counts in the hour of the first "h:mm" or "hh:mm" its `time` holds (modulo 24);
/// one without counts nowhere.
[[nodiscard]] QList<int> roomEventHours(const kjson::Object &worldData, const QString &roomKey);

} // namespace office_world
