// The floor's stock forms: GET /api/mobile/v1/stock_forms.php?op=meta gives the stock screen
// its create and return buttons and the dialogs their types, units, categories, locations,
// form profiles, reuse modes and Portuguese captions; op=existing lists the items that look like
// a name being registered (names with "barra": three groups, an item of the same size);
// op=catalog_types and op=catalog_sizes offer the material catalog (120 flat bar sizes);
// op=catalog_families and op=catalog_family_sizes the steel-shape catalogue (dadi_stock_jis.cpp).
// POST action=create_item (URL-encoded, or multipart with a photo) adds an item to the run's stock;
// the name "ERRO" is refused. POST action=process_return_reuse records an item's present
// dimensions. Both need an operator badge (operator_payload) and answer operator_required without
// one.
#include "handlers/auth.h"
#include "handlers/dadi_phrases.h"
#include "handlers/dadi_stock_jis.h"
#include "handlers/dadi_stock_world.h"
#include "multipart.h"
#include "sample_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Answers the stock forms endpoint through two route objects at the end, one for GET and one for
// POST. A GET picks a builder by op; the builders return fixed data shaped by the query and change
// no stock. A POST flattens the body into a map of field texts, checks the action, then the
// operator, and hands fields and operator to stockFormsCreate or stockFormsReturn. Those two load
// the stock world, edit copies of its nested objects, put them back and save before they answer.
// stockFormsMeta also serves stockFormsCreate, which looks up type and location labels in it.
const QString kFormsPath = QStringLiteral("/api/mobile/v1/stock_forms.php");

// The compact form has no indentation or line breaks, and toJson writes UTF-8, so accented text
// goes out as it is.
QByteArray stockFormsJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Builds the value and label pair used by the plain choice lists, such as units and locations.
// Both texts are read as UTF-8, which the accented labels rely on. The stock types are written out
// in full instead because they carry an icon too.
QJsonObject stockFormsEntry(const char *value, const char *label)
{
    return {{"value", value}, {"label", label}};
}

