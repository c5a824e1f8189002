// Attendance requests and the approvals inbox of the demo company.
//   GET  attendance_request.php?kind=…[&date][&attendance_type][&end_date]   the form page of a
//        kind (data/requests/form_<kind>.json), for the day and absence type asked for
//   POST attendance_request.php   files a request: kept in memory ("attendance_requests.filed",
//        newest last) and answered with its new id; a blank reason or a second absence on
//        2026-02-20 is refused with 422
//   GET  approvals.php[?kind=…]   the counts per kind, or one kind's waiting items
//   POST approvals.php            decides an item: it leaves the inbox; an unknown one is 409
//   GET/POST pending_approvals.php   the approval panel's tasks, and their decisions
// The inbox starts from data/requests/approvals.json and pending_approvals.json and keeps
// its changes as long as the server runs, per workspace host.
#include "handlers/invoices.h"
#include "sample_server.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kDemoDay = QStringLiteral("2026-03-02");
const QString kTakenDay = QStringLiteral("2026-02-20");

QJsonObject readRequestData(KSampleServer &server, const QString &name)
{
    QFile file(server.dataDir() + QStringLiteral("/requests/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

/// The inbox of a host (approval items or panel tasks): read once, then changed in memory.
QJsonObject inbox(KSampleServer &server, const QString &host, const char *name)
{
    const QString key = QStringLiteral("requests.%1.%2").arg(QLatin1String(name), host);
    const QVariant stored = server.state().value(key);
    if (stored.isValid())
        return stored.toJsonObject();
    const QJsonObject data = readRequestData(server, QString::fromLatin1(name) + ".json");
    server.state().insert(key, data);
    return data;
}

void keepInbox(KSampleServer &server, const QString &host, const char *name,
               const QJsonObject &data)
{
    server.state().insert(QStringLiteral("requests.%1.%2").arg(QLatin1String(name), host), data);
}

void serveForm(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    if (request.method == "POST") {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        const QString kind = body.value(QStringLiteral("kind")).toString();
        const QString reason = body.value(kind == u"overtime" ? QStringLiteral("reason_text")
                                                              : QStringLiteral("reason"))
                                   .toString()
                                   .trimmed();
        if (reason.isEmpty()) {
            kSampleJson(exchange, 422, compact({{"message", "Informe o motivo."}}));
            return;
        }
        if (kind == u"absence" && body.value(QStringLiteral("date")).toString() == kTakenDay) {
            kSampleJson(exchange, 422,
                        compact({{"message", "Já existe um pedido para este dia."}}));
            return;
        }
        QVariantList filed =
            server.state().value(QStringLiteral("attendance_requests.filed")).toList();
        const int id = 101 + int(filed.size());
        QJsonObject stored = body;
        stored.insert(QStringLiteral("id"), id);
        stored.insert(QStringLiteral("status"), QStringLiteral("pending"));
        filed.append(stored.toVariantMap());
        server.state().insert(QStringLiteral("attendance_requests.filed"), filed);
        kSampleJson(exchange, 200,
                    compact({{"message", "Pedido enviado para aprovação."}, {"request_id", id}}));
        return;
    }
    QString kind = request.queryValue(QStringLiteral("kind"));
    if (kind != u"overtime" && kind != u"correction")
        kind = QStringLiteral("absence");
    QJsonObject page = readRequestData(server, QStringLiteral("form_%1.json").arg(kind));
    QString date = request.queryValue(QStringLiteral("date"));
    if (date.isEmpty())
        date = kDemoDay;
    page.insert(QStringLiteral("date"), date);
    if (kind == u"absence") {
        const QString type = request.queryValue(QStringLiteral("attendance_type"));
        page.insert(QStringLiteral("attendance_type"),
                    type.isEmpty() ? QStringLiteral("absence") : type);
        page.insert(QStringLiteral("absence_period"), QStringLiteral("full_day"));
        if (date == kTakenDay)
            page.insert(QStringLiteral("existing"),
                        QJsonObject{{"message", "Você já pediu home office para este dia."},
                                    {"status_label", "Aguardando aprovação"},
                                    {"cta", "Ver pedido"},
                                    {"kind", "absence"},
                                    {"id", 44}});
    } else if (kind == u"correction") {
        page.insert(QStringLiteral("requested"),
                    QJsonObject{{"in", "08:00"}, {"out", date == kDemoDay ? "17:00" : "17:30"}});
    }
    kSampleJson(exchange, 200, compact(page));
}

void serveApprovals(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    QJsonObject data = inbox(server, request.host(), "approvals");
    QJsonArray items = data.value(QStringLiteral("items")).toArray();
    if (request.method == "POST") {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        const QString decision = body.value(QStringLiteral("decision")).toString();
        if (decision == u"reject" &&
            body.value(QStringLiteral("reason")).toString().trimmed().size() < 2) {
            kSampleJson(exchange, 422, compact({{"message", "Informe o motivo da rejeição."}}));
            return;
        }
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QJsonObject item = items.at(i).toObject();
            if (item.value(QStringLiteral("kind")) == body.value(QStringLiteral("kind")) &&
                item.value(QStringLiteral("id")).toVariant() ==
                    body.value(QStringLiteral("id")).toVariant()) {
                items.removeAt(i);
                data.insert(QStringLiteral("items"), items);
                keepInbox(server, request.host(), "approvals", data);
                QJsonObject answer{{"ok", true}};
                if (decision == u"approve" && item.value(QStringLiteral("needs_board")).toBool())
                    answer.insert(
                        QStringLiteral("warning"),
                        QStringLiteral("Aprovado acima do limite: a diretoria foi avisada."));
                kSampleJson(exchange, 200, compact(answer));
                return;
            }
        }
        kSampleJson(exchange, 409, compact({{"message", "Este pedido já foi decidido."}}));
        return;
    }
    const QString kind = request.queryValue(QStringLiteral("kind"));
    if (!kind.isEmpty()) {
        QJsonArray shown;
        for (const QJsonValue &item : std::as_const(items)) {
            if (item.toObject().value(QStringLiteral("kind")).toString() == kind)
                shown.append(item);
        }
        QJsonObject answer{{"items", shown}};
        if (kind == u"absence")
            answer.insert(QStringLiteral("web_url"), data.value(QStringLiteral("web_url")));
        kSampleJson(exchange, 200, compact(answer));
        return;
    }
    QJsonObject counts;
    for (const QJsonValue &kindKey : data.value(QStringLiteral("kinds")).toArray())
        counts.insert(kindKey.toString(), 0);
    for (const QJsonValue &item : std::as_const(items)) {
        const QString itemKind = item.toObject().value(QStringLiteral("kind")).toString();
        counts.insert(itemKind, counts.value(itemKind).toInt() + 1);
    }
    kSampleJson(
        exchange, 200,
        compact({{"kinds", data.value(QStringLiteral("kinds"))},
                 {"counts", counts},
                 {"extra", kSampleFollowApprovals(server, request.host(),
                                                  data.value(QStringLiteral("extra")).toArray())},
                 {"labels", data.value(QStringLiteral("labels"))}}));
}

void servePanel(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    QJsonObject data = inbox(server, request.host(), "pending_approvals");
    if (request.method == "POST") {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        QJsonArray items = data.value(QStringLiteral("items")).toArray();
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items.at(i).toObject().value(QStringLiteral("task_id")) ==
                body.value(QStringLiteral("task_id"))) {
                items.removeAt(i);
                data.insert(QStringLiteral("items"), items);
                keepInbox(server, request.host(), "pending_approvals", data);
                const bool back = body.value(QStringLiteral("decision")).toString() == u"return";
                kSampleJson(
                    exchange, 200,
                    compact({{"ok", true},
                             {"message", back ? "Devolvido ao solicitante." : "Aprovado."}}));
                return;
            }
        }
        kSampleJson(exchange, 409, compact({{"message", "Esta tarefa já foi decidida."}}));
        return;
    }
    kSampleJson(exchange, 200, compact(data));
}

const KSampleRoute kFormRoute("*", "/api/mobile/brisel/v1/attendance_request.php", serveForm);
const KSampleRoute kApprovalsRoute("*", "/api/mobile/brisel/v1/approvals.php", serveApprovals);
const KSampleRoute kPanelRoute("*", "/api/mobile/brisel/v1/pending_approvals.php", servePanel);

} // namespace
