#pragma once

#include "core/json.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace area::automation_board {

/// One report of the resolver's lists (`resolver.now`, `.queue`, `.history`), read with the
/// dashboard's tolerant readers (dx_v2_data.h): `id`, `pos`, `started`, `eta_secs` and `ended`
/// as integers (0 when missing or unusable), the texts with `kjson::fullText` ("" when missing),
/// `ok` with `kjson::flag`. Value; any thread.
struct DxReportRecord {
    qint64 id = 0;
    QString title;
    QString who;
    QString agent;
    QString step;
    qint64 pos = 0;
    qint64 started = 0;
    qint64 etaSecs = 0;
    qint64 ended = 0;
    bool ok = false;

    [[nodiscard]] static DxReportRecord fromJson(const kjson::Object &report);
};

/// The report resolver of a snapshot: its lists `resolver.now`, `.queue` and `.history` (their
/// map elements in the server's order; a list that is no list, or the block `resolver` that is
/// no map, reads as empty), `awaiting_total`, the routing counts `routing.light`, `.heavy` and
/// `.moved` and `kpis.reports_resolved_today` as numbers (none when they do not read as one),
/// `avg_secs` as an integer and `resolver_account` as text. Nothing fails. Value; any thread.
struct DxResolverRecord {
    QList<DxReportRecord> now;
    QList<DxReportRecord> queue;
    QList<DxReportRecord> history;
    std::optional<double> awaitingTotal;
    std::optional<double> resolvedToday;
    std::optional<double> light;
    std::optional<double> heavy;
    std::optional<double> moved;
    qint64 avgSecs = 0;
    QString account;

    [[nodiscard]] static DxResolverRecord fromJson(const kjson::Object &snapshot);
};

/// One AI model of the day's use (`models`): `model` and `provider` as text, `calls`,
/// `calls_1h`, `lat_ms_1h` and `tokens_out` as numbers (none when they do not read as one),
/// `calls` also as an integer for the bars (0 when unusable), `last_at` as an integer and
/// `routes` as the text forms of a list's elements (none for anything else). Value; any thread.
struct DxModelRecord {
    QString model;
    QString provider;
    std::optional<double> calls;
    qint64 callCount = 0;
    std::optional<double> calls1h;
    std::optional<double> latencyMs;
    std::optional<double> tokensOut;
    QStringList routes;
    qint64 lastAt = 0;

    [[nodiscard]] static DxModelRecord fromJson(const kjson::Object &model);
};

/// One service probe (`probes`): `label` as text, `enabled` and `up` with `kjson::flag`, `ms` as an
/// integer. Value; any thread.
struct DxProbeRecord {
    QString label;
    bool enabled = false;
    bool up = false;
    qint64 ms = 0;

    [[nodiscard]] static DxProbeRecord fromJson(const kjson::Object &probe);
};

/// One engine of the cascade (`engines`): `id`, `label`, `model` and `type` as text ("" when
/// missing), `order` and `cooldown_s` as integers (0 when missing or unusable), `essential`,
/// `active`, `in_turn` and `exhausted` with `kjson::flag`. Value; any thread.
struct DxEngineRecord {
    QString id;
    QString label;
    QString model;
    QString type;
    qint64 order = 0;
    qint64 cooldownS = 0;
    bool essential = false;
    bool active = false;
    bool inTurn = false;
    bool exhausted = false;

    [[nodiscard]] static DxEngineRecord fromJson(const kjson::Object &engine);
};

/// One build a machine runs (`build.running`): `name` and `step` as text ("" when missing),
/// `started` as an integer (0 when missing or unusable). Value; any thread.
struct DxMachineBuildRecord {
    QString name;
    QString step;
    qint64 started = 0;
};

