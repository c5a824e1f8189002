#include "screens/organisation/model/system_users_page.h"

SystemUserRecord SystemUserRecord::fromJson(const kjson::Object &record)
{
    SystemUserRecord out;
    out.id = kjson::integer(record, "id");
    out.name = kjson::str(record, "name");
    out.romaji = kjson::str(record, "romaji");
    out.email = kjson::str(record, "email");
    out.avatar = kjson::str(record, "avatar");
    const kjson::Object role = kjson::object(record, "role");
    out.roleLabel = kjson::str(role, "label");
    out.roleVariant = kjson::str(role, "variant");
    const kjson::Object kind = kjson::object(record, "kind");
    out.kindKey = kjson::str(kind, "key");
    out.kindLabel = kjson::str(kind, "label");
    const kjson::Object link = kjson::object(record, "link");
    out.linkLabel = kjson::str(link, "label");
    out.linkType = kjson::str(link, "type");
    out.employment = kjson::str(record, "employment");
    out.editUrl = kjson::str(record, "edit_url");
    out.active = kjson::isTrue(kjson::at(record, "is_active"));
    out.onboarding = kjson::isTrue(kjson::at(record, "onboarding"));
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
    SystemUsersPage page;
    page.labels = kjson::Labels::fromJson(kjson::at(answer, "t"));
    page.subtitle = kjson::str(answer, "subtitle");
    page.newUrl = kjson::str(answer, "new_url");
    page.webUrl = kjson::str(answer, "web_url");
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
    for (const kjson::Object &row : kjson::objects(answer, "rows"))
        page.rows.append(SystemUserRecord::fromJson(row));
    return page;
}
