#pragma once

#include "core/json.h"
#include "core/json_read.h"

#include <QDate>
#include <QList>
#include <QString>

#include <string_view>

/// The ledger of expense receipts without widgets (amounts are read by `kjson::real`: a number,
/// or a text that reads as one with blanks around ignored, finite, else 0): the money format, the
/// receipt month (its period, its value when the ledger opens, its shift by months), the department
/// filter, the grouping by payment (cash, each card brand, unclassified) and the row sums the
/// totals strip shows. Free functions without state; any thread.
namespace receipts {

/// `amount` as "#,##0.##": groups of three digits with ",", at most two fraction digits
/// rounded half away from zero, trailing zeros and a lone point dropped, "-" before a negative
/// amount, no currency sign. A value that is no finite number gives "0".
[[nodiscard]] QString money(double amount);
/// A year-month-day text as month/day without leading zeros ("2025-04-07" → "4/7"); a text
/// that does not split into three parts at "-" comes back unchanged, a part that is no integer
/// stays as it is.
[[nodiscard]] QString cardDay(const QString &date);

/// The first and the last day of a month, "YYYY-MM-DD".
struct Period {
    QString from;
    QString to;
    bool operator==(const Period &) const = default;
};

/// The month text ("YYYY-MM") of a date.
[[nodiscard]] QString monthOf(QDate date);
/// Whether `text` is exactly four digits, "-" and two digits.
[[nodiscard]] bool isMonthText(const QString &text);
/// The period of a month text; a year or month that does not read takes today's. Month 13 runs
/// into January of the year after.
[[nodiscard]] Period monthRange(const QString &month, QDate today = QDate::currentDate());
/// The month `shift` months after `month` (before when negative).
[[nodiscard]] QString shiftMonth(const QString &month, int shift,
                                 QDate today = QDate::currentDate());
/// The month the ledger opens with: the argument "month" when it is "YYYY-MM" with a month from
/// 01 to 12, else the first seven characters of "from" when that is "YYYY-MM-DD" with such a
/// month, else today's month.
[[nodiscard]] QString initialMonth(const kjson::Object &args, QDate today = QDate::currentDate());

/// The rows of department `code` (the `text` of "expense_department" equal to it), or all rows
/// for "all".
[[nodiscard]] QList<kjson::Object> departmentRows(const QList<kjson::Object> &rows,
                                                  const QString &code);
/// How many of `rows` belong to department `code` (all of them for "all").
[[nodiscard]] int departmentCount(const QList<kjson::Object> &rows, const QString &code);

/// One payment group of the ledger: cash, one card brand, or the unclassified receipts.
struct LedgerGroup {
    enum Order { Cash = 0, Card = 1, Unclassified = 2 };
    /// "cash", "card:" and the brand, or "none".
    QString key;
    /// The cash label, the brand, or the unclassified label.
    QString label;
    int order = Cash;
    /// The group's rows in input order: the rows given to `ledgerGroups`, which must outlive
    /// the group.
    QList<const kjson::Object *> rows;
    double amount = 0;
    double taxAmount = 0;

    [[nodiscard]] bool isCash() const { return key == QLatin1String("cash"); }
    [[nodiscard]] bool isCard() const { return key.startsWith(QLatin1String("card:")); }
};

/// The rows grouped by "payment_type": "cash" into the cash group, "card" into one group per
/// "card_brand" (an empty brand reads "Card"), anything else into the unclassified group; the
/// groups sorted by order, then by label code unit by code unit.
[[nodiscard]] QList<LedgerGroup> ledgerGroups(const QList<kjson::Object> &rows,
                                              const QString &cashLabel,
                                              const QString &unclassifiedLabel);

/// What the totals strip shows: the sums of the amounts and taxes (not rounded), the net
/// (amount minus tax, rounded to two decimals) and the count.
struct Sums {
    double amount = 0;
    double taxAmount = 0;
    double net = 0;
    int count = 0;
};
[[nodiscard]] Sums rowSums(const QList<kjson::Object> &rows);

/// The month's totals a page sends (`sums`): its `amount` and `tax_amount`, each read as
/// `kjson::real` (0 when it does not read; a `sums` that is no map reads as zeros).
struct MonthSums {
    double amount = 0;
    double taxAmount = 0;

    [[nodiscard]] static MonthSums fromJson(const kjson::Object &sums);
};

/// The groups of `rows` and their sums (as `ledgerGroups` and `rowSums` give them), in one
/// pass over the rows.
struct Ledger {
    QList<LedgerGroup> groups;
    Sums sums;
};
[[nodiscard]] Ledger ledger(const QList<kjson::Object> &rows, const QString &cashLabel,
                            const QString &unclassifiedLabel);
[[nodiscard]] Sums rowSums(const QList<const kjson::Object *> &rows);
/// `value` rounded to two decimals, halves away from zero.
[[nodiscard]] double roundCents(double value);

/// The running balance after each row: the sum of the amounts up to and including it.
[[nodiscard]] QList<double> runningBalances(const QList<const kjson::Object *> &rows);

} // namespace receipts
