// The DX department's finance page: the scoped finance of the sample company's DX team.
//   GET /api/mobile/brisel/v1/dx_finance_page.php[?client=<id>]
//       the labels (pt, ja or en by ui_lang), four clients (the answer's `client` follows the
//       query: one of the four, else none), the header links (reports → route "report_center",
//       correspondence → a web page), 3 delinquent clients, editing rights, an overview in the
//       black, two invoice groups with their members, open, overdue, cancelled and extra rows
//       (payment requests by sms, post, portal, email and an unknown channel, one never sent),
//       three transfer proofs (read_ok true, false and absent); with `client` the invoices
//       are those of that client
//   GET …?op=pdf&id=<id>  a two-page PDF of an invoice with a PDF; any other id: 404
//       {"message":"Fatura não encontrada"}
#include "handlers/auth.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace sampledxfin {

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
};

struct Client {
    int id;
    const char *name;
};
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

QJsonObject link(const QString &route, qint64 id, const QString &web = {})
{
    QJsonObject out{{"route", route}, {"id", id}, {"args", QJsonObject{}}};
    if (!web.isEmpty())
        out["web_url"] = web;
    return out;
}

QJsonObject webLink(const QString &url)
{
    return {{"route", "web"}, {"web_url", url}};
}

QJsonObject charge(const char *channel, const char *when, const QString &read, bool ok)
{
    return {{"channel", channel}, {"when", when}, {"read", read}, {"read_ok", ok}};
}

QJsonObject invoice(const QString &web, KSampleLang lang, int clientId, const char *id,
                    const char *company, const char *description, const char *due,
                    const char *status, const char *amount, bool inGroup)
{
    const QString st = QString::fromLatin1(status);
    QString label;
    QString tone;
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
        label = kSamplePick(lang, "Cancelada", "取消", "Cancelled");
        tone = QStringLiteral("muted");
    }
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

QJsonArray entries(const QString &web, KSampleLang lang, int client)
{
    const QString readYes = kSamplePick(lang, "Lida pelo cliente", "既読", "Read by the client");
    const QString readNo = kSamplePick(lang, "Não lida", "未読", "Not read");
    QJsonArray out;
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
    QJsonObject a =
        invoice(web, lang, 41, "1042", "Tokai Denki", "Manutenção do robô de inspeção · nov",
                "2026-12-10", "open", "¥660,000", true);
    a["dossier"] = QJsonObject{{"code", "DS-118"}, {"link", link(QStringLiteral("dossier"), 118)}};
    a["charge"] = charge("email", "2026-12-01 09:12", readYes, true);
    add(41, a);
    QJsonObject b =
        invoice(web, lang, 41, "1043", "Tokai Denki", "Licença do painel de linha · nov",
                "2026-11-20", "overdue", "¥660,000", true);
    b["dossier"] = QJsonObject{{"code", "DS-118"}, {"link", link(QStringLiteral("dossier"), 118)}};
    b["charge"] = charge("sms", "2026-11-28 14:03", readNo, false);
    add(41, b);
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
    QJsonObject d = invoice(web, lang, 42, "1050", "Kanto Seiki", "Etapa 1 · câmeras e software",
                            "2026-11-30", "paid", "¥1,200,000", true);
    d["charge"] = charge("post", "2026-11-02", readYes, true);
    add(42, d);
    QJsonObject e = invoice(web, lang, 42, "1051", "Kanto Seiki", "Etapa 2 · calibração",
                            "2026-11-30", "paid", "¥1,200,000", true);
    e["dossier"] = QJsonObject{{"code", "DS-121"}, {"link", link(QStringLiteral("dossier"), 121)}};
    e["charge"] = charge("fax", "2026-11-02", readNo, false);
    add(42, e);
    // Rows outside groups.
    QJsonObject f =
        invoice(web, lang, 43, "1060", "Hamamatsu Seiki", "Integração do sistema de pedidos",
                "2026-12-25", "open", "¥880,000", false);
    f["dossier"] = QJsonObject{{"code", "DS-130"}, {"link", link(QStringLiteral("dossier"), 130)}};
    add(43, f);
    QJsonObject g = invoice(web, lang, 43, "1061", "Hamamatsu Seiki", "Treinamento de operadores",
                            "2026-11-15", "overdue", "¥220,000", false);
    g["charge"] = charge("email", "2026-11-18 08:30", readNo, false);
    add(43, g);
    add(42, invoice(web, lang, 42, "1065", "Kanto Seiki", "Visita técnica extra (cancelada)",
                    "2026-11-25", "canceled", "¥90,000", false));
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

QJsonArray proofs(KSampleLang lang)
{
    const QString status = kSamplePick(lang, "Em revisão", "確認中", "In review");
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

QJsonObject page(const KLocalHttpRequest &request)
{
    const KSampleLang lang = kSampleLangOf(request);
    const QString web = QStringLiteral("https://") + request.host();
    int client = request.queryValue(QStringLiteral("client")).toInt();
    bool known = false;
    for (const Client &c : kClients)
        known = known || (c.id == client && c.id != 0);
    if (!known)
        client = 0;
    QJsonArray clients;
    for (const Client &c : kClients)
        clients.append(QJsonObject{{"value", c.id},
                                   {"label", c.name ? QString::fromLatin1(c.name)
                                                    : kSamplePick(lang, "Todos os clientes",
                                                                  "すべての顧客", "All clients")}});
    const QJsonArray rows = entries(web, lang, client);
    int open = 0;
    int overdue = 0;
    int all = 0;
    for (const QJsonValue &v : rows) {
        const QJsonObject e = v.toObject();
        if (e.value("type").toString() == u"group")
            continue;
        const QString status = e.value("status").toString();
        open += status == u"open";
        overdue += status == u"overdue";
        all += status != u"canceled";
    }
    const QJsonArray furikomi = proofs(lang);
    QJsonObject out{
        {"labels", kSampleTexts(lang, kLabels)},
        {"period", kSamplePick(lang, "novembro de 2026", "2026年11月", "November 2026")},
        {"tabs", QJsonObject{{"invoices", all}, {"furikomi", furikomi.size()}, {"costs", 14}}},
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
             {"cost_count", kSamplePick(lang, "14 serviços contratados", "契約サービス14件",
                                        "14 contracted services")},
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
    };
    if (client > 0)
        out["client"] = client;
    return out;
}

QByteArray invoicePdf(const QString &id)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setTitle(QStringLiteral("Fatura #") + id);
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("Sans"), 16));
        painter.drawText(400, 500, QStringLiteral("Fatura #") + id);
        painter.setFont(QFont(QStringLiteral("Sans"), 10));
        painter.drawText(400, 900, QStringLiteral("Brisel · Departamento DX"));
        writer.newPage();
        painter.drawText(400, 500, QStringLiteral("Condições de pagamento · página 2"));
    }
    return buffer.data();
}

const KSampleRoute
    kPage("GET", "/api/mobile/brisel/v1/dx_finance_page.php",
          [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
              if (!kSampleAuthorized(server, exchange))
                  return;
              const KLocalHttpRequest &request = exchange->request();
              if (request.queryValue(QStringLiteral("op")) == u"pdf") {
                  const QString id = request.queryValue(QStringLiteral("id"));
                  if (!kPdfIds.contains(id)) {
                      answer(exchange, 404, {{"message", "Fatura não encontrada"}});
                      return;
                  }
                  exchange->respond(200, {{"Content-Type", "application/pdf"}}, invoicePdf(id));
                  return;
              }
              answer(exchange, 200, page(request));
          });

} // namespace sampledxfin
