// Payment statements of outsourced workers:
//   GET  mfg_payment_page.php?op=list[&month][&worker][&page]  the month's statements, 15 a
//        page: 26 statements of 2024-05 (confirmed and drafts, every seal-approval state, the
//        worker's portal state, invoices received, to fix, awaited and none, with and without a
//        PDF; "Ana Lima" is statement 12), the month total, the worker filter's names, the
//        manual form's two worker groups (one retired worker), `can_edit`, `tpl_active`, the
//        portal administration's web address and Portuguese texts. Another month lists the
//        statements created there by hand.
//   GET  ?op=view&id[&month]  one statement with its lines, seals, alert, hints and actions.
//   GET  ?op=pdf&id[&dl=1]  the statement PDF; ?op=invoice_pdf&id  the worker's invoice PDF
//        (404 {"message"} when the invoice has none).
//   POST {"month","pa_action":"pa_submit"|"pa_cancel"|"pa_revoke","statement_id"[,"reason"]}
//        and {"month","pa_action":"pa_approve"|"pa_return","approval_id":7[,"reason"]}: the seal
//        approval of three steps (creator, the demo user as section chief, the director) moves;
//        a return or revoke without a reason is 422.
//   POST {"month","gen_action":"save_lines","statement_id",["haisou"],"pay","deduct"} keeps the
//        lines and the total they give (a line named "RECUSAR", or a statement already sent or
//        confirmed, is 422); "preview_lines" with the same keys answers the PDF of those lines.
//   POST {"month","gen_action":"confirm_statement"|"delete_statement","statement_id"} and
//        {"month","gen_action":"create_manual","worker"}: change the statements in memory and
//        answer {"message","tone"} (create also "view", the new id; a second statement of a
//        worker in one month is 422).
//   Changes live as long as the server runs.
#include "sample_server.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace mfg_payments_sample {

const QString kStateKey = QStringLiteral("mfg_payments.rows");
const QString kNextKey = QStringLiteral("mfg_payments.next");
const QString kMonth = QStringLiteral("2024-05");
constexpr int kPerPage = 15;

struct Worker {
    const char *name;
    const char *dept;
    bool retired;
};

// Statement 12 is Ana Lima's.
const Worker kWorkers[] = {
    {"Carlos Nakamura", "製造", false},  {"Juliana Sato", "製造", false},
    {"Rafael Suzuki", "溶接", false},    {"Beatriz Kato", "検査", false},
    {"Marcos Tanaka", "製造", false},    {"Fernanda Ito", "塗装", false},
    {"Lucas Yamamoto", "溶接", false},   {"Camila Watanabe", "製造", false},
    {"Thiago Kobayashi", "組立", false}, {"Larissa Mori", "検査", false},
    {"Pedro Hayashi", "組立", false},    {"Ana Lima", "製造", false},
    {"Gustavo Ishii", "塗装", false},    {"Patrícia Ueda", "製造", false},
    {"Rodrigo Sakamoto", "溶接", false}, {"Mariana Ogawa", "組立", false},
    {"Felipe Fujita", "製造", false},    {"Aline Kimura", "検査", false},
    {"Diego Shimizu", "製造", false},    {"Renata Okada", "塗装", false},
    {"Vinícius Abe", "組立", false},     {"Tatiane Endo", "製造", false},
    {"Eduardo Matsuda", "溶接", false},  {"Priscila Goto", "検査", false},
    {"佐藤 健", "製造", false},          {"鈴木 美咲", "組立", false},
};
const Worker kAgencyWorkers[] = {
    {"Bruno", "製造", true},
    {"Wagner Costa", "", false},
};

