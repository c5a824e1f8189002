// One entry of the receivables ledger:
//   GET  receivable_detail_page.php?id=&kind=&tab=  the entry's page for every ledger row (kind
//        "payable" reads the payables, any other kind the receivables): key figures, status and
//        stage, the row itself, the rights settle and (typed-in entries) upload, fields, notes,
//        linked references, the receipt capture, six items, three documents (a PDF, a JPEG that
//        previews, an .xlsx that does not) and the uploads made since the server started, and
//        the history; 404 {"message"} for an unknown entry.
//        op=pdf: the entry's invoice as a small PDF; op=attachment&attachment_id=: the document's
//        bytes.
//   POST receivable_detail_page.php  multipart {id, kind, action "upload_attachment",
//        document_type, file "attachment"}: adds the document to the entry (in memory); a file
//        without a name is 422.
#include "receivables.h"
#include "sample_company.h"

#include "multipart.h"
#include "sample_lang.h"
#include "sample_server.h"
#include "sample_zip.h"

#include <QBuffer>
#include <QDate>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>

namespace receivable_detail_sample {

// Prefix of the server state entries that hold uploads: the row's own key is appended, so row
// "r:12" keeps its list under "receivable_detail.uploads.r:12". act() writes that entry and
// documentsOf() reads it, so both must build the key the same way, or uploads would be stored and
// never listed.
const QString kUploadsKey = QStringLiteral("receivable_detail.uploads.");

// Each entry gives the key sent to the client, then its Portuguese, Japanese and English text, in
// that order. The strings are positional, so a swapped pair still compiles and shows the wrong
// language.
const KSampleText kOwnLabels[] = {
    {"financial_receivable_settlement_title", "Baixa do lançamento", "明細の消込",
     "Settling the entry"},
    {"financial_receivable_settlement_hint",
     "Registre o recebimento ou o pagamento, total ou parcial, com o comprovante.",
     "入金または支払を、全額または一部、証憑とともに記録します。",
     "Record the payment received or made, in full or in part, with its proof."},
    {"financial_receivable_settlement_action", "Registrar baixa", "入金を記録", "Record payment"},
    {"financial_settlement_no_permission", "Você não tem permissão para dar baixa.",
     "消込の権限がありません。", "You may not settle entries."},
    {"financial_settlement_already_done", "Este lançamento já foi liquidado.",
     "この明細は決済済みです。", "This entry is already settled."},
    {"status", "Situação", "状態", "Status"},
    {"financial_doc_stage_title", "Etapa", "段階", "Stage"},
    {"financial_attach_section_title", "Anexar documento", "書類を添付", "Attach a document"},
    {"financial_attach_section_hint",
     "Notas, recibos e comprovantes ficam guardados com o lançamento.",
     "納品書、領収書、証憑は明細とともに保管されます。",
     "Notes, receipts and proofs are kept with the entry."},
    {"financial_attachment_count_label", "Documentos", "書類", "Documents"},
    {"financial_table_source", "Origem", "取込元", "Source"},
    {"financial_tab_overview", "Resumo", "概要", "Overview"},
    {"financial_tab_documents", "Documentos", "書類", "Documents"},
    {"financial_tab_history", "Histórico", "履歴", "History"},
    {"financial_history_title", "Histórico do lançamento", "明細の履歴", "Entry history"},
    {"financial_history_empty", "Nenhum evento registrado.", "記録された出来事はありません。",
     "Nothing recorded yet."},
    {"financial_receivable_attachment_manual_only_via_edit",
     "Nos lançamentos manuais, anexe documentos pela edição do lançamento.",
     "手入力の明細では、書類は明細の編集から添付します。",
     "On entries typed in by hand, attach documents by editing the entry."},
    {"financial_documents_empty", "Nenhum documento anexado.", "添付された書類はありません。",
     "No documents attached."},
    {"financial_attachment_preview_action", "Visualizar", "プレビュー", "Preview"},
    {"financial_attachment_download_action", "Baixar", "ダウンロード", "Download"},
    {"financial_detail_overview_title", "Dados do lançamento", "明細の内容", "Entry details"},
    {"financial_notes_label", "Observações", "備考", "Notes"},
    {"financial_linked_refs_title", "Referências vinculadas", "関連する参照", "Linked references"},
    {"financial_receipt_capture_title", "Leitura do comprovante", "証憑の読み取り",
     "Proof reading"},
    {"financial_receivable_items_title", "Itens", "品目", "Items"},
    {"financial_item_name", "Item", "品目", "Item"},
    {"quantity", "Qtd.", "数量", "Qty"},
    {"financial_unit_price", "Preço unitário", "単価", "Unit price"},
    {"financial_total", "Total", "合計", "Total"},
    {"financial_attachment_doc_type_label", "Tipo de documento", "書類の種類", "Document type"},
    {"financial_attachment_doc_type_receipt", "Recibo", "領収書", "Receipt"},
    {"financial_attachment_doc_type_nohinsho", "Nota de entrega (nohinsho)", "納品書",
     "Delivery note (nohinsho)"},
    {"financial_attachment_doc_type_seikyusho", "Fatura (seikyusho)", "請求書",
     "Invoice (seikyusho)"},
    {"financial_attachment_doc_type_other", "Outro documento", "その他の書類", "Other document"},
    {"qos_btn_choose_file", "Escolher arquivo", "ファイルを選択", "Choose a file"},
    {"cancel", "Cancelar", "キャンセル", "Cancel"},
    {"confirm", "Confirmar", "確定", "Confirm"},
};

// Merges two label sets into one object for pageOf(). The order matters: the ledger's set is the
// base, and a key found in both ends up with this page's wording.
QJsonObject labels(KSampleLang lang)
{
    // The ledger's texts, for the settlement dialog, with the page's own over them.
    QJsonObject out = receivables_sample::labels(lang);
    const QJsonObject own = kSampleTexts(lang, kOwnLabels);
    // insert() replaces the value of a key that is already there, which is what lets the page's
    // own text win over the ledger's.
    for (auto it = own.begin(); it != own.end(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

// The keys are the values compared with the upload's "document_type" field and with the types
// documentsOf() gives its built-in documents. The texts are shorter than the dialog's choices in
// kOwnLabels and serve as the type shown on a stored document.
const KSampleText kTypeLabels[] = {{"receipt", "Recibo", "領収書", "Receipt"},
                                   {"nohinsho", "Nota de entrega", "納品書", "Delivery note"},
                                   {"seikyusho", "Fatura", "請求書", "Invoice"},
                                   {"other", "Outro", "その他", "Other"}};

// Looks the type up by exact, case-sensitive match and returns its text in the given language. An
// empty or unknown type doesn't fail: it falls through to the same words as "other", so an upload
// is never refused for its type.
QString typeLabel(const QString &type, KSampleLang lang)
{
    for (const KSampleText &entry : kTypeLabels) {
        if (type == QLatin1String(entry.key))
            return kSamplePick(lang, entry.pt, entry.ja, entry.en);
    }
    return kSamplePick(lang, "Outro", "その他", "Other");
}

// Formats a byte count with a 1024 step and one decimal from KB upwards: 1023 gives "1023 B", 1536
// gives "1.5 KB" and 1572864 gives "1.5 MB". MB is the largest unit, so bigger files just show a
// larger number.
QString sizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(bytes);
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg(double(bytes) / 1024.0, 0, 'f', 1);
    return QStringLiteral("%1 MB").arg(double(bytes) / (1024.0 * 1024.0), 0, 'f', 1);
}

// Finds the ledger row by scanning for its composed key and returns it as stored, not yet
// translated. A miss gives an empty object, so callers test isEmpty() before they use the row.
QJsonObject findRow(KSampleServer &server, const QString &id, const QString &kind)
{
    // Receivables and payables can share an id, so the prefix tells them apart: id 12 becomes
    // "p:12" for kind "payable" and "r:12" for any other kind, a missing one included.
    const QString key = (kind == u"payable" ? QStringLiteral("p:") : QStringLiteral("r:")) + id;
    for (const QJsonValue &value : receivables_sample::rowsOf(server)) {
        const QJsonObject row = value.toObject();
        if (row.value("key").toString() == key)
            return row;
    }
    return {};
}

// Draws the invoice into memory from the row's display texts. Dates and total are printed as the
// row holds them, so they follow the language the caller put the row in, while the captions stay
// Portuguese.
QByteArray invoicePdf(const QJsonObject &row)
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the painter and then the writer before the bytes are returned. The
        // document's closing parts are written only when painting ends, so returning from inside
        // the scope would risk a truncated PDF.
        QPdfWriter writer(&out);
        writer.setTitle(row.value("title").toString());
        writer.setCreator(QStringLiteral("Brisel sample workspace"));
        // At 72 dots per inch one painter unit equals one PDF point, so the coordinates and pixel
        // sizes below are points on the A4 page. It has to be set before the painter starts, as
        // another resolution would scale the whole layout.
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        QFont font(QStringLiteral("Noto Sans"));
        font.setPixelSize(22);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QPointF(48, 70),
                         QStringLiteral("FATURA ") + row.value("title").toString());
        font.setPixelSize(12);
        font.setBold(false);
        painter.setFont(font);
        const QStringList lines{
            QStringLiteral("Cliente / fornecedor: ") + row.value("client").toString(),
            QStringLiteral("Emissão: ") + row.value("issue_date").toString(),
            QStringLiteral("Vencimento: ") + row.value("due_date").toString(),
            QStringLiteral("Categoria: ") + row.value("category").toString(),
            QStringLiteral("Total: ") + row.value("total").toString(),
        };
        // The baseline moves down 20 points a line: five lines sit at 110 to 190, which leaves y
        // at 210 for the closing rule. An added line pushes the rule down by itself.
        double y = 110;
        for (const QString &line : lines) {
            painter.drawText(QPointF(48, y), line);
            y += 20;
        }
        painter.drawLine(QPointF(48, y), QPointF(writer.width() - 48, y));
    }
    return bytes;
}

