/*
 * Turns a problem report into a multipart POST and the answer into a VelmarReportResult.
 * velmarSendReport() leads the way: it takes the text from fields(), has velmarMultipart() encode
 * it with the screenshot, awaits the transport and reads the JSON answer. The transport can be
 * replaced; the default one runs sendOverShared(), which throws on a failed exchange, and
 * velmarSendReport() turns that into the network status.
 */
#include "kits/report/report_sender.h"

#include "core/api.h"
#include "core/config.h"
#include "core/json.h"
#include "kits/report/report_logging.h"
#include "kits/report/scrub.h"

#include <QRandomGenerator>
#include <QStringDecoder>

namespace {

constexpr int kOsVersionMax = 60;
constexpr int kSentLastErrorMax = 4000;
constexpr int kLogMax = 6000;

// The parameters are taken by value so that the coroutine owns them while it waits, whatever
// happens to the caller's objects.
QCoro::Task<VelmarTransportAnswer> sendOverShared(QUrl url, KHttpHeaders headers, QByteArray body,
                                                  VelmarReportLimits limits)
{
    KHttpRequest request;
    request.method = "POST";
    request.url = url;
    request.headers = std::move(headers);
    request.body = std::move(body);
    request.connectTimeout = limits.send;
    request.receiveTimeout = limits.answer;
    const KHttpResponse response = co_await KHttpTransport::instance().send(std::move(request));
    if (!response.ok())
        throw VelmarTransportError(response.errorText.toStdString());
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() returns a lazy proxy, and storing it in a QString runs the conversion, so
    // hasError() means something only after this line. The Stateless flag makes a character cut
    // off at the end count as an error too.
    QString text = decoder.decode(response.body);
    if (decoder.hasError())
        throw VelmarTransportError("answer is not valid UTF-8");
    co_return VelmarTransportAnswer{response.status, std::move(text)};
}

// Takes "message" first, then "error", skipping a null value: {"message": null, "error": "too
// large"} gives "too large". Without a document the result is empty.
QString messageOf(const kjson::Value *document)
{
    for (const std::string_view key : {std::string_view("message"), std::string_view("error")}) {
        const kjson::Value *value = document ? kjson::at(*document, key) : nullptr;
        if (value && !value->is_null())
            return kjson::str(value);
    }
    return {};
}

// The document must not be null; the caller checks that first. The id may be a number or decimal
// text: "42" gives 42, while a missing id or "abc" gives 0.
qint64 reportIdOf(const kjson::Value *document)
{
    const kjson::Value *id = kjson::at(*document, "report_id");
    if (!id)
        return 0;
    if (id->is_int64())
        return id->as_int64();
    if (id->is_uint64())
        return qint64(id->as_uint64());
    bool ok = false;
    const qint64 parsed = kjson::str(id).toLongLong(&ok, 10);
    return ok ? parsed : 0;
}

} // namespace

QList<std::pair<QString, QString>> VelmarProblemReport::fields() const
{
    // App, platform, version and description are sent even when empty; the other fields are left
    // out when they have no text.
    QList<std::pair<QString, QString>> out;
    out.append({QStringLiteral("app"), app});
    out.append({QStringLiteral("platform"), platform});
    out.append({QStringLiteral("app_version"), version});
    if (!build.isEmpty())
        out.append({QStringLiteral("build"), build});
    if (const QString s = subject.trimmed(); !s.isEmpty())
        out.append({QStringLiteral("subject"), s});
    out.append({QStringLiteral("description"), description.trimmed()});
    if (!osVersion.isEmpty())
        out.append({QStringLiteral("os_version"), velmarScrub(osVersion, kOsVersionMax)});
    if (!locale.isEmpty())
        out.append({QStringLiteral("locale"), locale});
    if (!screen.isEmpty())
        out.append({QStringLiteral("screen"), screen});
    if (!lastError.isEmpty())
        out.append({QStringLiteral("last_error"), velmarScrub(lastError, kSentLastErrorMax)});
    if (!log.isEmpty())
        out.append({QStringLiteral("log"), velmarScrub(log, kLogMax)});
    return out;
}

QString velmarReportStatusText(VelmarReportStatus status)
{
    // Indexed by the enum value, so the names must keep the order and number of
    // VelmarReportStatus: network is 4 and picks the fifth name. A new status needs its name here,
    // or the lookup runs past the array.
    static const char *const names[] = {"sent",      "invalid", "unauthorized",
                                        "forbidden", "network", "server"};
    return QStringLiteral("VelmarReportStatus.") + QLatin1String(names[int(status)]);
}

