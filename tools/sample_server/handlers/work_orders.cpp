// Work order 42 of the demo company: its parts list, the case files by product, material and
// process (links change in memory), the stored files themselves and their drawing previews.
//   GET  material_piece_detail.php?id=42     data/work_orders/pieces_42.json
//   GET  gyoumu_case_files.php?id=42          data/work_orders/case_42.json, with the links made
//   POST gyoumu_case_files.php                {"id":42,"action":…}: changes the links, answers
//   GET  project_file.php?id=42&attachment_id=N[&raw=1|&asset=1]   the file's description, its
//        bytes or its page image
//   GET  /files/t/<n>.png, /files/o/<n>.<ext> previews and drawing files (bearer needed)
// Other work orders have no parts and no case files (404). Texts are answered in the asked
// language (`ui_lang`).
#include "handlers/auth.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>

namespace {

/// The order's texts in the languages the workspace answers in (marks, grades, codes and file
/// names stay as written).
const KSamplePhrase kOrderPhrases[] = {
    {"Chumbador M16 × 300", "アンカーボルト M16 × 300", "Anchor bolt M16 × 300"},
    {"Chapa de base PL-12", "ベースプレート PL-12", "Base plate PL-12"},
    {"Dobra", "曲げ", "Bending"},
    {"Suporte L-75", "ブラケット L-75", "Bracket L-75"},
    {"Chapa de base", "ベースプレート", "Base plate"},
    {"Suportes", "ブラケット", "Brackets"},
    {"Chanfrar 2 cantos C10", "2 か所 C10 面取り", "Chamfer 2 corners C10"},
    {"Recortar canto C15", "隅切り C15", "Clip corner C15"},
    {"Coluna", "柱", "Column"},
    {"Coluna H-150", "柱 H-150", "Column H-150"},
    {"Corte", "切断", "Cutting"},
    {"Furar 4 × Ø18", "穴あけ 4 × Ø18", "Drill 4 × Ø18"},
    {"Furar flange 6 × Ø22", "フランジ穴あけ 6 × Ø22", "Drill flange 6 × Ø22"},
    {"Furação", "穴あけ", "Drilling"},
    {"Galvanização → Entrega", "亜鉛めっき → 納品", "Galvanizing → Delivery"},
    {"Viga", "大梁", "Girder"},
    {"Marcar B1 na face superior", "上面に B1 を記入", "Mark B1 on the top face"},
    {"Pintura", "塗装", "Painting"},
    {"Pintura → Montagem", "塗装 → 組立", "Painting → Assembly"},
    {"Corte plasma 300 × 300", "プラズマ切断 300 × 300", "Plasma cut 300 × 300"},
    {"Serrar 2.850,5 mm", "切断 2,850.5 mm", "Saw cut 2,850.5 mm"},
    {"Serrar 4.200 mm", "切断 4,200 mm", "Saw cut 4,200 mm"},
    {"Guilhotinar 140 × 90", "シャー切断 140 × 90", "Shear 140 × 90"},
    {"Estrutura metálica", "鉄骨フレーム", "Steel frame"},
    {"Enrijecedor", "スチフナー", "Stiffener"},
    {"Roscar as duas pontas 60 mm", "両端ねじ切り 60 mm", "Thread both ends 60 mm"},
    {"Soldar chapa de base B1", "ベースプレート B1 を溶接", "Weld base plate B1"},
    {"Solda", "溶接", "Welding"},
    {"Solda → Pintura", "溶接 → 塗装", "Welding → Painting"},
    {"Solda → Pintura → Montagem", "溶接 → 塗装 → 組立", "Welding → Painting → Assembly"},
    {"penetração total", "完全溶込み", "full penetration"},
    {"rebarba para baixo", "バリ側を下に", "keep the burr side down"},
    {"pontas em esquadro", "端部は直角に", "square ends"},
    {"pç", "個", "pcs"},
};

/// `object` with its texts in the language the request asks for.
QByteArray inLanguage(const QJsonObject &object, const KLocalHttpRequest &request)
{
    // Translated at the moment of answering, never in the stored model, so a link changed in one
    // language shows in all of them.
    return QJsonDocument(kSampleInLanguage(object, kSampleLangOf(request), kOrderPhrases)).toJson();
}

// Under this key the server state holds the whole case, not just the changed links.
const QString kCaseState = QStringLiteral("work_orders.case42");
constexpr int kDemoOrder = 42;

// A file that is missing or does not parse gives an empty object, without an error to the caller.
QJsonObject readData(KSampleServer &server, const QString &name)
{
    QFile file(server.dataDir() + QStringLiteral("/work_orders/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The first call reads the file and puts it into the state; later calls return the stored model
// with the links made since. Edits to case_42.json after that first read are therefore not seen
// while the state lasts. The result is a copy: a caller that changes it must insert it again under
// kCaseState.
QJsonObject caseModel(KSampleServer &server)
{
    const QVariant stored = server.state().value(kCaseState);
    if (stored.isValid())
        return stored.toJsonObject();
    const QJsonObject model = readData(server, QStringLiteral("case_42.json"));
    server.state().insert(kCaseState, model);
    return model;
}

QJsonObject fileOf(KSampleServer &server, int attachmentId)
{
    const QJsonArray files = caseModel(server).value(QStringLiteral("files")).toArray();
    for (const QJsonValue &file : files) {
        if (file.toObject().value(QStringLiteral("id")).toInt() == attachmentId)
            return file.toObject();
    }
    return {};
}

// A drawing-like preview: a plate outline with holes and dimension lines, different per file.
QByteArray drawingPng(int n, int width)
{
    // The width is held between 64 and 1600, so a request cannot ask for an empty or huge image.
    // The height follows at 4:3: 1200 gives 900.
    const int w = qBound(64, width, 1600);
    const int h = w * 3 / 4;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(0xFA, 0xFB, 0xFC));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // One unit is a hundredth of the width, which makes the sheet 100 by about 75 units at any
    // size. At width 1200 a unit is 12 pixels.
    const qreal u = w / 100.0;
    const QColor ink(0x1E, 0x3A, 0x8A);
    // The lower limits on the pen widths keep lines visible in small previews: at width 480, 0.15
    // units would be 0.72 pixels, so 1 is used.
    p.setPen(QPen(QColor(0xCB, 0xD5, 0xE1), qMax(1.0, u * 0.15)));
    for (int x = 0; x < 100; x += 10)
        p.drawLine(QPointF(x * u, 0), QPointF(x * u, h));
    p.setPen(QPen(ink, qMax(1.5, u * 0.6)));
    p.setBrush(Qt::NoBrush);
    const QRectF plate(18 * u, 14 * u, (52 + (n % 3) * 8) * u, (36 + (n % 2) * 8) * u);
    // Each fourth number loses the lower right corner, cut from the middle of the right side to
    // the middle of the bottom: 3, 7, 11 and so on.
    if (n % 4 == 3) {
        QPolygonF shape;
        shape << plate.topLeft() << QPointF(plate.right(), plate.top())
              << QPointF(plate.right(), plate.center().y())
              << QPointF(plate.center().x(), plate.bottom()) << plate.bottomLeft();
        p.drawPolygon(shape);
    } else {
        p.drawRect(plate);
    }
    const qreal r = 3.2 * u;
    // Three holes, 7 units in from their corners. The lower right one has none, because there the
    // cut shape has no material.
    for (const QPointF &c : {plate.topLeft() + QPointF(7 * u, 7 * u),
                             QPointF(plate.right() - 7 * u, plate.top() + 7 * u),
                             plate.bottomLeft() + QPointF(7 * u, -7 * u)})
        p.drawEllipse(c, r, r);
    // The centre line runs 4 units past the plate at both ends.
    p.setPen(QPen(QColor(0xDC, 0x26, 0x26), qMax(1.0, u * 0.3), Qt::DashDotLine));
    p.drawLine(QPointF(plate.center().x(), plate.top() - 4 * u),
               QPointF(plate.center().x(), plate.bottom() + 4 * u));
    p.setPen(QPen(QColor(0x33, 0x41, 0x55), qMax(1.0, u * 0.3)));
    // The width's dimension line, with a tick at each end; the height's line further down has no
    // ticks.
    const qreal y = plate.bottom() + 9 * u;
    p.drawLine(QPointF(plate.left(), y), QPointF(plate.right(), y));
    p.drawLine(QPointF(plate.left(), y - 2 * u), QPointF(plate.left(), y + 2 * u));
    p.drawLine(QPointF(plate.right(), y - 2 * u), QPointF(plate.right(), y + 2 * u));
    const qreal x = plate.right() + 9 * u;
    p.drawLine(QPointF(x, plate.top()), QPointF(x, plate.bottom()));
    // Painting is ended before the image is encoded.
    p.end();
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    image.save(&out, "PNG");
    return out.data();
}

// Content made from the extension alone, with `n` choosing the picture or the cut part. An
// extension not named here gets the short STEP text at the end. A jpg gets PNG bytes as well, and
// contentTypeOf() must say the same.
QByteArray fileBytes(const KSampleServer &server, const QString &ext, int n)
{
    if (ext == u"png" || ext == u"jpg")
        return drawingPng(n, 1200);
    // One blank A4 page (595 × 842 points), the same for every number; project_file.php reports it
    // as 1 page.
    if (ext == u"pdf")
        return "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
               "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
               "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]>>endobj\n"
               "trailer<</Root 1 0 R>>\n%%EOF\n";
    if (ext == u"dxf") {
        // The order's cut parts (written by brisel-kit-seeds), by turns of the attachment id.
        static const char *const kDrawings[] = {"base-pilar.dxf", "guard-bracket.dxf",
                                                "flange-f6.dxf"};
        // In C++ the remainder of a negative number is negative, so 3 is added and the remainder
        // taken again to keep the index within 0 to 2. 42 gives 0, the first name; -1 gives 2, the
        // last.
        QFile drawing(server.dataDir() + QStringLiteral("/drawings/") +
                      QString::fromLatin1(kDrawings[(n % 3 + 3) % 3]));
        if (drawing.open(QIODevice::ReadOnly))
            return drawing.readAll();
        return {};
    }
    return "ISO-10303-21;\nHEADER;\nFILE_NAME('frame-assembly.stp');\nENDSEC;\nEND-ISO-10303-21;\n";
}

// Goes with fileBytes(): "jpg" is image/png because drawingPng() encodes PNG for it too. DXF, STEP
// and anything else go out as plain bytes.
QByteArray contentTypeOf(const QString &ext)
{
    if (ext == u"png" || ext == u"jpg")
        return "image/png";
    if (ext == u"pdf")
        return "application/pdf";
    return "application/octet-stream";
}

// A missing or non-numeric value converts to 0 and so is not the demo order.
bool demoOrder(const KLocalHttpRequest &request, const QString &key = QStringLiteral("id"))
{
    return request.queryValue(key).toInt() == kDemoOrder;
}

const KSampleRoute pieceDetail(
    "GET", "/api/mobile/brisel/v1/material_piece_detail.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        // The floor's order 1003 shows the same pieces.
        if (!demoOrder(exchange->request()) &&
            exchange->request().queryValue(QStringLiteral("id")) != QLatin1String("1003")) {
            // Unlike the case files, an order without pieces is answered with 200 and an empty
            // list.
            kSampleJson(exchange, 200, R"({"ok":true,"pieces":[]})");
            return;
        }
        kSampleJson(
            exchange, 200,
            inLanguage(readData(server, QStringLiteral("pieces_42.json")), exchange->request()));
    });

// Answers the model from the state, so the links set by the POST route below are in it.
const KSampleRoute
    caseFilesGet("GET", "/api/mobile/brisel/v1/gyoumu_case_files.php",
                 [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                     if (!demoOrder(exchange->request())) {
                         kSampleJson(exchange, 404, R"({"error":"not_found"})");
                         return;
                     }
                     kSampleJson(exchange, 200, inLanguage(caseModel(server), exchange->request()));
                 });

// Replaces the file ids of the entries of one list member of the products.
bool relink(QJsonObject &model,
            const std::function<bool(const QJsonObject &product, const QJsonObject &entry)> &match,
            const char *member, const QJsonArray &ids)
{
    // Tells whether an entry matched, not whether its ids differ from before: setting the same
    // list again also counts as a change.
    bool changed = false;
    // Qt's JSON values are copies. The changed entry has to be put back into its list, the list
    // into the product, the product into the array and the array into the model; leave out one
    // step and the change is lost.
    QJsonArray products = model.value(QStringLiteral("products")).toArray();
    for (qsizetype p = 0; p < products.size(); ++p) {
        QJsonObject product = products.at(p).toObject();
        QJsonArray entries = product.value(QLatin1String(member)).toArray();
        for (qsizetype e = 0; e < entries.size(); ++e) {
            QJsonObject entry = entries.at(e).toObject();
            // The test sees the product as well as the entry, so a caller can narrow the match to
            // one product.
            if (!match(product, entry))
                continue;
            // The old list is replaced, not extended.
            entry.insert(QStringLiteral("file_ids"), ids);
            entries.replace(e, entry);
            changed = true;
        }
        product.insert(QLatin1String(member), entries);
        products.replace(p, product);
    }
    model.insert(QStringLiteral("products"), products);
    return changed;
}

const KSampleRoute caseFilesPost(
    "POST", "/api/mobile/brisel/v1/gyoumu_case_files.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        // The id must be a JSON number: toInt() turns the string "42" into 0, which ends in the
        // 404. A body that does not parse ends there too.
        const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
        if (body.value(QStringLiteral("id")).toInt() != kDemoOrder) {
            kSampleJson(exchange, 404, R"({"error":"not_found"})");
            return;
        }
        // A working copy; the early returns below leave the stored case as it was.
        QJsonObject model = caseModel(server);
        const QString action = body.value(QStringLiteral("action")).toString();
        // Only files of the case may be linked; others are dropped.
        QJsonArray ids;
        // The ids keep the order in which they were sent. If none belongs to the case the list
        // stays empty, and a set action then removes the links of its target.
        for (const QJsonValue &id : body.value(QStringLiteral("attachment_ids")).toArray()) {
            if (!fileOf(server, id.toInt()).isEmpty())
                ids.append(id.toInt());
        }
        const int productId = body.value(QStringLiteral("product_id")).toInt();
        const QString key = body.value(QStringLiteral("process_key")).toString();
        // The key alone is not enough, the product has to match too. Both process actions share
        // this test.
        const auto sameProcess = [&](const QJsonObject &product, const QJsonObject &entry) {
            return product.value(QStringLiteral("product_id")).toInt() == productId &&
                   entry.value(QStringLiteral("key")).toString() == key;
        };
        bool changed = false;
        if (action == u"material_set") {
            // Here the product is not looked at: every materials entry with this id gets the list,
            // in whichever product it stands.
            const int materialId = body.value(QStringLiteral("material_id")).toInt();
            changed = relink(
                model,
                [materialId](const QJsonObject &, const QJsonObject &entry) {
                    return entry.value(QStringLiteral("id")).toInt() == materialId;
                },
                "materials", ids);
        } else if (action == u"process_set") {
            // The client sends the complete new list. With file 1 linked, sending [3] leaves 3
            // alone; [1, 3] keeps both.
            changed = relink(model, sameProcess, "processes", ids);
        } else if (action == u"process_unlink") {
            // The ids sent are the files linked now; all of them are unlinked.
            changed = relink(model, sameProcess, "processes", QJsonArray());
        } else {
            kSampleJson(exchange, 400, R"({"error":"unknown_action"})");
            return;
        }
        // Nothing matched, so the product, process or material asked for does not exist in the
        // case.
        if (!changed) {
            kSampleJson(exchange, 404, R"({"error":"not_found"})");
            return;
        }
        // From here on GET and later changes start from the new model. The answer carries the
        // whole case, so the client need not ask again.
        server.state().insert(kCaseState, model);
        kSampleJson(exchange, 200, inLanguage(model, exchange->request()));
    });

const KSampleRoute projectFile(
    "GET", "/api/mobile/brisel/v1/project_file.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        const KLocalHttpRequest &request = exchange->request();
        const int attachmentId = request.queryValue(QStringLiteral("attachment_id")).toInt();
        // Another order and an unknown attachment are treated alike: both give an empty object and
        // the 404 below.
        const QJsonObject file = demoOrder(request) ? fileOf(server, attachmentId) : QJsonObject();
        if (file.isEmpty()) {
            kSampleJson(exchange, 404, R"({"error":"not_found"})");
            return;
        }
        const QString ext = file.value(QStringLiteral("ext")).toString();
        // Made before the branches because the description needs the size as well as the download
        // its bytes; the "size" reported is therefore the length of what raw=1 sends.
        const QByteArray bytes = fileBytes(server, ext, attachmentId);
        // Checked before `raw`, so a request with both gets the page image, whatever the extension
        // of the file.
        if (request.queryValue(QStringLiteral("asset")) == u"1") {
            exchange->respond(200, {{"Content-Type", "image/png"}}, drawingPng(attachmentId, 1400));
            return;
        }
        if (request.queryValue(QStringLiteral("raw")) == u"1") {
            exchange->respond(200,
                              {{"Content-Type", contentTypeOf(ext)},
                               {"Content-Disposition",
                                "attachment; filename=\"" +
                                    file.value(QStringLiteral("file")).toString().toUtf8() + "\""}},
                              bytes);
            return;
        }
        // Only a pdf reports a page count; other kinds say 0. The name and labels pass through the
        // phrase table before they go out.
        QJsonObject answer{{"ok", true},
                           {"name", file.value(QStringLiteral("name"))},
                           {"kind", file.value(QStringLiteral("kind"))},
                           {"size", bytes.size()},
                           {"created_label", file.value(QStringLiteral("created_label"))},
                           {"pages", ext == u"pdf" ? 1 : 0},
                           {"original_url", QString()}};
        kSampleJson(exchange, 200, inLanguage(answer, exchange->request()));
    });

