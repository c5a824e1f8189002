/*
 * Reads the work-schedule rules page from JSON: title, labels and totals into the page, then one
 * `WorkScheduleRule` for each map in "rows". Members that must go back to the server unchanged are
 * kept as raw JSON values beside the parsed ones.
 */
#include "screens/attendance_admin/model/work_schedule_rules_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace work_schedule_rules_page {

/// A member as it was sent (null included); none when it is missing.
std::optional<kjson::Value> kept(const kjson::Value *value)
{
    // A JSON null is a value that was sent, so it is kept as one; only an absent member gives
    // none.
    if (value)
        return *value;
    return std::nullopt;
}

WorkScheduleRule rule(const kjson::Object &row)
{
    // "id" is read twice: as text for the row's key, and raw through `kept`, so that sending it
    // back does not turn a number into a string.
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
                   kfield::isTrue(&WorkScheduleRule::active, "active"),
                   kfield::rule(&WorkScheduleRule::id, "id", kept),
                   kfield::rule(&WorkScheduleRule::deleteNonce, "delete_nonce", kept)};
    // The profile link is a nested map on the wire but flat in the rule, hence its own table.
    static constexpr auto kProfileFields =
        std::tuple{kfield::text(&WorkScheduleRule::profileRoute, "route"),
                   kfield::text(&WorkScheduleRule::profileUrl, "url"),
                   kfield::map(&WorkScheduleRule::profileArgs, "args")};
    WorkScheduleRule out = kfield::read<WorkScheduleRule>(row, kWorkScheduleRuleFields);
    // Without a "user_profile" map, route, address and arguments stay empty.
    kfield::fill(kjson::object(row, "user_profile"), kProfileFields, out);
    return out;
}

} // namespace work_schedule_rules_page

WorkScheduleRulesPage WorkScheduleRulesPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&WorkScheduleRulesPage::title, "title"),
                   kfield::text(&WorkScheduleRulesPage::subtitle, "subtitle"),
                   kfield::texts(&WorkScheduleRulesPage::labels, "labels")};
    // The server's keys are singular ("department", "user") while the members are plural.
    static constexpr auto kStatFields =
        std::tuple{kfield::integer(&WorkScheduleRulesPage::total, "total"),
                   kfield::integer(&WorkScheduleRulesPage::active, "active"),
                   kfield::integer(&WorkScheduleRulesPage::departments, "department"),
                   kfield::integer(&WorkScheduleRulesPage::users, "user")};
    WorkScheduleRulesPage page = kfield::read<WorkScheduleRulesPage>(answer, kFields);
    kfield::fill(kjson::object(answer, "stats"), kStatFields, page);
    // Rules keep the order in which the server sent them.
    for (const kjson::Object &row : kjson::objects(answer, "rows"))
        page.rules.append(work_schedule_rules_page::rule(row));
    return page;
}
