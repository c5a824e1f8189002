// The goods receiving endpoint's receive dialog:
//   GET  receipts_page.php?action=destination&id=N  the destination proposal of part N in
//        "items" (zones, stock types and labels in pt, ja or en by ui_lang): 57 direct to the
//        dock (zone 3), 58 direct to "Portão 3" (no zone), 61 an asset proposed in the tool room
//        (zone 12, which lists no assets), 501 new stock in zone 7 with two catalogue entries to
//        join, 504 stock joining item 5 on shelf B-04 (zone 7), 99 direct; any other id has no
//        record (an empty list)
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
    return kSampleTexts(kSampleLangOf(uiLang), receipts_sample::kDialogTexts);
}
