// The floor's stock by QR: GET /api/mobile/v1/stock.php resolves a scanned or typed code
// (action=resolve_qr), loads an item (item_details) and lists the recent withdrawals
// (fetch_recent); POST action=adjust_stock books stock in or out under the operator's badge.
// /api/mobile/v1/stock_edit.php edits an item's name, size description and dimensions in two
// steps: prepare (with the badge) hands out a token and the item's version, save refuses an
// old version with 409. Stock levels, movements and edits live as long as the server.
#include "handlers/auth.h"
#include "handlers/dadi_phrases.h"
#include "handlers/dadi_stock_world.h"
#include "multipart.h"
#include "sample_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <cmath>

namespace {

// Keeps the floor stock as one JSON object in the server's state and answers the stock and edit
// screens from it. The gate picks requests by path and action, checks authorization and hands them
// to the read, adjust or edit function. Reads work on a copy of the stored object. Writes change a
// copy of one item, put it back into the items and the world, and store the result with
// stockQrSave, without which the change is lost. The functions after the anonymous namespace give
// other handlers the same stock.
const QString kQrStockPath = QStringLiteral("/api/mobile/v1/stock.php");
const QString kQrEditPath = QStringLiteral("/api/mobile/v1/stock_edit.php");
// The state entry holding the world. Reading and writing go through stockQrWorld and stockQrSave,
// so key and value type have to change in both together.
const QString kQrWorldKey = QStringLiteral("dadi_stock_qr_world");

QByteArray stockQrJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Matches the badge exactly, case included, so callers trim the scanned text first. An unknown
// badge gives an empty object, which callers test with isEmpty() to refuse.
QJsonObject stockQrPerson(const QString &badge)
{
    if (badge == QLatin1String("EMP-0042"))
        return {{"name", "Ana Lima"}, {"photo_url", "/uploads/people/7.jpg"}};
    if (badge == QLatin1String("EMP-0017"))
        return {{"name", "Kenji Tanaka"}, {"photo_url", "/uploads/people/3.jpg"}};
    return {};
}

// Builds a seeded history entry and derives the resulting stock from the type: "out" of 3 from 49
// gives 46, "in" adds, and another type such as "edit" leaves the stock as it was.
QJsonObject stockQrMove(const char *type, double quantity, const char *who, const char *photo,
                        double before, const char *at)
{
    const double after = QLatin1String(type) == QLatin1String("out")  ? before - quantity
                         : QLatin1String(type) == QLatin1String("in") ? before + quantity
                                                                      : before;
    return {{"movement_type", type},    {"quantity", quantity},
            {"performed_by_name", who}, {"performed_by_photo_url", photo},
            {"previous_stock", before}, {"resulting_stock", after},
            {"created_at", at}};
}

/// The sample stock: five materials, item 12 with its whole story.
QJsonObject stockQrSeed()
{
    // Keyed by the id as decimal text, because JSON object keys are strings. The same id is also
    // stored as a number inside the item, and the two must agree.
    QJsonObject items;
    // Gives the seeded items one shape. The code is the id padded to four digits, so 12 becomes
    // "MAT-0012", the form stockQrIdOf reads back. Items start at version 3, which saved edits
    // count up from.
    const auto item = [](int id, const char *name, const char *type, const char *typeLabel,
                         double stock, const char *unit, const char *photo, const char *location,
                         const char *spec, QJsonObject dims, QJsonArray history) {
        return QJsonObject{{"id", id},
                           {"name", name},
                           {"code", QStringLiteral("MAT-%1").arg(id, 4, 10, QLatin1Char('0'))},
                           {"stock_type", type},
                           {"stock_type_label", typeLabel},
                           {"stock", stock},
                           {"unit", unit},
                           {"photo_url", photo},
                           {"location", location},
                           {"specification", spec},
                           {"dims", dims},
                           {"history", history},
                           {"version", 3}};
    };
    items["12"] = item(
        12, "Barra chata 50×6", "raw", "Matéria-prima", 48, "m", "/uploads/stock/bars.jpg",
        "Corredor B · Prateleira 3", "Aço SAE 1020 laminado",
        {{"dimension_thickness", 6}, {"dimension_width", 50}, {"dimension_length", 6000}},
        {stockQrMove("in", 5, "Ana Lima", "/uploads/people/7.jpg", 46, "2026-12-16 09:12:44"),
         stockQrMove("out", 3, "Kenji Tanaka", "/uploads/people/3.jpg", 49, "2026-12-15 16:40:02"),
         stockQrMove("edit", 0, "Carla Mendes", "/uploads/people/5.jpg", 49,
                     "2026-12-14 11:05:31")});
    items["13"] = item(13, "Parafuso sextavado M12×40", "consumable", "Consumível", 35, "un",
                       "/uploads/stock/bolts.jpg", "Gaveteiro A2", "Classe 8.8 zincado",
                       {{"dimension_length", 40}}, {});
    items["14"] = item(14, "Caixa de retalhos", "leftover", "Sobra", 6, "pç",
                       "/uploads/stock/box.jpg", "", "", {}, {});
    items["15"] = item(15, "Barra redonda Ø25", "raw", "Matéria-prima", 18, "m",
                       "/uploads/stock/pipe.jpg", "Corredor B · Prateleira 1", "Aço SAE 1045",
                       {{"dimension_width", 25}, {"dimension_length", 6000}}, {});
    items["16"] = item(16, "Barra chata 38×5", "raw", "Matéria-prima", 9, "m",
                       "/uploads/stock/profile.jpg", "Corredor B · Prateleira 4", "",
                       {{"dimension_thickness", 5}, {"dimension_width", 38}}, {});
    // Newest first, as stockQrAdjust prepends to it. Unlike an item's own history, these entries
    // name the item, since the list mixes several.
    QJsonArray recent{
        QJsonObject{{"item_id", 12},
                    {"movement_type", "out"},
                    {"product_name", "Barra chata 50×6"},
                    {"performed_by_name", "Kenji Tanaka"},
                    {"performed_by_photo_url", "/uploads/people/3.jpg"},
                    {"previous_stock", 49},
                    {"resulting_stock", 46},
                    {"created_at", "2026-12-15 16:40:02"}},
        QJsonObject{{"item_id", 13},
                    {"movement_type", "out"},
                    {"product_name", "Parafuso sextavado M12×40"},
                    {"performed_by_name", "Ana Lima"},
                    {"performed_by_photo_url", "/uploads/people/7.jpg"},
                    {"previous_stock", 55},
                    {"resulting_stock", 35},
                    {"created_at", "2026-12-15 10:02:17"}},
        QJsonObject{{"item_id", 15},
                    {"movement_type", "out"},
                    {"product_name", "Barra redonda Ø25"},
                    {"performed_by_name", "Bruno Sato"},
                    {"performed_by_photo_url", ""},
                    {"previous_stock", 20},
                    {"resulting_stock", 18},
                    {"created_at", "2026-12-14 14:21:50"}},
    };
    return {{"items", items}, {"recent", recent}};
}

/// The stock of this server run, kept in the server's state as a JSON object.
QJsonObject stockQrWorld(KSampleServer &server)
{
    // Until something is saved the entry is missing and the seed is built anew on every call. That
    // is harmless because the seed is constant. An empty object counts as missing too, so storing
    // one brings the seed back.
    const QJsonObject world = server.state().value(kQrWorldKey).toJsonObject();
    return world.isEmpty() ? stockQrSeed() : world;
}

// Replaces the whole world, so the caller must pass a complete object derived from a fresh
// stockQrWorld, not just the changed item.
void stockQrSave(KSampleServer &server, const QJsonObject &world)
{
    server.state().insert(kQrWorldKey, QVariant::fromValue(world));
}

// Twelve significant digits print 6000 as "6000" and 2.5 as "2.5", and hide binary rounding: 0.1 +
// 0.2 shows as "0.3". The default of six digits would turn 1234567 into exponent form.
QString stockQrNumber(double value)
{
    return QString::number(value, 'g', 12);
}

// Joins the dimensions present in the fixed order thickness, width, height, length. Item 12 gives
// "6 × 50 × 6000 mm"; item 14, which has none, gives "-".
QString stockQrDimensions(const QJsonObject &dims)
{
    QStringList parts;
    for (const char *key :
         {"dimension_thickness", "dimension_width", "dimension_height", "dimension_length"}) {
        const QJsonValue value = dims.value(QLatin1String(key));
        // A dimension is a number or, when an edit could not parse it, the text as typed. Both are
        // shown; a missing key reads as empty text and is skipped.
        if (value.isDouble())
            parts.append(stockQrNumber(value.toDouble()));
        else if (!value.toString().trimmed().isEmpty())
            parts.append(value.toString().trimmed());
    }
    return parts.isEmpty() ? QStringLiteral("-") : parts.join(QStringLiteral(" × ")) + " mm";
}

/// The item record the floor screens read.
QJsonObject stockQrRecord(const QJsonObject &item)
{
    const double stock = item.value("stock").toDouble();
    const QString type = item.value("stock_type").toString();
    // A dimension the item lacks reads as an undefined value, and QJsonObject leaves such a key
    // out. Item 12 therefore has no height_mm in its record.
    QJsonObject record{
        {"id", item.value("id")},
        {"name", item.value("name")},
        {"code", item.value("code")},
        {"stock_type", type},
        {"stock_type_label", item.value("stock_type_label")},
        {"current_stock", stock},
        {"current_stock_label", stockQrNumber(stock) + " " + item.value("unit").toString()},
        {"dimensions_label", stockQrDimensions(item.value("dims").toObject())},
        {"thickness_mm", item.value("dims").toObject().value("dimension_thickness")},
        {"width_mm", item.value("dims").toObject().value("dimension_width")},
        {"height_mm", item.value("dims").toObject().value("dimension_height")},
        {"length_mm", item.value("dims").toObject().value("dimension_length")},
        {"location", item.value("location")},
        {"photo_url", item.value("photo_url")}};
    // Item 13 is critical at any stock. For the others the limit is 10, exclusive: item 16 with 9
    // is "low", while a stock of exactly 10 is "normal".
    const QString level = stock < 10 ? (item.value("id").toInt() == 13 ? "critical" : "low")
                          : item.value("id").toInt() == 13 ? "critical"
                                                           : "normal";
    record["stock_level"] = level;
    record["stock_level_label"] = level == QLatin1String("critical") ? "Crítico"
                                  : level == QLatin1String("low")    ? "Baixo"
                                                                     : "Normal";
    return record;
}

// The shape shared by item_details and a resolved code. The history is passed on as stored, newest
// entry first.
QJsonObject stockQrAnswer(const QJsonObject &item)
{
    return {{"ok", true},
            {"item", stockQrRecord(item)},
            {"history", item.value("history")},
            {"can_manage", true}};
}

/// The item a code names: "MAT-0012", a link carrying "i=12", or "12".
int stockQrIdOf(const QString &code)
{
    // Each branch ends in toInt, which gives 0 for text that is no number. No item has id 0, so 0
    // tells the caller that the code names no item. The prefix may be in either case, and the
    // leading zeros of "0012" are read as decimal 12.
    const QString text = code.trimmed();
    if (text.startsWith(QLatin1String("MAT-"), Qt::CaseInsensitive))
        return text.mid(4).toInt();
    if (text.startsWith(QLatin1String("http"))) {
        const QUrl url(text);
        return QUrlQuery(url).queryItemValue(QStringLiteral("i")).toInt();
    }
    return text.toInt();
}

// Reads only, so nothing is saved here. The gate lets three actions through, which is why the code
// after the first two can assume resolve_qr.
void stockQrGet(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const QString action = request.queryValue(QStringLiteral("action"));
    const QJsonObject world = stockQrWorld(server);
    const QJsonObject items = world.value("items").toObject();
    if (action == QLatin1String("fetch_recent")) {
        dadiAnswerJson(exchange, 200,
                       stockQrJson({{"ok", true}, {"items", world.value("recent")}}));
        return;
    }
    if (action == QLatin1String("item_details")) {
        // The id is used as the key just as it was sent, without going through a number: "12"
        // finds the item and "012" does not.
        const QString id = request.queryValue(QStringLiteral("item_id"));
        if (!items.contains(id)) {
            dadiAnswerJson(exchange, 200, R"({"ok":false,"error":"Item não encontrado."})");
            return;
        }
        dadiAnswerJson(exchange, 200, stockQrJson(stockQrAnswer(items.value(id).toObject())));
        return;
    }
    // resolve_qr
    const QString code = request.queryValue(QStringLiteral("qr_payload")).trimmed();
    // The id goes back to text for the lookup, so "MAT-0012", "0012" and "12" all end at the key
    // "12".
    const int id = stockQrIdOf(code);
    if (id > 0 && items.contains(QString::number(id))) {
        dadiAnswerJson(exchange, 200,
                       stockQrJson(stockQrAnswer(items.value(QString::number(id)).toObject())));
        return;
    }
    // A code that names no item is tried as part of a name. "barra" parses to 0 and then matches
    // items 12, 15 and 16.
    QJsonArray candidates;
    for (const QJsonValue &value : items) {
        const QJsonObject item = value.toObject();
        // The check for an empty code is needed because every string contains the empty one, and a
        // blank scan would otherwise list the entire stock.
        if (!code.isEmpty() && item.value("name").toString().contains(code, Qt::CaseInsensitive))
            candidates.append(stockQrRecord(item));
    }
    if (candidates.isEmpty()) {
        dadiAnswerJson(exchange, 200, R"({"ok":false,"error":"Material não encontrado."})");
        return;
    }
    // The catalog holds two more bars than the floor stock shows.
    const int total = code.compare(QLatin1String("barra"), Qt::CaseInsensitive) == 0
                          ? int(candidates.size()) + 2
                          : int(candidates.size());
    dadiAnswerJson(
        exchange, 200,
        stockQrJson({{"ok", true}, {"candidates", candidates}, {"total_matches", total}}));
}

// Checks the badge first, then the fields, then the balance, and changes nothing until all three
// pass. The refusals use status 200 with ok false, so a client has to read the body.
void stockQrAdjust(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                   const QHash<QString, QString> &fields)
{
    const QJsonObject person = stockQrPerson(fields.value("operator_payload").trimmed());
    if (person.isEmpty()) {
        dadiAnswerJson(exchange, 200,
                       R"({"ok":false,"operator_required":true,"error":"Crachá obrigatório"})");
        return;
    }
    // These are copies; the changed item has to travel back through items and world to the save
    // below.
    QJsonObject world = stockQrWorld(server);
    QJsonObject items = world.value("items").toObject();
    const QString id = fields.value("item_id");
    bool numeric = false;
    const double quantity = fields.value("quantity").toDouble(&numeric);
    if (!items.contains(id) || !numeric || !std::isfinite(quantity) || quantity <= 0) {
        dadiAnswerJson(exchange, 200, R"({"ok":false,"error":"Movimento inválido."})");
        return;
    }
    QJsonObject item = items.value(id).toObject();
    const bool out = fields.value("movement_type") == QLatin1String("out");
    const double before = item.value("stock").toDouble();
    // Taking out exactly what is there is allowed and leaves 0, so the stock does not go negative
    // here.
    if (out && quantity > before) {
        dadiAnswerJson(exchange, 200, R"({"ok":false,"error":"Saldo insuficiente."})");
        return;
    }
    const double after = out ? before - quantity : before + quantity;
    item["stock"] = after;
    const QString name = person.value("name").toString();
    // The same text layout as the seeded entries, so old and new movements read alike.
    const QString at = kSampleJapanNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Built once for both lists. The history takes its copy before the item's id and name are
    // added for the recent list.
    QJsonObject move{{"movement_type", out ? "out" : "in"},
                     {"quantity", quantity},
                     {"performed_by_name", name},
                     {"performed_by_photo_url", person.value("photo_url")},
                     {"previous_stock", before},
                     {"resulting_stock", after},
                     {"created_at", at}};
    QJsonArray history = item.value("history").toArray();
    // Newest first, with the oldest dropped from the end beyond eight entries, so the stored state
    // stays bounded.
    history.prepend(move);
    while (history.size() > 8)
        history.removeLast();
    item["history"] = history;
    items[id] = item;
    world["items"] = items;
    // The recent list shows withdrawals, so stock booked in appears in the item's history alone.
    // It keeps at most ten entries.
    if (out) {
        move["item_id"] = item.value("id");
        move["product_name"] = item.value("name");
        QJsonArray recent = world.value("recent").toArray();
        recent.prepend(move);
        while (recent.size() > 10)
            recent.removeLast();
        world["recent"] = recent;
    }
    // The item's version is left alone: a stock move between prepare and save does not make the
    // edit stale, and the save rereads the item, so the new stock survives.
    stockQrSave(server, world);
    // The answer carries the first word of the name, "Ana" for "Ana Lima".
    dadiAnswerJson(exchange, 200,
                   stockQrJson({{"ok", true}, {"operator_name", name.section(' ', 0, 0)}}));
}

// The dimension_ keys equal the form field names used in stockQrEdit, so a label can be found by
// its field.
QJsonObject stockQrEditCopy()
{
    return {{"edit", "Editar"},
            {"cancel", "Cancelar"},
            {"hint", "Corrija o nome, a especificação e as medidas do material."},
            {"badge_hint", "Passe o crachá para liberar a edição."},
            {"identify", "Identificar"},
            {"name", "Nome"},
            {"specification", "Especificação"},
            {"dimensions", "Medidas (mm)"},
            {"dimension_thickness", "Espessura"},
            {"dimension_width", "Largura"},
            {"dimension_height", "Altura"},
            {"dimension_length", "Comprimento"},
            {"invalid", "Valor inválido"},
            {"save", "Salvar"}};
}

// Handles both edit steps. The item is looked up before the action is examined, so an unknown item
// gets 404 whatever the action is.
void stockQrEdit(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const QHash<QString, QString> fields = kSampleUrlEncodedFields(exchange->request().body);
    const QString action = fields.value("action");
    QJsonObject world = stockQrWorld(server);
    QJsonObject items = world.value("items").toObject();
    const QString id = fields.value("item_id");
    if (!items.contains(id)) {
        dadiAnswerJson(exchange, 404, R"({"ok":false,"error":"Item não encontrado."})");
        return;
    }
    QJsonObject item = items.value(id).toObject();
    const int version = item.value("version").toInt();
    // The same keys as in the seed, stockQrDimensions and stockQrEditCopy. A new dimension has to
    // be added in all of them to be stored, shown and labelled.
    static const char *const kKeys[] = {"dimension_thickness", "dimension_width",
                                        "dimension_height", "dimension_length"};
    if (action == QLatin1String("prepare")) {
        const QJsonObject person = stockQrPerson(fields.value("qr_payload").trimmed());
        if (person.isEmpty()) {
            dadiAnswerJson(exchange, 403,
                           R"({"ok":false,"error":"Crachá não autorizado a editar."})");
            return;
        }
        // The raw values for the form, not the formatted label, so they can be sent back field by
        // field.
        QJsonObject values{{"name", item.value("name")},
                           {"specification", item.value("specification")}};
        const QJsonObject dims = item.value("dims").toObject();
        for (const char *key : kKeys)
            values[QLatin1String(key)] = dims.value(QLatin1String(key));
        // Nothing is stored for the token. It is built from id and version, "edit-12-3" for a
        // fresh item 12, and save computes it again to compare.
        dadiAnswerJson(
            exchange, 200,
            stockQrJson({{"ok", true},
                         {"values", values},
                         {"editor", person},
                         {"edit_token", QStringLiteral("edit-%1-%2").arg(id).arg(version)},
                         {"version", version}}));
        return;
    }
    if (action != QLatin1String("save")) {
        dadiAnswerJson(exchange, 400, R"({"ok":false,"error":"Ação desconhecida."})");
        return;
    }
    // Both must match the item's present version. A missing version parses as 0 and is refused.
    // After one successful save the version is 4, so a second save with "edit-12-3" gets 409
    // instead of overwriting the first.
    if (fields.value("version").toInt() != version ||
        fields.value("edit_token") != QStringLiteral("edit-%1-%2").arg(id).arg(version)) {
        dadiAnswerJson(
            exchange, 409,
            R"({"ok":false,"error":"O item mudou desde que foi aberto. Identifique-se de novo."})");
        return;
    }
    // Checked after the version and before any change, so a 422 leaves the version as it is and
    // the same token works for a corrected attempt.
    const QString name = fields.value("name").trimmed();
    if (name.isEmpty()) {
        dadiAnswerJson(exchange, 422, R"({"ok":false,"error":"Informe o nome."})");
        return;
    }
    item["name"] = name;
    item["specification"] = fields.value("specification").trimmed();
    // Starts empty instead of from the old dimensions, so a field that is left blank or not sent
    // removes that dimension.
    QJsonObject dims;
    for (const char *key : kKeys) {
        QString text = fields.value(QLatin1String(key)).trimmed();
        if (text.isEmpty())
            continue;
        bool ok = false;
        // Accepts a decimal comma: "6,5" is stored as 6.5. The replacement works on a copy, so the
        // text stays as typed for the case where parsing fails.
        const double value = QString(text).replace(',', '.').toDouble(&ok);
        dims[QLatin1String(key)] = ok ? QJsonValue(value) : QJsonValue(text);
    }
    item["dims"] = dims;
    // This step is what makes earlier tokens for the item stale.
    item["version"] = version + 1;
    QJsonArray history = item.value("history").toArray();
    // An edit does not move stock, so the same figure stands before and after with quantity 0.
    const double stock = item.value("stock").toDouble();
    history.prepend(QJsonObject{
        {"movement_type", "edit"},
        {"quantity", 0},
        {"performed_by_name", "Ana Lima"},
        {"performed_by_photo_url", "/uploads/people/7.jpg"},
        {"previous_stock", stock},
        {"resulting_stock", stock},
        {"created_at", kSampleJapanNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}});
    item["history"] = history;
    items[id] = item;
    world["items"] = items;
    stockQrSave(server, world);
    dadiAnswerJson(exchange, 200, R"({"ok":true})");
}

// Returning false passes the request on; returning true ends the search for a handler.
const KSampleGate stockQrGate([](KSampleServer &server,
                                 const std::shared_ptr<KLocalHttpExchange> &exchange) {
    const KLocalHttpRequest &request = exchange->request();
    const QString path = request.path;
    const bool get = request.method == "GET";
    if (path == kQrStockPath) {
        // The operator side (meta, scan_operator) stays with its own handler.
        const QString action = get ? request.queryValue(QStringLiteral("action"))
                                   : kSampleUrlEncodedFields(request.body).value("action");
        // Decided before authorization, so a request that belongs to another handler leaves here
        // untouched and unanswered.
        const bool ours = get ? (action == QLatin1String("resolve_qr") ||
                                 action == QLatin1String("item_details") ||
                                 action == QLatin1String("fetch_recent"))
                              : action == QLatin1String("adjust_stock");
        if (!ours)
            return false;
        // Still true when authorization fails, so that no other handler takes up a request already
        // turned down.
        if (!kSampleAuthorized(server, exchange))
            return true;
        if (get)
            stockQrGet(server, exchange);
        else
            stockQrAdjust(server, exchange, kSampleUrlEncodedFields(request.body));
        return true;
    }
    if (path == kQrEditPath) {
        if (!kSampleAuthorized(server, exchange))
            return true;
        // GET describes the editor and its texts without naming an item; item values come with the
        // prepare step of a POST.
        if (get)
            dadiAnswerJson(exchange, 200,
                           stockQrJson({{"ok", true},
                                        {"can_edit", true},
                                        {"requires_badge", true},
                                        {"copy", stockQrEditCopy()}}));
        else
            stockQrEdit(server, exchange);
        return true;
    }
    return false;
});

} // namespace

// Hands out a copy. Changes to it take effect after kSampleStockSave.
QJsonObject kSampleStockWorld(KSampleServer &server)
{
    return stockQrWorld(server);
}

// Replaces everything stored, so pass back the complete world obtained from kSampleStockWorld,
// including the parts left unchanged.
void kSampleStockSave(KSampleServer &server, const QJsonObject &world)
{
    stockQrSave(server, world);
}

QJsonObject kSampleStockPerson(const QString &badge)
{
    return stockQrPerson(badge);
}
