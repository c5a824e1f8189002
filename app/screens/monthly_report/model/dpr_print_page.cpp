#include "screens/monthly_report/model/dpr_print_page.h"
#include "core/json_fields.h"

namespace area::monthly_report {

namespace {

QList<DprPrintOption> optionsOf(const kjson::Object &texts, std::string_view key)
{
    QList<DprPrintOption> out;
    for (const kjson::Object &entry : kjson::objects(texts, key))
        out.append({kjson::str(entry, "id"), kjson::str(entry, "label")});
    return out;
}

} // namespace

DprPrintPage DprPrintPage::fromJson(const kjson::Object &page)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&DprPrintPage::department, "department"),
                   kfield::text(&DprPrintPage::lang, "lang"),
                   kfield::text(&DprPrintPage::snapshot, "snapshot")};
    DprPrintPage out = kfield::read<DprPrintPage>(page, kFields);
    out.period = kjson::str(kjson::object(page, "period"), "value");
    for (const kjson::Object &entry : kjson::objects(page, "departments"))
        out.departments.append({kjson::integer(entry, "id"), kjson::str(entry, "name")});
    const kjson::Object texts = kjson::object(page, "print");
    DprPrintTexts &t = out.texts;
    t.title = kjson::str(texts, "title");
    t.note = kjson::str(texts, "note");
    t.formatLabel = kjson::str(texts, "format_label");
    t.formats = optionsOf(texts, "formats");
    t.langLabel = kjson::str(texts, "lang_label");
    t.langs = optionsOf(texts, "langs");
    t.all = kjson::str(texts, "all");
    t.none = kjson::str(texts, "none");
    t.includeUnallocated = kjson::str(texts, "include_unallocated");
    t.selectDepartment = kjson::str(texts, "select_department");
    t.cancel = kjson::str(texts, "cancel");
    t.preview = kjson::str(texts, "preview");
    return out;
}

} // namespace area::monthly_report
