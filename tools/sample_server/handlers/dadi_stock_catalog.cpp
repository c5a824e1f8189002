// The shop floor's picture catalog of stock: 60 items over three locations (two groups; the
// yard has only a name), two stock types and four categories, 24 per page, filtered by type,
// location, category and search text; with category=fixed_assets the location's fixed assets.
//   GET dadi_stock_page.php?[type=…]&[map_zone_id=N]&[category=…]&[q=…]&page=N
//   GET dadi_stock_page.php?action=item&id=N: one item's detail (figures, places, suppliers,
//   movements or only the older history, server texts); item 3004 may not be moved here.
//   GET dadi_stock_page.php?scan=<code>[&type=…]: "STK-0012" finds one item, "PAR-10" two.
//   POST dadi_stock_page.php {"action":"adjust"|"request",…}: a stock move or a purchase request,
//   only under an operator's badge ("EMP-0042" is Ana); moves change the item's stock and
//   movements, requests its requested quantity, for as long as the server runs.
// The items carry the awkward values a floor catalog meets: stock 0, negative, fractional and
// absent; a size of "-" with and without a code; a one-letter name, a name of blanks, a name
// starting outside the BMP; requested quantities whole, fractional and zero. Texts are
// Portuguese, as the demo company's server writes them.
#include "handlers/auth.h"
#include "handlers/dadi_phrases.h"
#include "sample_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Items per answered list page. The 60 items make three pages of 24, 24 and 12.
constexpr int kCatalogPerPage = 24;

// A storage location. An empty label means the zone has a name only, so code that shows a location
// takes the label if it has text and the name otherwise.
struct CatalogZone {
    int id;
    const char *label;
    const char *name;
};

// The order matters: catalogItems() spreads its items over this table by index, and the list
// answer takes the first two entries as the main hall's zones. A zone added here also needs the
// modulus in catalogItems() and the zone groups changed.
const CatalogZone kCatalogZones[] = {
    {4, "Depósito A", "DEP-A"},
    {5, "Depósito B", "DEP-B"},
    {7, "", "Pátio de chapas"},
};

struct CatalogKey {
    const char *key;
    const char *label;
};

// The keys are what the type and category parameters are compared with; the labels are only shown.
// The order of both tables is also the order in which the counts are answered.
const CatalogKey kCatalogTypes[] = {{"materials", "Materiais"}, {"consumables", "Consumíveis"}};
const CatalogKey kCatalogCategories[] = {
    {"chapas", "Chapas"}, {"perfis", "Perfis"}, {"tubos", "Tubos"}, {"fixacao", "Fixação"}};
const char *const kCatalogPhotos[] = {"bars", "sheet", "pipe", "bolts", "profile", "box"};

// One item as it is answered, with its type, category and zone repeated beside the JSON so that
// the filters can compare them directly. catalogItems() sets both from the same values.
struct CatalogItem {
    QJsonObject json;
    QString type;
    QString category;
    int zone = 0;
};

