// The wall displays' pages.
//   GET factory_board_page.php?screen_lang=L   the factory board of
//       data/wall_displays/factory_board.json: the display settings, the notices and `copy` in
//       L (pt, jp, en, tl; any other code reads en), the payload with `ok`, `now_ms` = now,
//       `updated` in Japan time, the cards with their titles and stage labels in L and due
//       dates placed from today ("due_in_days"), and `kpi` counted from the cards.
//   GET service_workload_page.php?screen_lang=L and production_workload_page.php?screen_lang=L
//       the workload displays of data/wall_displays/<mode>_workload.json: `copy` in L, the logo
//       and periods, the payload with `ok`, `now_ms`, `today`, `updated`, the `periods` of
//       today … this year (the week from Monday) in Japan time, and the groups with their
//       department names in L, fourteen days of remaining and worked minutes from this week's
//       Monday ("days_remaining", "days_worked_list") and, in production, the orders' due dates
//       placed from today.
//   GET flow_page.php?panel=P&screen_lang=L   the flow display of data/wall_displays/flow.json:
//       for the panels zvr, logistics, cmr, dx, tasks and time_tasking their `meta`, `md`,
//       `coverage`, `legend`, `lanes` and `data` with every text in L (pt, jp, en, tl; any
//       other code reads en), `t` in L, `date` and `updated` in Japan time; any other panel
//       answers the time_tasking figures without `t` (its labels show their keys).
#include "handlers/auth.h"
#include "sample_dates.h"
#include "sample_server.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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
    for (const QJsonValue &entry : inLang(data.value(QStringLiteral("cards")), lang).toArray()) {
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
