// The pages of the TV host screens that the other handlers do not serve.
//   GET team_location_page.php?screen_lang=L    the staff locations of the department (copy in
//                                               L: pt, jp, else en)
//   GET team_location_page.php?sig=1            {"sig":…}, new every minute
//   GET team_location_page.php?sig=1&rt=1       {"sig":…,"rt":{"token":…,"url":"/rt/events"}}:
//       a stream token valid for an hour; from the first one on, "team_map" goes to the
//       streams every 30 s
//   GET ai_screens_page.php?screen=opsmap&call=map|live   the AI operations map
//       (handlers/ai_opsmap.cpp)
//   GET ai_screens_page.php?screen=S&call=C&…   {"ok":true,"screen":S,"call":C,"query":{…}}:
//       the query echoed for the other screens (their data is not served yet)
#include "handlers/ai_opsmap.h"
#include "handlers/auth.h"
#include "handlers/realtime_events.h"
#include "handlers/team_location.h"
#include "sample_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace {

const KSampleRoute teamLocationPage(
    "GET", "/api/mobile/brisel/v1/team_location_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        if (request.queryValue(QStringLiteral("sig")) == u"1") {
            QJsonObject answer{{"sig", kSampleTeamSig()}};
            if (request.queryValue(QStringLiteral("rt")) == u"1") {
                answer.insert(
                    "rt",
                    QJsonObject{{"token", kSampleRealtimeIssueToken(server, kSampleTeamStreamMs)},
                                {"url", "/rt/events"}});
                kSampleStartTeamMapPokes(server);
            }
            kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
            return;
        }
        QString lang = request.queryValue(QStringLiteral("screen_lang"));
        if (lang != u"pt" && lang != u"jp")
            lang = QStringLiteral("en");
        kSampleJson(exchange, 200,
                    QJsonDocument(kSampleTeamPage(lang)).toJson(QJsonDocument::Compact));
    });

const KSampleRoute aiScreensPage(
    "GET", "/api/mobile/brisel/v1/ai_screens_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        if (request.queryValue(QStringLiteral("screen")) == u"opsmap") {
            const QString call = request.queryValue(QStringLiteral("call"));
            if (call == u"map" || call == u"live") {
                const QJsonObject answer =
                    call == u"map" ? kSampleAiOpsMap()
                                   : kSampleAiOpsLive(QDateTime::currentMSecsSinceEpoch());
                kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
                return;
            }
        }
        QJsonObject query;
        const QUrlQuery items(QString::fromUtf8(request.rawQuery));
        for (const auto &[key, value] : items.queryItems(QUrl::FullyDecoded))
            query.insert(key, value);
        const QJsonObject answer{{"ok", true},
                                 {"screen", request.queryValue(QStringLiteral("screen"))},
                                 {"call", request.queryValue(QStringLiteral("call"))},
                                 {"query", query}};
        kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });

} // namespace
