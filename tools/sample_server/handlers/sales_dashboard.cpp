// The demo company's sales dashboard.
//   GET sales_dashboard_page.php?period=<YYYY-MM>&user_id=<id>   the period's figures (the current
//       month when the period is empty or unreadable) for one responsible person ("0": all):
//       labels and texts in pt, ja or en by ui_lang, the page's navigation, the three responsible
//       persons, six key figures with the goal, the funnel, the phases, the ranking, seven of nine
//       alerts and three stalled opportunities. The revenue and orders are the company's booked
//       sales of the month (sample_company.h); the funnel's closed and the ranking count those
//       orders. Nothing is posted.
#include "handlers/auth.h"
#include "sample_company.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace samplesalesdashboard {

// Each row is a key followed by its Portuguese, Japanese and English text, and the whole table
// goes out under "labels". The %d in sc_view_all_alerts is not filled in here; the number travels
// separately as alert_count.
const KSampleText kLabels[] = {
    {"sc_dashboard_title", "Painel comercial", "営業ダッシュボード", "Sales dashboard"},
    {"sc_module_name", "Comercial", "営業", "Sales"},
    {"sc_meta_achievement", "da meta", "目標達成率", "of the goal"},
    {"sc_alerts_active", "alertas ativos", "件のアラート", "active alerts"},
    {"sc_view_all_alerts", "Ver os %d alertas", "%d 件のアラートをすべて表示", "See all %d alerts"},
    {"sc_view", "Ver", "表示", "View"},
    {"sc_period_label", "Período", "期間", "Period"},
    {"sc_responsible", "Responsável", "担当者", "Responsible"},
    {"sc_all", "Todos", "全員", "All"},
    {"sc_filter", "Filtrar", "絞り込む", "Filter"},
    {"sc_goal_target", "Meta", "目標", "Goal"},
    {"sc_funnel_title", "Funil de oportunidades", "商談ファネル", "Opportunity funnel"},
    {"sc_no_data_period", "Sem dados no período.", "この期間のデータはありません。",
     "No data in this period."},
    {"sc_conversion_rate", "Conversão", "転換率", "Conversion"},
    {"sc_phases_title", "Oportunidades por fase", "フェーズ別の商談", "Opportunities by phase"},
    {"sc_no_open_opps", "Nenhuma oportunidade aberta.", "進行中の商談はありません。",
     "No open opportunities."},
    {"sc_ranking_title", "Ranking", "ランキング", "Ranking"},
    {"sc_kpi_orders", "Pedidos", "受注", "Orders"},
    {"sc_stalled_title", "Oportunidades paradas", "停滞中の商談", "Stalled opportunities"},
    {"sc_company", "Empresa", "会社", "Company"},
    {"sc_opportunity", "Oportunidade", "商談", "Opportunity"},
    {"sc_phase", "Fase", "フェーズ", "Phase"},
    {"sc_value", "Valor", "金額", "Value"},
    {"sc_stalled_days", "Dias parada", "停滞日数", "Days stalled"},
    {"sc_next_action", "Próxima ação", "次のアクション", "Next action"},
    {"sc_open", "Abrir", "開く", "Open"},
    {"sc_days", "dias", "日", "days"},
    {"sc_dashboard_empty", "Nada registrado neste período.", "この期間の記録はありません。",
     "Nothing recorded in this period."},
};

// A target inside the app has a route name, an id and arguments; a web page has the route "web"
// and a url. Both parts are present in either case, with an empty url for the app routes used
// below.
QJsonObject link(const char *route, int id, const QJsonObject &args = {}, const QString &url = {})
{
    return QJsonObject{{"route", QJsonObject{{"route", route}, {"id", id}, {"args", args}}},
                       {"url", url}};
}

