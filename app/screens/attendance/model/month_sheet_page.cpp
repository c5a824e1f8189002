#include "screens/attendance/model/month_sheet_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

#include <algorithm>
#include <limits>

namespace {

/// Minutes read as a JSON whole number, clamped to the int range.
int minutesShown(qint64 read)
{
    return int(
        std::clamp<qint64>(read, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

MonthSheetPage MonthSheetPage::fromJson(const kjson::Object &attendancePage)
{
    MonthSheetPage page;
    page.month = kjson::str(attendancePage, "month");
    const kjson::Object totals = kjson::object(attendancePage, "month_totals");
    page.workedMinutes = minutesShown(kjson::wholeNumber(totals, "worked_minutes"));
    page.days = kjson::textOr(totals, "days", QStringLiteral("0"));
    page.lateMinutes = minutesShown(kjson::wholeNumber(totals, "late_minutes"));
    page.overtimeMinutes = minutesShown(kjson::wholeNumber(totals, "overtime_minutes"));
    page.travelYen = kjson::number(kjson::at(totals, "event_travel_yen"));
    const kjson::Value *ownLabel = kjson::at(attendancePage, "event_travel_label");
    page.travelLabel =
        (ownLabel ? kjson::str(ownLabel)
                  : kjson::str(kjson::object(attendancePage, "labels"), "event_travel"))
            .trimmed();
    for (const kjson::Object &day : kjson::objects(attendancePage, "month_days")) {
        page.eventDay = page.eventDay || kjson::isTrue(kjson::at(day, "event_day"));
        static constexpr auto kMonthSheetDayFields =
            std::tuple{kfield::text(&MonthSheetDay::date, "date"),
                       kfield::text(&MonthSheetDay::inTime, "in_time"),
                       kfield::text(&MonthSheetDay::outTime, "out_time")};
        MonthSheetDay d = kfield::read<MonthSheetDay>(day, kMonthSheetDayFields);
        d.lateMinutes = minutesShown(kjson::wholeNumber(day, "late_minutes"));
        d.overtimeMinutes = minutesShown(kjson::wholeNumber(day, "overtime_minutes"));
        d.workedMinutes = minutesShown(kjson::wholeNumber(day, "worked_minutes"));
        const kjson::Value *note = kjson::at(day, "event_note");
        if (note && note->is_string())
            d.eventNote = kjson::str(note);
        page.monthDays.append(std::move(d));
    }
    return page;
}
