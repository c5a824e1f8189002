// The AI office's endpoint. Reads and posts are told apart by `call`:
//   GET  office_v3.php?call=C&screen_lang=L&…   a document per call, with the query echoed:
//        "layout" the demo layout (data/office/layout.json) and the office's texts as `copy`
//        (data/office/office_copy.json over v3_copy.json; pt, jp, en, tl); "live" ten agents and
//        24 people (data/office/live.json), three pieces of work in progress that move on with
//        every poll; "world" the factory, weather, nicknames, avatars and the city
//        (data/office/world.json); "v3" the company's live operations (data/office/v3.json: AI
//        tasks, the build farm, the reception, people online in the products) in the asked
//        language, its times moved to the present, a new sale flash every minute, the game
//        rooms (the arcade's fireworks in the first ten seconds of a minute) and the manifest
//        "m1"/"a1"; "mapa"/"arte" with rev=m1/a1 the map and art documents (another revision:
//        {"ok":false}); "access" allowed except on acme.brisel.test; "ctl", "push"; any other
//        call gets {"ok":true,"call":C}. handlers/tv_screens.cpp serves screen "office" the same.
//   POST office_v3.php?call=C&screen_lang=L      {"ok":true,"call":C,"echo":<the body>}
// bruno@velmar.test may not see the office: 403 {"error":"no_access"} for every call.
#include "handlers/office.h"

#include "handlers/auth.h"
#include "sample_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

/// The member of a per-language data file for the office's language ("jp" reads "ja"; "en"
/// and "tl" read "en"; anything else Portuguese).
QJsonObject inLanguage(const QByteArray &file, const QString &lang)
{
    const QJsonObject all = QJsonDocument::fromJson(file).object();
    const QString key = lang == u"jp" || lang == u"ja"   ? QStringLiteral("ja")
                        : lang == u"en" || lang == u"tl" ? QStringLiteral("en")
                                                         : QStringLiteral("pt");
    return all.value(key).toObject();
}

/// The live operations as of now: the data's moment becomes the present, and the visitors'
/// arrival times move with it.
QJsonObject liveOperations(QJsonObject answer)
{
    QJsonObject occupancy = answer.value("occupancy").toObject();
    const qint64 then = qint64(occupancy.value("at").toDouble());
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    occupancy.insert("at", double(now));
    answer.insert("occupancy", occupancy);
    QJsonObject reception = answer.value("reception").toObject();
    for (const char *list : {"serving", "waiting"}) {
        QJsonArray clients = reception.value(QLatin1String(list)).toArray();
        for (qsizetype i = 0; i < clients.size(); ++i) {
            QJsonObject client = clients.at(i).toObject();
            if (client.contains("since"))
                client.insert("since",
                              double(qint64(client.value("since").toDouble()) - then + now));
            clients.replace(i, client);
        }
        reception.insert(QLatin1String(list), clients);
    }
    answer.insert("reception", reception);
    return answer;
}

/// The office's texts for its language: the live operations' (data/office/v3_copy.json) under
/// the view's own (data/office/office_copy.json, which also has Tagalog).
QJsonObject officeCopy(const KSampleServer &server, const QString &host, const QString &lang)
{
    QJsonObject copy = inLanguage(server.dataFile(host, QStringLiteral("/office/v3_copy")), lang);
    const QJsonObject own =
        QJsonDocument::fromJson(server.dataFile(host, QStringLiteral("/office/office_copy")))
            .object();
    const QString key = lang == u"jp" || lang == u"ja" ? QStringLiteral("ja")
                        : own.contains(lang)           ? lang
                                                       : QStringLiteral("en");
    const QJsonObject texts = own.value(key).toObject();
    for (auto it = texts.begin(); it != texts.end(); ++it)
        copy.insert(it.key(), it.value());
    return copy;
}

/// Live answers served so far, per workspace host: who works moves on with every poll.
int nextLivePoll(const QString &host)
{
    static QHash<QString, int> polls;
    return polls[host]++;
}

/// The office's people and agents now: three of the pieces of work in progress, moving on one
/// step per poll, and the day's totals growing with them.
QJsonObject liveOffice(const KSampleServer &server, const QString &host, const QString &lang)
{
    QJsonObject answer = inLanguage(server.dataFile(host, QStringLiteral("/office/live")), lang);
    const int poll = nextLivePoll(host);
    const QJsonArray all = answer.value("working").toArray();
    QJsonArray working;
    for (int i = 0; i < 3 && !all.isEmpty(); ++i)
        working.append(all.at((poll + i) % all.size()));
    answer.insert("working", working);
    QJsonObject metrics = answer.value("metrics").toObject();
    metrics.insert("tasks_done", metrics.value("tasks_done").toInt() + poll);
    metrics.insert("tasks_today", metrics.value("tasks_today").toInt() + poll);
    answer.insert("metrics", metrics);
    answer.insert("ok", true);
    return answer;
}

