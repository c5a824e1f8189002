/*
 * Turns the nested maps of a V3 answer into typed records and 24-entry hour rows. Each `fromJson`
 * holds a constant table that ties a member of the record to a key, and `kfield` walks that table
 * over the map. Plain texts, numbers and flags are read directly, while `rule` entries hand the
 * raw value to a small function in `office_v3_parts` that reaches into a nested map or reshapes a
 * list. Several tables name one key more than once, because presence, text and number of the same
 * value are separate facts. No state is kept between calls, so the functions can be called in
 * whatever order suits the caller. The rest adds sums with overflow limits, lookups by key and
 * event counts per hour.
 */
#include "kits/tv_office_world/model/office_world/office_v3_parts.h"
#include "core/json_fields.h"

#include "core/json_read.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace office_world {

// A row is either complete or empty: a list of 23 or 25 entries gives the empty list, not a padded
// one, so a caller must check for empty before indexing by hour.
QList<int> hourRow(const kjson::Value *raw)
{
    const kjson::Array *list = kjson::arr(raw);
    if (!list || list->size() != 24)
        return {};
    QList<int> counts;
    counts.reserve(24);
    for (const kjson::Value &entry : *list) {
        const std::optional<double> value = kjson::number(&entry);
        // An entry that is no number becomes 0 rather than being skipped, which keeps the index
        // equal to the hour. Fractions are cut toward zero (3.9 gives 3, -3.9 gives -3). The clamp
        // comes before the cast because converting a double outside the range of int is undefined;
        // 5e12 ends as 2000000000.
        counts.append(value ? int(std::clamp(std::trunc(*value), -2.0e9, 2.0e9)) : 0);
    }
    return counts;
}

qint64 hourSum(const QList<int> &row)
{
    // The sum is 64-bit because a row may hold 24 entries of 2e9, together 4.8e10, which no int
    // can take. An empty row sums to 0.
    qint64 sum = 0;
    for (int n : row)
        sum += n;
    return sum;
}

