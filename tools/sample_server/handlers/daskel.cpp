// The logistics product's operation map and private documents, on the core host only (any
// other host: 403 {"error":"forbidden"}):
//   GET daskel_map.php?operation_id=7&hours=<h>&map_protocol=map-preview-v1   operation 7
//       around Nagoya: three drivers (two live) and six stops, plus entries the client must
//       leave out (a stop of operation 8, one at (0, 0), one at latitude 91); `fixture_only`
//       true and `hours` echoed (12 when missing). Another operation: 404.
//   GET daskel_asset.php?kind=&id=   with Content-Disposition inline and a file name:
//       staff 1 a two-page PDF, receipt 2 a JPEG, license-front 3 a PNG, license-back 3 a
//       WebP, staff 9 an HTML page (which the viewer refuses); anything else 404. The documents'
//       texts in pt, ja or en by ui_lang.
#include "handlers/auth.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace daskel_sample {

/// The map's stop labels in the languages the workspace answers in (drivers' names and plates
/// stay as written).
const KSamplePhrase kMapPhrases[] = {
    {"Centro de distribuição Sakae", "栄配送センター", "Sakae distribution centre"},
    {"Loja Kanayama", "金山店", "Kanayama store"},
    {"Fábrica Meieki Norte", "名駅北工場", "Meieki North factory"},
    {"Cliente Yagoto", "八事の顧客", "Yagoto client"},
    {"Depósito Chikusa", "千種倉庫", "Chikusa warehouse"},
    {"Porto de Nagoya — doca 3", "名古屋港 — 3 番ドック", "Port of Nagoya — dock 3"},
    {"Parada da operação 8", "運行 8 の停車地", "Stop of operation 8"},
    {"Sem posição", "位置なし", "No position"},
    {"Latitude inválida", "緯度が不正", "Invalid latitude"},
    {"Operação 7 · Nagoya", "運行 7 · 名古屋", "Operation 7 · Nagoya"},
};

// Checks the request's host for both routes. When it returns false the 403 has already been sent,
// so the caller must return at once and send nothing more.
bool onCore(const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    // The Host header may carry a port, so only the part before the first colon counts, in lower
    // case because host names ignore case: "Core.Brisel.test:8080" becomes "core.brisel.test".
    const QString host = QString::fromLatin1(exchange->request().header("Host"))
                             .section(QLatin1Char(':'), 0, 0)
                             .toLower();
    if (host == u"core.brisel.test")
        return true;
    kSampleJson(exchange, 403, R"({"error":"forbidden"})");
    return false;
}

// Drivers and stops share this shape. `operation_id` goes with every point, which is what lets the
// client tell a foreign stop from one of its own operation.
QJsonObject point(int id, int operation, double lat, double lng, const QString &label)
{
    return {{"id", id}, {"operation_id", operation}, {"lat", lat}, {"lng", lng}, {"label", label}};
}

// `hours` is only echoed and never changes the points. The labels are written in Portuguese
// exactly as in the first column of kMapPhrases, which the route hands to kSampleInLanguage
// together with this object, so a label changed here needs the same change there.
QJsonObject operationMap(int hours)
{
    QJsonArray drivers;
    // One variable serves all three drivers: append stores the value as it is then, so assigning
    // the next driver does not alter those already in the array.
    QJsonObject driver = point(12, 7, 35.1709, 136.8815, QStringLiteral("Kenji Mori · 名古屋 12"));
    driver["live"] = true;
    drivers.append(driver);
    driver = point(14, 7, 35.1285, 136.9066, QStringLiteral("Paula Saito · 名古屋 14"));
    driver["live"] = true;
    drivers.append(driver);
    driver = point(19, 7, 35.1851, 136.9640, QStringLiteral("Rafael Ueda · 名古屋 19"));
    driver["live"] = false;
    drivers.append(driver);
    QJsonArray stops;
    stops.append(point(101, 7, 35.1814, 136.9064, QStringLiteral("Centro de distribuição Sakae")));
    stops.append(point(102, 7, 35.1550, 136.8800, QStringLiteral("Loja Kanayama")));
    stops.append(point(103, 7, 35.1917, 136.8926, QStringLiteral("Fábrica Meieki Norte")));
    stops.append(point(104, 7, 35.1402, 136.9320, QStringLiteral("Cliente Yagoto")));
    stops.append(point(105, 7, 35.1666, 136.9483, QStringLiteral("Depósito Chikusa")));
    stops.append(point(106, 7, 35.1208, 136.8697, QStringLiteral("Porto de Nagoya — doca 3")));
    // From here on each stop has one reason to be left out. This one has a valid position and only
    // the wrong operation, while 107 and 108 keep operation 7 so that nothing but their position
    // can rule them out.
    stops.append(point(201, 8, 35.1600, 136.9000, QStringLiteral("Parada da operação 8")));
    stops.append(point(107, 7, 0, 0, QStringLiteral("Sem posição")));
    stops.append(point(108, 7, 91, 136.9, QStringLiteral("Latitude inválida")));
    return {{"protocol", "map-preview-v1"},
            {"fixture_only", true},
            {"operation", QJsonObject{{"id", 7}, {"label", "Operação 7 · Nagoya"}}},
            {"hours", hours},
            {"drivers", drivers},
            {"stops", stops}};
}

