#include "screens/operations/model/factory_list_page.h"

namespace area::operations {

namespace {

FactoryLabel tagOf(const kjson::Object &row, std::string_view key)
{
    const kjson::Object tag = kjson::object(row, key);
    return {kjson::str(tag, "label"), kjson::str(tag, "tone")};
}

} // namespace

FactoryListPage FactoryListPage::fromJson(const kjson::Object &answer)
{
    FactoryListPage page;
    page.page = kjson::integer(answer, "page");
    page.pages = kjson::integer(answer, "pages");
    for (const kjson::Object &row : kjson::objects(answer, "rows")) {
        FactoryRow r;
        r.id = kjson::integer(row, "id");
        r.idText = kjson::str(row, "id");
        r.code = kjson::str(row, "code");
        r.title = kjson::str(row, "title");
        r.client = kjson::str(row, "client");
        r.responsible = kjson::str(row, "responsible");
        r.responsiblePhoto = kjson::str(row, "responsible_photo");
        r.updatedAt = kjson::str(row, "updated_at");
        r.editUrl = kjson::str(row, "edit_url");
        r.status = tagOf(row, "status");
        r.priority = tagOf(row, "priority");
        r.parts = kjson::integer(row, "parts");
        r.media = kjson::integer(row, "media");
        page.rows.append(std::move(r));
    }
    for (const kjson::Object &user : kjson::objects(answer, "users"))
        page.users.append({kjson::integer(user, "id"), kjson::str(user, "name")});
    if (const kjson::Object *web = kjson::obj(kjson::at(answer, "web"))) {
        for (const auto &entry : *web)
            page.web.insert(kjson::qstr(entry.key()), kjson::str(&entry.value()));
    }
    page.texts = kjson::Labels::fromJson(kjson::at(answer, "t"));
    return page;
}

} // namespace area::operations
