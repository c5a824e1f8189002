/*
 * Copies a calendar item's flat JSON fields into the record behind its event sheet, through one
 * table that ties each member to its key.
 */
#include "screens/calendar/model/calendar_item_detail.h"
#include "core/json_fields.h"

CalendarItemDetail CalendarItemDetail::fromJson(const kjson::Object &item)
{
    // Each entry names its member and key together, so the table's order need not follow the
    // struct's. A new member stays at its default until it gets an entry here. `route_id` is the
    // one number; the others are texts, including colours and the icon.
    static constexpr auto kFields =
        std::tuple{kfield::text(&CalendarItemDetail::route, "route"),
                   kfield::integer(&CalendarItemDetail::routeId, "route_id"),
                   kfield::text(&CalendarItemDetail::webUrl, "web_url"),
                   kfield::text(&CalendarItemDetail::accent, "accent"),
                   kfield::text(&CalendarItemDetail::typeLabel, "type_label"),
                   kfield::text(&CalendarItemDetail::icon, "icon"),
                   kfield::text(&CalendarItemDetail::statusLabel, "status_label"),
                   kfield::text(&CalendarItemDetail::statusText, "status_text"),
                   kfield::text(&CalendarItemDetail::title, "title"),
                   kfield::text(&CalendarItemDetail::time, "time"),
                   kfield::text(&CalendarItemDetail::location, "location"),
                   kfield::text(&CalendarItemDetail::subtitle, "subtitle"),
                   kfield::text(&CalendarItemDetail::calendar, "calendar"),
                   kfield::text(&CalendarItemDetail::description, "description")};
    return kfield::read<CalendarItemDetail>(item, kFields);
}
