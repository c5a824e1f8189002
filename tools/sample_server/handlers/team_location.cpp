// The team location page of the sample company (the staff location map and the operations
// page's staff block):
//   GET team_location_page.php?screen_lang=L    the staff block (kSampleStaffBlock): 24 people
//       in four departments around the Toyohashi office, four entries without a current
//       position, devices, the geofence, the map settings (credited to the drawn sample
//       tiles) and `copy` in L (pt, jp, en, tl;
//       other codes en); the people on the move go on every 30 s
//   GET team_location_page.php?sig=1            {"sig":…}, new whenever positions move
//   GET team_location_page.php?sig=1&rt=1       {"sig":…,"rt":{"token":…,"url":"/rt/events"}}:
//       a stream token valid for an hour; from the first one on, "team_map" goes to the
//       streams every 30 s
#include "handlers/team_location.h"

#include "handlers/auth.h"
#include "handlers/realtime_events.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <QTimer>

#include <cmath>
#include <numbers>

namespace team_location_sample {

// Interval of the timer in startTeamMapPokes. It has the same length as kMoveMs, so between two
// pokes the signature advances by about one step; a longer interval would leave some steps
// unannounced, a shorter one would announce steps in which nobody moved.
constexpr int kTeamMapEveryMs = 30'000;
// Length of one movement step. Both the signature and the positions divide the clock by this
// value, so they change at the same instant. Using another divisor in either place would let
// people move under an unchanged signature.
constexpr qint64 kMoveMs = 30'000;
// Key in the server's state that marks the poke timer as started; only its presence is tested, not
// its value.
const QString kTeamMapTimerKey = QStringLiteral("team_location/team_map_timer");

// The head office in Toyohashi and the second plant.
constexpr double kLat = 34.7690;
// Offsets in kPeople are added to this point, and it is also the map's centre, so moving the
// office moves everyone along with it.
constexpr double kLng = 137.3915;

// One department. The names array is read with the number from langIndex, so its column order has
// to stay the same as in kSections and kPlaces.
struct Dept {
    const char *key;
    const char *color;
    const char *names[4]; // pt, jp, en, tl
};

// Keys are strings and are compared as text. The first entry doubles as the fallback of deptOf, so
// reordering the table changes the name and colour that an unknown key receives.
const Dept kDepts[] = {
    {"4",
     "#0d9488",
     {"Instalações e serviços", "設置・サービス", "Installation and service",
      "Installation at serbisyo"}},
    {"3", "#2563eb", {"Produção", "製造", "Production", "Produksyon"}},
    {"2", "#ea580c", {"Vendas", "営業", "Sales", "Benta"}},
    {"7", "#7c3aed", {"Administração", "総務", "Administration", "Administrasyon"}},
    {"9", "#64748b", {"Logística", "物流", "Logistics", "Logistics"}},
};

// The installation and service department's two teams (pt, jp, en, tl): every one of its
// people is in one, so the department's groups add up to its count.
const char *const kSections[][4] = {
    {"Instalação", "設置チーム", "Installation", "Pag-install"},
    {"Assistência técnica", "保守サービス", "Service", "Serbisyo"},
};

/// A section key ("A", "B") as the team's name in language `lang`; none stays none.
QString sectionName(const char *key, int lang)
{
    if (qstrcmp(key, "A") == 0)
        return QString::fromUtf8(kSections[0][lang]);
    if (qstrcmp(key, "B") == 0)
        return QString::fromUtf8(kSections[1][lang]);
    // Reached by the empty key of people without a team, which gives an empty string. Any other
    // key passes through as it is, so an unmapped letter would appear in the page untranslated.
    return QString::fromUtf8(key);
}

// Decides which optional parts personObject adds: Live brings the "live" object, Recent brings
// "maps_url", and Online by itself brings neither.
enum class Presence { Live, Online, Recent };

// One row of sample data, filled by position in kPeople, so a new field in the middle shifts the
// values after it in every row. Sentinels mark what is absent: -1 for place and zoneDist, 0 for
// photo, an empty string for zone and section. personObject leaves out the place, photo and
// distance keys for those, but still sends zone and section as empty strings.
struct Person {
    const char *key;
    const char *name;
    const char *dept;
    const char *section;
    const char *zone; // "" for none
    // A non-negative value is used as an index without an upper check, so it must stay below the
    // number of rows in kPlaces.
    int place;        // index into kPlaces, -1 none
    bool approx;
    Presence presence;
    double dLat; // offset from the office, degrees
    double dLng;
    bool moving;
    // In seconds, counted back from the time of the request, so a person's position never grows
    // older while the server runs: 5400 reads as 90 minutes ago on every call.
    int ageS; // age of the last position
    int accuracy;
    const char *platform;
    const char *device;
    int photo;    // 0: the initial only
    int zoneDist; // -1: none
    bool officeNet;
};

// Place names: pt, jp, en, tl.
const char *const kPlaces[][4] = {
    {"Sede Toyohashi", "豊橋本社", "Toyohashi head office", "Toyohashi head office"},
    {"Fábrica 2", "第2工場", "Plant 2", "Plant 2"},
    {"Cliente Mikawa Foods", "三河フーズ様", "Mikawa Foods (customer)", "Mikawa Foods (customer)"},
    {"Rota 23 · Toyokawa", "国道23号・豊川", "Route 23 · Toyokawa", "Route 23 · Toyokawa"},
    {"Obra Hamamatsu Kogyo", "浜松工業 現場", "Hamamatsu Kogyo site", "Hamamatsu Kogyo site"},
    {"Residência", "自宅", "Home", "Bahay"},
    {"Estação Toyohashi", "豊橋駅", "Toyohashi station", "Toyohashi station"},
};

// The order here is the order of "people" in the answer. Presence and age have to agree by hand:
// the Recent rows start at 2400 s, while the others end at 550 s and so stay inside the 600 s that
// the block sends as "online_s". Keys must stay unique, and "p02" is also looked up by name in
// personObject.
const Person kPeople[] = {
    // Installation and service: the installation (A) and service (B) teams.
    {"p01", "Carla Mendes", "4", "A", "external", 3, false, Presence::Live, -0.021, 0.034, true, 20,
     12, "android", "Pixel 8", 1, 2600, false},
    {"p02", "Bruno Tanaka", "4", "A", "external", 2, false, Presence::Online, 0.012, -0.028, false,
     240, 25, "ios", "iPhone 15", 2, 3400, false},
    {"p03", "Diego Ito", "4", "B", "site", 4, false, Presence::Live, 0.031, 0.052, true, 15, 8,
     "android", "Galaxy S23", 3, 9200, false},
    {"p04", "Erika Nakamura", "4", "B", "office", 1, false, Presence::Online, -0.0188, 0.0205,
     false, 180, 30, "ios", "iPhone 13", 4, -1, true},
    {"p05", "Fernanda Souza", "4", "B", "office", 0, true, Presence::Online, 0.0004, -0.0003, false,
     300, 60, "android", "Galaxy A54", 0, -1, false},
    {"p06", "Hiroshi Yamada", "4", "A", "home", 5, false, Presence::Recent, 0.043, -0.061, false,
     5400, 15, "ios", "iPhone 12", 5, 8100, false},
    {"p07", "Yuki Sato", "4", "B", "external", 6, false, Presence::Online, -0.0025, -0.0075, false,
     420, 40, "windows", "ThinkPad X1", 6, 1200, false},
    {"p08", "Marcos Oliveira", "4", "A", "", -1, false, Presence::Online, 0.018, 0.011, false, 90,
     2500, "android", "Moto G", 0, -1, false},
    // Production.
    {"p09", "Aiko Suzuki", "3", "", "office", 1, false, Presence::Online, -0.0190, 0.0207, false,
     60, 10, "dock", "BRISEL Dock 3", 7, -1, true},
    {"p10", "Kenji Tanaka", "3", "", "office", 1, false, Presence::Online, -0.0187, 0.0203, false,
     120, 10, "android", "Galaxy XCover", 3, -1, true},
    {"p11", "Rafael Costa", "3", "", "office", 1, false, Presence::Online, -0.0189, 0.0209, false,
     200, 15, "android", "Galaxy XCover", 0, -1, true},
    {"p12", "Mei Kobayashi", "3", "", "office", 1, false, Presence::Recent, -0.0186, 0.0201, false,
     3000, 15, "ios", "iPhone SE", 8, -1, true},
    {"p13", "Takeshi Ito", "3", "", "office", 1, false, Presence::Online, -0.0191, 0.0204, false,
     30, 10, "linux", "Line PC 2", 0, -1, true},
    {"p14", "Juliana Alves", "3", "", "home", 5, false, Presence::Online, -0.035, -0.044, false,
     500, 20, "ios", "iPhone 14", 9, 5300, false},
    // Sales.
    {"p15", "Sota Kimura", "2", "", "external", 2, false, Presence::Live, 0.012, -0.0285, true, 10,
     9, "ios", "iPhone 15 Pro", 10, 3450, false},
    {"p16", "Paulo Nogueira", "2", "", "external", 4, false, Presence::Online, 0.0312, 0.0524,
     false, 360, 18, "android", "Pixel 7", 0, 9300, false},
    {"p17", "Naomi Fujita", "2", "", "office", 0, false, Presence::Online, 0.0002, 0.0004, false,
     150, 12, "macos", "MacBook Air", 11, -1, true},
    {"p18", "Lucas Pereira", "2", "", "external", 6, false, Presence::Recent, -0.0027, -0.0071,
     false, 7200, 35, "android", "Galaxy S21", 12, 1100, false},
    {"p19", "Haruka Mori", "2", "", "office", 0, false, Presence::Online, 0.0003, 0.0001, false,
     100, 12, "web", "", 0, -1, true},
    {"p20", "Thiago Ramos", "2", "", "home", 5, false, Presence::Online, 0.052, 0.018, false, 480,
     25, "", "", 0, 12400, false},
    // Administration.
    {"p21", "Ana Lima", "7", "", "office", 0, false, Presence::Online, -0.0002, 0.0002, false, 45,
     8, "windows", "Surface Pro", 7, -1, true},
    {"p22", "Rina Okada", "7", "", "office", 0, false, Presence::Online, 0.0001, -0.0002, false, 75,
     8, "ios", "iPhone 14", 1, -1, true},
    {"p23", "Gustavo Silva", "7", "", "office", 0, false, Presence::Recent, 0.0005, 0.0003, false,
     2400, 8, "android", "Pixel 6", 2, -1, true},
    {"p24", "Emi Watanabe", "7", "", "home", 5, false, Presence::Online, -0.048, 0.071, false, 550,
     30, "ios", "iPad Air", 4, 10200, false},
};

// Turns a language code into the column of the name tables. Anything unknown, the empty string
// included, gives 2, the English column, so the result is a valid index for each four-column
// table.
int langIndex(const QString &lang)
{
    if (lang == u"pt")
        return 0;
    if (lang == u"jp")
        return 1;
    if (lang == u"tl")
        return 3;
    return 2;
}

QString utcText(qint64 ms)
{
    // The UTC zone makes the text end in Z, and ISODate drops the milliseconds: 1500 ms after the
    // epoch gives 1970-01-01T00:00:01Z.
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()).toString(Qt::ISODate);
}

