// The demo company's operations figures:
//   GET  operations_chart_page.php[?start=YYYY-MM-DD][&end=YYYY-MM-DD][&kind=fabricacao|obra|
//        service|misc]
//        totals, a funnel of five entries (invoice lines without `linked`, outsourced not an
//        object), the scope and freshness, and the rows of every chart: 15 workers (two with
//        equal hours), stages, statuses, the days of the period (at most 62), six months, 30
//        tickets and 8 people in charge. A kind or a shorter period gives smaller figures.
// Texts follow `ui_lang` (pt, ja/jp, else English).
#include "handlers/auth.h"
#include "sample_server.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace sample_operations_chart {

/// 0 Portuguese, 1 Japanese, 2 English.
int langOf(const KLocalHttpRequest &request)
{
    const QString lang = request.queryValue(QStringLiteral("ui_lang"));
    // Only these exact codes are recognised; a missing or differently written one falls through to
    // English.
    if (lang == u"pt")
        return 0;
    if (lang == u"ja" || lang == u"jp")
        return 1;
    return 2;
}

// The same type and function names exist in the other operations sample; the enclosing namespace
// keeps the two sets apart when both are linked into one program.
struct Text {
    const char *key;
    const char *pt;
    const char *ja;
    const char *en;
};

QString pick(int lang, const Text &t)
{
    // Any other number gives English. The bytes are UTF-8 and have to be decoded as such for the
    // Japanese texts to survive.
    return QString::fromUtf8(lang == 0 ? t.pt : lang == 1 ? t.ja : t.en);
}

// The keys become the members of `labels` in the answer and must be unique, because a later insert
// with an equal key replaces the earlier text.
const Text kLabels[] = {
    {"aggregate_title", "Gráfico de operações", "業務集計グラフ", "Operations chart"},
    {"print", "Imprimir", "印刷", "Print"},
    {"period", "De", "開始", "From"},
    {"period_to", "Até", "終了", "To"},
    {"clear", "Limpar", "クリア", "Clear"},
    {"range_today", "Hoje", "今日", "Today"},
    {"range_yesterday", "Ontem", "昨日", "Yesterday"},
    {"range_week", "Semana", "今週", "This week"},
    {"range_month", "Mês", "今月", "This month"},
    {"range_last_month", "Mês passado", "先月", "Last month"},
    {"range_year", "Ano", "今年", "This year"},
    {"range_all", "Tudo", "全期間", "All time"},
    {"kind_all", "Todos", "すべて", "All"},
    {"kind_fabricacao", "Fabricação", "製作", "Fabrication"},
    {"kind_obra", "Obra", "工事", "Construction"},
    {"kind_service", "Serviço", "サービス", "Service"},
    {"kind_misc", "Outros", "その他", "Other"},
    {"view_overview", "Visão geral", "概要", "Overview"},
    {"view_workers", "Pessoas", "作業者", "Workers"},
    {"view_stages", "Etapas", "工程", "Stages"},
    {"view_timeline", "Linha do tempo", "推移", "Timeline"},
    {"view_tickets", "Casos", "案件", "Cases"},
    {"view_responsavel", "Responsáveis", "担当者", "In charge"},
    {"type_bar", "Barras", "棒", "Bars"},
    {"type_line", "Linha", "折れ線", "Line"},
    {"type_hbar", "Barras horizontais", "横棒", "Horizontal bars"},
    {"type_pie", "Pizza", "円", "Pie"},
    {"type_doughnut", "Rosca", "ドーナツ", "Doughnut"},
    {"scope_demands", "demandas", "件の案件", "demands"},
    {"data_freshness", "Dados até", "データ更新", "Data up to"},
    {"stat_revenue", "Faturamento", "売上", "Revenue"},
    {"stat_subtotal", "Subtotal", "小計", "Subtotal"},
    {"stat_hours", "Horas", "工数", "Hours"},
    {"stat_reports", "Relatórios", "日報", "Reports"},
    {"stat_sales_lines", "Linhas de venda", "売上明細", "Sales lines"},
    {"funnel_quotes", "Orçamentos", "見積", "Quotes"},
    {"funnel_invoices", "Faturas", "請求書", "Invoices"},
    {"funnel_invoice_lines", "Linhas de fatura", "請求明細", "Invoice lines"},
    {"funnel_construction", "Obras", "工事", "Construction"},
    {"funnel_outsourced", "Terceirizados", "外注", "Outsourced"},
    {"card_worker_hours", "Horas por pessoa", "作業者別工数", "Hours by worker"},
    {"card_worker_revenue", "Faturamento por pessoa", "作業者別売上", "Revenue by worker"},
    {"card_stage_hours", "Horas por etapa", "工程別工数", "Hours by stage"},
    {"card_status_reports", "Relatórios por situação", "状況別日報", "Reports by status"},
    {"card_daily_hours", "Horas por dia", "日別工数", "Hours by day"},
    {"card_monthly_revenue", "Faturamento por mês", "月別売上", "Revenue by month"},
    {"card_top_tickets_hours", "Casos com mais horas", "工数上位の案件", "Cases by hours"},
    {"card_top_tickets_revenue", "Casos com mais faturamento", "売上上位の案件",
     "Cases by revenue"},
    {"card_resp_hours", "Horas por responsável", "担当者別工数", "Hours by person in charge"},
    {"card_resp_revenue", "Faturamento por responsável", "担当者別売上",
     "Revenue by person in charge"},
    {"card_resp_demands", "Demandas por responsável", "担当者別案件数",
     "Demands by person in charge"},
    {"details", "Detalhes", "詳細", "Details"},
    {"no_data", "Sem dados no período", "この期間のデータはありません", "No data for the period"},
};

