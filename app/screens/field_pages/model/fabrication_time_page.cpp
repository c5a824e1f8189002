/*
 * Reads the fabrication time answer into one value that can be drawn and compared.
 * FabricationTimePage::fromJson reads the flat texts first and then fills in the nested parts
 * through small helpers, with one row reader serving the four row lists. A part of another kind
 * becomes empty instead of failing the load. Label lookups on the finished page share ftLabel,
 * which handles missing and empty texts alike.
 */
#include "screens/field_pages/model/fabrication_time_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "screens/field_pages/model/field_values.h"

#include <algorithm>
#include <cmath>

namespace area::field_pages {

namespace {

// This array decides both which period chips can appear and their order. A period the answer sends
// under another key gets no chip until its key is added here.
const char *const kPeriodKeys[] = {"today", "week", "month", "quarter"};

// `integers` chooses how `value` is read. With true, 7, "7" and 7.9 all give "7" and an unreadable
// text gives "0"; with false the text stays as sent. Options are neither sorted nor checked for
// duplicates.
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

// `on_time_pct` is read twice on purpose: once as text for display and once as a number for
// comparisons. A value of 87.5 gives both "87.5" and 87.5.
FtKpis kpisOf(const kjson::Object &kpis)
{
    static constexpr auto kFtKpisFields =
        std::tuple{kfield::text(&FtKpis::totalMinutesLabel, "total_minutes_label"),
                   kfield::text(&FtKpis::expectedMinutesLabel, "expected_minutes_label"),
                   kfield::text(&FtKpis::totalDelayMinutesLabel, "total_delay_minutes_label"),
                   kfield::text(&FtKpis::onTimePctText, "on_time_pct"),
                   kfield::text(&FtKpis::bottleneckStep, "bottleneck_step"),
                   kfield::text(&FtKpis::mostDelayedStep, "most_delayed_step"),
                   kfield::real(&FtKpis::onTimePct, "on_time_pct"),
                   kfield::real(&FtKpis::deviationPct, "deviation_pct"),
                   kfield::integer(&FtKpis::delayedCount, "delayed_count").hexText(),
                   kfield::integer(&FtKpis::onTimeCount, "on_time_count").hexText(),
                   kfield::integer(&FtKpis::totalDemands, "total_demands").hexText()};
    FtKpis out = kfield::read<FtKpis>(kpis, kFtKpisFields);
    return out;
}

} // namespace

// The fallback makes a missing value, a value of another kind and an empty list look the same to
// the caller.
QList<kjson::Object> ftList(const kjson::Value *value)
{
    return kjson::objectList(value).value_or(QList<kjson::Object>{});
}

// Each minutes figure and its label come from separate keys and nothing is derived between them,
// so a row can hold 90 minutes with an empty label.
FtRow FtRow::fromJson(const kjson::Object &row)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&FtRow::key, "key"),
                   kfield::text(&FtRow::label, "label"),
                   kfield::text(&FtRow::group, "group"),
                   kfield::text(&FtRow::parentLabel, "parent_label"),
                   kfield::text(&FtRow::expectedMinutesLabel, "expected_minutes_label"),
                   kfield::text(&FtRow::avgMinutesLabel, "avg_minutes_label"),
                   kfield::text(&FtRow::totalMinutesLabel, "total_minutes_label"),
                   kfield::text(&FtRow::minMinutesLabel, "min_minutes_label"),
                   kfield::text(&FtRow::maxMinutesLabel, "max_minutes_label"),
                   kfield::text(&FtRow::totalDelayMinutesLabel, "total_delay_minutes_label"),
                   kfield::real(&FtRow::expectedMinutes, "expected_minutes"),
                   kfield::real(&FtRow::avgMinutes, "avg_minutes"),
                   kfield::real(&FtRow::totalMinutes, "total_minutes"),
                   kfield::real(&FtRow::totalDelayMinutes, "total_delay_minutes"),
                   kfield::real(&FtRow::deviationPct, "deviation_pct"),
                   kfield::real(&FtRow::onTimePct, "on_time_pct"),
                   kfield::integer(&FtRow::demandCount, "demand_count").hexText(),
                   kfield::integer(&FtRow::completedCount, "completed_count").hexText(),
                   kfield::integer(&FtRow::inProgressCount, "in_progress_count").hexText(),
                   kfield::integer(&FtRow::delayedCount, "delayed_count").hexText(),
                   kfield::integer(&FtRow::onTimeCount, "on_time_count").hexText()};
    return kfield::read<FtRow>(row, kFields);
}

// `hasHours` records presence, not content: `hours` sent as null or as a text still sets it to
// true while the list stays empty.
FtTrend FtTrend::fromJson(const kjson::Object &trend)
{
    FtTrend out;
    const kjson::Value *hours = kjson::at(trend, "hours");
    out.hasHours = hours != nullptr;
    // Unlike the row lists, entries that cannot be read are kept, as 0, so later hours do not
    // shift. Hours and labels are read separately and their lengths are not compared, so code
    // pairing them by index must check both sizes.
    if (const kjson::Array *list = kjson::arr(hours))
        for (const kjson::Value &v : *list)
            out.hours.append(kjson::real(&v));
    if (const kjson::Array *names = kjson::arr(kjson::at(trend, "labels")))
        for (const kjson::Value &v : *names)
            out.labels.append(kjson::str(&v));
    return out;
}

QString ftLabel(const QHash<QString, QString> &labels, std::string_view key,
                const QString &fallback)
{
    // The size is passed along because a string_view need not end in a null character. The lookup
    // gives an empty text for an unknown key, so the one test below covers both a missing and an
    // empty label.
    const QString text =
        labels.value(QString::fromUtf8(key.data(), qsizetype(key.size())), QString());
    return text.isEmpty() ? fallback : text;
}

QString FabricationTimePage::label(std::string_view key, const QString &fallback) const
{
    return ftLabel(labels, key, fallback);
}

// Each member is listed by hand, so a new one must be added here too, or an answer that changes
// only that member would compare equal. Real numbers inside the rows, key figures and trend are
// compared exactly, without a tolerance.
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
    static constexpr auto kFields =
        std::tuple{kfield::text(&FabricationTimePage::title, "title"),
                   kfield::text(&FabricationTimePage::period, "period"),
                   kfield::text(&FabricationTimePage::dateFrom, "date_from"),
                   kfield::text(&FabricationTimePage::dateTo, "date_to")};
    // This creates the page from the flat texts, so it has to come before the assignments that
    // fill in the nested parts.
    FabricationTimePage page = kfield::read<FabricationTimePage>(answer, kFields);
    page.labels = kjson::textMap(kjson::at(answer, "labels"));
    page.kpis = kpisOf(kjson::object(answer, "kpis"));
    const kjson::Object periods = kjson::object(answer, "periods");
    // Walking the fixed keys instead of the map makes the order independent of the answer:
    // "month", "today" and "year" come out as "today", "month", and "year" is dropped. The test is
    // for presence, so a null label still yields a chip.
    for (const char *key : kPeriodKeys) {
        if (const kjson::Value *label = kjson::at(periods, key))
            page.periods.append({QString::fromLatin1(key), kjson::str(label)});
    }
    const kjson::Object filters = kjson::object(answer, "filter_options");
    // `steps` inside `filter_options` holds the choices of a filter; the `steps` read further down
    // from the answer itself holds the table rows.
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
