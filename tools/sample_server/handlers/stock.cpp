// The demo company's stock list: 130 items over four stock types (one of them empty), 25 per
// page, filtered by level, searched and sorted as the query asks.
//   GET stock_page.php?[stock_type=…]&filter=all|low|out|ok&page=N&sort=…&direction=asc|desc[&q=…]
//   GET stock_page.php?action=detail&id=N: one item with its movements (every listed item, plus
//       item 5, a sheet of steel with every field, and item 6, whose answer carries no item)
//   POST stock_page.php {"action":"adjust","id":N,"movement_type":"in|out","quantity":…}: a
//       stock movement; an out beyond the balance is refused with 422 "Saldo insuficiente"
// Items edited or deleted through the edit form (handlers/stock_edit.cpp) show as changed or
// are gone (state "stock_edits/<id>", "stock_deleted").
// Texts are written in Portuguese, as the demo company's server keeps them, and answered in
// the asked language (`ui_lang`; search and sort go by the texts in that language). Photos lie
// under data/media/uploads/stock; some items have none and one names a file that does not exist.
#include "handlers/stock.h"

#include "handlers/auth.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Sets the page count and the slice of items in `stockRoute`.
constexpr int kPerPage = 25;

// `key` is the value held in `Item::type` and sent as `stock_type`. `label` is Portuguese and must
// also stand in `kStockPhrases` to be translated. `count` is the number of demo items `makeItems`
// creates, not a live count.
struct StockType {
    const char *key;
    const char *label;
    const char *icon;
    int count;
};

// The order and the counts decide the ids, which run on from one type to the next: utensils get
// 1001 to 1012, raw material 1013 to 1100 and boxes 1101 to 1130. Changing an earlier count moves
// every later id.
const StockType kTypes[] = {
    {"utensils", "Utensílios", "fa-solid fa-screwdriver-wrench", 12},
    {"raw_material", "Matéria-prima", "fa-solid fa-cubes", 88},
    {"material_reuse", "Reaproveitamento", "fa-solid fa-recycle", 0},
    {"rudazo_boxes", "Caixas Rudazo", "fa-solid fa-box", 30},
};

// `makeItems` picks from here with `% 8`, so the remainder has to follow the length of this table.
const char *const kPhotos[] = {"bars",    "box",   "wrench", "bolts",
                               "profile", "drill", "sheet",  "pipe"};

// One stock item, with its texts in Portuguese until `stockInLanguage` runs on a copy. The level
// is worked out from `qty` and `min` on each call, while `levelColor` is stored and has to be set
// by whoever fills the item. `notes` and `unitCost` are empty for the generated items unless an
// edit sets them.
struct Item {
    int id = 0;
    QString type;
    QString typeLabel;
    QString name;
    QString photo;
    QString measurements;
    QString dimensions;
    QString model;
    QString code;
    double qty = 0;
    double min = 0;
    QString incoming;
    QString location;
    QString category;
    QString subcategory;
    QString updatedAt;
    QString levelColor;
    QString notes;
    QString unitCost;

    // Zero is tested first, so an empty item is "out" even with a minimum of 0. A quantity equal
    // to the minimum is "ok": with a minimum of 5, 5 is ok and 4.5 is low.
    [[nodiscard]] QString level() const
    {
        if (qty <= 0)
            return QStringLiteral("out");
        return qty < min ? QStringLiteral("low") : QStringLiteral("ok");
    }
    // Gives the Portuguese text; the routes translate it with the rest of the answer through
    // `kStockPhrases`.
    [[nodiscard]] QString levelLabel() const
    {
        const QString l = level();
        return l == u"out"   ? QStringLiteral("Zerado")
               : l == u"low" ? QStringLiteral("Baixo")
                             : QStringLiteral("Normal");
    }
};

