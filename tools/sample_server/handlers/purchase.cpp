// The floor's purchase requests: /api/mobile/v1/purchase.php
//   GET                               the page: texts (in the floor language, X-Dadi-Lang),
//                                     lists, default dates from today, the worker's orders (3
//                                     mine, 2 team, 1 rejected); on the acme host the workspace
//                                     keeps consumption accounts (the requester scans a badge)
//   GET ?stock_item_id=12             the same with the prefill of "Barra chata 50×6"
//   GET ?action=asset_class_suggest   the destination class of part_name / unit_price (an asset
//                                     for machines, binding; an asset from ¥100,000; else stock)
//   GET ?action=epr_stock_search&q=   floor stock items whose name holds q
//   GET ?action=epr_supplier_search&q= suppliers whose name holds q
//   GET ?action=epr_case_search&q=    work orders whose code or title holds q
//   GET ?action=epr_order_detail&id=  one order with its timeline (34 answers part id 0: no
//                                     labels to print)
//   POST action=epr_resolve_requester_qr&qr_payload=   EMP-0042 and EMP-0017 are known badges
//   POST multipart action=epr_create  {"ok":true}; the item name "recusar" is refused, and on
//                                     acme a request without a scan token from a badge
#include "handlers/auth.h"
#include "multipart.h"
#include "sample_company.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace samplepurchase {

// The host is compared in two places that belong together: page() sets consumption_account from
// it, and purchasePost refuses a new request without a scan token on it. On other hosts a request
// needs no badge.
const QString kAcme = QStringLiteral("acme.brisel.test");

KSampleLang langOf(const KLocalHttpRequest &request)
{
    return kSampleAskedLang(request);
}

/// The items', orders' and places' texts (codes, brands and names stay as written).
const KSamplePhrase kPurchasePhrases[] = {
    {"Barra chata 50×6", "平鋼 50×6", "Flat bar 50×6"},
    {"Barra chata 38×5", "平鋼 38×5", "Flat bar 38×5"},
    {"Barra redonda Ø25", "丸鋼 Ø25", "Round bar Ø25"},
    {"Parafuso sextavado M12×40", "六角ボルト M12×40", "Hex bolt M12×40"},
    {"Luva nitrílica G", "ニトリル手袋 L", "Nitrile gloves L"},
    {"Rolamento 6205-2RS", "ベアリング 6205-2RS", "Bearing 6205-2RS"},
    {"Esmerilhadeira 7\"", "グラインダー 7\"", "Angle grinder 7\""},
    {"Disco de corte 7\"", "切断砥石 7\"", "Cutting disc 7\""},
    {"Chapa de aço carbono 3 mm 1200 × 3000 mm", "炭素鋼板 3 mm 1200 × 3000 mm",
     "Carbon steel sheet 3 mm 1200 × 3000 mm"},
    {"Matéria-prima", "原材料", "Raw material"},
    {"Consumível", "消耗品", "Consumable"},
    {"Produção", "製造", "Production"},
    {"Compras", "購買", "Purchasing"},
    {"Almoxarifado", "資材倉庫", "Storeroom"},
    {"{1} un", "{1} 個", "{1} pcs"},
    {"{1} cx", "{1} 箱", "{1} boxes"},
    {"Suporte de motor 42B", "モーターブラケット 42B", "Motor bracket 42B"},
    {"Flange DN80 — lote 3", "フランジ DN80 — ロット 3", "Flange DN80 — batch 3"},
    {"Estrutura da linha 2", "2 号ラインの架台", "Line 2 frame"},
    {"{1} · {2}", "{1} · {2}", "{1} · {2}"},
    {"Ação desconhecida.", "不明な操作です。", "Unknown action."},
};

// The texts go in the order pt, ja, en, like the columns of kTexts and kPurchasePhrases. All three
// are plain char pointers, so a swapped pair still compiles and only shows in the answer.
QString pick(KSampleLang lang, const char *pt, const char *ja, const char *en)
{
    return kSamplePick(lang, pt, ja, en);
}

// Writes the object as it is, without the phrase table. purchasePost uses this form because its
// messages have already been chosen with pick.
QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

/// An answer with its item and place texts in the asked language.
QByteArray json(const QJsonObject &object, const KLocalHttpRequest &request)
{
    // Builders may leave item, place and unit texts in Portuguese, as orders() and stockSearch()
    // do, since the phrase table is applied here at the end. A new text of that kind needs a row
    // in kPurchasePhrases. The outer call has one argument, so it reaches the plain overload and
    // does not call itself.
    return json(kSampleInLanguage(object, langOf(request), kPurchasePhrases));
}

