// The delivery history report: GET delivery_history_page.php with `month` ("YYYY-MM"), `year`,
// `priority`, `photo` ("with"/"without"), `q` and `provider`. Any month or year of 2024–2026
// (nothing: the current month); months after the current one have no deliveries (all zero,
// `throughput_has_activity` false). Portuguese `t`, the drop-down choices, five key figures,
// two comparison tiles, the annual series (12 points each), the throughput per day (per month
// for a year), the four distributions, up to 60 delivered shipments with and without photos
// (print links on the workspace, one on another host) and `web_url`.
#include "sample_server.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace delivery_history_sample {

QJsonObject texts()
{
    return {
        {"report_delivery_history", "Relatório de entregas"},
        {"report_delivery_history_subtitle",
         "Entregas concluídas no período, com prazos, transportadoras e comprovantes."},
        {"report_delivery_kpi_completed", "Entregas concluídas"},
        {"month", "Mês"},
        {"year", "Ano"},
        {"priority", "Prioridade"},
        {"logistics_filter_photo", "Foto de comprovante"},
        {"search", "Buscar"},
        {"manufacturing_search_placeholder", "Código, título, cliente…"},
        {"logistics_transport_provider", "Transportadora"},
        {"logistics_filter_provider_placeholder", "Nome da transportadora"},
        {"filter", "Filtrar"},
        {"clear", "Limpar"},
        {"report_compare_period_title", "Comparação do período"},
        {"report_compare_period_hint",
         "Frente ao período anterior e ao mesmo período do ano passado."},
        {"report_compare_annual_title", "Comparação anual"},
        {"report_compare_annual_hint", "Entregas concluídas por mês, este ano e o anterior."},
        {"report_compare_current_year", "Este ano"},
        {"report_compare_last_year", "Ano passado"},
        {"report_delivery_chart_throughput_title", "Entregas por dia"},
        {"report_delivery_chart_throughput_hint", "Quantas entregas foram concluídas a cada dia."},
        {"report_delivery_zero_chart_note", "Nenhuma entrega concluída neste período."},
        {"report_delivery_chart_priority_title", "Por prioridade"},
        {"report_delivery_chart_priority_hint", "Entregas por nível de prioridade."},
        {"report_delivery_chart_providers_title", "Por transportadora"},
        {"report_delivery_chart_providers_hint", "Quem fez as entregas."},
        {"report_delivery_chart_weekday_title", "Por dia da semana"},
        {"report_delivery_chart_weekday_hint", "Dia da conclusão."},
        {"report_delivery_chart_evidence_title", "Comprovantes"},
        {"report_delivery_chart_evidence_hint", "Entregas com e sem foto."},
        {"report_delivery_table_title", "Entregas concluídas"},
        {"report_delivery_table_hint", "As mais recentes primeiro."},
        {"report_no_data", "Sem dados para o período."},
        {"code", "Código"},
        {"ticket_title", "Título"},
        {"ticket_client", "Cliente"},
        {"logistics_delivery_status_delivered", "Entregue"},
        {"report_delivery_column_provider", "Transportadora"},
        {"report_delivery_column_route", "Rota"},
        {"report_delivery_column_lead", "Prazo"},
        {"report_delivery_column_proof", "Comprovante"},
        {"report_delivery_evidence_with_photo", "Com foto"},
        {"report_delivery_evidence_without_photo", "Sem foto"},
        {"logistics_print_receipt", "Imprimir recibo"},
    };
}

const char *const kMonthNames[12] = {"Janeiro",  "Fevereiro", "Março",    "Abril",
                                     "Maio",     "Junho",     "Julho",    "Agosto",
                                     "Setembro", "Outubro",   "Novembro", "Dezembro"};
const char *const kProviders[4] = {"Frota própria", "Yamato Transporte", "Sagawa Express",
                                   "Seino Logix"};
const char *const kClients[5] = {"Toyota Boshoku", "Denso Hamamatsu", "Suzuki Iwata",
                                 "Yamaha Motor", "Aisin Seiki"};
