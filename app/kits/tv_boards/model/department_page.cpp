/*
 * Maps the department board's JSON to a plain value, working down from page to departments to
 * tasks. DepartmentPage::fromJson reads the language, texts and logo from the map itself and the
 * figures from its payload; departmentOf then reads each department and calls taskOf for its rows.
 * Counts go through the shared truncation, while task times have a rule of their own in timeOf.
 */
#include "kits/tv_boards/model/department_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "kits/tv_boards/model/board_numbers.h"
#include "kits/tv_boards/model/board_texts.h"

#include <algorithm>
#include <cmath>

// Working from an optional keeps a missing value apart from a given 0: the first yields 12000,
// while 0 or -5 is clamped up to 4000.
qint64 tvb::department::pageMs(const kjson::Object &board)
{
    const kjson::Object config = kjson::object(board, "config");
    const std::optional<double> value = kjson::number(config, "pageMs");
    if (!value)
        return 12'000;
    return std::clamp<qint64>(qint64(std::clamp(std::trunc(*value), -1e15, 1e15)), 4'000, 120'000);
}

namespace tvb_department_page {

/// Epoch milliseconds of a task time: 0 beyond the dates a clock can show (±8.64e15).
qint64 timeOf(const kjson::Object &task, std::string_view key)
{
    const double ms = kjson::real(task, key);
    // An out-of-range time is dropped, not held at the edge, because an edge value would pass for
    // a real date while 0 stands for none.
    if (std::abs(ms) > 8.64e15)
        return 0;
    return qint64(std::trunc(ms));
}

tvb::DepartmentTask taskOf(const kjson::Object &task)
{
    static constexpr auto kDepartmentTaskFields =
        std::tuple{kfield::anyText(&tvb::DepartmentTask::id, "id"),
                   kfield::anyText(&tvb::DepartmentTask::order, "os"),
                   kfield::anyText(&tvb::DepartmentTask::title, "title"),
                   kfield::anyText(&tvb::DepartmentTask::person, "person"),
                   kfield::anyText(&tvb::DepartmentTask::photo, "photo"),
                   kfield::anyText(&tvb::DepartmentTask::section, "section"),
                   kfield::anyText(&tvb::DepartmentTask::priority, "priority"),
                   kfield::anyText(&tvb::DepartmentTask::tone, "tone"),
                   kfield::anyText(&tvb::DepartmentTask::situation, "situation")};
    tvb::DepartmentTask t = kfield::read<tvb::DepartmentTask>(task, kDepartmentTaskFields);
    t.dueMs = timeOf(task, "due_ms");
    t.createdMs = timeOf(task, "created_ms");
    const kjson::Object items = kjson::object(task, "items");
    // Decided by the map and not by its thumbnails: an items map with only a count sets this and
    // leaves thumbs empty.
    t.hasItems = !items.empty();
    if (const kjson::Array *thumbs = kjson::arr(kjson::at(items, "thumbs"))) {
        for (const kjson::Value &value : *thumbs) {
            // Blank entries are appended too and use up a place, so "", "a", "b", "c" keeps "",
            // "a" and "b".
            if (t.thumbs.size() == 3)
                break;
            t.thumbs.append(kjson::textOrJson(&value));
        }
    }
    t.itemsCount = tvb::production::whole(kjson::real(items, "count"));
    t.itemsQty = kjson::textOrJson(items, "qty");
    return t;
}

tvb::Department departmentOf(const kjson::Object &department)
{
    tvb::Department d;
    d.key = kjson::textOrJson(department, "key");
    d.label = kjson::textOrJson(department, "label");
    d.count = tvb::production::whole(kjson::real(department, "count"));
    d.overdue = tvb::production::whole(kjson::real(department, "overdue"));
    // The tone, icon and label texts come first, then count, items and overdue; the order must
    // match DepartmentKpi, as the compiler cannot tell members of one type apart.
    for (const kjson::Object &kpi : kjson::objects(department, "kpis"))
        d.kpis.append({kjson::textOrJson(kpi, "tone"), kjson::textOrJson(kpi, "icon"),
                       kjson::textOrJson(kpi, "label"),
                       tvb::production::whole(kjson::real(kpi, "count")),
                       tvb::production::whole(kjson::real(kpi, "items")),
                       tvb::production::whole(kjson::real(kpi, "overdue"))});
    for (const kjson::Object &task : kjson::objects(department, "tasks"))
        d.tasks.append(taskOf(task));
    return d;
}

} // namespace tvb_department_page

namespace tdp = tvb_department_page;

tvb::DepartmentPage tvb::DepartmentPage::fromJson(const kjson::Object &map)
{
    DepartmentPage page;
    page.logo = kjson::textOrJson(map, "logo");
    page.lang = kjson::textOrJson(map, "lang");
    page.copy = boardTexts(kjson::at(map, "copy"));
    const kjson::Object payload = kjson::object(map, "payload");
    const kjson::Object totals = kjson::object(payload, "totals");
    // No fixed list of keys: whatever members the totals map holds are kept under their own names.
    for (const auto &entry : totals)
        page.totals.insert(QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())),
                           production::whole(kjson::real(&entry.value())));
    page.updated = kjson::textOrJson(payload, "updated");
    for (const kjson::Object &department : kjson::objects(payload, "departments"))
        page.departments.append(tdp::departmentOf(department));
    // The whole map is passed because config lies beside payload, not in it. The qualifier is
    // needed, since a bare pageMs here would name the data member.
    page.pageMs = department::pageMs(map);
    return page;
}
