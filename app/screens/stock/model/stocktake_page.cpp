/*
 * Reads the stocktake report: its filters, key figures, charts, summary, fiscal periods, rows and
 * pagination. `StocktakePage::fromJson` drives the work, creating the page from the top-level
 * members and then filling in each nested block. The chart, record id and page button readers turn
 * unusable values into zero, no value or -1, so the screen gets a complete structure. Several JSON
 * members are read twice, once as text to show and once as a number to work with.
 */
#include "screens/stock/model/stocktake_page.h"
#include "core/json_fields.h"

#include <cmath>

// Gives a number that can be drawn: a missing, NaN, infinite, zero or negative one becomes 0, so
// -3 gives 0 and 2.5 stays 2.5. Presence is tested first because the later tests dereference the
// optional.
double stocktake::chartValue(std::optional<double> number)
{
    return number && std::isfinite(*number) && *number > 0 ? *number : 0.0;
}

StocktakeChartData StocktakeChartData::fromJson(const kjson::Value *chart)
{
    StocktakeChartData out;
    const kjson::Object *map = kjson::obj(chart);
    if (!map)
        return out;
    if (const kjson::Array *list = kjson::arr(kjson::at(*map, "labels"))) {
        // Every entry is kept, even one whose text is empty, because dropping one would shift the
        // later labels against their values.
        for (const kjson::Value &label : *list)
            out.labels.append(kjson::str(&label));
    }
    const kjson::Array *values = kjson::arr(kjson::at(*map, "values"));
    // The labels set the length, so both lists end up the same size and can be indexed together.
    // Labels A, B, C with values 5 and -2 give 5, 0, 0; values beyond the last label are ignored.
    for (qsizetype i = 0; i < out.labels.size(); ++i)
        out.values.append(values && size_t(i) < values->size()
                              ? stocktake::chartValue(kjson::number(&(*values)[size_t(i)]))
                              : 0.0);
    return out;
}

namespace {

/// A row's record id: only a JSON number names one.
std::optional<qint64> recordIdOf(const kjson::Value *id)
{
    // The kind is tested before the conversion, so an id sent as the string "12" gives no record
    // id, while the number 12 does.
    return id && id->is_number() ? std::optional<qint64>(kjson::integer(id)) : std::nullopt;
}

} // namespace