/// The list's texts in the languages the workspace answers in (codes, brands and the names of
/// people and companies stay as written).
const KSamplePhrase kStockPhrases[] = {
    {"Utensílios", "工具・備品", "Tools"},
    {"Matéria-prima", "原材料", "Raw material"},
    {"Reaproveitamento", "再利用材", "Reuse"},
    {"Caixas Rudazo", "Rudazo ボックス", "Rudazo boxes"},
    {"Zerado", "在庫切れ", "Out of stock"},
    {"Baixo", "少ない", "Low"},
    {"Normal", "通常", "Normal"},
    {"Chave combinada", "コンビネーションレンチ", "Combination spanner"},
    {"Furadeira de bancada", "卓上ボール盤", "Bench drill"},
    {"Esmerilhadeira", "グラインダー", "Angle grinder"},
    {"Trena 5 m", "メジャー 5 m", "Tape measure 5 m"},
    {"Alicate de pressão", "バイスプライヤー", "Locking pliers"},
    {"Serra tico-tico", "ジグソー", "Jigsaw"},
    {"Parafusadeira", "電動ドライバー", "Power screwdriver"},
    {"Morsa de bancada", "万力", "Bench vice"},
    {"Nível de bolha", "水準器", "Spirit level"},
    {"Martelo de borracha", "ゴムハンマー", "Rubber mallet"},
    {"Jogo de brocas", "ドリルビットセット", "Drill bit set"},
    {"Grampo sargento", "F 型クランプ", "F-clamp"},
    {"Barra chata aço 1020", "平鋼 1020", "Flat bar steel 1020"},
    {"Tubo quadrado", "角パイプ", "Square tube"},
    {"Cantoneira", "アングル", "Angle bar"},
    {"Chapa xadrez", "縞鋼板", "Checker plate"},
    {"Perfil U", "溝形鋼", "U channel"},
    {"Barra redonda aço 6+8", "丸鋼 6+8", "Round bar steel 6+8"},
    {"Chapa galvanizada", "亜鉛めっき鋼板", "Galvanised sheet"},
    {"Tubo redondo inox", "ステンレス丸パイプ", "Stainless round tube"},
    {"Viga I", "I 形鋼", "I beam"},
    {"Caixa Rudazo P", "Rudazo ボックス S", "Rudazo box S"},
    {"Caixa Rudazo M", "Rudazo ボックス M", "Rudazo box M"},
    {"Caixa Rudazo G", "Rudazo ボックス L", "Rudazo box L"},
    {"{1} #{2}", "{1} #{2}", "{1} #{2}"},
    {"{1} · lote {2}", "{1} · ロット {2}", "{1} · batch {2}"},
    {"Chapa xadrez 3 mm", "縞鋼板 3 mm", "Checker plate 3 mm"},
    {"Galpão A · Prateleira 3", "A 棟 · 3 番棚", "Shed A · Shelf 3"},
    {"Galpão B · Piso", "B 棟 · 床置き", "Shed B · Floor"},
    {"Almoxarifado", "資材倉庫", "Storeroom"},
    {"Pátio externo", "屋外ヤード", "Outdoor yard"},
    {"Ferramentas", "工具", "Tools"},
    {"Manuais", "手工具", "Hand tools"},
    {"Elétricas", "電動工具", "Power tools"},
    {"Aço", "鋼材", "Steel"},
    {"Carbono", "炭素鋼", "Carbon"},
    {"Inox", "ステンレス", "Stainless"},
    {"Embalagens", "梱包材", "Packaging"},
    {"Buscar nome, código, medida…", "名前・コード・寸法で検索…", "Search name, code, size…"},
    {"Nenhum item encontrado", "該当する品目はありません", "No items found"},
    {"Escolha um tipo de estoque para ver os itens.", "品目を見るには在庫の種類を選んでください。",
     "Choose a stock type to see its items."},
    {"Movimentos hoje", "本日の入出庫", "Movements today"},
    {"Entrada", "入庫", "In"},
    {"Saída", "出庫", "Out"},
    {"Qtd", "数量", "Qty"},
    {"Detalhes", "詳細", "Details"},
    {"Material", "材料", "Material"},
    {"Medidas", "寸法", "Size"},
    {"Tipo", "種類", "Type"},
    {"Categoria", "カテゴリー", "Category"},
    {"Saldo", "在庫数", "Balance"},
    {"Situação", "状態", "Status"},
    {"Mínimo", "最小在庫", "Minimum"},
    {"Movimentar", "入出庫", "Move stock"},
    {"Quantidade", "数量", "Quantity"},
    {"Motivo", "理由", "Reason"},
    {"Observações", "備考", "Notes"},
    {"Movimentação registrada", "入出庫を登録しました", "Movement recorded"},
    {"Editar", "編集", "Edit"},
    {"QR code", "QR コード", "QR code"},
    {"Imprimir", "印刷", "Print"},
    {"Local", "保管場所", "Location"},
    {"Código", "コード", "Code"},
    {"Modelo", "型式", "Model"},
    {"Dimensões", "外形寸法", "Dimensions"},
    {"Fornecedor", "仕入先", "Supplier"},
    {"Custo unitário", "単価", "Unit cost"},
    {"Atualizado em", "更新日時", "Updated on"},
    {"Movimentações", "入出庫履歴", "Movements"},
    {"Pedido de compra PC-{1}", "発注 PC-{1}", "Purchase order PC-{1}"},
    {"Consumo na produção", "製造で使用", "Used in production"},
    {"Guardar na horizontal, longe da umidade.", "湿気を避けて水平に保管すること。",
     "Store flat, away from damp."},
    {"Consumo", "使用", "Use"},
    {"Perda", "ロス", "Loss"},
    {"Você", "あなた", "You"},
    {"agora", "たった今", "now"},
    {"Todos", "すべて", "All"},
    {"Abaixo do mínimo", "最小在庫未満", "Below minimum"},
    {"Zerados", "在庫切れ", "Out of stock"},
    {"Normais", "通常", "Normal"},
    {"Estoque", "在庫", "Stock"},
    {"Saldos, níveis e entradas do almoxarifado", "資材倉庫の在庫数・水準・入庫",
     "Storeroom balances, levels and incoming"},
    {"Item não encontrado", "品目が見つかりません", "Item not found"},
    {"Informe uma quantidade maior que zero", "0 より大きい数量を入力してください",
     "Enter a quantity above zero"},
    {"Saldo insuficiente", "在庫が足りません", "Not enough stock"},
    {"Tipo de movimentação inválido", "入出庫の種類が正しくありません", "Invalid movement type"},
};

/// The item's texts in `lang`, so that search and sort go by what the list shows.
void stockInLanguage(Item &item, KSampleLang lang)
{
    // Measurements, dimensions, model and code are left as written. Created and edited items hold
    // Portuguese type labels too, so this has to run after `stockApplyEdits`, and on copies.
    for (QString *text : {&item.typeLabel, &item.name, &item.location, &item.category,
                          &item.subcategory, &item.notes})
        *text = kSamplePhraseIn(*text, lang, kStockPhrases);
}

// Whole numbers go through an integer because the plain conversion keeps six significant digits
// and would turn 1234567 into "1.23457e+06". 3.0 gives "3" and 3.5 gives "3.5".
QString number(double value)
{
    return value == std::floor(value) ? QString::number(qint64(value)) : QString::number(value);
}

