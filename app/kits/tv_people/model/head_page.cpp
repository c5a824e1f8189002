/*
 * Reads the values shared by all boards from the payload, taking `kpis` in either of its two
 * shapes.
 */
#include "kits/tv_people/model/head_page.h"

#include "core/json_read.h"

namespace people_v2 {

HeadPage HeadPage::fromJson(const kjson::Object &payload)
{
    HeadPage page;
    page.serverTs = kjson::integer(payload, "server_ts");
    page.updated = kjson::str(payload, "updated");
    for (const kjson::Object &notice : kjson::objects(payload, "notices"))
        page.notices << HeadNotice{kjson::str(notice, "type"), kjson::str(notice, "message")};
    // Read as a list and as a map in turn; the shape it does not have leaves its members empty, so
    // no test of the kind is needed.
    const kjson::Value *figures = kjson::at(payload, "kpis");
    for (const kjson::Object &figure : kjson::objects(figures))
        page.figureList << HeadFigure{kjson::str(figure, "label"), kjson::str(figure, "value")};
    page.figureTexts = kjson::textMap(figures);
    if (const kjson::Object *map = kjson::obj(figures)) {
        for (const auto &member : *map)
            page.figureCounts.insert(kjson::qstr(member.key()), kjson::integer(&member.value()));
    }
    // Tells a missing or null value from a real 0, which `figureCounts` cannot.
    page.hasValueIn = kjson::has(kjson::object(figures), "val_in");
    page.cards = kjson::objects(payload, "cards").size();
    return page;
}

} // namespace people_v2
