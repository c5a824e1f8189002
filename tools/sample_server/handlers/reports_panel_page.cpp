// The reports panel: the company's key figures for one month against the month before.
//   GET reports_panel_page.php[?year=<yyyy>][&month=<mm>]   the period asked for (a year of
//       `years` and a month "01"–"12"; without them, or with others, the company's current
//       month), `years` (two numbers and one numeric text), the twelve months, seven cards of
//       every tone (rising, falling, flat and one without a change) leading to the delivery
//       history, the sample's demo page, the payments (a route the panel opens on the web) and
//       nowhere, and the operations of the year's twelve months against the year before
// Labels follow ui_lang (pt, jp, en); the figures follow the period: the revenue and the
// operations are the company's booked sales and orders of the month (sample_company.h), so the
// panel's month is the sales dashboard's and the monthly finance's.
#include "handlers/auth.h"
#include "sample_company.h"
#include "sample_lang.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace samplereportspanel {

// Computes one month's key figures and compares them with the month before, then adds a
// twelve-month series against the previous year. Revenue and orders come from the company's booked
// sales, the deliveries are derived from the orders, and the remaining cards use small formulas on
// the month number or the orders. The handler first settles a valid period, since the table
// lookups and dates after it rely on a month from 1 to 12. Nothing is stored, and texts are picked
// from triples of Portuguese, Japanese and English.
struct Text {
    const char *pt;
    const char *jp;
    const char *en;
};

// Indexed by month - 1, so the twelve entries must stay in calendar order, here and in
// kShortMonths.
const Text kMonths[] = {
    {"Janeiro", "1月", "January"},    {"Fevereiro", "2月", "February"},
    {"Março", "3月", "March"},        {"Abril", "4月", "April"},
    {"Maio", "5月", "May"},           {"Junho", "6月", "June"},
    {"Julho", "7月", "July"},         {"Agosto", "8月", "August"},
    {"Setembro", "9月", "September"}, {"Outubro", "10月", "October"},
    {"Novembro", "11月", "November"}, {"Dezembro", "12月", "December"},
};
// Labels of the chart series only; the period and the month list use the full names.
const Text kShortMonths[] = {
    {"jan", "1月", "Jan"}, {"fev", "2月", "Feb"},  {"mar", "3月", "Mar"},  {"abr", "4月", "Apr"},
    {"mai", "5月", "May"}, {"jun", "6月", "Jun"},  {"jul", "7月", "Jul"},  {"ago", "8月", "Aug"},
    {"set", "9月", "Sep"}, {"out", "10月", "Oct"}, {"nov", "11月", "Nov"}, {"dez", "12月", "Dec"},
};

// Callers may pass a braced triple, which fills Text by position: pt, jp, en. Two swapped texts
// would compile and show the wrong language.
QString pick(KSampleLang lang, const Text &text)
{
    return kSamplePick(lang, text.pt, text.jp, text.en);
}

QString periodName(KSampleLang lang, int year, int month)
{
    // `month` is not checked here; a value outside 1 to 12 would read past the table.
    const QString name = pick(lang, kMonths[month - 1]);
    // Japanese puts the year first, as in 2024年3月, and the other languages put it last, as in
    // March 2024.
    return lang == KSampleLang::Ja ? QStringLiteral("%1年%2").arg(year).arg(name)
                                   : name + u' ' + QString::number(year);
}

/// The operations of a month: the orders the company booked in it (none in a month to come).
int operations(const KSampleServer &server, int year, int month)
{
    return kSampleMonthSales(server, QDate(year, month, 1)).orders;
}

QString yen(qint64 amount)
{
    // The English locale is set explicitly so that grouping depends neither on the machine nor on
    // the label language: 1234567 becomes ¥1,234,567.
    return u'¥' + QLocale(QLocale::English).toString(amount);
}

double change(double now, double before)
{
    // Percent relative to the earlier value: from 120 to 90 is -25. With nothing before there is
    // no base to divide by, and 0 is returned, which tone() shows as flat.
    return before <= 0 ? 0.0 : (now - before) * 100.0 / before;
}

QString tone(double delta)
{
    // Changes of up to 0.05 percent either way count as flat, so a delta that shows as 0.0 with
    // one decimal does not get a rising or falling tone.
    return delta > 0.05    ? QStringLiteral("up")
           : delta < -0.05 ? QStringLiteral("down")
                           : QStringLiteral("flat");
}

