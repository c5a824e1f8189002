/*
 * Runs BriselMailHost against a loopback server and checks the tickets it mints, the failures it
 * reports, the owner string it builds and the route that opens the mail screen. The ticket tests
 * script the endpoint on the server, call the host, then look at the requests that arrived;
 * failures go through mintFailure, which gives back the typed error. Workspace and session are
 * shared singletons, so the environment has to be built before the host is used.
 */
#include "screen_test_env.h"

#include "core/session_expiry_bus.h"
#include "kits/mail/mail.h"
#include "nav/area_registry.h"
#include "screens/hosts/mail_host.h"

#include <QAbstractButton>
#include <QTest>

namespace {

const QString kTicketPath = "/api/mobile/brisel/v1/mail_ticket.php";

/// The environment in the core workspace (whose host the loopback server also answers).
class CoreEnv : public KScreenTestEnv {
public:
    CoreEnv() : KScreenTestEnv(QSize(420, 860), {QStringLiteral("core.brisel.test")})
    {
        // Runs after the base constructor, so the core workspace replaces whichever one the base
        // left active.
        KWorkspaceStore::instance().applyEphemeral(KWorkspace::core());
    }
};

// Awaits the mint and rethrows its exception to recover the type. Another exception type comes
// back as status -1, which no test here expects, so it shows as a failed comparison instead of
// escaping the test.
velmail::ApiError mintFailure(BriselMailHost &host)
{
    const std::exception_ptr error = kAwaitError(host.mintTicket());
    try {
        std::rethrow_exception(error);
    } catch (const velmail::ApiError &failure) {
        return failure;
    } catch (...) {
    }
    return velmail::ApiError(-1, QStringLiteral("not an ApiError"));
}

} // namespace

class TestMailHost : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void noTicketsOutsideTheCoreWorkspace()
    {
        KScreenTestEnv env;
        BriselMailHost host;
        const velmail::ApiError failure = mintFailure(host);
        QCOMPARE(failure.status(), 403);
        QCOMPARE(failure.code(), QString("forbidden"));
        QVERIFY(failure.message().isEmpty());
        // A request started by mistake gets the chance to arrive; without this the empty list
        // could merely mean "not yet".
        kDrainEvents();
        QVERIFY(env.server->requests().isEmpty());
    }

    // A failStatus of 0 marks the rows where minting succeeds. A numeric ott reads as its digits,
    // so 12345 gives "12345". A 200 answer with an absent or empty ott becomes 401 invalid_code,
    // while a refusal keeps the server's own status and error code.
    void ticketAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("ticket");
        QTest::addColumn<int>("failStatus");
        QTest::addColumn<QString>("failCode");
        QTest::newRow("text") << 200 << QByteArray(R"({"ott":"T1"})") << "T1" << 0 << "";
        QTest::newRow("number") << 200 << QByteArray(R"({"ott":12345})") << "12345" << 0 << "";
        QTest::newRow("absent") << 200 << QByteArray("{}") << "" << 401 << "invalid_code";
        QTest::newRow("empty") << 200 << QByteArray(R"({"ott":""})") << "" << 401 << "invalid_code";
        QTest::newRow("refused") << 409 << QByteArray(R"({"error":"busy","message":"x"})") << ""
                                 << 409 << "busy";
    }
    void ticketAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, ticket);
        QFETCH(int, failStatus);
        QFETCH(QString, failCode);
        CoreEnv env;
        env.server->on("POST", kTicketPath, KScript::json(status, answer));
        BriselMailHost host;
        if (failStatus == 0) {
            QCOMPARE(kAwait(host.mintTicket()), ticket);
        } else {
            const velmail::ApiError failure = mintFailure(host);
            QCOMPARE(failure.status(), failStatus);
            QCOMPARE(failure.code(), failCode);
            // Holds for the refused row too: the server's message "x" is not passed on.
            QVERIFY(failure.message().isEmpty());
            QVERIFY(failure.data().empty());
        }
        const auto posts = env.server->requestsTo(kTicketPath);
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().header("Authorization"), QByteArray("Bearer T"));
        QCOMPARE(posts.first().body, QByteArray("{}"));
        // The header may carry the loopback port, so just the part before the first colon is
        // compared.
        QCOMPARE(QString::fromLatin1(posts.first().header("Host")).section(':', 0, 0),
                 QString("core.brisel.test"));
    }

    void offlineTicketRequest()
    {
        CoreEnv env;
        env.server->on("POST", kTicketPath, KScript::dropped());
        BriselMailHost host;
        const velmail::ApiError offline = mintFailure(host);
        // Here 0 is the status of a real failure, one with no HTTP answer behind it.
        QCOMPARE(offline.status(), 0);
        QCOMPARE(offline.code(), QString("network"));
    }

    void expiredTicketRequestSignalsTheShellFirst()
    {
        CoreEnv env;
        BriselMailHost host;
        env.server->on("POST", kTicketPath, KScript::json(401, R"({"error":"expired"})"));
        // Stays false unless a velmail::ApiError arrives and the bus has already expired by then,
        // so a wrong exception type fails the test as well.
        bool expiredFirst = false;
        const std::exception_ptr error = kAwaitError(host.mintTicket());
        try {
            std::rethrow_exception(error);
        } catch (const velmail::ApiError &failure) {
            QCOMPARE(failure.status(), 401);
            expiredFirst = KSessionExpiryBus::instance().expired();
        } catch (...) {
        }
        QVERIFY(expiredFirst);
    }

    // With both ids present, id wins over user_id; with neither, nothing follows the colon.
    void ownerNamesWorkspaceAndUser_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QString>("owner");
        QTest::newRow("id") << QByteArray(R"({"id":7,"user_id":12})") << "velmar:7";
        QTest::newRow("user_id") << QByteArray(R"({"user_id":12})") << "velmar:12";
        QTest::newRow("neither") << QByteArray(R"({"name":"x"})") << "velmar:";
    }
    void ownerNamesWorkspaceAndUser()
    {
        QFETCH(QByteArray, user);
        QFETCH(QString, owner);
        CoreEnv env;
        kAwait(KSession::instance().signIn("T", kjson::parse(user)->as_object()));
        QCOMPARE(BriselMailHost().owner(), owner);
    }

    void routeOpensTheKitWithAFreshHostEachTime()
    {
        CoreEnv env;
        // The second round shows that closing leaves the route able to open again: the depth goes
        // from 1 to 2 and back each time.
        for (int i = 0; i < 2; ++i) {
            auto opening = KNav::instance().open("native_mail");
            QVERIFY(kWaitFor([&] { return env.navigator->depth() == 2; }));
            auto *screen = qobject_cast<NativeMailScreen *>(env.navigator->top());
            QVERIFY(screen);
            QVERIFY(screen->embedded());
            // The kit's close action pops the mail page.
            auto *close = screen->embedded()->findChild<QAbstractButton *>("close");
            QVERIFY(close);
            close->click();
            QVERIFY(kWaitFor([&] { return env.navigator->depth() == 1; }));
        }
    }
};

QTEST_MAIN(TestMailHost)
#include "tst_mail_host.moc"
