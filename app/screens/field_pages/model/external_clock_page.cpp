#include "screens/field_pages/model/external_clock_page.h"
#include "core/json_shape.h"

#include "core/json_read.h"
#include "screens/field_pages/model/field_values.h"

namespace area::field_pages {

ExternalClockPage ExternalClockPage::fromJson(const kjson::Object &answer)
{
    ExternalClockPage page;
    for (const kjson::Object &route : kjson::shapeList(answer, "routes"))
        page.routes.append({kjson::str(route, "key"), kjson::str(route, "label")});
    page.title = kjson::str(answer, "title");
    page.name = kjson::str(answer, "name");
    page.state = kjson::str(answer, "state");
    page.eventDay = kjson::isTrue(answer, "event_day");
    page.eventLabel = kjson::str(answer, "event_label");
    page.eventName = kjson::str(answer, "event_name");
    page.inTime = kjson::str(answer, "in_time");
    page.inLocation = kjson::str(answer, "in_location");
    page.labels = kjson::textMap(kjson::at(answer, "labels"));
    return page;
}

} // namespace area::field_pages