// The whole page is worked out in this handler from the period, the user and the booked sales. It
// writes nothing to the server's state itself.
const KSampleRoute salesDashboardRoute(
    "GET", "/api/mobile/brisel/v1/sales_dashboard_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        // A failed check ends the request here, before the query is read or a figure worked out.
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const KSampleLang lang = kSampleLangOf(request);
        // Keeps the request's language, so the texts below are given as Portuguese, Japanese,
        // English, in that order; two texts swapped in a call would show up in the wrong language.
        const auto pick = [lang](const char *pt, const char *ja, const char *en) {
            return kSamplePick(lang, pt, ja, en);
        };
        QString period = request.queryValue(QStringLiteral("period")).trimmed();
        // Static, so the pattern is built on the first request and reused afterwards.
        static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}$"));
        // A first day is added because a year and month alone do not make an ISO date; the day is
        // not used for anything but holding the month.
        QDate month = QDate::fromString(period + QStringLiteral("-01"), Qt::ISODate);
        // Two checks, as each covers something the other does not: the shape asks for exactly a
        // year and a two-digit month, and the date rejects a month that does not exist. "2025-13"
        // has the right shape but no valid date, and an empty period fails both, so each ends up
        // on the current month.
        if (!shape.match(period).hasMatch() || !month.isValid()) {
            // Today comes from the sample company's calendar, not straight from the system clock,
            // the same source of time the server is asked for elsewhere through `server`.
            const QDate today = kSampleCompanyToday(server);
            month = QDate(today.year(), today.month(), 1);
            // The text is rewritten along with the date, so the period sent back is the month
            // actually shown and not the unreadable one that was asked for.
            period = month.toString(QStringLiteral("yyyy-MM"));
        }
        const QString user = request.queryValue(QStringLiteral("user_id"));
        // Any id other than empty or "0" counts as one person; it is not looked up among the three
        // users. Ids 7, 8 and 9 therefore get the same figures, and the id is sent back as it
        // came.
        const bool one = !user.isEmpty() && user != u"0";
        // One responsible person sees about a third of the team's figures.
        const double share = one ? 0.35 : 1.0;
        // The month's sales are the company's (sample_company.h), so far in the month under way.
        const KSampleSales booked = kSampleMonthSales(server, month);
        // Kept as a double, since the share can leave a fraction of a yen; yen() drops it when the
        // amount is written.
        const double revenue = double(booked.yen) * share;
        // Rounded to whole orders: 12 booked orders give 12 for the team and 4 for one person
        // (4.2). The same number feeds the orders figure, the average order and the funnel's
        // closed step, so the three agree.
        const int orders = int(std::lround(booked.orders * share));
        // The team's orders of the month, by who closed them: the ranking adds up to them.
        const int firstOrders = int(std::lround(booked.orders * 0.42));
        // Taken from the booked orders and not from the shared-out `orders`, so the ranking stays
        // the team's when one person is selected.
        const int secondOrders = int(std::lround(booked.orders * 0.34));
        // The remainder, not a third rounded percentage, which makes the three add up exactly: 10
        // orders give 4 (4.2), 3 (3.4) and the 3 left over. Rounding all three on their own could
        // miss the total by one.
        const int thirdOrders = booked.orders - firstOrders - secondOrders;
        // Five million yen for the team and 1,750,000 for one person. The share is never zero, so
        // the division below has a divisor.
        const double goal = 5'000'000 * share;
        // Rounds to tenths of a percent by way of thousandths: 3,210,000 of 5,000,000 is 0.642,
        // then 642, then 64.2. Revenue and goal carry the same share, so choosing one person
        // leaves the percentage as it is for the team.
        const double achievement = qRound(revenue / goal * 1000) / 10.0;
        // Cuts the fraction off rather than rounding, and groups by thousands the English way
        // whatever the page's language: 1234567.8 becomes "¥1,234,567".
        auto yen = [](double v) {
            return QStringLiteral("¥") + QLocale(QLocale::English).toString(qint64(v));
        };
        // The web link leads back to the host the request was addressed to, with the port cut off
        // at the first colon and https in front.
        const QString base = QStringLiteral("https://") +
                             QString::fromUtf8(request.header("Host")).section(u':', 0, 0);

        // New and lost opportunities are cut to whole numbers and then raised by a fixed amount,
        // which keeps them above zero: 24 gives 26 for the team and 10 for one person, 6 gives 7
        // and 3. The average is guarded for a month without orders and shows ¥0. It divides by the
        // rounded orders, so one person's can differ from the team's: 1,200,000 over 12 orders is
        // ¥100,000, but 420,000 over 4 is ¥105,000.
        QJsonArray kpis{
            QJsonObject{{"key", "actual_revenue"},
                        {"label", pick("Receita realizada", "売上実績", "Actual revenue")},
                        {"value", yen(revenue)},
                        {"tone", "primary"},
                        {"hint", ""}},
            QJsonObject{{"key", "orders"},
                        {"label", pick("Pedidos", "受注", "Orders")},
                        {"value", QString::number(orders)},
                        {"tone", "info"},
                        {"hint", ""}},
            QJsonObject{{"key", "new_opps"},
                        {"label", pick("Novas oportunidades", "新規商談", "New opportunities")},
                        {"value", QString::number(int(24 * share) + 2)},
                        {"tone", "accent"},
                        {"hint", pick("+12% sobre o mês anterior", "前月比 +12%",
                                      "+12% on the month before")}},
            QJsonObject{{"key", "pipeline"},
                        {"label", pick("Funil aberto", "進行中のパイプライン", "Open pipeline")},
                        {"value", yen(revenue * 2.4)},
                        {"tone", ""},
                        {"hint", ""}},
            QJsonObject{{"key", "lost"},
                        {"label", pick("Perdidas", "失注", "Lost")},
                        {"value", QString::number(int(6 * share) + 1)},
                        {"tone", "danger"},
                        {"hint", ""}},
            QJsonObject{{"key", "avg_ticket"},
                        {"label", pick("Ticket médio", "平均受注額", "Average order")},
                        {"value", yen(orders > 0 ? revenue / orders : 0)},
                        {"tone", "warning"},
                        {"hint", pick("Pedidos fechados", "成約した受注", "Closed orders")}},
        };
        QJsonArray alerts;
        // Each row is a level followed by a title and message in Portuguese, then in Japanese,
        // then in English. The texts are fixed: they follow neither the period nor the person
        // chosen.
        const char *alertTexts[][7] = {
            {"danger", "Proposta vencida", "A proposta da Kanto Seiki venceu há 3 dias.",
             "提案期限切れ", "関東精機への提案の期限が 3 日前に切れました。", "Proposal expired",
             "The Kanto Seiki proposal expired 3 days ago."},
            {"warning", "Sem contato", "Osaka Metal sem contato há 12 dias.", "連絡なし",
             "大阪メタルと 12 日間連絡がありません。", "No contact",
             "No contact with Osaka Metal for 12 days."},
            {"warning", "Meta em risco", "Faltam 9 dias úteis para a meta do mês.",
             "目標未達の恐れ", "今月の目標まで残り 9 営業日です。", "Goal at risk",
             "9 working days left for the month's goal."},
            {"info", "Nova solicitação", "Pedido de orçamento pelo site: Tokai Press.", "新規依頼",
             "Web サイトから見積依頼:東海プレス。", "New request",
             "Quote request from the website: Tokai Press."},
            {"danger", "Pagamento atrasado", "Fatura 2025-0311 em atraso.", "支払遅延",
             "請求書 2025-0311 が支払期限を過ぎています。", "Payment overdue",
             "Invoice 2025-0311 is overdue."},
            {"info", "Visita marcada", "Visita à Nagoya Tech amanhã às 10h.", "訪問予定",
             "明日 10 時に名古屋テックを訪問します。", "Visit booked",
             "Visit to Nagoya Tech tomorrow at 10:00."},
            {"warning", "Desconto acima do limite", "Oportunidade 482 com 18% de desconto.",
             "値引きが上限超え", "商談 482 の値引きが 18% です。", "Discount above the limit",
             "Opportunity 482 has an 18% discount."},
        };
        // Titles sit at the odd columns 1, 3 and 5 and messages at the even columns 2, 4 and 6,
        // which is how pick() is fed below. The bound is the number of rows and is written by
        // hand, so a row added above needs it raised; it has to stay within the table.
        for (int i = 0; i < 7; ++i)
            alerts.append(
                QJsonObject{{"level", alertTexts[i][0]},
                            {"title", pick(alertTexts[i][1], alertTexts[i][3], alertTexts[i][5])},
                            {"message", pick(alertTexts[i][2], alertTexts[i][4], alertTexts[i][6])},
                            {"link", link("leads", 0, QJsonObject{{"pane", "leads"}})}});
        // The alert count is 9 although seven are sent, so the reader must not take it from the
        // array's length. In the funnel the first two rates are fixed, while the closed one is
        // orders over proposals: 12 of 31 gives 39% for the team, 4 of 10 gives 40% for one
        // person. Phase colours come with a hash, without one and as a name, and the third stalled
        // row has no "days", so both need a tolerant reader. Previous and next step from the first
        // of the month, across year ends too.
        const QJsonObject page{
            {"period", period},
            {"user_id", user},
            {"labels", kSampleTexts(lang, kLabels)},
            {"period_label",
             lang == KSampleLang::Ja
                 ? QStringLiteral("%1年%2月").arg(month.year()).arg(month.month())
                 : QLocale(lang == KSampleLang::En ? QLocale::English : QLocale::Portuguese)
                       .toString(month, QStringLiteral("MMMM yyyy"))},
            {"achievement", achievement},
            {"alert_count", 9},
            {"nav",
             QJsonArray{
                 QJsonObject{{"label", pick("Painel", "ダッシュボード", "Dashboard")},
                             {"active", true},
                             {"link", QJsonObject()}},
                 QJsonObject{
                     {"label",
                      pick("Pipeline na web", "Web のパイプライン", "Pipeline on the web")},
                     {"link", link("web", 0, {},
                                   base + QStringLiteral("/modules/comercial/pipeline.php"))}},
                 QJsonObject{{"label", pick("Leads", "リード", "Leads")},
                             {"link", link("leads", 0, QJsonObject{{"pane", "leads"}})}},
                 QJsonObject{{"label", pick("Receita de vendas", "売上", "Sales revenue")},
                             {"link", link("sales_revenue", 0)}},
             }},
            {"manager", true},
            {"users", QJsonArray{QJsonObject{{"id", 7}, {"name", "Ana Lima"}},
                                 QJsonObject{{"id", 8}, {"name", "Bruno Sato"}},
                                 QJsonObject{{"id", 9}, {"name", "Carla Mori"}}}},
            {"prev", month.addMonths(-1).toString(QStringLiteral("yyyy-MM"))},
            {"next", month.addMonths(1).toString(QStringLiteral("yyyy-MM"))},
            {"kpis", kpis},
            {"has_goal", true},
            {"goal", yen(goal)},
            {"funnel",
             QJsonArray{
                 QJsonObject{{"label", pick("Leads", "リード", "Leads")},
                             {"value", int(120 * share)},
                             {"rate", ""}},
                 QJsonObject{{"label", pick("Qualificados", "見込み確度あり", "Qualified")},
                             {"value", int(64 * share)},
                             {"rate", "53%"}},
                 QJsonObject{{"label", pick("Propostas", "提案", "Proposals")},
                             {"value", int(31 * share)},
                             {"rate", "48%"}},
                 // Closed: the month's orders.
                 QJsonObject{{"label", pick("Fechados", "成約", "Closed")},
                             {"value", orders},
                             {"rate", QStringLiteral("%1%").arg(std::lround(
                                          orders * 100.0 / std::max(1, int(31 * share))))}}}},
            {"phases", QJsonArray{QJsonObject{{"label", pick("Prospecção", "開拓", "Prospecting")},
                                              {"value", int(18 * share) + 1},
                                              {"color", "#16A34A"}},
                                  QJsonObject{{"label", pick("Proposta", "提案", "Proposal")},
                                              {"value", int(11 * share) + 1},
                                              {"color", "16a34a"}},
                                  QJsonObject{{"label", pick("Negociação", "交渉", "Negotiation")},
                                              {"value", int(6 * share) + 1},
                                              {"color", "blue"}}}},
            {"ranking", QJsonArray{QJsonObject{{"rank", 1},
                                               {"name", "Ana Lima"},
                                               {"value", QString::number(firstOrders)}},
                                   QJsonObject{{"rank", 2},
                                               {"name", "Bruno Sato"},
                                               {"value", QString::number(secondOrders)}},
                                   QJsonObject{{"rank", 3},
                                               {"name", "Carla Mori"},
                                               {"value", QString::number(thirdOrders)}}}},
            {"alerts", alerts},
            {"all_alerts", link("notifications", 0)},
            {"stalled",
             QJsonArray{
                 QJsonObject{{"company", "Kanto Seiki"},
                             {"title", pick("Prensa 200 t", "200 t プレス", "200 t press")},
                             {"status", pick("Proposta", "提案", "Proposal")},
                             {"value", "¥3,800,000"},
                             {"days", 20},
                             {"next_action",
                              pick("Ligar para o comprador", "購買担当に電話", "Call the buyer")},
                             {"link", link("leads", 0, QJsonObject{{"pane", "leads"}})}},
                 QJsonObject{{"company", "Osaka Metal"},
                             {"title", pick("Dobradeira CNC", "CNC ベンダー", "CNC press brake")},
                             {"status", pick("Negociação", "交渉", "Negotiation")},
                             {"value", "¥1,250,000"},
                             {"days", 13.5},
                             {"next_action", pick("Enviar nova proposta", "新しい提案を送る",
                                                  "Send a new proposal")},
                             {"link", link("leads", 0, QJsonObject{{"pane", "leads"}})}},
                 QJsonObject{
                     {"company", "Tokai Press"},
                     {"title", pick("Manutenção anual", "年次保守", "Annual maintenance")},
                     {"status", pick("Prospecção", "開拓", "Prospecting")},
                     {"value", "¥480,000"},
                     {"next_action", pick("Agendar visita", "訪問を予定する", "Schedule a visit")},
                     {"link", link("leads", 0, QJsonObject{{"pane", "leads"}})}}}},
            {"empty", false},
        };
        // The language was already settled by pick(), kSampleTexts() and the month's locale, so
        // the page goes out as built, with no translation step over it.
        kSampleJson(exchange, 200, QJsonDocument(page).toJson(QJsonDocument::Compact));
    });

} // namespace samplesalesdashboard
