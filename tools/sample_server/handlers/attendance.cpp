// Actions posted to the attendance endpoint. The holiday-work request is accepted once per
// day and server run; a second one the same day is refused as the server does.
#include "sample_server.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const KSampleRoute kAttendance(
    "POST", "/api/mobile/brisel/v1/attendance.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
        const QString action = body.value(QStringLiteral("action")).toString();
        if (action != QLatin1String("create_holiday_work_request")) {
            kSampleJson(exchange, 400, R"({"ok":false,"error":"unknown_action"})");
            return;
        }
        const QString key = QStringLiteral("attendance.holiday_work.") +
                            QDate::currentDate().toString(Qt::ISODate);
        if (server.state().contains(key)) {
            kSampleJson(exchange, 409,
                        R"({"ok":false,"error":"already_requested","message":"Já existe um pedido de trabalho em feriado para hoje."})");
            return;
        }
        server.state().insert(key, true);
        kSampleJson(exchange, 200,
                    R"({"ok":true,"success_title":"Pedido enviado","success_body":"Seu pedido de trabalho em feriado foi enviado ao gestor para aprovação."})");
    });

} // namespace
