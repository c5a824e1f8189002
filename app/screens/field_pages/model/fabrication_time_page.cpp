#include "screens/field_pages/model/fabrication_time_page.h"

#include "core/json_read.h"
#include "screens/field_pages/model/field_values.h"

#include <algorithm>

namespace area::field_pages {

namespace {

const char *const kPeriodKeys[] = {"today", "week", "month", "quarter"};

QList<FtOption> optionsOf(const kjson::Object &filters, std::string_view key, bool integers)
{
    QList<FtOption> out;
    for (const kjson::Object &option : kjson::objects(kjson::at(filters, key))) {
        const QString value = integers ? QString::number(v18i(kjson::at(option, "value")))
                                       : kjson::str(option, "value");
        out.append({value, kjson::str(option, "label")});
    }
    return out;
}

FtKpis kpisOf(const kjson::Object &kpis)
{
    FtKpis out;
    out.totalMinutesLabel = kjson::str(kpis, "total_minutes_label");
    out.expectedMinutesLabel = kjson::str(kpis, "expected_minutes_label");
    out.totalDelayMinutesLabel = kjson::str(kpis, "total_delay_minutes_label");
    out.onTimePctText = kjson::str(kpis, "on_time_pct");
    out.bottleneckStep = kjson::str(kpis, "bottleneck_step");
    out.mostDelayedStep = kjson::str(kpis, "most_delayed_step");
    out.onTimePct = kjson::real(kpis, "on_time_pct");
    out.deviationPct = kjson::real(kpis, "deviation_pct");
    out.delayedCount = v18i(kjson::at(kpis, "delayed_count"));
    out.onTimeCount = v18i(kjson::at(kpis, "on_time_count"));
    out.totalDemands = v18i(kjson::at(kpis, "total_demands"));
    return out;
}

} // namespace

QString ftLabel(const QHash<QString, QString> &labels, std::string_view key,
                const QString &fallback)
{
    const QString text =
        labels.value(QString::fromUtf8(key.data(), qsizetype(key.size())), QString());
    return text.isEmpty() ? fallback : text;
}

QString FabricationTimePage::label(std::string_view key, const QString &fallback) const
{
    return ftLabel(labels, key, fallback);
}

bool FabricationTimePage::operator==(const FabricationTimePage &other) const
{
    const auto same = [](const QList<kjson::Object> &a, const QList<kjson::Object> &b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    };
    return title == other.title && period == other.period && dateFrom == other.dateFrom &&
           dateTo == other.dateTo && labels == other.labels && kpis == other.kpis &&
           periods == other.periods && stepOptions == other.stepOptions &&
           workerOptions == other.workerOptions && machineOptions == other.machineOptions &&
           same(steps, other.steps) && same(chartSteps, other.chartSteps) &&
           same(groups, other.groups) && same(topDelayed, other.topDelayed) && trend == other.trend;
}

FabricationTimePage FabricationTimePage::fromJson(const kjson::Object &answer)
{
    FabricationTimePage page;
    page.title = kjson::str(answer, "title");
    page.period = kjson::str(answer, "period");
    page.dateFrom = kjson::str(answer, "date_from");
    page.dateTo = kjson::str(answer, "date_to");
    page.labels = kjson::textMap(kjson::at(answer, "labels"));
    page.kpis = kpisOf(kjson::object(answer, "kpis"));
    const kjson::Object periods = kjson::object(answer, "periods");
    for (const char *key : kPeriodKeys) {
        if (const kjson::Value *label = kjson::at(periods, key))
            page.periods.append({QString::fromLatin1(key), kjson::str(label)});
    }
    const kjson::Object filters = kjson::object(answer, "filter_options");
    page.stepOptions = optionsOf(filters, "steps", false);
    page.workerOptions = optionsOf(filters, "workers", true);
    page.machineOptions = optionsOf(filters, "machines", true);
    page.steps = kjson::objects(answer, "steps");
    page.chartSteps = kjson::objects(answer, "chart_steps");
    page.groups = kjson::objects(answer, "groups");
    page.topDelayed = kjson::objects(answer, "top_delayed");
    page.trend = kjson::object(answer, "trend");
    return page;
}

} // namespace area::field_pages
