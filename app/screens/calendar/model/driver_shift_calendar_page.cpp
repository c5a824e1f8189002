#include "screens/calendar/model/driver_shift_calendar_page.h"

DriverShiftCalendarPage DriverShiftCalendarPage::fromJson(const kjson::Object &answer)
{
    DriverShiftCalendarPage page;
    if (const kjson::Value *title = kjson::at(answer, "title"))
        page.title = kjson::str(title);
    const kjson::Value *driver = kjson::at(answer, "driver");
    page.driver = driver == nullptr || driver->is_null() ? QStringLiteral("0") : kjson::str(driver);
    page.month = kjson::str(answer, "month");
    page.filterLabel = kjson::str(answer, "filter_label");
    page.allDrivers = kjson::str(answer, "all_drivers");
    for (const kjson::Object &entry : kjson::objects(answer, "drivers"))
        page.drivers.append({kjson::str(entry, "id"), kjson::str(entry, "label")});
    if (const kjson::Object *calendar = kjson::obj(kjson::at(answer, "calendar")))
        page.calendar = *calendar;
    return page;
}
