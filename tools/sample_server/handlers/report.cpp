// Problem reports sent to the core host: the bearer must be one this server issued (or the demo
// token), the text fields are written to standard error (the screenshot is only counted) and
// each report gets the next number from 1001 up.
#include "auth.h"
#include "sample_server.h"

#include <QRegularExpression>

namespace {

/// The text fields of a multipart/form-data body, in order; file parts give their size.
QList<std::pair<QString, QString>> textFields(const QByteArray &body, const QByteArray &boundary)
{
    QList<std::pair<QString, QString>> fields;
    const QByteArray delimiter = "--" + boundary;
    static const QRegularExpression nameRe(QStringLiteral("name=\"([^\"]*)\""));
    qsizetype from = body.indexOf(delimiter);
    while (from >= 0) {
        from += delimiter.size();
        if (body.mid(from, 2) == "--")
            break;
        from += 2; // CR LF
        const qsizetype next = body.indexOf("\r\n" + delimiter, from);
        if (next < 0)
            break;
        const QByteArray part = body.mid(from, next - from);
        const qsizetype headEnd = part.indexOf("\r\n\r\n");
        if (headEnd >= 0) {
            const QString head = QString::fromUtf8(part.left(headEnd));
            const QString name = nameRe.match(head).captured(1);
            const QByteArray value = part.mid(headEnd + 4);
            fields.append({name, head.contains(QLatin1String("filename="))
                                     ? QStringLiteral("<%1 bytes>").arg(value.size())
                                     : QString::fromUtf8(value)});
        }
        from = next + 2;
    }
    return fields;
}

void receiveReport(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const QByteArray authorization = request.header("Authorization");
    if (!authorization.startsWith("Bearer ") ||
        !kSampleKnownToken(server, QString::fromUtf8(authorization.mid(7)).trimmed())) {
        kSampleJson(exchange, 401, R"({"ok":false,"error":"unauthorized"})");
        return;
    }
    const QByteArray contentType = request.header("Content-Type");
    const qsizetype at = contentType.indexOf("boundary=");
    if (!contentType.startsWith("multipart/form-data") || at < 0) {
        kSampleJson(exchange, 400, R"({"ok":false,"error":"multipart expected"})");
        return;
    }
    const int id = server.state().value(QStringLiteral("report_next_id"), 1001).toInt();
    server.state().insert(QStringLiteral("report_next_id"), id + 1);
    fprintf(stderr, "[sample] relato #%d\n", id);
    for (const auto &[name, value] : textFields(request.body, contentType.mid(at + 9)))
        fprintf(stderr, "[sample]   %s: %s\n", qPrintable(name), qPrintable(value));
    kSampleJson(exchange, 200,
                QByteArray(R"({"ok":true,"report_id":)") + QByteArray::number(id) + '}');
}

const KSampleRoute kReport("POST", "/api/app_report.php", receiveReport);

} // namespace
