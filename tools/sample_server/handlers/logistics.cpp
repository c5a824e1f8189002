// Logistics:
//   GET logi_live_map_page.php                     the drivers' live map page: `t` in pt, ja or en
//   by ui_lang,
//       `today`, `poll_seconds` 15;
//   GET logi_live_map_page.php?action=positions&date=<day>   six drivers near Toyohashi (34.77,
//       137.39): GPS and clock positions, one without a position, one without a name; on the
//       current day they move a little with every request, `server` is the server's time;
//   GET logi_live_map_page.php?action=route&uid=<uid>&date=<day>   40 points of the day's
//       route, one point for driver 105;
//   GET https://tiles.brisel.test/{z}/{x}/{y}.png  drawn sample tiles (a grid over colour
//       bands, the tile's own numbers as bars), kept a week; /xyz/pale/{z}/{x}/{y}.png the same
//       washed pale (the TV staff map's base map);
//   GET /api/maps/parcels.php?z=&x=&y=&r=2          transparent land-parcel tiles (outlines);
//   GET /api/maps/velmap.php?l=all&z=&x=&y=&r=2     the maker's transparent map tiles (depots
//       and loading bays as filled blocks).
#include "sample_lang.h"
#include "sample_server.h"

#include <QBuffer>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>
#include <numbers>

