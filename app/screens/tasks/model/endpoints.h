#pragma once

#include "core/config.h"

/// The server endpoints of app/screens/tasks alone (the shared ones are in core/endpoints.inc); the
/// area hands them to its registry, which lists them in the catalogue.
namespace area::tasks::endpoints {

inline constexpr KConfig::Endpoint kProjects{"projects", "/api/mobile/brisel/v1/projects.php",
                                             false};
inline constexpr KConfig::Endpoint kTaskCreate{"taskCreate",
                                               "/api/mobile/brisel/v1/task_create.php", false};
inline constexpr KConfig::Endpoint kTaskEditorPage{
    "taskEditorPage", "/api/mobile/brisel/v1/task_editor_page.php", false};
inline constexpr KConfig::Endpoint kTasksPage{"tasksPage", "/api/mobile/brisel/v1/tasks_page.php",
                                              false};
inline constexpr KConfig::Endpoint kTaskView{"taskView", "/api/mobile/brisel/v1/task_view.php",
                                             false};

} // namespace area::tasks::endpoints
