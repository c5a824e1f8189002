// The demo company's leads inbox.
//   GET  leads_page.php                  the leads page: texts, counts, the website,
//        hand-entered and archived leads, the status catalogue and the latest entries
//   POST leads_page.php {"action":"lead_approve"|"lead_archive"|"lead_restore"|
//        "lead_convert_client"|"lead_delete","id":"<id>"}   changes the lead in memory and
//        answers {"message":…}; the lead "pre_locked" answers 403 "Sem permissão"
//   POST leads_page.php {"action":"quote_delete","id":<integer>}   removes a website quote
//        request in memory
// Web addresses point at the asking host.
#include "handlers/auth.h"
#include "sample_server.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace sampleleads {

const QString kStateKey = QStringLiteral("leads.all");
const QString kQuotesKey = QStringLiteral("leads.quotes");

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
    int siteCount = 0;
    int manualCount = 0;
    int converted = 0;
    for (const QJsonValue &entry : all) {
        QJsonObject lead = entry.toObject();
        const QString bucket = lead.take(QStringLiteral("bucket")).toString();
        const QString status = lead.value(QStringLiteral("status")).toString();
        lead.insert(QStringLiteral("status_label"), statusLabel(status));
        const bool fromSite = lead.value(QStringLiteral("source")).toString() == u"site";
        QJsonObject &perStatus = fromSite ? siteStatus : manualStatus;
        perStatus.insert(status, perStatus.value(status).toInt() + 1);
        (fromSite ? siteCount : manualCount) += 1;
        if (lead.value(QStringLiteral("converted_client_id")).toInteger() > 0)
            ++converted;
        if (bucket == u"site")
            site.append(lead);
        else if (bucket == u"archived")
            archived.append(lead);
        else
            leads.append(lead);
    }
    block.insert(QStringLiteral("site"), site);
    block.insert(QStringLiteral("leads"), leads);
    block.insert(QStringLiteral("archived"), archived);
    block.insert(QStringLiteral("site_status"), siteStatus);
    block.insert(QStringLiteral("manual_status"), manualStatus);
    block.insert(QStringLiteral("counts"), QJsonObject{{"all", siteCount + manualCount},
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
        if (body.value(QStringLiteral("action")).toString() == u"quote_delete") {
            const qint64 quote = body.value(QStringLiteral("id")).toInteger();
            const QJsonObject page = pageData(server, request);
            const QVariant stored = server.state().value(kQuotesKey);
            QJsonArray items = stored.isValid() ? stored.toJsonArray()
                                                : page.value(QStringLiteral("site_quotes"))
                                                      .toObject()
                                                      .value(QStringLiteral("items"))
                                                      .toArray();
            for (qsizetype i = 0; i < items.size(); ++i) {
                if (items.at(i).toObject().value(QStringLiteral("id")).toInteger() == quote) {
                    items.removeAt(i);
                    server.state().insert(kQuotesKey, items);
                    kSampleJson(exchange, 200, R"({"message":"Pedido excluído"})");
                    return;
                }
            }
            kSampleJson(exchange, 404,
                        R"({"error":"not_found","message":"Pedido não encontrado"})");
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