/// The staff record's two pages in `lang`: a heading line, then its fields.
QStringList staffPage(int page, KSampleLang lang)
{
    const auto t = [lang](const char *pt, const char *ja, const char *en) {
        return kSamplePick(lang, pt, ja, en);
    };
    // The language is chosen first and the page number filled in afterwards, so each of the three
    // texts must keep its %1.
    QStringList lines{t("Ficha do colaborador · página %1 de 2", "従業員票 · %1 / 2 ページ",
                        "Staff record · page %1 of 2")
                          .arg(page)};
    if (page == 1)
        lines << t("Nome: Kenji Mori", "氏名: Kenji Mori", "Name: Kenji Mori")
              << t("Função: motorista", "職種: ドライバー", "Role: driver")
              << t("Admissão: 2022-04-01", "入社日: 2022-04-01", "Hired: 2022-04-01")
              << t("Base: Nagoya", "拠点: 名古屋", "Base: Nagoya");
    else
        lines << t("Habilitação: categoria média", "免許: 中型", "Licence: medium vehicles")
              << t("Exame médico: 2026-03-10", "健康診断: 2026-03-10", "Medical check: 2026-03-10")
              << t("Treinamentos: direção defensiva", "研修: 防衛運転",
                   "Training: defensive driving");
    return lines;
}

// Draws the two pages into memory and returns the finished PDF. The language changes the texts and
// the title, not the layout.
QByteArray staffPdf(KSampleLang lang)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block matters: at its end the painter is destroyed first, then the writer,
        // which completes the PDF. Reading the buffer while they were still alive would give an
        // unfinished document.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setTitle(
            kSamplePick(lang, "Ficha do colaborador 1", "従業員票 1", "Staff record 1"));
        QPainter p(&writer);
        for (int page = 1; page <= 2; ++page) {
            // Starting the painter already opened page 1, so a new page is asked for only before
            // page 2. Asking on each round would put a blank page in front.
            if (page == 2)
                writer.newPage();
            const QStringList lines = staffPage(page, lang);
            p.setFont(QFont(QStringLiteral("Sans"), 16));
            // Positions are in the writer's units, by default 1200 to the inch: 400 is a third of
            // an inch, and the 320 between field lines is about 19 points, room enough for
            // 10-point text.
            p.drawText(400, 600, lines.first());
            p.setFont(QFont(QStringLiteral("Sans"), 10));
            int y = 1000;
            for (const QString &line : lines.mid(1)) {
                p.drawText(400, y, line);
                y += 320;
            }
        }
    }
    return buffer.data();
}

// Draws a framed card with `lines` down its left side and returns it encoded as `format`. Every
// measure but the frame and the left margin follows from `size`, so portrait and landscape cards
// use the same code.
QByteArray picture(const char *format, QSize size, const QColor &paper, const QStringList &lines)
{
    // A new QImage holds uninitialised pixels, so the fill has to come before any drawing.
    QImage image(size, QImage::Format_RGB32);
    image.fill(paper);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x33, 0x41, 0x55), 3));
        p.drawRoundedRect(QRectF(image.rect()).adjusted(12, 12, -12, -12), 24, 24);
        QFont font(QStringLiteral("Sans"));
        // The tighter side sets the text size: 900 x 1300 gives min(108, 50) = 50 pixels, 1280 x
        // 800 gives min(66, 71) = 66.
        font.setPixelSize(std::min(size.height() / 12, size.width() / 18));
        p.setFont(font);
        // Baselines start a fifth of the way down and step by a seventh of the height. At 1300
        // pixels the receipt's four lines fall at 260, 445, 630 and 815.
        int y = size.height() / 5;
        for (const QString &line : lines) {
            p.drawText(48, y, line);
            y += size.height() / 7;
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // 85 is the JPEG and WebP quality; PNG stays lossless and takes it only as a compression
    // setting. WebP needs Qt's image format plugin at run time.
    image.save(&buffer, format, 85);
    return bytes;
}

