// Logistics:
//   GET logi_live_map_page.php                     the drivers' live map page: `t` in pt, ja or en
//   by ui_lang,
//       `today`, `poll_seconds` 15;
//   GET logi_live_map_page.php?action=positions&date=<day>   six drivers near Toyohashi (34.77,
//       137.39): GPS and clock positions, one without a position, one without a name; on the
//       current day they move a little with every request, `server` is the server's time;
//   GET logi_live_map_page.php?action=route&uid=<uid>&date=<day>   40 points of the day's
//       route, one point for driver 105;
//   GET https://tiles.brisel.test/{z}/{x}/{y}.png  the drawn sample town (streets, blocks,
//       a river, a railway, the sea; see `baseTile`), kept a week, with an ETag that answers 304;
//       /xyz/pale/{z}/{x}/{y}.png the same washed pale (the TV staff map's base map);
//   GET /api/maps/parcels.php?z=&x=&y=&r=2          transparent land-parcel tiles (outlines);
//   GET /api/maps/velmap.php?l=all&z=&x=&y=&r=2     the maker's transparent map tiles (depots
//       and loading bays as filled blocks).
#include "sample_company.h"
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
#include <QPainterPath>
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
    // Stamps in the company's time (Japan), as the page reads them.
    const QDateTime at = kSampleCompanyNow(server);
    const QDateTime now(at.date(), at.time());
    const QDate date = QDate::fromString(day, Qt::ISODate);
    const KSampleWorkDay demo = kSampleDemoDay(server);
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
        // The demo user drives only while she works: off the clock, her last position is the
        // one of her clock-out (or her break), and it stays where it is.
        const bool demoUser =
            QString::fromUtf8(d.name) == QString::fromUtf8(kSampleDemoPerson().name);
        const bool still = today && demoUser && demo.state != KSampleClockState::Working;
        if (still) {
            const QDateTime last = demo.state == KSampleClockState::Done
                                       ? QDateTime(demo.date, demo.out)
                                   : demo.state == KSampleClockState::OnBreak
                                       ? QDateTime(demo.date, demo.breakStart)
                                       : QDateTime(demo.date.addDays(-1), QTime(17, 2));
            driver["recorded_at"] = stamp(last);
        }
        if (d.accuracy > 0)
            driver["accuracy_m"] = d.accuracy;
        if (d.hasPosition) {
            // The GPS drivers drive on: a little further along their heading at each poll.
            const double step = std::string_view(d.source) == "gps" && !still ? poll * 0.0012 : 0;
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
                           {"today", kSampleCompanyToday().toString(Qt::ISODate)},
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

// A base tile of the drawn sample town where the fleet drives (around Toyohashi, 34.77 N
// 137.39 E): everything is laid out in web-mercator metres, so that streets run on across tiles
// and zoom levels. Main roads every 960 m (bent a little by a hash of their number), a river,
// a railway, parks and fields; from zoom 13 the side streets every 120 m, from 15 the
// buildings of each block; the sea south of the coast. Outside the town, fields and the main
// roads only. No outside source: the same tile is drawn from its numbers every time.
namespace town {

constexpr double kEarth = 6378137.0;
constexpr double kMain = 960.0;
constexpr double kSide = 120.0;

// A hash of integers in [0, 1).
double noise(qint64 a, qint64 b, qint64 salt = 0)
{
    quint64 h = quint64(a) * 0x9E3779B97F4A7C15ULL ^ (quint64(b) + 0x632BE59BD9B4E019ULL) ^
                (quint64(salt) << 17);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 29;
    return double(h % 100000) / 100000.0;
}

double mercatorY(double lat)
{
    return kEarth * std::log(std::tan(std::numbers::pi / 4 + lat * std::numbers::pi / 360));
}

double mercatorX(double lng)
{
    return kEarth * lng * std::numbers::pi / 180;
}

struct Frame {
    double x0;   // mercator metres at the tile's left edge
    double yTop; // at its top edge
    double mpp;  // metres per pixel
    [[nodiscard]] QPointF at(double mx, double my) const
    {
        return {(mx - x0) / mpp, (yTop - my) / mpp};
    }
};

// The town's box and the coast, in mercator metres.
const double kWest = mercatorX(137.22);
const double kEast = mercatorX(137.58);
const double kSouth = mercatorY(34.64);
const double kNorth = mercatorY(34.92);
const double kCoast = mercatorY(34.66);

double coastAt(double mx)
{
    return kCoast + 420 * std::sin(mx / 2300) + 160 * std::sin(mx / 610);
}

bool inTown(double mx, double my)
{
    return mx > kWest && mx < kEast && my > kSouth && my < kNorth;
}

} // namespace town

QImage baseTile(int z, int x, int y)
{
    using namespace town;
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(QColor(0xF2, 0xEF, 0xE9));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double world = 2 * std::numbers::pi * kEarth;
    const Frame f{x * 256 * world / (256 * std::exp2(z)) - world / 2,
                  world / 2 - y * 256 * world / (256 * std::exp2(z)), world / (256 * std::exp2(z))};
    const double x1 = f.x0 + 256 * f.mpp;
    const double yBottom = f.yTop - 256 * f.mpp;
    const auto range = [](double from, double to, double step) {
        return std::pair<qint64, qint64>{qint64(std::floor(from / step)) - 1,
                                         qint64(std::ceil(to / step)) + 1};
    };
    const auto [mainX0, mainX1] = range(f.x0, x1, kMain);
    const auto [mainY0, mainY1] = range(yBottom, f.yTop, kMain);
    const bool roads = z >= 9 && (mainX1 - mainX0) < 400 && (mainY1 - mainY0) < 400;

    // Fields and parks in the main roads' cells.
    if (roads) {
        for (qint64 i = mainX0; i <= mainX1; ++i) {
            for (qint64 j = mainY0; j <= mainY1; ++j) {
                const double cx = i * kMain;
                const double cy = j * kMain;
                const double r = noise(i, j, 1);
                const bool town = inTown(cx, cy);
                QColor fill;
                if (town && r < 0.12)
                    fill = QColor(0xC8, 0xE6, 0xC0); // a park
                else if (!town && r < 0.55)
                    fill = r < 0.3 ? QColor(0xE4, 0xEC, 0xD2) : QColor(0xEA, 0xE6, 0xCF);
                else if (town)
                    fill = QColor(0xEE, 0xEB, 0xE4);
                if (!fill.isValid())
                    continue;
                p.fillRect(QRectF(f.at(cx, cy + kMain), f.at(cx + kMain, cy)), fill);
            }
        }
    }

    // Buildings: the blocks between the side streets, in town.
    if (z >= 15) {
        const auto [sx0, sx1] = range(f.x0, x1, kSide);
        const auto [sy0, sy1] = range(yBottom, f.yTop, kSide);
        p.setPen(QPen(QColor(0xC9, 0xC2, 0xB8), 1));
        for (qint64 i = sx0; i <= sx1; ++i) {
            for (qint64 j = sy0; j <= sy1; ++j) {
                const double cx = i * kSide;
                const double cy = j * kSide;
                if (!inTown(cx, cy) ||
                    noise(qint64(std::floor(cx / kMain)), qint64(std::floor(cy / kMain)), 1) < 0.12)
                    continue;
                // Two to four houses a block, of their own sizes.
                const int houses = 2 + int(noise(i, j, 2) * 3);
                for (int h = 0; h < houses; ++h) {
                    const double w = 22 + noise(i, j, 10 + h) * 24;
                    const double d = 18 + noise(i, j, 20 + h) * 20;
                    const double hx = cx + 14 + (h % 2) * 50;
                    const double hy = cy + 14 + (h / 2) * 48;
                    p.setBrush(QColor(0xDD, 0xD6, 0xCC));
                    p.drawRect(QRectF(f.at(hx, hy + d), f.at(hx + w, hy)));
                }
            }
        }
    }

    // Side streets, in town.
    if (z >= 13) {
        const auto [sx0, sx1] = range(f.x0, x1, kSide);
        const auto [sy0, sy1] = range(yBottom, f.yTop, kSide);
        p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF), std::clamp(10.0 / f.mpp, 1.5, 14.0)));
        for (qint64 i = sx0; i <= sx1; ++i) {
            const double mx = i * kSide;
            if (mx > kWest && mx < kEast)
                p.drawLine(f.at(mx, std::max(yBottom, kSouth)), f.at(mx, std::min(f.yTop, kNorth)));
        }
        for (qint64 j = sy0; j <= sy1; ++j) {
            const double my = j * kSide;
            if (my > kSouth && my < kNorth)
                p.drawLine(f.at(std::max(f.x0, kWest), my), f.at(std::min(x1, kEast), my));
        }
    }

    // The river, from the hills in the north-east to the sea.
    if (z >= 8) {
        QPainterPath river;
        for (int k = 0; k <= 80; ++k) {
            const double my = kSouth + (kNorth - kSouth) * k / 80.0;
            const double mx = (kWest + kEast) / 2 + 2600 * std::sin(my / 3100) + 900 * k / 80.0;
            const QPointF at = f.at(mx, my);
            k == 0 ? river.moveTo(at) : river.lineTo(at);
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0xAA, 0xD3, 0xDF), std::clamp(70.0 / f.mpp, 2.0, 60.0), Qt::SolidLine,
                      Qt::RoundCap));
        p.drawPath(river);
    }

    // Main roads, bent a little: north-south and east-west.
    if (roads) {
        const double width = std::clamp(18.0 / f.mpp, 1.5, 22.0);
        p.setPen(QPen(QColor(0xF6, 0xC3, 0x6B), width, Qt::SolidLine, Qt::RoundCap));
        // Below zoom 13 only every third one, the arterials.
        const qint64 every = z >= 13 ? 1 : 3;
        for (qint64 i = mainX0; i <= mainX1; ++i) {
            if (i % every != 0)
                continue;
            const double bend = (noise(i, 0, 3) - 0.5) * 160;
            p.drawLine(f.at(i * kMain + bend, yBottom - kMain),
                       f.at(i * kMain - bend, f.yTop + kMain));
        }
        for (qint64 j = mainY0; j <= mainY1; ++j) {
            if (j % every != 0)
                continue;
            const double bend = (noise(0, j, 4) - 0.5) * 160;
            p.drawLine(f.at(f.x0 - kMain, j * kMain + bend), f.at(x1 + kMain, j * kMain - bend));
        }
    }

    // The railway, across the town from west to east.
    if (z >= 10) {
        const double my = (kSouth + kNorth) / 2;
        p.setPen(QPen(QColor(0x8A, 0x8A, 0x8A), std::clamp(8.0 / f.mpp, 1.5, 8.0), Qt::DashLine));
        p.drawLine(f.at(kWest, my - 1500), f.at(kEast, my + 1500));
    }

    // The sea south of the coast.
    QPainterPath sea;
    sea.moveTo(f.at(f.x0, std::min(coastAt(f.x0), f.yTop)));
    for (int k = 0; k <= 64; ++k) {
        const double mx = f.x0 + (x1 - f.x0) * k / 64.0;
        sea.lineTo(f.at(mx, coastAt(mx)));
    }
    sea.lineTo(f.at(x1, yBottom - 1));
    sea.lineTo(f.at(f.x0, yBottom - 1));
    sea.closeSubpath();
    if (yBottom < kCoast + 600) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xAA, 0xD3, 0xDF));
        p.drawPath(sea);
    }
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
    // A tile is drawn when first asked and kept; its ETag names its drawing, so a client that
    // holds it is answered 304, as a tile host answers.
    const QByteArray etag = QStringLiteral("\"town2-%1%2-%3-%4\"")
                                .arg(pale ? QStringLiteral("p") : QString())
                                .arg(z)
                                .arg(x)
                                .arg(y)
                                .toLatin1();
    if (request.header("If-None-Match") == etag) {
        exchange->respond(304, {{"ETag", etag}, {"Cache-Control", "public, max-age=604800"}}, {});
        return true;
    }
    static QHash<QByteArray, QByteArray> drawn;
    auto found = drawn.find(etag);
    if (found == drawn.end()) {
        // Kept for the area a session looks at; an endless pan starts the keeping afresh.
        if (drawn.size() >= 4096)
            drawn.clear();
        found = drawn.insert(etag, png(pale ? paleTile(z, x, y) : baseTile(z, x, y)));
    }
    exchange->respond(200,
                      {{"Content-Type", "image/png"},
                       {"Cache-Control", "public, max-age=604800"},
                       {"ETag", etag}},
                      *found);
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
