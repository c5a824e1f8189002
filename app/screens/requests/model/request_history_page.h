#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

/// One request of the history list: who and what it is about, the asked and original times,
/// the reason, the state and who approves it.
struct RequestHistoryRow {
    qint64 id = 0;
    QString kind;
    QString subjectPhoto; ///< without surrounding blanks
    QString subjectInitials;
    QString subject;
    QString typeLabel;
    QString date;
    QString requested;
    QString original;
    bool mergeTimes = false;
    QString reason;
    QString status;
    QString statusLabel;
    QString approver;

    /// A row read as the history page reads it (see `RequestHistoryPage`).
    [[nodiscard]] static RequestHistoryRow fromJson(const kjson::Object &item);
};

/// A choice of the filter panel's drop-downs.
struct RequestHistoryOption {
    QString value;
    QString label;
};

/// One page of the user's request history (`attendance_history.php`). An `items` that is
/// neither a list nor null makes `fromJson` throw `KShapeError` (a failed load, or a
/// failed "load more"); its entries that are not maps are skipped. Every other malformed
/// member reads as empty: texts as `kjson::str` reads them, `merge_times` and `can_see_all`
/// true only for the JSON true, a row's `id` as `kjson::integer` reads it; `page` and
/// `total_pages` read as `kjson::integer` with 1 for a missing or unreadable value; the texts
/// maps (`filters.labels`, `new_labels`, `stats` and `stats.labels`) read whole, a missing key
/// as ""; `filters.types` and `filters.statuses` keep their map entries. Value type.
struct RequestHistoryPage {
    QString title;
    QString subtitle;
    QString empty;
    bool canSeeAll = false;
    /// The approver chip's caption (`columns.approver`).
    QString approverColumn;
    QString filterFrom;
    QString filterTo;
    QHash<QString, QString> filterLabels;
    QList<RequestHistoryOption> types;
    QList<RequestHistoryOption> statuses;
    /// The new-request buttons' texts by kind.
    QHash<QString, QString> newLabels;
    /// The counts by state ("total", "pending", …) as the server wrote them.
    QHash<QString, QString> stats;
    QHash<QString, QString> statLabels;
    qint64 page = 1;
    qint64 totalPages = 1;
    QList<RequestHistoryRow> items;

    [[nodiscard]] static RequestHistoryPage fromJson(const kjson::Object &answer);
};
