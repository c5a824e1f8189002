// The DX department's finance page: the scoped finance of the sample company's DX team.
//   GET /api/mobile/brisel/v1/dx_finance_page.php[?client=<id>]   (written on 5 December 2026
//       about November: its days and months are told as far from the company's today)
//       the labels (pt, ja or en by ui_lang), four clients (the answer's `client` follows the
//       query: one of the four, else none), the header links (reports → route "report_center",
//       correspondence → a web page), 3 delinquent clients, editing rights, an overview in the
//       black, two invoice groups with their members, open, overdue, cancelled and extra rows
//       (payment requests by sms, post, portal, email and an unknown channel, one never sent),
//       three transfer proofs (read_ok true, false and absent), the costs (a ceiling overrun,
//       twelve services in every state and payment state, four budget categories, six people
//       on the payroll share, the cost summary); with `client` the invoices are those of that
//       client
//   GET …?op=pdf&id=<id>  a two-page PDF of an invoice with a PDF; any other id: 404
//       {"message":"Fatura não encontrada"}
#include "handlers/auth.h"
#include "sample_company.h"
#include "sample_dates.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

namespace sampledxfin {

// The day on which the fixed dates in this page's data are true. The handler hands it to
// kSampleMovedStamps together with the company's today, so data rewritten for another day needs
// this constant changed too. The month names are tied to the same moment: the table in the handler
// looks for November 2026, the month before this date.
const QDate kWritten(2026, 12, 5);

// Sends a small JSON body with the given status. The handler uses it for the 404 of an unknown
// invoice; the page itself goes straight to kSampleJson, because its bytes are still edited after
// they have been serialized.
void answer(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
            const QJsonObject &body)
{
    kSampleJson(exchange, status, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// The page's words as the server writes them.
constexpr KSampleText kLabels[] = {
    {"dx_financeiro_scoped_title", "Financeiro DX", "DX 財務", "DX finance"},
    {"dx2_crumb_financeiro", "DX · Serviços · Financeiro", "DX · サービス · 財務",
     "DX · Services · Finance"},
    {"dx_financeiro_scope_hint",
     "Valores do departamento DX: faturas aos clientes, comprovantes de transferência e custos "
     "dos serviços contratados. Os lançamentos da empresa inteira ficam no financeiro geral.",
     "DX部門の金額のみ：顧客請求書、振込証明、契約サービスの費用。全社の記帳は一般財務にあります。",
     "The DX department's figures only: customer invoices, transfer proofs and the costs of "
     "contracted services. Company-wide entries stay in the general finance."},
    {"dx_fin_core_note",
     "Pagamentos e baixas são feitos no financeiro geral; esta página só mostra o estado.",
     "入金・消込は一般財務で行います。このページは状況の表示のみです。",
     "Payments and write-offs are made in the general finance; this page only shows their state."},
    {"dx_fin_delinquent_short", "inadimplentes", "延滞", "delinquent"},
    {"dx_fin_reports", "Relatórios", "レポート", "Reports"},
    {"dx_corr_btn", "Correspondência", "通信", "Correspondence"},
    {"dx_fin_overview", "Visão geral", "概要", "Overview"},
    {"dx_fin_customer_invoices", "Faturas de clientes", "顧客請求書", "Customer invoices"},
    {"dx_fk_tab", "Furikomi", "振込", "Bank transfers"},
    {"dx_fin_costs_tab", "Custos", "費用", "Costs"},
    {"dx_fin_operational_actions", "Ações operacionais", "業務操作", "Operational actions"},
    {"flow_eyebrow", "Fluxo do período", "期間のフロー", "Flow of the period"},
    {"summary", "Resumo", "サマリー", "Summary"},
    {"dx_fin_overview_hint", "Entradas recebidas contra os custos mensais do DX.",
     "DXの月額費用に対する入金。", "Cash received against the DX monthly costs."},
    {"dx_fin_projected_balance", "Saldo projetado", "予測残高", "Projected balance"},
    {"dx_fin_flow_in_the_black", "No azul", "黒字", "In the black"},
    {"dx_fin_flow_in_the_red", "No vermelho", "赤字", "In the red"},
    {"dx_fin_flow_title", "Entradas e saídas", "入出金", "Money in and out"},
    {"dx_fin_flow_balance_hint", "Barras relativas ao maior dos dois valores.",
     "バーは大きい方の金額に対する割合です。", "Bars relative to the larger of the two."},
    {"dx_fin_received_cash", "Recebido", "入金額", "Received cash"},
    {"dx_fin_costs_monthly", "Custos mensais", "月額費用", "Monthly costs"},
    {"dx_fin_invoice_sub_open", "Em aberto", "未入金", "Open"},
    {"dx_fin_invoice_sub_overdue", "Vencidas", "期限超過", "Overdue"},
    {"dx_fin_invoice_sub_analysis", "Em análise", "承認審査中", "In analysis"},
    {"dx_fin_invoices_short", "faturas", "件", "invoices"},
    {"dx_fin_contracts_short", "contratos", "契約", "contracts"},
    {"dx_collection_approvals_menu", "Aprovações de cobrança", "請求承認", "Billing approvals"},
    {"dx_fin_pending_charges", "cobranças pendentes", "未処理の請求", "pending charges"},
    {"dx_fin_dossiers", "Dossiês", "案件ファイル", "Dossiers"},
    {"dx_fin_dossiers_open", "abertos", "未完了", "open"},
    {"dx_fin_dossiers_paid", "Quitados", "完済", "Paid"},
    {"dx_fin_dossiers_finance_jp", "Dossiês financeiros", "財務案件ファイル", "Finance dossiers"},
    {"dx_fin_dossiers_hint", "Cada dossiê reúne faturas, comprovantes e correspondência.",
     "案件ファイルには請求書・証明・通信がまとまっています。",
     "Each dossier holds invoices, proofs and correspondence."},
    {"view_all", "Ver todos", "すべて表示", "View all"},
    {"dx_fin_ops_summary", "Automação financeira", "財務オートメーション", "Finance automation"},
    {"dx_fin_automation_pill", "Automação ativa", "自動化 稼働中", "Automation on"},
    {"dx_fin_ops_guard_on", "Trava ligada", "ガード オン", "Guard on"},
    {"dx_fin_ops_guard_off", "Trava desligada", "ガード オフ", "Guard off"},
    {"dx_fin_recent_receipts", "Recebimentos recentes", "最近の入金", "Recent receipts"},
    {"dx_fin_no_recent_receipts", "Nenhum recebimento no período.", "期間内の入金はありません。",
     "No receipts in the period."},
    {"dx_fin_filter_client", "Cliente", "顧客", "Client"},
    {"apply", "Aplicar", "適用", "Apply"},
    {"clear", "Limpar", "クリア", "Clear"},
    {"all", "Todas", "すべて", "All"},
    {"dx_fin_grp_legend", "Faturas agrupadas: a linha do grupo soma as faturas abaixo dela.",
     "グループ請求：グループ行は下の請求書の合計です。",
     "Grouped invoices: the group row sums the invoices under it."},
    {"dx_fin_all_paid", "Tudo pago por aqui.", "すべて入金済みです。", "All paid here."},
    {"dx_col_company", "Empresa", "会社", "Company"},
    {"dx_field_description", "Descrição", "内容", "Description"},
    {"dx_fin_due", "Vencimento", "期日", "Due"},
    {"dx_col_status", "Situação", "状態", "Status"},
    {"dx_fin_dossier", "Dossiê", "案件ファイル", "Dossier"},
    {"dx_fin_charge_sent_col", "Cobrança enviada", "請求送付", "Request sent"},
    {"dx_fin_amount", "Valor", "金額", "Amount"},
    {"dx_col_actions", "Ações", "操作", "Actions"},
    {"dx_fin_no_dossier", "Sem dossiê", "ファイルなし", "No dossier"},
    {"dx_fin_charge_never", "Nunca enviada", "未送付", "Never sent"},
    {"dx_fin_row_pdf", "PDF da fatura", "請求書PDF", "Invoice PDF"},
    {"dx_fin_proof_inbox_title", "Caixa de comprovantes", "振込証明の受付箱", "Proof inbox"},
    {"dx_fin_proof_inbox_desc",
     "Anexe o comprovante enviado pelo cliente; a leitura automática confere valor e data.",
     "顧客から届いた振込証明を添付してください。金額と日付を自動で照合します。",
     "Attach the proof the client sent; automatic reading checks its amount and date."},
    {"dx_fin_attach_proof", "Anexar comprovante", "証明を添付", "Attach proof"},
    {"dx_fk_review_title", "Comprovantes em revisão", "確認待ちの振込証明", "Proofs in review"},
    {"dx_fk_invoice", "Fatura", "請求書", "Invoice"},
    {"dx_fk_read_amount", "Valor lido", "読取金額", "Amount read"},
    {"dx_fk_read_date", "Data lida", "読取日付", "Date read"},
    {"dx_fk_payer", "Pagador", "振込人", "Payer"},
    {"dx_fk_conf", "Confiança", "信頼度", "Confidence"},
    {"dx_fk_open_proof", "Abrir comprovante", "証明を開く", "Open proof"},
    {"dx_fk_none_queue", "Nenhum comprovante aguardando revisão.", "確認待ちの証明はありません。",
     "No proof waiting for review."},
    // The costs tab.
    {"cost_total_title", "Custo mensal total", "月額コスト合計", "Total monthly cost"},
    {"dx_fin_costs_total_hint", "Serviços contratados mais a parte da folha alocada ao DX.",
     "契約サービスとDXに配分された人件費の合計。",
     "Contracted services plus the share of payroll allocated to DX."},
    {"dx_fin_costs_services_budget", "Orçamento de serviços", "サービス予算", "Services budget"},
    {"dx_fin_payroll_allocated", "Folha alocada", "配分人件費", "Allocated payroll"},
    {"dx_fin_costs_total_monthly", "Total mensal", "月額合計", "Monthly total"},
    {"developer_costs_over_ceiling", "Acima do teto", "上限超過", "Over the ceiling"},
    {"developer_costs_within_ceiling", "Dentro do teto", "上限内", "Within the ceiling"},
    {"developer_costs_projected_monthly", "Projeção mensal", "月額見込み", "Projected monthly"},
    {"developer_costs_cost_limit", "Teto de custo", "コスト上限", "Cost ceiling"},
    {"developer_costs_ceiling_excess", "Excedente", "超過額", "Excess"},
    {"developer_costs_ceiling_headroom", "Folga", "余裕", "Headroom"},
    {"developer_costs_current_monthly", "Mensal atual", "現在の月額", "Current monthly"},
    {"developer_costs_planned_monthly", "Mensal planejado", "予定の月額", "Planned monthly"},
    {"developer_costs_projected_annual", "Projeção anual", "年間見込み", "Projected annual"},
    {"dx_fin_cost_sub_services", "Serviços", "サービス", "Services"},
    {"dx_fin_cost_sub_payroll", "Folha", "人件費", "Payroll"},
    {"payroll_title", "Folha de pagamento", "給与", "Payroll"},
    {"dx_fin_show_payroll_values", "Mostrar valores", "金額を表示", "Show amounts"},
    {"dx_fin_hide_payroll_values", "Ocultar valores", "金額を隠す", "Hide amounts"},
    {"dx_fin_payroll_open_time", "Ponto", "勤怠", "Time sheets"},
    {"dx_fin_payroll_open_dossiers", "Dossiês da folha", "給与ファイル", "Payroll dossiers"},
    {"dx_fin_payroll_empty", "Nenhuma pessoa com custo alocado ao DX.",
     "DXに配分された人件費はありません。", "Nobody has a cost allocated to DX."},
    {"dx_fin_payroll_hint",
     "Cada pessoa entra com a parte do custo total que cabe ao DX pelo rateio de departamentos.",
     "各人の総コストのうち、部門按分でDXに属する部分を計上します。",
     "Each person counts with the part of their full cost that the department split gives DX."},
    {"dx_fin_payroll_people", "Pessoas", "人数", "People"},
    {"dx_fin_payroll_paid", "Pago", "支払済", "Paid"},
    {"dx_fin_payroll_open", "Em aberto", "未払", "Open"},
    {"dx_fin_payroll_col_full_cost", "Custo total", "総コスト", "Full cost"},
    {"dx_fin_payroll_col_departments", "Departamentos", "部門", "Departments"},
    {"dx_fin_payroll_col_share", "Parte DX", "DX比率", "DX share"},
    {"dx_fin_payroll_col_dx_cost", "Custo DX", "DXコスト", "DX cost"},
    {"dx_fin_payroll_allocated_total", "Total alocado ao DX", "DX配分合計",
     "Total allocated to DX"},
    {"developer_costs_table_title", "Serviços e cobranças", "サービスと請求",
     "Services and billing"},
    {"dx_fin_costs_open_month_dossiers", "Dossiês do mês", "今月のファイル",
     "This month's dossiers"},
    {"developer_costs_manage_hint",
     "Serviços contratados, planejados e encerrados, com o que vence e o que já foi pago no mês.",
     "契約中・予定・終了のサービスと、今月の支払期日と支払状況。",
     "Contracted, planned and ended services, with what falls due and what is paid this month."},
    {"dx_fin_costs_month_due", "Vence no mês", "今月の支払予定", "Due this month"},
    {"dx_fin_costs_month_paid", "Pago no mês", "今月の支払済", "Paid this month"},
    {"dx_fin_costs_month_open", "Em aberto", "未払", "Open"},
    {"dx_fin_costs_month_linked", "Com dossiê", "ファイル紐付け", "With a dossier"},
    {"developer_costs_search_placeholder", "Buscar serviço, fornecedor…", "サービス・取引先を検索…",
     "Search a service, a supplier…"},
    {"developer_costs_filter_all", "Todos", "すべて", "All"},
    {"developer_costs_filter_contracted", "Contratados", "契約中", "Contracted"},
    {"developer_costs_filter_planned", "Planejados", "予定", "Planned"},
    {"developer_costs_filter_inactive", "Inativos", "停止中", "Inactive"},
    {"developer_costs_filter_cancelled", "Cancelados", "解約済", "Cancelled"},
    {"visible_count", "%d visíveis", "%d件表示", "%d shown"},
    {"developer_costs_empty", "Nenhum serviço neste filtro.", "該当するサービスはありません。",
     "No service in this filter."},
    {"developer_costs_service", "Serviço", "サービス", "Service"},
    {"developer_costs_status", "Situação", "状態", "State"},
    {"developer_costs_charge_total", "Cobrança", "請求", "Charge"},
    {"cost_col_charge", "No mês", "今月", "This month"},
    {"dx_fin_costs_col_due", "Vencimento", "期日", "Due"},
    {"dx_fin_costs_col_payment_status", "Pagamento", "支払", "Payment"},
    {"dx_fin_costs_col_dossier", "Dossiê", "ファイル", "Dossier"},
    {"developer_costs_analysis_filter_label", "Análise", "分析", "Analysis"},
    {"dx_fin_costs_no_dossier", "Sem dossiê", "ファイルなし", "No dossier"},
    {"developer_costs_analysis_included", "Na análise", "分析対象", "In the analysis"},
    {"developer_costs_analysis_excluded", "Fora da análise", "分析対象外", "Not analysed"},
    {"dx_fin_costs_budget_breakdown", "Orçamento por categoria", "カテゴリ別予算",
     "Budget by category"},
    {"dx_fin_per_month", "mês", "月", "month"},
    {"developer_costs_summary_modal_title", "Resumo de custos", "コストの概要", "Cost summary"},
    {"developer_costs_summary_modal_hint",
     "Quanto o DX custa hoje e quanto passará a custar quando os itens planejados forem "
     "contratados.",
     "DXの現在のコストと、予定項目を契約した後のコスト。",
     "What DX costs today and what it will cost once the planned items are contracted."},
    {"developer_costs_open_reports", "Abrir relatórios", "レポートを開く", "Open the reports"},
    {"developer_costs_current_monthly_total", "Mensal atual", "現在の月額", "Current monthly"},
    {"developer_costs_future_increase_monthly", "Aumento mensal futuro", "今後の月額増加",
     "Future monthly increase"},
    {"developer_costs_projection_after_contract_annual", "Projeção anual após contratar",
     "契約後の年間見込み", "Annual after contracting"},
    {"developer_costs_registered_items", "Itens cadastrados", "登録項目", "Registered items"},
    {"developer_costs_status_breakdown_title", "Por situação", "状態別", "By state"},
    {"dx_fin_costs_by_category", "Por categoria", "カテゴリ別", "By category"},
    {"developer_costs_projection_after_contract_hint",
     "A projeção anual soma os serviços contratados e os planejados por doze meses.",
     "年間見込みは契約中と予定のサービスの12か月分です。",
     "The annual projection counts the contracted and planned services for twelve months."},
};

// One choice of the client filter. The id is what the query carries and what entries() compares
// with the owner of each row.
struct Client {
    int id;
    // Null stands for the choice of all clients, whose label depends on the language and is picked
    // in page(). Other names are read there with fromLatin1, so a name with characters outside
    // Latin-1 would come out garbled.
    const char *name;
};
// Id 0 must stay reserved for "all clients": entries() takes 0 as no filter, and page() refuses to
// count it as a known client. A new client needs a non-zero id here, and the same id in the add()
// calls of entries(), or choosing it gives an empty list.
constexpr Client kClients[] = {
    {0, nullptr},
    {41, "Tokai Denki"},
    {42, "Kanto Seiki"},
    {43, "Hamamatsu Seiki"},
};

/// The invoices with a PDF.
const QStringList kPdfIds = {QStringLiteral("1042"), QStringLiteral("1043"),
                             QStringLiteral("1051"), QStringLiteral("1060"),
                             QStringLiteral("1061"), QStringLiteral("1077")};

// Builds a link to a screen inside the app. The id is sent even where a route has no record to
// point at, as 0 for the report centre, and args is always present as an empty object.
QJsonObject link(const QString &route, qint64 id, const QString &web = {})
{
    QJsonObject out{{"route", route}, {"id", id}, {"args", QJsonObject{}}};
    // The key is left out when there is no web address, so a reader of the JSON can test for its
    // presence instead of for an empty string.
    if (!web.isEmpty())
        out["web_url"] = web;
    return out;
}

// Builds a link to a web page: the fixed route "web" and the address, with neither id nor args.
// Callers pass a full address, built from the host the request came to.
QJsonObject webLink(const QString &url)
{
    return {{"route", "web"}, {"web_url", url}};
}

// Describes how a payment request went out. The wording in read and the flag read_ok are separate
// arguments, so the caller has to keep them in step: the "read" text goes with true and the "not
// read" text with false. The time is free text, either a date with hour and minute or a date
// alone.
QJsonObject charge(const char *channel, const char *when, const QString &read, bool ok)
{
    return {{"channel", channel}, {"when", when}, {"read", read}, {"read_ok", ok}};
}

// Builds one invoice row and derives the wording, the tone and the PDF flag from its status and
// id. The dossier and the charge are not set here; callers add those keys afterwards, and a row
// without a charge key is one whose payment request never went out.
QJsonObject invoice(const QString &web, KSampleLang lang, int clientId, const char *id,
                    const char *company, const char *description, const char *due,
                    const char *status, const char *amount, bool inGroup)
{
    const QString st = QString::fromLatin1(status);
    QString label;
    QString tone;
    // Label and tone are chosen together so that they can't disagree: "open" gives warn, "overdue"
    // bad, "paid" ok.
    if (st == u"open") {
        label = kSamplePick(lang, "Em aberto", "未入金", "Open");
        tone = QStringLiteral("warn");
    } else if (st == u"overdue") {
        label = kSamplePick(lang, "Vencida", "期限超過", "Overdue");
        tone = QStringLiteral("bad");
    } else if (st == u"paid") {
        label = kSamplePick(lang, "Paga", "入金済", "Paid");
        tone = QStringLiteral("ok");
    } else {
        // Anything that is not open, overdue or paid lands here, so a misspelled status shows up
        // as cancelled. The rows spell it "canceled" with one l, and page() compares with that
        // same spelling when it counts.
        label = kSamplePick(lang, "Cancelada", "取消", "Cancelled");
        tone = QStringLiteral("muted");
    }
    // The period texts must stay exactly as written, "nov/2026", "2026年11月" and "Nov 2026": the
    // handler finds them by their bytes and puts the closed month in their place. Another spelling
    // would stay at November 2026 whatever the company's today is.
    QJsonObject e{{"type", "inv"},
                  {"id", id},
                  {"in_group", inGroup},
                  {"period", kSamplePick(lang, "nov/2026", "2026年11月", "Nov 2026")},
                  {"company", company},
                  {"client_link", link(QStringLiteral("customer"), clientId)},
                  {"description", QString::fromUtf8(description)},
                  {"due", due},
                  {"status", status},
                  {"status_label", label},
                  {"tone", tone},
                  {"amount", amount},
                  {"pdf", kPdfIds.contains(QString::fromLatin1(id))}};
    Q_UNUSED(web);
    return e;
}

// Lists the invoice rows in display order, limited to one client, or unlimited when client is 0. A
// group row comes first and its members follow with in_group true. Members do not name their
// group, so position is what ties them to it; moving a row or putting another between them changes
// the group it seems to belong to.
QJsonArray entries(const QString &web, KSampleLang lang, int client)
{
    // Both wordings are picked once and paired by hand with the read_ok flag in the charge() calls
    // below.
    const QString readYes = kSamplePick(lang, "Lida pelo cliente", "既読", "Read by the client");
    const QString readNo = kSamplePick(lang, "Não lida", "未読", "Not read");
    QJsonArray out;
    // Appends a row only if it passes the filter. The owner is passed separately because not all
    // rows name their client: the extra row has neither company nor client_link. The object is
    // taken by value, so dossier and charge must be set before the call; a key added to the
    // variable afterwards would not reach the array.
    auto add = [&](int clientId, QJsonObject e) {
        if (client == 0 || client == clientId)
            out.append(e);
    };
    // A group of Tokai Denki with three members.
    add(41, QJsonObject{
                {"type", "group"},
                {"ref", "G-2026-11"},
                {"company", "Tokai Denki"},
                {"kind", kSamplePick(lang, "Manutenção mensal", "月次保守", "Monthly upkeep")},
                {"count_label", kSamplePick(lang, "3 faturas", "請求書3件", "3 invoices")},
                {"notes", kSamplePick(lang, "Cliente pediu fatura única em dezembro.",
                                      "12月は一括請求の依頼あり。",
                                      "Client asked for one invoice in December.")},
                {"due", "2026-12-10"},
                {"due_more", kSamplePick(lang, "e 2026-12-20", "他 2026-12-20", "and 2026-12-20")},
                {"pill", kSamplePick(lang, "Parcial", "一部入金", "Partial")},
                {"tone", "warn"},
                {"mix", kSamplePick(lang, "1 paga · 1 aberta · 1 vencida", "入金1・未入金1・超過1",
                                    "1 paid · 1 open · 1 overdue")},
                {"emailed", "2026-12-01"},
                {"emails", "keiri@tokai-denki.test"},
                {"total", "¥1,980,000"},
                {"total_note",
                 kSamplePick(lang, "¥660,000 recebidos", "¥660,000 入金済", "¥660,000 received")},
                {"link", link(QStringLiteral("dx_invoice_group"), 7)}});
    // First member of the group above. The three members of ¥660,000 make up its ¥1,980,000, and
    // the single paid one makes up the ¥660,000 received. These totals are written out, not
    // computed, so a changed amount or status here means changing the group's total, mix and note
    // as well.
    QJsonObject a =
        invoice(web, lang, 41, "1042", "Tokai Denki", "Manutenção do robô de inspeção · nov",
                "2026-12-10", "open", "¥660,000", true);
    // This dossier is shared with the next invoice: both carry the code DS-118 and link to record
    // 118. A dossier may therefore appear on several rows, and its code does not identify an
    // invoice.
    a["dossier"] = QJsonObject{{"code", "DS-118"}, {"link", link(QStringLiteral("dossier"), 118)}};
    a["charge"] = charge("email", "2026-12-01 09:12", readYes, true);
    add(41, a);
    // Due on 20 November and unpaid, so it is overdue on the day the data describes. It counts in
    // both "overdue" and "pending" in page().
    QJsonObject b =
        invoice(web, lang, 41, "1043", "Tokai Denki", "Licença do painel de linha · nov",
                "2026-11-20", "overdue", "¥660,000", true);
    b["dossier"] = QJsonObject{{"code", "DS-118"}, {"link", link(QStringLiteral("dossier"), 118)}};
    b["charge"] = charge("sms", "2026-11-28 14:03", readNo, false);
    add(41, b);
    // The paid member of the group. Its id is not in kPdfIds, so invoice() sets pdf to false and
    // the PDF request for 1044 is answered with a 404.
    QJsonObject c = invoice(web, lang, 41, "1044", "Tokai Denki", "Suporte remoto · nov",
                            "2026-11-10", "paid", "¥660,000", true);
    c["charge"] = charge("portal", "2026-11-05 10:40", readYes, true);
    add(41, c);
    // A second group, Kanto Seiki, all of it paid.
    add(42, QJsonObject{{"type", "group"},
                        {"ref", "G-2026-12"},
                        {"company", "Kanto Seiki"},
                        {"kind", kSamplePick(lang, "Projeto de visão", "画像検査プロジェクト",
                                             "Vision project")},
                        {"count_label", kSamplePick(lang, "2 faturas", "請求書2件", "2 invoices")},
                        {"notes", ""},
                        {"due", "2026-11-30"},
                        {"due_more", ""},
                        {"pill", kSamplePick(lang, "Quitado", "完済", "Paid")},
                        {"tone", "ok"},
                        {"mix", ""},
                        {"emailed", ""},
                        {"emails", ""},
                        {"total", "¥2,400,000"},
                        {"total_note", ""},
                        {"link", link(QStringLiteral("dx_invoice_group"), 8)}});
    // The two members of ¥1,200,000 add up to the ¥2,400,000 of the group row. The charge here
    // carries a date with no time, so code that reads "when" can't count on the hour being there.
    QJsonObject d = invoice(web, lang, 42, "1050", "Kanto Seiki", "Etapa 1 · câmeras e software",
                            "2026-11-30", "paid", "¥1,200,000", true);
    d["charge"] = charge("post", "2026-11-02", readYes, true);
    add(42, d);
    QJsonObject e = invoice(web, lang, 42, "1051", "Kanto Seiki", "Etapa 2 · calibração",
                            "2026-11-30", "paid", "¥1,200,000", true);
    e["dossier"] = QJsonObject{{"code", "DS-121"}, {"link", link(QStringLiteral("dossier"), 121)}};
    // The channel is plain text and not limited to a known set. No other row uses "fax", and a
    // client needs some fallback for a channel it has no name or icon for.
    e["charge"] = charge("fax", "2026-11-02", readNo, false);
    add(42, e);
    // Rows outside groups.
    QJsonObject f =
        invoice(web, lang, 43, "1060", "Hamamatsu Seiki", "Integração do sistema de pedidos",
                "2026-12-25", "open", "¥880,000", false);
    f["dossier"] = QJsonObject{{"code", "DS-130"}, {"link", link(QStringLiteral("dossier"), 130)}};
    add(43, f);
    // An overdue invoice without a dossier key, the reverse of the row before it. The second
    // transfer proof refers to this one and is ¥20,000 short of its ¥220,000.
    QJsonObject g = invoice(web, lang, 43, "1061", "Hamamatsu Seiki", "Treinamento de operadores",
                            "2026-11-15", "overdue", "¥220,000", false);
    g["charge"] = charge("email", "2026-11-18 08:30", readNo, false);
    add(43, g);
    // The cancelled row is listed but left out of the invoice count in page(), so for client 42
    // the list shows three invoices while the count says two.
    add(42, invoice(web, lang, 42, "1065", "Kanto Seiki", "Visita técnica extra (cancelada)",
                    "2026-11-25", "canceled", "¥90,000", false));
    // An extra charge has its own shape, with number and note in place of company and client_link,
    // so it is written out without invoice(). Its label, tone and pdf flag are therefore set by
    // hand and must agree with its status and with kPdfIds, which holds 1077. It counts as an
    // ordinary open invoice in page().
    add(41, QJsonObject{{"type", "extra"},
                        {"id", "1077"},
                        {"in_group", false},
                        {"period", kSamplePick(lang, "nov/2026", "2026年11月", "Nov 2026")},
                        {"number", "EX-0031"},
                        {"description", kSamplePick(lang, "Horas extras de suporte",
                                                    "追加サポート時間", "Extra support hours")},
                        {"note", kSamplePick(lang, "12 h além do contrato", "契約外12時間",
                                             "12 h beyond the contract")},
                        {"due", "2026-12-15"},
                        {"status", "open"},
                        {"status_label", kSamplePick(lang, "Em aberto", "未入金", "Open")},
                        {"tone", "warn"},
                        {"amount", "¥96,000"},
                        {"pdf", true}});
    return out;
}

// Lists the transfer proofs waiting for review. They take no client argument, so the same three
// are sent whichever client is chosen, and the tab's count follows the length of this array.
QJsonArray proofs(KSampleLang lang)
{
    const QString status = kSamplePick(lang, "Em revisão", "確認中", "In review");
    // The three entries differ in read_ok. True comes with an empty list of reasons. False comes
    // with the reasons: ¥200,000 was read against an invoice of ¥220,000, hence "¥20,000 below".
    // In the last entry the key is missing altogether, as is reasons, and error says why nothing
    // could be read, so a reader must tell "absent" from "false".
    return {
        QJsonObject{{"id", 501},
                    {"company", "Tokai Denki"},
                    {"status_label", status},
                    {"tone", "info"},
                    {"when", "2026-12-02 11:20"},
                    {"invoice", "#1042"},
                    {"read_amount", "¥660,000"},
                    {"read_date", "2026-12-01"},
                    {"payer", "トウカイデンキ（カ"},
                    {"confidence", "97%"},
                    {"read_ok", true},
                    {"reasons", QJsonArray{}},
                    {"error", ""},
                    {"proof_link", link(QStringLiteral("furikomi_proof"), 501)}},
        QJsonObject{{"id", 502},
                    {"company", "Hamamatsu Seiki"},
                    {"status_label", status},
                    {"tone", "warn"},
                    {"when", "2026-12-03 16:05"},
                    {"invoice", "#1061"},
                    {"read_amount", "¥200,000"},
                    {"read_date", "2026-12-03"},
                    {"payer", "ハママツセイキ（カ"},
                    {"confidence", "88%"},
                    {"read_ok", false},
                    {"reasons",
                     QJsonArray{kSamplePick(lang, "Valor abaixo da fatura em ¥20,000",
                                            "請求額より¥20,000少ない", "¥20,000 below the invoice"),
                                kSamplePick(lang, "Taxa bancária não informada",
                                            "振込手数料の記載なし", "Bank fee not stated")}},
                    {"error", ""},
                    {"proof_link", link(QStringLiteral("furikomi_proof"), 502)}},
        QJsonObject{{"id", 503},
                    {"company", "Kanto Seiki"},
                    {"status_label", status},
                    {"tone", "bad"},
                    {"when", "2026-12-04 09:47"},
                    {"invoice", ""},
                    {"read_amount", ""},
                    {"read_date", ""},
                    {"payer", ""},
                    {"confidence", "—"},
                    {"error", kSamplePick(lang, "Imagem ilegível: envie de novo em PDF.",
                                          "画像が読み取れません。PDFで再送してください。",
                                          "Unreadable picture: send it again as a PDF.")},
                    {"proof_link", link(QStringLiteral("furikomi_proof"), 503)}},
    };
}

/// A service row of the costs tab.
struct Service {
    // One of "contracted", "planned", "inactive" or "cancelled", here with two l's, unlike the
    // invoice status. costs() shows any other word as contracted, while servicesIn() would count
    // it under none of the four.
    const char *state;
    const char *name;
    const char *supplier;
    // Sent as it stands, without a check. The rows include an empty value, so a reader has to cope
    // with a service that has no usable icon.
    const char *icon;
    // Sent unchecked like the icon. One row holds "zz", which is not a hex colour, so parsing this
    // text can fail.
    const char *color;
    // The regular price, kept apart from what falls in the current month. A planned service at
    // ¥380,000 has a price here and ¥0 in month, since nothing is billed yet.
    const char *charge;
    const char *month;
    // Empty when nothing falls due, never null: costs() reads the first character to decide, and a
    // null pointer would crash there.
    const char *due;
    // Payment state of the month: "paid", "partial", "overdue" or "pending". An empty text gets
    // the label "Not this month", even on a row that has a due date.
    const char *pay;
    // Null means no dossier and is sent as a JSON null. The test is on the pointer, so an empty
    // string would count as a dossier with an empty code.
    const char *dossier;
    // Says whether the dossier can be opened. False with a code present gives a code and no link,
    // as for the ¥420,000 service; without a dossier the flag has no effect.
    bool dossierLink;
    bool analysis;
};

// The amounts are text, so the totals in costs() are not derived from them and must be changed by
// hand along with the rows. The seven contracted rows add up to ¥1,116,000 and the two planned
// ones to ¥880,000. Only the number of rows and the counts by state follow this table by
// themselves.
constexpr Service kServices[] = {
    {"contracted", "Claude Max", "Anthropic", "fa-robot", "#D97706", "¥30,000", "¥30,000",
     "2026-12-05", "paid", "DX-2612-01", true, true},
    {"contracted", "ChatGPT Team", "OpenAI", "fa-robot", "#10A37F", "¥90,000", "¥90,000",
     "2026-12-08", "partial", "DX-2612-02", true, true},
    {"contracted", "Build server rack", "Sakura Internet", "fa-server", "#2563EB", "¥420,000",
     "¥420,000", "2026-12-10", "overdue", "DX-2612-03", false, true},
    {"contracted", "Cloud storage", "AWS", "fa-cloud", "#F59E0B", "¥186,000", "¥186,000",
     "2026-12-15", "pending", "DX-2612-04", true, true},
    {"contracted", "Vision inspection licence", "Keyence", "fa-eye", "zz", "¥240,000", "¥240,000",
     "2026-12-20", "pending", nullptr, false, false},
    {"contracted", "Code review bot", "GitHub", "fa-nope", "#6D28D9", "¥60,000", "¥60,000",
     "2026-12-25", "", "DX-2612-05", true, true},
    {"contracted", "Monitoring", "Grafana Cloud", "fa-server", "#F97316", "¥90,000", "¥90,000",
     "2026-12-01", "paid", "DX-2612-06", true, false},
    {"planned", "GPU node", "Sakura Internet", "fa-server", "#0891B2", "¥380,000", "¥0", "", "",
     nullptr, false, true},
    {"planned", "Robot arm cell", "Fanuc", "fa-robot", "#DC2626", "¥500,000", "¥0", "", "", nullptr,
     false, true},
    {"inactive", "Old VPN", "IIJ", "fa-cloud", "#94A3B8", "¥12,000", "¥0", "", "", "DX-2509-02",
     true, false},
    {"inactive", "Chat bot trial", "LINE WORKS", "fa-robot", "#22C55E", "¥8,000", "¥0", "", "",
     nullptr, false, false},
    {"cancelled", "Print server", "Ricoh", "", "#64748B", "¥15,000", "¥0", "", "", "DX-2503-07",
     true, false},
};

/// How many of the services are in `state`.
int servicesIn(const char *state)
{
    // The states are C strings, so they are compared by content with qstrcmp; == would compare
    // addresses. The table gives 7 contracted, 2 planned, 2 inactive and 1 cancelled, together the
    // 12 rows listed.
    return int(std::count_if(std::begin(kServices), std::end(kServices),
                             [state](const Service &s) { return qstrcmp(s.state, state) == 0; }));
}

/// A person on the payroll share.
struct Person {
    // Texts of this struct are handed to JSON as they are, apart from the role, which is picked by
    // language from its three versions.
    const char *name;
    const char *rolePt;
    const char *roleJa;
    const char *roleEn;
    // The person's full cost. Times share it gives allocated, but all three are written text:
    // ¥400,000 at 12.5% is ¥50,000. Changing one of them means working out the others again.
    const char *gross;
    const char *departments;
    const char *share;
    const char *allocated;
    // "paid", "partial", "overdue", "missing_compensation" or "pending". costs() starts from the
    // label "Paid", so a status it does not know would be shown as paid.
    const char *status;
    // Set apart from the status, so the two must be kept in step: it is true on the one row whose
    // status is "missing_compensation", and the payroll notice in costs() speaks of that one
    // person.
    bool missing;
    // Null leaves the dossier key out of the person's object. Services behave differently: for
    // them the key stays and holds a JSON null.
    const char *dossier;
};

// The allocated parts add up to ¥480,000 (120 + 144 + 82 + 39 + 45 + 50 thousand), the figure
// costs() states as allocated payroll and adds to the services for the monthly total. A new or
// changed person calls for new totals there.
constexpr Person kPeople[] = {
    {"Ana Sato", "Líder DX", "DXリーダー", "DX lead", "¥600,000", "DX · Engenharia", "20%",
     "¥120,000", "paid", false, "FP-2611-01"},
    {"Kenji Morita", "Engenheiro de automação", "自動化エンジニア", "Automation engineer",
     "¥480,000", "DX · Fábrica", "30%", "¥144,000", "paid", false, "FP-2611-02"},
    {"Lucas Oliveira", "Analista de dados", "データアナリスト", "Data analyst", "¥410,000",
     "DX · Vendas", "20%", "¥82,000", "partial", false, "FP-2611-03"},
    {"Yuki Tanaka", "Técnica de robôs", "ロボット技術者", "Robot technician", "¥390,000",
     "DX · Fábrica", "10%", "¥39,000", "overdue", false, "FP-2611-04"},
    {"Maria Santos", "Estagiária", "インターン", "Intern", "¥180,000", "DX · TI", "25%", "¥45,000",
     "missing_compensation", true, "FP-2611-05"},
    {"Takeshi Ito", "Suporte de TI", "ITサポート", "IT support", "¥400,000", "TI · DX", "12.5%",
     "¥50,000", "pending", false, nullptr},
};

// Builds the costs tab: services and people come from the two tables row by row, while the sums
// are fixed text that has to agree with them. The client filter has no part in it, so choosing a
// client leaves these figures as they are.
QJsonObject costs(const QString &web, KSampleLang lang)
{
    // Base address for the dossier links of services and people. The monthly and the payroll lists
    // reuse it with a query appended, so it must not end in a slash or hold a query itself.
    const QString dossiers = web + "/modules/developer/servicos/dossies";
    QJsonArray services;
    for (const Service &v : kServices) {
        const QString state = QString::fromLatin1(v.state);
        const QString pay = QString::fromLatin1(v.pay);
        // Contracted is the starting value and the other three states replace it.
        QString stateLabel = kSamplePick(lang, "Contratado", "契約中", "Contracted");
        if (state == u"planned")
            stateLabel = kSamplePick(lang, "Planejado", "予定", "Planned");
        else if (state == u"inactive")
            stateLabel = kSamplePick(lang, "Inativo", "停止中", "Inactive");
        else if (state == u"cancelled")
            stateLabel = kSamplePick(lang, "Cancelado", "解約済", "Cancelled");
        // Starts from "Not this month", which stays for an empty pay field. Planned, inactive and
        // cancelled services reach their label this way.
        QString payLabel = kSamplePick(lang, "Fora do mês", "今月なし", "Not this month");
        if (pay == u"paid")
            payLabel = kSamplePick(lang, "Pago", "支払済", "Paid");
        else if (pay == u"partial")
            payLabel = kSamplePick(lang, "Parcial", "一部", "Partial");
        else if (pay == u"overdue")
            payLabel = kSamplePick(lang, "Vencido", "期限超過", "Overdue");
        else if (pay == u"pending")
            payLabel = kSamplePick(lang, "A pagar", "未払", "To pay");
        const QString name = QString::fromUtf8(v.name);
        const QString supplier = QString::fromUtf8(v.supplier);
        // The search text is name and supplier in lower case with a space between, so a match is
        // only found if the typed words are lowered too. The hint about nothing being charged
        // depends on the due date alone. The paid note is fixed at ¥45,000 of ¥90,000 and shown
        // for any "partial" row, so it fits just the one such service there is; a second would
        // need its own amounts.
        QJsonObject row{
            {"state", state},
            {"state_label", stateLabel},
            {"search", (name + ' ' + supplier).toLower()},
            {"name", name},
            {"sub", supplier},
            {"icon", v.icon},
            {"color", v.color},
            {"charge",
             QString::fromUtf8(v.charge) + kSamplePick(lang, " / mês", " / 月", " / month")},
            {"charge_sub", kSamplePick(lang, "mensal · cartão corporativo", "月額・法人カード",
                                       "monthly · company card")},
            {"month_amount", QString::fromUtf8(v.month)},
            {"due", *v.due ? QString::fromLatin1(v.due) : QStringLiteral("—")},
            {"not_due_hint", *v.due ? QString()
                                    : kSamplePick(lang, "Sem cobrança neste mês", "今月は請求なし",
                                                  "Nothing charged this month")},
            {"pay_status", pay},
            {"pay_label", payLabel},
            {"paid_note", pay == u"partial" ? kSamplePick(lang, "¥45,000 de ¥90,000",
                                                          "¥90,000中¥45,000", "¥45,000 of ¥90,000")
                                            : QString()},
            {"analysis", v.analysis},
        };
        // With a dossier the object always has code and meta, and link only when it can be opened.
        // The address ends in the code, for example ".../dossies/DX-2612-01".
        if (v.dossier) {
            QJsonObject dossier{
                {"code", v.dossier},
                {"meta", kSamplePick(lang, "3 documentos", "書類3件", "3 documents")}};
            if (v.dossierLink)
                dossier["link"] = webLink(dossiers + '/' + QString::fromLatin1(v.dossier));
            row["dossier"] = dossier;
        } else {
            // An explicit null keeps the key in each service row, so "no dossier" is stated and
            // not merely left out.
            row["dossier"] = QJsonValue::Null;
        }
        services.append(row);
    }
    QJsonArray people;
    for (const Person &p : kPeople) {
        const QString status = QString::fromLatin1(p.status);
        // Paid is the starting value, replaced for the four other statuses. "overdue" reads "Late"
        // here, whereas the services show it as "Overdue".
        QString label = kSamplePick(lang, "Pago", "支払済", "Paid");
        if (status == u"partial")
            label = kSamplePick(lang, "Parcial", "一部", "Partial");
        else if (status == u"overdue")
            label = kSamplePick(lang, "Atrasado", "遅延", "Late");
        else if (status == u"missing_compensation")
            label = kSamplePick(lang, "Sem remuneração", "報酬未登録", "No pay record");
        else if (status == u"pending")
            label = kSamplePick(lang, "A pagar", "未払", "To pay");
        QJsonObject person{
            {"name", p.name},      {"sub", kSamplePick(lang, p.rolePt, p.roleJa, p.roleEn)},
            {"gross", p.gross},    {"departments", QString::fromUtf8(p.departments)},
            {"share", p.share},    {"allocated", p.allocated},
            {"status", status},    {"status_label", label},
            {"missing", p.missing}};
        // Here a dossier always comes with its link, as there is no separate flag for it as on the
        // services.
        if (p.dossier)
            person["dossier"] =
                QJsonObject{{"code", p.dossier},
                            {"link", webLink(dossiers + '/' + QString::fromLatin1(p.dossier))}};
        people.append(person);
    }
    // Builds one budget category. The share is a QJsonValue because its type varies: a number such
    // as 60.5 for categories with money in them, and an empty string for the one at ¥0. A reader
    // must not assume a number.
    const auto category = [](const QString &label, const char *monthly, const QString &meta,
                             const char *color, const QJsonValue &share) {
        return QJsonObject{{"label", label},
                           {"monthly", monthly},
                           {"meta", meta},
                           {"color", color},
                           {"share", share}};
    };
    // The sums hang together: services ¥1,116,000 plus payroll ¥480,000 is ¥1,596,000, which is
    // ¥196,000 or 14% above the ceiling of ¥1,400,000. The annual figure leaves payroll out:
    // (1,116,000 + 880,000) × 12 = ¥23,952,000. Of the month, ¥165,000 is paid (30,000 + 45,000 of
    // the partial one + 90,000) and ¥951,000 open. Payroll paid, ¥305,000, is the two paid people
    // plus half of the partial one's ¥82,000.
    return QJsonObject{
        {"limit", QJsonObject{{"over", true},
                              {"projected", "¥1,596,000"},
                              {"usage", kSamplePick(lang, "114% do teto", "上限の114%",
                                                    "114% of the ceiling")},
                              {"limit", "¥1,400,000"},
                              {"excess", "¥196,000"},
                              {"headroom", "¥0"},
                              {"fill", 94},
                              {"mark", 80},
                              {"over_pct", 14}}},
        {"services_budget", "¥1,116,000"},
        {"payroll_allocated", "¥480,000"},
        {"total_monthly", "¥1,596,000"},
        {"contracted", "¥1,116,000"},
        {"planned", "¥880,000"},
        {"annual", "¥23,952,000"},
        {"services_count", int(std::size(kServices))},
        {"payroll_count", int(std::size(kPeople))},
        {"reports_count", 4},
        {"services", services},
        // The chips count the services listed, so that they add up to "All".
        {"status_counts", QJsonObject{{"contracted", servicesIn("contracted")},
                                      {"planned", servicesIn("planned")},
                                      {"inactive", servicesIn("inactive")},
                                      {"cancelled", servicesIn("cancelled")}}},
        {"month", QJsonObject{{"due", "¥1,116,000"},
                              {"paid", "¥165,000"},
                              {"open", "¥951,000"},
                              {"linked", kSamplePick(lang, "5 de 7", "7件中5件", "5 of 7")}}},
        {"month_dossiers_link", webLink(dossiers + "?mes=2026-12")},
        {"by_category",
         QJsonArray{
             category(kSamplePick(lang, "Infraestrutura", "インフラ", "Infrastructure"), "¥675,000",
                      kSamplePick(lang, "3 serviços", "3件", "3 services"), "#2563EB", 60.5),
             category(kSamplePick(lang, "Modelos de IA", "AIモデル", "AI models"), "¥279,000",
                      kSamplePick(lang, "3 serviços", "3件", "3 services"), "#D97706", 25),
             category(kSamplePick(lang, "Licenças", "ライセンス", "Licences"), "¥162,000",
                      kSamplePick(lang, "1 serviço", "1件", "1 service"), "#6D28D9", 14.5),
             category(kSamplePick(lang, "Outros", "その他", "Other"), "¥0", QStringLiteral("—"),
                      "#94A3B8", "")}},
        {"payroll",
         QJsonObject{{"items", people},
                     {"count", int(std::size(kPeople))},
                     {"allocated", "¥480,000"},
                     {"paid", "¥305,000"},
                     {"open", "¥175,000"},
                     {"missing", kSamplePick(lang, "1 pessoa sem remuneração cadastrada no mês.",
                                             "今月の報酬が未登録の人が1名います。",
                                             "1 person has no pay recorded this month.")},
                     {"time_link", webLink(web + "/modules/rh/ponto?departamento=dx")},
                     {"dossiers_link", webLink(dossiers + "?tipo=folha")}}},
        {"report",
         QJsonObject{
             {"status",
              QJsonArray{
                  QJsonObject{{"key", "contracted"},
                              {"label", kSamplePick(lang, "Contratados", "契約中", "Contracted")},
                              {"count", servicesIn("contracted")}},
                  QJsonObject{{"key", "planned"},
                              {"label", kSamplePick(lang, "Planejados", "予定", "Planned")},
                              {"count", servicesIn("planned")}},
                  QJsonObject{{"key", "inactive"},
                              {"label", kSamplePick(lang, "Inativos", "停止中", "Inactive")},
                              {"count", servicesIn("inactive")}},
                  QJsonObject{{"key", "cancelled"},
                              {"label", kSamplePick(lang, "Cancelados", "解約済", "Cancelled")},
                              {"count", servicesIn("cancelled")}}}},
             {"categories",
              QJsonArray{
                  QJsonObject{
                      {"color", "#2563EB"},
                      {"label", kSamplePick(lang, "Infraestrutura", "インフラ", "Infrastructure")},
                      {"count", 3},
                      {"monthly", "¥675,000"}},
                  QJsonObject{
                      {"color", "#D97706"},
                      {"label", kSamplePick(lang, "Modelos de IA", "AIモデル", "AI models")},
                      {"count", 3},
                      {"monthly", "¥279,000"}},
                  QJsonObject{{"color", "#6D28D9"},
                              {"label", kSamplePick(lang, "Licenças", "ライセンス", "Licences")},
                              {"count", 1},
                              {"monthly", "¥162,000"}},
                  QJsonObject{{"color", "#94A3B8"},
                              {"label", kSamplePick(lang, "Outros", "その他", "Other")},
                              {"count", 0},
                              {"monthly", "¥0"}}}},
             {"items", int(std::size(kServices))},
             {"reports_link", link(QStringLiteral("report_center"), 0)}}},
    };
}

// Puts the whole answer together. The client filter narrows the invoice rows and the counts taken
// from them; overview, proofs and costs stay the same. Dates and month names are still those of
// the written day, and the handler moves them once the object has been serialized.
QJsonObject page(const KLocalHttpRequest &request)
{
    const KSampleLang lang = kSampleLangOf(request);
    // Web links go back to the host the request named, always over https.
    const QString web = QStringLiteral("https://") + request.host();
    // toInt gives 0 for a missing, empty or non-numeric value, which is the same as asking for all
    // clients.
    int client = request.queryValue(QStringLiteral("client")).toInt();
    // An id counts only if it is in the table and not 0. With client=99 nothing matches, so the
    // filter falls back to 0: the full list is sent, and the answer carries no client key.
    bool known = false;
    for (const Client &c : kClients)
        known = known || (c.id == client && c.id != 0);
    if (!known)
        client = 0;
    QJsonArray clients;
    // The filter choices come in table order, so "all clients" with value 0 is first. Its null
    // name must be caught here, since a label made from it would be empty.
    for (const Client &c : kClients)
        clients.append(QJsonObject{{"value", c.id},
                                   {"label", c.name ? QString::fromLatin1(c.name)
                                                    : kSamplePick(lang, "Todos os clientes",
                                                                  "すべての顧客", "All clients")}});
    // The counts below are taken from this filtered list, which keeps the badges in agreement with
    // the rows sent.
    const QJsonArray rows = entries(web, lang, client);
    int open = 0;
    int overdue = 0;
    int all = 0;
    for (const QJsonValue &v : rows) {
        const QJsonObject e = v.toObject();
        // A group row only sums up the invoices after it, so counting it as well would count them
        // twice.
        if (e.value("type").toString() == u"group")
            continue;
        const QString status = e.value("status").toString();
        // Each comparison adds 1 or 0. Without a filter this gives 3 open, 2 overdue and 8 in all,
        // as the cancelled one is left out; with client=41 it gives 2, 1 and 4. "all" therefore
        // also holds the paid ones, and "pending" further down is open plus overdue, 5 without a
        // filter.
        open += status == u"open";
        overdue += status == u"overdue";
        all += status != u"canceled";
    }
    const QJsonArray furikomi = proofs(lang);
    // The overview's amounts are fixed text. Cash in of ¥2,760,000 less costs of ¥1,596,000 leaves
    // the balance of ¥1,164,000, and the bars are relative to the larger of the two: 100 and
    // 1,596,000 / 2,760,000 = 57.8. The ¥1,636,000 open is the three open rows (660,000 + 880,000
    // + 96,000). A change to those rows or to the costs must be carried over here.
    QJsonObject out{
        {"labels", kSampleTexts(lang, kLabels)},
        {"period", kSamplePick(lang, "novembro de 2026", "2026年11月", "November 2026")},
        {"tabs", QJsonObject{{"invoices", all},
                             {"furikomi", furikomi.size()},
                             {"costs", int(std::size(kServices))}}},
        {"head_links", QJsonObject{{"reports", link(QStringLiteral("report_center"), 0)},
                                   {"correspondence",
                                    webLink(web + "/modules/developer/servicos/correspondencia")}}},
        {"delinquent", 3},
        {"can_edit", true},
        {"web", QJsonObject{{"invoices", web + "/modules/developer/servicos/faturas?tab=clientes"},
                            {"costs", web + "/modules/developer/servicos/custos"},
                            {"furikomi", web + "/modules/developer/servicos/furikomi"}}},
        {"clients", clients},
        {"invoices",
         QJsonObject{
             {"counts",
              QJsonObject{{"all", all}, {"open", open}, {"overdue", overdue}, {"analysis", 2}}},
             {"contracts", 6},
             {"pending", open + overdue},
             {"has_groups", true},
             {"entries", rows}}},
        {"overview",
         QJsonObject{
             {"positive", true},
             {"balance", "¥1,164,000"},
             {"in", "¥2,760,000"},
             {"in_pct", 100},
             {"out", "¥1,596,000"},
             {"out_pct", 57.8},
             {"received", "¥2,760,000"},
             {"open", "¥1,636,000"},
             {"open_count", 3},
             {"overdue", "¥880,000"},
             {"cost_count", kSamplePick(lang, "7 serviços contratados", "契約サービス7件",
                                        "7 contracted services")},
             {"mrr", "¥1,320,000"},
             {"contracts", 6},
             {"analysis", "¥410,000"},
             {"furikomi", "3"},
             {"dossiers", QJsonObject{{"count", 12}, {"open", 5}, {"paid", 7}}},
             {"ledger_link", link(QStringLiteral("dossier_ledger"), 0)},
             {"automation",
              QJsonObject{{"guard_on", false},
                          {"last_cron",
                           kSamplePick(lang, "Última execução 2026-12-05 06:00",
                                       "最終実行 2026-12-05 06:00", "Last run 2026-12-05 06:00")},
                          {"sched",
                           kSamplePick(lang, "Lembretes às 6h em dias úteis", "平日6時にリマインド",
                                       "Reminders at 6:00 on working days")},
                          {"lifecycle", kSamplePick(lang, "Vencida há 7 dias → carta registrada",
                                                    "期限7日超過 → 書留で通知",
                                                    "7 days overdue → registered letter")}}},
             {"recent",
              QJsonArray{QJsonObject{{"company", "Kanto Seiki"},
                                     {"description",
                                      kSamplePick(lang, "Projeto de visão · etapa 2",
                                                  "画像検査 第2段階", "Vision project · stage 2")},
                                     {"date", "2026-11-29"},
                                     {"amount", "¥1,200,000"}},
                         QJsonObject{{"company", "Kanto Seiki"},
                                     {"description",
                                      kSamplePick(lang, "Projeto de visão · etapa 1",
                                                  "画像検査 第1段階", "Vision project · stage 1")},
                                     {"date", "2026-11-27"},
                                     {"amount", "¥1,200,000"}},
                         QJsonObject{{"company", "Tokai Denki"},
                                     {"description",
                                      kSamplePick(lang, "Suporte remoto · nov",
                                                  "リモートサポート 11月", "Remote support · Nov")},
                                     {"date", "2026-11-08"},
                                     {"amount", "¥660,000"}}}},
             {"recent_count", kSamplePick(lang, "3 no período", "期間内3件", "3 in the period")}}},
        {"furikomi", furikomi},
        {"costs", costs(web, lang)},
    };
    // The key is sent only when a filter is in force, so its absence tells the reader that the
    // list covers all clients, also after an unknown id was asked for.
    if (client > 0)
        out["client"] = client;
    return out;
}

// Draws a two-page PDF in memory and returns its bytes. The id goes into the title and the heading
// unchecked; the handler has already compared it with kPdfIds. Drawing text uses Qt's fonts, so a
// QGuiApplication must exist in the process.
QByteArray invoicePdf(const QString &id)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block is there for its end: the painter is destroyed first and then the
        // writer, and it is this that finishes the PDF in the buffer. Reading the buffer while
        // they are alive would give a truncated document.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setTitle(QStringLiteral("Fatura #") + id);
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("Sans"), 16));
        // Positions are in the writer's device units, 1200 to the inch by default, so 400 is a
        // third of an inch from the left. Changing the resolution would move the text, while the
        // font sizes are in points and would keep theirs.
        painter.drawText(400, 500, QStringLiteral("Fatura #") + id);
        painter.setFont(QFont(QStringLiteral("Sans"), 10));
        painter.drawText(400, 900, QStringLiteral("Brisel · Departamento DX"));
        // The painter stays active across the page break and keeps its font, so the second page is
        // written in size 10 without setting it again.
        writer.newPage();
        painter.drawText(400, 500, QStringLiteral("Condições de pagamento · página 2"));
    }
    return buffer.data();
}

