// The detail window's blocks of figures: people online in the products, staff and agents, AI
// tasks (with the operator's controls last), build and emulator jobs, and the reception's
// visitors and attendants.
#include "kits/tv_office/office_details.h"

#include "kits/tv_ai/tv_ai.h"
#include "kits/tv_office/office_view.h"
#include "kits/tv_office_world/model/office_world_model.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>

using namespace office_world;

namespace ai_office {

namespace {

// The kind of subject a detail window is built for. It decides which tabs and blocks appear, so a
// new value needs a case in both `detailActorInfo` and `detailActorTabs`, which switch over it
// without a default.
enum class Who { Presence, Staff, Task, Build, Client, Attendant };

// Presence is tested first, so a present person's record is not looked at. Task, Build, Client and
// Attendant come only out of a record, which in turn needs `in.layer`; the code for those four
// therefore dereferences the layer and the record without a check. No layer, no record or an
// unlisted kind all end as Staff.
Who whoIs(const AiOfficeDetailInput &in, const OActor &actor)
{
    if (actor.presence())
        return Who::Presence;
    const OV3Actor *record = in.layer ? OV3Layer::v3of(actor) : nullptr;
    if (!record)
        return Who::Staff;
    if (record->kind == u"task")
        return Who::Task;
    if (record->kind == u"rclient")
        return Who::Client;
    if (record->kind == u"ratt")
        return Who::Attendant;
    if (record->kind == u"build" || record->kind == u"emu" || record->kind == u"qemu" ||
        record->kind == u"queue")
        return Who::Build;
    return Who::Staff;
}

// The actor's status in the actor's own colour. `statusOf` is an optional callback; without it the
// line stays in place with an empty text.
AiOfficeBlock statusLine(const AiOfficeDetailInput &in, const OActor &actor)
{
    return detailLine(in.statusOf ? in.statusOf(actor) : QString(), aiHex(actor.color).rgba());
}

QString count(qint64 n)
{
    return QString::number(n);
}

/// The room of the tile under the actor's feet, or none.
const ORoom *footRoom(const AiOfficeDetailInput &in, const OActor &actor)
{
    if (!in.world)
        return nullptr;
    // Positions are in pixels and tiles are 16 px wide. `floor` takes a fraction below zero to -1,
    // which the range check rejects, where a plain cast to int would give 0 and pick the first
    // column.
    const int tx = int(std::floor(actor.x / 16));
    // The row is read 4 px above the actor's y, so an actor standing exactly on a tile's lower
    // edge still counts for that tile: y = 32 gives 28 / 16 and row 1, not row 2.
    const int ty = int(std::floor((actor.y - 4) / 16));
    if (tx < 0 || ty < 0 || tx >= in.world->W() || ty >= in.world->H)
        return nullptr;
    return in.world->roomAt(tx, ty);
}

// Builds the four tabs of an AI task from the actor's record: the key figures, what it is doing
// now, the tasks chart and the details. `record` is the actor's own record. Title, action list,
// account, model and requester appear only when `in.full()` holds; the other blocks do not depend
// on it.
AiOfficeTabs taskTabs(const AiOfficeDetailInput &in, const OActor &actor, const OV3Actor &record)
{
    const kjson::Object &data = record.data;
    const OV3TaskRow task = OV3TaskRow::fromJson(data);
    const qint64 started = task.started;
    const QString &state = task.state;
    const bool full = in.full();

    AiOfficeBlocks summary;
    // A start below 1 counts as not started and shows a dash; otherwise the unset value would be
    // subtracted from `in.now` and give a run time of decades.
    QList<std::pair<QString, QString>> kpis{
        {started >= 1 ? AiOfficeModalBuild::_dur(in.now - started) : QStringLiteral("—"),
         in.text(QStringLiteral("ov3_k_running_for"))},
        {count(task.workFiles), in.text(QStringLiteral("ov3_k_files"))}};
    // Only a queued task gets a third card. An unknown position reads "#?", so the card does not
    // vanish while the position is missing.
    if (state == u"queue") {
        const QString &pos = task.queuePos;
        kpis.append({QLatin1Char('#') + (pos.isEmpty() ? QStringLiteral("?") : pos),
                     in.text(QStringLiteral("ov3_k_queue"))});
    }
    summary.append(AiOfficeModalBuild::_kpis(kpis));
    summary.append(statusLine(in, actor));
    const QString &title = task.ownTitle;
    if (full && !title.isEmpty())
        summary.append(detailDim(title));

    AiOfficeBlocks now;
    // The phase is part of the text key, so an empty one falls back to "working" to keep the key
    // complete. With a current step the line becomes "phase · step".
    const QString &phase = task.workPhase;
    QString phaseLine = in.text(QStringLiteral("ov3_phase_") +
                                (phase.isEmpty() ? QStringLiteral("working") : phase));
    const QString &doing = task.workNow;
    if (!doing.isEmpty())
        phaseLine += QStringLiteral(" · ") + doing;
    now.append(detailLine(phaseLine));
    // Without full detail the list is emptied here, so the "no actions" line below appears even if
    // the task has recorded actions.
    const QList<std::pair<QString, QString>> actions =
        full ? task.workActions : QList<std::pair<QString, QString>>();
    if (actions.isEmpty())
        now.append(detailDim(in.text(QStringLiteral("ov3_no_actions"))));
    for (const auto &[ts, text] : actions)
        now.append(detailLine(ts + QStringLiteral("  ✎ ") + text));
    now.append(detailDim(in.text(QStringLiteral("ov3_note_actions"))));

    AiOfficeBlocks details;
    // The result section depends on the failure alone and not on the task's state. An empty reason
    // takes the "error" text, and the second line tells whether a retry follows.
    if (record.failure) {
        const OV3Failure failure = OV3Failure::fromJson(*record.failure);
        const QString &reason = failure.reason;
        details.append(AiOfficeModalBuild::_sec(
            in.text(QStringLiteral("ov3_sec_result")),
            {detailLine(QStringLiteral("⚠ ") +
                            in.text(QStringLiteral("ov3_reason_") +
                                    (reason.isEmpty() ? QStringLiteral("error") : reason)),
                        tone::kWarn),
             detailDim(in.text(failure.retry ? QStringLiteral("ov3_retry_yes")
                                             : QStringLiteral("ov3_retry_no")))}));
    }
    // Every state but "running" explains why the task is not running. The reason "slot" is tested
    // before the state, so a paused task waiting for a slot shows the slot text with the total, or
    // "?" when the total is empty.
    if (state != u"running") {
        QString queueLine;
        if (task.reason == u"slot") {
            const QString total = OV3Tasks::fromJson(in.part("vps")).slotsTotal;
            queueLine =
                in.text(QStringLiteral("ov3_reason_slot"),
                        {{QStringLiteral("n"), total.isEmpty() ? QStringLiteral("?") : total}});
        } else {
            // Only "quota" and "paused" have a text of their own here; any other state, "queue"
            // included, reads as waiting.
            queueLine = in.text(QStringLiteral("ov3_phase_") +
                                (state == u"quota"    ? QStringLiteral("quota")
                                 : state == u"paused" ? QStringLiteral("paused")
                                                      : QStringLiteral("waiting")));
        }
        details.append(AiOfficeModalBuild::_sec(in.text(QStringLiteral("ov3_sec_queue")),
                                                {detailLine(queueLine)}));
    }
    if (full) {
        AiOfficeBlocks engine;
        const QString &account = task.workAccount;
        if (!account.isEmpty())
            engine.append(detailLine(in.text(QStringLiteral("ov3_account")) + QStringLiteral(": ") +
                                     account));
        const QString &model = task.workModel;
        if (!model.isEmpty())
            engine.append(
                detailLine(in.text(QStringLiteral("ov3_model")) + QStringLiteral(": ") + model));
        // The cost note is added unconditionally, so the engine section has a line even when
        // account and model are both empty.
        engine.append(detailDim(in.text(QStringLiteral("ov3_note_cost"))));
        details.append(
            AiOfficeModalBuild::_sec(in.text(QStringLiteral("ov3_sec_engine")), std::move(engine)));
        const QString &who = task.who;
        if (!who.isEmpty())
            details.append(AiOfficeModalBuild::_sec(in.text(QStringLiteral("ov3_sec_who")),
                                                    {detailLine(who)}));
    }
    const std::optional<double> median = task.medianSecs;
    // The bounds drop missing, non-finite and non-positive medians and keep the conversion to
    // `qint64` within its range. The figure is whole minutes, halves rounded up: 150 s is 2.5 and
    // shows 3, while 20 s shows 0.
    if (median && std::isfinite(*median) && *median > 0 && *median < 1e15)
        details.append(
            detailDim(in.text(QStringLiteral("ov3_median"),
                              {{QStringLiteral("m"), count(qint64(std::round(*median / 60.0)))}})));
    details.append(ctlBlock(in, data));

    return detailFourTabs(std::move(summary), std::move(now), {detailTasksChart(in)},
                          std::move(details));
}

} // namespace

// One agent's events of the current day, counted into 24 hourly slots. Without a simulation the
// result is 24 zeros, so a caller gets a full row in that case too.
QList<int> detailAgentEvHours(const AiOfficeDetailInput &in, qint64 uid)
{
    QList<int> counts(24, 0);
    if (!in.sim)
        return counts;
    // Adding nine hours and then formatting as UTC gives the calendar date at UTC+9, whatever zone
    // the machine is set to. At 16:00 UTC the shifted time is 01:00, so "today" is already the
    // next date.
    const QString today = QDateTime::fromSecsSinceEpoch(in.now + 9 * 3600, QTimeZone::utc())
                              .toString(QStringLiteral("yyyy-MM-dd"));
    return agentEventHours(in.sim->live, uid, today);
}

// The blocks of the second tab for people online, staff and builds. Tasks, clients and attendants
// return an empty list, because `detailActorTabs` fills their second tab from `taskTabs` and
// `detailRecepList`.
AiOfficeBlocks detailActorInfo(const AiOfficeDetailInput &in, const OActor &actor)
{
    AiOfficeBlocks out;
    switch (whoIs(in, actor)) {
    case Who::Presence:
        out.append(detailLine(in.text(QStringLiteral("ov3_p_online"))));
        out.append(detailDim(in.text(QStringLiteral("ov3_p_legend"))));
        break;
    case Who::Staff: {
        out.append(statusLine(in, actor));
        if (actor.intent && actor.intent->requester) {
            const QString name = actor.intent->requesterName();
            if (!name.isEmpty())
                out.append(detailDim(name));
        }
        if (actor.kind == u"agent" && in.full()) {
            for (const auto &[busy, actions] : OV3Tasks::fromJson(in.part("vps")).resolvers) {
                // Idle resolvers and those without steps are passed over. The `break` after the
                // section ends the loop at the first match, so at most one resolver's steps are
                // listed.
                if (actions.isEmpty() || !busy)
                    continue;
                AiOfficeBlocks lines;
                for (const auto &[ts, step] : actions)
                    lines.append(detailLine(ts + QStringLiteral("  ") + step));
                out.append(AiOfficeModalBuild::_sec(in.text(QStringLiteral("ov3_resolver_actions")),
                                                    std::move(lines)));
                break;
            }
        }
        break;
    }
    case Who::Build: {
        const OV3Job job = OV3Job::fromJson(OV3Layer::v3of(actor)->data);
        out.append(detailLine(in.layer->statusLine(actor), aiHex(actor.color).rgba()));
        if (!job.machine.isEmpty())
            out.append(detailLine(job.machine));
        if (in.full()) {
            if (!job.name.isEmpty())
                out.append(detailDim(job.name));
            const QString &step = job.step;
            if (!step.isEmpty())
                out.append(detailLine(
                    in.text(QStringLiteral("ov3_b_step"), {{QStringLiteral("s"), step}})));
        }
        // A start of 0 or less means no known start, and the running time is left out altogether,
        // unlike the task's card, which shows a dash.
        const qint64 started = job.started;
        if (started > 0)
            out.append(detailLine(
                in.text(QStringLiteral("ov3_running_for"),
                        {{QStringLiteral("m"), AiOfficeModalBuild::_dur(in.now - started)}})));
        out.append(
            AiOfficeModalBuild::_sec(QString(), {detailDim(in.text(QStringLiteral("ov3_b_src")))}));
        break;
    }
    case Who::Task:
    case Who::Client:
    case Who::Attendant:
        break;
    }
    return out;
}

// Picks the tabs by the actor's kind. A null actor gives a single empty summary tab instead of the
// usual four. Tasks, builds and the reception return from inside the switch; people online and
// staff leave it and share the code below.
AiOfficeTabs detailActorTabs(const AiOfficeDetailInput &in, const std::shared_ptr<OActor> &actor)
{
    if (!actor)
        return {{QStringLiteral("summary"), {}}};
    const Who who = whoIs(in, *actor);
    switch (who) {
    case Who::Task:
        return taskTabs(in, *actor, *OV3Layer::v3of(*actor));
    case Who::Build: {
        // Held as a non-const map because `operator[]` inserts a zero for a key that is absent, so
        // missing totals show as "0/0" and "0".
        std::map<QString, qint64> totals = in.layer->buildTotals();
        return detailFourTabs(
            {statusLine(in, *actor),
             AiOfficeModalBuild::_kpis({{count(totals[QStringLiteral("u")]) + QLatin1Char('/') +
                                             count(totals[QStringLiteral("t")]),
                                         QStringLiteral("BUILD+EMU")},
                                        {count(totals[QStringLiteral("m")]),
                                         in.text(QStringLiteral("ov3_k_machines"))}})},
            detailActorInfo(in, *actor), {detailBuildsChart(in)},
            {detailDim(in.text(QStringLiteral("ov3_b_src")))});
    }
    case Who::Client:
    case Who::Attendant: {
        const OV3Reception reception = OV3Reception::fromJson(in.part("reception"));
        AiOfficeBlocks details;
        // Only a client has a visit to describe, for example "chat · product · handoff" with the
        // last part present only after a handoff. An attendant's details hold just the source
        // note.
        if (who == Who::Client) {
            const OV3Visit read = OV3Visit::fromJson(OV3Layer::v3of(*actor)->data);
            QString visit = (read.report ? in.text(QStringLiteral("ov3_recep_report"))
                                         : in.text(QStringLiteral("ov3_recep_chat"))) +
                            QStringLiteral(" · ") + read.product;
            if (read.handoff)
                visit += QStringLiteral(" · ") + in.text(QStringLiteral("ov3_recep_handoff"));
            details.append(detailLine(visit));
        }
        details.append(detailDim(in.text(QStringLiteral("ov3_recep_src"))));
        return detailFourTabs(
            {statusLine(in, *actor),
             AiOfficeModalBuild::_kpis(
                 {{count(reception.totalWaiting), in.text(QStringLiteral("ov3_k_waiting"))},
                  {count(reception.totalServing), in.text(QStringLiteral("ov3_k_serving"))}})},
            detailRecepList(in), {detailRecepChart(in)}, std::move(details));
    }
    case Who::Presence:
    case Who::Staff:
        break;
    }
    AiOfficeBlocks summary{statusLine(in, *actor)};
    // The room card is left out when the actor stands outside the map, on a tile without a room or
    // in a corridor. A room without a name callback shows its key.
    const ORoom *room = footRoom(in, *actor);
    if (room && !room->corridor)
        summary.append(AiOfficeModalBuild::_kpis({{in.roomName ? in.roomName(*room) : room->key,
                                                   in.text(QStringLiteral("room_label"))}}));
    // Only agents classed as staff get the hourly event row. Everyone else gets the chart with no
    // rows, so the chart tab still holds a block.
    AiOfficeBlock chart = actor->kind == u"agent" && who == Who::Staff
                              ? in.hours({{in.text(QStringLiteral("ov3_lg_events")),
                                           hourRow(detailAgentEvHours(in, actor->id))}},
                                         QString())
                              : in.hours({}, QString());
    return detailFourTabs(std::move(summary), detailActorInfo(in, *actor), {std::move(chart)},
                          {detailDim(in.text(QStringLiteral("real_data")))});
}

} // namespace ai_office
