// The bulk intake of expense documents read by OCR:
//   GET  bulk_ocr_page.php  the title, the labels (pt, ja or en by ui_lang), payable categories
//   (three "↳ " subcategories)
//        and receivable ones, cost classifications and the way back to "receivables".
//   POST bulk_ocr_page.php?action=extract       multipart image_file, extra_context: after 1 s
//        what the reading found, by file name (tools/sample_server/data/bulk_ocr holds the
//        documents it knows); "blurred…" answers {"ok":false,"error":"Documento ilegível"}.
//   POST ?action=upload_draft                   multipart draft_token, file: {"ok":true}.
//   POST ?action=check_duplicates               {"rows":[…]}: the second row duplicates AP-0005.
//   POST ?action=bulk_save                      {"rows":[…]}: every row is created but those
//        with a total of 0, which fail with "Valor obrigatório".
#include "multipart.h"
#include "sample_company.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace bulk_ocr_sample {

// Answers the bulk expense page from fixed data, so each reply follows from the request alone and
// nothing is stored between calls. A GET builds the whole page in one language through pageOf. A
// POST goes through act, which picks the step from the action in the query: extract reads a
// multipart upload and answers later from a timer, while the other steps answer at once. The row
// steps take a JSON body and report on rows by their zero-based index, so the caller must keep its
// row order until the reply arrives. In the label table, placeholders such as {done}, {total} and
// {count} are spelled alike in all three languages and must stay so.
const KSampleText kLabels[] = {
    {"back", "Voltar", "戻る", "Back"},
    {"financial_bulk_ocr_title", "Leitura de despesas em lote", "経費の一括読み取り",
     "Bulk expense reading"},
    {"financial_bulk_ocr_hint",
     "Envie até 10 notas, contas ou recibos: a leitura propõe cada lançamento a pagar com a "
     "categoria, você confere e salva todos de uma vez.",
     "請求書や領収書を最大 10 "
     "件アップロードすると、区分付きの支払明細を提案します。確認してまとめて保存してください。",
     "Send up to 10 invoices, bills or receipts: the reading proposes each payable entry with its "
     "category, you check it and save them all at once."},
    {"financial_bulk_ocr_drop_title", "Escolher documentos", "書類を選択", "Choose documents"},
    {"financial_bulk_ocr_drop_hint", "PDF ou fotos (JPG, PNG, WEBP, HEIC), até 10 MB cada",
     "PDF または写真(JPG、PNG、WEBP、HEIC)、各 10 MB まで",
     "PDF or photos (JPG, PNG, WEBP, HEIC), up to 10 MB each"},
    {"financial_bulk_ocr_remove_file", "Tirar do lote", "一括から外す", "Take out of the batch"},
    {"financial_bulk_ocr_process", "Ler documentos", "書類を読み取る", "Read documents"},
    {"financial_bulk_ocr_clear", "Limpar", "クリア", "Clear"},
    {"financial_bulk_ocr_progress_template", "Lendo {done} de {total}…",
     "{total} 件中 {done} 件を読み取り中…", "Reading {done} of {total}…"},
    {"financial_bulk_ocr_max_reached", "No máximo 10 documentos por lote.",
     "1 回に読み取れるのは 10 件までです。", "At most 10 documents per batch."},
    {"financial_bulk_ocr_default_title", "Despesa sem identificação", "内容不明の経費",
     "Unidentified expense"},
    {"financial_bulk_ocr_status_queued", "Na fila", "待機中", "Queued"},
    {"financial_bulk_ocr_status_processing", "Lendo…", "読み取り中…", "Reading…"},
    {"financial_bulk_ocr_status_done", "Lido", "読み取り済み", "Read"},
    {"financial_bulk_ocr_status_error", "Falhou", "失敗", "Failed"},
    {"financial_bulk_ocr_review_title", "Conferir lançamentos", "明細を確認", "Check the entries"},
    {"financial_bulk_ocr_review_hint",
     "Corrija o que a leitura errou. Linhas em amarelo parecem já lançadas.",
     "読み取りの誤りを直してください。黄色の行は登録済みの可能性があります。",
     "Correct what the reading got wrong. Yellow rows look already entered."},
    {"financial_bulk_ocr_summary_rows", "lançamentos", "件の明細", "entries"},
    {"financial_bulk_ocr_summary_duplicates", "possíveis duplicados", "件の重複の可能性",
     "possible duplicates"},
    {"financial_bulk_ocr_summary_total", "no total", "合計", "in total"},
    {"financial_bulk_ocr_save_all", "Salvar todos", "すべて保存", "Save all"},
    {"financial_bulk_ocr_saved_ok", "{count} lançamento(s) criado(s).",
     "{count} 件の明細を作成しました。", "{count} entries created."},
    {"financial_bulk_ocr_saved_fail",
     "{count} não foram salvos:", "{count} 件は保存されませんでした:", "{count} were not saved:"},
    {"financial_bulk_ocr_duplicate_badge", "Possível duplicado", "重複の可能性",
     "Possible duplicate"},
    {"financial_bulk_ocr_type_payable", "A pagar", "買掛", "Payable"},
    {"financial_bulk_ocr_type_receivable", "A receber", "売掛", "Receivable"},
    {"financial_bulk_ocr_col_type", "Tipo", "種類", "Type"},
    {"financial_bulk_ocr_col_title", "Título", "件名", "Title"},
    {"financial_bulk_ocr_col_place", "Estabelecimento", "店舗・取引先", "Place"},
    {"financial_bulk_ocr_col_date", "Emissão", "発行日", "Issued"},
    {"financial_bulk_ocr_col_amount", "Valor", "金額", "Amount"},
    {"financial_bulk_ocr_col_currency", "Moeda", "通貨", "Currency"},
    {"financial_bulk_ocr_col_due_date", "Vencimento", "期日", "Due date"},
    {"financial_bulk_ocr_col_competence_month", "Competência", "計上月", "Accounting month"},
    {"financial_bulk_ocr_col_notes", "Observações", "備考", "Notes"},
    {"financial_bulk_ocr_col_category", "Categoria", "区分", "Category"},
    {"financial_bulk_ocr_col_payment_method", "Pagamento", "支払", "Payment"},
    {"financial_bulk_ocr_col_invoice_receipt_method", "Recebimento da fatura", "請求書の受領方法",
     "Invoice received by"},
    {"financial_bulk_ocr_col_actions", "Ações", "操作", "Actions"},
    {"financial_form_cost_classification", "Classificação de custo", "原価区分",
     "Cost classification"},
    {"financial_attach_too_large", "Arquivo acima de 10 MB deixado de fora.",
     "10 MB を超えるファイルは除外しました。", "A file above 10 MB was left out."},
    {"financial_attach_error", "O arquivo não ficou guardado; o lançamento vai sem anexo.",
     "ファイルを保存できませんでした。明細は添付なしで登録されます。",
     "The file was not kept; the entry goes without an attachment."},
    {"financial_payment_method_bank_transfer", "Transferência", "振込", "Bank transfer"},
    {"financial_payment_method_automatic_transfer", "Transferência automática", "自動振込",
     "Automatic transfer"},
    {"financial_payment_method_transfer_slip", "Boleto / furikomi", "振込用紙",
     "Payment slip / furikomi"},
    {"financial_payment_method_auto_debit_account", "Débito em conta", "口座振替", "Account debit"},
    {"financial_payment_method_auto_debit_card", "Débito no cartão", "カード引き落とし",
     "Card debit"},
    {"financial_payment_method_cash", "Dinheiro", "現金", "Cash"},
    {"financial_invoice_receipt_method_email", "E-mail", "メール", "E-mail"},
    {"financial_invoice_receipt_method_fax", "Fax", "FAX", "Fax"},
    {"financial_invoice_receipt_method_supplier_portal", "Portal do fornecedor", "取引先ポータル",
     "Supplier portal"},
    {"financial_invoice_receipt_method_mail", "Correio", "郵送", "Post"},
};