QString japanHm(qint64 ms)
{
    // Adds nine hours and formats the result as if it were UTC, which works because Japan keeps
    // one offset all year, and it needs no time zone data on the host. 15:30 UTC becomes 00:30,
    // with no sign that the day has changed.
    return QDateTime::fromMSecsSinceEpoch(ms + 9 * 3600 * 1000LL, QTimeZone::utc())
        .toString(QStringLiteral("HH:mm"));
}

QString initialOf(const char *name)
{
    // Decodes before cutting, so a first letter of several UTF-8 bytes stays whole.
    return QString::fromUtf8(name).left(1);
}

// Returns a reference into kDepts, which lives as long as the program, so callers may keep it. An
// unknown key gives the first department instead of an error.
const Dept &deptOf(const char *key)
{
    for (const Dept &dept : kDepts) {
        if (qstrcmp(dept.key, key) == 0)
            return dept;
    }
    return kDepts[0];
}

QJsonObject deptObject(const Dept &dept, int lang)
{
    return {
        {"key", dept.key}, {"name", QString::fromUtf8(dept.names[lang])}, {"color", dept.color}};
}

/// A person's position at `step`: the ones on the move go round a small loop, one point every
/// 30 s.
std::pair<double, double> positionOf(const Person &p, qint64 step)
{
    double lat = kLat + p.dLat;
    double lng = kLng + p.dLng;
    if (p.moving) {
        // 40 steps make the full circle, so a loop takes 20 minutes and then repeats. At step 0
        // the offset is 0.006 degrees of longitude; at step 10 the angle is a quarter turn and the
        // offset is 0.004 degrees of latitude. The remainder is taken before the conversion to
        // double, which keeps the angle small and exact for large step numbers.
        const double angle = double(step % 40) * 2 * std::numbers::pi / 40;
        lat += 0.004 * std::sin(angle);
        lng += 0.006 * std::cos(angle);
    }
    // Six decimals are about a tenth of a metre, and rounding keeps floating-point tails out of
    // the JSON.
    return {std::round(lat * 1e6) / 1e6, std::round(lng * 1e6) / 1e6};
}

