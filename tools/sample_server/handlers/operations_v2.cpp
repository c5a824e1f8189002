// The operations TV board's page.
//   GET operations_v2_page.php?screen_lang=L   the page of data/tv_pages/operations_v2.json:
//       its top-level settings (`board_min_ms`, `board_max_ms`, `page_ms` …), the payload in L
//       (pt, jp, else en: 12 key figures, 3 new service orders, the operations board's factory
//       orders, task load, people, cleaning, overtime and time-task days, every panel of the
//       company board) with `ok`, `now_ms` = now and a `sig` new every five minutes,
//       `copy` in L (pt, jp, en, tl; any other code reads en) and `staff_map`, the staff block
//       (the team location page in L); the data's days ("dd/MM") move with the company's today
//       as the factory pages' do (`placeDays`), its overtime is this month's up to today
//       (`placeOvertime`) and its time-task days past days (`placeTimeTaskDays`), and its AI
//       use is the company's of this month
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
#include "sample_dates.h"
#include "sample_server.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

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

/// "58 h 30 min" (Portuguese and English) or "58時間30分" (Japanese).
QString overtimeText(qint64 minutes, const QString &lang)
{
    const QString mm = QStringLiteral("%1").arg(minutes % 60, 2, 10, QLatin1Char('0'));
    return lang == u"jp" ? QStringLiteral("%1時間%2分").arg(minutes / 60).arg(mm)
                         : QStringLiteral("%1 h %2 min").arg(minutes / 60).arg(mm);
}

/// The minutes of a written duration ("58 h 30 min", "58時間30分"); -1 for none.
qint64 overtimeMinutes(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d+)\\D+(\\d+)"));
    const QRegularExpressionMatch match = form.match(text);
    return match.hasMatch() ? match.captured(1).toLongLong() * 60 + match.captured(2).toLongLong()
                            : -1;
}

/// A day of this month ("dd/MM"), with its weekday in the written day's form when the written
/// day named one ("06/12 Sun"); a day the month does not have is none.
std::optional<QDate> dayOfThisMonth(const QString &written, const QDate &today)
{
    const int day = written.left(2).toInt();
    if (day < 1 || day > today.daysInMonth())
        return std::nullopt;
    return QDate(today.year(), today.month(), day);
}

/// The key figure `key` of the board with its value `value` and, when `count` is given, the
/// first number of its line under it ("11 days") that count.
void setKeyFigure(QJsonObject &payload, const char *key, const QString &value,
                  std::optional<qint64> count = std::nullopt)
{
    QJsonArray kpis = payload.value(QStringLiteral("kpis")).toArray();
    for (qsizetype i = 0; i < kpis.size(); ++i) {
        QJsonObject kpi = kpis.at(i).toObject();
        if (kpi.value(QStringLiteral("key")).toString() != QLatin1String(key))
            continue;
        kpi.insert(QStringLiteral("value"), value);
        if (count) {
            static const QRegularExpression number(QStringLiteral("\\d+"));
            kpi.insert(QStringLiteral("sub"), kpi.value(QStringLiteral("sub"))
                                                  .toString()
                                                  .replace(number, QString::number(*count)));
        }
        kpis.replace(i, kpi);
    }
    payload.insert(QStringLiteral("kpis"), kpis);
}

