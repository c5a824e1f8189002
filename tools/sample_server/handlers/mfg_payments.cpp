// Payment statements of outsourced workers:
//   GET  mfg_payment_page.php?op=list[&month][&worker][&page]  the month's statements, 15 a
//        page: 26 statements of last month (the company's clock; confirmed and drafts, every
//        seal-approval state, the worker's portal state, invoices received, to fix, awaited and
//        none, with and without a PDF; "Ana Lima" is statement 12), the month total, the worker
//        filter's names, the manual form's two worker groups (one retired worker), `can_edit`,
//        `tpl_active`, the portal administration's web address and the texts. Another month lists
//        the statements created there by hand.
//   GET  ?op=view&id[&month]  one statement with its lines, seals, alert, hints and actions.
//   GET  ?op=pdf&id[&dl=1]  the statement PDF; ?op=invoice_pdf&id  the worker's invoice PDF
//        (404 {"message"} when the invoice has none).
//   POST {"month","pa_action":"pa_submit"|"pa_cancel"|"pa_revoke","statement_id"[,"reason"]}
//        and {"month","pa_action":"pa_approve"|"pa_return","approval_id":7[,"reason"]}: the seal
//        approval of three steps (creator, the demo user as section chief, the president) moves;
//        a return or revoke without a reason is 422.
//   POST {"month","gen_action":"save_lines","statement_id",["haisou"],"pay","deduct"} keeps the
//        lines and the total they give (a line named "RECUSAR", or a statement already sent or
//        confirmed, is 422); "preview_lines" with the same keys answers the PDF of those lines.
//   POST {"month","gen_action":"confirm_statement"|"delete_statement","statement_id"} and
//        {"month","gen_action":"create_manual","worker"}: change the statements in memory and
//        answer {"message","tone"} (create also "view", the new id; a second statement of a
//        worker in one month is 422).
//   Changes live as long as the server runs. Texts, badges, seal steps, hints and messages follow
//   ui_lang (pt, jp, en); names, departments, line names and reasons stay as they were written.
#include "sample_company.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace mfg_payments_sample {

// Answers the payment statement pages and their posts from one array of statements held as JSON in
// the server's state. GET requests enter at page(), which hands on to view(), list() or a PDF;
// POST requests enter at act(), which reads the array with rowsOf, changes it and writes it back.
// The seal approval sits beside it under a key per statement, and storeApproval keeps both in
// step. Texts depend on the language asked for, so rows go through dressed() again before they are
// listed or viewed. Approving or returning needs an earlier view, because that records the open
// statement.
const QString kStateKey = QStringLiteral("mfg_payments.rows");
// Holds the id for the next statement made by hand. While nothing is stored act() starts at 100,
// well above the ids 1 to 26 that initialRows gives out.
const QString kNextKey = QStringLiteral("mfg_payments.next");
/// The month the statements are made for: the one before the company's current month, the
/// month a company pays its outsourced workers for.
QString statementMonth()
{
    // addMonths crosses the year and shortens the day where needed, so 2025-01-31 gives "2024-12"
    // and 2025-03-31 gives "2025-02". Rows are matched by comparing this text, so the format must
    // stay the same as the one the month filter sends.
    return kSampleCompanyToday().addMonths(-1).toString(QStringLiteral("yyyy-MM"));
}
constexpr int kPerPage = 15;

// One entry of the built-in registries. The pointers refer to UTF-8 string literals, which is why
// every use goes through QString::fromUtf8 rather than a Latin-1 conversion.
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
// These workers appear in the manual form and in the registered count, but initialRows gives them
// no statement. So one can be created by hand for them in the default month without meeting the
// duplicate check.
const Worker kAgencyWorkers[] = {
    {"Bruno", "製造", true},
    {"Wagner Costa", "", false},
};