// Nothing here is random: each field comes from the id or from the position `i` within the type.
// That is why `stockFindItem` and `stockCurrentItems` can each keep a list of their own and still
// agree on every item.
QList<Item> makeItems()
{
    static const char *const utensils[] = {
        "Chave combinada",    "Furadeira de bancada", "Esmerilhadeira", "Trena 5 m",
        "Alicate de pressão", "Serra tico-tico",      "Parafusadeira",  "Morsa de bancada",
        "Nível de bolha",     "Martelo de borracha",  "Jogo de brocas", "Grampo sargento"};
    static const char *const raws[] = {
        "Barra chata aço 1020", "Tubo quadrado",     "Cantoneira",
        "Chapa xadrez",         "Perfil U",          "Barra redonda aço 6+8",
        "Chapa galvanizada",    "Tubo redondo inox", "Viga I"};
    static const char *const boxes[] = {"Caixa Rudazo P", "Caixa Rudazo M", "Caixa Rudazo G"};
    static const char *const places[] = {"Galpão A · Prateleira 3", "Galpão B · Piso",
                                         "Almoxarifado", "", "Pátio externo"};
    QList<Item> items;
    // Starting at 1001 keeps the generated ids clear of 5 and 6, which the detail answer treats
    // specially.
    int id = 1001;
    for (const StockType &type : kTypes) {
        // `i` starts again for each type while `id` runs on, so the rules below that use `i`
        // repeat within every type.
        for (int i = 0; i < type.count; ++i, ++id) {
            Item item;
            item.id = id;
            item.type = QString::fromLatin1(type.key);
            item.typeLabel = QString::fromUtf8(type.label);
            // Feeds quantity and minimum. For id 1001, n is 31: the quantity is 217 % 23 = 10 and
            // the minimum is 5 + 3 * 2 = 11, so the first item is low.
            const int n = id % 97;
            if (item.type == u"utensils") {
                item.name = QString::fromUtf8(utensils[i % 12]);
                item.model = i % 3 == 0 ? QStringLiteral("Bosch GSB %1").arg(13 + i) : QString();
                item.category = QStringLiteral("Ferramentas");
                item.subcategory = i % 2 ? QStringLiteral("Manuais") : QStringLiteral("Elétricas");
            } else if (item.type == u"raw_material") {
                // The running number makes the nine names distinct over 88 items, and its " #" has
                // the shape of the phrase "{1} #{2}", as " · lote " below has that of "{1} · lote
                // {2}".
                item.name = QString::fromUtf8(raws[i % 9]) + QStringLiteral(" #%1").arg(i + 1);
                // Position 8 gives 20 + 1 * 5 and 3 + 0, so "25 × 3 mm".
                item.measurements =
                    QStringLiteral("%1 × %2 mm").arg(20 + (i % 7) * 5).arg(3 + i % 4);
                item.dimensions = QStringLiteral("%1 m").arg(3 + i % 4);
                item.category = QStringLiteral("Aço");
                item.subcategory = i % 3 ? QStringLiteral("Carbono") : QStringLiteral("Inox");
            } else {
                item.name =
                    QString::fromUtf8(boxes[i % 3]) + QStringLiteral(" · lote %1").arg(i + 1);
                item.dimensions =
                    QStringLiteral("%1 × %2 × %3 cm").arg(30 + (i % 3) * 10).arg(20).arg(15);
                item.category = QStringLiteral("Embalagens");
            }
            item.code = QStringLiteral("EST-%1").arg(id);
            // Ranges from 0 to 22, so an item can be out of stock here even before the rule below
            // empties some on purpose.
            item.qty = (n * 7) % 23;
            if (i % 11 == 4)
                item.qty = 0;
            // Gives some raw material a fractional balance. It runs after the emptying above, so
            // position 37, which fits both rules, ends at 0.5 and is low instead of out.
            if (item.type == u"raw_material" && i % 5 == 2)
                item.qty += 0.5;
            // One of 5, 7, 9 or 11, so no generated item has a minimum of zero.
            item.min = 5 + (n % 4) * 2;
            // Kept as text, and left empty for items with nothing on the way. Position 1 gives
            // "3".
            if (i % 6 == 1)
                item.incoming = number(2 + i % 5);
            // The fourth place is an empty text, so positions 3, 8, 13 and so on have no location.
            item.location = QString::fromUtf8(places[i % 5]);
            // Some items have no photo, one names a picture that is not there.
            if (id == 1003)
                item.photo = QStringLiteral("/uploads/stock/missing.jpg");
            else if (i % 4 != 3)
                item.photo = QStringLiteral("/uploads/stock/%1.jpg")
                                 .arg(QString::fromLatin1(kPhotos[(i * 3 + id / 7) % 8]));
            // Each part is padded to two digits, so comparing these stamps as text also puts them
            // in order of time. The day stays between 01 and 16, before the fixed stamp given to
            // created and edited items.
            item.updatedAt = QStringLiteral("2026-12-%1 %2:%3:00")
                                 .arg(1 + (id * 13) % 16, 2, 10, QLatin1Char('0'))
                                 .arg(7 + id % 10, 2, 10, QLatin1Char('0'))
                                 .arg((id * 7) % 60, 2, 10, QLatin1Char('0'));
            // Read after the last change to `qty` and `min`; taken earlier, the colour could
            // belong to another level.
            const QString level = item.level();
            item.levelColor = level == u"out"   ? QStringLiteral("#DC2626")
                              : level == u"low" ? QStringLiteral("#D97706")
                                                : QStringLiteral("rgb(22, 163, 74)");
            if (id == 1010)
                item.levelColor = QStringLiteral("verde"); // a colour no client can read
            items.append(item);
        }
    }
    return items;
}

// The text an item is sorted by. "balance" is missing here because `stockRoute` compares
// quantities as numbers. An unknown or empty sort falls through to the time of the last change.
QString sortText(const Item &item, const QString &sort)
{
    if (sort == u"material")
        return item.name.toLower();
    // Compared as text, not by size. Joining the three fields lets utensils, which have just a
    // model, be ordered with items that have measurements.
    if (sort == u"dimensions")
        return (item.measurements + item.dimensions + item.model).toLower();
    if (sort == u"type")
        return item.typeLabel.toLower();
    // The category leads and the subcategory decides between items of the same category.
    if (sort == u"category")
        return (item.category + QLatin1Char(' ') + item.subcategory).toLower();
    if (sort == u"status")
        return item.levelLabel().toLower();
    return item.updatedAt;
}