// Built afresh on each call, with no look at the stock. Because stockFormsCreate reads the types
// and locations from here, one added below gets its label on new items without another edit.
QJsonObject stockFormsMeta()
{
    const QJsonArray types{
        QJsonObject{{"value", "consumable"}, {"label", "Consumível"}, {"icon", "fa-box"}},
        QJsonObject{{"value", "tool"}, {"label", "Ferramenta"}, {"icon", "fa-screwdriver-wrench"}},
        QJsonObject{
            {"value", "raw_material"}, {"label", "Matéria-prima"}, {"icon", "fa-layer-group"}},
        QJsonObject{{"value", "material_reuse"},
                    {"label", "Sobra para reaproveitar"},
                    {"icon", "fa-recycle"}},
    };
    const QJsonArray units{stockFormsEntry("pc", "Peça"), stockFormsEntry("kg", "Quilo"),
                           stockFormsEntry("m", "Metro")};
    // The keys repeat the values of types; a type without a key here has just __default to fall
    // back on. A flag that does not apply, such as show_dimensions for tool, is absent from the
    // JSON rather than false.
    const QJsonObject profiles{
        {"consumable", QJsonObject{{"show_category", true}, {"specification_mode", "text"}}},
        {"tool", QJsonObject{{"show_category", true},
                             {"specification_mode", "text"},
                             {"specification_label", "Modelo / especificação"}}},
        {"raw_material",
         QJsonObject{{"show_dimensions", true}, {"specification_label", "Medidas"}}},
        {"material_reuse", QJsonObject{{"show_dimensions", true}, {"specification_mode", "text"}}},
        {"__default", QJsonObject{{"specification_mode", "text"}}},
    };
    const QJsonArray categories{stockFormsEntry("fix", "Fixação"), stockFormsEntry("weld", "Solda"),
                                stockFormsEntry("paint", "Pintura")};
    // Keyed by the value of a category. Fixing and welding have lists while paint has no key at
    // all, so a reader must take a missing key as no subcategories.
    const QJsonObject subcategories{
        {"fix", QJsonArray{stockFormsEntry("screw", "Parafuso"), stockFormsEntry("nut", "Porca"),
                           stockFormsEntry("washer", "Arruela")}},
        {"weld", QJsonArray{stockFormsEntry("wire", "Arame"), stockFormsEntry("rod", "Eletrodo")}},
    };
    // The values are numbers held as text. stockFormsCreate compares them as text with
    // map_zone_id, so 3 finds its shelf and 03 would not.
    const QJsonArray locations{stockFormsEntry("3", "Corredor B · Prateleira 3"),
                               stockFormsEntry("5", "Gaveteiro A2"),
                               stockFormsEntry("8", "Pátio de sobras")};
    const QJsonObject create{
        {"trigger", "Novo item"},
        {"title", "Novo item de estoque"},
        {"type_label", "Tipo"},
        {"location_label", "Local"},
        {"location_none", "Sem local"},
        {"qty_label", "Quantidade"},
        {"name_label", "Nome"},
        {"name_placeholder", "Ex.: Parafuso sextavado M8"},
        {"name_required_error", "Informe o nome."},
        {"category_label", "Categoria"},
        {"category_none", "— Nenhuma —"},
        {"subcategory_label", "Subcategoria"},
        {"subcategory_pick_category", "Escolha uma categoria com subcategorias"},
        {"unit_label", "Unidade"},
        {"specification_label", "Especificação"},
        {"specification_placeholder", "Material, acabamento, norma…"},
        {"dimensions_label", "Dimensões"},
        {"dimension_mm_help", "em milímetros, opcional"},
        {"dimension_thickness", "Espessura"},
        {"dimension_width", "Largura"},
        {"dimension_height", "Altura"},
        {"dimension_length", "Comprimento"},
        {"photo_label", "Foto"},
        {"photo_max", "Até 3 MB."},
        {"submit", "Cadastrar"},
        {"generic_error", "Não foi possível cadastrar o item."},
    };
    // The variable cannot be called return, a C++ keyword, but the JSON key under copy is still
    // return.
    const QJsonObject giveBack{
        {"trigger", "Devolver / reaproveitar"},
        {"title", "Devolver / reaproveitar"},
        {"thickness_label", "Espessura (mm)"},
        {"width_label", "Largura (mm)"},
        {"height_label", "Altura (mm)"},
        {"length_label", "Comprimento (mm)"},
        {"reuse_mode_label", "Etiqueta QR"},
        {"target_label", "QR ou número do item"},
        {"target_placeholder", "Leia ou digite o QR"},
        {"target_help", "A sobra passa a usar a etiqueta deste QR ou item."},
        {"notes_label", "Observações"},
        {"notes_placeholder", "Estado, onde ficou guardada…"},
        {"help", "Informe as medidas atuais da sobra; pelo menos uma maior que zero."},
        {"submit", "Registrar devolução"},
        {"dimensions_required_error", "Informe pelo menos uma medida maior que zero."},
        {"generic_error", "Não foi possível registrar a devolução."},
    };
    // default_stock_type has to be one of the values in types. operator_required announces what
    // the POST route enforces: without a known operator, neither action runs.
    return {{"ok", true},
            {"can_create", true},
            {"operator_required", true},
            {"operator_idle_seconds", 90},
            {"default_stock_type", "consumable"},
            {"types", types},
            {"unit_types", units},
            {"type_profiles", profiles},
            {"categories", categories},
            {"subcategories_by_category", subcategories},
            {"locations", locations},
            {"reuse_modes", QJsonArray{stockFormsEntry("auto_legacy", "Automático"),
                                       stockFormsEntry("new_qr", "Nova etiqueta"),
                                       stockFormsEntry("use_existing_qr", "Usar QR existente")}},
            {"copy", QJsonObject{{"create", create},
                                 {"return", giveBack},
                                 {"invalid_quantity", "Quantidade inválida."},
                                 {"invalid_dimension", "Medida inválida."}}}};
}

