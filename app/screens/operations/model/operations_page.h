#pragma once

#include "core/json.h"
#include "core/json_read.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace area::operations {

/// A value "as it comes": its plain text (`str`; null gives ""), `absent` only for a member
/// that is not there.
[[nodiscard]] QString asItComes(const kjson::Value *value,
                                const QString &absent = QStringLiteral("null"));

/// A case's `progress`, read once: its text (percent, "%  ", done "/" total, each as it comes,
/// 0 when absent) and the filled share of its bar (`percent` read as a whole number, over 100,
/// held between 0 and 1). Value type.
struct OperationsProgress {
    QString text;
    qreal share = 0;

    [[nodiscard]] static OperationsProgress fromJson(const kjson::Object &progress);
};

/// A choice of a filter box: the value it sends and its caption.
struct OperationsOption {
    QString value;
    QString caption;
};

/// A page size of the pagination: its text and the size it asks for.
struct OperationsPageSize {
    QString text;
    qint64 size = 0;
};

/// Where a case opens (a row's `route` map): the route, the record id (`kjson::wholeText`), the web
/// address and the route's own arguments, which the route decides (kept as the map it is).
struct OperationsCaseRoute {
    QString route;
    qint64 id = 0;
    QString webUrl;
    kjson::Object args;

    [[nodiscard]] static OperationsCaseRoute fromJson(const kjson::Object &route);
};

/// A case's dialog (its `detail` map): the texts as `str`, the objectives' label and value and
/// the route's step labels "as they come" (`asItComes`, "null" for a missing one).
struct OperationsCaseDetail {
    QString title;
    QString ticketCode;
    QString stageLabel;
    QString statusLabel;
    QString priorityLabel;
    QString responsible;
    QString dueDate;
    QString updatedAt;
    QString department;
    QString description;
    QList<std::pair<QString, QString>> objectives;
    QStringList steps;
};

/// A case of the list, board and calendar (`rows`, a bucket's or a day's `rows`). Texts as
/// `str` ("" for none); `owner` and `createdShown` "as they come" (`asItComes`, "null" for a
/// missing one), `number` too; `id` as `kjson::wholeText` beside its text; `showStatus` only for
/// the JSON literal true; the colours as the server wrote them (`opsmodel::colorOfText` reads
/// them); the progress as `OperationsProgress` reads it; `hasFlow` when `flow` is a map
/// with members. A map member that is no map reads as an empty one.
struct OperationsCase {
    QString idText;
    qint64 id = 0;
    QString code;
    QString title;
    QString secondary;
    QString status;
    bool showStatus = false;
    QString fixed;
    QString priorityLabel;
    QString priority;
    QString number;
    QString created;
    QString createdShown;
    QString owner;
    QString clientNo;
    QString due;
    QString dueState;
    QString delivered;
    QString typeLabel;
    QString typeAccent;
    bool hasFlow = false;
    QString flowLabel;
    QString flowTone;
    QString flowKey;
    QString stageLabel;
    QString stageShort;
    QString stageAccent;
    QString statusColor;
    QString progress;
    qreal share = 0;
    OperationsCaseDetail detail;
    OperationsCaseRoute route;

    [[nodiscard]] static OperationsCase fromJson(const kjson::Object &row);
};

/// A step of a schedule entry (`children`): its texts "as they come" (`asItComes`, "null" for a
/// missing one), its first and last day column (`kjson::wholeText`) and its colour as the server
/// wrote it (`opsmodel::colorOfText` reads it).
struct OperationsScheduleStep {
    QString label;
    QString responsible;
    QString shortLabel;
    QString state;
    qint64 startColumn = 0;
    qint64 endColumn = 0;
    QString accent;
};

/// A case of the schedule (`timeline`): its case (`ticket`) as the schedule shows it (the id as
/// `kjson::wholeText`, the texts "as they come", the status colour as written), its first and last
/// day (`kjson::wholeText`), its steps and where the case opens. A `ticket`, `stage`, `detail`,
/// `progress`, `status_theme` or `route` that is no map reads as an empty one, a `children`
/// that is no list as none.
struct OperationsScheduleEntry {
    qint64 id = 0;
    QString code;
    QString secondary;
    QString owner;
    QString stage;
    QString due;
    QString priority;
    QString percent;
    QString statusColor;
    qint64 start = 0;
    qint64 end = 0;
    QList<OperationsScheduleStep> steps;
    OperationsCaseRoute route;

    [[nodiscard]] static OperationsScheduleEntry fromJson(const kjson::Object &entry);
};

/// A status column of the board: heading and count as they come, its colour as the server
/// wrote it (`opsmodel::colorOfText` reads it), the text for no case and its cases.
struct OperationsBucket {
    QString label;
    QString count;
    QString color;
    QString empty;
    QList<OperationsCase> rows;
};

/// A day of the calendar: its short and long heading as they come, whether it is today or
/// outside the month (only the JSON literal true), and its cases.
struct OperationsDay {
    QString day;
    QString date;
    bool today = false;
    bool outside = false;
    QList<OperationsCase> rows;
};

/// The month the calendar and the schedule show: its name, the months before and after as the
/// query sends them (`str`), and its days (`kjson::wholeText`, held between 0 and 31: a hostile
/// count would ask for a track millions of pixels wide).
struct OperationsMonth {
    QString label;
    QString prev;
    QString next;
    int days = 0;

    [[nodiscard]] static OperationsMonth fromJson(const kjson::Object &month);
};

/// The answer of operations_page.php: the page's texts and addresses, the counters, the filter
/// choices, the paging, and the cases of the current view (`OperationsCase`, the schedule's
/// `OperationsScheduleEntry`). No answer fails the load: texts
/// read as `str` (a number as its digits, "" for none), counters and paging "as they come"
/// (`asItComes`; "0" or "null" for a missing one), flags only for the JSON literal true, a list
/// member that is no list reads as empty (its entries that are not maps skipped), a map member
/// that is no map as an empty one. Value type.
struct OperationsPage {
    /// The page's labels; `label` gives "" for one without a text.
    kjson::Labels labels;
    QString webUrl;
    QString createUrl;
    QString graphUrl;
    bool canCreate = false;
    bool hideClosed = false;
    QString orders;
    QString tasks;
    QString total;
    qint64 page = 0;
    QString pageText;
    qint64 totalPages = 0;
    QString totalPagesText;
    qint64 perPage = 0;
    QString perPageText;
    /// Only when `per_page_options` is a list; its members in order, of any kind.
    QList<OperationsPageSize> perPageOptions;
    QList<OperationsOption> statusOptions;
    QList<OperationsOption> clients;
    QList<OperationsCase> rows;
    QList<OperationsBucket> buckets;
    OperationsMonth month;
    QList<OperationsDay> calendar;
    /// Only the members of `weekdays` when it is a list, each as `str`.
    QStringList weekdays;
    QList<OperationsScheduleEntry> timeline;

    [[nodiscard]] QString label(std::string_view key) const
    {
        return labels.entries.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
    }

    [[nodiscard]] static OperationsPage fromJson(const kjson::Object &answer);
};

} // namespace area::operations
