#include "kits/tv_office_world/model/office_world/office_v3_parts.h"
#include "core/json_fields.h"

#include "core/json_read.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace office_world {

QList<int> hourRow(const kjson::Value *raw)
{
    const kjson::Array *list = kjson::arr(raw);
    if (!list || list->size() != 24)
        return {};
    QList<int> counts;
    counts.reserve(24);
    for (const kjson::Value &entry : *list) {
        const std::optional<double> value = kjson::number(&entry);
        counts.append(value ? int(std::clamp(std::trunc(*value), -2.0e9, 2.0e9)) : 0);
    }
    return counts;
}

qint64 hourSum(const QList<int> &row)
{
    qint64 sum = 0;
    for (int n : row)
        sum += n;
    return sum;
}

OV3TaskRow OV3TaskRow::fromJson(const kjson::Object &entry)
{
    static constexpr auto kFields = std::tuple{kfield::text(&OV3TaskRow::key, "key"),
                                               kfield::text(&OV3TaskRow::shortName, "short"),
                                               kfield::text(&OV3TaskRow::state, "state"),
                                               kfield::text(&OV3TaskRow::ownTitle, "title"),
                                               kfield::text(&OV3TaskRow::name, "name"),
                                               kfield::text(&OV3TaskRow::outcome, "outcome"),
                                               kfield::text(&OV3TaskRow::reason, "reason"),
                                               kfield::text(&OV3TaskRow::reasonArg, "reason_arg"),
                                               kfield::text(&OV3TaskRow::queuePos, "queue_pos"),
                                               kfield::text(&OV3TaskRow::who, "who"),
                                               kfield::text(&OV3TaskRow::model, "model"),
                                               kfield::integer(&OV3TaskRow::started, "started")};
    OV3TaskRow out = kfield::read<OV3TaskRow>(entry, kFields);
    for (const char *name : {"title", "short", "name"}) {
        out.title = kjson::str(entry, name);
        if (!out.title.isEmpty())
            break;
    }
    static constexpr auto kWork =
        std::tuple{kfield::text(&OV3TaskRow::workNow, "now"),
                   kfield::text(&OV3TaskRow::workPhase, "phase"),
                   kfield::text(&OV3TaskRow::workAccount, "account"),
                   kfield::text(&OV3TaskRow::workModel, "model"),
                   kfield::integer(&OV3TaskRow::workFiles, "files"),
                   kfield::maybeReal(&OV3TaskRow::medianSecs, "median_secs").numberOnly()};
    const kjson::Object work = kjson::object(entry, "work");
    kfield::fill(work, kWork, out);
    for (const kjson::Object &action : kjson::objects(kjson::at(work, "actions")))
        out.workActions.append({kjson::str(action, "ts"), kjson::str(action, "text")});
    return out;
}

namespace office_v3_parts {

QList<OV3TaskRow> tasksOf(const kjson::Value *list)
{
    QList<OV3TaskRow> out;
    out.append(kfield::listOf<OV3TaskRow>(list));
    return out;
}

QList<OV3Visitor> visitorsOf(const kjson::Value *list)
{
    QList<OV3Visitor> out;
    for (const kjson::Object &visitor : kjson::objects(list)) {
        OV3Visitor v;
        v.first = kjson::str(visitor, "first");
        v.key = kjson::str(visitor, "key");
        if (kjson::at(visitor, "since"))
            v.since = kjson::integer(kjson::at(visitor, "since"));
        v.report = kjson::str(visitor, "kind") == u"report";
        v.product = kjson::str(visitor, "product");
        v.pos = kjson::str(visitor, "pos");
        out.append(std::move(v));
    }
    return out;
}

QStringList namesOf(const kjson::Value *list)
{
    QStringList out;
    for (const kjson::Object &job : kjson::objects(list))
        out.append(kjson::str(job, "name"));
    return out;
}

} // namespace office_v3_parts

OV3Tasks OV3Tasks::fromJson(const kjson::Object &vps)
{
    OV3Tasks out;
    out.tasks = office_v3_parts::tasksOf(kjson::at(vps, "tasks"));
    out.recent = office_v3_parts::tasksOf(kjson::at(vps, "today") ? kjson::at(vps, "today")
                                                                  : kjson::at(vps, "recent"));
    const kjson::Object hours = kjson::object(vps, "hours");
    out.started = hourRow(kjson::at(hours, "started"));
    out.done = hourRow(kjson::at(hours, "done"));
    out.failed = hourRow(kjson::at(hours, "failed"));
    out.slotsTotal = kjson::str(kjson::object(vps, "slots"), "total");
    for (const kjson::Object &resolver : kjson::objects(kjson::at(vps, "resolver"))) {
        QList<std::pair<QString, QString>> actions;
        for (const kjson::Object &action : kjson::objects(kjson::at(resolver, "actions")))
            actions.append({kjson::str(action, "ts"), kjson::str(action, "step")});
        out.resolvers.append({kjson::isTrue(kjson::at(resolver, "busy")), std::move(actions)});
    }
    return out;
}