// The shape of one row in the list. Quantities go out as text through `number`, ready to show;
// `stockPublicItem` hands the edit form plain numbers instead.
QJsonObject itemJson(const Item &item)
{
    QJsonObject o;
    o["id"] = item.id;
    o["name"] = item.name;
    o["photo"] = item.photo;
    o["measurements"] = item.measurements;
    o["dimensions"] = item.dimensions;
    o["model"] = item.model;
    o["code"] = item.code;
    o["qty"] = number(item.qty);
    o["min"] = number(item.min);
    o["level"] = item.level();
    o["level_label"] = item.levelLabel();
    o["level_color"] = item.levelColor;
    o["incoming"] = item.incoming;
    o["location"] = item.location;
    o["type_label"] = item.typeLabel;
    o["category"] = item.category;
    o["subcategory"] = item.subcategory;
    o["updated_at"] = item.updatedAt;
    return o;
}

// Written in Portuguese and translated with the whole answer at the end of `stockRoute`. A new
// text here needs an entry in `kStockPhrases` as well.
QJsonObject labels()
{
    QJsonObject l;
    l["search"] = QStringLiteral("Buscar nome, código, medida…");
    l["empty"] = QStringLiteral("Nenhum item encontrado");
    l["pick_type"] = QStringLiteral("Escolha um tipo de estoque para ver os itens.");
    l["movements_today"] = QStringLiteral("Movimentos hoje");
    l["incoming"] = QStringLiteral("Entrada");
    l["qty"] = QStringLiteral("Qtd");
    l["actions"] = QStringLiteral("Detalhes");
    l["col_material"] = QStringLiteral("Material");
    l["col_dimensions"] = QStringLiteral("Medidas");
    l["col_type"] = QStringLiteral("Tipo");
    l["col_category"] = QStringLiteral("Categoria");
    l["col_balance"] = QStringLiteral("Saldo");
    l["col_status"] = QStringLiteral("Situação");
    return l;
}

// Item 5: every field a detail carries.
Item stockFixtureItem()
{
    // This item is not part of `makeItems`, so it can be opened by id but does not appear in the
    // list. Its notes and unit cost are not set here: `stockDetail` and `kSampleStockItem` add
    // them.
    Item item;
    item.id = 5;
    item.type = QStringLiteral("raw_material");
    item.typeLabel = QStringLiteral("Matéria-prima");
    item.name = QStringLiteral("Chapa xadrez 3 mm");
    item.photo = QStringLiteral("/uploads/stock/sheet.jpg");
    item.dimensions = QStringLiteral("1200 × 3000 mm");
    item.model = QStringLiteral("ASTM A36");
    item.code = QStringLiteral("EST-0005");
    // 3 is under the minimum of 8, so the item starts low, and the colour written below is the one
    // used for low.
    item.qty = 3;
    item.min = 8;
    item.location = QStringLiteral("Galpão A · Prateleira 3");
    item.updatedAt = QStringLiteral("2026-12-16 14:20:00");
    item.levelColor = QStringLiteral("#D97706");
    return item;
}

// Picked with `% 3` in `stockMovements`, so the remainder follows the length of this table.
const char *const kStockMoveWho[] = {"Ana Lima", "Bruno Lima", "Carla Mendes"};

/// The item's movements as the server keeps them (newest first), made up on first use.
QJsonArray stockMovements(KSampleServer &server, const Item &item)
{
    // The adjust route writes the same key. The rows made up below are not stored here; they are
    // built again on each call until the first adjustment saves them together with its own row.
    const QString key = QStringLiteral("stock_moves/%1").arg(item.id);
    if (server.state().contains(key))
        return QJsonArray::fromVariantList(server.state().value(key).toList());
    QJsonArray moves;
    // Starts from the quantity in the item passed in and works back in time, so the newest row
    // shows that quantity as its balance.
    double balance = item.qty;
    for (int i = 0; i < 4; ++i) {
        // The second row is always an entry, so each made-up history has at least one. Item 5 gets
        // -6, +5, -4 and -3.
        const bool in = (item.id + i) % 3 == 0 || i == 1;
        const double qty = 1 + (item.id + i * 5) % 6;
        QJsonObject move;
        move["type"] = in ? "in" : "out";
        move["type_label"] = in ? QStringLiteral("Entrada") : QStringLiteral("Saída");
        move["qty"] = (in ? QStringLiteral("+") : QStringLiteral("-")) + number(qty);
        move["notes"] = in ? QStringLiteral("Pedido de compra PC-%1").arg(4100 + item.id % 90 + i)
                           : (i % 2 ? QString() : QStringLiteral("Consumo na produção"));
        move["who"] = QString::fromUtf8(kStockMoveWho[(item.id + i) % 3]);
        move["at"] = QStringLiteral("%1/12 %2:%3")
                         .arg(16 - i * 2, 2, 10, QLatin1Char('0'))
                         .arg(8 + (item.id + i) % 9, 2, 10, QLatin1Char('0'))
                         .arg((item.id * 7 + i * 13) % 60, 2, 10, QLatin1Char('0'));
        // The oldest row has no balance. Item 5, with 3 in stock, shows 3, 9, 4 and then an empty
        // text.
        move["balance"] = i == 3 ? QString() : number(balance);
        // The signs are reversed because the next row is older: before an entry of 5 there were 5
        // fewer. With item 5 the balance goes from 3 to 9 by undoing -6, then to 4 by undoing +5.
        balance += in ? -qty : qty;
        moves.append(move);
    }
    return moves;
}

QJsonObject stockDetailLabels()
{
    QJsonObject l;
    // Pairs of key and Portuguese text, translated later with the detail. "Observações" stands
    // under two keys, "move_notes" and "notes", because the two can appear in different places.
    const char *const rows[][2] = {{"qty", "Saldo"},
                                   {"min", "Mínimo"},
                                   {"move_title", "Movimentar"},
                                   {"move_out", "Saída"},
                                   {"move_in", "Entrada"},
                                   {"quantity", "Quantidade"},
                                   {"reason", "Motivo"},
                                   {"move_notes", "Observações"},
                                   {"move_done", "Movimentação registrada"},
                                   {"edit", "Editar"},
                                   {"qr", "QR code"},
                                   {"print", "Imprimir"},
                                   {"location", "Local"},
                                   {"code", "Código"},
                                   {"model", "Modelo"},
                                   {"dimensions", "Dimensões"},
                                   {"partner", "Fornecedor"},
                                   {"unit_cost", "Custo unitário"},
                                   {"notes", "Observações"},
                                   {"updated", "Atualizado em"},
                                   {"movements", "Movimentações"}};
    for (const auto &row : rows)
        l[QLatin1String(row[0])] = QString::fromUtf8(row[1]);
    return l;
}

