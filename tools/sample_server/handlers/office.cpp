// The AI office's endpoint. Reads and posts are told apart by `call`:
//   GET  office_v3.php?call=C&screen_lang=L&…   a small document per call (layout, live, world,
//        v3, ctl, access, push; any other call gets {"ok":true,"call":C}), with the query echoed.
//        "v3" carries the company's live operations (data/office/v3.json: AI tasks, the build
//        farm, the reception and its sale flashes, people online in the products) in the asked
//        language, its times moved to the present; "layout" carries their texts as `copy`
//        (data/office/v3_copy.json).
//   POST office_v3.php?call=C&screen_lang=L      {"ok":true,"call":C,"echo":<the body>}
// bruno@velmar.test may not see the office: 403 {"error":"no_access"} for every call.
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

QJsonObject officeDocument(const KSampleServer &server, const QString &host, const QString &call,
                           const QString &lang)
{
    const bool jp = lang == u"jp";
    if (call == u"layout") {
        return {
            {"ok", true},
            {"copy", inLanguage(server.dataFile(host, QStringLiteral("/office/v3_copy")), lang)},
            {"grid", QJsonObject{{"w", 24}, {"h", 14}}},
            {"rooms", QJsonArray{QJsonObject{{"id", "desk"},
                                             {"label", jp ? "執務室" : "Desks"},
                                             {"x", 1},
                                             {"y", 1},
                                             {"w", 12},
                                             {"h", 8}},
                                 QJsonObject{{"id", "meet"},
                                             {"label", jp ? "会議室" : "Meeting room"},
                                             {"x", 14},
                                             {"y", 1},
                                             {"w", 9},
                                             {"h", 6}}}}};
    }
    if (call == u"live" || call == u"world") {
        return {
            {"ok", true},
            {"agents", QJsonArray{QJsonObject{{"id", 1},
                                              {"name", "Kaori"},
                                              {"role", jp ? "経理" : "Finance"},
                                              {"state", "working"},
                                              {"room", "desk"}},
                                  QJsonObject{{"id", 2},
                                              {"name", "Ren"},
                                              {"role", jp ? "営業" : "Sales"},
                                              {"state", "meeting"},
                                              {"room", "meet"}}}},
            {"staff", QJsonArray{QJsonObject{{"id", 42}, {"name", "Ana Lima"}, {"room", "desk"}}}},
            {"visitors", QJsonArray()}};
    }
    if (call == u"v3") {
        QJsonObject answer =
            liveOperations(inLanguage(server.dataFile(host, QStringLiteral("/office/v3")), lang));
        answer.insert("ok", true);
        answer.insert("v3", true);
        answer.insert("theme", "night");
        return answer;
    }
    if (call == u"ctl")
        return {{"ok", true}, {"operator", true}, {"controls", QJsonArray{"pause", "focus"}}};
    if (call == u"access")
        return {{"ok", true}, {"access", true}};
    if (call == u"push")
        return {{"ok", true}, {"events", QJsonArray()}};
    return {{"ok", true}, {"call", call}};
}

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
                   QJsonObject answer =
                       officeDocument(server, request.host(),
                                      request.queryValue(QStringLiteral("call")), officeLang);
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