// Builds the same items at each call, purely from the index i; the id is 3001 + i. catalogUnit()
// and catalogDetail() work back from the id or the position to this index, so neither the
// numbering nor the order may change alone.
QList<CatalogItem> catalogItems()
{
    static const char *const names[] = {"Chapa xadrez 3 mm",        "Barra chata aço 1020",
                                        "Tubo quadrado 40 × 40",    "Cantoneira abas iguais",
                                        "Perfil U enrijecido",      "Parafuso sextavado M12",
                                        "Arruela lisa 1/2\"",       "Tubo redondo inox",
                                        "Chapa galvanizada 1,5 mm", "Viga I 6\"",
                                        "Porca autotravante M10",   "Barra redonda 25 mm"};
    QList<CatalogItem> items;
    // The moduli mix the properties: the zone follows i % 3, the category i % 4, the name i % 12.
    // Item 3023 has i = 22, so it is named "Porca autotravante M10 · lote 2", lies in zone 5 and
    // belongs to "tubos".
    for (int i = 0; i < 60; ++i) {
        CatalogItem item;
        QJsonObject o;
        const int id = 3001 + i;
        o["id"] = id;
        QString name = QString::fromUtf8(names[i % 12]);
        if (i >= 12)
            name += QStringLiteral(" · lote %1").arg(i / 12 + 1);
        o["code"] = QStringLiteral("MAT-%1").arg(id);
        o["dimensions_label"] =
            i % 3 == 0 ? QStringLiteral("%1 × %2 mm").arg(20 + i % 7 * 10).arg(3 + i % 4)
                       : QStringLiteral("6 x %1").arg(100 + i * 5);
        // A whole number from 0 to 18, forced to 0 for i = 4, 13, 22 and so on. Item 3007 has i =
        // 6, so 42 % 19 gives it 4.
        double stock = (i * 7) % 19;
        if (i % 9 == 4)
            stock = 0;
        // Empty stands for an item without any balance, which is not the same as a balance of 0:
        // the number is then left out of the JSON and only a dash is sent as its label.
        std::optional<double> shown = stock;
        QString unit = i % 3 == 0 ? QStringLiteral("pç") : QStringLiteral("m");
        // The special items replace the regular values set above. The name is stored in the object
        // only after the switch, so a case changes the variable, while size and code are
        // overwritten in the object itself.
        switch (i) {
        case 1: // fractional stock
            shown = 0.5;
            break;
        case 2: // a negative balance
            shown = -2;
            break;
        case 3: // no balance at all
            shown.reset();
            break;
        case 5: // one-letter name, "-" size and no code
            name = QStringLiteral("X");
            o["dimensions_label"] = QStringLiteral("-");
            o["code"] = QString();
            break;
        case 6: // "-" size with a code
            name = QStringLiteral("   ");
            o["dimensions_label"] = QStringLiteral("-");
            o["code"] = QStringLiteral("AB-1");
            break;
        // The first character lies outside the BMP and takes two UTF-16 units in a QString, so a
        // reader that cuts the name after one unit gets half a character.
        case 7:
            name = QStringLiteral("𠀋x chapa especial");
            break;
        default:
            break;
        }
        o["name"] = name;
        if (shown) {
            o["current_stock"] = *shown;
            // The label is written with a decimal comma: item 3002 holds 0.5 and shows "0,5 m".
            // catalogStockLabel() writes the same form after a move.
            o["current_stock_label"] =
                QString::number(*shown).replace(QLatin1Char('.'), QLatin1Char(',')) +
                QLatin1Char(' ') + unit;
        } else {
            o["current_stock_label"] = QStringLiteral("—");
        }
        // The other items have no such key at all, so a reader meets an absent quantity as well as
        // the explicit 0 of item 3012.
        if (i == 0 || i == 9)
            o["purchase_requested_quantity"] = 2.0;
        else if (i == 10)
            o["purchase_requested_quantity"] = 2.5;
        else if (i == 11)
            o["purchase_requested_quantity"] = 0;
        // Items with i % 5 == 4 get no photo key, which is a different case from item 3009, whose
        // address is set to "missing.jpg".
        if (i == 8)
            o["photo_url"] = QStringLiteral("/uploads/stock/missing.jpg");
        else if (i % 5 != 4)
            o["photo_url"] = QStringLiteral("/uploads/stock/%1.jpg")
                                 .arg(QString::fromLatin1(kCatalogPhotos[i % 6]));
        // The type hangs on the same remainder as the category: the 15 consumables are exactly the
        // items of "fixacao", and the other three categories hold materials only.
        item.type = QString::fromLatin1(kCatalogTypes[i % 4 == 3 ? 1 : 0].key);
        item.category = QString::fromLatin1(kCatalogCategories[i % 4].key);
        item.zone = kCatalogZones[i % 3].id;
        o["type"] = item.type;
        o["category"] = item.category;
        o["map_zone_id"] = item.zone;
        item.json = o;
        items.append(item);
    }
    return items;
}

// Zones other than 4 and 5, including 0 for no zone chosen, have no assets and give an empty
// array. Photo, status and quantity are left out of some entries, so a reader can't count on those
// keys.
QJsonArray catalogAssets(int zone)
{
    QJsonArray assets;
    if (zone == 4) {
        assets.append(QJsonObject{{"id", 71},
                                  {"name", "Ponte rolante 5 t"},
                                  {"photo_url", "/uploads/stock/profile.jpg"},
                                  {"code", "PAT-0071"},
                                  {"category", "Movimentação"},
                                  {"location", "Depósito A"},
                                  {"status_label", "Em uso"},
                                  {"quantity", 1}});
        assets.append(QJsonObject{{"id", 72},
                                  {"name", "Empilhadeira elétrica"},
                                  {"code", "PAT-0072"},
                                  {"category", "Movimentação"},
                                  {"location", "Depósito A"},
                                  {"status_label", "Em manutenção"}});
        assets.append(QJsonObject{{"id", 73},
                                  {"name", "Estante porta-paletes"},
                                  {"photo_url", "/uploads/stock/box.jpg"},
                                  {"code", "PAT-0073"},
                                  {"category", "Armazenagem"},
                                  {"location", "Depósito A"},
                                  {"quantity", 6}});
    } else if (zone == 5) {
        assets.append(QJsonObject{{"id", 81},
                                  {"name", "Serra de fita horizontal"},
                                  {"photo_url", "/uploads/stock/drill.jpg"},
                                  {"code", "PAT-0081"},
                                  {"category", "Máquinas"},
                                  {"location", "Depósito B"},
                                  {"status_label", "Em uso"}});
    }
    return assets;
}

