// The live map television page of the sample fleet around Toyohashi (34.77, 137.39):
//   GET live_map_page.php?screen_lang=L[&company=K][&center=..&zoom=..]   the page: 15 drivers
//       of every status and duty state (moving ones drive on every 20 s), 7 routes of 8 to 12
//       stops, 9 people online, 6 alerts, 3 sources (one stale), the selector of 4 companies
//       and one entry of its own, `copy` in L (pt, jp, en, tl; jp for other codes); `company`
//       narrows drivers, people and alerts and is echoed as `scope.company`; `now_ms` and the
//       times of `updated`, the drivers and the sources are the sample clock's, those times of
//       day in Japan; the map's credit says its tiles are the sample server's drawn ones;
//   GET live_map_page.php?sig=1&…                      {"sig":…}, new when the drivers move;
//   GET live_map_page.php?photo=<key>[&company=K]      a drawn PNG portrait, 404 for unknown keys.
#include "handlers/auth.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace live_map_sample {

// The centre to which the offsets in the driver and people tables are added, from which the stops
// of a route are laid out, and which the page sends as the map's centre. Changing the pair moves
// the whole fleet together.
constexpr double kLat = 34.77;
constexpr double kLng = 137.39;
// Both the driven positions and the signature come from this step through moveStep(), so they
// change at the same moment.
constexpr qint64 kMoveSeconds = 20;

// The key joins the tables: drivers, people and alerts name their company by it, and it is also
// the value `company` takes in the query.
struct Company {
    const char *key;
    const char *name;
    const char *color;
    bool demo;
};

const Company kCompanies[] = {
    {"toyo", "Toyohashi Buhin", "#2563eb", false},
    {"hama", "Hamamatsu Kogyo", "#16a34a", false},
    {"mikawa", "Mikawa Foods", "#d97706", true},
    // A carrier whose only duty today was called off.
    {"atsumi", "Atsumi Unyu", "#7c3aed", false},
};
// Sizes the array of counters in page(), where index c means the same company as in kCompanies.
constexpr int kCompanyCount = int(std::size(kCompanies));

// An empty string means "none" for the company and the duty. The text fields must not be null,
// because the code dereferences them and builds string views from them.
struct Driver {
    const char *key;
    const char *name;
    const char *code;
    const char *company;
    const char *status;
    const char *duty;
    double dLat; // offsets from the centre; NAN: no position
    double dLng;
    int ageMin;
    int stillMin;
    // Degrees as on a compass: 0 points north and 90 east. Only a driver with the status "moving"
    // has it used.
    double heading; // NAN: none
    bool photo;
    bool freeShift;
    bool gpsOff;
};

// The order matters: routes() gives its first six routes to the first six rows with a company,
// here d01 to d06. The keys d06 and d11 are also tested by name in the code, so renaming or
// reordering rows changes more than the list.
const Driver kDrivers[] = {
    {"d01", "Kenji Sato", "K-7", "toyo", "moving", "on_duty", 0.004, 0.006, 0, 0, 45, true, false,
     false},
    {"d02", "Maria Oliveira", "T-12", "toyo", "moving", "on_duty", -0.021, 0.031, 1, 0, 200, false,
     false, false},
    {"d03", "Takeshi Ito", "H-3", "hama", "stopped", "on_duty", 0.018, -0.027, 2, 12, NAN, true,
     false, false},
    // Hamamatsu Kogyo's driver, not the demo user (whose day ends at the factory).
    {"d04", "Ayumi Hara", "H-8", "hama", "moving", "preparing", -0.037, -0.012, 0, 0, 310, false,
     false, false},
    {"d05", "Hiroshi Yamada", "M-1", "mikawa", "offline", "on_duty", 0.029, 0.044, 130, 0, NAN,
     false, false, false},
    {"d06", "Yuki Tanaka", "M-4", "mikawa", "nogps", "on_duty", NAN, NAN, 0, 0, NAN, true, false,
     true},
    {"d07", "Carlos Souza", "F-2", "", "online", "on_duty", 0.011, -0.041, 3, 0, NAN, false, true,
     false},
    {"d08", "Aiko Suzuki", "T-5", "toyo", "stopped", "finished", -0.008, -0.019, 25, 40, NAN, false,
     false, false},
    {"d09", "João Pereira", "H-11", "hama", "recent", "not_started", NAN, NAN, 48, 0, NAN, false,
     false, false},
    {"d10", "Mei Kobayashi", "M-9", "mikawa", "offline", "cancelled", NAN, NAN, 300, 0, NAN, false,
     false, false},
    {"d11", "Rafael Costa", "T-14", "toyo", "moving", "on_duty", 0.042, -0.006, 0, 0, 120, false,
     false, false},
    {"d12", "Sakura Watanabe", "H-6", "hama", "stopped", "on_duty", -0.027, 0.013, 1, 6, NAN, true,
     false, false},
    {"d13", "Lucas Alves", "M-3", "mikawa", "moving", "on_duty", 0.033, 0.021, 0, 0, 15, false,
     false, false},
    {"d14", "Kaito Nakamura", "S-1", "", "offline", "", 0.051, 0.052, 75, 0, NAN, false, false,
     false},
    {"d15", "Haruto Ogawa", "A-2", "atsumi", "offline", "cancelled", NAN, NAN, 210, 0, NAN, false,
     false, false},
};

