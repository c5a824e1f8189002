// The fabrication time page:
//   GET fabrication_time_page.php?period=<today|week|month|quarter|year>[&step=<key>]
//       [&worker=<id>][&machine=<id>]
//       twelve steps of the sample company's floor (cutting to packing) in five groups (the
//       outsourced one without minutes), the key figures, the bottleneck, the chart rows, a
//       30-day trend of hours and the five most delayed steps, in pt, ja or en by ui_lang. The
//       step, worker and machine filters keep only the steps they take part in; the period
//       scales the counts. An unknown period answers for the month.
#include "sample_company.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace fabrication_time_sample {

// One row of the floor's fixed data. Only these base figures are stored; page() derives the
// averages, totals, late counts and delays from them on each request, so editing a row changes
// every figure built on it.
struct Step {
    const char *key;
    const char *pt;
    const char *ja;
    const char *en;
    // Index into kGroups and into the per-group sums of page(), so it must stay within 0 to 4.
    int group;
    // Zero makes page() use the step's group name as the parent label; otherwise the label comes
    // from kParents.
    int parent;
    double expected;  ///< minutes per demand
    double deviation; ///< average against expected, in percent
    int demands;      ///< a month's demands
    // Not scaled by the period, unlike the demands; page() only caps it for "today".
    int inProgress;
    double onTime; ///< percent of the finished demands
};

struct Text {
    const char *pt;
    const char *ja;
    const char *en;
};

// The position is the group number used by Step. page() has five sums per group and a loop to
// five, so a new group means changing those as well. No step points at the last group, so its
// figures come out as zero.
const Text kGroups[] = {
    {"Corte e preparação", "切断・前加工", "Cutting and preparation"},
    {"Solda e montagem", "溶接・組立", "Welding and assembly"},
    {"Acabamento", "仕上げ", "Finishing"},
    {"Qualidade e expedição", "品質・出荷", "Quality and shipping"},
    {"Terceirização", "外注", "Outsourcing"},
};

const Text kParents[] = {
    {"Base de máquina", "機械ベース", "Machine base"},
    {"Suporte soldado", "溶接ブラケット", "Welded bracket"},
};

// The order matters: it is the order of the rows and the chart, it settles ties in the delay
// ranking, and the first five rows become the step filter's options. The trend also divides by the
// number of rows, written there as 12.
const Step kSteps[] = {
    {"corte", "Corte", "切断", "Cutting", 0, 0, 35, 8.5, 46, 0, 88},
    {"serra", "Serra de fita", "バンドソー", "Band saw", 0, 0, 20, -6, 38, 0, 95},
    {"dobra", "Dobra", "曲げ", "Bending", 0, 1, 25, 20.3, 30, 2, 62},
    {"furacao", "Furação", "穴あけ", "Drilling", 0, 1, 15, 3.2, 34, 0, 90},
    {"usinagem", "Usinagem CNC", "CNC加工", "CNC machining", 0, 0, 90, 31.5, 18, 0, 48},
    {"solda", "Solda MIG", "MIG溶接", "MIG welding", 1, 0, 120, 20, 24, 3, 66},
    {"esmeril", "Esmerilhamento", "グラインダー仕上げ", "Grinding", 1, 0, 40, 12.4, 24, 0, 79},
    {"montagem", "Montagem", "組立", "Assembly", 1, 1, 60, -12, 20, 0, 96},
    {"jato", "Jateamento", "ブラスト", "Blasting", 2, 0, 30, 16.8, 16, 0, 70},
    {"pintura", "Pintura", "塗装", "Painting", 2, 0, 75, -0.4, 22, 1, 91},
    {"inspecao", "Inspeção final", "最終検査", "Final inspection", 3, 0, 25, -18, 26, 0, 100},
    {"embalagem", "Embalagem", "梱包", "Packing", 3, 0, 15, 5.5, 26, 0, 92},
};

// The steps are keys of kSteps and must match them exactly; a misspelt key matches no step and
// simply has no effect.
struct Person {
    int id;
    const char *name;
    QStringList steps;
};

// Ids must stay above zero, because a request without a worker arrives as 0 and has to match
// nobody.
const Person kWorkers[] = {
    {42, "Ana Lima", {"corte", "serra", "dobra"}},
    {12, "Bruno Sato", {"solda", "esmeril", "montagem"}},
    {3, "Carla Mendes", {"inspecao", "embalagem"}},
    {27, "Diego Tanaka", {"usinagem", "furacao"}},
    {31, "Luíza Souza", {"jato", "pintura"}},
    {7, "Marcos Lima", {"solda", "montagem", "dobra"}},
};

