// The asset page:
//   GET  asset_page.php                 the list: six assets of the sample company
//   GET  asset_page.php?q=TEXT          the assets whose name, code or number holds TEXT (any
//        case: "furadeira" finds the drill); none: the list of all with not_found = TEXT
//   GET  asset_page.php?id=N | ?rn=NO   one asset (asset 7, the forklift of zone 42, in full:
//        photos, use, can_edit); "PAT-0007" (any case) is asset 7; an unknown number gives the
//        list with not_found
//   POST asset_page.php (JSON action=log_usage with id, duration_minutes, notes; or multipart
//        action=upload_photo with id and photo): {"message":"Uso registrado"}; the entry or the
//        photo joins the asset until the server stops
// Texts in pt, ja or en by ui_lang; all need the bearer.
#include "handlers/auth.h"
#include "multipart.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using Lang = KSampleLang;

// Shorthand for kSamplePick with the texts in the table's own order: pt, ja, en.
QString pick(Lang lang, const char *pt, const char *ja, const char *en)
{
    return kSamplePick(lang, pt, ja, en);
}

// One row of the fixed table below. The texts are string literals, so a row can be handed around
// by reference or pointer without any copy or release.
struct Asset {
    // Must be above zero: findAsset takes an id of 0 or less as "no id given".
    int id;
    const char *pt, *ja, *en;
    const char *code;
    // Matched as a whole, ignoring case, by the rn parameter; the q search also finds any piece of
    // it.
    const char *record;
    const char *maker;
    const char *model;
    const char *catPt, *catJa, *catEn;
    const char *locPt, *locJa, *locEn;
    int zone;
    // Decides the status label and colour. It is fixed, so logging a use does not change it.
    bool inUse;
    // Used in list rows only, where an empty text is passed on as it is. The asset's own page has
    // an array of photos instead.
    const char *photo;
};

// Table order is the order of the list. The ids are also part of the state keys, and 7 and 9 are
// named in assetPage, so renumbering a row means changing those places too.
const Asset kAssets[] = {
    {7, "Empilhadeira elétrica Toyota", "トヨタ電動フォークリフト", "Toyota electric forklift",
     "EMP-07", "PAT-0007", "Toyota", "8FBE15", "Movimentação", "運搬", "Handling",
     "A1-01 Rack de chapas", "A1-01 鋼板ラック", "A1-01 Sheet rack", 42, true,
     "/uploads/stock/box.jpg"},
    {8, "Ponte rolante 5 t", "天井クレーン 5 t", "Overhead crane 5 t", "PR-05", "PAT-0008", "Demag",
     "EKDR 5", "Movimentação", "運搬", "Handling", "A1-01 Rack de chapas", "A1-01 鋼板ラック",
     "A1-01 Sheet rack", 42, false, ""},
    {9, "Furadeira de bancada Schulz", "シュルツ卓上ボール盤", "Schulz bench drill", "FB-02",
     "PAT-0009", "Schulz", "FSB 16", "Usinagem", "機械加工", "Machining", "A2-01 Solda",
     "A2-01 溶接", "A2-01 Welding", 44, false, "/uploads/stock/drill.jpg"},
    {10, "Máquina de solda MIG Lincoln", "リンカーン MIG 溶接機", "Lincoln MIG welder", "MS-11",
     "PAT-0010", "Lincoln", "Power MIG 260", "Solda", "溶接", "Welding", "A2-01 Solda",
     "A2-01 溶接", "A2-01 Welding", 44, true, ""},
    {11, "Parafusadeira Makita DF333", "マキタ ドライバドリル DF333", "Makita drill DF333", "PF-03",
     "PAT-0011", "Makita", "DF333DWYE", "Ferramentas", "工具", "Tools", "B1-02 Ferramentaria",
     "B1-02 工具室", "B1-02 Tool room", 46, false, "/uploads/stock/wrench.jpg"},
    {12, "Paleteira elétrica", "電動パレットトラック", "Electric pallet truck", "PE-01", "PAT-0012",
     "Paletrans", "PT1600", "Movimentação", "運搬", "Handling", "B2-01 Doca 1", "B2-01 1番ドック",
     "B2-01 Dock 1", 47, false, ""},
};

QJsonObject status(const Asset &a, Lang lang)
{
    return a.inUse ? QJsonObject{{"label", pick(lang, "Em uso", "使用中", "In use")},
                                 {"color", "#B45309"}}
                   : QJsonObject{{"label", pick(lang, "Disponível", "利用可", "Available")},
                                 {"color", "#15803D"}};
}

// The fields that the list and the single asset share; assetPage starts from this row and adds to
// it.
QJsonObject rowOf(const Asset &a, Lang lang)
{
    return {{"id", a.id},
            {"name", pick(lang, a.pt, a.ja, a.en)},
            {"code", a.code},
            {"location", pick(lang, a.locPt, a.locJa, a.locEn)},
            {"photo", a.photo},
            {"record_number", a.record},
            {"status", status(a, lang)}};
}