StocktakePage StocktakePage::fromJson(const kjson::Object &answer)
{
    using Page = StocktakePage;
    // `filters` is kept as a whole map here, and its known members are also copied into fields of
    // their own below.
    static constexpr auto kFields =
        std::tuple{kfield::text(&Page::title, "title"),
                   kfield::text(&Page::exportName, "export_name"),
                   kfield::text(&Page::periodLabel, "period_label"),
                   kfield::text(&Page::totalItemsLabel, "total_items_label"),
                   kfield::map(&Page::filters, "filters"),
                   kfield::rule(&Page::labels, "labels", StockLabels::fromJson)};
    static constexpr auto kFilterFields = std::tuple{
        kfield::text(&Page::search, "q"), kfield::text(&Page::stockType, "stock_type"),
        kfield::text(&Page::period, "period"), kfield::text(&Page::startDate, "start_date"),
        kfield::text(&Page::endDate, "end_date")};
    static constexpr auto kKpiFields = std::tuple{
        kfield::text(&StocktakeKpi::label, "label"), kfield::text(&StocktakeKpi::value, "value"),
        kfield::text(&StocktakeKpi::note, "note"), kfield::text(&StocktakeKpi::color, "color")};
    static constexpr auto kChoiceFields =
        std::tuple{kfield::text(&StocktakeChoice::label, "label"),
                   kfield::text(&StocktakeChoice::value, "value")};
    static constexpr auto kChartFields =
        std::tuple{kfield::rule(&Page::distribution, "distribution", StocktakeChartData::fromJson),
                   kfield::rule(&Page::topItems, "top_items", StocktakeChartData::fromJson)};
    static constexpr auto kSummaryFields =
        std::tuple{kfield::text(&StocktakeSummaryLine::label, "label"),
                   kfield::text(&StocktakeSummaryLine::activeLabel, "active_label"),
                   kfield::text(&StocktakeSummaryLine::valueLabel, "value_label"),
                   kfield::text(&StocktakeSummaryLine::unitsLabel, "units_label")};
    static constexpr auto kPeriodFields =
        std::tuple{kfield::text(&StocktakeFiscalPeriod::label, "label"),
                   kfield::text(&StocktakeFiscalPeriod::fiscalYear, "fiscal_year"),
                   kfield::text(&StocktakeFiscalPeriod::start, "start"),
                   kfield::text(&StocktakeFiscalPeriod::end, "end")};
    // `id` fills both the row's text id and its optional record id, so a row with a non-numeric id
    // still has a text to identify it.
    static constexpr auto kRowFields =
        std::tuple{kfield::text(&StocktakeRow::id, "id"),
                   kfield::rule(&StocktakeRow::recordId, "id", recordIdOf),
                   kfield::text(&StocktakeRow::itemName, "item_name"),
                   kfield::text(&StocktakeRow::specification, "specification"),
                   kfield::text(&StocktakeRow::sku, "sku"),
                   kfield::text(&StocktakeRow::lastMovementAt, "last_movement_at"),
                   kfield::text(&StocktakeRow::stockTypeLabel, "stock_type_label"),
                   kfield::text(&StocktakeRow::inboundLabel, "inbound_label"),
                   kfield::text(&StocktakeRow::outboundLabel, "outbound_label"),
                   kfield::text(&StocktakeRow::costLabel, "cost_label"),
                   kfield::text(&StocktakeRow::valueLabel, "value_label")};
    // `page` is read under two rules. When it is missing, `appliedPage` falls back to 1, while
    // `currentPage` takes a value only from a JSON number.
    static constexpr auto kPaginationFields =
        std::tuple{kfield::text(&Page::pageLabel, "label"), kfield::text(&Page::showing, "showing"),
                   kfield::integer(&Page::appliedPage, "page").orElse(1),
                   kfield::maybeReal(&Page::currentPage, "page").numberOnly(),
                   kfield::maybeReal(&Page::totalPages, "total_pages").numberOnly()};
    Page page = kfield::read<Page>(answer, kFields);
    // Reads from the map that the first read stored in the page, so it must come after it. The
    // table writes other members only and leaves `filters` itself untouched.
    kfield::fill(page.filters, kFilterFields, page);
    page.kpis = kfield::readList<StocktakeKpi>(kjson::at(answer, "kpis"), kKpiFields);
    page.types = kfield::readList<StocktakeChoice>(kjson::at(answer, "types"), kChoiceFields);
    page.presets = kfield::readList<StocktakeChoice>(kjson::at(answer, "presets"), kChoiceFields);
    // Both charts sit in one nested map; when that is missing, each is read from nothing and comes
    // out without labels or values.
    kfield::fill(kjson::object(answer, "charts"), kChartFields, page);
    page.summary =
        kfield::readList<StocktakeSummaryLine>(kjson::at(answer, "summary"), kSummaryFields);
    page.fiscalPeriods =
        kfield::readList<StocktakeFiscalPeriod>(kjson::at(answer, "fiscal_periods"), kPeriodFields);
    for (const kjson::Object &row : kjson::objects(answer, "rows")) {
        StocktakeRow out = kfield::read<StocktakeRow>(row, kRowFields);
        // Trimming removes the joining space when one side is empty: "12" and "kg" give "12 kg",
        // "12" alone gives "12", and neither gives an empty text.
        out.stockText =
            (kjson::str(row, "stock_label") + QLatin1Char(' ') + kjson::str(row, "unit_type"))
                .trimmed();
        page.rows.append(std::move(out));
    }
    const kjson::Object pagination = kjson::object(answer, "pagination");
    kfield::fill(pagination, kPaginationFields, page);
    // Entries are taken whatever their kind, so page buttons may include a gap mark. The list 1,
    // "…", 9 gives the numbers 1, -1 and 9, each beside its text; -1 marks an entry that names no
    // page.
    if (const kjson::Array *pages = kjson::arr(kjson::at(pagination, "pages"))) {
        for (const kjson::Value &entry : *pages)
            page.pages.append({kjson::str(&entry), kjson::integer(&entry, -1)});
    }
    return page;
}