// The %d and %s marks go out unfilled, so whoever shows a caption has to supply the arguments in
// the order of the text. size_exists_confirm, for instance, takes three texts. Both branches of
// stockFormsExisting send these captions, also when nothing was found.
QJsonObject stockFormsExistingUi()
{
    return {{"title", "Itens parecidos no estoque"},
            {"filter_type", "Só o tipo"},
            {"all_types", "Todos os tipos"},
            {"subtitle", "Confira antes de cadastrar um item repetido."},
            {"size_exists", "Já existe um item com esta medida"},
            {"size_exists_hint", "Dê entrada no item existente em vez de cadastrar outro."},
            {"col_stock", "Estoque"},
            {"sizes", "%d medidas"},
            {"expand", "Abrir"},
            {"collapse", "Fechar"},
            {"show_more", "Mostrar mais %d"},
            {"more_hidden", "+%d não listados"},
            {"none_in_type", "Nada neste tipo; %d em outros tipos."},
            {"none", "Nenhum item parecido. Pode cadastrar."},
            {"error", "Não foi possível conferir (%s)."},
            {"no_size", "Sem medida"},
            {"same_size_badge", "Mesma medida"},
            {"zero", "Sem saldo"},
            {"open", "Abrir"},
            {"entry", "Dar entrada"},
            {"use_model_short", "Usar nome"},
            {"size_exists_confirm", "%s (%s) já tem %s em estoque. Cadastrar mesmo assim?"},
            {"back", "Voltar"},
            {"save_anyway", "Cadastrar mesmo assim"},
            {"model_applied", "Nome copiado do item existente."}};
}

// The caller decides exact; the other derived values come from id, stock and type. Id 12 with
// stock 48 and raw_material gives code MAT-0012, stock label "48 m", model SAE 1020 and is_zero
// false. Any type but raw_material is labelled as a leftover and has an empty model.
QJsonObject stockFormsExistingItem(int id, const QString &name, const QString &spec, bool exact,
                                   double stock, const char *type)
{
    // Wrapping both sides in QLatin1String compares the text; == on the bare pointers would
    // compare addresses.
    const bool raw = QLatin1String(type) == QLatin1String("raw_material");
    return {{"id", id},
            {"name", name},
            {"spec", spec},
            {"size_exact", exact},
            {"is_zero", stock <= 0},
            {"photo_url", ""},
            {"stock_type", type},
            {"stock_type_label", raw ? "Matéria-prima" : "Sobra para reaproveitar"},
            {"category_label", "Aço carbono"},
            {"model", raw ? "SAE 1020" : ""},
            {"location", "Corredor B"},
            {"code", QStringLiteral("MAT-%1").arg(id, 4, 10, QLatin1Char('0'))},
            {"current_stock_label", QString::number(stock) + " m"},
            {"entry_url", QStringLiteral("/estoque/entrada?item=%1").arg(id)}};
}