// `driver` holds the key of this person's row in kDrivers, or is empty for people who do not
// drive. `photo` is a key of its own, apart from the driver's, and an empty one means no portrait.
// The third character of `key` must be a digit, as page() computes with it.
struct Person {
    const char *key;
    const char *name;
    const char *company;
    const char *role;
    const char *status;
    int ageMin;
    const char *driver;
    const char *photo;
    double sharedLat; // NAN: no shared position
    double sharedLng;
    int acc;
    const char *version;
    // Set by hand and not derived from `version`: 4.11.2 counts as current although the latest is
    // 4.12.0, while 4.10.1 and 4.9.0 are marked outdated.
    bool outdated;
};

const Person kPeople[] = {
    {"p01", "Kenji Sato", "toyo", "self_driver", "online", 0, "d01", "ph-p01", NAN, NAN, 0,
     "4.12.0", false},
    {"p02", "Takeshi Ito", "hama", "self_driver", "online", 1, "d03", "ph-p02", NAN, NAN, 0,
     "4.12.0", false},
    {"p03", "Naomi Fujita", "toyo", "manager", "online", 2, "", "ph-p03", 0.002, -0.004, 18,
     "4.12.0", false},
    {"p04", "Pedro Santos", "hama", "manager", "recent", 35, "", "", 0.015, 0.009, 60, "4.11.2",
     false},
    {"p05", "Emi Kato", "mikawa", "manager", "online", 4, "", "ph-p05", NAN, NAN, 0, "4.9.0", true},
    {"p06", "Yuki Tanaka", "mikawa", "self_driver", "online", 0, "d06", "", NAN, NAN, 0, "4.12.0",
     false},
    {"p07", "Rina Mori", "", "core", "online", 0, "", "ph-p07", -0.003, 0.002, 9, "4.12.0", false},
    {"p08", "Bruno Ferreira", "", "core", "recent", 22, "", "", NAN, NAN, 0, "4.10.1", true},
    {"p09", "Sakura Watanabe", "hama", "self_driver", "online", 1, "d12", "ph-p09", NAN, NAN, 0,
     "4.12.0", false},
};

// routes() picks from this list modulo 8 and from kAreas modulo 7, both written as plain numbers,
// so a change in the length of either list needs the same change there.
const char *const kStopStatus[] = {"delivered", "delivered", "in_progress", "late",
                                   "pending",   "failed",    "skipped",     "pending"};
const char *const kAreas[] = {"豊橋市花田町", "豊橋市駅前大通", "豊川市中央通",    "田原市赤羽根町",
                              "豊橋市西幸町", "蒲郡市港町",     "豊橋市神野新田町"};

// Looks at the latitude only, so a row without a position must have NAN in both offsets.
bool hasPosition(const Driver &d)
{
    return !std::isnan(d.dLat);
}

/// How far the moving drivers have come: one step every 20 s.
qint64 moveStep()
{
    // Both divisions drop the remainder, so the value holds for 20 s: a clock of 1,000,000 ms
    // gives 1000 s and step 50, and step 51 begins at 1,020,000 ms.
    return kSampleNowMs() / 1000 / kMoveSeconds;
}

