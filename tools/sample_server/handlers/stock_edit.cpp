// The demo company's edit form of stock items (the catalog panel's queries are answered with the
// record panels, in record_panels.cpp).
//   GET  stock_edit_page.php?id=N: the edit model of item N (every item of the stock list, and
//        item 5, a sheet of steel whose unit is not among the units). Types: "raw_material"
//        shows every part of the form, "utensils" none, the others some.
//   GET  stock_edit_page.php?id=N&action=options&kind=catalog|existing|photos&q=…&offset=…:
//        20 picker rows a page with "has_more"; photo rows carry a relative "photo_url" under
//        uploads/stock/
//   POST stock_edit_page.php (multipart) id=N&action=save&…: saves the form; the stock list and
//        the item's detail show the change. A quantity that is not a number of 0 or more is
//        refused with 422 "Saldo inválido", a blank name with 422.
//   POST … action=delete_item: the item leaves the list and its detail.
// Texts are Portuguese, as the demo company's server writes them.
#include "handlers/stock_edit.h"

#include "handlers/auth.h"
#include "handlers/stock.h"
#include "multipart.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

/// The page's texts in the languages the workspace answers in (codes and the names of people
/// and companies stay as written).
const KSamplePhrase kEditPhrases[] = {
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
    {"Quilograma", "キログラム", "Kilogram"},
    {"chapas", "枚", "sheets"},
    {"{1} chapas", "{1} 枚", "{1} sheets"},
    {"Chapa xadrez 3 mm", "縞鋼板 3 mm", "Checker plate 3 mm"},
    {"Nome", "名称", "Name"},
    {"Usar um item já cadastrado", "登録済みの品目を使う", "Use an item already registered"},
    {"Modelo / norma", "型式・規格", "Model / standard"},
    {"Catálogo de materiais", "材料カタログ", "Materials catalogue"},
    {"Escolher do catálogo", "カタログから選ぶ", "Pick from the catalogue"},
    {"Outros nomes", "別名", "Other names"},
    {"Um nome por linha; ajuda a busca e a leitura de pedidos.",
     "1 行に 1 つ。検索と注文の読み取りに役立ちます。",
     "One name per line; helps search and reading orders."},
    {"Especificação", "仕様", "Specification"},
    {"Espessura", "厚さ", "Thickness"},
    {"Largura", "幅", "Width"},
    {"Altura", "高さ", "Height"},
    {"Comprimento", "長さ", "Length"},
    {"Peso", "重量", "Weight"},
    {"Unidade de peso", "重量の単位", "Weight unit"},
    {"Foto", "写真", "Photo"},
    {"Fotos sugeridas", "おすすめの写真", "Suggested photos"},
    {"Dados principais", "基本情報", "Main details"},
    {"Categoria", "カテゴリー", "Category"},
    {"Unidade", "単位", "Unit"},
    {"Tipo de estoque", "在庫の種類", "Stock type"},
    {"O tipo decide quais campos aparecem.", "種類によって表示される項目が変わります。",
     "The type decides which fields show."},
    {"Subcategoria", "サブカテゴリー", "Subcategory"},
    {"Saldo", "在庫数", "Balance"},
    {"Estoque mínimo", "最小在庫", "Minimum stock"},
    {"Zona no mapa", "マップ上のゾーン", "Zone on the map"},
    {"Nenhuma", "なし", "None"},
    {"Administração", "管理", "Administration"},
    {"Ativo", "有効", "Active"},
    {"Inativo", "無効", "Inactive"},
    {"Salvar alterações", "変更を保存", "Save changes"},
    {"Excluir item", "品目を削除", "Delete item"},
    {"Excluir este item do estoque? O histórico de movimentos continua disponível no relatório.",
     "この品目を在庫から削除しますか?入出庫履歴はレポートで引き続き確認できます。",
     "Delete this item from stock? Its movement history stays available in the report."},
    {"QR code", "QR コード", "QR code"},
    {"Imprimir etiquetas", "ラベルを印刷", "Print labels"},
    {"Movimentações", "入出庫履歴", "Movements"},
    {"Compras", "購買", "Purchases"},
    {"Chapa antiderrapante", "滑り止め鋼板", "Non-slip plate"},
    {"Chapa xadrez · ASTM A36 · 1200 x 3000 · 3 mm", "縞鋼板 · ASTM A36 · 1200 x 3000 · 3 mm",
     "Checker plate · ASTM A36 · 1200 x 3000 · 3 mm"},
    {"Metro", "メートル", "Metre"},
    {"Peça", "個", "Piece"},
    {"Xadrez {1}", "縞 {1}", "Checker {1}"},
    {"Peso calculado: 84,8 kg por chapa (aço, 7,85 g/cm³)",
     "計算重量: 1 枚あたり 84.8 kg(鋼、7.85 g/cm³)",
     "Calculated weight: 84.8 kg per sheet (steel, 7.85 g/cm³)"},
    {"Saldo atual: {1}", "現在の在庫: {1}", "Current balance: {1}"},
    {"Pedido PC-{1}", "発注 PC-{1}", "Order PC-{1}"},
    {"Corte para a OS 42", "作業指示 42 の切断", "Cut for work order 42"},
    {"Chapa lisa", "平鋼板", "Plain sheet"},
    {"Perfil H", "H 形鋼", "H beam"},
    {"Tubo redondo", "丸パイプ", "Round tube"},
    {"Foto de estoque · {1}", "在庫写真 · {1}", "Stock photo · {1}"},
    {"Item não encontrado", "品目が見つかりません", "Item not found"},
    {"Item excluído", "品目を削除しました", "Item deleted"},
    {"Ação desconhecida", "不明な操作です", "Unknown action"},
    {"Saldo inválido", "在庫数が正しくありません", "Invalid balance"},
    {"Informe o nome do item.", "品目名を入力してください。", "Enter the item's name."},
    {"Item atualizado", "品目を更新しました", "Item updated"},
    {"Guardar na horizontal, longe da umidade.", "湿気を避けて水平に保管すること。",
     "Store flat, away from damp."},
};

