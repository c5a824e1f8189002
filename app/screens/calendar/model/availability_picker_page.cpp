/*
 * Turns the JSON maps behind the availability finder's picker into plain value records. Two entry
 * points share one row reader but treat a malformed list differently: the page reader goes through
 * a helper that turns a shape error into an empty list, while the search reader lets the error
 * reach its caller. Member ids go through a second helper, used for departments and saved teams
 * alike.
 */
#include "screens/calendar/model/availability_picker_page.h"

#include "core/json_read.h"
#include "core/json_shape.h"

namespace {

/// The picker's list under `key`; a value that is no list: none.
QList<kjson::Object> pickList(const kjson::Object &picker, const char *key)
{
    // `shapeList` reports a wrong shape by throwing; catching it here, once per list, means a
    // broken `departments` still leaves `people` and `resources` filled.
    try {
        return kjson::shapeList(picker, key);
    } catch (const KShapeError &) {
        return {};
    }
}

/// Every entry of the list under `key` as its integer part; a value that is no list: none.
QList<qint64> idList(const kjson::Object &object, std::string_view key)
{
    QList<qint64> out;
    if (const kjson::Array *ids = kjson::arr(kjson::at(object, key)))
        for (const kjson::Value &id : *ids)
            out.append(kjson::integer(&id));
    return out;
}

} // namespace

AvailabilityPickPerson AvailabilityPickPerson::fromJson(const kjson::Object &person)
{
    return {kjson::integer(person, "id"), kjson::str(person, "name"),
            kjson::str(person, "department"), kjson::isTrue(person, "self")};
}

AvailabilityPickerPage AvailabilityPickerPage::fromJson(const kjson::Object &picker)
{
    AvailabilityPickerPage page;
    page.people = availabilityPickPeople(pickList(picker, "people"));
    for (const kjson::Object &department : pickList(picker, "departments"))
        page.departments.append({kjson::str(department, "id"), kjson::str(department, "name"),
                                 idList(department, "member_ids")});
    for (const kjson::Object &resource : pickList(picker, "resources"))
        page.resources.append({kjson::str(resource, "key"), kjson::str(resource, "kind"),
                               kjson::str(resource, "label"), kjson::str(resource, "sub")});
    return page;
}

QList<AvailabilityPickPerson> availabilityPickPeople(const QList<kjson::Object> &rows)
{
    QList<AvailabilityPickPerson> out;
    out.reserve(rows.size());
    for (const kjson::Object &row : rows)
        out.append(AvailabilityPickPerson::fromJson(row));
    return out;
}

QList<AvailabilityPickPerson> availabilitySearchPeople(const kjson::Object &answer)
{
    // Deliberately not `pickList`: the `KShapeError` has to leave this function, or a malformed
    // answer would look like a search without hits.
    return availabilityPickPeople(kjson::shapeList(kjson::object(answer, "picker"), "people"));
}

AvailabilityTeam AvailabilityTeam::fromJson(const kjson::Object &team)
{
    return {kjson::str(team, "name"), idList(team, "ids"), team};
}
