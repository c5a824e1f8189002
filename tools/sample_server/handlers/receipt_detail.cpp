// The goods receipt of a purchase order.
//   GET
//   /api/mobile/brisel/v1/receipt_detail_page.php?ticket_id=N[&part_id=][&purchase_order_ref=]&cuts_ui=1
//        schema "brisel-receipt-detail/1": labels (pt, jp, en by ui_lang), the order with its
//        facts, four lines (receivable, nothing pending, rejected, one linked to a stock item),
//        the documents (a PDF and a PNG at first; delivery slips attached later follow), the
//        saved review, the receipt-label link, the cuts of two cases and the scope
//   GET  …?action=attachment&attachment_id=N   the document, with its Content-Disposition;
//        an unknown one answers 404
//   POST multipart action=ocr                   canned delivery-slip values in "data"
//   POST multipart …?action=review_preview      the check of the values against the order:
//        "ok" or "mismatch" per check (the date is left without a word when none is given)
//   POST multipart action=ajax_attach_nohinsho  appends the file to the documents
//   POST JSON action=ajax_save_nohinsho_review  saves the review; a file named "fail-save…"
//        fails once with 500 {"message":"Falha ao salvar a conferência"}
#include "handlers/auth.h"
#include "handlers/receipts_page.h"
#include "multipart.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace samplereceipt {

// One address serves the page, the documents and all the actions. The method and then the `action`
// value, from the query or the body, decide what a request gets.
constexpr char kPath[] = "/api/mobile/brisel/v1/receipt_detail_page.php";

// Narrows ui_lang to exactly "jp", "en" or "pt", the three values that the comparisons in
// labelsFor and pageOf rely on. The match is exact: "ja", "JP" or no value at all gives
// Portuguese.
QString langOf(const KLocalHttpRequest &request)
{
    const QString lang = request.queryValue(QStringLiteral("ui_lang"));
    return lang == u"jp" || lang == u"en" ? lang : QStringLiteral("pt");
}

