/*
 * Drives VudRealtime against a loopback HTTP server on a clock that the tests move themselves, so
 * waits of up to a minute pass at once and can be checked to the millisecond. A Probe hands the
 * client its callbacks and records event names, connection changes and URL asks, while m_stream
 * keeps the server's end of the open stream, through which a test writes lines or ends the answer.
 * A typical test scripts the server, starts the client, waits with kWaitFor for whatever crosses
 * the network, and then calls pass for whatever depends on time.
 */
#include "test_support.h"

#include "core/realtime.h"
#include "loopback_server.h"
#include "manual_clock.h"

#include <memory>

namespace {

using std::chrono::milliseconds;
// The step used to test both sides of a limit: a test passes the limit less one tick, checks that
// nothing has happened, then passes the last tick and expects the change.
constexpr milliseconds kTick{1};

// A client under test with what it reported.
struct Probe {
    QStringList events;
    QList<bool> connections;
    int urlAsks = 0;
    std::optional<QUrl> url;
    bool providerThrows = false;
    std::unique_ptr<VudRealtime> client;
    QList<qint64> askTimes; // on the test's clock

    explicit Probe(std::optional<QUrl> streamUrl) : url(std::move(streamUrl))
    {
        // The three callbacks keep this, so a Probe has to stay at the address where it was built;
        // a moved one would leave the client writing into the old object.
        client = std::make_unique<VudRealtime>([this](const QString &name) { events << name; },
                                               [this](bool connected) { connections << connected; },
                                               [this]() { return provide(); }, "BriselNative");
    }
    QCoro::Task<std::optional<QUrl>> provide()
    {
        // Count and time are noted before the possible throw, so a failing ask is recorded like
        // any other and the failing-provider test can measure the gap between two of them.
        ++urlAsks;
        askTimes << KTimers::now();
        if (providerThrows)
            throw std::runtime_error("token call failed");
        // The copy leaves url filled, so the retry that many tests wait for gets the same answer
        // as the first ask.
        std::optional<QUrl> answer = url; // QCoro moves from what co_return names
        co_return answer;
    }
};

// The host exists only through mapHosts in init, which leads it to the loopback server.
QUrl streamUrl()
{
    return QUrl(QStringLiteral("https://core.brisel.test/rt/events?t=abc"));
}

} // namespace

/// The realtime client's retries, silence limit and stop, on a clock the test moves.
class TestRealtime : public QObject {
    Q_OBJECT
private:
    // The clock comes first here and in init, and cleanup drops the members in the reverse order,
    // so root and server never outlive the clock they were built under.
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<KTestRoot> m_root;
    std::unique_ptr<KLoopbackServer> m_server;
    // The open stream of the last request, kept by the test.
    std::shared_ptr<KLocalHttpExchange> m_stream;

    // Answers with status 200 and leaves the body open. The default first write is an SSE comment
    // line, which is what makes the client report itself connected; an empty one gives a stream
    // that is open but has shown no life yet. A reconnect runs the handler again and replaces
    // m_stream, so later writes go to the newest stream.
    void serveStream(const QByteArray &first = ": hi\n\n")
    {
        // first is captured by value because the handler runs long after serveStream has returned.
        m_server->onRaw("GET", "/rt/events", [this, first](auto exchange) {
            m_stream = exchange;
            exchange->startStream(200, {{"Content-Type", "text/event-stream"}});
            if (!first.isEmpty())
                exchange->write(first);
        });
    }

    // Moves the clock on by `by` and lets what that started reach the server.
    void pass(milliseconds by)
    {
        m_clock->advance(by);
        // A failing QVERIFY returns from pass alone; the calling test carries on, although Qt has
        // already marked it as failed.
        QVERIFY(kSettle());
    }
    // Finds requests by path; the query that streamUrl adds does not get in the way.
    [[nodiscard]] int streamRequests() const
    {
        return int(m_server->requestsTo("/rt/events").size());
    }

private slots:
    void init()
    {
        m_clock = std::make_unique<KManualClock>();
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
        m_clock.reset();
    }

