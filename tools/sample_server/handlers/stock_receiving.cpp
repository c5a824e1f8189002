// The demo company's goods receiving: a dozen purchased lines waiting for receipt over the
// three destinations (stock, direct use on a work order, assets).
//   GET stock_receiving_page.php: the lines not yet received, with the counts, the zones and
//       the operator settings
//   POST stock_receiving_page.php (multipart: action=receive, part_id, quantity, kind, zone_id,
//       operator_payload, optional file part "document"): line 40 asks for an operator (403
//       {"operator_required":true}) until a badge comes; quantity "0" is refused with
//       {"ok":false,"error":"Quantidade inválida"}; otherwise the line is received and leaves
//       the list. A document is reported as sent; one whose name holds "ilegivel" as sent but
//       not attached ("PDF ilegível").
// Texts in pt, ja or en by ui_lang; the rows' `search` holds the names as the user reads them.
#include "handlers/auth.h"
#include "multipart.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

/// The page's texts in the languages the workspace answers in (codes and the names of people
/// and companies stay as written).
const KSamplePhrase kReceivingPhrases[] = {
    {"Utensílios", "工具・備品", "Tools"},
    {"Matéria-prima", "原材料", "Raw material"},
    {"Reaproveitamento", "再利用材", "Reuse"},
    {"Caixas Rudazo", "Rudazo ボックス", "Rudazo boxes"},
    {"Galpão A · Prateleira 3", "A 棟 · 3 番棚", "Shed A · Shelf 3"},
    {"Galpão B · Piso", "B 棟 · 床置き", "Shed B · Floor"},
    {"Galpão A · Manutenção", "A 棟 · 保全", "Shed A · Maintenance"},
    {"Almoxarifado", "資材倉庫", "Storeroom"},
    {"Pátio externo", "屋外ヤード", "Outdoor yard"},
    {"Aço", "鋼材", "Steel"},
    {"Carbono", "炭素鋼", "Carbon"},
    {"Inox", "ステンレス", "Stainless"},
    {"Galvanizado", "亜鉛めっき", "Galvanised"},
    {"Ferramentas", "工具", "Tools"},
    {"Manuais", "手工具", "Hand tools"},
    {"Elétricas", "電動工具", "Power tools"},
    {"Embalagens", "梱包材", "Packaging"},
    {"Papelão", "段ボール", "Cardboard"},
    {"Barra chata aço 1020", "平鋼 1020", "Flat bar steel 1020"},
    {"Tubo quadrado", "角パイプ", "Square tube"},
    {"Cantoneira", "アングル", "Angle bar"},
    {"Chapa xadrez", "縞鋼板", "Checker plate"},
    {"Perfil U", "溝形鋼", "U channel"},
    {"Chave combinada", "コンビネーションレンチ", "Combination spanner"},
    {"Furadeira de bancada", "卓上ボール盤", "Bench drill"},
    {"Caixa Rudazo M", "Rudazo ボックス M", "Rudazo box M"},
    {"Parafuso M10", "ボルト M10", "Bolt M10"},
    {"Retalho de chapa", "端材の板", "Sheet offcut"},
    {"{1} #{2}", "{1} #{2}", "{1} #{2}"},
    {"Ana Lima", "Ana Lima", "Ana Lima"},
    {"Entrada", "入庫", "In"},
    {"Saída", "出庫", "Out"},
    {"Cancelar", "キャンセル", "Cancel"},
    {"Limpar", "クリア", "Clear"},
    {"Buscar", "検索", "Search"},
    {"Material", "材料", "Material"},
    {"Itens", "品目", "Items"},
    {"Imprimir", "印刷", "Print"},
    {"Custo unitário", "単価", "Unit cost"},
    {"Observações", "備考", "Notes"},
    {"Situação", "状態", "Status"},
    {"Local", "保管場所", "Location"},
    {"Sem permissão para receber", "受入の権限がありません", "No permission to receive"},
    {"Quantidade", "数量", "Quantity"},
    {"Barra chata aço 1020 #1", "平鋼 1020 #1", "Flat bar steel 1020 #1"},
    {"{1} barras", "{1} 本", "{1} bars"},
    {"{1} pç", "{1} 個", "{1} pcs"},
    {"{1} un", "{1} 台", "{1} units"},
    {"{1} chapas", "{1} 枚", "{1} sheets"},
    {"{1} galões", "{1} 缶", "{1} cans"},
    {"{1} pares", "{1} 組", "{1} pairs"},
    {"{1} cx", "{1} 箱", "{1} boxes"},
    {"Parafuso sextavado M10 × 40", "六角ボルト M10 × 40", "Hex bolt M10 × 40"},
    {"Chave combinada 13 mm", "コンビネーションレンチ 13 mm", "Combination spanner 13 mm"},
    {"Compressor de ar 200 L", "エアコンプレッサー 200 L", "Air compressor 200 L"},
    {"Disco de corte 7\"", "切断砥石 7\"", "Cutting disc 7\""},
    {"Tubo redondo inox 1\"", "ステンレス丸パイプ 1\"", "Stainless round tube 1\""},
    {"Perfil U 100 mm", "溝形鋼 100 mm", "U channel 100 mm"},
    {"Chapa galvanizada 2 mm", "亜鉛めっき鋼板 2 mm", "Galvanised sheet 2 mm"},
    {"Notebook de engenharia", "設計用ノートパソコン", "Engineering laptop"},
    {"Óleo de corte 20 L", "切削油 20 L", "Cutting oil 20 L"},
    {"Luvas de vaqueta", "牛革手袋", "Leather gloves"},
    {"Recebimento de materiais", "資材の受入", "Goods receiving"},
    {"Itens comprados aguardando entrada", "入庫待ちの購入品", "Bought items awaiting entry"},
    {"Atrasado", "遅れ", "Late"},
    {"Item, fornecedor, pedido…", "品目・仕入先・注文…", "Item, supplier, order…"},
    {"Destino", "行き先", "Destination"},
    {"Todos os destinos", "すべての行き先", "All destinations"},
    {"Estoque", "在庫", "Stock"},
    {"Uso direto", "直接使用", "Direct use"},
    {"Patrimônio", "資産", "Asset"},
    {"Somente meus", "自分のみ", "Mine only"},
    {"Somente atrasados", "遅れのみ", "Late only"},
    {"Nada aguardando recebimento.", "受入待ちはありません。", "Nothing awaiting receipt."},
    {"Item", "品目", "Item"},
    {"Pedido", "注文", "Order"},
    {"Solicitante", "申請者", "Requester"},
    {"Previsão", "予定", "Expected"},
    {"Receber", "受入", "Receive"},
    {"Recebimento registrado.", "受入を登録しました。", "Receipt recorded."},
    {"Recebimento registrado com documento.", "書類付きで受入を登録しました。",
     "Receipt recorded with its document."},
    {"Recebido, mas o documento falhou:", "受入済みですが、書類に失敗しました:",
     "Received, but the document failed:"},
    {"Confirmar recebimento", "受入を確認", "Confirm receipt"},
    {"Quantidade recebida", "受入数量", "Quantity received"},
    {"Este pedido não aceita recebimento parcial.", "この注文は分割受入できません。",
     "This order cannot be received in part."},
    {"novo item", "新規品目", "new item"},
    {"Local a definir", "保管場所は未定", "Location to be set"},
    {"Nota fiscal / documento", "納品書・書類", "Invoice / document"},
    {"PDF ou foto (opcional)", "PDF または写真(任意)", "PDF or photo (optional)"},
    {"Confirmar", "確認", "Confirm"},
    {"Valor acima de ¥100,000", "金額が ¥100,000 超", "Amount above ¥100,000"},
    {"Equipamento de TI: patrimônio sugerido", "IT 機器: 資産登録を推奨",
     "IT equipment: asset suggested"},
    {"Escritório técnico", "技術事務所", "Engineering office"},
    {"Sala de servidores", "サーバー室", "Server room"},
    {"Recepção", "受付", "Reception"},
    {"Ação inválida", "無効な操作です", "Invalid action"},
    {"Item não disponível", "品目は利用できません", "Item not available"},
    {"Identifique o operador", "作業者を確認してください", "Identify the operator"},
    {"Quantidade inválida", "数量が正しくありません", "Invalid quantity"},
    {"Operador {1}", "作業者 {1}", "Operator {1}"},
    {"PDF ilegível", "PDF を読み取れません", "Unreadable PDF"},
};

