#pragma once

#include <QString>

#include <functional>

#include "core/json.h"

class KMonthlyReportState;
class QWidget;

/// The monthly report's correction sections, built from the state's page: the department
/// summary with its target editor, the labour allocation with its member editor, the cash flow
/// with its opening-balance editor, the cost classes, the expenses with their department splits
/// and, for editors, the documents block with the personnel cost. Every text is the page's
/// label or the server's figure; every save goes through the state's `post` (or `upload`),
/// shows the server's message and reloads.
namespace mr {

/// Opens a PDF of the report's endpoint (`op`, `month`, …) titled and named `name`.
using PdfOpener = std::function<void(kjson::Object query, QString title, QString name)>;

/// "mr-panel-dept": departments' income, expense, balance and margin (with targets: target and
/// achievement), and for editors the target editor ("mr-sec-targets", "mr-f-tg_<key>",
/// "mr-targets").
[[nodiscard]] QWidget *deptSummary(KMonthlyReportState &state);
/// "mr-panel-labor": the labour cost's split over the departments and the member editor
/// ("mr-sec-labor", "mr-f-la_n_<member>", "mr-f-la_w_<member>_<dept>", three blank rows,
/// "mr-labor").
[[nodiscard]] QWidget *laborAlloc(KMonthlyReportState &state);
/// "mr-panel-cashflow": opening, in, out and closing, and for editors the opening editor
/// ("mr-f-open_amt", "mr-f-open_date" with the date picker, "mr-opening", "mr-carryover").
[[nodiscard]] QWidget *cashflow(KMonthlyReportState &state);
/// "mr-panel-cost_class": the month's cost classes with their ratio bars.
[[nodiscard]] QWidget *costClass(KMonthlyReportState &state);
/// "mr-panel-expenses": the expense items with bars, change badges and department splits, and
/// for editors the documents block (`docsWidth` its width for the column layout).
[[nodiscard]] QWidget *expenses(KMonthlyReportState &state, const PdfOpener &openPdf);
/// The documents block: outsourcing and personnel documents with their uploads
/// ("mr-upload-out", "mr-upload-per") and the personnel cost as one amount ("mr-f-per_amount",
/// "mr-personnel-amount") or per person ("mr-f-pg_<code>", "mr-f-ps_<code>", "mr-personnel").
[[nodiscard]] QWidget *docs(KMonthlyReportState &state, const PdfOpener &openPdf);

} // namespace mr