/// The attendance panel lists the demo user where her day stands: in the company while she
/// works or takes her break, among those who left once she clocked out (with her clock-out),
/// on neither list before her shift; the "present" key figure counts the panel.
void placeDemoAttendance(QJsonObject &payload, const KSampleWorkDay &day)
{
    QJsonObject people = payload.value(QStringLiteral("people")).toObject();
    if (people.isEmpty())
        return;
    const QString name = QString::fromUtf8(kSampleDemoPerson().name);
    QJsonArray present = people.value(QStringLiteral("present")).toArray();
    QJsonArray departed = people.value(QStringLiteral("departed")).toArray();
    QJsonObject her;
    for (QJsonArray *list : {&present, &departed}) {
        for (qsizetype i = list->size() - 1; i >= 0; --i) {
            if (list->at(i).toObject().value(QStringLiteral("name")).toString() != name)
                continue;
            if (her.isEmpty())
                her = list->at(i).toObject();
            list->removeAt(i);
        }
    }
    if (her.isEmpty())
        return;
    const auto hm = [](QTime t) { return t.toString(QStringLiteral("HH:mm")); };
    if (day.state == KSampleClockState::Working || day.state == KSampleClockState::OnBreak) {
        her.insert(QStringLiteral("in"), hm(day.in));
        her.remove(QStringLiteral("out"));
        present.prepend(her);
    } else if (day.state == KSampleClockState::Done) {
        her.insert(QStringLiteral("in"), hm(day.in));
        her.insert(QStringLiteral("out"), hm(day.out));
        departed.prepend(her);
    }
    people.insert(QStringLiteral("present"), present);
    people.insert(QStringLiteral("departed"), departed);
    payload.insert(QStringLiteral("people"), people);
    setKeyFigure(payload, "people", QString::number(present.size()),
                 present.size() + departed.size());
}

/// The overtime panel is this month's up to today. The data was written on the 20th of its
/// month: each person's month so far is the written one at today's share of those 20 days,
/// with the share of the cap, what is over it and what remains worked out from that; the days
/// listed are those of this month up to today, the pending requests the month's days asked
/// for. The month's name is the company's month, and the key figure counts the people near
/// the cap.
void placeOvertime(QJsonObject &payload, const QJsonObject &written, const QDate &today,
                   const QString &lang)
{
    QJsonObject zangyo = written.value(QStringLiteral("zangyo")).toObject();
    if (zangyo.isEmpty())
        return;
    const double share = today.day() / 20.0;
    const qint64 cap = overtimeMinutes(zangyo.value(QStringLiteral("limit_label")).toString() +
                                       QStringLiteral(" 0"));
    const QString month = kSampleMonthTitle(today, lang);
    zangyo.insert(QStringLiteral("month_label"),
                  lang == u"pt" ? QString(month).replace(u' ', QStringLiteral(" de ")) : month);
    const auto dated = [&today](const QJsonObject &entry) -> std::optional<QJsonObject> {
        const QString text = entry.value(QStringLiteral("date")).toString();
        const std::optional<QDate> day = dayOfThisMonth(text, today);
        if (!day)
            return std::nullopt;
        QJsonObject out = entry;
        QString shown = day->toString(QStringLiteral("dd/MM"));
        const bool weekend = day->dayOfWeek() >= 6;
        if (text.size() > 6 && weekend)
            shown += u' ' + kSampleWeekdayLike(text.mid(6), *day);
        out.insert(QStringLiteral("date"), shown);
        if (entry.contains(QStringLiteral("holiday")) || weekend)
            out.insert(QStringLiteral("holiday"), weekend);
        return out;
    };
    QJsonArray rows;
    for (const QJsonValue &value : zangyo.value(QStringLiteral("rows")).toArray()) {
        QJsonObject row = value.toObject();
        QJsonArray daily;
        qint64 listed = 0;
        for (const QJsonValue &entry : row.value(QStringLiteral("daily")).toArray()) {
            const std::optional<QJsonObject> day = dated(entry.toObject());
            if (day && QDate::fromString(day->value(QStringLiteral("date")).toString().left(5) +
                                             QStringLiteral("/") + QString::number(today.year()),
                                         QStringLiteral("dd/MM/yyyy")) <= today) {
                daily.append(*day);
                listed += std::max<qint64>(
                    overtimeMinutes(day->value(QStringLiteral("label")).toString()), 0);
            }
        }
        if (row.contains(QStringLiteral("daily")))
            row.insert(QStringLiteral("daily"), daily);
        const qint64 writtenMinutes =
            overtimeMinutes(row.value(QStringLiteral("minutes_label")).toString());
        // The month holds at least the days it lists.
        const qint64 minutes =
            std::max(qRound64(double(std::max<qint64>(writtenMinutes, 0)) * share), listed);
        if (writtenMinutes >= 0 && cap > 0) {
            row.insert(QStringLiteral("minutes_label"), overtimeText(minutes, lang));
            row.insert(QStringLiteral("over_label"),
                       minutes > cap ? overtimeText(minutes - cap, lang) : QString());
            row.insert(QStringLiteral("remaining_label"),
                       overtimeText(std::max<qint64>(cap - minutes, 0), lang));
            const double pct = std::round(double(minutes) * 1000 / double(cap)) / 10;
            if (row.contains(QStringLiteral("pct")))
                row.insert(QStringLiteral("pct"), pct);
            if (row.contains(QStringLiteral("status")))
                row.insert(QStringLiteral("status"), pct > 100   ? QStringLiteral("over")
                                                     : pct >= 80 ? QStringLiteral("near")
                                                                 : QStringLiteral("ok"));
        }
        if (row.contains(QStringLiteral("days"))) {
            const qint64 days = qRound64(row.value(QStringLiteral("days")).toDouble() * share);
            row.insert(QStringLiteral("days"),
                       std::min<qint64>(today.day(), std::max({days, qint64(daily.size()),
                                                               qint64(minutes > 0 ? 1 : 0)})));
        }
        QJsonArray pending;
        for (const QJsonValue &entry : row.value(QStringLiteral("pending")).toArray()) {
            if (const std::optional<QJsonObject> day = dated(entry.toObject()))
                pending.append(*day);
        }
        if (row.contains(QStringLiteral("pending"))) {
            row.insert(QStringLiteral("pending"), pending);
            row.insert(QStringLiteral("pending_count"), pending.size());
        }
        rows.append(row);
    }
    zangyo.insert(QStringLiteral("rows"), rows);
    payload.insert(QStringLiteral("zangyo"), zangyo);
    // The key figure counts the people near the cap or over it.
    qint64 near = 0;
    for (const QJsonValue &row : std::as_const(rows)) {
        const QString status = row.toObject().value(QStringLiteral("status")).toString();
        near += status == u"near" || status == u"over" ? 1 : 0;
    }
    setKeyFigure(payload, "zangyo", QString::number(near));
}

