/*
 * Builds the availability finder's page from the server's answer, working from the top-level
 * fields down through selection, range, poll and shortcuts to the days with their slots and rows.
 * Flat fields come from tables that pair a member with its JSON key, while nested lists are walked
 * by hand and appended to the record. Only the selection's two lists are read strictly, so a throw
 * there abandons the page being built and the caller gets none of it.
 */
#include "screens/calendar/model/calendar_availability_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace calendar_availability_page {

QList<AvailabilityRange> ranges(const kjson::Object &row, std::string_view key)
{
    QList<AvailabilityRange> out;
    // The braces fill `AvailabilityRange` by position. All three members are texts, so a changed
    // order of members would still compile and silently swap the values.
    for (const kjson::Object &range : kjson::objects(row, key))
        out.append({kjson::str(range, "from"), kjson::str(range, "to"), kjson::str(range, "kind")});
    return out;
}

AvailabilityDay day(const kjson::Object &entry)
{
    static constexpr auto kAvailabilityDayFields =
        std::tuple{kfield::text(&AvailabilityDay::date, "date"),
                   kfield::text(&AvailabilityDay::dowLabel, "dow_label"),
                   kfield::text(&AvailabilityDay::holiday, "holiday"),
                   kfield::isTrue(&AvailabilityDay::weekend, "weekend"),
                   kfield::isTrue(&AvailabilityDay::past, "past"),
                   kfield::isTrue(&AvailabilityDay::candidate, "candidate")};
    // This creates the record with the table's six fields, so it has to come before the lists
    // below are added to it.
    AvailabilityDay out = kfield::read<AvailabilityDay>(entry, kAvailabilityDayFields);
    for (const kjson::Object &slot : kjson::objects(entry, "free_slots"))
        out.freeSlots.append({kjson::str(slot, "from"), kjson::str(slot, "to"),
                              kjson::str(slot, "minutes"), kjson::str(slot, "start"),
                              kjson::str(slot, "end"), kjson::str(slot, "rb")});
    // Blocked or not, a day keeps its rows: nothing here checks `candidate` or `blocked_by`
    // against them, and a day may carry slots, rows and blockers together.
    out.rows.append(kfield::listOf<AvailabilityRow>(kjson::at(entry, "rows")));
    out.blockedBy = kjson::strings(entry, "blocked_by");
    return out;
}

} // namespace calendar_availability_page

AvailabilityRow AvailabilityRow::fromJson(const kjson::Object &row)
{
    namespace read = calendar_availability_page;
    return {kjson::str(row, "type"), kjson::str(row, "name"), kjson::isTrue(row, "free"),
            read::ranges(row, "free_ranges"), read::ranges(row, "busy_ranges")};
}

CalendarAvailabilityPage CalendarAvailabilityPage::fromJson(const kjson::Object &answer)
{
    namespace read = calendar_availability_page;
    static constexpr auto kFields =
        std::tuple{kfield::text(&CalendarAvailabilityPage::title, "title"),
                   kfield::text(&CalendarAvailabilityPage::notice, "notice"),
                   kfield::isTrue(&CalendarAvailabilityPage::reviewFixture, "review_fixture"),
                   kfield::integer(&CalendarAvailabilityPage::me, "me"),
                   kfield::texts(&CalendarAvailabilityPage::labels, "labels")};
    // A table of its own, because these keys sit inside the nested `range` map while their members
    // lie flat in the page.
    static constexpr auto kRangeFields =
        std::tuple{kfield::text(&CalendarAvailabilityPage::rangeStart, "start"),
                   kfield::text(&CalendarAvailabilityPage::rangeEnd, "end"),
                   kfield::isTrue(&CalendarAvailabilityPage::rangeClamped, "clamped")};
    CalendarAvailabilityPage page = kfield::read<CalendarAvailabilityPage>(answer, kFields);
    const kjson::Object selection = kjson::object(answer, "selection");
    // Users and resources share one record type: a user has an id and an empty key, a resource has
    // id 0 and its key, and the resource's `label` lands in `name`.
    for (const kjson::Object &user : kjson::shapeList(selection, "users"))
        page.users.append({kjson::integer(user, "id"), {}, kjson::str(user, "name")});
    for (const kjson::Object &resource : kjson::shapeList(selection, "resources"))
        page.resources.append({0, kjson::str(resource, "key"), kjson::str(resource, "label")});
    page.truncated = kjson::isTrue(selection, "truncated");

    // `fill` writes into the existing page, whereas `read` would start a new one and lose what has
    // been gathered so far.
    kfield::fill(kjson::object(answer, "range"), kRangeFields, page);
    const kjson::Value *canCreate = kjson::at(answer, "can_create");
    // The type test must precede `as_bool`. A `can_create` of false gives true here; a missing
    // key, null, 0 or the text "false" all leave creation unblocked.
    page.createBlocked = canCreate && canCreate->is_bool() && !canCreate->as_bool();
    page.maxPeriodDays = kjson::integer(kjson::object(answer, "limits"), "max_period_days");
    const kjson::Object poll = kjson::object(answer, "schedule_poll");
    // One flag picks both the link and the text, so they can't come from different pairs: true
    // takes `create_url` with `create_label`, anything else `list_url` with `list_label`.
    const bool create = kjson::isTrue(poll, "can_create");
    page.pollLink = kjson::str(poll, create ? "create_url" : "list_url");
    page.pollText = kjson::str(poll, create ? "create_label" : "list_label");
    for (const kjson::Object &shortcut : kjson::objects(answer, "shortcuts"))
        page.shortcuts.append({kjson::str(shortcut, "key"), kjson::str(shortcut, "label"),
                               kjson::str(shortcut, "start"), kjson::str(shortcut, "end")});
    for (const kjson::Object &day : kjson::objects(answer, "days"))
        page.days.append(read::day(day));
    const kjson::Value *picker = kjson::at(answer, "picker");
    // Keeps "no picker" apart from "empty picker": null leaves the optional unset, while an empty
    // map sets it to an empty map.
    if (picker && !picker->is_null())
        page.picker = kjson::object(picker);
    return page;
}
