#pragma once

#include "core/json.h"
#include "core/reader_text.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <string_view>

namespace tasks {

/// A scope tab of the tasks list: its key, text, icon name and count (none unless a number).
struct TasksTab {
    QString key;
    QString label;
    QString icon;
    std::optional<int> count;
};

/// A period the list may be limited to: the value it sends and its text.
struct TasksPeriod {
    QString value;
    QString label;
};

/// The "recurring" tab: its text, count (none unless a number) and the web page it opens.
struct TasksRecurring {
    QString label;
    std::optional<int> count;
    QString url;
};

/// A key figure of the list: its key, text, value (`kjson::textOr` with "0": "0" when missing or
/// null) and tone. Texts read as `str`.
struct TasksFigure {
    QString key;
    QString label;
    QString value = QStringLiteral("0");
    QString tone;

    [[nodiscard]] static TasksFigure fromJson(const kjson::Object &figure);
};

/// A section of the list: the bucket it holds (`key`), its text and its accent's name. Texts
/// read as `str`.
struct TasksSection {
    QString key;
    QString label;
    QString accent;

    [[nodiscard]] static TasksSection fromJson(const kjson::Object &section);
};

/// One task as its card and its table row show it, read once when its page arrives (and again
/// when a translation update patches it). Texts read as `str` (a number as its digits, "" for
/// none); the numeric id is the integer part of `id` (0 when it is none); the title and the
/// excerpt carry their written form (`KReaderText`). No task fails to read. Value type.
struct TasksRow {
    qint64 id = 0;
    QString idText; ///< `id` as text: the row's key and the translation's record id
    bool personal = false;
    QString bucket;
    QString bucketLabel;
    QString statusLabel;
    QString statusColor;
    QString priorityLabel;
    QString priorityColor;
    QString dueAt;
    QString createdAt;
    QString assignedName;
    QString assignedPhoto;
    KReaderText title;
    KReaderText excerpt;

    /// Whether the overdue card shows (bucket "overdue").
    [[nodiscard]] bool overdue() const { return bucket == u"overdue"; }
    /// Whether the due date carries its bucket's chip (overdue or today).
    [[nodiscard]] bool marked() const { return overdue() || bucket == u"today"; }
    /// Whether the card offers the written text (title or excerpt translated).
    [[nodiscard]] bool cardTranslated() const { return title.differs() || excerpt.differs(); }

    [[nodiscard]] static TasksRow fromJson(const kjson::Object &task);
};

/// One section of the list with the positions (into the loaded tasks) of its tasks.
struct TasksGroup {
    TasksSection section;
    QList<int> tasks;
};
/// The tasks grouped by their bucket, in the order of `sections`; only sections with tasks; a
/// task whose bucket names no section is left out; a key listed twice shows its tasks once.
[[nodiscard]] QList<TasksGroup> tasksGroups(const QList<TasksSection> &sections,
                                            const QList<TasksRow> &tasks);

/// The answer of tasks_page.php around its tasks: the header's title and new-task menu, the
/// tabs (and the recurring one when the answer has it), the periods, the key figures and the
/// sections, the total,
/// the empty text, whether a next page follows and the captions (`labels`). The tasks themselves
/// (`items`) stay as they came, since translation updates patch them in place. No answer fails
/// the load: texts read as `str` (a number as its digits, "" for none), `can_create` only from
/// the JSON true, the total as `kjson::textOr` with "0" ("0" when missing or null), a list member
/// that is no list reads as empty (entries that are not maps skipped), a `recurring` that is no map
/// as none, a `labels` that is no map as an empty one. Value type.
struct TasksPage {
    QString title;
    bool canCreate = false;
    QString newOfficial;
    QString newPersonal;
    QString periodLabel;
    QList<TasksPeriod> periods;
    QList<TasksTab> tabs;
    std::optional<TasksRecurring> recurring;
    QList<TasksFigure> kpis;
    QList<TasksSection> sections;
    QList<kjson::Object> items;
    QString total = QStringLiteral("0");
    QString totalLabel;
    QString empty;
    bool hasMore = false;
    QHash<QString, QString> labels;

    /// The `labels` entry `key` (`str`); "" when it has none.
    [[nodiscard]] QString label(std::string_view key) const;
    /// The text of the key figure `key`; "" when none has it.
    [[nodiscard]] QString kpiLabel(const QString &key) const;

    [[nodiscard]] static TasksPage fromJson(const kjson::Object &answer);
};

} // namespace tasks