namespace logistics_sample {

const QString kPage = QStringLiteral("/api/mobile/brisel/v1/logi_live_map_page.php");
const QString kPollKey = QStringLiteral("logistics.polls");
const QString kTileHost = QStringLiteral("tiles.brisel.test");

const KSampleText kTexts[] = {
    {"logi_live_map_page_title", "Mapa GPS de rotas", "GPS ルートマップ", "GPS route map"},
    {"logi_live_map_page_subtitle",
     "Última posição de cada motorista no dia: GPS do aplicativo ou registro de ponto.",
     "各ドライバーのその日の最新位置（アプリの GPS または打刻）。",
     "Each driver's last position of the day: the app's GPS or the time clock."},
    {"logi_live_map_date", "Data", "日付", "Date"},
    {"logi_live_map_auto_refresh", "Atualizar automaticamente", "自動更新",
     "Refresh automatically"},
    {"logi_live_map_refresh", "Atualizar", "更新", "Refresh"},
    {"logi_live_map_center", "Centralizar", "中心に戻す", "Centre"},
    {"logi_live_map_clear_routes", "Limpar rotas", "ルートを消す", "Clear routes"},
    {"logi_live_map_active_drivers", "Motoristas ativos", "稼働中のドライバー", "Active drivers"},
    {"logi_live_map_no_drivers", "Nenhum motorista com posição neste dia.",
     "この日の位置情報があるドライバーはいません。", "No driver has a position on this day."},
    {"logi_live_map_source_gps", "GPS", "GPS", "GPS"},
    {"logi_live_map_source_clock", "Ponto", "打刻", "Time clock"},
    {"logi_live_map_show_route", "Mostrar rota", "ルートを表示", "Show route"},
    {"logi_live_map_hide_route", "Ocultar rota", "ルートを隠す", "Hide route"},
    {"logi_live_map_route_points", "pontos", "地点", "points"},
    {"logi_live_map_vehicle", "Veículo", "車両", "Vehicle"},
    {"logi_live_map_accuracy", "Precisão", "精度", "Accuracy"},
    {"logi_live_map_last_update", "Última atualização", "最終更新", "Last update"},
    {"logi_live_map_just_now", "agora mesmo", "たった今", "just now"},
    {"logi_live_map_updated_ago", "há %s", "%s前", "%s ago"},
};

struct Driver {
    int uid;
    const char *name;
    const char *vehicle;
    const char *source;
    double lat;
    double lng;
    int minutesAgo;
    int accuracy; // 0: none
    bool hasPosition;
};

const Driver kDrivers[] = {
    {101, "Kenji Sato", "Hiace 豊橋 400 あ 12-34", "gps", 34.7692, 137.3915, 1, 8, true},
    {102, "Maria Oliveira", "Caminhão 2 t · 浜松 100 い 56-78", "gps", 34.7415, 137.4270, 4, 12,
     true},
    {103, "Takeshi Ito", "", "clock", 34.7930, 137.3541, 38, 0, true},
    {104, "Ana Lima", "Kei truck 07", "gps", 34.7188, 137.3702, 12, 25, true},
    {105, "", "Van 05", "clock", 34.8052, 137.4318, 150, 0, true},
    {106, "Hiroshi Yamada", "Van 06", "gps", 0, 0, 1500, 0, false},
};

QString stamp(const QDateTime &at)
{
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QJsonObject positions(KSampleServer &server, const QString &day, KSampleLang lang)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = QDate::fromString(day, Qt::ISODate);
    const bool today = !date.isValid() || date == now.date();
    const int poll = server.state().value(kPollKey).toInt();
    if (today)
        server.state()[kPollKey] = poll + 1;
    const QDateTime base = today ? now : QDateTime(date, QTime(18, 0));
    QJsonArray drivers;
    for (const Driver &d : kDrivers) {
        QJsonObject driver{{"uid", d.uid},
                           {"name", QString::fromUtf8(d.name)},
                           {"vehicle", QString::fromUtf8(d.vehicle).replace(
                                           QStringLiteral("Caminhão"),
                                           kSamplePick(lang, "Caminhão", "トラック", "Truck"))},
                           {"source", d.source},
                           {"recorded_at", stamp(base.addSecs(-60LL * d.minutesAgo))}};
        if (d.accuracy > 0)
            driver["accuracy_m"] = d.accuracy;
        if (d.hasPosition) {
            // The GPS drivers drive on: a little further along their heading at each poll.
            const double step = std::string_view(d.source) == "gps" ? poll * 0.0012 : 0;
            const double heading = d.uid * 1.3;
            driver["lat"] = d.lat + step * std::sin(heading);
            driver["lng"] = d.lng + step * std::cos(heading);
        }
        drivers.append(driver);
    }
    return {{"ok", true}, {"drivers", drivers}, {"server", stamp(now)}};
}

QJsonObject route(int uid)
{
    const Driver *found = nullptr;
    for (const Driver &d : kDrivers)
        if (d.uid == uid)
            found = &d;
    QJsonArray points;
    if (found && found->hasPosition) {
        const int count = uid == 105 ? 1 : 40;
        for (int i = 0; i < count; ++i) {
            // From the depot towards the last position, winding a little.
            const double f = count == 1 ? 1.0 : double(i) / (count - 1);
            const double lat = 34.7550 + (found->lat - 34.7550) * f + 0.006 * std::sin(f * 7 + uid);
            const double lng =
                137.3900 + (found->lng - 137.3900) * f + 0.006 * std::cos(f * 5 + uid);
            points.append(QJsonObject{{"lat", lat}, {"lng", lng}});
        }
    }
    return {{"ok", true}, {"points", points}};
}

const KSampleRoute
    page("GET", kPage.toUtf8().constData(),
         [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
             const KLocalHttpRequest &request = exchange->request();
             const QString action = request.queryValue(QStringLiteral("action"));
             QJsonObject answer;
             if (action == u"positions") {
                 answer = positions(server, request.queryValue(QStringLiteral("date")),
                                    kSampleLangOf(request));
             } else if (action == u"route") {
                 answer = route(request.queryValue(QStringLiteral("uid")).toInt());
             } else {
                 answer = {{"ok", true},
                           {"t", kSampleTexts(kSampleLangOf(request), kTexts)},
                           {"today", QDate::currentDate().toString(Qt::ISODate)},
                           {"poll_seconds", 15}};
             }
             exchange->respondJson(200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
         });

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A base tile: land in soft bands by latitude, a "sea" to the south of the sample area, streets
// as a grid whose density follows the zoom, and the tile's edge.
QImage baseTile(int z, int x, int y)
{
    QImage image(256, 256, QImage::Format_RGB32);
    const int band = (y * 3 + x) % 4;
    static const QColor kLand[4] = {QColor(0xF2, 0xEF, 0xE9), QColor(0xEC, 0xF0, 0xE2),
                                    QColor(0xEF, 0xEC, 0xE3), QColor(0xE8, 0xEE, 0xE4)};
    image.fill(kLand[band]);
    QPainter p(&image);
    const double n = std::exp2(z);
    const double latTop =
        std::atan(std::sinh(std::numbers::pi * (1 - 2 * y / n))) * 180 / std::numbers::pi;
    if (latTop < 34.66)
        p.fillRect(image.rect(), QColor(0xAA, 0xD3, 0xDF));
    const int streets = std::clamp(1 << std::max(0, z - 10), 1, 8);
    const int gap = 256 / streets;
    p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF), z >= 14 ? 5 : 3));
    for (int i = 0; i <= streets; ++i) {
        p.drawLine(i * gap, 0, i * gap, 256);
        p.drawLine(0, i * gap, 256, i * gap);
    }
    p.setPen(QPen(QColor(0xF6, 0xC3, 0x6B), z >= 13 ? 6 : 3));
    if ((x + y) % 3 == 0)
        p.drawLine(0, 40, 256, 216);
    p.setPen(QPen(QColor(0xD6, 0xD3, 0xCC), 1));
    p.drawRect(0, 0, 255, 255);
    return image;
}

