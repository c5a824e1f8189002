#include "screens/attendance_admin/model/attendance_manage_meta.h"

#include "core/json_read.h"

AttendanceManageMeta AttendanceManageMeta::fromJson(const kjson::Object &answer)
{
    AttendanceManageMeta meta;
    meta.canManage = kjson::flag(kjson::at(answer, "can_manage"));
    meta.canDeleteRecord = kjson::flag(kjson::at(answer, "can_delete_record"));
    meta.zangyoDay = kjson::flag(kjson::at(answer, "zangyo_day"));
    meta.today = kjson::str(answer, "today");
    meta.yesterday = kjson::str(answer, "yesterday");
    meta.texts = kjson::textMap(kjson::at(answer, "t"));
    meta.web = kjson::textMap(kjson::at(answer, "web"));
    for (const char *key : {"managed_request_types", "managed_request_extended_types"}) {
        if (const kjson::Array *items = kjson::arr(kjson::at(answer, key))) {
            for (const kjson::Value &item : *items)
                meta.managedRequestTypes.append(kjson::str(&item));
        }
    }
    for (const kjson::Object &type : kjson::objects(answer, "absence_types"))
        meta.absenceTypes.append(
            {kjson::str(type, "label"), kjson::str(type, "value"), kjson::str(type, "period")});
    for (const kjson::Object &person : kjson::objects(answer, "bulk_staff"))
        meta.bulkStaff.append({kjson::integer(person, "id"), kjson::str(person, "name")});
    return meta;
}