OV3Builds OV3Builds::fromJson(const kjson::Object &builds)
{
    OV3Builds out;
    out.available = kjson::isTrue(kjson::at(builds, "available"));
    for (const kjson::Object &machine : kjson::objects(kjson::at(builds, "machines"))) {
        static constexpr auto kOV3MachineFields = std::tuple{
            kfield::text(&OV3Machine::label, "label"), kfield::text(&OV3Machine::kind, "kind"),
            kfield::isTrue(&OV3Machine::online, "online")};
        OV3Machine m = kfield::read<OV3Machine>(machine, kOV3MachineFields);
        const kjson::Object build = kjson::object(machine, "build");
        m.buildUsed = kjson::integer(kjson::at(build, "used"));
        m.buildTotal = kjson::integer(kjson::at(build, "total"));
        const kjson::Object emu = kjson::object(machine, "emu");
        m.emuUsed = kjson::integer(kjson::at(emu, "used"));
        m.emuTotal = kjson::integer(kjson::at(emu, "total"));
        m.hasCpu = kjson::at(machine, "cpu_pct") != nullptr;
        m.cpuPct = kjson::str(machine, "cpu_pct");
        m.memUsedPct = kjson::str(machine, "mem_used_pct");
        m.diskFreeGb = kjson::str(machine, "disk_free_gb");
        m.running = office_v3_parts::namesOf(kjson::at(machine, "running"));
        m.emulators = office_v3_parts::namesOf(kjson::at(machine, "emulators"));
        out.machines.append(std::move(m));
    }
    for (const kjson::Object &job : kjson::objects(kjson::at(builds, "recent")))
        out.recent.append({kjson::isTrue(kjson::at(job, "ok")), kjson::str(job, "name")});
    const kjson::Object hours = kjson::object(builds, "hours");
    out.ok = hourRow(kjson::at(hours, "ok"));
    out.fail = hourRow(kjson::at(hours, "fail"));
    return out;
}

OV3Reception OV3Reception::fromJson(const kjson::Object &reception)
{
    OV3Reception out;
    out.available = kjson::isTrue(kjson::at(reception, "available"));
    out.serving = office_v3_parts::visitorsOf(kjson::at(reception, "serving"));
    out.waiting = office_v3_parts::visitorsOf(kjson::at(reception, "waiting"));
    const kjson::Object totals = kjson::object(reception, "totals");
    out.totalWaiting = kjson::integer(kjson::at(totals, "waiting"));
    out.totalServing = kjson::integer(kjson::at(totals, "serving"));
    const kjson::Object hours = kjson::object(reception, "hours");
    out.fresh = hourRow(kjson::at(hours, "new"));
    out.messages = hourRow(kjson::at(hours, "msgs"));
    return out;
}

OV3Sale OV3Sale::fromJson(const kjson::Object &sale)
{
    static constexpr auto kFields =
        std::tuple{kfield::integer(&OV3Sale::at, "at"), kfield::text(&OV3Sale::product, "product"),
                   kfield::text(&OV3Sale::client, "client"), kfield::text(&OV3Sale::room, "room")};
    OV3Sale out = kfield::read<OV3Sale>(sale, kFields);
    const std::optional<double> amount = kjson::number(kjson::at(sale, "amount"));
    out.amount = amount.value_or(0);
    if (amount && std::isfinite(*amount)) {
        const double whole = std::trunc(*amount);
        if (whole < 9.2e18 && whole > -9.2e18)
            out.yen = qint64(whole);
    }
    return out;
}

qint64 yenSum(const QList<OV3Sale> &sales)
{
    qint64 sum = 0;
    for (const OV3Sale &sale : sales) {
        const qint64 yen = sale.yen;
        if (yen > 0 && sum > std::numeric_limits<qint64>::max() - yen)
            sum = std::numeric_limits<qint64>::max();
        else if (yen < 0 && sum < std::numeric_limits<qint64>::min() - yen)
            sum = std::numeric_limits<qint64>::min();
        else
            sum += yen;
    }
    return sum;
}

std::optional<OV3Product> OV3Fronts::product(const QString &key) const
{
    std::optional<OV3Product> found;
    for (const OV3Product &entry : products) {
        if (entry.key == key)
            found = entry;
    }
    return found;
}

OV3Fronts OV3Fronts::fromJson(const kjson::Object &fronts)
{
    OV3Fronts out;
    for (const kjson::Object &entry : kjson::objects(kjson::at(fronts, "products"))) {
        static constexpr auto kOV3ProductFields = std::tuple{
            kfield::text(&OV3Product::key, "key"), kfield::integer(&OV3Product::total, "total"),
            kfield::integer(&OV3Product::activeNow, "active_now")};
        OV3Product p = kfield::read<OV3Product>(entry, kOV3ProductFields);
        const kjson::Object tiers = kjson::object(entry, "count");
        p.hasTiers = !tiers.empty();
        for (const char *tier : {"paid", "trial", "free", "pending", "overdue"}) {
            const qint64 n = kjson::integer(kjson::at(tiers, tier));
            if (n > 0)
                p.tiers.append({QString::fromLatin1(tier), n});
        }
        p.active = hourRow(kjson::at(kjson::object(entry, "series"), "active"));
        if (const kjson::Object *flow = kjson::obj(kjson::at(entry, "flow"))) {
            p.hasFlow = true;
            p.flow = hourRow(kjson::at(*flow, "n"));
        }
        out.products.append(std::move(p));
    }
    out.sales.append(kfield::listOf<OV3Sale>(kjson::at(fronts, "sales")));
    out.salesFlow = hourRow(kjson::at(kjson::object(fronts, "sales_total"), "flow"));
    return out;
}

