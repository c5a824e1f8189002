/*
 * Picks from the dashboard's page map what the print options need. Most of the wording comes from
 * the nested `print` map, while the department, language, snapshot, period and departments come
 * from the page around it, so the caller passes the whole page.
 */
#include "screens/monthly_report/model/dpr_print_page.h"
#include "core/json_fields.h"

namespace area::monthly_report {

namespace {

// Formats and languages share this shape of id and label; as a plain function it can stand as the
// rule for both fields.
QList<DprPrintOption> optionsOf(const kjson::Value *list)
{
    static constexpr auto kFields = std::tuple{kfield::text(&DprPrintOption::id, "id"),
                                               kfield::text(&DprPrintOption::label, "label")};
    return kfield::readList<DprPrintOption>(list, kFields);
}

} // namespace

DprPrintPage DprPrintPage::fromJson(const kjson::Object &page)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&DprPrintPage::department, "department"),
                   kfield::text(&DprPrintPage::lang, "lang"),
                   kfield::text(&DprPrintPage::snapshot, "snapshot")};
    static constexpr auto kDepartmentFields =
        std::tuple{kfield::integer(&DprPrintDepartment::id, "id"),
                   kfield::text(&DprPrintDepartment::name, "name")};
    static constexpr auto kTextFields =
        std::tuple{kfield::text(&DprPrintTexts::title, "title"),
                   kfield::text(&DprPrintTexts::note, "note"),
                   kfield::text(&DprPrintTexts::formatLabel, "format_label"),
                   kfield::rule(&DprPrintTexts::formats, "formats", optionsOf),
                   kfield::text(&DprPrintTexts::langLabel, "lang_label"),
                   kfield::rule(&DprPrintTexts::langs, "langs", optionsOf),
                   kfield::text(&DprPrintTexts::all, "all"),
                   kfield::text(&DprPrintTexts::none, "none"),
                   kfield::text(&DprPrintTexts::includeUnallocated, "include_unallocated"),
                   kfield::text(&DprPrintTexts::selectDepartment, "select_department"),
                   kfield::text(&DprPrintTexts::cancel, "cancel"),
                   kfield::text(&DprPrintTexts::preview, "preview")};
    DprPrintPage out = kfield::read<DprPrintPage>(page, kFields);
    // Only the period's `value` is kept; a page without a `period` map gives "".
    out.period = kjson::str(kjson::object(page, "period"), "value");
    // The same list the dashboard's tabs are read from, but here the id is only a number and the
    // text comes from `name`, not `label`.
    out.departments =
        kfield::readList<DprPrintDepartment>(kjson::at(page, "departments"), kDepartmentFields);
    // Without a `print` map the table is applied to an empty one, so reading goes on and the
    // members read above are still returned.
    kfield::fill(kjson::object(page, "print"), kTextFields, out.texts);
    return out;
}

} // namespace area::monthly_report
