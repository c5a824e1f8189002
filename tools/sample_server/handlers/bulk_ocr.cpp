// The bulk intake of expense documents read by OCR:
//   GET  bulk_ocr_page.php  the title, the labels, payable categories (three "↳ " subcategories)
//        and receivable ones, cost classifications and the way back to "receivables".
//   POST bulk_ocr_page.php?action=extract       multipart image_file, extra_context: after 1 s
//        what the reading found, by file name (tools/sample_server/data/bulk_ocr holds the
//        documents it knows); "blurred…" answers {"ok":false,"error":"Documento ilegível"}.
//   POST ?action=upload_draft                   multipart draft_token, file: {"ok":true}.
//   POST ?action=check_duplicates               {"rows":[…]}: the second row duplicates AP-0005.
//   POST ?action=bulk_save                      {"rows":[…]}: every row is created but those
//        with a total of 0, which fail with "Valor obrigatório".
#include "multipart.h"
#include "sample_server.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace bulk_ocr_sample {

QJsonObject labels()
{
    return QJsonObject{
        {"back", "Voltar"},
        {"financial_bulk_ocr_title", "Leitura de despesas em lote"},
        {"financial_bulk_ocr_hint",
         "Envie até 10 notas, contas ou recibos: a leitura propõe cada lançamento a pagar com a "
         "categoria, você confere e salva todos de uma vez."},
        {"financial_bulk_ocr_drop_title", "Escolher documentos"},
        {"financial_bulk_ocr_drop_hint", "PDF ou fotos (JPG, PNG, WEBP, HEIC), até 10 MB cada"},
        {"financial_bulk_ocr_remove_file", "Tirar do lote"},
        {"financial_bulk_ocr_process", "Ler documentos"},
        {"financial_bulk_ocr_clear", "Limpar"},
        {"financial_bulk_ocr_progress_template", "Lendo {done} de {total}…"},
        {"financial_bulk_ocr_max_reached", "No máximo 10 documentos por lote."},
        {"financial_bulk_ocr_default_title", "Despesa sem identificação"},
        {"financial_bulk_ocr_status_queued", "Na fila"},
        {"financial_bulk_ocr_status_processing", "Lendo…"},
        {"financial_bulk_ocr_status_done", "Lido"},
        {"financial_bulk_ocr_status_error", "Falhou"},
        {"financial_bulk_ocr_review_title", "Conferir lançamentos"},
        {"financial_bulk_ocr_review_hint",
         "Corrija o que a leitura errou. Linhas em amarelo parecem já lançadas."},
        {"financial_bulk_ocr_summary_rows", "lançamentos"},
        {"financial_bulk_ocr_summary_duplicates", "possíveis duplicados"},
        {"financial_bulk_ocr_summary_total", "no total"},
        {"financial_bulk_ocr_save_all", "Salvar todos"},
        {"financial_bulk_ocr_saved_ok", "{count} lançamento(s) criado(s)."},
        {"financial_bulk_ocr_saved_fail", "{count} não foram salvos:"},
        {"financial_bulk_ocr_duplicate_badge", "Possível duplicado"},
        {"financial_bulk_ocr_type_payable", "A pagar"},
        {"financial_bulk_ocr_type_receivable", "A receber"},
        {"financial_bulk_ocr_col_type", "Tipo"},
        {"financial_bulk_ocr_col_title", "Título"},
        {"financial_bulk_ocr_col_place", "Estabelecimento"},
        {"financial_bulk_ocr_col_date", "Emissão"},
        {"financial_bulk_ocr_col_amount", "Valor"},
        {"financial_bulk_ocr_col_currency", "Moeda"},
        {"financial_bulk_ocr_col_due_date", "Vencimento"},
        {"financial_bulk_ocr_col_competence_month", "Competência"},
        {"financial_bulk_ocr_col_notes", "Observações"},
        {"financial_bulk_ocr_col_category", "Categoria"},
        {"financial_bulk_ocr_col_payment_method", "Pagamento"},
        {"financial_bulk_ocr_col_invoice_receipt_method", "Recebimento da fatura"},
        {"financial_bulk_ocr_col_actions", "Ações"},
        {"financial_form_cost_classification", "Classificação de custo"},
        {"financial_attach_too_large", "Arquivo acima de 10 MB deixado de fora."},
        {"financial_attach_error", "O arquivo não ficou guardado; o lançamento vai sem anexo."},
        {"financial_payment_method_bank_transfer", "Transferência"},
        {"financial_payment_method_automatic_transfer", "Transferência automática"},
        {"financial_payment_method_transfer_slip", "Boleto / furikomi"},
        {"financial_payment_method_auto_debit_account", "Débito em conta"},
        {"financial_payment_method_auto_debit_card", "Débito no cartão"},
        {"financial_payment_method_cash", "Dinheiro"},
        {"financial_invoice_receipt_method_email", "E-mail"},
        {"financial_invoice_receipt_method_fax", "Fax"},
        {"financial_invoice_receipt_method_supplier_portal", "Portal do fornecedor"},
        {"financial_invoice_receipt_method_mail", "Correio"},
    };
}

QJsonArray categoriesOf(std::initializer_list<std::pair<int, const char *>> rows)
{
    QJsonArray out;
    for (const auto &[id, label] : rows)
        out.append(QJsonObject{{"id", id}, {"label", QString::fromUtf8(label)}});
    return out;
}

