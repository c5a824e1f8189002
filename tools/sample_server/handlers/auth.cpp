// Sign-in, workspace lookup and the access rules of the demo server: two workspaces, "velmar"
// on the core host and "acme" on its own host; API calls need a token this server issued, and
// the acme host needs tenant=acme on every API call.
#include "auth.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QUuid>

namespace {

const QString kTokens = QStringLiteral("auth.tokens");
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
        const QString token = kSampleIssueToken(server);
        server.state().insert(QStringLiteral("auth.email.") + token, email);
        exchange->respondJson(200, signedInAnswer(token, request.host()));
    });

KSampleRoute logout("POST", "/api/mobile/logout.php",
                    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                        QStringList tokens = server.state().value(kTokens).toStringList();
                        tokens.removeAll(bearerOf(exchange->request()));
                        server.state().insert(kTokens, tokens);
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
            server.state().value(kTokens).toStringList().contains(token));
}

bool kSampleAuthorized(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    if (kSampleKnownToken(server, bearerOf(exchange->request())))
        return true;
    exchange->respondJson(401, R"({"error":"unauthenticated"})");
    return false;
}

QString kSampleIssueToken(KSampleServer &server)
{
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QStringList tokens = server.state().value(kTokens).toStringList();
    tokens.append(token);
    server.state().insert(kTokens, tokens);
    return token;
}

QString kSampleSignedInEmail(KSampleServer &server, const KLocalHttpRequest &request)
{
    return server.state().value(QStringLiteral("auth.email.") + bearerOf(request)).toString();
}