// The page's fixed texts, sent whole by page() under these keys. The epr_section_ rows are also
// read by order(), which builds the key from an order's section, so renaming or removing one
// changes the label of those orders too.
const KSampleText kTexts[] = {
    {"epr_eyebrow", "Chão de fábrica", "現場", "Shop floor"},
    {"epr_page_title", "Pedido de compra", "購買申請", "Purchase request"},
    {"epr_subtitle", "Peça o material que falta; o compras acompanha daqui.",
     "足りない材料を申請してください。購買がここから対応します。",
     "Ask for what is missing; purchasing follows it up from here."},
    {"epr_orders", "Meus pedidos", "申請一覧", "My orders"},
    {"epr_step_identify", "Identificar", "本人確認", "Identify"},
    {"epr_step_request", "Pedido", "依頼内容", "Request"},
    {"epr_step_details", "Detalhes", "詳細", "Details"},
    {"epr_step_confirm", "Confirmar", "確認", "Confirm"},
    {"epr_step_back", "Voltar", "戻る", "Back"},
    {"epr_step_next", "Avançar", "次へ", "Next"},
    {"epr_submit", "Enviar pedido", "申請する", "Send request"},
    {"epr_optional", "opcional", "任意", "optional"},
    {"epr_from_stock_title", "Do estoque", "在庫から", "From stock"},
    {"code_label", "Código", "コード", "Code"},
    {"epr_stock_balance", "Saldo", "在庫数", "Balance"},
    {"epr_from_stock_minimum", "Mínimo", "最小在庫", "Minimum"},
    {"epr_from_stock_suggest", "Sugerido", "推奨数量", "Suggested"},
    {"epr_from_stock_suggest_hint", "Quantidade para voltar acima do mínimo.",
     "最小在庫を上回るための数量です。", "The quantity that brings it back above the minimum."},
    {"epr_from_stock_active", "Pedido em aberto", "申請中", "Open request"},
    {"epr_qr_hint", "Passe o crachá para pedir na sua conta de consumo.",
     "社員証を読み取ると、あなたの消費アカウントで申請します。",
     "Scan your badge to request on your consumption account."},
    {"epr_qr_required", "Passe o crachá antes de continuar.", "先に社員証を読み取ってください。",
     "Scan your badge before going on."},
    {"epr_department", "Departamento", "部署", "Department"},
    {"epr_department_none", "Sem departamento", "部署なし", "No department"},
    {"epr_item", "Item", "品名", "Item"},
    {"epr_item_placeholder", "O que precisa? (nome ou código)", "必要なもの（名称・コード）",
     "What do you need? (name or code)"},
    {"epr_stock_linked", "Ligado ao item do estoque", "在庫品目にリンク済み",
     "Linked to the stock item"},
    {"epr_stock_unlink", "Desligar", "解除", "Unlink"},
    {"epr_origin_title", "Origem", "区分", "Origin"},
    {"epr_quantity", "Quantidade", "数量", "Quantity"},
    {"epr_quantity_other", "Outra", "その他", "Other"},
    {"epr_unit", "Unidade", "単位", "Unit"},
    {"epr_type", "Tipo", "種類", "Type"},
    {"epr_type_detail", "Descreva o tipo", "種類の詳細", "Describe the type"},
    {"epr_color", "Cor", "色", "Colour"},
    {"epr_urgency", "Urgência", "緊急度", "Urgency"},
    {"epr_purchase_deadline", "Comprar até", "購入期限", "Buy by"},
    {"epr_delivery_deadline", "Entregar até", "納期", "Deliver by"},
    {"epr_supplier", "Fornecedor", "仕入先", "Supplier"},
    {"epr_purchase_link", "Link de compra", "購入リンク", "Purchase link"},
    {"epr_unit_price", "Preço unitário", "単価", "Unit price"},
    {"epr_unit_price_placeholder", "Ex.: 1200", "例：1200", "E.g. 1200"},
    {"epr_photo", "Foto", "写真", "Photo"},
    {"epr_photo_take", "Tirar foto", "撮影", "Take photo"},
    {"epr_photo_choose", "Escolher", "選択", "Choose"},
    {"prr_destination", "Destino", "用途", "Destination"},
    {"prr_dest_unset", "Não definido", "未設定", "Not set"},
    {"prr_destination_hint", "O sistema sugere o destino pelo item e pelo preço.",
     "品名と単価から用途を提案します。",
     "The system suggests the destination from the item and price."},
    {"prr_location", "Local", "置き場", "Location"},
    {"prr_location_none", "Sem local", "指定なし", "No location"},
    {"prr_location_other", "Outro local…", "その他の場所…", "Another place…"},
    {"prr_location_other_ph", "Onde deve ficar?", "置き場所を入力", "Where should it go?"},
    {"epr_link_os", "OS", "OS", "Work order"},
    {"prr_case_search", "Número ou título da OS", "OS番号・件名", "Work order number or title"},
    {"prr_case_clear", "Remover", "解除", "Remove"},
    {"prr_case", "OS", "OS", "Work order"},
    {"epr_note", "Observação", "備考", "Note"},
    {"epr_note_placeholder", "Algo que o compras precisa saber?", "購買への連絡事項",
     "Anything purchasing should know?"},
    {"epr_confirm_title", "Confira o pedido", "申請内容の確認", "Check the request"},
    {"epr_confirm_hint", "Depois de enviar, o pedido aparece em Meus pedidos.",
     "送信後は申請一覧に表示されます。", "Once sent, it shows under My orders."},
    {"epr_saved", "Pedido enviado ao compras.", "購買に申請しました。",
     "Request sent to purchasing."},
    {"epr_error_save", "Não foi possível salvar o pedido.", "申請を保存できませんでした。",
     "The request could not be saved."},
    {"epr_col_value", "Valor", "金額", "Amount"},
    {"epr_section_waiting", "Aguardando", "承認待ち", "Waiting"},
    {"epr_section_buying", "Comprando", "購買中", "Buying"},
    {"epr_section_transit", "A caminho", "配送中", "On the way"},
    {"epr_section_arrived", "Chegou", "入荷済み", "Arrived"},
    {"epr_section_rejected", "Recusado", "却下", "Rejected"},
    {"epr_tl_requested", "Pedido feito", "申請", "Requested"},
    {"epr_tl_approved", "Aprovado", "承認", "Approved"},
    {"epr_tl_ordered", "Comprado", "発注", "Ordered"},
    {"epr_tl_shipped", "Enviado", "出荷", "Shipped"},
    {"epr_tl_received", "Recebido", "入荷", "Received"},
    {"epr_tl_rejected", "Recusado", "却下", "Rejected"},
    {"prr_print_label", "Imprimir etiqueta", "ラベル印刷", "Print label"},
};

