// The detail window's blocks of rooms: the server room, the reception lobby and the task hub
// over the layer's payloads, and the product, client-lobby, project, game and presence rooms.
#include "kits/tv_presentation/ai_office/office_details.h"

#include "kits/tv_presentation/ai_office/office_card.h"
#include "kits/tv_presentation/ai_office/office_view.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>
#include <limits>

using namespace office_world;

namespace ai_office {

namespace {

// Builds the detail window's content for rooms as plain tabs and blocks, without making widgets.
// detailInputOf gathers the view's live objects, texts and present time into one input;
// detailRoomTabs then picks a builder by the presence entry or the room's key, and the builders
// combine shared lists, charts and KPI rows. Missing payload fields mostly turn into zeros, marks
// or a dim placeholder line instead of an error. Several builders ask in.full() and use generic
// texts when it is false. The input holds raw pointers to the world, simulation and layer, so it
// has to be used while they live and not be stored.
const kjson::Value *field(const kjson::Object &map, const char *name)
{
    return kjson::at(map, name);
}

QString textOf(const kjson::Object &map, const char *name)
{
    return kjson::str(field(map, name));
}

} // namespace

// --- Input -----------------------------------------------------------------------------------

QString AiOfficeDetailInput::text(const QString &key, const OTextValues &values) const
{
    // Without a translator the key itself comes back. roomNote relies on this convention to notice
    // a text that doesn't exist.
    return tr ? tr(key, values) : key;
}

// Returns a copy, so a pointer that field() takes from it is valid only as long as that copy.
// Callers keep the part in a local, or finish reading within the same expression.
kjson::Object AiOfficeDetailInput::part(const char *name) const
{
    if (!layer)
        return {};
    const std::string_view which(name);
    if (which == "vps")
        return layer->vps;
    if (which == "builds")
        return layer->builds;
    if (which == "reception")
        return layer->reception;
    if (which == "fronts")
        return layer->fronts;
    // An unknown name looks just like a payload without fields, so a misspelt name shows up as
    // empty tabs and not as an error.
    return {};
}

AiOfficeDetailInput detailInputOf(const AiOfficeV2View &view)
{
    AiOfficeDetailInput in;
    in.world = view.world();
    in.sim = view.sim();
    in.layer = view.v3Layer();
    // The closures may be called after this function returns, so they hold the view weakly. Once
    // it is gone, texts fall back to their key, statuses to nothing and room names to the room's
    // key.
    QPointer<const AiOfficeV2View> self(&view);
    in.tr = [self](const QString &key, const OTextValues &values) {
        return self ? self->text(key, values) : key;
    };
    // Read once, so the ages and waiting times made from one input are measured against the same
    // instant.
    in.now = view.wallNow().toSecsSinceEpoch();
    in.worldData = view.v3State().worldData;
    in.statusOf = [self](const OActor &actor) {
        return self ? v3StatusOf(*self, actor) : QString();
    };
    in.roomName = [self](const ORoom &room) { return self ? self->roomName(room) : room.key; };
    return in;
}

// --- Makers and formats ----------------------------------------------------------------------

AiOfficeDetailBlock detailLine(const QString &text, QColor colour, bool dim)
{
    AiOfficeDetailBlock block;
    block.kind = AiOfficeDetailBlock::Kind::Line;
    block.text = text;
    block.colour = colour;
    block.dim = dim;
    return block;
}

AiOfficeDetailBlock detailDim(const QString &text)
{
    // The invalid colour matters: a valid one would win over the dim tone when the line is
    // rendered.
    return detailLine(text, {}, true);
}

AiOfficeDetailBlock detailSection(const QString &title, AiOfficeDetailBlocks children)
{
    AiOfficeDetailBlock block;
    block.kind = AiOfficeDetailBlock::Kind::Section;
    block.title = title;
    block.children = std::move(children);
    return block;
}

AiOfficeDetailBlock detailKpis(std::vector<std::pair<QString, QString>> kpis)
{
    AiOfficeDetailBlock block;
    block.kind = AiOfficeDetailBlock::Kind::Kpis;
    block.kpis = std::move(kpis);
    return block;
}

AiOfficeDetailBlock detailHours(std::vector<std::pair<QString, kjson::Value>> series,
                                const QString &caption)
{
    AiOfficeDetailBlock block;
    block.kind = AiOfficeDetailBlock::Kind::Hours;
    block.series = std::move(series);
    // The caption travels in `text`, the field that also holds a line's words; the renderer puts
    // it below the chart.
    block.text = caption;
    return block;
}

QString detailDur(qint64 seconds)
{
    // A start time slightly ahead of the local clock would give a negative duration; it shows as
    // "0min".
    seconds = std::max<qint64>(seconds, 0);
    const qint64 h = seconds / 3600;
    const qint64 m = (seconds % 3600) / 60;
    if (h == 0)
        return QString::number(m) + QStringLiteral("min");
    // Seconds are dropped and minutes padded to two digits: 3725 seconds give h = 1 and m = 2,
    // shown as "1h02", while 3599 seconds stay below the hour as "59min".
    return QString::number(h) + QLatin1Char('h') + QStringLiteral("%1").arg(m, 2, 10, QChar('0'));
}

QString detailHm(qint64 unixSeconds)
{
    if (unixSeconds < 1)
        return {};
    // Adds nine hours and formats the result as UTC, so the shown time doesn't depend on the
    // machine's own time zone; Japan has no summer time to allow for. 3600 gives "10:00", and
    // 54000 becomes 86400, which is "00:00" of the next day.
    const QDateTime at =
        QDateTime::fromSecsSinceEpoch(unixSeconds + 9 * 3600, QTimeZone::utc());
    return at.toString(QStringLiteral("HH:mm"));
}

kjson::Value detailRow24(const std::vector<int> &counts)
{
    // The length isn't checked here. A vector of any other size than 24 makes a row that
    // detailHourRow refuses, and the chart then leaves it out.
    kjson::Array row;
    for (int count : counts)
        row.emplace_back(count);
    return row;
}

std::optional<std::vector<int>> detailHourRow(const kjson::Value &raw)
{
    const kjson::Array *list = kjson::arr(&raw);
    // A row of 23 or 25 is refused as a whole, since there would be no telling which hour its
    // entries belong to.
    if (!list || list->size() != 24)
        return std::nullopt;
    std::vector<int> out;
    out.reserve(24);
    for (const kjson::Value &entry : *list) {
        const std::optional<double> n = kjson::number(&entry);
        const double v = n ? std::trunc(*n) : 0.0;
        // The range is tested before the cast because converting a double that doesn't fit into an
        // int is undefined. 3.9 becomes 3 and -2.7 becomes -2, while 1e9, an infinite value or an
        // entry without a number becomes 0.
        out.push_back(std::isfinite(v) && std::abs(v) < 1e9 ? int(v) : 0);
    }
    return out;
}

qint64 detailRowSum(const kjson::Value *raw)
{
    if (!raw)
        return 0;
    const std::optional<std::vector<int>> row = detailHourRow(*raw);
    // Summed in 64 bits: 24 entries just below 1e9 come to about 2.4e10, far more than an int
    // holds.
    qint64 sum = 0;
    if (row) {
        for (int n : *row)
            sum += n;
    }
    return sum;
}

namespace {

kjson::Value rawOf(const kjson::Object &map, const char *name)
{
    const kjson::Value *value = field(map, name);
    // Copies the value, so the block can outlive the payload object it was read from. A missing
    // field gives a default value, which is no hour row and so drops out of the chart.
    return value ? *value : kjson::Value();
}

QString count(qint64 n)
{
    return QString::number(n);
}

} // namespace

// --- Occupants and the room info list --------------------------------------------------------

std::vector<std::shared_ptr<OActor>> detailInRoom(const AiOfficeDetailInput &in, const ORoom &room)
{
    std::vector<std::shared_ptr<OActor>> out;
    // Occupants need both the actors and the world's grid; without either the room counts as
    // empty.
    if (!in.sim || !in.world)
        return out;
    const int w = in.world->W();
    const int h = in.world->H;
    // One entry for each tile, row after row, naming the room the tile belongs to.
    const std::vector<ORoom *> &rooms = in.world->room();
    for (const std::shared_ptr<OActor> &actor : in.sim->actors) {
        if (!actor || !actor->visible)
            continue;
        // Turns a position into a tile of 16 units. floor keeps a spot just left of the map at -1,
        // where the next check rejects it; a plain cast would give 0 and count it as inside.
        const int tx = int(std::floor(actor->x / 16));
        // Measures four units above the actor's y, so a figure standing just past a tile's edge
        // still counts for the tile above. With y = 34 the row is 30 / 16, so 1, and without the
        // shift it would be 2.
        const int ty = int(std::floor((actor->y - 4) / 16));
        // Has to come before the lookup, as an actor outside the map would index past the grid.
        // For x = 50 and y = 34 on a map 20 wide, the tile is (3, 1) and the index 1 * 20 + 3 =
        // 23.
        if (tx < 0 || ty < 0 || tx >= w || ty >= h)
            continue;
        // Compares addresses and not keys, so `room` has to be the world's own object; a copy of
        // it would match no tile.
        if (rooms[std::size_t(ty * w + tx)] == &room)
            out.push_back(actor);
    }
    return out;
}

namespace {

/// The room's note when the server has a text for it.
std::optional<QString> roomNote(const AiOfficeDetailInput &in, const QString &key)
{
    const QString note = in.text(QStringLiteral("roomnote_") + key);
    // A text that still begins with its key's prefix means there is none for this room, for
    // example "roomnote_hub" coming back unchanged. The note is then left out and the raw key
    // never reaches the screen.
    if (note.startsWith(QLatin1String("roomnote_")))
        return std::nullopt;
    return note;
}

QString statusOf(const AiOfficeDetailInput &in, const OActor &actor)
{
    // Calling an empty std::function would throw, so an input made without this callback gives an
    // empty status.
    return in.statusOf ? in.statusOf(actor) : QString();
}

} // namespace

AiOfficeDetailBlocks detailRoomInfo(const AiOfficeDetailInput &in, const ORoom &room)
{
    AiOfficeDetailBlocks out;
    if (in.layer) {
        const QString suffix = in.layer->roomSuffix(room);
        if (!suffix.isEmpty())
            out.push_back(detailLine(suffix, QColor::fromRgba(detail_tone::kAccent)));
    }
    if (const std::optional<QString> note = roomNote(in, room.key))
        out.push_back(detailDim(*note));
    const std::vector<std::shared_ptr<OActor>> people = detailInRoom(in, room);
    if (!people.empty()) {
        AiOfficeDetailBlocks lines;
        // The heading counts everyone but at most twelve are listed: with 15 people it reads "15"
        // above 12 lines, with no line for the rest.
        for (std::size_t i = 0; i < people.size() && i < 12; ++i)
            lines.push_back(
                detailLine(people[i]->name + QStringLiteral(" · ") + statusOf(in, *people[i])));
        out.push_back(detailSection(count(qint64(people.size())), std::move(lines)));
    }
    return out;
}

// --- Charts ----------------------------------------------------------------------------------

AiOfficeDetailBlock detailTasksChart(const AiOfficeDetailInput &in)
{
    // Without the layer or its hours, each series comes out as no valid row and the chart falls
    // back to its "none today" text, so no check is needed here.
    const kjson::Object hours = kjson::object(in.part("vps"), "hours");
    return detailHours({{in.text(QStringLiteral("ov3_lg_started")), rawOf(hours, "started")},
                        {in.text(QStringLiteral("ov3_lg_done")), rawOf(hours, "done")},
                        {in.text(QStringLiteral("ov3_lg_failed")), rawOf(hours, "failed")}},
                       in.text(QStringLiteral("ov3_today_tasks")));
}

AiOfficeDetailBlock detailBuildsChart(const AiOfficeDetailInput &in)
{
    // The payload's field names differ from those of the task chart: "ok" and "fail" here, "done"
    // and "failed" there.
    const kjson::Object hours = kjson::object(in.part("builds"), "hours");
    return detailHours({{in.text(QStringLiteral("ov3_lg_ok")), rawOf(hours, "ok")},
                        {in.text(QStringLiteral("ov3_lg_fail")), rawOf(hours, "fail")}},
                       in.text(QStringLiteral("ov3_today_builds")));
}

AiOfficeDetailBlock detailRecepChart(const AiOfficeDetailInput &in)
{
    const kjson::Object hours = kjson::object(in.part("reception"), "hours");
    return detailHours({{in.text(QStringLiteral("ov3_lg_new")), rawOf(hours, "new")},
                        {in.text(QStringLiteral("ov3_lg_msgs")), rawOf(hours, "msgs")}},
                       in.text(QStringLiteral("ov3_today_recep")));
}

// --- The reception list ----------------------------------------------------------------------

AiOfficeDetailBlocks detailRecepList(const AiOfficeDetailInput &in)
{
    const kjson::Object reception = in.part("reception");
    // Two cases are kept apart: the dash means the reception's data is unavailable, and the text
    // at the end of the checks below means it is available but nobody is there. Passing this line
    // also guarantees the layer that the row builder uses.
    if (!in.layer || !kjson::isTrue(field(reception, "available")))
        return {detailDim(QStringLiteral("—"))};
    AiOfficeDetailBlocks out;
    auto row = [&](const kjson::Object &visitor, const QString &badge) {
        AiOfficeDetailBlock block;
        block.kind = AiOfficeDetailBlock::Kind::Row;
        block.row.pic = AiOfficeDetailRow::Pic::Badge;
        block.row.badge = badge;
        // A visitor without a start time is taken to have arrived now, so the wait reads "0min"
        // and not the time since 1970.
        const qint64 since =
            field(visitor, "since") ? kjson::integer(field(visitor, "since")) : in.now;
        // Any kind other than "report", a missing one included, is shown as a chat.
        const QString kind = textOf(visitor, "kind") == u"report"
                                 ? in.text(QStringLiteral("ov3_recep_report"))
                                 : in.text(QStringLiteral("ov3_recep_chat"));
        block.row.title = in.layer->clientName(visitor) + QStringLiteral(" · ") +
                          textOf(visitor, "product") + QStringLiteral(" · ") + kind +
                          QStringLiteral(" · ") +
                          in.text(QStringLiteral("ov3_recep_wait_for"),
                                  {{QStringLiteral("m"), detailDur(in.now - since)}});
        out.push_back(std::move(block));
    };
    // Visitors being served come first and without a limit; only the waiting ones below are cut at
    // twelve, each with its place as badge, such as "#3".
    for (const kjson::Object &visitor : kjson::objects(field(reception, "serving")))
        row(visitor, QStringLiteral("💬"));
    const QList<kjson::Object> waiting = kjson::objects(field(reception, "waiting"));
    for (qsizetype i = 0; i < waiting.size() && i < 12; ++i)
        row(waiting.at(i), QLatin1Char('#') + textOf(waiting.at(i), "pos"));
    if (out.empty())
        return {detailDim(in.text(QStringLiteral("ov3_recep_none")))};
    // With 15 waiting, 12 rows are shown and this line speaks of 3 more.
    if (waiting.size() > 12)
        out.push_back(detailDim(in.text(QStringLiteral("ov3_more"),
                                        {{QStringLiteral("n"), count(waiting.size() - 12)}})));
    return out;
}

// --- The task list ---------------------------------------------------------------------------

namespace {

std::shared_ptr<OActor> taskActor(const AiOfficeDetailInput &in, const QString &key)
{
    // An empty key is refused up front; otherwise a task without a key could be paired with an
    // actor whose record key is empty too.
    if (!in.sim || key.isEmpty())
        return nullptr;
    for (const std::shared_ptr<OActor> &actor : in.sim->actors) {
        // Actors without a V3 record are passed over, and the first one with the key wins.
        const OV3Actor *record = actor ? OV3Layer::v3of(*actor) : nullptr;
        if (record && record->key == key)
            return actor;
    }
    return nullptr;
}

QString reasonText(const AiOfficeDetailInput &in, const QString &reason)
{
    // A failure that came without a reason uses the text "ov3_reason_error".
    return in.text(QStringLiteral("ov3_reason_") +
                   (reason.isEmpty() ? QStringLiteral("error") : reason));
}

QString orMark(const QString &text, const QString &mark)
{
    return text.isEmpty() ? mark : text;
}

} // namespace

AiOfficeDetailBlocks detailTaskList(const AiOfficeDetailInput &in, bool recent)
{
    const kjson::Object vps = in.part("vps");
    QList<kjson::Object> entries;
    // For today's tasks, "today" wins whenever the payload has the field, even if its list is
    // empty. "recent" stands in only when the field is missing.
    if (!recent)
        entries = kjson::objects(field(vps, "tasks"));
    else if (field(vps, "today"))
        entries = kjson::objects(field(vps, "today"));
    else
        entries = kjson::objects(field(vps, "recent"));
    // The layer check also covers displayName below, which is called on it when the server doesn't
    // show everything.
    if (!in.layer || entries.isEmpty())
        return {detailDim(in.text(QStringLiteral("ov3_now_none")))};
    const bool full = in.full();
    AiOfficeDetailBlocks out;
    for (const kjson::Object &entry : entries) {
        const kjson::Object work = kjson::object(entry, "work");
        const QString key = textOf(entry, "key");
        const QString state = textOf(entry, "state");
        const std::shared_ptr<OActor> actor = taskActor(in, key);
        AiOfficeDetailBlock block;
        block.kind = AiOfficeDetailBlock::Kind::Row;
        AiOfficeDetailRow &row = block.row;
        row.pic = AiOfficeDetailRow::Pic::Task;
        row.actor = actor;
        row.key = key;
        row.size = 42;
        // Only a task with a figure in the office right now can be selected. Finished tasks often
        // have none; their row still shows the face derived from the key.
        row.selects = actor != nullptr;
        if (full) {
            // The first of these fields that has text becomes the title. If all three are empty
            // the title stays empty and the row gets no title label.
            for (const char *name : {"title", "short", "name"}) {
                row.title = textOf(entry, name);
                if (!row.title.isEmpty())
                    break;
            }
        } else {
            row.title = in.layer->displayName(entry);
        }
        const QString now = textOf(work, "now");
        if (recent) {
            // The subtitle is chosen in a fixed order: the outcome of a past task, then the place
            // in the queue, then the current activity, then the bare phase. Any outcome other than
            // "done" reads as a failure. The name is passed empty because the title already
            // carries it.
            row.subtitle =
                textOf(entry, "outcome") == u"done"
                    ? in.text(QStringLiteral("ov3_done"), {{QStringLiteral("name"), QString()}})
                    : in.text(QStringLiteral("ov3_feed_fail"),
                              {{QStringLiteral("name"), QString()},
                               {QStringLiteral("r"), reasonText(in, textOf(entry, "reason"))}});
        } else if (state == u"queue") {
            // A missing position shows as "?". What the task waits for is named only when the
            // reason is "folder" and the server shows everything; in the other cases the text
            // speaks of waiting for an account.
            row.subtitle = in.text(QStringLiteral("ov3_queue_pos"),
                                   {{QStringLiteral("n"),
                                     orMark(textOf(entry, "queue_pos"), QStringLiteral("?"))}}) +
                           QStringLiteral(" · ") +
                           (textOf(entry, "reason") == u"folder" && full
                                ? in.text(QStringLiteral("ov3_wait_for"),
                                          {{QStringLiteral("name"), textOf(entry, "reason_arg")}})
                                : in.text(QStringLiteral("ov3_account_wait")));
        } else if (!now.isEmpty()) {
            // While editing, the activity is put into the editing text as its `f` value; in the
            // other phases it is shown as it came.
            row.subtitle = textOf(work, "phase") == u"editing"
                               ? in.text(QStringLiteral("ov3_editing"), {{QStringLiteral("f"), now}})
                               : now;
        } else {
            // No activity and no phase still gives a sensible line, built from
            // "ov3_phase_working".
            row.subtitle =
                in.text(QStringLiteral("ov3_phase_") +
                        orMark(textOf(work, "phase"), QStringLiteral("working")));
        }
        // Account, model and requester appear only when the server shows everything. Each has its
        // own "unknown" text, so both lines are present for every task. The model is taken from
        // the work record first and then from the task itself.
        if (full) {
            QString account = textOf(work, "account");
            if (account.isEmpty())
                account = in.text(state == u"queue" ? QStringLiteral("ov3_account_wait")
                                                    : QStringLiteral("ov3_account_unknown"));
            QString model = textOf(work, "model");
            if (model.isEmpty())
                model = textOf(entry, "model");
            if (model.isEmpty())
                model = in.text(QStringLiteral("ov3_model_unknown"));
            row.lines.append(account + QStringLiteral(" · ") + model);
            const QString who = textOf(entry, "who");
            QString requester = who.isEmpty() ? in.text(QStringLiteral("ov3_requester_unknown"))
                                              : in.text(QStringLiteral("ov3_requested_by"),
                                                        {{QStringLiteral("name"), who}});
            const qint64 started = kjson::integer(field(entry, "started"));
            // A start below 1 means none is known, so the age is left out instead of counting from
            // 1970.
            if (started >= 1)
                requester += QStringLiteral(" · ") +
                             in.text(QStringLiteral("ov3_age"),
                                     {{QStringLiteral("m"), detailDur(in.now - started)}});
            row.lines.append(requester);
        }
        out.push_back(std::move(block));
    }
    return out;
}

// --- The server room -------------------------------------------------------------------------

std::optional<AiOfficeDetailBlocks> detailServerInfo(const AiOfficeDetailInput &in)
{
    const kjson::Object builds = in.part("builds");
    // No value, as opposed to an empty list, tells serverTabs to show the general room info
    // instead.
    if (!in.layer || !kjson::isTrue(field(builds, "available")))
        return std::nullopt;
    const bool full = in.full();
    const std::map<QString, qint64> totals = in.layer->buildTotals();
    OTextValues values;
    // Hands all totals to the sign's text under their own short keys, so the text can use
    // whichever it needs.
    for (const auto &[key, n] : totals)
        values.insert(key, count(n));
    // at() throws on a missing key, so this counts on buildTotals providing "u", "t", "qb" and
    // "qe". serverTabs reads its map with operator[] because that one can be empty.
    auto total = [&](const char *key) { return count(totals.at(QString::fromLatin1(key))); };
    AiOfficeDetailBlocks out;
    out.push_back(detailLine(in.text(QStringLiteral("ov3_sign_builds"), values),
                             QColor::fromRgba(detail_tone::kAmber)));
    out.push_back(detailLine(
        in.text(QStringLiteral("ov3_b_slots"),
                {{QStringLiteral("u"), total("u")}, {QStringLiteral("t"), total("t")}}) +
        QStringLiteral(" · ") +
        in.text(QStringLiteral("ov3_b_queue_build"), {{QStringLiteral("n"), total("qb")}}) +
        QStringLiteral(" · ") +
        in.text(QStringLiteral("ov3_b_queue_emu"), {{QStringLiteral("n"), total("qe")}})));
    for (const kjson::Object &machine : kjson::objects(field(builds, "machines"))) {
        QString title = textOf(machine, "label");
        // Only a true value counts as online, so a machine that doesn't report the field is marked
        // offline.
        if (!kjson::isTrue(field(machine, "online")))
            title += QStringLiteral(" · ") + in.text(QStringLiteral("ov3_b_offline"));
        AiOfficeDetailBlocks lines;
        const kjson::Object build = kjson::object(machine, "build");
        // A machine without build slots gets no build line, whereas the emulator line below is
        // added for each machine, if need be as 0/0.
        if (kjson::integer(field(build, "total")) > 0)
            lines.push_back(detailLine(in.text(QStringLiteral("ov3_b_build")) +
                                       QStringLiteral(": ") +
                                       count(kjson::integer(field(build, "used"))) +
                                       QLatin1Char('/') +
                                       count(kjson::integer(field(build, "total")))));
        // A slot count the machine leaves out shows as 0.
        const kjson::Object emu = kjson::object(machine, "emu");
        lines.push_back(detailLine(in.text(QStringLiteral("ov3_b_emu")) + QStringLiteral(": ") +
                                   count(kjson::integer(field(emu, "used"))) + QLatin1Char('/') +
                                   count(kjson::integer(field(emu, "total")))));
        // The processor value decides whether there is a load line at all; memory and disk missing
        // beside it show as a dash.
        if (full && field(machine, "cpu_pct")) {
            auto orDash = [&](const char *name) {
                return orMark(textOf(machine, name), QStringLiteral("—"));
            };
            lines.push_back(detailDim(in.text(QStringLiteral("ov3_b_cpu"),
                                              {{QStringLiteral("c"), orDash("cpu_pct")},
                                               {QStringLiteral("m"), orDash("mem_used_pct")},
                                               {QStringLiteral("d"), orDash("disk_free_gb")}})));
        }
        // Running jobs still appear when names are withheld, each with the generic builder text,
        // so the number of lines stays true.
        for (const kjson::Object &job : kjson::objects(field(machine, "running")))
            lines.push_back(detailLine(QStringLiteral("🔨 ") +
                                       (full ? textOf(job, "name")
                                             : in.text(QStringLiteral("ov3_b_builder")))));
        for (const kjson::Object &job : kjson::objects(field(machine, "emulators")))
            lines.push_back(detailLine(QStringLiteral("📱 ") +
                                       (full ? textOf(job, "name")
                                             : in.text(QStringLiteral("ov3_b_emu_actor")))));
        if (textOf(machine, "kind") == u"vps")
            lines.push_back(detailDim(in.text(QStringLiteral("ov3_b_vps_note"))));
        out.push_back(detailSection(title, std::move(lines)));
    }
    const QList<kjson::Object> recent = kjson::objects(field(builds, "recent"));
    if (!recent.isEmpty()) {
        AiOfficeDetailBlocks lines;
        for (const kjson::Object &job : recent)
            lines.push_back(detailLine(
                (kjson::isTrue(field(job, "ok")) ? QStringLiteral("✔") : QStringLiteral("✖")) +
                QLatin1Char(' ') +
                (full ? textOf(job, "name") : in.text(QStringLiteral("ov3_b_builder")))));
        out.push_back(detailSection(in.text(QStringLiteral("ov3_b_recent")), std::move(lines)));
    }
    // A section with an empty title sets the source line apart from the last machine through the
    // heading's spacing.
    out.push_back(detailSection(QString(), {detailDim(in.text(QStringLiteral("ov3_b_src")))}));
    return out;
}

namespace {

// Fixes the ids and the order shared by the server, lobby, hub and presence rooms. The lists are
// taken by value and moved on, so callers that need one again have to copy it before the call.
AiOfficeDetailTabs fourTabs(AiOfficeDetailBlocks summary, AiOfficeDetailBlocks now,
                            AiOfficeDetailBlocks today, AiOfficeDetailBlocks details)
{
    AiOfficeDetailTabs tabs;
    tabs.push_back({QStringLiteral("summary"), std::move(summary)});
    tabs.push_back({QStringLiteral("now"), std::move(now)});
    tabs.push_back({QStringLiteral("today"), std::move(today)});
    tabs.push_back({QStringLiteral("details"), std::move(details)});
    return tabs;
}

QString suffixOf(const AiOfficeDetailInput &in, const ORoom &room)
{
    return in.layer ? in.layer->roomSuffix(room) : QString();
}

AiOfficeDetailTabs serverTabs(const AiOfficeDetailInput &in, const ORoom &room)
{
    std::map<QString, qint64> totals;
    if (in.layer)
        totals = in.layer->buildTotals();
    // operator[] adds a zero for a missing key, so without the layer the tiles read "0/0" and "0"
    // instead of failing.
    auto total = [&](const char *key) { return count(totals[QString::fromLatin1(key)]); };
    AiOfficeDetailBlocks summary;
    summary.push_back(detailLine(suffixOf(in, room), QColor::fromRgba(detail_tone::kAmber)));
    summary.push_back(detailKpis(
        {{total("u") + QLatin1Char('/') + total("t"), QStringLiteral("BUILD+EMU")},
         {total("qb"), in.text(QStringLiteral("ov3_k_queue"))},
         {total("m"), in.text(QStringLiteral("ov3_k_machines"))}}));
    std::optional<AiOfficeDetailBlocks> info = detailServerInfo(in);
    // Falls back to the room's note and occupants while there is no build data, so the tab isn't
    // left blank.
    return fourTabs(std::move(summary), info ? std::move(*info) : detailRoomInfo(in, room),
                    {detailBuildsChart(in)}, {detailDim(in.text(QStringLiteral("ov3_b_src")))});
}

AiOfficeDetailTabs lobbyTabs(const AiOfficeDetailInput &in)
{
    const kjson::Object totals = kjson::object(in.part("reception"), "totals");
    AiOfficeDetailBlocks summary;
    // The layer makes the sign's text; without it the line is empty and the tiles below show what
    // the empty totals give.
    summary.push_back(detailLine(in.layer ? in.layer->receptionSign() : QString(),
                                 QColor::fromRgba(detail_tone::kAccent)));
    summary.push_back(
        detailKpis({{count(kjson::integer(field(totals, "waiting"))),
                     in.text(QStringLiteral("ov3_k_waiting"))},
                    {count(kjson::integer(field(totals, "serving"))),
                     in.text(QStringLiteral("ov3_k_serving"))}}));
    return fourTabs(std::move(summary), detailRecepList(in), {detailRecepChart(in)},
                    {detailDim(in.text(QStringLiteral("roomnote_lobby"))),
                     detailDim(in.text(QStringLiteral("ov3_recep_src")))});
}

AiOfficeDetailTabs hubTabs(const AiOfficeDetailInput &in, const ORoom &room)
{
    const kjson::Object vps = in.part("vps");
    qint64 queued = 0;
    qint64 running = 0;
    for (const kjson::Object &task : kjson::objects(field(vps, "tasks"))) {
        // Every state other than "running" counts as queued, so the two tiles together always add
        // up to the number of tasks.
        if (textOf(task, "state") == u"running")
            ++running;
        else
            ++queued;
    }
    const kjson::Object hours = kjson::object(vps, "hours");
    AiOfficeDetailBlocks summary;
    summary.push_back(detailLine(suffixOf(in, room), QColor::fromRgba(detail_tone::kAccent)));
    summary.push_back(
        detailKpis({{count(queued), in.text(QStringLiteral("ov3_k_queue"))},
                    {count(running), in.text(QStringLiteral("ov3_k_running"))},
                    {count(detailRowSum(field(hours, "done"))),
                     in.text(QStringLiteral("ov3_k_done_today"))},
                    {count(detailRowSum(field(hours, "failed"))),
                     in.text(QStringLiteral("ov3_k_failed_today"))}}));
    AiOfficeDetailBlocks today{detailTasksChart(in)};
    // The chart comes first, then today's finished tasks; with none, detailTaskList still returns
    // its one placeholder line.
    for (AiOfficeDetailBlock &block : detailTaskList(in, true))
        today.push_back(std::move(block));
    // The current tasks are built once more for the "now" tab below, as each tab owns its blocks.
    AiOfficeDetailBlocks details = detailTaskList(in, false);
    if (const std::optional<QString> note = roomNote(in, QStringLiteral("hub")))
        details.push_back(detailDim(*note));
    details.push_back(detailDim(in.text(QStringLiteral("ov3_note_actions"))));
    return fourTabs(std::move(summary), detailTaskList(in, false), std::move(today),
                    std::move(details));
}

// --- Product, client-lobby, project and game rooms --------------------------------------------

AiOfficeDetailBlocks people(const AiOfficeDetailInput &in, const ORoom &room)
{
    const std::vector<std::shared_ptr<OActor>> occupants = detailInRoom(in, room);
    // The placeholder is returned as a block, so a caller that appends this list gets a line of
    // text even for an empty room.
    if (occupants.empty())
        return {detailDim(in.text(QStringLiteral("ov3_now_none")))};
    AiOfficeDetailBlocks out;
    for (std::size_t i = 0; i < occupants.size() && i < 12; ++i) {
        AiOfficeDetailBlock block;
        block.kind = AiOfficeDetailBlock::Kind::Row;
        block.row.pic = AiOfficeDetailRow::Pic::Actor;
        block.row.actor = occupants[i];
        block.row.size = 26;
        block.row.title =
            occupants[i]->name + QStringLiteral(" · ") + statusOf(in, *occupants[i]);
        // Every occupant can be selected, because detailInRoom returns no null actors. If one
        // leaves before the click, the weak reference makes the click do nothing.
        block.row.selects = true;
        out.push_back(std::move(block));
    }
    // Unlike the room info list, the overflow is spelled out here: 15 occupants give 12 rows and a
    // line about 3 more.
    if (occupants.size() > 12)
        out.push_back(
            detailDim(in.text(QStringLiteral("ov3_more"),
                              {{QStringLiteral("n"), count(qint64(occupants.size()) - 12)}})));
    return out;
}

/// Whole yen of an amount; a non-finite or out-of-range amount counts 0.
qint64 yenOf(const kjson::Value *amount)
{
    const std::optional<double> n = kjson::number(amount);
    if (!n || !std::isfinite(*n))
        return 0;
    const double whole = std::trunc(*n);
    // The limits lie just inside the 64-bit range of about 9.22e18, so the cast below is defined.
    // 1234.9 gives 1234, and 1e19 gives 0.
    if (whole >= 9.2e18 || whole <= -9.2e18)
        return 0;
    return qint64(whole);
}

AiOfficeDetailTabs productTabs(const AiOfficeDetailInput &in, const ORoom &room)
{
    const QString key = room.key;
    const kjson::Object fronts = in.part("fronts");
    const bool full = in.full();
    // "saas:abc" gives "abc". Any other key gives an empty product key, which turns off the
    // product's tiles and chart below.
    const QString productKey =
        key.startsWith(QLatin1String("saas:")) ? key.mid(5) : QString();
    std::optional<kjson::Object> product;
    if (!productKey.isEmpty()) {
        for (const kjson::Object &entry : kjson::objects(field(fronts, "products"))) {
            // The loop runs on after a match, so the last entry counts if a key appears twice. The
            // entry is copied and stays valid on its own.
            if (textOf(entry, "key") == productKey)
                product = entry;
        }
    }
    // Says which rooms deal in sales at all. The sales tile and the sales tab appear only if the
    // server also shows everything.
    const bool salesRoom = !productKey.isEmpty() || key == u"saaslobby" ||
                           key.startsWith(QLatin1String("dx:"));
    QList<kjson::Object> sales;
    for (const kjson::Object &sale : kjson::objects(field(fronts, "sales"))) {
        // The shared lobby gathers the sales of all rooms, while any other room takes just those
        // that name its own key.
        if (key == u"saaslobby" || textOf(sale, "room") == key)
            sales.append(sale);
    }
    // Points into the simulation's own table, so it may be used only during this build. It stays
    // null for other rooms and for a game the simulation doesn't know.
    const kjson::Object *game = nullptr;
    if (key.startsWith(QLatin1String("game:")) && in.sim) {
        const auto found = in.sim->games.find(key);
        if (found != in.sim->games.end())
            game = &found->second;
    }
    const std::vector<std::shared_ptr<OActor>> occupants = detailInRoom(in, room);

    AiOfficeDetailBlocks summary;
    std::vector<std::pair<QString, QString>> kpis{
        {count(qint64(occupants.size())), in.text(QStringLiteral("ov3_k_people"))}};
    if (product) {
        kpis.emplace_back(count(kjson::integer(field(*product, "total"))),
                          in.text(QStringLiteral("ov3_k_clients")));
        kpis.emplace_back(count(kjson::integer(field(*product, "active_now"))),
                          in.text(QStringLiteral("ov3_k_active")));
    }
    if (salesRoom && full)
        kpis.emplace_back(count(sales.size()), in.text(QStringLiteral("ov3_k_sales_today")));
    summary.push_back(detailKpis(std::move(kpis)));
    // Without a product, or without its counts, the object is empty and the tier section is
    // skipped.
    const kjson::Object tiers = product ? kjson::object(*product, "count") : kjson::Object();
    if (!tiers.empty()) {
        std::vector<std::pair<QString, QString>> tierKpis;
        for (const char *tier : {"paid", "trial", "free", "pending", "overdue"}) {
            const qint64 n = kjson::integer(field(tiers, tier));
            // Tiers with nobody in them are left out, so counts of paid 3, trial 0 and free 5 give
            // two tiles, in the order of the array.
            if (n > 0)
                tierKpis.emplace_back(count(n), in.text(QStringLiteral("ov3_tier_") +
                                                        QString::fromLatin1(tier)));
        }
        summary.push_back(
            detailSection(in.text(QStringLiteral("ov3_tiers")), {detailKpis(std::move(tierKpis))}));
    }

    AiOfficeDetailBlocks now;
    // Called even when `game` is null, since detailGameNow then explains that there is no source.
    // The occupants follow in any case.
    if (key.startsWith(QLatin1String("game:")))
        now = detailGameNow(in, game);
    for (AiOfficeDetailBlock &block : people(in, room))
        now.push_back(std::move(block));

    AiOfficeDetailBlock chart;
    // One chart is picked by what is known of the room: a product's sampled activity, for the
    // shared lobby the total sales, and for the others the events counted from the world answer. A
    // "saas:" room whose product isn't in the payload therefore ends up with the event chart.
    if (product) {
        std::vector<std::pair<QString, kjson::Value>> series{
            {in.text(QStringLiteral("ov3_lg_active")),
             rawOf(kjson::object(*product, "series"), "active")}};
        const kjson::Value *flow = field(*product, "flow");
        // The product's sales are drawn beside its activity only when the server shows everything
        // and the field really is an object.
        if (full && kjson::obj(flow))
            series.emplace_back(in.text(QStringLiteral("ov3_lg_sales")),
                                rawOf(*kjson::obj(flow), "n"));
        chart = detailHours(std::move(series), in.text(QStringLiteral("ov3_today_sampling")));
    } else if (key == u"saaslobby" && full) {
        chart = detailHours({{in.text(QStringLiteral("ov3_lg_sales")),
                              rawOf(kjson::object(fronts, "sales_total"), "flow")}},
                            in.text(QStringLiteral("ov3_today_sales")));
    } else {
        chart = detailHours({{in.text(QStringLiteral("ov3_lg_events")),
                              detailRow24(detailRoomEvHours(in.worldData, key))}},
                            in.text(QStringLiteral("ov3_today_events")));
    }

    AiOfficeDetailBlocks details;
    // The note on the game's source is shown only if there is a player count it can refer to.
    if (game && field(*game, "players"))
        details.push_back(detailDim(in.text(QStringLiteral("ov3_g_src"))));
    if (const std::optional<QString> note = roomNote(in, key))
        details.push_back(detailDim(*note));
    details.push_back(detailDim(in.text(QStringLiteral("real_data"))));

    AiOfficeDetailTabs tabs;
    tabs.push_back({QStringLiteral("summary"), std::move(summary)});
    tabs.push_back({QStringLiteral("now"), std::move(now)});
    tabs.push_back({QStringLiteral("today"), {std::move(chart)}});
    // The same condition as for the sales tile, so the tile and the tab appear together. The tab
    // goes before "details", which makes five tabs here instead of four.
    if (salesRoom && full)
        tabs.push_back({QStringLiteral("sales"), detailSales(in, sales)});
    tabs.push_back({QStringLiteral("details"), std::move(details)});
    return tabs;
}

// --- Presence rooms --------------------------------------------------------------------------

AiOfficeDetailTabs presenceTabs(const AiOfficeDetailInput &in, const ORoom &room,
                                const kjson::Object &entry)
{
    const QString key = room.key;
    const bool full = in.full();
    AiOfficeDetailBlocks head;
    // Reads the layer and its presence without a check; the caller has to make sure both exist, as
    // detailRoomTabs does before it comes here.
    head.push_back(detailLine(in.layer->presence->suffix(room)));
    head.push_back(detailDim(in.text(QStringLiteral("ov3_p_legend"))));
    const kjson::Array *missing = kjson::arr(field(entry, "missing"));
    if (missing && !missing->empty())
        head.push_back(detailDim(in.text(QStringLiteral("ov3_p_partial"))));
    // Derives the start of the names of the tasks that belong to this room: "saas:ab_c" loses its
    // five leading characters, gets "_" turned into "-" and a dash at the end, giving "ab-c-". The
    // closing dash keeps a task called "ab-c2-x" out of the room.
    QString prefix = key.size() >= 5 ? key.mid(5) : QString();
    prefix.replace(QLatin1Char('_'), QLatin1Char('-'));
    prefix += QLatin1Char('-');
    for (const kjson::Object &task : kjson::objects(field(in.part("vps"), "tasks"))) {
        if (!textOf(task, "name").startsWith(prefix))
            continue;
        const QString taskKey = textOf(task, "key");
        AiOfficeDetailBlock block;
        block.kind = AiOfficeDetailBlock::Kind::Row;
        block.row.pic = AiOfficeDetailRow::Pic::Task;
        // The actor is looked up by key in the layer; without one, the row shows the face derived
        // from the key. `selects` stays false, so these rows don't react to a tap.
        if (const std::shared_ptr<OActor> *actor = in.layer->actors.find(taskKey))
            block.row.actor = *actor;
        block.row.key = taskKey;
        block.row.size = 28;
        if (full) {
            // The title falls back to the task's name. When the server doesn't show everything, a
            // generic word is used, although the name was still needed for the match above.
            block.row.title = textOf(task, "title");
            if (block.row.title.isEmpty())
                block.row.title = textOf(task, "name");
        } else {
            block.row.title = in.text(QStringLiteral("ov3_task"));
        }
        block.row.subtitle =
            textOf(task, "state") == u"queue"
                ? in.text(QStringLiteral("ov3_queue_pos"),
                          {{QStringLiteral("n"),
                            orMark(textOf(task, "queue_pos"), QStringLiteral("?"))}})
                : in.text(QStringLiteral("ov3_phase_working"));
        head.push_back(std::move(block));
    }

    // A copy, because the same head also opens the summary further down.
    AiOfficeDetailBlocks users = head;
    int shown = 0;
    for (const kjson::Object &person : in.layer->presence->people) {
        // The limit counts the people found in this room and not those looked at, so someone late
        // in the list still appears while fewer than 40 are shown.
        if (shown >= 40)
            break;
        // A person can be in several rooms. The entry for this room decides whether they are
        // listed, and supplies the version and the number of instances shown.
        std::optional<kjson::Object> membership;
        for (const kjson::Object &place : kjson::objects(field(person, "rooms"))) {
            if (textOf(place, "key") == key) {
                membership = place;
                break;
            }
        }
        if (!membership)
            continue;
        ++shown;
        const bool anonymous = kjson::isTrue(field(person, "anonymous"));
        const QString photo = textOf(person, "photo");
        AiOfficeDetailBlock block;
        block.kind = AiOfficeDetailBlock::Kind::Row;
        // An anonymous person gets the outline even if a photo came along, and a generic name
        // instead of their own.
        block.row.pic = anonymous || photo.isEmpty() ? AiOfficeDetailRow::Pic::Outline
                                                     : AiOfficeDetailRow::Pic::Photo;
        block.row.photo = photo;
        block.row.size = 28;
        block.row.title =
            anonymous ? in.text(QStringLiteral("ov3_p_user")) : textOf(person, "name");
        block.row.subtitle = textOf(*membership, "version");
        // Only this room shows how many instances a person runs; a missing number counts as one.
        if (key == u"saas:velcad") {
            const QString instances = field(*membership, "instances")
                                          ? textOf(*membership, "instances")
                                          : QStringLiteral("1");
            block.row.subtitle += QStringLiteral(" · ") + instances + QLatin1Char(' ') +
                                  in.text(QStringLiteral("ov3_p_instances"));
        }
        users.push_back(std::move(block));
    }

    AiOfficeDetailBlocks summary = head;
    for (AiOfficeDetailBlock &block : detailRoomInfo(in, room))
        summary.push_back(std::move(block));
    // Copied before the summary is moved into the tabs below; taken later, it would find an
    // emptied list.
    AiOfficeDetailBlocks details = summary;
    const QString today = orMark(textOf(entry, "today"), QStringLiteral("—"));
    return fourTabs(std::move(summary), std::move(users),
                    {detailLine(in.text(QStringLiteral("ov3_p_today")) + QStringLiteral(": ") +
                                today),
                     detailDim(in.text(QStringLiteral("ov3_p_legend")))},
                    std::move(details));
}

} // namespace

std::vector<int> detailRoomEvHours(const kjson::Object &worldData, const QString &roomKey)
{
    // Static, so the pattern is compiled once. It isn't anchored and finds the first hour and
    // minutes anywhere in the text, so a date in front does no harm.
    static const QRegularExpression kTime(QStringLiteral("(\\d{1,2}):\\d{2}"));
    std::vector<int> counts(24, 0);
    for (const kjson::Object &event : kjson::objects(field(worldData, "events"))) {
        if (textOf(event, "focus") != roomKey)
            continue;
        const QRegularExpressionMatch match = kTime.match(textOf(event, "time"));
        if (!match.hasMatch())
            continue;
        // The pattern lets two-digit hours above 23 through; the remainder keeps the index inside
        // the 24 slots. "09:30" counts in slot 9 and "24:10" in slot 0.
        counts[std::size_t(match.captured(1).toInt() % 24)] += 1;
    }
    return counts;
}

AiOfficeDetailBlocks detailGameNow(const AiOfficeDetailInput &in, const kjson::Object *game)
{
    const std::optional<double> players = game ? kjson::number(field(*game, "players"))
                                               : std::nullopt;
    // No game and no usable player count end the same way, with the "no source" text. That differs
    // from a known count of 0, which gets a section with its own line.
    if (!players)
        return {detailDim(in.text(QStringLiteral("ov3_g_nosrc")))};
    // Clamped before the cast, so a huge number can't leave the integer's range: 1e15 becomes
    // 1e12, and 3.7 becomes 3.
    const qint64 n = qint64(std::trunc(std::clamp(*players, -1e12, 1e12)));
    // The game can be dereferenced here because a player count was read from it. Without full
    // display the roster stays null, and a positive count shows as a heading alone.
    const kjson::Array *roster = in.full() ? kjson::arr(field(*game, "roster")) : nullptr;
    AiOfficeDetailBlocks rows;
    if (n <= 0) {
        rows.push_back(detailDim(in.text(QStringLiteral("ov3_g_none"))));
    } else if (roster) {
        std::size_t taken = 0;
        for (const kjson::Value &entry : *roster) {
            if (taken >= 8)
                break;
            // Counted before the entry is checked, so one that isn't an object uses up one of the
            // eight places and is also not counted among those left over.
            ++taken;
            const kjson::Object *player = kjson::obj(&entry);
            if (!player)
                continue;
            AiOfficeDetailBlock block;
            block.kind = AiOfficeDetailBlock::Kind::Row;
            block.row.pic = AiOfficeDetailRow::Pic::Dot;
            block.row.title = orMark(textOf(*player, "first"), QStringLiteral("—"));
            QStringList parts;
            if (field(*player, "level"))
                parts.append(in.text(QStringLiteral("ov3_g_lv"),
                                     {{QStringLiteral("n"), textOf(*player, "level")}}));
            const QString platform = textOf(*player, "platform");
            if (!platform.isEmpty())
                parts.append(platform.toUpper());
            block.row.subtitle = parts.join(QStringLiteral(" · "));
            rows.push_back(std::move(block));
        }
        // The rest is measured against the player count and not the roster's length: 10 players
        // with a roster of 3 give 3 rows and "7 more". An empty roster gets no such line.
        if (!roster->empty() && n > qint64(taken))
            rows.push_back(detailDim(in.text(QStringLiteral("ov3_more"),
                                             {{QStringLiteral("n"), count(n - qint64(taken))}})));
    }
    return {detailSection(QStringLiteral("🎮 ") +
                              in.text(QStringLiteral("ov3_g_playing"),
                                      {{QStringLiteral("n"), count(n)}}),
                          std::move(rows))};
}

AiOfficeDetailBlocks detailSales(const AiOfficeDetailInput &in, const QList<kjson::Object> &sales)
{
    qint64 sum = 0;
    for (const kjson::Object &sale : sales) {
        // Each amount is cut to whole yen before it is added, so two sales of 10.6 add up to 20.
        // Refunds with a negative amount lower the total.
        const qint64 yen = yenOf(field(sale, "amount"));
        // Saturating: a hostile list cannot overflow the total.
        if (yen > 0 && sum > std::numeric_limits<qint64>::max() - yen)
            sum = std::numeric_limits<qint64>::max();
        else if (yen < 0 && sum < std::numeric_limits<qint64>::min() - yen)
            sum = std::numeric_limits<qint64>::min();
        else
            sum += yen;
    }
    AiOfficeDetailBlocks out;
    out.push_back(detailKpis({{count(sales.size()), in.text(QStringLiteral("ov3_k_sales_today"))},
                              {v3Yen(double(sum)), in.text(QStringLiteral("ov3_k_amount"))}}));
    if (sales.isEmpty())
        out.push_back(detailDim(in.text(QStringLiteral("ov3_sales_none"))));
    // Only the first twelve are listed, in the order they came, while the tiles above cover them
    // all: 20 sales give a count of 20 and 12 lines.
    for (qsizetype i = 0; i < sales.size() && i < 12; ++i) {
        const kjson::Object &sale = sales.at(i);
        // A sale without a time starts with an empty string here, and one without an amount is
        // shown as 0 yen.
        QString line = detailHm(kjson::integer(field(sale, "at"))) + QStringLiteral("  ") +
                       v3Yen(kjson::number(field(sale, "amount")).value_or(0)) +
                       QStringLiteral("  ") +
                       textOf(sale, "product");
        const QString client = textOf(sale, "client");
        if (!client.isEmpty())
            line += QStringLiteral(" · ") + client;
        out.push_back(detailLine(line));
    }
    out.push_back(detailDim(in.text(QStringLiteral("ov3_sales_src"))));
    return out;
}

AiOfficeDetailTabs detailRoomTabs(const AiOfficeDetailInput &in, const ORoom &room)
{
    // Presence is asked first, so a room listed there gets the presence tabs whatever its key,
    // even one of the three named below.
    if (in.layer && in.layer->presence) {
        if (const kjson::Object *entry = in.layer->presence->rooms.find(room.key))
            return presenceTabs(in, room, *entry);
    }
    if (room.key == u"server")
        return serverTabs(in, room);
    if (room.key == u"lobby")
        return lobbyTabs(in);
    if (room.key == u"hub")
        return hubTabs(in, room);
    // The default for every other key, including ones with no known prefix; those get the people
    // tile, the occupants, the event chart and the details.
    return productTabs(in, room);
}

} // namespace ai_office