/// Answers `json` with its texts in the language the request asks for; the form's values and
/// the choices' values (what the form sends back) stay as written.
void answerEditInLanguage(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
                          const QByteArray &json)
{
    // The three keys held back carry what the form compares and sends back. A category choice goes
    // out as value "Aço" with its label "Steel", and a subcategory's "category" must still equal
    // that untranslated value to be matched with its parent.
    kSampleJson(exchange, status,
                kSampleJsonInLanguage(json, kSampleAskedLang(exchange->request()), kEditPhrases,
                                      {QStringLiteral("value"), QStringLiteral("values"),
                                       QStringLiteral("category")}));
}

// Both the slice and the "has_more" test in stockEditOptionsPage use this number, so the two stay
// in step when it changes.
constexpr int kStockEditOptionsPage = 20;
// Bare file names in plain ASCII: the photo picker builds "uploads/stock/NAME.jpg" from each, and
// the position gives the row's id, from 1 for "bars" to 8 for "pipe". Inserting a name in the
// middle shifts the ids after it.
const char *const kStockEditPhotos[] = {"bars",    "box",   "wrench", "bolts",
                                        "profile", "drill", "sheet",  "pipe"};

// The value is what the form posts and what the item stores, the label is only for reading. Labels
// go out through the phrase table, so they are written here in Portuguese.
QJsonObject stockEditOption(const QString &value, const QString &label)
{
    return QJsonObject{{"value", value}, {"label", label}};
}

// Each text here is also the first column of a row in kEditPhrases. Rewording one side alone parts
// the label from its translations; the delete question is split over two literals that join into
// the one sentence the table holds.
QJsonObject stockEditLabels()
{
    const char *const rows[][2] = {
        {"name", "Nome"},
        {"existing_hint", "Usar um item já cadastrado"},
        {"model", "Modelo / norma"},
        {"catalog", "Catálogo de materiais"},
        {"catalog_picker", "Escolher do catálogo"},
        {"clear", "Limpar"},
        {"aliases", "Outros nomes"},
        {"aliases_hint", "Um nome por linha; ajuda a busca e a leitura de pedidos."},
        {"specification", "Especificação"},
        {"thickness", "Espessura"},
        {"width", "Largura"},
        {"height", "Altura"},
        {"length", "Comprimento"},
        {"weight", "Peso"},
        {"weight_unit", "Unidade de peso"},
        {"photo", "Foto"},
        {"photo_suggestion", "Fotos sugeridas"},
        {"main", "Dados principais"},
        {"category", "Categoria"},
        {"unit", "Unidade"},
        {"type", "Tipo de estoque"},
        {"type_hint", "O tipo decide quais campos aparecem."},
        {"subcategory", "Subcategoria"},
        {"balance", "Saldo"},
        {"minimum", "Estoque mínimo"},
        {"unit_cost", "Custo unitário"},
        {"location", "Zona no mapa"},
        {"none", "Nenhuma"},
        {"notes", "Observações"},
        {"admin", "Administração"},
        {"status", "Situação"},
        {"active", "Ativo"},
        {"inactive", "Inativo"},
        {"save", "Salvar alterações"},
        {"cancel", "Cancelar"},
        {"delete", "Excluir item"},
        {"delete_confirm", "Excluir este item do estoque? O histórico de movimentos continua "
                           "disponível no relatório."},
        {"qr", "QR code"},
        {"print", "Imprimir etiquetas"},
        {"history", "Movimentações"},
        {"purchases", "Compras"}};
    QJsonObject labels;
    // The keys are plain ASCII, but the texts hold accents and must be read as UTF-8. Read as
    // Latin-1, each accented letter of "Observações" would turn into two wrong characters, and the
    // text would no longer equal its phrase.
    for (const auto &row : rows)
        labels[QString::fromLatin1(row[0])] = QString::fromUtf8(row[1]);
    return labels;
}

