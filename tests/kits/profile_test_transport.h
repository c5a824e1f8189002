/*
 * Turns profile calls into HTTP requests under one fixed API root and sends them through the
 * shared KHttpTransport instance, so the mapping of the host to the loopback server has to be in
 * place before a call. The JSON and upload calls only build a request and leave the bearer, the
 * sending and the error handling to send(). Downloads take their own path through bytes(), which
 * counts them and fails with std::runtime_error instead of VelmarProfileException.
 */
#pragma once

#include "core/http_transport.h"
#include "core/json.h"
#include "core/multipart_form.h"
#include "kits/profile/profile.h"

#include <QUrl>
#include <QUrlQuery>

#include <QCoro/QCoroTask>

/// The profile kit's transport as a host builds it, for tests: the mail service's API root on
/// mail.brisel.test (mapped to the loopback server), a bearer, JSON and multipart bodies; a
/// refused answer fails with the server's error code and message, a network failure with
/// "network".
class KTestProfileTransport final : public VelmarProfileTransport {
public:
    static inline const QString kRoot = QStringLiteral("https://mail.brisel.test/api/mobile/v1/");

    QCoro::Task<boost::json::object> getJson(QString path, ProfileMap query) override
    {
        KHttpRequest request;
        QUrl url(kRoot + path);
        if (!query.isEmpty()) {
            QUrlQuery items;
            // Values are percent-encoded before QUrlQuery gets them, since it leaves a plus sign
            // as it is and servers commonly read that as a space: "a+b" goes out as "a%2Bb". Keys
            // are added as given, so they must need no encoding.
            for (const auto &[key, value] : query)
                items.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
            url.setQuery(items.query(QUrl::FullyEncoded), QUrl::StrictMode);
        }
        request.url = url;
        return send(std::move(request));
    }
    QCoro::Task<boost::json::object> postJson(QString path, boost::json::object body) override
    {
        KHttpRequest request;
        request.method = "POST";
        request.url = QUrl(kRoot + path);
        request.headers.append(
            std::pair<QByteArray, QByteArray>("Content-Type", "application/json"));
        request.body = kjson::serialize(body);
        return send(std::move(request));
    }
    QCoro::Task<boost::json::object> postFile(QString path, ProfileMap fields,
                                              QString filePath) override
    {
        KMultipartForm form;
        for (const auto &[key, value] : fields)
            form.addField(key, value);
        form.addFilePath(QStringLiteral("file"), filePath, QStringLiteral("photo.jpg"),
                         "image/jpeg");
        // The header and the encoded body must use the same boundary, and the uploaded bytes must
        // not contain it. Being fixed, it also keeps the framing of the body the same from run to
        // run.
        const QByteArray boundary = "kp-test-boundary";
        KHttpRequest request;
        request.method = "POST";
        request.url = QUrl(kRoot + path);
        request.headers.append(std::pair<QByteArray, QByteArray>(
            "Content-Type", "multipart/form-data; boundary=" + boundary));
        request.body = form.encode(boundary);
        return send(std::move(request));
    }
    QCoro::Task<QByteArray> getBytes(QString path) override { return bytes(QUrl(kRoot + path)); }

    int byteRequests = 0;

private:
    // Static and given the request by value, so the suspended coroutine does not depend on the
    // transport object.
    static QCoro::Task<boost::json::object> send(KHttpRequest request)
    {
        request.headers.append(
            std::pair<QByteArray, QByteArray>("Authorization", "Bearer vm-test"));
        QCoro::Task<KHttpResponse> sending = KHttpTransport::instance().send(std::move(request));
        const KHttpResponse response = co_await std::move(sending);
        if (!response.ok())
            throw VelmarProfileException(QStringLiteral("network"), std::nullopt);
        // A body that is not a JSON object counts as an empty one. A 200 with such a body
        // therefore returns {}, and a 500 with plain text fails with the code "http_500" and no
        // message.
        const std::optional<kjson::Value> parsed = kjson::parse(response.body);
        boost::json::object object;
        if (parsed && parsed->is_object())
            object = parsed->as_object();
        if (response.status < 200 || response.status > 299) {
            QString code = kjson::str(kjson::at(object, "error"));
            if (code.isEmpty())
                code = QStringLiteral("http_") + QString::number(response.status);
            const QString message = kjson::str(kjson::at(object, "message"));
            throw VelmarProfileException(code, message.isEmpty() ? std::optional<QString>()
                                                                 : std::optional(message));
        }
        co_return object;
    }
    QCoro::Task<QByteArray> bytes(QUrl url)
    {
        // Counted before the request goes out, so failed downloads are included.
        ++byteRequests;
        KHttpRequest request;
        request.url = url;
        request.headers.append(
            std::pair<QByteArray, QByteArray>("Authorization", "Bearer vm-test"));
        QCoro::Task<KHttpResponse> sending = KHttpTransport::instance().send(std::move(request));
        const KHttpResponse response = co_await std::move(sending);
        if (!response.ok())
            throw std::runtime_error("network");
        // Only statuses from 400 up fail here, whereas send() refuses everything outside 200 to
        // 299.
        if (response.status >= 400)
            throw std::runtime_error("http_" + std::to_string(response.status));
        co_return response.body;
    }
};
