// The floor's work-order lookup on /api/mobile/v1/station.php. GET ?op=planned: the data file
// dadi/planned. GET ?op=lookup&q=…: "OS-1001" (or any text holding it) → ticket 1001, a scanned
// address whose query carries m=9 → 1002, "1003" → its id as text with a message (a refused
// lookup); any other code goes on to the ticket's own lookup. POST action=batch_options: the
// operator Ana Lima and the steps "Solda" (eligible 5 and 9) and "Pintura" (none);
// action=batch_apply: 5 applied, 9 skipped. Other requests stay with the station's own handlers.
#include "handlers/auth.h"
#include "handlers/dadi_phrases.h"
#include "multipart.h"
#include "sample_server.h"

#include <QUrl>
#include <QUrlQuery>

#include <optional>

namespace {

const QString kLookupStationPath = QStringLiteral("/api/mobile/v1/station.php");

std::optional<QByteArray> lookupAnswer(const QString &q)
{
    if (q.contains(QLatin1String("OS-1001"), Qt::CaseInsensitive))
        return R"({"ok":true,"ticket_id":1001})";
    const QUrl url(q, QUrl::StrictMode);
    if (url.isValid() && QUrlQuery(url).queryItemValue(QStringLiteral("m")) == QLatin1String("9"))
        return R"({"ok":true,"ticket_id":1002})";
    if (q == QLatin1String("1003"))
        return R"({"ok":true,"ticket_id":"1003","message":"Use o número"})";
    return std::nullopt;
}

const KSampleGate plannedGate([](KSampleServer &server,
                                 const std::shared_ptr<KLocalHttpExchange> &exchange) {
    const KLocalHttpRequest &request = exchange->request();
    if (request.path != kLookupStationPath)
        return false;
    if (request.method == "GET") {
        const QString op = request.queryValue(QStringLiteral("op"));
        std::optional<QByteArray> found;
        if (op == QLatin1String("lookup"))
            found = lookupAnswer(request.queryValue(QStringLiteral("q")).trimmed());
        if (op != QLatin1String("planned") && !found)
            return false;
        if (!kSampleAuthorized(server, exchange))
            return true;
        if (op == QLatin1String("planned"))
            dadiAnswerJson(exchange, 200,
                           server.dataFile(request.host(), QStringLiteral("/dadi/planned")));
        else
            dadiAnswerJson(exchange, 200, *found);
        return true;
    }
    if (request.method != "POST")
        return false;
    const QString action = kSampleUrlEncodedFields(request.body).value(QStringLiteral("action"));
    if (action != QLatin1String("batch_options") && action != QLatin1String("batch_apply"))
        return false;
    if (!kSampleAuthorized(server, exchange))
        return true;
    if (action == QLatin1String("batch_options")) {
        dadiAnswerJson(
            exchange, 200,
            R"({"ok":true,"operator":{"name":"Ana Lima"},"options":[)"
            R"({"step_key":"weld","label":"Solda","ticket_ids":[5,9,11],"eligible_ticket_ids":[5,9,9]},)"
            R"({"step_key":"paint","label":"Pintura","ticket_ids":[5,9,11],"eligible_ticket_ids":[]}]})");
    } else {
        dadiAnswerJson(exchange, 200,
                       R"({"ok":true,"applied":[{"ticket_id":5}],)"
                       R"("skipped":[{"ticket_id":9,"reason":"Etapa concluída"}]})");
    }
    return true;
});

} // namespace