// Builds the list answer. Callers fill in either query or notFound, or neither: query filters the
// rows, while notFound is only reported next to the full list.
QJsonObject listOf(Lang lang, const QString &query, const QString &notFound)
{
    QJsonArray rows;
    for (const Asset &a : kAssets) {
        // The name in the asked language, the Portuguese name, the code and the record number,
        // joined by spaces and lowered. A Portuguese word therefore also finds its asset on an
        // English or Japanese screen.
        const QString haystack = (pick(lang, a.pt, a.ja, a.en) + u' ' + QLatin1String(a.pt) + u' ' +
                                  QLatin1String(a.code) + u' ' + QLatin1String(a.record))
                                     .toLower();
        if (query.isEmpty() || haystack.contains(query.toLower()))
            rows.append(rowOf(a, lang));
    }
    QString missing = notFound;
    // A search without a hit falls back to the whole table and reports the text as typed, so the
    // list is not left empty.
    if (!query.isEmpty() && rows.isEmpty()) {
        missing = query;
        for (const Asset &a : kAssets)
            rows.append(rowOf(a, lang));
    }
    // The total counts the table, not the hits: "drill" in English gives two rows (assets 9 and
    // 11) and a total of 6. The cast is there because QJsonValue has no constructor for size_t.
    return {{"mode", "list"},
            {"title", pick(lang, "Patrimônio", "資産検索", "Assets")},
            {"assets", rows},
            {"total", int(std::size(kAssets))},
            {"not_found", missing}};
}

// Key of what was added to an asset, such as "assets/7/usage". Under "usage" lies a list of
// entries, under "photos" just a number; the POST handler writes both and assetPage reads them.
QString stateKey(int id, const char *what)
{
    return QStringLiteral("assets/%1/%2").arg(id).arg(QLatin1String(what));
}

// Joins three sources: the table row, the fixed history of asset 7 and whatever the POST handler
// has put in the server's state for this id.
QJsonObject assetPage(KSampleServer &server, const Asset &a, Lang lang)
{
    QJsonObject asset = rowOf(a, lang);
    // The single photo of the list row gives way to the photos array sent beside the asset.
    asset.remove("photo");
    asset["maker"] = a.maker;
    asset["model"] = a.model;
    asset["category"] = pick(lang, a.catPt, a.catJa, a.catEn);
    asset["quantity"] = "1";
    asset["map_zone_id"] = a.zone;
    asset["notes"] = a.id == 7 ? pick(lang, "Carregar a bateria no fim do turno.",
                                      "シフト終了時にバッテリーを充電すること。",
                                      "Charge the battery at the end of the shift.")
                               : QString();
    QJsonArray photos;
    QJsonArray usage;
    if (a.id == 7) {
        photos = {QJsonObject{{"url", "/uploads/stock/box.jpg"}},
                  QJsonObject{{"url", "/uploads/stock/bars.jpg"}}};
        // Newest first, the order that the logged entries added below also keep.
        usage = {QJsonObject{{"started_at", "2026-12-29 07:10"},
                             {"when", "2026-12-29 08:40"},
                             {"duration", pick(lang, "1 h 30 min", "1時間30分", "1 h 30 min")},
                             {"who", "Bruno Sato"},
                             {"notes", pick(lang, "Descarga da doca 1", "1番ドックの荷下ろし",
                                            "Unloading at dock 1")}},
                 QJsonObject{{"started_at", ""},
                             {"when", "2026-12-27 14:05"},
                             {"duration", "45 min"},
                             {"who", "Carla Mendes"},
                             {"notes", ""}}};
    }
    // Entries are stored oldest first, so putting each one in front turns them round: A then B
    // come out as B, A, then the fixed ones. A missing key reads as an empty list.
    for (const QVariant &entry : server.state().value(stateKey(a.id, "usage")).toList())
        usage.prepend(QJsonObject::fromVariantMap(entry.toMap()));
    // Only the number of uploads is kept, so each one shows the same stock picture. A missing key
    // counts as 0.
    const int added = server.state().value(stateKey(a.id, "photos")).toInt();
    for (int i = 0; i < added; ++i)
        photos.append(QJsonObject{{"url", "/uploads/stock/profile.jpg"}});
    // 135 is the sum of the two fixed uses of asset 7, 90 + 45 minutes. It has to follow any
    // change to them, since their durations are only texts.
    int minutes = a.id == 7 ? 135 : 0;
    for (const QVariant &entry : server.state().value(stateKey(a.id, "usage")).toList())
        minutes += entry.toMap().value("minutes").toInt();
    // The total is split into hours and minutes: asset 7 starts at "2 h 15 min", and a logged use
    // of 30 minutes makes it 165, or "2 h 45 min".
    return {{"mode", "asset"},
            {"title", pick(lang, a.pt, a.ja, a.en)},
            {"asset", asset},
            {"photos", photos},
            {"usage", usage},
            {"usage_total", QStringLiteral("%1 h %2 min").arg(minutes / 60).arg(minutes % 60)},
            {"can_edit", a.id == 7 || a.id == 9}};
}