// Counts the scope's items under each of the first size keys, by type or by category. A key
// without items is still listed with a count of 0, and size must not exceed the length of the
// table.
QJsonArray catalogCounted(const CatalogKey *keys, int size, const QList<CatalogItem> &scope,
                          bool byType)
{
    QJsonArray out;
    for (int i = 0; i < size; ++i) {
        const QString key = QString::fromLatin1(keys[i].key);
        int count = 0;
        for (const CatalogItem &item : scope)
            count += (byType ? item.type : item.category) == key ? 1 : 0;
        out.append(QJsonObject{
            {"key", key}, {"label", QString::fromUtf8(keys[i].label)}, {"count", count}});
    }
    return out;
}

// The entry of the server's state that holds the changes made by POST. It is one object keyed by
// the item id as text; an item's value may hold current_stock, purchase_requested_quantity and
// movements, and a key is present only once a POST has set it.
const QString kCatalogWorldKey = QStringLiteral("dadi_stock_catalog_world");

// Returns a copy, empty as long as nothing has been stored. A change to it counts only after it is
// inserted into the state again under the same key.
QJsonObject catalogWorld(KSampleServer &server)
{
    return server.state().value(kCatalogWorldKey).toJsonObject();
}

// Must follow the same rule as catalogItems(), or an item's unit would change with its first move.
// For 3004 the index is 3, so the unit is "pç".
QString catalogUnit(int id)
{
    return (id - 3001) % 3 == 0 ? QStringLiteral("pç") : QStringLiteral("m");
}

// Twelve significant digits instead of the default six keep large balances out of exponent form,
// and still round away binary noise: 0.1 + 0.2 shows as "0,3".
QString catalogStockLabel(double stock, int id)
{
    return QString::number(stock, 'g', 12).replace(QLatin1Char('.'), QLatin1Char(',')) +
           QLatin1Char(' ') + catalogUnit(id);
}

/// The catalog as the moves and requests made so far left it.
QList<CatalogItem> catalogCurrent(KSampleServer &server)
{
    // The untouched catalog is built once and never altered; the changes go into a copy of the
    // list, so a fresh state brings the original figures back.
    static const QList<CatalogItem> base = catalogItems();
    const QJsonObject world = catalogWorld(server);
    if (world.isEmpty())
        return base;
    QList<CatalogItem> items = base;
    for (CatalogItem &item : items) {
        const int id = item.json.value("id").toInt();
        const QJsonObject state = world.value(QString::number(id)).toObject();
        // Only keys that a POST has stored replace the built values. The label is rebuilt together
        // with the number, since the two would otherwise disagree; item 3004, which starts without
        // a balance, gains both here after an incoming move.
        if (state.contains("current_stock")) {
            item.json["current_stock"] = state.value("current_stock");
            item.json["current_stock_label"] =
                catalogStockLabel(state.value("current_stock").toDouble(), id);
        }
        if (state.contains("purchase_requested_quantity"))
            item.json["purchase_requested_quantity"] = state.value("purchase_requested_quantity");
    }
    return items;
}

// The headings and button words sent with an item's detail. The reference stays valid because the
// object is a function static.
const QJsonObject &catalogTexts()
{
    static const QJsonObject texts{{"balance", "Saldo"},
                                   {"minimum", "Mínimo"},
                                   {"size", "Medida"},
                                   {"location", "Local"},
                                   {"model", "Modelo"},
                                   {"status", "Situação"},
                                   {"operator", "Operador"},
                                   {"updated", "Atualizado em"},
                                   {"purchase_active", "Em compra"},
                                   {"purchase_open", "Pedir compra"},
                                   {"out", "Saída"},
                                   {"in", "Entrada"},
                                   {"qr", "Código QR"},
                                   {"print", "Imprimir etiquetas"},
                                   {"places", "Onde está guardado"},
                                   {"suppliers", "Fornecedores"},
                                   {"purchases", "compras"},
                                   {"last_purchase", "última em"},
                                   {"movements", "Últimas movimentações"},
                                   {"no_movements", "Nenhuma movimentação ainda"},
                                   {"detail", "Material do estoque"}};
    return texts;
}