namespace office_v3_parts {

/// A member's key as a template argument, for the rules that read inside a nested map.
template <std::size_t N>
struct Key {
    // The array must stay public: only a type with public members can serve as a template argument
    // by value.
    char text[N];
    consteval Key(const char (&name)[N]) { std::copy_n(name, N, text); }
    // N counts the terminating zero of the literal, so "used" has N = 5 and a view of 4
    // characters. With the zero left in, the key would match no member.
    [[nodiscard]] constexpr std::string_view view() const { return {text, N - 1}; }
};

/// The member `K` of a map value, or nullptr.
template <Key K>
const kjson::Value *inside(const kjson::Value *map)
{
    // Absence is passed on as nullptr, so a missing outer map and a missing inner member look the
    // same to the three readers below.
    return map ? kjson::at(*map, K.view()) : nullptr;
}

/// The hour row `K` of a map value (none for anything else).
template <Key K>
QList<int> hourRowIn(const kjson::Value *map)
{
    return hourRow(inside<K>(map));
}

/// The whole number `K` of a map value (0 for anything else).
template <Key K>
qint64 integerIn(const kjson::Value *map)
{
    return kjson::integer(inside<K>(map));
}

/// The text `K` of a map value ("" for anything else).
template <Key K>
QString textIn(const kjson::Value *map)
{
    return kjson::str(inside<K>(map));
}

bool present(const kjson::Value *value)
{
    // Looks at the pointer alone, not at type or content: a text under `cpu_pct` sets `hasCpu`
    // just as a number does.
    return value != nullptr;
}

// Keeps a missing member apart from a value of 0, which plain `kjson::integer` would merge. Once
// the member exists the result is set, even when the value is not a number.
std::optional<qint64> integerWhenThere(const kjson::Value *value)
{
    if (!value)
        return std::nullopt;
    return kjson::integer(value);
}

// As with the integer version, an empty text that was sent stays distinct from a member that was
// not sent.
std::optional<QString> textWhenThere(const kjson::Value *value)
{
    if (!value)
        return std::nullopt;
    return kjson::str(value);
}

bool isReport(const kjson::Value *kind)
{
    return kjson::str(kind) == u"report";
}

// The entries themselves are not examined, so a list with a single null in it counts.
bool listsAny(const kjson::Value *value)
{
    const kjson::Array *list = kjson::arr(value);
    return list && !list->empty();
}

// An empty map gives false here but true in `isMap`. So `count: {}` leaves `hasTiers` false, while
// `flow: {}` sets `hasFlow`.
bool holdsAny(const kjson::Value *value)
{
    const kjson::Object *map = kjson::obj(value);
    return map && !map->empty();
}

bool isMap(const kjson::Value *value)
{
    return kjson::obj(value) != nullptr;
}

/// Each map's `ts` and the text under `second`, in order.
QList<std::pair<QString, QString>> timedTexts(const kjson::Value *list, std::string_view second)
{
    // The time goes first in the pair and the chosen text second; both stay as texts, and the list
    // order is kept without sorting by time.
    QList<std::pair<QString, QString>> out;
    for (const kjson::Object &action : kjson::objects(list))
        out.append({kjson::str(action, "ts"), kjson::str(action, second)});
    return out;
}

QList<std::pair<QString, QString>> actionTexts(const kjson::Value *list)
{
    return timedTexts(list, "text");
}

QList<std::pair<QString, QString>> actionSteps(const kjson::Value *list)
{
    return timedTexts(list, "step");
}

// The outer pair is the busy flag with that resolver's own (ts, step) pairs. A resolver without
// actions still gets its entry, so the list length follows the number of resolver maps.
QList<std::pair<bool, QList<std::pair<QString, QString>>>> resolversOf(const kjson::Value *list)
{
    QList<std::pair<bool, QList<std::pair<QString, QString>>>> out;
    for (const kjson::Object &resolver : kjson::objects(list))
        out.append({kjson::isTrue(kjson::at(resolver, "busy")),
                    actionSteps(kjson::at(resolver, "actions"))});
    return out;
}

QList<std::pair<bool, QString>> jobsOf(const kjson::Value *list)
{
    QList<std::pair<bool, QString>> out;
    for (const kjson::Object &job : kjson::objects(list))
        out.append({kjson::isTrue(kjson::at(job, "ok")), kjson::str(job, "name")});
    return out;
}

QStringList namesOf(const kjson::Value *list)
{
    QStringList out;
    for (const kjson::Object &job : kjson::objects(list))
        out.append(kjson::str(job, "name"));
    return out;
}

QList<std::pair<QString, qint64>> tiersOf(const kjson::Value *count)
{
    QList<std::pair<QString, qint64>> out;
    // This fixed list sets the output order and ignores other keys. With free 3, trial 0 and paid
    // 2 the result is paid 2, then free 3; zero and negative counts drop out.
    for (const char *tier : {"paid", "trial", "free", "pending", "overdue"}) {
        // `kjson::at` takes a reference here, so a null `count` must be caught before it is
        // dereferenced.
        const qint64 n = kjson::integer(count ? kjson::at(*count, tier) : nullptr);
        if (n > 0)
            out.append({QString::fromLatin1(tier), n});
    }
    return out;
}

// Cuts the fraction toward zero, so 1999.9 gives 1999 and -0.5 gives 0. Whatever cannot be shown
// as a whole 64-bit number, including infinity and NaN, gives 0.
qint64 wholeYen(const kjson::Value *amount)
{
    const std::optional<double> value = kjson::number(amount);
    if (value && std::isfinite(*value)) {
        const double whole = std::trunc(*value);
        // The limits sit just inside the qint64 range of about 9.223e18, since casting a double
        // beyond that range is undefined.
        if (whole < 9.2e18 && whole > -9.2e18)
            return qint64(whole);
    }
    return 0;
}

// Three cases stay distinct: no list gives no roster, an empty list gives an empty roster, and an
// entry that is not a map gives an empty place. A list of player, null, player therefore yields
// three entries with the middle one unset, so positions and length match the answer.
std::optional<QList<std::optional<OV3Player>>> rosterOf(const kjson::Value *value)
{
    const kjson::Array *roster = kjson::arr(value);
    if (!roster)
        return std::nullopt;
    QList<std::optional<OV3Player>> players;
    players.reserve(qsizetype(roster->size()));
    for (const kjson::Value &entry : *roster) {
        if (const kjson::Object *player = kjson::obj(&entry))
            players.append(OV3Player::fromJson(*player));
        else
            players.append(std::nullopt);
    }
    return players;
}

} // namespace office_v3_parts

