// The floor stock endpoint's operator side: GET /api/mobile/v1/stock.php?op=meta says whether
// this device needs an operator and after how long an idle one is forgotten; POST with
// action=scan_operator and qr_payload=<code> tells a badge (with the person), a refused badge
// and an item's QR code apart. Any other action is a stock move recorded under the operator
// badge sent as operator_payload, or refused with operator_required while none is sent.
#include "handlers/auth.h"
#include "handlers/dadi_phrases.h"
#include "multipart.h"
#include "sample_server.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace {

/// The people whose badges the sample workspace knows.
QJsonObject stockOperatorPerson(const QString &code)
{
    if (code == QLatin1String("EMP-0042"))
        return {{"name", "Ana Lima"}, {"photo_url", "/uploads/people/7.jpg"}};
    if (code == QLatin1String("EMP-0017"))
        return {{"name", "Kenji Tanaka"}, {"photo_url", "/uploads/people/3.jpg"}};
    return {};
}

QByteArray stockOperatorJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

const KSampleRoute stockOperatorMeta(
    "GET", "/api/mobile/v1/stock.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        if (exchange->request().queryValue(QStringLiteral("op")) != QLatin1String("meta")) {
            dadiAnswerJson(exchange, 400, R"({"ok":false,"error":"Operação desconhecida."})");
            return;
        }
        dadiAnswerJson(
            exchange, 200,
            R"({"ok":true,"operator_required":true,"operator_idle_seconds":90,)"
            R"("output_reasons":[{"key":"production","label":"Produção"},)"
            R"({"key":"maintenance","label":"Manutenção"},{"key":"scrap","label":"Sucata"}]})");
    });

const KSampleRoute stockOperatorPost(
    "POST", "/api/mobile/v1/stock.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const QHash<QString, QString> fields = kSampleUrlEncodedFields(exchange->request().body);
        const QString action = fields.value(QStringLiteral("action"));
        if (action == QLatin1String("scan_operator")) {
            const QString code = fields.value(QStringLiteral("qr_payload")).trimmed();
            const QJsonObject person = stockOperatorPerson(code);
            if (!person.isEmpty()) {
                dadiAnswerJson(
                    exchange, 200,
                    stockOperatorJson({{"ok", true}, {"kind", "badge"}, {"operator", person}}));
            } else if (code.startsWith(QLatin1String("EMP-"))) {
                dadiAnswerJson(exchange, 200,
                               R"({"ok":true,"kind":"badge_error","error":"Crachá inativo"})");
            } else {
                // Anything but a badge is a material code, a name or a QR link.
                dadiAnswerJson(exchange, 200, R"({"ok":true,"kind":"material"})");
            }
            return;
        }
        if (action.isEmpty()) {
            dadiAnswerJson(exchange, 400, R"({"ok":false,"error":"Ação desconhecida."})");
            return;
        }
        // A stock move: recorded under the badge it carries, refused without one.
        const QJsonObject person =
            stockOperatorPerson(fields.value(QStringLiteral("operator_payload")).trimmed());
        if (person.isEmpty()) {
            dadiAnswerJson(exchange, 200,
                           R"({"ok":false,"operator_required":true,"error":"Crachá obrigatório"})");
            return;
        }
        const QString first = person.value(QStringLiteral("name")).toString().section(' ', 0, 0);
        dadiAnswerJson(exchange, 200, stockOperatorJson({{"ok", true}, {"operator_name", first}}));
    });

} // namespace
