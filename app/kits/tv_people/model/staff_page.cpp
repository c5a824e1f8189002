/*
 * Maps the staff page's payload onto value types through tables that pair each member with its
 * JSON key. `StaffPage::fromJson` reads the page's own values and its lists of people, while
 * `StaffPerson::fromJson` and `StaffAct::fromJson` describe one record each, so a new field
 * belongs in the table or list of its own level.
 */
#include "kits/tv_people/model/staff_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace people_v2 {

StaffAct StaffAct::fromJson(const kjson::Object &act)
{
    // The values go in by position and are all read as texts, so swapping two of them would still
    // compile but show the wrong text; keep them in the order `StaffAct` takes them.
    return {kjson::str(act, "verb"), kjson::str(act, "title"), kjson::str(act, "time"),
            kjson::str(act, "tone"), kjson::str(act, "icon")};
}

StaffPerson StaffPerson::fromJson(const kjson::Object &person)
{
    // "interval" is a text and "off" a flag here, while the page uses the same keys for lists of
    // people.
    static constexpr auto kFields =
        std::tuple{kfield::text(&StaffPerson::name, "name"),
                   kfield::text(&StaffPerson::photo, "photo"),
                   kfield::text(&StaffPerson::initial, "initial"),
                   kfield::text(&StaffPerson::kind, "kind"),
                   kfield::text(&StaffPerson::dot, "dot"),
                   kfield::text(&StaffPerson::loc, "loc"),
                   kfield::text(&StaffPerson::interval, "interval"),
                   kfield::text(&StaffPerson::place, "place"),
                   kfield::text(&StaffPerson::entry, "entry"),
                   kfield::text(&StaffPerson::exit, "exit"),
                   kfield::real(&StaffPerson::workedBase, "worked_base"),
                   kfield::integer(&StaffPerson::workedOpenTs, "worked_open_ts"),
                   kfield::flag(&StaffPerson::off, "off"),
                   kfield::text(&StaffPerson::offLabel, "off_label"),
                   kfield::text(&StaffPerson::accent, "accent"),
                   kfield::text(&StaffPerson::worked, "worked"),
                   kfield::texts(&StaffPerson::labels, "labels"),
                   kfield::records(&StaffPerson::acts, "acts")};
    return kfield::read<StaffPerson>(person, kFields);
}

StaffPage StaffPage::fromJson(const kjson::Object &payload)
{
    // `offTotal` is read as sent and not counted from the `off` list, so the two may differ.
    static constexpr auto kFields = std::tuple{kfield::text(&StaffPage::kindStaff, "kind_staff"),
                                               kfield::text(&StaffPage::offMore, "off_more"),
                                               kfield::integer(&StaffPage::offTotal, "off_total"),
                                               kfield::records(&StaffPage::working, "working"),
                                               kfield::records(&StaffPage::interval, "interval"),
                                               kfield::records(&StaffPage::left, "left"),
                                               kfield::records(&StaffPage::off, "off")};
    return kfield::read<StaffPage>(payload, kFields);
}

} // namespace people_v2
