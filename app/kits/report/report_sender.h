#pragma once

#include "core/http_transport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

/// One problem report as the form builds it. Immutable value.
struct VelmarProblemReport {
    QString app;
    QString platform;
    QString version;
    QString build;
    QString subject;
    QString description;
    QString osVersion;
    QString locale;
    QString screen;
    QString lastError;
    QString log;
    std::optional<QByteArray> screenshot; ///< PNG bytes

    /// The text fields in the order they are sent; technical fields are redacted, the user's
    /// own description is not.
    [[nodiscard]] QList<std::pair<QString, QString>> fields() const;
};

enum class VelmarReportStatus { sent, invalid, unauthorized, forbidden, network, server };

/// "VelmarReportStatus.<value>".
[[nodiscard]] QString velmarReportStatusText(VelmarReportStatus status);

/// How a report ended: the report id is 0 unless it was sent.
struct VelmarReportResult {
    VelmarReportStatus status = VelmarReportStatus::network;
    qint64 reportId = 0;
    QString message;
};

struct VelmarMultipartBody {
    QByteArray body;
    QByteArray contentType;
};

/// A multipart/form-data body of the text fields and, when not empty, the PNG screenshot.
[[nodiscard]] VelmarMultipartBody velmarMultipart(const QList<std::pair<QString, QString>> &fields,
                                                  const std::optional<QByteArray> &screenshot);

/// What a report transport answers: the HTTP status and the body as text.
struct VelmarTransportAnswer {
    int status = 0;
    QString body;
};

/// A failed exchange (no connection, time limit, malformed answer text).
class VelmarTransportError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// POSTs a body with headers in order; completes with the answer or throws
/// `VelmarTransportError`.
using VelmarReportTransport =
    std::function<QCoro::Task<VelmarTransportAnswer>(QUrl, KHttpHeaders, QByteArray)>;

/// Time limits of a report exchange.
struct VelmarReportLimits {
    /// Until the request (headers and body) is out.
    std::chrono::milliseconds send{20'000};
    /// From then until the whole answer is in.
    std::chrono::milliseconds answer{60'000};
};

/// The report transport over the program's shared HTTP transport: no redirects, the answer
/// decoded as strict UTF-8.
QCoro::Task<VelmarTransportAnswer> velmarHttpTransport(QUrl url, KHttpHeaders headers,
                                                       QByteArray body);
/// The same transport with other time limits.
[[nodiscard]] VelmarReportTransport velmarHttpTransportWith(VelmarReportLimits limits);

/// The report endpoint on the core host (a build setting; never taken from server data).
[[nodiscard]] QUrl velmarReportEndpoint();

/// Sends a report to the core host with the credentials the host gave for the endpoint and
/// words the answer as a result. Never throws: every failure becomes a status. UI thread.
QCoro::Task<VelmarReportResult> velmarSendReport(VelmarProblemReport report,
                                                 KHttpHeaders credentials,
                                                 VelmarReportTransport transport = {});
