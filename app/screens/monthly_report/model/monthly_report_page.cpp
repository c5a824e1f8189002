/*
 * Turns the server's monthly report map into a tree of plain values. `MonthlyReportPage::fromJson`
 * reads the whole page: a field table covers the texts, flags and nested records, and the code
 * after it adds lists, flattened maps and blocks that may be absent. The block readers above it
 * follow much the same pattern, with a table for simple members and loops for entries. Small
 * helpers read the alerts, documents and choices, and the choice reader also serves the line list
 * page. The input maps are only read, and no state is kept between calls apart from the constant
 * tables.
 */
#include "screens/monthly_report/model/monthly_report_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

#include <cmath>

namespace area::monthly_report {

namespace {

// Serves the three alert lists, which differ only in their `key`. They share one table, so a text
// that one kind of alert does not carry simply reads as "".
QList<MonthlyReportAlert> alertsOf(const kjson::Object &alerts, std::string_view key)
{
    QList<MonthlyReportAlert> out;
    for (const kjson::Object &entry : kjson::objects(alerts, key)) {
        // Being static, the table is one constant for all entries and calls and is not built again
        // on each pass. The same holds for the tables inside the loops further down.
        static constexpr auto kMonthlyReportAlertFields =
            std::tuple{kfield::text(&MonthlyReportAlert::name, "name"),
                       kfield::text(&MonthlyReportAlert::dept, "dept"),
                       kfield::text(&MonthlyReportAlert::amountLabel, "amount_label"),
                       kfield::text(&MonthlyReportAlert::date, "date"),
                       kfield::text(&MonthlyReportAlert::label, "label"),
                       kfield::text(&MonthlyReportAlert::marginLabel, "margin_label"),
                       kfield::record(&MonthlyReportAlert::link, "link")};
        MonthlyReportAlert alert =
            kfield::read<MonthlyReportAlert>(entry, kMonthlyReportAlertFields);
        // `alert` is not used after this, so its texts can be moved into the list instead of
        // copied.
        out.append(std::move(alert));
    }
    return out;
}

QList<MonthlyReportDoc> docsOf(const kjson::Object &block, std::string_view key)
{
    QList<MonthlyReportDoc> out;
    // The braces set the fields by position, so this order has to follow the struct's. All three
    // are texts, and a swap would still compile. The `id` stays a text too and is not checked to
    // be a number.
    for (const kjson::Object &doc : kjson::objects(block, key))
        out.append({kjson::str(doc, "id"), kjson::str(doc, "name"), kjson::str(doc, "date")});
    return out;
}

} // namespace

// Reads the options under `key` in the server's order. Options with a blank or repeated `value`
// are kept, so a search by value may meet more than one match.
QList<MonthlyReportChoice> MonthlyReportChoice::listOf(const kjson::Object &page,
                                                       std::string_view key)
{
    QList<MonthlyReportChoice> out;
    for (const kjson::Object &option : kjson::objects(page, key))
        out.append({kjson::str(option, "value"), kjson::str(option, "label")});
    return out;
}

// Keeps no target apart from a target of zero: no value gives an empty string, while 0 gives "0".
QString targetPrefill(std::optional<double> target)
{
    if (!target)
        return {};
    // Halves round away from zero: 1234.5 gives "1235" and -2.5 gives "-3". The whole-number cast
    // also shapes the text, because `QString::number` writes a double with six significant digits
    // by default and would turn 1234567 into "1.23457e+06".
    return QString::number(qint64(std::round(*target)));
}

// `hasValue` separates a change of zero from no change sent: a `value` of 0 gives true and 0.0, a
// missing one gives false and the same 0.0. Callers have to look at the flag before the number.
// The label is read in both cases.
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
        // The number and its two display texts are separate members of the answer; neither text is
        // worked out from `value` here.
        static constexpr auto kMonthlyReportSliceFields =
            std::tuple{kfield::real(&MonthlyReportSlice::value, "value"),
                       kfield::text(&MonthlyReportSlice::color, "color"),
                       kfield::text(&MonthlyReportSlice::label, "label"),
                       kfield::text(&MonthlyReportSlice::valueLabel, "value_label"),
                       kfield::text(&MonthlyReportSlice::pctLabel, "pct_label"),
                       kfield::record(&MonthlyReportSlice::link, "link")};
        MonthlyReportSlice slice =
            kfield::read<MonthlyReportSlice>(entry, kMonthlyReportSliceFields);
        out.slices.append(std::move(slice));
    }
    for (const kjson::Object &entry : kjson::objects(block, "top")) {
        static constexpr auto kMonthlyReportTopItemFields =
            std::tuple{kfield::text(&MonthlyReportTopItem::name, "name"),
                       kfield::text(&MonthlyReportTopItem::dept, "dept"),
                       kfield::text(&MonthlyReportTopItem::date, "date"),
                       kfield::text(&MonthlyReportTopItem::amountLabel, "amount_label"),
                       kfield::text(&MonthlyReportTopItem::statusLabel, "status_label"),
                       kfield::text(&MonthlyReportTopItem::statusTone, "status_tone")};
        MonthlyReportTopItem item =
            kfield::read<MonthlyReportTopItem>(entry, kMonthlyReportTopItemFields);
        out.top.append(std::move(item));
    }
    static constexpr auto kFields =
        std::tuple{kfield::text(&MonthlyReportSide::totalLabel, "total_label"),
                   kfield::record(&MonthlyReportSide::link, "link")};
    // `fill` adds to the object that already holds the slices and the top list. A `read` at this
    // point would return a new object without them.
    kfield::fill(block, kFields, out);
    return out;
}

