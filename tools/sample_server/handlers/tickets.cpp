// The demo company's work orders: the tickets list and each ticket with its comments.
//   GET  cases_page.php?scope=…&fstate=…&section=…[&show_internal=1][&q=…]&page=N   the
//        company's work orders not yet delivered (sample_company.h), 40 a page, with key
//        figures, flow chips and sections; internal ones only with show_internal=1; "late"
//        lists the overdue ones
//   GET  tickets.php?id=N     work order 42 (data/record_panels/ticket_42.json, its days moved
//        to the company's), 43 without stages, every other work order from its record; the
//        code, step, priority, due date and file count are the record's, as its rows show
//        them (42's texts in pt, ja or en by ui_lang, Portuguese when it names none); comments
//        posted here follow
//   POST /api/mobile/ticket_comment.php {"ticket_id":N,"body":"…"}   kept in memory; an empty
//        body or one over 500 characters is refused (422)
// Texts follow `ui_lang` (pt, ja/jp, else English). Web addresses point at the asking host.
#include "handlers/auth.h"
#include "handlers/ticket_phrases.h"
#include "sample_company.h"
#include "sample_dates.h"
#include "sample_server.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>

namespace sample_tickets {

// Used both for total_pages and for cutting the page out of the matches: 81 matches make three
// pages, and the third holds the match at index 80 alone.
constexpr int kPerPage = 40;

QString hostBase(const KLocalHttpRequest &request)
{
    return QStringLiteral("https://") +
           QString::fromLatin1(request.header("Host")).section(QLatin1Char(':'), 0, 0);
}

/// 0 Portuguese, 1 Japanese, 2 English.
int langOf(const KLocalHttpRequest &request)
{
    const QString lang = request.queryValue(QStringLiteral("ui_lang"));
    if (lang == u"pt")
        return 0;
    if (lang == u"ja" || lang == u"jp")
        return 1;
    // A code other than pt, ja or jp ends here. The list and the pages made from a record use this
    // fallback; work order 42 takes its language from kSampleLangOf instead.
    return 2;
}

// The literals hold accents and Japanese, so they are read as UTF-8; Latin-1 would garble them. A
// lang other than 0 or 1 gives the English text.
QString pick(int lang, const char *pt, const char *ja, const char *en)
{
    return QString::fromUtf8(lang == 0 ? pt : lang == 1 ? ja : en);
}

// One chip of the list's flow bar, which also lends its colour and icon to the rows of its step.
// The pointers refer to string literals, so nothing here is owned or freed.
struct Flow {
    // Compared with the key from flowKeyOf and used to look up the counts, so it has to match the
    // step key exactly. It is read as Latin-1 and must stay ASCII.
    const char *key;
    const char *pt;
    const char *ja;
    const char *en;
    // Goes out as written, in hex or rgb() form; nothing here parses it.
    const char *color;
    const char *icon;
};

// The chips are sent in this order. The last entry is no step but a count across the steps, so
// code that adds up the chips has to skip it. An order whose step has no entry here would still be
// listed, but with the default colour and outside flow_total.
const Flow kFlows[] = {
    {"received", "Recebidas", "受付", "Received", "#6366f1", "fa-solid fa-inbox"},
    {"design", "Projeto", "設計", "Design", "rgb(168, 85, 247)", "fa-solid fa-pen-ruler"},
    {"production", "Produção", "製造", "Production", "#0d9488", "fa-solid fa-industry"},
    {"shipping", "Expedição", "出荷", "Shipping", "#2563eb", "fa-solid fa-truck"},
    {"late", "Atrasadas", "遅延", "Late", "#e11d48", "fa-solid fa-triangle-exclamation"},
};

// Carries the 0/1/2 of langOf over to the enum that the shared label functions take. It must agree
// with pick, or one answer would mix two languages.
KSampleLang sampleLangOf(int lang)
{
    return lang == 0 ? KSampleLang::Pt : lang == 1 ? KSampleLang::Ja : KSampleLang::En;
}

/// The list's key of a work order's step: the flow's steps; a delivered order has left it.
QString flowKeyOf(const KSampleWorkOrder &order)
{
    // The empty key matches no entry of kFlows. The list route skips closed orders before it
    // builds a row, so the empty key does not reach its counts.
    return order.closed() ? QString() : kSampleOrderStepKey(order.step);
}

/// The row of a work order (sample_company.h): the work orders list and the work order's page
/// read the same record, so a row says what its page says.
QJsonObject caseRow(const KSampleWorkOrder &order, QDate today)
{
    const QString key = flowKeyOf(order);
    // Stays in place, with the empty icon, when the order's key matches no flow entry.
    const char *color = "#475569";
    const char *icon = "";
    for (const Flow &flow : kFlows) {
        if (key == QLatin1String(flow.key)) {
            color = flow.color;
            icon = flow.icon;
        }
    }
    // Holds only values that don't depend on the language; the route adds the labels. The quantity
    // is sent as text here, while ticketOf sends it as a number. state_key and internal serve the
    // route's filters and are taken out before the answer.
    QJsonObject row{
        {"id", order.id},
        {"case_no", order.number},
        {"title", order.title},
        {"state_key", key},
        {"state_color", QString::fromLatin1(color)},
        {"state_icon", QString::fromLatin1(icon)},
        {"section", order.service ? QStringLiteral("service") : QStringLiteral("mfg")},
        {"section_color", order.service ? QStringLiteral("#f97316") : QStringLiteral("#475569")},
        {"product_no", order.productNo},
        {"client", order.client},
        {"client_no", order.clientNo},
        {"end_user", order.endUser},
        {"qty", QString::number(order.quantity)},
        {"due", order.due.toString(Qt::ISODate)},
        {"overdue", order.overdue(today)},
        {"responsible", order.responsible},
        {"internal", order.internal},
    };
    // With photo number 0 the member is left out, not sent empty. Number 7 gives
    // /media/uploads/people/7.jpg, a path that the picture gate in tv_boards.cpp answers without a
    // sign-in.
    if (order.photo > 0)
        row.insert("responsible_photo",
                   QStringLiteral("/media/uploads/people/%1.jpg").arg(order.photo));
    // An order with files gets the same sample drawing whichever order it is; one without files
    // has no "drawing" member at all.
    if (order.files > 0) {
        // The first of its case files (data/work_orders/case_42.json) is the drawing shown.
        const int file = 11;
        const QJsonObject hero{{"id", file},
                               {"ticket_id", order.id},
                               {"name", QStringLiteral("B1-base-plate.dxf")},
                               {"file", QStringLiteral("B1-base-plate.dxf")},
                               {"kind", "dxf"},
                               {"ext", "dxf"},
                               {"size", 48213},
                               {"thumb_url", QStringLiteral("/files/t/%1.png").arg(file)}};
        // The count matches the single entry in items, not order.files, which may be higher.
        row.insert("drawing", QJsonObject{{"hero", hero},
                                          {"thumb", QJsonObject{{"thumb_url", hero["thumb_url"]}}},
                                          {"count", 1},
                                          {"items", QJsonArray{hero}}});
    }
    return row;
}

// The set of keys is the same in the three languages; only the texts differ. A new label needs its
// three texts here.
QJsonObject labelsFor(int lang)
{
    return {
        {"search", pick(lang, "Buscar nº, título ou cliente", "番号・件名・顧客で検索",
                        "Search number, title or client")},
        {"internal", pick(lang, "Mostrar internas", "社内案件を表示", "Show internal")},
        {"empty", pick(lang, "Nenhuma ordem encontrada", "該当する案件はありません",
                       "No work orders found")},
        {"product", pick(lang, "Produto", "製品", "Product")},
        {"qty", pick(lang, "Qtd.", "数量", "Qty")},
        {"col_state", pick(lang, "Situação", "状態", "State")},
        {"col_no", pick(lang, "Nº", "番号", "No.")},
        {"col_title", pick(lang, "Título", "件名", "Title")},
        {"client", pick(lang, "Cliente", "顧客", "Client")},
        {"due", pick(lang, "Prazo", "納期", "Due")},
        {"responsible", pick(lang, "Responsável", "担当", "In charge")},
    };
}

// The handler captures nothing: it reads the orders afresh on each request and does the filtering,
// counting and paging in one pass, so no list state has to be kept between pages.
const KSampleRoute casesPage(
    "GET", "/api/mobile/brisel/v1/cases_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const int lang = langOf(request);
        const QString fstate = request.queryValue(QStringLiteral("fstate"));
        const QString section = request.queryValue(QStringLiteral("section"));
        // Only the exact value "1" shows internal orders; "true" or "yes" leaves them hidden.
        const bool internal = request.queryValue(QStringLiteral("show_internal")) == u"1";
        // Trimmed, so a search of blanks counts as no search.
        const QString q = request.queryValue(QStringLiteral("q")).trimmed();
        // toInt gives 0 for missing or non-numeric text, and the lower bound turns that, 0 and
        // negative numbers into page 1. Without it the slice below would start at a negative
        // index.
        const int page = std::max(1, request.queryValue(QStringLiteral("page")).toInt());

        QJsonArray matching;
        QHash<QString, int> counts;
        int overdue = 0;
        // Read once before the loop, so that all rows are judged overdue against the same day even
        // if midnight passes meanwhile.
        const QDate today = kSampleCompanyToday(server);
        for (const KSampleWorkOrder &order : kSampleWorkOrders(server)) {
            if (order.closed())
                continue;
            // Built before the filters because they test the row's own values: what is searched
            // and counted is what the row shows.
            QJsonObject row = caseRow(order, today);
            if (row["internal"].toBool() && !internal)
                continue;
            // Any other value, "all" and the empty one included, leaves both sections in.
            if (section == u"mfg" || section == u"service") {
                if (row["section"].toString() != section)
                    continue;
            }
            // A match in the title, the number or the client is enough, in any letter case; the
            // end user and the product number are not searched.
            if (!q.isEmpty() && !row["title"].toString().contains(q, Qt::CaseInsensitive) &&
                !row["case_no"].toString().contains(q, Qt::CaseInsensitive) &&
                !row["client"].toString().contains(q, Qt::CaseInsensitive))
                continue;
            const QString state = row["state_key"].toString();
            // Counted after the internal, section and search filters but before the fstate one.
            // The chips therefore keep the numbers of the other steps while one step is selected.
            ++counts[state];
            if (row["overdue"].toBool())
                ++overdue;
            // "late" tests the overdue flag instead of the step, so an overdue order in production
            // appears under both the production and the late chip.
            const bool late = fstate == u"late";
            if (!fstate.isEmpty() && fstate != u"all" &&
                (late ? !row["overdue"].toBool() : state != fstate))
                continue;
            row.insert("state_label", kSampleOrderStepLabel(order.step, sampleLangOf(lang)));
            row.insert("section_label", row["section"].toString() == u"service"
                                            ? pick(lang, "Serviço", "サービス", "Service")
                                            : pick(lang, "Fabricação", "製造", "Manufacturing"));
            // These two go only now because the filters and the count above still read them.
            row.remove("state_key");
            row.remove("internal");
            matching.append(row);
        }
        // Stored under the key of the last kFlows entry, so the loop that builds the chips finds
        // it like a step's count.
        counts.insert(QStringLiteral("late"), overdue);
        const int total = int(matching.size());
        // Divides as a double so that ceil can round up: 41 matches give 1.025 and thus 2 pages,
        // where integer division would give 1. An empty list still reports one page.
        const int pages = std::max(1, int(std::ceil(total / double(kPerPage))));
        QJsonArray items;
        // With 95 matches, page 2 covers indexes 40 to 79 and page 3 covers 80 to 94. A page past
        // the end starts beyond the limit and yields an empty list, while the answer still names
        // the page asked for.
        for (int i = (page - 1) * kPerPage; i < std::min(total, page * kPerPage); ++i)
            items.append(matching[i]);

        QJsonArray flow;
        int flowTotal = 0;
        for (const Flow &entry : kFlows) {
            // A key without orders gives 0, so its chip is sent all the same.
            const int count = counts.value(QString::fromLatin1(entry.key));
            // Overdue orders are already counted under their step; adding this entry would count
            // them twice.
            if (QLatin1String(entry.key) != u"late")
                flowTotal += count;
            flow.append(QJsonObject{{"key", QString::fromLatin1(entry.key)},
                                    {"label", pick(lang, entry.pt, entry.ja, entry.en)},
                                    {"count", count},
                                    {"color", QString::fromLatin1(entry.color)},
                                    {"icon", QString::fromLatin1(entry.icon)}});
        }
        // The figures come from the same counts as the chips, so choosing a step does not change
        // them.
        const QJsonArray kpis{
            QJsonObject{{"key", "total"},
                        {"tone", "indigo"},
                        {"value", flowTotal},
                        {"label", pick(lang, "Ordens", "案件数", "Work orders")}},
            QJsonObject{{"key", "active"},
                        {"tone", "blue"},
                        {"value", counts.value("design") + counts.value("production")},
                        {"label", pick(lang, "Em andamento", "進行中", "In progress")}},
            QJsonObject{{"key", "month"},
                        {"tone", "violet"},
                        {"value", counts.value("shipping")},
                        {"label", pick(lang, "Entregas do mês", "今月の納品", "Due this month")}},
            QJsonObject{{"key", "overdue"},
                        {"tone", "red"},
                        {"value", overdue},
                        {"label", pick(lang, "Atrasadas", "遅延", "Overdue")}},
        };
        // total follows the chosen step, flow_total does not: with 12 orders in the flow, 5 of
        // them in production, fstate=production gives a total of 5 and a flow_total of 12.
        const QJsonObject answer{
            {"ok", true},
            {"title", pick(lang, "Ordens de serviço", "業務（作業指示）", "Work orders")},
            {"subtitle",
             pick(lang, "Casos da empresa, do pedido à entrega", "受注から納品までの案件",
                  "The company's cases, from order to delivery")},
            {"total", total},
            {"page", page},
            {"total_pages", pages},
            {"labels", labelsFor(lang)},
            {"kpis", kpis},
            {"flow", flow},
            {"all_label", pick(lang, "Todas", "すべて", "All")},
            {"flow_total", flowTotal},
            {"sections",
             QJsonArray{
                 QJsonObject{{"value", "all"}, {"label", pick(lang, "Todas", "すべて", "All")}},
                 QJsonObject{{"value", "mfg"},
                             {"label", pick(lang, "Fabricação", "製造", "Manufacturing")}},
                 QJsonObject{{"value", "service"},
                             {"label", pick(lang, "Serviço", "サービス", "Service")}}}},
            {"items", items},
            {"drawing_texts", QJsonObject{}},
        };
        kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });

// Both the ticket route and the comment route build their key here, for example
// "tickets.comments.43"; a key written differently in one of them would lose the comments.
QString commentsKey(qint64 id)
{
    return QStringLiteral("tickets.comments.") + QString::number(id);
}

/// The page of a work order told by its record alone (all but 42): its chips and sections, no
/// stages, with the code, step, priority, due date, files and people its rows show.
QJsonObject ticketOf(const KSampleWorkOrder &order, QDate today, int lang)
{
    // Stays empty when nobody is responsible; the "people" section is then sent with no rows.
    QJsonArray people;
    if (!order.responsible.isEmpty())
        people.append(QJsonObject{{"key", "responsible"}, {"value", order.responsible}});
    // The comments list starts empty here, and the ticket route fills in the posted ones
    // afterwards. The due date appears twice, at the top and in the "dates" section, both from the
    // same record.
    QJsonObject ticket{
        {"id", order.id},
        {"code", order.number},
        {"title", order.title},
        {"status_label", kSampleOrderStepLabel(order.step, sampleLangOf(lang))},
        {"status_tone", QJsonObject{{"fg", "#0f766e"}, {"bg", "#ccfbf1"}}},
        {"priority_label", kSampleOrderPriorityLabel(order.priority, sampleLangOf(lang))},
        {"due_date", order.due.toString(Qt::ISODate)},
        {"due_state", order.overdue(today) ? "overdue" : ""},
        {"file_count", order.files},
        {"sections",
         QJsonArray{
             QJsonObject{
                 {"key", "client"},
                 {"rows", QJsonArray{QJsonObject{{"key", "client"}, {"value", order.client}},
                                     QJsonObject{{"key", "client_no"}, {"value", order.clientNo}},
                                     QJsonObject{{"key", "end_user"}, {"value", order.endUser}}}}},
             QJsonObject{
                 {"key", "ident"},
                 {"rows", QJsonArray{QJsonObject{{"key", "product_no"}, {"value", order.productNo}},
                                     QJsonObject{{"key", "qty"}, {"value", order.quantity}}}}},
             QJsonObject{{"key", "people"}, {"rows", people}},
             QJsonObject{
                 {"key", "dates"},
                 {"rows", QJsonArray{QJsonObject{{"key", "due_date"},
                                                 {"value", order.due.toString(Qt::ISODate)}}}}}}},
        {"comments", QJsonArray{}},
    };
    return ticket;
}