// Each row holds a key and then its Portuguese, Japanese and English wording, and the result is
// one object for the language asked for. Placeholders such as %s in the zero-amount question go
// out unfilled. list() adds two counted texts to this object, which view() leaves out.
QJsonObject texts(KSampleLang lang)
{
    static const KSampleText kTexts[] = {
        {"mfg_pstmt_title", "Demonstrativos de pagamento", "支払明細書", "Payment statements"},
        {"mfg_pstmt_subtitle", "Pagamentos mensais dos terceirizados da fabricação",
         "製造部の業務委託者への月次支払", "Monthly payments to the factory's contractors"},
        {"mfg_pstmt_note",
         "Os demonstrativos são gerados a partir dos apontamentos de produção do mês. Confirme "
         "cada um depois de conferir as linhas; o terceirizado vê o demonstrativo no portal.",
         "支払明細書は当月の生産実績から作成されます。明細を確認してから確定してください。確定した"
         "明細書は委託者がポータルで確認できます。",
         "The statements are made from the month's production records. Confirm each one after "
         "checking its lines; the contractor sees the statement on the portal."},
        {"month_total", "Total do mês", "当月合計", "Month total"},
        {"month", "Mês", "対象月", "Month"},
        {"logi_payment_worker", "Terceirizado", "委託者", "Contractor"},
        {"all", "Todos", "すべて", "All"},
        {"filter", "Filtrar", "絞り込み", "Filter"},
        {"clear", "Limpar", "クリア", "Clear"},
        {"mfg_pstmt_tpl_shared", "Modelo compartilhado ativo", "共有テンプレート有効",
         "Shared template active"},
        {"mfg_pstmt_manual_hint",
         "Crie um demonstrativo manual para um terceirizado sem apontamentos neste mês.",
         "今月の実績がない委託者には手動で明細書を作成します。",
         "Create a statement by hand for a contractor with no records this month."},
        {"mfg_pstmt_worker_choose", "Escolha o terceirizado", "委託者を選択",
         "Choose the contractor"},
        {"mfg_pstmt_worker_retired", "(desligado)", "（退職）", "(left)"},
        {"logi_stmt_manual_btn", "Criar demonstrativo", "明細書を作成", "Create statement"},
        {"mfg_pstmt_worker_source", "Cadastro de terceirizados", "委託者名簿",
         "Contractor registry"},
        {"mfg_pstmt_no_workers", "Nenhum terceirizado cadastrado.", "登録された委託者はいません。",
         "No contractors registered."},
        {"manual_confirm", "Criar um demonstrativo manual para este terceirizado?",
         "この委託者の明細書を手動で作成しますか？",
         "Create a statement by hand for this contractor?"},
        {"logi_wf_month_suffix", " ", "月分", " "},
        {"logi_stmt_confirmed_badge", "Confirmado", "確定済み", "Confirmed"},
        {"mfg_pstmt_draft_badge", "Rascunho", "下書き", "Draft"},
        {"mfg_pa_badge_pending", "Aguardando carimbo", "押印待ち", "Awaiting seal"},
        {"mfg_pa_badge_returned", "Devolvido", "差戻し", "Returned"},
        {"mfg_pa_badge_approved", "Carimbado", "押印済み", "Sealed"},
        {"mfg_pa_badge_none", "Sem aprovação", "承認なし", "No approval"},
        {"zvr_payment_view_print", "Ver / imprimir", "表示・印刷", "View / print"},
        {"logi_stmt_confirm_btn", "Confirmar", "確定", "Confirm"},
        {"logi_stmt_delete_btn", "Excluir", "削除", "Delete"},
        {"logi_stmt_delete_tooltip", "Excluir este demonstrativo", "この明細書を削除",
         "Delete this statement"},
        {"mfg_pstmt_confirm_confirm",
         "Confirmar este demonstrativo? Depois de confirmado ele não pode ser excluído.",
         "この明細書を確定しますか？確定後は削除できません。",
         "Confirm this statement? Once confirmed it cannot be deleted."},
        {"logi_payment_empty", "Nenhum demonstrativo neste mês.", "この月の明細書はありません。",
         "No statements this month."},
        {"zvr_payment_print_pdf", "Imprimir PDF", "PDFを印刷", "Print PDF"},
        {"logi_pstmt_tpl_download", "Baixar PDF", "PDFをダウンロード", "Download PDF"},
        {"logi_pstmt_tpl_filled_note", "PDF preenchido com o modelo de demonstrativo da empresa.",
         "会社の明細書テンプレートで作成したPDFです。",
         "PDF filled in with the company's statement template."},
        {"mfg_pstmt_no_tpl", "Nenhum modelo de demonstrativo ativo: imprima pela página web.",
         "有効な明細書テンプレートがありません。Webページから印刷してください。",
         "No statement template is active: print from the web page."},
        {"logi_stmt_edit_btn", "Editar linhas", "明細を編集", "Edit lines"},
        {"zvr_pa_column", "Aprovação por carimbo", "印鑑承認", "Seal approval"},
        {"mfg_pa_submit_confirm", "Enviar este demonstrativo para aprovação?",
         "この明細書を承認に回しますか？", "Send this statement for approval?"},
        {"logi_pa_cancel_confirm", "Cancelar o pedido de aprovação? Os carimbos são apagados.",
         "承認依頼を取り消しますか？押印は消去されます。",
         "Cancel the approval request? The seals are cleared."},
        {"mfg_pa_approve_confirm", "Carimbar e assinar este demonstrativo?",
         "この明細書に押印しますか？", "Seal and sign this statement?"},
        {"logi_pa_btn_cancel", "Cancelar pedido", "依頼を取消", "Cancel request"},
        {"logi_pa_btn_stamp_sign", "Carimbar", "押印", "Seal"},
        {"logi_pa_btn_return", "Devolver", "差戻し", "Return"},
        {"logi_pa_return_reason_placeholder", "Motivo da devolução", "差戻しの理由",
         "Reason for returning"},
        {"mfg_pa_btn_revoke", "Revogar aprovação", "承認を取り消す", "Revoke approval"},
        {"mfg_pa_revoke_reason_placeholder", "Motivo da revogação", "取り消しの理由",
         "Reason for revoking"},
        {"mfg_pa_revoke_confirm",
         "Revogar a aprovação deste demonstrativo? Ele volta a rascunho e precisa ser enviado "
         "de novo.",
         "この明細書の承認を取り消しますか？下書きに戻り、もう一度承認に回す必要があります。",
         "Revoke this statement's approval? It goes back to draft and must be sent again."},
        {"mfg_pa_goto_portal_admin", "Abrir o portal dos terceirizados", "委託者ポータルを開く",
         "Open the contractor portal"},
        {"logi_stmt_edit_title", "Linhas do demonstrativo", "明細書の明細", "Statement lines"},
        {"logi_stmt_edit_pay", "Entrega e pagamentos", "配送・支払", "Delivery and payments"},
        {"logi_stmt_edit_deduct", "Descontos", "控除", "Deductions"},
        {"logi_stmt_edit_addline", "Adicionar linha", "行を追加", "Add line"},
        {"logi_stmt_zero_amount_warn", "Subtotal zero em: %s. Salvar mesmo assim?",
         "小計が0円の行があります: %s。このまま保存しますか？",
         "Zero subtotal in: %s. Save anyway?"},
        {"logi_stmt_preview_btn", "Pré-visualizar PDF", "PDFをプレビュー", "Preview PDF"},
        {"logi_stmt_preview_hint",
         "Pré-visualização com as linhas ainda não salvas: nada foi alterado.",
         "保存前の明細でのプレビューです。何も変更されていません。",
         "Preview with the unsaved lines: nothing was changed."},
        {"logi_stmt_preview_error", "Não foi possível gerar a pré-visualização.",
         "プレビューを作成できませんでした。", "The preview could not be made."},
        {"save", "Salvar", "保存", "Save"},
        {"cancel", "Cancelar", "キャンセル", "Cancel"},
    };
    return kSampleTexts(lang, kTexts);
}