// Fills the record in three steps: the flat members, then the title to show, then the members of
// the nested `work` map. `model` exists on both levels and goes to `model` and `workModel`, so
// neither overwrites the other.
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
    // Takes the first text that is not empty. With an empty `title` and a `short` of "Login",
    // `title` becomes "Login" while `ownTitle` stays empty, so a caller can still tell whether the
    // task had a title of its own. If none has text, `title` ends up empty.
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
                   kfield::rule(&OV3TaskRow::workActions, "actions", office_v3_parts::actionTexts),
                   kfield::maybeReal(&OV3TaskRow::medianSecs, "median_secs").numberOnly()};
    const kjson::Object *work = kjson::obj(kjson::at(entry, "work"));
    // Without a `work` map the same table runs over an empty one, so the work members go through
    // the usual rules for missing keys and need no separate branch.
    kfield::fill(work ? *work : kfield::emptyMap(), kWork, out);
    return out;
}

// The `hours` map is read three times, once per row, so one malformed row comes out empty without
// affecting the other two. `slotsTotal` is kept as text, not as a number to calculate with.
OV3Tasks OV3Tasks::fromJson(const kjson::Object &vps)
{
    static constexpr auto kFields =
        std::tuple{kfield::records(&OV3Tasks::tasks, "tasks"),
                   kfield::rule(&OV3Tasks::started, "hours", office_v3_parts::hourRowIn<"started">),
                   kfield::rule(&OV3Tasks::done, "hours", office_v3_parts::hourRowIn<"done">),
                   kfield::rule(&OV3Tasks::failed, "hours", office_v3_parts::hourRowIn<"failed">),
                   kfield::rule(&OV3Tasks::slotsTotal, "slots", office_v3_parts::textIn<"total">),
                   kfield::rule(&OV3Tasks::resolvers, "resolver", office_v3_parts::resolversOf)};
    OV3Tasks out = kfield::read<OV3Tasks>(vps, kFields);
    // The day's list is `today` whenever the part has that key, even when it is no list.
    out.recent = kfield::listOf<OV3TaskRow>(kjson::at(vps, "today") ? kjson::at(vps, "today")
                                                                    : kjson::at(vps, "recent"));
    return out;
}

// `cpu_pct` feeds both `hasCpu` and `cpuPct`, which separates a machine that sent no reading from
// one whose reading gives an empty text. Jobs in `running` and `emulators` are reduced to their
// names. The used and total figures fall back to 0, so a total may be 0 and must be checked before
// dividing by it.
OV3Machine OV3Machine::fromJson(const kjson::Object &machine)
{
    static constexpr auto kFields = std::tuple{
        kfield::text(&OV3Machine::label, "label"),
        kfield::text(&OV3Machine::kind, "kind"),
        kfield::isTrue(&OV3Machine::online, "online"),
        kfield::rule(&OV3Machine::hasCpu, "cpu_pct", office_v3_parts::present),
        kfield::text(&OV3Machine::cpuPct, "cpu_pct"),
        kfield::text(&OV3Machine::memUsedPct, "mem_used_pct"),
        kfield::text(&OV3Machine::diskFreeGb, "disk_free_gb"),
        kfield::rule(&OV3Machine::running, "running", office_v3_parts::namesOf),
        kfield::rule(&OV3Machine::emulators, "emulators", office_v3_parts::namesOf),
        kfield::rule(&OV3Machine::buildUsed, "build", office_v3_parts::integerIn<"used">),
        kfield::rule(&OV3Machine::buildTotal, "build", office_v3_parts::integerIn<"total">),
        kfield::rule(&OV3Machine::emuUsed, "emu", office_v3_parts::integerIn<"used">),
        kfield::rule(&OV3Machine::emuTotal, "emu", office_v3_parts::integerIn<"total">)};
    return kfield::read<OV3Machine>(machine, kFields);
}