// Turns rows into the key and label pairs of a choice list, in the order given. Only the label
// follows the language. The key is the same in all three, so other entries can refer to it, as the
// prefill does with the unit m and the origin stock.
QJsonArray choices(KSampleLang lang, std::initializer_list<KSampleText> rows)
{
    QJsonArray out;
    for (const KSampleText &row : rows)
        out.append(QJsonObject{{"key", QString::fromLatin1(row.key)},
                               {"label", pick(lang, row.pt, row.ja, row.en)}});
    return out;
}

// Counted from the company's today, so the default deadlines move along with it. Calendar days are
// added: from the 28th of a 30-day month, day(7) is the 5th of the next one.
QString day(int fromToday)
{
    return kSampleCompanyToday().addDays(fromToday).toString(QStringLiteral("yyyy-MM-dd"));
}

// The tone is danger or info in the orders below. An order with nothing due has an empty object
// instead of this pair, and detail() passes either on as due_tag.
QJsonObject due(const QString &text, const char *tone)
{
    return {{"text", text}, {"tone", tone}};
}

// Builds one order as the list shows it. The section goes out twice, as the key that detail()
// tests and as a label to read. Name and quantity may be in Portuguese, since the phrase table
// comes later, but the due text must already be in the asked language.
QJsonObject order(int id, const char *photo, const QString &name, const QString &qty,
                  const QString &supplier, const QString &requester, const QString &created,
                  const char *section, KSampleLang lang, bool urgent, QJsonObject dueTag,
                  const QString &amount)
{
    // The label is looked up by key: the section waiting becomes epr_section_waiting, which reads
    // Waiting in English. A section without such a row leaves the label empty.
    QString label;
    for (const KSampleText &text : kTexts) {
        if (QLatin1String(text.key) == QLatin1String("epr_section_") + QLatin1String(section))
            label = pick(lang, text.pt, text.ja, text.en);
    }
    // Order 35 comes here: its section is quoting, which has no row in kTexts, so in English it is
    // labelled Under review.
    if (label.isEmpty())
        label = pick(lang, "Em análise", "確認中", "Under review");
    return {{"id", id},
            {"photo", photo},
            {"name", name},
            {"qty_label", qty},
            {"supplier", supplier},
            {"requester", requester},
            {"created_label", created},
            {"section", section},
            {"section_label", label},
            {"urgent", urgent},
            {"due", dueTag},
            {"amount_label", amount}};
}

