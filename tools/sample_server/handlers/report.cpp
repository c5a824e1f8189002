// Problem reports sent to the core host: the bearer must be one this server issued (or the demo
// token), the text fields are written to standard error (the screenshot is only counted) and
// each report gets the next number from 1001 up.
#include "auth.h"
#include "multipart.h"
#include "sample_server.h"

namespace {

void receiveReport(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const QByteArray authorization = request.header("Authorization");
    if (!authorization.startsWith("Bearer ") ||
        !kSampleKnownToken(server, QString::fromUtf8(authorization.mid(7)).trimmed())) {
        kSampleJson(exchange, 401, R"({"ok":false,"error":"unauthorized"})");
        return;
    }
    const std::optional<QList<KSamplePart>> parts = kSampleMultipart(request);
    if (!parts) {
        kSampleJson(exchange, 400, R"({"ok":false,"error":"multipart expected"})");
        return;
    }
    const int id = server.state().value(QStringLiteral("report_next_id"), 1001).toInt();
    server.state().insert(QStringLiteral("report_next_id"), id + 1);
    fprintf(stderr, "[sample] relato #%d\n", id);
    for (const KSamplePart &part : *parts) {
        const QString value = part.file ? QStringLiteral("<%1 bytes>").arg(part.value.size())
                                        : QString::fromUtf8(part.value);
        fprintf(stderr, "[sample]   %s: %s\n", qPrintable(part.name), qPrintable(value));
    }
    kSampleJson(exchange, 200,
                QByteArray(R"({"ok":true,"report_id":)") + QByteArray::number(id) + '}');
}

const KSampleRoute kReport("POST", "/api/app_report.php", receiveReport);

} // namespace