// `recent` keeps just the outcome and name of a job. If `hours` is missing, `ok` and `fail` are
// empty lists, not rows of 24 zeros.
OV3Builds OV3Builds::fromJson(const kjson::Object &builds)
{
    static constexpr auto kFields =
        std::tuple{kfield::isTrue(&OV3Builds::available, "available"),
                   kfield::records(&OV3Builds::machines, "machines"),
                   kfield::rule(&OV3Builds::recent, "recent", office_v3_parts::jobsOf),
                   kfield::rule(&OV3Builds::ok, "hours", office_v3_parts::hourRowIn<"ok">),
                   kfield::rule(&OV3Builds::fail, "hours", office_v3_parts::hourRowIn<"fail">)};
    return kfield::read<OV3Builds>(builds, kFields);
}

// `report` is true for the exact kind "report"; a missing or different kind gives false. `since`
// stays unset when the key is missing, so a caller must test it before working out a waiting time.
OV3Visitor OV3Visitor::fromJson(const kjson::Object &visitor)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&OV3Visitor::first, "first"),
                   kfield::text(&OV3Visitor::key, "key"),
                   kfield::rule(&OV3Visitor::since, "since", office_v3_parts::integerWhenThere),
                   kfield::rule(&OV3Visitor::report, "kind", office_v3_parts::isReport),
                   kfield::text(&OV3Visitor::product, "product"),
                   kfield::text(&OV3Visitor::pos, "pos")};
    return kfield::read<OV3Visitor>(visitor, kFields);
}

// The two totals come from the `totals` map, not from the lengths of `serving` and `waiting`. The
// numbers and the lists can therefore differ, and one must not be used as the size of the other.
OV3Reception OV3Reception::fromJson(const kjson::Object &reception)
{
    static constexpr auto kFields = std::tuple{
        kfield::isTrue(&OV3Reception::available, "available"),
        kfield::records(&OV3Reception::serving, "serving"),
        kfield::records(&OV3Reception::waiting, "waiting"),
        kfield::rule(&OV3Reception::totalWaiting, "totals", office_v3_parts::integerIn<"waiting">),
        kfield::rule(&OV3Reception::totalServing, "totals", office_v3_parts::integerIn<"serving">),
        kfield::rule(&OV3Reception::fresh, "hours", office_v3_parts::hourRowIn<"new">),
        kfield::rule(&OV3Reception::messages, "hours", office_v3_parts::hourRowIn<"msgs">)};
    return kfield::read<OV3Reception>(reception, kFields);
}

// `amount` is read twice: as the real number sent, and as whole yen for adding up. For 1200.5 the
// record holds 1200.5 and 1200.
OV3Sale OV3Sale::fromJson(const kjson::Object &sale)
{
    static constexpr auto kFields =
        std::tuple{kfield::integer(&OV3Sale::at, "at"),
                   kfield::real(&OV3Sale::amount, "amount").numberOnly(),
                   kfield::rule(&OV3Sale::yen, "amount", office_v3_parts::wholeYen),
                   kfield::text(&OV3Sale::product, "product"),
                   kfield::text(&OV3Sale::client, "client"),
                   kfield::text(&OV3Sale::room, "room")};
    return kfield::read<OV3Sale>(sale, kFields);
}

// Adds whole yen and stops at the qint64 limits instead of wrapping. The result depends on order
// once a limit is reached, because later amounts of the opposite sign are taken from the limit and
// not from the true sum.
qint64 yenSum(const QList<OV3Sale> &sales)
{
    qint64 sum = 0;
    for (const OV3Sale &sale : sales) {
        const qint64 yen = sale.yen;
        // The room left is compared before adding, because signed overflow is undefined and cannot
        // be tested afterwards. With a sum of 9e18 and another 9e18 to add, only about 2.2e17 is
        // left, so the sum becomes the maximum. The next branch mirrors this for negative amounts.
        if (yen > 0 && sum > std::numeric_limits<qint64>::max() - yen)
            sum = std::numeric_limits<qint64>::max();
        else if (yen < 0 && sum < std::numeric_limits<qint64>::min() - yen)
            sum = std::numeric_limits<qint64>::min();
        else
            sum += yen;
    }
    return sum;
}

