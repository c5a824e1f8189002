// The demo company's form for new stock items.
//   GET stock_create_page.php?field_material_form=1[&stock_type=…]: the form's page (types with
//       their units and field profiles, units, categories, subcategories, zones, model names,
//       the field material's settings and the texts, in pt, ja or en by ui_lang)
//   POST stock_create_page.php (multipart): registers the item; it then shows in the stock
//       list (state "stock_created"). A blank name or a name already registered here is
//       refused with 422.
// The company "acme" keeps its field material ("rudazo_boxes") on the web: there the page of
// that type answers 404 {"error":"web_only"}.
#include "handlers/auth.h"
#include "multipart.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Builds one choice of a select list. The value stays the same in every language, while the label
// arrives already picked for the request's language, so other lists can refer to a choice by its
// value.
QJsonObject stockCreateOption(const char *value, const QString &label)
{
    return QJsonObject{{"value", QString::fromUtf8(value)}, {"label", label}};
}

// Each row is a key followed by its text in Portuguese, Japanese and English, the same order that
// pick takes below. All four columns are plain strings, so two swapped texts would still compile
// and only show up as the wrong language on the form. The field_material object further down
// carries its own wording for a few of these keys, such as name placeholder aside,
// "spec_placeholder" and "notes_placeholder".
const KSampleText kStockCreateLabels[] = {
    {"open_web", "Abrir no navegador", "ブラウザで開く", "Open in the browser"},
    {"type", "Tipo de estoque", "在庫の種類", "Stock type"},
    {"name", "Nome", "名称", "Name"},
    {"model", "Modelo", "型式", "Model"},
    {"model_placeholder", "Ex.: Bosch GSB 13", "例:Bosch GSB 13", "E.g. Bosch GSB 13"},
    {"dimensions", "Dimensões", "寸法", "Dimensions"},
    {"dimensions_help", "Em milímetros; deixe em branco o que não se aplica.",
     "ミリ単位。該当しない項目は空欄のままにしてください。",
     "In millimetres; leave blank what does not apply."},
    {"thickness", "Espessura", "厚さ", "Thickness"},
    {"width", "Largura", "幅", "Width"},
    {"height", "Altura", "高さ", "Height"},
    {"length", "Comprimento", "長さ", "Length"},
    {"spec", "Especificação", "仕様", "Specification"},
    {"spec_placeholder", "Norma, liga, acabamento…", "規格、材質、仕上げ…",
     "Standard, alloy, finish…"},
    {"photo", "Foto", "写真", "Photo"},
    {"camera", "Câmera", "カメラ", "Camera"},
    {"gallery", "Galeria", "ギャラリー", "Gallery"},
    {"balance_section", "Saldo e armazenagem", "在庫数と保管", "Balance and storage"},
    {"category", "Categoria", "カテゴリ", "Category"},
    {"subcategory", "Subcategoria", "サブカテゴリ", "Subcategory"},
    {"optional", "Opcional", "任意", "Optional"},
    {"quantity", "Quantidade inicial", "初期数量", "Opening quantity"},
    {"unit", "Unidade", "単位", "Unit"},
    {"minimum", "Estoque mínimo", "最低在庫", "Minimum stock"},
    {"unit_cost", "Custo unitário (R$)", "単価(R$)", "Unit cost (R$)"},
    {"location", "Zona no mapa", "マップ上のゾーン", "Zone on the map"},
    {"location_help", "Onde o item fica no mapa do galpão.", "倉庫マップ上の保管場所。",
     "Where the item sits on the warehouse map."},
    {"location_none", "Sem zona", "ゾーンなし", "No zone"},
    {"status", "Situação", "状態", "Status"},
    {"status_active", "Ativo", "有効", "Active"},
    {"status_inactive", "Inativo", "無効", "Inactive"},
    {"notes", "Observações", "備考", "Notes"},
    {"notes_placeholder", "Fornecedor, cuidados de armazenagem…", "仕入先、保管上の注意…",
     "Supplier, storage care…"},
    {"autofill",
     "Unidade, categoria e zona foram preenchidas pelo tipo escolhido. Confira antes de salvar.",
     "単位・カテゴリ・ゾーンは選んだ種類から入力されました。保存前に確認してください。",
     "Unit, category and zone were filled in from the chosen type. Check them before saving."},
    {"save", "Cadastrar item", "品目を登録", "Register item"},
    {"web_only_hint",
     "Escolha o tipo de estoque. Tipos que não aparecem aqui são cadastrados pelo navegador.",
     "在庫の種類を選んでください。ここにない種類はブラウザで登録します。",
     "Choose the stock type. Types not shown here are registered in the browser."},
    {"type_required", "Escolha o tipo de estoque.", "在庫の種類を選んでください。",
     "Choose the stock type."},
    {"name_required", "Informe o nome do item.", "品目名を入力してください。",
     "Enter the item's name."},
    {"saved", "Item cadastrado.", "品目を登録しました。", "Item registered."},
};

