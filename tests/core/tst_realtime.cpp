#include "test_support.h"

#include "core/realtime.h"
#include "core/timing_scale.h"
#include "loopback_server.h"

#include <QElapsedTimer>

#include <memory>

namespace {

// Every delay at 1/100: the 10 s retry takes 100 ms, the 70 s silence 700 ms.
constexpr double kScale = 0.01;

int scaled(std::chrono::milliseconds delay)
{
    return KTimingScale::ms(delay);
}

// A client under test with what it reported.
struct Probe {
    QStringList events;
    QList<bool> connections;
    int urlAsks = 0;
    std::optional<QUrl> url;
    bool providerThrows = false;
    std::unique_ptr<VudRealtime> client;
    QElapsedTimer sinceAsk;
    QList<qint64> askTimes; // ms since the probe started

    explicit Probe(std::optional<QUrl> streamUrl) : url(std::move(streamUrl))
    {
        sinceAsk.start();
        client = std::make_unique<VudRealtime>([this](const QString &name) { events << name; },
                                               [this](bool connected) { connections << connected; },
                                               [this]() { return provide(); }, "BriselNative");
    }
    QCoro::Task<std::optional<QUrl>> provide()
    {
        ++urlAsks;
        askTimes << sinceAsk.elapsed();
        if (providerThrows)
            throw std::runtime_error("token call failed");
        std::optional<QUrl> answer = url; // QCoro moves from what co_return names
        co_return answer;
    }
};

QUrl streamUrl()
{
    return QUrl(QStringLiteral("https://core.brisel.test/rt/events?t=abc"));
}

} // namespace

class TestRealtime : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KTestRoot> m_root;
    std::unique_ptr<KLoopbackServer> m_server;
    // The open stream of the last request, kept by the test.
    std::shared_ptr<KLocalHttpExchange> m_stream;

    void serveStream(const QByteArray &first = ": hi\n\n")
    {
        m_server->onRaw("GET", "/rt/events", [this, first](auto exchange) {
            m_stream = exchange;
            exchange->startStream(200, {{"Content-Type", "text/event-stream"}});
            if (!first.isEmpty())
                exchange->write(first);
        });
    }

