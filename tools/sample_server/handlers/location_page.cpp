// The locations page:
//   GET location_page.php                    the catalogue: two places (3 "Galpão 1", 4
//        "Almoxarifado central") and their six zones
//   GET location_page.php?id=42               zone 42 (Rack de chapas A1-01): two photos, a place
//        photo, the place's 1000 × 500 plan with four shapes over a background picture, three
//        stock rows, two documents and two assets; zone 43 has no assets field; the others have
//        no photos, plan or stock
//   GET location_page.php?place_id=N          place N with its zones
//   GET location_page.php?…&file=N[&thumb=1]  a picture: the plan's background (file 2) or a
//        photo (a coloured card with its number); 404 for another file
// Texts in pt, ja or en by ui_lang; all need the bearer.
#include "handlers/auth.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

namespace {

using Lang = KSampleLang;

// The three texts go in the order pt, ja, en everywhere in this file. They share one type, so the
// compiler won't notice two swapped languages.
QString pick(Lang lang, const char *pt, const char *ja, const char *en)
{
    return kSamplePick(lang, pt, ja, en);
}

// Each row is a key followed by its pt, ja and en text. The whole table goes out under "labels" in
// the list, zone and place pages alike, so a changed key changes in all three.
const KSampleText kLabels[] = {
    {"search", "Buscar local ou código", "場所・コードで検索", "Search a place or code"},
    {"all", "Todos", "すべて", "All"},
    {"place_details", "Ver o local", "場所の詳細", "Place details"},
    {"empty", "Nada por aqui", "該当なし", "Nothing here"},
    {"inactive", "Inativo", "無効", "Inactive"},
    {"floor", "Local", "場所", "Place"},
    {"info", "Informações", "情報", "Information"},
    {"zone", "Zona", "ゾーン", "Zone"},
    {"drawing", "Planta", "図面", "Plan"},
    {"mapped", "Desenhada na planta", "図面に登録済み", "Drawn on the plan"},
    {"pending", "Ainda não desenhada", "図面未登録", "Not drawn yet"},
    {"notes", "Observações", "備考", "Notes"},
    {"sector_photos", "Fotos da zona", "ゾーンの写真", "Zone photos"},
    {"place_photos", "Fotos do local", "場所の写真", "Place photos"},
    {"photos", "Fotos", "写真", "Photos"},
    {"empty_files", "Nenhum arquivo", "ファイルなし", "No files"},
    {"stock", "Estoque", "在庫", "Stock"},
    {"consult_stock", "Consultar estoque", "在庫を見る", "View stock"},
    {"documents", "Documentos", "書類", "Documents"},
    {"assets", "Patrimônio", "資産", "Assets"},
    {"spaces", "Zonas", "ゾーン", "Zones"},
    {"no_sectors", "Nenhuma zona cadastrada", "ゾーンがありません", "No zones yet"},
};

// One row of the catalogue. The pointers refer to string literals, so nothing is owned or freed.
// floor holds the place id, 3 or 4, and color keeps its leading '#', which shape() strips.
struct Zone {
    int id;
    const char *code;
    const char *pt, *ja, *en;
    int floor;
    const char *color;
};

// Order and ids both matter: zonePage() takes the plan's rectangles from indexes 0 to 2 and tests
// for ids 42, 43 and 44 by number. Add new zones at the end, or the plan will show the wrong codes
// and colours.
const Zone kZones[] = {
    {42, "A1-01", "Rack de chapas", "鋼板ラック", "Sheet rack", 3, "#0F766E"},
    {43, "A1-02", "Corte laser", "レーザー切断", "Laser cutting", 3, "#1D4ED8"},
    {44, "A2-01", "Solda", "溶接", "Welding", 3, "#B45309"},
    {45, "B1-01", "Prateleira B-04", "棚 B-04", "Shelf B-04", 4, "#7C3AED"},
    {46, "B1-02", "Ferramentaria", "工具室", "Tool room", 4, "#BE123C"},
    {47, "B2-01", "Doca 1", "1番ドック", "Dock 1", 4, "#0369A1"},
};

// Any floor other than 3 gets the storeroom's name, which holds only while 3 and 4 are the sole
// places. A third place needs its own branch here.
QString floorName(int floor, Lang lang)
{
    return floor == 3 ? pick(lang, "Galpão 1 (Produção)", "第1工場（製造）", "Hall 1 (Production)")
                      : pick(lang, "Almoxarifado central", "中央倉庫", "Central storeroom");
}

// The short form of a zone, used as it is in the lists and as the base that zonePage() extends
// with active, mapped and notes.
QJsonObject zoneOf(const Zone &z, Lang lang)
{
    return {{"id", z.id},
            {"code", z.code},
            {"label", pick(lang, z.pt, z.ja, z.en)},
            {"floor_id", z.floor},
            {"floor_name", floorName(z.floor, lang)},
            {"color", z.color}};
}

// Floor 0 means no filter, which works because no zone has floor 0. With 3 the result is zones 42
// to 44, with 4 it is 45 to 47, in table order.
QJsonArray zonesOf(Lang lang, int floor = 0)
{
    QJsonArray out;
    for (const Zone &z : kZones) {
        if (floor == 0 || z.floor == floor)
            out.append(zoneOf(z, lang));
    }
    return out;
}

// One rectangle on the plan, in the same 1000 × 500 units as the drawing's width and height. The
// colour loses its '#', so "#0F766E" is sent as "0F766E", and the label joins code and name, as in
// "A1-01 Sheet rack".
QJsonObject shape(const Zone &z, int x, int y, int w, int h, bool current, Lang lang)
{
    return {{"x", x},
            {"y", y},
            {"w", w},
            {"h", h},
            {"color", QString::fromLatin1(z.color).mid(1)},
            {"label", QString::fromLatin1(z.code) + u' ' + pick(lang, z.pt, z.ja, z.en)},
            {"current", current}};
}

// Starts from a page whose lists are empty, then overwrites fields by key: the plan and place
// photo for floor 3, the photos, stock, documents and assets for zone 42. Zones on floor 4
// therefore keep the empty defaults.
QJsonObject zonePage(const Zone &z, Lang lang)
{
    QJsonObject zone = zoneOf(z, lang);
    // Zone 44 is the one inactive zone, so a client can be tried against both states.
    zone["active"] = z.id != 44;
    // Must agree with the floor test below that fills in the drawing; otherwise a zone would be
    // called mapped with no shape on its plan.
    zone["mapped"] = z.floor == 3;
    zone["notes"] = z.id == 42 ? pick(lang, "Chapas acima de 6 mm só com a ponte rolante.",
                                      "6 mm超の鋼板は天井クレーンで扱うこと。",
                                      "Sheets over 6 mm only with the overhead crane.")
                               : QString();
    // "assets" is left out on purpose of these defaults, since zone 43 has to end up without that
    // key.
    QJsonObject page{{"mode", "zone"},
                     {"title", QString::fromLatin1(z.code) + QStringLiteral(" · ") +
                                   pick(lang, z.pt, z.ja, z.en)},
                     {"labels", kSampleTexts(lang, kLabels)},
                     {"zone", zone},
                     {"photos", QJsonArray{}},
                     {"place_photos", QJsonArray{}},
                     {"drawing", QJsonObject{{"width", 1000},
                                             {"height", 500},
                                             {"background_file_id", 0},
                                             {"shapes", QJsonArray{}}}},
                     {"stock", QJsonArray{}},
                     {"can_documents", true},
                     {"documents", QJsonArray{}}};
    // The rectangles form two rows of two inside the border that picture() draws from 20 to 980
    // and 20 to 480. The right column, for example, spans x 480 to 940. At most one shape is
    // current, the one whose id matches z.
    if (z.floor == 3) {
        QJsonArray shapes{shape(kZones[0], 60, 60, 380, 160, z.id == 42, lang),
                          shape(kZones[1], 480, 60, 460, 160, z.id == 43, lang),
                          shape(kZones[2], 60, 280, 380, 160, z.id == 44, lang)};
        // The aisle is not a zone and has no row in kZones, so it is built by hand and is never
        // current.
        shapes.append(QJsonObject{{"x", 480},
                                  {"y", 280},
                                  {"w", 460},
                                  {"h", 160},
                                  {"color", "#E2E8F0"},
                                  {"label", pick(lang, "Corredor", "通路", "Aisle")},
                                  {"current", false}});
        // File 2 is the picture that picture() paints at exactly 1000 × 500, so shapes and
        // background share one scale. Change the size in both places together.
        page["drawing"] = QJsonObject{
            {"width", 1000}, {"height", 500}, {"background_file_id", 2}, {"shapes", shapes}};
        // Photo 7 is also the one placePage() lists for floor 3, and it is the highest file number
        // the handler serves.
        page["place_photos"] = QJsonArray{
            QJsonObject{{"id", 7}, {"name", pick(lang, "Galpão 1", "第1工場", "Hall 1")}}};
    }
    // Photo ids 5 and 6 can be fetched back through this route with file=5 and file=6. The last
    // stock row has an empty photo_url, which covers an item without a picture.
    if (z.id == 42) {
        page["photos"] = QJsonArray{QJsonObject{{"id", 5}, {"name", "rack-frente.jpg"}},
                                    QJsonObject{{"id", 6}, {"name", "rack-lateral.jpg"}}};
        page["stock"] =
            QJsonArray{QJsonObject{{"photo_url", "/uploads/stock/sheet.jpg"},
                                   {"name", pick(lang, "Chapa SS400 6 mm 1219×2438",
                                                 "鋼板 SS400 6 mm", "Sheet SS400 6 mm 1219×2438")},
                                   {"code", "SS400-6"},
                                   {"type", pick(lang, "Chapa", "鋼板", "Sheet")},
                                   {"qty", "14 pcs"}},
                       QJsonObject{{"photo_url", "/uploads/stock/bars.jpg"},
                                   {"name", pick(lang, "Chapa xadrez 3 mm", "縞鋼板 3 mm",
                                                 "Checker plate 3 mm")},
                                   {"code", "XAD-3"},
                                   {"type", pick(lang, "Chapa", "鋼板", "Sheet")},
                                   {"qty", "6 pcs"}},
                       QJsonObject{{"photo_url", ""},
                                   {"name", pick(lang, "Chapa inox 304 2 mm (sobras)",
                                                 "ステンレス板 304 2 mm（端材）",
                                                 "Stainless sheet 304 2 mm (offcuts)")},
                                   {"code", "SUS304-2"},
                                   {"type", pick(lang, "Sobra", "端材", "Offcut")},
                                   {"qty", "3 pcs"}}};
        page["documents"] =
            QJsonArray{QJsonObject{{"id", 9},
                                   {"name", pick(lang, "Planta do rack.pdf", "ラック図面.pdf",
                                                 "Rack drawing.pdf")}},
                       QJsonObject{{"id", 10},
                                   {"name", pick(lang, "Checklist de segurança.pdf",
                                                 "安全点検表.pdf", "Safety checklist.pdf")}}};
        page["assets"] = QJsonArray{
            QJsonObject{{"id", 7},
                        {"name", pick(lang, "Empilhadeira elétrica Toyota",
                                      "トヨタ電動フォークリフト", "Toyota electric forklift")},
                        {"code", "PAT-0007"}},
            QJsonObject{
                {"id", 8},
                {"name", pick(lang, "Ponte rolante 5 t", "天井クレーン 5 t", "Overhead crane 5 t")},
                {"code", "PAT-0008"}}};
    } else if (z.id != 43) {
        // An empty list and a missing key are separate cases for the client: zones 44 to 47 send
        // [], zone 43 sends no "assets" at all.
        page["assets"] = QJsonArray{};
    }
    return page;
}

// Expects floor 3 or 4, which the handler checks before calling. Floor 4 has an empty description
// and no photos, so it shows the page at its barest.
QJsonObject placePage(int floor, Lang lang)
{
    return {
        {"mode", "place"},
        {"title", floorName(floor, lang)},
        {"labels", kSampleTexts(lang, kLabels)},
        {"place",
         QJsonObject{{"name", floorName(floor, lang)},
                     {"active", true},
                     {"description",
                      floor == 3 ? pick(lang, "Corte, dobra e solda. Entrada pela doca norte.",
                                        "切断・曲げ・溶接。北側ドックから入場。",
                                        "Cutting, bending and welding. Entry by the north dock.")
                                 : QString()}}},
        {"place_photos", floor == 3
                             ? QJsonArray{QJsonObject{{"id", 7}, {"name", floorName(floor, lang)}}}
                             : QJsonArray{}},
        {"zones", zonesOf(lang, floor)}};
}

/// The picture of a file: the plan's background, or a card with the file's number.
QByteArray picture(int file, bool thumb)
{
    // The thumb flag has no effect on file 2: the plan keeps its full size so that the shapes
    // still fit it.
    const QSize size = file == 2 ? QSize(1000, 500) : thumb ? QSize(200, 200) : QSize(900, 675);
    // A new QImage has uninitialised pixels, so both branches fill it before they draw anything.
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    if (file == 2) {
        image.fill(QColor(0xF8, 0xFA, 0xFC));
        p.setPen(QPen(QColor(0xCB, 0xD5, 0xE1), 1));
        for (int x = 0; x < size.width(); x += 50)
            p.drawLine(x, 0, x, size.height());
        for (int y = 0; y < size.height(); y += 50)
            p.drawLine(0, y, size.width(), y);
        // The pen is 6 wide and centred on the rectangle's edge, so the border covers roughly 17
        // to 23 on the left side.
        p.setPen(QPen(QColor(0x47, 0x55, 0x69), 6));
        p.drawRect(QRect(20, 20, 960, 460));
    } else {
        // Multiplying by 47 spreads neighbouring numbers round the colour wheel: files 5, 6 and 7
        // get hues 235, 282 and 329. The modulo keeps the hue below 360, the range fromHsv
        // accepts.
        image.fill(QColor::fromHsv((file * 47) % 360, 90, 220));
        p.setPen(Qt::white);
        QFont f = p.font();
        // The digits scale with the card: 168 pixels on the 675 high photo, 50 on the thumbnail.
        f.setPixelSize(size.height() / 4);
        f.setBold(true);
        p.setFont(f);
        p.drawText(image.rect(), Qt::AlignCenter, QString::number(file));
    }
    // Painting has to be finished before save() reads the image.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The first matching parameter decides: file, then place_id, then id, then the list. So
// ?id=42&file=5 answers with a picture, and ?place_id=3&id=42 with the place page.
const KSampleRoute kLocationPage(
    "GET", "/api/mobile/brisel/v1/location_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const Lang lang = kSampleLangOf(request);
        const int file = request.queryValue(QStringLiteral("file")).toInt();
        // toInt() gives 0 for a missing value and for text alike, so presence is tested on the
        // string itself. file=abc becomes 0 and gets the 404, while a request with no file goes on
        // to the pages.
        if (!request.queryValue(QStringLiteral("file")).isNull()) {
            // These are the numbers the pages hand out: 2 as the background, 5 to 7 as photos. A
            // new photo id must be let through here too.
            if (file != 2 && (file < 5 || file > 7))
                return kSampleJson(exchange, 404, R"({"message":"Arquivo não encontrado"})");
            exchange->respond(200, {{"Content-Type", "image/png"}},
                              picture(file, request.queryValue(QStringLiteral("thumb")) == u"1"));
            return;
        }
        const int place = request.queryValue(QStringLiteral("place_id")).toInt();
        const int id = request.queryValue(QStringLiteral("id")).toInt();
        QJsonObject page;
        // Another place_id is not an error: place_id=9 falls through to id, and without an id to
        // the list.
        if (place == 3 || place == 4) {
            page = placePage(place, lang);
        } else if (id > 0) {
            // Ids in kZones are unique, so at most one zone builds the page.
            for (const Zone &z : kZones) {
                if (z.id == id)
                    page = zonePage(z, lang);
            }
            // zonePage() always fills in fields, so an empty page can only mean that no zone
            // matched, as with id=99.
            if (page.isEmpty())
                return kSampleJson(
                    exchange, 404,
                    QJsonDocument(
                        QJsonObject{{"message", pick(lang, "Local não encontrado",
                                                     "場所が見つかりません", "Place not found")}})
                        .toJson(QJsonDocument::Compact));
        } else {
            // The floor ids listed here are the values the place_id test above accepts, so keep
            // the two in step.
            page = {{"mode", "list"},
                    {"title", pick(lang, "Locais (QR)", "保管場所（QR）", "Locations (QR)")},
                    {"labels", kSampleTexts(lang, kLabels)},
                    {"floors", QJsonArray{QJsonObject{{"id", 3}, {"name", floorName(3, lang)}},
                                          QJsonObject{{"id", 4}, {"name", floorName(4, lang)}}}},
                    {"zones", zonesOf(lang)}};
        }
        kSampleJson(exchange, 200, QJsonDocument(page).toJson(QJsonDocument::Compact));
    });

} // namespace
