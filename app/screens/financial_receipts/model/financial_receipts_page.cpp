/*
 * Turns the server's answer for the expense receipts page into one value that the screen reads,
 * and looks up caption texts in it. Reading happens in a single pass: three plain texts go through
 * a field table, then the rights, text maps, rows, card windows, sums, departments and back target
 * are filled in. Nested parts are delegated to `CardWindow` and `DeptTotals`.
 */
#include "screens/financial_receipts/model/financial_receipts_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "screens/financial_receipts/model/receipt_ledger.h"

namespace receipts {

QString FinancialReceiptsPage::label(std::string_view key) const
{
    // The size is passed along because a string_view need not end in a null character.
    return labels.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
}

QString FinancialReceiptsPage::monthLabel(std::string_view key) const
{
    return monthLabels.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
}

FinancialReceiptsPage FinancialReceiptsPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&FinancialReceiptsPage::title, "title"),
                   kfield::text(&FinancialReceiptsPage::subtitle, "subtitle"),
                   kfield::text(&FinancialReceiptsPage::month, "month")};
    FinancialReceiptsPage page = kfield::read<FinancialReceiptsPage>(answer, kFields);
    page.answer = answer;
    // A right sent as 1 or as the text "true" is dropped here, so `can` answers false for it just
    // as for an absent one.
    for (const auto &entry : kjson::object(answer, "can"))
        if (kjson::isTrue(&entry.value()))
            page.rights.insert(kjson::qstr(entry.key()));
    page.labels = kjson::textMap(kjson::at(answer, "labels"));
    page.monthLabels = kjson::textMap(kjson::at(answer, "month_labels"));
    page.deptLabels = kjson::textMap(kjson::at(answer, "dept_labels"));
    page.rows = kjson::objects(answer, "rows");
    for (const kjson::Object &window : kjson::objects(answer, "windows"))
        page.windows.append(CardWindow::fromJson(window));
    const kjson::Object sums = kjson::object(answer, "sums");
    page.sumAmount = money(kjson::real(sums, "amount"));
    page.sumCount = kjson::str(sums, "count");
    for (const auto &entry : kjson::object(answer, "departments"))
        page.departments.append({kjson::qstr(entry.key()), kjson::str(&entry.value())});
    // Stays nullopt without a map, which keeps "no totals sent" apart from totals that are empty.
    if (const kjson::Object *deptMonths = kjson::obj(kjson::at(answer, "dept_months")))
        page.deptMonths = DeptTotals::fromJson(*deptMonths);
    const kjson::Object back = kjson::object(answer, "back");
    page.backRoute = kjson::str(back, "route");
    page.backArgs = kjson::object(back, "args");
    return page;
}

} // namespace receipts
