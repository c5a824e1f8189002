// The factory V3 TV view's page: the same work orders as the factory page, one entry per
// process with the orders running, paused and waiting there.
//   GET factory_v3_page.php?screen_lang=L[&procs=a,b]   data/tv_pages/factory_v3.json's
//       processes (labels in L: pt, jp, en, tl; any other code reads en) filled from the orders
//       of data/tv_pages/factory_v2.json (their "grind" stages are this page's "assy", "qc"
//       "ship"; an order waits at every process it has not started): each with `counts`, `st`
//       (stage totals), `running`, `paused`, `waiting` and `materials` (one entry per order with
//       materials: `ticket_id`, a text for the orders of `text_ticket_ids`, `code`, `bucket`,
//       `ready`); `max_columns`, `default`, `materials_by_ticket` (`material_summaries` in L),
//       `kpi` (with the factory page's in_progress, people and overdue), `notices`, `now_ms` =
//       now, `updated` (HH:mm, Japan time); top level `selected` (the known keys of `procs`),
//       `idle_resume_ms` and `copy`.
//       The orders' and materials' texts come in L too (English for tl).
//   GET factory_v3_page.php?sig=1          {"sig": …} of the current five minutes.
//   GET factory_v3_page.php?detail=<id>&screen_lang=L   {"detail", "card"} of an order; order
//       13 answers its card without `detail` (its drawings are restricted); unknown ids 404.
#include "handlers/auth.h"
#include "handlers/factory_pages.h"
#include "sample_server.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace sample_factory_v3 {

using sample_factory_pages::langOf;
using sample_factory_pages::placeAges;

constexpr qint64 kSigPeriodSecs = 300;
constexpr qint64 kRestrictedOrder = 13;

QString v3Sig()
{
    return QStringLiteral("fv3-%1").arg(QDateTime::currentSecsSinceEpoch() / kSigPeriodSecs);
}

void reply(const std::shared_ptr<KLocalHttpExchange> &exchange, int status, const QJsonObject &body)
{
    exchange->respondJson(
        status,
        QJsonDocument(sample_factory_pages::inPageLanguage(
                          body, exchange->request().queryValue(QStringLiteral("screen_lang"))))
            .toJson(QJsonDocument::Compact));
}

/// The factory page's due text ("2 dias atrasada", "Hoje", "Em 3 dias") in `lang`.
QString dueText(const QString &text, const QJsonObject &dueTexts, const QString &lang)
{
    static const QRegularExpression late(QStringLiteral("^(\\d+) dias atrasada$"));
    static const QRegularExpression in(QStringLiteral("^Em (\\d+) dias$"));
    const auto form = [&](const char *kind, const QString &n) {
        return dueTexts.value(QLatin1String(kind))
            .toObject()
            .value(lang)
            .toString()
            .replace(QStringLiteral("{n}"), n);
    };
    if (const QRegularExpressionMatch m = late.match(text); m.hasMatch())
        return form("late", m.captured(1));
    if (const QRegularExpressionMatch m = in.match(text); m.hasMatch())
        return form("in", m.captured(1));
    if (text == QLatin1String("Hoje"))
        return form("today", {});
    return text;
}

/// The orders with this page's stage keys and labels and their due texts in `lang`.
QJsonArray ordersOf(const QJsonArray &cards, const QJsonObject &keyMap, const QJsonObject &labels,
                    const QJsonObject &dueTexts, const QString &lang)
{
    QJsonArray out;
    for (const QJsonValue &value : cards) {
        QJsonObject card = value.toObject();
        QJsonObject deadline = card.value(QStringLiteral("deadline")).toObject();
        deadline.insert(QStringLiteral("text"),
                        dueText(deadline.value(QStringLiteral("text")).toString(), dueTexts, lang));
        card.insert(QStringLiteral("deadline"), deadline);
        QJsonArray stages;
        for (const QJsonValue &stageValue : card.value(QStringLiteral("stages")).toArray()) {
            QJsonObject stage = stageValue.toObject();
            const QString from = stage.value(QStringLiteral("key")).toString();
            const QString key = keyMap.value(from).toString(from);
            stage.insert(QStringLiteral("key"), key);
            if (labels.contains(key))
                stage.insert(QStringLiteral("label"), labels.value(key));
            stages.append(stage);
        }
        card.insert(QStringLiteral("stages"), stages);
        out.append(card);
    }
    return out;
}