const KSampleRoute kReportsPanel(
    "GET", "/api/mobile/brisel/v1/reports_panel_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const KSampleLang lang = kSampleLangOf(request);
        // The company's own current date, not the machine's clock, decides the default period and
        // the newest year.
        const QDate today = kSampleCompanyToday(server);
        const int newest = today.year();
        int year = request.queryValue(QStringLiteral("year")).toInt();
        // Accepts the same three years that the answer offers in "years". Missing or unreadable
        // text converts to 0 and so also ends at the newest year.
        if (year < newest - 2 || year > newest)
            year = newest;
        bool monthOk = false;
        int month = request.queryValue(QStringLiteral("month")).toInt(&monthOk);
        // The length test asks for the two-digit form that the month list sends: "03" is accepted,
        // while "3" falls back to the current month. A later month of the current year is allowed.
        if (!monthOk || month < 1 || month > 12 ||
            request.queryValue(QStringLiteral("month")).size() != 2)
            month = today.month();
        const QDate first(year, month, 1);
        // Date arithmetic carries over the year: for January 2024 this is December 2023. The
        // comparisons below therefore use the year of `previous`, not `year`.
        const QDate previous = first.addMonths(-1);

        QJsonArray months;
        // The keys are padded to two digits because the month parameter is accepted only in that
        // form.
        for (int m = 1; m <= 12; ++m)
            months.append(QJsonObject{{"key", QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'))},
                                      {"label", pick(lang, kMonths[m - 1])}});

        const int ops = operations(server, year, month);
        const int opsBefore = operations(server, previous.year(), previous.month());
        const qint64 revenue = kSampleMonthSales(server, first).yen;
        const qint64 revenueBefore = kSampleMonthSales(server, previous).yen;
        // Multiplies before dividing so that the integer division loses less: 10 orders give 30 /
        // 4 = 7, while 10 / 4 * 3 would give 6.
        const int deliveries = ops * 3 / 4;
        const int deliveriesBefore = opsBefore * 3 / 4;
        // Late deliveries fall month after month since the new route planning.
        const int lateBefore = 9 + (previous.month() * 5) % 7;
        // Takes off 1 to 3. For April, the month before gives 9 + 15 % 7 = 10 and this gives 10 -
        // 1 - 1 = 8. As `lateBefore` is at least 9, the result stays positive and below it, which
        // is why the card can carry a fixed "down".
        const int lateNow = lateBefore - 1 - month % 3;
        // Uses the host the client called, so the web links lead back to the same server name.
        const QString origin = QStringLiteral("https://") + request.host();
        // Built from the checked year and month, so a link opens the period shown even if the
        // request asked for an invalid one.
        const QString period =
            QStringLiteral("?year=%1&month=%2").arg(year).arg(month, 2, 10, QLatin1Char('0'));

        QJsonArray cards;
        // The amounts are 64-bit integers and are converted first, so the percentage keeps its
        // fraction.
        const double revenueDelta = change(double(revenue), double(revenueBefore));
        cards.append(QJsonObject{
            {"title", pick(lang, {"Faturamento", "売上", "Revenue"})},
            {"value", yen(revenue)},
            {"hint",
             pick(lang, {"Faturas emitidas no mês, impostos incluídos", "当月発行の請求書（税込）",
                         "Invoices issued in the month, tax included"})},
            {"delta_percent", revenueDelta},
            {"tone", tone(revenueDelta)},
            {"native_destination", QJsonObject{{"route", "payments"}}},
            {"web_url", origin + QStringLiteral("/modules/reports/revenue.php") + period}});
        // Compares the rounded-down delivery counts, so the percentage fits the number on the card
        // and can differ slightly from the change in orders.
        const double deliveryDelta = change(deliveries, deliveriesBefore);
        cards.append(QJsonObject{
            {"title", pick(lang, {"Entregas concluídas", "完了した配送", "Deliveries completed"})},
            {"value", QString::number(deliveries)},
            {"hint",
             pick(lang, {"Entregas com comprovante assinado pelo cliente", "受領サイン済みの配送",
                         "Deliveries with a receipt signed by the client"})},
            {"delta_percent", deliveryDelta},
            {"tone", tone(deliveryDelta)},
            {"native_destination",
             QJsonObject{{"route", "delivery_history"}, {"id", 0}, {"args", QJsonObject{}}}},
            {"web_url",
             origin + QStringLiteral("/modules/logistics/delivery_history.php") + period}});
        const double lateDelta = change(lateNow, lateBefore);
        cards.append(QJsonObject{
            {"title", pick(lang, {"Entregas atrasadas", "遅延した配送", "Late deliveries"})},
            {"value", QString::number(lateNow)},
            {"hint",
             pick(lang, {"Mais de um dia após a data combinada com o cliente; o "
                         "acompanhamento diário está no painel de logística",
                         "約束日から1日以上遅れた配送。日次の状況は物流パネルで確認できます",
                         "More than a day after the date agreed with the client; the daily "
                         "follow-up is on the logistics board"})},
            {"delta_percent", lateDelta},
            {"tone", "down"},
            {"web_url", origin + QStringLiteral("/modules/logistics/late.php") + period}});
        // The value lies between 42 and 46 by month, but the change is a constant 0 with a
        // matching flat tone; this is the card that shows no movement.
        cards.append(QJsonObject{
            {"title",
             pick(lang, {"Ordens de serviço abertas", "未完了の作業指示", "Open work orders"})},
            {"value", QString::number(42 + month % 5)},
            {"hint",
             pick(lang, {"Na fábrica e nas obras", "工場と現場", "In the works and on site"})},
            {"delta_percent", 0},
            {"tone", "flat"},
            {"native_destination",
             QJsonObject{{"route", "native_page"}, {"args", QJsonObject{{"page", "demo/blocks"}}}}},
            {"web_url", origin + QStringLiteral("/modules/tickets/gyoumu/case_list") + period}});
        // Approved quotes climb every month since the new price list.
        const int quotesBefore = 14 + previous.month();
        // Adds 2 to 4 to the earlier figure, so the fixed "up" tone holds. For April: 14 + 3 = 17
        // before, 17 + 2 + 1 = 20 now, about 17.6 percent more.
        const int quotesNow = quotesBefore + 2 + month % 3;
        // The empty native destination names no route, while the web link is still given; a client
        // has to treat the empty object as no destination.
        cards.append(QJsonObject{
            {"title", pick(lang, {"Orçamentos aprovados", "承認された見積", "Quotes approved"})},
            {"value", QString::number(quotesNow)},
            {"hint", pick(lang, {"Aprovados pelo cliente no mês", "当月に顧客が承認した見積",
                                 "Approved by the client in the month"})},
            {"delta_percent", change(quotesNow, quotesBefore)},
            {"tone", "up"},
            {"native_destination", QJsonObject{}},
            {"web_url", origin + QStringLiteral("/modules/quotations/approved.php") + period}});
        // Both divisions are guarded for a month without orders, which counts as 0. The value
        // shown drops the fraction of a yen, while the change is worked out from the exact
        // averages.
        cards.append(QJsonObject{
            {"title", pick(lang, {"Ticket médio", "平均単価", "Average order"})},
            {"value", yen(ops > 0 ? revenue / ops : 0)},
            {"delta_percent", change(ops > 0 ? double(revenue) / ops : 0,
                                     opsBefore > 0 ? double(revenueBefore) / opsBefore : 0)},
            {"tone", "neutral"},
            {"web_url", origin + QStringLiteral("/modules/reports/average.php") + period}});
        // Leaves out "delta_percent" and "tone" altogether, which differs from a change of 0: the
        // client must cope with their absence. The value runs from 18 to 26 with the orders.
        cards.append(QJsonObject{
            {"title", pick(lang, {"Clientes atendidos", "対応した顧客", "Clients served"})},
            {"value", QString::number(18 + (ops % 9))},
            {"hint", pick(lang, {"Sem comparação: a base de clientes mudou em janeiro",
                                 "比較なし：1月に顧客区分を変更",
                                 "No comparison: the client base changed in January"})},
            {"web_url", origin + QStringLiteral("/modules/clients/index.php")}});

        QJsonArray series;
        // Covers the full year whichever month was chosen, so it asks for the sales of 24 months.
        // Months still to come have no orders and appear as 0.
        for (int m = 1; m <= 12; ++m)
            series.append(QJsonObject{{"label", pick(lang, kShortMonths[m - 1])},
                                      {"value", operations(server, year, m)},
                                      {"previous", operations(server, year - 1, m)}});

        // The period is sent back as it was settled, so the client can see when its request was
        // replaced by the current one. In "years" the oldest entry is text and the other two are
        // numbers, so a reader has to accept both kinds.
        const QJsonObject answer{
            {"title", pick(lang, {"Painel de relatórios", "レポートパネル", "Reports panel"})},
            {"period",
             QJsonObject{{"label", periodName(lang, year, month)},
                         {"previous_label", periodName(lang, previous.year(), previous.month())},
                         {"year", year},
                         {"month", QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'))}}},
            {"years", QJsonArray{newest, newest - 1, QString::number(newest - 2)}},
            {"months", months},
            {"cards", cards},
            {"series", series},
            {"web_url", origin + QStringLiteral("/modules/reports/panel.php") + period}};
        kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });

} // namespace samplereportspanel
