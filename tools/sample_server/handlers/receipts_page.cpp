// The goods receiving endpoint's receive dialog:
//   GET  receipts_page.php?action=destination&id=N  the destination proposal of part N in
//        "items" (zones, stock types and labels in pt, ja or en by ui_lang): 57 direct to the
//        dock (zone 3), 58 direct to "Portão 3" (no zone), 61 an asset proposed in the tool room
//        (zone 12, which lists no assets), 501 new stock in zone 7 with two catalogue entries to
//        join, 504 stock joining item 5 on shelf B-04 (zone 7), 503 stock without a type (bolts 7
//        without a place, bolts 8 in zone 14), 62 direct to work order case 12, 99 direct;
//        any other id has no
//        record (an empty list)
//   POST receipts_page.php (multipart: action=ocr with a file part ocr_image, or with read, the
//        corrected fields as JSON): a picture reads as order 12's delivery note (best match 501
//        with 2.5 suggested, 907 not on the page, 504); a search again answers 504 and 501
//        without a best match; the picture "falha.jpg" or the supplier "falha" fail with 500
//        {"message":"OCR indisponível"}.
//   POST receipts_page.php (multipart: action=receive_part with part_id, receive_all,
//        receive_qty, kind, zone_id, stock_type, stock_item_id, location; or action=
//        receive_order with part_ids and dest_<id>_… per part; operator_capable,
//        operator_payload, a file part receipt_camera or receipt_document): asks for the
//        floor operator (403 {"operator_required":true}) until a badge comes; "EMP-0042" is
//        Ana Lima, any other badge is refused; part 99 fails with 500 {"message":"Estoque
//        bloqueado"}; a quantity that is no number above 0 is refused (422); otherwise
//        {"ok":true,"message":"Recebido","label_url":"…?part_ids=<ids>"}.
#include "handlers/receipts_page.h"

#include "handlers/auth.h"
#include "multipart.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <optional>