/// Similar items for names with "barra"; nothing for any other.
QJsonObject stockFormsExisting(const KLocalHttpRequest &request)
{
    // Spaces in a query may arrive as plus signs, so they are turned back before the name is
    // searched.
    const QString name =
        request.queryValue(QStringLiteral("q")).replace(QLatin1Char('+'), QLatin1Char(' '));
    // The answer for other names is still ok, with empty groups and the captions, but it lacks
    // type_counts and can_adjust. A reader must cope with those keys being absent.
    if (!name.contains(QLatin1String("barra"), Qt::CaseInsensitive))
        return {{"ok", true},
                {"total", 0},
                {"total_in_type", 0},
                {"groups", QJsonArray()},
                {"ui", stockFormsExistingUi()}};
    // Both dimensions stay text and are compared as text below: 6 matches, 6.0 does not.
    const QString thickness = request.queryValue(QStringLiteral("dimension_thickness"));
    const QString width = request.queryValue(QStringLiteral("dimension_width"));
    QJsonArray flat;
    // sizes and stocks run in parallel, so an entry added to one needs a partner in the other and
    // a new loop limit. The third pair, 25×3 with stock 0, yields the item whose is_zero is true.
    const char *const sizes[] = {"50×6", "38×5", "25×3", "63×8", "76×6", "100×10", "32×4"};
    const double stocks[] = {48, 9, 0, 12, 6, 3, 20};
    for (int i = 0; i < 7; ++i) {
        const QString spec = QString::fromUtf8(sizes[i]);
        // The first bar alone can carry the flag, when the form says thickness 6 and width 50.
        // With other dimensions size_exact is false on every item.
        const bool exact =
            i == 0 && thickness == QLatin1String("6") && width == QLatin1String("50");
        // The ids run 12, 22, 32 and so on to 72, which keeps them clear of 14 and 15, used by the
        // other two groups.
        flat.append(stockFormsExistingItem(12 + i * 10, QStringLiteral("Barra chata ") + spec, spec,
                                           exact, stocks[i], "raw_material"));
    }
    // The flat group reports a count of 10 but lists 7 items, which leaves 3 unlisted. The counts
    // 10, 1 and 1 add up to the total of 12 below, so they have to change together. The leftover
    // group has no photo_url key.
    const QJsonArray groups{
        QJsonObject{{"key", "flat"},
                    {"name", "Barra chata"},
                    {"photo_url", "/uploads/stock/bars.jpg"},
                    {"count", 10},
                    {"score", 80},
                    {"stock_types", QJsonArray{"raw_material"}},
                    {"items", flat}},
        QJsonObject{{"key", "round"},
                    {"name", "Barra redonda"},
                    {"photo_url", "/uploads/stock/pipe.jpg"},
                    {"count", 1},
                    {"score", 62},
                    {"stock_types", QJsonArray{"raw_material"}},
                    {"items", QJsonArray{stockFormsExistingItem(15, "Barra redonda Ø25", "Ø25",
                                                                false, 18, "raw_material")}}},
        QJsonObject{{"key", "leftover"},
                    {"name", "Sobras de barra"},
                    {"count", 1},
                    {"score", 40},
                    {"stock_types", QJsonArray{"material_reuse"}},
                    {"items", QJsonArray{stockFormsExistingItem(14, "Sobra de barra chata", "",
                                                                false, 6, "material_reuse")}}},
    };
    // The requested type changes this one number; the groups and the total stay as they are. No
    // type or raw material gives 11, the 10 flat bars and the round one; leftovers give 1; another
    // type, such as tool, gives 0. The figures must agree with type_counts below.
    const QString type = request.queryValue(QStringLiteral("stock_type"));
    const int inType = type.isEmpty() || type == QLatin1String("raw_material") ? 11
                       : type == QLatin1String("material_reuse")               ? 1
                                                                               : 0;
    return {{"ok", true},
            {"total", 12},
            {"total_in_type", inType},
            {"type_counts", QJsonArray{QJsonObject{{"stock_type", "raw_material"},
                                                   {"count", 11},
                                                   {"label", "Matéria-prima"}},
                                       QJsonObject{{"stock_type", "material_reuse"},
                                                   {"count", 1},
                                                   {"label", "Sobra para reaproveitar"}}}},
            {"groups", groups},
            {"can_adjust", true},
            {"ui", stockFormsExistingUi()}};
}