// Derives the invoice state from the id alone, so it stays the same over requests. Statement 12
// gives 12 % 4 = 0, a received invoice with a PDF; 3 gives an empty object, meaning no invoice,
// and page() then finds no "pdf" flag and answers 404.
QJsonObject invoiceOf(int id, KSampleLang lang)
{
    const QString view = kSamplePick(lang, "Ver fatura", "請求書を表示", "View invoice");
    switch (id % 4) {
    case 0:
        return QJsonObject{
            {"label", kSamplePick(lang, "Fatura recebida", "請求書受領済み", "Invoice received")},
            {"state", "received"},
            {"tone", "success"},
            {"tip",
             kSamplePick(lang, "Recebida pelo portal em 2024-06-03", "2024-06-03 にポータルで受領",
                         "Received through the portal on 2024-06-03")},
            {"pdf", true},
            {"view_label", view}};
    // Some of these have a PDF and some don't: ids 1, 9, 17 and 25 leave 1 when divided by 8,
    // while 5, 13 and 21 leave 5 and have none.
    case 1:
        // The contractor's own words on what to fix stay as written.
        return QJsonObject{
            {"label", kSamplePick(lang, "Correção pedida", "修正依頼", "Correction asked")},
            {"state", "fix"},
            {"tone", "danger"},
            {"tip", "Valor da hora extra diferente do demonstrativo"},
            {"pdf", id % 8 == 1},
            {"view_label", view}};
    case 2:
        return QJsonObject{
            {"label", kSamplePick(lang, "Aguardando fatura", "請求書待ち", "Awaiting invoice")},
            {"state", "waiting"},
            {"tone", "warning"},
            {"tip", ""},
            {"pdf", false}};
    default:
        return QJsonObject{};
    }
}

// The portal state also follows from the id: 12 is active, 1 is invited, 2 has no portal. Among
// the initial statements the confirmed ones are those divisible by 3 too, so they come with an
// active portal.
QJsonObject portalOf(int id, KSampleLang lang)
{
    switch (id % 3) {
    case 0:
        return QJsonObject{
            {"tone", "success"},
            {"label", kSamplePick(lang, "Portal ativo", "ポータル利用中", "Portal active")}};
    case 1:
        return QJsonObject{
            {"tone", "warning"},
            {"label", kSamplePick(lang, "Convite pendente", "招待中", "Invitation pending")}};
    default:
        return QJsonObject{{"tone", "muted"},
                           {"label", kSamplePick(lang, "Sem portal", "ポータルなし", "No portal")}};
    }
}

/// When a statement confirmed while the server runs says so.
const QString kConfirmedNow = QStringLiteral("2024-06-10 09:00");

/// The row with its shown texts in the language: the confirmation tip, portal, invoice and the
/// delete question (a kept row carries the texts of the answer that made it).
QJsonObject dressed(QJsonObject row, KSampleLang lang)
{
    // The row came in by value, so the stored one keeps its own texts. The texts below are built
    // from fields that aren't translated, so dressing a row twice gives the same as dressing it
    // once in the last language.
    const int id = row.value("id").toInt();
    const QString confirmedAt = row.value("confirmed_at").toString();
    // Three cases hang on confirmed_at: empty is a draft, the fixed value kConfirmedNow is one
    // confirmed by act(), and anything else is an initial row. The comparison is on the exact
    // text, so act() has to store that very constant.
    row["confirmed_tip"] =
        confirmedAt.isEmpty()
            ? kSamplePick(lang, "Ainda não confirmado", "未確定", "Not confirmed yet")
        : confirmedAt == kConfirmedNow
            ? kSamplePick(lang, "Confirmado agora", "たった今確定", "Confirmed just now")
            : kSamplePick(lang, "Confirmado por Yamada em 2024-06-05", "2024-06-05 に山田が確定",
                          "Confirmed by Yamada on 2024-06-05");
    row["portal"] = portalOf(id, lang);
    row["invoice"] = invoiceOf(id, lang);
    const QString worker = row.value("worker").toString();
    const QString month = row.value("month").toString();
    // The two-argument arg() fills both places in one pass, so a worker's name that contains "%2"
    // isn't taken for the month's place. Names come from the request for statements made by hand.
    row["delete_confirm"] =
        kSamplePick(lang, "Excluir o demonstrativo de %1 (%2)? Esta ação não pode ser desfeita.",
                    "%1（%2）の明細書を削除しますか？元に戻せません。",
                    "Delete the statement of %1 (%2)? This cannot be undone.")
            .arg(worker, month);
    return row;
}

// Builds a complete row for both the initial statements and the ones made by hand. For id 12 and
// month 2024-05 the number is "PS-2024-05-012", the id padded to three digits, and a confirmed row
// gets the time "2024-06-05 10:12".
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
        {"pa_state", pa},
    };
    // Dressing at this point isn't only for show: page() reads the "pdf" flag of the stored
    // invoice without dressing the row. The Portuguese texts are replaced when list() or view()
    // dresses it again.
    return dressed(row, KSampleLang::Pt);
}

