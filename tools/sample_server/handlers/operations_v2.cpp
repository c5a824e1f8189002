// The operations TV board's page.
//   GET operations_v2_page.php?screen_lang=L   the page of data/tv_pages/operations_v2.json:
//       its top-level settings (`board_min_ms`, `board_max_ms`, `page_ms` …), the payload in L
//       (pt, jp, else en: 12 key figures, 3 new service orders, the operations board's factory
//       orders, task load, people, cleaning, overtime and time-task days, every panel of the
//       company board) with `ok`, `now_ms` = now and a `sig` new every five minutes,
//       `copy` in L (pt, jp, en, tl; any other code reads en) and `staff_map`, the staff block
//       (the team location page in L); the data's days ("dd/MM") move with the company's today
//       as the factory pages' do (`placeDays`), and its AI use is the company's of this month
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
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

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

/// The board's AI use is the company's of this month (the AI usage page's totals): the
/// panel's month and figures and the key figure's count.
void placeAiUse(const KSampleServer &server, QJsonObject &payload, const QString &lang)
{
    const QDate today = kSampleCompanyToday(server);
    const KSampleAiUse use = kSampleAiMonthUse(server, today);
    const QLocale english(QLocale::English);
    const QString calls = english.toString(use.calls);
    QJsonObject ai = payload.value(QStringLiteral("ai")).toObject();
    static const char *const kMonthsPt[] = {"janeiro",  "fevereiro", "março",    "abril",
                                            "maio",     "junho",     "julho",    "agosto",
                                            "setembro", "outubro",   "novembro", "dezembro"};
    ai.insert(QStringLiteral("metric"),
              lang == u"pt"   ? QString::fromUtf8(kMonthsPt[today.month() - 1])
              : lang == u"jp" ? QStringLiteral("%1月").arg(today.month())
                              : kSampleMonthTitle(today, lang).section(u' ', 0, 0));
    QJsonArray summary = ai.value(QStringLiteral("summary")).toArray();
    for (qsizetype i = 0; i < summary.size(); ++i) {
        QJsonObject item = summary.at(i).toObject();
        const QString key = item.value(QStringLiteral("key")).toString();
        if (key == u"ai_calls")
            item.insert(QStringLiteral("value"), calls);
        else if (key == u"ai_tokens")
            item.insert(QStringLiteral("value"),
                        QString::number(double(use.tokens) / 1e6, 'f', 1) + QStringLiteral(" M"));
        else if (key == u"ai_cost")
            item.insert(QStringLiteral("value"), u'¥' + english.toString(use.costYen));
        summary.replace(i, item);
    }
    ai.insert(QStringLiteral("summary"), summary);
    payload.insert(QStringLiteral("ai"), ai);
    QJsonArray kpis = payload.value(QStringLiteral("kpis")).toArray();
    for (qsizetype i = 0; i < kpis.size(); ++i) {
        QJsonObject kpi = kpis.at(i).toObject();
        if (kpi.value(QStringLiteral("key")).toString() != u"ai")
            continue;
        kpi.insert(QStringLiteral("value"),
                   lang == u"pt" ? QString(calls).replace(u',', u'.') : calls);
        kpis.replace(i, kpi);
    }
    payload.insert(QStringLiteral("kpis"), kpis);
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
        placeAiUse(server, payload, lang);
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