/// One build machine (`machines`): `id`, `name`, `ja` and `role` as text ("" when missing),
/// `borrowed` with `kjson::flag`; `online` is known only as the flags true and false (whether the
/// key was sent at all, and sent as null, is kept too: a machine that sends none has no reading);
/// `age_s` as an integer unless missing or null; the slot counts `agents`, `build` and `emu`
/// (`total`, `used`, and `build.queue`) as integers (0 when missing or unusable, a block that is no
/// map reads as empty); `agents.blocked` and `sources` as the text forms of a list's elements (none
/// for anything else); `build.running` its map elements in order. The readings `cpu_pct`,
/// `mem_used_pct`, `disk_free_gb` and `disk_free_pct` are kept as numbers (none when they do
/// not read as one) and, for the detail, as their text forms when sent and not null. Nothing
/// fails. Value; any thread.
struct DxMachineRecord {
    QString id;
    QString name;
    QString ja;
    QString role;
    /// Whether `name` was sent and not null.
    bool named = false;
    bool borrowed = false;
    bool onlineSent = false;
    /// `online` sent as null.
    bool onlineNull = false;
    std::optional<bool> online;
    std::optional<qint64> ageS;
    qint64 agentsTotal = 0;
    qint64 agentsUsed = 0;
    QStringList blocked;
    qint64 buildTotal = 0;
    qint64 buildUsed = 0;
    qint64 buildQueue = 0;
    QList<DxMachineBuildRecord> running;
    qint64 emuTotal = 0;
    qint64 emuUsed = 0;
    std::optional<double> cpu;
    std::optional<double> ram;
    std::optional<double> diskGb;
    std::optional<double> diskPct;
    std::optional<QString> cpuText;
    std::optional<QString> ramText;
    std::optional<QString> diskGbText;
    std::optional<QString> diskPctText;
    QStringList sources;

    [[nodiscard]] static DxMachineRecord fromJson(const kjson::Object &machine);
};

/// The trend of one quota (`quota.trend.<key>`, "c<idx>" for an account, "codex" for the
/// Codex quota): the week's rate `w_rate_h` as a number (none when it does not read as one),
/// the rates `w_rate_h` and `s_rate_h` as their text forms when sent and not null,
/// `w_eta_full` and `s_eta_full` as integers (0 when missing or unusable), `spark` with
/// `dxNums`. A trend that is no map reads as empty. Value; any thread.
struct DxQuotaTrendRecord {
    std::optional<double> weekRate;
    std::optional<QString> weekRateText;
    std::optional<QString> sessionRateText;
    qint64 weekEtaFull = 0;
    qint64 sessionEtaFull = 0;
    QList<double> spark;

    [[nodiscard]] static DxQuotaTrendRecord fromJson(const kjson::Object &trend);
};

/// One model account of the quotas (`quota.accounts`): `idx` as an integer, `name` and `why`
/// as text, `sim`, `free`, `owner` and `big_ok` with `kjson::flag`, the session and week use `s`
/// and `w` as numbers (none when they do not read as one; `w` also as an integer, 0 when
/// unusable), `s_reset` and `w_reset` as integers, and the account's trend. Value; any thread.
struct DxAccountRecord {
    qint64 idx = 0;
    QString name;
    QString why;
    bool sim = false;
    bool free = false;
    bool owner = false;
    bool bigOk = false;
    std::optional<double> session;
    std::optional<double> week;
    qint64 weekWhole = 0;
    qint64 sessionReset = 0;
    qint64 weekReset = 0;
    DxQuotaTrendRecord trend;

    [[nodiscard]] static DxAccountRecord fromJson(const kjson::Object &account,
                                                  const kjson::Object &trend);
};

/// The Codex quota (`quota.codex`): shown only when it is a map with keys (`present`); `ok`
/// with `kjson::flag`, `why` as text, `pct` as a number (none when it does not read as one),
/// `reset` and `win_min` as integers, and the trend "codex" (read whether the quota is
/// present or not). Value; any thread.
struct DxCodexRecord {
    bool present = false;
    bool ok = false;
    QString why;
    std::optional<double> pct;
    qint64 reset = 0;
    qint64 windowMin = 0;
    DxQuotaTrendRecord trend;

    [[nodiscard]] static DxCodexRecord fromJson(const kjson::Object &codex,
                                                const kjson::Object &trend);
};

/// The quotas of a snapshot (`quota`): the reading's time `ts` as an integer, the accounts
/// (the map elements of `accounts` in order, anything else reads as none) and the Codex
/// quota; a block or trend table that is no map reads as empty. Nothing fails. Value; any
/// thread.
struct DxQuotaRecord {
    qint64 ts = 0;
    QList<DxAccountRecord> accounts;
    DxCodexRecord codex;

    [[nodiscard]] static DxQuotaRecord fromJson(const kjson::Object &quota);
};

/// One member of an engine pool's chain: `name` as text, `configured` and `exhausted` with
/// `kjson::flag`. Value; any thread.
struct DxPoolMemberRecord {
    QString name;
    bool configured = false;
    bool exhausted = false;
};

/// One engine pool (`pools`): `key` and `active` as text, `chain` its map elements in order
/// (anything else reads as none). Value; any thread.
struct DxPoolRecord {
    QString key;
    QString active;
    QList<DxPoolMemberRecord> chain;

