#include "dadi/model/dadi_area_page.h"
#include "core/json_fields.h"

namespace area::dadi {

DadiAreaPage DadiAreaPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&DadiAreaPage::noticesTitle, "notices_title"),
                   kfield::text(&DadiAreaPage::muralTitle, "mural_title"),
                   kfield::text(&DadiAreaPage::muralOpen, "mural_open")};
    DadiAreaPage page = kfield::read<DadiAreaPage>(answer, kFields);
    if (const kjson::Object *workspace = kjson::obj(kjson::at(answer, "workspace")))
        page.workspace = DadiArea::fromJson(*workspace);
    page.sections = dadiRecords<DadiSection>(answer, "sections");
    const kjson::Object copy = kjson::object(kjson::at(answer, "copy"));
    page.allAreasText = kjson::str(copy, "all_areas");
    page.appText = kjson::str(copy, "app");
    page.notices = dadiRecords<DadiNotice>(answer, "notices");
    page.mural = dadiRecords<DadiMuralEntry>(answer, "mural");
    page.me = dadiRecords<DadiShortcut>(answer, "me");
    return page;
}

} // namespace area::dadi
