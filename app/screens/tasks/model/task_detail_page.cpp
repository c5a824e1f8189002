/*
 * Turns the answer for one task into a TaskDetailPage, from the outside in. The page reader hands
 * the task map to TaskRecord, which in turn reads the people, source and work order inside it, and
 * has the comments read as a list of TaskComment. Plain members go through field tables, while
 * nested maps and texts with two versions are filled in afterwards. The page's pending flag is
 * worked out last, from the task and comments already read.
 */
#include "screens/tasks/model/task_detail_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "core/reader_text.h"
#include "screens/tasks/model/tasks_model.h"

namespace tasks {

TaskPerson TaskPerson::fromJson(const kjson::Object &person)
{
    // The values fill the struct by position, so their order must follow the declaration: photo,
    // name, sub. All three are texts, so a swap would still compile.
    return {kjson::str(person, "photo"), kjson::str(person, "name"), kjson::str(person, "sub")};
}

TaskRecord TaskRecord::fromJson(const kjson::Object &task)
{
    // Each entry ties a member to its key in the answer. A new plain member needs an entry here,
    // or it keeps its initial value.
    static constexpr auto kFields =
        std::tuple{kfield::text(&TaskRecord::id, "id"),
                   kfield::text(&TaskRecord::scope, "scope"),
                   kfield::text(&TaskRecord::status, "status"),
                   kfield::text(&TaskRecord::statusLabel, "status_label"),
                   kfield::text(&TaskRecord::statusColor, "status_color"),
                   kfield::text(&TaskRecord::priorityLabel, "priority_label"),
                   kfield::text(&TaskRecord::priorityColor, "priority_color"),
                   kfield::isTrue(&TaskRecord::overdue, "overdue"),
                   kfield::text(&TaskRecord::startAt, "start_at"),
                   kfield::text(&TaskRecord::dueAt, "due_at"),
                   kfield::text(&TaskRecord::completedAt, "completed_at"),
                   kfield::text(&TaskRecord::department, "department"),
                   kfield::text(&TaskRecord::estimated, "estimated"),
                   kfield::integer(&TaskRecord::actualMinutes, "actual_minutes"),
                   kfield::integer(&TaskRecord::estimatedMinutes, "estimated_minutes"),
                   kfield::text(&TaskRecord::createdAt, "created_at"),
                   kfield::text(&TaskRecord::updatedAt, "updated_at"),
                   kfield::text(&TaskRecord::createdBy, "created_by"),
                   kfield::text(&TaskRecord::completedBy, "completed_by"),
                   kfield::isTrue(&TaskRecord::translationPending, "translation_pending")};
    TaskRecord out = kfield::read<TaskRecord>(task, kFields);
    // KReaderText::of gets the whole task map and the name of the text rather than a single value,
    // so these two members cannot be entries of the text kind above.
    out.title = KReaderText::of(task, QStringLiteral("title"));
    out.description = KReaderText::of(task, QStringLiteral("description"));
    // Only a map sets the optional. An empty map still sets it, giving a person whose texts are
    // all empty, so a set assignee does not promise a name.
    if (const kjson::Object *assignee = kjson::obj(kjson::at(task, "assignee")))
        out.assignee = TaskPerson::fromJson(*assignee);
    for (const kjson::Object &person : list(task, "secondary"))
        out.secondary.append(TaskPerson::fromJson(person));
    if (const kjson::Object *source = kjson::obj(kjson::at(task, "source")))
        out.source = TaskSource{kjson::str(*source, "label"), kjson::str(*source, "web_url")};
    // The same "id" is read twice: as text, which keeps it as sent, and as a whole number. A text
    // such as "A7" stays "A7" in idText even though it is no number to open the work order with.
    if (const kjson::Object *ticket = kjson::obj(kjson::at(task, "ticket")))
        out.ticket = TaskTicket{kjson::str(*ticket, "id"), kjson::integer(*ticket, "id"),
                                kjson::str(*ticket, "title"), kjson::str(*ticket, "client")};
    return out;
}

TaskComment TaskComment::fromJson(const kjson::Object &comment)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&TaskComment::id, "id"),
                   kfield::text(&TaskComment::author, "author"),
                   kfield::text(&TaskComment::photo, "photo"),
                   kfield::text(&TaskComment::createdAt, "created_at"),
                   kfield::isTrue(&TaskComment::mine, "mine"),
                   kfield::integer(&TaskComment::attachments, "attachments"),
                   kfield::isTrue(&TaskComment::translationPending, "translation_pending")};
    TaskComment out = kfield::read<TaskComment>(comment, kFields);
    // As with the task's title, the body is read from the whole comment map, after the table has
    // made the record.
    out.body = KReaderText::of(comment, QStringLiteral("body"));
    return out;
}

QString TaskDetailPage::label(std::string_view key) const
{
    return labels.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
}

TaskDetailPage TaskDetailPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::isTrue(&TaskDetailPage::canComplete, "can_complete"),
                   kfield::isTrue(&TaskDetailPage::canEdit, "can_edit"),
                   kfield::text(&TaskDetailPage::editUrl, "edit_url"),
                   kfield::text(&TaskDetailPage::webUrl, "web_url"),
                   kfield::text(&TaskDetailPage::completeBlocked, "complete_blocked"),
                   kfield::texts(&TaskDetailPage::labels, "labels")};
    TaskDetailPage page = kfield::read<TaskDetailPage>(answer, kFields);
    // A missing task gives an empty map here, so the record is still built, with empty texts, no
    // people and its flags false.
    page.task = TaskRecord::fromJson(kjson::object(answer, "task"));
    page.comments.append(kfield::listOf<TaskComment>(kjson::at(answer, "comments")));
    for (const kjson::Object &file : kjson::objects(answer, "attachments"))
        page.attachments.append({kjson::str(file, "name"), kjson::str(file, "by")});
    // These small structs have no reader of their own and are filled by position. Viewers take
    // photo, name and time, while history entries take label, actor and time, so the two orders
    // must not be mixed up.
    for (const kjson::Object &viewer : kjson::objects(answer, "viewers"))
        page.viewers.append(
            {kjson::str(viewer, "photo"), kjson::str(viewer, "name"), kjson::str(viewer, "at")});
    for (const kjson::Object &entry : kjson::objects(answer, "history"))
        page.history.append(
            {kjson::str(entry, "label"), kjson::str(entry, "actor"), kjson::str(entry, "at")});
    for (const kjson::Object &next : kjson::objects(answer, "next"))
        page.next.append(
            {kjson::integer(next, "id"), kjson::str(next, "title"), kjson::str(next, "due_at")});
    // The flag is derived and not read from the top of the answer. It must come after the task and
    // the comments are filled: with a task at false and comments at false and true, the page ends
    // up true.
    page.translationPending = page.task.translationPending;
    for (const TaskComment &comment : page.comments)
        page.translationPending = page.translationPending || comment.translationPending;
    return page;
}

} // namespace tasks