// One category with its id and its label in the three languages. A subcategory has no link to a
// parent here: the "↳ " at the start of its label and its place after the parent's row are the
// sole signs of the nesting.
struct Category {
    int id;
    const char *pt;
    const char *ja;
    const char *en;
};

// Turns the rows into {id, label} objects in the language asked for. The rows are written inline
// by pageOf as a braced list, which lives until the call returns, so reading them by reference in
// the loop is fine.
QJsonArray categoriesOf(KSampleLang lang, std::initializer_list<Category> rows)
{
    // The array keeps the order of the rows, and that order carries meaning: a "↳ " row belongs
    // under the nearest row above it without the arrow, as 7 and 8 do under 4. Sorting by label
    // would break the grouping.
    QJsonArray out;
    for (const Category &row : rows)
        out.append(
            QJsonObject{{"id", row.id}, {"label", kSamplePick(lang, row.pt, row.ja, row.en)}});
    return out;
}

// Builds the complete answer of the GET as one object. Ids, codes and the route stay the same in
// every language and just the texts change, so a choice made on a Portuguese page means the same
// on a Japanese one.
QJsonObject pageOf(KSampleLang lang)
{
    // Fixes the language once, so that the entries below give their texts in the order Portuguese,
    // Japanese, English. Swapping two arguments compiles without a warning and shows the wrong
    // language.
    const auto pick = [lang](const char *pt, const char *ja, const char *en) {
        return kSamplePick(lang, pt, ja, en);
    };
    return QJsonObject{
        {"title", pick("Leitura em lote", "一括読み取り", "Bulk reading")},
        {"labels", kSampleTexts(lang, kLabels)},
        {"categories",
         QJsonObject{
             {"payable",
              categoriesOf(lang,
                           {{3, "Aluguel e condomínio", "家賃・管理費", "Rent and service charges"},
                            {4, "Utilidades", "水道光熱費", "Utilities"},
                            {7, "↳ Energia elétrica", "↳ 電気代", "↳ Electricity"},
                            {8, "↳ Água e esgoto", "↳ 上下水道", "↳ Water and sewage"},
                            {9, "Marketing", "広告宣伝費", "Marketing"},
                            {11, "Transporte e viagens", "旅費交通費", "Transport and travel"},
                            {12, "↳ Táxi e trem", "↳ タクシー・電車", "↳ Taxi and train"},
                            {14, "Software e assinaturas", "ソフトウェア・サブスクリプション",
                             "Software and subscriptions"},
                            {15, "Material de escritório", "事務用品費", "Office supplies"}})},
             {"receivable",
              categoriesOf(lang, {{21, "Venda de produtos", "製品売上", "Product sales"},
                                  {22, "Serviços prestados", "役務収益", "Services rendered"},
                                  {23, "Reembolsos", "立替金の精算", "Refunds"}})}}},
        {"cost_classifications",
         QJsonArray{QJsonObject{{"code", "direct"},
                                {"label", pick("Custo direto", "直接費", "Direct cost")}},
                    QJsonObject{{"code", "indirect"},
                                {"label", pick("Custo indireto", "間接費", "Indirect cost")}},
                    QJsonObject{{"code", "admin"},
                                {"label", pick("Despesa administrativa", "一般管理費",
                                               "Administrative expense")}}}},
        {"back",
         QJsonObject{{"route", "receivables"}, {"url", "/modules/financeiro/contas_receber.php"}}},
    };
}

