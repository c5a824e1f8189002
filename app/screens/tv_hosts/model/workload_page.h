#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

/// One metric of a workload group (`metrics.<name>`): whole numbers as `kjson::integer` (0 when
/// they do not read), minutes as `kjson::real` (a number or a text holding one, finite; 0
/// otherwise). Value type.
struct WorkloadMetric {
    qint64 count = 0;
    /// Items without an estimate.
    qint64 missing = 0;
    /// The remaining minutes.
    double minutes = 0;
    double totalMinutes = 0;
    double workedMinutes = 0;

    bool operator==(const WorkloadMetric &) const = default;
    [[nodiscard]] static WorkloadMetric fromJson(const kjson::Object &metric);
};

/// One order of a group's list (`orders[]`): texts as `str`, `missing` only for the boolean
/// true, minutes as `kjson::real`, `id` as `kjson::integer`. Value type.
struct WorkloadOrder {
    qint64 id = 0;
    QString code;
    /// "YYYY-MM-DD", or "" for none.
    QString due;
    bool missing = false;
    double plannedMinutes = 0;
    double workedMinutes = 0;
    double remainingMinutes = 0;

    bool operator==(const WorkloadOrder &) const = default;
    [[nodiscard]] static WorkloadOrder fromJson(const kjson::Object &order);
};

/// One department (or "all", "none") of a workload answer (`payload.groups[]`). `metrics`,
/// `days`, `days_worked` and `sources` that are no maps read as empty, as do their members that
/// are no maps (a metric) or no numbers (a day's minutes, 0); orders that are not maps are
/// skipped. Value type.
struct WorkloadGroup {
    QString key;
    QString label;
    QHash<QString, WorkloadMetric> metrics;
    QList<WorkloadOrder> orders;
    /// Remaining and worked minutes by day ("YYYY-MM-DD").
    QHash<QString, double> days;
    QHash<QString, double> daysWorked;
    /// `sources.orders` and `sources.tasks`.
    qint64 sourceOrders = 0;
    qint64 sourceTasks = 0;

    /// The metric of `name` (empty when the group has none).
    [[nodiscard]] WorkloadMetric metric(const QString &name) const { return metrics.value(name); }

    bool operator==(const WorkloadGroup &) const = default;
    [[nodiscard]] static WorkloadGroup fromJson(const kjson::Object &group);
};

/// The answer of service_workload_page.php and production_workload_page.php as the workload
/// displays draw it. The load fails by the wall displays' check (`payload.ok` the boolean true)
/// and when `payload.groups` holds no map (the display's own check); everything here reads as
/// empty: texts as `str`, `copy` and `periods` that are no maps as empty ones, a period that is
/// no list as none (its entries as `str`), groups that are not maps skipped. `rotate_ms` reads
/// as `kjson::integer`, at least 5000; `refresh_ms` likewise, at least 15000. Value type.
struct WorkloadPage {
    /// The display's texts (`copy`), blanks kept: `t` gives the key only for a missing one.
    QHash<QString, QString> copy;
    QString logo;
    qint64 rotateMs = 5000;
    qint64 refreshMs = 15000;
    /// Of `payload`: the Japan day and the data time.
    QString today;
    QString updated;
    /// The periods' date lists by key ("week": [first, last], …).
    QHash<QString, QStringList> periods;
    QList<WorkloadGroup> groups;

    /// The text of `key`, or the key itself when the copy has none.
    [[nodiscard]] QString t(const QString &key) const { return copy.value(key, key); }

    bool operator==(const WorkloadPage &) const = default;
    [[nodiscard]] static WorkloadPage fromJson(const kjson::Object &answer);
    /// The least refresh period of the workload displays.
    static constexpr qint64 kMinRefreshMs = 15000;
    /// The display's own check of an answer: `payload.groups` is a list holding a map.
    [[nodiscard]] static bool hasGroups(const kjson::Object &answer);
};