/// Answers `json` with its texts in the language the request asks for.
void answerReceivingInLanguage(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
                               const QByteArray &json)
{
    // No keys are held back here, unlike in the edit form, so codes in the answer such as "stock"
    // or "direct" should stay different from the Portuguese phrases of the table.
    kSampleJson(
        exchange, status,
        kSampleJsonInLanguage(json, kSampleAskedLang(exchange->request()), kReceivingPhrases));
}

// Holds the ids of the received lines in the server's state. The GET handler leaves these lines
// out and the POST handler adds to them; the table of lines itself never changes.
const QString kReceivedKey = QStringLiteral("stock_receiving/received");

// One purchased line. The texts are UTF-8 and must never be null, because the code looks at their
// first character; an empty text means that the line has no such thing.
struct ReceivingLine {
    int id;
    const char *name;
    const char *supplier;
    // Only the file name, without folder or ending: "bars" is sent as "/uploads/stock/bars.jpg".
    const char *photo;
    // The amount with its unit, for reading. It repeats the number in `pending`, so "12 barras"
    // goes with 12 and both have to be changed together.
    const char *qtyLabel;
    double pending;
    bool partialOk;
    const char *po;
    const char *requester;
    // One of "stock", "direct" or "asset". The label is chosen by testing the first two, so any
    // other text would be shown as an asset.
    const char *destKind;
    const char *eta;
    bool late;
    bool mine;
    bool canReceive;
    const char *ticket;
    // The id of the stock item the line goes into, or 0 for none; with 0 the page gets neither the
    // id nor the item's name.
    int linkedItem;
    const char *stockTypeLabel;
};

