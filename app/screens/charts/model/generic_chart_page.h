#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

/// The count and the amount of one period, or their change in per cent.
struct ChartFigures {
    double count = 0;
    double amount = 0;
};

/// A day's (or a month's) series of the two periods, by count and by amount.
struct ChartSeries {
    QList<double> currentCount;
    QList<double> previousCount;
    QList<double> currentAmount;
    QList<double> previousAmount;
};

/// One bar pair of the breakdown: its label and the two periods' count and amount.
struct ChartBreakdownRow {
    QString label;
    ChartFigures current;
    ChartFigures previous;
};

/// The answer of `generic_chart_page.php`: the page's words (`t`) and its `chart` — whether it
/// is empty and has amounts, the currency and mode, the two periods' labels, their totals and
/// change, the daily (or monthly) series with their captions, and the breakdown by status (by
/// responsible person when the status list has no rows). No answer fails the load: texts read
/// as `kjson::str` does, figures as `kjson::real` (0 for none), series entries as finite numbers
/// (0 otherwise), flags only as the literal true; maps and lists of another kind read as empty,
/// breakdown entries that are not maps are skipped. Value type.
struct GenericChartPage {
    QHash<QString, QString> texts;
    bool empty = false;
    bool hasAmount = false;
    QString currency;
    QString mode;
    QString currentLabel;
    QString previousLabel;
    ChartFigures currentTotals;
    ChartFigures previousTotals;
    ChartFigures deltaPct;
    QStringList dailyLabels;
    ChartSeries daily;
    /// Whether the server sent a status breakdown (a list with entries): the title says so.
    bool byStatus = false;
    QList<ChartBreakdownRow> breakdown;

    /// The word `key` of `t`; the key itself when the page has none (or an empty one).
    [[nodiscard]] QString t(const QString &key) const;
    /// The breakdown's captions: each row's label, "—" for none.
    [[nodiscard]] QStringList breakdownCaptions() const;

    [[nodiscard]] static GenericChartPage fromJson(const kjson::Object &answer);
};
