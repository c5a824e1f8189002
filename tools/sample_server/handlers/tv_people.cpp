// The staff multi-board's page.
//   GET tv_people_v2_page.php?key=K&screen_lang=L   the board of kind K from
//       data/tv_people_v2/<K>.json: its periods at the top level, `copy` in L (pt, jp, en, tl;
//       any other code reads jp) and `payload` with `server_ts` now, the data time `updated`
//       (Japan time) and the mural's `week` (this Monday to Sunday). Anywhere in the payload a
//       "<name>_by_lang" entry of the file becomes <name> in L (labels, notices, figures, the
//       people's places and activities, the services' titles), "<name>_ago_s" becomes
//       "<name>_ts", that many seconds before now (open work periods, service starts), and
//       a number "<name>_day" becomes <name>, the date that many days after this Monday (the
//       mural's periods); "<name>_at_ago_s" becomes <name>, the time of day (HH:mm, Japan time)
//       that many seconds before now, "<name>_ms_ago_s" becomes "<name>_ms", those epoch
//       milliseconds (the time boards' timers and plans), "<name>_md_days" becomes <name>, the
//       date (MM/dd) that many days from today, "<name>_date_days" that date as yyyy-MM-dd, and
//       "<name>_wd_days" the weekday of that date in L (the task flow's days); a movement's
//       "ago_s" becomes its `ts` with `md`, `hm` and `today` (Japan time), and "days_ago" its `md`.
//       The stock page gets one of the file's `live_moves` on top, new every two minutes (its `sig`
//       changes with it). An unknown kind is 404.
//   GET tv_people_v2_page.php?key=K&sig=1[&screen_lang=L]   {"sig": …}, new every five minutes
//       (two for the stock page). The calendar page's days, events and lists follow today (see
//       `calendarDays`).
#include "handlers/auth.h"
#include "sample_company.h"
#include "sample_server.h"

#include <algorithm>
#include <optional>

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

namespace sample_tv_people {

const QStringList kKinds{"tv_staff_v2",      "calendar_v2_tv",       "mural_v2_tv",
                         "rudazo_v2_tv",     "time_tasking_v2_tv",   "tasks_flow_v2_tv",
                         "stock_flow_v2_tv", "services_in_out_v2_tv"};

// The stock board gets a new movement on top every two minutes.
constexpr qint64 kLiveMoveS = 120;

QString currentSig(const QString &key)
{
    const qint64 period = key == QLatin1String("stock_flow_v2_tv") ? kLiveMoveS : 300;
    return QStringLiteral("%1-%2").arg(key).arg(QDateTime::currentSecsSinceEpoch() / period);
}

/// The entries of a file's payload made concrete for one answer (see the header).
struct Resolve {
    QString lang;
    qint64 now = 0;
    QDate monday;

    static QDate japanDate() { return kSampleJapanNow().date(); }

    /// A movement's `ts` with its date and time of day as the page shows them (Japan time).
    static void stamp(QJsonObject &out, qint64 ts)
    {
        const QDateTime at = QDateTime::fromSecsSinceEpoch(ts + 9 * 3600, Qt::UTC);
        out.insert(QStringLiteral("ts"), ts);
        out.insert(QStringLiteral("md"), at.toString(QStringLiteral("MM/dd")));
        out.insert(QStringLiteral("hm"), at.toString(QStringLiteral("HH:mm")));
        out.insert(QStringLiteral("today"), at.date() == japanDate());
    }

    /// The short weekday name of a date in the answer's language.
    QString weekday(const QDate &date) const
    {
        static const QHash<QString, QStringList> names{
            {"pt", {"Seg", "Ter", "Qua", "Qui", "Sex", "Sáb", "Dom"}},
            {"jp", {"月", "火", "水", "木", "金", "土", "日"}},
            {"en", {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}},
            {"tl", {"Lun", "Mar", "Miy", "Huw", "Biy", "Sab", "Lin"}}};
        const QStringList list = names.value(lang, names.value(QStringLiteral("jp")));
        return list.value(date.dayOfWeek() - 1);
    }

