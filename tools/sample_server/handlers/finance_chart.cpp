// The finance chart: receivables against payables between two periods.
//   GET finance_chart_page.php?scope=overview|receivables|payables&mode=month|year|range
//       &current=YYYY-MM&previous=YYYY-MM&year=YYYY&from=YYYY-MM-DD&to=YYYY-MM-DD
//       "receivables" answers the receivable side only, "payables" the payable side only,
//       "overview" both. One bucket per day in month and range mode (a range's `to` is the
//       day after its last day, at most 366 days), one per month in year mode; the buckets
//       mix numbers and numeric texts, as the server does. Texts (`labels`) in pt, ja or en by
//       ui_lang. The status lists carry colours, one of them "red" (not a hex colour) and one
//       item without a value. bruno@velmar.test has no right to the payables: scope
//       "payables" answers him 403 with the missing right in `required`.
//   …&op=pdf&metric=amount|count   the same comparison as a two-page PDF.
#include "handlers/auth.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QBuffer>
#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <cmath>

namespace finance_chart_sample {

using Lang = KSampleLang;
using Text = KSampleText;
using enum KSampleLang;

// The first column is the key the client looks a text up by, followed by pt, ja and en. The PDF
// takes its side names from here too, by the keys "financial_receivables_title" and
// "financial_payables_title", so renaming those two would leave its rows without a name.
const Text kTexts[] = {
    {"print", "Imprimir", "印刷", "Print"},
    {"finance_tab_overview", "Visão geral", "概要", "Overview"},
    {"financial_receivables_title", "Contas a receber", "売掛金", "Receivables"},
    {"financial_payables_title", "Contas a pagar", "買掛金", "Payables"},
    {"value", "Valor", "金額", "Amount"},
    {"quantity", "Quantidade", "件数", "Count"},
    {"month", "Mês", "月", "Month"},
    {"year", "Ano", "年", "Year"},
    {"range", "Período", "期間", "Range"},
    {"current", "Atual", "今期", "Current"},
    {"previous", "Anterior", "前期", "Previous"},
    {"from", "De", "開始", "From"},
    {"to", "Até", "終了", "To"},
    {"today", "Hoje", "今日", "Today"},
    {"yesterday", "Ontem", "昨日", "Yesterday"},
    {"this_week", "Esta semana", "今週", "This week"},
    {"last_week", "Semana passada", "先週", "Last week"},
    {"this_month", "Este mês", "今月", "This month"},
    {"last_month", "Mês passado", "先月", "Last month"},
    {"this_year", "Este ano", "今年", "This year"},
    {"cancel", "Cancelar", "キャンセル", "Cancel"},
    {"apply", "Aplicar", "適用", "Apply"},
    {"financial_receivable_received_total", "Total recebido", "入金済み合計", "Received"},
    {"financial_payable_paid_total", "Total pago", "支払済み合計", "Paid"},
    {"financial_dashboard_kpi_net_flow", "Fluxo líquido", "純キャッシュフロー", "Net flow"},
    {"status", "Situação", "ステータス", "Status"},
};

QJsonObject texts(Lang lang)
{
    // The whole table is sent in one language. serve() puts it beside the chart as the outer
    // "labels", which are separate from the bucket captions inside the chart.
    return kSampleTexts(lang, kTexts);
}

/// A steady pseudo-random number in [0, 1) for a side and a day.
double noise(int side, qint64 day)
{
    // Unsigned arithmetic wraps on overflow, so any day number is fine. The side's own multiple
    // gives both sides different figures for the same day.
    const quint64 h = quint64(day) * 2654435761u + quint64(side) * 40503u;
    // The remainder is 0 to 999, which keeps the result below 1. For side 0 and day 1, h is
    // 2654435761, the xor gives 2654177290, and the result is 0.29.
    return double((h ^ (h >> 13)) % 1000) / 1000.0;
}

struct Figures {
    double amount = 0;
    double count = 0;
    double settled = 0;
};

/// One day of a side: invoices issued (amount, count) and what was settled of them.
Figures dayOf(int side, const QDate &day)
{
    // Saturday and Sunday are days 6 and 7 in Qt. They have no invoices, but the caller still adds
    // a bucket of zeros for them.
    if (day.dayOfWeek() >= 6)
        return {};
    // The figures depend on nothing but side and date, so a day shows the same values in month,
    // range and year mode and on each request.
    const double r = noise(side, day.toJulianDay());
    // Gives 1 to 6 invoices for receivables and 1 to 5 for payables. With r = 0.29 on side 0, 2.45
    // rounds to 2 invoices, and the amount is 2 × 86000 + 12 × 1000 = 184000.
    const double count = std::round(1 + r * (side == 0 ? 5 : 4));
    const double amount = count * (side == 0 ? 86000 : 71000) + std::round(r * 40) * 1000;
    // The settled share runs from 55% to just under 95%, so it stays below the amount. For r =
    // 0.29 it is 66.6% of 184000, which is 122544.
    return {amount, count, std::round(amount * (0.55 + r * 0.4))};
}

// `captions` and `buckets` grow together and share their index, which the PDF rows rely on.
// `total` is the sum of the buckets and has to be updated wherever a bucket is appended.
struct Period {
    QStringList captions;
    QList<Figures> buckets;
    Figures total;
};

/// The days [from, to), up to `until` (later days have no figure yet), or the months of a year.
Period daysOf(int side, const QDate &from, const QDate &to, const QDate &until, bool byDay)
{
    Period p;
    // `to` itself is left out, so a month is passed as its first day and the first day of the next
    // month. An empty span gives no buckets.
    for (QDate d = from; d < to; d = d.addDays(1)) {
        // Inside one month the day number is enough. A range can cross months, so there the
        // caption needs the month as well.
        p.captions.append(byDay ? QString::number(d.day()) : d.toString(QStringLiteral("dd/MM")));
        // Days after `until` still get a zero bucket, which keeps the number of buckets
        // independent of today. The day `until` itself has its figures.
        const Figures f = d > until ? Figures{} : dayOf(side, d);
        p.buckets.append(f);
        p.total.amount += f.amount;
        p.total.count += f.count;
        p.total.settled += f.settled;
    }
    return p;
}

// Builds each month from its days through daysOf(), so a month in the year chart equals the total
// of the same month in month mode. The running month counts up to `until`, and later months are
// zero.
Period monthsOf(int side, int year, const QDate &until)
{
    Period p;
    for (int m = 1; m <= 12; ++m) {
        p.captions.append(QString::number(m));
        const QDate first(year, m, 1);
        // The daily captions and buckets are dropped here and the total becomes one bucket. For
        // December, addMonths(1) gives 1 January of the next year.
        const Period month = daysOf(side, first, first.addMonths(1), until, true);
        p.buckets.append(month.total);
        p.total.amount += month.total.amount;
        p.total.count += month.total.count;
        p.total.settled += month.total.settled;
    }
    return p;
}

// The change in percent with one decimal: 184000 against 150000 is 0.22667, times 1000 and rounded
// 227, so 22.7.
double deltaPct(double current, double previous)
{
    // Dividing by zero would give a value JSON has no number for. Growth from nothing counts as
    // 100, and nothing against nothing as 0.
    if (previous == 0)
        return current == 0 ? 0 : 100;
    return std::round((current - previous) / previous * 1000) / 10;
}

/// A bucket list with every third value as a numeric text, as the server's rows come.
QJsonArray bucketList(const QList<Figures> &buckets, double Figures::*field)
{
    QJsonArray out;
    for (qsizetype i = 0; i < buckets.size(); ++i) {
        const double v = buckets[i].*field;
        // Positions 1, 4, 7 and so on become texts without decimals, so a client has to accept
        // "184000" as well as 184000 in the same list.
        if (i % 3 == 1)
            out.append(QString::number(v, 'f', 0));
        else
            out.append(v);
    }
    return out;
}

QJsonObject totalsOf(const Figures &f)
{
    return {{"amount", f.amount}, {"count", f.count}, {"settled", f.settled}};
}

// The settled figure is sent in the totals and their change, while the bucket lists carry amount
// and count. The two bucket lists may differ in length, as with March against February.
QJsonObject sideOf(const Period &current, const Period &previous)
{
    return {
        {"totals",
         QJsonObject{
             {"current", totalsOf(current.total)},
             {"previous", totalsOf(previous.total)},
             {"delta_pct",
              QJsonObject{{"amount", deltaPct(current.total.amount, previous.total.amount)},
                          {"count", deltaPct(current.total.count, previous.total.count)},
                          {"settled", deltaPct(current.total.settled, previous.total.settled)}}}}},
        {"buckets",
         QJsonObject{
             {"current", QJsonObject{{"amount", bucketList(current.buckets, &Figures::amount)},
                                     {"count", bucketList(current.buckets, &Figures::count)}}},
             {"previous", QJsonObject{{"amount", bucketList(previous.buckets, &Figures::amount)},
                                      {"count", bucketList(previous.buckets, &Figures::count)}}}}},
    };
}

/// The status breakdown of a side's current period.
QJsonArray statusOf(int side, const Figures &total, Lang lang)
{
    struct Status {
        const char *pt;
        const char *ja;
        const char *en;
        const char *color;
        double share; ///< < 0: the item has no value
    };
    // The shares that are not negative add up to 1, but each value is rounded on its own. For a
    // count of 10 the receivable items get 6, 3 and 2, which is 11 together.
    static const Status kReceivable[] = {
        {"Recebido", "入金済み", "Received", "#15803D", 0.56},
        {"Em aberto", "未入金", "Open", "#2563EB", 0.27},
        {"Vencido", "期限超過", "Overdue", "red", 0.17},
        {"Em disputa", "係争中", "Disputed", "#9333EA", -1},
    };
    static const Status kPayable[] = {
        {"Pago", "支払済み", "Paid", "#15803D", 0.61},
        {"A pagar", "未払い", "To pay", "#D97706", 0.31},
        {"Atrasado", "支払遅延", "Late", "#B91C1C", 0.08},
    };
    QJsonArray out;
    // The two tables have different lengths, so the loop runs on pointers to the chosen table's
    // ends.
    const Status *first = side == 0 ? std::begin(kReceivable) : std::begin(kPayable);
    const Status *last = side == 0 ? std::end(kReceivable) : std::end(kPayable);
    for (const Status *s = first; s != last; ++s) {
        QJsonObject item{{"label", kSamplePick(lang, s->pt, s->ja, s->en)},
                         {"color", QString::fromLatin1(s->color)}};
        // An item with a negative share is sent without the "value" key, not with null or 0.
        if (s->share >= 0)
            item.insert("value", std::round(total.count * s->share));
        out.append(item);
    }
    return out;
}

// January 2025 reads 2025年1月, Jan 2025 or 01/2025. The English month name comes from a fixed
// English locale, so it does not depend on the machine's settings.
QString monthLabel(const QDate &first, Lang lang)
{
    if (lang == Ja)
        return QString::number(first.year()) + QStringLiteral("年") +
               QString::number(first.month()) + QStringLiteral("月");
    if (lang == En)
        return QLocale(QLocale::English).toString(first, QStringLiteral("MMM yyyy"));
    return first.toString(QStringLiteral("MM/yyyy"));
}

QString yen(double v)
{
    // The sign is taken off first so that it is not counted as a digit when the commas go in; it
    // comes back after the ¥.
    QString digits = QString::number(std::abs(v), 'f', 0);
    // Works from the right: 1234567 becomes 1234,567 and then 1,234,567. Stopping at position 0
    // keeps 123 from getting a leading comma.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return (v < 0 ? QStringLiteral("¥-") : QStringLiteral("¥")) + digits;
}

/// The comparison as a two-page PDF: the totals on the first page, the buckets on the second.
QByteArray pdfOf(const QString &title, const QStringList &summary, const QStringList &rows)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The painter and the writer live in this inner block because the PDF is finished when
        // they are destroyed. Reading the buffer before that would give a truncated file.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setTitle(title);
        QPainter p(&writer);
        const auto page = [&](const QStringList &lines) {
            p.setFont(QFont(QStringLiteral("Sans"), 14));
            int y = 400;
            p.drawText(300, y, title);
            p.setFont(QFont(QStringLiteral("Sans"), 9));
            for (const QString &line : lines) {
                y += 240;
                p.drawText(300, y, line);
            }
        };
        page(summary);
        writer.newPage();
        // Fifty lines end at 400 + 50 × 240 = 12400, within A4's height of about 14000 units at
        // the writer's default 1200 dpi. Further rows are cut, as no third page is started.
        page(rows.mid(0, 50));
    }
    return buffer.data();
}

