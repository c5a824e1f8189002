// The receivables ledger:
//   GET  receivables_page.php  the ledger: labels and texts in pt, ja or en by ui_lang, four key
//   figures (overdue,
//        received, due soon, open), the three filters with "all", 60 entries of both kinds
//        (receivables "r:<id>" and payables "p:<id>"; typed in by hand or imported from NF-e and
//        bank files; some with a service-order ticket and a document stage; settled imported
//        ones neither settleable nor editable; balances as numbers and as numeric texts), the
//        hero actions (new entry, bulk OCR, the web page in the browser, the invoice PDF),
//        the permissions settle, edit and reset, and `today`.
//   POST receivables_page.php  {"action":…} as JSON, or a multipart form for a settlement with
//        its receipt ("attachment"):
//        "settle" {id, record_kind, amount, event_date, notes, document_type}: lowers the
//             balance; more than the balance answers 422 {"message":"Saldo insuficiente"};
//        "delete" {id, record_kind}; "bulk_settle" {ids, event_date, notes}; "bulk_delete"
//             {ids}: over exactly five entries they carry out three and answer 409
//             {"partial":true,"message":…};
//        "reset_imported_receivables" {confirm_text}: "ZERAR" (trimmed, any case) brings the
//             imported entries back to their first state, anything else is 422.
//   Changes live as long as the server runs.
#include "receivables.h"

#include "multipart.h"
#include "sample_company.h"
#include "sample_server.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cmath>

