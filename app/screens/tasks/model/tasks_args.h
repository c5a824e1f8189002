#pragma once

#include "nav/screen_args.h"

#include <QString>

#include <tuple>

// The typed arguments of the tasks area's screens that other areas open: a task's page and the
// form of a new task. Widget-free, so that every area names them; callers push them with
// `kPushScreen` (nav/screen_open.h).

/// What a task's page (`TaskDetailScreen`) opens with: the task's id. Value type.
struct TaskDetailArgs {
    static constexpr const char *kScreen = "TaskDetailScreen";
    qint64 id = 0;

    static constexpr auto fields() { return std::tuple{kargs::caller(&TaskDetailArgs::id, "id")}; }
    [[nodiscard]] static TaskDetailArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<TaskDetailArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// What the form of a new task (`TaskCreateScreen`) opens with: its scope, "official" or "personal"
/// ("official" when empty). Value type.
struct TaskCreateArgs {
    static constexpr const char *kScreen = "TaskCreateScreen";
    QString scope;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&TaskCreateArgs::scope, "scope")};
    }
    [[nodiscard]] static TaskCreateArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<TaskCreateArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};
