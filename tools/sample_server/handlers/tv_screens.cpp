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
#include "sample_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUrlQuery>

namespace {

constexpr qint64 kTeamStreamLifetimeMs = 3'600'000;
constexpr int kTeamMapEveryMs = 30'000;
const QString kTeamMapTimerKey = QStringLiteral("tv_screens/team_map_timer");

QString teamSig()
{
    return QStringLiteral("tm-%1").arg(QDateTime::currentSecsSinceEpoch() / 60);
}

void startTeamMapPokes(KSampleServer &server)
{
    if (server.state().contains(kTeamMapTimerKey))
        return;
    server.state().insert(kTeamMapTimerKey, true);
    auto *timer = new QTimer(&server);
    timer->setInterval(kTeamMapEveryMs);
    QObject::connect(timer, &QTimer::timeout, &server,
                     [&server] { kSampleRealtimeEmit(server, QStringLiteral("team_map")); });
    timer->start();
}

QJsonObject person(int id, const char *name, const char *role, double lat, double lng,
                   const char *place, const char *status, int minutesAgo)
{
    return QJsonObject{
        {"id", id},
        {"name", QString::fromUtf8(name)},
        {"role", QString::fromUtf8(role)},
        {"lat", lat},
        {"lng", lng},
        {"place", QString::fromUtf8(place)},
        {"status", QString::fromLatin1(status)},
        {"photo", QStringLiteral("/media/uploads/people/%1.jpg").arg(id)},
        {"seen_at",
         QDateTime::currentDateTimeUtc().addSecs(-60LL * minutesAgo).toString(Qt::ISODate)},
    };
}

QJsonObject teamCopy(const QString &lang)
{
    if (lang == u"pt")
        return {{"title", "Equipe em campo"}, {"moving", "Em deslocamento"},
                {"on_site", "No cliente"},    {"office", "Na fábrica"},
                {"updated", "Atualizado"},    {"people", "pessoas"}};
    if (lang == u"jp")
        return {{"title", QStringLiteral("スタッフの現在地")}, {"moving", QStringLiteral("移動中")},
                {"on_site", QStringLiteral("現場")},           {"office", QStringLiteral("工場")},
                {"updated", QStringLiteral("更新")},           {"people", QStringLiteral("人")}};
    return {{"title", "Team in the field"}, {"moving", "On the move"},
            {"on_site", "At the customer"}, {"office", "At the factory"},
            {"updated", "Updated"},         {"people", "people"}};
}

QJsonObject teamPage(const QString &lang)
{
    const QJsonArray people{
        person(7, "Ana Lima", "Gerente administrativa", 35.1702, 136.8816, "Fábrica Nagoya",
               "office", 2),
        person(9, "Bruno Tanaka", "Instalador", 35.1815, 136.9066, "Cliente Sakura Foods",
               "on_site", 6),
        person(13, "Carla Mendes", "Motorista", 35.1469, 136.9005, "Rota 3 · Atsuta", "moving", 1),
        person(15, "Diego Ito", "Técnico de manutenção", 35.1950, 136.8760, "Cliente Acme Steel",
               "on_site", 12),
        person(21, "Erika Nakamura", "Vendedora", 35.1583, 136.9238, "Em trânsito · Chikusa",
               "moving", 3),
    };
    return QJsonObject{
        {"ok", true},
        {"sig", teamSig()},
        {"lang", lang},
        {"department", QJsonObject{{"id", 4}, {"name", "Instalações e serviços"}}},
        {"center", QJsonObject{{"lat", 35.1709}, {"lng", 136.8815}, {"zoom", 12}}},
        {"people", people},
        {"copy", teamCopy(lang)},
        {"now_ms", QDateTime::currentMSecsSinceEpoch()},
        {"sig_ms", 10000},
    };
}

const KSampleRoute teamLocationPage(
    "GET", "/api/mobile/brisel/v1/team_location_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        if (request.queryValue(QStringLiteral("sig")) == u"1") {
            QJsonObject answer{{"sig", teamSig()}};
            if (request.queryValue(QStringLiteral("rt")) == u"1") {
                answer.insert(
                    "rt",
                    QJsonObject{{"token", kSampleRealtimeIssueToken(server, kTeamStreamLifetimeMs)},
                                {"url", "/rt/events"}});
                startTeamMapPokes(server);
            }
            kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
            return;
        }
        QString lang = request.queryValue(QStringLiteral("screen_lang"));
        if (lang != u"pt" && lang != u"jp")
            lang = QStringLiteral("en");
        kSampleJson(exchange, 200, QJsonDocument(teamPage(lang)).toJson(QJsonDocument::Compact));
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