// The ids must be unique, and three of them have behaviour of their own elsewhere: 34 and 39 get
// an asset classification, and 40 asks for an operator. Renumbering a line means changing those
// tests too.
const ReceivingLine kReceivingLines[] = {
    {31, "Barra chata aço 1020 #1", "Aços Minas Ltda.", "bars", "12 barras", 12, true, "PO-2024-17",
     "Ana Lima", "stock", "14/03", false, true, true, "", 1013, "Matéria-prima"},
    {32, "Parafuso sextavado M10 × 40", "Fixtech Comercial", "bolts", "500 pç", 500, true,
     "PO-2024-17", "Bruno Lima", "stock", "02/03", true, false, true, "", 0, "Matéria-prima"},
    {33, "Chave combinada 13 mm", "Ferramentas Kato", "wrench", "3 pç", 3, false, "PO-2024-18",
     "Carla Dias", "stock", "15/03", false, false, true, "", 1001, "Utensílios"},
    {34, "Compressor de ar 200 L", "Kato Máquinas", "", "1 un", 1, false, "PO 12/3&x",
     "Diego Alves", "stock", "01/03", true, false, true, "", 0, "Utensílios"},
    {35, "Disco de corte 7\"", "Abrasivos Sul", "box", "20 pç", 20, true, "PO-2024-21", "Ana Lima",
     "direct", "16/03", false, true, true, "1234", 0, ""},
    {36, "Tubo redondo inox 1\"", "Inox Brasil", "pipe", "6 barras", 6, true, "PO-2024-21",
     "Carla Dias", "stock", "18/03", false, false, false, "", 1052, "Matéria-prima"},
    {37, "Perfil U 100 mm", "Aços Minas Ltda.", "profile", "8 barras", 8, true, "PO-2024-22",
     "Bruno Lima", "stock", "18/03", false, false, true, "", 1017, "Matéria-prima"},
    {38, "Chapa galvanizada 2 mm", "Galva Chapas", "sheet", "4 chapas", 4, true, "PO-2024-22",
     "Ana Lima", "direct", "19/03", false, true, true, "1187", 0, ""},
    {39, "Notebook de engenharia", "TechStore", "", "1 un", 1, false, "PO-2024-23", "Eva Nakamura",
     "asset", "20/03", false, false, true, "", 0, ""},
    {40, "Óleo de corte 20 L", "Lubrifica Ltda.", "", "2 galões", 2, true, "PO-2024-23",
     "Diego Alves", "stock", "20/03", false, false, true, "", 1080, "Utensílios"},
    {41, "Luvas de vaqueta", "EPI Center", "", "30 pares", 30, true, "PO-2024-24", "Carla Dias",
     "direct", "21/03", false, false, true, "", 0, ""},
    {42, "Caixa Rudazo M", "Rudazo Embalagens", "box", "10 cx", 10, true, "PO-2024-24&B",
     "Bruno Lima", "stock", "22/03", false, false, true, "", 1104, "Caixas Rudazo"},
};