VelmarMultipartBody velmarMultipart(const QList<std::pair<QString, QString>> &fields,
                                    const std::optional<QByteArray> &screenshot)
{
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // A boundary must not occur inside a part, so it joins the time in microseconds with a random
    // number below 2^30. The body and the content type have to carry the same one, or the receiver
    // cannot split the parts.
    const QByteArray boundary = "velmar-" + QByteArray::number(qint64(micros)) + '-' +
                                QByteArray::number(QRandomGenerator::global()->bounded(1 << 30));
    KMultipartForm form;
    for (const auto &[key, value] : fields)
        form.addField(key, value);
    if (screenshot && !screenshot->isEmpty())
        form.addFile(QStringLiteral("screenshot"), QStringLiteral("screenshot.png"), *screenshot,
                     "image/png");
    return {form.encode(boundary), "multipart/form-data; boundary=" + boundary};
}

QCoro::Task<VelmarTransportAnswer> velmarHttpTransport(QUrl url, KHttpHeaders headers,
                                                       QByteArray body)
{
    return sendOverShared(std::move(url), std::move(headers), std::move(body), {});
}

VelmarReportTransport velmarHttpTransportWith(VelmarReportLimits limits)
{
    // The lambda is no coroutine itself: it passes a copy of the limits into sendOverShared(), so
    // the running exchange does not depend on the lambda staying alive.
    return [limits](QUrl url, KHttpHeaders headers, QByteArray body) {
        return sendOverShared(std::move(url), std::move(headers), std::move(body), limits);
    };
}

QUrl velmarReportEndpoint()
{
    return QUrl(KConfig::coreBaseUrl() + QStringLiteral("/api/app_report.php"));
}

QCoro::Task<VelmarReportResult> velmarSendReport(VelmarProblemReport report,
                                                 KHttpHeaders credentials,
                                                 VelmarReportTransport transport)
{
    if (!transport)
        transport = velmarHttpTransport;
    const VelmarMultipartBody multipart = velmarMultipart(report.fields(), report.screenshot);
    KHttpHeaders headers = credentials;
    headers += KHttpHeaders{
        {"Content-Type", multipart.contentType},
        {"Accept", "application/json"},
        {"User-Agent", "velmar_report_problem/1.0 (" + report.app.toUtf8() + "; " +
                           report.platform.toUtf8() + ")"},
    };

    VelmarTransportAnswer answer;
    try {
        answer = co_await transport(velmarReportEndpoint(), headers, multipart.body);
    } catch (const std::exception &e) {
        qCWarning(lcReport).noquote() << "[report] envio falhou:" << e.what();
        co_return VelmarReportResult{VelmarReportStatus::network, 0, QString::fromUtf8(e.what())};
    } catch (...) {
        co_return VelmarReportResult{VelmarReportStatus::network, 0,
                                     QStringLiteral("unknown error")};
    }

    // The body may be something other than JSON, such as an HTML error page. Anything but a JSON
    // object leaves document null. It points into parsed, which must therefore outlive its use.
    std::optional<kjson::Value> parsed = kjson::parse(answer.body.toUtf8());
    const kjson::Value *document = parsed && parsed->is_object() ? &*parsed : nullptr;
    const QString message = messageOf(document);
    switch (answer.status) {
    case 400:
    case 413:
    case 422:
        co_return VelmarReportResult{VelmarReportStatus::invalid, 0, message};
    case 401:
        co_return VelmarReportResult{VelmarReportStatus::unauthorized, 0, message};
    case 403:
        co_return VelmarReportResult{VelmarReportStatus::forbidden, 0, message};
    default:
        break;
    }
    // A 2xx status alone is not enough: 200 with {"ok": false, "message": "closed"} falls through
    // to the server status with "closed". The document test must precede the dereference.
    if (answer.status >= 200 && answer.status <= 299 && document &&
        kjson::isTrue(kjson::at(*document, "ok")))
        co_return VelmarReportResult{VelmarReportStatus::sent, reportIdOf(document), message};
    // Takes in every status not handled above; a 502 without a readable message gives "HTTP 502".
    co_return VelmarReportResult{VelmarReportStatus::server, 0,
                                 message.isEmpty() ? QStringLiteral("HTTP %1").arg(answer.status)
                                                   : message};
}