// Shared by the type list and the size list. The caption more takes two numbers, which fit the
// count of rows sent and the total from stockFormsCatalogSizes, for example 40 and 120.
QJsonObject stockFormsCatalogUi()
{
    return {{"types", "Tipos do catálogo"},     {"sizes", "Medidas"},
            {"size_filter", "Filtrar medidas"}, {"more", "Mostrando %d de %d medidas"},
            {"skip", "Continuar sem medida"},   {"applied", "Preenchido pelo catálogo"}};
}

// Narrows the two catalog types by the text in q. The spec_name given out here is what
// stockFormsCatalogSizes compares with its type parameter, so the name of the flat bar must be the
// same in both.
QJsonObject stockFormsCatalogTypes(const KLocalHttpRequest &request)
{
    const QString q = request.queryValue(QStringLiteral("q"))
                          .replace(QLatin1Char('+'), QLatin1Char(' '))
                          .trimmed();
    const QJsonArray all{
        QJsonObject{{"symbol", "FB"},
                    {"spec_name", "Barra chata"},
                    {"stock_type", "raw_material"},
                    {"unit_type", "m"}},
        QJsonObject{{"symbol", "L"},
                    {"spec_name", "Cantoneira"},
                    {"stock_type", "raw_material"},
                    {"unit_type", "m"}},
    };
    QJsonArray types;
    for (const QJsonValue &type : all) {
        const QString name = type.toObject().value("spec_name").toString();
        // The match works in both directions and ignores case. The unfinished text "barra" is
        // found in "Barra chata", and the longer text "barra chata 50" contains that name, so both
        // offer the flat bar. An empty q keeps both types.
        if (q.isEmpty() || name.contains(q, Qt::CaseInsensitive) ||
            q.contains(name, Qt::CaseInsensitive))
            types.append(type);
    }
    return {{"ok", true}, {"ui", stockFormsCatalogUi()}, {"types", types}};
}

/// The flat bar sizes: widths 20 to 150 by thicknesses 3 to 12, 120 in all.
QJsonObject stockFormsCatalogSizes(const KLocalHttpRequest &request)
{
    // The name is compared whole below, so Barra+chata has to become "Barra chata" first or it
    // would match nothing.
    const QString type =
        request.queryValue(QStringLiteral("type")).replace(QLatin1Char('+'), QLatin1Char(' '));
    const QString q = request.queryValue(QStringLiteral("q"))
                          .replace(QLatin1Char('+'), QLatin1Char(' '))
                          .trimmed();
    QJsonArray rows;
    int total = 0;
    // Any other type, Cantoneira included, falls through to an ok answer with no rows and a total
    // of 0.
    if (type == QLatin1String("Barra chata")) {
        // Twelve widths by ten thicknesses make the 120 sizes. Their order also fixes the ids, so
        // a value inserted in either list shifts the id of the sizes after it.
        const int widths[] = {20, 25, 32, 38, 44, 50, 63, 76, 89, 100, 125, 150};
        const int thicknesses[] = {3, 4, 5, 6, 8, 9, 10, 11, 12, 16};
        int id = 500;
        for (int width : widths) {
            for (int thickness : thicknesses) {
                // Counted before the filter, so a size keeps its id whatever q is. 50×6 has five
                // widths of ten sizes and three thinner ones before it, which makes it 554 both in
                // the full list and in a filtered one.
                ++id;
                const QString label = QStringLiteral("%1×%2").arg(width).arg(thickness);
                // A plain substring test on the label. With q as 50 it keeps the widths 50 and
                // 150, 20 sizes in all.
                if (!q.isEmpty() && !label.contains(q))
                    continue;
                // Counts each match, also those past the 40 rows that are sent. Without a filter
                // the answer has 40 rows and a total of 120, which tells the client that the list
                // was cut.
                ++total;
                if (rows.size() < 40)
                    rows.append(QJsonObject{{"id", id},
                                            {"label", label},
                                            {"spec_name", QStringLiteral("Barra chata ") + label},
                                            {"thickness_mm", thickness},
                                            {"width_mm", width},
                                            {"height_mm", 0},
                                            {"standard_length_mm", 6000},
                                            {"material", "SS400"}});
            }
        }
    }
    return {{"ok", true}, {"ui", stockFormsCatalogUi()}, {"rows", rows}, {"total", total}};
}