void serve(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    if (!kSampleAuthorized(server, exchange))
        return;
    const KLocalHttpRequest &request = exchange->request();
    const Lang lang = kSampleLangOf(request);
    QString scope = request.queryValue(QStringLiteral("scope"));
    // A missing or unknown scope becomes "receivables", so the tests below deal with three known
    // values.
    if (scope != u"overview" && scope != u"payables")
        scope = QStringLiteral("receivables");
    if (scope == u"payables" &&
        kSampleSignedInEmail(server, request) == QLatin1String("bruno@velmar.test")) {
        const QJsonObject denied{{"message", kSamplePick(lang, "Sem permissão para contas a pagar.",
                                                         "買掛金を見る権限がありません。",
                                                         "You may not see the payables.")},
                                 {"required", QJsonArray{"finance.payables"}}};
        kSampleJson(exchange, 403, QJsonDocument(denied).toJson(QJsonDocument::Compact));
        return;
    }
    // The day is taken in Japan's time, so the point after which buckets are zero does not move
    // with the machine's time zone.
    const QDate today = kSampleJapanNow().date();
    const QString mode = request.queryValue(QStringLiteral("mode"));
    static const QRegularExpression monthShape(QStringLiteral("^(\\d{4})-(\\d{2})$"));

    // 0 is the receivable side and 1 the payable side. The order here is the order of `current`,
    // `previous`, the PDF rows and the chart's series, which are all read by the same index.
    QList<int> sides;
    if (scope != u"payables")
        sides.append(0);
    if (scope != u"receivables")
        sides.append(1);
    QList<Period> current;
    QList<Period> previous;
    QString currentLabel;
    QString previousLabel;
    // The periods are worked out anew for each side from the same query, so the labels written in
    // the second pass equal those of the first.
    for (int side : sides) {
        if (mode == u"year") {
            const int year = request.queryValue(QStringLiteral("year")).toInt();
            // Text that is no number gives 0 and falls back to this year, as does a year outside
            // 1901 to 2999.
            const int y = year > 1900 && year < 3000 ? year : today.year();
            current.append(monthsOf(side, y, today));
            previous.append(monthsOf(side, y - 1, today));
            currentLabel = QString::number(y);
            previousLabel = QString::number(y - 1);
        } else if (mode == u"range") {
            QDate from = QDate::fromString(request.queryValue(QStringLiteral("from")), Qt::ISODate);
            QDate to = QDate::fromString(request.queryValue(QStringLiteral("to")), Qt::ISODate);
            if (!from.isValid())
                from = today;
            // A missing or reversed end makes the range one day long, so there is at least one
            // bucket.
            if (!to.isValid() || to <= from)
                to = from.addDays(1);
            if (from.daysTo(to) > 366)
                to = from.addDays(366);
            const qint64 days = from.daysTo(to);
            current.append(daysOf(side, from, to, today, false));
            // The previous period is the stretch of equal length right before. From 2025-03-01 to
            // 2025-03-08 is 7 days, so it starts on 2025-02-22 and ends where the current one
            // begins.
            previous.append(daysOf(side, from.addDays(-days), from, today, false));
            const auto span = [](const QDate &a, const QDate &b) {
                return a.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" – ") +
                       b.toString(QStringLiteral("dd/MM/yyyy"));
            };
            // The labels show the last day included: 01/03/2025 – 07/03/2025 for that example.
            currentLabel = span(from, to.addDays(-1));
            previousLabel = span(from.addDays(-days), from.addDays(-1));
        } else {
            const auto monthOf = [&](const QString &name, QDate fallback) {
                const QRegularExpressionMatch m = monthShape.match(request.queryValue(name));
                // The pattern lets a month such as 13 through. QDate makes it invalid, and the
                // fallback is used as for a missing value.
                const QDate d =
                    m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), 1) : QDate();
                return d.isValid() ? d : fallback;
            };
            const QDate thisMonth(today.year(), today.month(), 1);
            const QDate cur = monthOf(QStringLiteral("current"), thisMonth);
            // Without `previous`, the comparison is with the month before the chosen one, not the
            // month before today.
            const QDate prev = monthOf(QStringLiteral("previous"), cur.addMonths(-1));
            current.append(daysOf(side, cur, cur.addMonths(1), today, true));
            previous.append(daysOf(side, prev, prev.addMonths(1), today, true));
            currentLabel = monthLabel(cur, lang);
            previousLabel = monthLabel(prev, lang);
        }
    }

    if (request.queryValue(QStringLiteral("op")) == u"pdf") {
        const bool amount = request.queryValue(QStringLiteral("metric")) != u"count";
        const QJsonObject t = texts(lang);
        QStringList summary{currentLabel + QStringLiteral(" / ") + previousLabel};
        QStringList rows;
        for (qsizetype i = 0; i < sides.size(); ++i) {
            const QString name =
                t.value(sides[i] == 0 ? "financial_receivables_title" : "financial_payables_title")
                    .toString();
            const auto shown = [&](const Figures &f) {
                return amount ? yen(f.amount) : QString::number(f.count, 'f', 0);
            };
            summary.append(name + QStringLiteral(": ") + shown(current[i].total) +
                           QStringLiteral(" / ") + shown(previous[i].total));
            // The rows list the current period's buckets. The previous period appears in the
            // summary's totals.
            for (qsizetype j = 0; j < current[i].buckets.size(); ++j)
                rows.append(name + QStringLiteral(" · ") + current[i].captions[j] +
                            QStringLiteral(": ") + shown(current[i].buckets[j]));
        }
        exchange->respond(200, {{"Content-Type", "application/pdf"}},
                          pdfOf(QStringLiteral("financial-chart"), summary, rows));
        return;
    }

    // Written by hand: the sides' order is the order of display, and QJsonObject sorts keys.
    QByteArray series = "{";
    QJsonObject breakdown;
    for (qsizetype i = 0; i < sides.size(); ++i) {
        const char *key = sides[i] == 0 ? "receivable" : "payable";
        if (i > 0)
            series += ',';
        series += '"' + QByteArray(key) + "\":" +
                  QJsonDocument(sideOf(current[i], previous[i])).toJson(QJsonDocument::Compact);
        breakdown.insert(QString::fromLatin1(key) + QStringLiteral("_status"),
                         statusOf(sides[i], current[i].total, lang));
    }
    series += '}';
    const QJsonObject rest{
        {"labels",
         QJsonArray::fromStringList(current.isEmpty() ? QStringList() : current.front().captions)},
        {"periods", QJsonObject{{"current", QJsonObject{{"label", currentLabel}}},
                                {"previous", QJsonObject{{"label", previousLabel}}}}},
        {"breakdown", breakdown},
    };
    QByteArray chart = QJsonDocument(rest).toJson(QJsonDocument::Compact);
    // Position 1 is just after the opening brace, which puts the series in front of the other
    // keys. The comma that follows is right because `rest` always has keys.
    chart.insert(1, "\"series\":" + series + ',');
    kSampleJson(exchange, 200,
                "{\"labels\":" + QJsonDocument(texts(lang)).toJson(QJsonDocument::Compact) +
                    ",\"chart\":" + chart + '}');
}

} // namespace finance_chart_sample

namespace {
const KSampleRoute kFinanceChartRoute("GET", "/api/mobile/brisel/v1/finance_chart_page.php",
                                      finance_chart_sample::serve);
} // namespace