QJsonObject personObject(const Person &p, int lang, qint64 nowMs)
{
    // The same whole-number division as in kSampleStaffSig: all requests within one 30 s window
    // get the same coordinates, and the next window gets new ones together with a new signature.
    const qint64 step = nowMs / kMoveMs;
    const auto [lat, lng] = positionOf(p, step);
    const Dept &dept = deptOf(p.dept);
    QJsonObject o{
        {"key", p.key},
        {"name", QString::fromUtf8(p.name)},
        {"initial", initialOf(p.name)},
        {"color", dept.color},
        {"dept_key", p.dept},
        {"dept", QString::fromUtf8(dept.names[lang])},
        {"section", sectionName(p.section, lang)},
        {"zone", p.zone},
        {"accuracy_m", p.accuracy},
        {"platform", p.platform},
        {"device", QString::fromUtf8(p.device)},
    };
    if (p.photo > 0)
        o.insert("photo", QStringLiteral("/media/uploads/people/%1.jpg").arg(p.photo));
    // The test comes before the table access because -1 stands for no place. "zone_place" is added
    // only inside the office zone, where it repeats the place name.
    if (p.place >= 0) {
        const QString place = QString::fromUtf8(kPlaces[p.place][lang]);
        o.insert("place", place);
        if (qstrcmp(p.zone, "office") == 0)
            o.insert("zone_place", place);
    }
    if (p.approx)
        o.insert("zone_approx", true);
    if (p.zoneDist >= 0)
        o.insert("zone_dist_m", p.zoneDist);
    if (p.officeNet)
        o.insert("net", "office");
    // Recent people are old enough to fall outside the 600 s window.
    const qint64 lastAt = nowMs - qint64(p.ageS) * 1000;
    o.insert("last_at", utcText(lastAt));
    o.insert("lat", lat);
    o.insert("lng", lng);
    if (p.moving && p.presence != Presence::Live) {
        o.insert("heading", 90);
        o.insert("speed_kmh", 32.4);
    }
    if (p.presence == Presence::Live) {
        // Counted from the request, so the 20 minutes start afresh with each answer and a live
        // share doesn't run out while the page keeps loading the block.
        const qint64 until = nowMs + 20 * 60 * 1000;
        // The live point runs a little ahead of the stored one.
        const auto [liveLat, liveLng] = positionOf(p, step + 1);
        // Accuracy is halved in whole numbers, so 9 becomes 4. The heading grows by 9 degrees a
        // step and is back at 0 after 40 steps, the same period as the loop: step 10 gives 90,
        // step 41 gives 9.
        o.insert("live", QJsonObject{{"until", utcText(until)},
                                     {"until_hm", japanHm(until)},
                                     {"at", utcText(nowMs - 5000)},
                                     {"lat", liveLat},
                                     {"lng", liveLng},
                                     {"accuracy_m", p.accuracy / 2},
                                     {"heading", double((step * 9) % 360)},
                                     {"speed_kmh", 38.6}});
    }
    // With the present table this applies to p08, who has no place, and to the four Recent people:
    // p06, p12, p18 and p23.
    if (p.place < 0 || p.presence == Presence::Recent) {
        o.insert("maps_url",
                 QStringLiteral("/modules/staff/where.php?key=%1").arg(QString::fromLatin1(p.key)));
    }
    // The phone repeats the person's own position and time, so the main device and the person's
    // entry agree. The tablet and laptop have fixed points near the office, with times two and
    // three hours before the request.
    if (qstrcmp(p.key, "p02") == 0) {
        // A main phone, a tablet left at the office this morning and an old laptop: only the
        // phone is online, so the map draws him once.
        o.insert("devices", QJsonArray{
                                QJsonObject{{"key", "phone"},
                                            {"main", true},
                                            {"lat", lat},
                                            {"lng", lng},
                                            {"at", utcText(lastAt)}},
                                QJsonObject{{"key", "tab"},
                                            {"lat", kLat + 0.0015},
                                            {"lng", kLng + 0.0012},
                                            {"at", utcText(nowMs - 2 * 3600 * 1000)},
                                            {"zone", "office"},
                                            {"zone_place", QString::fromUtf8(kPlaces[0][lang])},
                                            {"platform", "android"},
                                            {"device", "Galaxy Tab S9"},
                                            {"accuracy_m", 20}},
                                QJsonObject{{"key", "laptop"},
                                            {"lat", kLat + 0.01},
                                            {"lng", kLng - 0.01},
                                            {"at", utcText(nowMs - 3 * 3600 * 1000)},
                                            {"platform", "windows"},
                                            {"device", "Dynabook"}},
                            });
    }
    return o;
}