QJsonObject texts()
{
    return QJsonObject{
        {"mfg_pstmt_title", "Demonstrativos de pagamento (支払明細書)"},
        {"mfg_pstmt_subtitle", "Pagamentos mensais dos terceirizados da fabricação"},
        {"mfg_pstmt_note",
         "Os demonstrativos são gerados a partir dos apontamentos de produção do mês. Confirme "
         "cada um depois de conferir as linhas; o terceirizado vê o demonstrativo no portal."},
        {"month_total", "Total do mês"},
        {"month", "Mês"},
        {"logi_payment_worker", "Terceirizado"},
        {"all", "Todos"},
        {"filter", "Filtrar"},
        {"clear", "Limpar"},
        {"mfg_pstmt_tpl_shared", "Modelo compartilhado ativo"},
        {"mfg_pstmt_manual_hint",
         "Crie um demonstrativo manual para um terceirizado sem apontamentos neste mês."},
        {"mfg_pstmt_worker_choose", "Escolha o terceirizado"},
        {"mfg_pstmt_worker_retired", "(desligado)"},
        {"logi_stmt_manual_btn", "Criar demonstrativo"},
        {"mfg_pstmt_worker_source", "Cadastro de terceirizados"},
        {"mfg_pstmt_no_workers", "Nenhum terceirizado cadastrado."},
        {"manual_confirm", "Criar um demonstrativo manual para este terceirizado?"},
        {"logi_wf_month_suffix", "月分"},
        {"logi_stmt_confirmed_badge", "Confirmado"},
        {"mfg_pstmt_draft_badge", "Rascunho"},
        {"mfg_pa_badge_pending", "Aguardando carimbo"},
        {"mfg_pa_badge_returned", "Devolvido"},
        {"mfg_pa_badge_approved", "Carimbado"},
        {"mfg_pa_badge_none", "Sem aprovação"},
        {"zvr_payment_view_print", "Ver / imprimir"},
        {"logi_stmt_confirm_btn", "Confirmar"},
        {"logi_stmt_delete_btn", "Excluir"},
        {"logi_stmt_delete_tooltip", "Excluir este demonstrativo"},
        {"mfg_pstmt_confirm_confirm",
         "Confirmar este demonstrativo? Depois de confirmado ele não pode ser excluído."},
        {"logi_payment_empty", "Nenhum demonstrativo neste mês."},
        {"zvr_payment_print_pdf", "Imprimir PDF"},
        {"logi_pstmt_tpl_download", "Baixar PDF"},
        {"logi_pstmt_tpl_filled_note", "PDF preenchido com o modelo de demonstrativo da empresa."},
        {"mfg_pstmt_no_tpl", "Nenhum modelo de demonstrativo ativo: imprima pela página web."},
        {"logi_stmt_edit_btn", "Editar linhas"},
        {"zvr_pa_column", "Aprovação por carimbo (印鑑承認)"},
        {"mfg_pa_submit_confirm", "Enviar este demonstrativo para aprovação?"},
        {"logi_pa_cancel_confirm", "Cancelar o pedido de aprovação? Os carimbos são apagados."},
        {"mfg_pa_approve_confirm", "Carimbar e assinar este demonstrativo?"},
        {"logi_pa_btn_cancel", "Cancelar pedido"},
        {"logi_pa_btn_stamp_sign", "Carimbar"},
        {"logi_pa_btn_return", "Devolver"},
        {"logi_pa_return_reason_placeholder", "Motivo da devolução"},
        {"mfg_pa_btn_revoke", "Revogar aprovação"},
        {"mfg_pa_revoke_reason_placeholder", "Motivo da revogação"},
        {"mfg_pa_revoke_confirm",
         "Revogar a aprovação deste demonstrativo? Ele volta a rascunho e precisa ser enviado "
         "de novo."},
        {"mfg_pa_goto_portal_admin", "Abrir o portal dos terceirizados"},
        {"logi_stmt_edit_title", "Linhas do demonstrativo"},
        {"logi_stmt_edit_pay", "Entrega e pagamentos"},
        {"logi_stmt_edit_deduct", "Descontos"},
        {"logi_stmt_edit_addline", "Adicionar linha"},
        {"logi_stmt_zero_amount_warn", "Subtotal zero em: %s. Salvar mesmo assim?"},
        {"logi_stmt_preview_btn", "Pré-visualizar PDF"},
        {"logi_stmt_preview_hint",
         "Pré-visualização com as linhas ainda não salvas: nada foi alterado."},
        {"logi_stmt_preview_error", "Não foi possível gerar a pré-visualização."},
        {"save", "Salvar"},
        {"cancel", "Cancelar"},
    };
}

