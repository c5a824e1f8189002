// The signed-in user's account:
//   GET  /api/mobile/brisel/v1/account.php   the profile (with a photo), the web account page on
//        the workspace's own host, the privacy policy and a pending deletion request, if any
//   POST /api/mobile/brisel/v1/account.php   {"action":"set_lang","lang":…} stores the language
//        notifications arrive in; {"action":"delete_request","note":…,"platform":…} keeps the
//        request with its time; anything else 422
//   DELETE /api/mobile/push_register.php     forgets the device's push token
// State: "account/lang", "account/delete_request".
#include "sample_company.h"
#include "sample_server.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString accountHost(const KLocalHttpRequest &request)
{
    const QString host = request.host();
    return host.isEmpty() ? QStringLiteral("acme.brisel.test") : host;
}

void accountReply(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
                  const QJsonObject &body)
{
    kSampleJson(exchange, status, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

const KSampleRoute
    kAccountGet("GET", "/api/mobile/brisel/v1/account.php",
                [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                    const QString host = accountHost(exchange->request());
                    // Her role and department are the company's, in the asked language.
                    const KSamplePerson &person = kSampleDemoPerson();
                    const KSampleLang lang = kSampleLangOf(exchange->request());
                    QJsonObject answer{
                        {"ok", true},
                        {"profile", QJsonObject{{"name", "Ana Lima"},
                                                {"email", "ana@velmar.test"},
                                                {"role_label", kSampleRoleOf(person, lang)},
                                                {"department", kSampleDepartmentOf(person, lang)},
                                                {"photo_url", "/uploads/staff/ana-lima.png"}}},
                        {"web_url", "https://" + host + "/conta"},
                        {"privacy_url", "https://brisel.test/privacidade"},
                        {"lang", server.state().value("account/lang").toString()},
                        {"delete_request", QJsonValue::Null}};
                    const QVariant pending = server.state().value("account/delete_request");
                    if (pending.isValid())
                        answer.insert("delete_request",
                                      QJsonDocument::fromJson(pending.toByteArray()).object());
                    accountReply(exchange, 200, answer);
                });

const KSampleRoute kAccountPost(
    "POST", "/api/mobile/brisel/v1/account.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
        const QString action = body.value("action").toString();
        if (action == u"set_lang") {
            server.state().insert("account/lang", body.value("lang").toString());
            accountReply(exchange, 200, {{"ok", true}});
            return;
        }
        if (action == u"delete_request") {
            const QJsonObject request{
                {"note", body.value("note").toString()},
                {"platform", body.value("platform").toString()},
                {"created_at", kSampleJapanNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}};
            server.state().insert("account/delete_request",
                                  QJsonDocument(request).toJson(QJsonDocument::Compact));
            accountReply(exchange, 200, {{"ok", true}, {"delete_request", request}});
            return;
        }
        accountReply(exchange, 422, {{"ok", false}, {"message", "Ação desconhecida."}});
    });

const KSampleRoute kPushForget("DELETE", "/api/mobile/push_register.php",
                               [](KSampleServer &, std::shared_ptr<KLocalHttpExchange> exchange) {
                                   accountReply(exchange, 200, {{"ok", true}});
                               });

} // namespace
