#pragma once

#include "core/json.h"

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

/// The answer of tasks_page.php around its tasks: the header's title and new-task menu, the
/// tabs (and the recurring one when the answer has it), the periods, the key figures and the
/// sections (kept as they came: the key-figure strip and the rows draw from them), the total,
/// the empty text, whether a next page follows and the captions (`labels`). The tasks themselves
/// (`items`) stay as they came, since translation updates patch them in place. No answer fails
/// the load: texts read as `str` (a number as its digits, "" for none), `can_create` only from
/// the JSON true, the total as `tasksFigure` ("0" when missing or null), a list member that is
/// no list reads as empty (entries that are not maps skipped), a `recurring` that is no map as
/// none, a `labels` that is no map as an empty one. Value type.
struct TasksPage {
    QString title;
    bool canCreate = false;
    QString newOfficial;
    QString newPersonal;
    QString periodLabel;
    QList<TasksPeriod> periods;
    QList<TasksTab> tabs;
    std::optional<TasksRecurring> recurring;
    QList<kjson::Object> kpis;
    QList<kjson::Object> sections;
    QList<kjson::Object> items;
    QString total = QStringLiteral("0");
    QString totalLabel;
    QString empty;
    bool hasMore = false;
    kjson::Object labels;

    /// The `labels` entry `key` (`str`); "" when it has none.
    [[nodiscard]] QString label(std::string_view key) const;
    /// The text of the key figure `key`; "" when none has it.
    [[nodiscard]] QString kpiLabel(const QString &key) const;

    [[nodiscard]] static TasksPage fromJson(const kjson::Object &answer);
};

} // namespace tasks