// The flags and their data answer different questions. A `count` of paid 0 sets `hasTiers` but
// leaves `tiers` empty, and a `flow` map without a valid 24-entry `n` sets `hasFlow` with an empty
// `flow`.
OV3Product OV3Product::fromJson(const kjson::Object &entry)
{
    static constexpr auto kFields = std::tuple{
        kfield::text(&OV3Product::key, "key"),
        kfield::integer(&OV3Product::total, "total"),
        kfield::integer(&OV3Product::activeNow, "active_now"),
        kfield::rule(&OV3Product::hasTiers, "count", office_v3_parts::holdsAny),
        kfield::rule(&OV3Product::tiers, "count", office_v3_parts::tiersOf),
        kfield::rule(&OV3Product::active, "series", office_v3_parts::hourRowIn<"active">),
        kfield::rule(&OV3Product::hasFlow, "flow", office_v3_parts::isMap),
        kfield::rule(&OV3Product::flow, "flow", office_v3_parts::hourRowIn<"n">)};
    return kfield::read<OV3Product>(entry, kFields);
}

std::optional<OV3Product> OV3Fronts::product(const QString &key) const
{
    std::optional<OV3Product> found;
    // Runs to the end on purpose of the result: when a key occurs twice, the last entry wins. The
    // caller gets a copy, which stays valid after the list changes.
    for (const OV3Product &entry : products) {
        if (entry.key == key)
            found = entry;
    }
    return found;
}

OV3Fronts OV3Fronts::fromJson(const kjson::Object &fronts)
{
    static constexpr auto kFields = std::tuple{
        kfield::records(&OV3Fronts::products, "products"),
        kfield::records(&OV3Fronts::sales, "sales"),
        kfield::rule(&OV3Fronts::salesFlow, "sales_total", office_v3_parts::hourRowIn<"flow">)};
    return kfield::read<OV3Fronts>(fronts, kFields);
}

// The room's key arrives under `key` but is stored as `room`, the member that
// `OV3PresenceUser::in` compares.
OV3Membership OV3Membership::fromJson(const kjson::Object &place)
{
    static constexpr auto kFields = std::tuple{
        kfield::text(&OV3Membership::room, "key"), kfield::text(&OV3Membership::version, "version"),
        kfield::rule(&OV3Membership::instances, "instances", office_v3_parts::textWhenThere)};
    return kfield::read<OV3Membership>(place, kFields);
}

// The first matching membership wins. The pointer refers into this user's `rooms`, so it must not
// outlive the user or be kept across a change to that list; nullptr means the user is not in the
// room.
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
                   kfield::text(&OV3PresenceUser::name, "name"),
                   kfield::records(&OV3PresenceUser::rooms, "rooms")};
    return kfield::read<OV3PresenceUser>(person, kFields);
}

// `partial` becomes true as soon as `missing` lists something; an absent or empty list leaves it
// false.
OV3OccupancyRoom OV3OccupancyRoom::fromJson(const kjson::Object &room)
{
    static constexpr auto kFields =
        std::tuple{kfield::rule(&OV3OccupancyRoom::partial, "missing", office_v3_parts::listsAny),
                   kfield::text(&OV3OccupancyRoom::today, "today")};
    return kfield::read<OV3OccupancyRoom>(room, kFields);
}

OV3Player OV3Player::fromJson(const kjson::Object &player)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&OV3Player::first, "first"),
                   kfield::rule(&OV3Player::level, "level", office_v3_parts::textWhenThere),
                   kfield::text(&OV3Player::platform, "platform")};
    return kfield::read<OV3Player>(player, kFields);
}

