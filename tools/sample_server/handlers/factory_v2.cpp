// The factory TV view's page.
//   GET factory_v2_page.php?screen_lang=L   the page of data/tv_pages/factory_v2.json: its
//       top-level settings, the payload with `ok`, `now_ms` = now (the sample clock), `updated`
//       its time of day in Japan and a `sig` that changes every five minutes, and `copy` in L (pt,
//       jp, en, tl; any other code reads en). Times in the data are ages: a key "<name>_ago_ms"
//       becomes "<name>_ms" that long before now, and its days ("dd/MM") move with today in
//       Japan (`placeDays`). The orders' texts come in L too (English for tl).
//   GET factory_v2_page.php?sig=1          {"sig": …} of the current five minutes.
//   GET factory_v2_page.php?detail=<id>&screen_lang=L   {"detail", "card"} of an order; order
//       13 answers its card without `detail` (its drawings are restricted); unknown ids 404.
#include "handlers/auth.h"
#include "handlers/factory_pages.h"
#include "sample_server.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using sample_factory_pages::langOf;
using sample_factory_pages::placeAges;
using sample_factory_pages::placeDays;

constexpr qint64 kSigPeriodSecs = 300;
constexpr qint64 kRestrictedOrder = 13;

QString factorySig()
{
    return QStringLiteral("fv2-%1").arg(QDateTime::currentSecsSinceEpoch() / kSigPeriodSecs);
}

void reply(const std::shared_ptr<KLocalHttpExchange> &exchange, int status, const QJsonObject &body)
{
    exchange->respondJson(
        status,
        QJsonDocument(sample_factory_pages::inPageLanguage(
                          body, exchange->request().queryValue(QStringLiteral("screen_lang"))))
            .toJson(QJsonDocument::Compact));
}

QJsonObject cardOf(const QJsonObject &payload, qint64 id)
{
    for (const QJsonValue &card : payload.value(QStringLiteral("cards")).toArray()) {
        if (card.toObject().value(QStringLiteral("id")).toInteger() == id)
            return card.toObject();
    }
    return {};
}

const KSampleRoute factoryV2Page(
    "GET", "/api/mobile/brisel/v1/factory_v2_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const auto &request = exchange->request();
        const auto query = [&](const char *key) { return request.queryValue(QLatin1String(key)); };
        if (query("sig") == QLatin1String("1")) {
            reply(exchange, 200, QJsonObject{{"sig", factorySig()}});
            return;
        }
        const QJsonObject data = sample_factory_pages::readPage(server, "factory_v2.json");
        const qint64 now = kSampleNowMs();
        const QJsonObject payload = placeDays(placeAges(data.value(QStringLiteral("payload")), now),
                                              kSampleJapanNow().date())
                                        .toObject();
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
                     kSampleJapanNow().toString(QStringLiteral("HH:mm")));
        page.insert(QStringLiteral("payload"), shown);
        page.insert(QStringLiteral("copy"), data.value(QStringLiteral("copy_by_lang"))
                                                .toObject()
                                                .value(langOf(query("screen_lang"))));
        reply(exchange, 200, page);
    });

} // namespace
