// The floor's station endpoint: GET /api/mobile/v1/station.php?step=<key>[&label=…][&q=…].
// A step's page is the data file dadi/station_<step> (any other step answers an empty
// station); a search text naming one of the page's orders ("OS-1001", also inside a scanned
// address such as https://acme.brisel.test/app/os/OS-1002?m=9) resolves to that order, "zzz"
// is refused with a machine word and any other text with a sentence. Requests carrying `op`
// or `id` are answered by the handlers of the station's other views.
#include "handlers/auth.h"
#include "handlers/dadi_phrases.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

QByteArray stationJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

/// The page of a step: its data file, else an empty station named after the step.
QJsonObject stationPage(KSampleServer &server, const KLocalHttpRequest &request,
                        const QString &step)
{
    static const QRegularExpression safe(QStringLiteral("^[a-z0-9_-]{1,40}$"));
    if (safe.match(step).hasMatch()) {
        const QByteArray file =
            server.dataFile(request.host(), QStringLiteral("/dadi/station_") + step);
        const QJsonDocument page = QJsonDocument::fromJson(file);
        if (page.isObject())
            return page.object();
    }
    return {{"ok", true},
            {"station", QJsonObject{{"label", step}, {"queue_count", 0}, {"in_progress_count", 0}}},
            {"tickets", QJsonArray()},
            {"history", QJsonArray()}};
}

/// The id of the page's order whose code the search text holds, or 0.
qint64 stationResolve(const QJsonObject &page, const QString &q)
{
    static const QRegularExpression code(QStringLiteral("OS-(\\d{1,9})"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = code.match(q);
    if (!match.hasMatch())
        return 0;
    const QString ref = QStringLiteral("OS-") + match.captured(1);
    for (const QJsonValue &ticket : page.value(QStringLiteral("tickets")).toArray()) {
        if (ticket.toObject()
                .value(QStringLiteral("ref"))
                .toString()
                .compare(ref, Qt::CaseInsensitive) == 0)
            return ticket.toObject().value(QStringLiteral("id")).toInteger();
    }
    return 0;
}

const KSampleRoute stationRoute(
    "GET", "/api/mobile/v1/station.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        if (!request.queryValue(QStringLiteral("op")).isNull() ||
            !request.queryValue(QStringLiteral("id")).isNull()) {
            dadiAnswerJson(exchange, 400, R"({"ok":false,"error":"Operação desconhecida."})");
            return;
        }
        const QString step = request.queryValue(QStringLiteral("step")).trimmed();
        if (step.isEmpty()) {
            dadiAnswerJson(exchange, 200, R"({"ok":false,"error":"Step missing"})");
            return;
        }
        const QJsonObject page = stationPage(server, request, step);
        const QString q = request.queryValue(QStringLiteral("q")).trimmed();
        if (q.isEmpty()) {
            dadiAnswerJson(exchange, 200, stationJson(page));
            return;
        }
        if (const qint64 id = stationResolve(page, q); id > 0) {
            dadiAnswerJson(exchange, 200, stationJson({{"ok", true}, {"resolved_ticket_id", id}}));
            return;
        }
        if (q.compare(QLatin1String("zzz"), Qt::CaseInsensitive) == 0) {
            dadiAnswerJson(exchange, 200, R"({"ok":false,"error":"not_found"})");
            return;
        }
        dadiAnswerJson(exchange, 200, R"({"ok":false,"error":"Nenhuma OS encontrada"})");
    });

} // namespace