    [[nodiscard]] static DxPoolRecord fromJson(const kjson::Object &pool);
};

/// One scheduled job of the product (`crons.brisel`): `key` and `error` as text, `enabled`,
/// `failing` and `running` with `kjson::flag`, `started` and `finished` as integers (0 when missing
/// or unusable), `dur_s` as an integer unless missing or null, `runs` and `errors` as numbers
/// (none when they do not read as one). Value; any thread.
struct DxCronRecord {
    QString key;
    QString error;
    bool enabled = false;
    bool failing = false;
    bool running = false;
    qint64 started = 0;
    qint64 finished = 0;
    std::optional<qint64> durationS;
    std::optional<double> runs;
    std::optional<double> errors;

    [[nodiscard]] static DxCronRecord fromJson(const kjson::Object &job);
};

/// One job of the host (`crons.host`): `key`, `label` and `line` as text, `available` and
/// `warn` with `kjson::flag`, `at` as an integer (0 when missing or unusable). Value; any thread.
struct DxHostJobRecord {
    QString key;
    QString label;
    QString line;
    bool available = false;
    bool warn = false;
    qint64 at = 0;

    [[nodiscard]] static DxHostJobRecord fromJson(const kjson::Object &job);
};

/// One task of the queue (`tasks`) or of the day's results (`recent`), or the record the task
/// view builds from both with the task's log: every text with `kjson::fullText` ("" when missing),
/// `priority` with `kjson::flag`, `slot`, `started`, `ended`, `eta_at`, `queue_pos` and `files` as
/// integers (0 when missing or unusable), `progress_pct` as a number (none when it does not
/// read as one). The account that runs it is its `account`, else "Codex" for a Codex model
/// (`model_tag` "codex" or a `model` starting "gpt-"), else "". Value; any thread.
struct DxTaskRecord {
    QString name;
    QString title;
    QString state;
    QString outcome;
    QString source;
    QString who;
    QString pool;
    QString model;
    QString modelTag;
    QString machine;
    QString reason;
    QString reasonArg;
    QString progress;
    QString now;
    QString project;
    /// The account that runs it (see above).
    QString runsOn;
    bool priority = false;
    qint64 slot = 0;
    qint64 started = 0;
    qint64 ended = 0;
    qint64 etaAt = 0;
    qint64 queuePos = 0;
    qint64 files = 0;
    std::optional<double> progressPct;

    /// Running: the state "running" or "stale".
    [[nodiscard]] bool isRun() const;
    /// Waiting: the state "queue", "quota" or "paused".
    [[nodiscard]] bool isWait() const;
    /// Its title, else its name.
    [[nodiscard]] const QString &shownTitle() const { return title.isEmpty() ? name : title; }
    /// Its progress in percent at `now`: `progress_pct` rounded when it reads as a number, else
    /// the share of the time from `started` to `eta_at` that has passed (at most 99; none
    /// without a usable pair).
    [[nodiscard]] std::optional<int> pct(qint64 now) const;

    [[nodiscard]] static DxTaskRecord fromJson(const kjson::Object &task);
};

/// The day's figures per hour (`hours`): the series `started`, `done`, `failed`, `builds_ok`
/// and `builds_fail`, each indexed by hour, read with `dxNums` (a series that is no list reads
/// as none, an element that does not read as a number as 0; an `hours` that is no map as
/// empty). Value; any thread.
struct DxHoursRecord {
    QList<double> started;
    QList<double> done;
    QList<double> failed;
    QList<double> buildsOk;
    QList<double> buildsFail;

    [[nodiscard]] bool operator==(const DxHoursRecord &) const = default;
    [[nodiscard]] static DxHoursRecord fromJson(const kjson::Object &hours);
};