// A photographed receipt: a white slip with a few lines, as a JPEG.
QByteArray receiptJpeg(const QJsonObject &row)
{
    // A new QImage has undefined pixels, so the fill below must cover it all before anything is
    // drawn. The beige that stays visible around the white slip acts as the table it lies on.
    QImage image(600, 820, QImage::Format_RGB32);
    image.fill(QColor(0xF4, 0xF1, 0xEA));
    {
        // The painter lives in its own scope so that it has finished with the image before save()
        // encodes it.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(QRect(60, 40, 480, 740), Qt::white);
        QFont font(QStringLiteral("Noto Sans"));
        font.setPixelSize(28);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(0x22, 0x22, 0x22));
        p.drawText(QRect(60, 70, 480, 40), Qt::AlignCenter, QStringLiteral("RECIBO"));
        font.setPixelSize(18);
        font.setBold(false);
        p.setFont(font);
        const QStringList lines{row.value("client").toString(), row.value("title").toString(),
                                row.value("issue_date").toString(), row.value("total").toString()};
        // Four lines, 44 pixels apart, start at 160, 204, 248 and 292. The loop leaves y at 336,
        // so the dashed line falls at 356, well inside the slip, which ends at 780.
        int y = 160;
        for (const QString &line : lines) {
            p.drawText(QRect(100, y, 400, 30), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += 44;
        }
        p.setPen(QPen(QColor(0xBB, 0xBB, 0xBB), 2, Qt::DashLine));
        p.drawLine(100, y + 20, 500, y + 20);
    }
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "JPEG", 85);
    return bytes;
}

