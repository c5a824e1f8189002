/*
 * Turns the list's answer into one row for each map in `items`.
 */
#include "screens/requests/model/attendance_requests_page.h"

#include "core/json_read.h"

AttendanceRequestsPage AttendanceRequestsPage::fromJson(const kjson::Object &answer)
{
    AttendanceRequestsPage page;
    // The braces fill `AttendanceRequestItem` by position, so the values must follow its member
    // order; most are texts, and two swapped ones would still compile.
    for (const kjson::Object &item : kjson::objects(answer, "items"))
        page.items.append({kjson::str(item, "kind"), kjson::str(item, "date"),
                           kjson::integer(item, "minutes"), kjson::text(item, "attendance_type"),
                           kjson::str(item, "period"), kjson::str(item, "requested_in_time"),
                           kjson::str(item, "requested_out_time"), kjson::str(item, "person_name"),
                           kjson::str(item, "reason"), kjson::str(item, "status")});
    return page;
}
