#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <utility>

namespace receipts {

/// A card window of the ledger's month bar (`windows`) or of a month of the department totals
/// (`cards`): its label or brand, its first and last day as month/day (`cardDay`), whether its
/// closing day is unset (the literal true), the closing day as the server writes it and read
/// as a number (`kjson::real`: 0 when it does not read), the amounts by department and its total
/// (`kjson::real`, 0 for none).
struct CardWindow {
    QString label;
    QString start;
    QString end;
    bool unset = false;
    QString closeDayText;
    double closeDay = 0;
    QHash<QString, double> by;
    double total = 0;

    /// `label` from `labelKey` ("label" for the month bar, "brand" for the totals).
    [[nodiscard]] static CardWindow fromJson(const kjson::Object &window,
                                             std::string_view labelKey = "label");
};

/// A month of the department totals: its name, the amounts by department, its total and its
/// card windows.
struct DeptMonth {
    QString month;
    QHash<QString, double> by;
    double total = 0;
    QList<CardWindow> cards;
};

/// One table of the department totals: the columns shown (the departments in the server's
/// order, key and name; "unclassified" only with a total above 0), the months, and the totals
/// by department and of all (`_all`).
struct DeptTable {
    QList<std::pair<QString, QString>> columns;
    QList<DeptMonth> months;
    QHash<QString, double> totals;
    double all = 0;

    /// The table of `depts` (the department names), a `months` list value and its `totals`.
    [[nodiscard]] static DeptTable fromJson(const kjson::Object &depts, const kjson::Value *months,
                                            const kjson::Object &totals);
    /// The keys of `columns`.
    [[nodiscard]] QStringList keys() const;
};

/// A payment group's table of the department totals: "cash", "card" or "unclassified".
struct DeptGroup {
    QString kind;
    DeptTable table;
};

/// The department-by-month totals of the receipts page (`dept_months`), read where the page
/// arrives: one table over every receipt, or, when `groups` is a map that is not empty, one
/// table per payment group it holds as a map (cash, card, unclassified, in this order; other
/// groups are left out), each with the page's departments. Read tolerantly: amounts by
/// `kjson::real` (0 when they do not read), texts by `str`, a member of another kind as empty, list
/// entries that are not maps skipped; nothing fails. Value type.
struct DeptTotals {
    DeptTable whole;
    bool grouped = false;
    QList<DeptGroup> groups;

    [[nodiscard]] static DeptTotals fromJson(const kjson::Object &data);
};

} // namespace receipts
