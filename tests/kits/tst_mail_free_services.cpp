/*
 * Checks the clients for free mailboxes, the profile kit's transport and the SaaS endpoint at the
 * level of requests and parsed answers, with no screens. The parsing tests feed small JSON texts
 * to the value types and compare the defaults they fall back to. The request tests script the
 * local service, await one call at a time and compare the last recorded request with exact bytes.
 * The SaaS tests also depend on the stored token: it has to be written to the secure box first and
 * then picked up with load(), because the API object is a shared instance.
 */
#include "mail_test_env.h"

#include "core/secure_box.h"
#include "kits/mail/free_api.h"
#include "kits/mail/saas_api.h"
#include "multipart.h"

#include <QTemporaryDir>

using namespace mail_test;

namespace {

// This path lies outside kApi and is called on another host, so the tests look it up with
// requestsTo() and not with the environment's to().
const QString kSaas = QStringLiteral("/api/velmail/saas.php");

// Dereferences the parse result without a check, so the text has to be valid JSON with an object
// at the top.
kjson::Object objectOf(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

// Reads the secure box directly and not through SaasApi, so a test can tell the stored token from
// the one held in memory. Nothing stored gives an empty optional.
std::optional<QString> stored(const char *key)
{
    return kAwait(KSecureBox::instance().read(QString::fromLatin1(key)));
}

} // namespace

class TestMailFreeServices : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The default port follows from direction and security: 993 or 143 for incoming mail, 465 or
    // 587 for outgoing, the second of each pair with starttls.
    void serversReadTheirDefaults_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("incoming");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("security");
        QTest::newRow("absent incoming") << QByteArray("null") << true << "" << 993 << "ssl";
        QTest::newRow("not a map") << QByteArray("[1]") << true << "" << 993 << "ssl";
        QTest::newRow("starttls incoming")
            << QByteArray("{\"host\":\"imap.x\",\"security\":\"starttls\"}") << true << "imap.x"
            << 143 << "starttls";
        QTest::newRow("starttls outgoing")
            << QByteArray("{\"security\":\"starttls\"}") << false << "" << 587 << "starttls";
        QTest::newRow("outgoing ssl") << QByteArray("{}") << false << "" << 465 << "ssl";
        // The comparison is case-sensitive, so "STARTTLS" is not recognised and falls back to ssl.
        // A port that was given stays, here 25, even though it is no default.
        QTest::newRow("other security is ssl")
            << QByteArray("{\"security\":\"STARTTLS\",\"port\":25}") << false << "" << 25 << "ssl";
        // A number written as text is accepted: "465" replaces the incoming default of 993. The
        // next row shows that text which is no number leaves the default in place.
        QTest::newRow("port as text")
            << QByteArray("{\"port\":\"465\"}") << true << "" << 465 << "ssl";
        QTest::newRow("port not a number")
            << QByteArray("{\"port\":\"abc\"}") << true << "" << 993 << "ssl";
    }
    void serversReadTheirDefaults()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, incoming);
        const std::optional<kjson::Value> value = kjson::parse(json);
        // fromJson takes a pointer to the value. The "absent incoming" row passes a pointer to a
        // JSON null, and that has to read like a server without any settings.
        const velmail::FreeServer server = velmail::FreeServer::fromJson(&*value, incoming);
        QTEST(server.host, "host");
        QTEST(server.port, "port");
        QTEST(server.security, "security");
    }

    void freeAccountAndDiscoveryRead()
    {
        // The entry 1 is no object and is skipped, so two mailboxes remain. Only a real JSON true
        // marks one as primary; the text "true" on the first does not.
        const velmail::FreeAccount plain = velmail::FreeAccount::fromJson(
            objectOf("{\"email\":\"a@x.test\",\"mailboxes\":[1,{\"email\":\"b@x.test\","
                     "\"primary\":\"true\"},{\"email\":\"c@x.test\",\"primary\":true}]}"));
        // The object has no maxMailboxes, and the default is 3. The two checks further down show
        // that "5" as text is read as 5 and "x" falls back to 3 again.
        QCOMPARE(plain.maxMailboxes, 3);
        QCOMPARE(plain.mailboxes.size(), 2);
        QVERIFY(!plain.mailboxes[0].primary);
        QVERIFY(plain.mailboxes[1].primary);
        QCOMPARE(velmail::FreeAccount::fromJson(objectOf("{\"maxMailboxes\":\"5\"}")).maxMailboxes,
                 5);
        QCOMPARE(velmail::FreeAccount::fromJson(objectOf("{\"maxMailboxes\":\"x\"}")).maxMailboxes,
                 3);

        // An empty answer counts as manual set-up, not as a guess.
        const velmail::FreeDiscovery none = velmail::FreeDiscovery::fromJson({});
        QVERIFY(none.manual());
        QVERIFY(!none.guess());
        const velmail::FreeDiscovery guess = velmail::FreeDiscovery::fromJson(
            objectOf("{\"source\":\"guess\",\"provider\":{\"name\":\"P\"},\"appPassword\":1}"));
        QVERIFY(guess.guess());
        QCOMPARE(guess.provider, QStringLiteral("P"));
        // As with primary, the number 1 is not taken for true.
        QVERIFY(!guess.appPassword);

        // The service's language codes differ from the app's in places: "fil" is sent as "tl", and
        // a language that is not supported, such as "vi", becomes "en".
        QCOMPARE(velmail::FreeApi::langOf("fil"), QStringLiteral("tl"));
        QCOMPARE(velmail::FreeApi::langOf("ja"), QStringLiteral("ja"));
        QCOMPARE(velmail::FreeApi::langOf("pt"), QStringLiteral("pt"));
        QCOMPARE(velmail::FreeApi::langOf("vi"), QStringLiteral("en"));
        // Host names are trimmed on the way out, so blanks typed around them never reach the
        // service.
        QCOMPARE(
            velmail::FreeServer({QStringLiteral(" imap.x "), 993, QStringLiteral("ssl")}).toJson(),
            objectOf("{\"host\":\"imap.x\",\"port\":993,\"security\":\"ssl\"}"));
    }

    // Runs discovery, account, add and remove one after the other on one environment. Bodies are
    // compared as bytes, which fixes the order of the keys too.
    void freeRequestsGoOut()
    {
        MailEnv env;
        env.server->on("POST", kApi + "free/discover",
                       KScript::json(200, "{\"email\":\"x@gmail.test\",\"source\":\"known\","
                                          "\"smtp\":{\"security\":\"starttls\"}}"));
        env.server->on("GET", kApi + "free/me", KScript::json(200, "{}"));
        env.server->on("POST", kApi + "accounts/add", KScript::json(200, "{\"ok\":true}"));
        env.server->on("POST", kApi + "accounts/remove", KScript::json(200, "{\"ok\":true}"));
        env.server->on("GET", kApi + "saas/me", KScript::json(200, "{\"plan\":\"p\"}"));
        velmail::FreeApi api;

        // Discovery goes out without the bearer even while signed in.
        const velmail::FreeDiscovery found =
            kAwait(api.discover("  x@gmail.test ", velmail::FreeApi::langOf("fil")));
        const KLocalHttpRequest discover = env.to("free/discover").last();
        QVERIFY(!discover.hasHeader("Authorization"));
        // The address is trimmed, and the language has already been mapped by langOf().
        QCOMPARE(discover.body, QByteArray("{\"email\":\"x@gmail.test\",\"lang\":\"tl\"}"));
        // The scripted answer has no imap part, so host, port and security all come from the
        // incoming defaults. The smtp part gives only starttls, and 587 follows from that.
        QCOMPARE(found.imap.host, QString());
        QCOMPARE(found.imap.port, 993);
        QCOMPARE(found.imap.security, QStringLiteral("ssl"));
        QCOMPARE(found.smtp.port, 587);

        const velmail::FreeAccount account = kAwait(api.me());
        // An empty object is a valid account: the default limit and no mailboxes.
        QCOMPARE(account.maxMailboxes, 3);
        QVERIFY(account.mailboxes.isEmpty());
        QCOMPARE(env.to("free/me").last().header("Authorization"), QByteArray("Bearer K1"));

        // Address, hosts and user name lose their outer blanks, but the password " p w " goes out
        // unchanged, since blanks can be part of a password.
        kAwait(api.addMailbox(" b@x.test ", " p w ", {QStringLiteral("imap.x"), 993, "ssl"},
                              {QStringLiteral(" smtp.x"), 587, "starttls"}, " b ", "en"));
        QCOMPARE(env.to("accounts/add").last().body,
                 QByteArray("{\"email\":\"b@x.test\",\"password\":\" p w \",\"imap\":{\"host\":"
                            "\"imap.x\",\"port\":993,\"security\":\"ssl\"},\"smtp\":{\"host\":"
                            "\"smtp.x\",\"port\":587,\"security\":\"starttls\"},\"username\":"
                            "\"b\",\"lang\":\"en\"}"));
        kAwait(api.removeMailbox("b@x.test"));
        QCOMPARE(env.to("accounts/remove").last().body, QByteArray("{\"email\":\"b@x.test\"}"));
        QCOMPARE(kAwait(velmail::saasMailboxInfo()), objectOf("{\"plan\":\"p\"}"));
    }

    // The profile kit knows its own exception type, so the transport has to translate a refusal
    // into it, keeping the service's code and message. Downloads of bytes are the exception.
    void profileTransportSpeaksTheProfileKitsErrors()
    {
        MailEnv env;
        env.server->on(
            "GET", kApi + "free/profile",
            KScript::json(403, "{\"error\":\"no_free\",\"message\":\"Só contas free.\"}"));
        env.server->on("POST", kApi + "free/profile/photo", KScript::json(200, "{\"ok\":true}"));
        env.server->on("GET", kApi + "free/profile/postal", KScript::json(200, "{\"list\":[]}"));
        env.server->on("GET", kApi + "free/profile/file/x.jpg", KScript::json(404, "{}"));
        velmail::FreeProfileTransport transport;

        // The exception is caught by hand because its type is part of what is tested; a different
        // type would escape the catch and fail the test.
        try {
            kAwait(transport.getJson("free/profile", {}));
            QFAIL("the refusal should fail");
        } catch (const VelmarProfileException &e) {
            QCOMPARE(e.code(), QStringLiteral("no_free"));
            QCOMPARE(e.message(), std::optional<QString>(QStringLiteral("Só contas free.")));
        }
        // The map given to getJson() becomes the query string of the request.
        kAwait(transport.getJson("free/profile/postal", {{"zip", "1000001"}}));
        QCOMPARE(env.to("free/profile/postal").last().target,
                 QByteArray("/api/mobile/v1/free/profile/postal?zip=1000001"));

        QTemporaryDir dir;
        const QString path = dir.filePath("face.png");
        {
            // The inner block closes the file, which writes its bytes out before postFile() reads
            // it by path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("JPEGBYTES");
        }
        kAwait(transport.postFile("free/profile/photo", {{"kind", "face"}}, path));
        const std::optional<QList<KSamplePart>> parts =
            kSampleMultipart(env.to("free/profile/photo").last());
        QVERIFY(parts);
        // The form fields come before the file part, and nothing else is added.
        QCOMPARE(parts->size(), 2);
        QCOMPARE(parts->at(0).name, QStringLiteral("kind"));
        QCOMPARE(parts->at(0).value, QByteArray("face"));
        const KSamplePart *file = kSamplePart(*parts, "file");
        QVERIFY(file);
        // The part is sent as "photo.jpg" although the local file is "face.png", so the name on
        // the device does not leave it.
        QCOMPARE(file->fileName, QStringLiteral("photo.jpg"));
        QCOMPARE(file->value, QByteArray("JPEGBYTES"));

        // Byte downloads keep the kit's own failure.
        QCOMPARE(failureOf(kAwaitError(transport.getBytes("free/profile/file/x.jpg"))).status(),
                 404);

        // Offline: the kit client's code and no message, so the profile kit says "offline".
        env.server->stop();
        // This goes through the profile client and not the bare transport, to show that the
        // failure arrives unchanged at the layer the kit uses.
        try {
            kAwait(velmail::freeProfileClient().load());
            QFAIL("an offline load should fail");
        } catch (const VelmarProfileException &e) {
            QCOMPARE(e.code(), QStringLiteral("network"));
            QVERIFY(!e.message());
        }
    }

    // Checks host, query, headers and body of the two push-preference calls. The answer is handed
    // back as the service sent it.
    void saasCallsTheCoreHost()
    {
        MailEnv env;
        // The language is set explicitly because it shows up in the query, in a header and in the
        // body below.
        kAwait(env.state().setLanguage(QStringLiteral("en")));
        // load() takes the token from the secure box, so the write has to come first. Loading
        // again matters because the instance is shared and may still hold what an earlier test
        // left.
        kAwait(KSecureBox::instance().write("saas_token", "S1"));
        velmail::SaasApi &saas = velmail::SaasApi::instance();
        kAwait(saas.load());
        QCOMPARE(saas.token(), std::optional<QString>(QStringLiteral("S1")));
        env.server->on("GET", kSaas, KScript::json(200, "{\"title\":\"T\",\"categories\":[]}"));
        env.server->on("POST", kSaas, KScript::json(200, "{\"title\":\"T2\"}"));

        velmail::VelmailSaasPushBackend backend;
        QCOMPARE(kAwait(backend.prefs()), objectOf("{\"title\":\"T\",\"categories\":[]}"));
        // Saving goes to the same path later on, so the request is taken now, while it is still
        // the last one.
        const KLocalHttpRequest get = env.server->requestsTo(kSaas).last();
        QCOMPARE(get.host(), QStringLiteral("core.brisel.test"));
        QCOMPARE(get.target, QByteArray("/api/velmail/saas.php?action=notify_prefs&lang=en"));
        const QList<std::pair<QByteArray, QByteArray>> expected{{"Accept", "application/json"},
                                                                {"X-Velmail-Platform", "android"},
                                                                {"X-Velmail-Dist", "store"},
                                                                {"X-Velmail-Lang", "en"},
                                                                {"Authorization", "Bearer S1"}};
        // Compared one by one, so headers that the HTTP client adds on its own do not disturb the
        // test.
        for (const auto &[name, value] : expected)
            QCOMPARE(get.header(name), value);

        // The page's language is not the service's.
        QCOMPARE(kAwait(backend.savePrefs(objectOf("{\"limits\":{\"push\":true}}"), "ja")),
                 objectOf("{\"title\":\"T2\"}"));
        const KLocalHttpRequest post = env.server->requestsTo(kSaas).last();
        // A GET carries the language in the query; a POST has it in the body and only the action
        // in the query.
        QCOMPARE(post.target, QByteArray("/api/velmail/saas.php?action=notify_prefs"));
        QCOMPARE(post.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(post.body,
                 QByteArray("{\"changes\":{\"limits\":{\"push\":true}},\"lang\":\"en\"}"));
    }

    // Covers three kinds of failure: a refusal inside a 200 answer, an error page that is not
    // JSON, and a rejected token. The last column says whether the token must survive.
    void saasFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("tokenKept");
        // An answer with "ok":false counts as a failure even with status 200, and the error keeps
        // that status.
        QTest::newRow("ok false") << 200 << QByteArray("application/json")
                                  << QByteArray("{\"ok\":false,\"error\":\"x\"}") << "x"
                                  << "" << true;
        // Without JSON there is no code to read, so one is made from the status: 502 gives
        // "http_502".
        QTest::newRow("html 502") << 502 << QByteArray("text/html")
                                  << QByteArray("<html>Bad gateway</html>") << "http_502"
                                  << "" << true;
        // A 401 is the one row in which the token is dropped.
        QTest::newRow("401 with a code")
            << 401 << QByteArray("application/json")
            << QByteArray("{\"error\":\"token_expired\",\"message\":\"Again\"}") << "token_expired"
            << "Again" << false;
    }
    void saasFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(bool, tokenKept);
        MailEnv env;
        kAwait(KSecureBox::instance().write("saas_token", "S1"));
        velmail::SaasApi &saas = velmail::SaasApi::instance();
        kAwait(saas.load());
        int answered = 0;
        // The first request gets the row's failure and later ones an empty object, so the calls
        // further down succeed on the same route.
        env.server->on("GET", kSaas, [&](const KLocalHttpRequest &) {
            return ++answered == 1 ? KScript::raw(status, contentType, body)
                                   : KScript::json(200, "{}");
        });
        const velmail::ApiError failure = failureOf(kAwaitError(saas.call()));
        QCOMPARE(failure.status(), status);
        QTEST(failure.code(), "code");
        QTEST(failure.message(), "message");
        if (status == 502)
            QVERIFY(failure.data().empty());
        // Memory and secure box are checked separately: a token dropped from only one of them
        // would either still be sent now or return with the next load().
        QCOMPARE(bool(saas.token()), tokenKept);
        QCOMPARE(bool(stored("saas_token")), tokenKept);

        // Without a token nothing is sent as a bearer, and no answer is status 0 "network".
        kAwait(KSecureBox::instance().remove("saas_token"));
        // Removing the entry does not by itself change what the instance holds; load() makes it
        // notice that the token is gone.
        kAwait(saas.load());
        kAwait(saas.call());
        QVERIFY(!env.server->requestsTo(kSaas).last().hasHeader("Authorization"));
        env.server->stop();
        const velmail::ApiError offline = failureOf(kAwaitError(saas.call()));
        QCOMPARE(offline.status(), 0);
        QCOMPARE(offline.code(), QStringLiteral("network"));
        QVERIFY(offline.data().empty());
    }
};

// The moc code for the class above is included after it, because the class exists only in this
// .cpp file.
QTEST_MAIN(TestMailFreeServices)
#include "tst_mail_free_services.moc"
