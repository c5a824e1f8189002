// The demo company's work orders: the tickets list and each ticket with its comments.
//   GET  cases_page.php?scope=…&fstate=…&section=…[&show_internal=1][&q=…]&page=N   120 work
//        orders, 40 a page, with key figures, flow chips and sections; internal ones only with
//        show_internal=1; "late" lists the overdue ones
//   GET  tickets.php?id=N     work order 42 (data/record_panels/ticket_42.json), 43 without
//        stages, every other work order of the list from its row (42's texts in pt, ja or en
//        by ui_lang, Portuguese when it names none); comments posted here follow
//   POST /api/mobile/ticket_comment.php {"ticket_id":N,"body":"…"}   kept in memory; an empty
//        body or one over 500 characters is refused (422)
// Texts follow `ui_lang` (pt, ja/jp, else English). Web addresses point at the asking host.
#include "handlers/auth.h"
#include "handlers/ticket_phrases.h"
#include "sample_server.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace sample_tickets {

constexpr int kCount = 120;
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
    return 2;
}

QString pick(int lang, const char *pt, const char *ja, const char *en)
{
    return QString::fromUtf8(lang == 0 ? pt : lang == 1 ? ja : en);
}

struct Flow {
    const char *key;
    const char *pt;
    const char *ja;
    const char *en;
    const char *color;
    const char *icon;
};

const Flow kFlows[] = {
    {"received", "Recebidas", "受付", "Received", "#6366f1", "fa-solid fa-inbox"},
    {"design", "Projeto", "設計", "Design", "rgb(168, 85, 247)", "fa-solid fa-pen-ruler"},
    {"production", "Produção", "製造", "Production", "#0d9488", "fa-solid fa-industry"},
    {"shipping", "Expedição", "出荷", "Shipping", "#2563eb", "fa-solid fa-truck"},
    {"late", "Atrasadas", "遅延", "Late", "#e11d48", "fa-solid fa-triangle-exclamation"},
};

const char *const kTitles[] = {
    "Frames for the Kobe warehouse racks",
    "Guard brackets, line 3",
    "Stainless hopper with lid",
    "Base plates for pillar B1",
    "Conveyor side rails (pair)",
    "Flange set DN80",
    "Mezzanine stair stringers",
    "Machine cover, laser cut",
    "Pallet stops, galvanised",
    "Cable tray supports",
};
const char *const kClients[] = {"Acme Logistics", "Kobe Steel Works", "Nakamura Foods",
                                "Velmar Parts", "—"};
const char *const kClientNos[] = {"C-7", "C-12", "", "C-31", ""};
const char *const kPeople[] = {"Ana Lima", "Bruno Sato", "Kenji Mori", "Yuki Tanaka", ""};
const int kPhotos[] = {1, 2, 3, 5, 0};