/// The balance of an item after the movements recorded on this server.
double stockBalance(KSampleServer &server, const Item &item)
{
    // "stock_qty/<id>" is written by the adjust route and by `kSampleStockEdit`. Once it exists it
    // wins over the quantity in the item, even when it is 0, which is why the key is looked for
    // and not its value.
    const QString key = QStringLiteral("stock_qty/%1").arg(item.id);
    return server.state().contains(key) ? server.state().value(key).toDouble() : item.qty;
}

// Knows the fixture and the generated items, as they were made: created items, edits and deletions
// are left to the caller. The result is a copy, so it can be changed freely.
std::optional<Item> stockFindItem(qint64 id)
{
    if (id == 5)
        return stockFixtureItem();
    // Built at the first lookup and kept for the life of the program, so it must stay unchanged.
    static const QList<Item> all = makeItems();
    for (const Item &item : all) {
        if (item.id == id)
            return item;
    }
    return std::nullopt;
}

/// The items registered through the create form while this server runs, newest last.
QList<Item> stockCreatedItems(KSampleServer &server)
{
    QList<Item> items;
    // Without the key this is an empty list and the function returns no items. Fields missing from
    // an entry become empty texts or 0.
    const QVariantList created = server.state().value(QStringLiteral("stock_created")).toList();
    for (const QVariant &entry : created) {
        const QVariantMap map = entry.toMap();
        Item item;
        item.id = map.value("id").toInt();
        item.type = map.value("type").toString();
        // A type that is not in `kTypes` leaves the label empty; the item itself is still
        // returned.
        for (const StockType &type : kTypes) {
            if (item.type == QLatin1String(type.key))
                item.typeLabel = QString::fromUtf8(type.label);
        }
        item.name = map.value("name").toString();
        item.model = map.value("model").toString();
        item.dimensions = map.value("dimensions").toString();
        item.code = QStringLiteral("EST-%1").arg(item.id);
        item.qty = map.value("qty").toDouble();
        item.min = map.value("min").toDouble();
        item.category = map.value("category").toString();
        item.subcategory = map.value("subcategory").toString();
        item.location = map.value("location").toString();
        // A fixed stamp later than any of the generated ones, so created items come first when the
        // list is sorted by newest.
        item.updatedAt = QStringLiteral("2026-12-17 23:59:00");
        const QString level = item.level();
        item.levelColor = level == u"out"   ? QStringLiteral("#DC2626")
                          : level == u"low" ? QStringLiteral("#D97706")
                                            : QStringLiteral("rgb(22, 163, 74)");
        items.append(item);
    }
    return items;
}

// Deletion is just a mark. The lookups know nothing of it, so whatever shows or changes an item
// has to ask here first. Ids are compared as `qint64`, the type `kSampleStockDelete` stores.
bool stockDeleted(KSampleServer &server, qint64 id)
{
    return server.state().value(QStringLiteral("stock_deleted")).toList().contains(QVariant(id));
}

/// The item as the edit form last saved it.
void stockApplyEdits(KSampleServer &server, Item &item)
{
    // Holds just the fields saved so far, so the rest of the item keeps its values.
    const QVariantMap edits =
        server.state().value(QStringLiteral("stock_edits/%1").arg(item.id)).toMap();
    // Leaves before the new stamp at the end, so an item that was not edited keeps its own time.
    if (edits.isEmpty())
        return;
    // Tests for the key, not for a non-empty value, so a field that was cleared in the form really
    // becomes empty.
    const auto text = [&edits](const char *key, QString &into) {
        if (edits.contains(QLatin1String(key)))
            into = edits.value(QLatin1String(key)).toString();
    };
    text("name", item.name);
    text("model", item.model);
    text("dimensions", item.dimensions);
    text("category", item.category);
    text("subcategory", item.subcategory);
    text("location", item.location);
    text("notes", item.notes);
    text("unit_cost", item.unitCost);
    text("photo", item.photo);
    // Type and label change together, or not at all when the key is not one of `kTypes`.
    if (edits.contains(QStringLiteral("type"))) {
        for (const StockType &type : kTypes) {
            if (edits.value(QStringLiteral("type")).toString() == QLatin1String(type.key)) {
                item.type = QString::fromLatin1(type.key);
                item.typeLabel = QString::fromUtf8(type.label);
            }
        }
    }
    if (edits.contains(QStringLiteral("qty")))
        item.qty = edits.value(QStringLiteral("qty")).toDouble();
    if (edits.contains(QStringLiteral("min")))
        item.min = edits.value(QStringLiteral("min")).toDouble();
    item.updatedAt = QStringLiteral("2026-12-17 23:59:00");
}

/// Every item as the list shows it now: the demo items and those created here, edits applied,
/// deleted ones left out.
QList<Item> stockCurrentItems(KSampleServer &server)
{
    // The demo items are made once; what changes while the server runs is laid over them on every
    // call.
    static const QList<Item> demo = makeItems();
    QList<Item> all;
    // `item` is a copy on purpose: edits are applied to it and must not reach the static list,
    // where they would outlive the state they came from.
    for (Item item : demo + stockCreatedItems(server)) {
        if (stockDeleted(server, item.id))
            continue;
        stockApplyEdits(server, item);
        all.append(item);
    }
    return all;
}