// Gives each worker of kWorkers one statement in last month, with the values derived from the
// running id so that repeated calls agree. Id 12 gets 182000 + 95028 = 277028, is confirmed since
// 12 % 3 = 0, and is "approved" since 12 % 5 = 2.
QJsonArray initialRows()
{
    static const char *const kPa[] = {"pending", "returned", "approved", "", "none"};
    QJsonArray rows;
    int id = 1;
    for (const Worker &w : kWorkers) {
        // Each fifth id gets an extra half, so totals and PDFs meet a fraction: id 20 has 158380 %
        // 143000 = 15380 and ends at 197380.5.
        const double amount = 182000 + (id * 7919) % 143000 + (id % 5 == 0 ? 0.5 : 0);
        rows.append(statement(id, QString::fromUtf8(w.name), statementMonth(), amount, id % 3 == 0,
                              QString::fromLatin1(kPa[id % 5])));
        ++id;
    }
    return rows;
}

// Until something is stored, the initial rows are built anew on each call and follow the company's
// clock; the first store() fixes them with their month. An emptied list is stored as "[]" and
// still counts as stored, so deleting all statements doesn't bring the initial ones back.
QJsonArray rowsOf(KSampleServer &server)
{
    const QVariant stored = server.state().value(kStateKey);
    if (stored.isValid())
        return QJsonDocument::fromJson(stored.toByteArray()).array();
    return initialRows();
}

// Replaces the whole array, so a caller must pass the complete one it got from rowsOf; storing a
// filtered array would drop the other statements.
void store(KSampleServer &server, const QJsonArray &rows)
{
    server.state().insert(kStateKey, QJsonDocument(rows).toJson(QJsonDocument::Compact));
}

// Gives a position in the array passed in, or -1. The position holds only for that array and only
// until a row at or before it is removed. An id that was missing or not a number reads as 0 and
// isn't found, since ids start at 1.
qsizetype find(const QJsonArray &rows, int id)
{
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].toObject().value("id").toInt() == id)
            return i;
    return -1;
}

QJsonArray workerOptions(KSampleLang lang)
{
    QJsonArray own;
    for (const Worker &w : kWorkers)
        own.append(QJsonObject{{"name", QString::fromUtf8(w.name)},
                               {"dept", QString::fromUtf8(w.dept)},
                               {"retired", w.retired}});
    QJsonArray agency;
    // Here "retired" goes out as the number 1 or as false, while the first group sends plain
    // booleans, so a reader of the answer has to take both forms.
    for (const Worker &w : kAgencyWorkers)
        agency.append(QJsonObject{{"name", QString::fromUtf8(w.name)},
                                  {"dept", QString::fromUtf8(w.dept)},
                                  {"retired", w.retired ? QJsonValue(1) : QJsonValue(false)}});
    return QJsonArray{
        QJsonObject{{"group", "direct"},
                    {"label", kSamplePick(lang, "Contrato direto", "直接契約", "Direct contract")},
                    {"items", own}},
        QJsonObject{{"group", "agency"}, {"label", "Agência Sol Nascente"}, {"items", agency}},
    };
}