// Packs two XML parts into a zip with kSampleZip(). The sheet holds one cell, A1, with the row's
// title as an inline string, that is, text in the cell itself instead of an index into a shared
// string table.
QByteArray itemsXlsx(const QJsonObject &row)
{
    const QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
                             "xmlns=\"http://schemas.openxmlformats."
                             "org/spreadsheetml/2006/main\"><sheetData><row r=\"1\"><c r=\"A1\" "
                             "t=\"inlineStr\"><is><t>" +
                             row.value("title").toString().toUtf8() +
                             "</t></is></c></row></sheetData></worksheet>";
    return kSampleZip({{QStringLiteral("[Content_Types].xml"),
                        "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/"
                        "package/2006/content-types\"/>"},
                       {QStringLiteral("xl/worksheets/sheet1.xml"), sheet}});
}

// One document as this module passes it around: pageOf() sends only the description to the client,
// and page() looks the content up again by id when it is asked for.
struct Document {
    // Holds id, name, type, date, mime and size, plus "preview" where it applies. The type, date
    // and size are ready-made display texts, so the client has nothing to format.
    QJsonObject meta;
    QByteArray bytes;
};

// Lists the entry's three generated documents first, then its uploads in the order they were
// added. The generated ones are rendered anew on every call, even when only the descriptions are
// wanted, because the size text is taken from the real bytes. The language affects only the type
// texts, so a caller that needs just ids and bytes can leave it out.
QList<Document> documentsOf(KSampleServer &server, const QJsonObject &row,
                            KSampleLang lang = KSampleLang::Pt)
{
    // The title becomes part of the file names below, where a slash would read as a folder
    // separator: "A/12" turns into "A-12".
    const QString title = row.value("title").toString().replace(u'/', u'-');
    const QDate issued = QDate::fromString(row.value("issued_iso").toString(), Qt::ISODate);
    // The generated documents are dated one day after issue. If the issue date can't be parsed,
    // the date stays null through addDays() and the text comes out empty.
    const QString date = issued.addDays(1).toString(QStringLiteral("dd/MM/yyyy"));
    QList<Document> out;
    auto add = [&](int id, const QString &name, const QString &type, const QString &mime,
                   bool preview, QByteArray bytes) {
        // The size must be read here, before the bytes are moved into the list two statements
        // below; after the move the array would no longer hold the content.
        QJsonObject meta{{"id", id},     {"name", name}, {"type", type},
                         {"date", date}, {"mime", mime}, {"size", sizeText(bytes.size())}};
        if (preview)
            meta["preview"] = true;
        out.append({meta, std::move(bytes)});
    };
    // Ids 1 to 3 are fixed for the generated documents, so an id taken from the page still finds
    // the same one in a later request. Uploads count from 100 and can't collide with them.
    add(1, QStringLiteral("nota-%1.pdf").arg(title), typeLabel(QStringLiteral("seikyusho"), lang),
        QStringLiteral("application/pdf"), true, invoicePdf(row));
    add(2, QStringLiteral("recibo-%1.jpg").arg(title), typeLabel(QStringLiteral("receipt"), lang),
        QStringLiteral("image/jpeg"), true, receiptJpeg(row));
    add(3, QStringLiteral("itens-%1.xlsx").arg(title), typeLabel(QStringLiteral("other"), lang),
        QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"), false,
        itemsXlsx(row));
    // An entry without uploads has no value under its key, and the null variant turns into an
    // empty list, so the loop below simply doesn't run.
    const QVariantList uploads =
        server.state().value(kUploadsKey + row.value("key").toString()).toList();
    for (const QVariant &stored : uploads) {
        const QVariantMap upload = stored.toMap();
        Document document{QJsonObject::fromVariantMap(upload.value("meta").toMap()),
                          upload.value("bytes").toByteArray()};
        out.append(document);
    }
    return out;
}