// The balance after the move is derived here, so it can't contradict the quantity: "out" subtracts
// and any other type adds. An "out" of 5 from 13 gives 8. The type is wrapped for the comparison
// because comparing two char pointers would compare addresses.
QJsonObject catalogMove(const char *type, double qty, double before, const char *who,
                        const char *when, const char *source, const char *notes = "")
{
    const double after = QLatin1String(type) == QLatin1String("out") ? before - qty : before + qty;
    return {{"type", type}, {"qty", qty},     {"before", before}, {"after", after},
            {"who", who},   {"notes", notes}, {"when", when},     {"source", source}};
}

/// One catalog item's detail, or an empty object when there is no such item.
QJsonObject catalogDetail(const QList<CatalogItem> &all, int id, const QJsonArray &recorded)
{
    // The position found is used below as the index i of catalogItems(), so the list passed in
    // must be the whole catalog in its built order. With a filtered list, units, minimums and the
    // other derived fields would belong to another item.
    qsizetype index = -1;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all.at(i).json.value("id").toInt() == id)
            index = i;
    }
    if (index < 0)
        return {};
    const int i = int(index);
    const CatalogItem &entry = all.at(index);
    QJsonObject item = entry.json;
    // Reads as 0 when the item has no balance, which is why the level below tests for the key
    // before it looks at the number.
    const double stock = item.value("current_stock").toDouble();
    // Gives a minimum of 4, 6 or 8, by i % 3.
    const double minimum = 4 + i % 3 * 2;
    const QString unit = i % 3 == 0 ? QStringLiteral("pç") : QStringLiteral("m");
    item["stock_type"] = entry.type;
    item["stock_type_label"] =
        entry.type == u"materials" ? QStringLiteral("Materiais") : QStringLiteral("Consumíveis");
    // The order of the tests decides the level: a missing balance is "unknown", then 0 and less is
    // "zero", then anything under the minimum is "critical". Item 3002 with 0.5 against a minimum
    // of 6 is critical, item 3003 with -2 is zero, and item 3004 is unknown until it has been
    // moved.
    if (!item.contains("current_stock"))
        item["stock_level"] = QStringLiteral("unknown");
    else if (stock <= 0)
        item["stock_level"] = QStringLiteral("zero");
    else if (stock < minimum)
        item["stock_level"] = QStringLiteral("critical");
    else
        item["stock_level"] = QStringLiteral("ok");
    // An unknown level has no wording and gets an empty label.
    const QString level = item.value("stock_level").toString();
    item["stock_level_label"] = level == u"zero"       ? QStringLiteral("Sem estoque")
                                : level == u"critical" ? QStringLiteral("Abaixo do mínimo")
                                : level == u"ok"       ? QStringLiteral("Normal")
                                                       : QString();
    item["minimum_stock_label"] = QStringLiteral("%1 %2").arg(minimum).arg(unit);
    // Every third item repeats its size in its size description, which shows once.
    item["specification"] = i % 3 == 0   ? item.value("dimensions_label").toString()
                            : i % 3 == 1 ? QStringLiteral("Aço SAE 1020")
                                         : QStringLiteral("-");
    // Kept without the shelf, because the places below use the bare location while the item's own
    // field adds "Prateleira" and a number from 1 to 5.
    QString location;
    for (const CatalogZone &z : kCatalogZones) {
        if (z.id == entry.zone)
            location = QString::fromUtf8(*z.label ? z.label : z.name);
    }
    item["location"] = location + QStringLiteral(" · Prateleira %1").arg(1 + i % 5);
    item["model"] = i % 2 == 0 ? QStringLiteral("Gerdau") : QStringLiteral("-");
    item["status_label"] = i % 4 == 1 ? QStringLiteral("-") : QStringLiteral("Ativo");
    item["status"] = QStringLiteral("active");
    // Items at odd positions carry neither an operator nor an update time. The day runs from 10
    // upwards and stays below 28, so it has two digits without padding and is valid in March.
    if (i % 2 == 0) {
        item["operator"] = i % 4 == 0 ? QStringLiteral("Ana Lima") : QStringLiteral("Kenji Tanaka");
        item["updated_at"] = QStringLiteral("2026-03-%1 14:05").arg(10 + i % 18);
    }
    if (i % 6 == 0)
        item["notes"] = QStringLiteral("Separar as peças com marcação vermelha para a linha 2; "
                                       "não usar em peças de solda estrutural.");
    // Computed from the id alone, so an item keeps its token between calls. For 3001 the product
    // is 23764919, the remainder 40887 and the token "STK-3001-9FB7".
    const QString token =
        QStringLiteral("STK-%1-%2").arg(id).arg(QString::number(id * 7919 % 65536, 16).toUpper());
    // Items with i % 5 == 3 have neither key, so a reader must cope with an item that has no code
    // to show.
    if (i % 5 != 3) {
        item["qr_url"] = QStringLiteral("https://core.brisel.test/m/stock?qr=") + token;
        item["qr_token"] = token;
    }

    QJsonObject answer;
    answer["ok"] = true;
    answer["item"] = item;
    answer["texts"] = catalogTexts();
    // The key is sent only to forbid; for the other items it is absent rather than true.
    if (id == 3004)
        answer["can_manage"] = false;
    const QString photo = item.value("photo_url").toString();
    QJsonArray places;
    // The remainder by 4 decides the number of places: two for 0, one for 1 and 3, none for 2. In
    // the last case the array is still sent, but empty.
    if (i % 4 != 2) {
        places.append(
            QJsonObject{{"photo_url", photo},
                        {"location", location},
                        {"name", QStringLiteral("Prateleira %1 · gaveta inferior, ao lado "
                                                "das chapas de reposição")
                                     .arg(1 + i % 5)},
                        {"stock_label", item.value("current_stock_label")},
                        {"stock_level", level}});
    }
    if (i % 4 == 0) {
        places.append(QJsonObject{{"location", "-"},
                                  {"name", "Reserva da manutenção"},
                                  {"stock_label", QStringLiteral("0 %1").arg(unit)},
                                  {"stock_level", "zero"}});
    }
    answer["places"] = places;
    QJsonArray suppliers;
    // The second supplier has no purchases and an empty date, the case in which there is no last
    // purchase to show. Items with remainder 1 or 2 answer an empty array.
    if (i % 4 == 0 || i % 4 == 3) {
        suppliers.append(QJsonObject{
            {"name", "Aços Paulista Ltda."}, {"purchases", 12}, {"last", "2026-02-18"}});
        suppliers.append(QJsonObject{{"name", "Ferragens Kanto"}, {"purchases", 0}, {"last", ""}});
    }
    answer["suppliers"] = suppliers;
    // Sample moves, newest first, with balances set relative to the item's present stock. They are
    // built for any item but used only where i % 4 is 0 or 3.
    QJsonArray moves{
        catalogMove("out", 5, stock + 3, "Ana Lima", "2026-03-12 09:41", "Ordem 42",
                    "Corte para a base do transportador"),
        catalogMove("in", 8, stock - 5, "Kenji Tanaka", "2026-03-05 16:20", "Recebimento"),
        catalogMove("out", 3, stock + 0, "Bruno Lima", "2026-02-27 11:02", "")};
    // Recorded moves come first, as they are newer than the samples. They also take the place of
    // the "history" answer: an item with i % 4 == 1 sends only "history" until its first recorded
    // move, and only "movements" from then on.
    if (!recorded.isEmpty()) {
        QJsonArray newest = recorded;
        if (i % 4 == 0 || i % 4 == 3) {
            for (const QJsonValue &move : moves)
                newest.append(move);
        }
        answer["movements"] = newest;
    } else if (i % 4 == 0 || i % 4 == 3)
        answer["movements"] = moves;
    else if (i % 4 == 1) // only the older history
        answer["history"] =
            QJsonArray{catalogMove("in", 20, 0, "Kenji Tanaka", "2025-11-14 08:15", "Inventário")};
    else
        answer["movements"] = QJsonArray();
    return answer;
}