/// The day's key figures (`kpis`, a block that is no map reads as empty): the figures the
/// tiles show as numbers (`kjson::strictNum`: none when they do not read as one), the counts the
/// tiles and the flow graph compare as integers (`dxInt`: 0 when missing or unusable),
/// `success_pct` and `vagas_pct` as their text forms when sent and not null, `motor` as text, and
/// whether `ai_cost_equiv_usd` was sent and not null. Value; any thread.
struct DxKpisRecord {
    std::optional<double> running;
    std::optional<double> queue;
    std::optional<double> quotaWait;
    std::optional<double> doneToday;
    std::optional<double> failedToday;
    std::optional<double> reportsRunning;
    std::optional<double> reportsQueue;
    std::optional<double> reportsAwaiting;
    std::optional<double> reportsResolvedToday;
    std::optional<double> slotsUsed;
    std::optional<double> slotsTotal;
    std::optional<double> machinesOnline;
    std::optional<double> machinesKnown;
    std::optional<double> aiCallsToday;
    std::optional<double> aiTokensToday;
    std::optional<double> cronsFailing;
    std::optional<double> cronsRunning;
    std::optional<double> cronsTotal;
    std::optional<double> aiCostUsd;
    bool aiCostSent = false;
    qint64 runningCount = 0;
    qint64 doneCount = 0;
    qint64 failedCount = 0;
    qint64 machinesTotalCount = 0;
    qint64 machinesKnownCount = 0;
    std::optional<QString> successPct;
    std::optional<QString> slotsFreePct;
    QString motor;

    [[nodiscard]] static DxKpisRecord fromJson(const kjson::Object &kpis);
};

} // namespace area::automation_board

/// One snapshot of the operations dashboard (`dx_v2_page.php?parte=snapshot`), read where the
/// answer arrives.
///
/// Reading rules: every field is optional and read with the dashboard's tolerant readers
/// (dx_v2_data.h), so an empty object is a valid, empty day; `generated_at`, `build_ms` and
/// `day0` read as integers (0 when missing or unusable); `t`, the server's text table, is
/// kept only when it is a map (any other value counts as no table, and the screen asks for the
/// texts again). The report resolver, the engines, the models, the probes, the machines, the
/// quotas, the pools, the forecast, the scheduled jobs, the tasks, the day's hours, the key
/// figures, the assistant's slots, the brake and the stale sources are read once into records
/// (their rules on the records). `raw` keeps the whole answer in the server's key order, a
/// free-form block: the panels' refresh signatures compare its blocks as sent, and the task
/// view lays a fetched task record under the snapshot's own fields. An answer that is not a
/// JSON object fails in the client already (`KApi`); nothing else fails. Value; any thread.
struct DxV2Page {
    kjson::Object raw;
    std::optional<kjson::Object> texts;
    qint64 generatedAt = 0;
    qint64 buildMs = 0;
    qint64 day0 = 0;
    area::automation_board::DxResolverRecord resolver;
    /// `engines`, `models` and `probes`: their map elements in the server's order (anything
    /// else reads as none); `velia.slots.total` and `.chat_reserve` as integers (0 when
    /// missing).
    QList<area::automation_board::DxEngineRecord> engines;
    QList<area::automation_board::DxModelRecord> models;
    QList<area::automation_board::DxProbeRecord> probes;
    /// `machines`: their map elements in the server's order (anything else reads as none).
    QList<area::automation_board::DxMachineRecord> machines;
    /// `tasks` and `recent`: their map elements in the server's order (anything else reads as
    /// none).
    QList<area::automation_board::DxTaskRecord> tasks;
    QList<area::automation_board::DxTaskRecord> recent;
    area::automation_board::DxQuotaRecord quota;
    area::automation_board::DxHoursRecord hours;
    area::automation_board::DxKpisRecord kpis;
    /// `crons.brisel` and `crons.host`: their map elements in the server's order (anything
    /// else, and a `crons` that is no map, reads as none).
    QList<area::automation_board::DxCronRecord> crons;
    QList<area::automation_board::DxHostJobRecord> hostJobs;
    /// `pools`: their map elements in the server's order (anything else reads as none).
    QList<area::automation_board::DxPoolRecord> pools;
    /// The week's forecast `forecast.opus_proj` and `.week_frac_pct` as sent, unless missing
    /// or null (a `forecast` that is no map reads as none): the texts fill them in as they
    /// stand.
    std::optional<kjson::Value> forecastProjection;
    std::optional<kjson::Value> forecastWeekShare;
    qint64 veliaSlots = 0;
    qint64 veliaChatReserve = 0;
    /// The brake `kpis.freio` (`kjson::flag`), and the keys of `stale` whose value is exactly the
    /// flag true (1 and "1" do not count), in the server's order (none for a `stale` that is no
    /// map).
    bool brake = false;
    QStringList staleSources;

    [[nodiscard]] static DxV2Page fromJson(const kjson::Object &answer);
};

/// Asks the workspace's server for a snapshot; with `withTexts` the answer carries the text
/// table for the session's language. Throws `KApiError`.
[[nodiscard]] QCoro::Task<DxV2Page> fetchDxV2Snapshot(bool withTexts);