struct Machine {
    int id;
    Text name;
    QStringList steps;
};

// Not every step has a machine: welding, for one, is in no list, so choosing any machine hides it.
// Ids follow the same above-zero rule as the workers.
const Machine kMachines[] = {
    {1, {"Laser fibra 3 kW", "ファイバーレーザー 3kW", "3 kW fibre laser"}, {"corte"}},
    {2, {"Dobradeira 100 t", "プレスブレーキ 100t", "100 t press brake"}, {"dobra"}},
    {3, {"Centro de usinagem", "マシニングセンタ", "Machining centre"}, {"usinagem", "furacao"}},
};

QString pick(KSampleLang lang, const Text &t)
{
    return kSamplePick(lang, t.pt, t.ja, t.en);
}

/// Minutes as the server writes them: "2h 05min", "2時間05分", "2h 05m".
QString duration(KSampleLang lang, double minutes)
{
    // Negative input counts as zero. Rounding to whole minutes comes before the split into hours,
    // so 59.6 becomes 60 and prints as one hour and 00, not as 60 minutes.
    const qint64 whole = qint64(std::lround(std::max(0.0, minutes)));
    const qint64 h = whole / 60;
    // Minutes are padded to two digits only after an hour part: 125 gives "2h 05min", while 5
    // gives "5min".
    const QString m = QStringLiteral("%1").arg(whole % 60, h > 0 ? 2 : 1, 10, QChar(u'0'));
    if (lang == KSampleLang::Ja)
        return h > 0 ? QStringLiteral("%1時間%2分").arg(h).arg(m) : m + QStringLiteral("分");
    // Japanese has already returned above, so the choice left is between English and Portuguese.
    const QString unit = lang == KSampleLang::En ? QStringLiteral("m") : QStringLiteral("min");
    return h > 0 ? QStringLiteral("%1h %2%3").arg(h).arg(m, unit) : m + unit;
}

// Halves go away from zero: 13.25 with one decimal becomes 13.3, and -12.25 becomes -12.3.
double rounded(double v, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(v * scale) / scale;
}

QJsonObject labels(KSampleLang lang)
{
    // Some keys are left out on purpose: the client's own fallbacks show for them.
    const struct {
        const char *key;
        Text text;
    } rows[] = {
        {"filter_step", {"Etapa", "工程", "Step"}},
        {"filter_worker", {"Funcionário", "作業者", "Worker"}},
        {"filter_machine", {"Máquina", "機械", "Machine"}},
        {"kpi_total_time", {"Tempo total", "総時間", "Total time"}},
        {"kpi_on_time_pct", {"No prazo", "納期内", "On time"}},
        {"kpi_delayed_steps", {"Atrasadas", "遅延", "Delayed"}},
        {"kpi_delay_accum", {"Atraso acumulado", "累積遅延", "Accumulated delay"}},
        {"kpi_bottleneck", {"Gargalo", "ボトルネック", "Bottleneck"}},
        {"in_execution", {"Em execução", "実行中", "In execution"}},
        {"in_progress_label", {"em andamento", "進行中", "in progress"}},
        {"card_expected_vs_actual", {"Previsto x realizado", "予定と実績", "Expected vs actual"}},
        {"card_share_by_group", {"Participação por grupo", "グループ別構成", "Share by group"}},
        {"card_trend_hours", {"Horas por dia", "日別時間", "Hours per day"}},
        {"step_label", {"Etapa", "工程", "Step"}},
        {"kpi_expected_time", {"Previsto", "予定", "Expected"}},
        {"avg_time_label", {"Média", "平均", "Avg"}},
        {"deviation_label", {"Desvio", "乖離", "Deviation"}},
        {"delay_total_label", {"Atraso", "遅延時間", "Delay"}},
        {"demands_label", {"Demandas", "件数", "Demands"}},
        {"completed_label", {"Concluídas", "完了", "Completed"}},
        {"total_time_label", {"Total", "合計", "Total"}},
        {"max_time_label", {"Máx.", "最大", "Max"}},
        {"delayed_count_label", {"Atrasadas", "遅延", "Delayed"}},
        {"on_time_count_label", {"No prazo", "納期内", "On time"}},
        {"group_label", {"Grupo", "グループ", "Group"}},
        {"legend_expected", {"Previsto", "予定", "Expected"}},
        {"legend_actual", {"Realizado", "実績", "Actual"}},
    };
    QJsonObject out;
    for (const auto &row : rows)
        out[QString::fromLatin1(row.key)] = pick(lang, row.text);
    return out;
}

