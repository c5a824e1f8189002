/*
 * Reads what the calendar's filter sheet offers: the people filter with its ready-made search
 * text, and a single tool. The search text is composed once while reading, so a search needs no
 * further joining or lower-casing of the people's fields.
 */
#include "screens/calendar/model/calendar_filter_blocks.h"
#include "core/json_fields.h"

#include "core/json_read.h"

CalendarPeopleFilter CalendarPeopleFilter::fromJson(const kjson::Object &filter)
{
    CalendarPeopleFilter out;
    for (const kjson::Object &option : kjson::objects(filter, "options")) {
        static constexpr auto kCalendarFilterPersonFields =
            std::tuple{kfield::integer(&CalendarFilterPerson::id, "id"),
                       kfield::text(&CalendarFilterPerson::name, "name"),
                       kfield::text(&CalendarFilterPerson::department, "department")};
        CalendarFilterPerson person =
            kfield::read<CalendarFilterPerson>(option, kCalendarFilterPersonFields);
        // The alias is kept nowhere else, so it can be found but not shown. "Ana Lee", "Sales" and
        // "AL" give "ana lee sales al"; empty parts still leave their spaces.
        person.haystack = (person.name + QLatin1Char(' ') + person.department + QLatin1Char(' ') +
                           kjson::str(option, "alias"))
                              .toLower();
        // The move comes last because the search text above is built from the person's own name
        // and department.
        out.people.append(std::move(person));
    }
    out.me = kjson::integer(filter, "me");
    out.labels = kjson::textMap(kjson::at(filter, "labels"));
    return out;
}

CalendarTool CalendarTool::fromJson(const kjson::Object &tool)
{
    static constexpr auto kFields = std::tuple{kfield::text(&CalendarTool::key, "key"),
                                               kfield::text(&CalendarTool::label, "label"),
                                               kfield::text(&CalendarTool::route, "route"),
                                               kfield::integer(&CalendarTool::routeId, "route_id"),
                                               kfield::text(&CalendarTool::webUrl, "web_url")};
    return kfield::read<CalendarTool>(tool, kFields);
}
