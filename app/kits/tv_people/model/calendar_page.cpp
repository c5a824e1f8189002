/*
 * Turns the calendar payload into plain values in one pass. The payload holds each event once in
 * its `items` map, while the days and the two lists at the top level only name ids, so `fromJson`
 * fetches the map first and hands it to `eventsOf` for every list. That looks up each id and has
 * `eventOf` read the record. An event named by several lists is read anew for each, so the page
 * holds independent copies.
 */
#include "kits/tv_people/model/calendar_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace people_v2 {

namespace {

// The table pairs members with their keys for the flat fields; the people are nested records and
// are read one by one after it.
CalendarEvent eventOf(const kjson::Object &item)
{
    static constexpr auto kFields = std::tuple{kfield::text(&CalendarEvent::type, "type"),
                                               kfield::text(&CalendarEvent::date, "date"),
                                               kfield::text(&CalendarEvent::endDate, "end_date"),
                                               kfield::text(&CalendarEvent::start, "start"),
                                               kfield::text(&CalendarEvent::end, "end"),
                                               kfield::isTrue(&CalendarEvent::allDay, "all_day"),
                                               kfield::isTrue(&CalendarEvent::live, "live"),
                                               kfield::isTrue(&CalendarEvent::soon, "soon"),
                                               kfield::integer(&CalendarEvent::inMin, "in_min"),
                                               kfield::text(&CalendarEvent::title, "title"),
                                               kfield::text(&CalendarEvent::where, "where"),
                                               kfield::text(&CalendarEvent::mode, "mode"),
                                               kfield::text(&CalendarEvent::owner, "owner"),
                                               kfield::text(&CalendarEvent::client, "client"),
                                               kfield::text(&CalendarEvent::desc, "desc")};
    CalendarEvent event = kfield::read<CalendarEvent>(item, kFields);
    for (const kjson::Object &who : kjson::objects(item, "people")) {
        event.people.append({kjson::str(who, "name"), kjson::str(who, "photo"),
                             kjson::str(who, "initial"), kjson::isTrue(who, "resp")});
    }
    return event;
}

/// The events a list of ids names in `items`, in order; the number of ids it lists.
qsizetype eventsOf(const kjson::Object &holder, std::string_view key, const kjson::Object &items,
                   QList<CalendarEvent> &into)
{
    // Null when the key is absent or holds no list; `into` then stays untouched and the count is
    // 0.
    const kjson::Array *ids = kjson::arr(kjson::at(holder, key));
    if (!ids)
        return 0;
    for (const kjson::Value &id : *ids) {
        // The id is read as text, so a number 12 in the list finds the key "12" of the map.
        const kjson::Object *item = kjson::obj(kjson::at(items, kjson::str(&id).toStdString()));
        if (item && !item->empty())
            into.append(eventOf(*item));
    }
    // Counts the ids listed, not the events found: three ids of which one is unknown append two
    // events and return 3. A caller can thus tell an empty list from one whose events are missing.
    return qsizetype(ids->size());
}

} // namespace

CalendarPage CalendarPage::fromJson(const kjson::Object &payload)
{
    CalendarPage page;
    const kjson::Object items = kjson::object(payload, "items");
    for (const kjson::Object &entry : kjson::objects(payload, "days")) {
        static constexpr auto kCalendarDayFields =
            std::tuple{kfield::text(&CalendarDay::date, "date"),
                       kfield::integer(&CalendarDay::dow, "dow"),
                       kfield::text(&CalendarDay::dowLabel, "dow_label"),
                       kfield::integer(&CalendarDay::day, "day"),
                       kfield::integer(&CalendarDay::month, "month"),
                       kfield::text(&CalendarDay::holiday, "holiday"),
                       kfield::text(&CalendarDay::workday, "workday"),
                       kfield::isTrue(&CalendarDay::today, "today"),
                       kfield::isTrue(&CalendarDay::past, "past")};
        CalendarDay day = kfield::read<CalendarDay>(entry, kCalendarDayFields);
        // Here "items" is the day's list of ids, not the payload's map of the same name. Events
        // and count must both be in place before the day is moved into the page.
        day.ids = eventsOf(entry, "items", items, day.events);
        page.days.append(std::move(day));
    }
    page.todayIds = eventsOf(payload, "today_list", items, page.today);
    page.nextIds = eventsOf(payload, "next_list", items, page.next);
    return page;
}

} // namespace people_v2