// These names are decoded with fromLatin1(), so they have to stay plain ASCII; an accented letter
// in UTF-8 would come out as two wrong characters. The worker loop reads indexes 0 to 14, so the
// list cannot be shortened without changing it.
const char *const kWorkers[] = {"Ana Lima",     "Kenji Sato",    "Rafael Nunes", "Yuki Tanaka",
                                "Bruno Costa",  "Mariana Souza", "Hiro Ito",     "Paulo Reis",
                                "Aiko Mori",    "Lucas Prado",   "Sofia Alves",  "Taro Kato",
                                "Carla Mendes", "Joao Pires",    "Emi Suzuki"};

// Only the texts are used. The stage loop below counts to seven, so entries and loop bound have to
// change together.
const Text kStages[] = {
    {"", "Projeto", "設計", "Design"},     {"", "Usinagem", "加工", "Machining"},
    {"", "Solda", "溶接", "Welding"},      {"", "Montagem", "組立", "Assembly"},
    {"", "Pintura", "塗装", "Painting"},   {"", "Inspeção", "検査", "Inspection"},
    {"", "Expedição", "出荷", "Shipping"},
};

// Read by a loop of four, with the number of reports falling from the first entry to the last.
const Text kStatuses[] = {
    {"", "Aberto", "受付", "Open"},
    {"", "Em andamento", "進行中", "In progress"},
    {"", "Aguardando", "待ち", "Waiting"},
    {"", "Concluído", "完了", "Done"},
};