// Splits the entry's total over six fixed lines, so each entry shows the same goods with amounts
// that fit it. With a total of 100000 the first line is 28000 for 4 pieces, or 7000 each.
QJsonArray items(const QJsonObject &row, KSampleLang lang)
{
    const double total = row.value("total_value").toDouble();
    const struct {
        KSampleText name;
        const char *code;
        int quantity;
        // Fraction of the entry's total that falls on the line. The six add up to 1.00, so the
        // unrounded amounts add up to the total; a changed or added line needs the others adjusted
        // to keep that.
        double share;
    } lines[] = {
        {{"", "Usinagem de eixo", "シャフト加工", "Shaft machining"}, "USI-220", 4, 0.28},
        {{"", "Solda de suporte", "ブラケット溶接", "Bracket welding"}, "SOL-104", 6, 0.17},
        {{"", "Pintura eletrostática", "静電塗装", "Powder coating"}, "PIN-031", 10, 0.12},
        {{"", "Chapa de aço 3 mm", "鋼板 3 mm", "Steel sheet 3 mm"}, "MAT-3001", 12, 0.2},
        {{"", "Parafusos M8 (caixa)", "M8 ボルト(箱)", "M8 bolts (box)"}, "FIX-808", 5, 0.05},
        {{"", "Frete e embalagem", "運賃・梱包", "Freight and packing"}, "LOG-002", 1, 0.18}};
    QJsonArray out;
    for (const auto &line : lines) {
        const double amount = total * line.share;
        out.append(
            QJsonObject{{"name", kSamplePick(lang, line.name.pt, line.name.ja, line.name.en)},
                        {"code", line.code},
                        {"quantity", line.quantity},
                        {"unit_price", receivables_sample::yen(amount / line.quantity)},
                        {"total", receivables_sample::yen(amount)}});
    }
    return out;
}