/// A stored stage time, "MM/dd HH:mm" written in December 2026 or January 2027; null when empty.
QDateTime storedStageTime(const QString &text)
{
    // The format has no year, so the parsed date carries Qt's default one, which is replaced
    // below. Empty or malformed text gives an invalid time, which timedStages reads as "not
    // known".
    const QDateTime at = QDateTime::fromString(text, QStringLiteral("MM/dd HH:mm"));
    if (!at.isValid())
        return {};
    // The month decides the year: "12/28 08:00" becomes 2026-12-28 and "01/05 08:00" becomes
    // 2027-01-05. With one year for both, a stage running over New Year would end before it
    // starts.
    const int month = at.date().month();
    return QDateTime(QDate(month == 12 ? 2026 : 2027, month, at.date().day()), at.time(), Qt::UTC);
}

/// Work order 42's stored stages with their "elapsed" made from their times: from the start to
/// the end, or to the company's now while the stage runs (the stored page's days are moved
/// `days` on, so its now is `days` back), as "3 d 8 h" (the page's texts put it in the asked
/// language). A stage not started yet has none.
QJsonObject timedStages(QJsonObject ticket, const QDateTime &companyNow, qint64 days)
{
    // With days = 30, a company time of 2027-02-10 14:00 becomes 2027-01-11 14:00. The clock time
    // is labelled UTC just as storedStageTime does, so the difference between the two is plain
    // clock time.
    const QDateTime now(companyNow.date().addDays(-days), companyNow.time(), Qt::UTC);
    // Qt's JSON values are copies, so the changed timeline, stage, items and stages are each put
    // back into their parent below; a skipped step would lose the change.
    QJsonObject stages = ticket.value("stages").toObject();
    QJsonArray items = stages.value("items").toArray();
    for (qsizetype i = 0; i < items.size(); ++i) {
        QJsonObject stage = items.at(i).toObject();
        QJsonObject timeline = stage.value("timeline").toObject();
        const QDateTime start = storedStageTime(timeline.value("start").toString());
        // A running stage is measured up to now, whatever end the data holds for it.
        const QDateTime end = timeline.value("running").toBool()
                                  ? now
                                  : storedStageTime(timeline.value("end").toString());
        // Removes any stored value too, so a stage without usable times shows no stale duration.
        if (!start.isValid() || !end.isValid()) {
            timeline.remove("elapsed");
        } else {
            // Minutes are dropped, and an end before the start counts as 0. From 12/28 08:00 to
            // 12/31 16:30 is 80 whole hours, written as "3 d 8 h"; exactly 24 hours gives "1 d 0
            // h". The two forms have to match the "{1} d {2} h" and "{1} h" patterns of
            // kTicketPhrases to be translated.
            const qint64 hours = std::max<qint64>(0, start.secsTo(end)) / 3600;
            timeline.insert(
                "elapsed", hours >= 24 ? QStringLiteral("%1 d %2 h").arg(hours / 24).arg(hours % 24)
                                       : QStringLiteral("%1 h").arg(hours));
        }
        stage.insert("timeline", timeline);
        items[i] = stage;
    }
    stages.insert("items", items);
    ticket.insert("stages", stages);
    return ticket;
}