// The orders are fixed and built anew for each call in its language. page() and detail() both read
// them, so list and detail agree. Ids must be unique over the three lists, as detail() searches by
// id alone. A request sent with epr_create does not appear here; purchasePost only counts it.
QJsonObject orders(KSampleLang lang)
{
    // These three stand for the sections waiting, buying and arrived, which take the timeline in
    // detail() from nothing approved to all steps done. Order 31 is also the open request named in
    // the prefill of stock item 12.
    const QJsonArray mine{
        order(31, "/uploads/stock/bars.jpg", "Barra chata 50×6", "12 m", "Aços Paulista",
              "Ana Lima", "28/12", "waiting", lang, true,
              due(pick(lang, "Vence amanhã", "明日期限", "Due tomorrow"), "danger"), "¥18,600"),
        order(32, "/uploads/stock/bolts.jpg", "Parafuso sextavado M12×40", "200 un",
              "Fixa Parafusos", "Ana Lima", "22/12", "buying", lang, false,
              due(pick(lang, "Entrega 05/01", "納期 1/5", "Delivery 01/05"), "info"), "¥7,400"),
        order(33, "", "Luva nitrílica G", "10 cx", "", "Ana Lima", "15/12", "arrived", lang, false,
              {}, ""),
    };
    const QJsonArray team{
        order(34, "/uploads/stock/pipe.jpg", "Barra redonda Ø25", "18 m", "Aços Paulista",
              "Kenji Tanaka", "27/12", "transit", lang, false,
              due(pick(lang, "Chega 02/01", "1/2 着", "Arrives 01/02"), "info"), "¥24,300"),
        order(35, "/uploads/records/part.png", "Rolamento 6205-2RS", "4 un", "Rolamentos Sul",
              "Carla Mendes", "26/12", "quoting", lang, false, {}, "¥5,880"),
    };
    // detail() knows a rejected order by its section and not by the list it stands in, so the two
    // have to be kept in step.
    const QJsonArray rejected{
        order(36, "/uploads/stock/profile.jpg", "Esmerilhadeira 7\"", "1 un",
              "Casa das Ferramentas", "Ana Lima", "10/12", "rejected", lang, false, {}, "¥32,000"),
    };
    return {{"mine", mine}, {"team", team}, {"rejected", rejected}};
}

// Puts the form's texts, choice lists, defaults and the orders into one object. Most labels are
// chosen here with pick or choices; the rest stay in Portuguese for the json overload, which
// purchaseGet applies to the result.
QJsonObject page(const KLocalHttpRequest &request)
{
    const KSampleLang lang = langOf(request);
    // Some entries refer to others. my_department must be one of departments by its id, here 2.
    // deadlines needs an entry for each key of urgencies, and in each the delivery comes after the
    // purchase: 7 and 14 days from today for normal, 2 and 5 for soon, 0 and 1 for urgent. The
    // quantity chips are strings, not numbers.
    QJsonObject answer{
        {"ok", true},
        {"texts", kSampleTexts(lang, kTexts)},
        {"consumption_account", request.host() == kAcme},
        {"my_department", QJsonObject{{"id", 2}, {"name", "Produção"}}},
        {"departments",
         QJsonArray{
             QJsonObject{{"id", 1}, {"name", pick(lang, "Corte", "切断", "Cutting")}},
             QJsonObject{{"id", 2}, {"name", pick(lang, "Produção", "製造", "Production")}},
             QJsonObject{{"id", 3}, {"name", pick(lang, "Manutenção", "保全", "Maintenance")}},
             QJsonObject{{"id", 4}, {"name", pick(lang, "Logística", "物流", "Logistics")}}}},
        {"recent_names",
         QJsonArray{"Barra chata 50×6", "Disco de corte 7\"",
                    "Chapa de aço carbono 3 mm 1200 × 3000 mm", "Luva nitrílica G"}},
        {"origins", choices(lang, {{"stock", "Estoque", "在庫品", "Stock"},
                                   {"other", "Outro / novo", "その他・新規", "Other / new"}})},
        {"quantity_chips", QJsonArray{"1", "2", "5", "10"}},
        {"units", choices(lang, {{"unit", "un", "個", "pcs"},
                                 {"m", "m", "m", "m"},
                                 {"kg", "kg", "kg", "kg"},
                                 {"box", "caixa", "箱", "box"}})},
        {"types", choices(lang, {{"consumable", "Consumível", "消耗品", "Consumable"},
                                 {"tool", "Ferramenta", "工具", "Tool"},
                                 {"part", "Peça", "部品", "Part"},
                                 {"other", "Outro", "その他", "Other"}})},
        {"colors", QJsonArray{QJsonObject{{"key", "black"},
                                          {"label", pick(lang, "Preto", "黒", "Black")},
                                          {"hex", "#111827"}},
                              QJsonObject{{"key", "blue"},
                                          {"label", pick(lang, "Azul", "青", "Blue")},
                                          {"hex", "#2563EB"}},
                              QJsonObject{{"key", "yellow"},
                                          {"label", pick(lang, "Amarelo", "黄", "Yellow")},
                                          {"hex", "#FACC15"}},
                              QJsonObject{{"key", "transparent"},
                                          {"label", pick(lang, "Transparente", "透明", "Clear")},
                                          {"hex", "transparent"}}}},
        {"urgencies", choices(lang, {{"normal", "Normal", "通常", "Normal"},
                                     {"soon", "Esta semana", "今週中", "This week"},
                                     {"urgent", "Urgente", "至急", "Urgent"}})},
        {"deadlines",
         QJsonObject{{"normal", QJsonObject{{"purchase", day(7)}, {"delivery", day(14)}}},
                     {"soon", QJsonObject{{"purchase", day(2)}, {"delivery", day(5)}}},
                     {"urgent", QJsonObject{{"purchase", day(0)}, {"delivery", day(1)}}}}},
        {"destinations",
         choices(lang, {{"stock", "Estoque", "在庫", "Stock"},
                        {"asset", "Ativo", "資産", "Asset"},
                        {"consumption", "Consumo direto", "直接消費", "Direct use"},
                        {"project", "Projeto / OS", "案件・OS", "Project / work order"}})},
        {"zones",
         QJsonArray{
             QJsonObject{{"id", 1},
                         {"label", pick(lang, "Almoxarifado A", "資材倉庫A", "Store room A")}},
             QJsonObject{{"id", 2}, {"label", pick(lang, "Corredor B", "B通路", "Aisle B")}},
             QJsonObject{
                 {"id", 3},
                 {"label", pick(lang, "Oficina de manutenção", "保全工房", "Maintenance shop")}}}},
        {"orders", orders(lang)},
    };
    // Another item id is no error: the page is sent without the prefill key.
    if (request.queryValue(QStringLiteral("stock_item_id")) == QLatin1String("12")) {
        // The figures fit together. The minimum of 12 m less the balance of 5 m gives the
        // suggested 7, and 12 m at 1550 make the 18,600 of order 31. Supplier 4 and the code
        // MAT-0012 are also what supplierSearch and stockSearch answer, so a change here has to be
        // made there too.
        answer.insert("prefill",
                      QJsonObject{{"part_name", "Barra chata 50×6"},
                                  {"stock_item_id", 12},
                                  {"origin", "stock"},
                                  {"unit_type", "m"},
                                  {"suggested_quantity", 7},
                                  {"supplier_id", 4},
                                  {"supplier_name", "Aços Paulista"},
                                  {"purchase_link", ""},
                                  {"unit_price", "1550"},
                                  {"note", ""},
                                  {"code", "MAT-0012"},
                                  {"current_label", "5 m"},
                                  {"minimum_label", "12 m"},
                                  {"active_request_label",
                                   pick(lang, "#31 · 12 m · aguardando", "#31 · 12 m · 承認待ち",
                                        "#31 · 12 m · waiting")}});
    }
    return answer;
}

