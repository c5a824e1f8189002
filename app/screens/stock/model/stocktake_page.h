#pragma once

#include "core/json.h"
#include "core/json_read.h"
#include "screens/stock/model/stock_labels.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace stocktake {
/// A chart value as drawn from its number as read by `kjson::number` (a finite JSON number
/// only): 0 or more; anything else (missing, a text, not finite, negative) counts as 0.
[[nodiscard]] double chartValue(std::optional<double> number);
} // namespace stocktake

/// One chart: a label per entry and its value (`stocktake::chartValue` of the value at the same
/// place; 0 when `values` is shorter or not a list). Labels read as texts (another kind as "").
struct StocktakeChartData {
    QStringList labels;
    QList<double> values;

    [[nodiscard]] static StocktakeChartData fromJson(const kjson::Value *chart);
};

/// One key figure tile: texts as they come; `color` is the server's tone name.
struct StocktakeKpi {
    QString label;
    QString value;
    QString note;
    QString color;
};

/// One stock type's line of the summary.
struct StocktakeSummaryLine {
    QString label;
    QString activeLabel;
    QString valueLabel;
    QString unitsLabel;
};

/// One fiscal period: `fiscalYear` empty when the server names none.
struct StocktakeFiscalPeriod {
    QString label;
    QString fiscalYear;
    QString start;
    QString end;
};

/// One material row. `id` is the member as its text (for the value's name); `recordId` is set
/// only when `id` is a JSON number (the assistant's button shows only then).
struct StocktakeRow {
    QString id;
    std::optional<qint64> recordId;
    QString itemName;
    QString specification;
    QString sku;
    QString lastMovementAt;
    QString stockTypeLabel;
    /// `stock_label` and `unit_type` joined by a space, trimmed.
    QString stockText;
    QString inboundLabel;
    QString outboundLabel;
    QString costLabel;
    QString valueLabel;
};

/// One page button: its text as sent and its number (-1 when the entry is no whole number; it
/// then shows disabled).
struct StocktakePageButton {
    QString text;
    qint64 number = -1;
};

/// A choice of a filter box.
struct StocktakeChoice {
    QString label;
    QString value;
};

/// The answer of the stocktake (`tanaoroshi_page.php`). Nothing fails the load: maps that are
/// not maps (`labels`, `filters`, `pagination`, `charts` and its two charts) read as empty,
/// lists that are not lists (`kpis`, `types`, `presets`, `summary`, `fiscal_periods`, `rows`,
/// `pagination.pages`) as none, their entries that are not maps skipped (a page button may be
/// any value). Texts read as they come (a number as its digits, another kind as ""). The
/// pager's `page` and `total_pages` count only as JSON numbers and the pager shows only when
/// both are; `appliedPage` is `page` as a whole number, 1 when missing or unreadable. `filters` is
/// the query the server applied, kept whole to be sent back on the next load (the one free-form
/// block); its texts are read too. Value type.
struct StocktakePage {
    QString title;
    QString exportName;
    QString periodLabel;
    QString totalItemsLabel;
    StockLabels labels;
    kjson::Object filters;
    QString search;
    QString stockType;
    QString period;
    QString startDate;
    QString endDate;
    QList<StocktakeKpi> kpis;
    QList<StocktakeChoice> types;
    QList<StocktakeChoice> presets;
    StocktakeChartData distribution;
    StocktakeChartData topItems;
    QList<StocktakeSummaryLine> summary;
    QList<StocktakeFiscalPeriod> fiscalPeriods;
    QList<StocktakeRow> rows;
    QString pageLabel;
    QString showing;
    qint64 appliedPage = 1;
    std::optional<double> currentPage;
    std::optional<double> totalPages;
    QList<StocktakePageButton> pages;

    [[nodiscard]] static StocktakePage fromJson(const kjson::Object &answer);
};
