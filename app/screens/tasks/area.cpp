#include "screens/tasks/area.h"

#include "nav/area_registry.h"
#include "screens/tasks/task_create_screen.h"
#include "screens/tasks/tasks_screen.h"

void area::tasks::registerArea(KAreaRegistry &registry)
{
    // Tab 2 of the shell and the desktop's tasks page.
    registry.addScreen(
        "TasksScreen",
        [](const kjson::Object &, const KScreenActions &) -> QWidget * { return new TasksScreen; });
    // The form of a new task, "official" or "personal".
    registry.addScreen(
        "TaskCreateScreen", [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
            const QString scope = kjson::str(values, "scope");
            return new TaskCreateScreen(scope.isEmpty() ? QStringLiteral("official") : scope);
        });
    registry.addHabitPage(QStringLiteral("TaskCreateScreen"), QStringLiteral("taskForm"));
    // task_create:<scope>: the form of a new task.
    registry.addQaEntry("task_create", [](const QStringList &p) -> std::optional<KQaOpen> {
        kjson::Object values;
        values["scope"] = kjson::jstr(p.size() >= 2 ? p[1] : QStringLiteral("official"));
        return KQaOpen::screen(QStringLiteral("TaskCreateScreen"), std::move(values));
    });
}
