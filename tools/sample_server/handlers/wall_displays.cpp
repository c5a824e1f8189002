// The wall displays' pages.
//   GET factory_board_page.php?screen_lang=L   the factory board of
//       data/wall_displays/factory_board.json: the display settings, the notices and `copy` in
//       L (pt, jp, en, tl; any other code reads en), the payload with `ok`, `now_ms` = now,
//       `updated` in Japan time, the cards with their titles and stage labels in L and due
//       dates placed from today ("due_in_days"), the demo user at work on a stage only while
//       her day says she works, and `kpi` counted from the cards.
//   GET service_workload_page.php?screen_lang=L and production_workload_page.php?screen_lang=L
//       the workload displays of data/wall_displays/<mode>_workload.json: `copy` in L, the logo
//       and periods, the payload with `ok`, `now_ms`, `today`, `updated`, the `periods` of
//       today … this year (the week from Monday) in Japan time, and the groups with their
//       department names in L, fourteen days of remaining and worked minutes from this week's
//       Monday ("days_remaining", "days_worked_list"), each period's figures made from those days
//       (a day, the week, the month and the year hold each other's work, `workloadMetrics`; the
//       whole company's group is the sum of the departments') and, in production, the orders'
//       due dates placed from today.
//   GET flow_page.php?panel=P&screen_lang=L   the flow display of data/wall_displays/flow.json:
//       for the panels zvr, logistics, cmr, dx, tasks and time_tasking their `meta`, `md`,
//       `coverage`, `legend`, `lanes` and `data` with every text in L (pt, jp, en, tl; any
//       other code reads en), `t` in L, `date` and `updated` in Japan time; any other panel
//       answers the time_tasking figures without `t` (its labels show their keys).
#include "handlers/auth.h"
#include "sample_company.h"
#include "sample_dates.h"
#include "sample_server.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace {

QJsonObject wallData(const KSampleServer &server, const QString &name)
{
    QFile file(server.dataDir() + QStringLiteral("/wall_displays/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString wallLang(const QString &lang)
{
    for (const char *known : {"pt", "jp", "en", "tl"}) {
        if (lang == QLatin1String(known))
            return lang;
    }
    return QStringLiteral("en");
}

/// A map of the four languages is the text in `lang`; other values keep their shape.
QJsonValue inLang(const QJsonValue &value, const QString &lang)
{
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &entry : value.toArray())
            out.append(inLang(entry, lang));
        return out;
    }
    if (!value.isObject())
        return value;
    const QJsonObject in = value.toObject();
    if (in.size() == 4 && in.contains(QStringLiteral("pt")) && in.contains(QStringLiteral("jp")) &&
        in.contains(QStringLiteral("en")) && in.contains(QStringLiteral("tl")))
        return in.value(lang);
    QJsonObject out;
    for (auto it = in.begin(); it != in.end(); ++it)
        out.insert(it.key(), inLang(it.value(), lang));
    return out;
}

QJsonObject factoryBoard(const KSampleServer &server, const QString &lang)
{
    const QJsonObject data = wallData(server, QStringLiteral("factory_board.json"));
    QJsonObject page = inLang(data.value(QStringLiteral("page")), lang).toObject();
    page.insert(QStringLiteral("copy"),
                data.value(QStringLiteral("copy")).toObject().value(lang).toObject());
    const QDateTime now = kSampleUtcNow();
    const QDateTime japan = now.addSecs(9 * 3600);
    QJsonArray cards;
    QJsonObject kpi{{"all", 0}, {"in_progress", 0}, {"paused", 0}, {"overdue", 0}, {"missing", 0}};
    const auto count = [&kpi](const char *key) {
        kpi.insert(QLatin1String(key), kpi.value(QLatin1String(key)).toInt() + 1);
    };
    // Who works on a stage now: the demo user only while her day says she works.
    const QJsonArray written =
        kSampleDemoDayIn(inLang(data.value(QStringLiteral("cards")), lang), kSampleDemoDay(server))
            .toArray();
    for (const QJsonValue &entry : written) {
        QJsonObject card = entry.toObject();
        if (card.contains(QStringLiteral("due_in_days"))) {
            const int days = card.take(QStringLiteral("due_in_days")).toInt();
            card.insert(QStringLiteral("due"),
                        japan.date().addDays(days).toString(QStringLiteral("yyyy-MM-dd")));
        }
        count("all");
        const QString status = card.value(QStringLiteral("status")).toString();
        if (status == u"in_progress" || status == u"paused")
            count(status == u"paused" ? "paused" : "in_progress");
        if (card.value(QStringLiteral("overdue")).toBool())
            count("overdue");
        if (card.value(QStringLiteral("missing")).toBool())
            count("missing");
        cards.append(card);
    }
    QJsonObject payload{{"ok", true},
                        {"now_ms", now.toMSecsSinceEpoch()},
                        {"updated", japan.toString(QStringLiteral("HH:mm"))},
                        {"cards", cards},
                        {"kpi", kpi}};
    page.insert(QStringLiteral("payload"), payload);
    return page;
}

const KSampleRoute factoryBoardPage(
    "GET", "/api/mobile/brisel/v1/factory_board_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const QString lang =
            wallLang(exchange->request().queryValue(QStringLiteral("screen_lang")));
        exchange->respondJson(
            200, QJsonDocument(factoryBoard(server, lang)).toJson(QJsonDocument::Compact));
    });