namespace receivables_sample {

// Builds a demo ledger of sixty entries from arithmetic on their ids, sends it as one JSON page
// and carries out the actions posted against it. A row is both the record and its display: rowOf
// works out the texts from a few figures, and rebuilt reads those figures back out of a row to
// make it again with a new balance or in another language. The rows live under this key in the
// server's state as compact JSON, absent until an action first saves. So page only reads, while
// act loads the rows, changes its own copy and must call store for a change to last.
const QString kStateKey = QStringLiteral("receivables.rows");

// Each line holds a key, then the texts in Portuguese, Japanese and English, in that order. The %d
// marks go out unfilled, so a changed text has to keep its mark in all three languages. The word
// ZERAR stays the same in each language because act compares the typed text with exactly that
// word.
const KSampleText kLabels[] = {
    {"tm_chart_btn_open", "Gráfico financeiro", "財務グラフ", "Finance chart"},
    {"financial_receivable_settlement_action", "Registrar baixa", "入金を記録", "Record payment"},
    {"financial_receivables_reset_action", "Zerar importados", "取込分をリセット",
     "Reset imported"},
    {"filter", "Filtros", "絞り込み", "Filters"},
    {"financial_receivables_recent_title", "Lançamentos recentes", "最近の明細", "Recent entries"},
    {"status", "Situação", "状態", "Status"},
    {"financial_table_source", "Origem", "取込元", "Source"},
    {"type", "Tipo", "種類", "Type"},
    {"search", "Buscar", "検索", "Search"},
    {"financial_dashboard_search_placeholder", "Número, cliente, OS, categoria…",
     "番号、取引先、作業指示、区分…", "Number, client, work order, category…"},
    {"clear_filters", "Limpar filtros", "絞り込みを解除", "Clear filters"},
    {"financial_receivables_recent_hint",
     "Contas a receber e a pagar da empresa. Toque num lançamento para ver os detalhes.",
     "会社の売掛金と買掛金。明細をタップすると詳細が開きます。",
     "The company's receivables and payables. Tap an entry to see its details."},
    {"finance_bulk_select_all", "Selecionar página", "ページを選択", "Select page"},
    {"finance_bulk_selected", "%d selecionado(s)", "%d 件を選択", "%d selected"},
    {"finance_bulk_deselect_all", "Limpar seleção", "選択を解除", "Clear selection"},
    {"finance_bulk_settle", "Baixar selecionados", "選択分を消込", "Settle selected"},
    {"finance_bulk_delete", "Excluir selecionados", "選択分を削除", "Delete selected"},
    {"financial_invoice_number", "Documento", "伝票", "Document"},
    {"clients", "Cliente / fornecedor", "取引先", "Client / supplier"},
    {"demand", "Demanda", "案件", "Job"},
    {"due_date", "Vencimento", "期日", "Due date"},
    {"financial_total", "Valor", "金額", "Amount"},
    {"actions", "Ações", "操作", "Actions"},
    {"no_results", "Nenhum lançamento encontrado com esses filtros.",
     "この条件に合う明細はありません。", "No entries match these filters."},
    {"financial_receivables_empty", "Ainda não há lançamentos.", "明細はまだありません。",
     "No entries yet."},
    {"finance_pg_showing", "Mostrando", "表示中", "Showing"},
    {"finance_pg_of", "de", "/", "of"},
    {"finance_pg_per_page", "Por página", "1 ページの件数", "Per page"},
    {"all", "Todos", "すべて", "All"},
    {"financial_doc_stage_title", "Etapa", "段階", "Stage"},
    {"details", "Detalhes", "詳細", "Details"},
    {"ai_record_button_title", "Assistente do registro", "登録アシスタント", "Record assistant"},
    {"financial_action_settle", "Dar baixa", "消込", "Settle"},
    {"financial_edit_account_title", "Editar lançamento", "明細を編集", "Edit entry"},
    {"delete", "Excluir", "削除", "Delete"},
    {"financial_receivables_reset_title", "Zerar lançamentos importados", "取込明細のリセット",
     "Reset imported entries"},
    {"financial_modal_settle_title", "Registrar baixa", "入金を記録", "Record payment"},
    {"financial_modal_delete_confirm_title", "Excluir lançamento", "明細を削除", "Delete entry"},
    {"financial_receivables_reset_help",
     "Todos os lançamentos importados voltam ao estado da importação. Os lançamentos manuais "
     "não mudam. Para confirmar, digite ZERAR.",
     "取り込んだ明細はすべて取込時の状態に戻ります。手入力の明細は変わりません。確認のため ZERAR "
     "と入力してください。",
     "Every imported entry goes back to how it was imported. Entries typed in by hand do not "
     "change. To confirm, type ZERAR."},
    {"financial_receivables_reset_confirm_label", "Digite ZERAR para confirmar",
     "確認のため ZERAR と入力", "Type ZERAR to confirm"},
    {"financial_modal_delete_confirm_body",
     "Este lançamento e os seus anexos serão excluídos. Esta ação não pode ser desfeita.",
     "この明細と添付ファイルが削除されます。この操作は元に戻せません。",
     "This entry and its attachments will be deleted. This cannot be undone."},
    {"finance_bulk_delete_confirm", "Excluir %d lançamento(s)? Esta ação não pode ser desfeita.",
     "%d 件の明細を削除しますか？この操作は元に戻せません。",
     "Delete %d entries? This cannot be undone."},
    {"finance_bulk_settle_confirm", "Dar baixa no saldo total de %d lançamento(s) na data abaixo.",
     "%d 件の明細の残高全額を下の日付で消し込みます。",
     "Settle the whole balance of %d entries on the date below."},
    {"financial_dashboard_filter_open", "Em aberto", "未決済", "Open"},
    {"financial_payable_settlement_partial_hint",
     "Para uma baixa parcial, informe um valor menor que o saldo.",
     "一部入金の場合は残高より少ない金額を入力してください。",
     "For a partial payment, enter less than the balance."},
    {"financial_settlement_amount_label", "Valor da baixa", "消込金額", "Amount paid"},
    {"financial_settlement_amount_required", "Informe um valor maior que zero.",
     "0 より大きい金額を入力してください。", "Enter an amount above zero."},
    {"financial_settlement_amount_exceeds_balance", "O valor passa do saldo em aberto.",
     "金額が未決済残高を超えています。", "The amount is more than the open balance."},
    {"financial_settlement_date_label", "Data da baixa (AAAA-MM-DD)", "消込日(YYYY-MM-DD)",
     "Payment date (YYYY-MM-DD)"},
    {"financial_settlement_notes_label", "Observações", "備考", "Notes"},
    {"financial_settlement_notes_placeholder", "Ex.: depósito no Banco Yucho",
     "例:ゆうちょ銀行へ入金", "E.g. deposit at Yucho Bank"},
    {"financial_attachment_doc_type_label", "Tipo de documento", "書類の種類", "Document type"},
    {"financial_attachment_doc_type_receipt", "Recibo", "領収書", "Receipt"},
    {"financial_attachment_doc_type_nohinsho", "Nota de entrega (nohinsho)", "納品書",
     "Delivery note (nohinsho)"},
    {"financial_attachment_doc_type_seikyusho", "Fatura (seikyusho)", "請求書",
     "Invoice (seikyusho)"},
    {"financial_attachment_doc_type_other", "Outro", "その他", "Other"},
    {"financial_payable_attach_receipt", "Comprovante", "証憑", "Proof"},
    {"optional", "opcional", "任意", "optional"},
    {"qos_btn_choose_file", "Escolher arquivo", "ファイルを選択", "Choose a file"},
    {"financial_modal_settle_confirm_body", "A baixa fica registrada no histórico do lançamento.",
     "消込は明細の履歴に記録されます。", "The payment is kept in the entry's history."},
    {"cancel", "Cancelar", "キャンセル", "Cancel"},
    {"confirm", "Confirmar", "確定", "Confirm"},
};

// page sends the whole table in the asked language with each answer, so a new text needs only a
// new line in kLabels.
QJsonObject labels(KSampleLang lang)
{
    return kSampleTexts(lang, kLabels);
}

// The name is shown as it stands in all languages; only the category is translated.
struct Party {
    const char *name;
    KSamplePhrase category; // what the entries with the party are for
};

// An entry finds its party by its id modulo the size of this list: id 9 gives 9 % 8 = 1, the
// second client. The party is not read back from a saved row, so adding, removing or reordering
// lines here also changes the client of entries already saved.
const Party kClients[] = {
    {"Metalúrgica Hamada Ltda.", {"Usinagem sob encomenda", "受注加工", "Custom machining"}},
    {"Toyoda Autopeças do Brasil", {"Peças estampadas", "プレス部品", "Stamped parts"}},
    {"Construtora Okinawa", {"Estruturas metálicas", "鉄骨構造", "Steel structures"}},
    {"Padaria Sakura", {"Manutenção de fornos", "オーブンの保守", "Oven maintenance"}},
    {"Hospital Santa Cruz de Oizumi", {"Manutenção predial", "建物の保守", "Building maintenance"}},
    {"Transportes Yamanaka", {"Carrocerias", "トラック車体", "Truck bodies"}},
    {"Escola Internacional Gunma", {"Mobiliário metálico", "金属家具", "Steel furniture"}},
    {"Agropecuária Nakamura", {"Silos e tanques", "サイロ・タンク", "Silos and tanks"}},
};

// Chosen by id like the clients, but with this list's own size: payable 8 gives 8 % 6 = 2, the
// third supplier.
const Party kSuppliers[] = {
    {"Aços Kanto Comércio", {"Matéria-prima", "原材料", "Raw material"}},
    {"Tokyo Gas Industrial", {"Gases industriais", "工業用ガス", "Industrial gases"}},
    {"Energia Gunma Denryoku", {"Energia elétrica", "電力", "Electricity"}},
    {"Ferramentaria Ueda", {"Ferramentas", "工具", "Tools"}},
    {"Yamato Logística", {"Frete", "運賃", "Freight"}},
    {"Imobiliária Ota", {"Aluguel do galpão", "倉庫の賃料", "Warehouse rent"}},
};

// Rounds to whole yen, halves away from zero, and always groups with English commas whatever the
// page's language: 977000.5 becomes ¥977,001. Only the text is rounded; the row keeps the exact
// figure in total_value.
QString yen(double value)
{
    return QStringLiteral("¥") + QLocale(QLocale::English).toString(qint64(std::llround(value)));
}

// Day first in all three languages. This form is only for showing; rebuilt reads the dates back
// from the ISO fields, so the pattern can change without touching saved rows.
QString shown(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

// One entry as the ledger shows it, its texts worked out from its figures.
QJsonObject rowOf(int id, bool payable, const QString &source, double total, double balance,
                  const QDate &issued, const QDate &due, int ticket, const QString &stage,
                  KSampleLang lang = KSampleLang::Pt)
{
    // Binds the language once, so that each text below names just its three versions.
    const auto pick = [lang](const char *pt, const char *ja, const char *en) {
        return kSamplePick(lang, pt, ja, en);
    };
    // Read on each call and not saved with the row, so a stored entry turns from open to due soon
    // to overdue as the company's date moves on, without any action.
    const QDate today = kSampleCompanyToday();
    // The two lists differ in length, so each index is taken modulo its own list's size.
    const Party &party =
        payable ? kSuppliers[id % std::size(kSuppliers)] : kClients[id % std::size(kClients)];
    const QString category = pick(party.category.pt, party.category.ja, party.category.en);
    const QString kind = payable ? QStringLiteral("payable") : QStringLiteral("receivable");
    // The key that find compares and that the bulk actions send back. The prefix carries the kind,
    // so entry 8, a payable, is found as p:8 and not as r:8.
    const QString key =
        (payable ? QStringLiteral("p:") : QStringLiteral("r:")) + QString::number(id);
    // Payables count from 4100 and receivables are padded to four digits: id 4 gives NF-4104 and
    // id 1 gives INV-0001, each followed by the year of issue.
    const QString title =
        payable ? QStringLiteral("NF-%1/%2").arg(4100 + id).arg(issued.year())
                : QStringLiteral("INV-%1/%2").arg(id, 4, 10, QLatin1Char('0')).arg(issued.year());
    // A tiny remainder counts as nothing, so leftovers of floating-point subtraction do not keep a
    // paid entry open.
    const bool settled = balance <= 0.000001;
    // Any balance below the total means something was paid; no separate record of the payments is
    // needed to tell.
    const bool partial = !settled && balance < total;
    // Negative when the due date has passed, 0 on the day itself.
    const qint64 days = today.daysTo(due);
    QString group;
    QJsonObject status;
    QString dueClass;
    QString dueHint;
    // The order of the cases matters. Settled comes first, so a paid entry is not called overdue
    // however old it is. Overdue comes before partial: entry 7 starts with 40% open but fell due
    // 37 days ago, so it is in the overdue group and the partial filter's value does not match it.
    if (settled) {
        group = QStringLiteral("settled");
        status = {{"label", pick("Liquidado", "決済済み", "Settled")}, {"class", "settled"}};
    } else if (days < 0) {
        group = QStringLiteral("overdue");
        status = {{"label", pick("Vencido", "期限超過", "Overdue")}, {"class", "overdue"}};
        dueClass = QStringLiteral("overdue");
        // The sign is turned so that the text shows a positive count: days of -37 reads as 37 days
        // overdue.
        dueHint = pick("%1 dia(s) em atraso", "%1 日超過", "%1 day(s) overdue").arg(-days);
    } else {
        // These group names are the values of the status filter in page; a new group needs an
        // option there as well.
        group = partial ? QStringLiteral("partial") : QStringLiteral("open");
        status = partial ? QJsonObject{{"label", pick("Parcial", "一部入金", "Partial")},
                                       {"class", "warning"}}
                         : QJsonObject{{"label", pick("Em aberto", "未決済", "Open")},
                                       {"class", "billed"}};
        // Due today up to seven days ahead counts as soon. Later entries leave the class and the
        // hint empty. Entry 5 starts out exactly here: issued 60 days ago with a term of 60 days,
        // so days is 0 and it reads as due today.
        if (days <= 7) {
            dueClass = QStringLiteral("soon");
            dueHint = days == 0
                          ? pick("vence hoje", "本日期日", "due today")
                          : pick("vence em %1 dia(s)", "あと %1 日", "due in %1 day(s)").arg(days);
        }
    }
    // Whatever is neither manual nor nfe is labelled as a bank import, so a new source needs its
    // own case here and an option in the source filter.
    const QString sourceLabel = source == u"manual" ? pick("Manual", "手入力", "Manual")
                                : source == u"nfe"
                                    ? pick("Importado NF-e", "NF-e 取込", "Imported NF-e")
                                    : pick("Importado banco", "銀行取込", "Imported bank file");
    // Besides what is shown, the row has to carry all that rebuilt needs: id, kind, source,
    // total_value, issued_iso, due_iso, ticket_no and stage, with balance read through balanceOf.
    // Leaving one out would not fail at once; the entry would lose that value the next time it is
    // settled or translated.
    QJsonObject row{
        {"key", key},
        {"id", id},
        {"kind", kind},
        {"title", title},
        {"issue_date", shown(issued)},
        {"category", category},
        {"client", party.name},
        {"source", source},
        {"source_label", sourceLabel},
        {"due_date", shown(due)},
        {"due_class", dueClass},
        {"due_hint", dueHint},
        {"status", status},
        {"status_group", group},
        {"total", yen(total)},
        {"balance_label",
         partial ? pick("Saldo: ", "残高:", "Balance: ") + yen(balance) : QString()},
        // Every third entry carries its balance as text, as the server's older lists do.
        {"balance",
         id % 3 == 0 ? QJsonValue(QString::number(balance, 'f', 2)) : QJsonValue(balance)},
        {"total_value", total},
        {"can_settle", !settled},
        {"can_edit", !settled || source == u"manual"},
        {"detail", QJsonObject{{"route", "receivable_detail"},
                               {"id", id},
                               {"args", QJsonObject{{"kind", kind}}}}},
        {"edit",
         source == u"manual"
             ? QJsonObject{{"route", "receivable_form"},
                           {"id", id},
                           {"args", QJsonObject{{"kind", kind}}}}
             : QJsonObject{{"route", "web"},
                           {"url",
                            QStringLiteral("/modules/financeiro/lancamento.php?id=%1").arg(id)}}},
        {"ai_type", payable ? "financial_payable" : "financial_receivable"},
        {"issued_iso", issued.toString(Qt::ISODate)},
        {"due_iso", due.toString(Qt::ISODate)},
        {"ticket_no", ticket},
        {"stage", stage},
    };
    // Stays an empty object when there is no ticket, so the field is present in each row.
    QJsonObject ticketObject;
    if (ticket > 0)
        ticketObject = {
            {"label", QStringLiteral("OS #%1").arg(ticket)},
            {"hint", pick("Ordem de serviço %1 — %2", "作業指示 %1 — %2", "Work order %1 — %2")
                         .arg(ticket)
                         .arg(category)},
            {"destination",
             QJsonObject{
                 {"route", "web"},
                 {"url", QStringLiteral("/modules/tickets/gyoumu/view.php?id=%1").arg(ticket)}}}};
    row["ticket"] = ticketObject;
    QJsonObject workflow;
    // A settled entry shows no stage even if it has one. Entry 12 has the stage sent but starts
    // settled, so its workflow is empty, while the stage field itself is kept.
    if (!stage.isEmpty() && !settled) {
        // Any stage other than sent is shown as a checked delivery note.
        const bool sent = stage == u"sent";
        workflow = {
            {"label", sent ? pick("Fatura enviada", "請求書送付済み", "Invoice sent")
                           : pick("Nohinsho conferido", "納品書確認済み", "Nohinsho checked")},
            {"class", sent ? "billed" : "success"},
            {"hint",
             sent ? pick("Fatura enviada ao cliente por e-mail", "請求書をメールで顧客に送付済み",
                         "Invoice e-mailed to the client")
                  : pick("Nota de entrega conferida pelo almoxarifado",
                         "納品書を資材倉庫で確認済み", "Delivery note checked by the stores")}};
    }
    row["workflow"] = workflow;
    // One line of the texts as shown, in the row's own language, so the words to search by are
    // those the user sees. It has to be built after the status and the labels. An entry without a
    // ticket just leaves an extra space.
    row["search"] = QStringList{title,
                                party.name,
                                category,
                                ticket > 0 ? QStringLiteral("OS #%1").arg(ticket) : QString(),
                                sourceLabel,
                                shown(due),
                                status.value("label").toString(),
                                yen(total)}
                        .join(u' ');
    return row;
}

// The same ids give the same amounts, sources and states on each call; only the dates follow the
// current day. Both a ledger not yet saved and a reset of the imported entries are built from
// this.
QJsonArray initialRows()
{
    // The entries lie about today, so that the ledger has something overdue, something due
    // soon and something settled whatever the company's date.
    const QDate today = kSampleCompanyToday();
    QJsonArray rows;
    for (int id = 1; id <= 60; ++id) {
        // Every fourth entry is a payable, 15 of the 60.
        const bool payable = id % 4 == 0;
        // The bank test comes first, so entry 15, divisible by both 5 and 3, is a bank import.
        const QString source = id % 5 == 0   ? QStringLiteral("bank")
                               : id % 3 == 0 ? QStringLiteral("nfe")
                                             : QStringLiteral("manual");
        // Spreads the amounts from 48,000 up to a little under 1.95 million, with half-yen parts
        // that exercise the rounding. For id 1: 73129 % 1900 = 929, so 48000 + 929000 + 0.5 =
        // 977000.5.
        const double total = 48000.0 + double((id * 73129) % 1900) * 1000.0 + (id % 7) * 0.5;
        // Multiples of 6 are also multiples of 3, so the entries that start settled are all
        // imported, such as 6 from nfe and 30 from bank. These are the ones that can be neither
        // settled nor edited; a settled manual entry arises only through a settlement.
        const int state = id % 6; // 0 settled, 1 partial, others open
        // A partial entry has 40% left, rounded to whole yen: 977000.5 * 0.4 = 390800.2 gives
        // 390800 for id 1.
        const double balance = state == 0 ? 0.0 : state == 1 ? std::round(total * 0.4) : total;
        // Issued between 5 and 99 days ago. For id 1 that is 11 + 5 = 16 days.
        const QDate issued = today.addDays(-((id * 11) % 95) - 5);
        // Terms of 30, 45 or 60 days by id. Entry 1 gets 45 and falls due in 29 days; entry 3 gets
        // 30, was issued 38 days ago and is 8 days overdue.
        const QDate due = issued.addDays(30 + (id % 3) * 15);
        // Zero means no ticket. Ids that leave 1 when divided by 4 get one, such as 1201 for id 1,
        // so a payable, divisible by 4, has none.
        const int ticket = id % 4 == 1 ? 1200 + id : 0;
        // Sent wins where both tests hold, as for id 17, which leaves 2 by 5 and 3 by 7.
        const QString stage = id % 5 == 2   ? QStringLiteral("sent")
                              : id % 7 == 3 ? QStringLiteral("checked")
                                            : QString();
        // Built in Portuguese, the default; page puts the texts into the asked language when it
        // answers.
        rows.append(rowOf(id, payable, source, total, balance, issued, due, ticket, stage));
    }
    return rows;
}

// Gives the caller its own copy; changing it does not touch the server's state until store is
// called.
QJsonArray rowsOf(KSampleServer &server)
{
    // Tests whether something was saved, not whether it has entries: a ledger emptied by deletions
    // is saved as an empty array and stays empty instead of filling up again.
    const QVariant stored = server.state().value(kStateKey);
    if (stored.isValid())
        return QJsonDocument::fromJson(stored.toByteArray()).array();
    // Not saved here, so until the first stored action the entries are made anew on each request
    // and their dates move with the day.
    return initialRows();
}

// Replaces the whole list at once. From the first call on, the issue and due dates of the entries
// are fixed.
void store(KSampleServer &server, const QJsonArray &rows)
{
    server.state().insert(kStateKey, QJsonDocument(rows).toJson(QJsonDocument::Compact));
}

// The row again after its balance changed, its texts in `lang`.
QJsonObject rebuilt(const QJsonObject &row, double balance, KSampleLang lang = KSampleLang::Pt)
{
    // Goes through rowOf again rather than patching the balance, because the status, the class,
    // the permissions, the workflow and the search text all depend on it. The total is passed on
    // unchanged, which lets rowOf see a lowered balance as partial.
    return rowOf(row.value("id").toInt(), row.value("kind").toString() == u"payable",
                 row.value("source").toString(), row.value("total_value").toDouble(), balance,
                 QDate::fromString(row.value("issued_iso").toString(), Qt::ISODate),
                 QDate::fromString(row.value("due_iso").toString(), Qt::ISODate),
                 row.value("ticket_no").toInt(), row.value("stage").toString(), lang);
}

double balanceOf(const QJsonObject &row)
{
    const QJsonValue v = row.value("balance");
    return v.isString() ? v.toString().toDouble() : v.toDouble();
}

// Keeps the balance and changes only the texts. The result is for the answer; act saves rows with
// Portuguese texts whatever the language of the request.
QJsonObject inLanguage(const QJsonObject &row, KSampleLang lang)
{
    return rebuilt(row, balanceOf(row), lang);
}

// The key figures: the receivables' own, then what is overdue and due soon to pay, the figures
// the finance overview gives of the same ledger.
QJsonArray kpis(KSampleServer &server, KSampleLang lang)
{
    const auto pick = [lang](const char *pt, const char *ja, const char *en) {
        return kSamplePick(lang, pt, ja, en);
    };
    // The totals come from the shared ledger function and not from the rows that page has just
    // built, so the figures do not depend on anything done to that array.
    const KSampleLedgerTotals in = kSampleLedgerTotals(server, KSampleLedgerKind::Receivable);
    const KSampleLedgerTotals out = kSampleLedgerTotals(server, KSampleLedgerKind::Payable);
    return QJsonArray{
        QJsonObject{{"key", "receivable_overdue"},
                    {"label", pick("A receber vencido", "売掛金の期限超過", "Receivables overdue")},
                    {"value", yen(in.overdue)},
                    {"tone", "danger"}},
        QJsonObject{{"key", "receivable_received"},
                    {"label", pick("Recebido", "入金済み", "Received")},
                    {"value", yen(in.received)},
                    {"tone", "success"}},
        QJsonObject{{"key", "receivable_within_7"},
                    {"label", pick("A receber em 7 dias", "7 日以内に入金予定",
                                   "Receivables due within 7 days")},
                    {"value", yen(in.within7)},
                    {"tone", "warning"}},
        QJsonObject{{"key", "receivable_open"},
                    {"label", pick("A receber em aberto", "未入金の売掛金", "Receivables open")},
                    {"value", yen(in.open)},
                    {"tone", "open"}},
        QJsonObject{{"key", "payable_overdue"},
                    {"label", pick("A pagar vencido", "買掛金の期限超過", "Payables overdue")},
                    {"value", yen(out.overdue)},
                    {"tone", "danger"}},
        QJsonObject{{"key", "payable_within_7"},
                    {"label",
                     pick("A pagar em 7 dias", "7 日以内に支払予定", "Payables due within 7 days")},
                    {"value", yen(out.within7)},
                    {"tone", "warning"}},
    };
}

// Uses the key of each text as the filter's value, so these keys must equal what rowOf writes in
// status_group, source and kind. The value all is the exception: no row carries it.
QJsonArray options(KSampleLang lang, std::initializer_list<KSampleText> list)
{
    QJsonArray out;
    for (const KSampleText &option : list)
        out.append(QJsonObject{{"value", option.key},
                               {"label", kSamplePick(lang, option.pt, option.ja, option.en)}});
    return out;
}

// Sends the complete ledger without filtering or paging; the filters go along only as lists of
// choices. Nothing is saved, so loading the page any number of times leaves the state as it was.
void page(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KSampleLang lang = kSampleLangOf(exchange->request());
    const auto pick = [lang](const char *pt, const char *ja, const char *en) {
        return kSamplePick(lang, pt, ja, en);
    };
    // The stored entries keep their figures; their texts are worked out in the asked language.
    QJsonArray rows;
    // Each row is made again even when Portuguese is asked for, which also brings the status and
    // the due hints of saved rows up to the current date.
    for (const QJsonValue &value : rowsOf(server))
        rows.append(inLanguage(value.toObject(), lang));
    QJsonObject out{
        {"title", pick("Contas a receber e a pagar", "売掛金・買掛金", "Receivables and payables")},
        {"kana", "うりかけきん・かいかけきん"},
        {"subtitle", pick("Faturas emitidas, contas a pagar e lançamentos importados da empresa",
                          "発行した請求書、支払予定、取り込んだ明細",
                          "Invoices issued, bills to pay and the company's imported entries")},
        {"kpis", kpis(server, lang)},
        {"filters",
         QJsonObject{
             {"status", options(lang, {{"all", "Todas", "すべて", "All"},
                                       {"open", "Em aberto", "未決済", "Open"},
                                       {"overdue", "Vencidas", "期限超過", "Overdue"},
                                       {"partial", "Parciais", "一部入金", "Partial"},
                                       {"settled", "Liquidadas", "決済済み", "Settled"}})},
             {"source",
              options(lang, {{"all", "Todas", "すべて", "All"},
                             {"manual", "Manual", "手入力", "Manual"},
                             {"nfe", "Importado NF-e", "NF-e 取込", "Imported NF-e"},
                             {"bank", "Importado banco", "銀行取込", "Imported bank file"}})},
             {"kind", options(lang, {{"all", "Todos", "すべて", "All"},
                                     {"receivable", "A receber", "売掛", "Receivable"},
                                     {"payable", "A pagar", "買掛", "Payable"}})},
         }},
        {"rows", rows},
        {"labels", labels(lang)},
        {"permissions", QJsonObject{{"settle", true}, {"edit", true}, {"reset", true}}},
        {"hero_actions",
         QJsonArray{
             QJsonObject{{"label", pick("Novo lançamento", "明細を追加", "New entry")},
                         {"icon", "fas fa-plus"},
                         {"destination", QJsonObject{{"route", "receivable_form"}, {"id", 0}}}},
             QJsonObject{{"label",
                          pick("Leitura em lote (OCR)", "一括読み取り(OCR)", "Bulk reading (OCR)")},
                         {"icon", "fas fa-wand-magic-sparkles"},
                         {"destination", QJsonObject{{"route", "bulk_ocr"}}}},
             QJsonObject{
                 {"label", pick("Abrir no navegador", "ブラウザで開く", "Open in the browser")},
                 {"icon", "fas fa-gauge"},
                 {"destination", QJsonObject{{"route", "browser"},
                                             {"url", "/modules/financeiro/contas_receber.php"}}}},
             QJsonObject{{"label", pick("Relatório em PDF", "PDF レポート", "PDF report")},
                         {"icon", "fas fa-file-pdf"},
                         {"op", "pdf"},
                         {"download", false}},
         }},
        {"today", kSampleCompanyToday(server).toString(Qt::ISODate)},
    };
    kSampleJson(exchange, 200, QJsonDocument(out).toJson(QJsonDocument::Compact));
}

// The request's fields: a JSON body, or the text fields of a multipart form.
QJsonObject bodyOf(const KLocalHttpRequest &request, QString *attachment)
{
    // The form is tried first; only a request that does not parse as one is read as JSON. Form
    // values all arrive as text, while JSON can hold numbers, which is why keyOf accepts an id in
    // both forms.
    if (const std::optional<QList<KSamplePart>> parts = kSampleMultipart(request)) {
        QJsonObject out;
        for (const KSamplePart &part : *parts) {
            if (part.file) {
                // Only the file's name is taken, for the wording of the answer. Other files are
                // skipped, so file content does not end up among the text fields.
                if (part.name == u"attachment" && attachment)
                    *attachment = part.fileName;
                continue;
            }
            out[part.name] = QString::fromUtf8(part.value);
        }
        return out;
    }
    // A body that is not a JSON object gives an empty object. The action is then empty too, and
    // act answers 400.
    return QJsonDocument::fromJson(request.body).object();
}

// Gives -1 when no row has the key. An index holds only until the next removal, since removeAt
// moves the later rows up, so look it up again after each change.
qsizetype find(const QJsonArray &rows, const QString &key)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].toObject().value("key").toString() == key)
            return i;
    }
    return -1;
}

