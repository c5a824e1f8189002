// The goods receiving endpoint:
//   GET  receipts_page.php   the page: labels, title, a 30-second poll, the key figures, the
//        dates from today, three orders (PO-1001 from a supplier with a late and a partly
//        received item, work order OS-2025-0412 with five references and three labels, a
//        request with one receivable line and one locked item), the received rows, the queue
//        link; parts received since the server started have left the orders and head the
//        received rows. Texts in pt, ja or en by ui_lang.
//   GET  receipts_page.php?qr=CODE   the goods receipt of a scanned code: "PO-1001" (any case)
//        gives detail_url "/purchase_receipt_detail?ticket_id=12", any other code ""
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
#include "sample_company.h"

#include "handlers/auth.h"
#include "multipart.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>

#include <optional>

namespace receipts_sample {

using Lang = KSampleLang;

// Argument order here is Portuguese, Japanese, English, the same as the columns of the text tables
// and the name fields of SampleItem. All three are plain C strings, so the compiler accepts them
// in a wrong order and the mistake shows only as text in the wrong language.
QString pick(Lang lang, const char *pt, const char *ja, const char *en)
{
    return kSamplePick(lang, pt, ja, en);
}

// Each row is a label key followed by its text in Portuguese, Japanese and English. Placeholders
// such as %d are sent as they stand, because nothing in this code fills them in, so a changed text
// must keep the same placeholder in all three languages.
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

// These labels travel inside every destination record instead of with the page's labels, so a
// client that asks only for action=destination still gets the words it needs to show the proposal.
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

// The uses list names the kinds of destination a zone is offered for, in the same words that
// defaults() puts under "kind": direct, asset or stock.
QJsonObject zone(int id, const QString &label, const QStringList &uses)
{
    return QJsonObject{{"id", id}, {"label", label}, {"uses", QJsonArray::fromStringList(uses)}};
}

// The ids are referred to by number from destinationOf(), both in the proposals and in the zone_id
// of the stock entries, so renumbering a zone here means changing them there as well. Zone 0 is
// deliberately not in the list, since it stands for no zone. The full list goes out with each
// record, whatever kind the part has.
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

// Builds the proposal the receiver starts from. A zoneId of 0 means no listed zone, an empty
// stockType means none chosen yet, and a stockItem of 0 means new stock and not an entry to join.
// The classification starts as an empty object, so the key is present for every part, and part 61
// replaces it afterwards.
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
    // What all parts share is filled in first, and each case then adds name, quantity and
    // defaults. The stock list stays empty and case_id stays 0 unless a case sets them, so those
    // keys are present in every record that is returned.
    QJsonObject record{
        {"id", id},
        {"zones", zonesOf(lang)},
        {"types", QJsonObject{{"sheet", pick(lang, "Chapa", "鋼板", "Sheet")},
                              {"tube", pick(lang, "Tubo", "パイプ", "Tube")},
                              {"fastener", pick(lang, "Fixador", "締結部品", "Fastener")}}},
        {"labels", kSampleTexts(lang, kDestinationTexts)},
        {"stock", QJsonArray{}},
        {"destination_info", QJsonObject{{"case_id", 0}}}};
    // The cases repeat by hand what the item tables further down say about the same ids: the
    // quantity equals ordered minus received, and the kind equals destKind. Part 58, for example,
    // has 4 ordered and 2 received there, hence "2 pcs" here. A change on one side has to be made
    // on the other, or the page and its receive dialog disagree.
    switch (id) {
    case 57:
        record["name"] =
            pick(lang, "Rolamento 6204-2RS", "ベアリング 6204-2RS", "Bearing 6204-2RS");
        record["quantity"] = "8 pcs";
        // Zone 3 is "Dock 1" in zonesOf(), the same place that the item row of part 57 names as
        // its destination.
        record["defaults"] = defaults("direct", 3);
        break;
    case 58:
        record["name"] =
            pick(lang, "Correia dentada HTD 8M", "タイミングベルト HTD 8M", "Timing belt HTD 8M");
        record["quantity"] = "2 pcs";
        // Zone 0 together with a location text is the form for a place that has no zone: the text
        // "Gate 3" is then the only thing that says where the part goes.
        record["defaults"] = defaults("direct", 0, pick(lang, "Portão 3", "3番ゲート", "Gate 3"));
        break;
    // The braces are needed because this case declares a variable. Without them the later case
    // labels would jump past its initialisation, which C++ does not allow.
    case 61: {
        record["name"] = pick(lang, "Parafusadeira Makita DF333", "マキタ ドライバドリル DF333",
                              "Makita drill DF333");
        record["quantity"] = "1 pc";
        // The proposal is built as a separate object so that its classification can be replaced
        // before it is stored in the record. Zone 12 lists only "direct" among its uses, so this
        // is the example of a proposed zone that a filter by the kind "asset" would leave out.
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
        // The type is known but the stock item is 0, so the proposal is to open new stock although
        // the list below offers entries 5 and 9 of the same type to join.
        record["defaults"] = defaults("stock", 7, {}, "sheet", 0);
        // The two entries differ on purpose in where they are kept: 5 has both a location and zone
        // 7, while 9 has an empty location and only zone 14. A client has to cope with either
        // form.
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
        // An empty stock type with item 0 leaves the choice open. Both entries offered below are
        // of type "fastener", which is also one of the keys under "types", so joining one of them
        // settles the type too.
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
        // This replaces the whole destination_info object set at the top. Case 12 is the only
        // non-zero case_id among the records; with it, zone 0 and an empty location mean that no
        // place is needed, and not that one is still to be filled in.
        record["destination_info"] = QJsonObject{{"case_id", 12}};
        break;
    case 504:
        record["name"] = pick(lang, "Chapa xadrez 3 mm", "縞鋼板 3 mm", "Checker plate 3 mm");
        record["quantity"] = "10 pcs";
        // Stock item 5 is the id of the single entry listed below, and the zone, location and type
        // repeat that entry's values. They have to stay equal, because the proposal says that the
        // part joins exactly that stock.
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
    // Unknown ids drop the prepared record and give an empty object. The GET handler tests for
    // that with isEmpty() and turns it into an empty items list, so returning the half-filled
    // record here would present an unknown part as a real one without a name.
    default:
        return {};
    }
    return record;
}

// Sends one JSON object in compact form. It returns void, which is why the handlers can write
// "return answer(...)" to send a reply and leave in a single statement.
void answer(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
            const QJsonObject &body)
{
    kSampleJson(exchange, status, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// One candidate line for a delivery note: the part id, a score and the reasons for it. The
// suggested quantity is optional.
QJsonObject match(int id, int score, const QStringList &why,
                  std::optional<double> suggest = std::nullopt)
{
    QJsonObject out{{"id", id}, {"score", score}, {"why", QJsonArray::fromStringList(why)}};
    // Without a suggestion the key is left out altogether instead of being sent as 0 or null, so a
    // client can tell "nothing suggested" from a suggested amount. Part 504 is always sent without
    // it.
    if (suggest)
        out["qty_suggest"] = *suggest;
    return out;
}

/// What the reader makes of the sample delivery note: order 12's sheet (the best match, 2.5
/// suggested), a line of another site that the page does not list and order 12's checker plate.
QJsonObject noteReading(Lang lang)
{
    // The fields as read from the note. A search again sends an object back in the form field
    // "read", and the POST handler echoes that object under the same key, so both kinds of answer
    // carry the reading in the same place.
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
    // "best" holds the id of one of the matches, here 501, and the matches run from the highest
    // score to the lowest: 92, 64, 41. Id 907 appears in none of the item tables, so it exercises
    // a match that the page has no row for.
    return {{"read", read},
            {"ms", 2360},
            {"best", 501},
            {"matches", QJsonArray{match(501, 92, {"po", "os", "drawing", "item", "qty"}, 2.5),
                                   match(907, 64, {"po"}), match(504, 41, {"supplier"})}}};
}

// The general texts of the page. pageOf() adds the labels of the receive dialog and of the note
// reader to these, so a key should be defined in only one of the tables. The placeholders are left
// for the client to fill, as with the dialog texts.
const KSampleText kPageTexts[] = {
    {"purchase_receipts_kpi_waiting", "Aguardando", "入荷待ち", "Waiting"},
    {"purchase_receipts_kpi_orders", "%d pedidos", "%d 件の発注", "%d orders"},
    {"purchase_receipts_kpi_late", "Atrasados", "遅延", "Late"},
    {"purchase_receipts_kpi_today", "Chegam hoje", "本日入荷", "Due today"},
    {"purchase_receiving_no_eta", "Sem previsão", "予定日なし", "No date"},
    {"purchase_receiving_search", "Buscar pedido, item, OS ou fornecedor",
     "発注・品目・案件・仕入先で検索", "Search order, item, work order or supplier"},
    {"compras_baixas_qr_open", "Ler QR", "QRを読む", "Scan QR"},
    {"compras_baixas_qr_not_found", "Código não encontrado", "コードが見つかりません",
     "Code not found"},
    {"purchase_receipts_ocr_btn", "Ler nota", "納品書OCR", "Read note"},
    {"purchase_receipts_scope_waiting", "A receber", "未受入", "To receive"},
    {"purchase_receipts_scope_on_time", "No prazo", "予定どおり", "On time"},
    {"purchase_receipts_scope_received", "Recebidos", "受入済み", "Received"},
    {"purchase_receiving_only_mine", "Só os meus", "自分の依頼のみ", "Only mine"},
    {"purchase_receiving_col_eta", "Previsão", "入荷予定", "Expected"},
    {"all", "Todos", "すべて", "All"},
    {"today", "Hoje", "今日", "Today"},
    {"tomorrow", "Amanhã", "明日", "Tomorrow"},
    {"this_week", "Esta semana", "今週", "This week"},
    {"this_month", "Este mês", "今月", "This month"},
    {"financial_buy_items_tab_in_transit", "A caminho", "入荷待ち一覧", "On the way"},
    {"purchase_receipts_open_queue", "Abrir fila", "受入キューを開く", "Open the queue"},
    {"purchase_receipts_received_hint", "Recebimentos dos últimos 7 dias.", "直近7日間の受入です。",
     "Receipts of the last 7 days."},
    {"no_results", "Nada encontrado", "該当なし", "Nothing found"},
    {"purchase_receiving_empty", "Tudo recebido! Nada pendente.", "すべて受入済みです。",
     "All received! Nothing pending."},
    {"purchase_receipts_empty_filter", "Nenhum item com estes filtros.",
     "この条件に合う品目はありません。", "No item matches these filters."},
    {"purchase_receipts_print_all", "Imprimir %d etiquetas", "ラベル %d 枚を印刷",
     "Print %d labels"},
    {"purchase_receipts_print_only_hint", "só imprime, não recebe", "印刷のみ（受入はしません）",
     "prints only, does not receive"},
    {"view_details", "Ver detalhes", "詳細を見る", "View details"},
    {"financial_buy_items_overdue_days_short", "%d d de atraso", "%d日遅れ", "%d d late"},
    {"purchase_receipts_of_ordered", "de %s pedidos", "発注 %s", "of %s ordered"},
    {"purchase_receipts_requester", "Solicitante", "依頼者", "Requester"},
    {"purchase_receiving_late", "Atrasado", "遅延", "Late"},
    {"purchase_receiving_btn", "Receber", "受入", "Receive"},
    {"purchase_receiving_no_permission", "Sem permissão para receber", "受入の権限がありません",
     "No permission to receive"},
    {"financial_buy_items_rt_polling", "Atualiza a cada %d s", "%d 秒ごとに更新",
     "Updates every %d s"},
    {"purchase_receipts_live_hint", "A lista se atualiza sozinha.", "一覧は自動で更新されます。",
     "The list refreshes by itself."},
    {"dadi_purchase_request_label", "Pedir compra", "購買依頼", "Request a purchase"},
};

/// A day as the page shows it.
QString shownDay(const QDate &day, Lang lang)
{
    // Only Japanese puts the month first, and without leading zeros: 5 March is "3/5" there and
    // "05/03" in Portuguese and English. The result is for display only; sorting and comparing use
    // the ISO form kept in eta_raw.
    return day.toString(lang == Lang::Ja ? QStringLiteral("M/d") : QStringLiteral("dd/MM"));
}

// A row of the sample tables, filled by position. The order of the fields therefore is part of the
// format: a new field in the middle shifts every value after it in all the rows, and between
// neighbours of the same type the compiler does not notice.
struct SampleItem {
    int id;
    const char *pt, *ja, *en;
    const char *sku;
    const char *supplier;
    // Empty for a part that belongs to no work order. It is what the page shows as the ticket code
    // and also goes into the search text of the row.
    const char *ticketCode;
    double ordered;
    // What had arrived before the server started. Receipts made through the POST route do not
    // change it, since the tables are constant; those are kept as part ids in the server's state.
    double received;
    const char *unit;
    const char *requester;
    int requesterPhoto; // 0: none
    // One of "direct", "stock" or "asset", matching the kind proposed for the same id by
    // destinationOf(). The three texts that follow name the place in each language.
    const char *destKind;
    const char *destPt, *destJa, *destEn;
    // Negative values are days of delay and 0 is today. Because 99 is taken for a missing date, it
    // cannot be used as a real distance in days.
    int etaDays; // from today; 99: none
    // Decides both the flag on the item and whether itemsOf() lists its id among the receivable
    // ones. Part 99 is the only row with false, so it stays visible but locked.
    bool canReceive;
    bool mine;
    int photo; // 0: none
};

// Writes up to 12 significant digits without trailing zeros, so 8 gives "8" and 2.5 gives "2.5".
// The limit also hides the tiny rounding remainders that subtracting doubles can leave.
QString plainNumber(double value)
{
    return QString::number(value, 'g', 12);
}

// Turns a table row into the JSON the page shows. Amounts and dates go out in two forms, one to
// display and one to calculate with: pending beside pending_value, and eta beside eta_raw. For
// part 58 that is "2" and 2, from 4 ordered less 2 received.
QJsonObject itemOf(const SampleItem &s, Lang lang, const QDate &today)
{
    const QString name = pick(lang, s.pt, s.ja, s.en);
    const double pending = s.ordered - s.received;
    // For a row without a date this yields a day 99 days ahead that means nothing. Every use below
    // is guarded by noEta, which sends empty strings in its place.
    const QDate eta = today.addDays(s.etaDays);
    const bool noEta = s.etaDays == 99;
    // A part due today is not late yet; only a day in the past counts. With etaDays at -3, late is
    // true and days_late becomes 3, while for all other rows days_late is 0 and never negative.
    const bool late = !noEta && s.etaDays < 0;
    QJsonObject item{
        {"id", s.id},
        {"name", name},
        {"sku", s.sku},
        {"supplier", s.supplier},
        {"ticket_code", s.ticketCode},
        {"pending", plainNumber(pending)},
        {"unit", s.unit},
        {"ordered", plainNumber(s.ordered)},
        {"received_value", s.received},
        {"pending_value", pending},
        {"requester", s.requester},
        {"requester_photo",
         s.requesterPhoto ? QStringLiteral("/api/mobile/v1/photo.php?id=%1").arg(s.requesterPhoto)
                          : QString()},
        {"dest_kind", s.destKind},
        {"destination", pick(lang, s.destPt, s.destJa, s.destEn)},
        {"eta", noEta ? QString() : shownDay(eta, lang)},
        {"eta_raw", noEta ? QString() : eta.toString(Qt::ISODate)},
        {"late", late},
        {"days_late", late ? -s.etaDays : 0},
        {"can_receive", s.canReceive},
        {"mine", s.mine},
        {"photo",
         s.photo ? QStringLiteral("/api/mobile/brisel/v1/purchase_photo.php?id=%1").arg(s.photo)
                 : QString()},
        {"search", (name + u' ' + QLatin1String(s.sku) + u' ' + QLatin1String(s.supplier) + u' ' +
                    QLatin1String(s.ticketCode))
                       .toLower()},
    };
    // What the receive dialog reads.
    item["partial_ok"] = true;
    return item;
}

// The rows of PO-1001. Part 57 is the late one at three days, and part 58 is the partly received
// one that is due tomorrow. Ids must be unique over all three tables, because receipts are
// recorded by id alone.
const SampleItem kSupplierItems[] = {
    {57,
     "Rolamento 6204-2RS",
     "ベアリング 6204-2RS",
     "Bearing 6204-2RS",
     "6204-2RS",
     "Misumi",
     "",
     8,
     0,
     "pcs",
     "Bruno Sato",
     0,
     "direct",
     "Doca 1",
     "1番ドック",
     "Dock 1",
     -3,
     true,
     false,
     2},
    {58,
     "Correia dentada HTD 8M",
     "タイミングベルト HTD 8M",
     "Timing belt HTD 8M",
     "HTD-8M-1200",
     "Misumi",
     "",
     4,
     2,
     "pcs",
     "Carla Mendes",
     3,
     "direct",
     "Portão 3",
     "3番ゲート",
     "Gate 3",
     1,
     true,
     true,
     5},
};
// The rows of work order OS-2025-0412. They cover the kinds of date that are not late: 501 is due
// today, 504 in two days, 62 has no date and 503 comes in nine days.
const SampleItem kTicketItems[] = {
    {501,
     "Chapa SS400 6 mm 1219×2438",
     "鋼板 SS400 6 mm 1219×2438",
     "Sheet SS400 6 mm 1219×2438",
     "SS400-6",
     "Aços Paulista Ltda.",
     "OS-2025-0412",
     4,
     0,
     "pcs",
     "Ana Lima",
     4,
     "stock",
     "Prateleira B-04",
     "棚 B-04",
     "Shelf B-04",
     0,
     true,
     true,
     7},
    {504,
     "Chapa xadrez 3 mm",
     "縞鋼板 3 mm",
     "Checker plate 3 mm",
     "XAD-3",
     "Aços Paulista Ltda.",
     "OS-2025-0412",
     10,
     0,
     "pcs",
     "Ana Lima",
     4,
     "stock",
     "Prateleira B-04",
     "棚 B-04",
     "Shelf B-04",
     2,
     true,
     false,
     8},
    {62,
     "Chapa inox 304 2 mm",
     "ステンレス板 304 2 mm",
     "Stainless sheet 304 2 mm",
     "SUS304-2",
     "Misumi",
     "OS-2025-0412",
     2,
     0,
     "pcs",
     "Bruno Sato",
     0,
     "direct",
     "OS-2025-0412",
     "OS-2025-0412",
     "OS-2025-0412",
     99,
     true,
     false,
     0},
    {503,
     "Parafuso sextavado M12×40 (cx 50)",
     "六角ボルト M12×40（50本入）",
     "Hex bolt M12×40 (box of 50)",
     "M12X40",
     "Misumi",
     "OS-2025-0412",
     3,
     0,
     "cx",
     "Carla Mendes",
     3,
     "stock",
     "Almoxarifado",
     "資材倉庫",
     "Storeroom",
     9,
     true,
     true,
     11},
};
// The rows of the request REQ-0088. Part 61 can be received and part 99 cannot; the POST handler
// also answers a receipt of 99 with its stock error, whatever the page allowed.
const SampleItem kRequestItems[] = {
    {61,
     "Parafusadeira Makita DF333",
     "マキタ ドライバドリル DF333",
     "Makita drill DF333",
     "DF333DWYE",
     "Makita do Brasil",
     "",
     1,
     0,
     "pc",
     "Bruno Sato",
     0,
     "asset",
     "Ferramentaria",
     "工具室",
     "Tool room",
     5,
     true,
     false,
     9},
    {99,
     "Óleo hidráulico ISO 68",
     "作動油 ISO 68",
     "Hydraulic oil ISO 68",
     "ISO68-20L",
     "Lubrax",
     "",
     20,
     0,
     "L",
     "Carla Mendes",
     3,
     "direct",
     "Expedição",
     "出荷場",
     "Dispatch",
     6,
     false,
     true,
     0},
};

// The ids received since the server started, as strings and in the order in which they came. With
// nothing stored yet the list is empty. The POST handler writes under the same key, so the two
// spellings have to stay identical.
QStringList receivedParts(KSampleServer &server)
{
    return server.state().value(QStringLiteral("receipts/received")).toStringList();
}

// Taking the array by reference lets the compiler work out its length, so a table can grow without
// a count to maintain. The ids that may be received are appended to the caller's array, which is
// not cleared here, so the caller must pass an empty one for each order.
template <std::size_t N>
QJsonArray itemsOf(const SampleItem (&items)[N], Lang lang, const QDate &today,
                   const QStringList &received, QJsonArray *receivable)
{
    QJsonArray out;
    for (const SampleItem &item : items) {
        // The stored ids are strings, so the number is converted before the comparison. A received
        // part is left out here and comes back through the received rows, which keeps it from
        // appearing in both places.
        if (received.contains(QString::number(item.id)))
            continue;
        out.append(itemOf(item, lang, today));
        // Locked parts are still listed in the order and only their id is withheld. For the
        // request this gives two items but just 61 as receivable.
        if (item.canReceive)
            receivable->append(item.id);
    }
    return out;
}

// Builds the whole answer anew for each request, from the constant tables, today's date and the
// stored list of received ids. The orders come first because the key figures are counted from
// them, and the received rows are then made from the ids that the orders left out.
QJsonObject pageOf(KSampleServer &server, Lang lang)
{
    const QDate today = kSampleCompanyToday();
    const QStringList received = receivedParts(server);
    QJsonArray orders;
    // Completes an order from its items and adds it to the list. The order is taken by value
    // because its search text and summary fields are filled in here.
    const auto addOrder = [&](QJsonObject order, QJsonArray items, QJsonArray receivable) {
        // An order whose parts have all been received disappears from the page, and so from the
        // order count too. Receiving 57 and 58 removes PO-1001 and leaves two orders.
        if (items.isEmpty())
            return;
        // The search looks through the order's title as the user reads it, too.
        order["search"] =
            order.value("title").toString().toLower() + u' ' + order.value("search").toString();
        int late = 0;
        int worst = 0;
        QString first;
        QString firstShown;
        for (const QJsonValue &value : items) {
            const QJsonObject item = value.toObject();
            if (item.value("late").toBool()) {
                ++late;
                // The order shows its worst delay and not the sum of them. PO-1001 starts with one
                // late item and three days; once 57 is received, both values are 0.
                worst = std::max(worst, item.value("days_late").toInt());
            }
            const QString raw = item.value("eta_raw").toString();
            // ISO dates have a fixed width with the year first, so comparing them as text finds
            // the earlier day. The displayed form would not do: "02/04" sorts before "31/03".
            // Items without a date are skipped, and if none has one, first_eta stays empty, as
            // when only part 62 is left in its order.
            if (!raw.isEmpty() && (first.isEmpty() || raw < first)) {
                first = raw;
                firstShown = item.value("eta").toString();
            }
        }
        order["late_items"] = late;
        order["worst_days"] = worst;
        order["first_eta"] = firstShown;
        order["items"] = items;
        order["receivable"] = receivable;
        orders.append(order);
    };
    QJsonArray receivable;
    QJsonArray items = itemsOf(kSupplierItems, lang, today, received, &receivable);
    addOrder(
        QJsonObject{{"kind", "supplier"},
                    {"code", "PO-1001"},
                    {"title", pick(lang, "Rolamentos e correias · Linha 2",
                                   "ベアリングとベルト・2号ライン", "Bearings and belts · Line 2")},
                    {"refs", QJsonArray{"PC-2025-0101"}},
                    {"suppliers", QJsonArray{"Misumi"}},
                    {"label_count", 1},
                    {"label_url", "/api/mobile/brisel/v1/purchase_receipt_labels.php?po=PO-1001"},
                    {"detail_url", "/purchase_receipt_detail?ticket_id=12"},
                    {"search", "po-1001 pc-2025-0101 misumi"}},
        items, receivable);
    // The array still holds the ids of the previous order, and itemsOf() only appends. Without
    // this reset the work order would offer 57 and 58 as its own parts.
    receivable = QJsonArray{};
    items = itemsOf(kTicketItems, lang, today, received, &receivable);
    addOrder(QJsonObject{{"kind", "ticket"},
                         {"code", "OS-2025-0412"},
                         {"title", pick(lang, "Corte laser · Linha 2", "レーザー切断・2号ライン",
                                        "Laser cutting · Line 2")},
                         {"refs", QJsonArray{"PC-2025-0112", "PC-2025-0113", "DWG-4471", "C-12",
                                             "NF-88213"}},
                         {"suppliers", QJsonArray{"Aços Paulista Ltda.", "Misumi"}},
                         {"label_count", 3},
                         {"label_url", "/api/mobile/brisel/v1/purchase_receipt_labels.php?"
                                       "po=OS-2025-0412"},
                         {"detail_url", "/purchase_receipt_detail?ticket_id=12&purchase_order_ref="
                                        "PC-2025-0112"},
                         {"search", "os-2025-0412 pc-2025-0112 pc-2025-0113 dwg-4471 c-12 "
                                    "nf-88213 aços paulista misumi"}},
             items, receivable);
    receivable = QJsonArray{};
    items = itemsOf(kRequestItems, lang, today, received, &receivable);
    addOrder(QJsonObject{{"kind", "request"},
                         {"code", "REQ-0088"},
                         {"title", pick(lang, "Ferramentaria e manutenção", "工具室と保全",
                                        "Tool room and maintenance")},
                         {"refs", QJsonArray{"RC-0088"}},
                         {"suppliers", QJsonArray{"Makita do Brasil", "Lubrax"}},
                         {"label_count", 0},
                         {"label_url", ""},
                         {"detail_url", "/modules/financeiro/itens_buy/requisicao.php?id=88"},
                         {"search", "req-0088 rc-0088 makita lubrax"}},
             items, receivable);

    // The key figures are counted from the orders just built, so they shrink as parts are received
    // and include locked parts. On a fresh start they are 8 items, 1 late (57), 1 due today (501)
    // and 1 without a date (62).
    int itemCount = 0;
    int lateCount = 0;
    int todayCount = 0;
    int noEta = 0;
    for (const QJsonValue &order : orders) {
        for (const QJsonValue &value : order.toObject().value("items").toArray()) {
            const QJsonObject item = value.toObject();
            ++itemCount;
            lateCount += item.value("late").toBool() ? 1 : 0;
            todayCount += item.value("eta_raw").toString() == today.toString(Qt::ISODate) ? 1 : 0;
            noEta += item.value("eta_raw").toString().isEmpty() ? 1 : 0;
        }
    }

    // Received rows: what came in since the server started, then the week's earlier ones.
    QJsonArray done;
    // Two of the numbers are photo ids that are easy to swap: "photo" is the requester's portrait
    // and "picture" is the image of the part. For either one, 0 gives an empty address. The labels
    // flag decides whether the row gets a print link, which is built from the order code.
    const auto receivedRow = [&](const QString &name, const char *po, const char *ticket,
                                 const char *supplier, const char *requester, int photo,
                                 const QString &qty, const QString &unit, const QString &at,
                                 bool labels, int picture) {
        done.append(QJsonObject{
            {"name", name},
            {"po", po},
            {"ticket_code", ticket},
            {"supplier", supplier},
            {"requester", requester},
            {"requester_photo",
             photo ? QStringLiteral("/api/mobile/v1/photo.php?id=%1").arg(photo) : QString()},
            {"qty_value", qty},
            {"unit", unit},
            {"received_at", at},
            {"detail_url", QStringLiteral("/purchase_receipt_detail?ticket_id=12")},
            {"label_url",
             labels ? QStringLiteral("/api/mobile/brisel/v1/purchase_receipt_labels.php?po=") + po
                    : QString()},
            {"photo",
             picture ? QStringLiteral("/api/mobile/brisel/v1/purchase_photo.php?id=%1").arg(picture)
                     : QString()},
            {"search", (name + u' ' + QLatin1String(po) + u' ' + QLatin1String(ticket) + u' ' +
                        QLatin1String(supplier))
                           .toLower()},
        });
    };
    // One text for all the rows of parts received since the start, made from the clock at the time
    // of this request, because the stored list holds ids without times.
    const QString now = pick(lang, "Hoje", "今日", "Today") + u' ' +
                        QTime::currentTime().toString(QStringLiteral("HH:mm"));
    // Looks through all three tables for an id. The pointer refers to a constant table row, so it
    // stays valid for as long as the program runs, and it is null for an id that no table has.
    const auto findItem = [](int id) -> const SampleItem * {
        for (const SampleItem &s : kSupplierItems)
            if (s.id == id)
                return &s;
        for (const SampleItem &s : kTicketItems)
            if (s.id == id)
                return &s;
        for (const SampleItem &s : kRequestItems)
            if (s.id == id)
                return &s;
        return nullptr;
    };
    // Walking the list backwards puts the latest receipt on top. If 57 and then 501 were received,
    // the first row is 501 under OS-2025-0412 with 4 pcs, followed by 57 under PO-1001 with 8 pcs.
    for (auto it = received.crbegin(); it != received.crend(); ++it) {
        // An id that is in none of the tables gets no row, so storing it has no effect on the
        // page. The order code is chosen from the id here because the rows of the tables do not
        // hold it: a new part outside these id ranges would be shown under PO-1001.
        if (const SampleItem *s = findItem(it->toInt()))
            receivedRow(pick(lang, s->pt, s->ja, s->en),
                        s->id >= 500 || s->id == 62  ? "OS-2025-0412"
                        : s->id == 61 || s->id == 99 ? "REQ-0088"
                                                     : "PO-1001",
                        s->ticketCode, s->supplier, s->requester, s->requesterPhoto,
                        plainNumber(s->ordered - s->received), QString::fromUtf8(s->unit), now,
                        true, s->photo);
    }
    // The three fixed rows come last and do not depend on the stored state or count in the key
    // figures. Their dates are relative to today, so they always look recent: yesterday, the day
    // before, and one with no date at all.
    receivedRow(pick(lang, "Luva nitrílica (cx 100)", "ニトリル手袋（100枚入）",
                     "Nitrile gloves (box of 100)"),
                "PO-0998", "", "Protecta EPI", "Carla Mendes", 3, QStringLiteral("6"),
                QStringLiteral("cx"), shownDay(today.addDays(-1), lang) + QStringLiteral(" 14:20"),
                true, 3);
    receivedRow(pick(lang, "Disco de corte 115 mm", "切断砥石 115 mm", "Cutting disc 115 mm"),
                "PO-0995", "OS-2025-0398", "Norton", "Bruno Sato", 0, QStringLiteral("25"),
                QStringLiteral("pcs"), shownDay(today.addDays(-2), lang) + QStringLiteral(" 08:05"),
                false, 4);
    receivedRow(pick(lang, "Fita de demarcação amarela", "黄色ラインテープ", "Yellow floor tape"),
                "PO-0990", "", "3M do Brasil", "", 0, QStringLiteral("12"),
                pick(lang, "rolos", "巻", "rolls"), QString(), false, 0);

    QJsonObject labels = kSampleTexts(lang, kPageTexts);
    // The shared function takes a language code and not the enum, so the language is turned back
    // into a code first. Using that function keeps the dialog's texts the same here as for any
    // other caller of it.
    const QJsonObject dialog =
        kSampleReceiveDialogLabels(QString::fromLatin1(lang == Lang::Ja   ? "jp"
                                                       : lang == Lang::En ? "en"
                                                                          : "pt"));
    // Inserting replaces a value already stored under the same key, so on a clash the dialog's
    // text would win over the page's.
    for (auto it = dialog.constBegin(); it != dialog.constEnd(); ++it)
        labels.insert(it.key(), it.value());
    // Qt counts Monday as 1 and Sunday as 7, so this is the coming Sunday: on a Wednesday 7 - 3
    // adds four days, and on a Sunday it adds none, which makes the end of the week today.
    const QDate weekEnd = today.addDays(7 - today.dayOfWeek());
    // The number of days is taken from the date itself, so February and leap years come out right.
    // Near the end of a month the week's end can fall after this day, so the two limits are not in
    // a fixed order.
    const QDate monthEnd = QDate(today.year(), today.month(), today.daysInMonth());
    return {
        {"title", pick(lang, "Recebimento (受入)", "受入", "Goods receiving")},
        {"labels", labels},
        {"poll_seconds", 30},
        {"stats", QJsonObject{{"items", itemCount},
                              {"orders", orders.size()},
                              {"late", lateCount},
                              {"today", todayCount},
                              {"no_eta", noEta}}},
        {"dates", QJsonObject{{"today", today.toString(Qt::ISODate)},
                              {"tomorrow", today.addDays(1).toString(Qt::ISODate)},
                              {"week", weekEnd.toString(Qt::ISODate)},
                              {"month", monthEnd.toString(Qt::ISODate)}}},
        {"orders", orders},
        {"received", done},
        {"can_edit", true},
        {"can_open_queue", true},
        {"queue_url", "/modules/financeiro/itens_buy/recebimento_fila.php"},
    };
}

// Serves the three kinds of GET request. The object is not mentioned anywhere else here: its
// definition is what joins the method and path to the handler.
const KSampleRoute kDestination(
    "GET", "/api/mobile/brisel/v1/receipts_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        // On a refusal the handler stops before it reads the request and sends no answer of its
        // own.
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const Lang lang = kSampleLangOf(request);
        const QString action = request.queryValue(QStringLiteral("action"));
        // An action takes precedence over a scanned code. The test is for null and not for empty,
        // so a code that is present but blank still counts as a scan and gets an empty detail_url
        // instead of the whole page.
        if (action.isEmpty() && !request.queryValue(QStringLiteral("qr")).isNull()) {
            const QString code = request.queryValue(QStringLiteral("qr")).trimmed();
            return answer(
                exchange, 200,
                {{"detail_url", code.compare(u"PO-1001", Qt::CaseInsensitive) == 0
                                    ? QStringLiteral("/purchase_receipt_detail?ticket_id=12")
                                    : QString()}});
        }
        if (action.isEmpty())
            return answer(exchange, 200, pageOf(server, lang));
        if (action != u"destination")
            return answer(
                exchange, 400,
                {{"message", pick(lang, "Ação desconhecida", "不明な操作", "Unknown action")}});
        // A missing id or one that is not a number converts to 0, which has no record, so it ends
        // in the same empty list with status 200 as an unknown part.
        const QJsonObject record =
            destinationOf(request.queryValue(QStringLiteral("id")).toInt(), lang);
        answer(exchange, 200, {{"items", record.isEmpty() ? QJsonArray{} : QJsonArray{record}}});
    });

// Handles both the note reader and the receipts. The checks of a receipt run in a fixed order
// (action, operator, blocked part, quantity) and the state is written only after the last one, so
// a refused request leaves the page as it was.
const KSampleRoute kReceive(
    "POST", "/api/mobile/brisel/v1/receipts_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const Lang lang = kSampleLangOf(request);
        const std::optional<QList<KSamplePart>> parts = kSampleMultipart(request);
        // Reads a form field as text, and gives an empty string both when the part is missing and
        // when the body is not multipart. That lets the code below ask for fields without checking
        // the body each time.
        const auto field = [&parts](const char *name) {
            const KSamplePart *part =
                parts ? kSamplePart(*parts, QString::fromLatin1(name)) : nullptr;
            return part ? QString::fromUtf8(part->value) : QString();
        };
        const QString action = field("action");
        // The reader branch answers on every path and stands before the operator check, so reading
        // a note needs no badge. It does not touch the list of received parts either.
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
            // Text that is not a JSON object gives an empty object and no error, so the search
            // again still answers, with an empty reading.
            const QJsonObject corrected = QJsonDocument::fromJson(read.toUtf8()).object();
            if ((image && image->fileName == u"falha.jpg") ||
                (!image && corrected.value("supplier").toString() == u"falha"))
                return answer(exchange, 500,
                              {{"message", pick(lang, "OCR indisponível", "OCR を利用できません",
                                                "OCR unavailable")}});
            // A picture wins over corrected fields when both are sent, and the fields are then
            // ignored. The failure test above follows the same rule, looking at the supplier only
            // when there is no picture.
            if (image)
                return answer(exchange, 200, noteReading(lang));
            // The best match is 0, which is no part's id, so the user has to choose between the
            // two lines. Only the corrected fields are echoed; the matches do not depend on them.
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
        // Asking for the operator comes before the check of the quantity. A request for part 57
        // with quantity 0 and no badge is therefore answered with 403 first, and only the repeat
        // with a known badge brings the 422.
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
        // One blocked part refuses the whole request: in an order with 57 and 99, part 57 is not
        // recorded either.
        if (ids.contains(QStringLiteral("99")))
            return answer(exchange, 500,
                          {{"message", pick(lang, "Estoque bloqueado", "在庫がロックされています",
                                            "Stock locked")}});
        // Only a single part carries a quantity to check. Receiving an order takes the listed
        // parts as they are and skips this step.
        if (action == u"receive_part") {
            bool ok = false;
            // A decimal comma is accepted by turning it into a point, so "2,5" reads as 2.5.
            // Thousands separators are not: "1.000,5" becomes "1.000.5", which is no number, and
            // an empty field fails in the same way.
            const double qty = field("receive_qty").replace(u',', u'.').toDouble(&ok);
            if (!ok || qty <= 0)
                return answer(exchange, 422,
                              {{"message", pick(lang, "Quantidade inválida", "数量が不正です",
                                                "Invalid quantity")}});
        }
        // The stored list is copied, extended and put back whole. An id already in it is not added
        // again, so repeating a receipt still answers ok but gives no second row, and the part
        // keeps its first position in the order of arrival.
        QStringList received = receivedParts(server);
        for (const QString &id : ids) {
            if (!received.contains(id.trimmed()))
                received.append(id.trimmed());
        }
        server.state().insert(QStringLiteral("receipts/received"), received);
        // The label link names the ids of this request only, not everything received so far: an
        // order with 57 and 58 ends in "part_ids=57,58".
        answer(exchange, 200,
               {{"ok", true},
                {"message", pick(lang, "Recebido", "受入しました", "Received")},
                {"operator_name", "Ana Lima"},
                {"label_url", QStringLiteral("/api/mobile/brisel/v1/purchase_receipt_labels.php"
                                             "?part_ids=") +
                                  ids.join(u',')}});
    });

} // namespace receipts_sample

// Stands outside the namespace so that other pages with the receive dialog can use it, and takes
// the language as a code for the same reason. It returns the dialog's and the note reader's texts
// merged in one object.
QJsonObject kSampleReceiveDialogLabels(const QString &uiLang)
{
    QJsonObject labels = kSampleTexts(kSampleLangOf(uiLang), receipts_sample::kDialogTexts);
    // The reader's texts are kept in a table of their own and merged here, so a caller cannot get
    // the one set without the other.
    const QJsonObject ocr = kSampleTexts(kSampleLangOf(uiLang), receipts_sample::kOcrTexts);
    for (auto it = ocr.constBegin(); it != ocr.constEnd(); ++it)
        labels.insert(it.key(), it.value());
    return labels;
}
