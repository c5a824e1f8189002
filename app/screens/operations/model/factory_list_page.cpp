/*
 * Builds a FactoryListPage from the answer in a single pass and keeps no state between calls. A
 * row's flat members are copied through a table that pairs struct fields with JSON keys; its
 * nested tags are read separately before the row is moved into the page. People, web addresses and
 * labels are read independently of the rows, so one unreadable section leaves the others intact.
 */
#include "screens/operations/model/factory_list_page.h"
#include "core/json_fields.h"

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
        // The member `id` feeds two fields: a JSON 12 becomes 12 in `id` and "12" in `idText`.
        static constexpr auto kFactoryRowFields =
            std::tuple{kfield::integer(&FactoryRow::id, "id"),
                       kfield::text(&FactoryRow::idText, "id"),
                       kfield::text(&FactoryRow::code, "code"),
                       kfield::text(&FactoryRow::title, "title"),
                       kfield::text(&FactoryRow::client, "client"),
                       kfield::text(&FactoryRow::responsible, "responsible"),
                       kfield::text(&FactoryRow::responsiblePhoto, "responsible_photo"),
                       kfield::text(&FactoryRow::updatedAt, "updated_at"),
                       kfield::text(&FactoryRow::editUrl, "edit_url"),
                       kfield::integer(&FactoryRow::parts, "parts"),
                       kfield::integer(&FactoryRow::media, "media")};
        FactoryRow r = kfield::read<FactoryRow>(row, kFactoryRowFields);
        // The tags are nested maps outside the field table, so they are filled in here, before `r`
        // is moved from.
        r.status = tagOf(row, "status");
        r.priority = tagOf(row, "priority");
        page.rows.append(std::move(r));
    }
    for (const kjson::Object &user : kjson::objects(answer, "users"))
        page.users.append({kjson::integer(user, "id"), kjson::str(user, "name")});
    // When `web` is no map the pointer is null and the hash stays empty, so `webUrl` gives "" for
    // each mode.
    if (const kjson::Object *web = kjson::obj(kjson::at(answer, "web"))) {
        for (const auto &entry : *web)
            page.web.insert(kjson::qstr(entry.key()), kjson::str(&entry.value()));
    }
    page.texts = kjson::Labels::fromJson(kjson::at(answer, "t"));
    return page;
}

} // namespace area::operations
