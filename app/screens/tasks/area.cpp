#include "screens/tasks/area.h"

#include "nav/area_registry.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/web_native_route.h"
#include "screens/tasks/model/endpoints.h"
#include "screens/tasks/model/tasks_args.h"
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
    registry.addScreen<TaskCreateArgs>([](TaskCreateArgs args) -> QWidget * {
        return new TaskCreateScreen(args.scope.isEmpty() ? QStringLiteral("official")
                                                         : std::move(args.scope));
    });
    registry.addHabitPage(QStringLiteral("TaskCreateScreen"), QStringLiteral("taskForm"));
    // One task: the route "task" (without an id the tasks tab), the web page of a task.
    registry.addScreen<TaskDetailArgs>(
        [](TaskDetailArgs args) -> QWidget * { return new TaskDetailScreen(args.id); });
    registry.addHabitPage(QStringLiteral("TaskDetailScreen"), QStringLiteral("taskDetail"));
    registry.addScreenRoute("task", [](const KRouteRequest &q) {
        if (q.params.id < 1) {
            KNav::instance().goToTab(KNav::TasksTab);
            return KRouteScreen::done();
        }
        return KRouteScreen::push(kMakeScreen(TaskDetailArgs{q.params.id}));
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
        const TaskCreateArgs args{p.size() >= 2 ? p[1] : QStringLiteral("official")};
        return KQaOpen::screen(QString::fromLatin1(TaskCreateArgs::kScreen), args.toValues());
    });
}