// Builds the whole answer of the detail page from one ledger row. The row must already be in the
// request's language, because its texts are copied as they are; only the texts added here are
// picked by lang. Apart from the uploads that documentsOf() reads from the server state,
// everything derives from the row.
QJsonObject pageOf(KSampleServer &server, const QJsonObject &row, KSampleLang lang)
{
    const auto pick = [lang](const char *pt, const char *ja, const char *en) {
        return kSamplePick(lang, pt, ja, en);
    };
    const bool payable = row.value("kind").toString() == u"payable";
    const bool manual = row.value("source").toString() == u"manual";
    const double total = row.value("total_value").toDouble();
    const QJsonValue rawBalance = row.value("balance");
    const double balance =
        rawBalance.isString() ? rawBalance.toString().toDouble() : rawBalance.toDouble();
    const int ticket = row.value("ticket_no").toInt();
    const QString group = row.value("status_group").toString();

    QJsonArray attachments;
    // Only the description goes into the page; the content is fetched separately with
    // op=attachment and the id listed here.
    for (const Document &document : documentsOf(server, row, lang))
        attachments.append(document.meta);

    QJsonArray history{QJsonObject{
        {"label", pick("Lançamento criado", "明細を作成", "Entry created")},
        {"amount", row.value("total").toString()},
        {"date", row.value("issue_date").toString()},
        {"notes",
         manual
             ? pick("Digitado por Mariana Sato", "Mariana Sato が入力", "Typed in by Mariana Sato")
             : pick("Importado automaticamente", "自動取込", "Imported automatically")}}};
    // The ledger keeps no payment events, so a second history event is derived from the balance. A
    // total of 1000 with 400 open gives a part payment of 600, dated 20 days after issue; with
    // nothing open it reads as settled in full. The small tolerance absorbs floating point
    // residue. An untouched entry keeps just the creation event.
    if (balance < total)
        history.append(QJsonObject{
            {"label", balance <= 0.000001 ? pick("Baixa total", "全額消込", "Settled in full")
                                          : pick("Baixa parcial", "一部消込", "Part payment")},
            {"amount", receivables_sample::yen(total - balance)},
            {"date", QDate::fromString(row.value("issued_iso").toString(), Qt::ISODate)
                         .addDays(20)
                         .toString(QStringLiteral("dd/MM/yyyy"))},
            {"notes", payable
                          ? pick("Transferência bancária — Banco Mizuho", "銀行振込 — みずほ銀行",
                                 "Bank transfer — Mizuho Bank")
                          : pick("Depósito identificado", "入金確認済み", "Deposit identified")}});

    QJsonArray refs;
    // A row without a ticket number reads as 0 and gets no job reference, while the order
    // reference below is added for every row: id 12 gives "PED-2026012".
    if (ticket > 0)
        refs.append(QStringLiteral("OS #%1").arg(ticket));
    refs.append(QStringLiteral("PED-%1").arg(2026000 + row.value("id").toInt()));

    // The keys are the contract with the client. "rows" carries the full ledger row, and
    // "permissions" offers upload only for entries whose source is "manual". Both invoice actions
    // use the same "pdf" operation and differ just in the "download" flag.
    return QJsonObject{
        {"title", row.value("title")},
        {"kana", payable ? "かいかけきん" : "うりかけきん"},
        {"subtitle",
         row.value("client").toString() + QStringLiteral(" — ") + row.value("category").toString()},
        {"kpis",
         QJsonArray{QJsonObject{{"label", pick("Total", "合計", "Total")},
                                {"value", row.value("total")},
                                {"tone", ""}},
                    QJsonObject{{"label", pick("Saldo em aberto", "未決済残高", "Open balance")},
                                {"value", receivables_sample::yen(balance)},
                                {"tone", group == u"overdue" ? "danger" : "warning"}},
                    QJsonObject{{"label", payable ? pick("Pago", "支払済み", "Paid")
                                                  : pick("Recebido", "入金済み", "Received")},
                                {"value", receivables_sample::yen(total - balance)},
                                {"tone", "success"}},
                    QJsonObject{{"label", pick("Vencimento", "期日", "Due date")},
                                {"value", row.value("due_date")},
                                {"tone", row.value("due_class")}}}},
        {"status", row.value("status")},
        {"workflow", row.value("workflow")},
        {"rows", QJsonArray{row}},
        {"permissions", QJsonObject{{"settle", true}, {"upload", manual}}},
        {"labels", labels(lang)},
        {"fields",
         QJsonArray{
             QJsonObject{{"label", pick("Origem", "取込元", "Source")},
                         {"value", row.value("source_label")}},
             QJsonObject{{"label", payable ? pick("Fornecedor", "仕入先", "Supplier")
                                           : pick("Cliente", "顧客", "Client")},
                         {"value", row.value("client")}},
             QJsonObject{{"label", pick("Documento", "伝票", "Document")},
                         {"value", row.value("title")}},
             QJsonObject{{"label", pick("Categoria", "区分", "Category")},
                         {"value", row.value("category")}},
             QJsonObject{{"label", pick("Emissão", "発行日", "Issued")},
                         {"value", row.value("issue_date")}},
             QJsonObject{{"label", pick("Vencimento", "期日", "Due date")},
                         {"value", row.value("due_date")}},
             QJsonObject{{"label", pick("Forma de pagamento", "支払方法", "Payment method")},
                         {"value", payable
                                       ? pick("Transferência bancária", "銀行振込", "Bank transfer")
                                       : pick("Boleto", "振込用紙", "Payment slip")}},
             QJsonObject{{"label", pick("Demanda", "案件", "Job")},
                         {"value", ticket > 0 ? QStringLiteral("OS #%1").arg(ticket) : QString()}},
         }},
        {"notes", manual ? pick("Condição combinada: 30 dias após a entrega. Enviar a fatura por "
                                "e-mail ao financeiro do cliente.",
                                "条件:納品後 30 日。請求書は顧客の経理へメールで送付。",
                                "Agreed terms: 30 days after delivery. E-mail the invoice to the "
                                "client's accounts.")
                         : QString()},
        {"linked_refs", refs},
        {"capture",
         QJsonArray{QJsonObject{{"label", pick("Lido por", "読み取り", "Read by")},
                                {"value", manual ? pick("Digitação", "手入力", "Typing")
                                                 : pick("OCR do XML", "XML の OCR", "XML OCR")}},
                    QJsonObject{{"label", pick("Conferido por", "確認者", "Checked by")},
                                {"value", "Kenji Watanabe"}},
                    QJsonObject{{"label", pick("Confiança", "信頼度", "Confidence")},
                                {"value", manual ? "—" : "98%"}}}},
        {"items", items(row, lang)},
        {"attachments", attachments},
        {"history", history},
        {"hero_actions",
         QJsonArray{QJsonObject{{"label", pick("Ver fatura", "請求書を表示", "View invoice")},
                                {"icon", "fas fa-file-pdf"},
                                {"op", "pdf"},
                                {"download", false}},
                    QJsonObject{{"label",
                                 pick("Baixar fatura", "請求書をダウンロード", "Download invoice")},
                                {"icon", "fas fa-download"},
                                {"op", "pdf"},
                                {"download", true}},
                    QJsonObject{{"label", pick("Editar", "編集", "Edit")},
                                {"icon", "fas fa-pen"},
                                {"destination", row.value("edit")}}}},
        {"today", kSampleCompanyToday().toString(Qt::ISODate)},
    };
}