// Filters by month and worker, then cuts out one page. The total and the count cover every match
// and not just the page shown, and the rows are dressed after the cut, so that work is done for 15
// rows at most.
void list(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    QString month = request.queryValue(QStringLiteral("month"));
    if (month.isEmpty())
        month = statementMonth();
    const QString worker = request.queryValue(QStringLiteral("worker"));
    const KSampleLang lang = kSampleLangOf(request);
    QJsonArray matching;
    double total = 0;
    QStringList names;
    for (const QJsonValue &v : rowsOf(server)) {
        const QJsonObject row = v.toObject();
        if (row.value("month").toString() != month)
            continue;
        // Names are collected before the worker filter is applied, so the choice keeps every
        // worker of the month even while one is selected.
        if (!names.contains(row.value("worker").toString()))
            names.append(row.value("worker").toString());
        if (!worker.isEmpty() && row.value("worker").toString() != worker)
            continue;
        matching.append(row);
        total += row.value("amount").toDouble();
    }
    // Rounds up: 26 matches give (26 + 14) / 15 = 2 pages. With no match the result would be 0,
    // and the minimum of 1 keeps the clamp below valid, since std::clamp needs its low bound not
    // above its high one.
    const int pages = std::max(1, int((matching.size() + kPerPage - 1) / kPerPage));
    // A missing or unreadable page reads as 0 and becomes 1; a page past the end becomes the last,
    // so 9 becomes 2 with 26 matches.
    const int pageNo = std::clamp(request.queryValue(QStringLiteral("page")).toInt(), 1, pages);
    QJsonArray rows;
    for (qsizetype i = (pageNo - 1) * kPerPage;
         i < std::min<qsizetype>(matching.size(), pageNo * kPerPage); ++i)
        rows.append(dressed(matching[i].toObject(), lang));
    QJsonObject t = texts(lang);
    t.insert("total_count", kSamplePick(lang, "%1 demonstrativos", "明細書 %1 件", "%1 statements")
                                .arg(matching.size()));
    t.insert("worker_count", kSamplePick(lang, "%1 terceirizados cadastrados", "登録委託者 %1 名",
                                         "%1 contractors registered")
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
        {"worker_options", workerOptions(lang)},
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
    // Lines kept by save_lines win and come back as they were sent, without being reckoned again.
    if (row.value("lines").isObject())
        return row.value("lines").toObject();
    // Works backwards from the amount so that the lines add up to it. For 277028 the rest is
    // 277028 - 12000 + 8000 = 273028, split into 169277, 68257 and what those two leave, 35494.
    // Then 12000 + 273028 - 8000 gives 277028 again.
    const double amount = row.value("amount").toDouble();
    const double haisou = 12000;
    const double deduct = 8000;
    const double rest = amount - haisou + deduct;
    const double cut = std::round(rest * 0.62);
    const double weld = std::round(rest * 0.25);
    const double extra = rest - cut - weld;
    // Prices and subtotals are kept as text without separators or decimals, a form subtotalOf can
    // read back when the lines are posted again.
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
    // Quantities are cut to whole pieces, so quantity times price can differ from the subtotal:
    // 169277 / 310 gives 546 pieces, and 546 x 310 is 169260. The subtotal is the figure that
    // counts.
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
    // A missing line, or a subtotal sent as a number and not as text, reads as an empty string
    // here and so counts 0. "12,500" loses its comma and counts 12500.
    QString text = line.toObject().value("subtotal").toString().trimmed();
    text.remove(u',');
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

// Draws the table from `lines` but the total from the row's amount, without comparing the two. A
// caller with unsaved lines therefore has to pass a row whose amount was already worked out from
// them, as act() does for the preview.
QByteArray statementPdf(const QJsonObject &row, const QJsonObject &lines)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter and then the writer before the buffer is read. The PDF
        // is completed only when painting ends, so taking the data inside the block would give an
        // unfinished file.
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
        // `y` is the baseline of the table's current line in the writer's units, which default to
        // 1200 per inch, and grows downwards. The closing rule and the total are placed from it,
        // so they move down with the number of lines.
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
            // Works on a copy and puts a minus sign before the text, as deductions are kept as
            // positive figures: "8000" prints as "-8000".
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
        // Rounds to whole yen before formatting, so 197380.5 is printed as 197381, and %L1 formats
        // the digits by the default locale.
        p.drawText(
            5600, y + 500,
            QStringLiteral("合計 ¥%L1").arg(qint64(std::round(row.value("amount").toDouble()))));
        p.setFont(QFont(QStringLiteral("Sans"), 9));
        p.drawText(600, y + 1400, QStringLiteral("Brisel Indústria Ltda. — 製造部"));
    }
    return buffer.data();
}

// Draws the invoice from worker, month and amount only. page() checks the invoice's "pdf" flag
// before calling; the function itself doesn't.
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
/// user, step 7), 2 waiting for the president, 3 approved; `returned` at stage 1 when the chief
/// sent it back.
struct Approval {
    int stage = 0;
    // Goes only with stage 1. Code that means "waiting for the chief" has to test both fields,
    // since a returned statement also has stage 1.
    bool returned = false;
    QString reason;
};

// An approval stored by an action wins over the row's initial pa_state. Both "" and "none" end as
// stage 0, so they behave alike here; "approved" starts at stage 3 and "pending" at the chief's
// step.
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

// Writes the approval twice: in full under its own key, and as one word in the row that the list
// sends out. `at` must be a position find() gave for `rows`. The array is changed in place and
// stored whole.
void storeApproval(KSampleServer &server, QJsonArray &rows, qsizetype at, const Approval &a)
{
    QJsonObject row = rows[at].toObject();
    server.state().insert(
        QStringLiteral("mfg_payments.pa.%1").arg(row.value("id").toInt()),
        QJsonDocument(
            QJsonObject{{"stage", a.stage}, {"returned", a.returned}, {"reason", a.reason}})
            .toJson(QJsonDocument::Compact));
    // The order of the tests matters: a returned approval is also at stage 1, so it has to be
    // caught before the fallback. Stages 1 and 2 both read "pending".
    row.insert("pa_state", a.stage == 0   ? ""
                           : a.returned   ? "returned"
                           : a.stage == 3 ? "approved"
                                          : "pending");
    rows[at] = row;
    store(server, rows);
}

// Turns the stage into the three steps shown. At stage 2, for example, creator and chief are
// "done" with their seals and the president is "now"; an empty state marks a step not reached yet.
// A returned statement shows the chief's step as "returned", with the reason in place of a date.
QJsonArray hankoOf(const Approval &a, KSampleLang lang)
{
    auto step = [lang](const char *pt, const char *ja, const char *en, const char *state,
                       const QString &seal, const QString &who, const QString &at) {
        return QJsonObject{{"label", kSamplePick(lang, pt, ja, en)},
                           {"state", state},
                           {"seal", seal},
                           {"who", who},
                           {"at", at}};
    };
    const bool sent = a.stage >= 1;
    // The seals are the stamps' own characters.
    return QJsonArray{
        step("Criação", "作成", "Created", sent ? "done" : "now",
             sent ? QStringLiteral("山田") : QString(), QStringLiteral("Yamada Taro"),
             sent ? QStringLiteral("2024-06-03")
                  : kSamplePick(lang, "Rascunho", "下書き", "Draft")),
        step("Chefe de seção", "課長確認", "Section chief",
             a.stage == 1   ? (a.returned ? "returned" : "you")
             : a.stage >= 2 ? "done"
                            : "",
             a.stage >= 2 ? QStringLiteral("リマ") : QString(),
             kSamplePick(lang, "Ana Lima (você)", "Ana Lima（あなた）", "Ana Lima (you)"),
             a.stage == 1
                 ? (a.returned
                        ? kSamplePick(lang, "Devolvido: ", "差戻し: ", "Returned: ") + a.reason
                        : kSamplePick(lang, "Sua vez", "あなたの番です", "Your turn"))
             : a.stage >= 2 ? QStringLiteral("2024-06-04")
                            : QString()),
        step("Presidente", "社長", "President",
             a.stage == 2   ? "now"
             : a.stage == 3 ? "done"
                            : "",
             a.stage == 3 ? QStringLiteral("佐藤") : QString(), QStringLiteral("Sato Kenji"),
             a.stage == 2   ? kSamplePick(lang, "Aguardando", "承認待ち", "Waiting")
             : a.stage == 3 ? QStringLiteral("2024-06-05")
                            : QString()),
    };
}

