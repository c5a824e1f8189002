// The floor's factory: the overview (GET /api/mobile/v1/station.php?op=overview, from the data
// file dadi/factory_overview) and the production panel, /api/mobile/v1/factory_panel.php.
// GET ?tab=<tab>&q=&page=&page_size=: the tab's data file dadi/factory_<tab>, filtered by the
// search text over code, title and client; "completed" holds 47 generated orders paged by
// `page` and `page_size` (the other tabs answer all their orders). ?tab=plan&id=<id>: the
// manufacturing plan (data file dadi/factory_plan, the same for every order); ?tab=rudazo_options:
// the site steps and toolboxes. POST (form) with `action` "toggle_ticket_urgent",
// "complete_ticket_manufacturing", "reopen_ticket_planning", "complete_transit_delivery",
// "save_planning", "activate_project_manufacturing", "save_rudazo_plan" or
// "save_transit_delivery" answers ok, except for ticket 13, which is locked.
#include "handlers/auth.h"
#include "multipart.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

// The delivery list's leader authorisation (dadi_delivery.cpp).
bool dadiSampleLeaderAction(KSampleServer &server,
                            const std::shared_ptr<KLocalHttpExchange> &exchange,
                            const QHash<QString, QString> &fields);

namespace {

const QString kFactoryPanelPath = QStringLiteral("/api/mobile/v1/factory_panel.php");
const QString kFactoryStationPath = QStringLiteral("/api/mobile/v1/station.php");

QByteArray factoryJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonObject factoryPermissions()
{
    return {{"edit", true}, {"approve", true}, {"logistics", true}};
}

/// The completed orders: 47 of them, newest first, in the three completion modes.
QJsonArray factoryCompleted()
{
    static const char *const titles[] = {"Escada de acesso",  "Guarda-corpo", "Base de máquina",
                                         "Portão basculante", "Mezanino",     "Cobertura"};
    static const char *const clients[] = {"Acme", "Construtora Horizonte", "Hotel Mirante",
                                          "Usina Rio Claro"};
    QJsonArray items;
    for (int i = 0; i < 47; ++i) {
        const int mode = i % 3;
        const int day = 28 - (i % 27);
        items.append(QJsonObject{
            {"id", 100 + i},
            {"ref", QStringLiteral("OS-%1").arg(900 - i)},
            {"title", QString::fromUtf8(titles[i % 6]) + QStringLiteral(" %1").arg(i + 1)},
            {"client", QString::fromUtf8(clients[i % 4])},
            {"end_user", i % 2 ? QStringLiteral("Obra Sul") : QString()},
            {"due", QStringLiteral("%1/02").arg(day, 2, 10, QLatin1Char('0'))},
            {"completion_label", mode == 0   ? QStringLiteral("Concluída")
                                 : mode == 1 ? QStringLiteral("Enviada para transporte")
                                             : QStringLiteral("Enviada para obra")},
            {"completion_mode", mode == 0   ? QStringLiteral("general")
                                : mode == 1 ? QStringLiteral("transport")
                                            : QStringLiteral("rudazo")},
            {"completed_at",
             QStringLiteral("%1/02 17:%2").arg(day, 2, 10, QLatin1Char('0')).arg(10 + i % 40)},
            {"completed_by", i % 2 ? QStringLiteral("Ana Lima") : QStringLiteral("Marcos Lima")},
        });
    }
    return items;
}

/// The site steps, in the site's order (written out: a JSON object of Qt sorts its keys), and
/// the seven toolboxes of the construction sites.
QByteArray factorySiteOptions()
{
    QJsonArray boxes;
    static const char *const labels[] = {
        "Caixa 1 · Montagem", "Caixa 2 · Solda",  "Caixa 3 · Fixação", "Caixa 4 · Acabamento",
        "Caixa 5 · Elétrica", "Caixa 6 · Altura", "Caixa 7 · Medição"};
    for (int i = 0; i < 7; ++i)
        boxes.append(QJsonObject{{"id", i + 1}, {"label", QString::fromUtf8(labels[i])}});
    return QByteArrayLiteral(R"({"ok":true,"steps":{"install":"Instalação","finish":"Acabamento",)"
                             R"("inspect":"Vistoria"},"boxes":)") +
           QJsonDocument(boxes).toJson(QJsonDocument::Compact) + '}';
}

bool factoryMatches(const QJsonObject &item, const QString &q)
{
    if (q.isEmpty())
        return true;
    for (const char *key : {"ref", "title", "client"}) {
        if (item.value(QLatin1String(key)).toString().contains(q, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void factoryPanelGet(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const QString tab = request.queryValue(QStringLiteral("tab"));
    const QString q = request.queryValue(QStringLiteral("q")).trimmed();
    if (tab == QLatin1String("plan")) {
        // One plan for every work order: the steps of a machine base.
        if (request.queryValue(QStringLiteral("id")).toLongLong() <= 0) {
            kSampleJson(exchange, 200, R"({"ok":false,"message":"OS não encontrada."})");
            return;
        }
        kSampleJson(exchange, 200,
                    server.dataFile(request.host(), QStringLiteral("/dadi/factory_plan")));
        return;
    }
    if (tab == QLatin1String("rudazo_options")) {
        kSampleJson(exchange, 200, factorySiteOptions());
        return;
    }
    QJsonObject page;
    if (tab == QLatin1String("completed")) {
        page = {{"ok", true},
                {"items", factoryCompleted()},
                {"permissions", factoryPermissions()},
                {"texts", QJsonObject{{"previous", "previous"}, {"next", "next"}}}};
    } else {
        static const QRegularExpression safe(QStringLiteral("^(live|workflow|transit|rudazo)$"));
        if (!safe.match(tab).hasMatch()) {
            kSampleJson(exchange, 200, R"({"ok":false,"error":"Aba desconhecida."})");
            return;
        }
        page = QJsonDocument::fromJson(
                   server.dataFile(request.host(), QStringLiteral("/dadi/factory_") + tab))
                   .object();
    }
    QJsonArray kept;
    for (const QJsonValue &item : page.value(QStringLiteral("items")).toArray()) {
        if (factoryMatches(item.toObject(), q))
            kept.append(item);
    }
    // Only "completed" pages; the other tabs answer all their orders.
    const bool paged = tab == QLatin1String("completed");
    const int size = paged ? qBound(1, request.queryValue(QStringLiteral("page_size")).toInt(), 100)
                           : int(qMax<qsizetype>(1, kept.size()));
    const int pages = qMax(1, int((kept.size() + size - 1) / size));
    const int at = paged ? qBound(1, request.queryValue(QStringLiteral("page")).toInt(), pages) : 1;
    QJsonArray shown;
    for (qsizetype i = qsizetype(at - 1) * size; i < kept.size() && i < qsizetype(at) * size; ++i)
        shown.append(kept.at(i));
    page.insert(QStringLiteral("items"), shown);
    page.insert(QStringLiteral("page"), at);
    page.insert(QStringLiteral("pages"), pages);
    page.insert(QStringLiteral("total"), kept.size());
    kSampleJson(exchange, 200, factoryJson(page));
}

void factoryPanelPost(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const QHash<QString, QString> fields = kSampleUrlEncodedFields(exchange->request().body);
    if (dadiSampleLeaderAction(server, exchange, fields))
        return;
    const QString action = fields.value(QStringLiteral("action"));
    static const QStringList known{
        QStringLiteral("toggle_ticket_urgent"),   QStringLiteral("complete_ticket_manufacturing"),
        QStringLiteral("reopen_ticket_planning"), QStringLiteral("complete_transit_delivery"),
        QStringLiteral("save_planning"),          QStringLiteral("activate_project_manufacturing"),
        QStringLiteral("save_rudazo_plan"),       QStringLiteral("save_transit_delivery")};
    if (!known.contains(action)) {
        kSampleJson(exchange, 200, R"({"ok":false,"error":"Ação desconhecida."})");
        return;
    }
    if (fields.value(QStringLiteral("ticket_id")) == QLatin1String("13")) {
        kSampleJson(exchange, 200, R"({"ok":false,"message":"OS bloqueada"})");
        return;
    }
    kSampleJson(exchange, 200, R"({"ok":true})");
}

const KSampleGate factoryGate([](KSampleServer &server,
                                 const std::shared_ptr<KLocalHttpExchange> &exchange) {
    const KLocalHttpRequest &request = exchange->request();
    const bool get = request.method == "GET";
    if (request.path == kFactoryStationPath && get &&
        request.queryValue(QStringLiteral("op")) == QLatin1String("overview")) {
        if (kSampleAuthorized(server, exchange))
            kSampleJson(exchange, 200,
                        server.dataFile(request.host(), QStringLiteral("/dadi/factory_overview")));
        return true;
    }
    if (request.path != kFactoryPanelPath)
        return false;
    if (!kSampleAuthorized(server, exchange))
        return true;
    if (get)
        factoryPanelGet(server, exchange);
    else if (request.method == "POST")
        factoryPanelPost(server, exchange);
    else
        kSampleJson(exchange, 405, R"({"ok":false,"error":"Método não permitido."})");
    return true;
});

} // namespace