// Builds the entries without a current position, each showing a different mix of what may be
// known. None of them carries "lat" or "lng" at its top level, and all times are relative to the
// request, so the cases stay the same however long the server runs.
QJsonArray staleEntries(int lang, qint64 nowMs)
{
    // Holds the fields that personObject also gives everyone, so both lists can be drawn alike.
    // Each call returns its own object, to which the lines below add the status and times.
    const auto base = [lang](const char *key, const char *name, const char *dept,
                             const char *section, int photo) {
        const Dept &d = deptOf(dept);
        QJsonObject o{{"key", key},
                      {"name", QString::fromUtf8(name)},
                      {"initial", initialOf(name)},
                      {"color", d.color},
                      {"dept_key", dept},
                      {"dept", QString::fromUtf8(d.names[lang])},
                      {"section", sectionName(section, lang)}};
        if (photo > 0)
            o.insert("photo", QStringLiteral("/media/uploads/people/%1.jpg").arg(photo));
        return o;
    };
    QJsonObject renata = base("s01", "Renata Gomes", "4", "A", 8);
    renata.insert("status", "stale");
    renata.insert("zone", "office"); // never read for an entry without a position
    renata.insert("last_at", utcText(nowMs - 95 * 60 * 1000));
    renata.insert("last_place", QString::fromUtf8(kPlaces[2][lang]));
    // The barest case: a status with no time and no place at all.
    QJsonObject ken = base("s02", "Ken Hayashi", "3", "", 0);
    ken.insert("status", "stale");
    // Seen two minutes ago although the last position is 26 hours old, so being online and having
    // a position are shown to be separate things. The old position sits in its own "last_pos"
    // object, unlike the flat fields of s01.
    QJsonObject sofia = base("s03", "Sofia Martins", "2", "", 9);
    sofia.insert("status", "online");
    sofia.insert("seen_at", utcText(nowMs - 2 * 60 * 1000));
    sofia.insert("last_pos", QJsonObject{{"last_at", utcText(nowMs - 26 * 3600 * 1000LL)},
                                         {"last_place", QString::fromUtf8(kPlaces[6][lang])}});
    // Last seen three days ago, with no earlier position given.
    QJsonObject daiki = base("s04", "Daiki Ueno", "7", "", 0);
    daiki.insert("status", "away");
    daiki.insert("seen_at", utcText(nowMs - 3 * 24 * 3600 * 1000LL));
    return {renata, ken, sofia, daiki};
}