namespace receipts_sample {

using Lang = KSampleLang;

QString pick(Lang lang, const char *pt, const char *ja, const char *en)
{
    return kSamplePick(lang, pt, ja, en);
}

const KSampleText kDialogTexts[] = {
    {"purchase_receiving_confirm_title", "Confirmar recebimento", "受入の確認",
     "Confirm the receipt"},
    {"purchase_receipts_receive_order", "Receber pedido inteiro", "発注をまとめて受入",
     "Receive the whole order"},
    {"close", "Fechar", "閉じる", "Close"},
    {"purchase_receipts_step_what", "O que chegou", "届いたもの", "What arrived"},
    {"purchase_receipts_fact_pending", "Pendente", "未受入", "Pending"},
    {"purchase_receipts_items_count", "%d itens", "%d 品目", "%d items"},
    {"financial_buy_items_col_arrival", "Chegada prevista", "入荷予定", "Expected arrival"},
    {"purchase_receiving_qty_label", "Quantidade recebida", "受入数量", "Quantity received"},
    {"purchase_receipts_qty_all", "Tudo", "全数", "All"},
    {"purchase_receiving_partial_hint", "Este item só pode ser recebido por inteiro.",
     "この品目は全数でのみ受け入れできます。", "This item can only be received in full."},
    {"purchase_receiving_doc", "Nota de entrega", "納品書", "Delivery note"},
    {"ddf_take_photo", "Tirar foto", "写真を撮る", "Take a photo"},
    {"qos_btn_choose_file", "Escolher arquivo", "ファイルを選択", "Choose a file"},
    {"purchase_receipts_doc_pick", "Nenhuma nota anexada", "納品書は未添付",
     "No delivery note attached"},
    {"purchase_receiving_doc_hint", "Fotografe ou anexe a nota que veio com a mercadoria.",
     "商品に同梱の納品書を撮影または添付してください。",
     "Photograph or attach the note that came with the goods."},
    {"purchase_receipts_after_label", "Depois de receber, imprima as etiquetas e cole nas peças.",
     "受入後にラベルを印刷して品物に貼ってください。",
     "After receiving, print the labels and stick them on the parts."},
    {"cancel", "Cancelar", "キャンセル", "Cancel"},
    {"purchase_receiving_confirm_btn", "Confirmar recebimento", "受入を確定", "Confirm receipt"},
    {"purchase_receipts_sending", "Enviando…", "送信中…", "Sending…"},
    {"purchase_receipts_result_title", "Recebimento registrado", "受入を登録しました",
     "Receipt recorded"},
    {"logistics_print_label", "Imprimir etiquetas", "ラベル印刷", "Print labels"},
};

const KSampleText kDestinationTexts[] = {
    {"receipt_destination_stock", "Estoque", "在庫", "Stock"},
    {"receipt_destination_asset", "Patrimônio", "資産", "Asset"},
    {"receipt_destination_direct", "Entrega direta", "直送", "Direct delivery"},
    {"receipt_destination_other", "Outro local", "その他の場所", "Another place"},
    {"receipt_destination_case_no_location", "Vai direto para a OS; sem local.",
     "案件へ直行します（場所なし）。", "Goes straight to the work order; no place."},
    {"receipt_destination_zone", "Local", "場所", "Place"},
    {"receipt_destination_new_item", "Novo item de estoque", "新しい在庫品目", "New stock item"},
    {"receipt_destination_choose", "Escolha", "選択してください", "Choose"},
    {"receipt_destination_location", "Local", "場所", "Place"},
    {"receipt_destination_search", "Buscar local…", "場所を検索…", "Search a place…"},
    {"receipt_destination_no_match", "Nenhum local encontrado", "該当する場所がありません",
     "No place found"},
    {"material_stock_type", "Tipo de estoque", "在庫区分", "Stock type"},
    {"receipt_destination_catalog", "Item de estoque", "在庫品目", "Stock item"},
    {"receipt_destination_new", "Novo item de estoque", "新しい在庫品目", "New stock item"},
    {"receipt_destination_other_detail", "Onde fica?", "場所の詳細", "Where is it?"},
};

/// The delivery-note reader's texts, sent with the receiving pages' labels.
const KSampleText kOcrTexts[] = {
    {"purchase_receipts_ocr_title", "Ler nota de entrega", "納品書を読み取る",
     "Read a delivery note"},
    {"purchase_receipts_ocr_hint",
     "Fotografe a nota de entrega ou escolha um arquivo: o sistema procura o pedido.",
     "納品書を撮影するかファイルを選ぶと、該当する発注を探します。",
     "Photograph the delivery note or pick a file: the system finds the order."},
    {"purchase_receipts_ocr_take", "Fotografar nota", "納品書を撮影", "Photograph the note"},
    {"purchase_receipts_ocr_retake", "Fotografar de novo", "撮り直す", "Take another photo"},
    {"purchase_receipts_ocr_file", "Escolher arquivo", "ファイルを選択", "Choose a file"},
    {"purchase_receipts_ocr_reading", "Lendo a nota…", "読み取り中…", "Reading the note…"},
    {"purchase_receipts_ocr_engine", "Lida em %s s", "%s 秒で読み取り", "Read in %s s"},
    {"purchase_receipts_ocr_read_title", "O que foi lido", "読み取った内容", "What was read"},
    {"purchase_receipts_ocr_f_po", "Nº do pedido", "発注番号", "PO number"},
    {"purchase_receipts_ocr_f_os", "OS / caso", "案件番号", "Work order / case"},
    {"purchase_receipts_ocr_f_title", "Título", "件名", "Title"},
    {"purchase_receipts_ocr_f_supplier", "Fornecedor", "仕入先", "Supplier"},
    {"purchase_receipts_ocr_f_item", "Itens", "品目", "Items"},
    {"purchase_receipts_ocr_f_qty", "Quantidade", "数量", "Quantity"},
    {"purchase_receipts_ocr_f_drawing", "Desenho", "図面", "Drawing"},
    {"purchase_receipts_ocr_research", "Buscar de novo", "再検索", "Search again"},
    {"purchase_receipts_ocr_found", "Encontramos o pedido", "該当する発注が見つかりました",
     "Order found"},
    {"purchase_receipts_ocr_candidates", "%d possíveis itens", "候補 %d 件", "%d possible items"},
    {"purchase_receipts_ocr_none", "Nenhum item pendente corresponde à nota.",
     "納品書に合う未受入の品目はありません。", "No pending item matches the note."},
    {"purchase_receipts_ocr_go", "Ver item", "品目を表示", "Show item"},
    {"purchase_receipts_ocr_go_receive", "Receber %s", "%s を受入", "Receive %s"},
};

QJsonObject zone(int id, const QString &label, const QStringList &uses)
{
    return QJsonObject{{"id", id}, {"label", label}, {"uses", QJsonArray::fromStringList(uses)}};
}

QJsonArray zonesOf(Lang lang)
{
    return QJsonArray{
        zone(3, pick(lang, "Doca 1", "1番ドック", "Dock 1"), {"direct"}),
        zone(5, pick(lang, "Expedição", "出荷場", "Dispatch"), {"direct", "asset"}),
        zone(7, pick(lang, "Prateleira B-04", "棚 B-04", "Shelf B-04"), {"stock"}),
        zone(12, pick(lang, "Ferramentaria", "工具室", "Tool room"), {"direct"}),
        zone(14, pick(lang, "Almoxarifado", "資材倉庫", "Storeroom"), {"stock", "asset"}),
        zone(15, pick(lang, "Rack A-1", "ラック A-1", "Rack A-1"), {"stock"}),
        zone(16, pick(lang, "Rack do fundo", "奥のラック", "Back rack"), {"stock", "asset"}),
    };
}

QJsonObject defaults(const char *kind, int zoneId, const QString &location = {},
                     const char *stockType = "", int stockItem = 0)
{
    return QJsonObject{{"kind", kind},
                       {"zone_id", zoneId},
                       {"stock_type", stockType},
                       {"stock_item_id", stockItem},
                       {"location", location},
                       {"classification", QJsonObject{}}};
}

/// The destination record of a part, or an empty object for one without.
QJsonObject destinationOf(int id, Lang lang)
{
    QJsonObject record{
        {"id", id},
        {"zones", zonesOf(lang)},
        {"types", QJsonObject{{"sheet", pick(lang, "Chapa", "鋼板", "Sheet")},
                              {"tube", pick(lang, "Tubo", "パイプ", "Tube")},
                              {"fastener", pick(lang, "Fixador", "締結部品", "Fastener")}}},
        {"labels", kSampleTexts(lang, kDestinationTexts)},
        {"stock", QJsonArray{}},
        {"destination_info", QJsonObject{{"case_id", 0}}}};
    switch (id) {
    case 57:
        record["name"] =
            pick(lang, "Rolamento 6204-2RS", "ベアリング 6204-2RS", "Bearing 6204-2RS");
        record["quantity"] = "8 pcs";
        record["defaults"] = defaults("direct", 3);
        break;
    case 58:
        record["name"] =
            pick(lang, "Correia dentada HTD 8M", "タイミングベルト HTD 8M", "Timing belt HTD 8M");
        record["quantity"] = "2 pcs";
        record["defaults"] = defaults("direct", 0, pick(lang, "Portão 3", "3番ゲート", "Gate 3"));
        break;
    case 61: {
        record["name"] = pick(lang, "Parafusadeira Makita DF333", "マキタ ドライバドリル DF333",
                              "Makita drill DF333");
        record["quantity"] = "1 pc";
        QJsonObject proposal = defaults("asset", 12);
        proposal["classification"] =
            QJsonObject{{"mandatory", true},
                        {"reason", pick(lang, "Ferramenta elétrica: vira patrimônio.",
                                        "電動工具のため資産登録します。",
                                        "A power tool: it becomes an asset.")}};
        record["defaults"] = proposal;
        break;
    }
    case 501:
        record["name"] = pick(lang, "Chapa SS400 6 mm 1219×2438", "鋼板 SS400 6 mm 1219×2438",
                              "Sheet SS400 6 mm 1219×2438");
        record["quantity"] = "4 pcs";
        record["defaults"] = defaults("stock", 7, {}, "sheet", 0);
        record["stock"] = QJsonArray{
            QJsonObject{{"id", 5},
                        {"name", pick(lang, "Chapa SS400 6 mm (sobras)", "鋼板 SS400 6 mm（端材）",
                                      "Sheet SS400 6 mm (offcuts)")},
                        {"location", "B-04"},
                        {"zone_id", 7},
                        {"stock_type", "sheet"}},
            QJsonObject{{"id", 9},
                        {"name", pick(lang, "Chapa SS400 6 mm (reserva)", "鋼板 SS400 6 mm（予備）",
                                      "Sheet SS400 6 mm (spare)")},
                        {"location", ""},
                        {"zone_id", 14},
                        {"stock_type", "sheet"}},
        };
        break;
    case 503:
        // Bolts: new stock until the receiver picks a type, or joins the bolts already kept.
        record["name"] = pick(lang, "Parafuso sextavado M12×40 (cx 50)",
                              "六角ボルト M12×40（50本入）", "Hex bolt M12×40 (box of 50)");
        record["quantity"] = "3 cx";
        record["defaults"] = defaults("stock", 14, {}, "", 0);
        record["stock"] = QJsonArray{
            QJsonObject{{"id", 7},
                        {"name", pick(lang, "Parafusos", "ボルト", "Bolts")},
                        {"location", ""},
                        {"zone_id", 0},
                        {"stock_type", "fastener"}},
            QJsonObject{{"id", 8},
                        {"name", pick(lang, "Parafusos M12", "ボルト M12", "Bolts M12")},
                        {"location", "A-02"},
                        {"zone_id", 14},
                        {"stock_type", "fastener"}},
        };
        break;
    case 62:
        // Bought for work order case 12: it goes there and needs no place.
        record["name"] = pick(lang, "Chapa inox 304 2 mm (OS-2025-0412)",
                              "ステンレス板 304 2 mm（OS-2025-0412）",
                              "Stainless sheet 304 2 mm (OS-2025-0412)");
        record["quantity"] = "2 pcs";
        record["defaults"] = defaults("direct", 0);
        record["destination_info"] = QJsonObject{{"case_id", 12}};
        break;
    case 504:
        record["name"] = pick(lang, "Chapa xadrez 3 mm", "縞鋼板 3 mm", "Checker plate 3 mm");
        record["quantity"] = "10 pcs";
        record["defaults"] = defaults("stock", 7, QStringLiteral("B-04"), "sheet", 5);
        record["stock"] = QJsonArray{QJsonObject{
            {"id", 5},
            {"name", pick(lang, "Chapa xadrez 3 mm", "縞鋼板 3 mm", "Checker plate 3 mm")},
            {"location", "B-04"},
            {"zone_id", 7},
            {"stock_type", "sheet"}}};
        break;
    case 99:
        record["name"] =
            pick(lang, "Óleo hidráulico ISO 68", "作動油 ISO 68", "Hydraulic oil ISO 68");
        record["quantity"] = "20 L";
        record["defaults"] = defaults("direct", 5);
        break;
    default:
        return {};
    }
    return record;
}

void answer(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
            const QJsonObject &body)
{
    kSampleJson(exchange, status, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

QJsonObject match(int id, int score, const QStringList &why,
                  std::optional<double> suggest = std::nullopt)
{
    QJsonObject out{{"id", id}, {"score", score}, {"why", QJsonArray::fromStringList(why)}};
    if (suggest)
        out["qty_suggest"] = *suggest;
    return out;
}

/// What the reader makes of the sample delivery note: order 12's sheet (the best match, 2.5
/// suggested), a line of another site that the page does not list and order 12's checker plate.
QJsonObject noteReading(Lang lang)
{
    const QJsonObject read{
        {"doc_type", "delivery_note"},
        {"po_numbers", QJsonArray{"PC-2025-0112", "PC-2025-0113"}},
        {"os_codes", QJsonArray{"OS-2025-0412"}},
        {"case_ids", QJsonArray{"OS-2025-0412", "C-12"}},
        {"title",
         pick(lang, "Corte laser · Linha 2", "レーザー切断・2号ライン", "Laser cutting · Line 2")},
        {"drawing_codes", QJsonArray{"DWG-4471"}},
        {"supplier", "Aços Paulista Ltda."},
        {"items", QJsonArray{QJsonObject{{"name", pick(lang, "Chapa SS400 6 mm", "鋼板 SS400 6 mm",
                                                       "Sheet SS400 6 mm")},
                                         {"qty", 2.5}}}},
    };
    return {{"read", read},
            {"ms", 2360},
            {"best", 501},
            {"matches", QJsonArray{match(501, 92, {"po", "os", "drawing", "item", "qty"}, 2.5),
                                   match(907, 64, {"po"}), match(504, 41, {"supplier"})}}};
}

const KSampleRoute kDestination(
    "GET", "/api/mobile/brisel/v1/receipts_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const Lang lang = kSampleLangOf(request);
        if (request.queryValue(QStringLiteral("action")) != u"destination")
            return answer(
                exchange, 400,
                {{"message", pick(lang, "Ação desconhecida", "不明な操作", "Unknown action")}});
        const QJsonObject record =
            destinationOf(request.queryValue(QStringLiteral("id")).toInt(), lang);
        answer(exchange, 200, {{"items", record.isEmpty() ? QJsonArray{} : QJsonArray{record}}});
    });

const KSampleRoute kReceive(
    "POST", "/api/mobile/brisel/v1/receipts_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const Lang lang = kSampleLangOf(request);
        const std::optional<QList<KSamplePart>> parts = kSampleMultipart(request);
        const auto field = [&parts](const char *name) {
            const KSamplePart *part =
                parts ? kSamplePart(*parts, QString::fromLatin1(name)) : nullptr;
            return part ? QString::fromUtf8(part->value) : QString();
        };
        const QString action = field("action");
        if (action == u"ocr") {
            // A picture named "falha.jpg" and a search again for the supplier "falha" find the
            // reader down; a search again finds order 12's lines without a best match.
            const KSamplePart *image =
                parts ? kSamplePart(*parts, QStringLiteral("ocr_image")) : nullptr;
            const QString read = field("read");
            if (!image && read.isEmpty())
                return answer(exchange, 400,
                              {{"message", pick(lang, "Nada para ler", "読み取る対象がありません",
                                                "Nothing to read")}});
            const QJsonObject corrected = QJsonDocument::fromJson(read.toUtf8()).object();
            if ((image && image->fileName == u"falha.jpg") ||
                (!image && corrected.value("supplier").toString() == u"falha"))
                return answer(exchange, 500,
                              {{"message", pick(lang, "OCR indisponível", "OCR を利用できません",
                                                "OCR unavailable")}});
            if (image)
                return answer(exchange, 200, noteReading(lang));
            return answer(exchange, 200,
                          {{"read", corrected},
                           {"ms", 1180},
                           {"best", 0},
                           {"matches", QJsonArray{match(504, 58, {"supplier", "title"}),
                                                  match(501, 55, {"supplier"}, 4)}}});
        }
        QStringList ids;
        if (action == u"receive_part")
            ids = {field("part_id")};
        else if (action == u"receive_order")
            ids = field("part_ids").split(u',', Qt::SkipEmptyParts);
        if (!parts || ids.isEmpty())
            return answer(
                exchange, 400,
                {{"message", pick(lang, "Ação inválida", "無効な操作", "Invalid action")}});
        const QString badge = field("operator_payload").trimmed();
        if (badge.isEmpty())
            return answer(exchange, 403,
                          {{"operator_required", true},
                           {"error", pick(lang, "Identifique o operador",
                                          "作業者を確認してください", "Identify the operator")}});
        if (badge != u"EMP-0042")
            return answer(exchange, 403,
                          {{"operator_required", true},
                           {"error", pick(lang, "Crachá não reconhecido", "社員証を認識できません",
                                          "Badge not recognised")}});
        if (ids.contains(QStringLiteral("99")))
            return answer(exchange, 500,
                          {{"message", pick(lang, "Estoque bloqueado", "在庫がロックされています",
                                            "Stock locked")}});
        if (action == u"receive_part") {
            bool ok = false;
            const double qty = field("receive_qty").replace(u',', u'.').toDouble(&ok);
            if (!ok || qty <= 0)
                return answer(exchange, 422,
                              {{"message", pick(lang, "Quantidade inválida", "数量が不正です",
                                                "Invalid quantity")}});
        }
        answer(exchange, 200,
               {{"ok", true},
                {"message", pick(lang, "Recebido", "受入しました", "Received")},
                {"operator_name", "Ana Lima"},
                {"label_url", QStringLiteral("/api/mobile/brisel/v1/purchase_receipt_labels.php"
                                             "?part_ids=") +
                                  ids.join(u',')}});
    });

} // namespace receipts_sample

QJsonObject kSampleReceiveDialogLabels(const QString &uiLang)
{
    QJsonObject labels = kSampleTexts(kSampleLangOf(uiLang), receipts_sample::kDialogTexts);
    const QJsonObject ocr = kSampleTexts(kSampleLangOf(uiLang), receipts_sample::kOcrTexts);
    for (auto it = ocr.constBegin(); it != ocr.constEnd(); ++it)
        labels.insert(it.key(), it.value());
    return labels;
}