/// The time-task days waiting for approval are past days: the written ones moved as the
/// board's other days are, those that would lie ahead of today left out, each person's count
/// the days listed and a person with none not listed.
void placeTimeTaskDays(QJsonObject &payload, const QJsonObject &written, const QDate &today)
{
    QJsonObject timeTask = written.value(QStringLiteral("time_task")).toObject();
    if (timeTask.isEmpty())
        return;
    const qint64 shift = sample_factory_pages::kWrittenToday.daysTo(today);
    QJsonArray rows;
    for (const QJsonValue &value : timeTask.value(QStringLiteral("rows")).toArray()) {
        QJsonObject row = value.toObject();
        QJsonArray dates;
        for (const QJsonValue &date : row.value(QStringLiteral("dates")).toArray()) {
            const QDate day =
                QDate::fromString(date.toString() + u'/' +
                                      QString::number(sample_factory_pages::kWrittenToday.year()),
                                  QStringLiteral("dd/MM/yyyy"));
            if (day.isValid() && day.addDays(shift) <= today)
                dates.append(day.addDays(shift).toString(QStringLiteral("dd/MM")));
        }
        if (dates.isEmpty())
            continue;
        row.insert(QStringLiteral("dates"), dates);
        row.insert(QStringLiteral("days_count"), dates.size());
        rows.append(row);
    }
    timeTask.insert(QStringLiteral("rows"), rows);
    payload.insert(QStringLiteral("time_task"), timeTask);
    // The key figure: the people with days to approve, and those days.
    qint64 days = 0;
    for (const QJsonValue &row : std::as_const(rows))
        days += row.toObject().value(QStringLiteral("dates")).toArray().size();
    setKeyFigure(payload, "time_task", QString::number(rows.size()), days);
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
        placeOvertime(payload, payloads.value(lang).toObject(), kSampleCompanyToday(server), lang);
        placeTimeTaskDays(payload, payloads.value(lang).toObject(), kSampleCompanyToday(server));
        placeDemoAttendance(payload, kSampleDemoDay(server));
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