// Each type carries a "profile" naming the parts of the form it switches on. Flags that are off
// are left out rather than sent as false, so an absent flag means a hidden part. The values are
// the ones an item keeps as its "type", which the model hands out as "stock_type".
QJsonArray stockEditTypes()
{
    const QJsonObject every{{"show_master_picker", true},   {"show_model", true},
                            {"specification_mode", "text"}, {"show_dimensions", true},
                            {"show_category", true},        {"show_subcategory", true}};
    QJsonObject utensils =
        stockEditOption(QStringLiteral("utensils"), QStringLiteral("Utensílios"));
    // The empty object is deliberate data: the key is there for each type, and this one switches
    // nothing on.
    utensils["profile"] = QJsonObject();
    QJsonObject raw =
        stockEditOption(QStringLiteral("raw_material"), QStringLiteral("Matéria-prima"));
    raw["profile"] = every;
    QJsonObject reuse =
        stockEditOption(QStringLiteral("material_reuse"), QStringLiteral("Reaproveitamento"));
    reuse["profile"] = QJsonObject{{"show_dimensions", true}, {"specification_mode", "text"}};
    QJsonObject boxes =
        stockEditOption(QStringLiteral("rudazo_boxes"), QStringLiteral("Caixas Rudazo"));
    boxes["profile"] = QJsonObject{{"show_model", true}, {"show_category", true}};
    return {utensils, raw, reuse, boxes};
}

// The labels do double duty. An item stores its place as the label text, while the form works with
// "z1" to "z4", and the two functions below convert between them. If a label is reworded here,
// items that hold the old text no longer find their zone.
QJsonArray stockEditZones()
{
    return {stockEditOption(QStringLiteral("z1"), QStringLiteral("Galpão A · Prateleira 3")),
            stockEditOption(QStringLiteral("z2"), QStringLiteral("Galpão B · Piso")),
            stockEditOption(QStringLiteral("z3"), QStringLiteral("Almoxarifado")),
            stockEditOption(QStringLiteral("z4"), QStringLiteral("Pátio externo"))};
}

// Turns an item's stored place into the form's zone value by comparing the whole text: "Galpão B ·
// Piso" gives "z2". A place that is not one of the four zones, or an empty one, gives an empty
// string, which the form gets as no zone chosen.
QString stockEditZoneOf(const QString &location)
{
    for (const QJsonValue &zone : stockEditZones()) {
        if (zone[QStringLiteral("label")].toString() == location)
            return zone[QStringLiteral("value")].toString();
    }
    return {};
}

// The way back, used when the form is saved: "z3" gives "Almoxarifado". An empty or unknown value
// gives an empty string, so a save without a zone passes on an empty location.
QString stockEditZoneLabel(const QString &value)
{
    for (const QJsonValue &zone : stockEditZones()) {
        if (zone[QStringLiteral("value")].toString() == value)
            return zone[QStringLiteral("label")].toString();
    }
    return {};
}

// Writes whole numbers without a fraction and the others in their short form: 12.0 gives "12",
// 2.75 gives "2.75". The detour over qint64 matters for large whole amounts, as QString::number on
// a double keeps six significant digits and would write 1500000 as "1.5e+06".
QString stockEditNumber(double value)
{
    return value == std::floor(value) ? QString::number(qint64(value)) : QString::number(value);
}

