#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

/// The sales revenue page's readings of the server's values, pure, any thread.
namespace salesrev {
/// The year choices: each of the page's `years` read as a whole number, without repeats, then
/// `year` when it is not among them.
[[nodiscard]] QList<qint64> yearChoices(const kjson::Object &page, qint64 year);
/// A JSON text decoded as an object; empty when it is empty, not JSON or not an object.
[[nodiscard]] kjson::Object jsonMap(const QString &text);
} // namespace salesrev

/// One key figure of the month.
struct SalesRevenueKpi {
    QString label;
    QString value;
    QString tone;
};

/// The actual or forecast totals: the amounts (decimals), the number of rows as shown and as
/// a whole number.
struct SalesRevenueTotals {
    double sales = 0;
    double payment = 0;
    double profit = 0;
    QString rowsText;
    qint64 rows = 0;
};

/// One sales setting as the table shows it; `record` is the row as it came, which the edit
/// form starts from and the actions post back (free-form).
struct SalesRevenueSetting {
    QString serviceType;
    QString calcLabel;
    QString priceLabel;
    QString workerLabel;
    qint64 workerId = 0;
    QString effectiveFrom;
    QString effectiveTo;
    QString status;
    kjson::Object record;
};

/// One fixed cost of the month; `record` as with `SalesRevenueSetting`.
struct SalesRevenueFixedCost {
    QString label;
    double amount = 0;
    QString status;
    QString internalNote;
    kjson::Object record;
};

/// One row per worker and service of the month.
struct SalesRevenueRow {
    QString workDate;
    QString workerName;
    QString workerCode;
    QString serviceType;
    bool individual = false;
    bool forecast = false;
    QString storeName;
    QString qtyLabel;
    QString priceLabel;
    QString salesAmountLabel;
    QString paymentAmountLabel;
    QString grossProfitLabel;
    double grossProfit = 0;
};

/// One change of a sales setting. `oldValues` and `newValues` are the change's own JSON texts
/// decoded (a text that is no JSON map reads as empty); their fields are the server's.
struct SalesRevenueChange {
    qint64 id = 0;
    QString changedAt;
    QString serviceType;
    qint64 workerId = 0;
    QString workerCode;
    QString workerName;
    QString effectiveFrom;
    QString effectiveTo;
    QString changedByName;
    QString changedBy;
    kjson::Object oldValues;
    kjson::Object newValues;
};

/// A person the form may target: the id sent back, the code and name shown.
struct SalesStaffMember {
    QString id;
    QString code;
    QString name;
};

/// The answer of the monthly sales revenue (`sales_revenue_page.php`). No answer fails the
/// load here: a member that is missing or of another kind reads as empty, lists that are no
/// list as none and their entries that are not maps are skipped. `year`, `month`, ids and row
/// counts read by `kjson::wholeText` (0 when they do not), amounts by `kjson::real`,
/// flags as the JSON literal true only; texts as the server writes them. `labels` keeps its
/// non-empty texts. The form's choices keep the answer's order (`service_options` and
/// `calc_options`, maps of value to label; `calcOptionsMap` holds the latter's labels as texts).
/// Free-form, as the server sends them: each row's `record`, the form's starting records
/// `defaults` and `fixedDefaults` and the invoice route's `args`. Value type.
struct SalesRevenuePage {
    qint64 year = 0;
    qint64 month = 0;
    bool canEdit = false;
    QHash<QString, QString> labels;
    QString invoiceRoute;
    qint64 invoiceId = 0;
    kjson::Object invoiceArgs;
    QString invoiceUrl;
    /// The page's `years` as `salesrev::yearChoices` reads them, without the chosen year.
    QList<qint64> years;
    QList<SalesRevenueKpi> kpis;
    SalesRevenueTotals actual;
    SalesRevenueTotals forecast;
    QList<SalesRevenueSetting> settings;
    QList<SalesRevenueFixedCost> fixedCosts;
    QList<SalesRevenueRow> rows;
    QList<SalesRevenueChange> history;
    kjson::Object defaults;
    kjson::Object fixedDefaults;
    QList<QPair<QString, QString>> serviceChoices;
    QList<QPair<QString, QString>> calcChoices;
    /// `calc_options` as texts: the labels the history's modes are shown by.
    QHash<QString, QString> calcOptionsMap;
    /// The people by source ("posting", "card", …), in the answer's order.
    QHash<QString, QList<SalesStaffMember>> staff;

    /// The year choices: `years`, then `year` when it is not among them.
    [[nodiscard]] QList<qint64> yearChoices(qint64 chosen) const;

    [[nodiscard]] static SalesRevenuePage fromJson(const kjson::Object &answer);
};
