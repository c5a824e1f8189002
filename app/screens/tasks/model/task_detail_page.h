#pragma once

#include "core/json.h"
#include "core/reader_text.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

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

/// Someone on a task: photo, name and the line under the name.
struct TaskPerson {
    QString photo;
    QString name;
    QString sub;

    [[nodiscard]] static TaskPerson fromJson(const kjson::Object &person);
};

/// What a task came from: its label and web address.
struct TaskSource {
    QString label;
    QString webUrl;
};

/// The work order a task belongs to: its id (as sent, and as a whole number for opening it),
/// title and client.
struct TaskTicket {
    QString idText;
    qint64 id = 0;
    QString title;
    QString client;
};

/// The task of task_view.php. Texts read as `str` ("" for none); the minutes as whole numbers;
/// `overdue` and
/// `translation_pending` only as the JSON true; `assignee`, `source` and `ticket` that are no
/// map read as none; `secondary` keeps its map entries.
struct TaskRecord {
    QString id;
    KReaderText title;
    KReaderText description;
    QString scope;
    QString status;
    QString statusLabel;
    QString statusColor;
    QString priorityLabel;
    QString priorityColor;
    bool overdue = false;
    QString startAt;
    QString dueAt;
    QString completedAt;
    QString department;
    QString estimated;
    /// The minutes worked and estimated (whole numbers, 0 when they do not read): what the
    /// completion prompt offers first.
    qint64 actualMinutes = 0;
    qint64 estimatedMinutes = 0;
    QString createdAt;
    QString updatedAt;
    QString createdBy;
    QString completedBy;
    std::optional<TaskPerson> assignee;
    QList<TaskPerson> secondary;
    std::optional<TaskSource> source;
    std::optional<TaskTicket> ticket;
    bool translationPending = false;

    /// Whether the title or the description has a written text apart from the shown one.
    [[nodiscard]] bool hasOriginal() const { return title.differs() || description.differs(); }

    [[nodiscard]] static TaskRecord fromJson(const kjson::Object &task);
};

/// A comment of a task: id (as text), author, photo, when, the body (shown and written),
/// whether it is the reader's own (the JSON true), its count of files (a whole number, 0 when
/// it does not read) and whether its translation is pending.
struct TaskComment {
    QString id;
    QString author;
    QString photo;
    QString createdAt;
    KReaderText body;
    bool mine = false;
    qint64 attachments = 0;
    bool translationPending = false;

    [[nodiscard]] static TaskComment fromJson(const kjson::Object &comment);
};

/// A task that follows this one: its id (the integer part, 0 without one), title and due text.
struct TaskNext {
    qint64 id = 0;
    QString title;
    QString due;
};

/// The answer of task_view.php: the task and its comments (with the translated and the written
/// texts the reader switches between), the files, viewers,
/// history and next tasks, what the user may do (`can_complete`, `can_edit`, only the JSON true),
/// the editor's and the page's web addresses, the reason completing is blocked, whether any
/// translation is still pending, and the captions (`labels`). No answer fails the load: texts
/// read as `str` (a number as its digits, "" for none), a `task` that is no map reads as an
/// empty one, a list member that is no list as empty (entries that are not maps skipped), a
/// `labels` that is no map as an empty one. Value type.
struct TaskDetailPage {
    TaskRecord task;
    QList<TaskComment> comments;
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
    QHash<QString, QString> labels;

    /// The `labels` entry `key` (`str`); "" when it has none.
    [[nodiscard]] QString label(std::string_view key) const;

    [[nodiscard]] static TaskDetailPage fromJson(const kjson::Object &answer);
};

} // namespace tasks
