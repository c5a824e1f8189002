/*
 * Reads the task board's JSON payload into a TaskFlowPage and looks tasks up in it by id.
 * TaskFlowPage::fromJson stores the open tasks in a hash and their sequence in a separate id list,
 * so a caller walks order and asks task() for each id. People and departments share one reader,
 * and so do the persons attached to open and finished tasks.
 */
#include "kits/tv_people/model/task_flow.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace people_v2 {

namespace task_flow_read {

TaskWho who(const kjson::Object &map)
{
    // The values are matched to TaskWho by position. All three are texts, so a changed member
    // order would still compile and put them in the wrong places.
    return {kjson::str(map, "name"), kjson::str(map, "photo"), kjson::str(map, "initial")};
}

// Serves both "people" and "depts"; a key that only one of them carries leaves the default in the
// other.
TaskGroup group(const kjson::Object &record)
{
    static constexpr auto kTaskGroupFields =
        std::tuple{kfield::text(&TaskGroup::name, "name"),
                   kfield::text(&TaskGroup::photo, "photo"),
                   kfield::text(&TaskGroup::initial, "initial"),
                   kfield::integer(&TaskGroup::late, "late"),
                   kfield::integer(&TaskGroup::doing, "doing"),
                   kfield::isTrue(&TaskGroup::bottleneck, "bottleneck"),
                   kfield::textList(&TaskGroup::items, "items")};
    TaskGroup out = kfield::read<TaskGroup>(record, kTaskGroupFields);
    // A missing or non-finite share becomes 0 here, so pct is always a finite number.
    out.pct = kjson::finiteNum(record, "pct").value_or(0);
    return out;
}

} // namespace task_flow_read

TaskRecord TaskRecord::fromJson(const kjson::Object &record)
{
    namespace r = task_flow_read;
    static constexpr auto kFields =
        std::tuple{kfield::text(&TaskRecord::code, "code"),
                   kfield::text(&TaskRecord::title, "title"),
                   kfield::text(&TaskRecord::dept, "dept"),
                   kfield::text(&TaskRecord::status, "status"),
                   kfield::text(&TaskRecord::statusLabel, "status_label"),
                   kfield::text(&TaskRecord::priorityLabel, "priority_label"),
                   kfield::isTrue(&TaskRecord::high, "high"),
                   kfield::isTrue(&TaskRecord::late, "late"),
                   kfield::integer(&TaskRecord::stalled, "stalled"),
                   kfield::text(&TaskRecord::created, "created"),
                   kfield::text(&TaskRecord::updated, "updated"),
                   kfield::text(&TaskRecord::estimate, "estimate"),
                   kfield::text(&TaskRecord::desc, "desc"),
                   kfield::text(&TaskRecord::url, "url")};
    TaskRecord out = kfield::read<TaskRecord>(record, kFields);
    out.resp = r::who(kjson::object(record, "resp"));
    const kjson::Object due = kjson::object(record, "due");
    // Positional as well: tone, text, date must follow the order of TaskDue.
    out.due = {kjson::str(due, "tone"), kjson::str(due, "text"), kjson::str(due, "date")};
    return out;
}

// Returns null for an unknown id, which order can contain, so test the result. The pointer refers
// into tasks and must not be kept past a change to the hash or the end of the page.
const TaskRecord *TaskFlowPage::task(const QString &id) const
{
    const auto found = tasks.constFind(id);
    return found == tasks.constEnd() ? nullptr : &*found;
}

TaskFlowPage TaskFlowPage::fromJson(const kjson::Object &payload)
{
    namespace r = task_flow_read;
    TaskFlowPage page;
    page.order = kjson::textList(kjson::at(payload, "order"));
    // Here "items" is a map from id to record, not a list. The hash keeps no sequence, which is
    // why order is read separately.
    for (const auto &member : kjson::object(payload, "items")) {
        const kjson::Object record = kjson::object(&member.value());
        // An empty record is skipped: with "7" empty and "8" filled, only 8 is stored, and
        // task("7") returns null even if order lists 7.
        if (!record.empty())
            page.tasks.insert(kjson::qstr(member.key()), TaskRecord::fromJson(record));
    }
    for (const kjson::Object &record : kjson::objects(payload, "people"))
        page.people << r::group(record);
    for (const kjson::Object &record : kjson::objects(payload, "depts"))
        page.depts << r::group(record);
    for (const kjson::Object &record : kjson::objects(payload, "done")) {
        page.done << TaskDone{kjson::str(record, "code"), kjson::str(record, "title"),
                              kjson::str(record, "dept"), kjson::str(record, "at"),
                              r::who(kjson::object(record, "resp"))};
    }
    for (const kjson::Object &record : kjson::objects(payload, "flow")) {
        // In and out are both whole numbers set by position, so swapping them would go unnoticed
        // by the compiler.
        page.flow << TaskFlowDay{kjson::str(record, "label"), kjson::str(record, "dow"),
                                 kjson::integer(record, "in"), kjson::integer(record, "out"),
                                 kjson::isTrue(record, "today")};
    }
    page.done7 = kjson::str(kjson::object(payload, "kpis"), "done7");
    return page;
}

} // namespace people_v2
