/*
 * Turns the JSON answer of a dashboard snapshot request into plain record values.
 * `fetchDxV2Snapshot` sends the query and hands the answer to `DxV2Page::fromJson`, which passes
 * the sections on to the records' own `fromJson` functions. A record is usually read in one pass
 * through a constant table of members and keys, and what depends on several fields, on a nested
 * object or on a key being present is set afterwards. That order matters, because the table read
 * produces a fresh record. The functions share no mutable state: the data flows one way, from the
 * answer into the returned page.
 */
#include "screens/automation_board/model/dx_v2_page.h"
#include "core/json_fields.h"

#include "core/api.h"
#include "core/config.h"
#include "screens/automation_board/model/dx_v2_data.h"
#include "screens/automation_board/model/endpoints.h"

namespace area::automation_board {

namespace {

/// The text form of a value sent and not null, else none.
std::optional<QString> dxSentText(const kjson::Value *v)
{
    // A missing key and a JSON null both give none, while an empty string that was sent gives a
    // present, empty text. Callers rely on this to tell "not sent" from "sent but blank" or from a
    // sent 0.
    if (!v || v->is_null())
        return std::nullopt;
    return kjson::fullText(v);
}

/// The text forms of a list's elements; none for anything else.
QStringList dxTexts(const kjson::Value *v)
{
    // Each element adds exactly one entry, in list order, so the result is as long as the JSON
    // list and positions match. An element that is not a string is not skipped; its text form is
    // added.
    QStringList out;
    if (const kjson::Array *list = kjson::arr(v)) {
        for (const kjson::Value &item : *list)
            out.append(kjson::fullText(&item));
    }
    return out;
}

} // namespace

DxReportRecord DxReportRecord::fromJson(const kjson::Object &report)
{
    // Each entry pairs a member with the JSON key it is read from, so a key renamed by the server
    // is changed here alone. The table is a compile-time constant shared by the calls, which makes
    // reading a long list of reports cheap.
    static constexpr auto kFields =
        std::tuple{kfield::integer(&DxReportRecord::id, "id").hexText(),
                   kfield::fullText(&DxReportRecord::title, "title"),
                   kfield::fullText(&DxReportRecord::who, "who"),
                   kfield::fullText(&DxReportRecord::agent, "agent"),
                   kfield::fullText(&DxReportRecord::step, "step"),
                   kfield::integer(&DxReportRecord::pos, "pos").hexText(),
                   kfield::integer(&DxReportRecord::started, "started").hexText(),
                   kfield::integer(&DxReportRecord::etaSecs, "eta_secs").hexText(),
                   kfield::integer(&DxReportRecord::ended, "ended").hexText(),
                   kfield::flag(&DxReportRecord::ok, "ok")};
    return kfield::read<DxReportRecord>(report, kFields);
}

// Takes the whole snapshot and not just its "resolver" section, because the record is gathered
// from four places: "resolver", the "routing" object inside it, "kpis", and the top-level
// "resolver_account". Passing the section alone would lose the last two.
DxResolverRecord DxResolverRecord::fromJson(const kjson::Object &snapshot)
{
    const kjson::Object resolver = kjson::object(kjson::at(snapshot, "resolver"));
    const kjson::Object routing = kjson::object(kjson::at(resolver, "routing"));
    const kjson::Object kpis = kjson::object(kjson::at(snapshot, "kpis"));
    // The three report lists have the same shape and differ only in their key under "resolver".
    // The lambda holds `resolver` by reference, so it must not outlive this function.
    const auto reports = [&resolver](const char *key) {
        QList<DxReportRecord> out;
        out.append(kfield::listOf<DxReportRecord>(kjson::at(resolver, key)));
        return out;
    };
    static constexpr auto kDxResolverRecordFields =
        std::tuple{kfield::strictNum(&DxResolverRecord::light, "light"),
                   kfield::strictNum(&DxResolverRecord::heavy, "heavy"),
                   kfield::strictNum(&DxResolverRecord::moved, "moved")};
    // Reads the routing numbers first because this call creates the record; the assignments below
    // add to it. Moving them above this line would have nothing to write into.
    DxResolverRecord out = kfield::read<DxResolverRecord>(routing, kDxResolverRecordFields);
    out.now = reports("now");
    out.queue = reports("queue");
    out.history = reports("history");
    out.awaitingTotal = kjson::strictNum(kjson::at(resolver, "awaiting_total"));
    // The same key and number rule as `DxKpisRecord::reportsResolvedToday`, so the resolver view
    // and the indicators show the same figure. Change both together.
    out.resolvedToday = kjson::strictNum(kjson::at(kpis, "reports_resolved_today"));
    out.avgSecs = kjson::integerOrHex(kjson::at(resolver, "avg_secs"));
    out.account = kjson::fullText(kjson::at(snapshot, "resolver_account"));
    return out;
}

DxModelRecord DxModelRecord::fromJson(const kjson::Object &model)
{
    // "calls" is read twice under two rules: `calls` as a general number and `callCount` as a
    // whole number. The two can differ when the server sends a fraction or a text, so neither
    // replaces the other.
    static constexpr auto kFields =
        std::tuple{kfield::fullText(&DxModelRecord::model, "model"),
                   kfield::fullText(&DxModelRecord::provider, "provider"),
                   kfield::strictNum(&DxModelRecord::calls, "calls"),
                   kfield::integer(&DxModelRecord::callCount, "calls").hexText(),
                   kfield::strictNum(&DxModelRecord::calls1h, "calls_1h"),
                   kfield::strictNum(&DxModelRecord::latencyMs, "lat_ms_1h"),
                   kfield::strictNum(&DxModelRecord::tokensOut, "tokens_out"),
                   kfield::rule(&DxModelRecord::routes, "routes", dxTexts),
                   kfield::integer(&DxModelRecord::lastAt, "last_at").hexText()};
    return kfield::read<DxModelRecord>(model, kFields);
}

DxProbeRecord DxProbeRecord::fromJson(const kjson::Object &probe)
{
    static constexpr auto kFields = std::tuple{kfield::fullText(&DxProbeRecord::label, "label"),
                                               kfield::flag(&DxProbeRecord::enabled, "enabled"),
                                               kfield::flag(&DxProbeRecord::up, "up"),
                                               kfield::integer(&DxProbeRecord::ms, "ms").hexText()};
    return kfield::read<DxProbeRecord>(probe, kFields);
}

DxEngineRecord DxEngineRecord::fromJson(const kjson::Object &engine)
{
    static constexpr auto kFields =
        std::tuple{kfield::fullText(&DxEngineRecord::id, "id"),
                   kfield::fullText(&DxEngineRecord::label, "label"),
                   kfield::fullText(&DxEngineRecord::model, "model"),
                   kfield::fullText(&DxEngineRecord::type, "type"),
                   kfield::integer(&DxEngineRecord::order, "order").hexText(),
                   kfield::integer(&DxEngineRecord::cooldownS, "cooldown_s").hexText(),
                   kfield::flag(&DxEngineRecord::essential, "essential"),
                   kfield::flag(&DxEngineRecord::active, "active"),
                   kfield::flag(&DxEngineRecord::inTurn, "in_turn"),
                   kfield::flag(&DxEngineRecord::exhausted, "exhausted")};
    return kfield::read<DxEngineRecord>(engine, kFields);
}

DxMachineRecord DxMachineRecord::fromJson(const kjson::Object &machine)
{
    // The four load and disk keys are each read twice. The number serves calculations; the text,
    // through `dxSentText`, keeps what was sent and is none for a missing or null value. A sent
    // "n/a", for instance, has a text although it does not parse as a number.
    static constexpr auto kFields =
        std::tuple{kfield::fullText(&DxMachineRecord::id, "id"),
                   kfield::fullText(&DxMachineRecord::name, "name"),
                   kfield::fullText(&DxMachineRecord::ja, "ja"),
                   kfield::fullText(&DxMachineRecord::role, "role"),
                   kfield::flag(&DxMachineRecord::borrowed, "borrowed"),
                   kfield::strictNum(&DxMachineRecord::cpu, "cpu_pct"),
                   kfield::strictNum(&DxMachineRecord::ram, "mem_used_pct"),
                   kfield::strictNum(&DxMachineRecord::diskGb, "disk_free_gb"),
                   kfield::strictNum(&DxMachineRecord::diskPct, "disk_free_pct"),
                   kfield::rule(&DxMachineRecord::cpuText, "cpu_pct", dxSentText),
                   kfield::rule(&DxMachineRecord::ramText, "mem_used_pct", dxSentText),
                   kfield::rule(&DxMachineRecord::diskGbText, "disk_free_gb", dxSentText),
                   kfield::rule(&DxMachineRecord::diskPctText, "disk_free_pct", dxSentText),
                   kfield::rule(&DxMachineRecord::sources, "sources", dxTexts)};
    DxMachineRecord out = kfield::read<DxMachineRecord>(machine, kFields);
    // `named` becomes true for a name that is present and not null, even an empty one. The `name`
    // text alone cannot show this, since its type has no separate state for "not sent".
    if (const kjson::Value *name = kjson::at(machine, "name"))
        out.named = !name->is_null();
    // Keeps the cases of "online" apart. Missing: `onlineSent` is false. Null: `onlineSent` and
    // `onlineNull` are true. A boolean: `onlineSent` is true and `online` takes the value.
    // Anything else, such as the number 1, counts as sent but leaves `online` at its initial value
    // instead of being converted.
    const kjson::Value *online = kjson::at(machine, "online");
    out.onlineSent = online != nullptr;
    out.onlineNull = online && online->is_null();
    if (online && online->is_bool())
        out.online = online->get_bool();
    // A missing or null age leaves `ageS` at its initial value, so an unknown age is not turned
    // into a reading of 0 seconds here.
    if (const kjson::Value *age = kjson::at(machine, "age_s"); age && !age->is_null())
        out.ageS = kjson::integerOrHex(age);
    // The agents, build and emulation objects reuse key names such as "total" and "used", so each
    // needs its own table applied to its own object. The targets are still members of the one flat
    // machine record.
    static constexpr auto kAgentFields =
        std::tuple{kfield::integer(&DxMachineRecord::agentsTotal, "total").hexText(),
                   kfield::integer(&DxMachineRecord::agentsUsed, "used").hexText(),
                   kfield::rule(&DxMachineRecord::blocked, "blocked", dxTexts)};
    static constexpr auto kBuildFields =
        std::tuple{kfield::integer(&DxMachineRecord::buildTotal, "total").hexText(),
                   kfield::integer(&DxMachineRecord::buildUsed, "used").hexText(),
                   kfield::integer(&DxMachineRecord::buildQueue, "queue").hexText()};
    static constexpr auto kEmuFields =
        std::tuple{kfield::integer(&DxMachineRecord::emuTotal, "total").hexText(),
                   kfield::integer(&DxMachineRecord::emuUsed, "used").hexText()};
    // Held in a local because it is used twice: for the build counters and for the "running" list
    // further down.
    const kjson::Object build = kjson::object(kjson::at(machine, "build"));
    // `fill` writes into the existing record, where `read` would return a new one. Using `read`
    // here would discard the machine fields gathered above.
    kfield::fill(kjson::object(kjson::at(machine, "agents")), kAgentFields, out);
    kfield::fill(build, kBuildFields, out);
    kfield::fill(kjson::object(kjson::at(machine, "emu")), kEmuFields, out);
    // The values are passed by position, so their order must match the members of the
    // running-build type. Name and step are both texts: swapping them would still compile and show
    // the wrong one.
    for (const kjson::Object &b : kjson::objects(kjson::at(build, "running")))
        out.running.append({kjson::fullText(kjson::at(b, "name")),
                            kjson::fullText(kjson::at(b, "step")),
                            kjson::integerOrHex(kjson::at(b, "started"))});
    return out;
}

DxQuotaTrendRecord DxQuotaTrendRecord::fromJson(const kjson::Object &trend)
{
    // The weekly rate is kept as number and as text, the session rate as text only. In `spark` an
    // element that does not parse becomes 0 and is not dropped, so [3, "x", 5] gives 3, 0, 5 and
    // later points keep their place.
    static constexpr auto kFields =
        std::tuple{kfield::strictNum(&DxQuotaTrendRecord::weekRate, "w_rate_h"),
                   kfield::rule(&DxQuotaTrendRecord::weekRateText, "w_rate_h", dxSentText),
                   kfield::rule(&DxQuotaTrendRecord::sessionRateText, "s_rate_h", dxSentText),
                   kfield::integer(&DxQuotaTrendRecord::weekEtaFull, "w_eta_full").hexText(),
                   kfield::integer(&DxQuotaTrendRecord::sessionEtaFull, "s_eta_full").hexText(),
                   kfield::rule(&DxQuotaTrendRecord::spark, "spark", dxNums)};
    return kfield::read<DxQuotaTrendRecord>(trend, kFields);
}

// The account and its trend come from different parts of the quota section;
// `DxQuotaRecord::fromJson` pairs them. An empty trend object is a valid argument for an account
// without trend data.
DxAccountRecord DxAccountRecord::fromJson(const kjson::Object &account, const kjson::Object &trend)
{
    // "w" feeds two members: `week` as a general number and `weekWhole` as a whole number. Code
    // that compares or shows the weekly share should stay with one of them, since a sent 41.6 is
    // not a whole number.
    static constexpr auto kDxAccountRecordFields =
        std::tuple{kfield::integer(&DxAccountRecord::idx, "idx").hexText(),
                   kfield::fullText(&DxAccountRecord::name, "name"),
                   kfield::fullText(&DxAccountRecord::why, "why"),
                   kfield::flag(&DxAccountRecord::sim, "sim"),
                   kfield::flag(&DxAccountRecord::free, "free"),
                   kfield::flag(&DxAccountRecord::owner, "owner"),
                   kfield::flag(&DxAccountRecord::bigOk, "big_ok"),
                   kfield::strictNum(&DxAccountRecord::session, "s"),
                   kfield::strictNum(&DxAccountRecord::week, "w"),
                   kfield::integer(&DxAccountRecord::weekWhole, "w").hexText(),
                   kfield::integer(&DxAccountRecord::sessionReset, "s_reset").hexText(),
                   kfield::integer(&DxAccountRecord::weekReset, "w_reset").hexText()};
    DxAccountRecord out = kfield::read<DxAccountRecord>(account, kDxAccountRecordFields);
    out.trend = DxQuotaTrendRecord::fromJson(trend);
    return out;
}

DxCodexRecord DxCodexRecord::fromJson(const kjson::Object &codex, const kjson::Object &trend)
{
    static constexpr auto kDxCodexRecordFields = std::tuple{
        kfield::flag(&DxCodexRecord::ok, "ok"), kfield::fullText(&DxCodexRecord::why, "why"),
        kfield::strictNum(&DxCodexRecord::pct, "pct"),
        kfield::integer(&DxCodexRecord::reset, "reset").hexText(),
        kfield::integer(&DxCodexRecord::windowMin, "win_min").hexText()};
    DxCodexRecord out = kfield::read<DxCodexRecord>(codex, kDxCodexRecordFields);
    // Presence is judged by the codex object alone: an empty one gives false even if trend data
    // came with it. Check `present` before reading the other members, whose initial values look
    // like real readings.
    out.present = !codex.empty();
    out.trend = DxQuotaTrendRecord::fromJson(trend);
    return out;
}

DxQuotaRecord DxQuotaRecord::fromJson(const kjson::Object &quota)
{
    // Trends are not stored inside the accounts but in one object keyed by account, so it is
    // fetched once and looked up for each account below.
    const kjson::Object trends = kjson::object(kjson::at(quota, "trend"));
    DxQuotaRecord out;
    out.ts = kjson::integerOrHex(kjson::at(quota, "ts"));
    // The trend key is "c" followed by the account's index: idx 3 looks up "c3". Two accounts with
    // the same index would get the same trend. The key must be built with the same integer rule as
    // `DxAccountRecord::idx`, so that the record and its trend agree on the index.
    for (const kjson::Object &account : kjson::objects(kjson::at(quota, "accounts"))) {
        const std::string key =
            "c" + std::to_string(kjson::integerOrHex(kjson::at(account, "idx")));
        out.accounts.append(
            DxAccountRecord::fromJson(account, kjson::object(kjson::at(trends, key))));
    }
    // Codex has no index; its trend sits under the fixed key "codex" beside the numbered ones.
    out.codex = DxCodexRecord::fromJson(kjson::object(kjson::at(quota, "codex")),
                                        kjson::object(kjson::at(trends, "codex")));
    return out;
}

DxPoolRecord DxPoolRecord::fromJson(const kjson::Object &pool)
{
    static constexpr auto kFields = std::tuple{kfield::fullText(&DxPoolRecord::key, "key"),
                                               kfield::fullText(&DxPoolRecord::active, "active")};
    DxPoolRecord out = kfield::read<DxPoolRecord>(pool, kFields);
    // Members keep the order of the server's list. The values are positional: name, configured,
    // exhausted. The last two are both flags, so swapping them would go unnoticed by the compiler.
    for (const kjson::Object &member : kjson::objects(kjson::at(pool, "chain")))
        out.chain.append({kjson::fullText(kjson::at(member, "name")),
                          kjson::flag(kjson::at(member, "configured")),
                          kjson::flag(kjson::at(member, "exhausted"))});
    return out;
}

DxCronRecord DxCronRecord::fromJson(const kjson::Object &job)
{
    static constexpr auto kFields =
        std::tuple{kfield::fullText(&DxCronRecord::key, "key"),
                   kfield::fullText(&DxCronRecord::error, "error"),
                   kfield::flag(&DxCronRecord::enabled, "enabled"),
                   kfield::flag(&DxCronRecord::failing, "failing"),
                   kfield::flag(&DxCronRecord::running, "running"),
                   kfield::integer(&DxCronRecord::started, "started").hexText(),
                   kfield::integer(&DxCronRecord::finished, "finished").hexText(),
                   kfield::strictNum(&DxCronRecord::runs, "runs"),
                   kfield::strictNum(&DxCronRecord::errors, "errors")};
    DxCronRecord out = kfield::read<DxCronRecord>(job, kFields);
    // A missing or null "dur_s" leaves `durationS` at its initial value, so a job without a
    // reported duration is not given one of 0 seconds here.
    if (const kjson::Value *v = kjson::at(job, "dur_s"); v && !v->is_null())
        out.durationS = kjson::integerOrHex(v);
    return out;
}

DxHostJobRecord DxHostJobRecord::fromJson(const kjson::Object &job)
{
    static constexpr auto kFields =
        std::tuple{kfield::fullText(&DxHostJobRecord::key, "key"),
                   kfield::fullText(&DxHostJobRecord::label, "label"),
                   kfield::fullText(&DxHostJobRecord::line, "line"),
                   kfield::flag(&DxHostJobRecord::available, "available"),
                   kfield::flag(&DxHostJobRecord::warn, "warn"),
                   kfield::integer(&DxHostJobRecord::at, "at").hexText()};
    return kfield::read<DxHostJobRecord>(job, kFields);
}

bool DxTaskRecord::isRun() const
{
    // A stale task still counts as running, so lists and counts built on this keep showing it. The
    // comparison is exact and case-sensitive.
    return state == u"running" || state == u"stale";
}

bool DxTaskRecord::isWait() const
{
    // Shares no state with `isRun`, so a task is never both. A state outside the two sets, the
    // empty text included, answers false to both; do not treat "not running" as "waiting".
    return state == u"queue" || state == u"quota" || state == u"paused";
}

std::optional<int> DxTaskRecord::pct(qint64 at) const
{
    // A percentage sent by the server wins over the estimate from times, and the ceiling of 99
    // below does not apply to it. Halves round away from zero: 62.5 gives 63.
    if (progressPct)
        return int(dx_v2_data::roundHalfAway(*progressPct));
    // Without a start, or with an expected end not after the start, there is no span to measure,
    // so the answer is none and not 0. This also keeps the divisor below positive.
    if (started < 1 || started >= etaAt)
        return std::nullopt;
    // Elapsed time as a share of the planned span. With `started` 1000, `etaAt` 1200 and `at` 1050
    // this is 50 * 100 / 200 = 25. Converting to double first avoids integer division, which would
    // lose the fraction before rounding.
    const double share = double(at - started) * 100.0 / double(etaAt - started);
    // Time alone never shows a task as complete: at 1300 in the same example the share is 150 and
    // the result 99. A task past its estimate therefore stays at 99 until the server reports
    // otherwise.
    return int(std::min<qint64>(dx_v2_data::roundHalfAway(share), 99));
}

DxTaskRecord DxTaskRecord::fromJson(const kjson::Object &task)
{
    const auto text = [&task](std::string_view key) {
        return kjson::fullText(kjson::at(task, key));
    };
    static constexpr auto kFields =
        std::tuple{kfield::fullText(&DxTaskRecord::name, "name"),
                   kfield::fullText(&DxTaskRecord::title, "title"),
                   kfield::fullText(&DxTaskRecord::state, "state"),
                   kfield::fullText(&DxTaskRecord::outcome, "outcome"),
                   kfield::fullText(&DxTaskRecord::source, "source"),
                   kfield::fullText(&DxTaskRecord::who, "who"),
                   kfield::fullText(&DxTaskRecord::pool, "pool"),
                   kfield::fullText(&DxTaskRecord::modelTag, "model_tag"),
                   kfield::fullText(&DxTaskRecord::machine, "machine"),
                   kfield::fullText(&DxTaskRecord::reason, "reason"),
                   kfield::fullText(&DxTaskRecord::reasonArg, "reason_arg"),
                   kfield::fullText(&DxTaskRecord::progress, "progress"),
                   kfield::fullText(&DxTaskRecord::now, "now"),
                   kfield::fullText(&DxTaskRecord::project, "project"),
                   kfield::flag(&DxTaskRecord::priority, "priority"),
                   kfield::integer(&DxTaskRecord::slot, "slot").hexText(),
                   kfield::integer(&DxTaskRecord::started, "started").hexText(),
                   kfield::integer(&DxTaskRecord::ended, "ended").hexText(),
                   kfield::integer(&DxTaskRecord::etaAt, "eta_at").hexText(),
                   kfield::integer(&DxTaskRecord::queuePos, "queue_pos").hexText(),
                   kfield::integer(&DxTaskRecord::files, "files").hexText(),
                   kfield::strictNum(&DxTaskRecord::progressPct, "progress_pct")};
    DxTaskRecord out = kfield::read<DxTaskRecord>(task, kFields);
    out.model = text("model");
    out.runsOn = text("account");
    // Runs after `model` and `runsOn` are set, since it tests both. An account named by the server
    // is always kept; only an empty one is replaced, when the tag is exactly "codex" or the model
    // name begins with "gpt-". Both tests are case-sensitive.
    if (out.runsOn.isEmpty() && (out.modelTag == u"codex" || out.model.startsWith(u"gpt-")))
        out.runsOn = QStringLiteral("Codex");
    return out;
}

DxHoursRecord DxHoursRecord::fromJson(const kjson::Object &hours)
{
    // The five series are read independently. An element that does not parse becomes 0, so
    // positions within a series hold, but a missing series is empty while the others may be full.
    // Check each list's own length before indexing them side by side.
    static constexpr auto kFields =
        std::tuple{kfield::rule(&DxHoursRecord::started, "started", dxNums),
                   kfield::rule(&DxHoursRecord::done, "done", dxNums),
                   kfield::rule(&DxHoursRecord::failed, "failed", dxNums),
                   kfield::rule(&DxHoursRecord::buildsOk, "builds_ok", dxNums),
                   kfield::rule(&DxHoursRecord::buildsFail, "builds_fail", dxNums)};
    return kfield::read<DxHoursRecord>(hours, kFields);
}

DxKpisRecord DxKpisRecord::fromJson(const kjson::Object &kpis)
{
    // "running", "done_today", "failed_today" and "machines_known" each feed two members, one a
    // general number and one a whole number. `successPct` and `slotsFreePct` are kept as optional
    // texts, so a share that was not sent stays distinct from a sent 0.
    static constexpr auto kFields =
        std::tuple{kfield::strictNum(&DxKpisRecord::running, "running"),
                   kfield::strictNum(&DxKpisRecord::queue, "queue"),
                   kfield::strictNum(&DxKpisRecord::quotaWait, "quota_wait"),
                   kfield::strictNum(&DxKpisRecord::doneToday, "done_today"),
                   kfield::strictNum(&DxKpisRecord::failedToday, "failed_today"),
                   kfield::strictNum(&DxKpisRecord::reportsRunning, "reports_running"),
                   kfield::strictNum(&DxKpisRecord::reportsQueue, "reports_queue"),
                   kfield::strictNum(&DxKpisRecord::reportsAwaiting, "reports_awaiting"),
                   kfield::rule(&DxKpisRecord::reportsResolvedToday, "reports_resolved_today",
                                kjson::strictNum),
                   kfield::strictNum(&DxKpisRecord::slotsUsed, "slots_used"),
                   kfield::strictNum(&DxKpisRecord::slotsTotal, "slots_total"),
                   kfield::strictNum(&DxKpisRecord::machinesOnline, "machines_online"),
                   kfield::strictNum(&DxKpisRecord::machinesKnown, "machines_known"),
                   kfield::strictNum(&DxKpisRecord::aiCallsToday, "ai_calls_today"),
                   kfield::strictNum(&DxKpisRecord::aiTokensToday, "ai_tokens_today"),
                   kfield::strictNum(&DxKpisRecord::cronsFailing, "crons_failing"),
                   kfield::strictNum(&DxKpisRecord::cronsRunning, "crons_running"),
                   kfield::strictNum(&DxKpisRecord::cronsTotal, "crons_total"),
                   kfield::strictNum(&DxKpisRecord::aiCostUsd, "ai_cost_equiv_usd"),
                   kfield::integer(&DxKpisRecord::runningCount, "running").hexText(),
                   kfield::integer(&DxKpisRecord::doneCount, "done_today").hexText(),
                   kfield::integer(&DxKpisRecord::failedCount, "failed_today").hexText(),
                   kfield::integer(&DxKpisRecord::machinesTotalCount, "machines_total").hexText(),
                   kfield::integer(&DxKpisRecord::machinesKnownCount, "machines_known").hexText(),
                   kfield::rule(&DxKpisRecord::successPct, "success_pct", dxSentText),
                   kfield::rule(&DxKpisRecord::slotsFreePct, "vagas_pct", dxSentText),
                   kfield::fullText(&DxKpisRecord::motor, "motor")};
    DxKpisRecord out = kfield::read<DxKpisRecord>(kpis, kFields);
    // Records whether a cost was sent at all, so that a cost of 0 can be told from no cost. A null
    // counts as not sent.
    out.aiCostSent = dxSentText(kjson::at(kpis, "ai_cost_equiv_usd")).has_value();
    return out;
}

} // namespace area::automation_board