/// A board entry of an order at one of its stages: the order's facts (its deadline's state as
/// `tone`), the stage, and for a waiting order how many stages lie before it and where it is
/// now; the page's own extras of the order (`case_state` in `lang`, stage facts) on top.
QJsonObject entryOf(const QJsonObject &card, QJsonObject stage, const QJsonObject &extras,
                    const QString &lang, qint64 now)
{
    QJsonObject entry;
    for (const char *key : {"id", "exec", "code", "title", "client", "owner", "face", "flags",
                            "overdue", "missing", "priority", "completed", "required"}) {
        if (card.contains(QLatin1String(key)))
            entry.insert(QLatin1String(key), card.value(QLatin1String(key)));
    }
    QJsonObject deadline = card.value(QStringLiteral("deadline")).toObject();
    deadline.insert(QStringLiteral("tone"), deadline.value(QStringLiteral("state")));

    entry.insert(QStringLiteral("deadline"), deadline);
    const QJsonObject own =
        extras.value(QString::number(card.value(QStringLiteral("id")).toInteger())).toObject();
    const QJsonObject ownStage = placeAges(own.value(QStringLiteral("stage")), now).toObject();
    if (stage.value(QStringLiteral("status")).toString() == QLatin1String("paused")) {
        for (auto it = ownStage.begin(); it != ownStage.end(); ++it)
            stage.insert(it.key(), it.value());
    }
    if (own.contains(QStringLiteral("case_state"))) {
        const QJsonObject state = own.value(QStringLiteral("case_state")).toObject();
        entry.insert(
            QStringLiteral("case_state"),
            QJsonObject{{"label", state.value(QStringLiteral("label")).toObject().value(lang)},
                        {"color", state.value(QStringLiteral("color"))}});
    }
    // Where a waiting order stands: the stages not done before this one, the first of them.
    int before = 0;
    QJsonObject current;
    for (const QJsonValue &value : card.value(QStringLiteral("stages")).toArray()) {
        const QJsonObject other = value.toObject();
        if (other.value(QStringLiteral("key")) == stage.value(QStringLiteral("key")))
            break;
        if (other.value(QStringLiteral("status")).toString() == QLatin1String("done"))
            continue;
        if (before++ == 0) {
            // A problem reported on a paused stage is the order's own fact (`order_extras`).
            const bool paused =
                other.value(QStringLiteral("status")).toString() == QLatin1String("paused");
            current = QJsonObject{
                {"key", other.value(QStringLiteral("key"))},
                {"label", other.value(QStringLiteral("label"))},
                {"icon", other.value(QStringLiteral("icon"))},
                {"status", other.value(QStringLiteral("status"))},
                {"problem", other.value(QStringLiteral("problem")).toBool() ||
                                (paused && ownStage.value(QStringLiteral("problem")).toBool())}};
        }
    }
    entry.insert(QStringLiteral("before"), before);
    entry.insert(QStringLiteral("ready"), before == 0);
    entry.insert(QStringLiteral("current"), current);
    entry.insert(QStringLiteral("stage"), stage);
    return entry;
}

/// A value with every text given per language ({"pt": …, "jp": …, "en": …, "tl": …}) put in
/// `lang`.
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
    const QJsonObject object = value.toObject();
    if (object.contains(QStringLiteral("pt")) && object.value(QStringLiteral("pt")).isString())
        return object.value(lang);
    QJsonObject out;
    for (auto it = object.begin(); it != object.end(); ++it)
        out.insert(it.key(), inLang(it.value(), lang));
    return out;
}