MonthlyReportAlerts MonthlyReportAlerts::fromJson(const kjson::Object &alerts)
{
    // The order sets which list becomes which: overdue, due soon, low margin. All three have the
    // same type, so the compiler would not notice a swap.
    return {alertsOf(alerts, "overdue"), alertsOf(alerts, "due_soon"),
            alertsOf(alerts, "low_margin")};
}

// Also reads the summary's `total`, so a member added here reaches that line as well. The table
// takes the ready texts and the links; the target and the achievement follow separately because
// their absence has a meaning.
MonthlyReportDeptRow MonthlyReportDeptRow::fromJson(const kjson::Object &row)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&MonthlyReportDeptRow::key, "key"),
                   kfield::text(&MonthlyReportDeptRow::label, "label"),
                   kfield::text(&MonthlyReportDeptRow::color, "color"),
                   kfield::text(&MonthlyReportDeptRow::icon, "icon"),
                   kfield::text(&MonthlyReportDeptRow::targetLabel, "target_label"),
                   kfield::text(&MonthlyReportDeptRow::inLabel, "in_label"),
                   kfield::record(&MonthlyReportDeptRow::inLink, "in_link"),
                   kfield::text(&MonthlyReportDeptRow::achievementLabel, "achievement_label"),
                   kfield::text(&MonthlyReportDeptRow::outLabel, "out_label"),
                   kfield::record(&MonthlyReportDeptRow::outLink, "out_link"),
                   kfield::real(&MonthlyReportDeptRow::balance, "balance"),
                   kfield::text(&MonthlyReportDeptRow::balanceLabel, "balance_label"),
                   kfield::text(&MonthlyReportDeptRow::marginLabel, "margin_label")};
    MonthlyReportDeptRow out = kfield::read<MonthlyReportDeptRow>(row, kFields);
    const kjson::Value *target = kjson::at(row, "target");
    out.hasTarget = kjson::has(target);
    // The full name is needed: inside this struct the bare `targetPrefill` would find the member
    // of that name and not the free function. `sentReal` gives an optional, so a target without a
    // number leaves the prefill empty. With 1500.4 it becomes "1500".
    out.targetPrefill = area::monthly_report::targetPrefill(kjson::sentReal(target));
    const kjson::Value *achievement = kjson::at(row, "achievement");
    // Assigned only when there is a value; otherwise the field keeps its default. Reading it
    // without this test would make a missing achievement look like one of 0.
    if (kjson::has(achievement))
        out.achievement = kjson::real(achievement);
    return out;
}

