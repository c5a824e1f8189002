#pragma once

#include "core/json.h"
#include "screens/tasks/model/tasks_model.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <string_view>

namespace tasks {

/// One choice of the creation form (a scope, status, priority or recurrence): the value it
/// sends, its text, its CSS colour and, for a scope, the help shown under the chips.
struct TaskChoice {
    QString value;
    QString label;
    QString color;
    QString help;
};

/// The answer of task_create.php: the form's title and subtitle, the starting status, priority
/// and start, the choices, the departments, the people who can be picked (each with its id as it
/// came: a picked person's id is sent back as it arrived) and the captions (`labels`). No answer
/// fails the load: texts read as `str` (a number as its digits, "" for none), a default status or
/// priority that is empty reads as "todo" and "normal", a list member that is no list reads as
/// empty (entries that are not maps skipped; departments that are not texts skipped), a
/// `labels` that is no map as an empty one. Value type.
struct TaskCreatePage {
    QString title;
    QString subtitle;
    QString status = QStringLiteral("todo");
    QString priority = QStringLiteral("normal");
    QString start;
    QList<TaskChoice> scopes;
    QList<TaskChoice> statuses;
    QList<TaskChoice> priorities;
    QList<TaskChoice> recurrences;
    QStringList departments;
    QList<TaskAssignee> assignees;
    QHash<QString, QString> labels;

    /// The `labels` entry `key` (`str`); "" when it has none.
    [[nodiscard]] QString caption(std::string_view key) const;
    /// The help of the scope whose value is `scope`; "" when none has it.
    [[nodiscard]] QString scopeHelp(const QString &scope) const;

    [[nodiscard]] static TaskCreatePage fromJson(const kjson::Object &answer);
};

} // namespace tasks
