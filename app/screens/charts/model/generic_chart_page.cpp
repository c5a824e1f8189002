#include "screens/charts/model/generic_chart_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace {

// An entry that is no finite number becomes 0 and keeps its place, because a value's position ties
// it to the caption at the same index: [3, null, 5] reads as 3, 0, 5.
QList<double> seriesAt(const kjson::Object &object, std::string_view key)
{
    QList<double> out;
    if (const kjson::Array *list = kjson::arr(kjson::at(object, key))) {
        for (const kjson::Value &v : *list)
            out.append(kjson::finiteNum(&v).value_or(0.0));
    }
    return out;
}

// The key names are parameters because totals use "count" and "amount", while breakdown rows
// prefix them with the period.
ChartFigures figuresOf(const kjson::Object &object, std::string_view count, std::string_view amount)
{
    return {kjson::real(object, count), kjson::real(object, amount)};
}

} // namespace

QString GenericChartPage::t(const QString &key) const
{
    const QString text = texts.value(key);
    return text.isEmpty() ? key : text;
}

QStringList GenericChartPage::breakdownCaptions() const
{
    QStringList labels;
    for (const ChartBreakdownRow &row : breakdown)
        labels.append(row.label.isEmpty() ? QStringLiteral("—") : row.label);
    return labels;
}

GenericChartPage GenericChartPage::fromJson(const kjson::Object &answer)
{
    // Only the flat fields of `chart` fit this table; the nested maps are read by hand below.
    static constexpr auto kChartFields =
        std::tuple{kfield::isTrue(&GenericChartPage::empty, "empty"),
                   kfield::isTrue(&GenericChartPage::hasAmount, "has_amount"),
                   kfield::text(&GenericChartPage::currency, "currency"),
                   kfield::text(&GenericChartPage::mode, "mode")};
    GenericChartPage page;
    page.texts = kjson::textMap(kjson::at(answer, "t"));
    const kjson::Object chart = kjson::object(kjson::at(answer, "chart"));
    kfield::fill(chart, kChartFields, page);
    const kjson::Object periods = kjson::object(kjson::at(chart, "periods"));
    page.currentLabel = kjson::str(kjson::object(kjson::at(periods, "current")), "label");
    page.previousLabel = kjson::str(kjson::object(kjson::at(periods, "previous")), "label");
    const kjson::Object totals = kjson::object(kjson::at(chart, "totals"));
    page.currentTotals = figuresOf(kjson::object(kjson::at(totals, "current")), "count", "amount");
    page.previousTotals =
        figuresOf(kjson::object(kjson::at(totals, "previous")), "count", "amount");
    page.deltaPct = figuresOf(kjson::object(kjson::at(totals, "delta_pct")), "count", "amount");
    const kjson::Object daily = kjson::object(kjson::at(chart, "daily"));
    // The order must follow the member order of ChartSeries, since the lists are assigned by
    // position.
    page.daily = {seriesAt(daily, "current_count"), seriesAt(daily, "previous_count"),
                  seriesAt(daily, "current_amount"), seriesAt(daily, "previous_amount")};
    page.dailyLabels = kjson::textList(kjson::at(daily, "labels"));
    const kjson::Array *statusList = kjson::arr(kjson::at(chart, "status_breakdown"));
    page.byStatus = statusList && !statusList->empty();
    QList<kjson::Object> rows = kjson::objects(kjson::at(chart, "status_breakdown"));
    // The two breakdowns are never mixed: responsible rows are read only when the status list gave
    // none.
    if (rows.isEmpty())
        rows = kjson::objects(kjson::at(chart, "responsible_breakdown"));
    for (const kjson::Object &row : rows)
        page.breakdown.append({kjson::str(row, "label"),
                               figuresOf(row, "current_count", "current_amount"),
                               figuresOf(row, "previous_count", "previous_amount")});
    return page;
}