// Builds the flat key-to-text object that the page carries as "labels", in one language only. It
// joins this page's own table with the receive dialog's labels.
QJsonObject labelsFor(const QString &lang)
{
    // The texts are told apart by position alone, so each row must keep the order key, Portuguese,
    // Japanese, English. A row with two texts swapped would still compile.
    struct Text {
        const char *key, *pt, *jp, *en;
    };
    static const Text kTexts[] = {
        {"detail_step_order", "Pedido", "発注内容", "Order"},
        {"detail_step_evidence", "Evidências", "証憑", "Evidence"},
        {"detail_step_confirm", "Confirmação do recebimento", "受入確認", "Receipt confirmation"},
        {"detail_dossier_hint", "Anexe o nohinsho (nota de entrega) que veio com a mercadoria.",
         "商品に同梱された納品書を添付してください。",
         "Attach the delivery slip that came with the goods."},
        {"confirm", "Confirmar", "確定", "Confirm"},
        {"cancel", "Cancelar", "キャンセル", "Cancel"},
        {"purchase_nohinsho_check_action", "Conferir nohinsho", "納品書を照合",
         "Check delivery slip"},
        {"purchase_nohinsho_check_overall", "Geral", "総合", "Overall"},
        {"purchase_nohinsho_check_amount", "Valor", "金額", "Amount"},
        {"purchase_nohinsho_check_date", "Data", "日付", "Date"},
        {"purchase_nohinsho_check_supplier", "Fornecedor", "仕入先", "Supplier"},
        {"purchase_nohinsho_check_status_ok", "OK", "一致", "OK"},
        {"purchase_nohinsho_check_status_mismatch", "Divergente", "不一致", "Mismatch"},
        {"purchase_nohinsho_check_status_missing", "Sem dado", "データなし", "Missing"},
        {"purchase_nohinsho_empty", "Nenhum documento anexado ainda.",
         "添付された書類はまだありません。", "No documents attached yet."},
        {"purchase_nohinsho_upload_success", "Nohinsho anexado", "納品書を添付しました",
         "Delivery slip attached"},
        {"detail_method_ocr", "Ler com OCR", "OCRで読み取り", "Read with OCR"},
        {"detail_method_file", "Anexar arquivo", "ファイルを添付", "Attach a file"},
        {"ddf_take_photo", "Tirar foto", "写真を撮る", "Take a photo"},
        {"financial_attachment_download_action", "Baixar", "ダウンロード", "Download"},
        {"detail_physical_only", "Confirme só o que chegou fisicamente.",
         "実際に届いた分だけ確認してください。", "Confirm only what physically arrived."},
        {"logistics_print_label", "Imprimir etiquetas", "ラベル印刷", "Print labels"},
        {"detail_register_arrival", "Registrar chegada", "入荷登録", "Register arrival"},
        {"purchase_receipts_receive_order", "Receber pedido inteiro", "発注をまとめて受入",
         "Receive the whole order"},
        {"financial_receipt_capture_field_place_name", "Emitente", "発行元", "Issuer"},
        {"financial_receipt_capture_field_document_date", "Data do documento", "書類日付",
         "Document date"},
        {"financial_receipt_capture_field_total_amount", "Valor total", "合計金額", "Total amount"},
        {"financial_receipt_capture_field_tax_amount", "Imposto", "消費税", "Tax"},
        {"financial_receipt_capture_field_email", "E-mail", "メール", "E-mail"},
        {"financial_receipt_capture_field_document_number", "Número do documento", "伝票番号",
         "Document number"},
        {"financial_receipt_capture_raw_text", "Texto lido", "読み取りテキスト", "Text read"},
    };
    QJsonObject labels;
    // The table holds UTF-8 bytes, so the texts need fromUtf8 for their accents and Japanese
    // characters; the keys are plain ASCII. Whatever isn't "jp" or "en" takes the Portuguese
    // column.
    for (const Text &t : kTexts)
        labels.insert(QLatin1String(t.key), QString::fromUtf8(lang == u"jp"   ? t.jp
                                                              : lang == u"en" ? t.en
                                                                              : t.pt));
    // The receive dialog that "Registrar chegada" opens reads its texts from these labels.
    const QJsonObject dialog = kSampleReceiveDialogLabels(lang);
    // Adds only the keys that the table above lacks, so this page's wording wins. If the dialog
    // also had a "confirm", the page would keep its own "Confirmar".
    for (auto it = dialog.constBegin(); it != dialog.constEnd(); ++it) {
        if (!labels.contains(it.key()))
            labels.insert(it.key(), it.value());
    }
    return labels;
}

// Draws the PDF anew on each call. Only the title and the heading depend on `code`; the supplier,
// the date and the goods line are the same for all orders.
QByteArray slipPdf(const QString &code)
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    {
        // The inner scope matters: the painter ends first and the writer after it, and only then
        // is the PDF complete in `bytes`. Returning from inside the scope could hand out an
        // unfinished file.
        QPdfWriter writer(&out);
        writer.setTitle(QStringLiteral("Nohinsho ") + code);
        writer.setCreator(QStringLiteral("Brisel sample workspace"));
        // At 72 dots per inch one painter unit is one point, so an A4 page measures about 595 ×
        // 842 units and the positions below can be read as points. Resolution and page size are
        // set before the painter starts so that they hold for the first page.
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        QFont font(QStringLiteral("Noto Sans"));
        font.setPixelSize(22);
        font.setBold(true);
        painter.setFont(font);
        // The point given to drawText is the left end of the baseline, not the top corner of the
        // text.
        painter.drawText(QPointF(48, 70), QStringLiteral("納品書  ") + code);
        font.setPixelSize(12);
        font.setBold(false);
        // The painter keeps its own copy of the font, so the smaller, lighter one takes effect
        // only through this second setFont.
        painter.setFont(font);
        painter.drawText(QPointF(48, 110), QStringLiteral("Misumi Corporation · 2025/03/01"));
        painter.drawText(QPointF(48, 130), QStringLiteral("Chapa SS400 6 mm × 4   ¥86,400"));
    }
    return bytes;
}

