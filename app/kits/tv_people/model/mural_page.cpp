#include "kits/tv_people/model/mural_page.h"

#include "core/json_read.h"

namespace people_v2 {

MuralPage MuralPage::fromJson(const kjson::Object &payload)
{
    MuralPage page;
    for (const kjson::Object &record : kjson::objects(payload, "cards")) {
        MuralCard card;
        card.id = kjson::str(record, "id");
        card.icon = kjson::str(record, "icon");
        card.title = kjson::str(record, "title");
        card.body = kjson::str(record, "body");
        card.author = kjson::str(record, "author");
        card.photo = kjson::str(record, "photo");
        card.image = kjson::str(record, "image");
        card.startsOn = kjson::str(record, "starts_on");
        card.endsOn = kjson::str(record, "ends_on");
        const kjson::Object role = kjson::object(record, "role");
        card.hasRole = !role.empty();
        card.roleTone = kjson::str(role, "tone");
        card.roleLabel = kjson::str(role, "label");
        for (const kjson::Object &block : kjson::objects(record, "blocks"))
            card.blocks << MuralBlock{kjson::str(block, "lang"), kjson::str(block, "title"),
                                      kjson::str(block, "body")};
        page.cards << card;
    }
    const kjson::Object week = kjson::object(payload, "week");
    page.weekFrom = kjson::str(week, "from");
    page.weekTo = kjson::str(week, "to");
    page.contentLang = kjson::str(payload, "content_lang");
    return page;
}

} // namespace people_v2
