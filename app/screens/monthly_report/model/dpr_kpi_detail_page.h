#pragma once

#include "core/json.h"
#include "screens/monthly_report/model/dpr_link.h"

#include <QList>
#include <QString>

#include <optional>

namespace area::monthly_report {

/// One record behind a key figure.
struct DprKpiDetailRow {
    QString label;
    QString name;
    QString dept;
    QString date;
    QString photo;
    QString section;
    QString valueText;
    /// The link the row opens; empty when it has none.
    DprLink link;
    /// Whether the row's `link` is a map (an empty map included).
    bool hasLink = false;
};

/// The answer of a key figure's records (the department performance page asked with `key`):
/// who searched, sorted and paged (`source` "dpr_kpi_details" for the server), the figure's
/// total, the rows, the pages, the summary, the partial note and the count. No answer fails:
/// texts read as `str` (a number as its digits, "" for none), a `rows` that is no list reads as
/// empty and its entries that are not maps are skipped, `pages` reads as `integer` (0 when it
/// does not read), a missing or null `count` reads as none. Value type.
struct DprKpiDetailPage {
    QString source;
    QString total;
    QList<DprKpiDetailRow> rows;
    qint64 pages = 0;
    QString sumText;
    QString partialNote;
    std::optional<qint64> count;

    [[nodiscard]] static DprKpiDetailPage fromJson(const kjson::Object &answer);
};

} // namespace area::monthly_report
