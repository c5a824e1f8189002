// The sample company's staff in the field: the team location page, its signature and the
// "team_map" nudges, shared by the team map's page and the operations board's staff block.
#include "handlers/team_location.h"

#include "handlers/realtime_events.h"

#include <QDateTime>
#include <QJsonArray>
#include <QTimer>

namespace {

constexpr int kTeamMapEveryMs = 30'000;
const QString kTeamMapTimerKey = QStringLiteral("tv_screens/team_map_timer");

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
                {"updated", "Atualizado"},    {"people", "pessoas"},
                {"tab_staff", "Equipe"}};
    if (lang == u"jp")
        return {{"title", QStringLiteral("スタッフの現在地")}, {"moving", QStringLiteral("移動中")},
                {"on_site", QStringLiteral("現場")},           {"office", QStringLiteral("工場")},
                {"updated", QStringLiteral("更新")},           {"people", QStringLiteral("人")},
                {"tab_staff", QStringLiteral("スタッフ")}};
    return {{"title", "Team in the field"}, {"moving", "On the move"},
            {"on_site", "At the customer"}, {"office", "At the factory"},
            {"updated", "Updated"},         {"people", "people"},
            {"tab_staff", "Staff"}};
}

} // namespace

QString kSampleTeamSig()
{
    return QStringLiteral("tm-%1").arg(QDateTime::currentSecsSinceEpoch() / 60);
}

void kSampleStartTeamMapPokes(KSampleServer &server)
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

QJsonObject kSampleTeamPage(const QString &lang)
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
        {"sig", kSampleTeamSig()},
        {"lang", lang},
        {"department", QJsonObject{{"id", 4}, {"name", "Instalações e serviços"}}},
        {"center", QJsonObject{{"lat", 35.1709}, {"lng", 136.8815}, {"zoom", 12}}},
        {"people", people},
        {"copy", teamCopy(lang)},
        {"now_ms", QDateTime::currentMSecsSinceEpoch()},
        {"sig_ms", 10000},
    };
}

QJsonObject kSampleStaffBlock(const QString &lang)
{
    return kSampleTeamPage(lang);
}