// The Portuguese texts are also the first column of kReceivingPhrases, so a label that is reworded
// here needs the same wording there to keep its translations.
QJsonObject receivingLabels()
{
    const char *const pairs[][2] = {
        {"title", "Recebimento de materiais"},
        {"subtitle", "Itens comprados aguardando entrada"},
        {"items", "Itens"},
        {"late", "Atrasado"},
        {"search_label", "Buscar"},
        {"search", "Item, fornecedor, pedido…"},
        {"col_dest", "Destino"},
        {"all_dest", "Todos os destinos"},
        {"dest_stock", "Estoque"},
        {"dest_direct", "Uso direto"},
        {"dest_asset", "Patrimônio"},
        {"only_mine", "Somente meus"},
        {"only_late", "Somente atrasados"},
        {"empty", "Nada aguardando recebimento."},
        {"col_item", "Item"},
        {"col_qty", "Quantidade"},
        {"col_order", "Pedido"},
        {"col_requester", "Solicitante"},
        {"col_eta", "Previsão"},
        {"btn", "Receber"},
        {"no_permission", "Sem permissão para receber"},
        {"ok", "Recebimento registrado."},
        {"ok_doc", "Recebimento registrado com documento."},
        {"doc_failed", "Recebido, mas o documento falhou:"},
        {"confirm_title", "Confirmar recebimento"},
        {"qty_label", "Quantidade recebida"},
        {"partial_hint", "Este pedido não aceita recebimento parcial."},
        {"dest_new_item", "novo item"},
        {"location", "Local"},
        {"location_pending", "Local a definir"},
        {"doc", "Nota fiscal / documento"},
        {"doc_hint", "PDF ou foto (opcional)"},
        {"cancel", "Cancelar"},
        {"confirm_btn", "Confirmar"},
    };
    QJsonObject out;
    for (const auto &pair : pairs)
        out[QLatin1String(pair[0])] = QString::fromUtf8(pair[1]);
    return out;
}