/// The form as it was last saved here, else made from the item.
QJsonObject stockEditModel(KSampleServer &server, const QJsonObject &item, const QString &base)
{
    // The model is built in layers: first the item's own data with fixed figures for the sheet,
    // then the texts of the last saved form over them, then the choices, the balance and the
    // histories, which no saved field replaces. A new form value must be set before the saved
    // texts are laid over it, or it would hide what the user saved.
    const qint64 id = item.value("id").toInteger();
    const bool sheet = id == 5;
    QJsonObject values;
    values["name"] = item.value("name");
    values["model"] = item.value("model");
    // For the other items this is the "dimensions" text, which a save writes either from the
    // measures or from the specification field. A saved "specification_text" replaces it further
    // down.
    values["specification"] =
        sheet ? QStringLiteral("3 x 1200 x 3000") : item.value("dimensions").toString();
    values["stock_type"] = item.value("type");
    values["unit_type"] = sheet ? QStringLiteral("chapa") : QStringLiteral("un");
    // Numbers go to the form as text, because its fields hold text and send it back the same way.
    // After a save the typed text is shown instead, so "2,5" comes back as "2,5" and not as "2.5".
    values["quantity"] = stockEditNumber(item.value("qty").toDouble());
    values["minimum_stock"] = stockEditNumber(item.value("min").toDouble());
    values["unit_cost"] = item.value("unit_cost").toString();
    // The sheet's fixed category and, below it, subcategory only step in where the item has none;
    // a stored one is kept. A form saved with the category left blank still shows blank, because
    // the saved texts are laid on afterwards.
    values["material_category"] = sheet && item.value("category").toString().isEmpty()
                                      ? QStringLiteral("Aço")
                                      : item.value("category").toString();
    values["material_subcategory"] = sheet && item.value("subcategory").toString().isEmpty()
                                         ? QStringLiteral("Carbono")
                                         : item.value("subcategory").toString();
    values["map_zone_id"] = stockEditZoneOf(item.value("location").toString());
    // The figure follows from the sheet's measures: 0.3 cm x 120 cm x 300 cm is 10800 cm³, times
    // 7.85 g/cm³ is 84780 g, or 84.8 kg rounded. It is a text with a decimal comma, and the
    // calculated weight label below repeats it, so a change to the measures has to reach both
    // places.
    values["weight_value"] = sheet ? QStringLiteral("84,8") : QString();
    values["weight_unit"] = QStringLiteral("kg");
    values["status"] = QStringLiteral("active");
    values["notes"] = item.value("notes");
    // The remainder keeps the code at four digits: item 1013 gets "AP-7013" and item 5 gets
    // "AP-7005". Items whose ids differ by a multiple of 1000 share a code.
    values["supplier_code"] = QStringLiteral("AP-%1").arg(7000 + id % 1000);

    // All four keys are present for each item, with an empty text where nothing is known. They
    // match the posted "dimension_" fields by the part after the prefix.
    QJsonObject dimensions{{"thickness", QString()},
                           {"width", QString()},
                           {"height", QString()},
                           {"length", QString()}};
    if (sheet) {
        // The sheet's measures start as numbers, with a null height, while the other items send
        // texts. Once the form has been saved, the sheet's posted measures are texts too, so a
        // reader of the model has to accept numbers, null and text.
        dimensions = QJsonObject{
            {"thickness", 3}, {"width", 1200}, {"height", QJsonValue()}, {"length", 3000}};
    } else {
        // Reads "40 × 6 mm" as width 40 and thickness 6. The pattern is tied to both ends and
        // takes whole numbers only, so a text with a decimal or a third measure matches nothing
        // and leaves all four fields empty. It is static so that the expression is built once and
        // not for each request.
        static const QRegularExpression measured(QStringLiteral("^(\\d+) × (\\d+) mm$"));
        const QRegularExpressionMatch match = measured.match(item.value("measurements").toString());
        if (match.hasMatch()) {
            dimensions["width"] = match.captured(1);
            dimensions["thickness"] = match.captured(2);
        }
    }
    QString aliases = sheet ? QStringLiteral("Chapa antiderrapante") : QString();
    QString linked = sheet ? QStringLiteral("101") : QString();
    QString linkedLabel =
        sheet ? QStringLiteral("Chapa xadrez · ASTM A36 · 1200 x 3000 · 3 mm") : QString();

    // What the form saved here wins.
    const QVariantMap saved =
        server.state().value(QStringLiteral("stock_edit_form/%1").arg(id)).toMap();
    // Sorts the posted fields to where the model keeps them. Measures, other names, the catalogue
    // link and the specification have places or names of their own; four fields that only steer a
    // request are dropped; the rest land in "values" under their posted name. A new plain field
    // therefore comes back after a save without a change here, and a field that was not posted
    // keeps the value made from the item.
    for (auto it = saved.cbegin(); it != saved.cend(); ++it) {
        const QString key = it.key();
        const QString value = it.value().toString();
        // The 10 is the length of "dimension_", so "dimension_width" sets "width". Changing the
        // prefix means changing the number with it.
        if (key.startsWith(QLatin1String("dimension_")))
            dimensions[key.mid(10)] = value;
        else if (key == u"reference_aliases")
            aliases = value;
        else if (key == u"linked_material_catalog_id")
            linked = value;
        else if (key == u"specification_text")
            values["specification"] = value;
        else if (key != u"id" && key != u"action" && key != u"photo_suggestion_path" &&
                 key != u"existing_material_source_id")
            values[key] = value;
    }
    // The label is not a posted field, so the loop cannot empty it. Without this step the sheet
    // would still show the name of a catalogue row after its link had been cleared and saved.
    if (saved.contains(QStringLiteral("linked_material_catalog_id")) && linked.isEmpty())
        linkedLabel.clear();

    // Taken from the item and not from the saved form, so the balance line and the movements
    // follow the stock list's own quantity.
    const double qty = item.value("qty").toDouble();
    QJsonObject model;
    model["ok"] = true;
    model["values"] = values;
    model["dimensions"] = dimensions;
    model["aliases"] = aliases;
    model["linked_catalog_id"] = linked;
    model["linked_catalog_label"] = linkedLabel;
    model["photo"] = item.value("photo");
    model["labels"] = stockEditLabels();
    model["types"] = stockEditTypes();
    model["units"] =
        QJsonArray{stockEditOption("un", "Unidade"), stockEditOption("kg", "Quilograma"),
                   stockEditOption("m", "Metro"), stockEditOption("pc", "Peça")};
    model["categories"] =
        QJsonArray{stockEditOption("Aço", "Aço"), stockEditOption("Ferramentas", "Ferramentas"),
                   stockEditOption("Embalagens", "Embalagens")};
    QJsonArray subs;
    // Pairs of a subcategory and the category it belongs to. The second text must be spelled
    // exactly like a category value above, because that is what ties the two choices together.
    const char *const subRows[][2] = {{"Carbono", "Aço"},           {"Inox", "Aço"},
                                      {"Galvanizado", "Aço"},       {"Manuais", "Ferramentas"},
                                      {"Elétricas", "Ferramentas"}, {"Papelão", "Embalagens"}};
    for (const auto &row : subRows) {
        QJsonObject sub = stockEditOption(QString::fromUtf8(row[0]), QString::fromUtf8(row[0]));
        sub["category"] = QString::fromUtf8(row[1]);
        subs.append(sub);
    }
    model["subcategories"] = subs;
    model["zones"] = stockEditZones();
    model["weight_units"] = QJsonArray{stockEditOption("kg", "kg"), stockEditOption("t", "t"),
                                       stockEditOption("g", "g")};
    model["alias_suggestions"] = QJsonArray{
        QJsonObject{{"name", QStringLiteral("Xadrez %1").arg(item.value("code").toString())}},
        QJsonObject{{"name", item.value("name").toString().toUpper()}}};
    // The whole sentence, figures included, is one row of kEditPhrases, so a new figure has to be
    // written in the three languages there as well. Items other than the sheet send an empty text.
    model["weight"] =
        QJsonObject{{"calculated_weight_label",
                     sheet ? QStringLiteral("Peso calculado: 84,8 kg por chapa (aço, 7,85 g/cm³)")
                           : QString()}};
    model["can_status"] = true;
    model["can_delete"] = true;
    // What the item holds now, apart from the form's fields. With a quantity of 12 the line reads
    // "Saldo atual: 12 chapas" for the sheet and "Saldo atual: 12 un" for the others. The QR link
    // is absolute because it is built on `base`, the host this request was sent to.
    model["snapshot"] = QJsonObject{
        {"name", item.value("name")},
        {"current_stock_label",
         QStringLiteral("Saldo atual: %1 %2")
             .arg(stockEditNumber(qty), sheet ? QStringLiteral("chapas") : QStringLiteral("un"))},
        {"qr_url", base + QStringLiteral("/modules/cadastros/material_stock/view?id=%1").arg(id)}};
    QJsonArray history;
    const char *const who[] = {"Ana Lima", "Bruno Lima", "Carla Mendes"};
    // The movements are made up backwards from the present balance, newest first, so that they
    // always end at the quantity shown. For item 5 with 20 in stock: 2 out (22 to 20), before that
    // 3 in (19 to 22), before that 4 out (23 to 19).
    double after = qty;
    for (int i = 0; i < 3; ++i) {
        const bool in = i == 1;
        // Gives an amount from 1 to 4 that depends only on the item and the row, so the same item
        // shows the same amounts at each request.
        const double moved = 1 + (id + i) % 4;
        const double before = in ? after - moved : after + moved;
        QJsonObject row;
        // The oldest row sends a null label while "movement_type" still says "out", so a reader
        // has to be able to name the movement from the type alone.
        row["type_label"] =
            i == 2 ? QJsonValue()
                   : QJsonValue(in ? QStringLiteral("Entrada") : QStringLiteral("Saída"));
        row["movement_type"] = in ? QStringLiteral("in") : QStringLiteral("out");
        row["quantity"] = (in ? QStringLiteral("+") : QStringLiteral("-")) + stockEditNumber(moved);
        row["previous_stock"] = stockEditNumber(before);
        row["resulting_stock"] = stockEditNumber(after);
        row["performed_by_name"] = QString::fromUtf8(who[(id + i) % 3]);
        // The days come out as 16, 13 and 10 and the hours as 09, 10 and 11. Only the hour is
        // padded to two digits; with more rows the day would fall below 10 and need padding too.
        row["created_at"] =
            QStringLiteral("2026-12-%1 %2:15").arg(16 - i * 3).arg(9 + i, 2, 10, QLatin1Char('0'));
        // The incoming movement names the same order as the first purchase below: both count 4100
        // + id % 90, which is PC-4105 for item 5. Change the two together or the movement points
        // to an order that is not listed.
        row["notes"] = in ? QStringLiteral("Pedido PC-%1").arg(4100 + id % 90)
                          : (i == 0 ? QStringLiteral("Corte para a OS 42") : QString());
        history.append(row);
        // This row's opening balance is the closing balance of the next, older one, which keeps
        // the chain without gaps.
        after = before;
    }
    model["history"] = history;
    // The two references run from 4100 to 4189 and from 3900 to 3989, so one item never lists the
    // same order twice.
    model["purchase_history"] =
        QJsonArray{QJsonObject{{"purchase_order_ref", QStringLiteral("PC-%1").arg(4100 + id % 90)},
                               {"supplier_name", "Aços Paraná Ltda."},
                               {"quantity", 10},
                               {"unit", sheet ? "chapas" : "un"},
                               {"order_date", "2026-11-28"}},
                   QJsonObject{{"purchase_order_ref", QStringLiteral("PC-%1").arg(3900 + id % 90)},
                               {"supplier_name", "Metalúrgica Sul"},
                               {"quantity", 6},
                               {"unit", sheet ? "chapas" : "un"},
                               {"order_date", "2026-09-03"}}};
    return model;
}