const char *const kTitles[6] = {"Peças estampadas",  "Moldes de injeção",
                                "Suportes soldados", "Chapas cortadas a laser",
                                "Eixos usinados",    "Kits de reposição"};

/// Deliveries done on a day: none after today, a weekly rhythm otherwise.
int countOn(const QDate &day)
{
    if (day > QDate::currentDate())
        return 0;
    const int dow = day.dayOfWeek();
    if (dow == 7)
        return 0;
    return (day.day() * 7 + day.month() * 3 + dow) % 5 + (dow == 6 ? 0 : 2);
}

QJsonObject choice(const QString &value, const QString &label)
{
    return {{"value", value}, {"label", label}};
}

QJsonObject point(const QString &label, int value)
{
    return {{"label", label}, {"value", value}};
}

const KSampleRoute page(
    "GET", "/api/mobile/brisel/v1/delivery_history_page.php",
    [](KSampleServer &, std::shared_ptr<KLocalHttpExchange> exchange) {
        const KLocalHttpRequest &request = exchange->request();
        const QDate today = QDate::currentDate();
        QString month = request.queryValue(QStringLiteral("month"));
        QString year = request.queryValue(QStringLiteral("year"));
        static const QRegularExpression monthForm(QStringLiteral("^(202[4-6])-(0[1-9]|1[0-2])$"));
        static const QRegularExpression yearForm(QStringLiteral("^202[4-6]$"));
        if (!monthForm.match(month).hasMatch())
            month.clear();
        if (!yearForm.match(year).hasMatch())
            year.clear();
        if (month.isEmpty() && year.isEmpty())
            month = today.toString(QStringLiteral("yyyy-MM"));
        if (!month.isEmpty())
            year = month.left(4);
        const int y = year.toInt();
        const QDate from = month.isEmpty() ? QDate(y, 1, 1) : QDate(y, month.mid(5).toInt(), 1);
        const QDate to = month.isEmpty() ? QDate(y, 12, 31) : from.addMonths(1).addDays(-1);
        const QString priority = request.queryValue(QStringLiteral("priority"));
        const QString photo = request.queryValue(QStringLiteral("photo"));
        const QString q = request.queryValue(QStringLiteral("q")).trimmed().toLower();
        const QString provider = request.queryValue(QStringLiteral("provider")).trimmed().toLower();

        // The shipments of the period, newest first, as the filters leave them.
        QJsonArray rows;
        int total = 0;
        int withPhoto = 0;
        int byPriority[3] = {0, 0, 0};
        int byProvider[4] = {0, 0, 0, 0};
        int byWeekday[6] = {0, 0, 0, 0, 0, 0};
        QJsonArray throughput;
        int serial = 0;
        for (QDate day = from; day <= to; day = day.addDays(1)) {
            const int n = countOn(day);
            int kept = 0;
            for (int i = 0; i < n; ++i) {
                ++serial;
                const int id = (day.year() % 100) * 100000 + day.dayOfYear() * 100 + i;
                const int prio = (id / 7) % 3; // 0 urgent, 1 high, 2 normal
                const int prov = (id / 3) % 4;
                const bool hasPhoto = (id % 4) != 1;
                const QString code = QStringLiteral("ENT-%1").arg(id);
                const QString title = QString::fromUtf8(kTitles[id % 6]);
                const QString client = QString::fromUtf8(kClients[id % 5]);
                const QString providerName = QString::fromUtf8(kProviders[prov]);
                const QString priorityValue =
                    QStringList{QStringLiteral("urgent"), QStringLiteral("high"),
                                QStringLiteral("normal")}[prio];
                if (!priority.isEmpty() && priority != u"all" && priority != priorityValue)
                    continue;
                if ((photo == u"with" && !hasPhoto) || (photo == u"without" && hasPhoto))
                    continue;
                if (!q.isEmpty() && !(code + title + client).toLower().contains(q))
                    continue;
                if (!provider.isEmpty() && !providerName.toLower().contains(provider))
                    continue;
                ++kept;
                ++total;
                withPhoto += hasPhoto;
                ++byPriority[prio];
                ++byProvider[prov];
                ++byWeekday[std::min(day.dayOfWeek(), 6) - 1];
                QJsonObject row{
                    {"shipment_id", id},
                    {"code", code},
                    {"recipient", QStringLiteral("Recebimento %1").arg(QChar(u'A' + id % 4))},
                    {"title", title},
                    {"priority_label",
                     QStringList{QStringLiteral("Urgente"), QStringLiteral("Alta"),
                                 QStringLiteral("Normal")}[prio]},
                    {"priority_tone",
                     QStringList{QStringLiteral("danger"), QStringLiteral("warning"),
                                 QStringLiteral("primary")}[prio]},
                    {"client", client},
                    {"delivered_at", day.toString(QStringLiteral("dd/MM/yyyy")) +
                                         QStringLiteral(" %1:%2")
                                             .arg(9 + id % 8)
                                             .arg((id * 7) % 60, 2, 10, QLatin1Char('0'))},
                    {"mode", prov == 0 ? QStringLiteral("Entrega direta")
                                       : QStringLiteral("Transportadora")},
                    {"provider", providerName},
                    {"route", QStringLiteral("R%1").arg(1 + id % 6)},
                    {"distance", QStringLiteral("%1 km").arg(8 + (id * 13) % 90)},
                    {"lead", QStringLiteral("%1 d").arg(1 + id % 4)},
                    {"has_photo", hasPhoto},
                    {"print_url",
                     id % 11 == 0
                         ? QStringLiteral("https://print.example.com/r/%1").arg(id)
                         : QStringLiteral("https://app.brisel.test/logistics/receipt/%1").arg(id)},
                };
                rows.prepend(row);
            }
            if (!month.isEmpty())
                throughput.append(point(day.toString(QStringLiteral("dd/MM")), kept));
        }
        while (rows.size() > 60)
            rows.removeLast();
        const auto monthTotal = [](int yy, int mm) {
            int n = 0;
            const QDate first(yy, mm, 1);
            for (QDate d = first; d.month() == mm; d = d.addDays(1))
                n += countOn(d);
            return n;
        };
        QJsonArray current;
        QJsonArray previous;
        for (int m = 1; m <= 12; ++m) {
            const QString name = QString::fromUtf8(kMonthNames[m - 1]).left(3);
            current.append(point(name, monthTotal(y, m)));
            previous.append(point(name, monthTotal(y - 1, m)));
            if (month.isEmpty())
                throughput.append(point(name, monthTotal(y, m)));
        }
        bool activity = false;
        for (const QJsonValue &p : std::as_const(throughput))
            activity |= p.toObject().value(QStringLiteral("value")).toInt() > 0;

        const int prevPeriod =
            month.isEmpty() ? 0 : monthTotal(from.addMonths(-1).year(), from.addMonths(-1).month());
        const int lastYear = month.isEmpty() ? 0 : monthTotal(y - 1, from.month());
        const QString label = month.isEmpty() ? year
                                              : QString::fromUtf8(kMonthNames[from.month() - 1]) +
                                                    QStringLiteral(" de ") + year;
        QJsonArray months;
        for (int yy = 2024; yy <= 2026; ++yy)
            for (int m = 1; m <= 12; ++m)
                months.append(
                    choice(QStringLiteral("%1-%2").arg(yy).arg(m, 2, 10, QLatin1Char('0')),
                           QString::fromUtf8(kMonthNames[m - 1]) + QStringLiteral(" %1").arg(yy)));
        const QString priorityState =
            QStringList{QStringLiteral("urgent"), QStringLiteral("high"), QStringLiteral("normal")}
                    .contains(priority)
                ? priority
                : QString();
        const QString photoState = photo == u"with" || photo == u"without" ? photo : QString();
        const QJsonObject answer{
            {"ok", true},
            {"t", texts()},
            {"period", QJsonObject{{"month", month}, {"year", year}, {"label", label}}},
            {"filters", QJsonObject{{"priority", priorityState}, {"photo", photoState}}},
            {"options",
             QJsonObject{
                 {"months", months},
                 {"years", QJsonArray{QStringLiteral("2024"), QStringLiteral("2025"),
                                      QStringLiteral("2026")}},
                 {"priority", QJsonArray{choice("all", "Todas"), choice("urgent", "Urgente"),
                                         choice("high", "Alta"), choice("normal", "Normal")}},
                 {"photo", QJsonArray{choice("all", "Todas"), choice("with", "Com foto"),
                                      choice("without", "Sem foto")}}}},
            {"kpis", QJsonArray{QJsonObject{{"label", "Entregas concluídas"},
                                            {"value", QString::number(total)},
                                            {"hint", "no período"}},
                                QJsonObject{{"label", "Com foto"},
                                            {"value", total ? QStringLiteral("%1%").arg(withPhoto *
                                                                                        100 / total)
                                                            : QStringLiteral("0%")},
                                            {"hint", QStringLiteral("%1 entregas").arg(withPhoto)}},
                                QJsonObject{{"label", "Urgentes"},
                                            {"value", QString::number(byPriority[0])},
                                            {"hint", "prioridade máxima"}},
                                QJsonObject{{"label", "Prazo médio"},
                                            {"value", total ? "2,4 d" : "—"},
                                            {"hint", "do pedido à entrega"}},
                                QJsonObject{{"label", "Distância total"},
                                            {"value", QStringLiteral("%1 km").arg(total * 47)},
                                            {"hint", "rotas da frota e parceiros"}}}},
            {"compare",
             QJsonArray{
                 QJsonObject{{"label", "Período anterior"},
                             {"value", QString::number(total)},
                             {"previous", QStringLiteral("Anterior: %1").arg(prevPeriod)},
                             {"previous_year", QStringLiteral("Ano passado: %1").arg(lastYear)}},
                 QJsonObject{
                     {"label", "Com comprovante"},
                     {"value", QString::number(withPhoto)},
                     {"previous", QStringLiteral("Anterior: %1").arg(prevPeriod * 3 / 4)},
                     {"previous_year", QStringLiteral("Ano passado: %1").arg(lastYear * 3 / 4)}}}},
            {"annual", QJsonObject{{"current", current}, {"previous", previous}}},
            {"throughput", throughput},
            {"throughput_has_activity", activity},
            {"distributions",
             QJsonObject{
                 {"priority",
                  QJsonArray{
                      QJsonObject{
                          {"label", "Urgente"}, {"count", byPriority[0]}, {"tone", "danger"}},
                      QJsonObject{{"label", "Alta"}, {"count", byPriority[1]}, {"tone", "warning"}},
                      QJsonObject{
                          {"label", "Normal"}, {"count", byPriority[2]}, {"tone", "primary"}}}},
                 {"provider",
                  [&] {
                      QJsonArray a;
                      for (int i = 0; i < 4; ++i)
                          a.append(QJsonObject{{"label", QString::fromUtf8(kProviders[i])},
                                               {"count", byProvider[i]}});
                      return a;
                  }()},
                 {"weekday",
                  [&] {
                      const char *const names[6] = {"Seg", "Ter", "Qua", "Qui", "Sex", "Sáb"};
                      QJsonArray a;
                      for (int i = 0; i < 6; ++i)
                          a.append(QJsonObject{{"label", QString::fromUtf8(names[i])},
                                               {"count", byWeekday[i]}});
                      return a;
                  }()},
                 {"evidence",
                  QJsonArray{
                      QJsonObject{{"label", "Com foto"}, {"count", withPhoto}, {"tone", "good"}},
                      QJsonObject{{"label", "Sem foto"},
                                  {"count", total - withPhoto},
                                  {"tone", "warning"}}}}}},
            {"rows", rows},
            {"web_url",
             QStringLiteral("https://app.brisel.test/logistics/delivery_history.php?month=") +
                 month},
        };
        Q_UNUSED(serial);
        exchange->respondJson(200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });

} // namespace delivery_history_sample