QJsonObject flowPage(const KSampleServer &server, const QString &panel, const QString &lang)
{
    const QJsonObject data = wallData(server, QStringLiteral("flow.json"));
    const QJsonObject panels = data.value(QStringLiteral("panels")).toObject();
    const bool known = panels.contains(panel);
    QJsonObject page =
        inLang(panels.value(known ? panel : QStringLiteral("time_tasking")), lang).toObject();
    if (known)
        page.insert(QStringLiteral("t"), inLang(data.value(QStringLiteral("t")), lang));
    const QDateTime japan = kSampleJapanNow();
    // The panel's figures are this month's: its period names the company's month.
    QJsonObject figures = page.value(QStringLiteral("data")).toObject();
    if (figures.contains(QStringLiteral("period"))) {
        figures.insert(QStringLiteral("period"), kSampleMonthTitle(japan.date(), lang));
        page.insert(QStringLiteral("data"), figures);
    }
    page.insert(QStringLiteral("date"), japan.toString(QStringLiteral("yyyy/MM/dd")));
    page.insert(QStringLiteral("updated"), japan.toString(QStringLiteral("HH:mm")));
    return page;
}

const KSampleRoute flowPageRoute(
    "GET", "/api/mobile/brisel/v1/flow_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const QString lang = wallLang(request.queryValue(QStringLiteral("screen_lang")));
        exchange->respondJson(
            200, QJsonDocument(flowPage(server, request.queryValue(QStringLiteral("panel")), lang))
                     .toJson(QJsonDocument::Compact));
    });

