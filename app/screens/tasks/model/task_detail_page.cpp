#include "screens/tasks/model/task_detail_page.h"

#include "core/json_read.h"
#include "screens/tasks/model/tasks_model.h"

namespace tasks {

QString TaskDetailPage::label(std::string_view key) const
{
    return kjson::str(labels, key);
}

TaskDetailPage TaskDetailPage::fromJson(const kjson::Object &answer)
{
    TaskDetailPage page;
    page.task = kjson::object(answer, "task");
    page.comments = kjson::objects(answer, "comments");
    for (const kjson::Object &file : kjson::objects(answer, "attachments"))
        page.attachments.append({kjson::str(file, "name"), kjson::str(file, "by")});
    for (const kjson::Object &viewer : kjson::objects(answer, "viewers"))
        page.viewers.append(
            {kjson::str(viewer, "photo"), kjson::str(viewer, "name"), kjson::str(viewer, "at")});
    for (const kjson::Object &entry : kjson::objects(answer, "history"))
        page.history.append(
            {kjson::str(entry, "label"), kjson::str(entry, "actor"), kjson::str(entry, "at")});
    for (const kjson::Object &next : kjson::objects(answer, "next"))
        page.next.append({taskId(next), kjson::str(next, "title"), kjson::str(next, "due_at")});
    page.canComplete = kjson::isTrue(answer, "can_complete");
    page.canEdit = kjson::isTrue(answer, "can_edit");
    page.editUrl = kjson::str(answer, "edit_url");
    page.webUrl = kjson::str(answer, "web_url");
    page.completeBlocked = kjson::str(answer, "complete_blocked");
    page.translationPending = kjson::isTrue(page.task, "translation_pending");
    for (const kjson::Object &comment : page.comments)
        page.translationPending =
            page.translationPending || kjson::isTrue(comment, "translation_pending");
    page.labels = kjson::object(answer, "labels");
    return page;
}

} // namespace tasks
