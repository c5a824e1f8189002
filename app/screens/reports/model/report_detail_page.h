#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <string_view>

/// The answer of report_view_page.php for one report: its web address, the texts map the page
/// draws with, the report itself and the flags of what the user may do (both handed on as they
/// came, the widgets read their members), the history count of the tab, and the lists of the
/// conversation, linked tasks, status history and workflow actions. No answer fails the load:
/// texts read as `str` ("" for none), the count as `integer` (0 for none), a map member
/// that is no map reads as an empty one, and a list member that is no list as an empty list
/// (entries that are not maps skipped). Value type.
struct ReportDetailPage {
    QString webUrl;
    kjson::Object labels;
    kjson::Object report;
    kjson::Object can;
    qint64 historyCount = 0;
    QList<kjson::Object> timeline;
    QList<kjson::Object> linkedTasks;
    QList<kjson::Object> history;
    QList<kjson::Object> actions;

    /// The `labels` entry `key` (`str`); "" when it has none.
    [[nodiscard]] QString label(const QString &key) const;
    /// True only when the `can` entry `flag` is the JSON literal true.
    [[nodiscard]] bool allows(std::string_view flag) const;

    [[nodiscard]] static ReportDetailPage fromJson(const kjson::Object &answer);
};