// Leaves out the key of an action that isn't on offer; only edit_lines is always present. Its rule
// has to match the lock in act() for save_lines, or the page would offer an edit that is then
// refused.
QJsonObject actionsOf(const Approval &a, bool confirmed, KSampleLang lang)
{
    QJsonObject acts{{"edit_lines", !confirmed && (a.stage == 0 || a.returned)}};
    if (a.stage == 0 || a.returned)
        acts.insert(
            "submit",
            QJsonObject{{"label", a.returned
                                      ? kSamplePick(lang, "Reenviar para aprovação",
                                                    "再度承認に回す", "Send for approval again")
                                      : kSamplePick(lang, "Enviar para aprovação", "承認に回す",
                                                    "Send for approval")},
                        {"tone", a.returned ? "danger" : "primary"}});
    // "mine" carries the step number as text, and act() accepts just 7 as approval_id. It is
    // offered only while the chief's seal is awaited, not after a return.
    if (a.stage == 1 && !a.returned) {
        acts.insert("cancel", true);
        acts.insert("mine", "7");
    }
    // Cancelling is still possible while the president's seal is missing; the flag is the number 1
    // here and a boolean above.
    if (a.stage == 2)
        acts.insert("cancel", 1);
    if (a.stage == 3)
        acts.insert("revoke", true);
    return acts;
}

// Stage 3 is tested first and carries the portal link. A returned statement is left out of the
// "sent" case although its stage is 1, and shares the empty tone with an unsent one, each with its
// own text.
QJsonObject alertOf(const Approval &a, KSampleLang lang)
{
    if (a.stage == 3)
        return {
            {"tone", "done"},
            {"text", kSamplePick(lang,
                                 "Aprovado por todos: o pagamento pode ser feito e o "
                                 "terceirizado vê o demonstrativo no portal.",
                                 "全員の承認が済みました。支払ができ、委託者はポータルで明細書を"
                                 "確認できます。",
                                 "Approved by everyone: the payment can be made and the "
                                 "contractor sees the statement on the portal.")},
            {"portal_link", "1"}};
    if (a.stage >= 1 && !a.returned)
        return {{"tone", "sent"},
                {"text", kSamplePick(lang, "Em aprovação: o pagamento espera os carimbos.",
                                     "承認中です。押印が揃うまで支払はできません。",
                                     "In approval: the payment waits for the seals.")}};
    return {{"tone", ""},
            {"text", a.returned
                         ? kSamplePick(lang, "Devolvido: corrija e envie de novo.",
                                       "差し戻されました。修正して再度承認に回してください。",
                                       "Returned: correct it and send it again.")
                         : kSamplePick(lang,
                                       "Não enviado: o pagamento fica bloqueado até a "
                                       "aprovação.",
                                       "未提出です。承認されるまで支払はできません。",
                                       "Not sent: the payment is blocked until it is "
                                       "approved.")}};
}

QString notFound(KSampleLang lang)
{
    return kSamplePick(lang, "Demonstrativo não encontrado", "明細書が見つかりません",
                       "Statement not found");
}

void answerNotFound(const std::shared_ptr<KLocalHttpExchange> &exchange, const QString &message)
{
    kSampleJson(exchange, 404,
                QJsonDocument(QJsonObject{{"error", "not_found"}, {"message", message}})
                    .toJson(QJsonDocument::Compact));
}

// Gathers one statement's row, lines and approval into one answer. The month comes from the row
// found by id, so a month in the request has no effect.
void view(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const int id = exchange->request().queryValue(QStringLiteral("id")).toInt();
    const KSampleLang lang = kSampleLangOf(exchange->request());
    const QJsonArray rows = rowsOf(server);
    const qsizetype at = find(rows, id);
    if (at < 0) {
        answerNotFound(exchange, notFound(lang));
        return;
    }
    const QJsonObject row = dressed(rows[at].toObject(), lang);
    // Records which statement is open, as act() takes the statement for pa_approve and pa_return
    // from here. It is set after the lookup, so an unknown id leaves the earlier one in place.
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
        {"hanko", hankoOf(approval, lang)},
        {"alert", alertOf(approval, lang)},
        {"hints",
         QJsonArray{
             QJsonObject{{"icon", "lock"},
                         {"text", kSamplePick(lang,
                                              "Depois do primeiro carimbo as linhas ficam "
                                              "travadas.",
                                              "最初の押印のあと、明細は編集できません。",
                                              "After the first seal the lines are locked.")}},
             QJsonObject{{"icon", "pen"},
                         {"text", kSamplePick(lang,
                                              "O carimbo usa o selo cadastrado no seu "
                                              "perfil.",
                                              "押印にはプロフィールに登録した印鑑を使います。",
                                              "The seal is the one registered in your "
                                              "profile.")}}}},
        {"actions", actionsOf(approval, !row.value("confirmed_at").toString().isEmpty(), lang)},
    };
    const QJsonObject out{
        {"t", texts(lang)},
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
        const KSampleLang lang = kSampleLangOf(request);
        const QJsonArray rows = rowsOf(server);
        const qsizetype at = find(rows, id);
        if (at < 0) {
            answerNotFound(exchange, notFound(lang));
            return;
        }
        const QJsonObject row = rows[at].toObject();
        // Applies only to the worker's invoice. Statement 9 has a file since 9 % 8 = 1, statement
        // 5 has not, and a statement without an invoice has an empty object where the flag reads
        // as false.
        if (op == u"invoice_pdf" && !row.value("invoice").toObject().value("pdf").toBool()) {
            answerNotFound(exchange, kSamplePick(lang, "Fatura sem PDF", "請求書のPDFはありません",
                                                 "The invoice has no PDF"));
            return;
        }
        exchange->respond(200, {{"Content-Type", "application/pdf"}},
                          op == u"pdf" ? statementPdf(row, linesOf(row)) : invoicePdf(row));
        return;
    }
    list(server, exchange);
}

