#pragma once

#include "core/json.h"
#include "core/json_read.h"

#include <QHash>
#include <QList>
#include <QString>

namespace area::field_pages {

/// One person present on the day.
struct DailyReportPerson {
    QString name;
    QString photo;
    QString firstIn;
    QString lastOut;
    /// Only for the JSON literal true: the day is still open.
    bool stillOpen = false;
    QString dept;
    QString company;
    QString service;
    qint64 idlePct = 0;
    qint64 overdueTotal = 0;
    qint64 doneTotal = 0;
};

/// The counters of one business area: every member read as a whole number (`kjson::integerOrHex`)
/// and as an amount (a finite number, a numeric text too; else 0).
struct DailyReportArea {
    QHash<QString, qint64> counts;
    QHash<QString, double> amounts;

    [[nodiscard]] qint64 count(const QString &field) const { return counts.value(field); }
    [[nodiscard]] double amount(const QString &field) const { return amounts.value(field); }
};

/// The answer of daily_report_page.php: one working day. Texts as they come (`str`: a number as
/// its digits, "" for none), counts read with `kjson::integerOrHex` (a number truncated, else the
/// text as an integer, else 0). A `people` that is neither a list nor null fails the load
/// (`KShapeError`), its entries that are not maps are skipped; `labels`, `kpis`, `areas` or an area
/// that is no map reads as an empty one. Value type.
struct DailyReportPage {
    QString title;
    QString date;
    QString today;
    QString prev;
    QString next;
    /// The body's texts: a key without a text reads as the key itself.
    kjson::Labels labels;
    /// `kpis`, every member read with `kjson::integerOrHex`.
    QHash<QString, qint64> kpis;
    QList<DailyReportPerson> people;
    /// `areas` by key.
    QHash<QString, DailyReportArea> areas;

    [[nodiscard]] qint64 kpi(const QString &key) const { return kpis.value(key); }

    [[nodiscard]] static DailyReportPage fromJson(const kjson::Object &answer);
};

} // namespace area::field_pages
