// The demo company's form for new stock items.
//   GET stock_create_page.php?field_material_form=1[&stock_type=…]: the form's page (types with
//       their units and field profiles, units, categories, subcategories, zones, model names,
//       the field material's settings and the Portuguese texts)
//   POST stock_create_page.php (multipart): registers the item; it then shows in the stock
//       list (state "stock_created"). A blank name or a name already registered here is
//       refused with 422.
// The company "acme" keeps its field material ("rudazo_boxes") on the web: there the page of
// that type answers 404 {"error":"web_only"}.
#include "handlers/auth.h"
#include "multipart.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonObject stockCreateOption(const char *value, const char *label)
{
    return QJsonObject{{"value", QString::fromUtf8(value)}, {"label", QString::fromUtf8(label)}};
}

QJsonObject stockCreateLabels()
{
    const char *const rows[][2] = {
        {"open_web", "Abrir no navegador"},
        {"type", "Tipo de estoque"},
        {"name", "Nome"},
        {"model", "Modelo"},
        {"model_placeholder", "Ex.: Bosch GSB 13"},
        {"dimensions", "Dimensões"},
        {"dimensions_help", "Em milímetros; deixe em branco o que não se aplica."},
        {"thickness", "Espessura"},
        {"width", "Largura"},
        {"height", "Altura"},
        {"length", "Comprimento"},
        {"spec", "Especificação"},
        {"spec_placeholder", "Norma, liga, acabamento…"},
        {"photo", "Foto"},
        {"camera", "Câmera"},
        {"gallery", "Galeria"},
        {"balance_section", "Saldo e armazenagem"},
        {"category", "Categoria"},
        {"subcategory", "Subcategoria"},
        {"optional", "Opcional"},
        {"quantity", "Quantidade inicial"},
        {"unit", "Unidade"},
        {"minimum", "Estoque mínimo"},
        {"unit_cost", "Custo unitário (R$)"},
        {"location", "Zona no mapa"},
        {"location_help", "Onde o item fica no mapa do galpão."},
        {"location_none", "Sem zona"},
        {"status", "Situação"},
        {"status_active", "Ativo"},
        {"status_inactive", "Inativo"},
        {"notes", "Observações"},
        {"notes_placeholder", "Fornecedor, cuidados de armazenagem…"},
        {"autofill", "Unidade, categoria e zona foram preenchidas pelo tipo escolhido. Confira "
                     "antes de salvar."},
        {"save", "Cadastrar item"},
        {"web_only_hint", "Escolha o tipo de estoque. Tipos que não aparecem aqui são "
                          "cadastrados pelo navegador."},
        {"type_required", "Escolha o tipo de estoque."},
        {"name_required", "Informe o nome do item."},
        {"saved", "Item cadastrado."}};
    QJsonObject labels;
    for (const auto &row : rows)
        labels[QString::fromLatin1(row[0])] = QString::fromUtf8(row[1]);
    return labels;
}

QJsonObject stockCreatePage(const QString &base)
{
    QJsonObject page;
    page["ok"] = true;
    page["title"] = QStringLiteral("Novo item de estoque");
    page["subtitle"] = QStringLiteral("Cadastre ferramentas, matéria-prima e reaproveitamento");
    page["labels"] = stockCreateLabels();
    page["types"] = QJsonArray{QJsonObject{{"value", "utensils"},
                                           {"label", "Utensílios"},
                                           {"unit_type", "un"},
                                           {"profile", "tool"}},
                               QJsonObject{{"value", "raw_material"},
                                           {"label", "Matéria-prima"},
                                           {"unit_type", "kg"},
                                           {"profile", "raw"}},
                               QJsonObject{{"value", "material_reuse"},
                                           {"label", "Reaproveitamento"},
                                           {"unit_type", "pc"},
                                           {"profile", "reuse"}},
                               QJsonObject{{"value", "rudazo_boxes"},
                                           {"label", "Caixas Rudazo"},
                                           {"unit_type", "cx"},
                                           {"profile", "box"}}};
    page["units"] =
        QJsonArray{stockCreateOption("un", "Unidade"), stockCreateOption("kg", "Quilo"),
                   stockCreateOption("m", "Metro"),    stockCreateOption("m2", "Metro²"),
                   stockCreateOption("pc", "Peça"),    stockCreateOption("l", "Litro")};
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
    page["categories"] = QJsonArray{
        stockCreateOption("ferramentas", "Ferramentas"), stockCreateOption("aco", "Aço"),
        stockCreateOption("aluminio", "Alumínio"), stockCreateOption("consumiveis", "Consumíveis")};
    page["subcategories"] = QJsonArray{
        QJsonObject{{"value", "eletricas"},
                    {"label", "Elétricas"},
                    {"group", "Ferramentas"},
                    {"category", "ferramentas"}},
        QJsonObject{{"value", "manuais"},
                    {"label", "Manuais"},
                    {"group", "Ferramentas"},
                    {"category", "ferramentas"}},
        QJsonObject{
            {"value", "carbono"}, {"label", "Carbono"}, {"group", "Aço"}, {"category", "aco"}},
        QJsonObject{{"value", "inox"}, {"label", "Inox"}, {"group", "Aço"}, {"category", "aco"}},
        QJsonObject{{"value", "perfis"},
                    {"label", "Perfis"},
                    {"group", "Alumínio"},
                    {"category", "aluminio"}}};
    page["zones"] = QJsonArray{stockCreateOption("z-a3", "Galpão A · Prateleira 3"),
                               stockCreateOption("z-b", "Galpão B · Piso"),
                               stockCreateOption("z-almox", "Almoxarifado")};
    // "aluminio" names a zone the map no longer has.
    page["category_zone_defaults"] =
        QJsonObject{{"ferramentas", "z-almox"}, {"aco", "z-a3"}, {"aluminio", "z-old"}};
    page["can_manage_status"] = true;
    page["web_url"] = base + QStringLiteral("/modules/cadastros/material_stock/create.php");
    page["field_material"] = QJsonObject{
        {"title", "Nova caixa Rudazo"},
        {"subtitle", "Caixas retornáveis de campo"},
        {"web_url", base + QStringLiteral("/modules/cadastros/material_stock/create.php?"
                                          "stock_type=rudazo_boxes")},
        {"units", QJsonArray{stockCreateOption("cx", "Caixa"), stockCreateOption("un", "Unidade")}},
        {"default_unit", "cx"},
        {"default_location", "patio"},
        {"locations",
         QJsonArray{stockCreateOption("patio", "Pátio externo"),
                    stockCreateOption("obra", "Em obra"), stockCreateOption("galpao", "Galpão B")}},
        {"location_label", "Onde está a caixa"},
        {"name_placeholder", "Ex.: Caixa Rudazo M · lote 12"},
        {"spec_label", "Tamanho"},
        {"spec_placeholder", "P, M ou G"},
        {"photo_help", "Uma foto da caixa com a etiqueta visível."},
        {"notes_placeholder", "Cliente, obra ou estado da caixa"}};
    return page;
}