/// A time of day that many minutes ago, as the company's clock in Japan shows it.
QString stamp(qint64 minutesAgo)
{
    // Only the time of day is kept, so an age that reaches past midnight shows yesterday's time
    // without saying so: 300 minutes before 02:00 reads 21:00.
    return kSampleJapanNow().addSecs(-60 * minutesAgo).toString(QStringLiteral("HH:mm"));
}

/// The duty's words in a language (pt, jp, en; others read as jp).
QString dutyText(const QString &state, const QString &lang)
{
    // The order within each list, pt, jp, en, must match the index chosen below. An unknown state
    // finds an empty list and so gives an empty text, not a failure.
    static const QHash<QString, QStringList> words{
        {"on_duty", {"Em serviço", "稼働中", "On duty"}},
        {"preparing", {"Preparando a saída", "出発準備中", "Getting ready"}},
        {"finished", {"Serviço encerrado", "業務終了", "Duty finished"}},
        {"not_started", {"Ainda não iniciou", "未開始", "Not started yet"}},
        {"cancelled", {"Serviço cancelado", "業務取消", "Duty cancelled"}},
    };
    const int at = lang == u"pt" ? 0 : lang == u"en" ? 2 : 1;
    return words.value(state).value(at);
}

QString dutyDetail(const Driver &d, const QString &lang)
{
    // A cancelled duty is tested first, so it wins over a free shift. Any other state without a
    // free shift gets the departure text.
    if (std::string_view(d.duty) == "cancelled")
        return lang == u"pt"   ? QStringLiteral("Entregas remanejadas para amanhã")
               : lang == u"en" ? QStringLiteral("Deliveries moved to tomorrow")
                               : QStringLiteral("配達は明日に振替");
    if (d.freeShift)
        return lang == u"pt"   ? QStringLiteral("Apoio às rotas do centro até 17:00")
               : lang == u"en" ? QStringLiteral("Backing up the central routes until 17:00")
                               : QStringLiteral("17:00まで中心部ルートを応援");
    return lang == u"pt"   ? QStringLiteral("Saída do CD Toyohashi")
           : lang == u"en" ? QStringLiteral("Left the Toyohashi depot")
                           : QStringLiteral("豊橋センター出発");
}

// Builds the part of a driver's record that depends on the driver's own row, the step and the
// language. page() adds the route keys, the progress and the next stop afterwards.
QJsonObject driverRecord(const Driver &d, qint64 step, const QString &lang)
{
    QJsonObject out{{"key", d.key},         {"name", QString::fromUtf8(d.name)},
                    {"code", d.code},       {"company", d.company},
                    {"status", d.status},   {"has_photo", d.photo},
                    {"age_min", d.ageMin},  {"still_min", d.stillMin},
                    {"at", stamp(d.ageMin)}};
    // Without a position the fields lat, lng, heading, speed and trail are left out altogether,
    // not sent as null.
    if (hasPosition(d)) {
        double lat = kLat + d.dLat;
        double lng = kLng + d.dLng;
        // The distance is a triangle wave over 40 steps, or 800 s: step 5 gives 5 × 0.0006 = 0.003
        // degrees, step 20 the peak of 0.012, step 25 gives 15 × 0.0006 = 0.009, and step 40 is
        // back at 0. The driver therefore never strays far from the table's position, however long
        // the server runs.
        if (std::string_view(d.status) == "moving" && !std::isnan(d.heading)) {
            // A little further along the heading at every step, back and forth.
            const double along = 0.0006 * double(step % 40 < 20 ? step % 20 : 20 - step % 20);
            // The cosine goes to the latitude and the sine to the longitude because the heading
            // counts from north. A heading of 45 at step 10 (0.006 along) adds about 0.0042 to
            // each.
            const double rad = d.heading * std::numbers::pi / 180;
            lat += along * std::cos(rad);
            lng += along * std::sin(rad);
            out["heading"] = d.heading;
            // Varies from 28 to 46 in steps of 3 and repeats every seven steps.
            out["speed"] = 28 + int(step % 7) * 3;
            QJsonArray trail;
            // Counts down so that the oldest point comes first: the trail starts 0.0054 degrees
            // behind the driver and ends 0.0009 behind. It must follow the two additions above,
            // since it is measured back from the moved position, which is not itself part of the
            // trail.
            for (int i = 6; i >= 1; --i)
                trail.append(
                    QJsonArray{lat - 0.0009 * i * std::cos(rad), lng - 0.0009 * i * std::sin(rad)});
            out["trail"] = trail;
        } else {
            // A driver who has a position but is not driving gets an explicit null, which differs
            // from the missing field of a driver without a position.
            out["speed"] = QJsonValue::Null;
        }
        out["lat"] = lat;
        out["lng"] = lng;
    }
    QJsonObject duty;
    // A driver without a duty, such as d14, still gets a `duty` field, but as an empty object.
    if (*d.duty) {
        duty["state"] = d.duty;
        duty["text"] = dutyText(QString::fromLatin1(d.duty), lang);
        duty["detail"] = dutyDetail(d, lang);
    }
    if (d.freeShift) {
        duty["kind"] = "shift";
        duty["free"] = true;
    }
    if (d.gpsOff) {
        duty["gps_off"] = true;
        duty["gps_points"] = 14;
    }
    // The piece counts are fixed and sent as strings, like the packages and the distance of a
    // route.
    if (*d.duty) {
        duty["pieces"] = "12";
        duty["out"] = "5";
    }
    out["duty"] = duty;
    return out;
}