// The texts are left in Portuguese, because the whole answer is translated when it is sent. `lang`
// is needed only for the search text, which has to hold both languages and so must be built here.
QJsonObject receivingLineJson(const ReceivingLine &line, KSampleLang lang)
{
    QJsonObject o;
    o["id"] = line.id;
    o["name"] = QString::fromUtf8(line.name);
    o["supplier"] = QString::fromUtf8(line.supplier);
    o["photo"] = *line.photo
                     ? QStringLiteral("/uploads/stock/%1.jpg").arg(QLatin1String(line.photo))
                     : QString();
    o["qty_label"] = QString::fromUtf8(line.qtyLabel);
    o["pending"] = line.pending;
    o["partial_ok"] = line.partialOk;
    o["po"] = QString::fromUtf8(line.po);
    o["requester"] = QString::fromUtf8(line.requester);
    const QString kind = QLatin1String(line.destKind);
    o["dest_kind"] = kind;
    o["dest_label"] = kind == u"stock"    ? QStringLiteral("Estoque")
                      : kind == u"direct" ? QStringLiteral("Uso direto")
                                          : QStringLiteral("Patrimônio");
    o["eta_label"] = QString::fromUtf8(line.eta);
    o["late"] = line.late;
    o["mine"] = line.mine;
    o["can_receive"] = line.canReceive;
    // Without a ticket the key is left out altogether, so its presence alone tells that there is
    // one. The linked stock item below works the same way.
    if (*line.ticket)
        o["ticket_code"] = QLatin1String(line.ticket);
    // The stock item is shown under the line's own name; the item with this id is not looked up,
    // so renaming it in stock does not change what stands here.
    if (line.linkedItem > 0) {
        o["linked_stock_item_id"] = line.linkedItem;
        o["stock_item_name"] = QString::fromUtf8(line.name);
    }
    o["stock_type_label"] = QString::fromUtf8(line.stockTypeLabel);
    if (line.id == 34) {
        o["asset_classification"] =
            QJsonObject{{"mandatory", true},
                        {"kind", "asset"},
                        {"reason", QString::fromUtf8("Valor acima de ¥100,000")}};
    } else if (line.id == 39) {
        o["asset_classification"] =
            QJsonObject{{"mandatory", false},
                        {"kind", "asset"},
                        {"reason", QString::fromUtf8("Equipamento de TI: patrimônio sugerido")}};
    }
    // What the search looks through: the name and the supplier as the user reads them in the
    // asked language (and as written), the order and the requester.
    const auto read = [lang](const char *text) {
        // In English "Luvas de vaqueta" gives "Leather gloves Luvas de vaqueta", so either name
        // finds the line. When the shown text equals the written one, as in Portuguese, it is
        // added once.
        const QString written = QString::fromUtf8(text);
        const QString shown = kSamplePhraseIn(written, lang, kReceivingPhrases);
        return shown == written ? written : shown + QLatin1Char(' ') + written;
    };
    // Stored in lowercase, so a query has to be lowercased as well before it is compared with it.
    o["search"] =
        (read(line.name) + QLatin1Char(' ') + read(line.supplier) + QLatin1Char(' ') +
         QString::fromUtf8(line.po) + QLatin1Char(' ') + QString::fromUtf8(line.requester))
            .toLower();
    return o;
}

// Takes an array of exactly four names, so a list of another length does not compile. The ids
// count up from `firstId` in the order of the names, which means that reordering the names gives
// them other ids.
QJsonArray receivingZones(const char *const (&names)[4], int firstId)
{
    QJsonArray out;
    int id = firstId;
    for (const char *name : names)
        out.append(QJsonObject{{"id", id++}, {"label", QString::fromUtf8(name)}});
    return out;
}

