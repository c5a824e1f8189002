/*
 * Feeds the mail event-stream parser byte chunks directly, and drives the Notifications singleton
 * through a loopback server whose stream route stays open. StreamEnv joins the two ends: bytes
 * written to the newest kept connection come back as uid lists through onNew and as entries in
 * FakeNotifier. Notifications and KLocalNotifier are process-wide, so StreamEnv installs its hooks
 * when built and removes them when destroyed. Tests about the reconnect delay create a
 * KManualClock before the stream starts, and wait for a restart to be pending before they move
 * time.
 */
#include "mail_test_env.h"
#include "manual_clock.h"

#include "core/local_notifier.h"
#include "core/prefs.h"
#include "kits/mail/event_stream.h"
#include "kits/mail/notifications.h"

using namespace mail_test;
using velmail::EventStreamParser;
using velmail::Notifications;

namespace {

/// A notifier that can always show and records what it is asked.
class FakeNotifier final : public KLocalNotifier {
public:
    struct Shown {
        QString title;
        QString body;
        QString payload;
    };
    bool available() const override { return true; }
    void show(const QString &title, const QString &body, const QString &payload) override
    {
        shown.append({title, body, payload});
    }
    QList<Shown> shown;
};

// Builds one complete "new" event, closed by the blank line that ends a block. The sender name is
// left empty so that a notification title has to come from the address. newEvent({41, 42}) gives
// two comma-separated rows with subjects "Pedido 41" and "Pedido 42", and the unread count is 12
// whatever the uids.
QByteArray newEvent(std::initializer_list<int> uids)
{
    QByteArray rows;
    for (int uid : uids) {
        if (!rows.isEmpty())
            rows += ',';
        rows += "{\"uid\":" + QByteArray::number(uid) +
                ",\"fromName\":\"\",\"fromAddr\":\"x@y.test\","
                "\"subject\":\"Pedido " +
                QByteArray::number(uid) + "\"}";
    }
    return "event: new\ndata: {\"messages\":[" + rows + "],\"inboxUnread\":12}\n\n";
}

/// A signed-in kit whose stream route keeps each connection for the test to write to.
struct StreamEnv : MailEnv {
    StreamEnv()
    {
        KLocalNotifier::setInstance(&notifier);
        // The handler returns without finishing the exchange. The shared pointer kept in `streams`
        // lets a test write to it or end it later.
        server->onRaw("GET", kApi + "stream", [this](std::shared_ptr<KLocalHttpExchange> open) {
            open->startStream(200, {{"Content-Type", "text/event-stream"}});
            // A line starting with a colon is a comment in an event stream, so this sends bytes
            // without making an event.
            open->write(": hi\n\n");
            streams.append(open);
        });
        Notifications &n = Notifications::instance();
        n.onNew = [this](const QList<velmail::MailRow> &rows, std::optional<qint64> unread) {
            QList<qint64> uids;
            for (const velmail::MailRow &row : rows)
                uids << row.uid;
            reported.append(uids);
            lastUnread = unread;
        };
    }
    ~StreamEnv() override
    {
        // The stream stops before the callback that captures this object is cleared and before the
        // notifier member goes away; otherwise a late event could reach destroyed state.
        Notifications::instance().stopStream();
        Notifications::instance().onNew = nullptr;
        KLocalNotifier::setInstance(nullptr);
    }
    /// Starts the stream and waits for its connection.
    bool open(int count = 1)
    {
        // `count` is the total of connections since the environment was built, because `streams`
        // never shrinks: a second start passes 2. The client's own flag is checked too, since the
        // server can hold the request before the client has seen the answer.
        Notifications::instance().startStream();
        return kWaitFor(
            [&] { return streams.size() == count && Notifications::instance().streamOpen(); });
    }
    // Goes to the newest connection, so open() must have succeeded first: last() needs a non-empty
    // list.
    void write(const QByteArray &chunk) { streams.last()->write(chunk); }

    FakeNotifier notifier;
    QList<std::shared_ptr<KLocalHttpExchange>> streams;
    QList<QList<qint64>> reported;
    std::optional<qint64> lastUnread;
};

// Flattens events to "name=json" strings so that a whole feed compares as one list, e.g.
// "sync={}".
QStringList namesOf(const QList<EventStreamParser::Event> &events)
{
    QStringList out;
    for (const EventStreamParser::Event &event : events)
        out << event.name + QLatin1Char('=') + QString::fromUtf8(kjson::serialize(event.data));
    return out;
}

} // namespace