// Builds the detail in Portuguese; `stockRoute` translates it. `base` is scheme and host without a
// slash at the end, as the paths added below begin with one.
QJsonObject stockDetail(KSampleServer &server, const QString &base, qint64 id)
{
    QJsonObject answer;
    answer["ok"] = true;
    answer["labels"] = stockDetailLabels();
    std::optional<Item> found = id == 6 ? std::nullopt : stockFindItem(id);
    // Created items are looked up after the demo ones, so a created item would win if both had the
    // same id.
    for (const Item &item : stockCreatedItems(server)) {
        if (item.id == id)
            found = item;
    }
    // An unknown or deleted item is still answered with `ok` true, labels and an empty history.
    // The missing "item" key is what tells the client there is nothing to show.
    if (!found || stockDeleted(server, id)) {
        answer["movements"] = QJsonArray();
        return answer;
    }
    Item item = *found;
    // The order matters: edits first, then the recorded balance, which may be newer than an edited
    // quantity, and then level and colour, which depend on both quantity and minimum.
    stockApplyEdits(server, item);
    item.qty = stockBalance(server, item);
    const QString level = item.level();
    // Items 5 and 1010 keep the colour they were made with; for 1010 that is the unreadable one,
    // which would be lost here otherwise.
    if (item.id != 5 && item.id != 1010)
        item.levelColor = level == u"out"   ? QStringLiteral("#DC2626")
                          : level == u"low" ? QStringLiteral("#D97706")
                                            : QStringLiteral("rgb(22, 163, 74)");
    QJsonObject o;
    o["name"] = item.name;
    o["photo"] = item.photo;
    o["type"] = item.type;
    o["type_label"] = item.typeLabel;
    o["level_label"] = item.levelLabel();
    o["level_color"] = item.levelColor;
    o["qty"] = number(item.qty);
    o["min"] = number(item.min);
    o["qr_url"] =
        base + QStringLiteral("/modules/cadastros/material_stock/view?id=%1").arg(item.id);
    o["location"] = item.location;
    o["code"] = item.code;
    o["model"] = item.model;
    o["dimensions"] = item.dimensions;
    o["partner"] = item.id % 2 ? QStringLiteral("Aços Paraná Ltda.") : QString();
    // An edited cost wins, then the fixture's. Other items get a number from 180 to 1079: id 1001
    // gives 180 + 37037 % 900 = 317.
    o["unit_cost"] = !item.unitCost.isEmpty() ? item.unitCost
                     : item.id == 5           ? QStringLiteral("1200")
                                              : number(180 + (item.id * 37) % 900);
    // Since an empty text counts as not set here, the fixture's own sentence comes back when its
    // notes are empty.
    o["notes"] = !item.notes.isEmpty() ? item.notes
                 : item.id == 5        ? QStringLiteral("Guardar na horizontal, longe da umidade.")
                                       : QString();
    o["updated"] = item.updatedAt;
    answer["item"] = o;
    // `item.qty` already holds the recorded balance, so a history made up here starts from the
    // same number the detail shows.
    answer["movements"] = stockMovements(server, item);
    answer["can_adjust"] = true;
    answer["can_edit"] = true;
    answer["can_print"] = true;
    answer["web_url"] =
        base + QStringLiteral("/modules/cadastros/material_stock/view?id=%1").arg(item.id);
    // `value` comes back as `output_reason`, and the adjust route puts it in the notes of the
    // movement as it is.
    answer["output_reasons"] = QJsonArray{QJsonObject{{"value", "consumo"}, {"label", "Consumo"}},
                                          QJsonObject{{"value", "perda"}, {"label", "Perda"}}};
    return answer;
}

// Checks the whole request before touching the state, so a refused movement leaves balance and
// history as they were.
const KSampleRoute stockAdjustRoute(
    "POST", "/api/mobile/brisel/v1/stock_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        // A body that is not a JSON object becomes an empty one; it then has no action and is
        // refused below.
        const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
        const qint64 id = body.value("id").toInteger();
        // Id 6 and deleted ids are treated as not found, as in the detail.
        const std::optional<Item> found =
            id == 6 || stockDeleted(server, id) ? std::nullopt : stockFindItem(id);
        // Each message passed in must be a Portuguese text from `kStockPhrases`, since the answer
        // is in the language of the request.
        const auto refuse = [&](const QString &message) {
            kSampleJson(exchange, 422,
                        QJsonDocument(
                            QJsonObject{{"ok", false},
                                        {"message", kSamplePhraseIn(
                                                        message, kSampleLangOf(exchange->request()),
                                                        kStockPhrases)}})
                            .toJson(QJsonDocument::Compact));
        };
        if (body.value("action").toString() != u"adjust" || !found)
            return refuse(QStringLiteral("Item não encontrado"));
        const QString type = body.value("movement_type").toString();
        bool parsed = false;
        // The quantity is expected as text with a decimal point, such as "1.5". A JSON number
        // reads as an empty text here and "1,5" does not parse, so both are refused.
        const double qty = body.value("quantity").toString().toDouble(&parsed);
        if (!parsed || qty <= 0)
            return refuse(QStringLiteral("Informe uma quantidade maior que zero"));
        const double balance = stockBalance(server, *found);
        // Taking exactly the balance is allowed and leaves 0. For item 5, with 3 in stock, 3
        // passes and 4 is refused.
        if (type == u"out" && qty > balance)
            return refuse(QStringLiteral("Saldo insuficiente"));
        if (type != u"out" && type != u"in")
            return refuse(QStringLiteral("Tipo de movimentação inválido"));
        const double after = type == u"in" ? balance + qty : balance - qty;
        // On the first adjustment this returns the four made-up rows. They are saved below with
        // the new row in front, so the history seen before stays in place.
        QJsonArray moves = stockMovements(server, *found);
        QJsonObject move;
        move["type"] = type;
        move["type_label"] = type == u"in" ? QStringLiteral("Entrada") : QStringLiteral("Saída");
        move["qty"] = (type == u"in" ? QStringLiteral("+") : QStringLiteral("-")) + number(qty);
        const QString reason = body.value("output_reason").toString();
        const QString notes = body.value("notes").toString();
        // If one of the two is empty, the other stands alone without the separator.
        move["notes"] = reason.isEmpty() || notes.isEmpty()
                            ? reason + notes
                            : reason + QStringLiteral(" · ") + notes;
        // "Você" and "agora" are stored in Portuguese and translated when the detail is read, so
        // the history can be read in any of the languages later.
        move["who"] = QStringLiteral("Você");
        move["at"] = QStringLiteral("agora");
        move["balance"] = number(after);
        // The history runs from newest to oldest, so the new row goes to the front.
        moves.prepend(move);
        // History and balance are saved together. With just one of them, the newest row would show
        // another balance than the item.
        server.state()[QStringLiteral("stock_moves/%1").arg(found->id)] = moves.toVariantList();
        server.state()[QStringLiteral("stock_qty/%1").arg(found->id)] = after;
        kSampleJson(exchange, 200,
                    QJsonDocument(QJsonObject{{"ok", true}, {"balance", number(after)}})
                        .toJson(QJsonDocument::Compact));
    });