const KSampleRoute stockCreatePageRoute(
    "GET", "/api/mobile/brisel/v1/stock_create_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const auto &request = exchange->request();
        const QString host =
            QString::fromLatin1(request.header("Host")).section(QLatin1Char(':'), 0, 0);
        if (request.queryValue(QStringLiteral("stock_type")) == u"rudazo_boxes" &&
            host == u"acme.brisel.test") {
            kSampleJson(exchange, 404, R"({"error":"web_only"})");
            return;
        }
        const QJsonObject page = stockCreatePage(QStringLiteral("https://") + host);
        kSampleJson(exchange, 200, QJsonDocument(page).toJson(QJsonDocument::Compact));
    });

const KSampleRoute stockCreatePostRoute(
    "POST", "/api/mobile/brisel/v1/stock_create_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const std::optional<QList<KSamplePart>> parts = kSampleMultipart(exchange->request());
        const auto field = [&parts](const char *name) {
            const KSamplePart *part =
                parts ? kSamplePart(*parts, QString::fromLatin1(name)) : nullptr;
            return part ? QString::fromUtf8(part->value) : QString();
        };
        const auto refuse = [&exchange](const QString &message) {
            kSampleJson(exchange, 422,
                        QJsonDocument(QJsonObject{{"ok", false}, {"message", message}})
                            .toJson(QJsonDocument::Compact));
        };
        const QString name = field("name").trimmed();
        const QString type = field("stock_type");
        if (!parts || type.isEmpty())
            return refuse(QStringLiteral("Escolha o tipo de estoque."));
        if (name.isEmpty())
            return refuse(QStringLiteral("Informe o nome do item."));
        QVariantList created = server.state().value(QStringLiteral("stock_created")).toList();
        for (const QVariant &entry : std::as_const(created)) {
            if (entry.toMap()
                    .value(QStringLiteral("name"))
                    .toString()
                    .compare(name, Qt::CaseInsensitive) == 0)
                return refuse(QStringLiteral("Nome duplicado"));
        }
        const int id = 2001 + int(created.size());
        QVariantMap item;
        item["id"] = id;
        item["type"] = type;
        item["name"] = name;
        item["model"] = field("model");
        item["specification"] = field("specification");
        QStringList dims;
        for (const char *key :
             {"dimension_thickness", "dimension_width", "dimension_height", "dimension_length"}) {
            if (!field(key).trimmed().isEmpty())
                dims.append(field(key).trimmed());
        }
        item["dimensions"] =
            dims.isEmpty() ? field("specification") : dims.join(QStringLiteral(" × "));
        item["category"] = field("material_category");
        item["subcategory"] = field("material_subcategory");
        item["qty"] = field("quantity").replace(u',', u'.').toDouble();
        item["min"] = field("minimum_stock").replace(u',', u'.').toDouble();
        item["zone"] = field("map_zone_id");
        item["location"] = field("location");
        item["has_photo"] = parts && kSamplePart(*parts, QStringLiteral("photo")) != nullptr;
        created.append(item);
        server.state()[QStringLiteral("stock_created")] = created;
        kSampleJson(exchange, 200,
                    QJsonDocument(QJsonObject{{"message", "Item cadastrado"}, {"item_id", id}})
                        .toJson(QJsonDocument::Compact));
    });

} // namespace