/// Seven routes of 8 to 12 stops for the first six drivers with a company and for Rafael
/// Costa, whose long afternoon round still has ten stops to go.
QJsonArray routes(QHash<QString, QStringList> &routeKeys)
{
    // The caller's map receives, for each driver key, the keys of that driver's routes. Entries
    // are appended and the map is not cleared here, so it should come in empty.
    QJsonArray out;
    // One entry for each route, indexed by `made`. The stop at seven routes below keeps that index
    // within the list.
    const char *const statuses[] = {"active", "active", "active", "planned",
                                    "done",   "active", "active"};
    int made = 0;
    for (const Driver &d : kDrivers) {
        const bool longRound = std::string_view(d.key) == "d11";
        // d01 to d06 take routes r1 to r6. d07 has no company, d08 to d10 come after the sixth
        // route, d11 takes r7, and from then on `made == 7` turns everyone away.
        if (!*d.company || (made >= 6 && !longRound) || made == 7)
            continue;
        const QString key = QStringLiteral("r%1").arg(made + 1);
        // For `made` from 0 to 5 this gives 8, 11, 9, 12, 10 and 8 stops.
        const int count = longRound ? 12 : 8 + (made * 3) % 5;
        QJsonArray stops;
        // The stops wind away from where the driver is (the depot's side of town without a
        // position), 300 to 500 m apart, as a day's round through the streets would.
        double lat = kLat + (std::isnan(d.dLat) ? -0.006 : d.dLat);
        double lng = kLng + (std::isnan(d.dLng) ? 0.008 : d.dLng);
        for (int i = 0; i < count; ++i) {
            // The direction in radians. Each route sets out 1.05, about 60 degrees, further round
            // than the one before, so the first six fan out in a circle, and the sine makes each
            // bend by up to half a radian either way.
            const double turn = made * 1.05 + 0.5 * std::sin(i * 0.9 + made);
            // The remainder 0, 1 or 2 gives 0.0028, 0.0034 or 0.0040 degrees, roughly 310, 380 and
            // 440 m of latitude. The factor 1.2 on the longitude makes up for its shorter degrees
            // here, about 0.82 of a degree of latitude.
            const double step = 0.0028 + 0.0012 * ((i * 5 + made) % 3) / 2.0;
            lat += step * std::cos(turn);
            lng += 1.2 * step * std::sin(turn);
            // Adding `made` shifts the start of the pattern, so the routes do not all open alike:
            // r1 begins with two delivered stops, r3 with one in progress.
            const char *status = kStopStatus[(i + made) % 8];
            // The long round sets its own pattern: two delivered, the third in progress, the
            // seventh late and the other eight pending.
            if (longRound)
                status = i < 2 ? "delivered" : i == 2 ? "in_progress" : i == 6 ? "late" : "pending";
            // Stop keys contain the route's key, as in r2-s3, and so are unique across routes.
            // References advance by 20 a route, more than the 12 stops a route can have, so they
            // do not collide either.
            QJsonObject stop{{"key", QStringLiteral("%1-s%2").arg(key).arg(i + 1)},
                             {"n", QString::number(i + 1)},
                             {"status", status},
                             {"area", QString::fromUtf8(kAreas[(i + made) % 7])},
                             {"ref", QStringLiteral("NF-%1").arg(24100 + made * 20 + i)},
                             {"window", QStringLiteral("%1:00–%2:00").arg(8 + i).arg(9 + i)},
                             {"packages", QString::number(1 + (i * 7) % 5)},
                             {"lat", lat},
                             {"lng", lng}};
            // The time falls within the stop's own window: the second stop, i = 1, has 9:00–10:00
            // and is done at 9:40. `done` and `reason` are present only with the statuses they
            // belong to.
            if (std::string_view(status) == "delivered")
                stop["done"] = QStringLiteral("%1:40").arg(8 + i);
            if (std::string_view(status) == "failed")
                stop["reason"] = "Destinatário ausente";
            if (std::string_view(status) == "skipped")
                stop["reason"] = "Reagendado pelo cliente";
            stops.append(stop);
        }
        // The start minutes run from 10 to 40 over the seven routes, so they have two digits
        // without padding. More routes or a longer step must stay below 60.
        out.append(QJsonObject{{"key", key},
                               {"code", QStringLiteral("R-%1").arg(made + 1)},
                               {"name", QString::fromUtf8(kAreas[made % 7])},
                               {"status", statuses[made]},
                               {"vehicle", QStringLiteral("Hiace 豊橋 400 あ %1").arg(10 + made)},
                               {"started", QStringLiteral("08:%1").arg(10 + made * 5)},
                               {"duration_min", 240 + made * 15},
                               {"distance_km", QString::number(38 + made * 6)},
                               {"company", d.company},
                               {"driver_key", d.key},
                               {"stops", stops}});
        // Needed for page() to link drivers to routes. The counter goes up only after this,
        // because the key, code, status and figures above all use the same value.
        routeKeys[QString::fromLatin1(d.key)].append(key);
        ++made;
    }
    return out;
}

