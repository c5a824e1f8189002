// The operations TV board's page.
//   GET operations_v2_page.php?screen_lang=L   the page of data/tv_pages/operations_v2.json:
//       its top-level settings (`board_min_ms`, `board_max_ms`, `page_ms` …), the payload in L
//       (pt, jp, else en: 12 key figures, 3 new service orders, the operations board's factory
//       orders, task load, people, cleaning, overtime and time-task days, every panel of the
//       company board) with `ok`, `now_ms` = now and a `sig` new every five minutes,
//       `copy` in L (pt, jp, en, tl; any other code reads en) and `staff_map`, the staff block
//       (the team location page in L); the data's days ("dd/MM") move with the company's today
//       as the factory pages' do (`placeDays`)
//   GET operations_v2_page.php?sig=1                 {"sig": …} of the current five minutes
//   GET operations_v2_page.php?staff_sig=1           {"sig": …} of the staff block, new every
//       two minutes
//   GET operations_v2_page.php?staff_sig=1&rt=1      the same with {"rt":{"token","url"}}, a
//       stream token valid for an hour; from then on "team_map" goes to the streams every 30 s
//   GET operations_v2_page.php?detail=<id>&screen_lang=L   {"detail": …} of orders 1, 2, 4, 8
//       and service order 501; {"ok": true} without a record for order 7; other ids 404
#include "handlers/auth.h"
#include "handlers/factory_pages.h"
#include "handlers/realtime_events.h"
#include "handlers/team_location.h"
#include "sample_company.h"
#include "sample_server.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr qint64 kOpsSigSecs = 300;

QJsonObject opsData(const KSampleServer &server)
{
    QFile file(server.dataDir() + QStringLiteral("/tv_pages/operations_v2.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The demo user's records keep the company's day.
    return kSampleDemoDayIn(QJsonDocument::fromJson(file.readAll()).object(),
                            kSampleDemoDay(server))
        .toObject();
}

/// The language of the texts: one the data has, else English.
QString opsLang(const QString &lang, const QJsonObject &byLang)
{
    return byLang.contains(lang) ? lang : QStringLiteral("en");
}

void opsReply(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
              const QJsonObject &body)
{
    exchange->respondJson(status, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

const KSampleRoute operationsV2Page(
    "GET", "/api/mobile/brisel/v1/operations_v2_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const auto query = [&](const char *key) { return request.queryValue(QLatin1String(key)); };
        const qint64 secs = QDateTime::currentSecsSinceEpoch();
        if (query("sig") == u"1") {
            opsReply(exchange, 200,
                     QJsonObject{{"sig", QStringLiteral("ops-%1").arg(secs / kOpsSigSecs)}});
            return;
        }
        if (query("staff_sig") == u"1") {
            // The staff block's own signature (the team location page's).
            QJsonObject answer{{"sig", kSampleStaffSig(QDateTime::currentMSecsSinceEpoch())}};
            if (query("rt") == u"1") {
                answer.insert(
                    "rt",
                    QJsonObject{{"token", kSampleRealtimeIssueToken(server, kSampleTeamStreamMs)},
                                {"url", "/rt/events"}});
                kSampleStartTeamMapPokes(server);
            }
            opsReply(exchange, 200, answer);
            return;
        }
        const QJsonObject data = opsData(server);
        const QJsonObject payloads = data.value(QStringLiteral("payload_by_lang")).toObject();
        const QString lang = opsLang(query("screen_lang"), payloads);
        if (!query("detail").isEmpty()) {
            const QJsonObject details =
                data.value(QStringLiteral("details_by_lang")).toObject().value(lang).toObject();
            const QJsonValue known = details.value(query("detail"));
            // An order the viewer may not open: an answer without its record.
            if (known.isNull()) {
                opsReply(exchange, 200, QJsonObject{{"ok", true}});
                return;
            }
            const QJsonObject detail =
                sample_factory_pages::placeDays(known, kSampleCompanyToday(server)).toObject();
            if (detail.isEmpty()) {
                opsReply(exchange, 404, QJsonObject{{"error", "not_found"}});
                return;
            }
            opsReply(exchange, 200, QJsonObject{{"detail", detail}});
            return;
        }
        QJsonObject page = data.value(QStringLiteral("page")).toObject();
        QJsonObject payload =
            sample_factory_pages::placeDays(payloads.value(lang), kSampleCompanyToday(server))
                .toObject();
        payload.insert(QStringLiteral("ok"), true);
        payload.insert(QStringLiteral("now_ms"), kSampleNowMs());
        payload.insert(QStringLiteral("sig"), QStringLiteral("ops-%1").arg(secs / kOpsSigSecs));
        page.insert(QStringLiteral("payload"), payload);
        const QJsonObject copies = data.value(QStringLiteral("copy_by_lang")).toObject();
        page.insert(QStringLiteral("copy"),
                    copies.value(copies.contains(query("screen_lang")) ? query("screen_lang")
                                                                       : QStringLiteral("en")));
        page.insert(QStringLiteral("staff_map"),
                    kSampleStaffBlock(server, query("screen_lang"), kSampleNowMs()));
        opsReply(exchange, 200, page);
    });

} // namespace
