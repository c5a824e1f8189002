#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace tvb {

/// A figure block of a group (`metrics.<name>`): minutes, worked and total minutes, the items
/// and the items without time figures. Figures read as numbers or texts holding one (0
/// otherwise); a block that is no map reads as all zero.
struct WorkloadBlock {
    double minutes = 0;
    double totalMinutes = 0;
    double workedMinutes = 0;
    double count = 0;
    double missing = 0;

    [[nodiscard]] static WorkloadBlock fromJson(const kjson::Object &block);
};

/// An order of a group's list (production variant).
struct WorkloadOrder {
    QString code;
    QString due;
    bool missing = false;
    double plannedMinutes = 0;
    double workedMinutes = 0;
    double remainingMinutes = 0;
};

/// A group of the board (a department, "all" or "none").
struct WorkloadGroup {
    QString key;
    QString label;
    /// The group's map had no member (the board shows no content for it).
    bool blank = false;
    /// The figure blocks by name ("backlog", "week", a period key, "overdue", "no_due").
    QHash<QString, WorkloadBlock> metrics;
    /// Minutes still open and worked by day ("yyyy-MM-dd").
    QHash<QString, double> days;
    QHash<QString, double> daysWorked;
    QList<WorkloadOrder> orders;
    /// The counts of orders and tasks the figures come from, as texts.
    QString sourceOrders;
    QString sourceTasks;

    /// The block of that name (all zero when the group has none).
    [[nodiscard]] WorkloadBlock metric(const QString &name) const { return metrics.value(name); }
};

/// A period of the board: its key and its days (`periods.<key>`, each entry as a text; none
/// when the value is no list).
struct WorkloadPeriod {
    QString key;
    QStringList days;
};

/// The workload board's map (`kind` "workload"). No map fails: texts read as `textOrJson` (a
/// number as its digits, a list or map as its JSON, "" for none or null); `config`, `copy`,
/// `payload`, `periods`, a group's `metrics`, `days`, `days_worked` and `sources` that are no
/// maps read as empty ones; lists that are no lists read as empty and their entries that are not
/// maps are skipped (`colors` keeps every entry as text); figures read as numbers or texts
/// holding one (0 otherwise); flags are true only for the boolean true. The periods keep the
/// order the map sends them in. Value type.
struct WorkloadPage {
    /// `variant` "production" (green, with the orders list); any other is the standard one.
    bool production = false;
    QString lang;
    QString logo;
    /// The board's texts (`copy`), a missing one reading "" (`text`).
    QHash<QString, QString> copy;
    /// `config.colors` as texts (the palette reads them), `config.rotateMs` and
    /// `config.productionOnly`.
    QStringList colors;
    qint64 rotateMs = 15000;
    bool productionOnly = false;
    QList<WorkloadPeriod> periods;
    QString today;
    QString updated;
    QList<WorkloadGroup> groups;

    [[nodiscard]] QString text(const QString &key) const { return copy.value(key); }
    /// The days of a period (none when the map has no such period).
    [[nodiscard]] QStringList periodDays(const QString &key) const;

    [[nodiscard]] static WorkloadPage fromJson(const kjson::Object &map);
};

} // namespace tvb
