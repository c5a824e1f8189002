/*
 * Reads the two JSON maps around creating a calendar event: the form's choices, words and
 * defaults, and the server's answer to the submitted event. The four choice lists share one
 * helper, and no default is checked against the lists offered.
 */
#include "screens/calendar/model/calendar_event_form.h"

#include "core/json_read.h"

namespace {

CalendarEventForm::Choices choicesOf(const kjson::Object &form, std::string_view key)
{
    // Entries keep the server's order, and repeated values stay in, since nothing here sorts or
    // compares them.
    CalendarEventForm::Choices out;
    for (const kjson::Object &entry : kjson::objects(form, key))
        out.append({kjson::str(entry, "value"), kjson::str(entry, "label")});
    return out;
}

} // namespace

CalendarEventForm CalendarEventForm::fromJson(const kjson::Object &form)
{
    CalendarEventForm out;
    for (const kjson::Object &entry : kjson::objects(form, "calendars"))
        out.calendars.append(
            {kjson::str(entry, "id"), kjson::str(entry, "name"), kjson::str(entry, "color")});
    out.canSetType = kjson::isTrue(form, "can_set_type");
    out.eventTypes = choicesOf(form, "event_types");
    out.audiences = choicesOf(form, "audiences");
    out.reminders = choicesOf(form, "reminders");
    out.reminderUnits = choicesOf(form, "reminder_units");
    out.labels = kjson::textMap(kjson::at(form, "labels"));
    const kjson::Object defaults = kjson::object(form, "defaults");
    out.defaultStart = kjson::str(defaults, "start_at");
    out.defaultEnd = kjson::str(defaults, "end_at");
    out.defaultCalendar = kjson::str(defaults, "calendar_id");
    return out;
}

CalendarEventAnswer CalendarEventAnswer::fromJson(const kjson::Object &answer)
{
    const kjson::Value *ok = kjson::at(answer, "ok");
    // Only an explicit false is a refusal: an answer of {"ok": false} gives true, while one
    // without `ok`, or with `ok` as 0 or null, counts as not refused.
    return {ok && ok->is_bool() && !ok->as_bool(), kjson::str(answer, "message"),
            kjson::str(answer, "field")};
}
