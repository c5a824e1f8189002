// The reception doorbell: one visitor (visit 5, for Ana, a delivery) rings when the server
// starts and the visit stays open for ten minutes or until someone answers it. The photo of
// the reception camera, the bell and the announcement come from the data folder. Answering
// works once; later answers are refused as already handled. Call pages open through one-time
// browser tickets. The visit's reason in pt, ja or en by ui_lang.
#include "multipart.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QUrlQuery>

namespace {

constexpr qint64 kVisitId = 5;

QDateTime ringStart(KSampleServer &server)
{
    QVariant &start = server.state()[QStringLiteral("doorbell.start")];
    if (!start.isValid())
        start = QDateTime::currentDateTimeUtc();
    return start.toDateTime();
}

bool answered(KSampleServer &server)
{
    return server.state().value(QStringLiteral("doorbell.answered")).toBool();
}

QByteArray listOf(KSampleServer &server, KSampleLang lang)
{
    const QDateTime expires = ringStart(server).addSecs(10 * 60);
    if (answered(server) || expires <= QDateTime::currentDateTimeUtc())
        return R"({"poll_seconds":4,"items":[]})";
    return QByteArrayLiteral(R"({"poll_seconds":4,"items":[{"alert_id":1,"visit_id":5,)") +
           "\"expires_at\":\"" + expires.toString(Qt::ISODate).toUtf8() + "\"," + "\"reason\":\"" +
           kSamplePick(lang, "Entrega", "配達", "Delivery").toUtf8() + "\"," +
           R"("target_name":"Ana","answer_mode":"screen",)"
           R"("can_answer":true,"bell_url":"/assets/sounds/reception-bell.wav",)"
           R"("voice_url":"/assets/sounds/reception-voice.wav"}]})";
}

void photo(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const QString visit = exchange->request().queryValue(QStringLiteral("visit_id"));
    QFile file(server.dataDir() + QStringLiteral("/doorbell/reception_") + visit +
               QStringLiteral(".jpg"));
    if (visit.toLongLong() != kVisitId || !file.open(QIODevice::ReadOnly)) {
        kSampleJson(exchange, 404, R"({"error":"not_found"})");
        return;
    }
    kSampleJson(exchange, 200,
                "{\"photo\":\"data:image/jpeg;base64," + file.readAll().toBase64() + "\"}");
}

void answer(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
    if (body.value(QStringLiteral("action")).toString() != QLatin1String("answer")) {
        kSampleJson(exchange, 400, R"({"error":"bad_action"})");
        return;
    }
    if (body.value(QStringLiteral("visit_id")).toInteger() != kVisitId || answered(server)) {
        kSampleJson(exchange, 409, R"({"error":"already_handled"})");
        return;
    }
    server.state()[QStringLiteral("doorbell.answered")] = true;
    kSampleJson(exchange, 200, R"({"mode":"screen"})");
}

const KSampleRoute
    kDoorbell("*", "/api/mobile/brisel/v1/doorbell.php",
              [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                  const KLocalHttpRequest &request = exchange->request();
                  if (request.method == "POST") {
                      answer(server, exchange);
                      return;
                  }
                  const QString action = request.queryValue(QStringLiteral("action"));
                  if (action == QLatin1String("list"))
                      kSampleJson(exchange, 200, listOf(server, kSampleLangOf(request)));
                  else if (action == QLatin1String("photo"))
                      photo(server, exchange);
                  else
                      kSampleJson(exchange, 400, R"({"error":"bad_action"})");
              });

// A one-time address that opens a page of the workspace in the browser, signed in.
const KSampleRoute kBrowserTicket(
    "POST", "/api/mobile/v1/browser_ticket.php",
    [](KSampleServer &, std::shared_ptr<KLocalHttpExchange> exchange) {
        const QString to = kSampleFormField(exchange->request(), QStringLiteral("to"));
        // A path of the workspace, absolute or relative to its root.
        if (to.isEmpty() || to.contains(QStringLiteral("://")) || to.startsWith(u"//")) {
            kSampleJson(exchange, 400, R"({"error":"bad_target"})");
            return;
        }
        const QByteArray ticket = QByteArray::number(QRandomGenerator::global()->generate64(), 16);
        // Request 13 of my purchases answers an address off the workspace (the client refuses it).
        if (to.contains(u"my_purchases.php") &&
            (to.contains(u"open=13") || to.contains(u"repeat=13"))) {
            kSampleJson(exchange, 200,
                        "{\"url\":\"https://elsewhere.example/api/mobile/v1/browser_enter.php?t=" +
                            ticket + "\"}");
            return;
        }
        kSampleJson(exchange, 200,
                    "{\"url\":\"https://" + exchange->request().host().toUtf8() +
                        "/api/mobile/v1/browser_enter.php?t=" + ticket + "\"}");
    });

} // namespace
