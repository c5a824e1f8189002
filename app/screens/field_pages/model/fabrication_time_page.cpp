#include "screens/field_pages/model/fabrication_time_page.h"

#include "core/json_read.h"
#include "screens/field_pages/model/field_values.h"

#include <algorithm>
#include <cmath>

namespace area::field_pages {

namespace {

const char *const kPeriodKeys[] = {"today", "week", "month", "quarter"};

QList<FtOption> optionsOf(const kjson::Object &filters, std::string_view key, bool integers)
{
    QList<FtOption> out;
    for (const kjson::Object &option : kjson::objects(kjson::at(filters, key))) {
        const QString value = integers
                                  ? QString::number(kjson::integerOrHex(kjson::at(option, "value")))
                                  : kjson::str(option, "value");
        out.append({value, kjson::str(option, "label")});
    }
    return out;
}

QList<FtRow> rowsOf(const kjson::Object &answer, std::string_view key)
{
    QList<FtRow> out;
    for (const kjson::Object &row : kjson::objects(answer, key))
        out.append(FtRow::fromJson(row));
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
    out.delayedCount = kjson::integerOrHex(kjson::at(kpis, "delayed_count"));
    out.onTimeCount = kjson::integerOrHex(kjson::at(kpis, "on_time_count"));
    out.totalDemands = kjson::integerOrHex(kjson::at(kpis, "total_demands"));
    return out;
}

} // namespace

double ftNum(const kjson::Value *value)
{
    if (!value)
        return 0;
    double out = 0;
    if (value->is_string()) {
        bool ok = false;
        out = kjson::qstr(value->get_string()).trimmed().toDouble(&ok);
        if (!ok)
            return 0;
    } else if (const std::optional<double> n = kjson::num(value)) {
        out = *n;
    }
    return std::isfinite(out) ? out : 0;
}

QList<kjson::Object> ftList(const kjson::Value *value)
{
    return kjson::objectList(value).value_or(QList<kjson::Object>{});
}

FtRow FtRow::fromJson(const kjson::Object &row)
{
    FtRow out;
    out.key = kjson::str(row, "key");
    out.label = kjson::str(row, "label");
    out.group = kjson::str(row, "group");
    out.parentLabel = kjson::str(row, "parent_label");
    out.expectedMinutesLabel = kjson::str(row, "expected_minutes_label");
    out.avgMinutesLabel = kjson::str(row, "avg_minutes_label");
    out.totalMinutesLabel = kjson::str(row, "total_minutes_label");
    out.minMinutesLabel = kjson::str(row, "min_minutes_label");
    out.maxMinutesLabel = kjson::str(row, "max_minutes_label");
    out.totalDelayMinutesLabel = kjson::str(row, "total_delay_minutes_label");
    out.expectedMinutes = kjson::real(row, "expected_minutes");
    out.avgMinutes = kjson::real(row, "avg_minutes");
    out.totalMinutes = kjson::real(row, "total_minutes");
    out.totalDelayMinutes = kjson::real(row, "total_delay_minutes");
    out.deviationPct = kjson::real(row, "deviation_pct");
    out.onTimePct = kjson::real(row, "on_time_pct");
    out.demandCount = kjson::integerOrHex(kjson::at(row, "demand_count"));
    out.completedCount = kjson::integerOrHex(kjson::at(row, "completed_count"));
    out.inProgressCount = kjson::integerOrHex(kjson::at(row, "in_progress_count"));
    out.delayedCount = kjson::integerOrHex(kjson::at(row, "delayed_count"));
    out.onTimeCount = kjson::integerOrHex(kjson::at(row, "on_time_count"));
    return out;
}

FtTrend FtTrend::fromJson(const kjson::Object &trend)
{
    FtTrend out;
    const kjson::Value *hours = kjson::at(trend, "hours");
    out.hasHours = hours != nullptr;
    if (const kjson::Array *list = kjson::arr(hours))
        for (const kjson::Value &v : *list)
            out.hours.append(ftNum(&v));
    if (const kjson::Array *names = kjson::arr(kjson::at(trend, "labels")))
        for (const kjson::Value &v : *names)
            out.labels.append(kjson::str(&v));
    return out;
}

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
    return title == other.title && period == other.period && dateFrom == other.dateFrom &&
           dateTo == other.dateTo && labels == other.labels && kpis == other.kpis &&
           periods == other.periods && stepOptions == other.stepOptions &&
           workerOptions == other.workerOptions && machineOptions == other.machineOptions &&
           steps == other.steps && chartSteps == other.chartSteps && groups == other.groups &&
           topDelayed == other.topDelayed && trend == other.trend;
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
    page.steps = rowsOf(answer, "steps");
    page.chartSteps = rowsOf(answer, "chart_steps");
    page.groups = rowsOf(answer, "groups");
    page.topDelayed = rowsOf(answer, "top_delayed");
    page.trend = FtTrend::fromJson(kjson::object(answer, "trend"));
    return page;
}

} // namespace area::field_pages