private slots:
    void init()
    {
        KTimingScale::setFactor(kScale);
        m_root = std::make_unique<KTestRoot>();
        m_server = std::make_unique<KLoopbackServer>();
        m_server->mapHosts({"core.brisel.test"});
        m_stream.reset();
    }
    void cleanup()
    {
        m_stream.reset();
        m_server.reset();
        m_root.reset();
        KTimingScale::setFactor(1);
    }

    void noUrlMakesNoRequestAndRetriesAfterAMinute()
    {
        Probe probe(std::nullopt);
        probe.client->start();
        QVERIFY(kWaitFor([&] { return probe.urlAsks >= 2; }));
        QVERIFY(probe.askTimes.at(1) - probe.askTimes.at(0) >=
                scaled(VudRealtime::kNoUrlRetry) * 9 / 10);
        QVERIFY(m_server->requests().isEmpty());
        QVERIFY(probe.connections.isEmpty());
    }

    void sendsTheStreamHeadersWithoutCredentials()
    {
        serveStream();
        Probe probe(streamUrl());
        probe.client->start();
        QVERIFY(kWaitFor([&] { return probe.client->connected(); }));
        const KLocalHttpRequest request = m_server->requests().constFirst();
        QCOMPARE(request.target, QByteArray("/rt/events?t=abc"));
        QCOMPARE(request.header("Accept"), QByteArray("text/event-stream"));
        QCOMPARE(request.header("User-Agent"), QByteArray("BriselNative"));
        QVERIFY(!request.hasHeader("Authorization"));
        QVERIFY(!request.hasHeader("Cookie"));
        QCOMPARE(probe.connections, QList<bool>{true});
    }

    void refusedStatusIsDrainedAndRetriedAfterThirtySeconds_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("401") << 401;
        QTest::newRow("404") << 404;
        QTest::newRow("503") << 503;
    }
    void refusedStatusIsDrainedAndRetriedAfterThirtySeconds()
    {
        QFETCH(int, status);
        m_server->on("GET", "/rt/events",
                     KScript::raw(status, "text/plain", ": not a stream\n\nevent: x\n\n"));
        Probe probe(streamUrl());
        probe.client->start();
        QVERIFY(kWaitFor([&] { return m_server->requestsTo("/rt/events").size() >= 2; }));
        QVERIFY(probe.askTimes.at(1) - probe.askTimes.at(0) >=
                scaled(VudRealtime::kRefusedRetry) * 9 / 10);
        QVERIFY(probe.connections.isEmpty());
        QVERIFY(probe.events.isEmpty());
    }

    void readsEventsAndLife()
    {
        serveStream(QByteArray());
        Probe probe(streamUrl());
        probe.client->start();
        QVERIFY(kWaitFor([&] { return m_stream != nullptr; }));
        // Events alone deliver but never count as life.
        m_stream->write("event:  calendar_changed \n\n");
        QVERIFY(kWaitFor([&] { return probe.events.size() == 1; }));
        QCOMPARE(probe.events, QStringList{"calendar_changed"});
        QVERIFY(!probe.client->connected());
        m_stream->write("\n\nevent: first\nevent: second\nid: 3\n\n");
        QVERIFY(kWaitFor([&] { return probe.events.size() == 2; }));
        QCOMPARE(probe.events.last(), QStringLiteral("second"));
        QVERIFY(probe.connections.isEmpty());
        m_stream->write(": hi\n: hi\nretry: 5\ndata: x\n");
        QVERIFY(kWaitFor([&] { return probe.client->connected(); }));
        QTest::qWait(50);
        QCOMPARE(probe.connections, QList<bool>{true});
    }

    void silenceBreaksTheStream()
    {
        serveStream();
        Probe probe(streamUrl());
        probe.client->start();
        QVERIFY(kWaitFor([&] { return probe.client->connected(); }));
        QElapsedTimer quiet;
        quiet.start();
        QVERIFY(kWaitFor([&] { return !probe.client->connected(); }));
        QVERIFY(quiet.elapsed() >= scaled(VudRealtime::kSilence) * 9 / 10);
        QCOMPARE(probe.connections, QList<bool>({true, false}));
        QVERIFY(kWaitFor([&] { return m_server->requestsTo("/rt/events").size() == 2; }));
        QVERIFY(probe.askTimes.at(1) - probe.askTimes.at(0) >=
                scaled(VudRealtime::kSilence + VudRealtime::kFailedRetry) * 9 / 10);
    }

    void endOfStreamReconnectsAfterTenSeconds()
    {
        serveStream();
        Probe probe(streamUrl());
        probe.client->start();
        QVERIFY(kWaitFor([&] { return probe.client->connected(); }));
        QElapsedTimer ended;
        ended.start();
        m_stream->finish();
        QVERIFY(kWaitFor([&] { return m_server->requestsTo("/rt/events").size() == 2; }));
        QVERIFY(ended.elapsed() >= scaled(VudRealtime::kFailedRetry) * 9 / 10);
        QCOMPARE(probe.connections.mid(0, 2), QList<bool>({true, false}));
    }

    void overlongLineBreaksTheStream()
    {
        serveStream();
        Probe probe(streamUrl());
        probe.client->start();
        QVERIFY(kWaitFor([&] { return probe.client->connected(); }));
        m_stream->write("data: " + QByteArray(70 * 1024, 'x'));
        QVERIFY(kWaitFor([&] { return !probe.client->connected(); }));
        QVERIFY(kWaitFor([&] { return m_server->requestsTo("/rt/events").size() == 2; }));
        QVERIFY(probe.askTimes.at(1) - probe.askTimes.at(0) <
                scaled(VudRealtime::kSilence)); // not by silence: at once, then 10 s
    }

    void malformedUtf8BreaksTheStream()
    {
        serveStream();
        Probe probe(streamUrl());
        probe.client->start();
        QVERIFY(kWaitFor([&] { return probe.client->connected(); }));
        m_stream->write("event: bad\xc3\x28\n\n");
        QVERIFY(kWaitFor([&] { return !probe.client->connected(); }));
        QVERIFY(probe.events.isEmpty());
    }

    void failingProviderRetriesAfterTenSeconds()
    {
        Probe probe(streamUrl());
        probe.providerThrows = true;
        probe.client->start();
        QVERIFY(kWaitFor([&] { return probe.urlAsks >= 2; }));
        const qint64 gap = probe.askTimes.at(1) - probe.askTimes.at(0);
        QVERIFY(gap >= scaled(VudRealtime::kFailedRetry) * 9 / 10);
        QVERIFY(gap < scaled(VudRealtime::kRefusedRetry));
        QVERIFY(m_server->requests().isEmpty());
    }

    void stopEndsAtOnceAndStaysSilent()
    {
        serveStream();
        Probe probe(streamUrl());
        probe.client->start();
        QVERIFY(kWaitFor([&] { return probe.client->connected(); }));
        probe.client->stop();
        QCOMPARE(probe.connections, QList<bool>({true, false}));
        QVERIFY(!probe.client->connected());
        if (m_stream)
            m_stream->write("event: late\n\n");
        QTest::qWait(scaled(VudRealtime::kRefusedRetry) + 100);
        QVERIFY(probe.events.isEmpty());
        QCOMPARE(m_server->requestsTo("/rt/events").size(), 1);
        QCOMPARE(probe.urlAsks, 1);
        // start again asks for a URL at once.
        probe.client->start();
        QVERIFY(kWaitFor([&] { return probe.urlAsks == 2; }));
        probe.client->start(); // running already: nothing
        QTest::qWait(20);
        QCOMPARE(probe.urlAsks, 2);
    }

    void stopFromAnEventCallback()
    {
        serveStream();
        std::unique_ptr<VudRealtime> client;
        QStringList events;
        client = std::make_unique<VudRealtime>(
            [&](const QString &name) {
                events << name;
                client->stop();
            },
            [](bool) {}, []() -> QCoro::Task<std::optional<QUrl>> { co_return streamUrl(); },
            "BriselNative");
        client->start();
        QVERIFY(kWaitFor([&] { return m_stream != nullptr; }));
        m_stream->write("event: one\n\nevent: two\n\n");
        QVERIFY(kWaitFor([&] { return !events.isEmpty(); }));
        QTest::qWait(50);
        QCOMPARE(events, QStringList{"one"});
        QVERIFY(!client->running());
    }
};

QTEST_GUILESS_MAIN(TestRealtime)
#include "tst_realtime.moc"