const KSampleRoute stockRoute(
    "GET", "/api/mobile/brisel/v1/stock_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const auto &request = exchange->request();
        const QString base =
            QStringLiteral("https://") +
            QString::fromLatin1(request.header("Host")).section(QLatin1Char(':'), 0, 0);
        // The detail shares the path with the list and ends here; none of the list's parameters
        // matter to it.
        if (request.queryValue(QStringLiteral("action")) == u"detail") {
            const QJsonObject detail = kSampleInLanguage(
                stockDetail(server, base, request.queryValue(QStringLiteral("id")).toLongLong()),
                kSampleLangOf(request), kStockPhrases);
            kSampleJson(exchange, 200, QJsonDocument(detail).toJson(QJsonDocument::Compact));
            return;
        }
        const KSampleLang lang = kSampleLangOf(request);
        // These are fresh copies, so translating them in place changes neither the state nor the
        // demo list.
        QList<Item> all = stockCurrentItems(server);
        for (Item &item : all)
            stockInLanguage(item, lang);
        const QString type = request.queryValue(QStringLiteral("stock_type"));
        const QString filter = request.queryValue(QStringLiteral("filter"));
        const QString sort = request.queryValue(QStringLiteral("sort"));
        // Anything but "asc" sorts downwards. With neither sort nor direction given, the most
        // recently changed items come first.
        const bool asc = request.queryValue(QStringLiteral("direction")) == u"asc";
        const QString q = request.queryValue(QStringLiteral("q")).trimmed().toLower();

        // Items of the asked type that fit the search, before the level filter. The summary counts
        // these, so its numbers stay the same while the user switches between the level filters.
        QList<Item> scope;
        for (const Item &item : all) {
            if (!type.isEmpty() && item.type != type)
                continue;
            // The fields are joined with spaces and searched as one text, so a search can run from
            // the end of the name into the code. Model, category and location are not searched.
            if (!q.isEmpty() && !(item.name + QLatin1Char(' ') + item.code + QLatin1Char(' ') +
                                  item.measurements + QLatin1Char(' ') + item.dimensions)
                                     .toLower()
                                     .contains(q))
                continue;
            scope.append(item);
        }
        QJsonObject summary;
        summary["total"] = int(scope.size());
        // A fixed number for the demo; recorded movements do not change it, nor the line below.
        summary["movements_today"] = 4;
        summary["incoming_parts"] = 0;
        // The same three words serve as level, as summary key and as filter value, so a renamed
        // level has to be changed in all of them. Every item has exactly one, so the three counts
        // add up to the total.
        for (const char *level : {"low", "out", "ok"}) {
            summary[QLatin1String(level)] =
                int(std::count_if(scope.cbegin(), scope.cend(), [&](const Item &i) {
                    return i.level() == QLatin1String(level);
                }));
        }
        QList<Item> shown;
        for (const Item &item : std::as_const(scope)) {
            // An unknown filter equals no level and gives an empty list.
            if (filter.isEmpty() || filter == u"all" || item.level() == filter)
                shown.append(item);
        }
        // Equal items keep the order of `stockCurrentItems`, demo items by id and then created
        // ones, so they do not jump between pages. The comparison is strict in both directions, as
        // the sort requires.
        std::stable_sort(shown.begin(), shown.end(), [&](const Item &a, const Item &b) {
            if (sort == u"balance")
                return asc ? a.qty < b.qty : a.qty > b.qty;
            const int c = QString::localeAwareCompare(sortText(a, sort), sortText(b, sort));
            return asc ? c < 0 : c > 0;
        });
        // Rounds up and is at least 1: the 130 demo items give (130 + 24) / 25 = 6 pages, the last
        // with 5 items.
        const int totalPages = std::max<int>(1, int((shown.size() + kPerPage - 1) / kPerPage));
        // A missing or non-numeric page becomes 1 and one past the end becomes the last.
        const int page =
            std::clamp(request.queryValue(QStringLiteral("page")).toInt(), 1, totalPages);
        QJsonArray items;
        for (qsizetype i = qsizetype(page - 1) * kPerPage;
             i < shown.size() && i < qsizetype(page) * kPerPage; ++i)
            items.append(itemJson(shown.at(i)));

        QJsonArray types;
        for (const StockType &t : kTypes) {
            QJsonObject o;
            o["key"] = QLatin1String(t.key);
            o["label"] = QString::fromUtf8(t.label);
            o["icon"] = QLatin1String(t.icon);
            // Counted over `all`, so the number beside each type is not affected by the type,
            // search or filter chosen.
            o["count"] = int(std::count_if(all.cbegin(), all.cend(), [&t](const Item &i) {
                return i.type == QLatin1String(t.key);
            }));
            types.append(o);
        }
        QJsonArray filters;
        const char *const filterRows[][3] = {{"all", "Todos", ""},
                                             {"low", "Abaixo do mínimo", "#D97706"},
                                             {"out", "Zerados", "#DC2626"},
                                             {"ok", "Normais", "#16A34A"}};
        for (const auto &row : filterRows) {
            QJsonObject o;
            o["value"] = QLatin1String(row[0]);
            o["label"] = QString::fromUtf8(row[1]);
            o["color"] = QLatin1String(row[2]);
            filters.append(o);
        }
        // Stays "Estoque" when no type, or one not in `kTypes`, is asked for.
        QString title = QStringLiteral("Estoque");
        for (const StockType &t : kTypes) {
            if (type == QLatin1String(t.key))
                title = QString::fromUtf8(t.label);
        }

        QJsonObject answer;
        answer["ok"] = true;
        answer["title"] = title;
        answer["subtitle"] = QStringLiteral("Saldos, níveis e entradas do almoxarifado");
        answer["stock_type"] = type;
        answer["scoped"] = true;
        answer["labels"] = labels();
        answer["summary"] = summary;
        answer["types"] = types;
        answer["filters"] = filters;
        answer["all_total"] = int(all.size());
        answer["page"] = page;
        answer["total_pages"] = totalPages;
        answer["items"] = items;
        answer["web_url"] = base + QStringLiteral("/modules/cadastros/material_stock/index.php") +
                            (type.isEmpty() ? QString() : QStringLiteral("?stock_type=") + type);
        // Creating is offered for three of the types, so neither the reuse stock nor the list over
        // all types has a "create_target".
        answer["can_create"] =
            type == u"utensils" || type == u"raw_material" || type == u"rudazo_boxes";
        if (type == u"raw_material" || type == u"rudazo_boxes") {
            // No route of its own: the list opens the program's create form.
            answer["create_target"] = QJsonObject{
                {"route", ""},
                {"args", QJsonObject{{"url", base +
                                                 QStringLiteral("/modules/cadastros/"
                                                                "material_stock/create.php"
                                                                "?stock_type=") +
                                                 type}}}};
        }
        if (type == u"utensils") {
            answer["create_target"] = QJsonObject{
                {"route", "web"},
                {"args",
                 QJsonObject{{"url", base + QStringLiteral("/modules/cadastros/material_stock/"
                                                           "create.php?stock_type=utensils")}}}};
        }
        // Title, subtitle, labels, filters, type labels and level labels are still Portuguese up
        // to this point and depend on this last pass.
        kSampleJson(exchange, 200,
                    QJsonDocument(kSampleInLanguage(answer, lang, kStockPhrases))
                        .toJson(QJsonDocument::Compact));
    });

} // namespace