QString ymd(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

/// The minutes a pending item of the workload takes on average: a period's pending items are
/// its open minutes in items of that size, and its items without an estimate.
constexpr double kWorkloadItemMinutes = 90;

/// One group's figures of a period: planned, worked and open minutes, pending items and the
/// items among them without an estimate.
struct WorkloadFigures {
    qint64 total = 0;
    qint64 worked = 0;
    qint64 open = 0;
    qint64 count = 0;
    qint64 missing = 0;

    QJsonObject json() const
    {
        return {{"total_minutes", total},
                {"worked_minutes", worked},
                {"minutes", open},
                {"count", count},
                {"missing", missing}};
    }
};

/// A group's figures for every period made from its fourteen chart days, so that a day, the
/// week, the month and the year hold each other's work: a day of the chart counts as drawn, a
/// weekday before the chart as a day worked at the chart's mean and one after it as one still
/// open at the chart's mean, a weekend day as nothing. A period's pending items are its open
/// minutes in items of kWorkloadItemMinutes plus its items without an estimate, which are as
/// stored but never fewer than those of a period it holds. The backlog is the year's work and
/// the overdue and undated items.
QJsonObject workloadMetrics(const QJsonObject &stored, const QJsonArray &remaining,
                            const QJsonArray &worked, const QDate &monday,
                            const QJsonObject &periods)
{
    const auto mean = [](const QJsonArray &days) {
        double sum = 0;
        int n = 0;
        for (const QJsonValue &day : days) {
            if (day.toDouble() > 0) {
                sum += day.toDouble();
                ++n;
            }
        }
        return n > 0 ? sum / n : 0.0;
    };
    const double openRate = mean(remaining);
    const double workedRate = mean(worked);
    const auto figuresOf = [&](const QDate &from, const QDate &to) {
        double open = 0;
        double done = 0;
        for (QDate day = from; day <= to; day = day.addDays(1)) {
            const qint64 i = monday.daysTo(day);
            if (i >= 0 && i < 14) {
                open += remaining.at(i).toDouble();
                done += worked.at(i).toDouble();
            } else if (day.dayOfWeek() < 6) {
                (i < 0 ? done : open) += i < 0 ? workedRate : openRate;
            }
        }
        WorkloadFigures f;
        f.open = qRound64(open);
        f.worked = qRound64(done);
        f.total = f.open + f.worked;
        return f;
    };
    const auto spanOf = [&periods](const QString &key) {
        const QJsonArray span = periods.value(key).toArray();
        return std::pair{QDate::fromString(span.at(0).toString(), Qt::ISODate),
                         QDate::fromString(span.at(1).toString(), Qt::ISODate)};
    };
    QHash<QString, WorkloadFigures> figures;
    const QStringList order{"today", "tomorrow", "week", "next_week", "month", "year"};
    for (const QString &key : order) {
        const auto [from, to] = spanOf(key);
        WorkloadFigures f = figuresOf(from, to);
        f.missing = stored.value(key).toObject().value(QStringLiteral("missing")).toInteger();
        // The items without an estimate of every period this one holds are its too.
        for (const QString &inner : order) {
            const auto [innerFrom, innerTo] = spanOf(inner);
            if (inner != key && from <= innerFrom && innerTo <= to && figures.contains(inner))
                f.missing = std::max(f.missing, figures.value(inner).missing);
        }
        figures.insert(key, f);
    }
    const auto counted = [](WorkloadFigures f) {
        f.count = qint64(std::ceil(double(f.open) / kWorkloadItemMinutes)) + f.missing;
        return f;
    };
    QJsonObject out;
    const auto loose = [&stored, &counted](const char *key) {
        const QJsonObject block = stored.value(QLatin1String(key)).toObject();
        WorkloadFigures f;
        f.open = block.value(QStringLiteral("minutes")).toInteger();
        f.missing = block.value(QStringLiteral("missing")).toInteger();
        return counted(f);
    };
    const WorkloadFigures overdue = loose("overdue");
    const WorkloadFigures undated = loose("no_due");
    const WorkloadFigures year = counted(figures.value(QStringLiteral("year")));
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        if (figures.contains(it.key())) {
            out.insert(it.key(), counted(figures.value(it.key())).json());
        } else if (it.key() == u"backlog") {
            WorkloadFigures backlog;
            backlog.open = year.open + overdue.open + undated.open;
            backlog.count = year.count + overdue.count + undated.count;
            backlog.missing = year.missing + overdue.missing + undated.missing;
            out.insert(it.key(), QJsonObject{{"minutes", backlog.open},
                                             {"count", backlog.count},
                                             {"missing", backlog.missing}});
        } else if (it.key() == u"overdue" || it.key() == u"no_due") {
            const WorkloadFigures &f = it.key() == u"overdue" ? overdue : undated;
            out.insert(
                it.key(),
                QJsonObject{{"minutes", f.open}, {"count", f.count}, {"missing", f.missing}});
        } else {
            out.insert(it.key(), it.value());
        }
    }
    return out;
}

/// The whole company's group: the sum of the departments' days, figures and sources.
void sumIntoWhole(QJsonArray &groups)
{
    qsizetype whole = -1;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (groups.at(i).toObject().value(QStringLiteral("key")).toString() == u"all")
            whole = i;
    }
    if (whole < 0)
        return;
    QJsonObject all = groups.at(whole).toObject();
    QHash<QString, QHash<QString, qint64>> metrics;
    QHash<QString, qint64> days[2];
    QHash<QString, qint64> sources;
    const char *const dayKeys[] = {"days", "days_worked"};
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (i == whole)
            continue;
        const QJsonObject group = groups.at(i).toObject();
        const QJsonObject m = group.value(QStringLiteral("metrics")).toObject();
        for (auto it = m.begin(); it != m.end(); ++it) {
            const QJsonObject block = it.value().toObject();
            for (auto field = block.begin(); field != block.end(); ++field)
                metrics[it.key()][field.key()] += field.value().toInteger();
        }
        for (int d = 0; d < 2; ++d) {
            const QJsonObject list = group.value(QLatin1String(dayKeys[d])).toObject();
            for (auto it = list.begin(); it != list.end(); ++it)
                days[d][it.key()] += it.value().toInteger();
        }
        const QJsonObject from = group.value(QStringLiteral("sources")).toObject();
        for (auto it = from.begin(); it != from.end(); ++it)
            sources[it.key()] += it.value().toInteger();
    }
    QJsonObject m = all.value(QStringLiteral("metrics")).toObject();
    for (auto it = m.begin(); it != m.end(); ++it) {
        QJsonObject block = it.value().toObject();
        for (auto field = block.begin(); field != block.end(); ++field)
            field.value() = metrics.value(it.key()).value(field.key());
        it.value() = block;
    }
    all.insert(QStringLiteral("metrics"), m);
    for (int d = 0; d < 2; ++d) {
        QJsonObject list;
        for (auto it = days[d].begin(); it != days[d].end(); ++it) {
            if (it.value() > 0)
                list.insert(it.key(), it.value());
        }
        all.insert(QLatin1String(dayKeys[d]), list);
    }
    QJsonObject sum;
    for (auto it = sources.begin(); it != sources.end(); ++it)
        sum.insert(it.key(), it.value());
    all.insert(QStringLiteral("sources"), sum);
    groups.replace(whole, all);
}