MonthlyReportDeptSummary MonthlyReportDeptSummary::fromJson(const kjson::Object &block)
{
    MonthlyReportDeptSummary out;
    out.hasTargets = kjson::isTrue(kjson::at(block, "has_targets"));
    out.rows.append(kfield::listOf<MonthlyReportDeptRow>(kjson::at(block, "rows")));
    // A missing `total` still gives a row, read from an empty map: its texts are blank and it has
    // no target.
    out.total = MonthlyReportDeptRow::fromJson(kjson::object(block, "total"));
    return out;
}

// The table reads the flag and the sums, and two loops then add the departments and the members.
// The sums are the server's own texts and are not added up from the entries, so they may differ
// from them without notice here.
MonthlyReportLabor MonthlyReportLabor::fromJson(const kjson::Object &block)
{
    static constexpr auto kFields =
        std::tuple{kfield::isTrue(&MonthlyReportLabor::active, "active"),
                   kfield::text(&MonthlyReportLabor::weightSumLabel, "weight_sum_label"),
                   kfield::text(&MonthlyReportLabor::rateSumLabel, "rate_sum_label"),
                   kfield::text(&MonthlyReportLabor::amountSumLabel, "amount_sum_label"),
                   kfield::text(&MonthlyReportLabor::totalLabel, "total_label")};
    MonthlyReportLabor out = kfield::read<MonthlyReportLabor>(block, kFields);
    for (const kjson::Object &entry : kjson::objects(block, "depts")) {
        static constexpr auto kMonthlyReportLaborDeptFields =
            std::tuple{kfield::text(&MonthlyReportLaborDept::key, "key"),
                       kfield::text(&MonthlyReportLaborDept::label, "label"),
                       kfield::text(&MonthlyReportLaborDept::color, "color"),
                       kfield::text(&MonthlyReportLaborDept::icon, "icon"),
                       kfield::text(&MonthlyReportLaborDept::weightLabel, "weight_label"),
                       kfield::text(&MonthlyReportLaborDept::rateLabel, "rate_label"),
                       kfield::text(&MonthlyReportLaborDept::amountLabel, "amount_label")};
        MonthlyReportLaborDept dept =
            kfield::read<MonthlyReportLaborDept>(entry, kMonthlyReportLaborDeptFields);
        out.depts.append(std::move(dept));
    }
    for (const kjson::Object &entry : kjson::objects(block, "members")) {
        static constexpr auto kMonthlyReportLaborMemberFields =
            std::tuple{kfield::text(&MonthlyReportLaborMember::key, "key"),
                       kfield::text(&MonthlyReportLaborMember::name, "name"),
                       kfield::text(&MonthlyReportLaborMember::sumLabel, "sum_label"),
                       kfield::text(&MonthlyReportLaborMember::sinceLabel, "since_label")};
        MonthlyReportLaborMember member =
            kfield::read<MonthlyReportLaborMember>(entry, kMonthlyReportLaborMemberFields);
        // The weights are a map of texts with the server's keys. They are not matched against the
        // keys in `depts`, so a lookup has to allow for a key that is not there.
        member.weights = kjson::textMap(kjson::at(entry, "w"));
        out.members.append(std::move(member));
    }
    return out;
}

MonthlyReportCashflow MonthlyReportCashflow::fromJson(const kjson::Object &block)
{
    static constexpr auto kFields =
        std::tuple{kfield::isTrue(&MonthlyReportCashflow::openingSet, "opening_set"),
                   kfield::text(&MonthlyReportCashflow::openingDate, "opening_date"),
                   kfield::text(&MonthlyReportCashflow::sourceLine, "source_line"),
                   kfield::text(&MonthlyReportCashflow::openingLabel, "opening_label"),
                   kfield::text(&MonthlyReportCashflow::inLabel, "in_label"),
                   kfield::text(&MonthlyReportCashflow::outLabel, "out_label"),
                   kfield::text(&MonthlyReportCashflow::closingLabel, "closing_label"),
                   kfield::text(&MonthlyReportCashflow::openingInput, "opening_input")};
    MonthlyReportCashflow out = kfield::read<MonthlyReportCashflow>(block, kFields);
    const kjson::Value *carry = kjson::at(block, "carryover");
    // A carryover that is present but is no map still sets the field: the text "x" reads as an
    // empty map and gives a blank value and hint. Only an absent one leaves the field at its
    // default.
    if (kjson::has(carry)) {
        const kjson::Object carryover = kjson::object(carry);
        out.carryover = Carryover{kjson::str(carryover, "value"), kjson::str(carryover, "hint")};
    }
    return out;
}

