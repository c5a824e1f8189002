/*
 * Runs the real client classes against KSampleServer in one long scenario: refused without a
 * session, workspace lookup, sign-in, an accepted call, then two refusals. The steps build on each
 * other, since the stored workspace and session decide where later calls go and what they carry.
 * codeOf turns an awaited error into a short text to compare.
 */
#include "handlers/auth.h"
#include "sample_server.h"
#include "test_support.h"

#include "core/api.h"
#include "core/config.h"
#include "core/session.h"
#include "core/workspace.h"
#include "screens/login/model/endpoints.h"
#include "shell/services.h"

#include <QTemporaryDir>

namespace {

// Gives status and code, such as "401 unauthenticated". No error and an error of another type both
// give "none", so a comparison with a code fails for either.
QString codeOf(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const KApiError &e) {
        return QString::number(e.status()) + ' ' + e.code();
    } catch (...) {
    }
    return "none";
}

} // namespace

// The demo server's access rules, as the client meets them.
class TestSampleAuth : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<KServices> m_root;
    std::unique_ptr<KSampleServer> m_server;

private Q_SLOTS:
    void init()
    {
        m_root = KServices::forTests(m_dir.path());
        m_server = std::make_unique<KSampleServer>(kSampleDataDir());
        // Port 0 lets the system choose a free one, so origin is read only after listen.
        QVERIFY(m_server->listen(0));
        // Both host names lead to the same server, which must tell tenants apart by the request.
        KHttpTransport::instance().setDevHosts("core.brisel.test=" + m_server->origin() +
                                               ",acme.brisel.test=" + m_server->origin());
    }
    void cleanup()
    {
        m_server.reset();
        m_root.reset();
    }

    void signInLookupAndTenantRules()
    {
        KApi &api = KApi::instance();
        QCOMPARE(codeOf(kAwaitError(api.get(KConfig::modules()))), QString("401 unauthenticated"));

        const kjson::Object acme =
            kAwait(api.post(area::login::endpoints::kTenantLookup.url(),
                            kjson::parse(R"({"code":"ACME"})").value(), {}, false));
        const auto workspace = KWorkspace::fromLookup(acme.at("workspace"));
        QVERIFY(workspace);
        QCOMPARE(workspace->host(), QString("acme.brisel.test"));
        // Stored before the sign-in, because the module calls further down are meant for the acme
        // host.
        kAwait(KWorkspaceStore::instance().set(*workspace));

        const kjson::Object login = kAwait(api.post(
            area::login::endpoints::kLogin.url(),
            kjson::parse(R"({"email":"ana@velmar.test","password":"brisel"})").value(), {}, false));
        // A missing user, or one that is not an object, becomes an empty object.
        kAwait(KSession::instance().signIn(kjson::str(login, "token"),
                                           kjson::obj(kjson::at(login, "user"))
                                               ? *kjson::obj(kjson::at(login, "user"))
                                               : kjson::Object()));
        QVERIFY(!kAwait(api.get(KConfig::modules())).empty());

        // Without tenant=acme the acme host refuses, whoever asks.
        KHttpRequest bare;
        bare.url = QUrl(KConfig::modules());
        bare.headers = {{"Authorization", QByteArray("Bearer ") + kSampleDemoToken}};
        // Sent past KApi, so nothing is added to the request. The token is the demo one, and the
        // answer is 400 rather than 401: the tenant is what is lacking.
        const KHttpResponse refused = kAwait(KHttpTransport::instance().send(bare));
        QCOMPARE(refused.status, 400);
        QCOMPARE(refused.body, QByteArray(R"({"error":"workspace_required"})"));

        // signIn accepts the token as given; the refusal comes with the next call.
        kAwait(KSession::instance().signIn("forged", kjson::Object()));
        QCOMPARE(codeOf(kAwaitError(api.get(KConfig::modules()))), QString("401 unauthenticated"));
    }
};

QTEST_GUILESS_MAIN(TestSampleAuth)
#include "tst_sample_auth.moc"
