#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace tvb::department {

/// `config.pageMs` truncated, 12000 when missing, null or not a number, clamped to
/// 4000..120000.
[[nodiscard]] qint64 pageMs(const kjson::Object &board);

} // namespace tvb::department

namespace tvb {

/// A KPI chip of a department: its tone and icon words, label and figures.
struct DepartmentKpi {
    QString tone;
    QString icon;
    QString label;
    qint64 count = 0;
    qint64 items = 0;
    qint64 overdue = 0;
};

/// A task row of a department.
struct DepartmentTask {
    QString id;
    QString order;
    QString title;
    QString person;
    QString photo;
    QString section;
    QString priority;
    QString tone;
    QString situation;
    /// Epoch milliseconds; 0 for none (not a number, or beyond the dates a clock can show).
    qint64 dueMs = 0;
    qint64 createdMs = 0;
    /// `items` is a map with members: the thumbnails show.
    bool hasItems = false;
    /// The first three `items.thumbs` as texts (blanks kept).
    QStringList thumbs;
    qint64 itemsCount = 0;
    QString itemsQty;
};

/// A department of the board.
struct Department {
    QString key;
    QString label;
    qint64 count = 0;
    qint64 overdue = 0;
    QList<DepartmentKpi> kpis;
    QList<DepartmentTask> tasks;
};

/// The department board's map (`kind` "department"). No map fails: texts read as `textOrJson`
/// (a number as its digits, a list or map as its JSON, "" for none or null); `copy`, `payload`,
/// `totals` and an `items` that are no maps read as empty ones; lists that are no lists read as
/// empty and their entries that are not maps are skipped (`thumbs` keeps every entry as text).
/// Counts read as numbers or texts holding one, truncated (beyond ±1e15 held there; 0
/// otherwise); task times likewise, 0 beyond ±8.64e15. Value type.
struct DepartmentPage {
    QString logo;
    QString lang;
    /// The board's texts (`copy`), a missing one reading "" (`text`).
    QHash<QString, QString> copy;
    /// The company totals by key.
    QHash<QString, qint64> totals;
    QString updated;
    QList<Department> departments;
    qint64 pageMs = 12000;

    [[nodiscard]] QString text(const QString &key) const { return copy.value(key); }

    [[nodiscard]] static DepartmentPage fromJson(const kjson::Object &map);
};

} // namespace tvb