// Answers all GET requests of the path. The entry is resolved first, so an unknown one gives 404
// whatever the operation; then "op" selects the PDF, one document's bytes or, for any other value,
// the page as JSON.
void page(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const KSampleLang lang = kSampleLangOf(request);
    const QJsonObject stored = findRow(server, request.queryValue(QStringLiteral("id")),
                                       request.queryValue(QStringLiteral("kind")));
    // Translation is applied only to a row that was found; an empty one passes through unchanged,
    // so the check below still sees the miss.
    const QJsonObject row =
        stored.isEmpty() ? stored : receivables_sample::inLanguage(stored, lang);
    if (row.isEmpty()) {
        kSampleJson(exchange, 404, R"({"message":"Lançamento não encontrado."})");
        return;
    }
    const QString op = request.queryValue(QStringLiteral("op"));
    if (op == u"pdf") {
        exchange->respond(200, {{"Content-Type", "application/pdf"}}, invoicePdf(row));
        return;
    }
    if (op == u"attachment") {
        const QString wanted = request.queryValue(QStringLiteral("attachment_id"));
        // The list is rebuilt without a language, since only the id, the MIME type and the bytes
        // are used here and none of them depends on the type texts.
        for (const Document &document : documentsOf(server, row)) {
            // The ids are compared as text, so the query must give the plain decimal form: "1"
            // matches the first document, "01" and an empty value match none and end in the 404
            // below.
            if (QString::number(document.meta.value("id").toInt()) == wanted) {
                exchange->respond(
                    200, {{"Content-Type", document.meta.value("mime").toString().toUtf8()}},
                    document.bytes);
                return;
            }
        }
        kSampleJson(exchange, 404, R"({"message":"Documento não encontrado."})");
        return;
    }
    kSampleJson(exchange, 200,
                QJsonDocument(pageOf(server, row, lang)).toJson(QJsonDocument::Compact));
}