    QJsonValue value(const QJsonValue &in) const
    {
        if (in.isArray()) {
            QJsonArray out;
            for (const QJsonValue &entry : in.toArray())
                out.append(value(entry));
            return out;
        }
        if (!in.isObject())
            return in;
        const QJsonObject object = in.toObject();
        QJsonObject out;
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QString name = it.key();
            if (name.endsWith(QLatin1String("_by_lang")))
                out.insert(name.chopped(8), value(it.value().toObject().value(lang)));
            else if (name == QLatin1String("ago_s"))
                stamp(out, now - it.value().toInteger());
            else if (name == QLatin1String("days_ago"))
                out.insert(
                    QStringLiteral("md"),
                    japanDate().addDays(-it.value().toInteger()).toString(QStringLiteral("MM/dd")));
            else if (name.endsWith(QLatin1String("_at_ago_s")))
                out.insert(name.chopped(9), QDateTime::fromSecsSinceEpoch(
                                                now - it.value().toInteger() + 9 * 3600, Qt::UTC)
                                                .toString(QStringLiteral("HH:mm")));
            else if (name.endsWith(QLatin1String("_ms_ago_s")))
                out.insert(name.chopped(6), (now - it.value().toInteger()) * 1000);
            else if (name.endsWith(QLatin1String("_md_days")))
                out.insert(
                    name.chopped(8),
                    japanDate().addDays(it.value().toInteger()).toString(QStringLiteral("MM/dd")));
            else if (name.endsWith(QLatin1String("_date_days")))
                out.insert(name.chopped(10), japanDate()
                                                 .addDays(it.value().toInteger())
                                                 .toString(QStringLiteral("yyyy-MM-dd")));
            else if (name.endsWith(QLatin1String("_wd_days")))
                out.insert(name.chopped(8), weekday(japanDate().addDays(it.value().toInteger())));
            else if (name.endsWith(QLatin1String("_ago_s")))
                out.insert(name.chopped(6) + QStringLiteral("_ts"), now - it.value().toInteger());
            else if (name.endsWith(QLatin1String("_day")) && it.value().isDouble())
                out.insert(
                    name.chopped(4),
                    monday.addDays(it.value().toInteger()).toString(QStringLiteral("yyyy-MM-dd")));
            else
                out.insert(name, value(it.value()));
        }
        return out;
    }
};

constexpr qint64 kSoonMinutes = 60;

/// An "HH:MM" text as minutes of the day, or none.
std::optional<int> minuteOfDay(const QString &text)
{
    const QTime time = QTime::fromString(text, QStringLiteral("HH:mm"));
    return time.isValid() ? std::optional<int>(time.hour() * 60 + time.minute()) : std::nullopt;
}

/// Today's timed event against the present of the company's clock in Japan: `live` from its
/// start until its end (its start alone when it has no end), `soon` with `in_min` in the hour
/// before its start.
void markNow(QJsonObject &event, int nowMinute)
{
    const std::optional<int> start = minuteOfDay(event.value(QStringLiteral("start")).toString());
    if (!start || event.value(QStringLiteral("all_day")).toBool())
        return;
    const int end = minuteOfDay(event.value(QStringLiteral("end")).toString()).value_or(*start + 1);
    if (*start <= nowMinute && nowMinute < std::max(end, *start + 1)) {
        event.insert(QStringLiteral("live"), true);
    } else if (*start > nowMinute && *start - nowMinute <= kSoonMinutes) {
        event.insert(QStringLiteral("soon"), true);
        event.insert(QStringLiteral("in_min"), *start - nowMinute);
    }
}

/// The staff board's demo user as the company's day has her (sample_company.h): working since
/// her clock-in (or her return from the break), on the break, or gone with her hours; not on
/// the board before she clocks in.
void placeDemoUser(QJsonObject &payload, const KSampleWorkDay &day, const QString &lang)
{
    const QString name = QString::fromUtf8(kSampleDemoPerson().name);
    const KSampleLang asked = kSampleLangOf(lang == u"jp" ? QStringLiteral("ja") : lang);
    const QStringList lists = {QStringLiteral("working"), QStringLiteral("interval"),
                               QStringLiteral("left")};
    QJsonObject card;
    for (const QString &list : lists) {
        QJsonArray people = payload.value(list).toArray();
        for (qsizetype i = 0; i < people.size(); ++i) {
            if (people.at(i).toObject().value(QStringLiteral("name")).toString() != name)
                continue;
            card = people.at(i).toObject();
            people.removeAt(i);
            payload.insert(list, people);
            break;
        }
        if (!card.isEmpty())
            break;
    }
    if (card.isEmpty())
        return;
    const auto hm = [](QTime t) { return t.toString(QStringLiteral("HH:mm")); };
    const auto epochOf = [&day](QTime t) {
        return QDateTime(day.date, t, QTimeZone(9 * 3600)).toSecsSinceEpoch();
    };
    card.insert(QStringLiteral("entry"), day.in.isValid() ? hm(day.in) : QString());
    card.insert(QStringLiteral("exit"), day.out.isValid() ? hm(day.out) : QString());
    QString list;
    switch (day.state) {
    case KSampleClockState::Before:
        break;
    case KSampleClockState::Working: {
        const bool back = day.breakEnd.isValid();
        card.insert(QStringLiteral("worked"), QString());
        card.insert(QStringLiteral("worked_base"), back ? day.in.secsTo(day.breakStart) / 60 : 0);
        card.insert(QStringLiteral("worked_open_ts"), epochOf(back ? day.breakEnd : day.in));
        list = QStringLiteral("working");
        break;
    }
    case KSampleClockState::OnBreak:
        card.insert(QStringLiteral("worked"), kSampleHoursText(day.workedMinutes, KSampleLang::En));
        card.insert(QStringLiteral("worked_base"), day.workedMinutes);
        card.insert(QStringLiteral("worked_open_ts"), 0);
        card.insert(
            QStringLiteral("interval"),
            kSamplePick(asked, "Almoço até 13:00", "昼休憩 13:00まで", "Lunch until 13:00"));
        list = QStringLiteral("interval");
        break;
    case KSampleClockState::Done:
        card.insert(QStringLiteral("worked"), kSampleHoursText(day.workedMinutes, KSampleLang::En));
        card.remove(QStringLiteral("worked_base"));
        card.remove(QStringLiteral("worked_open_ts"));
        card.remove(QStringLiteral("acts"));
        card.insert(QStringLiteral("place"), kSampleDepartmentOf(kSampleDemoPerson(), asked));
        list = QStringLiteral("left");
        break;
    }
    if (!list.isEmpty()) {
        QJsonArray people = payload.value(list).toArray();
        people.prepend(card);
        payload.insert(list, people);
    }
}

