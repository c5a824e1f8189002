/*
 * Builds the personal summary from the server's answer, one independent block after another. Each
 * block is filled as a local and moved into the page once complete, so a block that was not sent
 * stays an empty optional and the screen can tell it from one sent with nothing in it. The month's
 * totals are narrowed to int here, while a week keeps its 64-bit minutes until they are shown.
 */
#include "screens/attendance/model/summary_page.h"

#include "core/json_read.h"

#include <algorithm>
#include <limits>

namespace summary_page {

// The clamp works in 64 bits before the cast, so the cast cannot wrap: 3000000000 becomes
// 2147483647, not a negative number.
int clampedToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

} // namespace summary_page

// Only the text uses this; the bars are scaled from the wide `workedMinutes`.
int SummaryWeek::shownMinutes() const
{
    return summary_page::clampedToInt(workedMinutes);
}

SummaryPage SummaryPage::fromJson(const kjson::Object &answer)
{
    using summary_page::clampedToInt;
    SummaryPage page;
    if (const kjson::Object *block = kjson::obj(kjson::at(answer, "my_month"))) {
        SummaryMyMonth mine;
        mine.workedMinutes = clampedToInt(kjson::wholeNumber(*block, "worked_minutes"));
        mine.days = kjson::wholeNumber(*block, "days");
        mine.overtimeMinutes = clampedToInt(kjson::wholeNumber(*block, "overtime_minutes"));
        mine.lateMinutes = clampedToInt(kjson::wholeNumber(*block, "late_minutes"));
        // An empty map still makes a paid leave, with 0 days and no grant date; only a value that
        // is no map leaves it out.
        if (const kjson::Object *leave = kjson::obj(kjson::at(*block, "paid_leave")))
            mine.paidLeave =
                SummaryMyMonth::PaidLeave{kjson::number(*leave, "remaining_days").value_or(0),
                                          kjson::str(*leave, "next_grant_date")};
        // Weeks keep the order of the answer, and two with the same name stay two entries.
        for (const kjson::Object &week : kjson::objects(*block, "weeks"))
            mine.weeks.append(
                {kjson::str(week, "week"), kjson::wholeNumber(week, "worked_minutes")});
        page.myMonth = std::move(mine);
    }
    if (const kjson::Object *block = kjson::obj(kjson::at(answer, "team_today"))) {
        SummaryTeam team;
        team.present = kjson::textOr(*block, "present", QStringLiteral("0"));
        team.onLeave = kjson::textOr(*block, "on_leave", QStringLiteral("0"));
        for (const kjson::Object &person : kjson::objects(*block, "people"))
            team.people.append({kjson::str(person, "name"), kjson::str(person, "state"),
                                kjson::str(person, "in_time"), kjson::str(person, "out_time")});
        page.teamToday = std::move(team);
    }
    if (const kjson::Object *block = kjson::obj(kjson::at(answer, "production"))) {
        SummaryProduction work;
        work.stepsStarted = kjson::textOr(*block, "steps_started", QStringLiteral("0"));
        work.stepsCompleted = kjson::textOr(*block, "steps_completed", QStringLiteral("0"));
        work.ordersInProduction =
            kjson::textOr(*block, "orders_in_production", QStringLiteral("0"));
        for (const kjson::Object &ticket : kjson::objects(*block, "tickets"))
            work.tickets.append({kjson::wholeNumber(ticket, "id"), kjson::str(ticket, "code"),
                                 kjson::str(ticket, "title"), kjson::str(ticket, "steps")});
        page.production = std::move(work);
    }
    return page;
}
