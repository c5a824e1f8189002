#include "screens/tasks/model/task_detail_page.h"

#include "core/json_read.h"
#include "core/reader_text.h"
#include "screens/tasks/model/tasks_model.h"

namespace tasks {

TaskPerson TaskPerson::fromJson(const kjson::Object &person)
{
    return {kjson::str(person, "photo"), kjson::str(person, "name"), kjson::str(person, "sub")};
}

TaskRecord TaskRecord::fromJson(const kjson::Object &task)
{
    TaskRecord out;
    out.id = kjson::str(task, "id");
    out.title = KReaderText::of(task, QStringLiteral("title"));
    out.description = KReaderText::of(task, QStringLiteral("description"));
    out.scope = kjson::str(task, "scope");
    out.status = kjson::str(task, "status");
    out.statusLabel = kjson::str(task, "status_label");
    out.statusColor = kjson::str(task, "status_color");
    out.priorityLabel = kjson::str(task, "priority_label");
    out.priorityColor = kjson::str(task, "priority_color");
    out.overdue = kjson::isTrue(task, "overdue");
    out.startAt = kjson::str(task, "start_at");
    out.dueAt = kjson::str(task, "due_at");
    out.completedAt = kjson::str(task, "completed_at");
    out.department = kjson::str(task, "department");
    out.estimated = kjson::str(task, "estimated");
    out.actualMinutes = kjson::integer(task, "actual_minutes");
    out.estimatedMinutes = kjson::integer(task, "estimated_minutes");
    out.createdAt = kjson::str(task, "created_at");
    out.updatedAt = kjson::str(task, "updated_at");
    out.createdBy = kjson::str(task, "created_by");
    out.completedBy = kjson::str(task, "completed_by");
    if (const kjson::Object *assignee = kjson::obj(kjson::at(task, "assignee")))
        out.assignee = TaskPerson::fromJson(*assignee);
    for (const kjson::Object &person : list(task, "secondary"))
        out.secondary.append(TaskPerson::fromJson(person));
    if (const kjson::Object *source = kjson::obj(kjson::at(task, "source")))
        out.source = TaskSource{kjson::str(*source, "label"), kjson::str(*source, "web_url")};
    if (const kjson::Object *ticket = kjson::obj(kjson::at(task, "ticket")))
        out.ticket = TaskTicket{kjson::str(*ticket, "id"), kjson::integer(*ticket, "id"),
                                kjson::str(*ticket, "title"), kjson::str(*ticket, "client")};
    out.translationPending = kjson::isTrue(task, "translation_pending");
    return out;
}

TaskComment TaskComment::fromJson(const kjson::Object &comment)
{
    TaskComment out;
    out.id = kjson::str(comment, "id");
    out.author = kjson::str(comment, "author");
    out.photo = kjson::str(comment, "photo");
    out.createdAt = kjson::str(comment, "created_at");
    out.body = KReaderText::of(comment, QStringLiteral("body"));
    out.mine = kjson::isTrue(comment, "mine");
    out.attachments = kjson::integer(comment, "attachments");
    out.translationPending = kjson::isTrue(comment, "translation_pending");
    return out;
}

QString TaskDetailPage::label(std::string_view key) const
{
    return kjson::str(labels, key);
}

TaskDetailPage TaskDetailPage::fromJson(const kjson::Object &answer)
{
    TaskDetailPage page;
    page.task = TaskRecord::fromJson(kjson::object(answer, "task"));
    for (const kjson::Object &comment : kjson::objects(answer, "comments"))
        page.comments.append(TaskComment::fromJson(comment));
    for (const kjson::Object &file : kjson::objects(answer, "attachments"))
        page.attachments.append({kjson::str(file, "name"), kjson::str(file, "by")});
    for (const kjson::Object &viewer : kjson::objects(answer, "viewers"))
        page.viewers.append(
            {kjson::str(viewer, "photo"), kjson::str(viewer, "name"), kjson::str(viewer, "at")});
    for (const kjson::Object &entry : kjson::objects(answer, "history"))
        page.history.append(
            {kjson::str(entry, "label"), kjson::str(entry, "actor"), kjson::str(entry, "at")});
    for (const kjson::Object &next : kjson::objects(answer, "next"))
        page.next.append(
            {kjson::integer(next, "id"), kjson::str(next, "title"), kjson::str(next, "due_at")});
    page.canComplete = kjson::isTrue(answer, "can_complete");
    page.canEdit = kjson::isTrue(answer, "can_edit");
    page.editUrl = kjson::str(answer, "edit_url");
    page.webUrl = kjson::str(answer, "web_url");
    page.completeBlocked = kjson::str(answer, "complete_blocked");
    page.translationPending = page.task.translationPending;
    for (const TaskComment &comment : page.comments)
        page.translationPending = page.translationPending || comment.translationPending;
    page.labels = kjson::object(answer, "labels");
    return page;
}

} // namespace tasks
