// The floor's help call: GET /api/mobile/v1/call.php gives the call's options (the data file),
// with action=catalog the catalog (data/dadi/call_catalog.json); POST files a call from a form
// or a JSON body and answers {"ok":true,"id":N}, or {"ok":false,"error":…} without a message.
#include "handlers/auth.h"
#include "sample_server.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace {

/// The posted fields, from a URL-encoded form or a JSON object.
QHash<QString, QString> callFields(const KLocalHttpRequest &request)
{
    QHash<QString, QString> fields;
    const QJsonDocument json = QJsonDocument::fromJson(request.body);
    if (json.isObject()) {
        const QJsonObject object = json.object();
        for (auto it = object.begin(); it != object.end(); ++it)
            fields.insert(it.key(), it.value().toVariant().toString());
        return fields;
    }
    QByteArray body = request.body;
    body.replace('+', ' ');
    for (const auto &[name, value] :
         QUrlQuery(QString::fromLatin1(body)).queryItems(QUrl::FullyDecoded))
        fields.insert(name, value);
    return fields;
}

const KSampleRoute dadiCallOptions(
    "GET", "/api/mobile/v1/call.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const QString action = request.queryValue(QStringLiteral("action"));
        if (action.isNull()) {
            server.serveFile(exchange);
        } else if (action == QLatin1String("catalog")) {
            kSampleJson(exchange, 200,
                        server.dataFile(request.host(), QStringLiteral("/dadi/call_catalog")));
        } else {
            kSampleJson(exchange, 400, R"({"ok":false,"error":"Ação desconhecida."})");
        }
    });

const KSampleRoute
    dadiCallCreate("POST", "/api/mobile/v1/call.php",
                   [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                       if (!kSampleAuthorized(server, exchange))
                           return;
                       const QHash<QString, QString> fields = callFields(exchange->request());
                       if (fields.value(QStringLiteral("message")).trimmed().isEmpty()) {
                           kSampleJson(exchange, 200,
                                       R"({"ok":false,"error":"Escolha o motivo do chamado."})");
                           return;
                       }
                       QVariant &count = server.state()[QStringLiteral("dadi_calls")];
                       count = count.toInt() + 1;
                       kSampleJson(exchange, 200,
                                   QByteArray(R"({"ok":true,"id":)") +
                                       QByteArray::number(100 + count.toInt()) + "}");
                   });

} // namespace