QByteArray photoPng()
{
    QImage image(640, 420, QImage::Format_RGB32);
    // A new QImage isn't cleared, so the fill is needed as the background and not just for its
    // colour.
    image.fill(QColor(0xF1, 0xF5, 0xF9));
    {
        // The painter lives in its own scope because it must have finished with the image before
        // the image is saved below.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0xD9, 0x77, 0x06));
        // No pen means the box gets no outline. Text is drawn with the pen, though, so a colour
        // has to be set again before the caption or nothing of it would show.
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(120, 110, 400, 200), 12, 12);
        p.setPen(QColor(0x1E, 0x29, 0x3B));
        QFont font(QStringLiteral("Noto Sans"));
        font.setPixelSize(26);
        font.setBold(true);
        p.setFont(font);
        // The caption is centred in a strip across the full width, from y 330 to 390. That leaves
        // 20 pixels below the box, which ends at 310, and 30 above the picture's lower edge.
        p.drawText(QRectF(0, 330, 640, 60), Qt::AlignCenter, QStringLiteral("PO-12 · 4 pallets"));
    }
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "PNG");
    return bytes;
}

/// Delivery slips attached while the server runs, per scope key.
struct Attached {
    QString name;
    QByteArray bytes;
    QString at;
};

// Builds the state key under which an order's attached files and saved review are kept; the
// callers append "/files" or "/review". Ticket 12 without a reference gives "receipt-detail/12/",
// and with PO-12 "receipt-detail/12/PO-12". These are two separate scopes, so a later GET has to
// name the same pair as the POST to see what was stored. The part id isn't in the key, so all
// parts of an order share its documents.
QString scopeKey(const QString &ticket, const QString &ref)
{
    return QStringLiteral("receipt-detail/") + ticket + QLatin1Char('/') + ref;
}