// Works in one pass: settle the period, narrow the steps by the filters, then walk kSteps once to
// fill the rows, chart, group sums and totals, from which the ranking and key figures follow. An
// empty step, or a worker or machine of 0, means no filter. An unknown worker or machine id also
// filters nothing, while an unknown step key leaves no steps at all.
QJsonObject page(KSampleLang lang, QString period, const QString &stepKey, int worker, int machine)
{
    const QJsonObject periods{
        {"today", kSamplePick(lang, "Hoje", "今日", "Today")},
        {"week", kSamplePick(lang, "Semana", "今週", "Week")},
        {"month", kSamplePick(lang, "Mês", "今月", "Month")},
        {"quarter", kSamplePick(lang, "Trimestre", "四半期", "Quarter")},
        {"year", kSamplePick(lang, "Ano", "今年", "Year")},
    };
    // Must run before the scale and start date are chosen, and the corrected value is the one sent
    // back as "period". A missing parameter arrives here as an empty string and becomes the month
    // too.
    if (!periods.contains(period))
        period = QStringLiteral("month");
    // Factors on a month's demands: 46 cuttings become 3 for today (2.76 rounded) and 138 for a
    // quarter.
    const double scale = period == u"today"     ? 0.06
                         : period == u"week"    ? 0.25
                         : period == u"quarter" ? 3.0
                         : period == u"year"    ? 11.0
                                                : 1.0;
    const QDate today = kSampleCompanyToday();
    // Weeks start on Monday: on a Wednesday, day 3, the start is two days back. The quarter relies
    // on integer division: August gives (8 - 1) / 3 * 3 + 1 = 7, so the first of July.
    const QDate from = period == u"today"  ? today
                       : period == u"week" ? today.addDays(1 - today.dayOfWeek())
                       : period == u"quarter"
                           ? QDate(today.year(), (today.month() - 1) / 3 * 3 + 1, 1)
                       : period == u"year" ? QDate(today.year(), 1, 1)
                                           : QDate(today.year(), today.month(), 1);
    const QString dateFormat = QStringLiteral("dd/MM/yyyy");

    // Starts with every step, and each filter can only remove some. The result is the overlap,
    // whatever the filter order: worker 42 with machine 2 leaves only "dobra", and worker 12 with
    // machine 1 leaves nothing.
    QStringList allowed;
    for (const Step &s : kSteps)
        allowed << QString::fromLatin1(s.key);
    const auto keep = [&allowed](const QStringList &only) {
        allowed.erase(std::remove_if(allowed.begin(), allowed.end(),
                                     [&only](const QString &k) { return !only.contains(k); }),
                      allowed.end());
    };
    if (!stepKey.isEmpty())
        keep({stepKey});
    for (const Person &p : kWorkers)
        if (p.id == worker)
            keep(p.steps);
    for (const Machine &m : kMachines)
        if (m.id == machine)
            keep(m.steps);

    QJsonArray steps;
    QJsonArray chart;
    // These sums are indexed by Step::group and gather unrounded minutes; rounding waits until the
    // answer is written, so small errors do not add up.
    double groupMinutes[5] = {};
    int groupDemands[5] = {};
    int groupCompleted[5] = {};
    int groupOnTime[5] = {};
    int groupDelayed[5] = {};
    double totalMinutes = 0;
    double expectedMinutes = 0;
    double totalDelay = 0;
    int demands = 0;
    int onTimeCount = 0;
    int delayedCount = 0;
    QString neck;
    double neckDelay = 0;
    QList<QJsonObject> delayedSteps;
    for (const Step &s : kSteps) {
        if (!allowed.contains(QString::fromLatin1(s.key)))
            continue;
        // At least one demand per listed step: at the factor for today, a step with eight demands
        // a month would otherwise round to 0.
        const int demand = std::max(1, int(std::lround(s.demands * scale)));
        // Counts for today are tiny, so at most one demand is running. Welding has 1 demand today
        // (24 * 0.06 = 1.44) and 1 running, which leaves 0 completed; the later divisions must
        // therefore cope with zero.
        const int running = period == u"today" ? std::min(s.inProgress, 1) : s.inProgress;
        const int completed = std::max(0, demand - running);
        // Only completed demands can be late. Bending in a month has 30 demands with 2 running, so
        // 28 completed; 38 percent of these is 10.64, so 11 are late. Taking the on-time count as
        // the remainder, 17, keeps the two adding up to the completed ones.
        const int late = int(std::lround(completed * (100.0 - s.onTime) / 100.0));
        const int onTime = completed - late;
        const double avg = s.expected * (1.0 + s.deviation / 100.0);
        const double total = avg * completed;
        // Each late demand costs the average overrun, but at least a quarter of the expected time,
        // so a step that is faster than planned on average still shows a delay for its late
        // demands. Bending overruns by 5.075 minutes, below the floor of 6.25, so its 11 late
        // demands give 68.75 minutes.
        const double delay = late * std::max(s.expected * 0.25, avg - s.expected);
        const QString label = kSamplePick(lang, s.pt, s.ja, s.en);
        // Carries the numbers both as ready-made texts and as raw values. The ranking below reads
        // the raw delay back from this row, so "total_delay_minutes" must stay a number.
        QJsonObject row{
            {"key", s.key},
            {"label", label},
            {"group", pick(lang, kGroups[s.group])},
            {"parent_label",
             s.parent == 0 ? pick(lang, kGroups[s.group]) : pick(lang, kParents[1])},
            {"demand_count", demand},
            {"completed_count", completed},
            {"in_progress_count", running},
            {"delayed_count", late},
            {"expected_minutes_label", duration(lang, s.expected)},
            {"avg_minutes_label", duration(lang, avg)},
            {"total_minutes_label", duration(lang, total)},
            {"min_minutes_label", duration(lang, s.expected * 0.7)},
            {"max_minutes_label", duration(lang, avg * 1.6)},
            {"total_delay_minutes_label", duration(lang, delay)},
            {"deviation_pct", s.deviation},
            {"on_time_pct", completed > 0 ? rounded(100.0 * onTime / completed, 1) : 0.0},
            {"total_minutes", rounded(total, 1)},
            {"total_delay_minutes", rounded(delay, 1)},
        };
        steps.append(row);
        chart.append(QJsonObject{{"key", s.key},
                                 {"label", label},
                                 {"expected_minutes", s.expected},
                                 {"avg_minutes", rounded(avg, 1)}});
        groupMinutes[s.group] += total;
        groupDemands[s.group] += demand;
        groupCompleted[s.group] += completed;
        groupOnTime[s.group] += onTime;
        groupDelayed[s.group] += late;
        totalMinutes += total;
        expectedMinutes += s.expected * completed;
        totalDelay += delay;
        demands += demand;
        onTimeCount += onTime;
        delayedCount += late;
        // The bottleneck is the step with the largest summed delay, not the worst percentage: for
        // an unfiltered month it is CNC machining, with 9 late demands at 28.35 minutes. The
        // strict comparison lets the earlier step win a tie, and the name stays empty when nothing
        // is late.
        if (delay > neckDelay) {
            neckDelay = delay;
            neck = label;
        }
        // Steps without delay stay out of the ranking, so it may hold fewer than five; final
        // inspection, with 100 percent on time, never enters it.
        if (delay > 0)
            delayedSteps.append(row);
    }
    // A stable sort keeps the floor's order among equals: in a month, blasting and painting both
    // have 37.5 minutes, and blasting stays first.
    std::stable_sort(
        delayedSteps.begin(), delayedSteps.end(), [](const QJsonObject &a, const QJsonObject &b) {
            return a["total_delay_minutes"].toDouble() > b["total_delay_minutes"].toDouble();
        });
    QJsonArray top;
    for (qsizetype i = 0; i < std::min<qsizetype>(5, delayedSteps.size()); ++i) {
        const QJsonObject &r = delayedSteps.at(i);
        top.append(QJsonObject{{"key", r["key"]},
                               {"label", r["label"]},
                               {"expected_minutes_label", r["expected_minutes_label"]},
                               {"avg_minutes_label", r["avg_minutes_label"]},
                               {"deviation_pct", r["deviation_pct"]},
                               {"total_delay_minutes_label", r["total_delay_minutes_label"]}});
    }
    QJsonArray groups;
    // All five groups are sent even when a filter empties them, so the array keeps its length and
    // order and the empty ones show zeros.
    for (int g = 0; g < 5; ++g) {
        groups.append(QJsonObject{{"label", pick(lang, kGroups[g])},
                                  {"total_minutes", rounded(groupMinutes[g], 1)},
                                  {"total_minutes_label", duration(lang, groupMinutes[g])},
                                  {"demand_count", groupDemands[g]},
                                  {"completed_count", groupCompleted[g]},
                                  {"on_time_count", groupOnTime[g]},
                                  {"delayed_count", groupDelayed[g]}});
    }
    // Thirty days of hours, lighter on Sundays; the filters thin the day's hours.
    QJsonArray trendLabels;
    QJsonArray hours;
    // Scales the hours by the part of the floor still shown: worker 42 takes part in 3 of 12
    // steps, so the share is 0.25. The 12 must follow the size of kSteps.
    const double share = steps.isEmpty() ? 0.0 : double(steps.size()) / 12.0;
    // Counts down, so the oldest day comes first and today last. Labels and hours are appended
    // together and match by index. The span is fixed and does not follow the period.
    for (int d = 29; d >= 0; --d) {
        const QDate day = today.addDays(-d);
        trendLabels.append(day.toString(QStringLiteral("dd/MM")));
        const double base = day.dayOfWeek() == 7 ? 6 : day.dayOfWeek() == 6 ? 22 : 48;
        // The variation depends only on the distance from today, with no random part, so equal
        // requests on one day get equal hours. Today on a weekday without filters gives 48, as
        // both added terms are zero.
        hours.append(rounded(share * (base + 9.0 * std::sin(d * 0.7) + (d % 5) * 2.5), 1));
    }
    const int finished = onTimeCount + delayedCount;
    // Percentages here are worked out from the summed counts and minutes, so busy steps weigh more
    // than in a mean of the rows' percentages. Filtered to bending alone for a month, 842.1
    // minutes against 700 give 20.3. Both divisions fall back to 0 when nothing was completed.
    QJsonObject kpis{
        {"total_minutes_label", duration(lang, totalMinutes)},
        {"on_time_pct", finished > 0 ? rounded(100.0 * onTimeCount / finished, 1) : 0.0},
        {"delayed_count", delayedCount},
        {"total_delay_minutes_label", duration(lang, totalDelay)},
        {"bottleneck_step", neck},
        {"on_time_count", onTimeCount},
        {"expected_minutes_label", duration(lang, expectedMinutes)},
        {"deviation_pct",
         expectedMinutes > 0 ? rounded((totalMinutes / expectedMinutes - 1.0) * 100.0, 1) : 0.0},
        {"total_demands", demands},
        {"most_delayed_step", neck},
    };
    // The options come from the full tables, not from the allowed steps, so choosing one filter
    // does not take away the other choices.
    QJsonArray stepOptions;
    for (const Step &s : kSteps)
        stepOptions.append(
            QJsonObject{{"value", s.key}, {"label", kSamplePick(lang, s.pt, s.ja, s.en)}});
    // Five steps offered: the cutting line and the welding bay.
    while (stepOptions.size() > 5)
        stepOptions.removeLast();
    QJsonArray workers;
    for (const Person &p : kWorkers)
        workers.append(QJsonObject{{"value", p.id}, {"label", QString::fromUtf8(p.name)}});
    // Machine ids go out as strings while worker ids go out as numbers; a client comparing values
    // must expect both forms.
    QJsonArray machines;
    for (const Machine &m : kMachines)
        machines.append(
            QJsonObject{{"value", QString::number(m.id)}, {"label", pick(lang, m.name)}});
    // The end date is today for each period, so week, month, quarter and year all run from their
    // first day up to now.
    return QJsonObject{
        {"title", kSamplePick(lang, "Tempo de Fabricação", "製造時間", "Fabrication Time")},
        {"period", period},
        {"periods", periods},
        {"date_from", from.toString(dateFormat)},
        {"date_to", today.toString(dateFormat)},
        {"labels", labels(lang)},
        {"filter_options",
         QJsonObject{{"steps", stepOptions}, {"workers", workers}, {"machines", machines}}},
        {"kpis", kpis},
        {"steps", steps},
        {"chart_steps", chart},
        {"groups", groups},
        {"trend", QJsonObject{{"labels", trendLabels}, {"hours", hours}}},
        {"top_delayed", top},
    };
}

// The page keeps nothing between requests: the handler ignores the server argument, and the answer
// depends only on the query, the language and the company's current date.
const KSampleRoute kFabricationTimePage(
    "GET", "/api/mobile/brisel/v1/fabrication_time_page.php",
    [](KSampleServer &, std::shared_ptr<KLocalHttpExchange> exchange) {
        const KLocalHttpRequest &request = exchange->request();
        const QJsonObject answer =
            page(kSampleLangOf(request), request.queryValue(QStringLiteral("period")),
                 request.queryValue(QStringLiteral("step")),
                 request.queryValue(QStringLiteral("worker")).toInt(),
                 request.queryValue(QStringLiteral("machine")).toInt());
        kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });

} // namespace fabrication_time_sample