const OV3Membership *OV3PresenceUser::in(const QString &key) const
{
    for (const OV3Membership &place : rooms) {
        if (place.room == key)
            return &place;
    }
    return nullptr;
}

OV3PresenceUser OV3PresenceUser::fromJson(const kjson::Object &person)
{
    static constexpr auto kFields =
        std::tuple{kfield::isTrue(&OV3PresenceUser::anonymous, "anonymous"),
                   kfield::text(&OV3PresenceUser::photo, "photo"),
                   kfield::text(&OV3PresenceUser::name, "name")};
    OV3PresenceUser out = kfield::read<OV3PresenceUser>(person, kFields);
    for (const kjson::Object &place : kjson::objects(kjson::at(person, "rooms"))) {
        OV3Membership membership;
        membership.room = kjson::str(place, "key");
        membership.version = kjson::str(place, "version");
        if (kjson::at(place, "instances"))
            membership.instances = kjson::str(place, "instances");
        out.rooms.append(std::move(membership));
    }
    return out;
}

OV3OccupancyRoom OV3OccupancyRoom::fromJson(const kjson::Object &room)
{
    OV3OccupancyRoom out;
    const kjson::Array *missing = kjson::arr(kjson::at(room, "missing"));
    out.partial = missing && !missing->empty();
    out.today = kjson::str(room, "today");
    return out;
}

OV3GameNow OV3GameNow::fromJson(const kjson::Object &game)
{
    OV3GameNow out;
    out.hasPlayers = kjson::at(game, "players") != nullptr;
    out.players = kjson::number(kjson::at(game, "players"));
    if (const kjson::Array *roster = kjson::arr(kjson::at(game, "roster"))) {
        QList<std::optional<OV3Player>> players;
        players.reserve(qsizetype(roster->size()));
        for (const kjson::Value &entry : *roster) {
            const kjson::Object *player = kjson::obj(&entry);
            if (!player) {
                players.append(std::nullopt);
                continue;
            }
            OV3Player made;
            made.first = kjson::str(*player, "first");
            if (kjson::at(*player, "level"))
                made.level = kjson::str(*player, "level");
            made.platform = kjson::str(*player, "platform");
            players.append(std::move(made));
        }
        out.roster = std::move(players);
    }
    return out;
}

QList<int> roomEventHours(const kjson::Object &worldData, const QString &roomKey)
{
    static const QRegularExpression kTime(QStringLiteral("(\\d{1,2}):\\d{2}"));
    QList<int> counts(24, 0);
    for (const kjson::Object &event : kjson::objects(kjson::at(worldData, "events"))) {
        if (kjson::str(event, "focus") != roomKey)
            continue;
        const QRegularExpressionMatch match = kTime.match(kjson::str(event, "time"));
        if (!match.hasMatch())
            continue;
        counts[match.captured(1).toInt() % 24] += 1;
    }
    return counts;
}

OV3Failure OV3Failure::fromJson(const kjson::Object &failure)
{
    OV3Failure out;
    out.reason = kjson::str(failure, "reason");
    out.retry = kjson::isTrue(kjson::at(failure, "retry"));
    return out;
}

OV3Job OV3Job::fromJson(const kjson::Object &job)
{
    static constexpr auto kFields = std::tuple{
        kfield::text(&OV3Job::machine, "mlabel"), kfield::text(&OV3Job::name, "name"),
        kfield::text(&OV3Job::step, "step"), kfield::integer(&OV3Job::started, "started")};
    return kfield::read<OV3Job>(job, kFields);
}

OV3Visit OV3Visit::fromJson(const kjson::Object &visit)
{
    OV3Visit out;
    out.report = kjson::str(visit, "kind") == u"report";
    out.product = kjson::str(visit, "product");
    out.handoff = kjson::isTrue(kjson::at(visit, "handoff"));
    return out;
}

QList<int> agentEventHours(const kjson::Object &live, qint64 uid, const QString &today)
{
    QList<int> counts(24, 0);
    for (const kjson::Object &event : kjson::objects(kjson::at(live, "events"))) {
        if (kjson::integer(kjson::at(event, "agent_uid"), -1) != uid ||
            !kjson::at(event, "agent_uid"))
            continue;
        const QString at = kjson::str(event, "created_at");
        if (at.size() < 13 || !at.startsWith(today))
            continue;
        bool ok = false;
        const int hour = at.mid(11, 2).toInt(&ok);
        counts[(ok && hour >= 0 ? hour : 0) % 24] += 1;
    }
    return counts;
}

} // namespace office_world
