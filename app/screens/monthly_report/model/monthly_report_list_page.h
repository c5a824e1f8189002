#pragma once

#include "core/json.h"
#include "screens/monthly_report/model/monthly_report_link.h"
#include "screens/monthly_report/model/monthly_report_page.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace area::monthly_report {

/// One line of the line list (an entry of a group's `rows`, or of a card group's `children`).
struct MonthlyReportListLine {
    QString date, partner, invoice, kind, bank, route, amount, statusLabel, tone, dept;
    /// `card_group`, `fixed` and `forecast_manual` exactly true.
    bool cardGroup = false;
    bool fixed = false;
    bool manual = false;
    /// The partner's link (route, id, args, web url); empty: the partner is no link.
    MonthlyReportLink link;
    /// A card group's lines (its `children` maps, read the same way); none for other lines.
    std::vector<MonthlyReportListLine> children;
};

/// A group of lines: its head and its lines.
struct MonthlyReportListGroup {
    QString label;
    QString meta;
    /// The colour text (hex, with or without "#") and the icon name as the server wrote them.
    QString color;
    QString icon;
    std::vector<MonthlyReportListLine> rows;
};

/// The page of "monthly_report_list_page.php": the lines of one month and side, the query's
/// filters in force, the filter options, the pending-work shortcut, the forecast editor and the
/// server's notes.
///
/// No answer fails: texts read as `str` (a number as its digits, "" for none or anything
/// else); `labels` is read whole (a missing or blank label reads ""); `filters`, `columns`,
/// `report_route` and `forecast_editor` that are no maps read as empty; the option lists,
/// `groups`, a group's `rows` and a card group's `children` that are no lists read as empty
/// and their entries that are not maps are skipped; a `notes` that is no list reads as none
/// (each entry of a list as its text); `action_count` is the number of its text form (0 when
/// it reads as none) and `actionCountText` its text as written. A line's `link` that is null
/// or no map reads as no link. `forecastEditor` stays the server's map: the forecast editor
/// reads it. Value type.
struct MonthlyReportListPage {
    QString title;
    QString month;
    QString side;
    QString scope;
    QString monthLabel;
    QString monthFilterLabel;
    QString count;
    QString totalLabel;
    QHash<QString, QString> labels;
    /// The filters in force (`filters.dept`, `.cat`, `.status`).
    QString filterDept, filterCat, filterStatus;
    /// The filter options (each `value` and `label`).
    QList<MonthlyReportChoice> months, deptOptions, catOptions, statusOptions;
    /// The optional columns' flags (`columns.invoice_no`, `.kind`, `.bank_route`), each
    /// exactly true.
    bool invoiceColumn = false;
    bool kindColumn = false;
    bool bankRouteColumn = false;
    QString action;
    QString actionLabel;
    QString actionCountText;
    double actionCount = 0;
    QString actionWebUrl;
    /// The report the back button opens (empty: none).
    MonthlyReportLink reportRoute;
    kjson::Object forecastEditor;
    /// The forecast editor's labels `details` and `manual`, which the card lines show.
    QString editorDetails;
    QString editorManual;
    std::vector<MonthlyReportListGroup> groups;
    QStringList notes;

    /// The label `key`; "" when missing.
    [[nodiscard]] QString t(const QString &key) const { return labels.value(key); }
    /// Whether a department, expense-kind or status filter is in force.
    [[nodiscard]] bool filtered() const
    {
        return !filterDept.isEmpty() || !filterCat.isEmpty() || !filterStatus.isEmpty();
    }

    [[nodiscard]] static MonthlyReportListPage fromJson(const kjson::Object &page);
};

} // namespace area::monthly_report
