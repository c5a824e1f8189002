#include "dadi/model/dadi_area_page.h"

namespace area::dadi {

DadiAreaPage DadiAreaPage::fromJson(const kjson::Object &answer)
{
    DadiAreaPage page;
    if (const kjson::Object *workspace = kjson::obj(kjson::at(answer, "workspace")))
        page.workspace = DadiArea::fromJson(*workspace);
    page.sections = dadiRecords<DadiSection>(answer, "sections");
    const kjson::Object copy = kjson::object(kjson::at(answer, "copy"));
    page.allAreasText = kjson::str(copy, "all_areas");
    page.appText = kjson::str(copy, "app");
    page.notices = dadiRecords<DadiNotice>(answer, "notices");
    page.noticesTitle = kjson::str(answer, "notices_title");
    page.mural = dadiRecords<DadiMuralEntry>(answer, "mural");
    page.muralTitle = kjson::str(answer, "mural_title");
    page.muralOpen = kjson::str(answer, "mural_open");
    page.me = dadiRecords<DadiShortcut>(answer, "me");
    return page;
}

} // namespace area::dadi
