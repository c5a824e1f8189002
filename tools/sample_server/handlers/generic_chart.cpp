// The comparison chart of a figure between two periods:
//   GET generic_chart_page.php?key=…&mode=month&current=YYYY-MM&previous=YYYY-MM
//                              |mode=year&year=YYYY |mode=range&from=YYYY-MM-DD&to=YYYY-MM-DD
//       "attendance_month": people present per day (counts only), broken down by status;
//       "outsourced": outsourced work orders with their amounts in yen, broken down by
//       person. One caption per day in month and range mode, twelve in year mode. A month
//       after this one answers `empty`. Texts in pt, ja or en by ui_lang; an unknown key
//       answers 404 with a message.
#include "sample_lang.h"
#include "sample_server.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>

namespace generic_chart_sample {

using Lang = KSampleLang;
using Text = KSampleText;
using enum KSampleLang;

// Each row is key, pt, ja, en. The whole table goes out as "t" with each chart, even an empty one,
// so the keys are part of the answer's format: changing a wording is free, renaming a key is not.
const Text kTexts[] = {
    {"close", "Fechar", "閉じる", "Close"},
    {"load_fail", "Não foi possível carregar o gráfico.", "グラフを読み込めませんでした。",
     "The chart could not be loaded."},
    {"no_data", "Sem dados neste período.", "この期間のデータはありません。",
     "No data for this period."},
    {"records", "Registros", "件数", "Records"},
    {"value", "Valor", "金額", "Amount"},
    {"quantity", "Quantidade", "件数", "Count"},
    {"label_current", "(atual)", "(今期)", "(current)"},
    {"label_previous", "(comparado)", "(比較)", "(compared)"},
    {"compare_daily", "Comparação diária", "日別比較", "Day-by-day comparison"},
    {"compare_monthly", "Comparação mensal", "月別比較", "Month-by-month comparison"},
    {"compare_range", "Comparação do período", "期間比較", "Period comparison"},
    {"axis_day", "Dia do mês", "日", "Day of month"},
    {"axis_month", "Mês", "月", "Month"},
    {"axis_date", "Data", "日付", "Date"},
    {"by_status", "Por situação", "ステータス別", "By status"},
    {"by_responsible", "Por responsável", "担当者別", "By person"},
    {"monthly", "Mensal", "月次", "Monthly"},
    {"annual", "Anual", "年次", "Annual"},
    {"current_month", "Período", "対象", "Period"},
    {"compare_with", "Comparar com", "比較対象", "Compare with"},
    {"year", "Ano", "年", "Year"},
    {"compared_to", "comparado a", "比較:", "compared to"},
    {"quick", "Atalhos", "クイック選択", "Quick ranges"},
    {"today", "Hoje", "今日", "Today"},
    {"yesterday", "Ontem", "昨日", "Yesterday"},
    {"this_week", "Esta semana", "今週", "This week"},
    {"this_month", "Este mês", "今月", "This month"},
    {"last_month", "Mês passado", "先月", "Last month"},
    {"this_year", "Este ano", "今年", "This year"},
    {"cancel", "Cancelar", "キャンセル", "Cancel"},
};

QJsonObject texts(Lang lang)
{
    return kSampleTexts(lang, kTexts);
}

/// A steady pseudo-random number in [0, 1) for a key and a day.
double noise(const QString &key, qint64 day)
{
    // Mixes the key with the day, so the two charts differ on the same day while repeated calls in
    // one run agree. The product is taken in 64 bits: a present-day Julian day gives about 6.5e15,
    // well within range.
    const size_t h = qHash(key) ^ size_t(day * 2654435761u);
    // Keeps three decimals: a hash ending in 437 gives 0.437, and the highest result is 0.999.
    return double(h % 1000) / 1000.0;
}

/// The figure of one day: people present, or outsourced orders and their amount.
std::pair<double, double> dayFigure(const QString &key, const QDate &day)
{
    const double r = noise(key, day.toJulianDay());
    // Qt numbers the days from Monday as 1, so 6 and 7 are Saturday and Sunday.
    const bool weekend = day.dayOfWeek() >= 6;
    // Gives 9 to 15 people on a weekday and 1 to 4 at the weekend. With r = 0.5 that is 12, or 3
    // at the weekend. Attendance has no amount.
    if (key == QLatin1String("attendance_month"))
        return {weekend ? std::round(1 + r * 3) : std::round(9 + r * 6), 0};
    // Gives 0 to 4 orders on weekdays and none at weekends, at 42,000 to 72,000 yen each. With r =
    // 0.5 there are 2 orders at 57,000, so the day's amount is 114,000.
    const double orders = weekend ? 0 : std::round(r * 4);
    return {orders, orders * (42000 + std::round(r * 30) * 1000)};
}

// December 2026 reads 2026年12月 in Japanese, "Dec 2026" in English and 12/2026 in Portuguese. The
// English locale is named outright so that the month name does not follow the machine's settings.
QString monthLabel(const QDate &first, Lang lang)
{
    if (lang == Ja)
        return QString::number(first.year()) + QStringLiteral("年") +
               QString::number(first.month()) + QStringLiteral("月");
    if (lang == En)
        return QLocale(QLocale::English).toString(first, QStringLiteral("MMM yyyy"));
    return first.toString(QStringLiteral("MM/yyyy"));
}

QString dayLabel(const QDate &day)
{
    return day.toString(QStringLiteral("dd/MM"));
}

// One period of the chart. counts and amounts run in step, but labels can be longer, since future
// days or months get a caption and no figure. count and amount are the sums of the two arrays.
struct Series {
    QJsonArray labels;
    QJsonArray counts;
    QJsonArray amounts;
    double count = 0;
    double amount = 0;
};

/// The figures of the days [from, to), up to `until` (later days have no figure yet).
Series daysOf(const QString &key, const QDate &from, const QDate &to, const QDate &until,
              bool captionByDay)
{
    Series s;
    for (QDate d = from; d < to; d = d.addDays(1)) {
        // The caption is added before the date test, so the axis covers the full period. On the
        // 10th of a 31-day month there are 31 captions and 10 figures.
        s.labels.append(captionByDay ? QString::number(d.day()) : dayLabel(d));
        // The day `until` itself still counts; the loop goes on after it only to collect captions.
        if (d > until)
            continue;
        const auto [count, amount] = dayFigure(key, d);
        s.counts.append(count);
        s.amounts.append(amount);
        s.count += count;
        s.amount += amount;
    }
    return s;
}

/// The figures of the twelve months of `year`, up to `until`.
Series monthsOf(const QString &key, int year, const QDate &until)
{
    Series s;
    for (int m = 1; m <= 12; ++m) {
        s.labels.append(QString::asprintf("%02d", m));
        const QDate first(year, m, 1);
        // Tests the first day of the month, so the running month is included and its sum stops at
        // `until`, while later months get just their caption.
        if (first > until)
            continue;
        // Sums the month through daysOf(), so the yearly chart agrees with the monthly one. The
        // captions made there are dropped.
        const Series month = daysOf(key, first, first.addMonths(1), until, true);
        s.counts.append(month.count);
        s.amounts.append(month.amount);
        s.count += month.count;
        s.amount += month.amount;
    }
    return s;
}

// The change in percent with one decimal: multiplying by 1000 and dividing by 10 after rounding
// keeps that digit. 250 against 240 gives 4.2. With nothing to compare against, it answers 0 if
// both are zero and 100 otherwise, which avoids a division by zero.
double deltaPct(double current, double previous)
{
    if (previous == 0)
        return current == 0 ? 0 : 100;
    return std::round((current - previous) / previous * 1000) / 10;
}

// Splits the totals of both periods by fixed shares instead of counting real entries, so the rows
// follow the totals and each row shows roughly the same change.
QJsonArray breakdown(const QString &key, const Series &current, const Series &previous, Lang lang)
{
    // The parts of each table add up to 1; keep it so when adding a row, or the rows no longer
    // account for the total.
    struct Share {
        const char *pt;
        const char *ja;
        const char *en;
        double part;
    };
    static const Share kStatus[] = {
        {"Presente", "出勤", "Present", 0.78},
        {"Atrasado", "遅刻", "Late", 0.12},
        {"Saída antecipada", "早退", "Left early", 0.06},
        {"Home office", "在宅勤務", "Home office", 0.04},
    };
    static const Share kPeople[] = {
        {"Marina Couto", "Marina Couto", "Marina Couto", 0.34},
        {"Takeshi Mori", "森 健", "Takeshi Mori", 0.27},
        {"Paulo Henrique Santos", "Paulo Henrique Santos", "Paulo Henrique Santos", 0.22},
        {"Aiko Tanaka", "田中 愛子", "Aiko Tanaka", 0.17},
    };
    const bool people = key == QLatin1String("outsourced");
    QJsonArray rows;
    const Share *first = people ? std::begin(kPeople) : std::begin(kStatus);
    const Share *last = people ? std::end(kPeople) : std::end(kStatus);
    // Each row is rounded by itself, so their sum can be slightly off the total: a count of 15
    // gives 12, 2, 1 and 1, which makes 16.
    for (const Share *s = first; s != last; ++s) {
        rows.append(QJsonObject{
            {"label", kSamplePick(lang, s->pt, s->ja, s->en)},
            {"current_count", std::round(current.count * s->part)},
            {"previous_count", std::round(previous.count * s->part)},
            {"current_amount", std::round(current.amount * s->part)},
            {"previous_amount", std::round(previous.amount * s->part)},
        });
    }
    return rows;
}

void serve(KSampleServer &, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const Lang lang = kSampleLangOf(request);
    const QString key = request.queryValue(QStringLiteral("key"));
    // Past this test the key is one of two, which is why the code below, and breakdown(), can tell
    // the charts apart with a single comparison.
    if (key != QLatin1String("attendance_month") && key != QLatin1String("outsourced")) {
        kSampleJson(exchange, 404,
                    QJsonDocument(QJsonObject{{"message", kSamplePick(lang, "Gráfico desconhecido.",
                                                                      "不明なグラフです。",
                                                                      "Unknown chart.")}})
                        .toJson(QJsonDocument::Compact));
        return;
    }
    const bool amounts = key == QLatin1String("outsourced");
    // The date in Japan, whatever the server's time zone. It bounds the figures in all three modes
    // and decides what counts as the future.
    const QDate today = kSampleJapanNow().date();
    const QString mode = request.queryValue(QStringLiteral("mode"));
    // Checks only the shape; "2026-13" passes here and is rejected later, when it does not make a
    // valid date.
    static const QRegularExpression monthShape(QStringLiteral("^(\\d{4})-(\\d{2})$"));

    QJsonObject chart;
    Series current;
    Series previous;
    QString currentLabel;
    QString previousLabel;
    QString chartMode;
    bool empty = false;
    if (mode == QLatin1String("year")) {
        const int year = request.queryValue(QStringLiteral("year")).toInt();
        // A missing, non-numeric or too early year falls back to the current one.
        const int y = year > 1900 ? year : today.year();
        empty = y > today.year();
        current = monthsOf(key, y, today);
        previous = monthsOf(key, y - 1, today);
        currentLabel = QString::number(y);
        previousLabel = QString::number(y - 1);
        chartMode = QStringLiteral("year");
    } else if (mode == QLatin1String("range")) {
        // `from` is included and `to` is not, the same convention as in daysOf().
        QDate from = QDate::fromString(request.queryValue(QStringLiteral("from")), Qt::ISODate);
        QDate to = QDate::fromString(request.queryValue(QStringLiteral("to")), Qt::ISODate);
        if (!from.isValid())
            from = today;
        // A missing end, or one not after the start, becomes a range of a single day, so there is
        // at least one caption.
        if (!to.isValid() || to <= from)
            to = from.addDays(1);
        // Caps the range, and with it the number of days computed, at 366. This must come before
        // the length is taken, because the compared period uses the same length.
        if (from.daysTo(to) > 366)
            to = from.addDays(366);
        const qint64 days = from.daysTo(to);
        empty = from > today;
        current = daysOf(key, from, to, today, false);
        // Compares with the equally long stretch just before. From 2026-12-10 to 2026-12-17 is 7
        // days, so the other period starts on 2026-12-03. The captions read "10/12 – 16/12" and
        // "03/12 – 09/12", one day short of the excluded end.
        previous = daysOf(key, from.addDays(-days), from, today, false);
        currentLabel = dayLabel(from) + QStringLiteral(" – ") + dayLabel(to.addDays(-1));
        previousLabel =
            dayLabel(from.addDays(-days)) + QStringLiteral(" – ") + dayLabel(from.addDays(-1));
        chartMode = QStringLiteral("range");
    } else {
        // Gives the first day of the month asked for, or the fallback when the parameter is
        // missing, has another shape or names no real month. This branch also takes requests with
        // an unknown or missing mode.
        const auto monthOf = [&](const QString &name, QDate fallback) {
            const QRegularExpressionMatch m = monthShape.match(request.queryValue(name));
            const QDate d =
                m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), 1) : QDate();
            return d.isValid() ? d : fallback;
        };
        const QDate thisMonth(today.year(), today.month(), 1);
        const QDate cur = monthOf(QStringLiteral("current"), thisMonth);
        // Falls back to the month before the chosen one, not before today's, so `cur` has to be
        // settled first.
        const QDate prev = monthOf(QStringLiteral("previous"), cur.addMonths(-1));
        empty = cur > thisMonth;
        // Captions are bare day numbers, so the same day of two different months shares one place
        // on the axis.
        current = daysOf(key, cur, cur.addMonths(1), today, true);
        previous = daysOf(key, prev, prev.addMonths(1), today, true);
        currentLabel = monthLabel(cur, lang);
        previousLabel = monthLabel(prev, lang);
        chartMode = QStringLiteral("month");
    }

    chart.insert("has_amount", amounts);
    chart.insert("empty", empty);
    chart.insert("currency", amounts ? QStringLiteral("¥") : QString());
    chart.insert("mode", chartMode);
    // An empty chart still tells its mode, currency and has_amount, but carries no periods,
    // totals, daily figures or breakdowns.
    if (!empty) {
        chart.insert("periods", QJsonObject{{"current", QJsonObject{{"label", currentLabel}}},
                                            {"previous", QJsonObject{{"label", previousLabel}}}});
        chart.insert(
            "totals",
            QJsonObject{
                {"current", QJsonObject{{"count", current.count}, {"amount", current.amount}}},
                {"previous", QJsonObject{{"count", previous.count}, {"amount", previous.amount}}},
                {"delta_pct", QJsonObject{{"count", deltaPct(current.count, previous.count)},
                                          {"amount", deltaPct(current.amount, previous.amount)}}},
            });
        // Takes the longer set of captions, so no day of the longer month is lost: February
        // against January uses January's 31. When the lengths are equal, the current period's
        // captions are used.
        chart.insert("daily", QJsonObject{
                                  {"labels", current.labels.size() >= previous.labels.size()
                                                 ? current.labels
                                                 : previous.labels},
                                  {"current_count", current.counts},
                                  {"previous_count", previous.counts},
                                  {"current_amount", current.amounts},
                                  {"previous_amount", previous.amounts},
                              });
        const QJsonArray rows = breakdown(key, current, previous, lang);
        // Both breakdown fields are present in a chart with data; the one that does not apply is
        // an empty array.
        chart.insert(amounts ? "responsible_breakdown" : "status_breakdown", rows);
        chart.insert(amounts ? "status_breakdown" : "responsible_breakdown", QJsonArray());
    }
    kSampleJson(exchange, 200,
                QJsonDocument(QJsonObject{{"t", texts(lang)}, {"chart", chart}})
                    .toJson(QJsonDocument::Compact));
}

} // namespace generic_chart_sample

namespace {
// The name is reached from outside the namespace of the chart code, so serve() has to stay visible
// there and keep the signature that KSampleRoute takes.
const KSampleRoute kGenericChartRoute("GET", "/api/mobile/brisel/v1/generic_chart_page.php",
                                      generic_chart_sample::serve);
} // namespace
