#include "screens/attendance_admin/model/attendance_control_page.h"

#include "core/json_read.h"

namespace attendance_control_page {

std::optional<AttendanceControlRange> range(const kjson::Object &chips, std::string_view key)
{
    const kjson::Object *chip = kjson::obj(kjson::at(chips, key));
    if (!chip)
        return std::nullopt;
    return AttendanceControlRange{kjson::str(*chip, "from"), kjson::str(*chip, "to")};
}

} // namespace attendance_control_page

AttendanceRecord AttendanceRecord::fromJson(const kjson::Object &record)
{
    AttendanceRecord out;
    out.id = kjson::integer(record, "id");
    out.name = kjson::str(record, "name");
    out.date = kjson::str(record, "date");
    out.in = kjson::str(record, "in");
    out.out = kjson::str(record, "out");
    if (const kjson::Object *status = kjson::obj(kjson::at(record, "status"))) {
        out.statusLabel = kjson::str(*status, "label");
        out.statusColor = kjson::str(*status, "color");
    }
    out.open = kjson::flag(kjson::at(record, "open"));
    out.closed = kjson::flag(kjson::at(record, "closed"));
    out.manualZangyoDay = kjson::flag(kjson::at(record, "manual_zangyo_day"));
    out.worked = kjson::integer(record, "worked");
    out.breakMinutes = kjson::integer(record, "break");
    out.late = kjson::integer(record, "late");
    out.overtime = kjson::integer(record, "overtime");
    out.zangyo = kjson::integer(record, "zangyo");
    out.earlyLeave = kjson::integer(record, "early_leave");
    out.location = kjson::str(record, "location");
    out.notes = kjson::str(record, "notes");
    out.absenceType = kjson::str(record, "absence_type");
    out.absenceReason = kjson::str(record, "absence_reason");
    return out;
}

AttendanceControlPage AttendanceControlPage::fromJson(const kjson::Object &answer)
{
    namespace read = attendance_control_page;
    AttendanceControlPage page;
    page.title = kjson::str(answer, "title");
    page.from = kjson::str(answer, "from");
    page.to = kjson::str(answer, "to");
    page.status = kjson::str(answer, "status");
    page.privileged = kjson::isTrue(answer, "privileged");
    page.page = kjson::integer(answer, "page");
    page.pages = kjson::integer(answer, "pages");
    page.count = kjson::integer(answer, "count");
    page.labels = kjson::textMap(kjson::at(answer, "labels"));
    const kjson::Object chips = kjson::object(answer, "chips");
    page.today = read::range(chips, "today");
    page.yesterday = read::range(chips, "yesterday");
    page.week = read::range(chips, "week");
    page.month = read::range(chips, "month");
    for (const kjson::Object &entry : kjson::objects(answer, "statuses"))
        page.statuses.append({kjson::str(entry, "key"), kjson::str(entry, "label")});
    const kjson::Object stats = kjson::object(answer, "stats");
    page.total = kjson::integer(stats, "total");
    page.late = kjson::integer(stats, "late");
    page.absence = kjson::integer(stats, "absence");
    page.open = kjson::integer(stats, "open");
    for (const kjson::Object &person : kjson::objects(answer, "missing_today"))
        page.missingToday.append({kjson::str(person, "name"), kjson::str(person, "work_start"),
                                  kjson::integer(person, "late")});
    for (const kjson::Object &absence : kjson::objects(answer, "absences"))
        page.absences.append({kjson::str(absence, "name"), kjson::str(absence, "date"),
                              kjson::str(absence, "type"), kjson::str(absence, "reason")});
    for (const kjson::Object &row : kjson::objects(answer, "rows"))
        page.rows.append(AttendanceRecord::fromJson(row));
    return page;
}