DxV2Page DxV2Page::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::integer(&DxV2Page::generatedAt, "generated_at").hexText(),
                   kfield::integer(&DxV2Page::buildMs, "build_ms").hexText(),
                   kfield::integer(&DxV2Page::day0, "day0").hexText()};
    DxV2Page page = kfield::read<DxV2Page>(answer, kFields);
    // Keeps a copy of the complete answer, so keys that no record reads stay reachable from the
    // page.
    page.raw = answer;
    // The text table is copied only when "t" is an object; otherwise `texts` keeps its initial
    // value. Nothing is carried over from an earlier page, so a caller that fetches without texts
    // has to hold on to the table it already has.
    if (const kjson::Object *t = kjson::obj(kjson::at(answer, "t")))
        page.texts = *t;
    // Unlike the other sections, the resolver gets the whole answer, because its reader also needs
    // "kpis" and "resolver_account".
    page.resolver = area::automation_board::DxResolverRecord::fromJson(answer);
    page.engines.append(
        kfield::listOf<area::automation_board::DxEngineRecord>(kjson::at(answer, "engines")));
    page.models.append(
        kfield::listOf<area::automation_board::DxModelRecord>(kjson::at(answer, "models")));
    page.probes.append(
        kfield::listOf<area::automation_board::DxProbeRecord>(kjson::at(answer, "probes")));
    page.machines.append(
        kfield::listOf<area::automation_board::DxMachineRecord>(kjson::at(answer, "machines")));
    page.tasks.append(
        kfield::listOf<area::automation_board::DxTaskRecord>(kjson::at(answer, "tasks")));
    // Recent tasks use the same record type as the current ones, so `isRun`, `isWait` and `pct`
    // work the same way on both lists.
    page.recent.append(
        kfield::listOf<area::automation_board::DxTaskRecord>(kjson::at(answer, "recent")));
    page.hours =
        area::automation_board::DxHoursRecord::fromJson(kjson::object(kjson::at(answer, "hours")));
    page.kpis =
        area::automation_board::DxKpisRecord::fromJson(kjson::object(kjson::at(answer, "kpis")));
    page.quota =
        area::automation_board::DxQuotaRecord::fromJson(kjson::object(kjson::at(answer, "quota")));
    page.pools.append(
        kfield::listOf<area::automation_board::DxPoolRecord>(kjson::at(answer, "pools")));
    // One section holds two lists with different shapes: "brisel" entries become cron records and
    // "host" entries host job records.
    const kjson::Object crons = kjson::object(kjson::at(answer, "crons"));
    page.crons.append(
        kfield::listOf<area::automation_board::DxCronRecord>(kjson::at(crons, "brisel")));
    page.hostJobs.append(
        kfield::listOf<area::automation_board::DxHostJobRecord>(kjson::at(crons, "host")));
    // The two forecast values are stored as raw JSON, undecoded, so whoever shows them must choose
    // the reading rule. A missing or null one leaves the member at its initial value.
    const kjson::Object forecast = kjson::object(kjson::at(answer, "forecast"));
    if (const kjson::Value *v = kjson::at(forecast, "opus_proj"); v && !v->is_null())
        page.forecastProjection = *v;
    if (const kjson::Value *v = kjson::at(forecast, "week_frac_pct"); v && !v->is_null())
        page.forecastWeekShare = *v;
    const kjson::Object veliaSlots =
        kjson::object(kjson::at(kjson::object(kjson::at(answer, "velia")), "slots"));
    page.veliaSlots = kjson::integerOrHex(kjson::at(veliaSlots, "total"));
    page.veliaChatReserve = kjson::integerOrHex(kjson::at(veliaSlots, "chat_reserve"));
    // This flag is sent inside "kpis" but kept on the page itself, so it is not found in
    // `page.kpis`.
    page.brake = kjson::flag(kjson::at(kjson::object(kjson::at(answer, "kpis")), "freio"));
    // The section maps source names to flags, and only a real boolean true lists a source: {"a":
    // true, "b": false, "c": 1} gives just "a". The `is_bool` test has to come before `get_bool`,
    // which expects a boolean.
    for (const auto &entry : kjson::object(kjson::at(answer, "stale"))) {
        if (entry.value().is_bool() && entry.value().get_bool())
            page.staleSources.append(kjson::qstr(entry.key()));
    }
    return page;
}

QCoro::Task<DxV2Page> fetchDxV2Snapshot(bool withTexts)
{
    kjson::Object query;
    query["parte"] = "snapshot";
    // "t" is added only when the texts are wanted and is otherwise left out, not sent as 0.
    if (withTexts)
        query["t"] = 1;
    const QString url = area::automation_board::endpoints::kDxV2Page.url();
    // `query` is moved into the call and must not be used after this line. `url` is a local of the
    // coroutine, so it stays alive while the request is suspended.
    QCoro::Task<kjson::Object> call = KApi::instance().get(url, std::move(query));
    // Nothing is caught here: an exception thrown by the request reaches whoever awaits this task,
    // and no page is built.
    const kjson::Object answer = co_await std::move(call);
    co_return DxV2Page::fromJson(answer);
}
