/*
 * Turns the server's JSON for the administrators' attendance view into plain value structs.
 * Constant tables pair a struct member with its JSON key, and the `kfield` functions walk them, so
 * a new flat member needs one table line. `kfield::read` makes the struct from the top level of
 * the answer; `kfield::fill` then adds what lies in nested maps to that same struct. Lists of
 * small structs are appended by hand afterwards. The page's rows are `AttendanceRecord` values,
 * which have a `fromJson` of their own.
 */
#include "screens/attendance_admin/model/attendance_control_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace attendance_control_page {

/// A date chip's range, when the chip is a map.
std::optional<AttendanceControlRange> range(const kjson::Value *value)
{
    // Only the kind of the value decides whether the period exists: a missing chip or one of
    // another kind gives none.
    const kjson::Object *chip = kjson::obj(value);
    if (!chip)
        return std::nullopt;
    // A map that lacks "from" or "to" still makes a range, so callers must expect an empty date in
    // a period that is present.
    return AttendanceControlRange{kjson::str(*chip, "from"), kjson::str(*chip, "to")};
}

} // namespace attendance_control_page

// Reads the flat members first and then lifts the nested status into the same record. No input is
// refused, so a record without a usable id comes back with `id` 0.
AttendanceRecord AttendanceRecord::fromJson(const kjson::Object &record)
{
    // The strings are the server's names and must stay as sent, even where the member is called
    // differently, such as `breakMinutes` for "break", which is a C++ keyword.
    static constexpr auto kFields =
        std::tuple{kfield::integer(&AttendanceRecord::id, "id"),
                   kfield::text(&AttendanceRecord::name, "name"),
                   kfield::text(&AttendanceRecord::date, "date"),
                   kfield::text(&AttendanceRecord::in, "in"),
                   kfield::text(&AttendanceRecord::out, "out"),
                   kfield::flag(&AttendanceRecord::open, "open"),
                   kfield::flag(&AttendanceRecord::closed, "closed"),
                   kfield::flag(&AttendanceRecord::manualZangyoDay, "manual_zangyo_day"),
                   kfield::integer(&AttendanceRecord::worked, "worked"),
                   kfield::integer(&AttendanceRecord::breakMinutes, "break"),
                   kfield::integer(&AttendanceRecord::late, "late"),
                   kfield::integer(&AttendanceRecord::overtime, "overtime"),
                   kfield::integer(&AttendanceRecord::zangyo, "zangyo"),
                   kfield::integer(&AttendanceRecord::earlyLeave, "early_leave"),
                   kfield::text(&AttendanceRecord::location, "location"),
                   kfield::text(&AttendanceRecord::notes, "notes"),
                   kfield::text(&AttendanceRecord::absenceType, "absence_type"),
                   kfield::text(&AttendanceRecord::absenceReason, "absence_reason")};
    // These keys are looked up inside the "status" map, so they need a table apart from the
    // record's own keys.
    static constexpr auto kStatusFields =
        std::tuple{kfield::text(&AttendanceRecord::statusLabel, "label"),
                   kfield::text(&AttendanceRecord::statusColor, "color")};
    // The local `out` hides the member of that name here; the table reaches the member through its
    // class name.
    AttendanceRecord out = kfield::read<AttendanceRecord>(record, kFields);
    // Without a status map both status texts keep their empty defaults.
    if (const kjson::Object *status = kjson::obj(kjson::at(record, "status")))
        kfield::fill(*status, kStatusFields, out);
    return out;
}

AttendanceControlPage AttendanceControlPage::fromJson(const kjson::Object &answer)
{
    namespace read = attendance_control_page;
    // "privileged" goes through `isTrue`, which is stricter than the flag rule of the records: a 1
    // or "1" does not count here.
    static constexpr auto kFields =
        std::tuple{kfield::text(&AttendanceControlPage::title, "title"),
                   kfield::text(&AttendanceControlPage::from, "from"),
                   kfield::text(&AttendanceControlPage::to, "to"),
                   kfield::text(&AttendanceControlPage::status, "status"),
                   kfield::isTrue(&AttendanceControlPage::privileged, "privileged"),
                   kfield::integer(&AttendanceControlPage::page, "page"),
                   kfield::integer(&AttendanceControlPage::pages, "pages"),
                   kfield::integer(&AttendanceControlPage::count, "count"),
                   kfield::texts(&AttendanceControlPage::labels, "labels"),
                   kfield::records(&AttendanceControlPage::rows, "rows")};
    // Each chip is handed to `read::range`; where that gives none, the optional stays unset.
    static constexpr auto kChipFields =
        std::tuple{kfield::rule(&AttendanceControlPage::today, "today", read::range),
                   kfield::rule(&AttendanceControlPage::yesterday, "yesterday", read::range),
                   kfield::rule(&AttendanceControlPage::week, "week", read::range),
                   kfield::rule(&AttendanceControlPage::month, "month", read::range)};
    // These figures belong to the whole page. `late` and `open` here are separate from the members
    // of the same name in each record.
    static constexpr auto kStatFields =
        std::tuple{kfield::integer(&AttendanceControlPage::total, "total"),
                   kfield::integer(&AttendanceControlPage::late, "late"),
                   kfield::integer(&AttendanceControlPage::absence, "absence"),
                   kfield::integer(&AttendanceControlPage::open, "open")};
    AttendanceControlPage page = kfield::read<AttendanceControlPage>(answer, kFields);
    // The page must exist before this step, because `fill` only writes the members its table lists
    // and leaves the rest as read.
    kfield::fill(kjson::object(answer, "chips"), kChipFields, page);
    // The server's order is kept, and a key sent twice appears twice.
    for (const kjson::Object &entry : kjson::objects(answer, "statuses"))
        page.statuses.append({kjson::str(entry, "key"), kjson::str(entry, "label")});
    kfield::fill(kjson::object(answer, "stats"), kStatFields, page);
    // The values are matched to `AttendanceControlMissing` by position. Two swapped texts would
    // still compile, so keep the order of the struct's members.
    for (const kjson::Object &person : kjson::objects(answer, "missing_today"))
        page.missingToday.append({kjson::str(person, "name"), kjson::str(person, "work_start"),
                                  kjson::integer(person, "late")});
    for (const kjson::Object &absence : kjson::objects(answer, "absences"))
        page.absences.append({kjson::str(absence, "name"), kjson::str(absence, "date"),
                              kjson::str(absence, "type"), kjson::str(absence, "reason")});
    return page;
}
