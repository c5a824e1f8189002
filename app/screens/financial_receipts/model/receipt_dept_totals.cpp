/*
 * Reads card windows and the department-by-month totals from the answer's maps.
 * `DeptTotals::fromJson` builds one table over everything and, when payment groups are sent, one
 * more per known group, all through `DeptTable::fromJson` with the same department names. Months
 * and their card windows are read inside each table.
 */
#include "screens/financial_receipts/model/receipt_dept_totals.h"

#include "screens/financial_receipts/model/receipt_ledger.h"

namespace receipts {

namespace {

// Keeps each key it is given, so a table's `totals` also holds "_all" when the server sends it;
// walk `columns`, not this map, to list departments.
QHash<QString, double> amountsOf(const kjson::Object &by)
{
    QHash<QString, double> out;
    for (const auto &entry : by)
        out.insert(kjson::qstr(entry.key()), kjson::real(&entry.value()));
    return out;
}

} // namespace

CardWindow CardWindow::fromJson(const kjson::Object &window, std::string_view labelKey)
{
    CardWindow out;
    out.label = kjson::str(window, labelKey);
    out.start = cardDay(kjson::str(window, "start"));
    out.end = cardDay(kjson::str(window, "end"));
    out.unset = kjson::isTrue(kjson::at(window, "unset"));
    // Read twice: a closing day that is no number keeps its text here while `closeDay` becomes 0.
    out.closeDayText = kjson::str(window, "close_day");
    out.closeDay = kjson::real(window, "close_day");
    out.by = amountsOf(kjson::object(window, "by"));
    out.total = kjson::real(window, "total");
    return out;
}

DeptTable DeptTable::fromJson(const kjson::Object &depts, const kjson::Value *months,
                              const kjson::Object &totals)
{
    DeptTable out;
    out.totals = amountsOf(totals);
    out.all = kjson::real(totals, "_all");
    for (const auto &entry : depts) {
        const QString key = kjson::qstr(entry.key());
        // A missing total reads as 0 and hides the column too. Only the column goes: the amounts
        // stay in `totals` and in each month's `by`.
        if (key == QLatin1String("unclassified") && !(kjson::real(totals, "unclassified") > 0))
            continue;
        out.columns.append({key, kjson::str(&entry.value())});
    }
    for (const kjson::Object &row : kjson::objects(months)) {
        DeptMonth month;
        month.month = kjson::str(row, "month");
        month.by = amountsOf(kjson::object(row, "by"));
        month.total = kjson::real(row, "total");
        for (const kjson::Object &card : kjson::objects(row, "cards"))
            month.cards.append(CardWindow::fromJson(card, "brand"));
        out.months.append(std::move(month));
    }
    return out;
}

QStringList DeptTable::keys() const
{
    QStringList out;
    for (const auto &[key, name] : columns)
        out.append(key);
    return out;
}

DeptTotals DeptTotals::fromJson(const kjson::Object &data)
{
    DeptTotals out;
    const kjson::Object depts = kjson::object(data, "depts");
    out.whole =
        DeptTable::fromJson(depts, kjson::at(data, "months"), kjson::object(data, "totals"));
    // `whole` is already filled at this point, so it can be used whether or not `grouped` gets
    // set.
    const kjson::Object *groups = kjson::obj(kjson::at(data, "groups"));
    if (!groups || groups->empty())
        return out;
    out.grouped = true;
    for (const char *kind : {"cash", "card", "unclassified"}) {
        const kjson::Object *group = kjson::obj(kjson::at(*groups, kind));
        if (!group)
            continue;
        // Each group's own totals decide its columns: with 500 unclassified overall but 0 under
        // cash, `whole` has the unclassified column and the cash table does not.
        out.groups.append(
            {QString::fromLatin1(kind), DeptTable::fromJson(depts, kjson::at(*group, "months"),
                                                            kjson::object(*group, "totals"))});
    }
    return out;
}

} // namespace receipts