/// Every row the picker of `kind` can offer, before the search.
QList<QJsonObject> stockEditOptionRows(KSampleServer &server, const QString &kind)
{
    // A kind that is none of the three, or none at all, leaves the list empty. The picker then
    // gets a normal answer without rows instead of an error.
    QList<QJsonObject> rows;
    if (kind == u"catalog") {
        struct Family {
            const char *name;
            const char *shape;
            const char *grade;
        };
        const Family families[] = {{"Chapa lisa", "chapa", "ASTM A36"},
                                   {"Chapa xadrez", "chapa", "ASTM A36"},
                                   {"Perfil H", "perfil", "ASTM A572"},
                                   {"Cantoneira", "perfil", "SAE 1020"},
                                   {"Tubo redondo", "tubo", "SAE 1020"}};
        // The id runs on across the families and is not reset: five families of nine sizes give
        // 101 to 145. These 45 rows fill two pages of 20 and a last one of 5.
        int id = 101;
        for (const Family &family : families) {
            for (int i = 0; i < 9; ++i, ++id) {
                QJsonObject row;
                row["id"] = id;
                // Wrapped in a QByteArray so that the characters are compared; two plain `const
                // char *` would compare addresses.
                const bool sheet = QByteArray(family.shape) == "chapa";
                const int size = 50 + i * 25;
                // Sheets grow in thickness from 2 to 8 mm in steps of 0.75 at a fixed width and
                // length. The other shapes grow in size from 50 to 250 and go round the
                // thicknesses 3 to 6. The name shows whichever figure varies, such as "Chapa lisa
                // 2.75 mm" or "Perfil H 75".
                const double thickness = sheet ? 2 + i * 0.75 : 3 + i % 4;
                row["name"] =
                    sheet ? QStringLiteral("%1 %2 mm")
                                .arg(QString::fromUtf8(family.name))
                                .arg(stockEditNumber(thickness))
                          : QStringLiteral("%1 %2").arg(QString::fromUtf8(family.name)).arg(size);
                row["code"] = QStringLiteral("CAT-%1").arg(id, 4, 10, QLatin1Char('0'));
                row["model"] = QString::fromLatin1(family.grade);
                row["family"] = QString::fromUtf8(family.name);
                row["shape"] = QString::fromLatin1(family.shape);
                row["thickness"] = thickness;
                row["width"] = sheet ? 1200 : size;
                // A sheet has no height and says so with null rather than 0; the other shapes are
                // as high as they are wide.
                row["height"] = sheet ? QJsonValue() : QJsonValue(size);
                row["length"] = sheet ? 3000 : 6000;
                rows.append(row);
            }
        }
    } else if (kind == u"existing") {
        // Read from the server's stock at each request instead of a fixed table. The item being
        // edited is not left out of its own picker.
        for (const QJsonObject &item : kSampleStockItems(server)) {
            // Items hold their photo with a leading slash, as the save below writes it, while
            // picker rows carry relative paths. "/uploads/stock/box.jpg" becomes
            // "uploads/stock/box.jpg", and the loop also copes with several slashes.
            QString photo = item.value("photo").toString();
            while (photo.startsWith(QLatin1Char('/')))
                photo.remove(0, 1);
            rows.append(QJsonObject{{"id", item.value("id")},
                                    {"name", item.value("name")},
                                    {"code", item.value("code")},
                                    {"model", item.value("model")},
                                    {"photo", photo},
                                    {"photo_url", photo}});
        }
    } else if (kind == u"photos") {
        int id = 1;
        for (const char *name : kStockEditPhotos) {
            const QString path = QStringLiteral("uploads/stock/%1.jpg").arg(QLatin1String(name));
            rows.append(QJsonObject{
                {"id", id++},
                {"name", QStringLiteral("Foto de estoque · %1").arg(QLatin1String(name))},
                {"code", QStringLiteral("%1.jpg").arg(QLatin1String(name))},
                {"photo", path},
                {"photo_url", path}});
        }
    }
    return rows;
}

