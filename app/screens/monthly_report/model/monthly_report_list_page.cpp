#include "screens/monthly_report/model/monthly_report_list_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace area::monthly_report {

namespace {

MonthlyReportListLine lineOf(const kjson::Object &row)
{
    static constexpr auto kMonthlyReportListLineFields =
        std::tuple{kfield::isTrue(&MonthlyReportListLine::cardGroup, "card_group"),
                   kfield::isTrue(&MonthlyReportListLine::fixed, "fixed"),
                   kfield::isTrue(&MonthlyReportListLine::manual, "forecast_manual")};
    MonthlyReportListLine line =
        kfield::read<MonthlyReportListLine>(row, kMonthlyReportListLineFields);
    line.date = kjson::str(row, "date");
    line.partner = kjson::str(row, "partner");
    line.invoice = kjson::str(row, "invoice_no");
    line.kind = kjson::str(row, "kind");
    line.bank = kjson::str(row, "bank");
    line.route = kjson::str(row, "route");
    line.amount = kjson::str(row, "amount_label");
    line.statusLabel = kjson::str(row, "status_label");
    line.tone = kjson::str(row, "status_tone");
    line.dept = kjson::str(row, "dept");
    line.link = MonthlyReportLink::fromJson(kjson::object(row, "link"));
    if (line.cardGroup) {
        for (const kjson::Object &child : kjson::objects(row, "children"))
            line.children.push_back(lineOf(child));
    }
    return line;
}

} // namespace

MonthlyReportListPage MonthlyReportListPage::fromJson(const kjson::Object &page)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&MonthlyReportListPage::title, "title"),
                   kfield::text(&MonthlyReportListPage::month, "month"),
                   kfield::text(&MonthlyReportListPage::side, "side"),
                   kfield::text(&MonthlyReportListPage::scope, "scope"),
                   kfield::text(&MonthlyReportListPage::monthLabel, "month_label"),
                   kfield::text(&MonthlyReportListPage::monthFilterLabel, "month_filter_label"),
                   kfield::text(&MonthlyReportListPage::count, "count"),
                   kfield::text(&MonthlyReportListPage::totalLabel, "total_label"),
                   kfield::text(&MonthlyReportListPage::action, "action"),
                   kfield::text(&MonthlyReportListPage::actionLabel, "action_label"),
                   kfield::text(&MonthlyReportListPage::actionCountText, "action_count"),
                   kfield::real(&MonthlyReportListPage::actionCount, "action_count"),
                   kfield::text(&MonthlyReportListPage::actionWebUrl, "action_web_url"),
                   kfield::map(&MonthlyReportListPage::forecastEditor, "forecast_editor")};
    MonthlyReportListPage out = kfield::read<MonthlyReportListPage>(page, kFields);
    out.labels = kjson::textMap(kjson::at(page, "labels"));
    const kjson::Object filters = kjson::object(page, "filters");
    out.filterDept = kjson::str(filters, "dept");
    out.filterCat = kjson::str(filters, "cat");
    out.filterStatus = kjson::str(filters, "status");
    out.months = MonthlyReportChoice::listOf(page, "months");
    out.deptOptions = MonthlyReportChoice::listOf(page, "dept_options");
    out.catOptions = MonthlyReportChoice::listOf(page, "cat_options");
    out.statusOptions = MonthlyReportChoice::listOf(page, "status_options");
    const kjson::Object columns = kjson::object(page, "columns");
    out.invoiceColumn = kjson::isTrue(kjson::at(columns, "invoice_no"));
    out.kindColumn = kjson::isTrue(kjson::at(columns, "kind"));
    out.bankRouteColumn = kjson::isTrue(kjson::at(columns, "bank_route"));
    out.reportRoute = MonthlyReportLink::fromJson(kjson::object(page, "report_route"));
    const kjson::Object editorLabels = kjson::object(out.forecastEditor, "labels");
    out.editorDetails = kjson::str(kjson::at(editorLabels, "details"));
    out.editorManual = kjson::str(kjson::at(editorLabels, "manual"));
    for (const kjson::Object &entry : kjson::objects(page, "groups")) {
        static constexpr auto kMonthlyReportListGroupFields =
            std::tuple{kfield::text(&MonthlyReportListGroup::label, "label"),
                       kfield::text(&MonthlyReportListGroup::meta, "meta"),
                       kfield::text(&MonthlyReportListGroup::color, "color"),
                       kfield::text(&MonthlyReportListGroup::icon, "icon")};
        MonthlyReportListGroup group =
            kfield::read<MonthlyReportListGroup>(entry, kMonthlyReportListGroupFields);
        for (const kjson::Object &row : kjson::objects(entry, "rows"))
            group.rows.push_back(lineOf(row));
        out.groups.push_back(std::move(group));
    }
    if (const kjson::Array *notes = kjson::arr(kjson::at(page, "notes"))) {
        for (const kjson::Value &note : *notes)
            out.notes.append(kjson::str(&note));
    }
    return out;
}

} // namespace area::monthly_report