QJsonObject invoiceOf(int id)
{
    switch (id % 4) {
    case 0:
        return QJsonObject{{"label", "Fatura recebida"},
                           {"state", "received"},
                           {"tone", "success"},
                           {"tip", "Recebida pelo portal em 2024-06-03"},
                           {"pdf", true},
                           {"view_label", "Ver fatura"}};
    case 1:
        return QJsonObject{
            {"label", "Correção pedida"}, {"state", "fix"},
            {"tone", "danger"},           {"tip", "Valor da hora extra diferente do demonstrativo"},
            {"pdf", id % 8 == 1},         {"view_label", "Ver fatura"}};
    case 2:
        return QJsonObject{{"label", "Aguardando fatura"},
                           {"state", "waiting"},
                           {"tone", "warning"},
                           {"tip", ""},
                           {"pdf", false}};
    default:
        return QJsonObject{};
    }
}

QJsonObject portalOf(int id)
{
    switch (id % 3) {
    case 0:
        return QJsonObject{{"tone", "success"}, {"label", "Portal ativo"}};
    case 1:
        return QJsonObject{{"tone", "warning"}, {"label", "Convite pendente"}};
    default:
        return QJsonObject{{"tone", "muted"}, {"label", "Sem portal"}};
    }
}

QJsonObject statement(int id, const QString &worker, const QString &month, double amount,
                      bool confirmed, const QString &pa)
{
    QJsonObject row{
        {"id", id},
        {"worker", worker},
        {"month", month},
        {"amount", amount},
        {"no", QStringLiteral("PS-%1-%2").arg(month).arg(id, 3, 10, QLatin1Char('0'))},
        {"confirmed_at",
         confirmed ? QStringLiteral("2024-06-05 10:%1").arg(id % 60, 2, 10, QLatin1Char('0'))
                   : QString()},
        {"confirmed_tip", confirmed ? QStringLiteral("Confirmado por Yamada em 2024-06-05")
                                    : QStringLiteral("Ainda não confirmado")},
        {"pa_state", pa},
        {"portal", portalOf(id)},
        {"invoice", invoiceOf(id)},
        {"delete_confirm",
         QStringLiteral("Excluir o demonstrativo de %1 (%2)? Esta ação não pode ser desfeita.")
             .arg(worker, month)},
    };
    return row;
}

QJsonArray initialRows()
{
    static const char *const kPa[] = {"pending", "returned", "approved", "", "none"};
    QJsonArray rows;
    int id = 1;
    for (const Worker &w : kWorkers) {
        const double amount = 182000 + (id * 7919) % 143000 + (id % 5 == 0 ? 0.5 : 0);
        rows.append(statement(id, QString::fromUtf8(w.name), kMonth, amount, id % 3 == 0,
                              QString::fromLatin1(kPa[id % 5])));
        ++id;
    }
    return rows;
}

QJsonArray rowsOf(KSampleServer &server)
{
    const QVariant stored = server.state().value(kStateKey);
    if (stored.isValid())
        return QJsonDocument::fromJson(stored.toByteArray()).array();
    return initialRows();
}

void store(KSampleServer &server, const QJsonArray &rows)
{
    server.state().insert(kStateKey, QJsonDocument(rows).toJson(QJsonDocument::Compact));
}

qsizetype find(const QJsonArray &rows, int id)
{
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].toObject().value("id").toInt() == id)
            return i;
    return -1;
}

QJsonArray workerOptions()
{
    QJsonArray own;
    for (const Worker &w : kWorkers)
        own.append(QJsonObject{{"name", QString::fromUtf8(w.name)},
                               {"dept", QString::fromUtf8(w.dept)},
                               {"retired", w.retired}});
    QJsonArray agency;
    for (const Worker &w : kAgencyWorkers)
        agency.append(QJsonObject{{"name", QString::fromUtf8(w.name)},
                                  {"dept", QString::fromUtf8(w.dept)},
                                  {"retired", w.retired ? QJsonValue(1) : QJsonValue(false)}});
    return QJsonArray{
        QJsonObject{{"group", "direct"}, {"label", "Contrato direto"}, {"items", own}},
        QJsonObject{{"group", "agency"}, {"label", "Agência Sol Nascente"}, {"items", agency}},
    };
}

