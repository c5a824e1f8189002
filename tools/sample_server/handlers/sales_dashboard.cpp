// The demo company's sales dashboard.
//   GET sales_dashboard_page.php?period=<YYYY-MM>&user_id=<id>   the period's figures (the current
//       month when the period is empty or unreadable) for one responsible person ("0": all):
//       Portuguese labels, the page's navigation, the three responsible persons, six key figures
//       with the goal, the funnel, the phases, the ranking, seven of nine alerts and three stalled
//       opportunities. Nothing is posted.
#include "handlers/auth.h"
#include "sample_server.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>

namespace samplesalesdashboard {

QJsonObject labels()
{
    const char *pairs[][2] = {
        {"dashboard_title", "Painel comercial"},
        {"module_name", "Comercial"},
        {"meta_achievement", "da meta"},
        {"alerts_active", "alertas ativos"},
        {"view_all_alerts", "Ver os %d alertas"},
        {"view", "Ver"},
        {"period_label", "Período"},
        {"responsible", "Responsável"},
        {"all", "Todos"},
        {"filter", "Filtrar"},
        {"goal_target", "Meta"},
        {"funnel_title", "Funil de oportunidades"},
        {"no_data_period", "Sem dados no período."},
        {"conversion_rate", "Conversão"},
        {"phases_title", "Oportunidades por fase"},
        {"no_open_opps", "Nenhuma oportunidade aberta."},
        {"ranking_title", "Ranking"},
        {"kpi_orders", "Pedidos"},
        {"stalled_title", "Oportunidades paradas"},
        {"company", "Empresa"},
        {"opportunity", "Oportunidade"},
        {"phase", "Fase"},
        {"value", "Valor"},
        {"stalled_days", "Dias parada"},
        {"next_action", "Próxima ação"},
        {"open", "Abrir"},
        {"days", "dias"},
        {"dashboard_empty", "Nada registrado neste período."},
    };
    QJsonObject out;
    for (const auto &pair : pairs)
        out[QStringLiteral("sc_") + QString::fromUtf8(pair[0])] = QString::fromUtf8(pair[1]);
    return out;
}

QJsonObject link(const char *route, int id, const QJsonObject &args = {}, const QString &url = {})
{
    return QJsonObject{{"route", QJsonObject{{"route", route}, {"id", id}, {"args", args}}},
                       {"url", url}};
}

const KSampleRoute salesDashboardRoute(
    "GET", "/api/mobile/brisel/v1/sales_dashboard_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        QString period = request.queryValue(QStringLiteral("period")).trimmed();
        static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}$"));
        QDate month = QDate::fromString(period + QStringLiteral("-01"), Qt::ISODate);
        if (!shape.match(period).hasMatch() || !month.isValid()) {
            const QDate today = QDate::currentDate();
            month = QDate(today.year(), today.month(), 1);
            period = month.toString(QStringLiteral("yyyy-MM"));
        }
        const QString user = request.queryValue(QStringLiteral("user_id"));
        const bool one = !user.isEmpty() && user != u"0";
        // One responsible person sees about a third of the team's figures.
        const double share = one ? 0.35 : 1.0;
        const int seed = month.month() + month.year() % 7;
        const double revenue = (4'200'000 + seed * 180'000) * share;
        const double goal = 5'000'000 * share;
        const double achievement = qRound(revenue / goal * 1000) / 10.0;
        auto yen = [](double v) {
            return QStringLiteral("¥") + QLocale(QLocale::English).toString(qint64(v));
        };
        const QString base = QStringLiteral("https://") +
                             QString::fromUtf8(request.header("Host")).section(u':', 0, 0);

        QJsonArray kpis{
            QJsonObject{{"key", "actual_revenue"},
                        {"label", "Receita realizada"},
                        {"value", yen(revenue)},
                        {"tone", "primary"},
                        {"hint", ""}},
            QJsonObject{{"key", "orders"},
                        {"label", "Pedidos"},
                        {"value", QString::number(int(38 * share) + seed)},
                        {"tone", "info"},
                        {"hint", ""}},
            QJsonObject{{"key", "new_opps"},
                        {"label", "Novas oportunidades"},
                        {"value", QString::number(int(24 * share) + 2)},
                        {"tone", "accent"},
                        {"hint", "+12% sobre o mês anterior"}},
            QJsonObject{{"key", "pipeline"},
                        {"label", "Funil aberto"},
                        {"value", yen(revenue * 2.4)},
                        {"tone", ""},
                        {"hint", ""}},
            QJsonObject{{"key", "lost"},
                        {"label", "Perdidas"},
                        {"value", QString::number(int(6 * share) + 1)},
                        {"tone", "danger"},
                        {"hint", ""}},
            QJsonObject{{"key", "avg_ticket"},
                        {"label", "Ticket médio"},
                        {"value", yen(revenue / (38 * share + seed))},
                        {"tone", "warning"},
                        {"hint", "Pedidos fechados"}},
        };
        QJsonArray alerts;
        const char *alertTexts[][3] = {
            {"danger", "Proposta vencida", "A proposta da Kanto Seiki venceu há 3 dias."},
            {"warning", "Sem contato", "Osaka Metal sem contato há 12 dias."},
            {"warning", "Meta em risco", "Faltam 9 dias úteis para a meta do mês."},
            {"info", "Nova solicitação", "Pedido de orçamento pelo site: Tokai Press."},
            {"danger", "Pagamento atrasado", "Fatura 2025-0311 em atraso."},
            {"info", "Visita marcada", "Visita à Nagoya Tech amanhã às 10h."},
            {"warning", "Desconto acima do limite", "Oportunidade 482 com 18% de desconto."},
        };
        for (int i = 0; i < 7; ++i)
            alerts.append(QJsonObject{{"level", alertTexts[i][0]},
                                      {"title", alertTexts[i][1]},
                                      {"message", alertTexts[i][2]},
                                      {"link", link("leads", 0, QJsonObject{{"pane", "leads"}})}});
        const QJsonObject page{
            {"period", period},
            {"user_id", user},
            {"labels", labels()},
            {"period_label",
             QLocale(QLocale::Portuguese).toString(month, QStringLiteral("MMMM yyyy"))},
            {"achievement", achievement},
            {"alert_count", 9},
            {"nav",
             QJsonArray{
                 QJsonObject{{"label", "Painel"}, {"active", true}, {"link", QJsonObject()}},
                 QJsonObject{
                     {"label", "Pipeline na web"},
                     {"link", link("web", 0, {},
                                   base + QStringLiteral("/modules/comercial/pipeline.php"))}},
                 QJsonObject{{"label", "Leads"},
                             {"link", link("leads", 0, QJsonObject{{"pane", "leads"}})}},
                 QJsonObject{{"label", "Receita de vendas"}, {"link", link("sales_revenue", 0)}},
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
                 QJsonObject{{"label", "Leads"}, {"value", int(120 * share)}, {"rate", ""}},
                 QJsonObject{
                     {"label", "Qualificados"}, {"value", int(64 * share)}, {"rate", "53%"}},
                 QJsonObject{{"label", "Propostas"}, {"value", int(31 * share)}, {"rate", "48%"}},
                 QJsonObject{{"label", "Fechados"}, {"value", int(14 * share)}, {"rate", "45%"}}}},
            {"phases",
             QJsonArray{
                 QJsonObject{
                     {"label", "Prospecção"}, {"value", int(18 * share) + 1}, {"color", "#16A34A"}},
                 QJsonObject{
                     {"label", "Proposta"}, {"value", int(11 * share) + 1}, {"color", "16a34a"}},
                 QJsonObject{
                     {"label", "Negociação"}, {"value", int(6 * share) + 1}, {"color", "blue"}}}},
            {"ranking",
             QJsonArray{QJsonObject{{"rank", 1}, {"name", "Ana Lima"}, {"value", "16"}},
                        QJsonObject{{"rank", 2}, {"name", "Bruno Sato"}, {"value", "13"}},
                        QJsonObject{{"rank", 3}, {"name", "Carla Mori"}, {"value", "9"}}}},
            {"alerts", alerts},
            {"all_alerts", link("notifications", 0)},
            {"stalled",
             QJsonArray{QJsonObject{{"company", "Kanto Seiki"},
                                    {"title", "Prensa 200 t"},
                                    {"status", "Proposta"},
                                    {"value", "¥3,800,000"},
                                    {"days", 20},
                                    {"next_action", "Ligar para o comprador"},
                                    {"link", link("leads", 0, QJsonObject{{"pane", "leads"}})}},
                        QJsonObject{{"company", "Osaka Metal"},
                                    {"title", "Dobradeira CNC"},
                                    {"status", "Negociação"},
                                    {"value", "¥1,250,000"},
                                    {"days", 13.5},
                                    {"next_action", "Enviar nova proposta"},
                                    {"link", link("leads", 0, QJsonObject{{"pane", "leads"}})}},
                        QJsonObject{{"company", "Tokai Press"},
                                    {"title", "Manutenção anual"},
                                    {"status", "Prospecção"},
                                    {"value", "¥480,000"},
                                    {"next_action", "Agendar visita"},
                                    {"link", link("leads", 0, QJsonObject{{"pane", "leads"}})}}}},
            {"empty", false},
        };
        kSampleJson(exchange, 200, QJsonDocument(page).toJson(QJsonDocument::Compact));
    });

} // namespace samplesalesdashboard
