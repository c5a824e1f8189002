#include "screens/organisation/model/system_users_page.h"
#include "core/json_fields.h"

SystemUserRecord SystemUserRecord::fromJson(const kjson::Object &record)
{
    static constexpr auto kFields =
        std::tuple{kfield::integer(&SystemUserRecord::id, "id"),
                   kfield::text(&SystemUserRecord::name, "name"),
                   kfield::text(&SystemUserRecord::romaji, "romaji"),
                   kfield::text(&SystemUserRecord::email, "email"),
                   kfield::text(&SystemUserRecord::avatar, "avatar"),
                   kfield::text(&SystemUserRecord::employment, "employment"),
                   kfield::text(&SystemUserRecord::editUrl, "edit_url"),
                   kfield::isTrue(&SystemUserRecord::active, "is_active"),
                   kfield::isTrue(&SystemUserRecord::onboarding, "onboarding")};
    SystemUserRecord out = kfield::read<SystemUserRecord>(record, kFields);
    const kjson::Object role = kjson::object(record, "role");
    out.roleLabel = kjson::str(role, "label");
    out.roleVariant = kjson::str(role, "variant");
    const kjson::Object kind = kjson::object(record, "kind");
    out.kindKey = kjson::str(kind, "key");
    out.kindLabel = kjson::str(kind, "label");
    const kjson::Object link = kjson::object(record, "link");
    out.linkLabel = kjson::str(link, "label");
    out.linkType = kjson::str(link, "type");
    out.locked =
        kjson::isTrue(kjson::at(record, "protected")) || kjson::isTrue(kjson::at(record, "self"));
    const kjson::Object detail = kjson::object(record, "detail");
    out.detail.route = kjson::str(detail, "route");
    out.detail.id = kjson::integer(detail, "id");
    out.detail.args = kjson::object(detail, "args");
    out.detail.label = kjson::str(detail, "label");
    return out;
}

SystemUsersPage SystemUsersPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields = std::tuple{kfield::text(&SystemUsersPage::subtitle, "subtitle"),
                                               kfield::text(&SystemUsersPage::newUrl, "new_url"),
                                               kfield::text(&SystemUsersPage::webUrl, "web_url")};
    SystemUsersPage page = kfield::read<SystemUsersPage>(answer, kFields);
    page.labels = kjson::Labels::fromJson(kjson::at(answer, "t"));
    const kjson::Object kpis = kjson::object(answer, "kpis");
    page.kpis.active = kjson::integer(kpis, "active");
    page.kpis.inactive = kjson::integer(kpis, "inactive");
    page.kpis.onboarding = kjson::integer(kpis, "onboarding");
    page.kpis.unlinked = kjson::integer(kpis, "unlinked");
    for (const kjson::Object &tab : kjson::objects(answer, "tabs")) {
        SystemUsersTab out{kjson::str(tab, "key"), kjson::str(tab, "label"), std::nullopt};
        if (const std::optional<double> count = kjson::number(kjson::at(tab, "count")))
            out.count = int(*count);
        page.tabs.append(std::move(out));
    }
    for (const kjson::Object &role : kjson::objects(answer, "roles"))
        page.roles.append(
            {kjson::str(role, "key"), kjson::str(role, "label"), kjson::str(role, "count")});
    page.rows.append(kfield::listOf<SystemUserRecord>(kjson::at(answer, "rows")));
    return page;
}
