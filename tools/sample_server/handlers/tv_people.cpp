// The staff multi-board's page.
//   GET tv_people_v2_page.php?key=K&screen_lang=L   the board of kind K from
//       data/tv_people_v2/<K>.json: its periods at the top level, `copy` in L (pt, jp, en, tl;
//       any other code reads jp) and `payload` with `server_ts` now, the data time `updated`
//       (Japan time), each "<name>_by_lang" entry of the file as <name> in L (labels, notices,
//       the staff figures) and the mural's `week` (this Monday to Sunday). An unknown kind is 404.
//   GET tv_people_v2_page.php?key=K&sig=1[&screen_lang=L]   {"sig": …}, new every five minutes.
#include "handlers/auth.h"
#include "sample_server.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace sample_tv_people {

const QStringList kKinds{"tv_staff_v2",      "calendar_v2_tv",       "mural_v2_tv",
                         "rudazo_v2_tv",     "time_tasking_v2_tv",   "tasks_flow_v2_tv",
                         "stock_flow_v2_tv", "services_in_out_v2_tv"};

QString currentSig(const QString &key)
{
    return QStringLiteral("%1-%2").arg(key).arg(QDateTime::currentSecsSinceEpoch() / 300);
}

QJsonObject readBoard(KSampleServer &server, const QString &key)
{
    QFile file(server.dataDir() + QStringLiteral("/tv_people_v2/") + key + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

const KSampleRoute
    r("GET", "/api/mobile/brisel/v1/tv_people_v2_page.php",
      [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
          if (!kSampleAuthorized(server, exchange))
              return;
          const auto &request = exchange->request();
          // Only the known kinds name a file: the key never becomes a path of its own.
          const QString key = request.queryValue(QStringLiteral("key"));
          if (!kKinds.contains(key)) {
              kSampleJson(exchange, 404, R"({"error":"not_found"})");
              return;
          }
          if (request.queryValue(QStringLiteral("sig")) == QLatin1String("1")) {
              const QJsonObject answer{{"sig", currentSig(key)}};
              kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
              return;
          }
          QJsonObject page = readBoard(server, key);
          if (page.isEmpty()) {
              kSampleJson(exchange, 404, R"({"error":"not_found"})");
              return;
          }
          QString lang = request.queryValue(QStringLiteral("screen_lang"));
          const QJsonObject copies = page.take(QStringLiteral("copy_by_lang")).toObject();
          if (!copies.contains(lang))
              lang = QStringLiteral("jp");
          page.insert(QStringLiteral("copy"), copies.value(lang));
          QJsonObject payload = page.value(QStringLiteral("payload")).toObject();
          // Every "<name>_by_lang" entry of the file gives the payload's <name> in L.
          const QStringList keys = payload.keys();
          for (const QString &name : keys) {
              if (!name.endsWith(QLatin1String("_by_lang")))
                  continue;
              const QJsonObject byLang = payload.take(name).toObject();
              payload.insert(name.chopped(8), byLang.value(lang));
          }
          if (key == QLatin1String("mural_v2_tv")) {
              // The mural's week runs from this Monday to Sunday (Japan time).
              const QDate today = QDateTime::currentDateTimeUtc().addSecs(9 * 3600).date();
              const QDate monday = today.addDays(1 - today.dayOfWeek());
              payload.insert(
                  QStringLiteral("week"),
                  QJsonObject{{"from", monday.toString(QStringLiteral("MM/dd"))},
                              {"to", monday.addDays(6).toString(QStringLiteral("MM/dd"))}});
          }
          const qint64 now = QDateTime::currentSecsSinceEpoch();
          payload.insert(QStringLiteral("server_ts"), now);
          payload.insert(QStringLiteral("sig"), currentSig(key));
          payload.insert(QStringLiteral("updated"),
                         QDateTime::fromSecsSinceEpoch(now + 9 * 3600, Qt::UTC)
                             .toString(QStringLiteral("yyyy/MM/dd HH:mm")));
          page.insert(QStringLiteral("payload"), payload);
          kSampleJson(exchange, 200, QJsonDocument(page).toJson(QJsonDocument::Compact));
      });

} // namespace sample_tv_people
