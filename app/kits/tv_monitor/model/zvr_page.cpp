#include "kits/tv_monitor/model/zvr_page.h"

#include "core/json_read.h"

namespace zvr_fenlo {

namespace zvr_page_read {

ZvrDay day(const kjson::Object &record)
{
    ZvrDay out;
    out.label = kjson::textOrJson(record, "label");
    out.note = kjson::textOrJson(record, "note");
    out.isToday = kjson::isTrue(record, "is_today");
    out.isTomorrow = kjson::isTrue(record, "is_tomorrow");
    out.dow = kjson::integer(record, "dow");
    out.count = kjson::integer(record, "count");
    for (const kjson::Object &row : kjson::objects(record, "rows"))
        out.rows.append(ZvrShift::fromJson(row));
    return out;
}

ZvrLive live(const kjson::Object &record)
{
    ZvrLive out;
    out.id = kjson::integer(record, "id");
    out.state = kjson::textOrJson(record, "state");
    if (const kjson::Array *items = kjson::arr(kjson::at(record, "flags"))) {
        for (const kjson::Value &item : *items)
            out.flags << kjson::textOrJson(&item);
    }
    out.lateMin = kjson::integer(record, "late_min");
    const kjson::Object times = kjson::object(record, "times");
    out.departed = kjson::textOrJson(times, "departed");
    out.in = kjson::textOrJson(times, "in");
    out.inCounted = kjson::textOrJson(times, "in_counted");
    out.lunchStart = kjson::textOrJson(times, "lunch_start");
    out.lunchEnd = kjson::textOrJson(times, "lunch_end");
    out.out = kjson::textOrJson(times, "out");
    out.approach = kjson::integer(record, "approach");
    out.conversation = kjson::integer(record, "conversation");
    out.applications = kjson::integer(record, "applications");
    out.hourly = kjson::integer(record, "hourly");
    out.hourlyExpected = kjson::integer(record, "hourly_expected");
    out.hourlyLast = kjson::textOrJson(record, "hourly_last");
    return out;
}

} // namespace zvr_page_read

ZvrShift ZvrShift::fromJson(const kjson::Object &row)
{
    ZvrShift out;
    out.id = kjson::integer(row, "id");
    out.start = kjson::textOrJson(row, "start");
    out.end = kjson::textOrJson(row, "end");
    out.name = kjson::textOrJson(row, "name");
    out.initial = kjson::textOrJson(row, "initial");
    out.code = kjson::textOrJson(row, "code");
    out.site = kjson::textOrJson(row, "site");
    out.service = kjson::textOrJson(row, "service");
    out.status = kjson::textOrJson(row, "status");
    out.invite = kjson::textOrJson(row, "invite");
    out.contract = kjson::textOrJson(row, "contract");
    out.conf1 = kjson::isTrue(row, "conf1");
    out.conf2 = kjson::isTrue(row, "conf2");
    return out;
}

ZvrTodo ZvrTodo::fromJson(const kjson::Object &item)
{
    ZvrTodo out;
    out.scheduleId = kjson::integer(item, "schedule_id");
    out.severity = kjson::textOrJson(item, "severity");
    out.type = kjson::textOrJson(item, "type");
    out.name = kjson::textOrJson(item, "name");
    out.site = kjson::textOrJson(item, "site");
    out.message = kjson::textOrJson(item, "message");
    out.calc = kjson::isTrue(item, "calc");
    out.at = kjson::textOrJson(item, "at");
    out.date = kjson::textOrJson(item, "date");
    out.time = kjson::textOrJson(item, "time");
    return out;
}

ZvrPage ZvrPage::fromJson(const kjson::Object &payload)
{
    namespace r = zvr_page_read;
    ZvrPage page;
    const kjson::Object zvr = kjson::object(payload, "zvr");
    ZvrFigures &f = page.figures;
    f.shifts = kjson::integer(zvr, "shifts");
    f.sites = kjson::integer(zvr, "sites");
    f.canceled = kjson::integer(zvr, "canceled");
    f.working = kjson::integer(zvr, "working");
    f.enRoute = kjson::integer(zvr, "en_route");
    f.onBreak = kjson::integer(zvr, "break");
    f.lateAny = kjson::integer(zvr, "late_any");
    f.finished = kjson::integer(zvr, "finished");
    f.dailyDone = kjson::integer(zvr, "daily_done");
    f.dailyMissing = kjson::integer(zvr, "daily_missing");
    f.applications = kjson::integer(zvr, "applications");
    f.approach = kjson::integer(zvr, "approach");
    f.conversation = kjson::integer(zvr, "conversation");
    f.alerts = kjson::integer(zvr, "alerts");
    const kjson::Object month = kjson::object(payload, "month");
    page.monthApplications = kjson::integer(month, "applications");
    page.monthConversion = kjson::textOrJson(month, "conversion");
    page.monthLabel = kjson::textOrJson(month, "label");
    for (const kjson::Object &record : kjson::objects(payload, "days"))
        page.days.append(r::day(record));
    for (const kjson::Object &record : kjson::objects(payload, "shifts"))
        page.shifts.append(r::live(record));
    for (const kjson::Object &record : kjson::objects(payload, "todo"))
        page.todo.append(ZvrTodo::fromJson(record));
    page.date = kjson::textOrJson(payload, "date");
    return page;
}

} // namespace zvr_fenlo
