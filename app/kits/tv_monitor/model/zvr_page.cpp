#include "kits/tv_monitor/model/zvr_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace zvr_fenlo {

namespace zvr_page_read {

ZvrDay day(const kjson::Object &record)
{
    static constexpr auto kZvrDayFields =
        std::tuple{kfield::anyText(&ZvrDay::label, "label"),
                   kfield::anyText(&ZvrDay::note, "note"),
                   kfield::isTrue(&ZvrDay::isToday, "is_today"),
                   kfield::isTrue(&ZvrDay::isTomorrow, "is_tomorrow"),
                   kfield::integer(&ZvrDay::dow, "dow"),
                   kfield::integer(&ZvrDay::count, "count")};
    ZvrDay out = kfield::read<ZvrDay>(record, kZvrDayFields);
    out.rows.append(kfield::listOf<ZvrShift>(kjson::at(record, "rows")));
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
    static constexpr auto kFields = std::tuple{kfield::anyText(&ZvrShift::start, "start"),
                                               kfield::anyText(&ZvrShift::end, "end"),
                                               kfield::anyText(&ZvrShift::name, "name"),
                                               kfield::anyText(&ZvrShift::initial, "initial"),
                                               kfield::anyText(&ZvrShift::code, "code"),
                                               kfield::anyText(&ZvrShift::site, "site"),
                                               kfield::anyText(&ZvrShift::service, "service"),
                                               kfield::anyText(&ZvrShift::status, "status"),
                                               kfield::anyText(&ZvrShift::invite, "invite"),
                                               kfield::anyText(&ZvrShift::contract, "contract"),
                                               kfield::isTrue(&ZvrShift::conf1, "conf1"),
                                               kfield::isTrue(&ZvrShift::conf2, "conf2")};
    ZvrShift out = kfield::read<ZvrShift>(row, kFields);
    out.id = kjson::integer(row, "id");
    return out;
}

ZvrTodo ZvrTodo::fromJson(const kjson::Object &item)
{
    static constexpr auto kFields = std::tuple{kfield::anyText(&ZvrTodo::severity, "severity"),
                                               kfield::anyText(&ZvrTodo::type, "type"),
                                               kfield::anyText(&ZvrTodo::name, "name"),
                                               kfield::anyText(&ZvrTodo::site, "site"),
                                               kfield::anyText(&ZvrTodo::message, "message"),
                                               kfield::isTrue(&ZvrTodo::calc, "calc"),
                                               kfield::anyText(&ZvrTodo::at, "at"),
                                               kfield::anyText(&ZvrTodo::date, "date"),
                                               kfield::anyText(&ZvrTodo::time, "time")};
    ZvrTodo out = kfield::read<ZvrTodo>(item, kFields);
    out.scheduleId = kjson::integer(item, "schedule_id");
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
    page.todo.append(kfield::listOf<ZvrTodo>(kjson::at(payload, "todo")));
    page.date = kjson::textOrJson(payload, "date");
    return page;
}

} // namespace zvr_fenlo
