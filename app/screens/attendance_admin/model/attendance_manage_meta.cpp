/*
 * Reads the attendance management meta from JSON: flat flags and dates through a table, then the
 * two text maps, the request kinds and the lists of absence types and staff. Each step writes
 * other members, so apart from the first, which makes the struct, their order is free.
 */
#include "screens/attendance_admin/model/attendance_manage_meta.h"
#include "core/json_fields.h"

#include "core/json_read.h"

AttendanceManageMeta AttendanceManageMeta::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::flag(&AttendanceManageMeta::canManage, "can_manage"),
                   kfield::flag(&AttendanceManageMeta::canDeleteRecord, "can_delete_record"),
                   kfield::flag(&AttendanceManageMeta::zangyoDay, "zangyo_day"),
                   kfield::text(&AttendanceManageMeta::today, "today"),
                   kfield::text(&AttendanceManageMeta::yesterday, "yesterday")};
    AttendanceManageMeta meta = kfield::read<AttendanceManageMeta>(answer, kFields);
    meta.texts = kjson::textMap(kjson::at(answer, "t"));
    meta.web = kjson::textMap(kjson::at(answer, "web"));
    // Both lists end up in one, the plain kinds first. Nothing removes duplicates: ["a"] and ["a",
    // "b"] give a, a, b.
    for (const char *key : {"managed_request_types", "managed_request_extended_types"}) {
        if (const kjson::Array *items = kjson::arr(kjson::at(answer, key))) {
            for (const kjson::Value &item : *items)
                meta.managedRequestTypes.append(kjson::str(&item));
        }
    }
    // The braces fill the struct by position: label, value, period.
    for (const kjson::Object &type : kjson::objects(answer, "absence_types"))
        meta.absenceTypes.append(
            {kjson::str(type, "label"), kjson::str(type, "value"), kjson::str(type, "period")});
    for (const kjson::Object &person : kjson::objects(answer, "bulk_staff"))
        meta.bulkStaff.append({kjson::integer(person, "id"), kjson::str(person, "name")});
    return meta;
}