// What the reading finds in a document, by its name; its category guess is in the page's
// language, as the page matches it against its categories.
QJsonObject readingOf(const QString &fileName, KSampleLang lang)
{
    // The same shorthand as in pageOf, needed here because a reading carries its category as a
    // text and not as an id. The dates, names and amounts do not depend on the language.
    const auto pick = [lang](const char *pt, const char *ja, const char *en) {
        return kSamplePick(lang, pt, ja, en);
    };
    // Lower case makes the tests below ignore the case of the name, so "Energia-Maio.PDF" counts
    // as "energia". The tests run from top to bottom and the first hit wins: "energia_invoice.pdf"
    // gives the electricity bill and not the software invoice. A new word must be placed with that
    // order in mind.
    const QString name = fileName.toLower();
    // This reading gives its amounts as text and leaves the currency empty, so a client has to
    // cope with both. The guess is a shorter form of the label of category 7 in Portuguese and
    // Japanese, and equals it without the arrow in English.
    if (name.contains(u"energia"))
        return {{"document_date", "2024-05-31"},
                {"place_name", "Chubu Denryoku"},
                {"document_number", "EL-2024-0531"},
                {"email", "cobranca@chuden.jp"},
                {"due_date", "2024-06-20"},
                {"total_amount", "18450"},
                {"tax_amount", "1677"},
                {"currency", ""},
                {"suggested_category", pick("Energia", "電気", "Electricity")}};
    // Here the amounts are JSON numbers, unlike the text amounts of the other readings, and the
    // currency is in lower case. The guess is one word out of the longer label of category 3, so
    // an exact comparison of the two would find nothing.
    if (name.contains(u"aluguel"))
        return {{"document_date", "2024-06-01"},
                {"place_name", "Imobiliária Ota"},
                {"document_number", "AL-0612"},
                {"email", "aluguel@imob-ota.jp"},
                {"due_date", "2024-06-10"},
                {"total_amount", 220000},
                {"tax_amount", 20000},
                {"currency", "jpy"},
                {"suggested_category", pick("aluguel", "家賃", "rent")}};
    // Two words lead to this reading. It is the one with a foreign currency and with decimals in
    // its amounts, written with a point; its guess equals the label of category 14 except for the
    // case of the letters.
    if (name.contains(u"invoice") || name.contains(u"software"))
        return {{"document_date", "2024-05-28"},
                {"place_name", "Figma Inc."},
                {"document_number", "INV-88231"},
                {"email", "billing@figma.com"},
                {"due_date", "2024-06-27"},
                {"total_amount", "312.40"},
                {"tax_amount", "28.40"},
                {"currency", "usd"},
                {"suggested_category",
                 pick("software e assinaturas", "ソフトウェア・サブスクリプション",
                      "software and subscriptions")}};
    // The sparse case: the amount, the number and the currency are present but empty, while the
    // due date, the tax and the e-mail have no key at all. A client must treat an empty value and
    // a missing key alike. The test wants "taxi" without an accent, so a file named "táxi.jpg"
    // falls through to the last reading.
    if (name.contains(u"taxi"))
        return {{"document_date", "2024-06-03"},
                {"place_name", "Nihon Kotsu"},
                {"document_number", ""},
                {"total_amount", ""},
                {"currency", ""},
                {"suggested_category", pick("táxi", "タクシー", "taxi")}};
    // This reading has no currency key, and its guess says more than the label of category 9,
    // which is the plain word "Marketing". It covers a guess that contains the label, the reverse
    // of the rent case.
    if (name.contains(u"marketing"))
        return {
            {"document_date", "2024-05-20"},
            {"place_name", "Dentsu Digital"},
            {"document_number", "MK-5520"},
            {"due_date", "2024-06-30"},
            {"total_amount", "98000"},
            {"tax_amount", "8909"},
            {"suggested_category", pick("marketing digital", "デジタル広告", "digital marketing")}};
    // A document the reading cannot place: only a date and an amount.
    return {{"document_date", kSampleCompanyToday().toString(Qt::ISODate)},
            {"total_amount", "5500"},
            {"suggested_category", ""}};
}

