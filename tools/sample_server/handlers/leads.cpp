// The demo company's leads inbox.
//   GET  leads_page.php                  the leads page: texts, counts, the website,
//        hand-entered and archived leads, the status catalogue and the latest entries
//   POST leads_page.php {"action":"lead_approve"|"lead_archive"|"lead_restore"|
//        "lead_convert_client"|"lead_delete","id":"<id>"}   changes the lead in memory and
//        answers {"message":…}; the lead "pre_locked" answers 403 "Sem permissão"
//   GET  leads_page.php?quote=<id>      one website quote request in full: contact, form
//        answers, 3D parts, materials, work scope, price preview and attachments
//   POST leads_page.php {"action":"quote_delete","id":<integer>}   removes a website quote
//        request in memory
//   POST leads_page.php {"action":"quote_status","id":<integer>,"status":…}   changes its
//        status; {"action":"quote_analysis","id":<integer>} links a new sales analysis and
//        answers its "open_url"
//   GET  leads_page.php?lead=<id>       one lead in full (pre_ana_01 carries every section;
//        other leads their record and empty sections)
//   POST leads_page.php {"action":"lead_comment","id":…,"body":…[,"correction":1]} adds a
//        comment ("falha" answers 500); {"action":"lead_comment_resolve","comment_id":<n>}
//        marks a correction resolved
// Web addresses point at the asking host.
#include "handlers/auth.h"
#include "sample_server.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <optional>
#include <utility>