/// The game rooms of the upper floor with their players and versions: the arcade asks for
/// fireworks in the first ten seconds of every minute.
QJsonObject games(const QString &lang)
{
    const bool jp = lang == u"jp" || lang == u"ja";
    const bool pt = lang == u"pt";
    const bool cheer = QDateTime::currentSecsSinceEpoch() % 60 < 10;
    return {{"games", QJsonArray{QJsonObject{{"key", "game:arcade"},
                                             {"name", "Arcade"},
                                             {"players", 3},
                                             {"version", "1.4.2"},
                                             {"status", jp   ? "対戦中"
                                                        : pt ? "Partida em andamento"
                                                             : "Match in progress"},
                                             {"fireworks", cheer}},
                                 QJsonObject{{"key", "game:karaoke"},
                                             {"name", "Karaoke"},
                                             {"players", 1},
                                             {"version", "2.10.3-beta"},
                                             {"status", jp   ? "休憩中"
                                                        : pt ? "Intervalo"
                                                             : "On a break"},
                                             {"fireworks", false}}}}};
}

/// The sale flashes of the fronts: the data's own, and one more each minute.
QJsonObject fronts(QJsonObject data)
{
    QJsonArray flash = data.value("flash").toArray();
    const qint64 minute = QDateTime::currentSecsSinceEpoch() / 60;
    const char *products[][3] = {{"saas:web_shop", "Web Shop", "12800"},
                                 {"saas:velmail", "VelMail", "4980"},
                                 {"saas:velcad", "VelCAD", "39800"}};
    const auto &pick = products[minute % 3];
    flash.append(QJsonObject{{"key", QStringLiteral("f-m%1").arg(minute)},
                             {"room", pick[0]},
                             {"product", pick[1]},
                             {"amount", QString::fromLatin1(pick[2]).toDouble()}});
    data.insert("flash", flash);
    return data;
}

} // namespace

QJsonObject kSampleOfficeDocument(const KSampleServer &server, const QString &host,
                                  const QString &call, const QString &lang, const QString &rev)
{
    if (call == u"layout") {
        return {{"ok", true},
                {"copy", officeCopy(server, host, lang)},
                {"layout",
                 QJsonDocument::fromJson(server.dataFile(host, QStringLiteral("/office/layout")))
                     .object()}};
    }
    if (call == u"live")
        return liveOffice(server, host, lang);
    if (call == u"world") {
        QJsonObject answer =
            inLanguage(server.dataFile(host, QStringLiteral("/office/world")), lang);
        answer.insert("ok", true);
        return answer;
    }
    if (call == u"v3") {
        QJsonObject answer =
            liveOperations(inLanguage(server.dataFile(host, QStringLiteral("/office/v3")), lang));
        answer.insert("fronts", fronts(answer.value("fronts").toObject()));
        answer.insert("games", games(lang));
        answer.insert("manifest", QJsonObject{{"map_rev", "m1"}, {"art_rev", "a1"}});
        answer.insert("ok", true);
        answer.insert("v3", true);
        answer.insert("theme", "night");
        return answer;
    }
    if (call == u"mapa" || call == u"arte") {
        const QJsonObject doc =
            QJsonDocument::fromJson(server.dataFile(host, QStringLiteral("/office/") + call))
                .object();
        // Only the current revision is kept.
        if (doc.value("rev").toString() != rev)
            return {{"ok", false}, {"error", "unknown_rev"}};
        return doc;
    }
    if (call == u"ctl")
        return {{"ok", true}, {"operator", true}, {"controls", QJsonArray{"pause", "focus"}}};
    if (call == u"access") {
        // The acme workspace has no AI office.
        const bool allowed = host != u"acme.brisel.test";
        return {{"ok", true}, {"allowed", allowed}, {"copy", officeCopy(server, host, lang)}};
    }
    if (call == u"push")
        return {{"ok", true}, {"events", QJsonArray()}};
    return {{"ok", true}, {"call", call}};
}

namespace {

bool refused(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    if (!kSampleAuthorized(server, exchange))
        return true;
    if (kSampleSignedInEmail(server, exchange->request()) == u"bruno@velmar.test") {
        kSampleJson(exchange, 403, R"({"error":"no_access"})");
        return true;
    }
    return false;
}

const KSampleRoute
    kOfficeGet("GET", "/api/mobile/brisel/v1/office_v3.php",
               [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                   if (refused(server, exchange))
                       return;
                   const KLocalHttpRequest &request = exchange->request();
                   // The office's own language; the interface language when it names none.
                   QString officeLang = request.queryValue(QStringLiteral("screen_lang"));
                   if (officeLang.isEmpty())
                       officeLang = request.queryValue(QStringLiteral("ui_lang"));
                   QJsonObject answer = kSampleOfficeDocument(
                       server, request.host(), request.queryValue(QStringLiteral("call")),
                       officeLang, request.queryValue(QStringLiteral("rev")));
                   QJsonObject query;
                   for (const auto &[key, value] : request.queryItems())
                       query.insert(key, value);
                   answer.insert("query", query);
                   kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
               });

const KSampleRoute kOfficePost(
    "POST", "/api/mobile/brisel/v1/office_v3.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (refused(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        const QJsonObject answer{
            {"ok", true}, {"call", request.queryValue(QStringLiteral("call"))}, {"echo", body}};
        kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });

} // namespace
