/*
 * Turns the answer for the creation form into a TaskCreatePage and looks up texts in it. fromJson
 * reads the plain members through a field table, lays the server's defaults over the struct's own,
 * then fills the lists of choices and people. caption and scopeHelp search only what was stored
 * then.
 */
#include "screens/tasks/model/task_create_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace tasks {

namespace {

QList<TaskChoice> choices(const kjson::Object &answer, std::string_view key)
{
    QList<TaskChoice> read;
    for (const kjson::Object &option : kjson::objects(answer, key))
        read.append({kjson::str(option, "value"), kjson::str(option, "label"),
                     kjson::str(option, "color"), kjson::str(option, "help")});
    return read;
}

} // namespace

QString TaskCreatePage::caption(std::string_view key) const
{
    // The size is passed along because a string_view need not end in a null character.
    return labels.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
}

QString TaskCreatePage::scopeHelp(const QString &scope) const
{
    QString help;
    // The loop does not stop at a match, so of two scopes with the same value the later one's help
    // is returned.
    for (const TaskChoice &choice : scopes)
        if (choice.value == scope)
            help = choice.help;
    return help;
}

TaskCreatePage TaskCreatePage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&TaskCreatePage::title, "title"),
                   kfield::text(&TaskCreatePage::subtitle, "subtitle"),
                   kfield::strings(&TaskCreatePage::departments, "departments"),
                   kfield::texts(&TaskCreatePage::labels, "labels")};
    TaskCreatePage page = kfield::read<TaskCreatePage>(answer, kFields);
    const kjson::Object defaults = kjson::object(answer, "defaults");
    const QString status = kjson::str(defaults, "status");
    const QString priority = kjson::str(defaults, "priority");
    if (!status.isEmpty())
        page.status = status;
    if (!priority.isEmpty())
        page.priority = priority;
    page.start = kjson::str(defaults, "start_at");
    page.scopes = choices(answer, "scopes");
    page.statuses = choices(answer, "statuses");
    page.priorities = choices(answer, "priorities");
    page.recurrences = choices(answer, "recurrences");
    page.assignees.append(kfield::listOf<TaskAssignee>(kjson::at(answer, "assignees")));
    return page;
}

} // namespace tasks