// The first rule that fits wins. The machine name is tested before the price, so a machine at 500
// is a mandatory asset. A desk at 150000 is then an asset by its price, without being mandatory,
// and gloves at 300 are left for stock.
QJsonObject classify(const KLocalHttpRequest &request)
{
    const KSampleLang lang = langOf(request);
    // Lower case is taken first so that MÁQUINA is found as well. Both spellings are tested below
    // because contains does not treat á and a as equal.
    const QString name = request.queryValue(QStringLiteral("part_name")).toLower();
    // A missing price, or text that is not a number, reads as 0 and so stays below the price
    // limit.
    const double price = request.queryValue(QStringLiteral("unit_price")).toDouble();
    if (name.contains(QStringLiteral("máquina")) || name.contains(QStringLiteral("maquina"))) {
        return {{"ok", true},
                {"classification",
                 QJsonObject{{"kind", "asset"},
                             {"mandatory", true},
                             {"reason", pick(lang, "Máquinas entram sempre como ativo.",
                                             "機械は必ず資産として登録します。",
                                             "Machines are always booked as assets.")}}},
                {"hint", pick(lang, "O patrimônio recebe o item.", "資産管理が受け入れます。",
                              "Asset management receives it.")}};
    }
    // The limit itself belongs to the assets: 100000 is one, 99999 is not. Here mandatory is
    // false, so the client may treat the class as a suggestion, unlike that of a machine.
    if (price >= 100000) {
        return {{"ok", true},
                {"classification", QJsonObject{{"kind", "asset"},
                                               {"mandatory", false},
                                               {"reason", pick(lang, "Acima de ¥100.000: ativo.",
                                                               "10万円以上は資産です。",
                                                               "From ¥100,000 it is an asset.")}}},
                {"hint", ""}};
    }
    return {
        {"ok", true},
        {"classification",
         QJsonObject{{"kind", "stock"},
                     {"mandatory", false},
                     {"reason", pick(lang, "Material de consumo vai para o estoque.",
                                     "消耗材料は在庫に入ります。", "Consumables go to stock.")}}},
        {"hint", ""}};
}