/// A form's fields, URL-encoded or multipart (the photo's file name as "photo").
QHash<QString, QString> stockFormsFields(const KLocalHttpRequest &request)
{
    // An empty optional means there are no multipart parts to use, and the body is then read as
    // URL-encoded. Both ways end in the same map, so the code after this need not know which one
    // the client sent.
    const std::optional<QList<KSamplePart>> parts = kSampleMultipart(request);
    if (!parts)
        return kSampleUrlEncodedFields(request.body);
    QHash<QString, QString> fields;
    // A file part leaves just its file name and its content is dropped; stockFormsCreate asks only
    // whether photo is present. When a name comes twice, insert lets the later part win.
    for (const KSamplePart &part : *parts)
        fields.insert(part.name, part.file ? part.fileName : QString::fromUtf8(part.value));
    return fields;
}

QJsonValue stockFormsNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && value > 0 ? QJsonValue(value) : QJsonValue();
}

// The text carries no zone, so whoever reads created_at has to know that it is Japan time.
QString stockFormsNow()
{
    return kSampleJapanNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Checks the name and quantity before it loads the world, so a refused form leaves the stock
// untouched. Refusals go out with status 200 and ok false; the client has to look at ok, not at
// the status. The route has already made sure that person is not empty.
void stockFormsCreate(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                      const QHash<QString, QString> &fields, const QJsonObject &person)
{
    const QString name = fields.value("name").trimmed();
    bool numeric = false;
    const double quantity = fields.value("quantity").toDouble(&numeric);
    // The name is already trimmed, so one made of spaces counts as empty. The refused word is
    // matched with its case: "Erro" is accepted.
    if (name.isEmpty() || name == QLatin1String("ERRO")) {
        dadiAnswerJson(exchange, 200, R"({"ok":false,"error":"Nome recusado pelo servidor."})");
        return;
    }
    // A missing or blank quantity is not numeric and is refused here. Zero passes, so an item can
    // be registered with no stock.
    if (!numeric || quantity < 0) {
        dadiAnswerJson(exchange, 200, R"({"ok":false,"error":"Quantidade inválida."})");
        return;
    }
    QJsonObject world = kSampleStockWorld(server);
    QJsonObject items = world.value("items").toObject();
    // Takes the first free number from 17 up, so a gap is filled before the numbers grow: with 17
    // and 19 taken, the new item gets 18. Items are keyed by their id as text, hence the
    // conversion in the lookup.
    int id = 17;
    while (items.contains(QString::number(id)))
        ++id;
    const QString type = fields.value("stock_type");
    const QJsonObject meta = stockFormsMeta();
    // Starts as the raw type, so a type that meta does not list is shown by its value instead of a
    // blank label.
    QString typeLabel = type;
    for (const QJsonValue &entry : meta.value("types").toArray()) {
        if (entry.toObject().value("value").toString() == type)
            typeLabel = entry.toObject().value("label").toString();
    }
    // Stays empty when map_zone_id is missing or matches no location; 5 gives "Gaveteiro A2".
    QString location;
    for (const QJsonValue &entry : meta.value("locations").toArray()) {
        if (entry.toObject().value("value").toString() == fields.value("map_zone_id"))
            location = entry.toObject().value("label").toString();
    }
    // Only dimensions with a usable value get a key. These are the same keys that stockFormsReturn
    // writes, so an item's dims look alike whichever action set them.
    QJsonObject dims;
    for (const char *key :
         {"dimension_thickness", "dimension_width", "dimension_height", "dimension_length"}) {
        const QJsonValue value = stockFormsNumber(fields.value(QLatin1String(key)));
        if (!value.isNull())
            dims[QLatin1String(key)] = value;
    }
    // The history opens with one movement from 0 to the quantity, so its resulting_stock equals
    // stock from the start. The version begins at 1 and stockFormsReturn raises it.
    const QJsonObject item{
        {"id", id},
        {"name", name},
        {"code", QStringLiteral("MAT-%1").arg(id, 4, 10, QLatin1Char('0'))},
        {"stock_type", type},
        {"stock_type_label", typeLabel},
        {"stock", quantity},
        {"unit", fields.value("unit_type")},
        {"photo_url", fields.contains("photo") ? "/uploads/stock/box.jpg" : ""},
        {"location", location},
        {"specification", fields.value("specification_text").trimmed()},
        {"dims", dims},
        {"history", QJsonArray{QJsonObject{{"movement_type", "in"},
                                           {"quantity", quantity},
                                           {"performed_by_name", person.value("name")},
                                           {"performed_by_photo_url", person.value("photo_url")},
                                           {"previous_stock", 0},
                                           {"resulting_stock", quantity},
                                           {"created_at", stockFormsNow()}}}},
        {"version", 1}};
    // Qt's JSON objects are values, so items is a copy taken out of world. The new item has to go
    // into items, items back into world, and world into the save; leaving out a step would lose
    // the item.
    items[QString::number(id)] = item;
    world["items"] = items;
    kSampleStockSave(server, world);
    // section(' ', 0, 0) keeps the text before the first space, so "Ana Souza" is answered as
    // "Ana". The item's history keeps the full name.
    dadiAnswerJson(
        exchange, 200,
        stockFormsJson({{"ok", true},
                        {"operator_name", person.value("name").toString().section(' ', 0, 0)},
                        {"item", QJsonObject{{"id", id}, {"name", name}}}}));
}

// Replaces the dimensions of an existing item and notes it in the history; the stock quantity does
// not change. Both refusals return before anything is saved.
void stockFormsReturn(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                      const QHash<QString, QString> &fields, const QJsonObject &person)
{
    QJsonObject world = kSampleStockWorld(server);
    QJsonObject items = world.value("items").toObject();
    // Used as text, the way the items are keyed. A missing field gives an empty text and normally
    // ends in the "not found" answer.
    const QString id = fields.value("item_id");
    if (!items.contains(id)) {
        dadiAnswerJson(exchange, 200, R"({"ok":false,"error":"Item não encontrado."})");
        return;
    }
    QJsonObject item = items.value(id).toObject();
    QJsonObject dims;
    // The form and the stored item name the dimensions differently. sent[i] is stored under
    // kept[i], so the order of the two lists must match.
    const char *const sent[] = {"thickness_mm", "width_mm", "height_mm", "length_mm"};
    const char *const kept[] = {"dimension_thickness", "dimension_width", "dimension_height",
                                "dimension_length"};
    for (int i = 0; i < 4; ++i) {
        const QJsonValue value = stockFormsNumber(fields.value(QLatin1String(sent[i])));
        if (!value.isNull())
            dims[QLatin1String(kept[i])] = value;
    }
    // Zero and unreadable values were left out above, so an empty object means that no dimension
    // was greater than zero.
    if (dims.isEmpty()) {
        dadiAnswerJson(exchange, 200, R"({"ok":false,"error":"Informe as medidas."})");
        return;
    }
    // The whole set is replaced, not merged: an item with thickness 6 and width 50 that comes back
    // with only length 800 keeps just the length.
    item["dims"] = dims;
    // A missing version reads as 0 and so becomes 1.
    item["version"] = item.value("version").toInt() + 1;
    const double stock = item.value("stock").toDouble();
    QJsonArray history = item.value("history").toArray();
    // The newest entry goes first. A quantity of 0 with the same stock before and after marks a
    // change that moved nothing.
    history.prepend(QJsonObject{{"movement_type", "edit"},
                                {"quantity", 0},
                                {"performed_by_name", person.value("name")},
                                {"performed_by_photo_url", person.value("photo_url")},
                                {"previous_stock", stock},
                                {"resulting_stock", stock},
                                {"created_at", stockFormsNow()}});
    // Keeps the 8 newest entries; since new ones are put in front, the oldest are at the end.
    while (history.size() > 8)
        history.removeLast();
    item["history"] = history;
    // The edited copies go back from the inside out, as in stockFormsCreate, before the save.
    items[id] = item;
    world["items"] = items;
    kSampleStockSave(server, world);
    dadiAnswerJson(
        exchange, 200,
        stockFormsJson(
            {{"ok", true}, {"operator_name", person.value("name").toString().section(' ', 0, 0)}}));
}

// Authorization comes first, then one branch for each op, each ending in a return. meta is what
// remains at the end, so a new op needs its branch above the test that answers 400; a missing op
// ends there too.
const KSampleRoute stockFormsMetaRoute(
    "GET", "/api/mobile/v1/stock_forms.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const QString op = exchange->request().queryValue(QStringLiteral("op"));
        if (op == QLatin1String("catalog_types")) {
            dadiAnswerJson(exchange, 200,
                           stockFormsJson(stockFormsCatalogTypes(exchange->request())));
            return;
        }
        if (op == QLatin1String("catalog_sizes")) {
            dadiAnswerJson(exchange, 200,
                           stockFormsJson(stockFormsCatalogSizes(exchange->request())));
            return;
        }
        if (op == QLatin1String("catalog_families")) {
            dadiAnswerJson(exchange, 200, stockFormsJson(kSampleStockJisFamilies()));
            return;
        }
        if (op == QLatin1String("catalog_family_sizes")) {
            const KLocalHttpRequest &request = exchange->request();
            // Only the exact text 1 asks for the stock items; a missing with_items, 0 or true
            // leaves them out.
            dadiAnswerJson(
                exchange, 200,
                stockFormsJson(kSampleStockJisSizes(
                    request.queryValue(QStringLiteral("type")),
                    request.queryValue(QStringLiteral("with_items")) == QLatin1String("1"))));
            return;
        }
        if (op == QLatin1String("existing")) {
            dadiAnswerJson(exchange, 200, stockFormsJson(stockFormsExisting(exchange->request())));
            return;
        }
        if (op != QLatin1String("meta")) {
            dadiAnswerJson(exchange, 400, R"({"ok":false,"error":"Operação desconhecida."})");
            return;
        }
        dadiAnswerJson(exchange, 200, stockFormsJson(stockFormsMeta()));
    });