QJsonObject workload(const KSampleServer &server, const QString &mode, const QString &lang)
{
    const QJsonObject data = wallData(server, mode + QStringLiteral("_workload.json"));
    QJsonObject page = data.value(QStringLiteral("page")).toObject();
    page.insert(QStringLiteral("copy"),
                data.value(QStringLiteral("copy")).toObject().value(lang).toObject());
    const QDateTime now = kSampleUtcNow();
    const QDate today = now.addSecs(9 * 3600).date();
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    const QDate monthStart(today.year(), today.month(), 1);
    const auto span = [](const QDate &from, const QDate &to) {
        return QJsonArray{ymd(from), ymd(to)};
    };
    const QJsonObject periods{
        {"today", span(today, today)},
        {"tomorrow", span(today.addDays(1), today.addDays(1))},
        {"week", span(monday, monday.addDays(6))},
        {"next_week", span(monday.addDays(7), monday.addDays(13))},
        {"month", span(monthStart, monthStart.addMonths(1).addDays(-1))},
        {"year", span(QDate(today.year(), 1, 1), QDate(today.year(), 12, 31))}};
    QJsonArray groups;
    for (const QJsonValue &entry : inLang(data.value(QStringLiteral("groups")), lang).toArray()) {
        QJsonObject group = entry.toObject();
        const QJsonArray remaining = group.take(QStringLiteral("days_remaining")).toArray();
        const QJsonArray worked = group.take(QStringLiteral("days_worked_list")).toArray();
        QJsonObject days;
        QJsonObject daysWorked;
        for (int i = 0; i < 14; ++i) {
            const QString date = ymd(monday.addDays(i));
            if (i < remaining.size() && remaining[i].toDouble() > 0)
                days.insert(date, remaining[i]);
            if (i < worked.size() && worked[i].toDouble() > 0)
                daysWorked.insert(date, worked[i]);
        }
        group.insert(QStringLiteral("days"), days);
        group.insert(QStringLiteral("days_worked"), daysWorked);
        group.insert(QStringLiteral("metrics"),
                     workloadMetrics(group.value(QStringLiteral("metrics")).toObject(), remaining,
                                     worked, monday, periods));
        if (group.contains(QStringLiteral("orders"))) {
            QJsonArray orders;
            for (const QJsonValue &value : group.value(QStringLiteral("orders")).toArray()) {
                QJsonObject order = value.toObject();
                if (order.contains(QStringLiteral("due_in_days")))
                    order.insert(
                        QStringLiteral("due"),
                        ymd(today.addDays(order.take(QStringLiteral("due_in_days")).toInt())));
                orders.append(order);
            }
            group.insert(QStringLiteral("orders"), orders);
        }
        groups.append(group);
    }
    sumIntoWhole(groups);
    page.insert(QStringLiteral("payload"),
                QJsonObject{{"ok", true},
                            {"now_ms", now.toMSecsSinceEpoch()},
                            {"today", ymd(today)},
                            {"updated", now.addSecs(9 * 3600).toString(QStringLiteral("HH:mm"))},
                            {"periods", periods},
                            {"groups", groups}});
    return page;
}

void answerWorkload(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                    const QString &mode)
{
    if (!kSampleAuthorized(server, exchange))
        return;
    const QString lang = wallLang(exchange->request().queryValue(QStringLiteral("screen_lang")));
    exchange->respondJson(
        200, QJsonDocument(workload(server, mode, lang)).toJson(QJsonDocument::Compact));
}

const KSampleRoute
    serviceWorkloadPage("GET", "/api/mobile/brisel/v1/service_workload_page.php",
                        [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                            answerWorkload(server, exchange, QStringLiteral("service"));
                        });

const KSampleRoute
    productionWorkloadPage("GET", "/api/mobile/brisel/v1/production_workload_page.php",
                           [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                               answerWorkload(server, exchange, QStringLiteral("production"));
                           });

} // namespace