/// The work order at `index` of the list (0 is work order 42, 1 is 43).
QJsonObject caseRow(int index)
{
    const qint64 id = index == 0 ? 42 : index == 1 ? 43 : 100 + index;
    // Work order 42 is the one told in full (data/record_panels/ticket_42.json): its row says
    // what its page says, in production and late for the 22nd.
    const Flow &flow = kFlows[index == 0 ? 2 : index % 4];
    const bool overdue = index == 0 || index % 7 == 3;
    const int dueDay = index == 0 ? 22 : 10 + index % 18;
    QJsonObject row{
        {"id", id},
        {"case_no", QStringLiteral("C-2026-%1").arg(id, 3, 10, QLatin1Char('0'))},
        {"title", QString::fromUtf8(kTitles[index % 10]) +
                      (index >= 10 ? QStringLiteral(" #%1").arg(index / 10 + 1) : QString())},
        {"state_key", QString::fromLatin1(flow.key)},
        {"state_color", QString::fromLatin1(flow.color)},
        {"state_icon", QString::fromLatin1(flow.icon)},
        {"section", index % 3 == 2 ? QStringLiteral("service") : QStringLiteral("mfg")},
        {"section_color", index % 3 == 2 ? QStringLiteral("#f97316") : QStringLiteral("#475569")},
        {"product_no", QStringLiteral("P-%1").arg(2200 + index)},
        {"client", QString::fromUtf8(kClients[index % 5])},
        {"client_no", QString::fromLatin1(kClientNos[index % 5])},
        {"end_user", index % 4 == 1 ? QStringLiteral("Kobe DC") : QString()},
        {"qty", QString::number(1 + (index * 7) % 24)},
        {"due", QStringLiteral("2026-12-%1").arg(dueDay, 2, 10, QLatin1Char('0'))},
        {"overdue", overdue},
        {"responsible", QString::fromLatin1(kPeople[index % 5])},
        {"internal", index % 10 == 9},
    };
    if (kPhotos[index % 5] > 0)
        row.insert("responsible_photo",
                   QStringLiteral("/media/uploads/people/%1.jpg").arg(kPhotos[index % 5]));
    if (index % 3 == 0) {
        const int file = 11 + index % 2;
        const QJsonObject hero{{"id", file},
                               {"ticket_id", 42},
                               {"name", QStringLiteral("B1-base-plate.dxf")},
                               {"file", QStringLiteral("B1-base-plate.dxf")},
                               {"kind", "dxf"},
                               {"ext", "dxf"},
                               {"size", 48213},
                               {"thumb_url", QStringLiteral("/files/t/%1.png").arg(file)}};
        row.insert("drawing", QJsonObject{{"hero", hero},
                                          {"thumb", QJsonObject{{"thumb_url", hero["thumb_url"]}}},
                                          {"count", 1 + index % 3},
                                          {"items", QJsonArray{hero}}});
    }
    return row;
}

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