void list(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    QString month = request.queryValue(QStringLiteral("month"));
    if (month.isEmpty())
        month = kMonth;
    const QString worker = request.queryValue(QStringLiteral("worker"));
    QJsonArray matching;
    double total = 0;
    QStringList names;
    for (const QJsonValue &v : rowsOf(server)) {
        const QJsonObject row = v.toObject();
        if (row.value("month").toString() != month)
            continue;
        if (!names.contains(row.value("worker").toString()))
            names.append(row.value("worker").toString());
        if (!worker.isEmpty() && row.value("worker").toString() != worker)
            continue;
        matching.append(row);
        total += row.value("amount").toDouble();
    }
    const int pages = std::max(1, int((matching.size() + kPerPage - 1) / kPerPage));
    const int pageNo = std::clamp(request.queryValue(QStringLiteral("page")).toInt(), 1, pages);
    QJsonArray rows;
    for (qsizetype i = (pageNo - 1) * kPerPage;
         i < std::min<qsizetype>(matching.size(), pageNo * kPerPage); ++i)
        rows.append(matching[i]);
    QJsonObject t = texts();
    t.insert("total_count", QStringLiteral("%1 demonstrativos").arg(matching.size()));
    t.insert("worker_count", QStringLiteral("%1 terceirizados cadastrados")
                                 .arg(std::size(kWorkers) + std::size(kAgencyWorkers)));
    QJsonArray workers;
    for (const QString &name : names)
        workers.append(name);
    const QJsonObject out{
        {"month", month},
        {"t", t},
        {"rows", rows},
        {"total_amount", total},
        {"page", pageNo},
        {"pages", pages},
        {"workers", workers},
        {"worker_options", workerOptions()},
        {"can_edit", 1},
        {"tpl_active", true},
        {"web", QJsonObject{{"portal_admin",
                             "https://core.brisel.test/modules/terceirizados/portal_admin.php"}}},
    };
    kSampleJson(exchange, 200, QJsonDocument(out).toJson(QJsonDocument::Compact));
}

// The lines saved for the statement, else the ones its production records give.
QJsonObject linesOf(const QJsonObject &row)
{
    if (row.value("lines").isObject())
        return row.value("lines").toObject();
    const double amount = row.value("amount").toDouble();
    const double haisou = 12000;
    const double deduct = 8000;
    const double rest = amount - haisou + deduct;
    const double cut = std::round(rest * 0.62);
    const double weld = std::round(rest * 0.25);
    const double extra = rest - cut - weld;
    auto line = [](const char *name, const QString &qty, const char *unit, double price,
                   double subtotal) {
        return QJsonObject{{"name", name},
                           {"qty", qty},
                           {"unit", unit},
                           {"unit_price", QString::number(price, 'f', 0)},
                           {"subtotal", QString::number(subtotal, 'f', 0)}};
    };
    QJsonObject d = line("配送（納品 12 回）", QStringLiteral("12"), "回", 1000, haisou);
    QJsonObject deductLine = line("寮費", QStringLiteral("1"), "式", deduct, deduct);
    deductLine.insert("note", "2024年5月分");
    return QJsonObject{
        {"haisou", d},
        {"pay",
         QJsonArray{
             line("切断加工 SS400", QStringLiteral("%1").arg(int(cut / 310)), "個", 310, cut),
             line("溶接 ブラケット", QStringLiteral("%1").arg(int(weld / 850)), "個", 850, weld),
             line("残業手当", QStringLiteral("1"), "式", extra, extra)}},
        {"deduct", QJsonArray{deductLine}},
    };
}

