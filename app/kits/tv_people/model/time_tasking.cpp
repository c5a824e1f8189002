#include "kits/tv_people/model/time_tasking.h"

#include "core/json_read.h"

namespace people_v2 {

TimeAct TimeAct::fromJson(const kjson::Object &act)
{
    TimeAct out;
    out.kind = kjson::str(act, "kind");
    out.kindLabel = kjson::str(act, "kind_label");
    out.stage = kjson::str(act, "stage");
    out.icon = kjson::str(act, "icon");
    out.ref = kjson::str(act, "ref");
    out.title = kjson::str(act, "title");
    out.sinceTs = kjson::integer(act, "since_ts");
    const kjson::Object st = kjson::object(act, "st");
    if (!st.empty()) {
        TimePlan plan;
        plan.worked = kjson::real(st, "worked");
        plan.planned = kjson::real(st, "planned");
        plan.live = kjson::real(st, "live");
        plan.nowMs = kjson::integer(st, "now_ms");
        out.plan = plan;
    }
    return out;
}

TimePerson TimePerson::fromJson(const kjson::Object &record)
{
    TimePerson out;
    out.name = kjson::str(record, "name");
    out.photo = kjson::str(record, "photo");
    out.initial = kjson::str(record, "initial");
    out.dept = kjson::str(record, "dept");
    out.entry = kjson::str(record, "entry");
    out.state = kjson::str(record, "state");
    out.over = kjson::isTrue(record, "over");
    out.breakSince = kjson::str(record, "break_since");
    out.sinceHm = kjson::str(record, "since_hm");
    out.exec = kjson::integer(record, "exec");
    out.zangyo = kjson::integer(record, "zangyo");
    out.workedBase = kjson::real(record, "worked_base");
    out.workedOpenTs = kjson::integer(record, "worked_open_ts");
    const kjson::Object act = kjson::object(record, "act");
    out.hasAct = !act.empty();
    out.act = TimeAct::fromJson(act);
    const kjson::Object split = kjson::object(record, "exec_split");
    out.splitReports = kjson::integer(split, "r");
    out.splitTickets = kjson::integer(split, "t");
    out.splitTasks = kjson::integer(split, "k");
    const kjson::Object last = kjson::object(record, "last_done");
    out.hasLastDone = !last.empty();
    out.lastKind = kjson::str(last, "kind");
    out.lastRef = kjson::str(last, "ref");
    out.lastTime = kjson::str(last, "time");
    return out;
}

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
        if (!record.empty())
            page.people.insert(id, TimePerson::fromJson(record));
    }
    for (const kjson::Object &record : kjson::objects(payload, "depts")) {
        TimeDept dept;
        dept.name = kjson::str(record, "name");
        dept.present = kjson::integer(record, "present");
        dept.doing = kjson::integer(record, "doing");
        dept.idle = kjson::integer(record, "idle");
        dept.over = kjson::integer(record, "over");
        dept.worked = kjson::real(record, "worked");
        dept.exec = kjson::real(record, "exec");
        dept.people = kjson::textList(kjson::at(record, "people"));
        page.depts.append(dept);
    }
    for (const kjson::Object &record : kjson::objects(payload, "recon")) {
        TimeRecon recon;
        recon.name = kjson::str(record, "name");
        recon.photo = kjson::str(record, "photo");
        recon.initial = kjson::str(record, "initial");
        recon.meta = kjson::str(record, "meta");
        recon.gap = kjson::str(record, "gap");
        recon.coverageGap = kjson::real(record, "coverage_gap");
        page.recon.append(recon);
    }
    for (const kjson::Object &record : kjson::objects(payload, "daily")) {
        TimeDay day;
        day.date = kjson::str(record, "date");
        day.meta = kjson::str(record, "meta");
        day.tone = kjson::str(record, "tone");
        day.gap = kjson::str(record, "gap");
        day.pct = kjson::real(record, "pct");
        page.daily.append(day);
    }
    for (const kjson::Object &fact : kjson::objects(payload, "month"))
        page.month.append({kjson::str(fact, "label"), kjson::str(fact, "value")});
    return page;
}

} // namespace people_v2