// Both handlers send their answers through here, refusals included, so an error text gets its
// translation like any label.
void receivingAnswer(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
                     const QJsonObject &body)
{
    answerReceivingInLanguage(exchange, status, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

const KSampleRoute receivingPageRoute(
    "GET", "/api/mobile/brisel/v1/stock_receiving_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        // Before the first receipt the key does not exist yet and reads as an empty list, so all
        // lines are shown.
        const QVariantList received = server.state().value(kReceivedKey).toList();
        QJsonArray rows;
        // Counted in the same pass as the rows, after received lines are skipped, so the counts
        // always match the list. At the start 2 lines are late (32 and 34) and 3 are the user's
        // own (31, 35 and 38); once 32 is received, one late line is left.
        int late = 0;
        int mine = 0;
        for (const ReceivingLine &line : kReceivingLines) {
            if (received.contains(line.id))
                continue;
            rows.append(receivingLineJson(line, kSampleAskedLang(exchange->request())));
            late += line.late ? 1 : 0;
            mine += line.mine ? 1 : 0;
        }
        static const char *const stockZones[4] = {"Almoxarifado", "Galpão A · Prateleira 3",
                                                  "Galpão B · Piso", "Pátio externo"};
        static const char *const assetZones[4] = {"Escritório técnico", "Sala de servidores",
                                                  "Galpão A · Manutenção", "Recepção"};
        QJsonObject page;
        page["ok"] = true;
        page["labels"] = receivingLabels();
        page["rows"] = rows;
        page["late_count"] = late;
        page["mine_count"] = mine;
        // Stock zones get the ids 1 to 4 and asset zones 11 to 14. The ranges must not meet, so
        // that a zone id alone tells which list it came from.
        page["stock_zones"] = receivingZones(stockZones, 1);
        page["asset_zones"] = receivingZones(assetZones, 11);
        page["operator_required"] = false;
        page["operator_idle_seconds"] = 300;
        receivingAnswer(exchange, 200, page);
    });

// The checks run in the order action, line, operator, quantity, and the state is written only
// after the last one. The refusals differ in status: 400 for the action, 403 for a missing
// operator, but 200 for the line and the quantity, so a client has to read "ok" and not the status
// alone.
const KSampleRoute receivingPostRoute(
    "POST", "/api/mobile/brisel/v1/stock_receiving_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const std::optional<QList<KSamplePart>> parts = kSampleMultipart(exchange->request());
        const auto field = [&parts](const char *name) {
            const KSamplePart *part =
                parts ? kSamplePart(*parts, QString::fromLatin1(name)) : nullptr;
            return part ? QString::fromUtf8(part->value) : QString();
        };
        // A body that could not be split into parts is refused here together with a wrong action.
        // From here on `parts` holds a value, which the document lookup at the end relies on.
        if (!parts || field("action") != u"receive")
            return receivingAnswer(exchange, 400, {{"ok", false}, {"error", "Ação inválida"}});
        const int id = field("part_id").toInt();
        QVariantList received = server.state().value(kReceivedKey).toList();
        const ReceivingLine *found = nullptr;
        // A line already received is not found again, so posting the same receipt twice gets "Item
        // não disponível" the second time and adds no second entry. An id that is missing or not a
        // number reads as 0, which no line has.
        for (const ReceivingLine &line : kReceivingLines) {
            if (line.id == id && !received.contains(id))
                found = &line;
        }
        if (!found || !found->canReceive)
            return receivingAnswer(
                exchange, 200,
                {{"ok", false}, {"error", QString::fromUtf8("Item não disponível")}});
        const QString badge = field("operator_payload").trimmed();
        if (id == 40 && badge.isEmpty()) {
            return receivingAnswer(exchange, 403,
                                   {{"operator_required", true},
                                    {"error", QString::fromUtf8("Identifique o operador")}});
        }
        bool parsed = false;
        const double quantity = field("quantity").trimmed().toDouble(&parsed);
        if (!parsed || quantity <= 0)
            return receivingAnswer(
                exchange, 200,
                {{"ok", false}, {"error", QString::fromUtf8("Quantidade inválida")}});
        received.append(id);
        // `received` is a copy of the list in the state, so the new id counts only once the list
        // is written back.
        server.state()[kReceivedKey] = received;
        QJsonObject out{{"ok", true}, {"received", id}};
        if (!badge.isEmpty())
            out["operator_name"] = QStringLiteral("Operador %1").arg(badge);
        // The document is looked at after the receipt is stored, so one that cannot be read does
        // not undo it: the answer says "ok" for the receipt and false inside "attachment". The
        // test is for "ilegivel" in lowercase and without an accent, as in "nota_ilegivel.pdf".
        // Without a document the key is left out.
        if (const KSamplePart *document = kSamplePart(*parts, QStringLiteral("document"))) {
            const bool unreadable = document->fileName.contains(QStringLiteral("ilegivel"));
            QJsonObject attachment{{"sent", true}, {"ok", !unreadable}};
            if (unreadable)
                attachment["message"] = QString::fromUtf8("PDF ilegível");
            out["attachment"] = attachment;
        }
        receivingAnswer(exchange, 200, out);
    });

} // namespace
