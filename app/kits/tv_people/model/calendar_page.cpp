#include "kits/tv_people/model/calendar_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace people_v2 {

namespace {

CalendarEvent eventOf(const kjson::Object &item)
{
    CalendarEvent event;
    event.type = kjson::str(item, "type");
    event.date = kjson::str(item, "date");
    event.endDate = kjson::str(item, "end_date");
    event.start = kjson::str(item, "start");
    event.end = kjson::str(item, "end");
    event.allDay = kjson::isTrue(item, "all_day");
    event.live = kjson::isTrue(item, "live");
    event.soon = kjson::isTrue(item, "soon");
    event.inMin = kjson::integer(item, "in_min");
    event.title = kjson::str(item, "title");
    event.where = kjson::str(item, "where");
    event.mode = kjson::str(item, "mode");
    event.owner = kjson::str(item, "owner");
    event.client = kjson::str(item, "client");
    event.desc = kjson::str(item, "desc");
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
    const kjson::Array *ids = kjson::arr(kjson::at(holder, key));
    if (!ids)
        return 0;
    for (const kjson::Value &id : *ids) {
        const kjson::Object *item = kjson::obj(kjson::at(items, kjson::str(&id).toStdString()));
        if (item && !item->empty())
            into.append(eventOf(*item));
    }
    return qsizetype(ids->size());
}

} // namespace

CalendarPage CalendarPage::fromJson(const kjson::Object &payload)
{
    CalendarPage page;
    const kjson::Object items = kjson::object(payload, "items");
    for (const kjson::Object &entry : kjson::objects(payload, "days")) {
        static constexpr auto kCalendarDayFields = std::tuple{
            kfield::text(&CalendarDay::date, "date"), kfield::integer(&CalendarDay::dow, "dow"),
            kfield::text(&CalendarDay::dowLabel, "dow_label")};
        CalendarDay day = kfield::read<CalendarDay>(entry, kCalendarDayFields);
        day.day = kjson::integer(entry, "day");
        day.month = kjson::integer(entry, "month");
        day.holiday = kjson::str(entry, "holiday");
        day.workday = kjson::str(entry, "workday");
        day.today = kjson::isTrue(entry, "today");
        day.past = kjson::isTrue(entry, "past");
        day.ids = eventsOf(entry, "items", items, day.events);
        page.days.append(std::move(day));
    }
    page.todayIds = eventsOf(payload, "today_list", items, page.today);
    page.nextIds = eventsOf(payload, "next_list", items, page.next);
    return page;
}

} // namespace people_v2
