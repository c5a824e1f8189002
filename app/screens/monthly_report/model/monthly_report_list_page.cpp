/*
 * Builds the line list's page from the server's map. `MonthlyReportListPage::fromJson` first reads
 * the top-level members through a field table, then fills the same object from the nested
 * `filters`, `columns` and editor `labels` maps, and collects the options and the groups. Rows
 * pass through `lineOf`, which calls itself for the lines of a card group. Nothing is shared
 * between calls but the constant tables.
 */
#include "screens/monthly_report/model/monthly_report_list_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace area::monthly_report {

namespace {

// Reads a group's row and a card group's child with the same table. A child that is itself marked
// `card_group` has its own `children` read in turn, so the depth follows the data.
MonthlyReportListLine lineOf(const kjson::Object &row)
{
    static constexpr auto kMonthlyReportListLineFields =
        std::tuple{kfield::isTrue(&MonthlyReportListLine::cardGroup, "card_group"),
                   kfield::isTrue(&MonthlyReportListLine::fixed, "fixed"),
                   kfield::isTrue(&MonthlyReportListLine::manual, "forecast_manual"),
                   kfield::text(&MonthlyReportListLine::date, "date"),
                   kfield::text(&MonthlyReportListLine::partner, "partner"),
                   kfield::text(&MonthlyReportListLine::invoice, "invoice_no"),
                   kfield::text(&MonthlyReportListLine::kind, "kind"),
                   kfield::text(&MonthlyReportListLine::bank, "bank"),
                   kfield::text(&MonthlyReportListLine::route, "route"),
                   kfield::text(&MonthlyReportListLine::amount, "amount_label"),
                   kfield::text(&MonthlyReportListLine::statusLabel, "status_label"),
                   kfield::text(&MonthlyReportListLine::tone, "status_tone"),
                   kfield::text(&MonthlyReportListLine::dept, "dept"),
                   kfield::record(&MonthlyReportListLine::link, "link")};
    MonthlyReportListLine line =
        kfield::read<MonthlyReportListLine>(row, kMonthlyReportListLineFields);
    // On a row without the flag a `children` member is ignored and the vector stays empty.
    if (line.cardGroup) {
        for (const kjson::Object &child : kjson::objects(row, "children"))
            line.children.push_back(lineOf(child));
    }
    return line;
}

} // namespace

MonthlyReportListPage MonthlyReportListPage::fromJson(const kjson::Object &page)
{
    // `action_count` feeds two fields: `actionCountText` keeps it as text, and `actionCount` takes
    // the number.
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
                   kfield::map(&MonthlyReportListPage::forecastEditor, "forecast_editor"),
                   kfield::texts(&MonthlyReportListPage::labels, "labels"),
                   kfield::record(&MonthlyReportListPage::reportRoute, "report_route"),
                   kfield::textList(&MonthlyReportListPage::notes, "notes")};
    // These keys are relative to the `filters` map and not to the page, so the table fits only the
    // `fill` call that is given that map. The next two tables likewise belong to `columns` and to
    // the editor's `labels`.
    static constexpr auto kFilterFields =
        std::tuple{kfield::text(&MonthlyReportListPage::filterDept, "dept"),
                   kfield::text(&MonthlyReportListPage::filterCat, "cat"),
                   kfield::text(&MonthlyReportListPage::filterStatus, "status")};
    static constexpr auto kColumnFields =
        std::tuple{kfield::isTrue(&MonthlyReportListPage::invoiceColumn, "invoice_no"),
                   kfield::isTrue(&MonthlyReportListPage::kindColumn, "kind"),
                   kfield::isTrue(&MonthlyReportListPage::bankRouteColumn, "bank_route")};
    static constexpr auto kEditorFields =
        std::tuple{kfield::text(&MonthlyReportListPage::editorDetails, "details"),
                   kfield::text(&MonthlyReportListPage::editorManual, "manual")};
    // This has to come first: it creates the object that the `fill` calls below add to, and it
    // sets the `forecastEditor` in which the editor labels are looked up.
    MonthlyReportListPage out = kfield::read<MonthlyReportListPage>(page, kFields);
    kfield::fill(kjson::object(page, "filters"), kFilterFields, out);
    out.months = MonthlyReportChoice::listOf(page, "months");
    out.deptOptions = MonthlyReportChoice::listOf(page, "dept_options");
    out.catOptions = MonthlyReportChoice::listOf(page, "cat_options");
    out.statusOptions = MonthlyReportChoice::listOf(page, "status_options");
    kfield::fill(kjson::object(page, "columns"), kColumnFields, out);
    // The labels lie one level deeper, in `forecast_editor.labels`. Without an editor the lookup
    // finds an empty map and both texts are "".
    kfield::fill(kjson::object(out.forecastEditor, "labels"), kEditorFields, out);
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
        // A group without rows is still added, with its head alone, and the groups keep the
        // server's order.
        out.groups.push_back(std::move(group));
    }
    return out;
}

} // namespace area::monthly_report