const KSampleRoute casesPage(
    "GET", "/api/mobile/brisel/v1/cases_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const int lang = langOf(request);
        const QString fstate = request.queryValue(QStringLiteral("fstate"));
        const QString section = request.queryValue(QStringLiteral("section"));
        const bool internal = request.queryValue(QStringLiteral("show_internal")) == u"1";
        const QString q = request.queryValue(QStringLiteral("q")).trimmed();
        const int page = std::max(1, request.queryValue(QStringLiteral("page")).toInt());

        QJsonArray matching;
        QHash<QString, int> counts;
        int overdue = 0;
        for (int i = 0; i < kCount; ++i) {
            QJsonObject row = caseRow(i);
            if (row["internal"].toBool() && !internal)
                continue;
            if (section == u"mfg" || section == u"service") {
                if (row["section"].toString() != section)
                    continue;
            }
            if (!q.isEmpty() && !row["title"].toString().contains(q, Qt::CaseInsensitive) &&
                !row["case_no"].toString().contains(q, Qt::CaseInsensitive) &&
                !row["client"].toString().contains(q, Qt::CaseInsensitive))
                continue;
            const QString state = row["state_key"].toString();
            ++counts[state];
            if (row["overdue"].toBool())
                ++overdue;
            const bool late = fstate == u"late";
            if (!fstate.isEmpty() && fstate != u"all" &&
                (late ? !row["overdue"].toBool() : state != fstate))
                continue;
            for (const Flow &flow : kFlows) {
                if (state == QLatin1String(flow.key)) {
                    row.insert("state_label", pick(lang, flow.pt, flow.ja, flow.en));
                    break;
                }
            }
            row.insert("section_label", row["section"].toString() == u"service"
                                            ? pick(lang, "Serviço", "サービス", "Service")
                                            : pick(lang, "Fabricação", "製造", "Manufacturing"));
            row.remove("state_key");
            row.remove("internal");
            matching.append(row);
        }
        counts.insert(QStringLiteral("late"), overdue);
        const int total = int(matching.size());
        const int pages = std::max(1, int(std::ceil(total / double(kPerPage))));
        QJsonArray items;
        for (int i = (page - 1) * kPerPage; i < std::min(total, page * kPerPage); ++i)
            items.append(matching[i]);

        QJsonArray flow;
        int flowTotal = 0;
        for (const Flow &entry : kFlows) {
            const int count = counts.value(QString::fromLatin1(entry.key));
            if (QLatin1String(entry.key) != u"late")
                flowTotal += count;
            flow.append(QJsonObject{{"key", QString::fromLatin1(entry.key)},
                                    {"label", pick(lang, entry.pt, entry.ja, entry.en)},
                                    {"count", count},
                                    {"color", QString::fromLatin1(entry.color)},
                                    {"icon", QString::fromLatin1(entry.icon)}});
        }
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

QString commentsKey(qint64 id)
{
    return QStringLiteral("tickets.comments.") + QString::number(id);
}

/// The ticket of a list row: its chips and sections, no stages; its status is the row's step
/// of the flow.
QJsonObject ticketOfRow(const QJsonObject &row, int lang)
{
    const bool overdue = row["overdue"].toBool();
    QString status = pick(lang, "Em aberto", "未完了", "Open");
    for (const Flow &flow : kFlows) {
        if (row["state_key"].toString() == QLatin1String(flow.key))
            status = pick(lang, flow.pt, flow.ja, flow.en);
    }
    return {
        {"id", row["id"]},
        {"code", QStringLiteral("T-%1").arg(row["id"].toInteger(), 4, 10, QLatin1Char('0'))},
        {"title", row["title"]},
        {"status_label", status},
        {"status_tone", QJsonObject{{"fg", "#0f766e"}, {"bg", "#ccfbf1"}}},
        {"stage_label", "Cutting"},
        {"due_date", row["due"]},
        {"due_state", overdue ? "overdue" : ""},
        {"file_count", row.contains("drawing") ? 1 : 0},
        {"sections",
         QJsonArray{
             QJsonObject{
                 {"key", "client"},
                 {"rows",
                  QJsonArray{QJsonObject{{"key", "client"}, {"value", row["client"]}},
                             QJsonObject{{"key", "client_no"}, {"value", row["client_no"]}}}}},
             QJsonObject{
                 {"key", "ident"},
                 {"rows",
                  QJsonArray{QJsonObject{{"key", "product_no"}, {"value", row["product_no"]}},
                             QJsonObject{{"key", "qty"}, {"value", row["qty"]}}}}}}},
        {"comments", QJsonArray{}},
    };
}

const KSampleRoute ticket(
    "GET", "/api/mobile/brisel/v1/tickets.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const qint64 id = request.queryValue(QStringLiteral("id")).toLongLong();
        QJsonObject answer;
        if (id == 42) {
            QFile file(server.dataDir() + QStringLiteral("/record_panels/ticket_42.json"));
            if (file.open(QIODevice::ReadOnly)) {
                QByteArray bytes = file.readAll();
                bytes.replace("{base}", hostBase(request).toUtf8());
                // Its texts are written in Portuguese; the comments posted here stay as written.
                answer = kSampleInLanguageKeeping(QJsonDocument::fromJson(bytes).object(),
                                                  kSampleLangOf(request), kTicketPhrases,
                                                  {QStringLiteral("key")});
            }
        } else {
            for (int i = 1; i < kCount; ++i) {
                const QJsonObject row = caseRow(i);
                if (row["id"].toInteger() != id)
                    continue;
                answer = {{"ok", true},
                          {"web_url", hostBase(request) +
                                          QStringLiteral("/modules/tickets/v2/view.php?id=") +
                                          QString::number(id)},
                          {"can_comment", true},
                          {"ticket", ticketOfRow(row, langOf(request))}};
                break;
            }
        }
        if (answer.isEmpty()) {
            kSampleJson(exchange, 404, R"({"ok":false,"error":"not_found","message":"Not found"})");
            return;
        }
        QJsonObject ticketMap = answer["ticket"].toObject();
        QJsonArray comments = ticketMap["comments"].toArray();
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
                const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
                const qint64 id = body["ticket_id"].toInteger();
                const QString text = body["body"].toString().trimmed();
                if (id < 1 || text.isEmpty()) {
                    kSampleJson(exchange, 422, R"({"ok":false,"message":"Empty comment"})");
                    return;
                }
                if (text.size() > 500) {
                    kSampleJson(exchange, 422, R"({"ok":false,"message":"Too long"})");
                    return;
                }
                QVariantList list = server.state().value(commentsKey(id)).toList();
                list.append(QVariantMap{{"author", "Ana Lima"},
                                        {"created_at", "2026-12-18 09:30:00"},
                                        {"body", text},
                                        {"mine", true}});
                server.state().insert(commentsKey(id), list);
                kSampleJson(exchange, 200, R"({"ok":true})");
            });

} // namespace sample_tickets