/// Work order 42's stored page moved to the company's days: its ISO dates, and its stages'
/// "MM/dd HH:mm" times, `days` days on.
QJsonValue movedDays(const QJsonValue &value, qint64 days)
{
    // Walks arrays and objects down to their single values; only values change, never the member
    // names.
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &item : value.toArray())
            out.append(movedDays(item, days));
        return out;
    }
    if (value.isObject()) {
        QJsonObject out = value.toObject();
        for (auto it = out.begin(); it != out.end(); ++it)
            it.value() = movedDays(it.value(), days);
        return out;
    }
    // Anchored at the start and closed by a space or the end, so "01/05" and "01/05 14:30" match
    // but "12/2026" does not.
    static const QRegularExpression monthDay(QStringLiteral("^(\\d{2})/(\\d{2})( |$)"));
    const QString text = value.toString();
    const QRegularExpressionMatch m = monthDay.match(text);
    if (value.isString() && m.hasMatch()) {
        // Written in December 2026 or January 2027.
        const int month = m.captured(1).toInt();
        // A pair that is no real date, such as "13/40", is invalid and falls through to the last
        // line instead of being rewritten.
        const QDate day(month == 12 ? 2026 : 2027, month, m.captured(2).toInt());
        // Only the first five characters are replaced: "12/30 09:15" moved by 5 days becomes
        // "01/04 09:15".
        if (day.isValid())
            return day.addDays(days).toString(QStringLiteral("MM/dd")) + text.mid(5);
    }
    return kSampleShiftIsoDates(value, days);
}

