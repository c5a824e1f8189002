/*
 * Reads the production board's page from the payload: the figures under "zvr", the month's
 * summary, the days with their rows, the live shift records, the to-do list and the date.
 * `ZvrPage::fromJson` drives the reading and hands records to two helpers and to the `fromJson`
 * readers of the row types. Throughout, a constexpr table fills the flat fields first, and nested
 * maps, lists and separately read ids are added to the result afterwards. Nothing is cross-checked
 * between the parts, so figures and lists stay as the payload gives them.
 */
#include "kits/tv_monitor/model/zvr_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace zvr_fenlo {

namespace zvr_page_read {

// A day's "rows" become ZvrShift records. The payload's top-level "shifts" are a different thing
// despite the name: they go through `live` below and become ZvrLive records.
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
    static constexpr auto kFields =
        std::tuple{kfield::integer(&ZvrLive::id, "id"),
                   kfield::anyText(&ZvrLive::state, "state"),
                   kfield::integer(&ZvrLive::lateMin, "late_min"),
                   kfield::integer(&ZvrLive::approach, "approach"),
                   kfield::integer(&ZvrLive::conversation, "conversation"),
                   kfield::integer(&ZvrLive::applications, "applications"),
                   kfield::integer(&ZvrLive::hourly, "hourly"),
                   kfield::integer(&ZvrLive::hourlyExpected, "hourly_expected"),
                   kfield::anyText(&ZvrLive::hourlyLast, "hourly_last")};
    // These keys sit one level down, in the record's "times" map, so they have a table of their
    // own. Moved into kFields they would be looked up in the record itself and come out blank.
    static constexpr auto kTimes = std::tuple{kfield::anyText(&ZvrLive::departed, "departed"),
                                              kfield::anyText(&ZvrLive::in, "in"),
                                              kfield::anyText(&ZvrLive::inCounted, "in_counted"),
                                              kfield::anyText(&ZvrLive::lunchStart, "lunch_start"),
                                              kfield::anyText(&ZvrLive::lunchEnd, "lunch_end"),
                                              kfield::anyText(&ZvrLive::out, "out")};
    ZvrLive out = kfield::read<ZvrLive>(record, kFields);
    // `fill` writes into the object already read, so the members set from kFields stay: {"id": 7,
    // "times": {"in": "08:55"}} ends with id 7 and in "08:55". Without a "times" map the six texts
    // stay blank.
    kfield::fill(kjson::object(record, "times"), kTimes, out);
    // A flag that is a list or a map stays its JSON text.
    if (const kjson::Array *items = kjson::arr(kjson::at(record, "flags"))) {
        // Entries are added unfiltered and in list order, so a null still adds an empty flag. A
        // "flags" member that is no list adds none.
        for (const kjson::Value &item : *items)
            out.flags << kjson::textOrJson(&item);
    }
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
    // Must follow the table read, which returns a whole new object; an id set earlier would be
    // overwritten. A row without an id gets 0, so 0 cannot be taken as proof of a real record.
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
    // As with a shift's id, this is set after the table read, and 0 stands for an item without a
    // schedule id.
    out.scheduleId = kjson::integer(item, "schedule_id");
    return out;
}

ZvrPage ZvrPage::fromJson(const kjson::Object &payload)
{
    namespace r = zvr_page_read;
    ZvrPage page;
    // These entries point into ZvrFigures, so they can only fill `page.figures`, not the page. The
    // member for "break" has to be named differently from its key, since `break` is a C++ keyword.
    static constexpr auto kFigures =
        std::tuple{kfield::integer(&ZvrFigures::shifts, "shifts"),
                   kfield::integer(&ZvrFigures::sites, "sites"),
                   kfield::integer(&ZvrFigures::canceled, "canceled"),
                   kfield::integer(&ZvrFigures::working, "working"),
                   kfield::integer(&ZvrFigures::enRoute, "en_route"),
                   kfield::integer(&ZvrFigures::onBreak, "break"),
                   kfield::integer(&ZvrFigures::lateAny, "late_any"),
                   kfield::integer(&ZvrFigures::finished, "finished"),
                   kfield::integer(&ZvrFigures::dailyDone, "daily_done"),
                   kfield::integer(&ZvrFigures::dailyMissing, "daily_missing"),
                   kfield::integer(&ZvrFigures::applications, "applications"),
                   kfield::integer(&ZvrFigures::approach, "approach"),
                   kfield::integer(&ZvrFigures::conversation, "conversation"),
                   kfield::integer(&ZvrFigures::alerts, "alerts")};
    // "applications" is also a key under "zvr", and separate tables for separate maps keep the two
    // apart: zvr.applications 5 and month.applications 80 end as figures.applications 5 and
    // monthApplications 80. The conversion is kept as text, not as a whole number.
    static constexpr auto kMonth =
        std::tuple{kfield::integer(&ZvrPage::monthApplications, "applications"),
                   kfield::anyText(&ZvrPage::monthConversion, "conversion"),
                   kfield::anyText(&ZvrPage::monthLabel, "label")};
    kfield::fill(kjson::object(payload, "zvr"), kFigures, page.figures);
    kfield::fill(kjson::object(payload, "month"), kMonth, page);
    // Payload order is kept for days and shifts, but a record that is no map is left out, so a
    // position in `page.days` need not equal the position in the payload's list.
    for (const kjson::Object &record : kjson::objects(payload, "days"))
        page.days.append(r::day(record));
    for (const kjson::Object &record : kjson::objects(payload, "shifts"))
        page.shifts.append(r::live(record));
    // The to-do records are converted by the type's own reader, so a new field belongs in the
    // table of `ZvrTodo::fromJson`, not here.
    page.todo.append(kfield::listOf<ZvrTodo>(kjson::at(payload, "todo")));
    page.date = kjson::textOrJson(payload, "date");
    return page;
}

} // namespace zvr_fenlo