// Assembles the whole form description from constants; only the two web addresses depend on base
// and only the texts depend on lang. It reads no server state and does not know which stock type
// was asked for, so every type gets the same page and the field material's settings are always
// included. The lists refer to each other by value, so renaming a value means following it through
// types, profiles, categories, subcategories and zone defaults.
QJsonObject stockCreatePage(const QString &base, KSampleLang lang)
{
    const auto pick = [lang](const char *pt, const char *ja, const char *en) {
        return kSamplePick(lang, pt, ja, en);
    };
    QJsonObject page;
    page["ok"] = true;
    page["title"] = pick("Novo item de estoque", "在庫品目の追加", "New stock item");
    page["subtitle"] =
        pick("Cadastre ferramentas, matéria-prima e reaproveitamento",
             "工具・原材料・再利用材を登録", "Register tools, raw material and reuse stock");
    page["labels"] = kSampleTexts(lang, kStockCreateLabels);
    // Each type's "profile" is a key of page["profiles"], and its "unit_type" is a unit value. For
    // the first three types that unit is in page["units"]; "cx" of rudazo_boxes is found only in
    // the field material's own unit list.
    page["types"] =
        QJsonArray{QJsonObject{{"value", "utensils"},
                               {"label", pick("Utensílios", "工具・備品", "Tools")},
                               {"unit_type", "un"},
                               {"profile", "tool"}},
                   QJsonObject{{"value", "raw_material"},
                               {"label", pick("Matéria-prima", "原材料", "Raw material")},
                               {"unit_type", "kg"},
                               {"profile", "raw"}},
                   QJsonObject{{"value", "material_reuse"},
                               {"label", pick("Reaproveitamento", "再利用材", "Reuse")},
                               {"unit_type", "pc"},
                               {"profile", "reuse"}},
                   QJsonObject{{"value", "rudazo_boxes"},
                               {"label", pick("Caixas Rudazo", "Rudazo ボックス", "Rudazo boxes")},
                               {"unit_type", "cx"},
                               {"profile", "box"}}};
    page["units"] =
        QJsonArray{stockCreateOption("un", pick("Unidade", "個", "Unit")),
                   stockCreateOption("kg", pick("Quilo", "キログラム", "Kilogram")),
                   stockCreateOption("m", pick("Metro", "メートル", "Metre")),
                   stockCreateOption("m2", pick("Metro²", "平方メートル", "Square metre")),
                   stockCreateOption("pc", pick("Peça", "ピース", "Piece")),
                   stockCreateOption("l", pick("Litro", "リットル", "Litre"))};
    // Keyed by the "profile" of a type; "unselected" is the one key that no type names, and it is
    // empty. "spec" is a string rather than a flag: "text" for tool and box, "dimensions" for raw.
    // A part can be switched off by false, as "category" is in reuse, or simply be left out, as
    // "category" is in box.
    page["profiles"] = QJsonObject{
        {"unselected", QJsonObject{}},
        {"tool", QJsonObject{{"model", true}, {"spec", "text"}, {"category", true}}},
        {"raw",
         QJsonObject{
             {"model", true}, {"dimensions", true}, {"spec", "dimensions"}, {"category", true}}},
        {"reuse", QJsonObject{{"dimensions", true}, {"category", false}}},
        {"box", QJsonObject{{"spec", "text"}}}};
    QJsonArray models;
    for (const char *model :
         {"Bosch GSB 13 RE", "Bosch GWS 850", "Makita HP1640", "Makita GA4530", "DeWalt DCD776",
          "Stanley 33-215", "Gedore 7-10", "Vonder PRV 2", "ASTM A36", "SAE 1020", "SAE 1045",
          "AISI 304", "Cantoneira ASTM A572"})
        models.append(QString::fromUtf8(model));
    page["models"] = models;
    // These values are the ones that a subcategory's "category" and the keys of
    // category_zone_defaults repeat. "consumiveis" appears in neither, which gives the form a
    // category with no subcategories and no default zone.
    page["categories"] =
        QJsonArray{stockCreateOption("ferramentas", pick("Ferramentas", "工具", "Tools")),
                   stockCreateOption("aco", pick("Aço", "鋼材", "Steel")),
                   stockCreateOption("aluminio", pick("Alumínio", "アルミ", "Aluminium")),
                   stockCreateOption("consumiveis", pick("Consumíveis", "消耗品", "Consumables"))};
    // "category" ties a subcategory to its parent by value, and "group" repeats that parent's
    // label in the same language. Changing a category's label therefore means changing the group
    // texts here too.
    page["subcategories"] =
        QJsonArray{QJsonObject{{"value", "eletricas"},
                               {"label", pick("Elétricas", "電動", "Power")},
                               {"group", pick("Ferramentas", "工具", "Tools")},
                               {"category", "ferramentas"}},
                   QJsonObject{{"value", "manuais"},
                               {"label", pick("Manuais", "手動", "Hand")},
                               {"group", pick("Ferramentas", "工具", "Tools")},
                               {"category", "ferramentas"}},
                   QJsonObject{{"value", "carbono"},
                               {"label", pick("Carbono", "炭素鋼", "Carbon")},
                               {"group", pick("Aço", "鋼材", "Steel")},
                               {"category", "aco"}},
                   QJsonObject{{"value", "inox"},
                               {"label", pick("Inox", "ステンレス", "Stainless")},
                               {"group", pick("Aço", "鋼材", "Steel")},
                               {"category", "aco"}},
                   QJsonObject{{"value", "perfis"},
                               {"label", pick("Perfis", "形材", "Profiles")},
                               {"group", pick("Alumínio", "アルミ", "Aluminium")},
                               {"category", "aluminio"}}};
    // category_zone_defaults points into this list by value: "ferramentas" leads to "z-almox" and
    // "aco" to "z-a3".
    page["zones"] = QJsonArray{
        stockCreateOption("z-a3",
                          pick("Galpão A · Prateleira 3", "倉庫 A・棚 3", "Warehouse A · Shelf 3")),
        stockCreateOption("z-b", pick("Galpão B · Piso", "倉庫 B・床置き", "Warehouse B · Floor")),
        stockCreateOption("z-almox", pick("Almoxarifado", "資材倉庫", "Stores"))};
    // "aluminio" names a zone the map no longer has.
    page["category_zone_defaults"] =
        QJsonObject{{"ferramentas", "z-almox"}, {"aco", "z-a3"}, {"aluminio", "z-old"}};
    page["can_manage_status"] = true;
    page["web_url"] = base + QStringLiteral("/modules/cadastros/material_stock/create.php");
    // The field material replaces parts of the general form with its own: units, places and some
    // texts. Its locations are a separate set from page["zones"]. "default_unit" and
    // "default_location" have to be values of the two lists given here, as "cx" and "patio" are.
    page["field_material"] = QJsonObject{
        {"title", pick("Nova caixa Rudazo", "Rudazo ボックスの追加", "New Rudazo box")},
        {"subtitle", pick("Caixas retornáveis de campo", "現場の通い箱", "Returnable field boxes")},
        {"web_url", base + QStringLiteral("/modules/cadastros/material_stock/create.php?"
                                          "stock_type=rudazo_boxes")},
        {"units", QJsonArray{stockCreateOption("cx", pick("Caixa", "箱", "Box")),
                             stockCreateOption("un", pick("Unidade", "個", "Unit"))}},
        {"default_unit", "cx"},
        {"default_location", "patio"},
        {"locations",
         QJsonArray{stockCreateOption("patio", pick("Pátio externo", "屋外ヤード", "Outdoor yard")),
                    stockCreateOption("obra", pick("Em obra", "現場", "On site")),
                    stockCreateOption("galpao", pick("Galpão B", "倉庫 B", "Warehouse B"))}},
        {"location_label", pick("Onde está a caixa", "箱の場所", "Where the box is")},
        {"name_placeholder", pick("Ex.: Caixa Rudazo M · lote 12",
                                  "例:Rudazo ボックス M・ロット 12", "E.g. Rudazo box M · lot 12")},
        {"spec_label", pick("Tamanho", "サイズ", "Size")},
        {"spec_placeholder", pick("P, M ou G", "S、M、L", "S, M or L")},
        {"photo_help", pick("Uma foto da caixa com a etiqueta visível.", "ラベルが見える箱の写真。",
                            "A photo of the box with its label showing.")},
        {"notes_placeholder", pick("Cliente, obra ou estado da caixa", "顧客、現場、箱の状態",
                                   "Client, site or the box's condition")}};
    return page;
}