// The language comes from the request and the rest is fixed, which is why the server argument has
// no name.
void page(KSampleServer &, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    kSampleJson(
        exchange, 200,
        QJsonDocument(pageOf(kSampleLangOf(exchange->request()))).toJson(QJsonDocument::Compact));
}

// Works out the answer at once but sends it after the delay. The timer's function holds a copy of
// the shared exchange, which keeps it alive meanwhile, and a copy of the finished answer, so it
// needs nothing from the parsed parts, which are gone by then.
void extract(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    // The result is empty when the body cannot be read as multipart, and the next line tests that
    // before it looks for the part. The pointer found there leads into this list, so the list has
    // to stay in scope while the file is used.
    const std::optional<QList<KSamplePart>> parts = kSampleMultipart(exchange->request());
    const KSamplePart *file = parts ? kSamplePart(*parts, QStringLiteral("image_file")) : nullptr;
    QByteArray answer;
    // The tests go from no such part, to a part that is a plain form field, to a file without
    // content; the three share one message. The null test has to come first because the others
    // follow the pointer.
    if (!file || !file->file || file->value.isEmpty())
        answer = R"({"ok":false,"error":"Nenhum documento recebido."})";
    else if (file->fileName.startsWith(u"blurred", Qt::CaseInsensitive))
        answer = R"({"ok":false,"error":"Documento ilegível"})";
    else
        answer = QJsonDocument(QJsonObject{{"ok", true},
                                           {"data", readingOf(file->fileName,
                                                              kSampleLangOf(exchange->request()))}})
                     .toJson(QJsonDocument::Compact);
    // Reading takes the server a moment.
    QTimer::singleShot(1000, &server, [exchange, answer] { kSampleJson(exchange, 200, answer); });
}

