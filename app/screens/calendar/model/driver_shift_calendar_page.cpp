/*
 * Builds the shift calendar's page value in one pass, plain texts through a field table and
 * members with a special missing case by hand.
 */
#include "screens/calendar/model/driver_shift_calendar_page.h"
#include "core/json_fields.h"

DriverShiftCalendarPage DriverShiftCalendarPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&DriverShiftCalendarPage::month, "month"),
                   kfield::text(&DriverShiftCalendarPage::filterLabel, "filter_label"),
                   kfield::text(&DriverShiftCalendarPage::allDrivers, "all_drivers")};
    DriverShiftCalendarPage page = kfield::read<DriverShiftCalendarPage>(answer, kFields);
    if (const kjson::Value *title = kjson::at(answer, "title"))
        page.title = kjson::str(title);
    const kjson::Value *driver = kjson::at(answer, "driver");
    // Null is tested before the conversion, since `kjson::str` would turn it into an empty text
    // and not into "0".
    page.driver = driver == nullptr || driver->is_null() ? QStringLiteral("0") : kjson::str(driver);
    for (const kjson::Object &entry : kjson::objects(answer, "drivers"))
        page.drivers.append({kjson::str(entry, "id"), kjson::str(entry, "label")});
    // The map is copied, so the page doesn't depend on `answer` living on.
    if (const kjson::Object *calendar = kjson::obj(kjson::at(answer, "calendar")))
        page.calendar = *calendar;
    return page;
}