/// Where a working person is, by the colour of their card (the board's legend): 0 at the
/// company, 1 out on site, 2 at home. A card of another colour counts as at the company, where
/// the work is unless said otherwise.
int placeOf(const QJsonObject &person)
{
    QString accent = person.value(QStringLiteral("accent")).toString().toUpper();
    accent.remove(QLatin1Char('#'));
    return accent == u"F7B500" ? 1 : accent == u"1E88FF" ? 2 : 0;
}

/// The board's counters from its lists, in the board's order: working, then of them at the
/// company, out and at home; break, off, gone and the total. The three places are parts of
/// "working" (their labels say so), and the total is working + break + off + gone, so that
/// every figure a user adds up agrees with the lists below and with the total.
void countStaff(QJsonObject &payload)
{
    QJsonArray kpis = payload.value(QStringLiteral("kpis")).toArray();
    const QJsonArray working = payload.value(QStringLiteral("working")).toArray();
    int places[3] = {0, 0, 0};
    for (const QJsonValue &person : working)
        ++places[placeOf(person.toObject())];
    const int onBreak = int(payload.value(QStringLiteral("interval")).toArray().size());
    const int gone = int(payload.value(QStringLiteral("left")).toArray().size());
    const int listedOff = int(payload.value(QStringLiteral("off")).toArray().size());
    const int off = std::max(payload.value(QStringLiteral("off_total")).toInt(), listedOff);
    const int counts[] = {int(working.size()),
                          places[0],
                          places[1],
                          places[2],
                          onBreak,
                          off,
                          gone,
                          int(working.size()) + onBreak + off + gone};
    for (qsizetype i = 0; i < kpis.size() && i < qsizetype(std::size(counts)); ++i) {
        QJsonObject kpi = kpis.at(i).toObject();
        kpi.insert(QStringLiteral("value"), counts[i]);
        kpis.replace(i, kpi);
    }
    payload.insert(QStringLiteral("kpis"), kpis);
    payload.insert(QStringLiteral("off_total"), off);
}