// The total, the split text and the link belong to the block as a whole, while each row brings its
// own link, delta and department split. The amounts are taken as sent, and no row is checked
// against the total.
MonthlyReportCosts MonthlyReportCosts::fromJson(const kjson::Object &block)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&MonthlyReportCosts::totalLabel, "total_label"),
                   kfield::text(&MonthlyReportCosts::splitLabel, "split_label"),
                   kfield::record(&MonthlyReportCosts::link, "link")};
    MonthlyReportCosts out = kfield::read<MonthlyReportCosts>(block, kFields);
    for (const kjson::Object &entry : kjson::objects(block, "rows")) {
        static constexpr auto kMonthlyReportCostRowFields =
            std::tuple{kfield::text(&MonthlyReportCostRow::label, "label"),
                       kfield::text(&MonthlyReportCostRow::amountLabel, "amount_label"),
                       kfield::text(&MonthlyReportCostRow::pctLabel, "pct_label"),
                       kfield::real(&MonthlyReportCostRow::pct, "pct"),
                       kfield::real(&MonthlyReportCostRow::amount, "amount"),
                       kfield::record(&MonthlyReportCostRow::link, "link")};
        MonthlyReportCostRow row =
            kfield::read<MonthlyReportCostRow>(entry, kMonthlyReportCostRowFields);
        // A row without a `delta` gets one read from an empty map, so its `hasValue` is false and
        // its label is "".
        row.delta = MonthlyReportDelta::fromJson(kjson::object(entry, "delta"));
        for (const kjson::Object &part : kjson::objects(entry, "dept_split"))
            row.deptSplit.append({kjson::str(part, "label"), kjson::str(part, "amount_label")});
        out.rows.append(std::move(row));
    }
    return out;
}

MonthlyReportDocs MonthlyReportDocs::fromJson(const kjson::Object &block)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&MonthlyReportDocs::outsourcingLabel, "outsourcing_label"),
                   kfield::text(&MonthlyReportDocs::personnelLabel, "personnel_label")};
    MonthlyReportDocs out = kfield::read<MonthlyReportDocs>(block, kFields);
    // Both lists have the same entry shape and share `docsOf`. Their captions come from the table,
    // so a caption may be there while its list is empty.
    out.outsourcing = docsOf(block, "outsourcing");
    out.personnel = docsOf(block, "personnel");
    return out;
}

MonthlyReportPersonnel MonthlyReportPersonnel::fromJson(const kjson::Object &block)
{
    MonthlyReportPersonnel out;
    // The five texts go in by position, in the order of the struct's fields. `gross` and `social`
    // stay texts like the others, so arithmetic on them would need parsing first.
    for (const kjson::Object &entry : kjson::objects(block, "roster"))
        out.roster.append({kjson::str(entry, "code"), kjson::str(entry, "name"),
                           kjson::str(entry, "rule"), kjson::str(entry, "gross"),
                           kjson::str(entry, "social")});
    // The JSON value itself is assigned, without being turned into a text or number here. Only the
    // member's presence is tested, not its type, and without the member the field keeps its
    // default.
    if (const kjson::Value *version = kjson::at(block, "version"))
        out.version = *version;
    for (const kjson::Object &entry : kjson::objects(block, "alloc"))
        out.alloc.append({kjson::str(entry, "label"), kjson::str(entry, "amount_label")});
    out.allocTotalLabel = kjson::str(block, "alloc_total_label");
    return out;
}