// ---- what the edit form reads and changes

namespace {

// `qty` is passed in separately because the item's own quantity does not include recorded
// movements. The texts stay in Portuguese, and quantity and minimum are numbers.
QJsonObject stockPublicItem(const Item &item, double qty)
{
    QJsonObject o;
    o["id"] = item.id;
    o["type"] = item.type;
    o["type_label"] = item.typeLabel;
    o["name"] = item.name;
    o["model"] = item.model;
    o["code"] = item.code;
    o["dimensions"] = item.dimensions;
    o["measurements"] = item.measurements;
    o["qty"] = qty;
    o["min"] = item.min;
    o["location"] = item.location;
    o["category"] = item.category;
    o["subcategory"] = item.subcategory;
    o["photo"] = item.photo;
    o["notes"] = item.notes;
    o["unit_cost"] = item.unitCost;
    return o;
}

} // namespace

// Gives one item as it stands now, or nothing when the id is deleted or unknown. Unlike
// `stockDetail`, it does not put derived values such as a made-up unit cost in empty fields.
std::optional<QJsonObject> kSampleStockItem(KSampleServer &server, qint64 id)
{
    if (stockDeleted(server, id))
        return std::nullopt;
    std::optional<Item> found = stockFindItem(id);
    for (const Item &item : stockCreatedItems(server)) {
        if (item.id == id)
            found = item;
    }
    if (!found)
        return std::nullopt;
    Item item = *found;
    // Filled in before the edits are applied, so a saved change to notes or cost replaces these
    // values; in the other order it would be overwritten.
    if (item.id == 5) {
        item.notes = QStringLiteral("Guardar na horizontal, longe da umidade.");
        item.unitCost = QStringLiteral("1200");
    }
    stockApplyEdits(server, item);
    return stockPublicItem(item, stockBalance(server, item));
}

// Follows the list, so item 5, which can be reached just by its id, is not among these.
QList<QJsonObject> kSampleStockItems(KSampleServer &server)
{
    QList<QJsonObject> out;
    for (const Item &item : stockCurrentItems(server))
        out.append(stockPublicItem(item, stockBalance(server, item)));
    return out;
}

// Merges `changes` into what was saved before, so a second save with one field keeps the earlier
// ones. The keys must be those `stockApplyEdits` reads, such as "unit_cost"; others are stored
// without effect. A quantity also goes to "stock_qty/<id>", since `stockBalance` prefers that
// value and an earlier movement would hide the edit. The id is not checked.
void kSampleStockEdit(KSampleServer &server, qint64 id, const QVariantMap &changes)
{
    const QString key = QStringLiteral("stock_edits/%1").arg(id);
    QVariantMap edits = server.state().value(key).toMap();
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        edits.insert(it.key(), it.value());
    server.state()[key] = edits;
    // A new balance is the item's balance from now on.
    if (changes.contains(QStringLiteral("qty")))
        server.state()[QStringLiteral("stock_qty/%1").arg(id)] =
            changes.value(QStringLiteral("qty")).toDouble();
}

// Marks the id and leaves the item's edits, balance and movements in the state. Deleting the same
// id again changes nothing, and an unknown id is simply recorded.
void kSampleStockDelete(KSampleServer &server, qint64 id)
{
    QVariantList deleted = server.state().value(QStringLiteral("stock_deleted")).toList();
    if (!deleted.contains(QVariant(id)))
        deleted.append(QVariant(id));
    server.state()[QStringLiteral("stock_deleted")] = deleted;
}
