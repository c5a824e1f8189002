// The demo company's dashboards.
//   GET dadi_dashboards.php?report=finance&month=YYYY-MM   the monthly finance report by due
//       date ("basis" "due"): the data's October 2024 to January 2025, told as the four months
//       up to the current one (`kSampleMonthNear`), the current one when the month is empty or
//       unreadable; another month of the right shape answers a report without records. Texts
//       (`texts`, every template with its placeholders) in pt, ja or en by ui_lang. Six months
//       of trends with one loss month (September 2024); breakdown colours in six and eight
//       digits (one half-transparent) with a share below 2 %; connected and pending major
//       costs; in January quality figures that raise every note (fewer departments with a
//       target than active ones), in October none.
//   GET dadi_dashboards.php?report=ai   the AI usage of the current month so far (the company's
//       AI use, sample_company.h, shared out among its people): its daily entries up to today
//       ("01/12" …), 25 people of the sample company (photos from the sample media, one that
//       fails, a few without initials, one without a cost), subdepartments with their members,
//       models (one without "model_name"), sources, summaries for all but one person, fx_rate
//       150, the period from the month's first day to today.
//   GET dadi_dashboards.php?report=ai_departments   about 300 raw report rows of the month
//       before and the current one (every status word, absolute, relative and empty addresses,
//       blank titles, one row without "odid", one id under two names) and the labour rate.
//   GET dadi_dashboards.php?report=host   the hosting server's report: status "warning", every
//       table kind plus one the client does not know, limited and shared services; made and
//       synced minutes before the company's time, its nightly jobs of last night.
//   Any other report answers 400.
#include "handlers/auth.h"
#include "sample_company.h"
#include "sample_dates.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

namespace sample_dashboards {

using Lang = KSampleLang;
using Text = KSampleText;
using enum KSampleLang;

// Texts of the finance report, each row a key followed by Portuguese, Japanese and English. The
// names in braces are placeholders that go out unfilled, so a translation must keep the same names
// as its neighbours: {count}, {receivable} and {payable} in one language have to be there in the
// other two. "department" is empty in the three languages on purpose of the data, so its key still
// reaches the client with an empty text.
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

QJsonObject texts(Lang lang)
{
    return kSampleTexts(lang, kTexts);
}

// One row of the written data: the month as "yyyy-MM" and two amounts in yen. The sales divide in
// costsFor(), so they must not be 0. The rows before October 2024 are not reported themselves;
// they feed the comparison and the trends, and October's six months reach back exactly to the
// first row, May 2024.
struct Month {
    const char *value;
    qint64 sales;
    qint64 expenses;
};
// By due date; September 2024 closed at a loss. A report tells the company's own sales of
// the month (sample_company.h); the written sales set only the costs' proportion to them.
const Month kMonths[] = {
    {"2024-05", 9'870'000, 9'240'000},  {"2024-06", 10'420'000, 9'510'000},
    {"2024-07", 10'060'000, 9'380'000}, {"2024-08", 10'150'000, 9'300'000},
    {"2024-09", 9'180'000, 9'640'000},  {"2024-10", 11'640'000, 9'910'000},
    {"2024-11", 11'050'000, 9'470'000}, {"2024-12", 12'340'000, 9'880'000},
    {"2025-01", 10'910'000, 9'120'000},
};
// First and last month that get a full report. Both must have a row in kMonths, and so must the
// month before each reported one and the five before it, or the trends show zeros there.
const char *const kFirstReported = "2024-10";
const char *const kLatest = "2025-01";

// Finds the row by its exact text. The pointer leads into the constant table and stays valid; a
// month without a row gives a null pointer, which callers test before use.
const Month *findMonth(const QString &value)
{
    for (const Month &m : kMonths) {
        if (value == QLatin1String(m.value))
            return &m;
    }
    return nullptr;
}

// Compares texts, which gives the order of time because the year comes first and the month has two
// digits: "2024-10", "2024-12", "2025-01". A form such as "2024-9" would break this, so the route
// checks the shape first.
bool reported(const QString &month)
{
    return month >= QLatin1String(kFirstReported) && month <= QLatin1String(kLatest);
}

// The change in percent with two decimals. Dividing by the absolute value keeps the sign right
// after a loss: from -460,000 to 1,730,000 the difference is 2,190,000, which gives +476.09. With
// nothing before, the answer is 0, as there is nothing to divide by.
double change(qint64 now, qint64 before)
{
    if (before == 0)
        return 0;
    return std::round(double(now - before) * 10000.0 / double(std::llabs(before))) / 100.0;
}

/// The month's costs: the written month's costs in the written proportion to its sales, for
/// the company's sales of the month told (sample_company.h).
qint64 costsFor(const Month &month, qint64 sales)
{
    // September's row with sales of 10,000,000 told gives 9,640,000 × 10,000,000 / 9,180,000,
    // about 10,501,089, rounded to 10,501,000, so the month still closes at a loss. The product is
    // taken in floating point, and no sales give no costs.
    return qint64(
               std::round(double(month.expenses) * double(sales) / double(month.sales) / 1000.0)) *
           1000;
}

/// The report of the data's month `value`, its dates told as the month `shown` (the data moves
/// with today, `kSampleMonthNear`). Its sales are the company's booked sales of the month told
/// (so far, in the month under way), the figure every page gives for a month's sales.
QJsonObject report(KSampleServer &server, Lang lang, const QString &value, const QString &shown)
{
    // Two calendars run side by side from here. `first` is the month in the written data and finds
    // rows in kMonths; `told` is the month the reader sees and dates the sales and the answer. If
    // 2025-01 is told as 2025-06, the row of 2024-12 goes with the sales of 2025-05. Mixing the
    // two would find no row or the wrong sales.
    const QDate first = QDate::fromString(value + QStringLiteral("-01"), Qt::ISODate);
    const QDate told = QDate::fromString(shown + QStringLiteral("-01"), Qt::ISODate);
    // Null for a month outside the reported range, even when the table has a row for it, as with
    // May to September 2024. The figures then fall to 0 and the breakdowns stay empty.
    const Month *month = reported(value) ? findMonth(value) : nullptr;
    // Looked up without reported(), so that October can be compared with September, which has a
    // row but no report of its own.
    const Month *before =
        month ? findMonth(first.addMonths(-1).toString(QStringLiteral("yyyy-MM"))) : nullptr;
    const qint64 sales = month ? kSampleMonthSales(server, told).yen : 0;
    const qint64 expenses = month ? costsFor(*month, sales) : 0;
    const qint64 profit = sales - expenses;
    const qint64 prevSales = before ? kSampleMonthSales(server, told.addMonths(-1)).yen : 0;
    const qint64 prevExpenses = before ? costsFor(*before, prevSales) : 0;
    // The target depends on the written month and not on the sales, so a report without records
    // still has one and shows a rate of 0. The text comparison gives 11,500,000 from 2025-01 on
    // and 12,000,000 before.
    const qint64 target = value >= QLatin1String("2025-01") ? 11'500'000 : 12'000'000;
    const bool january = value == QLatin1String(kLatest);
    const bool october = value == QLatin1String(kFirstReported);
    // Rounds an amount to whole thousands of yen: 10,910,000 × 0.92 is 10,037,200 and becomes
    // 10,037,000. Parts of a total are rounded one by one, so their sum can differ from it by a
    // few thousand.
    const auto part = [](double amount) { return qint64(std::round(amount / 1000.0)) * 1000; };
    const qint64 cashIn = part(sales * 0.92);
    const qint64 cashOut = part(expenses * 0.97);

    // What is open now is the ledger's (the receivables page's and the finance overview's
    // figures); an earlier month keeps what was open at its end.
    const bool current = told.year() == kSampleCompanyToday(server).year() &&
                         told.month() == kSampleCompanyToday(server).month();
    // Asks the shared ledger in the current month, so this figure agrees with the pages that read
    // the same totals. For another month it is a fixed share of that month's sales, which is 0
    // when there are no records.
    const qint64 openReceivable =
        current ? qRound64(kSampleLedgerTotals(server, KSampleLedgerKind::Receivable).open)
                : part(sales * 0.38);
    const qint64 openPayable =
        current ? qRound64(kSampleLedgerTotals(server, KSampleLedgerKind::Payable).open)
                : part(expenses * 0.21);
    // The profit's change is taken against the profit of the month before, worked out from its
    // sales and costs. The target rate has one decimal: sales of 10,910,000 against 11,500,000
    // give 948.7, rounded to 949 and divided to 94.9.
    QJsonObject kpis{
        {"sales", sales},
        {"expenses", expenses},
        {"profit", profit},
        {"sales_change", change(sales, prevSales)},
        {"expenses_change", change(expenses, prevExpenses)},
        {"profit_change", change(profit, prevSales - prevExpenses)},
        {"target", target},
        {"target_rate", std::round(double(sales) * 1000.0 / double(target)) / 10.0},
        {"open_receivable", openReceivable},
        {"open_payable", openPayable},
        {"cash_inflow", cashIn},
        {"cash_outflow", cashOut},
        {"cash_net", cashIn - cashOut},
        {"forecast_sales", part(sales * 1.04)},
        {"forecast_expenses", part(expenses * 1.02)},
    };
    // Each reported month has a row before it, so this happens just for a report without records.
    // change() would give 0 there, which reads as "unchanged"; with the keys removed the client
    // can tell that there is no comparison.
    if (!before)
        for (const char *key : {"sales_change", "expenses_change", "profit_change"})
            kpis.remove(QString::fromLatin1(key));

    QJsonArray trends;
    // Runs from five months back to the month itself, so the list goes from oldest to newest. The
    // row comes from `first` and the label and sales from `told`, moved back by the same number of
    // months.
    for (int back = 5; back >= 0; --back) {
        const QDate at = first.addMonths(-back);
        const QString key = at.toString(QStringLiteral("yyyy-MM"));
        // Not limited by reported(), so the loss month appears in the trends of the months after
        // it. A month without a row is kept with zeros, and the list has six entries in every
        // case.
        const Month *m = findMonth(key);
        const qint64 s = m ? kSampleMonthSales(server, told.addMonths(-back)).yen : 0;
        const qint64 e = m ? costsFor(*m, s) : 0;
        trends.append(QJsonObject{{"key", told.addMonths(-back).toString(QStringLiteral("MM/yy"))},
                                  {"sales", s},
                                  {"expenses", e},
                                  {"profit", s - e}});
    }

    // Makes one line of a breakdown: the label in the asked language, the amount in whole
    // thousands and the colour as written.
    const auto row = [&](const char *pt, const char *ja, const char *en, double amount,
                         const char *color) {
        return QJsonObject{{"label", kSamplePick(lang, pt, ja, en)},
                           {"amount", part(amount)},
                           {"color", QString::fromLatin1(color)}};
    };
    // Both lists stay empty without a month. The shares below add up to 1 in each list (0.54 +
    // 0.24 + 0.135 + 0.07 + 0.015 for the sales), so a changed share has to be made up for in
    // another row.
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
        // The costs are shared out as 0.36 + 0.31 + 0.15 + 0.08 + 0.06 + 0.04. The 0.31 for
        // personnel is repeated as the payroll in the major costs below, and the two should move
        // together. The colour with eight digits begins with its opacity, here FF for fully
        // opaque.
        expenseRows = {
            row("Materiais", "材料費", "Materials", expenses * 0.36, "#BD3843"),
            row("Pessoal", "人件費", "Personnel", expenses * 0.31, "#174A8B"),
            row("Terceirização", "外注費", "Outsourcing", expenses * 0.15, "#B87914"),
            row("Aluguel", "家賃", "Rent", expenses * 0.08, "#16705A"),
            row("Energia e água", "水道光熱費", "Utilities", expenses * 0.06, "#FF7C3AED"),
            row("Cartão corporativo", "法人カード", "Corporate card", expenses * 0.04, "#64748B"),
        };
    }