// Handles every post. A seal action is looked at first, so gen_action is ignored when pa_action is
// present. Each branch answers once and returns; a body that isn't a JSON object gives empty
// values and ends at the unknown action with 400.
void act(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
    const QString action = body.value("gen_action").toString();
    const KSampleLang lang = kSampleLangOf(exchange->request());
    const auto say = [lang](const char *pt, const char *ja, const char *en) {
        return kSamplePick(lang, pt, ja, en);
    };
    QJsonArray rows = rowsOf(server);
    // `view` goes into the answer only when it is above 0, which is the case after create_manual.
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
                answer(422,
                       say("Esta etapa não é sua.", "この段階はあなたの担当ではありません。",
                           "This step is not yours."),
                       "danger");
                return;
            }
            // Any statement_id in the body is passed over here. When no statement was opened yet
            // the state gives 0, which find() doesn't know, and the answer is 404.
            id = server.state().value(QStringLiteral("mfg_payments.open")).toInt();
        }
        const qsizetype at = find(rows, id);
        if (at < 0) {
            answer(
                404,
                say("Aprovação não encontrada.", "承認が見つかりません。", "Approval not found."),
                "danger");
            return;
        }
        Approval a = approvalOf(server, rows[at].toObject());
        const QString reason = body.value("reason").toString().trimmed();
        if (pa == u"pa_submit") {
            // Sending again after a return clears the flag and the old reason, and the chief's
            // step starts over.
            a = {1, false, {}};
            storeApproval(server, rows, at, a);
            answer(200, say("Enviado para aprovação.", "承認に回しました。", "Sent for approval."),
                   "success");
        } else if (pa == u"pa_cancel") {
            // Back to stage 0, which clears the seals in hankoOf and opens the lines for editing
            // again unless the statement is confirmed.
            a = {};
            storeApproval(server, rows, at, a);
            answer(200,
                   say("Pedido de aprovação cancelado.", "承認依頼を取り消しました。",
                       "Approval request cancelled."),
                   "info");
        } else if (pa == u"pa_approve") {
            // Moves on to the president. No action in this function sets stage 3, so a statement
            // is fully approved only where its initial state says so.
            a = {2, false, {}};
            storeApproval(server, rows, at, a);
            answer(200,
                   say("Carimbado. Falta o carimbo do presidente.",
                       "押印しました。社長の押印待ちです。",
                       "Sealed. The president's seal is still missing."),
                   "success");
        } else if (pa == u"pa_return" || pa == u"pa_revoke") {
            if (reason.isEmpty()) {
                answer(422,
                       say("Informe o motivo.", "理由を入力してください。", "Give the reason."),
                       "warning");
                return;
            }
            // A return stays at stage 1 and keeps the reason for hankoOf to show; a revoke starts
            // over from stage 0.
            a = pa == u"pa_return" ? Approval{1, true, reason} : Approval{};
            storeApproval(server, rows, at, a);
            answer(200,
                   pa == u"pa_return"
                       ? say("Demonstrativo devolvido.", "明細書を差し戻しました。",
                             "Statement returned.")
                       : say("Aprovação revogada.", "承認を取り消しました。", "Approval revoked."),
                   "warning");
        } else {
            answer(400, say("Ação desconhecida.", "不明な操作です。", "Unknown action."), "danger");
        }
        return;
    }
    // Preview and save share the reading and adding up of the lines, so the PDF shows the total
    // that saving would store.
    if (action == u"save_lines" || action == u"preview_lines") {
        const qsizetype at = find(rows, body.value("statement_id").toInt());
        if (at < 0) {
            answer(404, notFound(lang), "danger");
            return;
        }
        QJsonObject row = rows[at].toObject();
        QJsonObject lines{{"pay", body.value("pay").toArray()},
                          {"deduct", body.value("deduct").toArray()}};
        if (body.value("haisou").isObject())
            lines.insert("haisou", body.value("haisou"));
        // Delivery 12000 plus payments of 100000 minus deductions of 8000 gives 104000. The
        // server's own sum decides, and an amount in the body is not read.
        double total = subtotalOf(lines.value("haisou"));
        for (const QJsonValue &v : lines.value("pay").toArray())
            total += subtotalOf(v);
        for (const QJsonValue &v : lines.value("deduct").toArray())
            total -= subtotalOf(v);
        QJsonObject shown = row;
        shown.insert("amount", total);
        // Answered before the lock and name checks, so a locked statement can be previewed too,
        // and nothing is stored.
        if (action == u"preview_lines") {
            exchange->respond(200, {{"Content-Type", "application/pdf"}},
                              statementPdf(shown, lines));
            return;
        }
        const Approval a = approvalOf(server, row);
        // The counterpart of edit_lines in actionsOf: a confirmed statement is locked, and so is
        // one under approval or approved, while a returned one can be corrected.
        if (!row.value("confirmed_at").toString().isEmpty() || (a.stage >= 1 && !a.returned)) {
            answer(422,
                   say("As linhas estão travadas: o demonstrativo já foi enviado.",
                       "明細書は提出済みのため、明細は編集できません。",
                       "The lines are locked: the statement was already sent."),
                   "danger");
            return;
        }
        QJsonArray all = lines.value("pay").toArray();
        for (const QJsonValue &v : lines.value("deduct").toArray())
            all.append(v);
        all.append(lines.value("haisou"));
        for (const QJsonValue &v : all) {
            // The one name that brings out a refusal on demand; it is compared whole and with its
            // case, apart from spaces at the ends.
            if (v.toObject().value("name").toString().trimmed() == u"RECUSAR") {
                answer(422,
                       say("Linha inválida: RECUSAR", "無効な行です: RECUSAR",
                           "Invalid line: RECUSAR"),
                       "danger");
                return;
            }
        }
        // From now on linesOf returns these lines instead of deriving them, and the amount stored
        // with them keeps the list's total and the PDF in agreement.
        shown.insert("lines", lines);
        rows[at] = shown;
        store(server, rows);
        answer(200,
               say("Linhas salvas. Novo total ¥%L1.",
                   "明細を保存しました。新しい合計は ¥%L1 です。", "Lines saved. New total ¥%L1.")
                   .arg(qint64(std::round(total))),
               "success");
        return;
    }
    if (action == u"confirm_statement" || action == u"delete_statement") {
        const qsizetype at = find(rows, body.value("statement_id").toInt());
        if (at < 0) {
            answer(404, notFound(lang), "danger");
            return;
        }
        QJsonObject row = rows[at].toObject();
        // Confirming is final for both actions: a confirmed statement can be neither confirmed
        // again nor deleted.
        if (!row.value("confirmed_at").toString().isEmpty()) {
            answer(422,
                   say("Este demonstrativo já foi confirmado.", "この明細書は確定済みです。",
                       "This statement was already confirmed."),
                   "danger");
            return;
        }
        if (action == u"confirm_statement") {
            row.insert("confirmed_at", kConfirmedNow);
            rows[at] = row;
            store(server, rows);
            answer(200,
                   say("Demonstrativo de %1 confirmado.", "%1 の明細書を確定しました。",
                       "Statement of %1 confirmed.")
                       .arg(row.value("worker").toString()),
                   "success");
        } else {
            // Shifts the rows behind it, so `at` no longer names this statement and isn't used
            // again.
            rows.removeAt(at);
            store(server, rows);
            answer(200,
                   say("Demonstrativo excluído.", "明細書を削除しました。", "Statement deleted."),
                   "info");
        }
        return;
    }
    if (action == u"create_manual") {
        const QString worker = body.value("worker").toString().trimmed();
        QString month = body.value("month").toString();
        // The same default as in list(), so the new statement turns up in the month shown there
        // when none is chosen.
        if (month.isEmpty())
            month = statementMonth();
        if (worker.isEmpty()) {
            answer(422,
                   say("Escolha o terceirizado.", "委託者を選択してください。",
                       "Choose the contractor."),
                   "warning");
            return;
        }
        for (const QJsonValue &v : rows) {
            const QJsonObject row = v.toObject();
            // Worker and month together must be unique. A worker of kWorkers is refused for the
            // initial month until that statement is deleted, but can get one in another month.
            if (row.value("worker").toString() == worker &&
                row.value("month").toString() == month) {
                answer(422,
                       say("%1 já tem um demonstrativo em %2.",
                           "%1 には %2 の明細書がすでにあります。",
                           "%1 already has a statement in %2.")
                           .arg(worker, month),
                       "warning");
                return;
            }
        }
        // Taken after the checks, so a refused post uses up no number. The first gets 100, the
        // next 101, and numbers of deleted statements don't come back, so an approval kept under
        // an old id can't reach a new statement.
        int next = server.state().value(kNextKey, 100).toInt();
        server.state().insert(kNextKey, next + 1);
        // Starts with amount 0, unconfirmed and not sent. Invoice and portal still follow from the
        // id: 100 % 4 = 0 gives a received invoice and 100 % 3 = 1 a pending invitation.
        rows.append(statement(next, worker, month, 0, false, QString()));
        store(server, rows);
        answer(200,
               say("Demonstrativo manual criado para %1.", "%1 の明細書を手動で作成しました。",
                   "Statement created by hand for %1.")
                   .arg(worker),
               "success", next);
        return;
    }
    answer(400, say("Ação desconhecida.", "不明な操作です。", "Unknown action."), "danger");
}

} // namespace mfg_payments_sample

namespace {
// Both routes share one path and differ in the method. They are namespace-scope objects, set up
// without a call here, and the string constants defined above them in this file are initialised
// first, as the order of definition decides.
const KSampleRoute kMfgPaymentsPage("GET", "/api/mobile/brisel/v1/mfg_payment_page.php",
                                    mfg_payments_sample::page);
const KSampleRoute kMfgPaymentsAct("POST", "/api/mobile/brisel/v1/mfg_payment_page.php",
                                   mfg_payments_sample::act);
} // namespace
