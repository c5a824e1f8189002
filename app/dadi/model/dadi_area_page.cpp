#include "dadi/model/dadi_area_page.h"

namespace area::dadi {

DadiAreaPage DadiAreaPage::fromJson(const kjson::Object &answer)
{
    DadiAreaPage page;
    if (const kjson::Object *workspace = kjson::obj(kjson::at(answer, "workspace")))
        page.workspace = *workspace;
    page.sections = kjson::objects(answer, "sections");
    page.copy = kjson::object(kjson::at(answer, "copy"));
    page.notices = kjson::objects(answer, "notices");
    page.noticesTitle = kjson::str(answer, "notices_title");
    page.mural = kjson::objects(answer, "mural");
    page.muralTitle = kjson::str(answer, "mural_title");
    page.muralOpen = kjson::str(answer, "mural_open");
    page.me = kjson::objects(answer, "me");
    return page;
}

} // namespace area::dadi