QJsonObject pageOf()
{
    return QJsonObject{
        {"title", "Leitura em lote"},
        {"labels", labels()},
        {"categories", QJsonObject{{"payable", categoriesOf({{3, "Aluguel e condomínio"},
                                                             {4, "Utilidades"},
                                                             {7, "↳ Energia elétrica"},
                                                             {8, "↳ Água e esgoto"},
                                                             {9, "Marketing"},
                                                             {11, "Transporte e viagens"},
                                                             {12, "↳ Táxi e trem"},
                                                             {14, "Software e assinaturas"},
                                                             {15, "Material de escritório"}})},
                                   {"receivable", categoriesOf({{21, "Venda de produtos"},
                                                                {22, "Serviços prestados"},
                                                                {23, "Reembolsos"}})}}},
        {"cost_classifications",
         QJsonArray{QJsonObject{{"code", "direct"}, {"label", "Custo direto"}},
                    QJsonObject{{"code", "indirect"}, {"label", "Custo indireto"}},
                    QJsonObject{{"code", "admin"}, {"label", "Despesa administrativa"}}}},
        {"back",
         QJsonObject{{"route", "receivables"}, {"url", "/modules/financeiro/contas_receber.php"}}},
    };
}

// What the reading finds in a document, by its name.
QJsonObject readingOf(const QString &fileName)
{
    const QString name = fileName.toLower();
    if (name.contains(u"energia"))
        return {{"document_date", "2024-05-31"},
                {"place_name", "Chubu Denryoku"},
                {"document_number", "EL-2024-0531"},
                {"email", "cobranca@chuden.jp"},
                {"due_date", "2024-06-20"},
                {"total_amount", "18450"},
                {"tax_amount", "1677"},
                {"currency", ""},
                {"suggested_category", "Energia"}};
    if (name.contains(u"aluguel"))
        return {{"document_date", "2024-06-01"},
                {"place_name", "Imobiliária Ota"},
                {"document_number", "AL-0612"},
                {"email", "aluguel@imob-ota.jp"},
                {"due_date", "2024-06-10"},
                {"total_amount", 220000},
                {"tax_amount", 20000},
                {"currency", "jpy"},
                {"suggested_category", "aluguel"}};
    if (name.contains(u"invoice") || name.contains(u"software"))
        return {{"document_date", "2024-05-28"},
                {"place_name", "Figma Inc."},
                {"document_number", "INV-88231"},
                {"email", "billing@figma.com"},
                {"due_date", "2024-06-27"},
                {"total_amount", "312.40"},
                {"tax_amount", "28.40"},
                {"currency", "usd"},
                {"suggested_category", "software e assinaturas"}};
    if (name.contains(u"taxi"))
        return {{"document_date", "2024-06-03"},
                {"place_name", "Nihon Kotsu"},
                {"document_number", ""},
                {"total_amount", ""},
                {"currency", ""},
                {"suggested_category", "táxi"}};
    if (name.contains(u"marketing"))
        return {{"document_date", "2024-05-20"},
                {"place_name", "Dentsu Digital"},
                {"document_number", "MK-5520"},
                {"due_date", "2024-06-30"},
                {"total_amount", "98000"},
                {"tax_amount", "8909"},
                {"suggested_category", "marketing digital"}};
    // A document the reading cannot place: only a date and an amount.
    return {{"document_date", QDate::currentDate().toString(Qt::ISODate)},
            {"total_amount", "5500"},
            {"suggested_category", ""}};
}

void page(KSampleServer &, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    kSampleJson(exchange, 200, QJsonDocument(pageOf()).toJson(QJsonDocument::Compact));
}

void extract(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const std::optional<QList<KSamplePart>> parts = kSampleMultipart(exchange->request());
    const KSamplePart *file = parts ? kSamplePart(*parts, QStringLiteral("image_file")) : nullptr;
    QByteArray answer;
    if (!file || !file->file || file->value.isEmpty())
        answer = R"({"ok":false,"error":"Nenhum documento recebido."})";
    else if (file->fileName.startsWith(u"blurred", Qt::CaseInsensitive))
        answer = R"({"ok":false,"error":"Documento ilegível"})";
    else
        answer = QJsonDocument(QJsonObject{{"ok", true}, {"data", readingOf(file->fileName)}})
                     .toJson(QJsonDocument::Compact);
    // Reading takes the server a moment.
    QTimer::singleShot(1000, &server, [exchange, answer] { kSampleJson(exchange, 200, answer); });
}

void act(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const QString action = request.queryValue(QStringLiteral("action"));
    if (action == u"extract") {
        extract(server, exchange);
        return;
    }
    if (action == u"upload_draft") {
        const bool stored = !kSampleFormField(request, QStringLiteral("draft_token")).isEmpty();
        kSampleJson(exchange, 200, stored ? R"({"ok":true})" : R"({"ok":false})");
        return;
    }
    const QJsonArray rows = QJsonDocument::fromJson(request.body).object().value("rows").toArray();
    if (action == u"check_duplicates") {
        QJsonObject marks;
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
        kSampleJson(
            exchange, 200,
            QJsonDocument(QJsonObject{{"ok", true}, {"created", created}, {"failed", failed}})
                .toJson(QJsonDocument::Compact));
        return;
    }
    kSampleJson(exchange, 400, R"({"ok":false,"error":"Ação desconhecida."})");
}

} // namespace bulk_ocr_sample

namespace {
const KSampleRoute kBulkOcrPage("GET", "/api/mobile/brisel/v1/bulk_ocr_page.php",
                                bulk_ocr_sample::page);
const KSampleRoute kBulkOcrAct("POST", "/api/mobile/brisel/v1/bulk_ocr_page.php",
                               bulk_ocr_sample::act);
} // namespace