// Previews and drawing files live under /files/; the route table matches whole paths, so a
// gate serves them.
const KSampleGate filesGate([](KSampleServer &server,
                               const std::shared_ptr<KLocalHttpExchange> &exchange) {
    // One to four digits keep the number within 0 to 9999, so the conversions below cannot
    // overflow. Static, so the patterns are built once.
    static const QRegularExpression preview(QStringLiteral("^/files/t/(\\d{1,4})\\.png$"));
    static const QRegularExpression original(
        QStringLiteral("^/files/o/(\\d{1,4})\\.([a-z]{2,4})$"));
    const KLocalHttpRequest &request = exchange->request();
    // The path is tested before the bearer, so that requests for other paths pass on without being
    // refused here.
    if (request.method != "GET" || !request.path.startsWith(QLatin1String("/files/")))
        return false;
    // True although no file is sent: the request ends here and must not go on to the routes.
    if (!kSampleAuthorized(server, exchange))
        return true;
    const QRegularExpressionMatch thumb = preview.match(request.path);
    if (thumb.hasMatch()) {
        // A missing, non-numeric or negative `w` gives the default 480. Other widths still pass
        // the limits in drawingPng(): 20 becomes 64.
        const int width = request.queryValue(QStringLiteral("w")).toInt();
        exchange->respond(200, {{"Content-Type", "image/png"}},
                          drawingPng(thumb.captured(1).toInt(), width > 0 ? width : 480));
        return true;
    }
    const QRegularExpressionMatch open = original.match(request.path);
    // The number is not looked up in the case; the extension in the path decides the content, so
    // 7.pdf and 7.dxf are both answered.
    if (open.hasMatch()) {
        const QString ext = open.captured(2);
        exchange->respond(200, {{"Content-Type", contentTypeOf(ext)}},
                          fileBytes(server, ext, open.captured(1).toInt()));
        return true;
    }
    // What is left under /files/ matches neither pattern, such as a five-digit number, and is
    // answered here instead of being passed on.
    kSampleJson(exchange, 404, R"({"error":"not_found"})");
    return true;
});

} // namespace