/// The items a scanned code finds, as the catalog lists them plus their location.
QByteArray catalogScan(const QList<CatalogItem> &all, const QString &code)
{
    QJsonArray items;
    // Returns a copy of the item with its location added, or an empty object for an unknown id, so
    // a caller may change the result without touching the catalog.
    const auto located = [&all](int id) {
        for (const CatalogItem &item : all) {
            if (item.json.value("id").toInt() != id)
                continue;
            QJsonObject o = item.json;
            for (const CatalogZone &z : kCatalogZones) {
                if (z.id == item.zone)
                    o["location"] = QString::fromUtf8(*z.label ? z.label : z.name);
            }
            return o;
        }
        return QJsonObject();
    };
    // Spaces around the code are dropped, but case counts. A code that matches nothing is not an
    // error: the answer is still ok, with an empty item list.
    const QString trimmed = code.trimmed();
    if (trimmed == u"STK-0012") {
        items.append(located(3012));
    } else if (trimmed == u"PAR-10") {
        items.append(located(3011));
        // The second hit is the same nut from another lot, with its code turned into "-" and its
        // location removed, so the two hits differ in what a reader can show to tell them apart.
        QJsonObject loose = located(3023);
        loose["code"] = QStringLiteral("-");
        loose.remove("location");
        items.append(loose);
    }
    return QJsonDocument(QJsonObject{{"ok", true}, {"items", items}})
        .toJson(QJsonDocument::Compact);
}