QJsonObject pageOf(const QJsonObject &v3, const QJsonArray &orders, const QString &lang,
                   const QJsonObject &v2Kpi, qint64 now)
{
    const QJsonObject extras = v3.value(QStringLiteral("order_extras")).toObject();
    const QJsonObject summaries = v3.value(QStringLiteral("material_summaries")).toObject();
    QList<qint64> textIds;
    for (const QJsonValue &id : v3.value(QStringLiteral("text_ticket_ids")).toArray())
        textIds << id.toInteger();
    QJsonArray processes;
    QJsonObject kpi{{"running", 0}, {"paused", 0}, {"waiting", 0}};
    const QJsonObject materials = v3.value(QStringLiteral("materials")).toObject();
    for (const QJsonValue &defValue : v3.value(QStringLiteral("processes")).toArray()) {
        const QJsonObject def = defValue.toObject();
        const QString key = def.value(QStringLiteral("key")).toString();
        QJsonObject process{{"key", key},
                            {"label", def.value(QStringLiteral("label")).toObject().value(lang)},
                            {"icon", def.value(QStringLiteral("icon"))}};
        if (def.contains(QStringLiteral("colors")))
            process.insert(QStringLiteral("colors"), def.value(QStringLiteral("colors")));
        QJsonArray running;
        QJsonArray paused;
        QJsonArray waiting;
        QJsonArray mats;
        double planned = 0;
        double worked = 0;
        double workedSt = 0;
        double remaining = 0;
        int noSt = 0;
        int late = 0;
        int problems = 0;
        int materialItems = 0;
        int materialsLate = 0;
        for (const QJsonValue &orderValue : orders) {
            const QJsonObject card = orderValue.toObject();
            const QJsonArray stages = card.value(QStringLiteral("stages")).toArray();
            for (const QJsonValue &s : stages) {
                const QJsonObject stage = s.toObject();
                if (stage.value(QStringLiteral("key")).toString() != key)
                    continue;
                const bool missing = stage.value(QStringLiteral("missing")).toBool();
                const double stagePlanned =
                    stage.value(QStringLiteral("planned_minutes")).toDouble();
                const double stageWorked = stage.value(QStringLiteral("worked_minutes")).toDouble();
                planned += missing ? 0 : stagePlanned;
                worked += stageWorked;
                workedSt += missing ? 0 : stageWorked;
                remaining += stage.value(QStringLiteral("remaining_minutes")).toDouble();
                noSt += missing ? 1 : 0;
                const QString status = stage.value(QStringLiteral("status")).toString();
                const QJsonObject entry = entryOf(card, stage, extras, lang, now);
                if (status == QLatin1String("in_progress"))
                    running.append(entry);
                else if (status == QLatin1String("paused"))
                    paused.append(entry);
                else if (status != QLatin1String("done"))
                    // Not started here yet: the order waits for this process.
                    waiting.append(entry);
                else
                    continue;
                late += card.value(QStringLiteral("overdue")).toBool() ? 1 : 0;
                problems += entry.value(QStringLiteral("stage"))
                                    .toObject()
                                    .value(QStringLiteral("problem"))
                                    .toBool()
                                ? 1
                                : 0;
                const qint64 ticket = card.value(QStringLiteral("id")).toInteger();
                const QString id = QString::number(ticket);
                if (materials.contains(id)) {
                    // Every order with materials; its summary (when it has one) adds to the
                    // column's counts.
                    const QJsonValue ticketId =
                        textIds.contains(ticket) ? QJsonValue(id) : QJsonValue(ticket);
                    mats.append(QJsonObject{{"ticket_id", ticketId},
                                            {"code", card.value(QStringLiteral("code"))},
                                            {"bucket", status == QLatin1String("in_progress")
                                                           ? QStringLiteral("in_progress")
                                                       : status == QLatin1String("paused")
                                                           ? QStringLiteral("paused")
                                                           : QStringLiteral("waiting")},
                                            {"ready", entry.value(QStringLiteral("ready"))}});
                    const QJsonObject summary = summaries.value(id).toObject();
                    materialItems += summary.value(QStringLiteral("total")).toInt();
                    materialsLate += summary.value(QStringLiteral("late")).toInt();
                }
            }
        }
        process.insert(QStringLiteral("running"), running);
        process.insert(QStringLiteral("paused"), paused);
        process.insert(QStringLiteral("waiting"), waiting);
        process.insert(QStringLiteral("materials"), mats);
        process.insert(QStringLiteral("counts"),
                       QJsonObject{{"running", running.size()},
                                   {"paused", paused.size()},
                                   {"waiting", waiting.size()},
                                   {"total", running.size() + paused.size() + waiting.size()},
                                   {"late", late},
                                   {"problem", problems},
                                   {"material_items", materialItems},
                                   {"materials_late", materialsLate}});
        process.insert(QStringLiteral("st"), QJsonObject{{"planned_minutes", planned},
                                                         {"worked_minutes", worked},
                                                         {"worked_st_minutes", workedSt},
                                                         {"remaining_minutes", remaining},
                                                         {"no_st", noSt}});
        kpi.insert(QStringLiteral("running"),
                   kpi.value(QStringLiteral("running")).toInt() + int(running.size()));
        kpi.insert(QStringLiteral("paused"),
                   kpi.value(QStringLiteral("paused")).toInt() + int(paused.size()));
        kpi.insert(QStringLiteral("waiting"),
                   kpi.value(QStringLiteral("waiting")).toInt() + int(waiting.size()));
        processes.append(process);
    }
    // Each ticket's material summary, its texts in the asked language.
    QJsonObject byTicket;
    for (auto it = summaries.begin(); it != summaries.end(); ++it)
        byTicket.insert(it.key(), inLang(it.value(), lang));
    kpi.insert(QStringLiteral("all"), orders.size());
    // The factory page's key figures of the same orders.
    for (const char *key : {"in_progress", "people", "overdue"})
        kpi.insert(QLatin1String(key), v2Kpi.value(QLatin1String(key)));
    QJsonObject payload{{"processes", processes},
                        {"max_columns", v3.value(QStringLiteral("max_columns"))},
                        {"default", v3.value(QStringLiteral("default"))},
                        {"materials_by_ticket", byTicket},
                        {"kpi", kpi},
                        {"notices", v3.value(QStringLiteral("notices")).toObject().value(lang)}};
    return payload;
}