// The checks run in a fixed order: authorization, action, operator. An unknown action therefore
// gets status 400 even without a badge, and a known one without an operator gets status 200 with
// operator_required.
const KSampleRoute stockFormsPost(
    "POST", "/api/mobile/v1/stock_forms.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const QHash<QString, QString> fields = stockFormsFields(exchange->request());
        const QString action = fields.value("action");
        // Lets just two actions through, which the final else relies on. An action added here also
        // needs its own branch below, or it would run as a return.
        if (action != QLatin1String("create_item") &&
            action != QLatin1String("process_return_reuse")) {
            dadiAnswerJson(exchange, 400, R"({"ok":false,"error":"Ação desconhecida."})");
            return;
        }
        // An empty object means that the badge text gave no operator. Stopping here lets both
        // actions use the name and photo from person without a check of their own.
        const QJsonObject person = kSampleStockPerson(fields.value("operator_payload").trimmed());
        if (person.isEmpty()) {
            dadiAnswerJson(exchange, 200,
                           R"({"ok":false,"operator_required":true,"error":"Crachá obrigatório"})");
            return;
        }
        if (action == QLatin1String("create_item"))
            stockFormsCreate(server, exchange, fields, person);
        else
            stockFormsReturn(server, exchange, fields, person);
    });

} // namespace