// Picks the step by the action in the query. The two multipart steps come first because their body
// is not JSON; the row steps below share one parse of the body.
void act(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const QString action = request.queryValue(QStringLiteral("action"));
    // Must return right after the call: extract answers on its own later, and going on would send
    // a second answer to the same exchange.
    if (action == u"extract") {
        extract(server, exchange);
        return;
    }
    if (action == u"upload_draft") {
        // The draft token alone decides the result. The file part is not looked at or kept, and a
        // missing token gives ok false with status 200, not an HTTP error.
        const bool stored = !kSampleFormField(request, QStringLiteral("draft_token")).isEmpty();
        kSampleJson(exchange, 200, stored ? R"({"ok":true})" : R"({"ok":false})");
        return;
    }
    // A body that is not JSON, or that has no rows array, ends as an empty array here. The steps
    // below then answer with empty results and not with an error.
    const QJsonArray rows = QJsonDocument::fromJson(request.body).object().value("rows").toArray();
    if (action == u"check_duplicates") {
        QJsonObject marks;
        // The mark's key is the row's zero-based index written as text, so "1" stands for the
        // second row. With a single row, or when the second entry is not an object, the duplicates
        // object stays empty.
        if (rows.size() > 1 && rows.at(1).isObject())
            marks.insert(QStringLiteral("1"),
                         QJsonObject{{"id", 5}, {"account_number", "AP-0005"}});
        kSampleJson(
            exchange, 200,
            QJsonDocument(QJsonObject{{"duplicates", marks}}).toJson(QJsonDocument::Compact));
        return;
    }
    if (action == u"bulk_save") {
        QJsonArray created;
        QJsonArray failed;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows.at(i).toObject().value("total_amount").toDouble() == 0)
                failed.append(QJsonObject{{"index", qint64(i)}, {"message", "Valor obrigatório"}});
            else
                created.append(QJsonObject{{"index", qint64(i)}, {"id", qint64(700 + i)}});
        }
        // ok stays true even when each row failed, so the caller has to read the failed list to
        // learn what was not saved.
        kSampleJson(
            exchange, 200,
            QJsonDocument(QJsonObject{{"ok", true}, {"created", created}, {"failed", failed}})
                .toJson(QJsonDocument::Compact));
        return;
    }
    // Reached for an unknown action and for a missing one; this is the one answer of the handler
    // with a status other than 200.
    kSampleJson(exchange, 400, R"({"ok":false,"error":"Ação desconhecida."})");
}

} // namespace bulk_ocr_sample

namespace {
// Both routes share one path and differ in the method: GET reads the page, POST carries out an
// action on it.
const KSampleRoute kBulkOcrPage("GET", "/api/mobile/brisel/v1/bulk_ocr_page.php",
                                bulk_ocr_sample::page);
const KSampleRoute kBulkOcrAct("POST", "/api/mobile/brisel/v1/bulk_ocr_page.php",
                               bulk_ocr_sample::act);
} // namespace
