#include "screens/tasks/model/tasks_page.h"

#include "screens/tasks/model/tasks_model.h"

namespace tasks {

QString TasksPage::label(std::string_view key) const
{
    return kjson::str(labels, key);
}

QString TasksPage::kpiLabel(const QString &key) const
{
    for (const TasksFigure &figure : kpis)
        if (figure.key == key)
            return figure.label;
    return {};
}

TasksFigure TasksFigure::fromJson(const kjson::Object &figure)
{
    return {kjson::str(figure, "key"), kjson::str(figure, "label"),
            tasksFigure(kjson::at(figure, "value")), kjson::str(figure, "tone")};
}

TasksSection TasksSection::fromJson(const kjson::Object &section)
{
    return {kjson::str(section, "key"), kjson::str(section, "label"),
            kjson::str(section, "accent")};
}

TasksRow TasksRow::fromJson(const kjson::Object &task)
{
    TasksRow row;
    row.id = kjson::integer(task, "id");
    row.idText = kjson::str(task, "id");
    row.personal = kjson::str(task, "scope") == u"personal";
    row.bucket = kjson::str(task, "bucket");
    row.bucketLabel = kjson::str(task, "bucket_label");
    row.statusLabel = kjson::str(task, "status_label");
    row.statusColor = kjson::str(task, "status_color");
    row.priorityLabel = kjson::str(task, "priority_label");
    row.priorityColor = kjson::str(task, "priority_color");
    row.dueAt = kjson::str(task, "due_at");
    row.createdAt = kjson::str(task, "created_at");
    row.assignedName = kjson::str(task, "assigned_name");
    row.assignedPhoto = kjson::str(task, "assigned_photo");
    row.title = KReaderText::of(task, QStringLiteral("title"));
    row.excerpt = KReaderText::of(task, QStringLiteral("excerpt"));
    return row;
}

QList<TasksGroup> tasksGroups(const QList<TasksSection> &sections, const QList<TasksRow> &tasks)
{
    QList<TasksGroup> groups;
    for (const TasksSection &section : sections) {
        bool seen = false;
        for (const TasksGroup &g : std::as_const(groups))
            seen = seen || g.section.key == section.key;
        if (seen)
            continue;
        TasksGroup group{section, {}};
        for (int i = 0; i < tasks.size(); ++i) {
            if (tasks[i].bucket == section.key)
                group.tasks.append(i);
        }
        if (!group.tasks.isEmpty())
            groups.append(std::move(group));
    }
    return groups;
}

TasksPage TasksPage::fromJson(const kjson::Object &answer)
{
    TasksPage page;
    page.title = kjson::str(answer, "title");
    page.canCreate = kjson::isTrue(kjson::at(answer, "can_create"));
    page.newOfficial = kjson::str(answer, "new_official");
    page.newPersonal = kjson::str(answer, "new_personal");
    page.periodLabel = kjson::str(answer, "period_label");
    for (const kjson::Object &period : kjson::objects(answer, "periods"))
        page.periods.append({kjson::str(period, "value"), kjson::str(period, "label")});
    for (const kjson::Object &tab : kjson::objects(answer, "tabs"))
        page.tabs.append({kjson::str(tab, "key"), kjson::str(tab, "label"), kjson::str(tab, "icon"),
                          tasksCount(kjson::at(tab, "count"))});
    if (const kjson::Object *recurring = kjson::obj(kjson::at(answer, "recurring")))
        page.recurring = TasksRecurring{kjson::str(*recurring, "label"),
                                        tasksCount(kjson::at(*recurring, "count")),
                                        kjson::str(*recurring, "url")};
    for (const kjson::Object &figure : kjson::objects(answer, "kpis"))
        page.kpis.append(TasksFigure::fromJson(figure));
    for (const kjson::Object &section : kjson::objects(answer, "sections"))
        page.sections.append(TasksSection::fromJson(section));
    page.items = kjson::objects(answer, "items");
    page.total = tasksFigure(kjson::at(answer, "total"));
    page.totalLabel = kjson::str(answer, "total_label");
    page.empty = kjson::str(answer, "empty");
    page.hasMore = tasksHasMore(answer);
    page.labels = kjson::object(answer, "labels");
    return page;
}

} // namespace tasks