// One route serves both the page and the PDF, told apart by the op parameter. It is an object at
// namespace scope, built at start-up, while the lambda runs for each request and holds no state
// between them.
const KSampleRoute
    kPage("GET", "/api/mobile/brisel/v1/dx_finance_page.php",
          [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
              // Comes before the op is looked at, so the PDF is covered by the same check as the
              // page. When it fails, nothing below runs and the handler sends nothing itself.
              if (!kSampleAuthorized(server, exchange))
                  return;
              const KLocalHttpRequest &request = exchange->request();
              // Any other value of op, or none, gives the page.
              if (request.queryValue(QStringLiteral("op")) == u"pdf") {
                  const QString id = request.queryValue(QStringLiteral("id"));
                  // The id is compared as text with the whole list, so a missing id or " 1042"
                  // fails like an unknown one. This must stay ahead of invoicePdf(), which would
                  // draw a document for any id.
                  if (!kPdfIds.contains(id)) {
                      // The message is in Portuguese whatever language the request asks for.
                      answer(exchange, 404, {{"message", "Fatura não encontrada"}});
                      return;
                  }
                  exchange->respond(200, {{"Content-Type", "application/pdf"}}, invoicePdf(id));
                  return;
              }
              // The page was written on 5 December 2026, about the month then closed; it is
              // told as many days and months after as the company's today is.
              const QDate today = kSampleCompanyToday(server);
              // The page is turned into bytes first and its dates are moved in the text, so data
              // functions can keep plain fixed dates. Qt writes non-ASCII characters as UTF-8 and
              // not as escapes, which is what lets the Japanese and "·" patterns below match.
              QByteArray body = kSampleMovedStamps(
                  QJsonDocument(page(request)).toJson(QJsonDocument::Compact), kWritten, today);
              // The month before today, across a year's end too: on 15 January 2027 it is December
              // 2026, so the year must be taken from this date and not from today. addMonths
              // shortens the day where needed, so 31 March gives the last day of February and not
              // a day in March.
              const QDate closed = today.addMonths(-1);
              const QString year = QString::number(closed.year());
              const int m = closed.month();
              // Fixed locales, not the system's, so the names do not change with the machine.
              // Brazilian month names are in lower case, as the Portuguese texts of the page are.
              const QString ptLong = QLocale(QLocale::Portuguese, QLocale::Brazil).monthName(m);
              const QString enLong = QLocale(QLocale::English).monthName(m);
              // Each spelling of November 2026 used in the data, with the same spelling for the
              // closed month. For December 2026 they become "dezembro de 2026", "dez/2026",
              // "2026年12月", "December 2026" and "Dec 2026". A month written in some other way in
              // the data needs its own entry here.
              const std::pair<const char *, QString> months[] = {
                  {"novembro de 2026", ptLong + QStringLiteral(" de ") + year},
                  {"nov/2026", ptLong.left(3) + u'/' + year},
                  {"2026年11月", year + QStringLiteral("年%1月").arg(m)},
                  {"November 2026", enLong + u' ' + year},
                  {"Nov 2026", enLong.left(3) + u' ' + year},
                  // the month of a service billed ("Suporte remoto · nov")
                  {"· nov\"", QStringLiteral("· ") + ptLong.left(3) + u'"'},
                  {"· Nov\"", QStringLiteral("· ") + enLong.left(3) + u'"'},
                  {" 11月\"", QStringLiteral(" %1月\"").arg(m)},
              };
              // All spellings are tried whatever the language, and one that does not occur changes
              // nothing. The match is on bytes and case-sensitive, which keeps "· nov" and "· Nov"
              // apart. While the closed month is November 2026 each text is replaced by itself.
              for (const auto &[written, told] : months)
                  body.replace(written, told.toUtf8());
              kSampleJson(exchange, 200, body);
          });

} // namespace sampledxfin