// Sends a document with the headers a viewer relies on. The name goes into the header unquoted, so
// it must be a plain token without spaces or semicolons, as the callers' literals are.
void file(const std::shared_ptr<KLocalHttpExchange> &exchange, const QByteArray &type,
          const QByteArray &name, const QByteArray &body)
{
    exchange->respond(200,
                      {{"Content-Type", type},
                       {"Content-Disposition", "inline; filename=" + name},
                       {"Cache-Control", "no-store"}},
                      body);
}

const KSampleRoute map("GET", "/api/mobile/brisel/v1/daskel_map.php",
                       [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                           // The host is checked first, so a wrong host gets its 403 whatever its
                           // credentials, and the authorisation check is then not run at all.
                           if (!onCore(exchange) || !kSampleAuthorized(server, exchange))
                               return;
                           const KLocalHttpRequest &request = exchange->request();
                           // Compared as text, so "07" or a missing parameter is a 404 as well.
                           if (request.queryValue(QStringLiteral("operation_id")) != u"7") {
                               kSampleJson(exchange, 404, R"({"error":"not_found"})");
                               return;
                           }
                           // `ok` separates a missing or non-numeric value, which becomes 12, from
                           // a real number: "0" stays 0 and is not replaced.
                           bool ok = false;
                           int hours = request.queryValue(QStringLiteral("hours")).toInt(&ok);
                           if (!ok)
                               hours = 12;
                           kSampleJson(
                               exchange, 200,
                               QJsonDocument(kSampleInLanguage(operationMap(hours),
                                                               kSampleLangOf(request), kMapPhrases))
                                   .toJson(QJsonDocument::Compact));
                       });

const KSampleRoute
    asset("GET", "/api/mobile/brisel/v1/daskel_asset.php",
          [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
              if (!onCore(exchange) || !kSampleAuthorized(server, exchange))
                  return;
              const KLocalHttpRequest &request = exchange->request();
              const QString kind = request.queryValue(QStringLiteral("kind"));
              const QString id = request.queryValue(QStringLiteral("id"));
              const KSampleLang lang = kSampleLangOf(request);
              const auto t = [lang](const char *pt, const char *ja, const char *en) {
                  return kSamplePick(lang, pt, ja, en);
              };
              // Kind and id have to match as a pair: staff 2 or receipt 1 falls through to the 404
              // at the end.
              if (kind == u"staff" && id == u"1") {
                  file(exchange, "application/pdf", "staff-1.pdf", staffPdf(lang));
              } else if (kind == u"receipt" && id == u"2") {
                  // The amount and the time are the same in every language; only the heading and
                  // the purpose are translated.
                  file(exchange, "image/jpeg", "receipt-2.jpg",
                       picture("JPG", {900, 1300}, QColor(0xFF, 0xFD, 0xF5),
                               {t("RECIBO nº 2", "領収書 No. 2", "RECEIPT No. 2"),
                                t("Combustível · Nagoya", "燃料 · 名古屋", "Fuel · Nagoya"),
                                QStringLiteral("¥ 8,420"), QStringLiteral("2026-12-18 09:42")}));
              } else if (kind == u"license-front" && id == u"3") {
                  file(exchange, "image/png", "license-front-3.png",
                       picture("PNG", {1280, 800}, QColor(0xE8, 0xF4, 0xEA),
                               {t("Carteira de motorista · frente", "運転免許証 · 表面",
                                  "Driving licence · front"),
                                QStringLiteral("Kenji Mori"),
                                t("Válida até 2029-05-01", "有効期限 2029-05-01",
                                  "Valid until 2029-05-01")}));
              } else if (kind == u"license-back" && id == u"3") {
                  file(exchange, "image/webp", "license-back-3.webp",
                       picture("WEBP", {1280, 800}, QColor(0xEE, 0xF1, 0xF8),
                               {t("Carteira de motorista · verso", "運転免許証 · 裏面",
                                  "Driving licence · back"),
                                t("Observações: nenhuma", "備考: なし", "Notes: none")}));
              } else if (kind == u"staff" && id == u"9") {
                  // Answered with 200 and the same headers as the real documents, so the content
                  // type and the body are what the viewer has to go by. The heading is encoded as
                  // UTF-8 to agree with the declared charset.
                  file(exchange, "text/html; charset=utf-8", "staff-9.html",
                       "<!doctype html><html><body><h1>" +
                           t("Ficha", "従業員票", "Staff record").toUtf8() + "</h1></body></html>");
              } else {
                  kSampleJson(exchange, 404, R"({"error":"not_found"})");
              }
          });

} // namespace daskel_sample
