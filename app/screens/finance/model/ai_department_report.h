#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

/// The departments' report on the system's pages, built on the client from the raw report rows
/// the dashboards endpoint sends ("report" = "ai_departments"). Widget-free; pure; any thread.
namespace area::finance {

/// A report's period (`from`, `to`, "YYYY-MM-DD"), each as `kjson::textOrJson` writes it: a
/// missing bound reads as the empty text.
struct AiPeriod {
    QString from;
    QString to;

    [[nodiscard]] static AiPeriod fromJson(const kjson::Object &range);
};

/// Builds the departments' report from the report rows of the answer (its `rows`, map elements
/// only), its labour settings (`labor`: `hour_rate`, `source`) and the period of the AI report
/// (`range`: `from`, `to`, "YYYY-MM-DD"). Reads nothing else, changes none of its arguments,
/// shares nothing with them and never fails.
///
/// The answer is {`departments`, `totals`}, keys in this order:
/// - `departments`: per department of the period (`odid` rounded to a whole number and written
///   without a fraction, "0" when missing; `odn` trimmed, "—" when blank; one department per
///   id and name), largest `total` first: `id`, `name`, `total`, `open`, `resolved`, `minutes`
///   (declared minutes of resolved reports that declared more than 0), `measured` (how many
///   those are), `pages` and `systems` (largest `total` first), `page_count`, `rate` (resolved
///   share in whole per cent) and `forecast_cost` (the declared minutes plus the backlog at the
///   average minutes per measured report, priced at `hour_rate` per hour; null without a
///   positive rate).
/// - A page (`label`, `url`, `area`, `total`, `open`, `resolved`, `minutes`, `rate`) is keyed by
///   the path of `pu` (a leading "/system" dropped), or "title:" and its title when the path is
///   empty or "/"; its title is `pt`, else the last path piece without its extension, else "—",
///   cut to 40 code points and "…" beyond 42.
/// - A system (`name`, `total`, `open`, `resolved`, `total_all`) is `os`, else `og`, else
///   "BRISEL"; `total_all` counts the department's reports about it over all rows, in the
///   period or not (rows with a department id).
/// - `totals`: `open`, `coverage` (share of the period's reports whose `oc` reads exactly 1, in
///   whole per cent), `forecast_cost` (null forecasts counting 0), `hour_rate` and
///   `hour_rate_source` exactly as received (null when missing).
///
/// A row is in the period when the date part of `ca` (its first 10 characters) lies between
/// `from` and `to` as texts (a missing bound reads as the empty text). A report is resolved when
/// its status (`st`, trimmed, any case) is a corrected, adapted or rejected word ("done",
/// "completed", "closed", "approved", "accepted", "implemented", "declined", "refused" and
/// those three) or `ra` is not blank. Counts are doubles, `rate`, `page_count` and `coverage`
/// integers; roundings take halves away from zero. Every sort is stable (first seen first
/// among equal totals). Texts that read as not finite numbers read as 0.
[[nodiscard]] kjson::Object buildAiDepartmentReport(const QList<kjson::Object> &rows,
                                                    const kjson::Object &labor,
                                                    const AiPeriod &range);

/// A page title as the report shows it: longer than 42 code points, its first 40 and "…".
/// Never cuts a surrogate pair.
[[nodiscard]] QString aiReportTitleCut(const QString &title);

} // namespace area::finance
