/*
 * Reads the time board's JSON payload into a TimeTaskingPage and looks people up in it by id.
 * TimeTaskingPage::fromJson reads the id order, then the people into a hash through
 * TimePerson::fromJson, then four lists whose sequence is the payload's. Department records and
 * the page's order refer to people by id only, so person() is the link between them. Optional
 * nested maps are marked by a flag or an empty optional, which lets a caller tell absent data from
 * zeros and empty texts.
 */
#include "kits/tv_people/model/time_tasking.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace people_v2 {

TimeAct TimeAct::fromJson(const kjson::Object &act)
{
    static constexpr auto kFields = std::tuple{kfield::text(&TimeAct::kind, "kind"),
                                               kfield::text(&TimeAct::kindLabel, "kind_label"),
                                               kfield::text(&TimeAct::stage, "stage"),
                                               kfield::text(&TimeAct::icon, "icon"),
                                               kfield::text(&TimeAct::ref, "ref"),
                                               kfield::text(&TimeAct::title, "title"),
                                               kfield::integer(&TimeAct::sinceTs, "since_ts")};
    TimeAct out = kfield::read<TimeAct>(act, kFields);
    const kjson::Object st = kjson::object(act, "st");
    // A missing "st" and an empty one both leave plan unset. A map with only "worked" at 30 does
    // set it, with planned at 0, so code that divides by planned must still check for zero.
    if (!st.empty()) {
        static constexpr auto kTimePlanFields = std::tuple{
            kfield::real(&TimePlan::worked, "worked"), kfield::real(&TimePlan::planned, "planned"),
            kfield::real(&TimePlan::live, "live"), kfield::integer(&TimePlan::nowMs, "now_ms")};
        TimePlan plan = kfield::read<TimePlan>(st, kTimePlanFields);
        out.plan = plan;
    }
    return out;
}

TimePerson TimePerson::fromJson(const kjson::Object &record)
{
    // The person's exec is a whole number, while a department's exec further down is a double and
    // can carry a fraction.
    static constexpr auto kFields =
        std::tuple{kfield::text(&TimePerson::name, "name"),
                   kfield::text(&TimePerson::photo, "photo"),
                   kfield::text(&TimePerson::initial, "initial"),
                   kfield::text(&TimePerson::dept, "dept"),
                   kfield::text(&TimePerson::entry, "entry"),
                   kfield::text(&TimePerson::state, "state"),
                   kfield::isTrue(&TimePerson::over, "over"),
                   kfield::text(&TimePerson::breakSince, "break_since"),
                   kfield::text(&TimePerson::sinceHm, "since_hm"),
                   kfield::integer(&TimePerson::exec, "exec"),
                   kfield::integer(&TimePerson::zangyo, "zangyo"),
                   kfield::integer(&TimePerson::workedOpenTs, "worked_open_ts"),
                   kfield::real(&TimePerson::workedBase, "worked_base"),
                   kfield::record(&TimePerson::act, "act")};
    // The split has no struct of its own: its numbers go into flat members of the person, so this
    // table is applied to the same object the main read produced.
    static constexpr auto kSplitFields = std::tuple{kfield::integer(&TimePerson::splitReports, "r"),
                                                    kfield::integer(&TimePerson::splitTickets, "t"),
                                                    kfield::integer(&TimePerson::splitTasks, "k")};
    static constexpr auto kLastFields = std::tuple{kfield::text(&TimePerson::lastKind, "kind"),
                                                   kfield::text(&TimePerson::lastRef, "ref"),
                                                   kfield::text(&TimePerson::lastTime, "time")};
    TimePerson out = kfield::read<TimePerson>(record, kFields);
    // The act member exists either way, so this flag is what tells no activity from one with empty
    // texts. An empty "act" gives false, while one holding just an empty "kind" gives true.
    out.hasAct = !kjson::object(record, "act").empty();
    kfield::fill(kjson::object(record, "exec_split"), kSplitFields, out);
    // Kept in a variable because it is used twice, for the flag and for the fill. With hasLastDone
    // false the three last texts carry no information.
    const kjson::Object last = kjson::object(record, "last_done");
    out.hasLastDone = !last.empty();
    kfield::fill(last, kLastFields, out);
    return out;
}

// Null means the page has no such person, which can happen for an id from order or from a
// department's list. The pointer refers into people, so it lasts only while the page lives and
// that hash is unchanged.
const TimePerson *TimeTaskingPage::person(const QString &id) const
{
    const auto found = people.constFind(id);
    return found == people.constEnd() ? nullptr : &*found;
}

TimeTaskingPage TimeTaskingPage::fromJson(const kjson::Object &payload)
{
    TimeTaskingPage page;
    page.order = kjson::textList(kjson::at(payload, "order"));
    const kjson::Object items = kjson::object(payload, "items");
    for (const auto &member : items) {
        const kjson::Object record = kjson::object(&member.value());
        const QString id = kjson::qstr(member.key());
        // Only records with members are stored; an id with an empty record can still stand in
        // order, and person() then returns null for it.
        if (!record.empty())
            page.people.insert(id, TimePerson::fromJson(record));
    }
    for (const kjson::Object &record : kjson::objects(payload, "depts")) {
        // Here over is a number of people, whereas on TimePerson it is a flag. The counts are the
        // payload's own and are not checked against the length of the people list.
        static constexpr auto kTimeDeptFields =
            std::tuple{kfield::text(&TimeDept::name, "name"),
                       kfield::integer(&TimeDept::present, "present"),
                       kfield::integer(&TimeDept::doing, "doing"),
                       kfield::integer(&TimeDept::idle, "idle"),
                       kfield::integer(&TimeDept::over, "over"),
                       kfield::real(&TimeDept::worked, "worked"),
                       kfield::real(&TimeDept::exec, "exec"),
                       kfield::textList(&TimeDept::people, "people")};
        TimeDept dept = kfield::read<TimeDept>(record, kTimeDeptFields);
        page.depts.append(dept);
    }
    for (const kjson::Object &record : kjson::objects(payload, "recon")) {
        // gap is a ready text and coverageGap a number from a different key; neither is computed
        // from the other here.
        static constexpr auto kTimeReconFields =
            std::tuple{kfield::text(&TimeRecon::name, "name"),
                       kfield::text(&TimeRecon::photo, "photo"),
                       kfield::text(&TimeRecon::initial, "initial"),
                       kfield::text(&TimeRecon::meta, "meta"),
                       kfield::text(&TimeRecon::gap, "gap"),
                       kfield::real(&TimeRecon::coverageGap, "coverage_gap")};
        TimeRecon recon = kfield::read<TimeRecon>(record, kTimeReconFields);
        page.recon.append(recon);
    }
    for (const kjson::Object &record : kjson::objects(payload, "daily")) {
        // The tone is read as a word from the payload and not chosen from pct, so the two can
        // change independently.
        static constexpr auto kTimeDayFields =
            std::tuple{kfield::text(&TimeDay::date, "date"), kfield::text(&TimeDay::meta, "meta"),
                       kfield::text(&TimeDay::tone, "tone"), kfield::text(&TimeDay::gap, "gap"),
                       kfield::real(&TimeDay::pct, "pct")};
        TimeDay day = kfield::read<TimeDay>(record, kTimeDayFields);
        page.daily.append(day);
    }
    // Label and value are set by position and are both texts, so their order has to match
    // TimeFact.
    for (const kjson::Object &fact : kjson::objects(payload, "month"))
        page.month.append({kjson::str(fact, "label"), kjson::str(fact, "value")});
    return page;
}

} // namespace people_v2