/// The calendar's two weeks and a half from the Sunday of this week (Japan time): the file's
/// `days` give each position's holiday or workday, its events (`items`) `from_today` days after
/// today, spanning `span_days` more or, with `no_end`, without an end date. Writes each day's
/// date, number, month, weekday, `today`, `past` and events (all-day and spanning ones first,
/// then by start), each event's dates, today's and the coming events' lists, and which of
/// today's events runs now or starts soon by the clock in Japan (`markNow`), whatever the
/// zone of the machine.
void calendarDays(QJsonObject &payload, const Resolve &resolve)
{
    const QDateTime japanNow = kSampleJapanNow();
    const QDate today = japanNow.date();
    const int nowMinute = japanNow.time().hour() * 60 + japanNow.time().minute();
    const QDate sunday = today.addDays(-(today.dayOfWeek() % 7));
    QJsonObject events = payload.value(QStringLiteral("items")).toObject();
    struct Placed {
        QString id;
        QDate from;
        QDate to;
        QString order;
    };
    QList<Placed> placed;
    for (auto it = events.begin(); it != events.end(); ++it) {
        QJsonObject event = it.value().toObject();
        const QDate from = today.addDays(event.take(QStringLiteral("from_today")).toInt());
        QDate to = from;
        event.insert(QStringLiteral("date"), from.toString(Qt::ISODate));
        for (const char *flag : {"live", "soon", "in_min"})
            event.remove(QLatin1String(flag));
        if (event.contains(QStringLiteral("span_days")))
            to = from.addDays(event.take(QStringLiteral("span_days")).toInt());
        if (event.take(QStringLiteral("no_end")).toBool())
            to = from;
        else
            event.insert(QStringLiteral("end_date"), to.toString(Qt::ISODate));
        if (from == today && to == today)
            markNow(event, nowMinute);
        const bool first = event.value(QStringLiteral("all_day")).toBool() || from != to;
        placed.append({it.key(), from, to,
                       (first ? QStringLiteral("0") : QStringLiteral("1")) +
                           event.value(QStringLiteral("start")).toString()});
        it.value() = event;
    }
    std::sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) {
        return a.from != b.from ? a.from < b.from : a.order < b.order;
    });
    payload.insert(QStringLiteral("items"), events);
    const QJsonArray notes = payload.value(QStringLiteral("days")).toArray();
    QJsonArray days;
    for (int i = 0; i < notes.size(); ++i) {
        const QDate date = sunday.addDays(i);
        QJsonObject day = notes.at(i).toObject();
        day.insert(QStringLiteral("date"), date.toString(Qt::ISODate));
        day.insert(QStringLiteral("day"), date.day());
        day.insert(QStringLiteral("month"), date.month());
        day.insert(QStringLiteral("dow"), date.dayOfWeek() % 7);
        day.insert(QStringLiteral("dow_label"), resolve.weekday(date));
        day.insert(QStringLiteral("today"), date == today);
        day.insert(QStringLiteral("past"), date < today);
        QJsonArray items;
        for (const Placed &event : placed) {
            if (event.from <= date && date <= event.to)
                items.append(event.id);
        }
        day.insert(QStringLiteral("items"), items);
        days.append(day);
    }
    payload.insert(QStringLiteral("days"), days);
    QJsonArray todayList;
    QJsonArray nextList;
    for (const Placed &event : placed) {
        if (event.from == today)
            todayList.append(event.id);
        else if (event.from > today)
            nextList.append(event.id);
    }
    payload.insert(QStringLiteral("today_list"), todayList);
    payload.insert(QStringLiteral("next_list"), nextList);
    // The header's figure of what runs now counts the events marked so.
    int running = 0;
    for (const QJsonValue &event : events)
        running += event.toObject().value(QStringLiteral("live")).toBool() ? 1 : 0;
    QJsonObject figures = payload.value(QStringLiteral("kpis")).toObject();
    figures.insert(QStringLiteral("live"), running);
    payload.insert(QStringLiteral("kpis"), figures);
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
          const qint64 now = server.now().toSecsSinceEpoch();
          const QDate today = kSampleCompanyToday(server);
          const QDate monday = today.addDays(1 - today.dayOfWeek());
          const Resolve resolve{lang, now, monday};
          QJsonObject payload = resolve.value(page.value(QStringLiteral("payload"))).toObject();
          const QJsonArray live = page.take(QStringLiteral("live_moves")).toArray();
          if (key == QLatin1String("stock_flow_v2_tv") && !live.isEmpty()) {
              // The newest movement: one of the file's live ones, made at the start of this
              // two-minute slot.
              const qint64 slot = now / kLiveMoveS;
              QJsonObject move = resolve.value(live.at(int(slot % live.size()))).toObject();
              move.insert(QStringLiteral("id"), QStringLiteral("mv-live-%1").arg(slot));
              Resolve::stamp(move, slot * kLiveMoveS);
              QJsonArray moves = payload.value(QStringLiteral("moves")).toArray();
              moves.prepend(move);
              payload.insert(QStringLiteral("moves"), moves);
          }
          if (key == QLatin1String("calendar_v2_tv"))
              calendarDays(payload, resolve);
          if (key == QLatin1String("tv_staff_v2")) {
              placeDemoUser(payload, kSampleDemoDay(server), lang);
              countStaff(payload);
          }
          if (key == QLatin1String("mural_v2_tv")) {
              // The mural's week runs from this Monday to Sunday (Japan time).
              payload.insert(
                  QStringLiteral("week"),
                  QJsonObject{{"from", monday.toString(QStringLiteral("MM/dd"))},
                              {"to", monday.addDays(6).toString(QStringLiteral("MM/dd"))}});
          }
          payload.insert(QStringLiteral("server_ts"), now);
          payload.insert(QStringLiteral("sig"), currentSig(key));
          payload.insert(QStringLiteral("updated"),
                         QDateTime::fromSecsSinceEpoch(now + 9 * 3600, Qt::UTC)
                             .toString(QStringLiteral("yyyy/MM/dd HH:mm")));
          page.insert(QStringLiteral("payload"), payload);
          kSampleJson(exchange, 200, QJsonDocument(page).toJson(QJsonDocument::Compact));
      });

} // namespace sample_tv_people