    // An empty answer from the provider is neither a refusal nor a failure: it has its own, longer
    // wait, and the client never reports a connection change for it.
    void noUrlMakesNoRequestAndRetriesAfterAMinute()
    {
        Probe probe(std::nullopt);
        probe.client->start();
        QVERIFY(kWaitFor([&] { return probe.urlAsks == 1; }));
        pass(VudRealtime::kNoUrlRetry - kTick);
        QCOMPARE(probe.urlAsks, 1);
        pass(kTick);
        QVERIFY(kWaitFor([&] { return probe.urlAsks == 2; }));
        // The clock stood still between the two pass calls, so the gap must match the constant
        // exactly, without any tolerance.
        QCOMPARE(probe.askTimes.at(1) - probe.askTimes.at(0), VudRealtime::kNoUrlRetry.count());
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
        // The target includes the query, so this also shows that the token in the URL reaches the
        // server unchanged, while the checks below rule out credentials in the headers.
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
    // The answer body holds a comment line and a complete event. On an accepted stream they would
    // count as life and deliver "x", so the empty lists at the end prove that a refused body is
    // never read as a stream.
    void refusedStatusIsDrainedAndRetriedAfterThirtySeconds()
    {
        QFETCH(int, status);
        m_server->on("GET", "/rt/events",
                     KScript::raw(status, "text/plain", ": not a stream\n\nevent: x\n\n"));
        // Set up before start, so that the first answer cannot slip past the counter.
        KAnswerCounter answers(QStringLiteral("/rt/events"));
        Probe probe(streamUrl());
        probe.client->start();
        QVERIFY(kWaitFor([&] { return answers.count() == 1; }));
        // Gives the client the chance to deal with the answer before the clock moves; the wait is
        // measured from that moment.
        kDrainEvents();
        pass(VudRealtime::kRefusedRetry - kTick);
        QCOMPARE(streamRequests(), 1);
        pass(kTick);
        QVERIFY(kWaitFor([&] { return streamRequests() == 2; }));
        QCOMPARE(probe.askTimes.at(1) - probe.askTimes.at(0), VudRealtime::kRefusedRetry.count());
        QVERIFY(probe.connections.isEmpty());
        QVERIFY(probe.events.isEmpty());
    }

    void readsEventsAndLife()
    {
        // No greeting is sent, so whatever the client reports comes from the lines written below.
        serveStream(QByteArray());
        Probe probe(streamUrl());
        probe.client->start();
        QVERIFY(kWaitFor([&] { return m_stream != nullptr; }));
        // Events alone deliver but never count as life.
        m_stream->write("event:  calendar_changed \n\n");
        QVERIFY(kWaitFor([&] { return probe.events.size() == 1; }));
        QCOMPARE(probe.events, QStringList{"calendar_changed"});
        QVERIFY(!probe.client->connected());
        // The leading blank lines close an event without a name and deliver nothing. Of two event
        // lines in one block the later wins, so the count rises from 1 to 2 with "second", and
        // "first" never appears.
        m_stream->write("\n\nevent: first\nevent: second\nid: 3\n\n");
        QVERIFY(kWaitFor([&] { return probe.events.size() == 2; }));
        QCOMPARE(probe.events.last(), QStringLiteral("second"));
        QVERIFY(probe.connections.isEmpty());
        // Two comment lines arrive together, yet the change to connected is reported once: the
        // callback tells of changes, not of signs of life.
        m_stream->write(": hi\n: hi\nretry: 5\ndata: x\n");
        QVERIFY(kWaitFor([&] { return probe.client->connected(); }));
        kDrainEvents();
        QCOMPARE(probe.connections, QList<bool>{true});
    }

    // The greeting arrives while the clock stands at the time of the first ask. The silence limit
    // therefore ends exactly kSilence after it, and the retry wait starts at the break, which
    // makes the expected gap between the asks the sum of both.
    void silenceBreaksTheStream()
    {
        serveStream();
        Probe probe(streamUrl());
        probe.client->start();
        QVERIFY(kWaitFor([&] { return probe.client->connected(); }));
        pass(VudRealtime::kSilence - kTick);
        QVERIFY(probe.client->connected());
        pass(kTick);
        // The break itself needs no further time, only the event loop, hence a wait without
        // another pass.
        QVERIFY(kWaitFor([&] { return !probe.client->connected(); }));
        QCOMPARE(probe.connections, QList<bool>({true, false}));
        pass(VudRealtime::kFailedRetry - kTick);
        QCOMPARE(streamRequests(), 1);
        pass(kTick);
        QVERIFY(kWaitFor([&] { return streamRequests() == 2; }));
        QCOMPARE(probe.askTimes.at(1) - probe.askTimes.at(0),
                 (VudRealtime::kSilence + VudRealtime::kFailedRetry).count());
    }

    void endOfStreamReconnectsAfterTenSeconds()
    {
        serveStream();
        Probe probe(streamUrl());
        probe.client->start();
        QVERIFY(kWaitFor([&] { return probe.client->connected(); }));
        // The server ends the answer in good order, and the client still treats this as a failure
        // with the same wait as a broken stream.
        m_stream->finish();
        QVERIFY(kWaitFor([&] { return !probe.client->connected(); }));
        pass(VudRealtime::kFailedRetry - kTick);
        QCOMPARE(streamRequests(), 1);
        pass(kTick);
        QVERIFY(kWaitFor([&] { return streamRequests() == 2; }));
        // Just the first two entries are compared, because the second stream sends its greeting
        // too and may already have added another true.
        QCOMPARE(probe.connections.mid(0, 2), QList<bool>({true, false}));
    }

    void overlongLineBreaksTheStream()
    {
        serveStream();
        Probe probe(streamUrl());
        probe.client->start();
        QVERIFY(kWaitFor([&] { return probe.client->connected(); }));
        // 6 + 71,680 bytes without a line end. The client must therefore measure a line while it
        // is still growing; a check made only on finished lines would never run here.
        m_stream->write("data: " + QByteArray(70 * 1024, 'x'));
        QVERIFY(kWaitFor([&] { return !probe.client->connected(); }));
        pass(VudRealtime::kFailedRetry); // not by silence: at once, then 10 s
        QVERIFY(kWaitFor([&] { return streamRequests() == 2; }));
        // The gap is the retry wait alone. Had the silence limit ended the stream, kSilence would
        // have been added, as in silenceBreaksTheStream.
        QCOMPARE(probe.askTimes.at(1) - probe.askTimes.at(0), VudRealtime::kFailedRetry.count());
    }

    void malformedUtf8BreaksTheStream()
    {
        serveStream();
        Probe probe(streamUrl());
        probe.client->start();
        QVERIFY(kWaitFor([&] { return probe.client->connected(); }));
        // 0xC3 opens a two-byte sequence, but 0x28 is no continuation byte. The blank line
        // completes the event, and still it must not be delivered, not even with a replacement
        // character.
        m_stream->write("event: bad\xc3\x28\n\n");
        QVERIFY(kWaitFor([&] { return !probe.client->connected(); }));
        QVERIFY(probe.events.isEmpty());
    }

    // An exception from the provider must not end the retry loop. It counts as a failure with
    // kFailedRetry, not as a missing URL with its longer wait.
    void failingProviderRetriesAfterTenSeconds()
    {
        Probe probe(streamUrl());
        probe.providerThrows = true;
        probe.client->start();
        QVERIFY(kWaitFor([&] { return probe.urlAsks == 1; }));
        pass(VudRealtime::kFailedRetry - kTick);
        QCOMPARE(probe.urlAsks, 1);
        pass(kTick);
        QVERIFY(kWaitFor([&] { return probe.urlAsks == 2; }));
        QCOMPARE(probe.askTimes.at(1) - probe.askTimes.at(0), VudRealtime::kFailedRetry.count());
        QVERIFY(m_server->requests().isEmpty());
    }

    void stopEndsAtOnceAndStaysSilent()
    {
        serveStream();
        Probe probe(streamUrl());
        probe.client->start();
        QVERIFY(kWaitFor([&] { return probe.client->connected(); }));
        probe.client->stop();
        // Compared without waiting: stop has to report the lost connection before it returns.
        QCOMPARE(probe.connections, QList<bool>({true, false}));
        QVERIFY(!probe.client->connected());
        // The test still holds the server's end, so it can try to send an event after the stop;
        // the name must not reach the callback.
        if (m_stream)
            m_stream->write("event: late\n\n");
        // Longer than the no-URL wait and the silence limit together, so a timer left running by
        // stop would fire here and show up as a second ask or request.
        pass(VudRealtime::kNoUrlRetry + VudRealtime::kSilence);
        QVERIFY(probe.events.isEmpty());
        QCOMPARE(m_server->requestsTo("/rt/events").size(), 1);
        QCOMPARE(probe.urlAsks, 1);
        // start again asks for a URL at once.
        probe.client->start();
        QVERIFY(kWaitFor([&] { return probe.urlAsks == 2; }));
        probe.client->start(); // running already: nothing
        kDrainEvents();
        QCOMPARE(probe.urlAsks, 2);
    }

    // The callback stops the client while the client is still working through the bytes that led
    // to the call. Both events come in one write, so "two" may already be buffered when stop runs,
    // and it must be dropped.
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
        // Leaves room for a wrongly delivered "two" to arrive before the list is compared.
        kDrainEvents();
        QCOMPARE(events, QStringList{"one"});
        QVERIFY(!client->running());
    }
};

// The .moc include that follows is needed because a Q_OBJECT class is defined in a .cpp file;
// without it the class has no meta-object code and linking fails.
QTEST_GUILESS_MAIN(TestRealtime)
#include "tst_realtime.moc"
