#include "screens/monthly_report/model/department_performance_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace area::monthly_report {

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
                   kfield::text(&DepartmentPerformancePage::generated, "generated")};
    DepartmentPerformancePage out = kfield::read<DepartmentPerformancePage>(page, kFields);
    const kjson::Object period = kjson::object(page, "period");
    DprPeriod &p = out.period;
    p.mode = kjson::str(period, "mode");
    p.value = kjson::str(period, "value");
    p.range = kjson::str(period, "range");
    p.status = kjson::str(period, "status");
    p.date = kjson::str(period, "date");
    p.month = kjson::str(period, "month");
    p.year = kjson::str(period, "year");
    p.from = kjson::str(period, "from");
    p.last = kjson::str(period, "last");
    p.isToday = kjson::isTrue(kjson::at(period, "is_today"));
    for (const kjson::Object &entry : kjson::objects(page, "modes"))
        out.modes.append({kjson::str(entry, "id"), kjson::str(entry, "label")});
    const kjson::Object nav = kjson::object(page, "nav");
    out.navPrev = dprTarget(kjson::at(nav, "prev"));
    out.navNext = dprTarget(kjson::at(nav, "next"));
    out.navToday = dprTarget(kjson::at(nav, "today"));
    out.todayDate = kjson::str(kjson::object(nav, "today"), "date");
    for (const kjson::Object &entry : kjson::objects(page, "departments"))
        out.departments.append({kjson::str(entry, "id"), kjson::integer(entry, "id"),
                                kjson::str(entry, "label"), kjson::str(entry, "tone"),
                                kjson::str(entry, "icon")});
    out.texts = kjson::textMap(kjson::at(page, "labels"));
    out.blocks = DprBlock::listOf(kjson::at(page, "blocks"));
    const kjson::Object unallocated = kjson::object(page, "unallocated");
    if (!unallocated.empty()) {
        out.unallocated.shown = true;
        out.unallocated.title = kjson::str(unallocated, "title");
        out.unallocated.notes = {kjson::str(unallocated, "note")};
        for (const kjson::Object &child : kjson::objects(unallocated, "blocks"))
            if (kjson::str(child, "type") != u"accordion")
                out.unallocated.blocks.append(DprBlock::fromJson(child));
    }
    const kjson::Object guide = kjson::object(page, "guide");
    if (!guide.empty()) {
        out.guide.shown = true;
        out.guide.title = kjson::str(guide, "title");
        out.guide.notes = {kjson::str(guide, "text"), kjson::str(guide, "method")};
    }
    out.print = DprPrintPage::fromJson(page);
    return out;
}

} // namespace area::monthly_report
