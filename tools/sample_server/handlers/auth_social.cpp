// Sign-in through the browser on the core host. The start page stands in for the provider: it
// sends the browser straight back to the program's loopback receiver with a one-time code, and
// the exchange turns that code (with the proof-key verifier) into a session token.
#include "auth.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace {

const QString kCodes = QStringLiteral("auth.social_codes"); // code → challenge
const QRegularExpression kCodePattern(QStringLiteral("^[A-Za-z0-9_-]{43}$"));
const QRegularExpression
    kRedirectPattern(QStringLiteral("^http://127\\.0\\.0\\.1:[0-9]{1,5}/callback$"));

QString base64Url(const QByteArray &bytes)
{
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

KSampleRoute socialStart(
    "GET", "/api/mobile/social_start.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        const KLocalHttpRequest &request = exchange->request();
        const QString provider = request.queryValue(QStringLiteral("provider"));
        const QString challenge = request.queryValue(QStringLiteral("challenge"));
        const QString state = request.queryValue(QStringLiteral("state"));
        const QString redirect = request.queryValue(QStringLiteral("redirect"));
        // Only the loopback receiver of the program may get a code.
        if (!kRedirectPattern.match(redirect).hasMatch() || state.isEmpty() ||
            !kCodePattern.match(challenge).hasMatch()) {
            exchange->respondJson(400, R"({"error":"invalid_request"})");
            return;
        }
        QUrlQuery back;
        back.addQueryItem(QStringLiteral("state"), state);
        if (provider == QLatin1String("apple") || provider == QLatin1String("facebook")) {
            back.addQueryItem(QStringLiteral("social_error"), QStringLiteral("disabled"));
        } else {
            QByteArray random(32, Qt::Uninitialized);
            QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(random.data()),
                                                  random.size() / 4);
            const QString code = base64Url(random);
            QVariantMap codes = server.state().value(kCodes).toMap();
            codes.insert(code, challenge);
            server.state().insert(kCodes, codes);
            back.addQueryItem(QStringLiteral("social_code"), code);
        }
        QUrl target(redirect);
        target.setQuery(back);
        exchange->respond(302, {{"Location", target.toEncoded()}, {"Cache-Control", "no-store"}},
                          QByteArray());
    });

KSampleRoute socialExchange(
    "POST", "/api/mobile/social_exchange.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
        const QString code = body.value(QStringLiteral("code")).toString();
        const QString verifier = body.value(QStringLiteral("verifier")).toString();
        if (!kCodePattern.match(code).hasMatch()) {
            exchange->respondJson(400, R"({"error":"invalid_code"})");
            return;
        }
        // A code this server handed out is good once, and only with its verifier.
        QVariantMap codes = server.state().value(kCodes).toMap();
        if (codes.contains(code)) {
            const QString challenge = codes.take(code).toString();
            server.state().insert(kCodes, codes);
            const QString expected =
                base64Url(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256));
            if (expected != challenge) {
                exchange->respondJson(400, R"({"error":"invalid_code"})");
                return;
            }
        }
        exchange->respondJson(200, R"({"ok":true,"token":")" + kSampleIssueToken(server).toUtf8() +
                                       R"(","user":)" + kSampleDemoUser + "}");
    });

} // namespace
