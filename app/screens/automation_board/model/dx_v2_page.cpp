#include "screens/automation_board/model/dx_v2_page.h"

#include "core/api.h"
#include "core/config.h"
#include "screens/automation_board/model/dx_v2_data.h"
#include "screens/automation_board/model/endpoints.h"

namespace area::automation_board {

namespace {

/// The text form of a value sent and not null, else none.
std::optional<QString> dxSentText(const kjson::Value *v)
{
    if (!v || v->is_null())
        return std::nullopt;
    return dxStr(v);
}

/// The text forms of a list's elements; none for anything else.
QStringList dxTexts(const kjson::Value *v)
{
    QStringList out;
    if (const kjson::Array *list = kjson::arr(v)) {
        for (const kjson::Value &item : *list)
            out.append(dxStr(item));
    }
    return out;
}

} // namespace

DxReportRecord DxReportRecord::fromJson(const kjson::Object &report)
{
    DxReportRecord out;
    out.id = dxInt(kjson::at(report, "id"));
    out.title = dxStr(kjson::at(report, "title"));
    out.who = dxStr(kjson::at(report, "who"));
    out.agent = dxStr(kjson::at(report, "agent"));
    out.step = dxStr(kjson::at(report, "step"));
    out.pos = dxInt(kjson::at(report, "pos"));
    out.started = dxInt(kjson::at(report, "started"));
    out.etaSecs = dxInt(kjson::at(report, "eta_secs"));
    out.ended = dxInt(kjson::at(report, "ended"));
    out.ok = dxBool(kjson::at(report, "ok"));
    return out;
}

DxResolverRecord DxResolverRecord::fromJson(const kjson::Object &snapshot)
{
    const kjson::Object resolver = dxMap(kjson::at(snapshot, "resolver"));
    const kjson::Object routing = dxMap(kjson::at(resolver, "routing"));
    const kjson::Object kpis = dxMap(kjson::at(snapshot, "kpis"));
    const auto reports = [&resolver](const char *key) {
        QList<DxReportRecord> out;
        for (const kjson::Object &report : dxList(kjson::at(resolver, key)))
            out.append(DxReportRecord::fromJson(report));
        return out;
    };
    DxResolverRecord out;
    out.now = reports("now");
    out.queue = reports("queue");
    out.history = reports("history");
    out.awaitingTotal = dxNum(kjson::at(resolver, "awaiting_total"));
    out.resolvedToday = dxNum(kjson::at(kpis, "reports_resolved_today"));
    out.light = dxNum(kjson::at(routing, "light"));
    out.heavy = dxNum(kjson::at(routing, "heavy"));
    out.moved = dxNum(kjson::at(routing, "moved"));
    out.avgSecs = dxInt(kjson::at(resolver, "avg_secs"));
    out.account = dxStr(kjson::at(snapshot, "resolver_account"));
    return out;
}

DxModelRecord DxModelRecord::fromJson(const kjson::Object &model)
{
    DxModelRecord out;
    out.model = dxStr(kjson::at(model, "model"));
    out.provider = dxStr(kjson::at(model, "provider"));
    out.calls = dxNum(kjson::at(model, "calls"));
    out.callCount = dxInt(kjson::at(model, "calls"));
    out.calls1h = dxNum(kjson::at(model, "calls_1h"));
    out.latencyMs = dxNum(kjson::at(model, "lat_ms_1h"));
    out.tokensOut = dxNum(kjson::at(model, "tokens_out"));
    out.routes = dxTexts(kjson::at(model, "routes"));
    out.lastAt = dxInt(kjson::at(model, "last_at"));
    return out;
}

DxProbeRecord DxProbeRecord::fromJson(const kjson::Object &probe)
{
    DxProbeRecord out;
    out.label = dxStr(kjson::at(probe, "label"));
    out.enabled = dxBool(kjson::at(probe, "enabled"));
    out.up = dxBool(kjson::at(probe, "up"));
    out.ms = dxInt(kjson::at(probe, "ms"));
    return out;
}

DxEngineRecord DxEngineRecord::fromJson(const kjson::Object &engine)
{
    DxEngineRecord out;
    out.id = dxStr(kjson::at(engine, "id"));
    out.label = dxStr(kjson::at(engine, "label"));
    out.model = dxStr(kjson::at(engine, "model"));
    out.type = dxStr(kjson::at(engine, "type"));
    out.order = dxInt(kjson::at(engine, "order"));
    out.cooldownS = dxInt(kjson::at(engine, "cooldown_s"));
    out.essential = dxBool(kjson::at(engine, "essential"));
    out.active = dxBool(kjson::at(engine, "active"));
    out.inTurn = dxBool(kjson::at(engine, "in_turn"));
    out.exhausted = dxBool(kjson::at(engine, "exhausted"));
    return out;
}

DxMachineRecord DxMachineRecord::fromJson(const kjson::Object &machine)
{
    DxMachineRecord out;
    out.id = dxStr(kjson::at(machine, "id"));
    out.name = dxStr(kjson::at(machine, "name"));
    out.ja = dxStr(kjson::at(machine, "ja"));
    out.role = dxStr(kjson::at(machine, "role"));
    if (const kjson::Value *name = kjson::at(machine, "name"))
        out.named = !name->is_null();
    out.borrowed = dxBool(kjson::at(machine, "borrowed"));
    const kjson::Value *online = kjson::at(machine, "online");
    out.onlineSent = online != nullptr;
    out.onlineNull = online && online->is_null();
    if (online && online->is_bool())
        out.online = online->get_bool();
    if (const kjson::Value *age = kjson::at(machine, "age_s"); age && !age->is_null())
        out.ageS = dxInt(age);
    const kjson::Object agents = dxMap(kjson::at(machine, "agents"));
    const kjson::Object build = dxMap(kjson::at(machine, "build"));
    const kjson::Object emu = dxMap(kjson::at(machine, "emu"));
    out.agentsTotal = dxInt(kjson::at(agents, "total"));
    out.agentsUsed = dxInt(kjson::at(agents, "used"));
    out.blocked = dxTexts(kjson::at(agents, "blocked"));
    out.buildTotal = dxInt(kjson::at(build, "total"));
    out.buildUsed = dxInt(kjson::at(build, "used"));
    out.buildQueue = dxInt(kjson::at(build, "queue"));
    for (const kjson::Object &b : dxList(kjson::at(build, "running")))
        out.running.append({dxStr(kjson::at(b, "name")), dxStr(kjson::at(b, "step")),
                            dxInt(kjson::at(b, "started"))});
    out.emuTotal = dxInt(kjson::at(emu, "total"));
    out.emuUsed = dxInt(kjson::at(emu, "used"));
    out.cpu = dxNum(kjson::at(machine, "cpu_pct"));
    out.ram = dxNum(kjson::at(machine, "mem_used_pct"));
    out.diskGb = dxNum(kjson::at(machine, "disk_free_gb"));
    out.diskPct = dxNum(kjson::at(machine, "disk_free_pct"));
    out.cpuText = dxSentText(kjson::at(machine, "cpu_pct"));
    out.ramText = dxSentText(kjson::at(machine, "mem_used_pct"));
    out.diskGbText = dxSentText(kjson::at(machine, "disk_free_gb"));
    out.diskPctText = dxSentText(kjson::at(machine, "disk_free_pct"));
    out.sources = dxTexts(kjson::at(machine, "sources"));
    return out;
}

DxQuotaTrendRecord DxQuotaTrendRecord::fromJson(const kjson::Object &trend)
{
    DxQuotaTrendRecord out;
    out.weekRate = dxNum(kjson::at(trend, "w_rate_h"));
    out.weekRateText = dxSentText(kjson::at(trend, "w_rate_h"));
    out.sessionRateText = dxSentText(kjson::at(trend, "s_rate_h"));
    out.weekEtaFull = dxInt(kjson::at(trend, "w_eta_full"));
    out.sessionEtaFull = dxInt(kjson::at(trend, "s_eta_full"));
    out.spark = dxNums(kjson::at(trend, "spark"));
    return out;
}

DxAccountRecord DxAccountRecord::fromJson(const kjson::Object &account, const kjson::Object &trend)
{
    DxAccountRecord out;
    out.idx = dxInt(kjson::at(account, "idx"));
    out.name = dxStr(kjson::at(account, "name"));
    out.why = dxStr(kjson::at(account, "why"));
    out.sim = dxBool(kjson::at(account, "sim"));
    out.free = dxBool(kjson::at(account, "free"));
    out.owner = dxBool(kjson::at(account, "owner"));
    out.bigOk = dxBool(kjson::at(account, "big_ok"));
    out.session = dxNum(kjson::at(account, "s"));
    out.week = dxNum(kjson::at(account, "w"));
    out.weekWhole = dxInt(kjson::at(account, "w"));
    out.sessionReset = dxInt(kjson::at(account, "s_reset"));
    out.weekReset = dxInt(kjson::at(account, "w_reset"));
    out.trend = DxQuotaTrendRecord::fromJson(trend);
    return out;
}

DxCodexRecord DxCodexRecord::fromJson(const kjson::Object &codex, const kjson::Object &trend)
{
    DxCodexRecord out;
    out.present = !codex.empty();
    out.ok = dxBool(kjson::at(codex, "ok"));
    out.why = dxStr(kjson::at(codex, "why"));
    out.pct = dxNum(kjson::at(codex, "pct"));
    out.reset = dxInt(kjson::at(codex, "reset"));
    out.windowMin = dxInt(kjson::at(codex, "win_min"));
    out.trend = DxQuotaTrendRecord::fromJson(trend);
    return out;
}

DxQuotaRecord DxQuotaRecord::fromJson(const kjson::Object &quota)
{
    const kjson::Object trends = dxMap(kjson::at(quota, "trend"));
    DxQuotaRecord out;
    out.ts = dxInt(kjson::at(quota, "ts"));
    for (const kjson::Object &account : dxList(kjson::at(quota, "accounts"))) {
        const std::string key = "c" + std::to_string(dxInt(kjson::at(account, "idx")));
        out.accounts.append(DxAccountRecord::fromJson(account, dxMap(kjson::at(trends, key))));
    }
    out.codex = DxCodexRecord::fromJson(dxMap(kjson::at(quota, "codex")),
                                        dxMap(kjson::at(trends, "codex")));
    return out;
}

DxPoolRecord DxPoolRecord::fromJson(const kjson::Object &pool)
{
    DxPoolRecord out;
    out.key = dxStr(kjson::at(pool, "key"));
    out.active = dxStr(kjson::at(pool, "active"));
    for (const kjson::Object &member : dxList(kjson::at(pool, "chain")))
        out.chain.append({dxStr(kjson::at(member, "name")), dxBool(kjson::at(member, "configured")),
                          dxBool(kjson::at(member, "exhausted"))});
    return out;
}

DxCronRecord DxCronRecord::fromJson(const kjson::Object &job)
{
    DxCronRecord out;
    out.key = dxStr(kjson::at(job, "key"));
    out.error = dxStr(kjson::at(job, "error"));
    out.enabled = dxBool(kjson::at(job, "enabled"));
    out.failing = dxBool(kjson::at(job, "failing"));
    out.running = dxBool(kjson::at(job, "running"));
    out.started = dxInt(kjson::at(job, "started"));
    out.finished = dxInt(kjson::at(job, "finished"));
    if (const kjson::Value *v = kjson::at(job, "dur_s"); v && !v->is_null())
        out.durationS = dxInt(v);
    out.runs = dxNum(kjson::at(job, "runs"));
    out.errors = dxNum(kjson::at(job, "errors"));
    return out;
}

DxHostJobRecord DxHostJobRecord::fromJson(const kjson::Object &job)
{
    DxHostJobRecord out;
    out.key = dxStr(kjson::at(job, "key"));
    out.label = dxStr(kjson::at(job, "label"));
    out.line = dxStr(kjson::at(job, "line"));
    out.available = dxBool(kjson::at(job, "available"));
    out.warn = dxBool(kjson::at(job, "warn"));
    out.at = dxInt(kjson::at(job, "at"));
    return out;
}

bool DxTaskRecord::isRun() const
{
    return state == u"running" || state == u"stale";
}

bool DxTaskRecord::isWait() const
{
    return state == u"queue" || state == u"quota" || state == u"paused";
}

std::optional<int> DxTaskRecord::pct(qint64 at) const
{
    if (progressPct)
        return int(dx_v2_data::roundHalfAway(*progressPct));
    if (started < 1 || started >= etaAt)
        return std::nullopt;
    const double share = double(at - started) * 100.0 / double(etaAt - started);
    return int(std::min<qint64>(dx_v2_data::roundHalfAway(share), 99));
}

DxTaskRecord DxTaskRecord::fromJson(const kjson::Object &task)
{
    const auto text = [&task](std::string_view key) { return dxStr(kjson::at(task, key)); };
    const auto whole = [&task](std::string_view key) { return dxInt(kjson::at(task, key)); };
    DxTaskRecord out;
    out.name = text("name");
    out.title = text("title");
    out.state = text("state");
    out.outcome = text("outcome");
    out.source = text("source");
    out.who = text("who");
    out.pool = text("pool");
    out.model = text("model");
    out.modelTag = text("model_tag");
    out.machine = text("machine");
    out.reason = text("reason");
    out.reasonArg = text("reason_arg");
    out.progress = text("progress");
    out.now = text("now");
    out.project = text("project");
    out.runsOn = text("account");
    if (out.runsOn.isEmpty() && (out.modelTag == u"codex" || out.model.startsWith(u"gpt-")))
        out.runsOn = QStringLiteral("Codex");
    out.priority = dxBool(kjson::at(task, "priority"));
    out.slot = whole("slot");
    out.started = whole("started");
    out.ended = whole("ended");
    out.etaAt = whole("eta_at");
    out.queuePos = whole("queue_pos");
    out.files = whole("files");
    out.progressPct = dxNum(kjson::at(task, "progress_pct"));
    return out;
}

DxHoursRecord DxHoursRecord::fromJson(const kjson::Object &hours)
{
    DxHoursRecord out;
    out.started = dxNums(kjson::at(hours, "started"));
    out.done = dxNums(kjson::at(hours, "done"));
    out.failed = dxNums(kjson::at(hours, "failed"));
    out.buildsOk = dxNums(kjson::at(hours, "builds_ok"));
    out.buildsFail = dxNums(kjson::at(hours, "builds_fail"));
    return out;
}

DxKpisRecord DxKpisRecord::fromJson(const kjson::Object &kpis)
{
    const auto n = [&kpis](std::string_view key) { return dxNum(kjson::at(kpis, key)); };
    const auto whole = [&kpis](std::string_view key) { return dxInt(kjson::at(kpis, key)); };
    DxKpisRecord out;
    out.running = n("running");
    out.queue = n("queue");
    out.quotaWait = n("quota_wait");
    out.doneToday = n("done_today");
    out.failedToday = n("failed_today");
    out.reportsRunning = n("reports_running");
    out.reportsQueue = n("reports_queue");
    out.reportsAwaiting = n("reports_awaiting");
    out.reportsResolvedToday = n("reports_resolved_today");
    out.slotsUsed = n("slots_used");
    out.slotsTotal = n("slots_total");
    out.machinesOnline = n("machines_online");
    out.machinesKnown = n("machines_known");
    out.aiCallsToday = n("ai_calls_today");
    out.aiTokensToday = n("ai_tokens_today");
    out.cronsFailing = n("crons_failing");
    out.cronsRunning = n("crons_running");
    out.cronsTotal = n("crons_total");
    out.aiCostUsd = n("ai_cost_equiv_usd");
    out.aiCostSent = dxSentText(kjson::at(kpis, "ai_cost_equiv_usd")).has_value();
    out.runningCount = whole("running");
    out.doneCount = whole("done_today");
    out.failedCount = whole("failed_today");
    out.machinesTotalCount = whole("machines_total");
    out.machinesKnownCount = whole("machines_known");
    out.successPct = dxSentText(kjson::at(kpis, "success_pct"));
    out.slotsFreePct = dxSentText(kjson::at(kpis, "vagas_pct"));
    out.motor = dxStr(kjson::at(kpis, "motor"));
    return out;
}

} // namespace area::automation_board