const KSampleRoute operationsChartPage(
    "GET", "/api/mobile/brisel/v1/operations_chart_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const int lang = langOf(request);
        // A fixed day, so the default period, the six months and the freshness dates are the same
        // on every run.
        const QDate today(2026, 12, 18);
        // Missing or unreadable dates become invalid QDate values. They are kept that way, because
        // the scope at the end reports just the dates that were really given.
        QDate start = QDate::fromString(request.queryValue(QStringLiteral("start")), Qt::ISODate);
        QDate end = QDate::fromString(request.queryValue(QStringLiteral("end")), Qt::ISODate);
        // The four shares 0.55, 0.25, 0.15 and 0.05 add up to 1. The last one also serves any
        // unknown kind, so a misspelt value gives small figures rather than an error.
        const QString kind = request.queryValue(QStringLiteral("kind"));
        // The figures shrink with a kind and with a shorter period.
        double scale = kind.isEmpty()          ? 1.0
                       : kind == u"fabricacao" ? 0.55
                       : kind == u"obra"       ? 0.25
                       : kind == u"service"    ? 0.15
                                               : 0.05;
        // Each bound has its own default, and together they span 2026-10-18 to 2026-12-18, which
        // is 62 days with both ends counted.
        const QDate from = start.isValid() ? start : today.addDays(-61);
        const QDate to = end.isValid() ? end : today;
        // The +1 counts both end days. An end before the start would give zero or less, so it is
        // held at 0, which makes the scale 0 and leaves the daily list empty.
        const qint64 span = std::max<qint64>(0, from.daysTo(to) + 1);
        // Sixty-two days or more keep the full figures. Seven days with kind `obra` give 0.25 * 7
        // / 62, or about 0.028.
        scale *= std::min(1.0, double(span) / 62.0);

        // The totals are summed in the same loop, so the hours and revenue in `totals` agree with
        // the worker rows.
        QJsonArray byWorker;
        double totalHours = 0;
        double totalRevenue = 0;
        for (int i = 0; i < 15; ++i) {
            // Workers 4 and 9 worked the same hours.
            const double hours = (i == 9 ? 4 * 37 + 120 : i * 37 + 120) * scale + (i % 3) * 0.25;
            // The hourly rate cycles through 4200, 4850, 5500 and 6150, so ranking by revenue
            // differs from ranking by hours. The first worker at full scale has 120 hours and
            // 504000.
            const double revenue = hours * (4200 + (i % 4) * 650);
            totalHours += hours;
            totalRevenue += revenue;
            byWorker.append(QJsonObject{{"worker", QString::fromLatin1(kWorkers[i])},
                                        {"hours", hours},
                                        {"accounted", revenue}});
        }
        // Falls by 45 hours per stage, from 420 to 150 at full scale. These numbers are generated
        // separately and do not add up to the total hours.
        QJsonArray byStage;
        for (int i = 0; i < 7; ++i)
            byStage.append(
                QJsonObject{{"stage", pick(lang, kStages[i])}, {"hours", (420 - i * 45) * scale}});
        // The cast drops fractions, so at a scale of 0.05 the counts 4.5, 3.65, 2.8 and 1.95 are
        // sent as 4, 3, 2 and 1.
        QJsonArray byStatus;
        for (int i = 0; i < 4; ++i)
            byStatus.append(QJsonObject{{"status", pick(lang, kStatuses[i])},
                                        {"reports", int((90 - i * 17) * scale)}});
        QJsonArray daily;
        // Starts at the later of the period's first day and 61 days before its end, so a long
        // period shows its latest 62 days. Saturdays and Sundays have 0 hours but still get an
        // entry, which keeps the days continuous.
        for (QDate day = std::max(from, to.addDays(-61)); day <= to; day = day.addDays(1))
            daily.append(QJsonObject{
                {"date", day.toString(Qt::ISODate)},
                {"hours", day.dayOfWeek() > 5 ? 0.0 : (30 + (day.day() * 7) % 19) * scale}});
        QJsonArray monthly;
        // Counts down so that the oldest month comes first, July to December 2026. The months hang
        // on `today` and not on the requested period, which affects only the amounts through the
        // scale.
        for (int i = 5; i >= 0; --i) {
            // Going back from the first of the month avoids the day being shortened in months with
            // fewer days.
            const QDate month = QDate(today.year(), today.month(), 1).addMonths(-i);
            monthly.append(QJsonObject{{"month", month.toString(QStringLiteral("yyyy-MM"))},
                                       {"accounted", (3200000 + (i * 410000) % 1500000) * scale}});
        }
        // The remainders scatter the values, so the rows are not sorted by hours or by revenue:
        // the fourth has 171 hours at full scale and the fifth 54. The codes run from OP-0101 to
        // OP-0130.
        QJsonArray byTicket;
        for (int i = 0; i < 30; ++i)
            byTicket.append(QJsonObject{
                {"title", QStringLiteral("OP-%1").arg(101 + i, 4, 10, QLatin1Char('0'))},
                {"hours", ((i * 53) % 170 + 12) * scale},
                {"revenue", ((i * 131) % 900 + 80) * 1000 * scale}});
        // Takes every second worker, indexes 0 to 14, so the eight names differ. The number of
        // demands uses a scale of at least 0.2, so even the last row keeps 2 when the hours shrink
        // to nothing.
        QJsonArray byResponsavel;
        for (int i = 0; i < 8; ++i)
            byResponsavel.append(
                QJsonObject{{"responsavel", QString::fromLatin1(kWorkers[i * 2 % 15])},
                            {"hours", (260 - i * 23) * scale},
                            {"revenue", (1900000 - i * 170000) * scale},
                            {"demandas", int((24 - i * 2) * std::max(scale, 0.2))}});

        // The floor of 0.05 means the scope reports at least 3 tickets, even for an empty period.
        const int tickets = int(60 * std::max(scale, 0.05));
        // Counts are cut to whole numbers while amounts and hours keep their fractions. `scope`
        // holds empty strings for bounds that were not given, so the default period is applied to
        // the figures but not reported as a chosen one.
        QJsonObject chart{
            {"totals", QJsonObject{{"accounted_revenue_yen", totalRevenue},
                                   {"subtotal", totalRevenue * 0.91},
                                   {"hours", totalHours},
                                   {"reports_count", int(340 * scale)},
                                   {"sales_records_count", int(128 * scale)}}},
            {"funnel", QJsonObject{{"quotes", QJsonObject{{"count", int(48 * scale)},
                                                          {"linked", int(31 * scale)},
                                                          {"total_amount", 18400000 * scale}}},
                                   {"invoices", QJsonObject{{"count", int(31 * scale)},
                                                            {"linked", int(27 * scale)},
                                                            {"total_amount", 15100000 * scale}}},
                                   {"invoice_lines", QJsonObject{{"count", int(212 * scale)}}},
                                   {"construction", QJsonObject{{"count", int(9 * scale)},
                                                                {"total_amount", 0},
                                                                {"hours", 640 * scale}}},
                                   {"outsourced", "n/a"}}},
            {"scope", QJsonObject{{"start", start.isValid() ? start.toString(Qt::ISODate) : ""},
                                  {"end", end.isValid() ? end.toString(Qt::ISODate) : ""},
                                  {"tickets_count", tickets}}},
            {"freshness",
             QJsonObject{{"max_sales_date", today.toString(Qt::ISODate)},
                         {"max_report_date", today.addDays(-1).toString(Qt::ISODate)}}},
            {"by_worker", byWorker},
            {"by_stage", byStage},
            {"by_status", byStatus},
            {"daily_hours", daily},
            {"monthly_revenue", monthly},
            {"by_ticket", byTicket},
            {"by_responsavel", byResponsavel},
        };
        QJsonObject labels;
        for (const Text &t : kLabels)
            labels.insert(QLatin1String(t.key), pick(lang, t));
        // The figures sit under `chart`, with the texts beside them under `labels`.
        const QJsonObject answer{{"chart", chart}, {"labels", labels}};
        kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });

} // namespace sample_operations_chart