// Filters a fixed list. An empty q is contained in each name, so a search without text returns all
// five items.
QJsonObject stockSearch(const QString &q, KSampleLang lang)
{
    struct Row {
        int id;
        const char *name;
        const char *type;
        const char *stock;
    };
    // Type and stock are written in Portuguese and left to the phrase table: 35 un has the form of
    // its row {1} un, which reads {1} pcs in English. The units m need no row, as they are the
    // same in all three languages.
    const Row rows[] = {
        {12, "Barra chata 50×6", "Matéria-prima", "5 m"},
        {13, "Parafuso sextavado M12×40", "Consumível", "35 un"},
        {15, "Barra redonda Ø25", "Matéria-prima", "18 m"},
        {16, "Barra chata 38×5", "Matéria-prima", "9 m"},
        {17, "Disco de corte 7\"", "Consumível", "-"},
    };
    QJsonArray items;
    for (const Row &row : rows) {
        // The written name is kept in its own variable because it is both searched and sent. In
        // English flat finds items 12 and 16 by their translated names, while barra still finds
        // 12, 15 and 16 by the written ones.
        const QString name = QString::fromUtf8(row.name);
        // The name as the worker reads it, in the asked language, or as written.
        if (!name.contains(q, Qt::CaseInsensitive) &&
            !kSamplePhraseIn(name, lang, kPurchasePhrases).contains(q, Qt::CaseInsensitive))
            continue;
        // The code is the id filled up with zeros to four digits, so 12 gives MAT-0012. The name
        // goes out as written and is put into the asked language with the finished answer.
        QJsonObject item{{"stock_item_id", row.id},
                         {"name", name},
                         {"code", QStringLiteral("MAT-%1").arg(row.id, 4, 10, QLatin1Char('0'))},
                         {"type", QString::fromUtf8(row.type)},
                         {"stock", row.stock},
                         {"origin", "stock"}};
        // The other items have no supplier keys at all, so a client must not count on them. Id and
        // name have to agree with the row in supplierSearch.
        if (row.id == 12 || row.id == 15) {
            item.insert("supplier_id", 4);
            item.insert("supplier_name", "Aços Paulista");
        }
        items.append(item);
    }
    return {{"ok", true}, {"items", items}};
}

// Supplier names are the same in each language, so none is passed in. Case is ignored but accents
// are not: aço finds suppliers 4 and 12, aco finds none. An empty q returns all rows.
QJsonObject supplierSearch(const QString &q)
{
    const std::pair<int, const char *> rows[] = {{4, "Aços Paulista"},
                                                 {7, "Fixa Parafusos"},
                                                 {9, "Rolamentos Sul"},
                                                 {11, "Casa das Ferramentas"},
                                                 {12, "Açoforte Distribuidora"}};
    QJsonArray items;
    for (const auto &[id, name] : rows) {
        if (QString::fromUtf8(name).contains(q, Qt::CaseInsensitive))
            items.append(QJsonObject{{"id", id}, {"name", QString::fromUtf8(name)}});
    }
    return {{"ok", true}, {"items", items}};
}

// A work order is found by its code, its written title or its title in the asked language; the
// client's name is sent but not searched. So 1003 finds the third row by its code, and flange the
// second in Portuguese and in English. An empty q returns all three.
QJsonObject caseSearch(const QString &q, KSampleLang lang)
{
    const struct {
        int id;
        const char *code;
        const char *title;
        const char *client;
    } rows[] = {
        {1001, "OS-1001", "Suporte de motor 42B", "Metalúrgica Horizonte"},
        {1002, "OS-1002", "Flange DN80 — lote 3", "Hidrotec"},
        {1003, "OS-1003", "Estrutura da linha 2", "Velmar Alimentos"},
    };
    QJsonArray results;
    for (const auto &row : rows) {
        const QString code = QString::fromLatin1(row.code);
        const QString title = QString::fromUtf8(row.title);
        if (!code.contains(q, Qt::CaseInsensitive) && !title.contains(q, Qt::CaseInsensitive) &&
            !kSamplePhraseIn(title, lang, kPurchasePhrases).contains(q, Qt::CaseInsensitive))
            continue;
        results.append(QJsonObject{{"id", row.id},
                                   {"label", code + QStringLiteral(" · ") + title},
                                   {"ticket_code", code},
                                   {"client_name", QString::fromUtf8(row.client)}});
    }
    return {{"ok", true}, {"results", results}};
}

// With expected true the step is still to come, and detail() then passes empty texts for its time
// and person. The keys are those that follow epr_tl_ in kTexts.
QJsonObject step(const char *key, bool expected, const QString &at, const QString &by)
{
    return {{"key", key}, {"expected", expected}, {"at_label", at}, {"by", by}};
}