// `hasPlayers` asks just whether the key is there, so it can be true while `players` holds no
// number. Check `players` itself before using its value.
OV3GameNow OV3GameNow::fromJson(const kjson::Object &game)
{
    static constexpr auto kFields =
        std::tuple{kfield::rule(&OV3GameNow::hasPlayers, "players", office_v3_parts::present),
                   kfield::maybeReal(&OV3GameNow::players, "players").numberOnly(),
                   kfield::rule(&OV3GameNow::roster, "roster", office_v3_parts::rosterOf)};
    return kfield::read<OV3GameNow>(game, kFields);
}

// Counts one room's events by hour of day. Unlike `hourRow` it returns 24 entries in every case,
// zeros when nothing matches, so the result can be indexed without a check.
QList<int> roomEventHours(const kjson::Object &worldData, const QString &roomKey)
{
    // Finds the first hour and minute pair anywhere in the text, so a date or seconds around it do
    // no harm; "at 9:45" captures "9". Being static, the pattern is built once.
    static const QRegularExpression kTime(QStringLiteral("(\\d{1,2}):\\d{2}"));
    QList<int> counts(24, 0);
    for (const kjson::Object &event : kjson::objects(kjson::at(worldData, "events"))) {
        if (kjson::str(event, "focus") != roomKey)
            continue;
        const QRegularExpressionMatch match = kTime.match(kjson::str(event, "time"));
        if (!match.hasMatch())
            continue;
        // The pattern admits hours up to 99, so the remainder keeps the index inside the 24
        // entries: "24:10" counts for hour 0.
        counts[match.captured(1).toInt() % 24] += 1;
    }
    return counts;
}

OV3Failure OV3Failure::fromJson(const kjson::Object &failure)
{
    static constexpr auto kFields = std::tuple{kfield::text(&OV3Failure::reason, "reason"),
                                               kfield::isTrue(&OV3Failure::retry, "retry")};
    return kfield::read<OV3Failure>(failure, kFields);
}

// The machine's name comes from `mlabel` in a job, whereas a machine's own record reads `label`.
OV3Job OV3Job::fromJson(const kjson::Object &job)
{
    static constexpr auto kFields = std::tuple{
        kfield::text(&OV3Job::machine, "mlabel"), kfield::text(&OV3Job::name, "name"),
        kfield::text(&OV3Job::step, "step"), kfield::integer(&OV3Job::started, "started")};
    return kfield::read<OV3Job>(job, kFields);
}

OV3Visit OV3Visit::fromJson(const kjson::Object &visit)
{
    static constexpr auto kFields = std::tuple{
        kfield::rule(&OV3Visit::report, "kind", office_v3_parts::isReport),
        kfield::text(&OV3Visit::product, "product"), kfield::isTrue(&OV3Visit::handoff, "handoff")};
    return kfield::read<OV3Visit>(visit, kFields);
}

// Counts one agent's events of one day by hour, again with 24 entries in every case. `today` is
// compared as a text prefix, so it must have the same date form as the start of `created_at`.
QList<int> agentEventHours(const kjson::Object &live, qint64 uid, const QString &today)
{
    QList<int> counts(24, 0);
    for (const kjson::Object &event : kjson::objects(kjson::at(live, "events"))) {
        // A missing `agent_uid` reads as -1, which would match a `uid` of -1; the second test
        // rules out that case.
        if (kjson::integer(kjson::at(event, "agent_uid"), -1) != uid ||
            !kjson::at(event, "agent_uid"))
            continue;
        const QString at = kjson::str(event, "created_at");
        // The length check guarantees that characters 11 and 12, the hour digits, exist before
        // they are cut out below.
        if (at.size() < 13 || !at.startsWith(today))
            continue;
        bool ok = false;
        const int hour = at.mid(11, 2).toInt(&ok);
        // Characters 11 and 12 of a text such as YYYY-MM-DDT17:30 give 17. An hour that cannot be
        // read or is negative counts as 0, and the remainder bounds larger ones, so the row's sum
        // still equals the number of events accepted above.
        counts[(ok && hour >= 0 ? hour : 0) % 24] += 1;
    }
    return counts;
}

} // namespace office_world