const KSampleRoute ticket(
    "GET", "/api/mobile/brisel/v1/tickets.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        // Text that is no number reads as 0.
        const qint64 id = request.queryValue(QStringLiteral("id")).toLongLong();
        // Left empty, it is the sign for the 404 below: the stored page could not be opened, or
        // the id has no work order.
        QJsonObject answer;
        if (id == 42) {
            QFile file(server.dataDir() + QStringLiteral("/record_panels/ticket_42.json"));
            if (file.open(QIODevice::ReadOnly)) {
                QByteArray bytes = file.readAll();
                // Replaced in the raw bytes before parsing, so the placeholder is filled in
                // wherever it stands in the page.
                bytes.replace("{base}", hostBase(request).toUtf8());
                QJsonObject stored = QJsonDocument::fromJson(bytes).object();
                // Has to come before the translation, which words the durations, and before
                // movedDays, since it reads the stage times as stored and moves now back by the
                // same number of days.
                stored.insert("ticket", timedStages(stored.value("ticket").toObject(),
                                                    kSampleCompanyNow(server),
                                                    kSampleOrderDaysMoved(server)));
                // Its texts are written in Portuguese; the comments posted here stay as written.
                answer = kSampleInLanguageKeeping(stored, kSampleLangOf(request), kTicketPhrases,
                                                  {QStringLiteral("key")});
                answer = movedDays(answer, kSampleOrderDaysMoved(server)).toObject();
                // Its code, step, priority, due date and files are the record's, as its rows
                // show them.
                const std::optional<KSampleWorkOrder> order = kSampleWorkOrder(server, id);
                // The record's values go in after translation and moving: its due date is already
                // in the company's days and would otherwise be moved a second time.
                QJsonObject told = answer["ticket"].toObject();
                told.insert("code", order->number);
                told.insert("status_label",
                            kSampleOrderStepLabel(order->step, kSampleLangOf(request)));
                told.insert("priority_label",
                            kSampleOrderPriorityLabel(order->priority, kSampleLangOf(request)));
                told.insert("due_date", order->due.toString(Qt::ISODate));
                told.insert("due_state",
                            order->overdue(kSampleCompanyToday(server)) ? "overdue" : "");
                told.insert("file_count", order->files);
                answer.insert("ticket", told);
            }
        } else if (const std::optional<KSampleWorkOrder> order = kSampleWorkOrder(server, id)) {
            answer = {{"ok", true},
                      {"web_url", hostBase(request) +
                                      QStringLiteral("/modules/tickets/v2/view.php?id=") +
                                      QString::number(id)},
                      {"can_comment", true},
                      {"ticket", ticketOf(*order, kSampleCompanyToday(server), langOf(request))}};
        }
        if (answer.isEmpty()) {
            kSampleJson(exchange, 404, R"({"ok":false,"error":"not_found","message":"Not found"})");
            return;
        }
        QJsonObject ticketMap = answer["ticket"].toObject();
        QJsonArray comments = ticketMap["comments"].toArray();
        // An order without posted comments gives an empty list. Posted ones follow the page's own
        // in the order they arrived, and being added last they are neither translated nor moved.
        for (const QVariant &added : server.state().value(commentsKey(id)).toList())
            comments.append(QJsonObject::fromVariantMap(added.toMap()));
        ticketMap.insert("comments", comments);
        answer.insert("ticket", ticketMap);
        kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });

