#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

/// The operations board's reading rules that the page and the board's tests share: the slide
/// period, an overview card's status, the overtime day tags, a factory card's remaining steps,
/// the finance cards' scale and a news dock event's day. Pure; any thread.
namespace tvb::operations {

/// `slide_ms` truncated, 7000 when missing or not a number, clamped to 3000..60000.
[[nodiscard]] qint64 slideMs(const kjson::Object &board);

/// An overtime day tag of a feed card: its text and whether it is a pending request (amber),
/// a day done (green) or the count of dropped entries (grey).
struct DayMark {
    enum class Kind { Done, Pending, More };
    QString text;
    Kind kind = Kind::Done;
    bool operator==(const DayMark &) const = default;
};
/// The MM/DD of a YYYY-MM-DD day: the text padded to 10, its characters 6 to 10, "-" as "/".
[[nodiscard]] QString overtimeDay(const QString &date);
/// Minutes rounded (halves away from zero), negatives as 0, as "1h05".
[[nodiscard]] QString overtimeDuration(double minutes);
/// The day tags of an overtime item: the last 4 of `daily`, the last 3 of `pending`, then
/// "+N" for the entries dropped.
[[nodiscard]] QList<DayMark> overtimeTags(const kjson::Object &item);
/// The "+N" of a factory card's remaining steps: `remaining_count` above the listed entries,
/// else 0.
[[nodiscard]] qint64 remainingSurplus(const kjson::Object &item);
/// The finance department cards' shared scale: `chart.department_scale` of the domain
/// "finance-month", at least 1.
[[nodiscard]] double departmentScale(const QList<kjson::Object> &domains);
/// A news dock event's day: its `day_label`, else the MM/DD of its `start`.
[[nodiscard]] QString eventDay(const kjson::Object &event);

} // namespace tvb::operations

namespace tvb {

/// A person of a feed card, an absence or a calendar event.
struct OperationsPerson {
    QString avatar;
    QString name;
    /// Why the person is away (the absence strip).
    QString reason;
};

/// One entry of a domain's `items`: a feed card, or an entry of the news dock. Each kind of card
/// shows the members its domain id gives; every other member reads as empty.
struct OperationsItem {
    QString status;
    QString title;
    QString meta;
    QString detail;
    QString avatar;
    /// Factory work orders.
    bool overdue = false;
    QString stateLabel;
    QString stateKey;
    /// The remaining steps, each entry as text.
    QStringList remaining;
    qint64 remainingMore = 0;
    /// Attendance.
    QString inTime;
    QString outTime;
    /// AI usage.
    qint64 rank = 0;
    QString share;
    QString department;
    QString calls;
    QString tokens;
    QString cost;
    /// Reports.
    QString statusKey;
    /// Overtime.
    qint64 pendingCount = 0;
    QList<operations::DayMark> days;
    /// Finance departments.
    QString pending;
    QString outflow;
    QString inflow;
    QString net;
    QString netLabel;
    double outflowValue = 0;
    double inflowValue = 0;
    double netValue = 0;
    /// Cleaning duties (and the calendar's events: `participants`).
    QString departmentColor;
    bool municipal = false;
    QString origin;
    QList<OperationsPerson> participants;
    /// Agents.
    QString requester;
    QString requesterAvatar;
    QString forecast;
    /// Announcements and calendar events of the news dock.
    QString author;
    QString authorAvatar;
    QString day;
    /// An overview card: its domain's icon key and colour text.
    QString domainIcon;
    QString domainColor;

    [[nodiscard]] static OperationsItem fromJson(const kjson::Object &item);
};

/// A summary tile of a domain.
struct OperationsTile {
    QString key;
    QString value;
    QString label;
};

/// An entry of a task group: its task counts as numbers (`kjson::real`).
struct OperationsTaskEntry {
    QString avatar;
    QString title;
    double open = 0;
    double today = 0;
    double overdue = 0;
};

/// A task group of the tasks domain.
struct OperationsTaskGroup {
    QString icon;
    QString label;
    QList<OperationsTaskEntry> entries;
};

/// The finance domain's month flow chart.
struct OperationsChart {
    QString net;
    QString netLabel;
    QString outflow;
    QString outflowLabel;
    QString inflow;
    QString inflowLabel;
    double netValue = 0;
    double outflowValue = 0;
    double inflowValue = 0;
    /// `scale`, at least 1.
    double scale = 1;
};

/// A live domain of the board: its rail entry, slide title, summary tiles, feed items and what
/// its slide adds (task groups, absent people, the month's chart).
struct OperationsDomain {
    QString id;
    QString label;
    QString sub;
    QString value;
    QString metric;
    QString icon;
    QString color;
    QList<OperationsTile> summary;
    QList<OperationsItem> items;
    QList<OperationsTaskGroup> taskGroups;
    QList<OperationsPerson> absent;
    OperationsChart chart;
};

/// A new service order of the flash panel.
struct OperationsOrder {
    QString ref;
    QString title;
    QString dept;
    QString time;
};

/// The operations board's map (`kind` "operations"): the board's texts `copy`, `updated`,
/// `slide_ms` and the service orders `os` at the top; `data` with the centre (logo, label,
/// sub), the language, the `labels` and the `domains`. No map fails: texts read as
/// `kjson::textOrJson` (a number as its digits, a list or map as its JSON, "" for none or null);
/// `data`, `center`, `copy`, `labels` and a domain's `chart` that are no maps read as empty ones;
/// lists that are no lists read as empty and their entries that are not maps are skipped (the
/// remaining steps keep every entry, as text); numbers read as `kjson::real` (a number, or a text
/// holding one; 0 otherwise), a rank and the pending count truncated. Value type.
struct OperationsPage {
    QString logo;
    QString centerLabel;
    QString centerSub;
    QString lang;
    QString updated;
    qint64 slideMs = 7'000;
    /// The `created_at` of the first service order ("" without one).
    QString newestOs;
    QList<OperationsOrder> orders;
    /// Every domain of the map, in order.
    QList<OperationsDomain> domains;
    /// Those with a slide of their own: all but "calendar" and "announcements".
    QList<OperationsDomain> slides;
    /// The overview's cards, one per slide domain: its label, value and metric, and status.
    QList<OperationsItem> overview;
    /// The finance department cards' shared scale (`departmentScale`).
    double departmentScale = 1;
    /// The board's texts and the data's labels, a missing one reading "".
    QHash<QString, QString> copy;
    QHash<QString, QString> labels;

    [[nodiscard]] QString text(const char *key) const { return copy.value(QLatin1String(key)); }
    [[nodiscard]] QString label(const char *key) const { return labels.value(QLatin1String(key)); }
    /// The domain of `id`, none when the map has none (the first of that id).
    [[nodiscard]] const OperationsDomain *domain(QLatin1String id) const;

    [[nodiscard]] static OperationsPage fromJson(const kjson::Object &map);
};

} // namespace tvb