    // Single costs picked out of the month, not a second split of the total. The rent is a fixed
    // amount while the others follow the expenses. "connected" comes as true, as false and once as
    // the text "yes", so the client meets both types; the unconnected row has an empty hint.
    QJsonArray keyCosts;
    if (month) {
        keyCosts = {
            QJsonObject{{"label", kSamplePick(lang, "Folha de pagamento", "給与", "Payroll")},
                        {"amount", part(expenses * 0.31)},
                        {"connected", true},
                        {"hint", kSamplePick(lang, "Da folha do RH", "人事の給与データより",
                                             "From the HR payroll")}},
            QJsonObject{
                {"label", kSamplePick(lang, "Aluguel da fábrica", "工場家賃", "Factory rent")},
                {"amount", 740'000},
                {"connected", true},
                {"hint",
                 kSamplePick(lang, "Contrato 2023-14", "契約 2023-14", "Contract 2023-14")}},
            QJsonObject{{"label", kSamplePick(lang, "Energia elétrica", "電気代", "Electricity")},
                        {"amount", part(expenses * 0.045)},
                        {"connected", false},
                        {"hint", ""}},
            QJsonObject{
                {"label",
                 kSamplePick(lang, "Solda terceirizada", "溶接外注", "Outsourced welding")},
                {"amount", part(expenses * 0.09)},
                {"connected", "yes"},
                {"hint", kSamplePick(lang, "Pedido PC-2291", "発注 PC-2291", "Order PC-2291")}},
        };
    }

    // Figures behind the notes under the report. January fills nearly all of them, with 3
    // departments with a target against 4 active ones, and October has zeros. Two outflow amounts
    // are texts where their neighbours are numbers. In the conditions the "or" binds before the
    // question mark, so `october || !month ? 0 : 380'000` gives 0 for either case. The date of the
    // last change is the month's last day or today, whichever is earlier, so a month under way is
    // not dated ahead.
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
        {"last_record_update", std::min(told.addMonths(1).addDays(-1), kSampleCompanyToday())
                                       .toString(QStringLiteral("yyyy-MM-dd")) +
                                   QStringLiteral(" 18:42")},
    };

    // The first of the next month less one day, which gives the right end for months of any length
    // and for leap years.
    const QDate last = told.addMonths(1).addDays(-1);
    // "month" and "period" carry the month told, never the written one. The report is dated the
    // third of the following month (the first plus two days), or today when that is earlier:
    // January 2025 gives 2025-02-03 once that day has come.
    return QJsonObject{
        {"title", kSamplePick(lang, "Financeiro do mês", "月次財務", "Monthly finance")},
        {"texts", texts(lang)},
        {"data",
         QJsonObject{
             {"basis", "due"},
             {"month", shown},
             {"period", QJsonObject{{"start", told.toString(Qt::ISODate)},
                                    {"end", last.toString(Qt::ISODate)}}},
             {"generated_at",
              std::min(told.addMonths(1).addDays(2), kSampleCompanyToday()).toString(Qt::ISODate) +
                  QStringLiteral(" 09:15")},
             {"kpis", kpis},
             {"trends", trends},
             {"sales_breakdown", salesRows},
             {"expense_breakdown", expenseRows},
             {"key_costs", keyCosts},
             {"quality", quality}}},
    };
}