// The pale base map: the same drawing washed towards white, as the survey's pale map is.
QImage paleTile(int z, int x, int y)
{
    QImage image = baseTile(z, x, y);
    QPainter p(&image);
    p.fillRect(image.rect(), QColor(0xFF, 0xFF, 0xFF, 0x8C));
    return image;
}

QImage parcelTile(int z, int x, int y)
{
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (z < 16)
        return image;
    QPainter p(&image);
    p.setPen(QPen(QColor(0xB4, 0x53, 0x09, 0x90), 1));
    const int cells = 4;
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j)
            if ((i + j + x + y) % 3 != 0)
                p.drawRect(i * 64 + 6, j * 64 + 6, 52, 52);
    return image;
}

const KSampleGate tiles([](KSampleServer &, const std::shared_ptr<KLocalHttpExchange> &exchange) {
    const KLocalHttpRequest &request = exchange->request();
    if (request.host() != kTileHost)
        return false;
    static const QRegularExpression pattern(
        QStringLiteral("^(/xyz/pale)?/(\\d{1,2})/(\\d{1,7})/(\\d{1,7})\\.png$"));
    const QRegularExpressionMatch match = pattern.match(request.path);
    const int z = match.hasMatch() ? match.captured(2).toInt() : -1;
    const int x = match.captured(3).toInt();
    const int y = match.captured(4).toInt();
    const bool pale = !match.captured(1).isEmpty();
    if (z < 0 || z > 19 || x >= (1 << z) || y >= (1 << z)) {
        exchange->respond(404, {{"Content-Type", "text/plain"}}, "no such tile");
        return true;
    }
    exchange->respond(200,
                      {{"Content-Type", "image/png"}, {"Cache-Control", "public, max-age=604800"}},
                      png(pale ? paleTile(z, x, y) : baseTile(z, x, y)));
    return true;
});

const KSampleRoute parcels("GET", "/api/maps/parcels.php",
                           [](KSampleServer &, std::shared_ptr<KLocalHttpExchange> exchange) {
                               const KLocalHttpRequest &request = exchange->request();
                               const int z = request.queryValue(QStringLiteral("z")).toInt();
                               const int x = request.queryValue(QStringLiteral("x")).toInt();
                               const int y = request.queryValue(QStringLiteral("y")).toInt();
                               exchange->respond(200,
                                                 {{"Content-Type", "image/png"},
                                                  {"Cache-Control", "public, max-age=86400"}},
                                                 png(parcelTile(z, x, y)));
                           });

QImage velmapTile(int z, int x, int y)
{
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (z < 15)
        return image;
    QPainter p(&image);
    p.setPen(QPen(QColor(0x1D, 0x4E, 0xD8, 0xB0), 2));
    p.setBrush(QColor(0x93, 0xC5, 0xFD, 0x60));
    if ((x + 2 * y) % 3 == 0)
        p.drawRect(40, 60, 120, 70);
    if ((2 * x + y) % 4 == 1)
        p.drawRect(150, 150, 70, 80);
    return image;
}

const KSampleRoute velmap("GET", "/api/maps/velmap.php",
                          [](KSampleServer &, std::shared_ptr<KLocalHttpExchange> exchange) {
                              const KLocalHttpRequest &request = exchange->request();
                              const int z = request.queryValue(QStringLiteral("z")).toInt();
                              const int x = request.queryValue(QStringLiteral("x")).toInt();
                              const int y = request.queryValue(QStringLiteral("y")).toInt();
                              exchange->respond(200,
                                                {{"Content-Type", "image/png"},
                                                 {"Cache-Control", "public, max-age=86400"}},
                                                png(velmapTile(z, x, y)));
                          });

} // namespace logistics_sample