// Reads the file on every call, so an edited text shows on the next page without a restart. A file
// that cannot be opened, broken JSON or a missing jp entry all end as an empty object. The
// language is taken by value because the fallback replaces it.
QJsonObject copyIn(KSampleServer &server, QString lang)
{
    QFile file(server.dataDir() + QStringLiteral("/live_map/copy.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject all = QJsonDocument::fromJson(file.readAll()).object();
    if (!all.contains(lang))
        lang = QStringLiteral("jp");
    return all.value(lang).toObject();
}

// Collects the whole page in one pass: routes first, then drivers, route totals, people,
// companies, alerts and sources. The order counts, since the driver loop needs the route keys, and
// the company list needs the counters that the driver and people loops fill.
QJsonObject page(KSampleServer &server, const QString &lang, const QString &company)
{
    // Read once so that all drivers and the signature in the payload belong to the same step, even
    // if the clock moves on while the page is built.
    const qint64 step = moveStep();
    // An empty company lets everything through. With one given, rows without a company drop out
    // too, and a key that no row carries, such as the selector's sandbox, gives empty lists, not
    // an error.
    const auto inScope = [&company](const char *key) {
        return company.isEmpty() || company == QLatin1String(key);
    };

    // Routes are built for the whole fleet before any narrowing, so a route keeps its key, code
    // and stops whichever company is asked for.
    QHash<QString, QStringList> routeKeys;
    QJsonArray routeList = routes(routeKeys);
    QJsonArray drivers;
    // One set of counters for each company, in the order of kCompanies. Drivers and people without
    // a company appear in the totals but in none of these.
    QHash<QString, int> counts[kCompanyCount];
    int moving = 0, stopped = 0, offline = 0, onDuty = 0;
    for (const Driver &d : kDrivers) {
        if (!inScope(d.company))
            continue;
        QJsonObject record = driverRecord(d, step, lang);
        QJsonArray keys;
        for (const QString &key : routeKeys.value(QString::fromLatin1(d.key)))
            keys.append(key);
        record["route_keys"] = keys;
        const QStringList mine = routeKeys.value(QString::fromLatin1(d.key));
        // Fixed sample figures for any driver with a route, not counted from the stops.
        record["progress"] = QJsonObject{{"done", mine.isEmpty() ? 0 : 3},
                                         {"total", mine.isEmpty() ? 0 : 9},
                                         {"late", mine.isEmpty() ? 0 : 1},
                                         {"failed", mine.isEmpty() ? 0 : 1}};
        if (!mine.isEmpty())
            record["next"] = QJsonObject{
                {"n", "4"}, {"area", QString::fromUtf8(kAreas[3])}, {"window", "11:00–12:00"}};
        drivers.append(record);
        const std::string_view status(d.status);
        // The comparisons add 0 or 1. The statuses nogps, online and recent have no total here, so
        // the three need not add up to the drivers: unfiltered they are 5, 3 and 4 out of 15.
        moving += status == "moving";
        stopped += status == "stopped";
        offline += status == "offline";
        onDuty += std::string_view(d.duty) == "on_duty";
        for (int c = 0; c < kCompanyCount; ++c) {
            if (std::string_view(kCompanies[c].key) != d.company)
                continue;
            // The driver statuses share these keys with the "online" count of people further down.
            // The one driver with the status online, d07, has no company, so that key holds people
            // only; an online driver with a company would be added to it.
            QHash<QString, int> &n = counts[c];
            ++n[QStringLiteral("drivers")];
            ++n[QString::fromLatin1(d.status)];
            if (*d.duty)
                ++n[QStringLiteral("duty_") + QString::fromLatin1(d.duty)];
            if (std::string_view(d.duty) == "on_duty")
                ++n[QStringLiteral("on_duty")];
        }
    }
    // Narrowing comes before the stops are counted, so the totals cover only the routes that are
    // sent.
    if (!company.isEmpty()) {
        QJsonArray narrowed;
        for (const QJsonValue &route : routeList) {
            if (route.toObject().value(QLatin1String("company")).toString() == company)
                narrowed.append(route);
        }
        routeList = narrowed;
    }
    // Skipped stops count in `stops` but have no figure of their own. The eight stops of r1 give 2
    // delivered, 1 failed, 1 late, 2 pending and 1 in progress, which makes 7.
    int stops = 0, delivered = 0, failed = 0, late = 0, pending = 0, inProgress = 0;
    for (const QJsonValue &route : routeList) {
        for (const QJsonValue &stop : route.toObject().value(QLatin1String("stops")).toArray()) {
            const QString status = stop.toObject().value(QLatin1String("status")).toString();
            ++stops;
            delivered += status == u"delivered";
            failed += status == u"failed";
            late += status == u"late";
            pending += status == u"pending";
            inProgress += status == u"in_progress";
        }
    }

    QJsonArray people;
    int online = 0, outdated = 0;
    for (const Person &p : kPeople) {
        if (!inScope(p.company))
            continue;
        // `on_map` follows the linked driver, and d06 is excluded by name because that row has no
        // position. An odd age gives ios, and the last digit of the key gives the sessions: p01
        // has 2, p02 has 1.
        QJsonObject person{{"key", p.key},
                           {"name", QString::fromUtf8(p.name)},
                           {"company", p.company},
                           {"role", p.role},
                           {"status", p.status},
                           {"age_min", p.ageMin},
                           {"on_map", *p.driver && std::string_view(p.driver) != "d06"},
                           {"driver_key", p.driver},
                           {"photo_key", p.photo},
                           {"platform", p.ageMin % 2 ? "ios" : "android"},
                           {"version", p.version},
                           {"latest", "4.12.0"},
                           {"outdated", p.outdated},
                           {"sessions", 1 + int(p.key[2] - '0') % 2}};
        if (!std::isnan(p.sharedLat))
            person["shared"] = QJsonObject{{"lat", kLat + p.sharedLat},
                                           {"lng", kLng + p.sharedLng},
                                           {"age_min", p.ageMin},
                                           {"acc", p.acc}};
        for (int c = 0; c < kCompanyCount; ++c) {
            if (std::string_view(kCompanies[c].key) == p.company &&
                std::string_view(p.status) == "online")
                ++counts[c][QStringLiteral("online")];
        }
        // Counts the status "online" alone. The list sent as `online` also holds the recent
        // people, so unfiltered it has nine entries against a total of 7.
        online += std::string_view(p.status) == "online";
        outdated += p.outdated;
        people.append(person);
    }

    QJsonArray companies;
    QJsonArray selector;
    // All four companies are listed whatever the scope. With company=toyo the others keep their
    // entries but lack the counters, since their rows were passed over above; only the three fixed
    // figures set below remain.
    for (int c = 0; c < kCompanyCount; ++c) {
        const Company &co = kCompanies[c];
        QJsonObject n;
        for (auto it = counts[c].cbegin(); it != counts[c].cend(); ++it)
            n[it.key()] = it.value();
        const bool calledOff = std::string_view(co.key) == "atsumi";
        // By index the first three companies get 8, 11 and 14 stops.
        n["stops"] = calledOff ? 0 : 8 + c * 3;
        n["pieces_out"] = calledOff ? 0 : 12 + c;
        n["pieces_done"] = calledOff ? 0 : 5 + c;
        companies.append(QJsonObject{{"key", co.key},
                                     {"name", co.name},
                                     {"color", co.color},
                                     {"is_demo", co.demo},
                                     {"counts", n}});
        selector.append(QJsonObject{{"key", co.key}, {"name", co.name}, {"is_demo", co.demo}});
    }
    // A workspace of the selector only, for trying the tools.
    selector.append(QJsonObject{{"key", "sandbox"}, {"name", "Sandbox"}, {"is_test", true}});

    struct Alert {
        const char *type;
        const char *severity;
        const char *driver;
        const char *company;
        const char *pt;
        const char *jp;
        const char *en;
    };
    // Sent in this order. The minutes in the texts repeat the driver table by hand, 130 for d05
    // and 12 for d03, so change both together.
    const Alert alertRows[] = {
        {"no_signal", "danger", "d05", "mikawa", "Sem sinal há 130 min · Hiroshi Yamada",
         "130分間 信号なし · Hiroshi Yamada", "No signal for 130 min · Hiroshi Yamada"},
        {"stopped", "warn", "d03", "hama", "Parado há 12 min fora da rota · Takeshi Ito",
         "ルート外で12分停車 · Takeshi Ito", "Stopped 12 min off the route · Takeshi Ito"},
        {"late", "warn", "d02", "toyo", "Parada 4 atrasada 25 min · Maria Oliveira",
         "停留所4が25分遅れ · Maria Oliveira", "Stop 4 running 25 min late · Maria Oliveira"},
        {"failed", "warn", "d12", "hama", "Entrega falhou: destinatário ausente · Sakura Watanabe",
         "配達失敗：受取人不在 · Sakura Watanabe",
         "Delivery failed: nobody at the address · Sakura Watanabe"},
        {"gps_off", "warn", "d06", "mikawa", "GPS desligado em serviço · Yuki Tanaka",
         "勤務中にGPSがオフ · Yuki Tanaka", "GPS off while on duty · Yuki Tanaka"},
        {"no_driver", "warn", "", "atsumi", "Rota de Atsumi sem motorista para amanhã",
         "渥美の明日のルートに運転手が未割当", "Atsumi's route for tomorrow has no driver"},
    };
    // Falls back to Japanese just as dutyText() does, so any language but pt and en gets Japanese
    // here even when copy.json has texts of its own for it.
    const auto inLang = [&lang](const char *pt, const char *jp, const char *en) {
        return QString::fromUtf8(lang == u"pt" ? pt : lang == u"en" ? en : jp);
    };
    QJsonArray alerts;
    for (const Alert &a : alertRows) {
        if (!inScope(a.company))
            continue;
        alerts.append(QJsonObject{{"type", a.type},
                                  {"severity", a.severity},
                                  {"driver", a.driver},
                                  {"company", a.company},
                                  {"text", inLang(a.pt, a.jp, a.en)}});
    }
    const QJsonArray sources{
        QJsonObject{{"label", inLang("GPS da frota", "車両GPS", "Fleet GPS")},
                    {"at", stamp(0)},
                    {"ok", true},
                    {"stale", false}},
        QJsonObject{{"label", inLang("App Brisel", "Briselアプリ", "Brisel app")},
                    {"at", stamp(1)},
                    {"ok", true},
                    {"stale", false}},
        QJsonObject{{"label", inLang("Portal de entregas", "配送ポータル", "Delivery portal")},
                    {"at", stamp(42)},
                    {"ok", true},
                    {"stale", true}},
    };

    const QJsonObject totals{{"drivers", drivers.size()},
                             {"on_duty", onDuty},
                             {"moving", moving},
                             {"stopped", stopped},
                             {"offline", offline},
                             {"online", online},
                             {"stops", stops},
                             {"pending", pending},
                             {"in_progress", inProgress},
                             {"delivered", delivered},
                             {"failed", failed},
                             {"late", late},
                             {"outdated", outdated}};
    // `sig` must be put together exactly as in the short sig=1 answer, or the two would never
    // match. It contains the company, so a change of scope changes it as well: lm-50-toyo against
    // lm-50- for everyone.
    const QJsonObject payload{{"ok", true},
                              {"now_ms", kSampleNowMs()},
                              {"sig", QStringLiteral("lm-%1-%2").arg(step).arg(company)},
                              {"scope", QJsonObject{{"company", company}}},
                              {"updated", stamp(0)},
                              {"totals", totals},
                              {"drivers", drivers},
                              {"routes", routeList},
                              {"companies", companies},
                              {"selector", selector},
                              {"online", people},
                              {"alerts", alerts},
                              {"sources", sources},
                              {"is_today", true}};
    return QJsonObject{{"payload", payload},
                       {"copy", copyIn(server, lang)},
                       {"logo", "/media/uploads/brand/logo.png"},
                       {"lists", QJsonObject{{"min_rows", 3}}},
                       {"page_ms", 10000},
                       {"sig_ms", 10000},
                       {"refresh_ms", 60000},
                       {"map", QJsonObject{{"attribution", kSampleTileCredit(lang)},
                                           {"center", QJsonArray{kLat, kLng}},
                                           {"home_zoom", 13.5},
                                           {"fit", QJsonObject{{"min_zoom", 9},
                                                               {"max_zoom", 17},
                                                               {"single_zoom", 16.5},
                                                               {"hold_ms", 30000}}}}}};
}

/// A portrait of a known photo key: a coloured disc with the person's initial.
QByteArray portrait(const QString &key)
{
    QString name;
    // A driver's portrait is asked for by the driver key and exists only where `photo` is set; a
    // person's goes by the separate photo key. The two kinds of key do not overlap, so at most one
    // row matches.
    for (const Driver &d : kDrivers) {
        if (d.photo && key == QLatin1String(d.key))
            name = QString::fromUtf8(d.name);
    }
    for (const Person &p : kPeople) {
        if (*p.photo && key == QLatin1String(p.photo))
            name = QString::fromUtf8(p.name);
    }
    // The empty result is how the handler below knows to answer 404.
    if (name.isEmpty())
        return {};
    QImage image(96, 96, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the disc leaves the corners uncovered, so they have
    // to be cleared first.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Comes from the key and not the name, so one person may have different colours under d01 and
    // ph-p01. The remainder stays within 0 to 359, the range of an HSV hue.
    const int hue = int(qHash(key) % 360);
    painter.setBrush(QColor::fromHsv(hue, 140, 200));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(0, 0, 96, 96);
    // Text is drawn with the pen, which was switched off so that the disc would have no outline.
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(44);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 96, 96), Qt::AlignCenter, name.left(1));
    // Finishes the drawing before the image is read for saving.
    painter.end();
    QByteArray png;
    // The buffer writes straight into `png`, which is declared first so that it outlives the
    // buffer.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// One path serves three kinds of answer, tested from the cheapest query to the full page. With
// both sig=1 and a photo key in the request, the signature wins.
const KSampleRoute livePage(
    "GET", "/api/mobile/brisel/v1/live_map_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        // Comes before any parameter is read, so a request that is turned down gets neither a
        // signature, a portrait nor the page.
        if (!kSampleAuthorized(server, exchange))
            return;
        const auto &request = exchange->request();
        const auto query = [&](const char *key) { return request.queryValue(QLatin1String(key)); };
        const QString company = query("company");
        // Answers from the clock and the company alone, without building the page, so it suits
        // frequent polling.
        if (query("sig") == QLatin1String("1")) {
            const QJsonObject answer{
                {"sig", QStringLiteral("lm-%1-%2").arg(moveStep()).arg(company)}};
            kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
            return;
        }
        if (!query("photo").isEmpty()) {
            const QByteArray png = portrait(query("photo"));
            if (png.isEmpty()) {
                kSampleJson(exchange, 404, R"({"error":"not_found"})");
                return;
            }
            exchange->respond(200, {{"Content-Type", "image/png"}}, png);
            return;
        }
        const QJsonObject answer = page(server, query("screen_lang"), company);
        kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });

} // namespace live_map_sample