// Nothing else here uses this object by name; constructing it during static initialisation is what
// hands the method, the path and the handler to KSampleRoute. The same goes for the POST route
// below, which shares the path and differs by method.
const KSampleRoute stockCreatePageRoute(
    "GET", "/api/mobile/brisel/v1/stock_create_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        // Must come before anything else is answered: when it gives false the handler leaves
        // without sending a reply of its own.
        if (!kSampleAuthorized(server, exchange))
            return;
        const auto &request = exchange->request();
        // Drops the port, so "acme.brisel.test:8443" becomes "acme.brisel.test". Both the company
        // check and the web addresses below use this bare host.
        const QString host =
            QString::fromLatin1(request.header("Host")).section(QLatin1Char(':'), 0, 0);
        // Both conditions are needed: the same type on another host, or another type on this host,
        // still gets the full page.
        if (request.queryValue(QStringLiteral("stock_type")) == u"rudazo_boxes" &&
            host == u"acme.brisel.test") {
            kSampleJson(exchange, 404, R"({"error":"web_only"})");
            return;
        }
        const QJsonObject page =
            stockCreatePage(QStringLiteral("https://") + host, kSampleLangOf(request));
        kSampleJson(exchange, 200, QJsonDocument(page).toJson(QJsonDocument::Compact));
    });