// Builds the key that rowOf gave the row, for the single actions: id 8 with the kind payable gives
// p:8. Any other kind, or none, counts as a receivable. A missing id becomes 0, which no entry
// has, so the lookup finds nothing.
QString keyOf(const QJsonObject &body)
{
    const QString kind = body.value("record_kind").toString();
    const QJsonValue id = body.value("id");
    const QString number = id.isString() ? id.toString() : QString::number(id.toInteger());
    return (kind == u"payable" ? QStringLiteral("p:") : QStringLiteral("r:")) + number;
}

// Handles one action per request. Each branch sends exactly one answer and returns; a refused
// action leaves before store and so changes nothing.
void act(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    QString attachment;
    const QJsonObject body = bodyOf(exchange->request(), &attachment);
    const QString action = body.value("action").toString();
    QJsonArray rows = rowsOf(server);
    const KSampleLang lang = kSampleLangOf(exchange->request());
    const auto pick = [lang](const char *pt, const char *ja, const char *en) {
        return kSamplePick(lang, pt, ja, en);
    };
    // Adds ok only for status 200 and partial only when asked, so a client can tell a half-done
    // bulk action from a plain refusal with the same status 409.
    const auto answer = [&](int status, const QString &message, bool partial = false) {
        QJsonObject out{{"message", message}};
        if (status == 200)
            out["ok"] = true;
        if (partial)
            out["partial"] = true;
        kSampleJson(exchange, status, QJsonDocument(out).toJson(QJsonDocument::Compact));
    };

    if (action == u"settle") {
        const qsizetype at = find(rows, keyOf(body));
        if (at < 0) {
            answer(404, pick("Lançamento não encontrado.", "明細が見つかりません。",
                             "Entry not found."));
            return;
        }
        const QJsonObject row = rows[at].toObject();
        const double balance = balanceOf(row);
        // The amount is expected as text with a decimal point. A JSON number, a missing field or
        // text such as 12,5 reads as 0 and ends in the 422 below.
        const double amount = body.value("amount").toString().toDouble();
        // Has to come before the check of the amount: a settled entry has a balance of 0, so any
        // amount would otherwise be answered as too high instead of already settled.
        if (!row.value("can_settle").toBool()) {
            answer(409, pick("Este lançamento já está liquidado.", "この明細は決済済みです。",
                             "This entry is already settled."));
            return;
        }
        // The small margin lets a payment of the full balance through despite floating-point
        // error. Zero and negative amounts get the same answer as too large ones.
        if (amount <= 0 || amount > balance + 0.00001) {
            answer(422, pick("Saldo insuficiente", "残高が足りません", "Balance too low"));
            return;
        }
        // The margin above can leave a difference just below zero, which max turns into 0. For
        // entry 1 with 390800 open, paying 100000 leaves 290800 and it stays partial; paying
        // 390800 settles it.
        rows[at] = rebuilt(row, std::max(0.0, balance - amount));
        store(server, rows);
        answer(200, attachment.isEmpty()
                        ? pick("Baixa registrada.", "消込を記録しました。", "Payment recorded.")
                        : pick("Baixa registrada com o comprovante %1.",
                               "証憑 %1 とともに消込を記録しました。",
                               "Payment recorded with the proof %1.")
                              .arg(attachment));
        return;
    }
    if (action == u"delete") {
        const qsizetype at = find(rows, keyOf(body));
        // The index is tested first because rows[at] needs a valid one. An unknown entry gets the
        // same 409 as a locked one. A settled manual entry can still be deleted, since can_edit
        // holds for it.
        if (at < 0 || !rows[at].toObject().value("can_edit").toBool()) {
            answer(409, pick("Este lançamento não pode ser excluído.", "この明細は削除できません。",
                             "This entry cannot be deleted."));
            return;
        }
        rows.removeAt(at);
        store(server, rows);
        answer(200, pick("Lançamento excluído.", "明細を削除しました。", "Entry deleted."));
        return;
    }
    if (action == u"bulk_settle" || action == u"bulk_delete") {
        // These are full keys such as r:7, not bare numbers, so they go to find without keyOf.
        const QJsonArray ids = body.value("ids").toArray();
        const bool settle = action == u"bulk_settle";
        // Five entries at once: the server gets through three of them.
        const qsizetype limit = ids.size() == 5 ? 3 : ids.size();
        int done = 0;
        // Each key is looked up afresh because deletions move the rows. Unknown and locked entries
        // are passed over without an error and without being counted. A key sent twice counts
        // once: the second time it is already settled or gone.
        for (qsizetype i = 0; i < limit; ++i) {
            const qsizetype at = find(rows, ids[i].toString());
            if (at < 0)
                continue;
            const QJsonObject row = rows[at].toObject();
            if (settle && row.value("can_settle").toBool()) {
                // Settles the whole balance at once; the bulk form has no amount.
                rows[at] = rebuilt(row, 0);
                ++done;
            } else if (!settle && row.value("can_edit").toBool()) {
                rows.removeAt(at);
                ++done;
            }
        }
        // Saved before the answer is chosen, so the changes made also stand after a 409 with
        // partial, and a client has to load the ledger again in that case too.
        store(server, rows);
        const QString verb =
            settle ? pick("baixados", "消込", "settled") : pick("excluídos", "削除", "deleted");
        if (ids.size() == 5) {
            answer(409,
                   pick("%1 de 5 lançamentos %2; os outros 2 estão bloqueados pelo fechamento do "
                        "mês.",
                        "5 件中 %1 件を%2しました。残り 2 件は月次締めでロックされています。",
                        "%1 of 5 entries %2; the other 2 are locked by the month's closing.")
                       .arg(done)
                       .arg(verb),
                   true);
            return;
        }
        answer(200, pick("%1 lançamento(s) %2.", "%1 件を%2しました。", "%1 entries %2.")
                        .arg(done)
                        .arg(verb));
        return;
    }
    if (action == u"reset_imported_receivables") {
        // Trimmed and put into capitals first, so zerar with spaces around it also passes.
        if (body.value("confirm_text").toString().trimmed().toUpper() != u"ZERAR") {
            answer(422, pick("Digite ZERAR para confirmar.",
                             "確認のため ZERAR と入力してください。", "Type ZERAR to confirm."));
            return;
        }
        // Made anew, so the imported entries get dates counted from the day of the reset, not
        // those they had before.
        const QJsonArray first = initialRows();
        QJsonArray out;
        for (const QJsonValue &v : first) {
            const QJsonObject row = v.toObject();
            // Imported entries are taken fresh, which undoes their settlements and also brings
            // back those that were deleted.
            if (row.value("source").toString() != u"manual") {
                out.append(row);
                continue;
            }
            // Manual entries are taken from the current rows with their present balance, and one
            // that was deleted stays deleted. The list keeps the order of the first one.
            const qsizetype at = find(rows, row.value("key").toString());
            if (at >= 0)
                out.append(rows[at]);
        }
        store(server, out);
        answer(200, pick("Lançamentos importados restaurados.", "取り込んだ明細を元に戻しました。",
                         "Imported entries restored."));
        return;
    }
    // Reached only when no branch above matched, which includes a missing action.
    answer(400, pick("Ação desconhecida.", "不明な操作です。", "Unknown action."));
}

} // namespace receivables_sample

namespace {
// Both routes share one path; the HTTP method decides between reading the ledger and changing it.
const KSampleRoute kReceivablesPage("GET", "/api/mobile/brisel/v1/receivables_page.php",
                                    receivables_sample::page);
// One route takes both JSON and multipart bodies, since bodyOf tells them apart.
const KSampleRoute kReceivablesAct("POST", "/api/mobile/brisel/v1/receivables_page.php",
                                   receivables_sample::act);
} // namespace
