#pragma once

#include "core/json.h"
#include "core/json_read.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include <optional>

/// The widget-free part of the tasks area: the readers of the tasks page and of the task
/// creation form, the query and the body they send, and the small texts both show. Pure; any
/// thread.
namespace tasks {

/// The object entries of a list value, each copied, in order; any other value reads as empty.
[[nodiscard]] QList<kjson::Object> list(const kjson::Value *value);
[[nodiscard]] QList<kjson::Object> list(const kjson::Object &object, std::string_view key);

/// The filters of the tasks list.
struct TasksFilters {
    QString tab = QStringLiteral("mine");
    QString period = QStringLiteral("all");
    QString dueBucket; ///< empty: no due-bucket filter
    QString search;    ///< as typed; sent trimmed
};

/// The query of the tasks page, keys in the server's order: tab, period, due_bucket (when
/// set), q (when the trimmed search is not empty), page, translation_watch.
[[nodiscard]] kjson::Object tasksQuery(const TasksFilters &filters, int page);

/// A tab's count from its number as read by `kjson::number` (a JSON number only): cut to an
/// integer, none for no number or one beyond ±2e9.
[[nodiscard]] std::optional<int> tasksCount(std::optional<double> number);

/// Whether the answer's `page` is below its `total_pages` (both 1 when missing).
[[nodiscard]] bool tasksHasMore(const kjson::Object &page);

/// The first user-perceived character of a trimmed name, "?" for a blank one.
[[nodiscard]] QString taskInitial(const QString &name);

/// A form date-time value ("2025-03-07T09:05") as shown ("2025/03/07 09:05"); "—" when empty.
[[nodiscard]] QString taskDateText(const QString &value);
/// The form value of a date and a time ("YYYY-MM-DDTHH:MM").
[[nodiscard]] QString taskDateValue(QDate date, QTime time);
/// A form value read back; none when empty or unreadable.
[[nodiscard]] std::optional<QDateTime> taskDateRead(const QString &value);
/// The dates the picker offers around `today`: 365 days before to 730 days after.
[[nodiscard]] QDate taskPickFirst(QDate today);
[[nodiscard]] QDate taskPickLast(QDate today);

/// A person the creation form can pick: the id as text (for matching and the chips' keys) and
/// as it came (sent back as it arrived; null when it is missing), the name and the second line.
/// Texts read as `str`.
struct TaskAssignee {
    QString id;
    kjson::Value sentId;
    QString name;
    QString sub;

    [[nodiscard]] static TaskAssignee fromJson(const kjson::Object &person);
};

/// What the creation form holds when it is sent.
struct TaskCreateInput {
    QString scope; ///< "official" or "personal"
    QString title;
    QString description;
    QString status = QStringLiteral("todo");
    QString priority = QStringLiteral("normal");
    QString estimatedMinutes;
    std::optional<TaskAssignee> responsible;
    QList<TaskAssignee> secondary;
    QString start;
    QString due;
    QString department;
    QString recurrence = QStringLiteral("none");
};
/// The body of the creation POST, keys in the server's order; the people and the department
/// only for the official scope (the responsible person's `id` as it came, when one is chosen).
[[nodiscard]] kjson::Object taskCreateBody(const TaskCreateInput &input);
/// Adds `person` to `secondary` unless one with an equal `id` is listed; true when added.
bool taskAddSecondary(QList<TaskAssignee> &secondary, const TaskAssignee &person);
/// The positions of the assignees whose `name` and `sub`, joined by a blank, contain the
/// trimmed, lower-cased `search` (all for an empty one), in order.
[[nodiscard]] QList<qsizetype> taskPeopleMatching(const QList<TaskAssignee> &assignees,
                                                  const QString &search);
/// The new task's id of a creation answer: a JSON number's integer part, else 0.
[[nodiscard]] qint64 taskCreatedId(const kjson::Object &answer);

} // namespace tasks
