/*
 * Turns the answer of the tasks page into a TasksPage and sorts task rows under their sections.
 * TasksPage::fromJson reads the plain members through a field table, then appends periods, tabs,
 * figures and sections, and takes the counts and the paging test from the tasks model. It leaves
 * the tasks as maps, which TasksRow::fromJson reads one at a time. tasksGroups then matches rows
 * to sections by comparing each row's bucket with the section's key.
 */
#include "screens/tasks/model/tasks_page.h"
#include "core/json_fields.h"

#include "screens/tasks/model/tasks_model.h"

namespace tasks {

QString TasksPage::label(std::string_view key) const
{
    return labels.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
}

QString TasksPage::kpiLabel(const QString &key) const
{
    // The first figure with the key wins; a key that no figure has gives an empty text.
    for (const TasksFigure &figure : kpis)
        if (figure.key == key)
            return figure.label;
    return {};
}

TasksFigure TasksFigure::fromJson(const kjson::Object &figure)
{
    // Filled by position as key, label, value and tone. A figure without a value shows "0" instead
    // of a gap.
    return {kjson::str(figure, "key"), kjson::str(figure, "label"),
            kjson::textOr(figure, "value", QStringLiteral("0")), kjson::str(figure, "tone")};
}

TasksSection TasksSection::fromJson(const kjson::Object &section)
{
    return {kjson::str(section, "key"), kjson::str(section, "label"),
            kjson::str(section, "accent")};
}

TasksRow TasksRow::fromJson(const kjson::Object &task)
{
    // "id" stands here twice on purpose: once as a whole number and once as text, which keeps an
    // id that is no number.
    static constexpr auto kFields =
        std::tuple{kfield::integer(&TasksRow::id, "id"),
                   kfield::text(&TasksRow::idText, "id"),
                   kfield::text(&TasksRow::bucket, "bucket"),
                   kfield::text(&TasksRow::bucketLabel, "bucket_label"),
                   kfield::text(&TasksRow::statusLabel, "status_label"),
                   kfield::text(&TasksRow::statusColor, "status_color"),
                   kfield::text(&TasksRow::priorityLabel, "priority_label"),
                   kfield::text(&TasksRow::priorityColor, "priority_color"),
                   kfield::text(&TasksRow::dueAt, "due_at"),
                   kfield::text(&TasksRow::createdAt, "created_at"),
                   kfield::text(&TasksRow::assignedName, "assigned_name"),
                   kfield::text(&TasksRow::assignedPhoto, "assigned_photo")};
    TasksRow row = kfield::read<TasksRow>(task, kFields);
    // Derived from the scope text: any other scope, or a missing one, counts as not personal.
    row.personal = kjson::str(task, "scope") == u"personal";
    row.title = KReaderText::of(task, QStringLiteral("title"));
    row.excerpt = KReaderText::of(task, QStringLiteral("excerpt"));
    return row;
}

// Groups follow the order of the sections and hold positions in tasks, not copies, so they are
// valid only for that same list. For sections A, B, A and rows with buckets B, A, B, C the result
// is A with row 1 and B with rows 0 and 2. Row 3 is in no group, as no section has its key.
QList<TasksGroup> tasksGroups(const QList<TasksSection> &sections, const QList<TasksRow> &tasks)
{
    QList<TasksGroup> groups;
    for (const TasksSection &section : sections) {
        bool seen = false;
        // A repeated key is skipped, or its rows would be listed twice; the first section's label
        // and accent stay.
        for (const TasksGroup &g : std::as_const(groups))
            seen = seen || g.section.key == section.key;
        if (seen)
            continue;
        TasksGroup group{section, {}};
        for (int i = 0; i < tasks.size(); ++i) {
            if (tasks[i].bucket == section.key)
                group.tasks.append(i);
        }
        // A section without rows makes no group, so no bare heading comes out of it.
        if (!group.tasks.isEmpty())
            groups.append(std::move(group));
    }
    return groups;
}

TasksPage TasksPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&TasksPage::title, "title"),
                   kfield::isTrue(&TasksPage::canCreate, "can_create"),
                   kfield::text(&TasksPage::newOfficial, "new_official"),
                   kfield::text(&TasksPage::newPersonal, "new_personal"),
                   kfield::text(&TasksPage::periodLabel, "period_label"),
                   kfield::objects(&TasksPage::items, "items"),
                   kfield::text(&TasksPage::total, "total").orElse(u"0"),
                   kfield::text(&TasksPage::totalLabel, "total_label"),
                   kfield::text(&TasksPage::empty, "empty"),
                   kfield::texts(&TasksPage::labels, "labels")};
    // The read makes the page the later lines add to, so it comes first. A missing total becomes
    // the text "0".
    TasksPage page = kfield::read<TasksPage>(answer, kFields);
    for (const kjson::Object &period : kjson::objects(answer, "periods"))
        page.periods.append({kjson::str(period, "value"), kjson::str(period, "label")});
    // The count stays optional: a tab whose count is no number has none, which differs from a
    // count of 0.
    for (const kjson::Object &tab : kjson::objects(answer, "tabs"))
        page.tabs.append({kjson::str(tab, "key"), kjson::str(tab, "label"), kjson::str(tab, "icon"),
                          tasksCount(kjson::number(tab, "count"))});
    // Only a map sets recurring; otherwise it is left as the page was created.
    if (const kjson::Object *recurring = kjson::obj(kjson::at(answer, "recurring")))
        page.recurring = TasksRecurring{kjson::str(*recurring, "label"),
                                        tasksCount(kjson::number(*recurring, "count")),
                                        kjson::str(*recurring, "url")};
    page.kpis.append(kfield::listOf<TasksFigure>(kjson::at(answer, "kpis")));
    page.sections.append(kfield::listOf<TasksSection>(kjson::at(answer, "sections")));
    // Worked out from the page numbers in the answer itself, which are not stored on the page.
    page.hasMore = tasksHasMore(answer);
    return page;
}

} // namespace tasks