// Puts the page together from fixed demo data, the request's ids and two things read from the
// server's state: the slips attached so far and the last saved review. It changes no state, so it
// can be called again at will.
QJsonObject pageOf(KSampleServer &server, const KLocalHttpRequest &request, const QString &ticket,
                   const QString &part, const QString &ref)
{
    const QString lang = langOf(request);
    // The order reference wins; without one the code is made from the ticket, so ticket 12 becomes
    // PO-12. answerGet repeats this rule to name the PDF, and the two must agree or the document
    // list would show a different name from the download.
    const QString code = ref.isEmpty() ? QStringLiteral("PO-") + ticket : ref;
    // Carries only the ids that the request named, so an absent one stays out instead of appearing
    // as 0 or an empty text. An id that isn't a number does become 0.
    QJsonObject scope;
    if (!ticket.isEmpty())
        scope["ticket_id"] = ticket.toInt();
    if (!part.isEmpty())
        scope["part_id"] = part.toInt();
    if (!ref.isEmpty())
        scope["purchase_order_ref"] = ref;
    // Ids 1 and 2 are fixed and tied to the branches in answerGet that draw these two documents.
    QJsonArray attachments{
        QJsonObject{{"id", 1},
                    {"name", QStringLiteral("nohinsho-%1.pdf").arg(code)},
                    {"created_at", "2025-03-01 09:12"}},
        QJsonObject{{"id", 2}, {"name", "foto-paletes.png"}, {"created_at", "2025-03-01 09:14"}},
    };
    const QVariantList added =
        server.state().value(scopeKey(ticket, ref) + QStringLiteral("/files")).toList();
    for (int i = 0; i < added.size(); ++i) {
        const QVariantMap file = added.at(i).toMap();
        // Attached slips are numbered from 100 by their place in the list, which keeps them clear
        // of the fixed ids. The second slip gets 101, and answerGet takes 100 off again to find
        // index 1. This holds because slips are only ever appended; removing or reordering them
        // would make old ids point to other files.
        attachments.append(QJsonObject{{"id", 100 + i},
                                       {"name", file.value("name").toString()},
                                       {"created_at", file.value("at").toString()}});
    }
    // The review is stored as JSON text and parsed back here. Before the first save there is
    // nothing to parse, and the page carries an empty object.
    const QJsonObject review =
        QJsonDocument::fromJson(
            server.state().value(scopeKey(ticket, ref) + QStringLiteral("/review")).toByteArray())
            .object();
    const QString wood = lang == u"jp" ? QStringLiteral("鋼板") : QStringLiteral("Chapa");
    // The amounts have to agree among themselves. What is pending is ordered minus received, once
    // as a number and once as text: 6 − 2 = 4 on the first line. The sums over the four lines, 2 +
    // 12 + 0 + 0 = 14 and 6 + 12 + 3 + 10 = 31, are written out again as the page's totals, so a
    // changed line needs both places. The third line leaves out the destination and the stock link
    // altogether, so a client also meets absent keys.
    const QJsonArray items{
        QJsonObject{{"id", 501},
                    {"name", wood + QStringLiteral(" SS400 6 mm 1219×2438")},
                    {"destination_title", lang == u"en" ? "Destination" : "Destino"},
                    {"destination_label", "Corte laser · Linha 2"},
                    {"received", "2"},
                    {"ordered", "6"},
                    {"unit", "pcs"},
                    {"eta_raw", "2025-03-03"},
                    {"status_label", lang == u"en" ? "Partly received" : "Recebido em parte"},
                    {"linked_stock_item_id", 0},
                    {"can_receive", true},
                    {"pending_value", 4},
                    {"pending", "4"},
                    {"status", "partial"}},
        QJsonObject{{"id", 502},
                    {"name", "Tubo quadrado 50×50×2.3"},
                    {"destination_title", "Destino"},
                    {"destination_label", ""},
                    {"received", "12"},
                    {"ordered", "12"},
                    {"unit", "m"},
                    {"eta_raw", "2025-02-27"},
                    {"status_label", lang == u"en" ? "Received" : "Recebido"},
                    {"linked_stock_item_id", 0},
                    {"can_receive", true},
                    {"pending_value", 0},
                    {"pending", "0"},
                    {"status", "received"}},
        QJsonObject{{"id", 503},
                    {"name", "Parafuso sextavado M12×40 (cx 50)"},
                    {"received", "0"},
                    {"ordered", "3"},
                    {"unit", "cx"},
                    {"eta_raw", "—"},
                    {"status_label",
                     lang == u"en" ? "Rejected by the supplier" : "Recusado pelo fornecedor"},
                    {"can_receive", true},
                    {"pending_value", 3},
                    {"pending", "3"},
                    {"status", "rejected"}},
        QJsonObject{{"id", 504},
                    {"name", "Chapa xadrez 3 mm"},
                    {"destination_title", "Estoque"},
                    {"destination_label", "Prateleira B-04"},
                    {"received", "0"},
                    {"ordered", "10"},
                    {"unit", "pcs"},
                    {"eta_raw", "2025-03-05"},
                    {"status_label", lang == u"en" ? "On the way" : "Em trânsito"},
                    {"linked_stock_item_id", 5},
                    {"can_receive", true},
                    {"pending_value", 10},
                    {"pending", "10"},
                    {"status", "ordered"}},
    };
    // The label counts are written by hand and follow the quantities: 2 + 2 gives the first
    // group's 4, the second has 3, and the title's 7 is their sum. The second group belongs to no
    // case, so its code is empty, its ticket is 0, and it prints by order reference with a print
    // kind of its own. "unsure_text" is present only on the line whose "unsure" is true.
    const QJsonObject cuts{
        {"title", lang == u"jp"   ? "切断リスト"
                  : lang == u"en" ? "Cut list"
                                  : "Lista de corte"},
        {"labels_text", lang == u"en" ? "7 labels" : "7 etiquetas"},
        {"hint", lang == u"en" ? "Stick each label on its piece before it leaves the saw."
                               : "Cole cada etiqueta na peça antes de sair da serra."},
        {"print_label", lang == u"en" ? "Print cut labels" : "Imprimir etiquetas de corte"},
        {"col", QJsonObject{{"case", lang == u"en" ? "Case" : "Caso"},
                            {"cut", lang == u"en" ? "Cut" : "Corte"},
                            {"size", lang == u"en" ? "Size" : "Medida"},
                            {"next", lang == u"en" ? "Next" : "Próximo"}}},
        {"groups",
         QJsonArray{
             QJsonObject{
                 {"case_code", "OS-2412"},
                 {"labels_text", lang == u"en" ? "4 labels" : "4 etiquetas"},
                 {"ticket_id", ticket.toInt()},
                 {"print_kind", ""},
                 {"print_params", QJsonObject{{"ticket_id", ticket.toInt()}, {"case", "OS-2412"}}},
                 {"lines",
                  QJsonArray{QJsonObject{{"name", "Base da prensa"},
                                         {"product", "Chapa SS400 6 mm"},
                                         {"cut", "1219 × 600"},
                                         {"size", "6 mm"},
                                         {"next", "Dobra"},
                                         {"unsure", false},
                                         {"qty", "2"},
                                         {"unit", "pcs"}},
                             QJsonObject{{"name", "Reforço lateral"},
                                         {"product", "Tubo 50×50"},
                                         {"cut", "850"},
                                         {"size", ""},
                                         {"next", "Solda"},
                                         {"unsure", true},
                                         {"unsure_text", lang == u"en"
                                                             ? "Check the length with the drawing"
                                                             : "Conferir comprimento no desenho"},
                                         {"qty", "2"},
                                         {"unit", "pcs"}}}}},
             QJsonObject{
                 {"case_code", ""},
                 {"labels_text", lang == u"en" ? "Stock · 3 labels" : "Estoque · 3 etiquetas"},
                 {"ticket_id", 0},
                 {"print_kind", "cut_labels_stock"},
                 {"print_params", QJsonObject{{"purchase_order_ref", code}}},
                 {"lines", QJsonArray{QJsonObject{{"name", "Sobra para estoque"},
                                                  {"product", ""},
                                                  {"cut", "1219 × 1238"},
                                                  {"size", ""},
                                                  {"next", ""},
                                                  {"unsure", false},
                                                  {"qty", "3"},
                                                  {"unit", "pcs"}}}}}}}};
    // The ticket code pads the ticket to two digits: 7 gives OS-2407 and 12 gives OS-2412, the
    // case named in the cuts, while 123 isn't cut short and gives OS-24123. The expected amount,
    // ¥214,500, is the one that the canned OCR values repeat and the amount checks look for, so
    // these places change together.
    return QJsonObject{
        {"schema", "brisel-receipt-detail/1"},
        {"title", (lang == u"jp"   ? QStringLiteral("受入 ")
                   : lang == u"en" ? QStringLiteral("Receipt ")
                                   : QStringLiteral("Recebimento ")) +
                      code},
        {"code", code},
        {"ticket_code", QStringLiteral("OS-24") + ticket.rightJustified(2, u'0')},
        {"ticket_title", "Prensa hidráulica 60 t · Linha 2"},
        {"client", "Metalúrgica Sato Ltda."},
        {"suppliers", QJsonArray{"Misumi", "Yamato Steel"}},
        {"status", lang == u"en"   ? "Partly received"
                   : lang == u"jp" ? "一部入荷"
                                   : "Recebido em parte"},
        {"totals", QJsonObject{{"received", "14"}, {"ordered", "31"}}},
        {"priority",
         lang == u"en" ? "Urgent: the line stops on 03/06" : "Urgente: a linha para em 06/03"},
        {"context",
         QJsonArray{
             QJsonObject{{"label", lang == u"en" ? "Buyer" : "Comprador"}, {"value", "Ana Lima"}},
             QJsonObject{{"label", lang == u"en" ? "Ordered on" : "Pedido em"},
                         {"value", "2025/02/20"}},
             QJsonObject{{"label", lang == u"en" ? "Expected" : "Previsto"},
                         {"value", "2025/03/03"}},
             QJsonObject{{"label", lang == u"en" ? "Amount" : "Valor"}, {"value", "¥214,500"}},
             QJsonObject{{"label", lang == u"en" ? "Payment" : "Pagamento"},
                         {"value", "30 dias"}}}},
        {"can_edit", true},
        {"attachments", attachments},
        {"review", review},
        {"label_url", QStringLiteral("/purchase_receipt_labels.php?ticket_id=") + ticket},
        {"items", items},
        {"cuts", cuts},
        {"labels", labelsFor(lang)},
        {"scope", scope},
        {"expected_amount", "¥214,500"},
    };
}