// Reads the file anew on each call, so edited texts appear with the next request and no restart.
QJsonObject copyIn(KSampleServer &server, const QString &lang)
{
    QFile file(server.dataDir() + QStringLiteral("/team_location/copy.json"));
    // A file that can't be opened gives an empty object, and so does one that isn't valid JSON,
    // since the parsed document then holds no object. The block is still sent in both cases, with
    // an empty "copy".
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject all = QJsonDocument::fromJson(file.readAll()).object();
    // Falls back to English when the file lacks the language, which can happen even for a code
    // that kSampleStaffBlock accepts.
    return all.value(all.contains(lang) ? lang : QStringLiteral("en")).toObject();
}

// May be called any number of times; the first call on a server starts the timer and later ones
// return at once.
void startTeamMapPokes(KSampleServer &server)
{
    if (server.state().contains(kTeamMapTimerKey))
        return;
    // Set before the timer is created and not removed here, so one server has one timer. Without
    // it, each request for a stream token would add another, and the streams would get the event
    // several times per interval.
    server.state().insert(kTeamMapTimerKey, true);
    // The server is the timer's parent, so the timer is destroyed with it. That is what lets the
    // lambda below keep a plain reference to the server.
    auto *timer = new QTimer(&server);
    timer->setInterval(kTeamMapEveryMs);
    QObject::connect(timer, &QTimer::timeout, &server,
                     [&server] { kSampleRealtimeEmit(server, QStringLiteral("team_map")); });
    // The first event goes out one full interval after this call, not immediately.
    timer->start();
}