// ---- AI usage

const Text kAiTexts[] = {
    {"current_month", "Período", "対象期間", "Period"},
    {"cost", "Custo", "コスト", "Cost"},
    {"per_call", "por chamada", "／回", "per call"},
    {"calls", "Chamadas", "呼び出し", "Calls"},
    {"traceable", "rastreáveis", "追跡可能", "traceable"},
    {"users", "Usuários", "利用者", "Users"},
    {"identified", "identificadas", "特定済み", "identified"},
    {"tokens", "tokens", "トークン", "tokens"},
    {"time", "Tempo", "処理時間", "Time"},
    {"tab_overview", "Visão geral", "概要", "Overview"},
    {"tab_people", "Pessoas", "利用者", "People"},
    {"tab_departments", "Departamentos", "部門", "Departments"},
    {"tab_models", "Modelos", "モデル", "Models"},
    {"tab_sources", "Origens", "利用元", "Sources"},
    {"audit_note", "Números do registro do gateway de IA; custos em ienes ao câmbio do mês.",
     "AIゲートウェイのログより集計。費用は当月の為替で円換算しています。",
     "Figures from the AI gateway's log; costs in yen at the month's exchange rate."},
    {"overview_title", "Visão geral", "概要", "Overview"},
    {"overview_hint", "Como a empresa usou IA no mês", "今月のAI利用状況",
     "How the company used AI this month"},
    {"dx_department", "Departamento DX", "DX推進部", "DX department"},
    {"dx_consumption_hint", "Consumo por equipe", "チーム別の利用量", "Consumption by team"},
    {"daily_title", "Uso diário", "日別利用", "Daily use"},
    {"daily_hint", "Tokens por dia", "1日あたりのトークン", "Tokens per day"},
    {"executive_summary", "Resumo executivo", "エグゼクティブサマリー", "Executive summary"},
    {"top_user", "Quem mais usou", "最多利用者", "Top user"},
    {"top_subdepartment", "Equipe que mais usou", "最多利用チーム", "Top team"},
    {"top_model", "Modelo mais usado", "最多利用モデル", "Top model"},
    {"top_source", "Origem principal", "主な利用元", "Top source"},
    {"top3_concentration", "Concentração nos 3 maiores", "上位3名の集中度", "Top 3 share"},
    {"token_mix", "Composição dos tokens", "トークン内訳", "Token mix"},
    {"subdepartments", "Equipes", "チーム", "Teams"},
    {"unit_share", "da equipe", "（チーム内）", "of the team"},
    {"ranking", "Ranking", "ランキング", "Ranking"},
    {"ranking_hint", "Quem mais usou IA no mês", "今月AIを多く使った人", "Who used AI most"},
    {"search", "Buscar pessoa ou departamento", "氏名・部門で検索", "Search person or department"},
    {"by_tokens", "Tokens", "トークン", "Tokens"},
    {"by_value", "Custo", "コスト", "Cost"},
    {"by_calls", "Chamadas", "呼び出し", "Calls"},
    {"no_results", "Ninguém encontrado", "該当者なし", "Nobody matches"},
    {"departments_title", "Relatos sobre o sistema", "システムへの報告", "Reports on the system"},
    {"departments_hint", "Pendências, correções e tempo declarado por departamento",
     "部門別の未対応・修正・申告時間", "Backlog, corrections and declared time by department"},
    {"most_impacted", "Mais relatos", "最多報告部門", "Most reports"},
    {"reports", "relatos", "件", "reports"},
    {"current_backlog", "Pendências", "未対応", "Backlog"},
    {"forecast_cost", "Custo previsto", "予測コスト", "Forecast cost"},
    {"classified_origin", "Origem classificada", "原因分類済み", "Classified origin"},
    {"no_data", "Sem dados no período", "期間内のデータがありません", "No data in the period"},
    {"open_reports", "abertos", "未対応", "open"},
    {"corrected", "corrigidos", "修正済み", "corrected"},
    {"pages", "Páginas", "ページ", "Pages"},
    {"all_history", "no histórico", "累計", "in all"},
    {"correction_rate", "Correção", "修正率", "Corrected"},
    {"declared_time", "Tempo declarado", "申告時間", "Declared time"},
    {"estimate_note", "Estimativa: tempo declarado e pendências ao valor-hora da folha.",
     "見積り：申告時間と未対応分を給与の時間単価で換算しています。",
     "An estimate: declared time and the backlog at the payroll's hourly rate."},
    {"models_title", "Modelos", "モデル", "Models"},
    {"models_hint", "Consumo por modelo", "モデル別の利用量", "Use by model"},
    {"sources_title", "Origens", "利用元", "Sources"},
    {"sources_hint", "Consumo por origem", "利用元別の利用量", "Use by source"},
    {"cache", "Cache", "キャッシュ", "Cache"},
    {"routes", "Rotas", "ルート", "Routes"},
    {"identified_badge", "identificado", "特定済み", "identified"},
    {"legacy_badge", "legado", "旧方式", "legacy"},
    {"close", "Fechar", "閉じる", "Close"},
    {"models", "Modelos", "モデル", "Models"},
};

// Builds the text object for a table given by its two ends, where `end` points past the last row.
// The AI and the hosting report share it for their tables of different length.
QJsonObject textsOf(Lang lang, const Text *begin, const Text *end)
{
    QJsonObject out;
    for (const Text *text = begin; text != end; ++text)
        out[QString::fromLatin1(text->key)] = kSamplePick(lang, text->pt, text->ja, text->en);
    return out;
}

// One person of the AI report. The place in the table is the rank: aiReport() gives the first row
// the largest weight and lets it fall row by row, so moving a row changes that person's use.
// Without `initials` the answer has an empty text and not a missing key.
struct AiPerson {
    int id;
    const char *name;
    const char *department;
    const char *team;
    int photo; ///< the sample photo's number, 0 for none, -1 for one that fails
    bool initials;
};
// The sample company's people (the directors' people page), by their use this month.
const AiPerson kAiPeople[] = {
    {1, "Ana Lima", "Produção", "Usinagem", 1, true},
    {2, "Bruno Souza", "Produção", "Corte e dobra", 0, true},
    {3, "Carla Tanaka", "Engenharia", "Projetos", 0, true},
    {4, "Daniel Oliveira", "Logística", "Expedição", 0, true},
    {5, "Eduarda Sato", "Qualidade", "Inspeção", 5, true},
    {6, "Felipe Costa", "Comercial", "Canal de revendas", -1, true},
    {7, "Gabriela Yamamoto", "Administração", "Financeiro", 0, false},
    {8, "Hiroshi Pereira", "Produção", "Solda", 0, true},
    {9, "Isabela Suzuki", "Engenharia", "Projetos", 9, true},
    {10, "João Almeida", "Manutenção", "Manutenção", 0, true},
    {11, "Kenji Ito", "Produção", "Corte e dobra", 0, true},
    {12, "Larissa Rocha", "Comercial", "Vendas internas", 0, false},
    {13, "Marcos Nakamura", "Logística", "Expedição", 1, true},
    {14, "Natália Gomes", "Administração", "RH", 0, true},
    {15, "Otávio Lima", "Qualidade", "Inspeção", 0, true},
    {16, "Paula Souza", "Administração", "Financeiro", 0, true},
    {17, "Rafael Tanaka", "Engenharia", "Automação", 5, true},
    {18, "Sakura Oliveira", "Comercial", "Canal de revendas", 0, true},
    {19, "Thiago Sato", "Produção", "Solda", 0, false},
    {20, "Ursula Costa", "Administração", "RH", 0, true},
    {21, "Vinícius Yamamoto", "Engenharia", "Automação", 9, true},
    {22, "Wagner Pereira", "Manutenção", "Manutenção", 0, true},
    {23, "Yumi Suzuki", "Logística", "Almoxarifado", 0, true},
    {24, "Zeca Almeida", "Produção", "Pintura", 0, true},
    {25, "Aline Ito", "Qualidade", "Metrologia", 1, true},
};
// Yen for one dollar. It turns a person's cost into the dollar costs of the summaries and goes out
// as "fx_rate", so a client that multiplies back arrives near the yen figure.
constexpr double kFxRate = 150;

