/*
 * Turns the decoded answer of the department dashboard into one value to draw from. Field tables
 * pair a struct member with its JSON name and are applied to the page map and to the maps and
 * lists inside it; what needs a condition or a filter is read by hand after that. Blocks are built
 * by `DprBlock`, and the same page map is handed to `DprPrintPage` for the print options.
 */
#include "screens/monthly_report/model/department_performance_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace area::monthly_report {

// Serves as the rule of the three navigation fields. The map is rebuilt so that each value is
// text: {"dept": 3, "date": null} becomes {"dept": "3", "date": ""}.
kjson::Object dprTarget(const kjson::Value *value)
{
    kjson::Object out;
    for (const auto &entry : kjson::object(value))
        out[entry.key()] = kjson::jstr(kjson::str(&entry.value()));
    return out;
}

DepartmentPerformancePage DepartmentPerformancePage::fromJson(const kjson::Object &page)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&DepartmentPerformancePage::title, "title"),
                   kfield::text(&DepartmentPerformancePage::subtitle, "subtitle"),
                   kfield::text(&DepartmentPerformancePage::snapshot, "snapshot"),
                   kfield::text(&DepartmentPerformancePage::department, "department"),
                   kfield::text(&DepartmentPerformancePage::generated, "generated"),
                   kfield::texts(&DepartmentPerformancePage::texts, "labels"),
                   kfield::rule(&DepartmentPerformancePage::blocks, "blocks", DprBlock::listOf)};
    static constexpr auto kPeriodFields = std::tuple{
        kfield::text(&DprPeriod::mode, "mode"),   kfield::text(&DprPeriod::value, "value"),
        kfield::text(&DprPeriod::range, "range"), kfield::text(&DprPeriod::status, "status"),
        kfield::text(&DprPeriod::date, "date"),   kfield::text(&DprPeriod::month, "month"),
        kfield::text(&DprPeriod::year, "year"),   kfield::text(&DprPeriod::from, "from"),
        kfield::text(&DprPeriod::last, "last"),   kfield::isTrue(&DprPeriod::isToday, "is_today")};
    static constexpr auto kModeFields =
        std::tuple{kfield::text(&DprMode::id, "id"), kfield::text(&DprMode::label, "label")};
    static constexpr auto kNavFields =
        std::tuple{kfield::rule(&DepartmentPerformancePage::navPrev, "prev", dprTarget),
                   kfield::rule(&DepartmentPerformancePage::navNext, "next", dprTarget),
                   kfield::rule(&DepartmentPerformancePage::navToday, "today", dprTarget)};
    // `id` is read twice, as text and as a whole number, so a tab with the id "x" keeps "x" beside
    // the number 0.
    static constexpr auto kDepartmentFields = std::tuple{
        kfield::text(&DprDepartmentTab::id, "id"), kfield::integer(&DprDepartmentTab::number, "id"),
        kfield::text(&DprDepartmentTab::label, "label"),
        kfield::text(&DprDepartmentTab::tone, "tone"),
        kfield::text(&DprDepartmentTab::icon, "icon")};
    // Creates the page from its top-level members; the steps below add to this value, so it has to
    // come first.
    DepartmentPerformancePage out = kfield::read<DepartmentPerformancePage>(page, kFields);
    kfield::fill(kjson::object(page, "period"), kPeriodFields, out.period);
    out.modes = kfield::readList<DprMode>(kjson::at(page, "modes"), kModeFields);
    const kjson::Object nav = kjson::object(page, "nav");
    // The navigation targets are members of the page itself, so this table fills `out` from the
    // nested `nav` map and not from `page`.
    kfield::fill(nav, kNavFields, out);
    out.todayDate = kjson::str(kjson::object(nav, "today"), "date");
    out.departments =
        kfield::readList<DprDepartmentTab>(kjson::at(page, "departments"), kDepartmentFields);
    const kjson::Object unallocated = kjson::object(page, "unallocated");
    // A missing section and an empty map both end here with `shown` still false.
    if (!unallocated.empty()) {
        out.unallocated.shown = true;
        out.unallocated.title = kjson::str(unallocated, "title");
        // There is one note even when the server sent none; it is then "", so the length of the
        // list does not tell whether there is text.
        out.unallocated.notes = {kjson::str(unallocated, "note")};
        // The type is checked on the raw map, before a block is built. Only this level is
        // filtered: an accordion among a block's `children` is still read.
        for (const kjson::Object &child : kjson::objects(unallocated, "blocks"))
            if (kjson::str(child, "type") != u"accordion")
                out.unallocated.blocks.append(DprBlock::fromJson(child));
    }
    const kjson::Object guide = kjson::object(page, "guide");
    if (!guide.empty()) {
        out.guide.shown = true;
        out.guide.title = kjson::str(guide, "title");
        // Two entries in a fixed order, so `method` stays at index 1 when `text` is "".
        out.guide.notes = {kjson::str(guide, "text"), kjson::str(guide, "method")};
    }
    out.print = DprPrintPage::fromJson(page);
    return out;
}

} // namespace area::monthly_report
