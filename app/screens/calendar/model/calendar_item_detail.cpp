#include "screens/calendar/model/calendar_item_detail.h"

CalendarItemDetail CalendarItemDetail::fromJson(const kjson::Object &item)
{
    CalendarItemDetail out;
    out.route = kjson::str(item, "route");
    out.routeId = kjson::integer(item, "route_id");
    out.webUrl = kjson::str(item, "web_url");
    out.accent = kjson::str(item, "accent");
    out.typeLabel = kjson::str(item, "type_label");
    out.icon = kjson::str(item, "icon");
    out.statusLabel = kjson::str(item, "status_label");
    out.statusText = kjson::str(item, "status_text");
    out.title = kjson::str(item, "title");
    out.time = kjson::str(item, "time");
    out.location = kjson::str(item, "location");
    out.subtitle = kjson::str(item, "subtitle");
    out.calendar = kjson::str(item, "calendar");
    out.description = kjson::str(item, "description");
    return out;
}
