#include "screens/attendance_admin/model/work_schedule_rules_page.h"
#include "core/json_fields.h"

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
    static constexpr auto kWorkScheduleRuleFields =
        std::tuple{kfield::text(&WorkScheduleRule::idText, "id"),
                   kfield::text(&WorkScheduleRule::name, "name"),
                   kfield::text(&WorkScheduleRule::label, "label"),
                   kfield::text(&WorkScheduleRule::scope, "scope"),
                   kfield::text(&WorkScheduleRule::from, "from"),
                   kfield::text(&WorkScheduleRule::to, "to"),
                   kfield::text(&WorkScheduleRule::start, "start"),
                   kfield::text(&WorkScheduleRule::end, "end"),
                   kfield::integer(&WorkScheduleRule::userId, "user_id"),
                   kfield::integer(&WorkScheduleRule::breakMinutes, "break"),
                   kfield::isTrue(&WorkScheduleRule::active, "active")};
    WorkScheduleRule out = kfield::read<WorkScheduleRule>(row, kWorkScheduleRuleFields);
    out.id = kept(row, "id");
    out.deleteNonce = kept(row, "delete_nonce");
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