// A subtotal as the statement's total counts it: digits with separators dropped, else 0.
double subtotalOf(const QJsonValue &line)
{
    QString text = line.toObject().value("subtotal").toString().trimmed();
    text.remove(u',');
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

QByteArray statementPdf(const QJsonObject &row, const QJsonObject &lines)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setTitle(QStringLiteral("支払明細書 %1").arg(row.value("no").toString()));
        QPainter p(&writer);
        p.setFont(QFont(QStringLiteral("Sans"), 20, QFont::Bold));
        p.drawText(600, 1000, QStringLiteral("支払明細書 / Demonstrativo de pagamento"));
        p.setFont(QFont(QStringLiteral("Sans"), 11));
        p.drawText(600, 1700, QStringLiteral("%1 様").arg(row.value("worker").toString()));
        p.drawText(600, 2100,
                   QStringLiteral("対象月 %1    No. %2")
                       .arg(row.value("month").toString(), row.value("no").toString()));
        int y = 2900;
        p.setFont(QFont(QStringLiteral("Sans"), 10, QFont::Bold));
        p.drawText(600, y, QStringLiteral("品名"));
        p.drawText(4600, y, QStringLiteral("数量"));
        p.drawText(5600, y, QStringLiteral("単価"));
        p.drawText(7000, y, QStringLiteral("金額"));
        p.drawLine(600, y + 120, 8600, y + 120);
        p.setFont(QFont(QStringLiteral("Sans"), 10));
        QJsonArray all;
        if (lines.value("haisou").isObject())
            all.append(lines.value("haisou"));
        for (const QJsonValue &v : lines.value("pay").toArray())
            all.append(v);
        for (const QJsonValue &v : lines.value("deduct").toArray()) {
            QJsonObject o = v.toObject();
            o.insert("subtotal", QStringLiteral("-") + o.value("subtotal").toString());
            all.append(o);
        }
        for (const QJsonValue &v : all) {
            const QJsonObject l = v.toObject();
            y += 420;
            p.drawText(600, y, l.value("name").toString());
            p.drawText(4600, y, l.value("qty").toString() + l.value("unit").toString());
            p.drawText(5600, y, l.value("unit_price").toString());
            p.drawText(7000, y, l.value("subtotal").toString());
        }
        y += 300;
        p.drawLine(600, y, 8600, y);
        p.setFont(QFont(QStringLiteral("Sans"), 12, QFont::Bold));
        p.drawText(
            5600, y + 500,
            QStringLiteral("合計 ¥%L1").arg(qint64(std::round(row.value("amount").toDouble()))));
        p.setFont(QFont(QStringLiteral("Sans"), 9));
        p.drawText(600, y + 1400, QStringLiteral("Brisel Indústria Ltda. — 製造部"));
    }
    return buffer.data();
}

QByteArray invoicePdf(const QJsonObject &row)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setTitle(QStringLiteral("請求書 %1").arg(row.value("worker").toString()));
        QPainter p(&writer);
        p.setFont(QFont(QStringLiteral("Sans"), 20, QFont::Bold));
        p.drawText(600, 1000, QStringLiteral("請求書 / Fatura"));
        p.setFont(QFont(QStringLiteral("Sans"), 11));
        p.drawText(600, 1800, QStringLiteral("Brisel Indústria Ltda. 御中"));
        p.drawText(600, 2300, QStringLiteral("請求者: %1").arg(row.value("worker").toString()));
        p.drawText(600, 2800, QStringLiteral("対象月: %1").arg(row.value("month").toString()));
        p.drawText(600, 3300,
                   QStringLiteral("請求金額: ¥%L1")
                       .arg(qint64(std::round(row.value("amount").toDouble()))));
    }
    return buffer.data();
}

/// The seal approval of one statement: 0 not sent, 1 waiting for the section chief (the demo
/// user, step 7), 2 waiting for the director, 3 approved; `returned` at stage 1 when the chief
/// sent it back.
struct Approval {
    int stage = 0;
    bool returned = false;
    QString reason;
};

Approval approvalOf(KSampleServer &server, const QJsonObject &row)
{
    const QVariant stored =
        server.state().value(QStringLiteral("mfg_payments.pa.%1").arg(row.value("id").toInt()));
    if (stored.isValid()) {
        const QJsonObject o = QJsonDocument::fromJson(stored.toByteArray()).object();
        return {o.value("stage").toInt(), o.value("returned").toBool(),
                o.value("reason").toString()};
    }
    const QString pa = row.value("pa_state").toString();
    if (pa == u"pending")
        return {1, false, {}};
    if (pa == u"returned")
        return {1, true, QStringLiteral("Falta a hora extra do dia 12")};
    if (pa == u"approved")
        return {3, false, {}};
    return {};
}

void storeApproval(KSampleServer &server, QJsonArray &rows, qsizetype at, const Approval &a)
{
    QJsonObject row = rows[at].toObject();
    server.state().insert(
        QStringLiteral("mfg_payments.pa.%1").arg(row.value("id").toInt()),
        QJsonDocument(
            QJsonObject{{"stage", a.stage}, {"returned", a.returned}, {"reason", a.reason}})
            .toJson(QJsonDocument::Compact));
    row.insert("pa_state", a.stage == 0   ? ""
                           : a.returned   ? "returned"
                           : a.stage == 3 ? "approved"
                                          : "pending");
    rows[at] = row;
    store(server, rows);
}