QJsonObject stockEditOptionsPage(KSampleServer &server, const KLocalHttpRequest &request)
{
    const QString q = request.queryValue(QStringLiteral("q")).trimmed().toLower();
    QList<QJsonObject> found;
    for (const QJsonObject &row :
         stockEditOptionRows(server, request.queryValue(QStringLiteral("kind")))) {
        // Name, code and model are searched as one lowercase text, so "cat-0102" finds "Chapa lisa
        // 2.75 mm" by its code. The blanks keep the end of one field from running into the start
        // of the next. The search sees the rows as written, before the answer is translated.
        const QString haystack =
            (row.value("name").toString() + QLatin1Char(' ') + row.value("code").toString() +
             QLatin1Char(' ') + row.value("model").toString())
                .toLower();
        if (q.isEmpty() || haystack.contains(q))
            found.append(row);
    }
    // A missing or unreadable offset reads as 0 and a negative one is raised to 0, which keeps the
    // index below valid. An offset past the end gives no items and no further page.
    const qsizetype offset = std::max(0, request.queryValue(QStringLiteral("offset")).toInt());
    QJsonArray items;
    for (qsizetype i = offset; i < found.size() && i < offset + kStockEditOptionsPage; ++i)
        items.append(found.at(i));
    // With 45 rows, offset 20 gives rows 20 to 39 and more to come (40 < 45), and offset 40 gives
    // the last five and no more. With exactly 40 rows, offset 20 already says there is no more, so
    // the picker is not sent to an empty page.
    return QJsonObject{{"ok", true},
                       {"items", items},
                       {"has_more", offset + kStockEditOptionsPage < found.size()}};
}

