#include "screens/attendance_admin/model/work_schedule_rules_page.h"

#include "core/json_read.h"

namespace work_schedule_rules_page {

std::optional<kjson::Value> kept(const kjson::Object &object, std::string_view key)
{
    if (const kjson::Value *value = kjson::at(object, key))
        return *value;
    return std::nullopt;
}

WorkScheduleRule rule(const kjson::Object &row)
{
    WorkScheduleRule out;
    out.id = kept(row, "id");
    out.deleteNonce = kept(row, "delete_nonce");
    out.idText = kjson::str(row, "id");
    out.name = kjson::str(row, "name");
    out.label = kjson::str(row, "label");
    out.scope = kjson::str(row, "scope");
    out.from = kjson::str(row, "from");
    out.to = kjson::str(row, "to");
    out.start = kjson::str(row, "start");
    out.end = kjson::str(row, "end");
    out.userId = kjson::integer(row, "user_id");
    out.breakMinutes = kjson::integer(row, "break");
    out.active = kjson::isTrue(row, "active");
    const kjson::Object profile = kjson::object(row, "user_profile");
    out.profileRoute = kjson::str(profile, "route");
    out.profileUrl = kjson::str(profile, "url");
    out.profileArgs = kjson::object(profile, "args");
    return out;
}

} // namespace work_schedule_rules_page

WorkScheduleRulesPage WorkScheduleRulesPage::fromJson(const kjson::Object &answer)
{
    WorkScheduleRulesPage page;
    page.title = kjson::str(answer, "title");
    page.subtitle = kjson::str(answer, "subtitle");
    page.labels = kjson::textMap(kjson::at(answer, "labels"));
    const kjson::Object stats = kjson::object(answer, "stats");
    page.total = kjson::integer(stats, "total");
    page.active = kjson::integer(stats, "active");
    page.departments = kjson::integer(stats, "department");
    page.users = kjson::integer(stats, "user");
    for (const kjson::Object &row : kjson::objects(answer, "rows"))
        page.rules.append(work_schedule_rules_page::rule(row));
    return page;
}
