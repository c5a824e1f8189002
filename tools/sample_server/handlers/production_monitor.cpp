// The production monitor's page.
//   GET zvr_fenlo_page.php?screen_lang=L[&board=K][&dwell=S][&boards=a,b][&map=0]
//       the page of data/tv_pages/zvr_fenlo.json: its top-level settings (`boards` map, pending,
//       daskel, zvr; `board_min_ms`, `board_max_ms`, `page_ms`, `map_ms`, `dk_web`, `zvr_web`,
//       `logo`), `start_key` = K, `sig` and `copy` in L (pt, jp, en, tl; any other code reads
//       en), and the payload with `ok`, `sig`, `now_ms` = now, `updated` (Japan time) and the
//       logistics section marked `ok`; the production board's section (`zvr`, `month`, `date`,
//       `shifts`, and `days` and `todo` in L) is that of Wednesday 2025-03-12; the pending
//       board's `pending` (in L) lists the live map's sample drivers, their photos served by
//       live_map_page.php?photo=<key>. `dwell` (seconds, 10
//       to 300) raises the least time a board stays, `boards` keeps only the listed boards, `map=0`
//       leaves the map out.
//   GET zvr_fenlo_page.php?…&sig=<current>   {"same": true}; any other sig gets the whole page.
//   The sig changes every five minutes.
#include "handlers/auth.h"
#include "sample_server.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace production_monitor_sample {

constexpr qint64 kSigPeriodSecs = 300;

QJsonObject data(const KSampleServer &server)
{
    QFile file(server.dataDir() + QStringLiteral("/tv_pages/zvr_fenlo.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString sig()
{
    return QStringLiteral("zft-%1").arg(QDateTime::currentSecsSinceEpoch() / kSigPeriodSecs);
}

QString langOf(const QString &lang)
{
    for (const char *known : {"pt", "jp", "en", "tl"}) {
        if (lang == QLatin1String(known))
            return lang;
    }
    return QStringLiteral("en");
}

void reply(const std::shared_ptr<KLocalHttpExchange> &exchange, const QJsonObject &body)
{
    exchange->respondJson(200, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

const KSampleRoute
    page("GET", "/api/mobile/brisel/v1/zvr_fenlo_page.php",
         [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
             if (!kSampleAuthorized(server, exchange))
                 return;
             const KLocalHttpRequest &request = exchange->request();
             const auto query = [&](const char *key) {
                 return request.queryValue(QLatin1String(key));
             };
             const QString current = sig();
             if (query("sig") == current) {
                 reply(exchange, QJsonObject{{"same", true}});
                 return;
             }
             const QJsonObject all = data(server);
             QJsonObject top = all.value(QStringLiteral("page")).toObject();
             QJsonArray boards = top.value(QStringLiteral("boards")).toArray();
             const QStringList only = query("boards").split(u',', Qt::SkipEmptyParts);
             QJsonArray kept;
             for (const QJsonValue &board : boards) {
                 const QString key = board.toString();
                 if (!only.isEmpty() && !only.contains(key))
                     continue;
                 if (key == u"map" && query("map") == u"0")
                     continue;
                 kept.append(key);
             }
             top.insert(QStringLiteral("boards"), kept);
             top.insert(QStringLiteral("start_key"), query("board"));
             bool isNumber = false;
             const qint64 dwell = query("dwell").toLongLong(&isNumber);
             if (isNumber && dwell >= 10 && dwell <= 300)
                 top.insert(QStringLiteral("board_min_ms"),
                            std::max<qint64>(dwell * 1000, top.value("board_min_ms").toInteger()));
             top.insert(QStringLiteral("sig"), current);
             const QString lang = langOf(query("screen_lang"));
             top.insert(QStringLiteral("copy"),
                        all.value(QStringLiteral("copy_by_lang")).toObject().value(lang));
             QJsonObject payload = all.value(QStringLiteral("payload")).toObject();
             const QDateTime now = kSampleUtcNow();
             // The shift days and the to-do list carry texts of the asked language.
             const QJsonObject own =
                 all.value(QStringLiteral("payload_by_lang")).toObject().value(lang).toObject();
             for (auto it = own.begin(); it != own.end(); ++it)
                 payload.insert(it.key(), it.value());
             payload.insert(QStringLiteral("ok"), true);
             payload.insert(QStringLiteral("sig"), current);
             payload.insert(QStringLiteral("now_ms"), now.toMSecsSinceEpoch());
             payload.insert(QStringLiteral("updated"),
                            now.toOffsetFromUtc(9 * 3600).toString(QStringLiteral("HH:mm")));
             top.insert(QStringLiteral("payload"), payload);
             reply(exchange, top);
         });

} // namespace production_monitor_sample