// Takes the order out of orders() and adds what the list does not hold, such as the timeline, the
// reference and the notes. A missing or unreadable id reads as 0, which no order has, and so gives
// the message for an order not found.
QJsonObject detail(const KLocalHttpRequest &request)
{
    const KSampleLang lang = langOf(request);
    const int id = request.queryValue(QStringLiteral("id")).toInt();
    const QJsonObject all = orders(lang);
    QJsonObject found;
    for (const char *scope : {"mine", "team", "rejected"}) {
        for (const QJsonValue &entry : all.value(QLatin1String(scope)).toArray()) {
            if (entry.toObject().value("id").toInt() == id)
                found = entry.toObject();
        }
    }
    // Told by ok false and a message; purchaseGet still sends it with status 200.
    if (found.isEmpty())
        return {{"ok", false},
                {"message", pick(lang, "Pedido não encontrado.", "申請が見つかりません。",
                                 "Request not found.")}};
    const QString section = found.value("section").toString();
    const bool arrived = section == QLatin1String("arrived");
    QJsonArray timeline{
        step("requested", false, "28/12 08:40", found.value("requester").toString())};
    // A rejected order ends after two steps, requested and rejected. The later ones are left out
    // instead of being shown as expected, since they will not follow.
    if (section == QLatin1String("rejected")) {
        timeline.append(step("rejected", false, "11/12 10:05", "Roberto Sato"));
    } else {
        // Any section other than waiting counts as approved here. Traced through the orders: 31
        // (waiting) has all three steps still expected, 35 (quoting) has approved done, 32 and 34
        // (buying, transit) have ordered done too, and 33 (arrived) has received done as well.
        const bool approved = section != QLatin1String("waiting");
        timeline.append(step("approved", !approved, approved ? "28/12 11:20" : "",
                             approved ? "Roberto Sato" : ""));
        // arrived has to be counted here too, or goods already received would show their purchase
        // as still to come.
        const bool ordered =
            section == QLatin1String("buying") || section == QLatin1String("transit") || arrived;
        timeline.append(
            step("ordered", !ordered, ordered ? "29/12 09:00" : "", ordered ? "Compras" : ""));
        timeline.append(step("received", !arrived, arrived ? "20/12 14:30" : "",
                             arrived ? "Almoxarifado" : ""));
    }
    const QJsonObject dueTag = found.value("due").toObject();
    // Order 34 goes out with id 0, but its ref is still made from the real id: PR-2026-0034. Only
    // order 31 has a ticket and a note; the others send empty texts, so the client meets both
    // forms. Department and routing are the same for each order.
    QJsonObject order{
        {"id", id == 34 ? 0 : id},
        {"part_name", found.value("name")},
        {"ref", QStringLiteral("PR-2026-%1").arg(id, 4, 10, QLatin1Char('0'))},
        {"section", section},
        {"due_tag", dueTag},
        {"quantity_label", found.value("qty_label")},
        {"supplier", found.value("supplier")},
        {"amount_label", found.value("amount_label")},
        {"requester", found.value("requester")},
        {"department", pick(lang, "Produção", "製造", "Production")},
        {"routing", QJsonObject{{"kind_label", pick(lang, "Estoque", "在庫", "Stock")},
                                {"location", pick(lang, "Corredor B", "B通路", "Aisle B")},
                                {"label", ""}}},
        {"ticket", QJsonObject{{"label", id == 31 ? QStringLiteral("OS-1003 · Estrutura da linha 2")
                                                  : QString()}}},
        {"notes", id == 31 ? pick(lang, "Cortar em barras de 3 m.", "3 mで切断してください。",
                                  "Cut into 3 m bars.")
                           : QString()},
        {"timeline", timeline},
    };
    return {{"ok", true}, {"order", order}};
}

// One address serves the page and the lookups, told apart by action. Each object passes through
// the json overload with the request, so its item and place texts get their language whichever
// builder made it.
const KSampleRoute
    purchaseGet("GET", "/api/mobile/v1/purchase.php",
                [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                    if (!kSampleAuthorized(server, exchange))
                        return;
                    const KLocalHttpRequest &request = exchange->request();
                    const QString action = request.queryValue(QStringLiteral("action"));
                    // Trimmed here for the three searches, so a q of blanks counts as empty and
                    // lists everything.
                    const QString q = request.queryValue(QStringLiteral("q")).trimmed();
                    // The test is isNull and not isEmpty: a QString can be empty without being
                    // null. An action that is empty but not null matches none of the names and
                    // ends in the 400.
                    if (action.isNull())
                        kSampleJson(exchange, 200, json(page(request), request));
                    else if (action == QLatin1String("asset_class_suggest"))
                        kSampleJson(exchange, 200, json(classify(request), request));
                    else if (action == QLatin1String("epr_stock_search"))
                        kSampleJson(exchange, 200, json(stockSearch(q, langOf(request)), request));
                    else if (action == QLatin1String("epr_supplier_search"))
                        kSampleJson(exchange, 200, json(supplierSearch(q), request));
                    else if (action == QLatin1String("epr_case_search"))
                        kSampleJson(exchange, 200, json(caseSearch(q, langOf(request)), request));
                    else if (action == QLatin1String("epr_order_detail"))
                        kSampleJson(exchange, 200, json(detail(request), request));
                    else
                        kSampleJson(exchange, 400, R"({"ok":false,"error":"Ação desconhecida."})");
                });

