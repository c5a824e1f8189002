#include "kits/tv_people/model/staff_page.h"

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
    StaffPerson out;
    out.name = kjson::str(person, "name");
    out.photo = kjson::str(person, "photo");
    out.initial = kjson::str(person, "initial");
    out.kind = kjson::str(person, "kind");
    out.accent = kjson::str(person, "accent");
    out.dot = kjson::str(person, "dot");
    out.loc = kjson::str(person, "loc");
    out.interval = kjson::str(person, "interval");
    out.place = kjson::str(person, "place");
    out.entry = kjson::str(person, "entry");
    out.exit = kjson::str(person, "exit");
    out.worked = kjson::str(person, "worked");
    out.workedBase = kjson::real(person, "worked_base");
    out.workedOpenTs = kjson::integer(person, "worked_open_ts");
    out.off = kjson::flag(person, "off");
    out.offLabel = kjson::str(person, "off_label");
    out.labels = kjson::textMap(kjson::at(person, "labels"));
    for (const kjson::Object &act : kjson::objects(person, "acts"))
        out.acts << StaffAct::fromJson(act);
    return out;
}

StaffPage StaffPage::fromJson(const kjson::Object &payload)
{
    namespace r = staff_page_read;
    StaffPage page;
    page.working = r::people(payload, "working");
    page.interval = r::people(payload, "interval");
    page.left = r::people(payload, "left");
    page.off = r::people(payload, "off");
    page.kindStaff = kjson::str(payload, "kind_staff");
    page.offMore = kjson::str(payload, "off_more");
    page.offTotal = kjson::integer(payload, "off_total");
    return page;
}

} // namespace people_v2