// Handles the upload in steps that each answer and return on failure: the form must parse (400),
// the action must be known (400), the entry must exist (404) and a named file must be present
// (422). The state is changed only after all four, so a refused request leaves nothing behind.
void act(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const std::optional<QList<KSamplePart>> parts = kSampleMultipart(exchange->request());
    if (!parts) {
        kSampleJson(exchange, 400, R"({"message":"Envie o documento como formulário."})");
        return;
    }
    // Reads a form field as UTF-8 text. A missing field gives an empty string, so it needs no
    // check of its own: a missing action fails the comparison below, and a missing kind means a
    // receivable.
    const auto field = [&](const char *name) {
        const KSamplePart *part = kSamplePart(*parts, QString::fromLatin1(name));
        return part ? QString::fromUtf8(part->value) : QString();
    };
    if (field("action") != u"upload_attachment") {
        kSampleJson(exchange, 400, R"({"message":"Ação desconhecida."})");
        return;
    }
    const QJsonObject row = findRow(server, field("id"), field("kind"));
    if (row.isEmpty()) {
        kSampleJson(exchange, 404, R"({"message":"Lançamento não encontrado."})");
        return;
    }
    const KSamplePart *file = kSamplePart(*parts, QStringLiteral("attachment"));
    // Three cases count as no file chosen: no such part, a plain text field under that name, and a
    // file part with an empty name.
    if (!file || !file->file || file->fileName.isEmpty()) {
        kSampleJson(exchange, 422, R"({"message":"Escolha um arquivo."})");
        return;
    }
    // The key comes from the row that was found and not from the form, so it has the same prefix
    // and id that documentsOf() uses later.
    const QString key = kUploadsKey + row.value("key").toString();
    // toList() returns a copy, so the list has to be put back with insert() once the new document
    // is appended.
    QVariantList uploads = server.state().value(key).toList();
    const QString lower = file->fileName.toLower();
    // The type is judged by the end of the lower-cased name alone, so "SCAN.PDF" counts as a PDF;
    // the content isn't looked at. The result is stored, sent later as the Content-Type of the
    // download, and decides below whether a preview is offered.
    const QString mime = lower.endsWith(u".pdf")    ? "application/pdf"
                         : lower.endsWith(u".png")  ? "image/png"
                         : lower.endsWith(u".webp") ? "image/webp"
                         : lower.endsWith(u".jpg") || lower.endsWith(u".jpeg")
                             ? "image/jpeg"
                             : "application/octet-stream";
    // The id is 100 plus the number of uploads so far: the first gets 100, the second 101. That
    // stays unique within the entry because uploads are only ever appended. The type is stored as
    // finished text in the language of this request.
    QVariantMap meta{
        {"id", 100 + uploads.size()},
        {"name", file->fileName},
        {"type", typeLabel(field("document_type"), kSampleLangOf(exchange->request()))},
        {"date", kSampleCompanyToday().toString(QStringLiteral("dd/MM/yyyy"))},
        {"mime", mime},
        {"size", sizeText(file->value.size())},
        {"preview", mime != u"application/octet-stream"}};
    // The nested map with "meta" and "bytes" is the layout documentsOf() unpacks, so the two key
    // names must match there. The content stays in memory with the server state.
    uploads.append(QVariantMap{{"meta", meta}, {"bytes", file->value}});
    server.state().insert(key, uploads);
    kSampleJson(exchange, 200, R"({"ok":true,"message":"Documento anexado."})");
}

} // namespace receivable_detail_sample

namespace {
// Both routes share one path and differ in the method: GET reads through page(), POST changes the
// state through act(). They are objects at namespace scope, so they are constructed during static
// initialisation without a call from elsewhere.
const KSampleRoute kReceivableDetailPage("GET", "/api/mobile/brisel/v1/receivable_detail_page.php",
                                         receivable_detail_sample::page);
const KSampleRoute kReceivableDetailAct("POST", "/api/mobile/brisel/v1/receivable_detail_page.php",
                                        receivable_detail_sample::act);
} // namespace
