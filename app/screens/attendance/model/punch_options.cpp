/*
 * Turns the loosely typed attendance page into punch options, reading each part on its own so that
 * a malformed one does not spoil the rest. The result starts from the struct's defaults, and a
 * part replaces its default only when the answer speaks about it.
 */
#include "screens/attendance/model/punch_options.h"

#include "core/json_read.h"

AttendancePunchOptions AttendancePunchOptions::fromJson(const kjson::Object &attendancePage)
{
    AttendancePunchOptions out;
    const kjson::Object gate = kjson::object(attendancePage, "clock_gate");
    if (kjson::isTrue(kjson::at(gate, "enabled"))) {
        const kjson::Object today = kjson::object(gate, "today");
        out.gate = AttendanceClockGate{kjson::str(gate, "mode") == u"assigned_site",
                                       kjson::str(kjson::object(gate, "texts"), "no_gps"),
                                       kjson::str(today, "label"), kjson::str(today, "status")};
    }
    if (const kjson::Value *places = kjson::at(attendancePage, "locations");
        places && !places->is_null()) {
        // The default place goes before the kind of the value is known, so a `locations` of 5 or
        // [] ends with no places at all.
        out.locations.clear();
        if (const kjson::Array *list = kjson::arr(places)) {
            for (const kjson::Value &item : *list) {
                if (const kjson::Object *place = kjson::obj(&item)) {
                    const QString value = kjson::str(*place, "value");
                    if (value.isEmpty())
                        continue;
                    // Only an absent label falls back to the value; one that is there is used as
                    // read, even when that gives an empty text.
                    const kjson::Value *label = kjson::at(*place, "label");
                    out.locations.append({label ? kjson::str(label) : value, value});
                } else if (const QString value = kjson::str(&item); !value.isEmpty()) {
                    out.locations.append({value, value});
                }
            }
        }
    }
    const kjson::Object next = kjson::object(attendancePage, "next_action");
    // A missing `interval_eligible` rules the break out, whereas a missing `has_open_interval` or
    // `action` does not.
    out.breakEligible = kjson::isTrue(kjson::at(next, "interval_eligible")) &&
                        !kjson::isTrue(kjson::at(next, "has_open_interval")) &&
                        kjson::str(next, "action") != u"interval_return";
    out.canApprove = kjson::isTrue(kjson::at(attendancePage, "can_approve"));
    return out;
}
