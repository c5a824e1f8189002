#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

/// The task flow board's page (kind "tasks_flow_v2_tv" of tv_people_v2_page.php), read once
/// when the page arrives and drawn by `PeopleOpsBoards`. Nothing in the payload fails the load:
/// a list that is no list reads as empty, a map that is no map as an empty map, a record that
/// is no map is left out; texts read numbers and flags as written; counts are whole numbers and
/// shares tolerant ones (a number in a text reads as the number, else 0). Value types; any
/// thread.
namespace people_v2 {

/// Who a task is with (`resp`).
struct TaskWho {
    QString name;
    QString photo;
    QString initial;
};

/// A task's due state (`due`): the tone word ("late", "day", "soon", "ok", …), its text and
/// date line.
struct TaskDue {
    QString tone;
    QString text;
    QString date;
};

/// An open task (`items`, by id).
struct TaskRecord {
    QString code;
    QString title;
    QString dept;
    /// "doing" for a task in work, else another status word.
    QString status;
    QString statusLabel;
    QString priorityLabel;
    bool high = false;
    bool late = false;
    /// Days without a change.
    qint64 stalled = 0;
    QString created;
    QString updated;
    QString estimate;
    QString desc;
    QString url;
    TaskWho resp;
    TaskDue due;

    [[nodiscard]] static TaskRecord fromJson(const kjson::Object &record);
};

/// A task finished today (`done`).
struct TaskDone {
    QString code;
    QString title;
    QString dept;
    QString at;
    TaskWho resp;
};

/// A department (`depts`) or person (`people`) with open tasks: its counts and the ids of its
/// tasks (`items`; every entry counts).
struct TaskGroup {
    QString name;
    QString photo;
    QString initial;
    qint64 late = 0;
    qint64 doing = 0;
    /// The department's share done (departments only).
    double pct = 0;
    /// A person who holds the queue up (people only).
    bool bottleneck = false;
    QStringList items;
};

/// One day of the in and out chart (`flow`).
struct TaskFlowDay {
    QString label;
    QString dow;
    qint64 in = 0;
    qint64 out = 0;
    bool today = false;
};

struct TaskFlowPage {
    /// The ids of the open tasks, in order (`order`; every entry counts, found or not).
    QStringList order;
    /// The tasks by id; an id whose record is no map or an empty one is not there.
    QHash<QString, TaskRecord> tasks;
    QList<TaskGroup> people;
    QList<TaskGroup> depts;
    QList<TaskDone> done;
    QList<TaskFlowDay> flow;
    /// The tasks finished in seven days, as the key figures write it (`kpis.done7`).
    QString done7;

    /// The task of an id, if the page has one.
    [[nodiscard]] const TaskRecord *task(const QString &id) const;

    [[nodiscard]] static TaskFlowPage fromJson(const kjson::Object &payload);
};

} // namespace people_v2
