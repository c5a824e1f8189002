/*
 * Checks the two local servers the other tests lean on, by sending real requests through the
 * shared HTTP transport. The loopback server is driven by scripts queued per method and path and
 * records what it received; the sample server answers from the data folder. Both are reached over
 * a local port, the first by its own origin and the second through a host mapping. That mapping
 * lives in the transport, which outlasts a single test, so it is cleared before each one.
 */
#include "handlers/auth.h"
#include "loopback_server.h"
#include "sample_server.h"
#include "test_support.h"

#include "core/http_transport.h"

#include <QElapsedTimer>

class TestLoopbackServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { KHttpTransport::instance().setDevHosts({}); }

    void recordsEveryRequest()
    {
        KLoopbackServer server;
        server.on("POST", "/api/x.php", KScript::json(201, R"({"ok":true})"));
        KHttpRequest request;
        request.method = "POST";
        // The encoded q tells the two cases apart: %2B must come back as a plus sign and %20 as a
        // space, giving "a+b c".
        request.url = QUrl(server.origin() + "/api/x.php?a=1&q=a%2Bb%20c");
        request.headers = {{"X-First", "1"}, {"Accept", "application/json"}, {"X-Last", "z"}};
        request.body = R"({"k":"v"})";
        const KHttpResponse response = kAwait(KHttpTransport::instance().send(request));

        QVERIFY(response.ok());
        QCOMPARE(response.status, 201);
        QCOMPARE(response.body, QByteArray(R"({"ok":true})"));
        QCOMPARE(server.requests().size(), 1);
        const KLocalHttpRequest &got = server.requests().first();
        QCOMPARE(got.method, QByteArray("POST"));
        QCOMPARE(got.path, QStringLiteral("/api/x.php"));
        QCOMPARE(got.queryValue("a"), QStringLiteral("1"));
        QCOMPARE(got.queryValue("q"), QStringLiteral("a+b c"));
        QCOMPARE(got.body, QByteArray(R"({"k":"v"})"));
        // Headers keep the order the client sent them in.
        QStringList ours;
        // The client adds headers of its own, so the list is narrowed to the three set above
        // before the order is compared.
        for (const auto &[k, v] : got.headers) {
            if (k.startsWith("X-") || k == "Accept")
                ours << QString::fromLatin1(k);
        }
        QCOMPARE(ours, (QStringList{"X-First", "Accept", "X-Last"}));
    }

    void scriptsInTurnDelayAndDrop()
    {
        KLoopbackServer server;
        // Scripts for the same method and path queue up: the first request gets 503, the second
        // gets 200 after 150 ms.
        server.on("GET", "/s", KScript::json(503, R"({"error":"x"})"));
        server.on("GET", "/s", KScript::json(200, "{}").withDelay(150));
        KHttpRequest request;
        request.url = QUrl(server.origin() + "/s");
        QCOMPARE(kAwait(KHttpTransport::instance().send(request)).status, 503);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(kAwait(KHttpTransport::instance().send(request)).status, 200);
        // The bound is 10 ms below the scripted delay, which leaves room for timer rounding.
        QVERIFY(clock.elapsed() >= 140);
        // The last script stays.
        QCOMPARE(kAwait(KHttpTransport::instance().send(request)).status, 200);

        server.on("GET", "/gone", KScript::dropped());
        request.url = QUrl(server.origin() + "/gone");
        const KHttpResponse dropped = kAwait(KHttpTransport::instance().send(request));
        // A dropped connection comes back as a response with its failure set; an exception would
        // have been rethrown by kAwait.
        QCOMPARE(dropped.failure, KHttpResponse::Failure::Network);

        request.url = QUrl(server.origin() + "/unknown");
        const KHttpResponse missing = kAwait(KHttpTransport::instance().send(request));
        // A path without a script gets a 404 with a JSON body, so a forgotten script shows up as
        // an answer and not as a hang.
        QCOMPARE(missing.status, 404);
        QCOMPARE(missing.body, QByteArray(R"({"error":"not_found"})"));
    }

    void sampleServerServesDataFiles()
    {
        KSampleServer sample(kSampleDataDir());
        // Port 0 lets the system choose a free port, so origin() is read after listening.
        QVERIFY(sample.listen(0));
        KHttpTransport::instance().setDevHosts("core.brisel.test=" + sample.origin());
        KHttpRequest request;
        request.url = QUrl("https://core.brisel.test/api/mobile/brisel/v1/modules.php");
        request.headers = {{"Authorization", QByteArray("Bearer ") + kSampleDemoToken}};
        const KHttpResponse response = kAwait(KHttpTransport::instance().send(request));
        QCOMPARE(response.status, 200);
        const auto doc = boost::json::parse(response.body.toStdString());
        QVERIFY(doc.is_object());

        request.url = QUrl("https://core.brisel.test/api/nothing/here.php");
        QCOMPARE(kAwait(KHttpTransport::instance().send(request)).status, 404);
        // Dot segments that climb above the root must end in the same 404 as an unknown file.
        request.url = QUrl("https://core.brisel.test/../../etc/passwd");
        QCOMPARE(kAwait(KHttpTransport::instance().send(request)).status, 404);
    }

private:
    // As a member it is built after the application object and serves all test functions.
    KTestRoot m_root;
};

QTEST_GUILESS_MAIN(TestLoopbackServer)
#include "tst_loopback_server.moc"
