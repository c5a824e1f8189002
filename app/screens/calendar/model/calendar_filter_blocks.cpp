#include "screens/calendar/model/calendar_filter_blocks.h"

#include "core/json_read.h"

CalendarPeopleFilter CalendarPeopleFilter::fromJson(const kjson::Object &filter)
{
    CalendarPeopleFilter out;
    for (const kjson::Object &option : kjson::objects(filter, "options")) {
        CalendarFilterPerson person;
        person.id = kjson::integer(option, "id");
        person.name = kjson::str(option, "name");
        person.department = kjson::str(option, "department");
        person.haystack = (person.name + QLatin1Char(' ') + person.department + QLatin1Char(' ') +
                           kjson::str(option, "alias"))
                              .toLower();
        out.people.append(std::move(person));
    }
    out.me = kjson::integer(filter, "me");
    out.labels = kjson::textMap(kjson::at(filter, "labels"));
    return out;
}

CalendarTool CalendarTool::fromJson(const kjson::Object &tool)
{
    return {kjson::str(tool, "key"), kjson::str(tool, "label"), kjson::str(tool, "route"),
            kjson::integer(tool, "route_id"), kjson::str(tool, "web_url")};
}

QList<CalendarTool> CalendarTool::listOf(const QList<kjson::Object> &tools)
{
    QList<CalendarTool> out;
    out.reserve(tools.size());
    for (const kjson::Object &tool : tools)
        out.append(fromJson(tool));
    return out;
}
