// The demo company's dashboards.
//   GET dadi_dashboards.php?report=finance&month=YYYY-MM   the monthly finance report by due
//       date ("basis" "due"): October 2024 to January 2025, January when the month is empty or
//       unreadable; another month of the right shape answers a report without records. Texts
//       (`texts`, every template with its placeholders) in pt, ja or en by ui_lang. Six months
//       of trends with one loss month (September 2024); breakdown colours in six and eight
//       digits (one half-transparent) with a share below 2 %; connected and pending major
//       costs; in January quality figures that raise every note (fewer departments with a
//       target than active ones), in October none.
//   Any other report answers 400.
#include "handlers/auth.h"
#include "sample_server.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>

namespace sample_dashboards {

enum Lang { Pt, Ja, En };

Lang langOf(const QString &uiLang)
{
    if (uiLang.startsWith(u'j'))
        return Ja;
    if (uiLang.startsWith(u'e'))
        return En;
    return Pt;
}

struct Text {
    const char *key;
    const char *pt;
    const char *ja;
    const char *en;
};

const Text kTexts[] = {
    {"filter", "Escolher mês", "月を選択", "Choose month"},
    {"notes", "Observações", "注記", "Notes"},
    {"print", "Imprimir", "印刷", "Print"},
    {"period", "Período", "期間", "Period"},
    {"updating", "Atualizando", "更新中", "Updating"},
    {"live", "Ao vivo", "最新", "Live"},
    {"stale", "Desatualizado", "古いデータ", "Stale"},
    {"updated_at", "Gerado em", "作成", "Generated"},
    {"report", "Relatório mensal", "月次レポート", "Monthly report"},
    {"flash", "Resumo rápido por vencimento", "期日ベースの速報", "Flash report by due date"},
    {"highlights", "Destaques", "ハイライト", "Highlights"},
    {"sales", "Vendas", "売上", "Sales"},
    {"target", "Meta", "目標", "Target"},
    {"expenses", "Despesas", "経費", "Expenses"},
    {"previous", "vs. mês anterior", "前月比", "vs. last month"},
    {"profit", "Resultado", "利益", "Profit"},
    {"goals", "Metas", "目標", "Goals"},
    {"monthly_target", "Meta do mês", "月間目標", "Monthly target"},
    {"rate", "Percentual", "比率", "Rate"},
    {"margin", "Margem", "利益率", "Margin"},
    {"cash_in_ref", "Recebido no mês (ref.)", "当月入金（参考）", "Cash in (ref.)"},
    {"cash_out_ref", "Pago no mês (ref.)", "当月出金（参考）", "Cash out (ref.)"},
    {"open_receivable", "A receber em aberto", "未回収売掛金", "Open receivables"},
    {"open_payable", "A pagar", "未払買掛金", "Open payables"},
    {"not_cash", "não é caixa", "現金ではありません", "not cash"},
    {"sales_trend", "Vendas — 6 meses", "売上推移（6か月）", "Sales — 6 months"},
    {"expense_trend", "Despesas — 6 meses", "経費推移（6か月）", "Expenses — 6 months"},
    {"profit_trend", "Resultado — 6 meses", "利益推移（6か月）", "Profit — 6 months"},
    {"yen", "Valor (¥)", "金額（円）", "Amount (¥)"},
    {"sales_breakdown", "Vendas por área", "部門別売上", "Sales by area"},
    {"expenses_breakdown", "Despesas por categoria", "費目別経費", "Expenses by category"},
    {"department", "", "", ""},
    {"breakdown_head", "Discriminação", "内訳", "Item"},
    {"total", "Total", "合計", "Total"},
    {"major", "Principais custos", "主要コスト", "Major costs"},
    {"pending", "Aguardando vínculo", "連携待ち", "Not linked yet"},
    {"point", "Resumo", "ポイント", "Summary"},
    {"point_due",
     "Por vencimento: vendas {sales}, despesas {expenses}, resultado {profit}; {open} ainda a "
     "receber.",
     "期日ベース：売上 {sales}、経費 {expenses}、利益 {profit}。未回収は {open} です。",
     "By due date: sales {sales}, expenses {expenses}, profit {profit}; {open} still to "
     "collect."},
    {"cash_note", "Caixa do mês: entrou {inflow}, saiu {outflow}, saldo {net}.",
     "当月の資金：入金 {inflow}、出金 {outflow}、差引 {net}。",
     "Cash this month: {inflow} in, {outflow} out, {net} net."},
    {"other_month_note",
     "Recebimentos ({inflow}) e pagamentos ({outflow}) deste mês vencem em outro mês.",
     "他の月が期日の入金 {inflow}、出金 {outflow} が当月にあります。",
     "Cash in ({inflow}) and out ({outflow}) this month falls due in another month."},
    {"due_undated_note", "Caixa sem data de vencimento: entrou {inflow}, saiu {outflow}.",
     "期日のない資金：入金 {inflow}、出金 {outflow}。",
     "Cash without a due date: {inflow} in, {outflow} out."},
    {"missing_due_note",
     "{count} lançamentos pagos sem vencimento (a receber {receivable}, a pagar {payable}).",
     "期日のない支払済み記録 {count} 件（売掛 {receivable}、買掛 {payable}）。",
     "{count} paid records without a due date (receivable {receivable}, payable {payable})."},
    {"missing_due_open_note",
     "{count} lançamentos em aberto sem vencimento (a receber {receivable}, a pagar {payable}).",
     "期日のない未決済記録 {count} 件（売掛 {receivable}、買掛 {payable}）。",
     "{count} open records without a due date (receivable {receivable}, payable {payable})."},
    {"undated_note",
     "{count} lançamentos pagos sem data (a receber {receivable}, a pagar {payable}).",
     "日付のない支払済み記録 {count} 件（売掛 {receivable}、買掛 {payable}）。",
     "{count} paid records without a date (receivable {receivable}, payable {payable})."},
    {"invoiced_note", "Já faturado para o mês: vendas {sales}, despesas {expenses}.",
     "当月の請求済み：売上 {sales}、経費 {expenses}。",
     "Invoiced for the month so far: sales {sales}, expenses {expenses}."},
    {"partial_target", "Nem todos os departamentos ativos têm meta neste mês.",
     "今月は目標のない稼働部門があります。",
     "Not every active department has a target this month."},
    {"status", "Situação", "状態", "Status"},
    {"data_updated", "Último lançamento alterado", "記録の最終更新", "Records last changed"},
    {"select_month", "Escolha o mês", "月を選択", "Choose the month"},
    {"apply", "Aplicar", "適用", "Apply"},
};

QString pick(Lang lang, const char *pt, const char *ja, const char *en)
{
    return QString::fromUtf8(lang == Ja ? ja : lang == En ? en : pt);
}

QJsonObject texts(Lang lang)
{
    QJsonObject out;
    for (const Text &text : kTexts)
        out[QString::fromLatin1(text.key)] = pick(lang, text.pt, text.ja, text.en);
    return out;
}

struct Month {
    const char *value;
    qint64 sales;
    qint64 expenses;
};
// By due date; September 2024 closed at a loss. December and January match the monthly
// management report's figures.
const Month kMonths[] = {
    {"2024-05", 9'870'000, 9'240'000},  {"2024-06", 10'420'000, 9'510'000},
    {"2024-07", 10'060'000, 9'380'000}, {"2024-08", 10'150'000, 9'300'000},
    {"2024-09", 9'180'000, 9'640'000},  {"2024-10", 11'640'000, 9'910'000},
    {"2024-11", 11'050'000, 9'470'000}, {"2024-12", 12'340'000, 9'880'000},
    {"2025-01", 10'910'000, 9'120'000},
};
const char *const kFirstReported = "2024-10";
const char *const kLatest = "2025-01";

const Month *findMonth(const QString &value)
{
    for (const Month &m : kMonths) {
        if (value == QLatin1String(m.value))
            return &m;
    }
    return nullptr;
}

bool reported(const QString &month)
{
    return month >= QLatin1String(kFirstReported) && month <= QLatin1String(kLatest);
}

double change(qint64 now, qint64 before)
{
    if (before == 0)
        return 0;
    return std::round(double(now - before) * 10000.0 / double(std::llabs(before))) / 100.0;
}

QJsonObject report(Lang lang, const QString &value)
{
    const QDate first = QDate::fromString(value + QStringLiteral("-01"), Qt::ISODate);
    const Month *month = reported(value) ? findMonth(value) : nullptr;
    const Month *before =
        month ? findMonth(first.addMonths(-1).toString(QStringLiteral("yyyy-MM"))) : nullptr;
    const qint64 sales = month ? month->sales : 0;
    const qint64 expenses = month ? month->expenses : 0;
    const qint64 profit = sales - expenses;
    const qint64 prevSales = before ? before->sales : 0;
    const qint64 prevExpenses = before ? before->expenses : 0;
    const qint64 target = value >= QLatin1String("2025-01") ? 11'500'000 : 12'000'000;
    const bool january = value == QLatin1String(kLatest);
    const bool october = value == QLatin1String(kFirstReported);
    const auto part = [](double amount) { return qint64(std::round(amount / 1000.0)) * 1000; };
    const qint64 cashIn = part(sales * 0.92);
    const qint64 cashOut = part(expenses * 0.97);

    QJsonObject kpis{
        {"sales", sales},
        {"expenses", expenses},
        {"profit", profit},
        {"sales_change", change(sales, prevSales)},
        {"expenses_change", change(expenses, prevExpenses)},
        {"profit_change", change(profit, prevSales - prevExpenses)},
        {"target", target},
        {"target_rate", std::round(double(sales) * 1000.0 / double(target)) / 10.0},
        {"open_receivable", part(sales * 0.38)},
        {"open_payable", part(expenses * 0.21)},
        {"cash_inflow", cashIn},
        {"cash_outflow", cashOut},
        {"cash_net", cashIn - cashOut},
        {"forecast_sales", part(sales * 1.04)},
        {"forecast_expenses", part(expenses * 1.02)},
    };
    if (!before)
        for (const char *key : {"sales_change", "expenses_change", "profit_change"})
            kpis.remove(QString::fromLatin1(key));

    QJsonArray trends;
    for (int back = 5; back >= 0; --back) {
        const QDate at = first.addMonths(-back);
        const QString key = at.toString(QStringLiteral("yyyy-MM"));
        const Month *m = findMonth(key);
        const qint64 s = m ? m->sales : 0;
        const qint64 e = m ? m->expenses : 0;
        trends.append(QJsonObject{{"key", at.toString(QStringLiteral("MM/yy"))},
                                  {"sales", s},
                                  {"expenses", e},
                                  {"profit", s - e}});
    }

    const auto row = [&](const char *pt, const char *ja, const char *en, double amount,
                         const char *color) {
        return QJsonObject{{"label", pick(lang, pt, ja, en)},
                           {"amount", part(amount)},
                           {"color", QString::fromLatin1(color)}};
    };
    QJsonArray salesRows;
    QJsonArray expenseRows;
    if (month) {
        salesRows = {
            row("Produção", "製造", "Production", sales * 0.54, "#174A8B"),
            row("Estruturas metálicas", "鉄骨構造", "Steel structures", sales * 0.24, "#2E7DD1"),
            row("Engenharia", "設計", "Engineering", sales * 0.135, "#16705A"),
            row("Manutenção", "保守", "Maintenance", sales * 0.07, "#B87914"),
            // A share below 2 %: drawn without a label; its colour half transparent.
            row("Outros", "その他", "Other", sales * 0.015, "#8064748B"),
        };
        expenseRows = {
            row("Materiais", "材料費", "Materials", expenses * 0.36, "#BD3843"),
            row("Pessoal", "人件費", "Personnel", expenses * 0.31, "#174A8B"),
            row("Terceirização", "外注費", "Outsourcing", expenses * 0.15, "#B87914"),
            row("Aluguel", "家賃", "Rent", expenses * 0.08, "#16705A"),
            row("Energia e água", "水道光熱費", "Utilities", expenses * 0.06, "#FF7C3AED"),
            row("Cartão corporativo", "法人カード", "Corporate card", expenses * 0.04, "#64748B"),
        };
    }

    QJsonArray keyCosts;
    if (month) {
        keyCosts = {
            QJsonObject{{"label", pick(lang, "Folha de pagamento", "給与", "Payroll")},
                        {"amount", part(expenses * 0.31)},
                        {"connected", true},
                        {"hint", pick(lang, "Da folha do RH", "人事の給与データより",
                                      "From the HR payroll")}},
            QJsonObject{
                {"label", pick(lang, "Aluguel da fábrica", "工場家賃", "Factory rent")},
                {"amount", 740'000},
                {"connected", true},
                {"hint", pick(lang, "Contrato 2023-14", "契約 2023-14", "Contract 2023-14")}},
            QJsonObject{{"label", pick(lang, "Energia elétrica", "電気代", "Electricity")},
                        {"amount", part(expenses * 0.045)},
                        {"connected", false},
                        {"hint", ""}},
            QJsonObject{
                {"label", pick(lang, "Solda terceirizada", "溶接外注", "Outsourced welding")},
                {"amount", part(expenses * 0.09)},
                {"connected", "yes"},
                {"hint", pick(lang, "Pedido PC-2291", "発注 PC-2291", "Order PC-2291")}},
        };
    }

    QJsonObject quality{
        {"due_cash_other_month_inflow", october || !month ? 0 : 380'000},
        {"due_cash_other_month_outflow", october || !month ? 0 : 126'000},
        {"due_cash_undated_inflow", january ? 54'000 : 0},
        {"due_cash_undated_outflow", january ? "18000" : "0"},
        {"missing_due_paid_records", january ? 3 : 0},
        {"missing_due_paid_receivable", january ? 212'000 : 0},
        {"missing_due_paid_payable", january ? 87'500 : 0},
        {"missing_due_open_records", january ? 2 : 0},
        {"missing_due_open_receivable", january ? 145'000 : 0},
        {"missing_due_open_payable", january ? 0 : 0},
        {"undated_paid_records", january || value == QLatin1String("2024-12") ? 1 : 0},
        {"undated_paid_receivable", 0},
        {"undated_paid_payable", january ? 32'400 : 0},
        {"target_departments", january ? 3 : 4},
        {"active_departments", 4},
        {"last_record_update",
         first.addMonths(1).addDays(-1).toString(QStringLiteral("yyyy-MM-dd")) +
             QStringLiteral(" 18:42")},
    };

    const QDate last = first.addMonths(1).addDays(-1);
    return QJsonObject{
        {"title", pick(lang, "Financeiro do mês", "月次財務", "Monthly finance")},
        {"texts", texts(lang)},
        {"data", QJsonObject{{"basis", "due"},
                             {"month", value},
                             {"period", QJsonObject{{"start", first.toString(Qt::ISODate)},
                                                    {"end", last.toString(Qt::ISODate)}}},
                             {"generated_at", first.addMonths(1).addDays(2).toString(Qt::ISODate) +
                                                  QStringLiteral(" 09:15")},
                             {"kpis", kpis},
                             {"trends", trends},
                             {"sales_breakdown", salesRows},
                             {"expense_breakdown", expenseRows},
                             {"key_costs", keyCosts},
                             {"quality", quality}}},
    };
}

const KSampleRoute dashboardsRoute(
    "GET", "/api/mobile/brisel/v1/dadi_dashboards.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const Lang lang = langOf(request.queryValue(QStringLiteral("ui_lang")));
        if (request.queryValue(QStringLiteral("report")) != u"finance") {
            kSampleJson(exchange, 400,
                        QJsonDocument(QJsonObject{{"message", "unknown report"}}).toJson());
            return;
        }
        QString month = request.queryValue(QStringLiteral("month")).trimmed();
        static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}$"));
        if (!shape.match(month).hasMatch() ||
            !QDate::fromString(month + QStringLiteral("-01"), Qt::ISODate).isValid())
            month = QString::fromLatin1(kLatest);
        kSampleJson(exchange, 200, QJsonDocument(report(lang, month)).toJson());
    });

} // namespace sample_dashboards