// Two kinds of body arrive here. A multipart body is a new request and is answered entirely within
// the first block; a url-encoded body is a badge scan. On the host with consumption accounts the
// scan has to come first, because its token is a field of the new request.
const KSampleRoute purchasePost(
    "POST", "/api/mobile/v1/purchase.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const KSampleLang lang = langOf(request);
        if (const std::optional<QList<KSamplePart>> parts = kSampleMultipart(request)) {
            // A part that is not there gives a null string, so the comparisons below fail without
            // a check of their own, and a missing token counts as no token.
            const auto field = [&](const char *name) {
                const KSamplePart *part = kSamplePart(*parts, QString::fromLatin1(name));
                return part ? QString::fromUtf8(part->value) : QString();
            };
            if (field("action") != QLatin1String("epr_create")) {
                kSampleJson(exchange, 400, R"({"ok":false,"error":"Ação desconhecida."})");
                return;
            }
            // This name lets a client try out a refusal; blanks around it and its case do not
            // matter, so Recusar works too. The answer has status 200 with ok false, unlike the
            // 400 for an unknown action, so a client has to read ok.
            if (field("part_name").trimmed().toLower() == QLatin1String("recusar")) {
                kSampleJson(exchange, 200,
                            json({{"ok", false},
                                  {"message", pick(lang, "O compras recusou este pedido.",
                                                   "購買がこの申請を却下しました。",
                                                   "Purchasing refused this request.")}}));
                return;
            }
            // The token is recognised by the prefix scan-, which the badge answer at the end of
            // this handler puts in front; the two have to change together. The check stands before
            // the counter, so a refused request is not counted.
            if (request.host() == kAcme &&
                !field("requester_scan_token").startsWith(QLatin1String("scan-"))) {
                kSampleJson(exchange, 200,
                            json({{"ok", false},
                                  {"message", pick(lang, "Passe o crachá de novo.",
                                                   "もう一度社員証を読み取ってください。",
                                                   "Scan your badge again.")}}));
                return;
            }
            // Indexing creates the entry on first use with an invalid value, whose toInt is 0, so
            // the first request makes it 1. Nothing else of the request is kept. count refers into
            // the state, so no other entry should be inserted between the two lines.
            QVariant &count = server.state()[QStringLiteral("purchase_requests")];
            count = count.toInt() + 1;
            kSampleJson(exchange, 200, R"({"ok":true})");
            return;
        }
        const QHash<QString, QString> fields = kSampleUrlEncodedFields(request.body);
        if (fields.value(QStringLiteral("action")) != QLatin1String("epr_resolve_requester_qr")) {
            kSampleJson(exchange, 400, R"({"ok":false,"error":"Ação desconhecida."})");
            return;
        }
        // Blanks around the badge are dropped, but case counts: emp-0042 matches neither code,
        // leaves the name empty and gets the answer for a badge without an account.
        const QString badge = fields.value(QStringLiteral("qr_payload")).trimmed();
        QString name;
        if (badge == QLatin1String("EMP-0042"))
            name = QStringLiteral("Ana Lima");
        else if (badge == QLatin1String("EMP-0017"))
            name = QStringLiteral("Kenji Tanaka");
        if (name.isEmpty()) {
            kSampleJson(exchange, 200,
                        json({{"ok", false},
                              {"message", pick(lang, "Crachá sem conta de consumo.",
                                               "消費アカウントのない社員証です。",
                                               "This badge has no consumption account.")}}));
            return;
        }
        // The token is the prefix and the badge in lower case: EMP-0042 gives scan-emp-0042, which
        // passes the check in the multipart block when it comes back as requester_scan_token. The
        // badge itself is sent back as it was read, without the blanks.
        kSampleJson(exchange, 200,
                    json({{"ok", true},
                          {"scan_token", QStringLiteral("scan-") + badge.toLower()},
                          {"requester", QJsonObject{{"name", name}, {"badge", badge}}}}));
    });

} // namespace samplepurchase
