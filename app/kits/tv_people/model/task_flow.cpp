#include "kits/tv_people/model/task_flow.h"

#include "core/json_read.h"

namespace people_v2 {

namespace task_flow_read {

TaskWho who(const kjson::Object &map)
{
    return {kjson::str(map, "name"), kjson::str(map, "photo"), kjson::str(map, "initial")};
}

TaskGroup group(const kjson::Object &record)
{
    TaskGroup out;
    out.name = kjson::str(record, "name");
    out.photo = kjson::str(record, "photo");
    out.initial = kjson::str(record, "initial");
    out.late = kjson::integer(record, "late");
    out.doing = kjson::integer(record, "doing");
    out.pct = kjson::finiteNum(record, "pct").value_or(0);
    out.bottleneck = kjson::isTrue(record, "bottleneck");
    out.items = kjson::textList(kjson::at(record, "items"));
    return out;
}

} // namespace task_flow_read

TaskRecord TaskRecord::fromJson(const kjson::Object &record)
{
    namespace r = task_flow_read;
    TaskRecord out;
    out.code = kjson::str(record, "code");
    out.title = kjson::str(record, "title");
    out.dept = kjson::str(record, "dept");
    out.status = kjson::str(record, "status");
    out.statusLabel = kjson::str(record, "status_label");
    out.priorityLabel = kjson::str(record, "priority_label");
    out.high = kjson::isTrue(record, "high");
    out.late = kjson::isTrue(record, "late");
    out.stalled = kjson::integer(record, "stalled");
    out.created = kjson::str(record, "created");
    out.updated = kjson::str(record, "updated");
    out.estimate = kjson::str(record, "estimate");
    out.desc = kjson::str(record, "desc");
    out.url = kjson::str(record, "url");
    out.resp = r::who(kjson::object(record, "resp"));
    const kjson::Object due = kjson::object(record, "due");
    out.due = {kjson::str(due, "tone"), kjson::str(due, "text"), kjson::str(due, "date")};
    return out;
}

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
    for (const auto &member : kjson::object(payload, "items")) {
        const kjson::Object record = kjson::object(&member.value());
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
        page.flow << TaskFlowDay{kjson::str(record, "label"), kjson::str(record, "dow"),
                                 kjson::integer(record, "in"), kjson::integer(record, "out"),
                                 kjson::isTrue(record, "today")};
    }
    page.done7 = kjson::str(kjson::object(payload, "kpis"), "done7");
    return page;
}

} // namespace people_v2
