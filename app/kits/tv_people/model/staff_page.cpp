#include "kits/tv_people/model/staff_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace people_v2 {

namespace staff_page_read {

QList<StaffPerson> people(const kjson::Object &payload, std::string_view key)
{
    QList<StaffPerson> out;
    for (const kjson::Object &person : kjson::objects(payload, key))
        out << StaffPerson::fromJson(person);
    return out;
}

} // namespace staff_page_read

StaffAct StaffAct::fromJson(const kjson::Object &act)
{
    return {kjson::str(act, "verb"), kjson::str(act, "title"), kjson::str(act, "time"),
            kjson::str(act, "tone"), kjson::str(act, "icon")};
}

StaffPerson StaffPerson::fromJson(const kjson::Object &person)
{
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
                   kfield::text(&StaffPerson::offLabel, "off_label")};
    StaffPerson out = kfield::read<StaffPerson>(person, kFields);
    out.accent = kjson::str(person, "accent");
    out.worked = kjson::str(person, "worked");
    out.labels = kjson::textMap(kjson::at(person, "labels"));
    for (const kjson::Object &act : kjson::objects(person, "acts"))
        out.acts << StaffAct::fromJson(act);
    return out;
}

StaffPage StaffPage::fromJson(const kjson::Object &payload)
{
    namespace r = staff_page_read;
    static constexpr auto kFields = std::tuple{kfield::text(&StaffPage::kindStaff, "kind_staff"),
                                               kfield::text(&StaffPage::offMore, "off_more"),
                                               kfield::integer(&StaffPage::offTotal, "off_total")};
    StaffPage page = kfield::read<StaffPage>(payload, kFields);
    page.working = r::people(payload, "working");
    page.interval = r::people(payload, "interval");
    page.left = r::people(payload, "left");
    page.off = r::people(payload, "off");
    return page;
}

} // namespace people_v2