QJsonObject cardOf(const QJsonArray &orders, qint64 id)
{
    for (const QJsonValue &card : orders) {
        if (card.toObject().value(QStringLiteral("id")).toInteger() == id)
            return card.toObject();
    }
    return {};
}

const KSampleRoute factoryV3Page(
    "GET", "/api/mobile/brisel/v1/factory_v3_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const auto &request = exchange->request();
        const auto query = [&](const char *key) { return request.queryValue(QLatin1String(key)); };
        if (query("sig") == QLatin1String("1")) {
            reply(exchange, 200, QJsonObject{{"sig", v3Sig()}});
            return;
        }
        const QJsonObject v2 = sample_factory_pages::readPage(server, "factory_v2.json");
        const QJsonObject v3 = sample_factory_pages::readPage(server, "factory_v3.json");
        const qint64 now = kSampleNowMs();
        const QString lang = langOf(query("screen_lang"));
        QJsonObject labels;
        for (const QJsonValue &def : v3.value(QStringLiteral("processes")).toArray())
            labels.insert(def.toObject().value(QStringLiteral("key")).toString(),
                          def.toObject().value(QStringLiteral("label")).toObject().value(lang));
        const QJsonArray orders = ordersOf(
            sample_factory_pages::placeDays(
                placeAges(
                    v2.value(QStringLiteral("payload")).toObject().value(QStringLiteral("cards")),
                    now),
                kSampleJapanNow().date())
                .toArray(),
            v3.value(QStringLiteral("stage_keys")).toObject(), labels,
            v3.value(QStringLiteral("due_texts")).toObject(), lang);
        if (!query("detail").isEmpty()) {
            bool ok = false;
            const qint64 id = query("detail").toLongLong(&ok);
            const QJsonObject card = ok ? cardOf(orders, id) : QJsonObject();
            if (card.isEmpty()) {
                reply(exchange, 404, QJsonObject{{"error", "not_found"}});
                return;
            }
            QJsonObject answer{{"card", card}};
            QJsonObject detail = v2.value(QStringLiteral("details"))
                                     .toObject()
                                     .value(QString::number(id))
                                     .toObject();
            if (id != kRestrictedOrder && !detail.isEmpty()) {
                const QJsonValue own =
                    v3.value(QStringLiteral("materials")).toObject().value(QString::number(id));
                if (own.isArray())
                    detail.insert(QStringLiteral("materials"), own);
                answer.insert(QStringLiteral("detail"), detail);
            }
            reply(exchange, 200, answer);
            return;
        }
        const QJsonObject copy =
            v3.value(QStringLiteral("copy_by_lang")).toObject().value(lang).toObject();
        QJsonObject payload = pageOf(
            v3, orders, lang,
            v2.value(QStringLiteral("payload")).toObject().value(QStringLiteral("kpi")).toObject(),
            now);
        payload.insert(QStringLiteral("ok"), true);
        payload.insert(QStringLiteral("now_ms"), now);
        // The footer's time of the last update, in Japan time.
        payload.insert(QStringLiteral("updated"),
                       QDateTime::fromMSecsSinceEpoch(now).toOffsetFromUtc(9 * 3600).toString(
                           QStringLiteral("HH:mm")));
        payload.insert(QStringLiteral("sig"), v3Sig());
        QJsonObject page = v3.value(QStringLiteral("page")).toObject();
        // The server's proposal: the known keys the host asked for, in its order.
        QJsonArray selected;
        for (const QString &key : query("procs").split(u',', Qt::SkipEmptyParts)) {
            const QString trimmed = key.trimmed();
            if (labels.contains(trimmed) && !selected.contains(trimmed))
                selected.append(trimmed);
        }
        page.insert(QStringLiteral("selected"), selected);
        page.insert(QStringLiteral("payload"), payload);
        page.insert(QStringLiteral("copy"), copy);
        reply(exchange, 200, page);
    });

} // namespace sample_factory_v3