QJsonArray hankoOf(const Approval &a)
{
    auto step = [](const char *label, const char *state, const QString &seal, const char *who,
                   const QString &at) {
        return QJsonObject{
            {"label", label}, {"state", state}, {"seal", seal}, {"who", who}, {"at", at}};
    };
    const bool sent = a.stage >= 1;
    return QJsonArray{
        step("作成", sent ? "done" : "now", sent ? QStringLiteral("山田") : QString(),
             "Yamada Taro", sent ? QStringLiteral("2024-06-03") : QStringLiteral("Rascunho")),
        step("課長確認",
             a.stage == 1   ? (a.returned ? "returned" : "you")
             : a.stage >= 2 ? "done"
                            : "",
             a.stage >= 2 ? QStringLiteral("リマ") : QString(), "Ana Lima (você)",
             a.stage == 1   ? (a.returned ? QStringLiteral("Devolvido: ") + a.reason
                                          : QStringLiteral("Sua vez"))
             : a.stage >= 2 ? QStringLiteral("2024-06-04")
                            : QString()),
        step("社長",
             a.stage == 2   ? "now"
             : a.stage == 3 ? "done"
                            : "",
             a.stage == 3 ? QStringLiteral("佐藤") : QString(), "Sato Kenji",
             a.stage == 2   ? QStringLiteral("Aguardando")
             : a.stage == 3 ? QStringLiteral("2024-06-05")
                            : QString()),
    };
}

QJsonObject actionsOf(const Approval &a, bool confirmed)
{
    QJsonObject acts{{"edit_lines", !confirmed && (a.stage == 0 || a.returned)}};
    if (a.stage == 0 || a.returned)
        acts.insert("submit", QJsonObject{{"label", a.returned ? "Reenviar para aprovação"
                                                               : "Enviar para aprovação"},
                                          {"tone", a.returned ? "danger" : "primary"}});
    if (a.stage == 1 && !a.returned) {
        acts.insert("cancel", true);
        acts.insert("mine", "7");
    }
    if (a.stage == 2)
        acts.insert("cancel", 1);
    if (a.stage == 3)
        acts.insert("revoke", true);
    return acts;
}

QJsonObject alertOf(const Approval &a)
{
    if (a.stage == 3)
        return {{"tone", "done"},
                {"text", "Aprovado por todos: o pagamento pode ser feito e o terceirizado vê o "
                         "demonstrativo no portal."},
                {"portal_link", "1"}};
    if (a.stage >= 1 && !a.returned)
        return {{"tone", "sent"}, {"text", "Em aprovação: o pagamento espera os carimbos."}};
    return {{"tone", ""},
            {"text", a.returned ? QStringLiteral("Devolvido: corrija e envie de novo.")
                                : QStringLiteral("Não enviado: o pagamento fica bloqueado até a "
                                                 "aprovação.")}};
}

void view(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const int id = exchange->request().queryValue(QStringLiteral("id")).toInt();
    const QJsonArray rows = rowsOf(server);
    const qsizetype at = find(rows, id);
    if (at < 0) {
        kSampleJson(exchange, 404,
                    R"({"error":"not_found","message":"Demonstrativo não encontrado"})");
        return;
    }
    const QJsonObject row = rows[at].toObject();
    server.state().insert(QStringLiteral("mfg_payments.open"), id);
    const Approval approval = approvalOf(server, row);
    QJsonObject v{
        {"id", id},
        {"worker", row.value("worker")},
        {"month", row.value("month")},
        {"amount", row.value("amount")},
        {"no", row.value("no")},
        {"print_web",
         QStringLiteral("https://core.brisel.test/modules/fabricacao/payment_statement.php?id=%1")
             .arg(id)},
        {"invoice", row.value("invoice")},
        {"lines", linesOf(row)},
        {"hanko", hankoOf(approval)},
        {"alert", alertOf(approval)},
        {"hints",
         QJsonArray{QJsonObject{{"icon", "lock"},
                                {"text", "Depois do primeiro carimbo as linhas ficam travadas."}},
                    QJsonObject{{"icon", "pen"},
                                {"text", "O carimbo usa o selo cadastrado no seu perfil."}}}},
        {"actions", actionsOf(approval, !row.value("confirmed_at").toString().isEmpty())},
    };
    const QJsonObject out{
        {"t", texts()},
        {"tpl_active", true},
        {"month", row.value("month")},
        {"view", v},
        {"web", QJsonObject{{"portal_admin",
                             "https://core.brisel.test/modules/terceirizados/portal_admin.php"}}}};
    kSampleJson(exchange, 200, QJsonDocument(out).toJson(QJsonDocument::Compact));
}

