/*
 * Holds the plain functions behind the tasks list and the creation form: building what is sent,
 * reading single values of what comes back, and preparing short texts for display. They keep no
 * state between calls and work only on their arguments. Numbers from an answer are range-checked
 * before being cut to integers. The date functions share one text form, which taskDateValue writes
 * and taskDateRead reads back.
 */
#include "screens/tasks/model/tasks_model.h"

#include <QTextBoundaryFinder>

#include <cmath>

namespace tasks {

QList<kjson::Object> list(const kjson::Value *value)
{
    return kjson::objects(value);
}

QList<kjson::Object> list(const kjson::Object &object, std::string_view key)
{
    return kjson::objects(kjson::at(object, key));
}

kjson::Object tasksQuery(const TasksFilters &filters, int page)
{
    kjson::Object query;
    query["tab"] = kjson::jstr(filters.tab);
    query["period"] = kjson::jstr(filters.period);
    if (!filters.dueBucket.isEmpty())
        query["due_bucket"] = kjson::jstr(filters.dueBucket);
    // A search of blanks only trims to nothing and sends no q at all, just like an empty one.
    const QString q = filters.search.trimmed();
    if (!q.isEmpty())
        query["q"] = kjson::jstr(q);
    query["page"] = page;
    query["translation_watch"] = "1";
    return query;
}

std::optional<int> tasksCount(std::optional<double> n)
{
    // The limit lies below the largest 32-bit int, 2147483647, so a large count gives none instead
    // of overflowing the cast. The cut is towards zero: 3.9 gives 3 and -3.9 gives -3.
    if (!n || std::abs(*n) > 2e9)
        return std::nullopt;
    return int(*n);
}

bool tasksHasMore(const kjson::Object &page)
{
    // With the fallback of 1, an answer without paging reads as page 1 of 1 and ends the list.
    // Page 2 of 3 has more; page 3 of 3 has not.
    const auto read = [&page](std::string_view key) {
        const kjson::Value *v = kjson::at(page, key);
        return v && !v->is_null() ? kjson::integer(v, 1) : 1;
    };
    return read("page") < read("total_pages");
}

QString taskInitial(const QString &name)
{
    const QString text = name.trimmed();
    if (text.isEmpty())
        return QStringLiteral("?");
    // Cutting at a grapheme boundary keeps a letter with its combining marks, or an emoji of
    // several code units, in one piece. toNextBoundary gives -1 when it finds none, hence the
    // fallback to one unit.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    return text.left(end > 0 ? end : 1);
}

QString taskDateText(const QString &value)
{
    if (value.isEmpty())
        return QStringLiteral("—");
    QString shown = value;
    // The text is changed without being parsed, so a value that taskDateRead cannot read is still
    // shown.
    shown.replace(QLatin1Char('T'), QLatin1Char(' '));
    shown.replace(QLatin1Char('-'), QLatin1Char('/'));
    return shown;
}

QString taskDateValue(QDate date, QTime time)
{
    // Padding to two digits gives the fixed form that taskDateRead tries first. Seconds are
    // dropped.
    return QStringLiteral("%1-%2-%3T%4:%5")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'));
}

std::optional<QDateTime> taskDateRead(const QString &value)
{
    if (value.isEmpty())
        return std::nullopt;
    QDateTime at = QDateTime::fromString(value, QStringLiteral("yyyy-MM-ddTHH:mm"));
    // The second try takes other ISO forms, such as "2025-03-07T09:05:30" with seconds.
    if (!at.isValid())
        at = QDateTime::fromString(value, Qt::ISODate);
    if (!at.isValid())
        return std::nullopt;
    return at;
}

QDate taskPickFirst(QDate today)
{
    return today.addDays(-365);
}

QDate taskPickLast(QDate today)
{
    return today.addDays(730);
}

TaskAssignee TaskAssignee::fromJson(const kjson::Object &person)
{
    const kjson::Value *id = kjson::at(person, "id");
    // A number 7 gives the text "7" for comparing, while sentId stays the number 7. The pointer is
    // tested first because a missing key has no value to copy.
    return {kjson::str(id), id ? *id : kjson::Value(nullptr), kjson::str(person, "name"),
            kjson::str(person, "sub")};
}

kjson::Object taskCreateBody(const TaskCreateInput &input)
{
    // The comparison is exact: under any other scope, people and a department still held in the
    // input are left out of the body.
    const bool official = input.scope == u"official";
    kjson::Object body;
    body["task_scope"] = kjson::jstr(input.scope);
    body["title"] = kjson::jstr(input.title.trimmed());
    body["description"] = kjson::jstr(input.description.trimmed());
    body["status"] = kjson::jstr(input.status);
    body["priority"] = kjson::jstr(input.priority);
    body["estimated_minutes"] = kjson::jstr(input.estimatedMinutes.trimmed());
    if (official && input.responsible)
        body["assigned_user_id"] = input.responsible->sentId;
    if (official) {
        // The ids go out as one text, such as "3,8". With nobody chosen the key is still sent,
        // empty, whereas a missing responsible person leaves out its key.
        QStringList ids;
        for (const TaskAssignee &person : input.secondary)
            ids.append(person.id);
        body["secondary_user_ids"] = kjson::jstr(ids.join(QLatin1Char(',')));
    }
    body["start_at"] = kjson::jstr(input.start);
    body["due_at"] = kjson::jstr(input.due);
    if (official)
        body["department"] = kjson::jstr(input.department);
    body["recurrence_frequency"] = kjson::jstr(input.recurrence);
    return body;
}

bool taskAddSecondary(QList<TaskAssignee> &secondary, const TaskAssignee &person)
{
    for (const TaskAssignee &listed : std::as_const(secondary)) {
        // Ids are compared as text, so 7 and "7" count as the same person, and so do two people
        // without an id, both "".
        if (listed.id == person.id)
            return false;
    }
    secondary.append(person);
    return true;
}

QList<qsizetype> taskPeopleMatching(const QList<TaskAssignee> &assignees, const QString &search)
{
    const QString needle = search.trimmed().toLower();
    QList<qsizetype> out;
    for (qsizetype i = 0; i < assignees.size(); ++i) {
        const TaskAssignee &person = assignees[i];
        // The joined text lets a search run across both parts: "ana sil" finds the name "Ana" with
        // the second line "Silva".
        if (needle.isEmpty() ||
            (person.name + QLatin1Char(' ') + person.sub).toLower().contains(needle))
            out.append(i);
    }
    // The positions refer to the list passed in and hold only while its order is unchanged.
    return out;
}

qint64 taskCreatedId(const kjson::Object &answer)
{
    const std::optional<double> id = kjson::number(kjson::at(answer, "task_id"));
    // The limit keeps the cast within qint64. Only the size is checked, so -5 comes back as -5;
    // 42.8 gives 42, and a text "42" gives 0.
    if (!id || std::abs(*id) > 9e15)
        return 0;
    return qint64(*id);
}

} // namespace tasks
