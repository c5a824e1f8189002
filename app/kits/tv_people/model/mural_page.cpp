/*
 * Copies the mural's cards, its week and its language into plain values, cards in payload order.
 * Flat texts go through a field table, while the nested role and language blocks are read by hand.
 */
#include "kits/tv_people/model/mural_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace people_v2 {

MuralPage MuralPage::fromJson(const kjson::Object &payload)
{
    MuralPage page;
    for (const kjson::Object &record : kjson::objects(payload, "cards")) {
        static constexpr auto kMuralCardFields =
            std::tuple{kfield::text(&MuralCard::id, "id"),
                       kfield::text(&MuralCard::icon, "icon"),
                       kfield::text(&MuralCard::title, "title"),
                       kfield::text(&MuralCard::body, "body"),
                       kfield::text(&MuralCard::author, "author"),
                       kfield::text(&MuralCard::photo, "photo"),
                       kfield::text(&MuralCard::image, "image"),
                       kfield::text(&MuralCard::startsOn, "starts_on"),
                       kfield::text(&MuralCard::endsOn, "ends_on")};
        MuralCard card = kfield::read<MuralCard>(record, kMuralCardFields);
        // A missing role and an empty map both come out empty here, so `hasRole` is false and tone
        // and label stay blank. A role with any member counts, even if it has neither a tone nor a
        // label.
        const kjson::Object role = kjson::object(record, "role");
        card.hasRole = !role.empty();
        card.roleTone = kjson::str(role, "tone");
        card.roleLabel = kjson::str(role, "label");
        for (const kjson::Object &block : kjson::objects(record, "blocks"))
            card.blocks << MuralBlock{kjson::str(block, "lang"), kjson::str(block, "title"),
                                      kjson::str(block, "body")};
        page.cards << card;
    }
    // Without a week this is an empty map, and both ends read as empty texts.
    const kjson::Object week = kjson::object(payload, "week");
    page.weekFrom = kjson::str(week, "from");
    page.weekTo = kjson::str(week, "to");
    page.contentLang = kjson::str(payload, "content_lang");
    return page;
}

} // namespace people_v2
