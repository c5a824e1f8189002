// The AI office's endpoint. Reads and posts are told apart by `call`:
//   GET  office_v3.php?call=C&screen_lang=L&…   a small document per call (layout, live, world,
//        v3, ctl, access, push; any other call gets {"ok":true,"call":C}), with the query echoed
//   POST office_v3.php?call=C&screen_lang=L      {"ok":true,"call":C,"echo":<the body>}
// bruno@velmar.test may not see the office: 403 {"error":"no_access"} for every call.
#include "handlers/auth.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonObject officeDocument(const QString &call, const QString &lang)
{
    const bool jp = lang == u"jp";
    if (call == u"layout") {
        return {{"ok", true},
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
    if (call == u"v3")
        return {{"ok", true}, {"v3", true}, {"theme", "night"}};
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
                   QJsonObject answer =
                       officeDocument(request.queryValue(QStringLiteral("call")),
                                      request.queryValue(QStringLiteral("screen_lang")));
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