const KSampleRoute stockCreatePostRoute(
    "POST", "/api/mobile/brisel/v1/stock_create_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const std::optional<QList<KSamplePart>> parts = kSampleMultipart(exchange->request());
        // Gives an empty string both when the body could not be read as multipart and when the
        // named part is missing. That lets the lines below read fields freely, even before parts
        // has been checked, and treat a missing field like a blank one.
        const auto field = [&parts](const char *name) {
            const KSamplePart *part =
                parts ? kSamplePart(*parts, QString::fromLatin1(name)) : nullptr;
            return part ? QString::fromUtf8(part->value) : QString();
        };
        // Answers 422 and returns nothing, so "return refuse(...)" both replies and ends the
        // handler. Every refusal happens before the state is written, so a refused form leaves no
        // trace.
        const auto refuse = [&exchange](const QString &message) {
            kSampleJson(exchange, 422,
                        QJsonDocument(QJsonObject{{"ok", false}, {"message", message}})
                            .toJson(QJsonDocument::Compact));
        };
        // Trimmed first, so a name of spaces counts as blank, and the stored name is the trimmed
        // one that later duplicate checks compare with.
        const QString name = field("name").trimmed();
        const QString type = field("stock_type");
        // An unreadable body ends here too, with the same message as a missing type. Past this
        // point parts is known to hold a value.
        if (!parts || type.isEmpty())
            return refuse(QStringLiteral("Escolha o tipo de estoque."));
        if (name.isEmpty())
            return refuse(QStringLiteral("Informe o nome do item."));
        // This is a copy of the list, so the new item counts only once the list is put back into
        // the state below. With nothing registered yet it is simply empty.
        QVariantList created = server.state().value(QStringLiteral("stock_created")).toList();
        // Compares without regard to case, so "Caixa M" is refused after "caixa m". Only items
        // registered through this form are looked at. as_const keeps the loop from detaching the
        // shared list.
        for (const QVariant &entry : std::as_const(created)) {
            if (entry.toMap()
                    .value(QStringLiteral("name"))
                    .toString()
                    .compare(name, Qt::CaseInsensitive) == 0)
                return refuse(QStringLiteral("Nome duplicado"));
        }
        // Numbers follow the length of the list: the first item gets 2001, the second 2002. They
        // stay unique only as long as entries are not taken out of "stock_created".
        const int id = 2001 + int(created.size());
        QVariantMap item;
        item["id"] = id;
        item["type"] = type;
        item["name"] = name;
        item["model"] = field("model");
        item["specification"] = field("specification");
        QStringList dims;
        // Blank measures are skipped and the rest keep this order, so thickness 10, no width,
        // height 20 and length 3000 give "10 × 20 × 3000". The text does not show which measure
        // was left out.
        for (const char *key :
             {"dimension_thickness", "dimension_width", "dimension_height", "dimension_length"}) {
            if (!field(key).trimmed().isEmpty())
                dims.append(field(key).trimmed());
        }
        // With no measures at all, the specification text stands in as the dimensions, besides
        // being kept under its own key.
        item["dimensions"] =
            dims.isEmpty() ? field("specification") : dims.join(QStringLiteral(" × "));
        item["category"] = field("material_category");
        item["subcategory"] = field("material_subcategory");
        item["qty"] = field("quantity").replace(u',', u'.').toDouble();
        item["min"] = field("minimum_stock").replace(u',', u'.').toDouble();
        item["zone"] = field("map_zone_id");
        item["location"] = field("location");
        // Only the presence of a photo part is recorded; its content is not stored in the item.
        item["has_photo"] = parts && kSamplePart(*parts, QStringLiteral("photo")) != nullptr;
        created.append(item);
        // Puts the extended copy back, which is what makes the item visible to later requests and
        // to the next duplicate check. It is done before the reply, so a client that has its
        // item_id can already find the item in the state.
        server.state()[QStringLiteral("stock_created")] = created;
        kSampleJson(exchange, 200,
                    QJsonDocument(QJsonObject{{"message", "Item cadastrado"}, {"item_id", id}})
                        .toJson(QJsonDocument::Compact));
    });

} // namespace