// A positive id decides alone, so id=99 with a known rn still finds nothing; rn counts only
// without an id. The result points into kAssets, or is null when nothing matches.
const Asset *findAsset(int id, const QString &rn)
{
    for (const Asset &a : kAssets) {
        if ((id > 0 && a.id == id) ||
            (id <= 0 && !rn.isEmpty() &&
             rn.compare(QLatin1String(a.record), Qt::CaseInsensitive) == 0))
            return &a;
    }
    return nullptr;
}

void answer(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
            const QJsonObject &body)
{
    kSampleJson(exchange, status, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

const KSampleRoute kAssetPage(
    "GET", "/api/mobile/brisel/v1/asset_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        // On a refusal the handler ends here without sending an answer of its own.
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const Lang lang = kSampleLangOf(request);
        // Missing or non-numeric text turns into 0, which sends the request on to rn or to the
        // search.
        const int id = request.queryValue(QStringLiteral("id")).toInt();
        const QString rn = request.queryValue(QStringLiteral("rn")).trimmed();
        // An id or a record number takes precedence over q, which is then not read.
        if (id > 0 || !rn.isEmpty()) {
            if (const Asset *a = findAsset(id, rn))
                return answer(exchange, 200, assetPage(server, *a, lang));
            // An unknown asset is no HTTP error: id=99 gives status 200, the full list and
            // not_found "99".
            return answer(exchange, 200, listOf(lang, {}, id > 0 ? QString::number(id) : rn));
        }
        // Trimmed, so a search of blanks only is the same as no search.
        answer(exchange, 200, listOf(lang, request.queryValue(QStringLiteral("q")).trimmed(), {}));
    });

const KSampleRoute kAssetActions(
    "POST", "/api/mobile/brisel/v1/asset_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const Lang lang = kSampleLangOf(request);
        const QJsonObject saved{
            {"message", pick(lang, "Uso registrado", "使用を記録しました", "Use recorded")}};
        // Without a multipart result the body is read as JSON further down.
        if (const std::optional<QList<KSamplePart>> parts = kSampleMultipart(request)) {
            const KSamplePart *action = kSamplePart(*parts, QStringLiteral("action"));
            const KSamplePart *id = kSamplePart(*parts, QStringLiteral("id"));
            const KSamplePart *photo = kSamplePart(*parts, QStringLiteral("photo"));
            // The null checks come before each use of a part, so their order matters. The photo
            // only has to be present; its content is not looked at.
            if (!action || action->value != "upload_photo" || !id || !photo ||
                !findAsset(id->value.toInt(), {}))
                return answer(
                    exchange, 400,
                    {{"message", pick(lang, "Foto inválida", "写真が不正です", "Invalid photo")}});
            // The first upload finds no key, reads 0 and stores 1.
            const QString key = stateKey(id->value.toInt(), "photos");
            server.state().insert(key, server.state().value(key).toInt() + 1);
            return answer(exchange, 200, saved);
        }
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        // The id must be a JSON number: the text "7" reads as 0 and finds no asset. A body that is
        // not valid JSON becomes an empty object and ends in the same 400.
        const Asset *asset = findAsset(body.value("id").toInt(), {});
        if (body.value("action").toString() != u"log_usage" || !asset)
            return answer(
                exchange, 400,
                {{"message", pick(lang, "Ação inválida", "無効な操作", "Invalid action")}});
        const int minutes = body.value("duration_minutes").toInt();
        // This list is a copy, so the new entry counts only once the list is put back under its
        // key below.
        QVariantList entries = server.state().value(stateKey(asset->id, "usage")).toList();
        // "duration" is the text to show, a dash when no minutes came; "minutes" keeps the number
        // that assetPage adds up for the total.
        entries.append(QVariantMap{
            {"started_at", QString()},
            {"when", kSampleJapanNow().toString(QStringLiteral("yyyy-MM-dd HH:mm"))},
            {"duration", minutes > 0 ? QStringLiteral("%1 min").arg(minutes) : QStringLiteral("—")},
            {"who", "Ana Lima"},
            {"notes", body.value("notes").toString()},
            {"minutes", minutes}});
        server.state().insert(stateKey(asset->id, "usage"), entries);
        answer(exchange, 200, saved);
    });

} // namespace