const KSampleRoute
    comment("POST", "/api/mobile/ticket_comment.php",
            [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                if (!kSampleAuthorized(server, exchange))
                    return;
                // A body that is not a JSON object reads as an empty one and is refused below for
                // its missing id.
                const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
                // Gives 0 unless the member is a JSON number, so an id sent as the string "42" is
                // refused as well.
                const qint64 id = body["ticket_id"].toInteger();
                // Trimmed before both checks: a comment of blanks counts as empty, and blanks
                // around the text don't count towards the limit.
                const QString text = body["body"].toString().trimmed();
                if (id < 1 || text.isEmpty()) {
                    kSampleJson(exchange, 422, R"({"ok":false,"message":"Empty comment"})");
                    return;
                }
                // Exactly 500 is accepted. size() counts UTF-16 units, so most emoji count as two.
                if (text.size() > 500) {
                    kSampleJson(exchange, 422, R"({"ok":false,"message":"Too long"})");
                    return;
                }
                // This is a copy of the stored list, so the longer list has to be written back
                // below.
                QVariantList list = server.state().value(commentsKey(id)).toList();
                // The member names are those the ticket page sends out unchanged. The time is the
                // company's now, so it needs no moving when the page is read.
                list.append(QVariantMap{{"author", "Ana Lima"},
                                        {"created_at", kSampleCompanyNow(server).toString(
                                                           QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                                        {"body", text},
                                        {"mine", true}});
                server.state().insert(commentsKey(id), list);
                kSampleJson(exchange, 200, R"({"ok":true})");
            });

} // namespace sample_tickets
