/*
 * Turns the clock page's answer into one typed value. The flat members go through a single field
 * table, then the routes and the label map are added with readers of their own.
 */
#include "screens/field_pages/model/external_clock_page.h"
#include "core/json_fields.h"
#include "core/json_shape.h"

#include "core/json_read.h"
#include "screens/field_pages/model/field_values.h"

namespace area::field_pages {

ExternalClockPage ExternalClockPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&ExternalClockPage::title, "title"),
                   kfield::text(&ExternalClockPage::name, "name"),
                   kfield::text(&ExternalClockPage::state, "state"),
                   kfield::isTrue(&ExternalClockPage::eventDay, "event_day"),
                   kfield::text(&ExternalClockPage::eventLabel, "event_label"),
                   kfield::text(&ExternalClockPage::eventName, "event_name"),
                   kfield::text(&ExternalClockPage::inTime, "in_time"),
                   kfield::text(&ExternalClockPage::inLocation, "in_location")};
    ExternalClockPage page = kfield::read<ExternalClockPage>(answer, kFields);
    // A `routes` of the wrong kind ends the load here, before any page is returned, so no caller
    // sees a half-filled one. A null gives no routes.
    for (const kjson::Object &route : kjson::shapeList(answer, "routes"))
        page.routes.append({kjson::str(route, "key"), kjson::str(route, "label")});
    page.labels = kjson::textMap(kjson::at(answer, "labels"));
    return page;
}

} // namespace area::field_pages
