#pragma once

#include "core/json.h"
#include "screens/financial_receipts/model/receipt_dept_totals.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <string_view>
#include <utility>

namespace receipts {

/// The answer of the expense receipts page: the head (title, subtitle), the month it settled
/// on, the rights (`can`: those that are the literal true), the texts maps (`labels`,
/// `month_labels`, `dept_labels`, each read once: a missing text reads ""), the ledger rows
/// (handed on as they came), the card windows (`CardWindow`), the month's sums (the amount in
/// the money format, the count as a text), the departments in their order, the totals by
/// department (`dept_months`, only when it is a map, read as `DeptTotals`), where "back" leads,
/// and the answer itself, which the receipt editor opens with. No answer fails the load: texts
/// read as `str` (a number as its digits, "" for none), a list member that is no list reads as
/// empty (entries that are not maps skipped), a map member that is no map as an empty one.
/// Value type.
struct FinancialReceiptsPage {
    kjson::Object answer;
    QString title;
    QString subtitle;
    QString month;
    QSet<QString> rights;
    QHash<QString, QString> labels;
    QHash<QString, QString> monthLabels;
    QHash<QString, QString> deptLabels;
    QList<kjson::Object> rows;
    QList<CardWindow> windows;
    QString sumAmount;
    QString sumCount;
    QList<std::pair<QString, QString>> departments;
    std::optional<DeptTotals> deptMonths;
    QString backRoute;
    kjson::Object backArgs;

    /// The `labels` entry `key`; "" when it has none.
    [[nodiscard]] QString label(std::string_view key) const;
    /// The `month_labels` entry `key`; "" when it has none.
    [[nodiscard]] QString monthLabel(std::string_view key) const;
    [[nodiscard]] bool can(const QString &right) const { return rights.contains(right); }

    [[nodiscard]] static FinancialReceiptsPage fromJson(const kjson::Object &answer);
};

} // namespace receipts