// The name behind a badge, or an empty string for an unknown one, which the POST handler takes as
// a refusal. The match is exact; the caller has already trimmed the text.
QString catalogOperator(const QString &badge)
{
    if (badge == u"EMP-0042")
        return QStringLiteral("Ana");
    if (badge == u"EMP-0017")
        return QStringLiteral("Kenji Tanaka");
    return {};
}

// Checks in a fixed order: authorization, action, item, badge, quantity. The state is written only
// at the very end, so a refused request changes nothing. The refusals about badge, quantity and
// balance answer 200 with ok false; only an unknown action or item gets an error status.
const KSampleRoute dadiStockCatalogPost(
    "POST", "/api/mobile/brisel/v1/dadi_stock_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        // A body that is not a JSON object gives an empty object here, hence an empty action and
        // the 400 below.
        const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
        const QString action = body.value("action").toString();
        if (action != u"adjust" && action != u"request") {
            dadiAnswerJson(exchange, 400, R"({"ok":false,"error":"unknown_action"})");
            return;
        }
        // Must be a whole JSON number. Text or a missing value reads as 0, which no item has, and
        // ends in the 404.
        const int id = body.value("item_id").toInt();
        // Holds a copy because the list lives only as long as the loop; a pointer into it would
        // dangle afterwards. The item comes from catalogCurrent(), so earlier moves and requests
        // are already in its figures.
        std::optional<CatalogItem> found;
        for (const CatalogItem &item : catalogCurrent(server)) {
            if (item.json.value("id").toInt() == id)
                found = item;
        }
        if (!found) {
            dadiAnswerJson(exchange, 404, R"({"ok":false,"error":"Item não encontrado."})");
            return;
        }
        const QString badge = body.value("operator_payload").toString().trimmed();
        if (badge.isEmpty()) {
            dadiAnswerJson(exchange, 200, R"({"ok":false,"operator_required":true})");
            return;
        }
        const QString name = catalogOperator(badge);
        if (name.isEmpty()) {
            dadiAnswerJson(exchange, 200, R"({"ok":false,"error":"Crachá não reconhecido."})");
            return;
        }
        QJsonObject world = catalogWorld(server);
        // Starts from what is already stored for the item, so a move keeps an earlier purchase
        // request and a request keeps the recorded moves.
        QJsonObject state = world.value(QString::number(id)).toObject();
        QJsonObject answer{{"ok", true}, {"operator_name", name}};
        if (action == u"request") {
            // Here the quantity is a whole JSON number; text or a fraction such as 1.5 reads as 0
            // and is refused.
            const int quantity = body.value("quantity").toInt();
            if (quantity < 1) {
                dadiAnswerJson(exchange, 200, R"({"ok":false,"error":"Quantidade inválida."})");
                return;
            }
            // Adds to what is already requested and counts an absent quantity as 0. A request for
            // 3 of item 3011 turns 2.5 into 5.5.
            state["purchase_requested_quantity"] =
                found->json.value("purchase_requested_quantity").toDouble() + quantity;
        } else {
            bool ok = false;
            // A move's quantity, unlike a request's, is sent as text with a decimal point,
            // whatever the locale of the machine. A JSON number reads as empty text and is
            // refused.
            const double quantity = QLocale::c().toDouble(body.value("quantity").toString(), &ok);
            // The finiteness test is needed beside the comparison, since NaN is not less than or
            // equal to 0 and would otherwise reach the stored stock.
            if (!ok || !std::isfinite(quantity) || quantity <= 0) {
                dadiAnswerJson(exchange, 200, R"({"ok":false,"error":"Quantidade inválida."})");
                return;
            }
            // Any other movement type, also a missing one, counts as incoming.
            const bool out = body.value("movement_type").toString() == u"out";
            const double before = found->json.value("current_stock").toDouble();
            // Taking out exactly the balance is allowed and leaves 0. An item without a balance
            // counts as 0, so nothing can be taken from it. This refusal carries its text under
            // "message", not "error".
            if (out && quantity > before) {
                dadiAnswerJson(exchange, 200, R"({"ok":false,"message":"Saldo insuficiente"})");
                return;
            }
            // Taking "1.5" out of item 3007 with its 4 leaves 2.5, which the catalog then shows as
            // "2,5 pç".
            const double after = out ? before - quantity : before + quantity;
            state["current_stock"] = after;
            // The new move is put in front of the stored ones, so the list stays newest first, the
            // order catalogDetail() passes on.
            QJsonArray moves{QJsonObject{
                {"type", out ? "out" : "in"},
                {"qty", quantity},
                {"before", before},
                {"after", after},
                {"who", name},
                {"notes", body.value("notes").toString()},
                {"when", kSampleJapanNow().toString(QStringLiteral("yyyy-MM-dd HH:mm"))},
                {"source", "App do chão de fábrica"}}};
            for (const QJsonValue &move : state.value("movements").toArray())
                moves.append(move);
            state["movements"] = moves;
            answer["current_stock"] = after;
        }
        // Both steps are needed: state and world are copies, so the item's entry goes back into
        // the object and the object back into the server's state, where the next request reads it.
        world[QString::number(id)] = state;
        server.state().insert(kCatalogWorldKey, QVariant::fromValue(world));
        dadiAnswerJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });

// One address serves three views, tested in this order: an action, then a scan, then the filtered
// list. A request with an action therefore never reaches the scan or the list.
const KSampleRoute dadiStockCatalogRoute(
    "GET", "/api/mobile/brisel/v1/dadi_stock_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const auto &request = exchange->request();
        const QString action = request.queryValue(QStringLiteral("action"));
        if (action == u"item") {
            const int id = request.queryValue(QStringLiteral("id")).toInt();
            // Empty when the item has no moves yet or the id is unknown; the missing item itself
            // is noticed by the empty detail below.
            const QJsonArray recorded = catalogWorld(server)
                                            .value(QString::number(id))
                                            .toObject()
                                            .value("movements")
                                            .toArray();
            const QJsonObject detail = catalogDetail(catalogCurrent(server), id, recorded);
            if (detail.isEmpty())
                dadiAnswerJson(exchange, 404, R"({"ok":false,"error":"Item não encontrado."})");
            else
                dadiAnswerJson(exchange, 200, QJsonDocument(detail).toJson(QJsonDocument::Compact));
            return;
        }
        if (!action.isEmpty()) {
            dadiAnswerJson(exchange, 400, R"({"ok":false,"error":"unknown_action"})");
            return;
        }
        // Asks whether the parameter is there, not whether it has a value, so an empty scan
        // answers an empty hit list instead of the first catalog page.
        if (QUrlQuery(QString::fromUtf8(request.rawQuery)).hasQueryItem(QStringLiteral("scan"))) {
            dadiAnswerJson(
                exchange, 200,
                catalogScan(catalogCurrent(server), request.queryValue(QStringLiteral("scan"))));
            return;
        }
        const QString type = request.queryValue(QStringLiteral("type"));
        // A missing or unreadable number becomes 0, which means all locations.
        const int zone = request.queryValue(QStringLiteral("map_zone_id")).toInt();
        const QString category = request.queryValue(QStringLiteral("category"));
        // Lowered once here, so the texts it is compared with must be lowered too.
        const QString q = request.queryValue(QStringLiteral("q")).trimmed().toLower();

        QJsonObject answer;
        answer["ok"] = true;
        QJsonArray groups;
        QJsonArray hall;
        // Takes the first two entries of the zone table. The yard is written out by hand below
        // because its zone is sent without a label key.
        for (int i = 0; i < 2; ++i) {
            QJsonObject z{{"id", kCatalogZones[i].id},
                          {"label", QString::fromUtf8(kCatalogZones[i].label)},
                          {"name", QString::fromUtf8(kCatalogZones[i].name)}};
            hall.append(z);
        }
        groups.append(QJsonObject{{"label", "Galpão principal"}, {"zones", hall}});
        groups.append(QJsonObject{
            {"label", "Área externa"},
            {"zones", QJsonArray{QJsonObject{{"id", 7}, {"name", "Pátio de chapas"}}}}});
        answer["zone_groups"] = groups;
        // The key is missing from the answer when no zone, or one not in the table, was asked for.
        for (const CatalogZone &z : kCatalogZones) {
            if (z.id == zone)
                answer["location_label"] = QString::fromUtf8(*z.label ? z.label : z.name);
        }
        // Stays empty for no type, "all" or an unknown type, but the key is sent in any case.
        QString typeLabel;
        for (const CatalogKey &t : kCatalogTypes) {
            if (type == QLatin1String(t.key))
                typeLabel = QString::fromUtf8(t.label);
        }
        answer["type_label"] = typeLabel;
        answer["can_create"] = true;
        answer["can_manage"] = true;
        answer["can_request"] = true;
        answer["output_reasons"] =
            QJsonArray{QJsonObject{{"key", "scrap"}, {"label", "Sucata"}},
                       QJsonObject{{"key", "producao"}, {"label", "Consumo na produção"}},
                       QJsonObject{{"key", "perda"}, {"label", "Perda ou avaria"}},
                       QJsonObject{{"key", "devolucao"}, {"label", "Devolução ao fornecedor"}}};
        answer["assets_copy"] =
            QJsonObject{{"stock_items", "Itens de estoque"}, {"tab", "Patrimônio (資産)"}};

        // Has to come before the item filters, because "fixed_assets" is not an item category and
        // would match nothing there. This answer has no type or category counts and no page
        // numbers; the total of 0 refers to the items, not to the assets.
        if (category == u"fixed_assets") {
            const QJsonArray all = catalogAssets(zone);
            QJsonArray shown;
            for (const QJsonValue &asset : all) {
                if (q.isEmpty() ||
                    asset.toObject().value("name").toString().toLower().contains(q) ||
                    asset.toObject().value("code").toString().toLower().contains(q))
                    shown.append(asset);
            }
            answer["assets"] = shown;
            answer["items"] = QJsonArray();
            answer["total"] = 0;
            dadiAnswerJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
            return;
        }

        const QList<CatalogItem> all = catalogCurrent(server);
        // The filters narrow the catalog in steps, location, then type, then category and search,
        // because the counts are taken from the steps in between.
        QList<CatalogItem> located;
        for (const CatalogItem &item : all) {
            if (zone > 0 && item.zone != zone)
                continue;
            located.append(item);
        }
        QList<CatalogItem> typed;
        for (const CatalogItem &item : located) {
            if (!type.isEmpty() && type != u"all" && item.type != type)
                continue;
            typed.append(item);
        }
        // The types are counted within the location, the categories within location and type, so
        // choosing one entry does not bring its neighbours to 0. In zone 4 the types count 15 and
        // 5; with consumables chosen, the categories count 0, 0, 0 and 5. The search text does not
        // affect these counts.
        answer["types"] = catalogCounted(kCatalogTypes, 2, located, true);
        answer["categories"] = catalogCounted(kCatalogCategories, 4, typed, false);
        QList<CatalogItem> scope;
        for (const CatalogItem &item : typed) {
            if (!category.isEmpty() && item.category != category)
                continue;
            const QJsonObject &o = item.json;
            // Name, code and size are searched as one lowered text joined by spaces, so a search
            // may run across them: "mat-3001 20" finds item 3001, whose size begins with 20.
            if (!q.isEmpty() &&
                !(o.value("name").toString() + QLatin1Char(' ') + o.value("code").toString() +
                  QLatin1Char(' ') + o.value("dimensions_label").toString())
                     .toLower()
                     .contains(q))
                continue;
            scope.append(item);
        }
        // Rounds up: 60 items give 83 / 24 = 3 pages. No hits would give 0, so at least 1 is kept,
        // which std::clamp below also needs, as its upper bound must not be under its lower one.
        const int pages =
            std::max<int>(1, int((scope.size() + kCatalogPerPage - 1) / kCatalogPerPage));
        // A missing or unreadable page becomes the first and one past the end the last; the page
        // really used is sent back in the answer.
        const int page = std::clamp(request.queryValue(QStringLiteral("page")).toInt(), 1, pages);
        QJsonArray items;
        for (qsizetype i = qsizetype(page - 1) * kCatalogPerPage;
             i < scope.size() && i < qsizetype(page) * kCatalogPerPage; ++i)
            items.append(scope.at(i).json);
        answer["items"] = items;
        // Counts the hits over all pages, not just the items sent with this one.
        answer["total"] = int(scope.size());
        answer["page"] = page;
        answer["pages"] = pages;
        dadiAnswerJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });

} // namespace