// The first letters of the first two words in capitals. A longer name stops after two, a single
// word gives one letter, and doubled spaces are skipped, so they add no empty part.
QString initialsOf(const QString &name)
{
    QString out;
    for (const QString &part : name.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        out += part.left(1).toUpper();
        if (out.size() == 2)
            break;
    }
    return out;
}

// Builds the report from one set of month totals. The people come first, then the teams summed
// from them, then the models and sources as fixed shares of the same totals. The processing time
// is the exception: it has no given total and is summed up from the people, so the people's loop
// must run before anything that uses it.
QJsonObject aiReport(const KSampleServer &server, Lang lang)
{
    constexpr int kPeople = int(std::size(kAiPeople));
    // The month's use so far (sample_company.h), shared out among the people: tokens fall
    // with the rank, calls and time follow from them; the last person takes what the rounding
    // leaves, so the people add up to the month.
    const QDate today = kSampleCompanyToday(server);
    // The first of the current month starts the daily list and names the month in the subtitle and
    // the period.
    const QDate first(today.year(), today.month(), 1);
    const KSampleAiUse month = kSampleAiMonthUse(server, today);
    QJsonArray people;
    QJsonObject summaries;
    // Kept as doubles because the shares multiply them and JSON numbers are doubles as well.
    const double tokensAll = double(month.tokens);
    const double costAll = double(month.costYen);
    const double callsAll = double(month.calls);
    double timeAll = 0;
    // Three lists in the order of the people table, filled in the block below and read by index
    // later.
    QList<double> tokensOf;
    QList<double> callsOf;
    QList<double> costOf;
    {
        // Sums of the weights, needed in full before the first person's part can be worked out;
        // this is why the people are gone through twice.
        double weights = 0;
        double callWeights = 0;
        for (int i = 0; i < kPeople; ++i) {
            weights += std::pow(0.86, i);
            // The weight for the calls is the weight for the tokens divided by a figure for tokens
            // per call, which runs from 1,800 to 2,360 over five people. People close in rank
            // therefore differ in how much they use per call. The same expression stands in the
            // second loop and both must be changed together, or the parts no longer add up.
            callWeights += std::pow(0.86, i) / (1800.0 + 140.0 * (i % 5));
        }
        double tokensLeft = tokensAll;
        double callsLeft = callsAll;
        double costLeft = costAll;
        for (int i = 0; i < kPeople; ++i) {
            // The last person gets what is left over and not a part worked out from the weight.
            const bool last = i == kPeople - 1;
            const double w = std::pow(0.86, i) / weights;
            const double cw = std::pow(0.86, i) / (1800.0 + 140.0 * (i % 5)) / callWeights;
            // Rounding down to full hundreds means the parts given out never exceed the total, so
            // the rest for the last person is not negative. The first weight is about 0.1433 of
            // the sum: with 1,000,000 tokens in the month the first person gets 143,300.
            tokensOf.append(last ? tokensLeft : std::floor(tokensAll * w / 100.0) * 100.0);
            callsOf.append(last ? callsLeft : std::floor(callsAll * cw));
            costOf.append(last ? costLeft : std::floor(costAll * w));
            // Taken off after each person, so that at the last one these hold exactly the part not
            // given out.
            tokensLeft -= tokensOf.last();
            callsLeft -= callsOf.last();
            costLeft -= costOf.last();
        }
    }
    // A share of the month's tokens in percent with one decimal. A month without tokens gives 0,
    // which avoids a division by zero.
    const auto shareOf = [tokensAll](double tokens) {
        return tokensAll > 0 ? std::round(tokens * 1000.0 / tokensAll) / 10.0 : 0.0;
    };
    // QMap keeps its keys in alphabetical order, so the names are also collected in `teamOrder`,
    // which can be sorted by use later.
    QMap<QString, QJsonArray> teams;
    QMap<QString, double> teamTokens;
    QMap<QString, double> teamCost;
    QStringList teamOrder;
    for (int i = 0; i < kPeople; ++i) {
        const AiPerson &p = kAiPeople[i];
        const QString name = QString::fromUtf8(p.name);
        const double tokens = tokensOf.at(i);
        const double calls = callsOf.at(i);
        // Time per call runs from 5,200 to 7,060 milliseconds over a cycle of seven people. The
        // cycle differs from the five used for the calls, so the two figures do not rise and fall
        // together.
        const double time = calls * (5200.0 + 310.0 * (i % 7));
        const double cost = costOf.at(i);
        // Adds up to the month's time, which the totals, the models and the sources use further
        // down.
        timeAll += time;
        QJsonObject person{{"user_id", QString::number(p.id)},
                           {"name", name},
                           {"department", QString::fromUtf8(p.department)},
                           {"initials", p.initials ? initialsOf(name) : QString()},
                           {"tokens_total", tokens},
                           {"calls", calls},
                           {"duration_ms", time},
                           {"share", shareOf(tokens)}};
        // Three cases: a positive number gives the address of a sample photo, a negative one an
        // address meant to fail, and 0 leaves the key out, so the client sees no photo at all.
        if (p.photo > 0)
            person["photo_url"] = QStringLiteral("/uploads/people/%1.jpg").arg(p.photo);
        else if (p.photo < 0)
            person["photo_url"] = QStringLiteral("/uploads/people/missing.jpg");
        // One person's cost is not known yet (a model without a price).
        if (i != 7)
            person["cost_jpy"] = cost;
        people.append(person);
        const QString team = QString::fromUtf8(p.team);
        // Has to come before the next statement, because `teams[team]` creates the entry and the
        // name would then never be added to the order.
        if (!teams.contains(team))
            teamOrder.append(team);
        teams[team].append(QJsonObject{
            {"user_id", QString::number(p.id)}, {"name", name}, {"tokens_total", tokens}});
        // The team's cost includes the person whose own cost is left out of the answer, so the
        // members' shown costs can add up to less than the team's.
        teamTokens[team] += tokens;
        teamCost[team] += cost;
        // Every person but the last has a summary.
        if (i == kPeople - 1)
            continue;
        // The summaries give the cost per model in dollars, while the person's own cost stays in
        // yen.
        const double usd = cost / kFxRate;
        // Splits the person's use over two models. The second gets what the first leaves, so calls
        // and tokens add up: of 7 calls the first has round(4.2) = 4 and the second 3. The costs
        // are rounded to cents one by one and may be a cent apart from the whole.
        QJsonArray models{
            QJsonObject{{"model_name", "Claude Sonnet"},
                        {"calls", std::round(calls * 0.6)},
                        {"tokens_total", std::round(tokens * 0.7)},
                        {"cost_usd", std::round(usd * 0.78 * 100.0) / 100.0}},
            QJsonObject{{"model_name", "GPT-4o mini"},
                        {"calls", calls - std::round(calls * 0.6)},
                        {"tokens_total", tokens - std::round(tokens * 0.7)},
                        {"cost_usd", std::round(usd * 0.22 * 100.0) / 100.0}},
        };
        QJsonObject summary{{"name", name},
                            {"department", QString::fromUtf8(p.department)},
                            {"calls", calls},
                            {"tokens", tokens},
                            {"cache", std::round(tokens * 0.18)},
                            {"duration", time},
                            {"share", shareOf(tokens)},
                            {"models", models}};
        // Index 7 is the eighth person. The key is left out here as it is in the list of people,
        // so both places agree that the cost is unknown; the costs per model above are still sent.
        if (i != 7)
            summary["cost_jpy"] = cost;
        // Keyed by the same text as the person's "user_id", which is how a summary is found for a
        // person in the list.
        summaries[QString::number(p.id)] = summary;
    }
    QJsonArray subdepartments;
    // Largest team first. The comparison reads with value(), which does not add entries to the
    // map, and teams with equal use come in no fixed order.
    std::sort(teamOrder.begin(), teamOrder.end(), [&](const QString &a, const QString &b) {
        return teamTokens.value(a) > teamTokens.value(b);
    });
    // A second pass, because a member's part of the team can be worked out only when the team's
    // full sum is known, and that is after the last person.
    for (const QString &team : teamOrder) {
        QJsonArray members;
        for (const QJsonValue &member : teams.value(team)) {
            QJsonObject m = member.toObject();
            // The part within the team, in percent with one decimal: a member with 30,000 of the
            // team's 80,000 tokens has 37.5. A team without tokens gives 0. The member is a copy,
            // so the figure is added to the copy and that is what goes into the answer.
            m["unit_share"] =
                teamTokens.value(team) > 0
                    ? std::round(m["tokens_total"].toDouble() * 1000.0 / teamTokens.value(team)) /
                          10.0
                    : 0.0;
            members.append(m);
        }
        subdepartments.append(QJsonObject{{"name", team},
                                          {"tokens_total", teamTokens.value(team)},
                                          {"cost_jpy", teamCost.value(team)},
                                          {"share", shareOf(teamTokens.value(team))},
                                          {"members", members}});
    }
    // The report is of the current month, its days up to today.
    QJsonArray daily;
    // Includes both ends, so on the first of the month the list has a single day. The label is day
    // and month, and "bar" is the day's tokens in steps of 12,000: 600,000 tokens give 50.
    for (QDate date = first; date <= today; date = date.addDays(1)) {
        const KSampleAiUse day = kSampleAiUseOn(server, date);
        daily.append(QJsonObject{{"label", date.toString(QStringLiteral("dd/MM"))},
                                 {"bar", std::round(double(day.tokens) / 12'000.0)},
                                 {"tokens_total", double(day.tokens)},
                                 {"calls", double(day.calls)}});
    }
    const auto share = shareOf;
    // The first three rows carry the largest weights, so no search for the three highest is
    // needed. Another order of weights would make this figure wrong without notice.
    const double top3 = tokensOf.at(0) + tokensOf.at(1) + tokensOf.at(2);
    // The four rows share out the totals completely: 0.58 + 0.27 + 0.1 + 0.05 of the tokens, and
    // in the same way the cost, the calls and the time. "share" is written by hand and has to
    // follow the factor of the tokens. The last row has an empty list of routes.
    QJsonArray models{
        QJsonObject{{"model_name", "Claude Sonnet"},
                    {"model_id", "claude-sonnet"},
                    {"model_key", "anthropic/sonnet"},
                    {"provider", "Anthropic"},
                    {"tokens_total", std::round(tokensAll * 0.58)},
                    {"cost_jpy", std::round(costAll * 0.71)},
                    {"share", 58.0},
                    {"calls", std::round(callsAll * 0.52)},
                    {"duration_ms", std::round(timeAll * 0.6)},
                    {"cache_read", std::round(tokensAll * 0.11)},
                    {"routes", QJsonArray{"chat", "ocr", "mail"}},
                    {"identified", true}},
        QJsonObject{{"model_name", "GPT-4o mini"},
                    {"model_id", "gpt-4o-mini"},
                    {"provider", "OpenAI"},
                    {"tokens_total", std::round(tokensAll * 0.27)},
                    {"cost_jpy", std::round(costAll * 0.19)},
                    {"share", 27.0},
                    {"calls", std::round(callsAll * 0.33)},
                    {"duration_ms", std::round(timeAll * 0.25)},
                    {"cache_read", std::round(tokensAll * 0.04)},
                    {"routes", QJsonArray{"chat", "search"}},
                    {"identified", true}},
        // The gateway has no name for this one: the key names it.
        QJsonObject{
            {"model_key", "local/whisper-large"},
            {"provider", kSamplePick(lang, "Servidor interno", "社内サーバー", "In-house server")},
            {"tokens_total", std::round(tokensAll * 0.1)},
            {"cost_jpy", std::round(costAll * 0.04)},
            {"share", 10.0},
            {"calls", std::round(callsAll * 0.1)},
            {"duration_ms", std::round(timeAll * 0.1)},
            {"cache_read", 0},
            {"routes", QJsonArray{"audio"}},
            {"identified", false}},
        QJsonObject{{"model_name", "Gemini Flash"},
                    {"model_id", "gemini-flash"},
                    {"provider", "Google"},
                    {"tokens_total", std::round(tokensAll * 0.05)},
                    {"cost_jpy", std::round(costAll * 0.06)},
                    {"share", 5.0},
                    {"calls", std::round(callsAll * 0.05)},
                    {"duration_ms", std::round(timeAll * 0.05)},
                    {"cache_read", std::round(tokensAll * 0.01)},
                    {"routes", QJsonArray()},
                    {"identified", false}},
    };
    // Derives a source's figures from one fraction of the totals. For 0.46 the share is round(460)
    // / 10 = 46.0, and the cache is a tenth of the source's tokens. Cost, calls and time use the
    // same fraction, so the average per call is nearly the same for the sources.
    const auto source = [&](const char *pt, const char *ja, const char *en, double part) {
        return QJsonObject{{"source", kSamplePick(lang, pt, ja, en)},
                           {"tokens_total", std::round(tokensAll * part)},
                           {"cost_jpy", std::round(costAll * part)},
                           {"share", std::round(part * 1000.0) / 10.0},
                           {"calls", std::round(callsAll * part)},
                           {"duration_ms", std::round(timeAll * part)},
                           {"cache_read", std::round(tokensAll * part * 0.1)}};
    };
    // The four fractions add up to 1 (0.46 + 0.31 + 0.15 + 0.08), so the sources cover the whole
    // month.
    QJsonArray sources{
        source("Assistente do portal", "ポータルアシスタント", "Portal assistant", 0.46),
        source("Leitura de documentos (OCR)", "書類読取（OCR）", "Document reading (OCR)", 0.31),
        source("Correio", "メール", "Mail", 0.15),
        source("Relatos de problemas", "不具合報告", "Issue reports", 0.08),
    };
    // Early in a month there may be no calls yet; the averages are then 0 and not the result of a
    // division by zero. The subtitle takes the month's name from the language's locale, except in
    // Japanese, where the number with the character for month is the name. The three token parts,
    // 0.63 + 0.26 + 0.11, make up the total.
    return QJsonObject{
        {"title", kSamplePick(lang, "Uso de IA", "AI利用状況", "AI usage")},
        {"subtitle",
         kSamplePick(lang,
                     QStringLiteral("Custos, chamadas e tokens de ") +
                         QLocale(QLocale::Portuguese, QLocale::Brazil).monthName(first.month()),
                     QString::number(first.month()) +
                         QStringLiteral("月のコスト・呼び出し・トークン"),
                     QLocale(QLocale::English).monthName(first.month()) +
                         QStringLiteral("'s costs, calls and tokens"))},
        {"month", first.toString(QStringLiteral("yyyy-MM"))},
        {"texts", textsOf(lang, std::begin(kAiTexts), std::end(kAiTexts))},
        {"totals", QJsonObject{{"cost_jpy", costAll},
                               {"calls", callsAll},
                               {"users", kPeople},
                               {"resolved_calls", std::round(callsAll * 0.94)},
                               {"tokens_total", tokensAll},
                               {"duration_ms", timeAll}}},
        {"average_cost", callsAll > 0 ? std::round(costAll / callsAll * 100.0) / 100.0 : 0.0},
        {"identified_percent", 94.2},
        {"average_tokens", callsAll > 0 ? std::round(tokensAll / callsAll) : 0.0},
        {"average_duration", callsAll > 0 ? std::round(timeAll / callsAll) : 0.0},
        {"daily", daily},
        {"top_three_share", share(top3)},
        {"token_parts",
         QJsonArray{QJsonObject{{"label", kSamplePick(lang, "Entrada", "入力", "Input")},
                                {"value", std::round(tokensAll * 0.63)}},
                    QJsonObject{{"label", kSamplePick(lang, "Saída", "出力", "Output")},
                                {"value", std::round(tokensAll * 0.26)}},
                    QJsonObject{{"label", kSamplePick(lang, "Cache", "キャッシュ", "Cache")},
                                {"value", std::round(tokensAll * 0.11)}}}},
        {"people", people},
        {"subdepartments", subdepartments},
        {"models", models},
        {"sources", sources},
        {"summaries", summaries},
        {"fx_rate", kFxRate},
        {"range",
         QJsonObject{{"from", first.toString(Qt::ISODate)}, {"to", today.toString(Qt::ISODate)}}},
    };
}

// Makes 300 raw rows by arithmetic on the row number. Lists of different length are walked at
// different steps, which mixes the values without a random source, so two calls on one day give
// the same rows.
QJsonObject aiDepartments()
{
    // The id is a QJsonValue so that it can be null, which is what a default-constructed one is.
    struct Department {
        QJsonValue id;
        const char *name;
    };
    // Produção reports under two names (before and after its rename); the gate's tablet sends
    // no department id.
    const Department departments[] = {
        {3, "Produção"},
        {3, "Produção / Fábrica 2"},
        {5, "Logística"},
        {7, "Qualidade"},
        {2, "Comercial"},
        {9, "Administração"},
        {11, "Engenharia"},
        {12, "Manutenção"},
        {QJsonValue(), "Portaria"},
    };
    const char *const systems[] = {
        "Estoque", "Ordens de produção", "Financeiro", "Compras", "Ponto", "", "Expedição"};
    const char *const areas[] = {"Almoxarifado", "Fábrica", "Escritório", "", "Pátio"};
    // Sent exactly as written, with capitals, synonyms and the blank after one "Done ", so
    // bringing them to one form is left to the reader of the rows. "open" stands twice and
    // therefore comes in 2 of 16 rows.
    const char *const statuses[] = {"open",        "pending",  "done",        "Done ",
                                    "completed",   "closed",   "approved",    "accepted",
                                    "IMPLEMENTED", "declined", "refused",     "corrected",
                                    "adapted",     "rejected", "in_progress", "open"};
    struct Page {
        const char *address;
        const char *title;
    };
    // Addresses in the forms a report may hold: a full one, one from the root, a relative one, a
    // bare "/" and an empty one, some with a query or a fragment. An empty title goes out as it
    // is, with no name made up from the address.
    const Page pages[] = {
        {"https://brisel.example/system/stock/list.php?cat=4", ""},
        {"/system/production/orders.php", "Ordens de produção"},
        {"/modules/financeiro/relatorio_mensal.php?month=2025-01", ""},
        {"/modules/compras/pedidos.php", "Pedidos de compra"},
        {"", "Início"},
        {"/", ""},
        {"/modules/ponto/monthly.list.php", ""},
        {"https://brisel.example/modules/expedicao/romaneio.php#itens", ""},
        {"/modules/qualidade/inspecoes.php",
         "Inspeções de recebimento com laudos pendentes de assinatura do fornecedor"},
        {"relatorios/vendas.php?ano=2024", ""},
    };
    const QDate today = kSampleCompanyToday();
    const QDate current(today.year(), today.month(), 1);
    const QDate before = current.addMonths(-1);
    QJsonArray rows;
    for (int i = 0; i < 300; ++i) {
        // Each seventeenth row, starting with row 0, takes the department at index 8, the one
        // without an id. The others stay within 0 to 7 through the remainder by 8: row 10 gives
        // (50 + 1) % 8 = 3. A department added to the list needs both numbers changed.
        const Department &department = departments[i % 17 == 0 ? 8 : (i * 5 + i / 7) % 8];
        // The added i / 11 moves the sequence on by one after each eleven rows, so a page does not
        // keep meeting the same departments. Row 10 gives 30 % 10 = 0, the first page.
        const Page &page = pages[(i * 3 + i / 11) % int(std::size(pages))];
        // The first fifth lies in the month before, outside the report's period; the others
        // in this month up to today.
        const QDate month = i < 60 ? before : current;
        // Rows 0 to 59 spread over the whole month before, the others over the days gone by so
        // far. On the first of a month that is one day, and the 240 current rows then share it.
        const int days = i < 60 ? month.daysInMonth() : today.day();
        // The remainder starts at 0 and days at 1, hence the added 1. On the 20th, row 60 falls on
        // the 1st and row 79 on the 20th.
        const QDate created(month.year(), month.month(), 1 + i % days);
        // Numbers come in mixed types: "rm" is text in each sixth row and otherwise a number, 0 or
        // from 10 to 89, and "oc" is the text "1" or the number 2 or 0. Row 10 gets rm = 10 + 70 =
        // 80, oc = 2 and the status "refused". Odd rows have a time after the date, with the
        // minute filled to two digits (row 7 gives 14:07:00), and even rows have the date alone.
        QJsonObject row{
            {"odn", QString::fromUtf8(department.name)},
            {"os", QString::fromUtf8(systems[(i + i / 5) % int(std::size(systems))])},
            {"og", QString::fromUtf8(areas[i % int(std::size(areas))])},
            {"pu", QString::fromUtf8(page.address)},
            {"pt", QString::fromUtf8(page.title)},
            {"rm", i % 6 == 0 ? QJsonValue(QString::number(15 + i % 50))
                              : QJsonValue(i % 4 == 0 ? 0 : 10 + (i * 7) % 80)},
            {"oc", i % 3 == 0 ? QJsonValue("1") : QJsonValue(i % 5 == 0 ? 2 : 0)},
            {"st", QString::fromLatin1(statuses[i % int(std::size(statuses))])},
            {"ra", i % 13 == 0 ? "corrigido no lote 14" : ""},
            {"ca", created.toString(Qt::ISODate) +
                       (i % 2 ? QStringLiteral(" 14:%1:00").arg(i % 60, 2, 10, QLatin1Char('0'))
                              : QString())}};
        // A null id leaves the key out altogether. Each ninth row sends the id as text, so row 9,
        // with department index 46 % 8 = 6, carries "11" and not 11. Grouping by id has to treat
        // both as the same.
        if (!department.id.isNull())
            row["odid"] =
                i % 9 == 0 ? QJsonValue(QString::number(department.id.toInt())) : department.id;
        rows.append(row);
    }
    // The hourly rate goes with the raw rows because the costs are not worked out here.
    return QJsonObject{{"rows", rows},
                       {"labor", QJsonObject{{"hour_rate", 4200}, {"source", "Folha 2025"}}}};
}

// ---- hosting usage

const Text kHostTexts[] = {
    {"print", "Imprimir", "印刷", "Print"},
    {"updated", "Atualizado", "更新", "Updated"},
    {"systems_count", "sistemas", "システム", "systems"},
    {"containers_online", "contêineres ativos", "稼働中のコンテナ", "containers running"},
    {"live", "Ao vivo", "ライブ", "Live"},
    {"sync_not_capacity", "A sincronização do espelho não conta como capacidade do servidor.",
     "ミラー同期はサーバー容量に含まれません。",
     "The mirror's synchronisation does not count as server capacity."},
    {"clients", "Serviços hospedados", "ホスト中のサービス", "Hosted services"},
    {"clients_sub", "Memória, processador e disco de cada serviço",
     "サービスごとのメモリ・CPU・ディスク", "Memory, processor and disk of each service"},
    {"ram_now", "Memória agora", "現在のメモリ", "Memory now"},
    {"host_ram_share", "da memória do servidor", "（サーバー全体比）", "of the server's memory"},
    {"ram_capacity", "Limite de memória", "メモリ上限", "Memory limit"},
    {"shared", "Compartilhada", "共有", "Shared"},
    {"cpu_now", "Processador agora", "現在のCPU", "Processor now"},
    {"disk_now", "Disco", "ディスク", "Disk"},
    {"external_gpu", "Tarefas de GPU rodam fora deste servidor.",
     "GPU処理はこのサーバー外で実行されます。", "GPU work runs outside this server."},
    {"infra_cost_note", "O custo do servidor é dividido entre os serviços pela memória.",
     "サーバー費用はメモリ使用量で各サービスに按分しています。",
     "The server's cost is shared among the services by memory."},
    {"mirror", "Espelho", "ミラー", "Mirror"},
    {"last_sync", "última sincronização", "最終同期", "last synchronisation"},
    {"no_data", "Ainda não há medições do servidor.", "サーバーの計測値はまだありません。",
     "No measurements of the server yet."},
    {"svc_erp", "Sistema de gestão", "基幹システム", "Management system"},
    {"svc_portal", "Portal de clientes", "顧客ポータル", "Customer portal"},
    {"svc_mail", "Correio", "メール", "Mail"},
    {"svc_ai", "Gateway de IA", "AIゲートウェイ", "AI gateway"},
};

// The report is written as of one fixed morning and moved to the present at the end. Dates inside
// the tables are therefore plain texts here, and a new one has to be in the same form to be moved
// along with them.
QJsonObject hostReport(const KSampleServer &server, Lang lang)
{
    // Converts to bytes, the unit of "used", "limit" and "disk" in the services: gib(4) is
    // 4,294,967,296.
    const auto gib = [](double n) { return n * 1024.0 * 1024.0 * 1024.0; };
    // A table for the client. Cells belong to columns by position alone, so a row needs as many
    // cells as there are columns, in the same order.
    const auto section = [](const char *key, const QString &title, const QString &hint,
                            QJsonArray columns, QJsonArray rows) {
        return QJsonObject{
            {"key", key}, {"title", title}, {"hint", hint}, {"columns", columns}, {"rows", rows}};
    };
    // The figures depend on one another. 26.4 of 32.0 GiB is the 82.5% that the health note speaks
    // of. The systems table has six rows whose containers add up to 5 + 3 + 2 + 2 + 1 + 1 = 14,
    // the two numbers repeated under "counts". A row added or removed there needs the counts
    // changed too.
    QJsonArray sections{
        section("capacity", kSamplePick(lang, "Capacidade", "容量", "Capacity"),
                kSamplePick(lang, "Servidor brisel-01 agora", "brisel-01 の現在値",
                            "Server brisel-01 now"),
                {kSamplePick(lang, "Recurso", "項目", "Resource"),
                 kSamplePick(lang, "Em uso", "使用中", "In use"),
                 kSamplePick(lang, "Total", "合計", "Total"),
                 kSamplePick(lang, "Uso", "使用率", "Use")},
                {QJsonArray{kSamplePick(lang, "Memória", "メモリ", "Memory"), "26.4 GiB",
                            "32.0 GiB", "82.5%"},
                 QJsonArray{kSamplePick(lang, "Processador", "CPU", "Processor"), "3.1", "8 vCPU",
                            "38.8%"},
                 QJsonArray{kSamplePick(lang, "Disco", "ディスク", "Disk"), "412 GiB", "1.0 TiB",
                            "40.2%"}}),
        section("systems", kSamplePick(lang, "Sistemas", "システム", "Systems"),
                kSamplePick(lang, "O que roda no servidor", "サーバー上のシステム",
                            "What runs on the server"),
                {kSamplePick(lang, "Sistema", "システム", "System"),
                 kSamplePick(lang, "Contêineres", "コンテナ", "Containers"),
                 kSamplePick(lang, "Situação", "状態", "State")},
                {QJsonArray{"ERP", 5, kSamplePick(lang, "No ar", "稼働中", "Up")},
                 QJsonArray{kSamplePick(lang, "Portal", "ポータル", "Portal"), 3,
                            kSamplePick(lang, "No ar", "稼働中", "Up")},
                 QJsonArray{kSamplePick(lang, "Correio", "メール", "Mail"), 2,
                            kSamplePick(lang, "No ar", "稼働中", "Up")},
                 QJsonArray{kSamplePick(lang, "Gateway de IA", "AIゲートウェイ", "AI gateway"), 2,
                            kSamplePick(lang, "Memória alta", "メモリ高", "High memory")},
                 QJsonArray{"Backup", 1, kSamplePick(lang, "Agendado", "予定", "Scheduled")},
                 QJsonArray{kSamplePick(lang, "Espelho", "ミラー", "Mirror"), 1,
                            kSamplePick(lang, "Atrasado", "遅延", "Behind")}}),
        section(
            "special", kSamplePick(lang, "Tarefas especiais", "特別なジョブ", "Special jobs"),
            kSamplePick(lang, "Fora do horário comercial", "業務時間外", "Outside office hours"),
            {kSamplePick(lang, "Tarefa", "ジョブ", "Job"),
             kSamplePick(lang, "Última", "前回", "Last"),
             kSamplePick(lang, "Duração", "所要時間", "Took")},
            {QJsonArray{kSamplePick(lang, "Backup noturno", "夜間バックアップ", "Nightly backup"),
                        "2025-01-20 02:00", "38 min"},
             QJsonArray{kSamplePick(lang, "Reindexação da busca", "検索の再索引", "Search reindex"),
                        "2025-01-19 03:10", "12 min"}}),
        section("docker_detail", kSamplePick(lang, "Contêineres", "コンテナ", "Containers"),
                kSamplePick(lang, "Os mais pesados", "負荷の高い順", "Heaviest first"),
                {kSamplePick(lang, "Contêiner", "コンテナ", "Container"), "CPU",
                 kSamplePick(lang, "Memória", "メモリ", "Memory")},
                {QJsonArray{"erp-web", "7.50%", "4.0 GiB"},
                 QJsonArray{"ai-gateway", "12.10%", "6.2 GiB"},
                 QJsonArray{"portal-web", "2.30%", "1.1 GiB"},
                 QJsonArray{"mail-imap", "0.90%", "812.0 MiB"}}),
        // A table of a kind this client does not know: left out.
        section("gpu_queue", "GPU", "", {"Job"}, {QJsonArray{"render-44"}}),
    };
    // `pct` is the used memory as a part of the server's 32 GiB and is passed ready-made: 4 GiB is
    // 12.5 and 6.2 GiB is 19.38. It has to be worked out again when the use changes. `limited` is
    // a QJsonValue because one service sends the text "true" in place of a boolean.
    const auto service = [&](const char *name, const char *note, const char *scale, double used,
                             double pct, QJsonValue limited, double limit, double cpu,
                             double disk) {
        return QJsonObject{{"name", QString::fromUtf8(name)},
                           {"note", note},
                           {"scale", QString::fromUtf8(scale)},
                           {"used", used},
                           {"ram_host_pct", pct},
                           {"limited", limited},
                           {"limit", limit},
                           {"cpu", cpu},
                           {"disk", disk}};
    };
    // The mail service is not limited and passes 0 as its limit, which stands for no limit and not
    // for an exhausted one. The AI gateway uses 6.2 GiB against a limit of 4 GiB, the case that
    // the status and the health note report.
    QJsonArray services{
        service("ERP", "svc_erp", "4 vCPU", gib(4), 12.5, true, gib(6), 7.5, gib(96.4)),
        service("Portal", "svc_portal", "2 vCPU", gib(1.1), 3.44, true, gib(2), 2.3, gib(18.2)),
        service("Mail", "svc_mail", "1 vCPU", gib(0.79), 2.47, false, 0, 0.9, gib(141.7)),
        service("AI gateway", "svc_ai", "2 vCPU", gib(6.2), 19.38, true, 4294967296.0, 12.1,
                734003200),
        // A service the texts have no note for.
        service("Backup", "svc_backup", "1 vCPU", 536870912, 1.56, "true", gib(1), 0.2, gib(388)),
    };
    // The dates in here are those of the written morning. "generated_at" and "last_sync" are
    // replaced below, while the job times in the tables go through the shift.
    const QJsonObject written{
        {"title", kSamplePick(lang, "Uso da hospedagem", "ホスティング利用状況", "Hosting usage")},
        {"subtitle", kSamplePick(lang, "Servidor brisel-01 · Tóquio", "サーバー brisel-01・東京",
                                 "Server brisel-01 · Tokyo")},
        {"texts", textsOf(lang, std::begin(kHostTexts), std::end(kHostTexts))},
        {"status", kSamplePick(lang, "Atenção", "注意", "Attention")},
        {"status_key", "warning"},
        {"generated_at", "2025-01-20 09:00"},
        {"counts", QJsonObject{{"systems", 6}, {"containers", 14}}},
        {"health_note", kSamplePick(lang, "Memória em 82%: o gateway de IA passou do seu limite.",
                                    "メモリ使用率82%：AIゲートウェイが上限を超えています。",
                                    "Memory at 82%: the AI gateway went past its limit.")},
        {"available", true},
        {"sections", sections},
        {"services", services},
        {"last_sync", "2025-01-20 08:55"},
    };
    // Written on 20 January 2025 at 09:00: the report is of a few minutes ago, the nightly jobs'
    // runs of last night (before they run, of the night before).
    const QDateTime japan = kSampleCompanyNow(server);
    // Days between the written morning and now, less one before 03:30, when the jobs written at
    // 02:00 and 03:10 have not both run yet. On 22 January at 03:00 this is 2 - 1 = 1, so the
    // backup is told as of the 21st; from 03:30 on it is 2 and the backup is of the 22nd.
    const qint64 nights =
        QDate(2025, 1, 20).daysTo(japan.date()) - (japan.time() < QTime(3, 30) ? 1 : 0);
    QJsonObject report = kSampleShiftIsoDates(written, nights).toObject();
    // A time so many minutes before the company's present one. Going through seconds carries over
    // midnight: two minutes before 00:01 is 23:59 of the day before.
    const auto at = [&japan](int minutesAgo) {
        return japan.addSecs(-60 * minutesAgo).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    };
    // Set after the shift, because it replaces the shifted values; set earlier, the new times
    // would be moved by the same number of days. Two and seven minutes keep the five minutes
    // between synchronisation and report that the written times have.
    report.insert(QStringLiteral("generated_at"), at(2));
    report.insert(QStringLiteral("last_sync"), at(7));
    return report;
}

// One address for four reports, chosen by the "report" parameter. The authorization comes first,
// so a request without it does not learn whether a report's name is known.
const KSampleRoute dashboardsRoute(
    "GET", "/api/mobile/brisel/v1/dadi_dashboards.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const Lang lang = kSampleLangOf(request);
        const QString kind = request.queryValue(QStringLiteral("report"));
        if (kind == u"ai" || kind == u"ai_departments" || kind == u"host") {
            // Only the chosen builder runs, as the conditional evaluates a single branch. The list
            // of names in the test above and this chain must be kept together: a name added just
            // there would fall through to the hosting report.
            const QJsonObject answer = kind == u"ai"               ? aiReport(server, lang)
                                       : kind == u"ai_departments" ? aiDepartments()
                                                                   : hostReport(server, lang);
            kSampleJson(exchange, 200, QJsonDocument(answer).toJson());
            return;
        }
        // A request with no "report" parameter has an empty kind and ends here too.
        if (kind != u"finance") {
            kSampleJson(exchange, 400,
                        QJsonDocument(QJsonObject{{"message", "unknown report"}}).toJson());
            return;
        }
        QString month = request.queryValue(QStringLiteral("month")).trimmed();
        static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}$"));
        // Both tests are needed. The pattern demands the full form with two digits for the month,
        // which the text comparisons in report() rest on, and the date test turns down a month
        // that does not exist: "2025-13" has the right shape but no first day. Either failure, or
        // an empty value, leads to the current month.
        if (!shape.match(month).hasMatch() ||
            !QDate::fromString(month + QStringLiteral("-01"), Qt::ISODate).isValid())
            month = kSampleDateNear(QString::fromLatin1(kLatest), QString::fromLatin1(kLatest));
        // Translates the month asked for into the month of the written data. report() takes the
        // written one first and the one to show second; both are texts of the same form, so the
        // compiler would not notice a swap.
        const QString written = kSampleMonthWritten(month, QString::fromLatin1(kLatest));
        kSampleJson(exchange, 200, QJsonDocument(report(server, lang, written, month)).toJson());
    });

} // namespace sample_dashboards