// Reads one text field of a multipart body. An absent field gives an empty string, so callers
// can't tell it from one that was sent empty.
QString field(const QList<KSamplePart> &parts, const char *name)
{
    const KSamplePart *part = kSamplePart(parts, QString::fromLatin1(name));
    return part ? QString::fromUtf8(part->value) : QString();
}

// Answers either one document or the whole page, for the order that the query names.
void answerGet(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const QString ticket = request.queryValue(QStringLiteral("ticket_id"));
    const QString ref = request.queryValue(QStringLiteral("purchase_order_ref"));
    // Either id alone is enough to name the order. The test comes before the action, so a request
    // for a document must carry the order as well and gets this 404 without it.
    if (ticket.isEmpty() && ref.isEmpty()) {
        const QString missing = kSamplePick(kSampleLangOf(request), "Recebimento não encontrado",
                                            "入荷記録が見つかりません", "Goods receipt not found");
        kSampleJson(
            exchange, 404,
            QJsonDocument(QJsonObject{{"message", missing}}).toJson(QJsonDocument::Compact));
        return;
    }
    if (request.queryValue(QStringLiteral("action")) == u"attachment") {
        // A missing or non-numeric id becomes 0, which matches neither fixed document and ends in
        // the 404 of the last branch.
        const int id = request.queryValue(QStringLiteral("attachment_id")).toInt();
        const QString code = ref.isEmpty() ? QStringLiteral("PO-") + ticket : ref;
        QString name;
        QByteArray bytes;
        QByteArray type;
        if (id == 1) {
            name = QStringLiteral("nohinsho-%1.pdf").arg(code);
            bytes = slipPdf(code);
            type = "application/pdf";
        } else if (id == 2) {
            name = QStringLiteral("foto-paletes.png");
            bytes = photoPng();
            type = "image/png";
        } else {
            const QVariantList added =
                server.state().value(scopeKey(ticket, ref) + QStringLiteral("/files")).toList();
            // The first test catches everything below 100 that isn't 1 or 2, negative ids
            // included, so the index can't be negative; the second catches ids past the end. With
            // two slips attached, 100 and 101 are found and 102 is refused.
            if (id < 100 || id - 100 >= added.size()) {
                kSampleJson(exchange, 404, R"({"message":"Documento não encontrado"})");
                return;
            }
            const QVariantMap file = added.at(id - 100).toMap();
            name = file.value("name").toString();
            bytes = file.value("bytes").toByteArray();
            // An upload is stored without its content type, so it goes out as plain bytes whatever
            // it was.
            type = "application/octet-stream";
        }
        // The name stands between quotes in the header, and a quote inside it would end it early.
        // Quotes are therefore replaced: a"b.pdf is sent as a_b.pdf.
        exchange->respond(200,
                          {{"Content-Type", type},
                           {"Content-Disposition",
                            "inline; filename=\"" + name.toUtf8().replace('"', '_') + "\""}},
                          bytes);
        return;
    }
    kSampleJson(exchange, 200,
                QJsonDocument(pageOf(server, request, ticket,
                                     request.queryValue(QStringLiteral("part_id")), ref))
                    .toJson(QJsonDocument::Compact));
}

