/*
 * Sends requests through KHttpTransport to a scripted KLoopbackServer and checks both ends: the
 * response the caller gets and the requests the server recorded. A test registers answers by
 * method and path, builds a KHttpRequest, waits for the result with kAwait and then reads the
 * status or the failure kind. Server and transport are local to each run of a test, so request
 * counts start at zero. Within one test the request object is often reused, and fields set for an
 * earlier step stay in force.
 */
#include "hostile_meter.h"
#include "loopback_server.h"
#include "test_support.h"

#include "core/http_transport.h"

#include <QBuffer>

class TestHttpTransport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void devHostsReachLoopbackUnderTheLogicalUrl()
    {
        KLoopbackServer server;
        server.on("GET", "/x", KScript::json(200, R"({"a":1})"));
        KHttpTransport transport;
        // The setting is a comma-separated list of host=origin pairs. It changes only where the
        // connection goes: the response URL and the Host header keep the logical name.
        transport.setDevHosts("core.brisel.test=" + server.origin() +
                              ",acme.brisel.test=" + server.origin());

        KHttpRequest request;
        request.url = QUrl("https://core.brisel.test/x?b=2");
        const KHttpResponse response = kAwait(transport.send(request));
        QVERIFY(response.ok());
        QCOMPARE(response.status, 200);
        QCOMPARE(response.url, QUrl("https://core.brisel.test/x?b=2"));
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().first().header("Host"), QByteArray("core.brisel.test"));
        QCOMPARE(server.requests().first().queryValue("b"), QStringLiteral("2"));

        // The lookup goes by host name alone: the entry for acme has no port, yet a URL with port
        // 8443 still finds it. The port stays in the Host header.
        request.url = QUrl("https://acme.brisel.test:8443/x");
        QVERIFY(kAwait(transport.send(request)).ok());
        QCOMPARE(server.requests().last().header("Host"), QByteArray("acme.brisel.test:8443"));
    }

    void nonLoopbackTargetsAreRefused_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("private address") << "http://10.0.0.1:8080";
        QTest::newRow("public host") << "https://example.com";
        // The host is loopback here, so a check of the host alone would accept this target.
        QTest::newRow("not a url") << "ftp://127.0.0.1:21";
    }
    void nonLoopbackTargetsAreRefused()
    {
        QFETCH(QString, target);
        KHttpTransport transport;
        // Must come before setDevHosts, which logs the warning. Qt Test also fails the test if the
        // expected message never arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("BRISEL_DEV_HOSTS"));
        transport.setDevHosts("core.brisel.test=" + target);
        KHttpRequest request;
        request.url = QUrl("https://core.brisel.test/x");
        const KHttpResponse response = kAwait(transport.send(request));
        // A rejected entry does not fall back to the real host: the request is refused and no
        // transport URL exists for it.
        QCOMPARE(response.failure, KHttpResponse::Failure::Refused);
        QVERIFY(!transport.transportUrl(request.url).has_value());
    }

    void redirectsAreNotFollowed()
    {
        KLoopbackServer server;
        server.on("GET", "/r", KScript::json(302, "").withHeader("Location", "/elsewhere"));
        KHttpTransport transport;
        KHttpRequest request;
        request.url = QUrl(server.origin() + "/r");
        const KHttpResponse response = kAwait(transport.send(request));
        QCOMPARE(response.status, 302);
        // The server sent the name as "Location"; the lookup finds it in lower case.
        QCOMPARE(response.header("location"), QByteArray("/elsewhere"));
        QCOMPARE(server.requestsTo("/elsewhere").size(), 0);
    }

    void timeoutsAndLimits()
    {
        KLoopbackServer server;
        // The answer waits 2000 ms against a receive timeout of 200 ms, so the timeout comes
        // first.
        server.on("GET", "/slow", KScript::json(200, "{}").withDelay(2000));
        server.on("GET", "/big", KScript::raw(200, "text/plain", QByteArray(4096, 'x')));
        KHttpTransport transport;
        KHttpRequest request;
        request.url = QUrl(server.origin() + "/slow");
        request.receiveTimeout = std::chrono::milliseconds(200);
        QCOMPARE(kAwait(transport.send(request)).failure, KHttpResponse::Failure::ReceiveTimeout);

        request.url = QUrl(server.origin() + "/big");
        // The body has 4096 bytes, so it passes this cap. The 200 ms timeout from the step above
        // still applies.
        request.maxBodyBytes = 1000;
        QCOMPARE(kAwait(transport.send(request)).failure, KHttpResponse::Failure::TooLarge);

        // Without a length the body is cut as it arrives, not read whole first: what the
        // network layer still brings past the cap is dropped as it comes.
        KEndlessBody endless("application/json", qint64(1) << 30);
        server.onRaw("GET", "/endless", endless.handler());
        request.url = QUrl(server.origin() + "/endless");
        request.maxBodyBytes = 4 * KEndlessBody::kChunk;
        // Replaces the 200 ms left from the first step, so that the body cap and not the clock
        // ends this transfer.
        request.receiveTimeout = std::chrono::seconds(60);
        const KHostileMeter meter;
        QCOMPARE(kAwait(transport.send(request)).failure, KHttpResponse::Failure::TooLarge);
        // Fewer bytes written than the full 1 GiB shows that the transfer was cut while the body
        // was still being sent.
        QVERIFY2(endless.written() < (qint64(1) << 30),
                 qPrintable(QString::number(endless.written())));
        QVERIFY2(meter.peakGrowthMiB() < KHostileMeter::peakBoundMiB(64),
                 qPrintable(QString::number(meter.peakGrowthMiB())));
        endless.stop();

        // With the server gone the failure is Network, not one of the two limits, although both
        // are still set on the request.
        server.stop();
        request.url = QUrl(server.origin() + "/big");
        QCOMPARE(kAwait(transport.send(request)).failure, KHttpResponse::Failure::Network);
    }

    // A connection that closes after the server read the request, before any answer: the server
    // may have carried it out. Qt sends a request again by itself in that case (a kept-alive
    // connection that went stale looks the same); one that is not idempotent must not reach the
    // server a second time, and fails as a lost connection.
    void aDroppedRequestIsSentAgainOnlyWhenIdempotent_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("streamed");
        QTest::addColumn<bool>("warm"); // a kept-alive connection exists from an earlier answer
        QTest::addColumn<bool>("resent");
        QTest::newRow("POST on a kept-alive connection")
            << QByteArray("POST") << QByteArray(R"({"a":1})") << false << true << false;
        QTest::newRow("POST on a new connection")
            << QByteArray("POST") << QByteArray(R"({"a":1})") << false << false << false;
        // The method decides, not the presence of a body: an empty POST is not repeated either.
        QTest::newRow("POST without a body")
            << QByteArray("POST") << QByteArray() << false << true << false;
        QTest::newRow("POST of a streamed file")
            << QByteArray("POST") << QByteArray(70000, 'f') << true << true << false;
        QTest::newRow("PATCH") << QByteArray("PATCH") << QByteArray(R"({"a":1})") << false << true
                               << false;
        // GET and PUT are idempotent in HTTP, so a second arrival is allowed and expected.
        QTest::newRow("GET") << QByteArray("GET") << QByteArray() << false << true << true;
        QTest::newRow("PUT") << QByteArray("PUT") << QByteArray(R"({"a":1})") << false << true
                             << true;
    }
    void aDroppedRequestIsSentAgainOnlyWhenIdempotent()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, body);
        QFETCH(bool, streamed);
        QFETCH(bool, warm);
        QFETCH(bool, resent);
        KLoopbackServer server;
        server.on("GET", "/warm", KScript::json(200, "{}"));
        // Dropped the first time; a second arrival is answered, as a server that filed it twice.
        server.on(method, "/file", KScript::dropped());
        // Scripts for one path are used in the order they were added, and the last one keeps
        // answering. So arrival one is dropped, and arrivals two and three get this body.
        server.on(method, "/file", KScript::json(200, R"({"filed":2})"));
        KHttpTransport transport;
        KHttpRequest request;
        // Leaves a kept-alive connection behind, which the request under test can then reuse.
        if (warm) {
            request.url = QUrl(server.origin() + "/warm");
            QVERIFY(kAwait(transport.send(request)).ok());
        }
        request.method = method;
        request.url = QUrl(server.origin() + "/file");
        if (streamed) {
            auto file = std::make_shared<QBuffer>();
            file->setData(body);
            QVERIFY(file->open(QIODevice::ReadOnly));
            request.bodyDevice = std::move(file);
        } else {
            request.body = body;
        }
        const KHttpResponse response = kAwait(transport.send(request));
        // The arrivals are counted after things have settled; counted at once, a late second
        // arrival could be overlooked.
        QVERIFY(kSettle());
        const QList<KLocalHttpRequest> arrived = server.requestsTo("/file");
        QCOMPARE(arrived.size(), resent ? 2 : 1);
        QCOMPARE(arrived.first().body, body);
        if (resent) {
            QVERIFY(response.ok());
            // This body belongs to the second script, so the answer came from the repeated
            // request.
            QCOMPARE(response.body, QByteArray(R"({"filed":2})"));
        } else {
            QCOMPARE(response.failure, KHttpResponse::Failure::Network);
        }

        // The same request on a healthy connection is answered as before.
        request.url = QUrl(server.origin() + "/file");
        // The first send has read the device, so it must be rewound or the body would not be sent
        // from its start again.
        if (streamed)
            QVERIFY(request.bodyDevice->seek(0));
        const KHttpResponse again = kAwait(transport.send(request));
        QVERIFY(again.ok());
        QCOMPARE(server.requestsTo("/file").last().body, body);
    }
};

QTEST_GUILESS_MAIN(TestHttpTransport)
#include "tst_http_transport.moc"