void page(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const QString op = request.queryValue(QStringLiteral("op"));
    if (op == u"view") {
        view(server, exchange);
        return;
    }
    if (op == u"pdf" || op == u"invoice_pdf") {
        const int id = request.queryValue(QStringLiteral("id")).toInt();
        const QJsonArray rows = rowsOf(server);
        const qsizetype at = find(rows, id);
        if (at < 0) {
            kSampleJson(exchange, 404,
                        R"({"error":"not_found","message":"Demonstrativo não encontrado"})");
            return;
        }
        const QJsonObject row = rows[at].toObject();
        if (op == u"invoice_pdf" && !row.value("invoice").toObject().value("pdf").toBool()) {
            kSampleJson(exchange, 404, R"({"error":"not_found","message":"Fatura sem PDF"})");
            return;
        }
        exchange->respond(200, {{"Content-Type", "application/pdf"}},
                          op == u"pdf" ? statementPdf(row, linesOf(row)) : invoicePdf(row));
        return;
    }
    list(server, exchange);
}

void act(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
    const QString action = body.value("gen_action").toString();
    QJsonArray rows = rowsOf(server);
    auto answer = [&exchange](int status, const QString &message, const char *tone, int view = 0) {
        QJsonObject out{{"message", message}, {"tone", tone}};
        if (view > 0)
            out.insert("view", view);
        kSampleJson(exchange, status, QJsonDocument(out).toJson(QJsonDocument::Compact));
    };
    const QString pa = body.value("pa_action").toString();
    if (!pa.isEmpty()) {
        // The demo user's step ("mine" 7) belongs to the statement opened last.
        int id = body.value("statement_id").toInt();
        if (pa == u"pa_approve" || pa == u"pa_return") {
            if (body.value("approval_id").toInt() != 7) {
                answer(422, QStringLiteral("Esta etapa não é sua."), "danger");
                return;
            }
            id = server.state().value(QStringLiteral("mfg_payments.open")).toInt();
        }
        const qsizetype at = find(rows, id);
        if (at < 0) {
            answer(404, QStringLiteral("Aprovação não encontrada."), "danger");
            return;
        }
        Approval a = approvalOf(server, rows[at].toObject());
        const QString reason = body.value("reason").toString().trimmed();
        if (pa == u"pa_submit") {
            a = {1, false, {}};
            storeApproval(server, rows, at, a);
            answer(200, QStringLiteral("Enviado para aprovação."), "success");
        } else if (pa == u"pa_cancel") {
            a = {};
            storeApproval(server, rows, at, a);
            answer(200, QStringLiteral("Pedido de aprovação cancelado."), "info");
        } else if (pa == u"pa_approve") {
            a = {2, false, {}};
            storeApproval(server, rows, at, a);
            answer(200, QStringLiteral("Carimbado. Falta o carimbo do diretor."), "success");
        } else if (pa == u"pa_return" || pa == u"pa_revoke") {
            if (reason.isEmpty()) {
                answer(422, QStringLiteral("Informe o motivo."), "warning");
                return;
            }
            a = pa == u"pa_return" ? Approval{1, true, reason} : Approval{};
            storeApproval(server, rows, at, a);
            answer(200,
                   pa == u"pa_return" ? QStringLiteral("Demonstrativo devolvido.")
                                      : QStringLiteral("Aprovação revogada."),
                   "warning");
        } else {
            answer(400, QStringLiteral("Ação desconhecida."), "danger");
        }
        return;
    }
    if (action == u"save_lines" || action == u"preview_lines") {
        const qsizetype at = find(rows, body.value("statement_id").toInt());
        if (at < 0) {
            answer(404, QStringLiteral("Demonstrativo não encontrado."), "danger");
            return;
        }
        QJsonObject row = rows[at].toObject();
        QJsonObject lines{{"pay", body.value("pay").toArray()},
                          {"deduct", body.value("deduct").toArray()}};
        if (body.value("haisou").isObject())
            lines.insert("haisou", body.value("haisou"));
        double total = subtotalOf(lines.value("haisou"));
        for (const QJsonValue &v : lines.value("pay").toArray())
            total += subtotalOf(v);
        for (const QJsonValue &v : lines.value("deduct").toArray())
            total -= subtotalOf(v);
        QJsonObject shown = row;
        shown.insert("amount", total);
        if (action == u"preview_lines") {
            exchange->respond(200, {{"Content-Type", "application/pdf"}},
                              statementPdf(shown, lines));
            return;
        }
        const Approval a = approvalOf(server, row);
        if (!row.value("confirmed_at").toString().isEmpty() || (a.stage >= 1 && !a.returned)) {
            answer(422, QStringLiteral("As linhas estão travadas: o demonstrativo já foi enviado."),
                   "danger");
            return;
        }
        QJsonArray all = lines.value("pay").toArray();
        for (const QJsonValue &v : lines.value("deduct").toArray())
            all.append(v);
        all.append(lines.value("haisou"));
        for (const QJsonValue &v : all) {
            if (v.toObject().value("name").toString().trimmed() == u"RECUSAR") {
                answer(422, QStringLiteral("Linha inválida: RECUSAR"), "danger");
                return;
            }
        }
        shown.insert("lines", lines);
        rows[at] = shown;
        store(server, rows);
        answer(200,
               QStringLiteral("Linhas salvas. Novo total ¥%L1.").arg(qint64(std::round(total))),
               "success");
        return;
    }
    if (action == u"confirm_statement" || action == u"delete_statement") {
        const qsizetype at = find(rows, body.value("statement_id").toInt());
        if (at < 0) {
            answer(404, QStringLiteral("Demonstrativo não encontrado."), "danger");
            return;
        }
        QJsonObject row = rows[at].toObject();
        if (!row.value("confirmed_at").toString().isEmpty()) {
            answer(422, QStringLiteral("Este demonstrativo já foi confirmado."), "danger");
            return;
        }
        if (action == u"confirm_statement") {
            row.insert("confirmed_at", "2024-06-10 09:00");
            row.insert("confirmed_tip", "Confirmado agora");
            rows[at] = row;
            store(server, rows);
            answer(200,
                   QStringLiteral("Demonstrativo de %1 confirmado.")
                       .arg(row.value("worker").toString()),
                   "success");
        } else {
            rows.removeAt(at);
            store(server, rows);
            answer(200, QStringLiteral("Demonstrativo excluído."), "info");
        }
        return;
    }
    if (action == u"create_manual") {
        const QString worker = body.value("worker").toString().trimmed();
        QString month = body.value("month").toString();
        if (month.isEmpty())
            month = kMonth;
        if (worker.isEmpty()) {
            answer(422, QStringLiteral("Escolha o terceirizado."), "warning");
            return;
        }
        for (const QJsonValue &v : rows) {
            const QJsonObject row = v.toObject();
            if (row.value("worker").toString() == worker &&
                row.value("month").toString() == month) {
                answer(422, QStringLiteral("%1 já tem um demonstrativo em %2.").arg(worker, month),
                       "warning");
                return;
            }
        }
        int next = server.state().value(kNextKey, 100).toInt();
        server.state().insert(kNextKey, next + 1);
        rows.append(statement(next, worker, month, 0, false, QString()));
        store(server, rows);
        answer(200, QStringLiteral("Demonstrativo manual criado para %1.").arg(worker), "success",
               next);
        return;
    }
    answer(400, QStringLiteral("Ação desconhecida."), "danger");
}

} // namespace mfg_payments_sample

namespace {
const KSampleRoute kMfgPaymentsPage("GET", "/api/mobile/brisel/v1/mfg_payment_page.php",
                                    mfg_payments_sample::page);
const KSampleRoute kMfgPaymentsAct("POST", "/api/mobile/brisel/v1/mfg_payment_page.php",
                                   mfg_payments_sample::act);
} // namespace
