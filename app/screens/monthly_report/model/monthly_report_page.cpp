#include "screens/monthly_report/model/monthly_report_page.h"

#include "core/json_read.h"

#include <cmath>

namespace area::monthly_report {

namespace {

QList<MonthlyReportAlert> alertsOf(const kjson::Object &alerts, std::string_view key)
{
    QList<MonthlyReportAlert> out;
    for (const kjson::Object &entry : kjson::objects(alerts, key)) {
        MonthlyReportAlert alert;
        alert.name = kjson::str(entry, "name");
        alert.dept = kjson::str(entry, "dept");
        alert.amountLabel = kjson::str(entry, "amount_label");
        alert.date = kjson::str(entry, "date");
        alert.label = kjson::str(entry, "label");
        alert.marginLabel = kjson::str(entry, "margin_label");
        alert.link = kjson::object(entry, "link");
        out.append(std::move(alert));
    }
    return out;
}

QList<MonthlyReportDoc> docsOf(const kjson::Object &block, std::string_view key)
{
    QList<MonthlyReportDoc> out;
    for (const kjson::Object &doc : kjson::objects(block, key))
        out.append({kjson::str(doc, "id"), kjson::str(doc, "name"), kjson::str(doc, "date")});
    return out;
}

} // namespace

QList<MonthlyReportChoice> MonthlyReportChoice::listOf(const kjson::Object &page,
                                                       std::string_view key)
{
    QList<MonthlyReportChoice> out;
    for (const kjson::Object &option : kjson::objects(page, key))
        out.append({kjson::str(option, "value"), kjson::str(option, "label")});
    return out;
}

QString targetPrefill(const kjson::Value *target)
{
    if (!kjson::has(target))
        return {};
    return QString::number(qint64(std::round(kjson::real(target))));
}

MonthlyReportDelta MonthlyReportDelta::fromJson(const kjson::Object &delta)
{
    MonthlyReportDelta out;
    const kjson::Value *value = kjson::at(delta, "value");
    out.hasValue = kjson::has(value);
    out.value = out.hasValue ? kjson::real(value) : 0.0;
    out.label = kjson::str(delta, "label");
    return out;
}

MonthlyReportSide MonthlyReportSide::fromJson(const kjson::Object &block)
{
    MonthlyReportSide out;
    for (const kjson::Object &entry : kjson::objects(block, "slices")) {
        MonthlyReportSlice slice;
        slice.value = kjson::real(entry, "value");
        slice.color = kjson::str(entry, "color");
        slice.label = kjson::str(entry, "label");
        slice.valueLabel = kjson::str(entry, "value_label");
        slice.pctLabel = kjson::str(entry, "pct_label");
        slice.link = kjson::object(entry, "link");
        out.slices.append(std::move(slice));
    }
    for (const kjson::Object &entry : kjson::objects(block, "top")) {
        MonthlyReportTopItem item;
        item.name = kjson::str(entry, "name");
        item.dept = kjson::str(entry, "dept");
        item.date = kjson::str(entry, "date");
        item.amountLabel = kjson::str(entry, "amount_label");
        item.statusLabel = kjson::str(entry, "status_label");
        item.statusTone = kjson::str(entry, "status_tone");
        out.top.append(std::move(item));
    }
    out.totalLabel = kjson::str(block, "total_label");
    out.link = kjson::object(block, "link");
    return out;
}

MonthlyReportAlerts MonthlyReportAlerts::fromJson(const kjson::Object &alerts)
{
    return {alertsOf(alerts, "overdue"), alertsOf(alerts, "due_soon"),
            alertsOf(alerts, "low_margin")};
}

MonthlyReportDeptRow MonthlyReportDeptRow::fromJson(const kjson::Object &row)
{
    MonthlyReportDeptRow out;
    out.key = kjson::str(row, "key");
    out.label = kjson::str(row, "label");
    out.color = kjson::str(row, "color");
    out.icon = kjson::str(row, "icon");
    out.targetLabel = kjson::str(row, "target_label");
    const kjson::Value *target = kjson::at(row, "target");
    out.hasTarget = kjson::has(target);
    out.targetPrefill = area::monthly_report::targetPrefill(target);
    out.inLabel = kjson::str(row, "in_label");
    out.inLink = kjson::object(row, "in_link");
    const kjson::Value *achievement = kjson::at(row, "achievement");
    if (kjson::has(achievement))
        out.achievement = kjson::real(achievement);
    out.achievementLabel = kjson::str(row, "achievement_label");
    out.outLabel = kjson::str(row, "out_label");
    out.outLink = kjson::object(row, "out_link");
    out.balance = kjson::real(row, "balance");
    out.balanceLabel = kjson::str(row, "balance_label");
    out.marginLabel = kjson::str(row, "margin_label");
    return out;
}

MonthlyReportDeptSummary MonthlyReportDeptSummary::fromJson(const kjson::Object &block)
{
    MonthlyReportDeptSummary out;
    out.hasTargets = kjson::isTrue(kjson::at(block, "has_targets"));
    for (const kjson::Object &row : kjson::objects(block, "rows"))
        out.rows.append(MonthlyReportDeptRow::fromJson(row));
    out.total = MonthlyReportDeptRow::fromJson(kjson::object(block, "total"));
    return out;
}

MonthlyReportLabor MonthlyReportLabor::fromJson(const kjson::Object &block)
{
    MonthlyReportLabor out;
    out.active = kjson::isTrue(kjson::at(block, "active"));
    for (const kjson::Object &entry : kjson::objects(block, "depts")) {
        MonthlyReportLaborDept dept;
        dept.key = kjson::str(entry, "key");
        dept.label = kjson::str(entry, "label");
        dept.color = kjson::str(entry, "color");
        dept.icon = kjson::str(entry, "icon");
        dept.weightLabel = kjson::str(entry, "weight_label");
        dept.rateLabel = kjson::str(entry, "rate_label");
        dept.amountLabel = kjson::str(entry, "amount_label");
        out.depts.append(std::move(dept));
    }
    for (const kjson::Object &entry : kjson::objects(block, "members")) {
        MonthlyReportLaborMember member;
        member.key = kjson::str(entry, "key");
        member.name = kjson::str(entry, "name");
        member.weights = kjson::textMap(kjson::at(entry, "w"));
        member.sumLabel = kjson::str(entry, "sum_label");
        member.sinceLabel = kjson::str(entry, "since_label");
        out.members.append(std::move(member));
    }
    out.weightSumLabel = kjson::str(block, "weight_sum_label");
    out.rateSumLabel = kjson::str(block, "rate_sum_label");
    out.amountSumLabel = kjson::str(block, "amount_sum_label");
    out.totalLabel = kjson::str(block, "total_label");
    return out;
}

MonthlyReportCashflow MonthlyReportCashflow::fromJson(const kjson::Object &block)
{
    MonthlyReportCashflow out;
    out.openingSet = kjson::isTrue(kjson::at(block, "opening_set"));
    out.openingDate = kjson::str(block, "opening_date");
    out.sourceLine = kjson::str(block, "source_line");
    out.openingLabel = kjson::str(block, "opening_label");
    out.inLabel = kjson::str(block, "in_label");
    out.outLabel = kjson::str(block, "out_label");
    out.closingLabel = kjson::str(block, "closing_label");
    out.openingInput = kjson::str(block, "opening_input");
    const kjson::Value *carry = kjson::at(block, "carryover");
    if (kjson::has(carry)) {
        const kjson::Object carryover = kjson::object(carry);
        out.carryover = Carryover{kjson::str(carryover, "value"), kjson::str(carryover, "hint")};
    }
    return out;
}

MonthlyReportCosts MonthlyReportCosts::fromJson(const kjson::Object &block)
{
    MonthlyReportCosts out;
    for (const kjson::Object &entry : kjson::objects(block, "rows")) {
        MonthlyReportCostRow row;
        row.label = kjson::str(entry, "label");
        row.amountLabel = kjson::str(entry, "amount_label");
        row.pctLabel = kjson::str(entry, "pct_label");
        row.pct = kjson::real(entry, "pct");
        row.amount = kjson::real(entry, "amount");
        row.link = kjson::object(entry, "link");
        row.delta = MonthlyReportDelta::fromJson(kjson::object(entry, "delta"));
        for (const kjson::Object &part : kjson::objects(entry, "dept_split"))
            row.deptSplit.append({kjson::str(part, "label"), kjson::str(part, "amount_label")});
        out.rows.append(std::move(row));
    }
    out.totalLabel = kjson::str(block, "total_label");
    out.splitLabel = kjson::str(block, "split_label");
    out.link = kjson::object(block, "link");
    return out;
}

MonthlyReportDocs MonthlyReportDocs::fromJson(const kjson::Object &block)
{
    MonthlyReportDocs out;
    out.outsourcingLabel = kjson::str(block, "outsourcing_label");
    out.personnelLabel = kjson::str(block, "personnel_label");
    out.outsourcing = docsOf(block, "outsourcing");
    out.personnel = docsOf(block, "personnel");
    return out;
}

MonthlyReportPersonnel MonthlyReportPersonnel::fromJson(const kjson::Object &block)
{
    MonthlyReportPersonnel out;
    for (const kjson::Object &entry : kjson::objects(block, "roster"))
        out.roster.append({kjson::str(entry, "code"), kjson::str(entry, "name"),
                           kjson::str(entry, "rule"), kjson::str(entry, "gross"),
                           kjson::str(entry, "social")});
    if (const kjson::Value *version = kjson::at(block, "version"))
        out.version = *version;
    for (const kjson::Object &entry : kjson::objects(block, "alloc"))
        out.alloc.append({kjson::str(entry, "label"), kjson::str(entry, "amount_label")});
    out.allocTotalLabel = kjson::str(block, "alloc_total_label");
    return out;
}

MonthlyReportPage MonthlyReportPage::fromJson(const kjson::Object &page)
{
    MonthlyReportPage out;
    out.month = kjson::str(page, "month");
    out.pdfLang = kjson::str(page, "pdf_lang");
    out.canEdit = kjson::isTrue(kjson::at(page, "can_edit"));
    out.confirmed = kjson::isTrue(kjson::at(page, "confirmed"));
    out.labels = kjson::textMap(kjson::at(page, "labels"));
    out.months = MonthlyReportChoice::listOf(page, "months");
    out.pdfLangs = MonthlyReportChoice::listOf(page, "pdf_langs");
    const kjson::Object stamp = kjson::object(page, "stamp");
    out.updatedAt = kjson::str(stamp, "updated_at");
    out.updatedBy = kjson::str(stamp, "updated_by");
    for (const kjson::Object &entry : kjson::objects(page, "cards")) {
        MonthlyReportCard card;
        card.key = kjson::str(entry, "key");
        card.tone = kjson::str(entry, "tone");
        card.label = kjson::str(entry, "label");
        card.valueLabel = kjson::str(entry, "value_label");
        card.splitLabel = kjson::str(entry, "split_label");
        card.delta = MonthlyReportDelta::fromJson(kjson::object(entry, "delta"));
        card.lowerIsBetter = kjson::isTrue(kjson::at(entry, "lower_is_better"));
        out.cards.append(std::move(card));
    }
    const kjson::Object override = kjson::object(page, "override");
    out.override.current = kjson::isTrue(kjson::at(override, "current"));
    out.override.prev = kjson::isTrue(kjson::at(override, "prev"));
    out.override.at = kjson::str(override, "at");
    out.override.by = kjson::str(override, "by");
    out.override.source = kjson::str(override, "source");
    out.override.sales = kjson::str(override, "sales");
    out.override.out = kjson::str(override, "out");
    out.in = MonthlyReportSide::fromJson(kjson::object(page, "in"));
    out.out = MonthlyReportSide::fromJson(kjson::object(page, "out"));
    out.deptSummary = MonthlyReportDeptSummary::fromJson(kjson::object(page, "dept_summary"));
    const kjson::Value *labor = kjson::at(page, "labor_alloc");
    if (kjson::has(labor))
        out.labor = MonthlyReportLabor::fromJson(kjson::object(labor));
    out.cashflow = MonthlyReportCashflow::fromJson(kjson::object(page, "cashflow"));
    out.costClass = MonthlyReportCosts::fromJson(kjson::object(page, "cost_class"));
    out.expenses = MonthlyReportCosts::fromJson(kjson::object(page, "expenses"));
    out.docs = MonthlyReportDocs::fromJson(kjson::object(page, "expense_docs"));
    const kjson::Value *personnel = kjson::at(page, "personnel");
    if (kjson::has(personnel))
        out.personnel = MonthlyReportPersonnel::fromJson(kjson::object(personnel));
    out.personnelManual = kjson::str(page, "personnel_manual");
    out.alerts = MonthlyReportAlerts::fromJson(kjson::object(page, "alerts"));
    out.notes = kjson::str(page, "notes");
    return out;
}

} // namespace area::monthly_report
