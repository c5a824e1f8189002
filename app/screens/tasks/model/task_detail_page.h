#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <string_view>

namespace tasks {

/// A file of a task: its name and who added it.
struct TaskFile {
    QString name;
    QString by;
};

/// Someone who saw a task: photo, name and when.
struct TaskViewer {
    QString photo;
    QString name;
    QString at;
};

/// A history entry of a task: what happened, who did it and when.
struct TaskHistoryEntry {
    QString label;
    QString actor;
    QString at;
};

/// A task that follows this one: its id (the integer part, 0 without one), title and due text.
struct TaskNext {
    qint64 id = 0;
    QString title;
    QString due;
};

/// The answer of task_view.php: the task and its comments (kept as they came, since their texts
/// carry the translation and the original the reader switches between), the files, viewers,
/// history and next tasks, what the user may do (`can_complete`, `can_edit`, only the JSON true),
/// the editor's and the page's web addresses, the reason completing is blocked, whether any
/// translation is still pending, and the captions (`labels`). No answer fails the load: texts
/// read as `str` (a number as its digits, "" for none), a `task` that is no map reads as an
/// empty one, a list member that is no list as empty (entries that are not maps skipped), a
/// `labels` that is no map as an empty one. Value type.
struct TaskDetailPage {
    kjson::Object task;
    QList<kjson::Object> comments;
    QList<TaskFile> attachments;
    QList<TaskViewer> viewers;
    QList<TaskHistoryEntry> history;
    QList<TaskNext> next;
    bool canComplete = false;
    bool canEdit = false;
    QString editUrl;
    QString webUrl;
    QString completeBlocked;
    bool translationPending = false; ///< the task's or a comment's `translation_pending` is true
    kjson::Object labels;

    /// The `labels` entry `key` (`str`); "" when it has none.
    [[nodiscard]] QString label(std::string_view key) const;

    [[nodiscard]] static TaskDetailPage fromJson(const kjson::Object &answer);
};

} // namespace tasks
