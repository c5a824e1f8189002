/*
 * Turns the decoded JSON answer of the attendance report into an `AttendanceReportPage` value.
 * `AttendanceReportPage::fromJson` reads the header texts, then the labels, totals, categories,
 * people and day rows, each from its own part of the answer. Counts are read as 64-bit numbers and
 * narrowed by `attendanceReportCount`, so that an oversized one stops at the limit of `int`.
 */
#include "screens/attendance/model/attendance_report_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

#include <algorithm>
#include <limits>

// Clamps before the cast, which alone would not keep the value: 3000000000 becomes 2147483647
// where `int` has 32 bits. Negative counts within the range pass unchanged.
int attendanceReportCount(qint64 read)
{
    return int(
        std::clamp<qint64>(read, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

AttendanceReportPerson AttendanceReportPerson::fromJson(const kjson::Object &person)
{
    const auto count = [&person](std::string_view key) {
        return attendanceReportCount(kjson::integer(person, key));
    };
    // Matched by position, so the order here has to follow the members of the struct; most are
    // counts, and a swap would go unnoticed.
    return {kjson::str(person, "name"),
            kjson::str(person, "photo"),
            kjson::str(person, "target"),
            count("worked_days"),
            count("worked"),
            count("overtime"),
            count("zangyo"),
            count("late"),
            count("absence_days")};
}

AttendanceReportPage AttendanceReportPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&AttendanceReportPage::title, "title"),
                   kfield::text(&AttendanceReportPage::view, "view"),
                   kfield::text(&AttendanceReportPage::month, "month"),
                   kfield::text(&AttendanceReportPage::monthLabel, "month_label"),
                   kfield::text(&AttendanceReportPage::prevMonth, "prev_month"),
                   kfield::text(&AttendanceReportPage::nextMonth, "next_month"),
                   kfield::text(&AttendanceReportPage::currentMonth, "current_month"),
                   kfield::text(&AttendanceReportPage::category, "category"),
                   kfield::text(&AttendanceReportPage::error, "error")};
    // An `error` text does not stop the reading; it is stored like the others and the rest of the
    // page is still filled.
    AttendanceReportPage page = kfield::read<AttendanceReportPage>(answer, kFields);
    const kjson::Object person = kjson::object(answer, "person");
    page.personName = kjson::str(person, "name");
    page.personTarget = kjson::str(person, "target");

    const kjson::Object labels = kjson::object(answer, "labels");
    page.labels = {kjson::str(labels, "worked"), kjson::str(labels, "overtime"),
                   kjson::str(labels, "late"),   kjson::str(labels, "absence"),
                   kjson::str(labels, "break"),  kjson::str(labels, "event_travel")};

    const kjson::Object totals = kjson::object(answer, "totals");
    const auto total = [&totals](std::string_view key) {
        return attendanceReportCount(kjson::integer(totals, key));
    };
    // The travel amount is the one total that skips the clamp: it is read by `kjson::number`, not
    // as a count.
    page.totals = {total("people"),
                   total("worked"),
                   total("day_average"),
                   total("overtime"),
                   total("zangyo"),
                   total("late"),
                   total("absence_days"),
                   total("recorded_days"),
                   total("late_days"),
                   total("shortfall"),
                   kjson::number(totals, "event_travel_yen")};

    for (const kjson::Object &c : kjson::objects(answer, "categories"))
        page.categories.append({kjson::str(c, "key"), kjson::str(c, "label")});
    page.people.append(kfield::listOf<AttendanceReportPerson>(kjson::at(answer, "people")));
    for (const kjson::Object &r : kjson::objects(answer, "rows")) {
        // The status is a nested map; without it the row is kept, with an empty label and colour.
        const kjson::Object status = kjson::object(r, "status");
        // Captures the current row by reference, so it is made anew for each one.
        const auto count = [&r](std::string_view key) {
            return attendanceReportCount(kjson::integer(r, key));
        };
        page.rows.append(
            {kjson::str(r, "day"), count("weekday"), kjson::str(r, "in"), kjson::str(r, "out"),
             kjson::str(r, "holiday"), kjson::str(status, "label"), kjson::str(status, "color"),
             count("worked"), count("break"), count("late"), count("overtime"), count("zangyo"),
             count("shortfall"), kjson::str(r, "notes"), kjson::isTrue(r, "event_day")});
    }
    return page;
}