const KSampleRoute teamLocationPage(
    "GET", "/api/mobile/brisel/v1/team_location_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        // On refusal the handler ends here, before any token is issued or the timer started.
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        // The sample's one clock (stood by BRISEL_SAMPLE_NOW), as the map's header clock reads.
        const qint64 now = kSampleNowMs();
        // The signature is answered first and returns early, so frequent polling doesn't build the
        // people list or read the copy file. "rt" is looked at only inside this branch: a request
        // with rt=1 but no sig=1 gets the whole block.
        if (request.queryValue(QStringLiteral("sig")) == u"1") {
            QJsonObject answer{{"sig", kSampleStaffSig(now)}};
            if (request.queryValue(QStringLiteral("rt")) == u"1") {
                answer.insert(
                    "rt",
                    QJsonObject{{"token", kSampleRealtimeIssueToken(server, kSampleTeamStreamMs)},
                                {"url", "/rt/events"}});
                // Pokes begin only once someone asks for a stream token, or when
                // kSampleStartTeamMapPokes is called, so a server that is merely polled runs no
                // timer.
                startTeamMapPokes(server);
            }
            kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
            return;
        }
        const QJsonObject block =
            kSampleStaffBlock(server, request.queryValue(QStringLiteral("screen_lang")), now);
        kSampleJson(exchange, 200, QJsonDocument(block).toJson(QJsonDocument::Compact));
    });

} // namespace team_location_sample

// Depends on the clock alone and keeps no state. Whole-number division gives one value per window:
// 59,999 ms gives tm-1 and 60,000 ms gives tm-2. The route and the block both take it from here,
// so a client can compare the two strings.
QString kSampleStaffSig(qint64 nowMs)
{
    return QStringLiteral("tm-%1").arg(nowMs / team_location_sample::kMoveMs);
}

QJsonObject kSampleStaffBlock(KSampleServer &server, const QString &lang, qint64 nowMs)
{
    using namespace team_location_sample;
    // Settles the language once, so the names, the copy and the tile credit can't end up in
    // different ones: "fr" or an empty value becomes "en" here, and langIndex then gives 2.
    const QString code = QStringList{"pt", "jp", "en", "tl"}.contains(lang) ? lang : u"en"_qs;
    const int li = langIndex(code);
    QJsonArray people;
    for (const Person &p : kPeople)
        people.append(personObject(p, li, nowMs));
    // The lists differ on purpose of content: department 4 appears only among the groups, 3 in
    // both groups and departments, and 9 only in the app list, as no person or stale entry belongs
    // to it. A new department in kDepts isn't sent until it is added to one of these.
    const QJsonArray groups{deptObject(deptOf("4"), li), deptObject(deptOf("3"), li)};
    const QJsonArray departments{deptObject(deptOf("3"), li), deptObject(deptOf("2"), li),
                                 deptObject(deptOf("7"), li)};
    const QJsonArray appDepartments{deptObject(deptOf("9"), li)};
    // "now" and "now_ms" are the same instant, the first cut to whole seconds. The signature, the
    // ages and the positions all come from that one value, so they can't disagree within an
    // answer.
    const QJsonObject payload{
        {"ok", true},
        {"sig", kSampleStaffSig(nowMs)},
        {"now", utcText(nowMs)},
        {"now_ms", nowMs},
        {"online_s", 600},
        {"people", people},
        {"stale", staleEntries(li, nowMs)},
        {"groups", groups},
        {"departments", departments},
        {"app_departments", appDepartments},
        {"geofence", QJsonObject{{"enabled", true}, {"radius_m", 150}}},
    };
    // The centre is latitude first, then longitude, the reverse of the GeoJSON order.
    const QJsonObject map{{"min_zoom", 5},
                          {"max_zoom", 16},
                          {"single_zoom", 15},
                          {"home_zoom", 11},
                          {"center", QJsonArray{kLat, kLng}},
                          {"trail_max_points", 20},
                          {"trail_max_age_s", 900},
                          {"attribution", kSampleTileCredit(code)}};
    return QJsonObject{
        {"payload", payload}, {"map", map},          {"copy", copyIn(server, code)},
        {"sig_ms", 10000},    {"refresh_ms", 60000}, {"logo", "/media/uploads/brand/logo.png"},
    };
}

// Gives code outside the namespace the same start as the route. Both go through one flag in the
// server's state, so whichever comes first starts the timer and the other changes nothing.
void kSampleStartTeamMapPokes(KSampleServer &server)
{
    team_location_sample::startTeamMapPokes(server);
}
