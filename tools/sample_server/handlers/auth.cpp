// Sign-in, workspace lookup and the access rules of the demo server: two workspaces, "velmar"
// on the core host and "acme" on its own host; API calls need a token this server issued, and
// the acme host needs tenant=acme on every API call.
#include "auth.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStringList>

#include <optional>

namespace {

const QString kApiPrefix = QStringLiteral("/api/mobile/");
const QString kFloorPrefix = QStringLiteral("/api/mobile/v1/");
const QString kAcmeHost = QStringLiteral("acme.brisel.test");

// Calls that must work before anyone has signed in.
const QStringList kPublicPaths = {
    QStringLiteral("/api/mobile/brisel/v1/login.php"),
    QStringLiteral("/api/mobile/brisel/v1/tenant_lookup.php"),
    QStringLiteral("/api/mobile/social_start.php"),
    QStringLiteral("/api/mobile/social_exchange.php"),
};

} // namespace

const QByteArray kSampleDemoUser =
    R"({"id":42,"name":"Ana Lima","display_name":"Ana","email":"ana@velmar.test","role":"staff"})";

namespace {

QString bearerOf(const KLocalHttpRequest &request)
{
    const QByteArray header = request.header("Authorization");
    if (!header.startsWith("Bearer "))
        return {};
    return QString::fromUtf8(header.mid(7)).trimmed();
}

QJsonObject bodyOf(const KLocalHttpRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// A token is "s1.<e-mail>.<nonce>.<mac>" (each part base64url): the MAC, keyed with a secret
// made once per machine and kept in the server's state folder, lets a token this server issued
// outlive the server, so a restarted `make run` keeps its user signed in. Without a state folder
// (the tests) the key lives as long as the server.
constexpr char kTokenVersion[] = "s1";
const QString kTokenSecretKey = QStringLiteral("auth.secret");
const QString kTokensRevoked = QStringLiteral("auth.revoked");

QByteArray tokenBase64(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray freshTokenSecret()
{
    QByteArray secret(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(secret.begin(), secret.end());
    return secret;
}

// The machine's secret: read from the state folder, or made and written there (owner only)
// the first time. A file that cannot be read or written leaves a secret for this run only.
QByteArray tokenSecret(KSampleServer &server)
{
    const QVariant kept = server.state().value(kTokenSecretKey);
    if (kept.isValid())
        return kept.toByteArray();
    QByteArray secret;
    const QString dir = server.stateDir();
    if (!dir.isEmpty()) {
        const QString path = dir + QStringLiteral("/token_secret");
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            secret = QByteArray::fromHex(file.readAll().trimmed());
        if (secret.size() < 32) {
            secret = freshTokenSecret();
            QDir().mkpath(dir);
            QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
            QSaveFile out(path);
            if (out.open(QIODevice::WriteOnly)) {
                out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                out.write(secret.toHex() + '\n');
                out.commit();
            }
        }
        // The tokens signed out in earlier runs stay signed out.
        QFile revokedFile(dir + QStringLiteral("/signed_out_tokens"));
        if (revokedFile.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QStringList revoked = server.state().value(kTokensRevoked).toStringList();
            for (const QByteArray &line : revokedFile.readAll().split('\n')) {
                if (!line.trimmed().isEmpty())
                    revoked.append(QString::fromLatin1(line.trimmed()));
            }
            server.state().insert(kTokensRevoked, revoked);
        }
    }
    if (secret.isEmpty())
        secret = freshTokenSecret();
    server.state().insert(kTokenSecretKey, secret);
    return secret;
}

QByteArray tokenMac(KSampleServer &server, const QByteArray &body)
{
    return QMessageAuthenticationCode::hash(body, tokenSecret(server), QCryptographicHash::Sha256);
}

// The e-mail a token signed in with, when this server (or an earlier run of it on this
// machine) issued it and it was not signed out since.
std::optional<QString> tokenEmail(KSampleServer &server, const QString &token)
{
    const QList<QByteArray> parts = token.toLatin1().split('.');
    if (parts.size() != 4 || parts.at(0) != kTokenVersion)
        return std::nullopt;
    const QByteArray body = parts.at(0) + '.' + parts.at(1) + '.' + parts.at(2);
    const QByteArray mac = QByteArray::fromBase64(parts.at(3), QByteArray::Base64UrlEncoding);
    const QByteArray expected = tokenMac(server, body);
    // Compared in full whatever the first difference, so the answer's time tells nothing.
    if (mac.size() != expected.size())
        return std::nullopt;
    char differ = 0;
    for (qsizetype i = 0; i < mac.size(); ++i)
        differ |= char(mac.at(i) ^ expected.at(i));
    if (differ != 0 || server.state().value(kTokensRevoked).toStringList().contains(token))
        return std::nullopt;
    return QString::fromUtf8(QByteArray::fromBase64(parts.at(1), QByteArray::Base64UrlEncoding));
}

// The acme workspace lives on its own host and needs its key on every API call, but for the
// floor module's endpoints ("/api/mobile/v1/"), whose client sends no workspace key.
KSampleGate acmeTenant([](KSampleServer &, const std::shared_ptr<KLocalHttpExchange> &exchange) {
    const KLocalHttpRequest &request = exchange->request();
    if (request.host() != kAcmeHost || !request.path.startsWith(kApiPrefix) ||
        request.path.startsWith(kFloorPrefix) ||
        request.queryValue(QStringLiteral("tenant")) == QLatin1String("acme"))
        return false;
    exchange->respondJson(400, R"({"error":"workspace_required"})");
    return true;
});

KSampleGate signedIn([](KSampleServer &server,
                        const std::shared_ptr<KLocalHttpExchange> &exchange) {
    const KLocalHttpRequest &request = exchange->request();
    if (!request.path.startsWith(kApiPrefix) || kPublicPaths.contains(request.path))
        return false;
    // The mail service has tokens of its own (handlers/mail_service.cpp).
    if (request.host() == QLatin1String("mail.brisel.test"))
        return false;
    return !kSampleAuthorized(server, exchange);
});

// Sample accounts (any password but "brisel" is wrong):
//   ana@velmar.test     the demo account, in the core workspace and in acme;
//   bruno@velmar.test   exists in both companies: asked for on the core host, the server
//                       answers 409 choose_workspace; on the acme host it signs in;
//   locked@velmar.test  locked after too many attempts (429, retry in 61 s).
const QString kTwoCompanies = QStringLiteral("bruno@velmar.test");
const QString kLocked = QStringLiteral("locked@velmar.test");

QByteArray signedInAnswer(const QString &token, const QString &host)
{
    const QByteArray workspace = host == kAcmeHost ? "Acme Corp" : "VELMAR";
    return R"({"ok":true,"token":")" + token.toUtf8() + R"(","user":)" + kSampleDemoUser +
           R"(,"workspace":{"name":")" + workspace + R"("}})";
}

KSampleRoute login(
    "POST", "/api/mobile/brisel/v1/login.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        const KLocalHttpRequest &request = exchange->request();
        const QJsonObject body = bodyOf(request);
        const QString email = body.value(QStringLiteral("email")).toString().trimmed().toLower();
        if (email == kLocked) {
            exchange->respondJson(429, R"({"error":"too_many_attempts","retry_after":61})");
            return;
        }
        if (email.isEmpty() ||
            body.value(QStringLiteral("password")).toString() != QLatin1String("brisel")) {
            exchange->respondJson(
                401, R"({"error":"invalid_credentials","message":"E-mail ou senha inválidos."})");
            return;
        }
        if (email == kTwoCompanies && request.host() != kAcmeHost) {
            exchange->respondJson(
                409, R"({"error":"choose_workspace","workspaces":[)"
                     R"({"key":"velmar","name":"VELMAR","host":"core.brisel.test","core":true},)"
                     R"({"key":"acme","name":"Acme","host":"acme.brisel.test"}]})");
            return;
        }
        const QString token = kSampleIssueToken(server, email);
        exchange->respondJson(200, signedInAnswer(token, request.host()));
    });

KSampleRoute logout("POST", "/api/mobile/logout.php",
                    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                        kSampleRevokeToken(server, bearerOf(exchange->request()));
                        exchange->respondJson(200, R"({"ok":true})");
                    });

KSampleRoute tenantLookup(
    "POST", "/api/mobile/brisel/v1/tenant_lookup.php",
    [](KSampleServer &, std::shared_ptr<KLocalHttpExchange> exchange) {
        const QString code = bodyOf(exchange->request())
                                 .value(QStringLiteral("code"))
                                 .toString()
                                 .trimmed()
                                 .toLower();
        if (code == QLatin1String("velmar"))
            exchange->respondJson(200, R"({"workspace":{"core":true}})");
        else if (code == QLatin1String("acme"))
            exchange->respondJson(
                200, R"({"workspace":{"key":"acme","name":"Acme","host":"acme.brisel.test"}})");
        else
            exchange->respondJson(200, "{}");
    });

} // namespace

bool kSampleKnownToken(KSampleServer &server, const QString &token)
{
    return !token.isEmpty() &&
           (token == QLatin1String(kSampleDemoToken) || token == QLatin1String(kSampleQaToken) ||
            tokenEmail(server, token).has_value());
}

bool kSampleAuthorized(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    if (kSampleKnownToken(server, bearerOf(exchange->request())))
        return true;
    exchange->respondJson(401, R"({"error":"unauthenticated"})");
    return false;
}

QString kSampleIssueToken(KSampleServer &server, const QString &email)
{
    QByteArray nonce(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(nonce.begin(), nonce.end());
    const QByteArray body =
        QByteArray(kTokenVersion) + '.' + tokenBase64(email.toUtf8()) + '.' + tokenBase64(nonce);
    return QString::fromLatin1(body + '.' + tokenBase64(tokenMac(server, body)));
}

void kSampleRevokeToken(KSampleServer &server, const QString &token)
{
    if (!tokenEmail(server, token))
        return;
    QStringList revoked = server.state().value(kTokensRevoked).toStringList();
    revoked.append(token);
    server.state().insert(kTokensRevoked, revoked);
    if (server.stateDir().isEmpty())
        return;
    QFile file(server.stateDir() + QStringLiteral("/signed_out_tokens"));
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write(token.toLatin1() + '\n');
}

QString kSampleSignedInEmail(KSampleServer &server, const KLocalHttpRequest &request)
{
    const QString token = bearerOf(request);
    // A test may name the account of a token it made itself.
    const QVariant named = server.state().value(QStringLiteral("auth.email.") + token);
    if (named.isValid())
        return named.toString();
    return tokenEmail(server, token).value_or(QString());
}
