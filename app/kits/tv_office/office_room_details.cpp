// The detail window's blocks of rooms: the server room, the reception lobby and the task hub
// over the layer's payloads, and the product, client-lobby, project, game and presence rooms.
#include "kits/tv_office/office_details.h"

#include "kits/tv_office/office_card.h"
#include "kits/tv_office/office_view.h"
#include "kits/tv_office_world/model/office_world_model.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>
#include <limits>

using namespace office_world;

namespace ai_office {

namespace {

// Gives plain decimal digits: QString::number applies no locale grouping, so 12000 stays "12000".
QString count(qint64 n)
{
    return QString::number(n);
}

// Only a null or zero-length text is replaced; a text made of spaces passes through unchanged.
QString orMark(const QString &text, const QString &mark)
{
    return text.isEmpty() ? mark : text;
}

/// The room's note when the server has a text for it.
std::optional<QString> roomNote(const AiOfficeDetailInput &in, const QString &key)
{
    const QString note = in.text(QStringLiteral("roomnote_") + key);
    // A lookup that finds nothing is expected to give back its own key, as text() does when no
    // translator is set. For "hub" that would be "roomnote_hub", so the prefix marks a missing
    // note and keeps the raw key off the screen.
    if (note.startsWith(QLatin1String("roomnote_")))
        return std::nullopt;
    return note;
}

// The callbacks in the input are optional. These three wrappers turn an unset one into an empty
// result, because calling an empty std::function would throw.
QString statusOf(const AiOfficeDetailInput &in, const OActor &actor)
{
    return in.statusOf ? in.statusOf(actor) : QString();
}

std::vector<std::shared_ptr<OActor>> inRoom(const AiOfficeDetailInput &in, const ORoom &room)
{
    return in.inRoom ? in.inRoom(room) : std::vector<std::shared_ptr<OActor>>();
}

AiOfficeBlocks roomInfo(const AiOfficeDetailInput &in, const ORoom &room)
{
    return in.roomInfo ? in.roomInfo(room) : AiOfficeBlocks();
}

} // namespace

// --- Input -----------------------------------------------------------------------------------

QString AiOfficeDetailInput::text(const QString &key, const OTextValues &values) const
{
    // Without a translator the key itself is the text and the values are dropped. roomNote relies
    // on this echo to detect a missing text.
    return tr ? tr(key, values) : key;
}

// Hands out one payload of the layer by name. A missing layer and an unknown name both give an
// empty object, so callers can pass the result straight to a fromJson without testing the layer
// first.
kjson::Object AiOfficeDetailInput::part(const char *name) const
{
    if (!layer)
        return {};
    // Wrapping the pointer makes the comparisons below work on the characters rather than on
    // addresses; the name must not be null.
    const std::string_view which(name);
    if (which == "vps")
        return layer->vps;
    if (which == "builds")
        return layer->builds;
    if (which == "reception")
        return layer->reception;
    if (which == "fronts")
        return layer->fronts;
    return {};
}

// For series that are still raw JSON: each value goes through _h to become an hour row, then takes
// the same path as rows that were parsed earlier. Use hourRows directly when the rows come from an
// OV3 struct.
AiOfficeBlock AiOfficeDetailInput::hours(const QList<std::pair<QString, kjson::Value>> &series,
                                         const QString &caption) const
{
    QList<AiOfficeHoursRow> rows;
    for (const auto &[label, raw] : series)
        rows.append({label, AiOfficeModalBuild::_h(&raw)});
    return hourRows(rows, caption);
}

AiOfficeBlock AiOfficeDetailInput::hourRows(const QList<AiOfficeHoursRow> &rows,
                                            const QString &caption) const
{
    // With a build at hand its own method draws the chart. Without one, the static variant needs
    // the two texts and the current time passed in, so an input filled by hand must set now for
    // its charts.
    if (build)
        return build->_hours(rows, caption);
    return AiOfficeModalBuild::hoursBlock(rows, caption, text(QStringLiteral("ov3_today_none")),
                                          text(QStringLiteral("ov3_table")), now);
}

// Adapts a running modal build to the plain input that the detail functions take. The result keeps
// a pointer to the build and callbacks that refer to it, so it must not be used after the build is
// gone; the view may go earlier, since it is held through a QPointer.
AiOfficeDetailInput detailInputOf(const AiOfficeModalBuild &build)
{
    AiOfficeDetailInput in;
    in.world = build.world;
    in.sim = build.sim;
    in.layer = build.v3;
    // The build reads the view; a tap later acts on it (when it is still there).
    QPointer<AiOfficeV2View> view(const_cast<AiOfficeV2View *>(&build.view));
    in.view = view;
    in.build = &build;
    // The QPointer turns null when the view is destroyed, so a late call falls back to the key
    // instead of reaching into a dead object. The status and room name callbacks guard themselves
    // in the same way.
    in.tr = [view](const QString &key, const OTextValues &values) {
        return view ? view->text(key, values) : key;
    };
    // One fixed instant: every waiting time and age worked out from this input is measured against
    // it, so the rows of one window agree with each other.
    in.now = build.now;
    in.worldData = build.view.v3State().worldData;
    in.ctl = build.view.v3State().ctl;
    in.canPost = build.view.hasExtras();
    in.statusOf = [view](const OActor &actor) {
        return view ? v3StatusOf(*view, actor) : QString();
    };
    in.roomName = [view](const ORoom &room) { return view ? view->roomName(room) : room.key; };
    // This and the next two callbacks capture the build by reference and have no null check,
    // unlike those that go through the view. They are valid only during the build's lifetime.
    in.roomInfo = [&build](const ORoom &room) { return build.roomInfo(room); };
    in.inRoom = [&build](const ORoom &room) { return build._inRoom(room); };
    in.tapFor = [&build](const std::shared_ptr<OActor> &who) { return build.selectTap(who); };
    return in;
}

// --- Charts ----------------------------------------------------------------------------------

AiOfficeBlock detailTasksChart(const AiOfficeDetailInput &in)
{
    // The rows come from the same "vps" payload that feeds detailTaskList and the tiles of
    // detailHubTabs, so chart, list and numbers describe one snapshot.
    const OV3Tasks tasks = OV3Tasks::fromJson(in.part("vps"));
    return in.hourRows(
        QList<AiOfficeHoursRow>{{in.text(QStringLiteral("ov3_lg_started")), tasks.started},
                                {in.text(QStringLiteral("ov3_lg_done")), tasks.done},
                                {in.text(QStringLiteral("ov3_lg_failed")), tasks.failed}},
        in.text(QStringLiteral("ov3_today_tasks")));
}

AiOfficeBlock detailBuildsChart(const AiOfficeDetailInput &in)
{
    const OV3Builds builds = OV3Builds::fromJson(in.part("builds"));
    return in.hourRows(
        QList<AiOfficeHoursRow>{{in.text(QStringLiteral("ov3_lg_ok")), builds.ok},
                                {in.text(QStringLiteral("ov3_lg_fail")), builds.fail}},
        in.text(QStringLiteral("ov3_today_builds")));
}

AiOfficeBlock detailRecepChart(const AiOfficeDetailInput &in)
{
    const OV3Reception reception = OV3Reception::fromJson(in.part("reception"));
    return in.hourRows(
        QList<AiOfficeHoursRow>{{in.text(QStringLiteral("ov3_lg_new")), reception.fresh},
                                {in.text(QStringLiteral("ov3_lg_msgs")), reception.messages}},
        in.text(QStringLiteral("ov3_today_recep")));
}

// --- The reception list ----------------------------------------------------------------------

AiOfficeBlocks detailRecepList(const AiOfficeDetailInput &in)
{
    const OV3Reception reception = OV3Reception::fromJson(in.part("reception"));
    // A dash means that there is no reception data at all. An available but empty reception gets
    // the "none" text further down, so the two cases stay distinguishable.
    if (!in.layer || !reception.available)
        return {detailDim(QStringLiteral("—"))};
    AiOfficeBlocks out;
    auto row = [&](const OV3Visitor &visitor, const QString &badge) {
        AiOfficeBlock block;
        block.kind = AiOfficeBlock::Kind::Row;
        block.badge = badge;
        // A visitor without a start time counts as having arrived now, which makes the wait now -
        // now = 0 instead of a span counted from zero.
        const qint64 since = visitor.since.value_or(in.now);
        const QString kind = visitor.report ? in.text(QStringLiteral("ov3_recep_report"))
                                            : in.text(QStringLiteral("ov3_recep_chat"));
        block.text = in.layer->clientName(visitor.first, visitor.key) + QStringLiteral(" · ") +
                     visitor.product + QStringLiteral(" · ") + kind + QStringLiteral(" · ") +
                     in.text(QStringLiteral("ov3_recep_wait_for"),
                             {{QStringLiteral("m"), AiOfficeModalBuild::_dur(in.now - since)}});
        out.append(std::move(block));
    };
    // Visitors being served come first and are all listed; only the waiting list below is cut.
    for (const OV3Visitor &visitor : reception.serving)
        row(visitor, QStringLiteral("💬"));
    const QList<OV3Visitor> &waiting = reception.waiting;
    // The badge shows the position stored with the visitor, not the loop index, so it stays right
    // even if the payload's numbering does not start where the list does.
    for (qsizetype i = 0; i < waiting.size() && i < 12; ++i)
        row(waiting.at(i), QLatin1Char('#') + waiting.at(i).pos);
    // Tested before the "more" line is added: out is empty here only when nobody is served and
    // nobody waits.
    if (out.empty())
        return {detailDim(in.text(QStringLiteral("ov3_recep_none")))};
    // With 15 waiting visitors, 12 rows are shown and this line reports the other 3; with exactly
    // 12 it is left out.
    if (waiting.size() > 12)
        out.append(detailDim(in.text(QStringLiteral("ov3_more"),
                                     {{QStringLiteral("n"), count(waiting.size() - 12)}})));
    return out;
}

// --- The task list ---------------------------------------------------------------------------

namespace {

// Finds the simulated actor that stands for a task by comparing the key in its layer record. It
// scans the actors from the start on each call and returns the first match, or null when the task
// has no figure in the office.
std::shared_ptr<OActor> taskActor(const AiOfficeDetailInput &in, const QString &key)
{
    // An empty key is refused up front, since it could otherwise match a record whose key is empty
    // too.
    if (!in.sim || key.isEmpty())
        return nullptr;
    for (const std::shared_ptr<OActor> &actor : in.sim->actors) {
        const OV3Actor *record = actor ? OV3Layer::v3of(*actor) : nullptr;
        if (record && record->key == key)
            return actor;
    }
    return nullptr;
}

// The reason becomes part of the text key: an empty one reads "ov3_reason_error", and any other is
// appended as it is, so a new reason code needs a text of its own.
QString reasonText(const AiOfficeDetailInput &in, const QString &reason)
{
    return in.text(QStringLiteral("ov3_reason_") +
                   (reason.isEmpty() ? QStringLiteral("error") : reason));
}

} // namespace

// Lists either the finished tasks (recent) or the current ones as rows. Both lists share title,
// actor and the extra lines; only the subtitle is worded differently.
AiOfficeBlocks detailTaskList(const AiOfficeDetailInput &in, bool recent)
{
    const OV3Tasks tasks = OV3Tasks::fromJson(in.part("vps"));
    const QList<OV3TaskRow> &entries = recent ? tasks.recent : tasks.tasks;
    // The layer is checked here because displayName is called on it in the loop without another
    // test.
    if (!in.layer || entries.isEmpty())
        return {detailDim(in.text(QStringLiteral("ov3_now_none")))};
    const bool full = in.full();
    AiOfficeBlocks out;
    for (const OV3TaskRow &entry : entries) {
        const QString &key = entry.key;
        const QString &state = entry.state;
        const std::shared_ptr<OActor> actor = taskActor(in, key);
        AiOfficeDetailRow row;
        row.pic = AiOfficeDetailRow::Pic::Task;
        row.actor = actor;
        row.key = key;
        row.size = 42;
        // A row offers selection only when an actor was found, because there is nothing in the
        // office to select otherwise.
        row.selects = actor != nullptr;
        // The full title is reserved for inputs with full detail; others see the name the layer
        // allows for display.
        if (full)
            row.title = entry.title;
        else
            row.title = in.layer->displayName(entry.shortName, entry.key);
        const QString &now = entry.workNow;
        // The finished case is tested first, so leftover state or work fields of an ended task do
        // not affect its subtitle. The name placeholder is filled with an empty string because the
        // row's title already names the task.
        if (recent) {
            row.subtitle =
                entry.outcome == u"done"
                    ? in.text(QStringLiteral("ov3_done"), {{QStringLiteral("name"), QString()}})
                    : in.text(QStringLiteral("ov3_feed_fail"),
                              {{QStringLiteral("name"), QString()},
                               {QStringLiteral("r"), reasonText(in, entry.reason)}});
        } else if (state == u"queue") {
            // A queued task shows its place, or "?" when none is known, followed by what it waits
            // for. The specific cause is named only for the reason "folder" with full detail;
            // every other combination falls back to the general account wait.
            row.subtitle =
                in.text(QStringLiteral("ov3_queue_pos"),
                        {{QStringLiteral("n"), orMark(entry.queuePos, QStringLiteral("?"))}}) +
                QStringLiteral(" · ") +
                (entry.reason == u"folder" && full
                     ? in.text(QStringLiteral("ov3_wait_for"),
                               {{QStringLiteral("name"), entry.reasonArg}})
                     : in.text(QStringLiteral("ov3_account_wait")));
        } else if (!now.isEmpty()) {
            // What the task is doing right now wins over its phase. In the "editing" phase the
            // text is put into a sentence as the value f; in other phases it is shown as it came.
            row.subtitle = entry.workPhase == u"editing" ? in.text(QStringLiteral("ov3_editing"),
                                                                   {{QStringLiteral("f"), now}})
                                                         : now;
        } else {
            // With no current activity the phase picks the text: "editing" gives
            // "ov3_phase_editing", and an empty phase is read as "working".
            row.subtitle = in.text(QStringLiteral("ov3_phase_") +
                                   orMark(entry.workPhase, QStringLiteral("working")));
        }
        // Full detail adds two lines: account with model, then requester with age. Each part has
        // its own fallback text, so a line never starts or ends with a bare separator.
        if (full) {
            QString account = entry.workAccount;
            // For a queued task a missing account is normal, as it is still waiting for one; for
            // any other state it is reported as unknown.
            if (account.isEmpty())
                account = in.text(state == u"queue" ? QStringLiteral("ov3_account_wait")
                                                    : QStringLiteral("ov3_account_unknown"));
            QString model = entry.workModel;
            // The model recorded for the work goes first, then the one set on the task, and only
            // when both are empty the "unknown" text.
            if (model.isEmpty())
                model = entry.model;
            if (model.isEmpty())
                model = in.text(QStringLiteral("ov3_model_unknown"));
            row.lines.append(account + QStringLiteral(" · ") + model);
            const QString &who = entry.who;
            QString requester = who.isEmpty() ? in.text(QStringLiteral("ov3_requester_unknown"))
                                              : in.text(QStringLiteral("ov3_requested_by"),
                                                        {{QStringLiteral("name"), who}});
            const qint64 started = entry.started;
            // Zero or less stands for no start time. Without this test a value of 0 would give an
            // age as large as the clock itself.
            if (started >= 1)
                requester +=
                    QStringLiteral(" · ") +
                    in.text(QStringLiteral("ov3_age"),
                            {{QStringLiteral("m"), AiOfficeModalBuild::_dur(in.now - started)}});
            row.lines.append(requester);
        }
        out.append(detailRowBlock(in, std::move(row)));
    }
    return out;
}

// --- The server room -------------------------------------------------------------------------

std::optional<AiOfficeBlocks> detailServerInfo(const AiOfficeDetailInput &in)
{
    const OV3Builds builds = OV3Builds::fromJson(in.part("builds"));
    // No value means that there is nothing to show from the layer; detailServerTabs then uses the
    // room's ordinary info blocks instead.
    if (!in.layer || !builds.available)
        return std::nullopt;
    const bool full = in.full();
    const std::map<QString, qint64> totals = in.layer->buildTotals();
    // All totals go in as placeholders under their own keys, so the sign text may use any of them
    // without a change here.
    OTextValues values;
    for (const auto &[key, n] : totals)
        values.insert(key, count(n));
    // at() throws when a key is missing, so buildTotals has to supply "u", "t", "qb" and "qe"
    // whenever the builds payload is available.
    auto total = [&](const char *key) { return count(totals.at(QString::fromLatin1(key))); };
    AiOfficeBlocks out;
    out.append(detailLine(in.text(QStringLiteral("ov3_sign_builds"), values), tone::kServer));
    out.append(detailLine(
        in.text(QStringLiteral("ov3_b_slots"),
                {{QStringLiteral("u"), total("u")}, {QStringLiteral("t"), total("t")}}) +
        QStringLiteral(" · ") +
        in.text(QStringLiteral("ov3_b_queue_build"), {{QStringLiteral("n"), total("qb")}}) +
        QStringLiteral(" · ") +
        in.text(QStringLiteral("ov3_b_queue_emu"), {{QStringLiteral("n"), total("qe")}})));
    for (const OV3Machine &machine : builds.machines) {
        QString title = machine.label;
        // An offline machine keeps its section and is only marked in the title, so its slots and
        // jobs stay visible.
        if (!machine.online)
            title += QStringLiteral(" · ") + in.text(QStringLiteral("ov3_b_offline"));
        AiOfficeBlocks lines;
        // A machine without build slots gets no build line, while one with 1 of 3 in use reads
        // "1/3".
        if (machine.buildTotal > 0)
            lines.append(detailLine(in.text(QStringLiteral("ov3_b_build")) + QStringLiteral(": ") +
                                    count(machine.buildUsed) + QLatin1Char('/') +
                                    count(machine.buildTotal)));
        // A slot count the machine leaves out shows as 0.
        lines.append(detailLine(in.text(QStringLiteral("ov3_b_emu")) + QStringLiteral(": ") +
                                count(machine.emuUsed) + QLatin1Char('/') +
                                count(machine.emuTotal)));
        // Load figures need both full detail and a machine that reports them. A single reading
        // that is absent becomes a dash, so the others keep their places in the sentence.
        if (full && machine.hasCpu) {
            auto orDash = [](const QString &text) { return orMark(text, QStringLiteral("—")); };
            lines.append(detailDim(in.text(QStringLiteral("ov3_b_cpu"),
                                           {{QStringLiteral("c"), orDash(machine.cpuPct)},
                                            {QStringLiteral("m"), orDash(machine.memUsedPct)},
                                            {QStringLiteral("d"), orDash(machine.diskFreeGb)}})));
        }
        // Without full detail each job still gets a line, but with a general label in place of its
        // name: the reader sees how much is running, not what. The emulators and recent builds
        // below follow the same rule.
        for (const QString &name : machine.running)
            lines.append(detailLine(QStringLiteral("🔨 ") +
                                    (full ? name : in.text(QStringLiteral("ov3_b_builder")))));
        for (const QString &name : machine.emulators)
            lines.append(detailLine(QStringLiteral("📱 ") +
                                    (full ? name : in.text(QStringLiteral("ov3_b_emu_actor")))));
        if (machine.kind == u"vps")
            lines.append(detailDim(in.text(QStringLiteral("ov3_b_vps_note"))));
        out.append(AiOfficeModalBuild::_sec(title, std::move(lines)));
    }
    if (!builds.recent.isEmpty()) {
        AiOfficeBlocks lines;
        for (const auto &[ok, name] : builds.recent)
            lines.append(detailLine((ok ? QStringLiteral("✔") : QStringLiteral("✖")) +
                                    QLatin1Char(' ') +
                                    (full ? name : in.text(QStringLiteral("ov3_b_builder")))));
        out.append(
            AiOfficeModalBuild::_sec(in.text(QStringLiteral("ov3_b_recent")), std::move(lines)));
    }
    // The empty title makes this a section without a heading, which sets the note on the data's
    // source apart from the machine or build list above it.
    out.append(
        AiOfficeModalBuild::_sec(QString(), {detailDim(in.text(QStringLiteral("ov3_b_src")))}));
    return out;
}

namespace {

QString suffixOf(const AiOfficeDetailInput &in, const ORoom &room)
{
    return in.layer ? in.layer->roomSuffix(room) : QString();
}

} // namespace

AiOfficeTabs detailServerTabs(const AiOfficeDetailInput &in, const ORoom &room)
{
    // Stays empty without a layer. The lambda below uses operator[], which inserts a missing key
    // with 0, so the tiles then read "0/0", 0 and 0 instead of failing; that is also why the map
    // cannot be const.
    std::map<QString, qint64> totals;
    if (in.layer)
        totals = in.layer->buildTotals();
    auto total = [&](const char *key) { return count(totals[QString::fromLatin1(key)]); };
    AiOfficeBlocks summary;
    summary.append(detailLine(suffixOf(in, room), tone::kServer));
    // With u = 2 and t = 5 the first tile reads "2/5"; the other two show the build queue and the
    // number of machines.
    summary.append(AiOfficeModalBuild::_kpis(
        {{total("u") + QLatin1Char('/') + total("t"), QStringLiteral("BUILD+EMU")},
         {total("qb"), in.text(QStringLiteral("ov3_k_queue"))},
         {total("m"), in.text(QStringLiteral("ov3_k_machines"))}}));
    // The details are moved out of the optional when present; otherwise roomInfo provides the tab,
    // so it is called only in the fallback case.
    std::optional<AiOfficeBlocks> info = detailServerInfo(in);
    return detailFourTabs(std::move(summary), info ? std::move(*info) : roomInfo(in, room),
                          {detailBuildsChart(in)},
                          {detailDim(in.text(QStringLiteral("ov3_b_src")))});
}

AiOfficeTabs detailLobbyTabs(const AiOfficeDetailInput &in)
{
    const OV3Reception reception = OV3Reception::fromJson(in.part("reception"));
    AiOfficeBlocks summary;
    summary.append(detailLine(in.layer ? in.layer->receptionSign() : QString(), tone::kAccent));
    // The tiles use the payload's totals rather than the lengths of the lists, since
    // detailRecepList shows at most 12 waiting visitors.
    summary.append(AiOfficeModalBuild::_kpis(
        {{count(reception.totalWaiting), in.text(QStringLiteral("ov3_k_waiting"))},
         {count(reception.totalServing), in.text(QStringLiteral("ov3_k_serving"))}}));
    return detailFourTabs(std::move(summary), detailRecepList(in), {detailRecepChart(in)},
                          {detailDim(in.text(QStringLiteral("roomnote_lobby"))),
                           detailDim(in.text(QStringLiteral("ov3_recep_src")))});
}

AiOfficeTabs detailHubTabs(const AiOfficeDetailInput &in, const ORoom &room)
{
    const OV3Tasks tasks = OV3Tasks::fromJson(in.part("vps"));
    qint64 queued = 0;
    qint64 running = 0;
    for (const OV3TaskRow &task : tasks.tasks) {
        // Every state other than "running" counts as queued, so the two numbers always add up to
        // the length of the list: 5 tasks with 2 running give 3 in the queue.
        if (task.state == u"running")
            ++running;
        else
            ++queued;
    }
    AiOfficeBlocks summary;
    summary.append(detailLine(suffixOf(in, room), tone::kAccent));
    // The done and failed tiles are summed from the same hour rows that detailTasksChart draws, so
    // the tiles follow the chart below.
    summary.append(AiOfficeModalBuild::_kpis(
        {{count(queued), in.text(QStringLiteral("ov3_k_queue"))},
         {count(running), in.text(QStringLiteral("ov3_k_running"))},
         {count(hourSum(tasks.done)), in.text(QStringLiteral("ov3_k_done_today"))},
         {count(hourSum(tasks.failed)), in.text(QStringLiteral("ov3_k_failed_today"))}}));
    // The day's tab starts with the chart and continues with the finished tasks.
    AiOfficeBlocks today{detailTasksChart(in)};
    for (AiOfficeBlock &block : detailTaskList(in, true))
        today.append(std::move(block));
    // The list of current tasks is built a second time for the details tab, because here the room
    // note and the hint on actions are appended to it; the "now" tab gets the list alone.
    AiOfficeBlocks details = detailTaskList(in, false);
    if (const std::optional<QString> note = roomNote(in, QStringLiteral("hub")))
        details.append(detailDim(*note));
    details.append(detailDim(in.text(QStringLiteral("ov3_note_actions"))));
    return detailFourTabs(std::move(summary), detailTaskList(in, false), std::move(today),
                          std::move(details));
}

// --- Product, client-lobby, project and game rooms --------------------------------------------

namespace {

AiOfficeBlocks people(const AiOfficeDetailInput &in, const ORoom &room)
{
    const std::vector<std::shared_ptr<OActor>> occupants = inRoom(in, room);
    if (occupants.empty())
        return {detailDim(in.text(QStringLiteral("ov3_now_none")))};
    AiOfficeBlocks out;
    // At most 12 occupants get a row, and the line after the loop counts the rest: 14 people give
    // 12 rows and "more" with 2.
    for (std::size_t i = 0; i < occupants.size() && i < 12; ++i) {
        AiOfficeBlock block;
        block.kind = AiOfficeBlock::Kind::Row;
        block.actor = occupants[i];
        block.side = 26;
        block.text = occupants[i]->name + QStringLiteral(" · ") + statusOf(in, *occupants[i]);
        // Without a tapFor callback the row keeps its default tap, so the list also works for an
        // input with no live build behind it.
        if (in.tapFor)
            block.tap = in.tapFor(occupants[i]);
        out.append(std::move(block));
    }
    if (occupants.size() > 12)
        out.append(
            detailDim(in.text(QStringLiteral("ov3_more"),
                              {{QStringLiteral("n"), count(qint64(occupants.size()) - 12)}})));
    return out;
}

} // namespace

// Serves several kinds of room with one layout. The prefix of the room's key decides which extras
// appear: "saas:" brings product figures, "game:" the players, "saaslobby" and "dx:" the sales;
// any other room gets occupants and its event chart.
AiOfficeTabs detailProductTabs(const AiOfficeDetailInput &in, const ORoom &room)
{
    const QString key = room.key;
    const OV3Fronts fronts = OV3Fronts::fromJson(in.part("fronts"));
    const bool full = in.full();
    // The prefix "saas:" has five characters, so "saas:velcad" gives "velcad". Any other key
    // leaves this empty, and no product is looked up.
    const QString productKey = key.startsWith(QLatin1String("saas:")) ? key.mid(5) : QString();
    const std::optional<OV3Product> product =
        productKey.isEmpty() ? std::nullopt : fronts.product(productKey);
    // Decides whether a room may have a sales tile and tab at all; both also need full detail. A
    // key that is just "saas:" has no product part and does not qualify.
    const bool salesRoom =
        !productKey.isEmpty() || key == u"saaslobby" || key.startsWith(QLatin1String("dx:"));
    QList<OV3Sale> sales;
    // The client lobby collects the sales of all rooms, while any other room takes only those
    // booked under exactly its own key.
    for (const OV3Sale &sale : fronts.sales) {
        if (key == u"saaslobby" || sale.room == key)
            sales.append(sale);
    }
    // Stays unset for other rooms and for a game the simulation has no record of; detailGameNow
    // receives a null pointer in both cases.
    std::optional<OV3GameNow> game;
    if (key.startsWith(QLatin1String("game:")) && in.sim) {
        const auto found = in.sim->games.find(key);
        if (found != in.sim->games.end())
            game = OV3GameNow::fromJson(found->second);
    }
    const std::vector<std::shared_ptr<OActor>> occupants = inRoom(in, room);

    AiOfficeBlocks summary;
    QList<std::pair<QString, QString>> kpis{
        {count(qint64(occupants.size())), in.text(QStringLiteral("ov3_k_people"))}};
    if (product) {
        kpis.append({count(product->total), in.text(QStringLiteral("ov3_k_clients"))});
        kpis.append({count(product->activeNow), in.text(QStringLiteral("ov3_k_active"))});
    }
    // Uses the same filtered list that is handed to detailSales, so this tile and the sales tab
    // show the same count.
    if (salesRoom && full)
        kpis.append({count(sales.size()), in.text(QStringLiteral("ov3_k_sales_today"))});
    summary.append(AiOfficeModalBuild::_kpis(kpis));
    if (product && product->hasTiers) {
        QList<std::pair<QString, QString>> tierKpis;
        // The tier's name completes the text key, so each tier in the payload needs an "ov3_tier_"
        // text.
        for (const auto &[tier, n] : product->tiers)
            tierKpis.append({count(n), in.text(QStringLiteral("ov3_tier_") + tier)});
        summary.append(AiOfficeModalBuild::_sec(in.text(QStringLiteral("ov3_tiers")),
                                                {AiOfficeModalBuild::_kpis(tierKpis)}));
    }

    AiOfficeBlocks now;
    // In a game room the players come before the office's occupants.
    if (key.startsWith(QLatin1String("game:")))
        now = detailGameNow(in, game ? &*game : nullptr);
    for (AiOfficeBlock &block : people(in, room))
        now.append(std::move(block));

    // The first match decides: a known product shows its activity, the lobby with full detail its
    // sales, and everything else the room's events. A "saas:" room whose product is not in the
    // payload therefore ends up with events, as does the lobby without full detail.
    AiOfficeBlock chart;
    if (product) {
        QList<AiOfficeHoursRow> series{{in.text(QStringLiteral("ov3_lg_active")), product->active}};
        // The sales flow joins as a second series in the same chart, and only when the product
        // reports one.
        if (full && product->hasFlow)
            series.append({in.text(QStringLiteral("ov3_lg_sales")), product->flow});
        chart = in.hourRows(series, in.text(QStringLiteral("ov3_today_sampling")));
    } else if (key == u"saaslobby" && full) {
        chart = in.hourRows({{in.text(QStringLiteral("ov3_lg_sales")), fronts.salesFlow}},
                            in.text(QStringLiteral("ov3_today_sales")));
    } else {
        chart = in.hours({{in.text(QStringLiteral("ov3_lg_events")),
                           hourRow(roomEventHours(in.worldData, key))}},
                         in.text(QStringLiteral("ov3_today_events")));
    }

    AiOfficeBlocks details;
    if (game && game->hasPlayers)
        details.append(detailDim(in.text(QStringLiteral("ov3_g_src"))));
    // The whole room key is used, prefix included, so the note for "saas:velcad" is looked up as
    // "roomnote_saas:velcad".
    if (const std::optional<QString> note = roomNote(in, key))
        details.append(detailDim(*note));
    details.append(detailDim(in.text(QStringLiteral("real_data"))));

    // The tabs are put together by hand because a fifth one, sales, goes between "today" and
    // "details" for sales rooms with full detail.
    AiOfficeTabs tabs;
    tabs.push_back({QStringLiteral("summary"), std::move(summary)});
    tabs.push_back({QStringLiteral("now"), std::move(now)});
    tabs.push_back({QStringLiteral("today"), {std::move(chart)}});
    if (salesRoom && full)
        tabs.push_back({QStringLiteral("sales"), detailSales(in, sales)});
    tabs.push_back({QStringLiteral("details"), std::move(details)});
    return tabs;
}

// --- Presence rooms --------------------------------------------------------------------------

AiOfficeTabs detailPresenceTabs(const AiOfficeDetailInput &in, const ORoom &room)
{
    // The pointer is set only if layer, presence and room record all exist. Past the next check
    // the code may therefore use in.layer and its presence without testing them again.
    const kjson::Object *found =
        in.layer && in.layer->presence ? in.layer->presence->rooms.find(room.key) : nullptr;
    // An empty tab list tells the caller that the room has no presence data, which differs from a
    // room that has a record but nobody in it.
    if (!found)
        return {};
    const OV3OccupancyRoom entry = OV3OccupancyRoom::fromJson(*found);
    const QString key = room.key;
    const bool full = in.full();
    AiOfficeBlocks head;
    head.append(detailLine(in.layer->presence->suffix(room)));
    head.append(detailDim(in.text(QStringLiteral("ov3_p_legend"))));
    if (entry.partial)
        head.append(detailDim(in.text(QStringLiteral("ov3_p_partial"))));
    // Derives the start of the task names that belong to this room by cutting a five-character
    // prefix and turning underscores into dashes: "saas:my_app" becomes "my-app-". The closing
    // dash matters, as "my-app" alone would also match a task named "my-apple-1".
    QString prefix = key.size() >= 5 ? key.mid(5) : QString();
    prefix.replace(QLatin1Char('_'), QLatin1Char('-'));
    prefix += QLatin1Char('-');
    // The loop binds to a data member of the temporary, which keeps the whole temporary alive
    // until the loop ends. A getter returning a reference would not do that.
    for (const OV3TaskRow &task : OV3Tasks::fromJson(in.part("vps")).tasks) {
        if (!task.name.startsWith(prefix))
            continue;
        const QString taskKey = task.key;
        AiOfficeDetailRow row;
        row.pic = AiOfficeDetailRow::Pic::Task;
        // The actor comes from the layer's own index by key, not from the scan in taskActor. A
        // task without an actor still gets its row.
        if (const std::shared_ptr<OActor> *actor = in.layer->actors.find(taskKey))
            row.actor = *actor;
        row.key = taskKey;
        row.size = 28;
        if (full) {
            row.title = task.ownTitle;
            if (row.title.isEmpty())
                row.title = task.name;
        } else {
            row.title = in.text(QStringLiteral("ov3_task"));
        }
        // Only the queued state is told apart; every other one is shown as working.
        row.subtitle =
            task.state == u"queue"
                ? in.text(QStringLiteral("ov3_queue_pos"),
                          {{QStringLiteral("n"), orMark(task.queuePos, QStringLiteral("?"))}})
                : in.text(QStringLiteral("ov3_phase_working"));
        head.append(detailRowBlock(in, std::move(row)));
    }

    // The task rows and legend in head open several tabs, so it is copied here and again for the
    // summary and must stay unmoved until both copies exist.
    AiOfficeBlocks users = head;
    int shown = 0;
    // The limit of 40 applies to people found in this room: records without a membership here are
    // skipped before the counter goes up, so they do not use up places.
    for (const kjson::Object &record : in.layer->presence->people) {
        if (shown >= 40)
            break;
        const OV3PresenceUser person = OV3PresenceUser::fromJson(record);
        const OV3Membership *membership = person.in(key);
        if (!membership)
            continue;
        ++shown;
        const bool anonymous = person.anonymous;
        const QString photo = person.photo;
        AiOfficeDetailRow row;
        // The outline is used for anonymous users even if a photo is present, and for named users
        // who have none.
        row.pic = anonymous || photo.isEmpty() ? AiOfficeDetailRow::Pic::Outline
                                               : AiOfficeDetailRow::Pic::Photo;
        row.photo = photo;
        row.size = 28;
        row.title = anonymous ? in.text(QStringLiteral("ov3_p_user")) : person.name;
        row.subtitle = membership->version;
        // Only this room adds the number of instances to the version; a membership that gives none
        // counts as 1.
        if (key == u"saas:velcad") {
            const QString instances = membership->instances.value_or(QStringLiteral("1"));
            row.subtitle += QStringLiteral(" · ") + instances + QLatin1Char(' ') +
                            in.text(QStringLiteral("ov3_p_instances"));
        }
        users.append(detailRowBlock(in, std::move(row)));
    }

    AiOfficeBlocks summary = head;
    for (AiOfficeBlock &block : roomInfo(in, room))
        summary.append(std::move(block));
    // This copy has to be made before summary is moved into the call below, or the details tab
    // would be left without its blocks.
    AiOfficeBlocks details = summary;
    const QString today = orMark(entry.today, QStringLiteral("—"));
    return detailFourTabs(
        std::move(summary), std::move(users),
        {detailLine(in.text(QStringLiteral("ov3_p_today")) + QStringLiteral(": ") + today),
         detailDim(in.text(QStringLiteral("ov3_p_legend")))},
        std::move(details));
}

// Builds the block on who is playing. It separates three cases: no source for the number, a source
// that says nobody, and a number with or without a list of names.
AiOfficeBlocks detailGameNow(const AiOfficeDetailInput &in, const OV3GameNow *game)
{
    // A null game and a game without a player count are treated alike, and both lead to the "no
    // source" text. Past the check below game is known not to be null.
    const std::optional<double> players = game ? game->players : std::nullopt;
    if (!players)
        return {detailDim(in.text(QStringLiteral("ov3_g_nosrc")))};
    // The value is limited before the cast because converting a double outside the range of qint64
    // is undefined. The fraction is dropped: 3.7 players become 3, and -0.5 becomes 0.
    const qint64 n = qint64(std::trunc(std::clamp(*players, -1e12, 1e12)));
    // Without full detail the roster is treated as absent, so only the number in the heading
    // remains.
    const std::optional<QList<std::optional<OV3Player>>> roster =
        in.full() ? game->roster : std::nullopt;
    AiOfficeBlocks rows;
    if (n <= 0) {
        rows.append(detailDim(in.text(QStringLiteral("ov3_g_none"))));
    } else if (roster) {
        // Counts the roster entries looked at, not the rows made: a blank entry takes one of the 8
        // places but gives no row. With 10 players and one blank among the first 8 there are 7
        // rows, and the line below reports 2 more.
        qsizetype taken = 0;
        for (const std::optional<OV3Player> &player : *roster) {
            if (taken >= 8)
                break;
            ++taken;
            if (!player)
                continue;
            AiOfficeDetailRow row;
            row.pic = AiOfficeDetailRow::Pic::Dot;
            row.title = orMark(player->first, QStringLiteral("—"));
            QStringList parts;
            if (player->level)
                parts.append(
                    in.text(QStringLiteral("ov3_g_lv"), {{QStringLiteral("n"), *player->level}}));
            if (!player->platform.isEmpty())
                parts.append(player->platform.toUpper());
            row.subtitle = parts.join(QStringLiteral(" · "));
            rows.append(detailRowBlock(in, std::move(row)));
        }
        // The rest is taken from the player count, not from the roster's length, so 5 players with
        // a roster of 3 give "more" with 2. An empty roster adds no such line.
        if (!roster->isEmpty() && n > qint64(taken))
            rows.append(detailDim(in.text(QStringLiteral("ov3_more"),
                                          {{QStringLiteral("n"), count(n - qint64(taken))}})));
    }
    return {
        AiOfficeModalBuild::_sec(QStringLiteral("🎮 ") + in.text(QStringLiteral("ov3_g_playing"),
                                                                 {{QStringLiteral("n"), count(n)}}),
                                 std::move(rows))};
}

AiOfficeBlocks detailSales(const AiOfficeDetailInput &in, const QList<OV3Sale> &sales)
{
    // The amount covers all sales passed in, also those beyond the 12 lines listed below.
    const qint64 sum = yenSum(sales);
    AiOfficeBlocks out;
    out.append(AiOfficeModalBuild::_kpis(
        {{count(sales.size()), in.text(QStringLiteral("ov3_k_sales_today"))},
         {v3Yen(double(sum)), in.text(QStringLiteral("ov3_k_amount"))}}));
    if (sales.isEmpty())
        out.append(detailDim(in.text(QStringLiteral("ov3_sales_none"))));
    // No "more" line follows when the list is cut: with 20 sales 12 are listed, and the tile above
    // still says 20.
    for (qsizetype i = 0; i < sales.size() && i < 12; ++i) {
        const OV3Sale &sale = sales.at(i);
        QString text = AiOfficeModalBuild::_hm(sale.at) + QStringLiteral("  ") +
                       v3Yen(sale.amount) + QStringLiteral("  ") + sale.product;
        const QString &client = sale.client;
        if (!client.isEmpty())
            text += QStringLiteral(" · ") + client;
        out.append(detailLine(text));
    }
    // The source note closes the tab in every case, also after the text for a day without sales.
    out.append(detailDim(in.text(QStringLiteral("ov3_sales_src"))));
    return out;
}

} // namespace ai_office
