#include "screens/monthly_report/model/monthly_report_list_page.h"

#include "core/json_read.h"

namespace area::monthly_report {

namespace {

MonthlyReportListLine lineOf(const kjson::Object &row)
{
    MonthlyReportListLine line;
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
    line.cardGroup = kjson::isTrue(kjson::at(row, "card_group"));
    line.fixed = kjson::isTrue(kjson::at(row, "fixed"));
    line.manual = kjson::isTrue(kjson::at(row, "forecast_manual"));
    const kjson::Value *link = kjson::at(row, "link");
    if (link && !link->is_null())
        line.link = kjson::object(link);
    if (line.cardGroup) {
        for (const kjson::Object &child : kjson::objects(row, "children"))
            line.children.push_back(lineOf(child));
    }
    return line;
}

} // namespace

MonthlyReportListPage MonthlyReportListPage::fromJson(const kjson::Object &page)
{
    MonthlyReportListPage out;
    out.title = kjson::str(page, "title");
    out.month = kjson::str(page, "month");
    out.side = kjson::str(page, "side");
    out.scope = kjson::str(page, "scope");
    out.monthLabel = kjson::str(page, "month_label");
    out.monthFilterLabel = kjson::str(page, "month_filter_label");
    out.count = kjson::str(kjson::at(page, "count"));
    out.totalLabel = kjson::str(page, "total_label");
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
    out.action = kjson::str(page, "action");
    out.actionLabel = kjson::str(page, "action_label");
    out.actionCountText = kjson::str(kjson::at(page, "action_count"));
    out.actionCount = kjson::real(page, "action_count");
    out.actionWebUrl = kjson::str(page, "action_web_url");
    out.reportRoute = kjson::object(page, "report_route");
    out.forecastEditor = kjson::object(page, "forecast_editor");
    const kjson::Object editorLabels = kjson::object(out.forecastEditor, "labels");
    out.editorDetails = kjson::str(kjson::at(editorLabels, "details"));
    out.editorManual = kjson::str(kjson::at(editorLabels, "manual"));
    for (const kjson::Object &entry : kjson::objects(page, "groups")) {
        MonthlyReportListGroup group;
        group.label = kjson::str(entry, "label");
        group.meta = kjson::str(entry, "meta");
        group.color = kjson::str(entry, "color");
        group.icon = kjson::str(entry, "icon");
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
