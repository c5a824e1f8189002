#include "screens/tasks/area.h"

#include "nav/area_registry.h"
#include "nav/nav.h"
#include "nav/web_native_route.h"
#include "screens/tasks/model/endpoints.h"
#include "screens/tasks/projects_screen.h"
#include "screens/tasks/task_create_screen.h"
#include "screens/tasks/task_detail_screen.h"
#include "screens/tasks/tasks_screen.h"

void area::tasks::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kProjects, endpoints::kTaskCreate, endpoints::kTaskEditorPage,
                           endpoints::kTasksPage, endpoints::kTaskView});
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
    // One task: the route "task" (without an id the tasks tab), the web page of a task.
    registry.addScreen("TaskDetailScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new TaskDetailScreen(kjson::integer(values, "id"));
                       });
    registry.addHabitPage(QStringLiteral("TaskDetailScreen"), QStringLiteral("taskDetail"));
    registry.addScreenRoute("task", [](const KRouteRequest &q) {
        if (q.params.id < 1) {
            KNav::instance().goToTab(KNav::TasksTab);
            return KRouteScreen::done();
        }
        kjson::Object values;
        values["id"] = q.params.id;
        return KRouteScreen::push(
            KScreenRegistry::make(QStringLiteral("TaskDetailScreen"), values));
    });
    registry.addWebRoute("/modules/tasks/view", [](const QUrl &, const KWebQuery &, qint64 id) {
        return std::optional(id >= 1 ? kWebRoute("task", id) : kWebRoute("tasks"));
    });
    // task:<id>: one task's page.
    registry.addQaEntry("task", [](const QStringList &p) -> std::optional<KQaOpen> {
        if (p.size() < 2)
            return std::nullopt;
        return KQaOpen::route(p[0], KQaOpen::number(p[1]));
    });
    // The site projects: the route and the module "projects".
    registry.addScreen("ProjectsScreen",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new ProjectsScreen;
                       });
    registry.addRouteRow("projects", "ProjectsScreen", "");
    registry.addModuleRow("projects", "ProjectsScreen", "");
    // task_create:<scope>: the form of a new task.
    registry.addQaEntry("task_create", [](const QStringList &p) -> std::optional<KQaOpen> {
        kjson::Object values;
        values["scope"] = kjson::jstr(p.size() >= 2 ? p[1] : QStringLiteral("official"));
        return KQaOpen::screen(QStringLiteral("TaskCreateScreen"), std::move(values));
    });
}
