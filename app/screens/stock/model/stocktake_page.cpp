#include "screens/stock/model/stocktake_page.h"
#include "core/json_fields.h"

#include <cmath>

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
        for (const kjson::Value &label : *list)
            out.labels.append(kjson::str(&label));
    }
    const kjson::Array *values = kjson::arr(kjson::at(*map, "values"));
    for (qsizetype i = 0; i < out.labels.size(); ++i)
        out.values.append(values && size_t(i) < values->size()
                              ? stocktake::chartValue(kjson::number(&(*values)[size_t(i)]))
                              : 0.0);
    return out;
}

StocktakePage StocktakePage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&StocktakePage::title, "title"),
                   kfield::text(&StocktakePage::exportName, "export_name"),
                   kfield::text(&StocktakePage::periodLabel, "period_label"),
                   kfield::text(&StocktakePage::totalItemsLabel, "total_items_label"),
                   kfield::map(&StocktakePage::filters, "filters")};
    StocktakePage page = kfield::read<StocktakePage>(answer, kFields);
    page.labels = StockLabels::fromJson(kjson::at(answer, "labels"));
    page.search = kjson::str(page.filters, "q");
    page.stockType = kjson::str(page.filters, "stock_type");
    page.period = kjson::str(page.filters, "period");
    page.startDate = kjson::str(page.filters, "start_date");
    page.endDate = kjson::str(page.filters, "end_date");
    for (const kjson::Object &kpi : kjson::objects(answer, "kpis"))
        page.kpis.append({kjson::str(kpi, "label"), kjson::str(kpi, "value"),
                          kjson::str(kpi, "note"), kjson::str(kpi, "color")});
    for (const kjson::Object &option : kjson::objects(answer, "types"))
        page.types.append({kjson::str(option, "label"), kjson::str(option, "value")});
    for (const kjson::Object &option : kjson::objects(answer, "presets"))
        page.presets.append({kjson::str(option, "label"), kjson::str(option, "value")});
    const kjson::Object charts = kjson::object(answer, "charts");
    page.distribution = StocktakeChartData::fromJson(kjson::at(charts, "distribution"));
    page.topItems = StocktakeChartData::fromJson(kjson::at(charts, "top_items"));
    for (const kjson::Object &entry : kjson::objects(answer, "summary"))
        page.summary.append({kjson::str(entry, "label"), kjson::str(entry, "active_label"),
                             kjson::str(entry, "value_label"), kjson::str(entry, "units_label")});
    for (const kjson::Object &entry : kjson::objects(answer, "fiscal_periods"))
        page.fiscalPeriods.append({kjson::str(entry, "label"), kjson::str(entry, "fiscal_year"),
                                   kjson::str(entry, "start"), kjson::str(entry, "end")});
    for (const kjson::Object &row : kjson::objects(answer, "rows")) {
        StocktakeRow out;
        out.id = kjson::str(row, "id");
        if (const kjson::Value *id = kjson::at(row, "id"); id && id->is_number())
            out.recordId = kjson::integer(id);
        out.itemName = kjson::str(row, "item_name");
        out.specification = kjson::str(row, "specification");
        out.sku = kjson::str(row, "sku");
        out.lastMovementAt = kjson::str(row, "last_movement_at");
        out.stockTypeLabel = kjson::str(row, "stock_type_label");
        out.stockText =
            (kjson::str(row, "stock_label") + QLatin1Char(' ') + kjson::str(row, "unit_type"))
                .trimmed();
        out.inboundLabel = kjson::str(row, "inbound_label");
        out.outboundLabel = kjson::str(row, "outbound_label");
        out.costLabel = kjson::str(row, "cost_label");
        out.valueLabel = kjson::str(row, "value_label");
        page.rows.append(std::move(out));
    }
    const kjson::Object pagination = kjson::object(answer, "pagination");
    page.pageLabel = kjson::str(pagination, "label");
    page.showing = kjson::str(pagination, "showing");
    page.appliedPage = kjson::integer(pagination, "page", 1);
    page.currentPage = kjson::number(kjson::at(pagination, "page"));
    page.totalPages = kjson::number(kjson::at(pagination, "total_pages"));
    if (const kjson::Array *pages = kjson::arr(kjson::at(pagination, "pages"))) {
        for (const kjson::Value &entry : *pages)
            page.pages.append({kjson::str(&entry), kjson::integer(&entry, -1)});
    }
    return page;
}