// Handles both body forms. A multipart body carries the OCR, preview and attach actions, a JSON
// body the save of the review. Only attaching and saving change the state.
void answerPost(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const std::optional<QList<KSamplePart>> parts = kSampleMultipart(request);
    // No parts means that the body isn't treated as multipart, and it is read as JSON instead. A
    // body that can't be parsed gives an empty object, so its action is empty and it gets the 400
    // below.
    if (!parts) {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        if (body.value("action").toString() != u"ajax_save_nohinsho_review") {
            kSampleJson(exchange, 400, R"({"message":"Ação desconhecida"})");
            return;
        }
        // Going through QVariant accepts the ticket as a number or as text: 12 and "12" both give
        // "12". A plain toString() on a JSON number would give an empty string, and the review
        // would be stored under a key that the page never reads.
        const QString ticket = body.value("ticket_id").toVariant().toString();
        const QString ref = body.value("purchase_order_ref").toString();
        const QString file = body.value("file_name").toString();
        const QString failedKey = QStringLiteral("receipt-detail/failed/") + file;
        // The mark is kept per file name and set before the failure is answered, so the first save
        // fails and a second one with the same name goes through. The early return leaves a review
        // saved before untouched.
        if (file.startsWith(u"fail-save") && !server.state().contains(failedKey)) {
            server.state().insert(failedKey, true);
            kSampleJson(exchange, 500, R"({"message":"Falha ao salvar a conferência"})");
            return;
        }
        // Looks for the digits 214 anywhere in the text, so that "214500" and "¥214,500" both
        // pass, while "86400" is a mismatch. The amount has to arrive as a JSON string; a number
        // reads as empty here and counts as a mismatch.
        const bool amountOk = body.value("total_amount").toString().contains(u"214");
        // On saving, the overall result follows the amount alone. The date is only checked for
        // being there, and the supplier is taken as matching.
        const QJsonObject review{
            {"overall_status", amountOk ? "ok" : "mismatch"},
            {"amount_status", amountOk ? "ok" : "mismatch"},
            {"date_status", body.value("document_date").toString().isEmpty() ? "missing" : "ok"},
            {"supplier_status", "ok"}};
        // Replaces the order's earlier review. The answer below doesn't carry the result; a client
        // sees it when it loads the page again, where pageOf parses these bytes.
        server.state().insert(scopeKey(ticket, ref) + QStringLiteral("/review"),
                              QJsonDocument(review).toJson(QJsonDocument::Compact));
        kSampleJson(exchange, 200, R"({"ok":true})");
        return;
    }
    // An action in the address wins over one in the form, so both ways of sending it work, and the
    // form field counts only when the query has none.
    const QString action = request.queryValue(QStringLiteral("action")).isEmpty()
                               ? field(*parts, "action")
                               : request.queryValue(QStringLiteral("action"));
    // The order is taken from the form fields only. An upload that named it just in the address
    // would be filed under a key with both ids empty, and the order's page wouldn't list it.
    const QString ticket = field(*parts, "ticket_id");
    const QString ref = field(*parts, "purchase_order_ref");
    // The uploaded file isn't looked at. The values fit the demo order, so sending them on to the
    // preview gives "ok" for each check: the amount contains 214, the date lies in 2025-03 and the
    // issuer is Misumi. The tax adds up too: 19,500 is 10 % of the net 195,000.
    if (action == u"ocr") {
        kSampleJson(
            exchange, 200,
            QJsonDocument(
                QJsonObject{{"ok", true},
                            {"data", QJsonObject{{"place_name", "Misumi Corporation"},
                                                 {"document_date", "2025-03-01"},
                                                 {"total_amount", "214500"},
                                                 {"tax_amount", "19500"},
                                                 {"email", "vendas@misumi.example"},
                                                 {"document_number", "NH-88213"},
                                                 {"raw_text", "納品書\nMisumi Corporation\n"
                                                              "合計 ¥214,500 (税 ¥19,500)"}}}})
                .toJson(QJsonDocument::Compact));
        return;
    }
    // Only compares and answers; nothing is stored, so a preview can be repeated with other values
    // and the page's saved review stays as it was.
    if (action == u"review_preview") {
        const bool amountOk = field(*parts, "total_amount").contains(u"214");
        // Trimmed, so that a date of blanks counts as no date.
        const QString date = field(*parts, "document_date").trimmed();
        QJsonObject review{
            {"overall_status", amountOk ? "ok" : "mismatch"},
            {"amount_status", amountOk ? "ok" : "mismatch"},
            {"supplier_status", field(*parts, "place_name").contains(u"Misumi", Qt::CaseInsensitive)
                                    ? "ok"
                                    : "mismatch"}};
        // Without a date the key is left out, whereas a saved review says "missing". A date must
        // begin with 2025-03 to match, so 2025-03-01 is "ok", and the same day written 2025/03/01
        // is a mismatch.
        if (!date.isEmpty())
            review["date_status"] = date.startsWith(u"2025-03") ? "ok" : "mismatch";
        kSampleJson(exchange, 200,
                    QJsonDocument(QJsonObject{{"ok", true}, {"review", review}})
                        .toJson(QJsonDocument::Compact));
        return;
    }
    if (action == u"ajax_attach_nohinsho") {
        const KSamplePart *file = kSamplePart(*parts, QStringLiteral("file"));
        // The part must exist and be a file; a plain text field named "file" isn't enough. The
        // check comes before the state is touched, so a refused upload leaves no entry.
        if (!file || !file->file) {
            kSampleJson(exchange, 422, R"({"message":"Envie o arquivo do nohinsho"})");
            return;
        }
        const QString key = scopeKey(ticket, ref) + QStringLiteral("/files");
        // toList() gives a copy, so the longer list has to be put back with the insert below or
        // the upload would be lost. New slips go to the end, which keeps the ids already handed
        // out valid, and a file sent twice is listed twice. The time is written in the same form
        // as that of the two fixed documents.
        QVariantList added = server.state().value(key).toList();
        added.append(
            QVariantMap{{"name", file->fileName},
                        {"bytes", file->value},
                        {"at", kSampleJapanNow().toString(QStringLiteral("yyyy-MM-dd HH:mm"))}});
        server.state().insert(key, added);
        kSampleJson(exchange, 200, R"({"ok":true,"message":"Nohinsho anexado ao recebimento"})");
        return;
    }
    // Reached by a multipart body whose action is empty or unknown; the answer is the same as for
    // an unknown JSON action.
    kSampleJson(exchange, 400, R"({"message":"Ação desconhecida"})");
}

// Registered for all methods, which are then split in two: POST goes to answerPost and whatever
// else arrives is treated as a GET.
const KSampleRoute kPage("*", kPath,
                         [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                             // Comes before any handling, so neither documents nor state are
                             // reached without it. On a refusal this handler returns without
                             // writing an answer of its own.
                             if (!kSampleAuthorized(server, exchange))
                                 return;
                             if (exchange->request().method == "POST")
                                 answerPost(server, exchange);
                             else
                                 answerGet(server, exchange);
                         });

} // namespace samplereceipt
