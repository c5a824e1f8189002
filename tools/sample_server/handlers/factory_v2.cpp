// The factory TV view's page.
//   GET factory_v2_page.php?screen_lang=L   the page of data/tv_pages/factory_v2.json: its
//       top-level settings, the payload with `ok`, `now_ms` = now and a `sig` that changes every
//       five minutes, and `copy` in L (pt, jp, en, tl; any other code reads en). Times in the
//       data are ages: a key "<name>_ago_ms" becomes "<name>_ms" that long before now.
//   GET factory_v2_page.php?sig=1          {"sig": …} of the current five minutes.
//   GET factory_v2_page.php?detail=<id>&screen_lang=L   {"detail", "card"} of an order; order
//       13 answers its card without `detail` (its drawings are restricted); unknown ids 404.
#include "handlers/auth.h"
#include "sample_server.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr qint64 kSigPeriodSecs = 300;
constexpr qint64 kRestrictedOrder = 13;

QJsonObject factoryData(const KSampleServer &server)
{
    QFile file(server.dataDir() + QStringLiteral("/tv_pages/factory_v2.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString factorySig()
{
    return QStringLiteral("fv2-%1").arg(QDateTime::currentSecsSinceEpoch() / kSigPeriodSecs);
}

/// Ages ("since_ago_ms": 90000) become epoch times ("since_ms": now − 90000), at any depth.
QJsonValue placeAges(const QJsonValue &value, qint64 now)
{
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &entry : value.toArray())
            out.append(placeAges(entry, now));
        return out;
    }
    if (!value.isObject())
        return value;
    QJsonObject out;
    const QJsonObject in = value.toObject();
    for (auto it = in.begin(); it != in.end(); ++it) {
        QString key = it.key();
        if (key.endsWith(QLatin1String("_ago_ms"))) {
            key.chop(int(qstrlen("_ago_ms")));
            out.insert(key + QStringLiteral("_ms"), now - qint64(it.value().toDouble()));
        } else {
            out.insert(key, placeAges(it.value(), now));
        }
    }
    return out;
}

QString langOf(const QString &lang)
{
    for (const char *known : {"pt", "jp", "en", "tl"}) {
        if (lang == QLatin1String(known))
            return lang;
    }
    return QStringLiteral("en");
}

void reply(const std::shared_ptr<KLocalHttpExchange> &exchange, int status, const QJsonObject &body)
{
    exchange->respondJson(status, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

QJsonObject cardOf(const QJsonObject &payload, qint64 id)
{
    for (const QJsonValue &card : payload.value(QStringLiteral("cards")).toArray()) {
        if (card.toObject().value(QStringLiteral("id")).toInteger() == id)
            return card.toObject();
    }
    return {};
}

const KSampleRoute
    factoryV2Page("GET", "/api/mobile/brisel/v1/factory_v2_page.php",
                  [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                      if (!kSampleAuthorized(server, exchange))
                          return;
                      const auto &request = exchange->request();
                      const auto query = [&](const char *key) {
                          return request.queryValue(QLatin1String(key));
                      };
                      if (query("sig") == QLatin1String("1")) {
                          reply(exchange, 200, QJsonObject{{"sig", factorySig()}});
                          return;
                      }
                      const QJsonObject data = factoryData(server);
                      const qint64 now = QDateTime::currentMSecsSinceEpoch();
                      const QJsonObject payload =
                          placeAges(data.value(QStringLiteral("payload")), now).toObject();
                      if (!query("detail").isEmpty()) {
                          bool ok = false;
                          const qint64 id = query("detail").toLongLong(&ok);
                          const QJsonObject card = ok ? cardOf(payload, id) : QJsonObject();
                          if (card.isEmpty()) {
                              reply(exchange, 404, QJsonObject{{"error", "not_found"}});
                              return;
                          }
                          QJsonObject answer{{"card", card}};
                          const QJsonObject detail = data.value(QStringLiteral("details"))
                                                         .toObject()
                                                         .value(QString::number(id))
                                                         .toObject();
                          if (id != kRestrictedOrder && !detail.isEmpty())
                              answer.insert(QStringLiteral("detail"), detail);
                          reply(exchange, 200, answer);
                          return;
                      }
                      QJsonObject page = data.value(QStringLiteral("page")).toObject();
                      QJsonObject shown = payload;
                      shown.insert(QStringLiteral("ok"), true);
                      shown.insert(QStringLiteral("now_ms"), now);
                      shown.insert(QStringLiteral("sig"), factorySig());
                      shown.insert(QStringLiteral("updated"),
                                   QDateTime::currentDateTime().toString(QStringLiteral("HH:mm")));
                      page.insert(QStringLiteral("payload"), shown);
                      page.insert(QStringLiteral("copy"), data.value(QStringLiteral("copy_by_lang"))
                                                              .toObject()
                                                              .value(langOf(query("screen_lang"))));
                      reply(exchange, 200, page);
                  });

} // namespace
