// The pages of the TV host screens that the other handlers do not serve (the team location
// page is handlers/team_location.cpp's).
//   GET ai_screens_page.php?screen=opsmap&call=map|live   the AI operations map
//       (handlers/ai_opsmap.cpp)
//   GET ai_screens_page.php?screen=galaxy&call=boot|feed|note   the knowledge galaxy
//       (handlers/ai_galaxy.cpp)
//   GET ai_screens_page.php?screen=office&call=C&…   the AI office (handlers/office.cpp)
//   GET ai_screens_page.php?screen=graph&call=bootstrap|graph|feed   the knowledge graph
//       (handlers/ai_graph.cpp)
//   GET ai_screens_page.php?screen=S&call=C&…   {"ok":true,"screen":S,"call":C,"query":{…}}:
//       the query echoed for the other screens (their data is not served yet)
#include "handlers/ai_galaxy.h"
#include "handlers/ai_graph.h"
#include "handlers/ai_opsmap.h"
#include "handlers/auth.h"
#include "handlers/office.h"
#include "sample_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUrlQuery>

#include <optional>

namespace {

// One endpoint serves several screens: after the authorization check, the `screen` parameter picks
// a branch, and each branch that has an answer sends it as compact JSON and returns. The graph and
// office branches answer whatever `call` holds, passing it on to their builders. The opsmap and
// galaxy branches answer only the calls they know; others drop out of the branch and reach the
// echo at the end, as do all remaining screens. Every branch must return after answering, or the
// echo would answer the same exchange again.
const KSampleRoute aiScreensPage(
    "GET", "/api/mobile/brisel/v1/ai_screens_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        // This stays ahead of every branch, so no screen, the echo included, answers a request
        // that fails the check.
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        if (request.queryValue(QStringLiteral("screen")) == u"opsmap") {
            const QString call = request.queryValue(QStringLiteral("call"));
            // A call such as `screen=opsmap&call=zoom` fails this test and ends up in the echo
            // with status 200.
            if (call == u"map" || call == u"live") {
                const QString lang = request.queryValue(QStringLiteral("screen_lang"));
                // Only the live answer is given the current time; the map depends on the language
                // alone.
                const QJsonObject answer =
                    call == u"map" ? kSampleAiOpsMap(lang)
                                   : kSampleAiOpsLive(QDateTime::currentMSecsSinceEpoch(), lang);
                kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
                return;
            }
        }
        if (request.queryValue(QStringLiteral("screen")) == u"graph") {
            const QJsonObject answer =
                kSampleAiGraph(request.queryValue(QStringLiteral("call")),
                               request.queryValue(QStringLiteral("screen_lang")),
                               request.queryValue(QStringLiteral("since")), kSampleNowMs());
            kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
            return;
        }
        if (request.queryValue(QStringLiteral("screen")) == u"galaxy") {
            const QString call = request.queryValue(QStringLiteral("call"));
            const QString lang =
                kSampleGalaxyLanguage(request.queryValue(QStringLiteral("screen_lang")));
            // Stays empty for a call other than boot, feed or note, which sends the request on to
            // the echo.
            std::optional<QJsonObject> answer;
            if (call == u"boot")
                answer = kSampleAiGalaxyBoot(lang);
            else if (call == u"feed")
                answer = kSampleAiGalaxyFeed(lang, request.queryValue(QStringLiteral("since")),
                                             kSampleNowMs());
            else if (call == u"note")
                answer = kSampleAiGalaxyNote(lang, request.queryValue(QStringLiteral("id")));
            if (answer) {
                kSampleJson(exchange, 200, QJsonDocument(*answer).toJson(QJsonDocument::Compact));
                return;
            }
        }
        if (request.queryValue(QStringLiteral("screen")) == u"office") {
            QString lang = request.queryValue(QStringLiteral("screen_lang"));
            // The office screen takes its language from `ui_lang` when `screen_lang` is missing or
            // empty; the other branches read `screen_lang` alone.
            if (lang.isEmpty())
                lang = request.queryValue(QStringLiteral("ui_lang"));
            QHash<QString, QString> items;
            // A repeated key keeps its last value, since insert replaces the earlier one.
            for (const auto &[key, value] : request.queryItems())
                items.insert(key, value);
            const QString call = request.queryValue(QStringLiteral("call"));
            // The live handler sees the whole query and is asked first; only when it returns
            // nothing is the document built, which gets just `rev` besides the call and language.
            const std::optional<QJsonObject> live =
                kSampleOfficeLive(server, request.host(), call, lang, items);
            const QJsonObject answer =
                live ? *live
                     : kSampleOfficeDocument(server, request.host(), call, lang,
                                             request.queryValue(QStringLiteral("rev")));
            kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
            return;
        }
        QJsonObject query;
        // The raw query is parsed again so that keys and values are echoed percent-decoded:
        // `a=1&a=2&b=%41` gives {"a":"2","b":"A"}, the last of the repeated keys winning.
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