namespace sampleleads {

const QString kStateKey = QStringLiteral("leads.all");
const QString kQuotesKey = QStringLiteral("leads.quotes");
const QString kCommentsKey = QStringLiteral("leads.comments.");

QString hostBase(const KLocalHttpRequest &request)
{
    return QStringLiteral("https://") +
           QString::fromLatin1(request.header("Host")).section(QLatin1Char(':'), 0, 0);
}

QJsonObject pageData(KSampleServer &server, const KLocalHttpRequest &request)
{
    QFile file(server.dataDir() + QStringLiteral("/leads/leads.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    bytes.replace("{base}", hostBase(request).toUtf8());
    return QJsonDocument::fromJson(bytes).object();
}

// Every lead with its list ("bucket"): the stored ones once an action changed them.
QJsonArray allLeads(KSampleServer &server, const QJsonObject &page)
{
    const QVariant stored = server.state().value(kStateKey);
    if (stored.isValid())
        return stored.toJsonArray();
    return page.value(QStringLiteral("leads")).toObject().value(QStringLiteral("all")).toArray();
}

QString idOf(const QJsonObject &lead)
{
    const QJsonValue id = lead.value(QStringLiteral("id"));
    return id.isString() ? id.toString() : QString::number(id.toInteger());
}

QString statusLabel(const QString &status)
{
    if (status == u"new")
        return QStringLiteral("Novo");
    if (status == u"approved")
        return QStringLiteral("Aprovado");
    return QStringLiteral("Arquivado");
}

// The page as the client sees it: the lists, counts per source and status, the rest as stored.
QJsonObject leadsPage(KSampleServer &server, const KLocalHttpRequest &request)
{
    QJsonObject page = pageData(server, request);
    QJsonObject block = page.value(QStringLiteral("leads")).toObject();
    const QJsonArray all = allLeads(server, page);
    block.remove(QStringLiteral("all"));
    QJsonArray site, leads, archived;
    QJsonObject siteStatus{{"new", 0}, {"approved", 0}, {"archived", 0}};
    QJsonObject manualStatus = siteStatus;
    int converted = 0;
    for (const QJsonValue &entry : all) {
        QJsonObject lead = entry.toObject();
        const QString bucket = lead.take(QStringLiteral("bucket")).toString();
        const QString status = lead.value(QStringLiteral("status")).toString();
        lead.insert(QStringLiteral("status_label"), statusLabel(status));
        const bool fromSite = lead.value(QStringLiteral("source")).toString() == u"site";
        QJsonObject &perStatus = fromSite ? siteStatus : manualStatus;
        perStatus.insert(status, perStatus.value(status).toInt() + 1);
        if (lead.value(QStringLiteral("converted_client_id")).toInteger() > 0)
            ++converted;
        if (bucket == u"site")
            site.append(lead);
        else if (bucket == u"archived")
            archived.append(lead);
        else
            leads.append(lead);
    }
    // The source figures open the site and the leads tabs, so each counts its tab's list;
    // archived leads count only in the total (and in their source's status figures).
    const int siteCount = int(site.size());
    const int manualCount = int(leads.size());
    block.insert(QStringLiteral("site"), site);
    block.insert(QStringLiteral("leads"), leads);
    block.insert(QStringLiteral("archived"), archived);
    block.insert(QStringLiteral("site_status"), siteStatus);
    block.insert(QStringLiteral("manual_status"), manualStatus);
    block.insert(QStringLiteral("counts"), QJsonObject{{"all", int(all.size())},
                                                       {"site", siteCount},
                                                       {"manual", manualCount},
                                                       {"converted_clients", converted}});
    page.insert(QStringLiteral("leads"), block);
    QJsonObject quotes = page.value(QStringLiteral("site_quotes")).toObject();
    const QVariant storedQuotes = server.state().value(kQuotesKey);
    const QJsonArray items = storedQuotes.isValid()
                                 ? storedQuotes.toJsonArray()
                                 : quotes.value(QStringLiteral("items")).toArray();
    QJsonObject perStatus{{"all", int(items.size())},
                          {"new", 0},
                          {"in_review", 0},
                          {"converted", 0},
                          {"archived", 0}};
    for (const QJsonValue &item : items) {
        const QString status = item.toObject().value(QStringLiteral("status")).toString();
        perStatus.insert(status, perStatus.value(status).toInt() + 1);
    }
    quotes.insert(QStringLiteral("items"), items);
    quotes.insert(QStringLiteral("counts"), perStatus);
    page.insert(QStringLiteral("site_quotes"), quotes);
    return page;
}

// The website quote requests: the stored ones once an action changed them.
QJsonArray quoteItems(KSampleServer &server, const QJsonObject &page)
{
    const QVariant stored = server.state().value(kQuotesKey);
    return stored.isValid() ? stored.toJsonArray()
                            : page.value(QStringLiteral("site_quotes"))
                                  .toObject()
                                  .value(QStringLiteral("items"))
                                  .toArray();
}

// One quote request's page: its list entry with the details of quote_details.json.
std::optional<QJsonObject> quotePage(KSampleServer &server, const KLocalHttpRequest &request,
                                     qint64 id)
{
    const QJsonObject page = pageData(server, request);
    QJsonObject item;
    for (const QJsonValue &entry : quoteItems(server, page)) {
        if (entry.toObject().value(QStringLiteral("id")).toInteger() == id)
            item = entry.toObject();
    }
    if (item.isEmpty())
        return std::nullopt;
    QFile file(server.dataDir() + QStringLiteral("/leads/quote_details.json"));
    QJsonObject details;
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray bytes = file.readAll();
        bytes.replace("{base}", hostBase(request).toUtf8());
        details = QJsonDocument::fromJson(bytes).object().value(QString::number(id)).toObject();
    }
    QJsonObject quote = details.value(QStringLiteral("quote")).toObject();
    for (auto it = item.constBegin(); it != item.constEnd(); ++it)
        quote.insert(it.key(), it.value());
    if (quote.value(QStringLiteral("linked_sales_record_id")).toInteger() > 0 &&
        !quote.contains(QStringLiteral("linked_url")))
        quote.insert(
            QStringLiteral("linked_url"),
            hostBase(request) + QStringLiteral("/modules/comercial_vendas/sales_record_view?id=") +
                QString::number(quote.value(QStringLiteral("linked_sales_record_id")).toInteger()));
    QJsonObject answer = details;
    answer.insert(QStringLiteral("quote"), quote);
    answer.insert(QStringLiteral("web_url"),
                  hostBase(request) +
                      QStringLiteral("/modules/comercial_vendas/site_quote_view?id=") +
                      QString::number(id));
    answer.insert(QStringLiteral("t"), page.value(QStringLiteral("t")));
    return answer;
}

// Applies a quote request action to the stored list; the answer, or nothing when the request
// is unknown.
std::optional<QJsonObject> applyQuoteAction(KSampleServer &server, const KLocalHttpRequest &request,
                                            const QJsonObject &body)
{
    const QString verb = body.value(QStringLiteral("action")).toString();
    const qint64 id = body.value(QStringLiteral("id")).toInteger();
    const QJsonObject page = pageData(server, request);
    QJsonArray items = quoteItems(server, page);
    for (qsizetype i = 0; i < items.size(); ++i) {
        QJsonObject item = items.at(i).toObject();
        if (item.value(QStringLiteral("id")).toInteger() != id)
            continue;
        QJsonObject answer;
        if (verb == u"quote_delete") {
            items.removeAt(i);
            answer.insert(QStringLiteral("message"), QStringLiteral("Pedido excluído"));
        } else if (verb == u"quote_status") {
            const QString status = body.value(QStringLiteral("status")).toString();
            QString label;
            for (const QJsonValue &entry : page.value(QStringLiteral("site_quotes"))
                                               .toObject()
                                               .value(QStringLiteral("status_catalog"))
                                               .toArray()) {
                if (entry.toObject().value(QStringLiteral("key")).toString() == status)
                    label = entry.toObject().value(QStringLiteral("label")).toString();
            }
            if (label.isEmpty())
                return std::nullopt;
            item.insert(QStringLiteral("status"), status);
            item.insert(QStringLiteral("status_label"), label);
            items.replace(i, item);
            answer.insert(QStringLiteral("message"), QStringLiteral("Status atualizado"));
        } else if (verb == u"quote_analysis") {
            const qint64 record = 200 + id;
            item.insert(QStringLiteral("linked_sales_record_id"), record);
            items.replace(i, item);
            answer.insert(QStringLiteral("message"), QStringLiteral("Análise criada"));
            answer.insert(QStringLiteral("open_url"),
                          hostBase(request) +
                              QStringLiteral("/modules/comercial_vendas/sales_record_view?id=") +
                              QString::number(record));
        } else {
            return std::nullopt;
        }
        server.state().insert(kQuotesKey, items);
        return answer;
    }
    return std::nullopt;
}

// The comments of a lead: the stored ones once a post changed them.
QJsonArray leadComments(KSampleServer &server, const QString &id, const QJsonObject &details)
{
    const QVariant stored = server.state().value(kCommentsKey + id);
    if (stored.isValid())
        return stored.toJsonArray();
    return id == u"pre_ana_01" ? details.value(QStringLiteral("comments")).toArray() : QJsonArray();
}

// One lead's page: its record as the list has it, the texts, and the sections of
// lead_details.json for the demo lead.
std::optional<QJsonObject> leadPage(KSampleServer &server, const KLocalHttpRequest &request,
                                    const QString &id)
{
    const QJsonObject page = pageData(server, request);
    QJsonObject record;
    for (const QJsonValue &entry : allLeads(server, page)) {
        if (idOf(entry.toObject()) == id)
            record = entry.toObject();
    }
    if (record.isEmpty())
        return std::nullopt;
    record.remove(QStringLiteral("bucket"));
    const QString status = record.value(QStringLiteral("status")).toString();
    record.insert(QStringLiteral("status_label"), statusLabel(status));
    const bool fromSite = record.value(QStringLiteral("source")).toString() == u"site";
    record.insert(QStringLiteral("source_label"),
                  fromSite ? QStringLiteral("Site") : QStringLiteral("Cadastro manual"));
    if (id == u"pre_ana_01") {
        record.insert(QStringLiteral("needs_summary"),
                      QStringLiteral("Mezanino metálico para estoque"));
        record.insert(QStringLiteral("idea_notes"), QStringLiteral("Ampliar a área de picking"));
        record.insert(QStringLiteral("pain_points"), QStringLiteral("Falta de espaço no galpão"));
        record.insert(QStringLiteral("expected_delivery"), QStringLiteral("Março de 2027"));
        record.insert(QStringLiteral("visit_mode"), QStringLiteral("with_address"));
        record.insert(QStringLiteral("visit_address"), QStringLiteral("Rua A 10"));
        record.insert(QStringLiteral("visit_notes"), QStringLiteral("Portão lateral"));
        record.insert(QStringLiteral("pre_visit_assigned_user_name"), QStringLiteral("Ana Lima"));
        record.insert(QStringLiteral("pre_visit_department_name"), QStringLiteral("Comercial"));
    }
    QFile file(server.dataDir() + QStringLiteral("/leads/lead_details.json"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    bytes.replace("{base}", hostBase(request).toUtf8());
    const QJsonObject details = QJsonDocument::fromJson(bytes).object();
    QJsonObject answer;
    if (id == u"pre_ana_01") {
        answer = details;
    } else {
        answer.insert(QStringLiteral("t"), details.value(QStringLiteral("t")));
        answer.insert(QStringLiteral("can_manage"), true);
        answer.insert(QStringLiteral("web_url"),
                      hostBase(request) +
                          QStringLiteral("/modules/comercial_vendas/pre_registration_view?id=") +
                          id);
    }
    answer.insert(QStringLiteral("lead"), record);
    answer.insert(QStringLiteral("comments"), leadComments(server, id, details));
    return answer;
}

// A comment post; the answer, or an error status with its message.
std::pair<int, QJsonObject> applyComment(KSampleServer &server, const KLocalHttpRequest &request,
                                         const QJsonObject &body)
{
    const QString id = body.value(QStringLiteral("id")).toString();
    const std::optional<QJsonObject> page = leadPage(server, request, id);
    if (!page)
        return {404, QJsonObject{{"message", "Lead não encontrado"}}};
    QJsonArray comments = page->value(QStringLiteral("comments")).toArray();
    if (body.value(QStringLiteral("action")).toString() == u"lead_comment") {
        const QString text = body.value(QStringLiteral("body")).toString().trimmed();
        if (text == u"falha")
            return {500, QJsonObject{{"message", "Não foi possível salvar"}}};
        qint64 next = 1;
        for (const QJsonValue &entry : comments)
            next = std::max(next, entry.toObject().value(QStringLiteral("id")).toInteger() + 1);
        const bool correction = body.value(QStringLiteral("correction")).toInt() == 1;
        comments.prepend(QJsonObject{{"id", next},
                                     {"user_name", "Ana Lima"},
                                     {"created_at", "agora"},
                                     {"body", text},
                                     {"is_correction", correction},
                                     {"is_resolved", false},
                                     {"resolved_by_name", ""},
                                     {"resolved_at", ""}});
        server.state().insert(kCommentsKey + id, comments);
        return {200, QJsonObject{{"message", "Comentário enviado"}}};
    }
    const qint64 commentId = body.value(QStringLiteral("comment_id")).toInteger();
    for (qsizetype i = 0; i < comments.size(); ++i) {
        QJsonObject comment = comments.at(i).toObject();
        if (comment.value(QStringLiteral("id")).toInteger() != commentId)
            continue;
        comment.insert(QStringLiteral("is_resolved"), true);
        comment.insert(QStringLiteral("resolved_by_name"), QStringLiteral("Ana Lima"));
        comment.insert(QStringLiteral("resolved_at"), QStringLiteral("agora"));
        comments.replace(i, comment);
        server.state().insert(kCommentsKey + id, comments);
        return {200, QJsonObject{{"message", "Correção resolvida"}}};
    }
    return {404, QJsonObject{{"message", "Comentário não encontrado"}}};
}

// Applies one action verb; the answer's message, or an empty text when the verb is unknown.
QString applyAction(QJsonArray &all, const QString &id, const QString &verb)
{
    for (qsizetype i = 0; i < all.size(); ++i) {
        QJsonObject lead = all.at(i).toObject();
        if (idOf(lead) != id)
            continue;
        const bool fromSite = lead.value(QStringLiteral("source")).toString() == u"site";
        QString message;
        if (verb == u"lead_approve") {
            lead.insert(QStringLiteral("status"), QStringLiteral("approved"));
            message = QStringLiteral("Lead aprovado");
        } else if (verb == u"lead_archive") {
            lead.insert(QStringLiteral("status"), QStringLiteral("archived"));
            lead.insert(QStringLiteral("bucket"), QStringLiteral("archived"));
            lead.insert(QStringLiteral("archived_age"), QStringLiteral("agora"));
            message = QStringLiteral("Lead arquivado");
        } else if (verb == u"lead_restore") {
            lead.insert(QStringLiteral("status"), QStringLiteral("approved"));
            lead.insert(QStringLiteral("bucket"),
                        fromSite ? QStringLiteral("site") : QStringLiteral("leads"));
            message = QStringLiteral("Lead restaurado");
        } else if (verb == u"lead_convert_client") {
            lead.insert(QStringLiteral("converted_client_id"), 100 + int(i));
            message = QStringLiteral("Cliente criado a partir do lead");
        } else if (verb == u"lead_delete") {
            all.removeAt(i);
            return QStringLiteral("Lead excluído");
        } else {
            return {};
        }
        all.replace(i, lead);
        return message;
    }
    return {};
}

const KSampleRoute leadsRoute(
    "*", "/api/mobile/brisel/v1/leads_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        if (request.method == "GET" && !request.queryValue(QStringLiteral("quote")).isNull()) {
            const std::optional<QJsonObject> quote = quotePage(
                server, request, request.queryValue(QStringLiteral("quote")).toLongLong());
            if (!quote) {
                kSampleJson(exchange, 404,
                            R"({"error":"not_found","message":"Pedido não encontrado"})");
                return;
            }
            kSampleJson(exchange, 200, QJsonDocument(*quote).toJson(QJsonDocument::Compact));
            return;
        }
        if (request.method == "GET" && !request.queryValue(QStringLiteral("lead")).isNull()) {
            const std::optional<QJsonObject> lead =
                leadPage(server, request, request.queryValue(QStringLiteral("lead")));
            if (!lead) {
                kSampleJson(exchange, 404,
                            R"({"error":"not_found","message":"Lead não encontrado"})");
                return;
            }
            kSampleJson(exchange, 200, QJsonDocument(*lead).toJson(QJsonDocument::Compact));
            return;
        }
        if (request.method == "GET") {
            kSampleJson(exchange, 200,
                        QJsonDocument(leadsPage(server, request)).toJson(QJsonDocument::Compact));
            return;
        }
        if (request.method != "POST") {
            kSampleJson(exchange, 405, R"({"error":"method","message":"Método não aceito"})");
            return;
        }
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        if (body.value(QStringLiteral("action")).toString().startsWith(u"quote_")) {
            const std::optional<QJsonObject> answer = applyQuoteAction(server, request, body);
            if (!answer) {
                kSampleJson(exchange, 404,
                            R"({"error":"not_found","message":"Pedido não encontrado"})");
                return;
            }
            kSampleJson(exchange, 200, QJsonDocument(*answer).toJson(QJsonDocument::Compact));
            return;
        }
        if (body.value(QStringLiteral("action")).toString().startsWith(u"lead_comment")) {
            const auto [status, answer] = applyComment(server, request, body);
            kSampleJson(exchange, status, QJsonDocument(answer).toJson(QJsonDocument::Compact));
            return;
        }
        const QString id = body.value(QStringLiteral("id")).toString();
        if (id == u"pre_locked") {
            kSampleJson(exchange, 403, R"({"error":"forbidden","message":"Sem permissão"})");
            return;
        }
        QJsonArray all = allLeads(server, pageData(server, request));
        const QString message =
            applyAction(all, id, body.value(QStringLiteral("action")).toString());
        if (message.isEmpty()) {
            kSampleJson(exchange, 404, R"({"error":"not_found","message":"Lead não encontrado"})");
            return;
        }
        server.state().insert(kStateKey, all);
        kSampleJson(
            exchange, 200,
            QJsonDocument(QJsonObject{{"message", message}}).toJson(QJsonDocument::Compact));
    });

} // namespace sampleleads