// The edit page's answers, refusals included, are sent through here, so their messages can be
// written in Portuguese and still reach the user in the asked language.
void stockEditAnswer(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
                     const QJsonObject &object)
{
    answerEditInLanguage(exchange, status, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The checks run in a set order: authorisation, item, action, quantity, name. The first that fails
// gives the answer, and nothing is stored before the last has passed, so a refused save leaves
// both the item and the saved form as they were.
const KSampleRoute stockEditPost(
    "POST", "/api/mobile/brisel/v1/stock_edit_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const std::optional<QList<KSamplePart>> parts = kSampleMultipart(exchange->request());
        // A field that was not sent and one sent empty both read as an empty text, and so does
        // each field of a body that could not be split into parts. The checks below rely on this
        // instead of testing for presence.
        const auto field = [&parts](const char *name) {
            const KSamplePart *part =
                parts ? kSamplePart(*parts, QString::fromLatin1(name)) : nullptr;
            return part ? QString::fromUtf8(part->value) : QString();
        };
        const qint64 id = field("id").toLongLong();
        // An id that is missing or not a number reads as 0 and is looked up like any other. An
        // unreadable body ends here as well, which is what allows `*parts` to be used further
        // down.
        if (!parts || !kSampleStockItem(server, id)) {
            stockEditAnswer(exchange, 404, {{"ok", false}, {"message", "Item não encontrado"}});
            return;
        }
        const QString action = field("action");
        if (action == u"delete_item") {
            kSampleStockDelete(server, id);
            stockEditAnswer(exchange, 200, {{"ok", true}, {"message", "Item excluído"}});
            return;
        }
        if (action != u"save") {
            stockEditAnswer(exchange, 400, {{"ok", false}, {"message", "Ação desconhecida"}});
            return;
        }
        // Accepts a decimal comma as well as a dot: "2,5" gives 2.5. Thousands marks are not
        // understood, as "1.234,5" turns into "1.234.5" and fails. A blank field counts as a valid
        // 0, so clearing the quantity saves a balance of 0 and is not refused.
        const auto amount = [&field](const char *name, bool *ok) {
            const QString text = field(name).trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
            if (text.isEmpty()) {
                *ok = true;
                return 0.0;
            }
            return text.toDouble(ok);
        };
        bool qtyOk = false;
        const double qty = amount("quantity", &qtyOk);
        if (!qtyOk || qty < 0) {
            stockEditAnswer(exchange, 422, {{"ok", false}, {"message", "Saldo inválido"}});
            return;
        }
        if (field("name").trimmed().isEmpty()) {
            stockEditAnswer(exchange, 422, {{"ok", false}, {"message", "Informe o nome do item."}});
            return;
        }
        // Unlike the quantity, a minimum that cannot be read does not stop the save; it is left
        // out of the changes below and the item keeps the one it had.
        bool minOk = false;
        const double min = amount("minimum_stock", &minOk);
        // Keeps the fields as typed, untrimmed and with their commas, so that the form reopens the
        // way the user left it. Uploaded files are skipped, as the map holds texts only.
        QVariantMap form;
        for (const KSamplePart &part : *parts) {
            if (!part.file)
                form.insert(part.name, QString::fromUtf8(part.value));
        }
        // The key must be the one stockEditModel reads. The map is replaced and not merged, so a
        // field missing from this save falls back to the item's value even if an earlier save had
        // it.
        server.state()[QStringLiteral("stock_edit_form/%1").arg(id)] = form;
        QStringList dims;
        // Blank measures are skipped and the rest keep this order: 3, 1200, blank and 3000 become
        // "3 × 1200 × 3000 mm". As soon as one measure is filled in, the joined text takes the
        // place of the specification text.
        for (const char *key :
             {"dimension_thickness", "dimension_width", "dimension_height", "dimension_length"}) {
            if (!field(key).trimmed().isEmpty())
                dims.append(field(key).trimmed());
        }
        // Here the form's names become the item's, such as "material_category" to "category" and
        // the zone's value to its label. The saved form serves the edit page, while these changes
        // serve the other views of the item, so a field that both show must be written to both.
        QVariantMap changes;
        changes["name"] = field("name").trimmed();
        changes["model"] = field("model").trimmed();
        changes["dimensions"] = dims.isEmpty()
                                    ? field("specification_text").trimmed()
                                    : dims.join(QStringLiteral(" × ")) + QStringLiteral(" mm");
        changes["qty"] = qty;
        if (minOk)
            changes["min"] = min;
        changes["category"] = field("material_category");
        changes["subcategory"] = field("material_subcategory");
        changes["location"] = stockEditZoneLabel(field("map_zone_id"));
        changes["notes"] = field("notes").trimmed();
        changes["unit_cost"] = field("unit_cost").trimmed();
        changes["type"] = field("stock_type");
        // The photo changes only when a suggestion was picked; otherwise the key is left out. A
        // path holding ".." is passed over without an error and the rest is still saved. The slash
        // is added because suggestions are relative: "uploads/stock/drill.jpg" is stored as
        // "/uploads/stock/drill.jpg".
        const QString suggestion = field("photo_suggestion_path");
        if (!suggestion.isEmpty() && !suggestion.contains(QLatin1String("..")))
            changes["photo"] = QLatin1Char('/') + suggestion;
        kSampleStockEdit(server, id, changes);
        stockEditAnswer(exchange, 200, {{"ok", true}, {"message", "Item atualizado"}});
    });

} // namespace

void kSampleStockEditPage(KSampleServer &server,
                          const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const qint64 id = request.queryValue(QStringLiteral("id")).toLongLong();
    // The item is looked up before the action is read, so the picker needs a valid item id too,
    // although its rows do not depend on the item.
    const std::optional<QJsonObject> item = kSampleStockItem(server, id);
    if (!item) {
        stockEditAnswer(exchange, 404, {{"ok", false}, {"message", "Item não encontrado"}});
        return;
    }
    const QString action = request.queryValue(QStringLiteral("action"));
    if (action == u"options") {
        stockEditAnswer(exchange, 200, stockEditOptionsPage(server, request));
        return;
    }
    // Only an empty action means the edit model. Any other name is refused instead of falling
    // through to the model.
    if (!action.isEmpty()) {
        stockEditAnswer(exchange, 400, {{"ok", false}, {"message", "Ação desconhecida"}});
        return;
    }
    // The scheme is fixed and the host is the one the client asked, so the item's link in the QR
    // code leads back to the address the client used.
    const QString base = QStringLiteral("https://") + request.host();
    stockEditAnswer(exchange, 200, stockEditModel(server, *item, base));
}