DxV2Page DxV2Page::fromJson(const kjson::Object &answer)
{
    DxV2Page page;
    page.raw = answer;
    if (const kjson::Object *t = kjson::obj(kjson::at(answer, "t")))
        page.texts = *t;
    page.generatedAt = dxInt(kjson::at(answer, "generated_at"));
    page.buildMs = dxInt(kjson::at(answer, "build_ms"));
    page.day0 = dxInt(kjson::at(answer, "day0"));
    page.resolver = area::automation_board::DxResolverRecord::fromJson(answer);
    for (const kjson::Object &engine : dxList(kjson::at(answer, "engines")))
        page.engines.append(area::automation_board::DxEngineRecord::fromJson(engine));
    for (const kjson::Object &model : dxList(kjson::at(answer, "models")))
        page.models.append(area::automation_board::DxModelRecord::fromJson(model));
    for (const kjson::Object &probe : dxList(kjson::at(answer, "probes")))
        page.probes.append(area::automation_board::DxProbeRecord::fromJson(probe));
    for (const kjson::Object &machine : dxList(kjson::at(answer, "machines")))
        page.machines.append(area::automation_board::DxMachineRecord::fromJson(machine));
    for (const kjson::Object &task : dxList(kjson::at(answer, "tasks")))
        page.tasks.append(area::automation_board::DxTaskRecord::fromJson(task));
    for (const kjson::Object &task : dxList(kjson::at(answer, "recent")))
        page.recent.append(area::automation_board::DxTaskRecord::fromJson(task));
    page.hours = area::automation_board::DxHoursRecord::fromJson(dxMap(kjson::at(answer, "hours")));
    page.kpis = area::automation_board::DxKpisRecord::fromJson(dxMap(kjson::at(answer, "kpis")));
    page.quota = area::automation_board::DxQuotaRecord::fromJson(dxMap(kjson::at(answer, "quota")));
    for (const kjson::Object &pool : dxList(kjson::at(answer, "pools")))
        page.pools.append(area::automation_board::DxPoolRecord::fromJson(pool));
    const kjson::Object crons = dxMap(kjson::at(answer, "crons"));
    for (const kjson::Object &job : dxList(kjson::at(crons, "brisel")))
        page.crons.append(area::automation_board::DxCronRecord::fromJson(job));
    for (const kjson::Object &job : dxList(kjson::at(crons, "host")))
        page.hostJobs.append(area::automation_board::DxHostJobRecord::fromJson(job));
    const kjson::Object forecast = dxMap(kjson::at(answer, "forecast"));
    if (const kjson::Value *v = kjson::at(forecast, "opus_proj"); v && !v->is_null())
        page.forecastProjection = *v;
    if (const kjson::Value *v = kjson::at(forecast, "week_frac_pct"); v && !v->is_null())
        page.forecastWeekShare = *v;
    const kjson::Object veliaSlots = dxMap(kjson::at(dxMap(kjson::at(answer, "velia")), "slots"));
    page.veliaSlots = dxInt(kjson::at(veliaSlots, "total"));
    page.veliaChatReserve = dxInt(kjson::at(veliaSlots, "chat_reserve"));
    page.brake = dxBool(kjson::at(dxMap(kjson::at(answer, "kpis")), "freio"));
    for (const auto &entry : dxMap(kjson::at(answer, "stale"))) {
        if (entry.value().is_bool() && entry.value().get_bool())
            page.staleSources.append(kjson::qstr(entry.key()));
    }
    return page;
}

QCoro::Task<DxV2Page> fetchDxV2Snapshot(bool withTexts)
{
    kjson::Object query;
    query["parte"] = "snapshot";
    if (withTexts)
        query["t"] = 1;
    const QString url = area::automation_board::endpoints::kDxV2Page.url();
    QCoro::Task<kjson::Object> call = KApi::instance().get(url, std::move(query));
    const kjson::Object answer = co_await std::move(call);
    co_return DxV2Page::fromJson(answer);
}