// The table has to run first, since it creates the object that everything below adds to. Those
// later steps touch other fields and do not depend on one another.
MonthlyReportPage MonthlyReportPage::fromJson(const kjson::Object &page)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&MonthlyReportPage::month, "month"),
                   kfield::text(&MonthlyReportPage::pdfLang, "pdf_lang"),
                   kfield::isTrue(&MonthlyReportPage::canEdit, "can_edit"),
                   kfield::isTrue(&MonthlyReportPage::confirmed, "confirmed"),
                   kfield::texts(&MonthlyReportPage::labels, "labels"),
                   kfield::record(&MonthlyReportPage::in, "in"),
                   kfield::record(&MonthlyReportPage::out, "out"),
                   kfield::record(&MonthlyReportPage::deptSummary, "dept_summary"),
                   kfield::record(&MonthlyReportPage::cashflow, "cashflow"),
                   kfield::record(&MonthlyReportPage::costClass, "cost_class"),
                   kfield::record(&MonthlyReportPage::expenses, "expenses"),
                   kfield::record(&MonthlyReportPage::docs, "expense_docs"),
                   kfield::text(&MonthlyReportPage::personnelManual, "personnel_manual"),
                   kfield::record(&MonthlyReportPage::alerts, "alerts"),
                   kfield::text(&MonthlyReportPage::notes, "notes")};
    // The stamp is a map in the answer but not in the result: its two texts become fields of the
    // page itself. That is why this table names members of `MonthlyReportPage`.
    static constexpr auto kStampFields =
        std::tuple{kfield::text(&MonthlyReportPage::updatedAt, "updated_at"),
                   kfield::text(&MonthlyReportPage::updatedBy, "updated_by")};
    // These are members of `MonthlyReportOverride`, so the table is filled into `out.override` and
    // not into the page. The keys are relative to the `override` map.
    static constexpr auto kOverrideFields =
        std::tuple{kfield::isTrue(&MonthlyReportOverride::current, "current"),
                   kfield::isTrue(&MonthlyReportOverride::prev, "prev"),
                   kfield::text(&MonthlyReportOverride::at, "at"),
                   kfield::text(&MonthlyReportOverride::by, "by"),
                   kfield::text(&MonthlyReportOverride::source, "source"),
                   kfield::text(&MonthlyReportOverride::sales, "sales"),
                   kfield::text(&MonthlyReportOverride::out, "out")};
    MonthlyReportPage out = kfield::read<MonthlyReportPage>(page, kFields);
    out.months = MonthlyReportChoice::listOf(page, "months");
    out.pdfLangs = MonthlyReportChoice::listOf(page, "pdf_langs");
    kfield::fill(kjson::object(page, "stamp"), kStampFields, out);
    for (const kjson::Object &entry : kjson::objects(page, "cards")) {
        static constexpr auto kMonthlyReportCardFields =
            std::tuple{kfield::text(&MonthlyReportCard::key, "key"),
                       kfield::text(&MonthlyReportCard::tone, "tone"),
                       kfield::text(&MonthlyReportCard::label, "label"),
                       kfield::text(&MonthlyReportCard::valueLabel, "value_label"),
                       kfield::text(&MonthlyReportCard::splitLabel, "split_label"),
                       kfield::isTrue(&MonthlyReportCard::lowerIsBetter, "lower_is_better")};
        MonthlyReportCard card = kfield::read<MonthlyReportCard>(entry, kMonthlyReportCardFields);
        // `lowerIsBetter` is only stored next to the delta. The delta keeps the sign the server
        // sent, so whoever judges a change as good or bad has to combine the two.
        card.delta = MonthlyReportDelta::fromJson(kjson::object(entry, "delta"));
        out.cards.append(std::move(card));
    }
    // `override` is a keyword only in certain places of a declaration, so it is a valid member
    // name here. Without the map, its flags read as false and its texts as "".
    kfield::fill(kjson::object(page, "override"), kOverrideFields, out.override);
    // The labour and personnel blocks are read only when they have a value, so that an absent
    // block can leave its field at the default. In the table above they would be read like the
    // other records, without this test.
    const kjson::Value *labor = kjson::at(page, "labor_alloc");
    if (kjson::has(labor))
        out.labor = MonthlyReportLabor::fromJson(kjson::object(labor));
    const kjson::Value *personnel = kjson::at(page, "personnel");
    if (kjson::has(personnel))
        out.personnel = MonthlyReportPersonnel::fromJson(kjson::object(personnel));
    return out;
}

} // namespace area::monthly_report