class TestMailStream : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // perChunk holds one list for each chunk: the events that this very feed must return, not the
    // running total.
    void blocksBecomeEvents_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QList<QStringList>>("perChunk");
        QTest::newRow("two in one chunk")
            << QList<QByteArray>{"event: sync\ndata: {}\n\nevent: new\ndata: {\"a\":1}\n\n"}
            << QList<QStringList>{{"sync={}", "new={\"a\":1}"}};
        // The cut falls inside the word "data", so the first feed returns nothing and the second
        // has to join the halves.
        QTest::newRow("split over two") << QList<QByteArray>{"event: sync\nda", "ta: {\"b\":2}\n\n"}
                                        << QList<QStringList>{{}, {"sync={\"b\":2}"}};
        // Five blocks, none of which makes an event: no event name, data that is an array, no
        // space after "data:", no space after "event:", and only comment, id and retry lines.
        QTest::newRow("ignored blocks")
            << QList<QByteArray>{"data: {\"a\":1}\n\nevent: new\ndata: [1]\n\n"
                                 "event: new\ndata:{\"a\":1}\n\nevent:new\ndata: {}\n\n"
                                 ": hi\nid: 4\nretry: 10\n\n"}
            << QList<QStringList>{{}};
        // A repeated field replaces the earlier one; data lines are not joined. So "x" and {} give
        // way to "sync" and {"c":3}.
        QTest::newRow("last line counts, name trimmed")
            << QList<QByteArray>{"event: x\nevent:  sync \ndata: {}\ndata: {\"c\":3}\n\n"}
            << QList<QStringList>{{"sync={\"c\":3}"}};
        // Three bytes per character, so left(4) ends one byte into the second character. Decoding
        // chunk by chunk would damage it; the bytes have to be held until the block is complete.
        const QByteArray japanese = QString::fromUtf8("日本語").toUtf8(); // 9 bytes
        QTest::newRow("character cut between chunks")
            << QList<QByteArray>{"event: new\ndata: {\"subject\":\"" + japanese.left(4),
                                 japanese.mid(4) + "\"}\n\n"}
            << QList<QStringList>{{}, {QString::fromUtf8("new={\"subject\":\"日本語\"}")}};
        // "\r\n\r\n" holds no two adjacent line feeds, so the block stays pending: no event, and
        // no broken parser either.
        QTest::newRow("carriage returns never end a block")
            << QList<QByteArray>{"event: sync\r\ndata: {}\r\n\r\n"} << QList<QStringList>{{}};
    }
    void blocksBecomeEvents()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QList<QStringList>, perChunk);
        // One parser takes all chunks of a row, as the rest of an unfinished block must carry over
        // between feeds.
        EventStreamParser parser;
        for (qsizetype i = 0; i < chunks.size(); ++i)
            QCOMPARE(namesOf(parser.feed(chunks.at(i))), perChunk.at(i));
        QVERIFY(!parser.broken());
    }

    void anEndlessBlockBreaksTheParser()
    {
        EventStreamParser parser;
        const QByteArray half(EventStreamParser::kMaxBlock / 2, 'x');
        QVERIFY(parser.feed("event: new\ndata: " + half).isEmpty());
        QVERIFY(!parser.broken());
        // The buffer now holds one and a half times kMaxBlock plus the prefix, with no blank line
        // in it, which passes the limit.
        QVERIFY(parser.feed(half + half).isEmpty());
        QVERIFY(parser.broken());
        // Broken is final: even a well-formed event after a blank line yields nothing.
        QVERIFY(parser.feed("\n\nevent: sync\ndata: {}\n\n").isEmpty());
    }

    void newRowsAreReportedOncePerStart()
    {
        StreamEnv env;
        QVERIFY(env.open());
        const KLocalHttpRequest request = env.to("stream").last();
        QCOMPARE(request.header("Accept"), QByteArray("text/event-stream"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer K1"));

        env.write(newEvent({41, 42}));
        QVERIFY(kWaitFor([&] { return env.reported.size() == 1; }));
        QCOMPARE(env.reported.at(0), (QList<qint64>{41, 42}));
        QCOMPARE(env.lastUnread, 12);
        // Notifications are off until switched on.
        QVERIFY(env.notifier.shown.isEmpty());

        QVERIFY(kAwait(Notifications::instance().setEnabled(true)));
        QCOMPARE(KPrefs::instance().getBool("notify_new_mail"), true);
        // The first event repeats a uid already seen and must not report at all; the second must
        // report 43 without 42. Two events therefore add one report.
        env.write(newEvent({42}) + newEvent({42, 43}));
        QVERIFY(kWaitFor([&] { return env.reported.size() == 2; }));
        // Gives a wrong third report the chance to arrive before the count is checked.
        kDrainEvents();
        QCOMPARE(env.reported.size(), 2);
        QCOMPARE(env.reported.at(1), (QList<qint64>{43}));
        // 41 and 42 came while notifications were off and are not shown afterwards.
        QCOMPARE(env.notifier.shown.size(), 1);
        QCOMPARE(env.notifier.shown.at(0).title, QStringLiteral("x@y.test"));
        QCOMPARE(env.notifier.shown.at(0).body, QStringLiteral("Pedido 43"));
        QCOMPARE(env.notifier.shown.at(0).payload, QStringLiteral("INBOX|43"));

        // A new start forgets what was seen.
        Notifications::instance().stopStream();
        QVERIFY(env.open(2));
        env.write(newEvent({42}));
        // 42 is reported again, which shows that the seen uids were dropped with the stop and new
        // start.
        QVERIFY(kWaitFor([&] { return env.reported.size() == 3; }));
    }

    void anEndOrABrokenBlockReconnectsAfterFiveSeconds()
    {
        StreamEnv env;
        KManualClock clock;
        QVERIFY(env.open());
        env.streams.last()->finish();
        QVERIFY(kWaitFor([&] { return Notifications::instance().restartPending(); }));
        // One millisecond short of the five seconds: still the first request. The next single
        // millisecond must bring the second connection.
        clock.advance(std::chrono::milliseconds(4999));
        kDrainEvents();
        QCOMPARE(env.to("stream").size(), 1);
        clock.advance(std::chrono::milliseconds(1));
        QVERIFY(kWaitFor([&] { return env.streams.size() == 2; }));
        QVERIFY(kWaitFor([&] { return Notifications::instance().streamOpen(); }));

        // A block that never ends: the stream is given up and opened again.
        env.write("event: new\ndata: " + QByteArray(2 * 1024 * 1024, 'x'));
        QVERIFY(kWaitFor([&] { return Notifications::instance().restartPending(); }, 10000));
        QVERIFY(!env.streams.at(1)->connected() || !Notifications::instance().streamOpen());
        clock.advance(std::chrono::milliseconds(5000));
        QVERIFY(kWaitFor([&] { return env.streams.size() == 3; }));
        // The oversized event was never completed, so none of it may surface as a report.
        QVERIFY(env.reported.isEmpty());
    }

    void stoppingEndsEverything()
    {
        StreamEnv env;
        KManualClock clock;
        QVERIFY(env.open());
        Notifications::instance().stopStream();
        QVERIFY(kWaitFor([&] { return !env.streams.last()->connected(); }));
        // A minute is far beyond the five-second retry, so a restart left pending by the stop
        // would show up as a second request.
        clock.advance(std::chrono::milliseconds(60'000));
        kDrainEvents();
        QCOMPARE(env.to("stream").size(), 1);

        // Starting twice while the first is opening opens one stream.
        Notifications::instance().startStream();
        Notifications::instance().startStream();
        QVERIFY(kWaitFor([&] { return Notifications::instance().streamOpen(); }));
        kDrainEvents();
        // One request from open() plus one for the two calls just made.
        QCOMPARE(env.to("stream").size(), 2);
    }

    // The 401 leads to a new sign-in, which is refused as well and leaves no token. Without a
    // token the stream must not be tried again, even 30 seconds later.
    void aRefusedStreamWaitsAndA401StopsTrying()
    {
        StreamEnv env;
        KManualClock clock;
        env.server->on("GET", kApi + "stream", KScript::json(401, "{\"error\":\"unauthorized\"}"));
        // The kit's sign-in through the host fails: no token afterwards.
        env.server->on("POST", kApi + "auth/sso/exchange",
                       KScript::json(401, "{\"error\":\"invalid_code\"}"));
        Notifications::instance().startStream();
        QVERIFY(kWaitFor([&] { return !env.state().token(); }));
        QVERIFY(kWaitFor([&] { return !Notifications::instance().opening(); }));
        clock.advance(std::chrono::milliseconds(30'000));
        kDrainEvents();
        QCOMPARE(env.to("stream").size(), 1);
    }

    // A payload is "folder|uid" with exactly one bar. A uid that is not a number still counts as a
    // tap and reads as 0; any other number of pieces is refused.
    void tapsNameAMessage_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<qint64>("uid");
        QTest::newRow("inbox") << "INBOX|42" << true << "INBOX" << qint64(42);
        QTest::newRow("not a number") << "INBOX.RH|x" << true << "INBOX.RH" << qint64(0);
        QTest::newRow("three pieces") << "a|b|c" << false << "" << qint64(0);
        QTest::newRow("no bar") << "INBOX42" << false << "" << qint64(0);
    }
    void tapsNameAMessage()
    {
        QFETCH(QString, payload);
        QFETCH(bool, taken);
        QFETCH(QString, folder);
        QFETCH(qint64, uid);
        StreamEnv env;
        int changes = 0;
        QObject::connect(&Notifications::instance(), &Notifications::tappedChanged,
                         env.window.get(), [&] { ++changes; });
        // The tap enters through the notifier's own signal, the way a click on a shown
        // notification would, and a refused payload must not signal a change.
        Q_EMIT env.notifier.activated(payload);
        QCOMPARE(changes, taken ? 1 : 0);
        if (taken)
            QCOMPARE(*Notifications::instance().tapped(), (velmail::TappedMessage{folder, uid}));
        else
            QVERIFY(!Notifications::instance().tapped());
    }
};

QTEST_MAIN(TestMailStream)
#include "tst_mail_stream.moc"
