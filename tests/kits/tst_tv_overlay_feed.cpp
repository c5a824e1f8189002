// The overlay controller's feed side: choosing the screen, first requests and polls on the
// server's schedule, cursors and the process filter, the realtime stream on the workspace's
// origin, late answers, and taking events in under their seen sets and queue caps.
#include "../support/manual_clock.h"
#include "../support/screen_test_env.h"
#include "overlay_test_support.h"

#include "core/realtime.h"
#include "kits/tv_overlays/tv_overlays.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

// Single quotes stand in for double ones so the JSON reads easily inside a C++ string. The three
// kinds have to be the boolean true: other values, such as 'yes' or 1, count as off (see
// everyKindOffEndsPollingButNotTheClock).
const char *const kAllOn = "{'rules':{'punch':true,'material':true,'process':true}}";

/// A punch block of `count` events with ids from `from`, all with the phrase "p".
kjson::Object punches(int from, int count, bool phrase = true)
{
    // With `phrase` false the copy has no phrases at all, so the events below name a phrase "p"
    // that has no text yet.
    kjson::Object block = kJ(phrase ? "{'copy':{'phrases':{'p':'Hello'}}}" : "{'copy':{}}");
    kjson::Array events;
    // The ids run from `from` to from + count - 1: punches(1, 501) gives 1 to 501, one more than
    // the controller remembers.
    for (int i = 0; i < count; ++i)
        events.push_back(kjson::Object{{"id", from + i}, {"phrase", "p"}, {"name", "Ana"}});
    block["events"] = std::move(events);
    return block;
}

} // namespace

// Each test sets up what the fake source answers, then chooses a screen, then moves the manual
// clock and looks at the calls the source recorded and at the controller's state. Requests go
// through the fake source, while the realtime stream goes over HTTP to the local server of m_env.
// That gives two kinds of waiting: timers move only with m_clock->advance() followed by a drain,
// while stream traffic has to be waited for with kWaitFor.
class TstTvOverlayFeed : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<KScreenTestEnv> m_env;
    std::shared_ptr<OverlayTestSource> m_source;
    std::shared_ptr<OverlayTestSounds> m_sounds;
    std::unique_ptr<TvOverlayController> m_c;
    // The open stream exchanges in the order they came. Keeping them lets a test write further
    // events later, and an empty list shows that no stream was asked for.
    QList<std::shared_ptr<KLocalHttpExchange>> m_streams;

    // Has to run before the answer that carries the stream token, since the controller connects as
    // soon as it has one. The path is given without a query: "/rt/x" also serves a request for
    // "/rt/x?t=...".
    void serveStream(const QString &path)
    {
        m_env->server->onRaw("GET", path, [this](std::shared_ptr<KLocalHttpExchange> exchange) {
            m_streams.append(exchange);
            exchange->startStream(200, {{"Content-Type", "text/event-stream"}});
            // A line that starts with a colon is a comment in an event stream, so the client gets
            // bytes to read but no event that could cause a poll.
            exchange->write(": hi\n\n");
        });
    }
    /// Answers every first request with `first` (plus a stream token when `token`), every poll
    /// with `poll`.
    void answer(kjson::Object first, kjson::Object poll = {}, bool token = false)
    {
        // The token comes without a URL, and the controller then connects to /rt/events, the path
        // openLive() serves.
        if (token)
            first["rt"] = kJ("{'token':'abc'}");
        // First requests are told from polls by their "rt" parameter. Both answers are copied into
        // the lambda, so a later change to the caller's object has no effect until answer() is
        // called again. The default poll answer is an empty object, which leaves the rules of the
        // first answer in force.
        m_source->respond = [first, poll](const OverlayTestSource::Call &call) {
            return call.has("rt") ? first : poll;
        };
    }
    // setScreen() starts the request; the drain lets it and its answer run through before the test
    // looks at the result.
    void open(const QString &key = QStringLiteral("sales_design_tv"))
    {
        m_c->setScreen(key, QStringLiteral("jp"));
        kDrainEvents();
    }
    /// Opens with a live stream.
    void openLive(kjson::Object first, kjson::Object poll = {})
    {
        serveStream(QStringLiteral("/rt/events"));
        answer(std::move(first), std::move(poll), true);
        open();
        // The connection is real network traffic that advancing the manual clock cannot complete,
        // so it is waited for. Until live() is true the controller polls on its shorter schedule
        // without a stream, and a test of the live periods would measure the wrong one.
        QVERIFY(kWaitFor([this] { return m_c->live().value(); }));
        kDrainEvents();
    }
    [[nodiscard]] qsizetype calls() const { return m_source->count(); }

private Q_SLOTS:
    // Qt Test runs this before each test function and again for each data row, so no row inherits
    // timers, calls or seen ids. The clock is made first, ahead of everything that sets timers on
    // it.
    void init()
    {
        m_clock = std::make_unique<KManualClock>();
        m_env = std::make_unique<KScreenTestEnv>(QSize(800, 600));
        m_source = std::make_shared<OverlayTestSource>();
        m_sounds = std::make_shared<OverlayTestSounds>();
        m_c = std::make_unique<TvOverlayController>(m_source, overlayTestAudio(m_sounds));
        m_streams.clear();
    }
    void cleanup()
    {
        // The controller goes first, so that failing the held answers cannot make it schedule new
        // work.
        m_c.reset();
        // Held answers end here: nothing stays suspended past the test.
        m_source->failHeld();
        // Lets the coroutines that were just released finish while the server and the clock still
        // exist; those two are destroyed after it, the clock last.
        kDrainEvents();
        m_streams.clear();
        m_env.reset();
        m_clock.reset();
    }

    // Three calls before the drain make one request, because "ja" is taken as the same language as
    // "jp" and the controller keeps the spelling "jp".
    void sameScreenAndLanguageChangeNothing()
    {
        answer(kJ(kAllOn));
        m_c->setScreen(QStringLiteral("sales_design_tv"), QStringLiteral("jp"));
        m_c->setScreen(QStringLiteral("sales_design_tv"), QStringLiteral("jp"));
        m_c->setScreen(QStringLiteral("sales_design_tv"), QStringLiteral("ja"));
        kDrainEvents();
        QCOMPARE(calls(), 1);
        QCOMPARE(m_source->last().screen, QString("sales_design_tv"));
        QCOMPARE(m_source->last().lang, QString("jp"));
        // A first request carries rt=1 and nothing else: there are no cursors before an answer has
        // brought them.
        QCOMPARE(m_source->last().extra, (TvOverlayQuery{{"rt", "1"}}));
        QCOMPARE(m_c->lang(), QString("jp"));
        // Another language stops everything and asks afresh.
        m_c->setScreen(QStringLiteral("sales_design_tv"), QStringLiteral("pt"));
        kDrainEvents();
        QCOMPARE(calls(), 2);
        QVERIFY(m_source->last().first());
        QCOMPARE(m_source->last().lang, QString("pt"));
        // The first screen's pending poll is gone: one poll of the new one follows.
        m_clock->advance(6s);
        kDrainEvents();
        // Without a stream the poll comes after 6 s. Had the timer of the jp screen survived, the
        // same 6 s would have brought a fourth call.
        QCOMPARE(calls(), 3);
        QVERIFY(!m_source->last().first());
    }

    // An answer without rules does not start polling. Its poll_ms of 20000 is ignored and the
    // first request is repeated after a fixed 30 s: nothing at 29,999 ms, the second call at
    // 30,000 ms.
    void withoutRulesTheFirstRequestRepeats()
    {
        answer(kJ("{'poll_ms':20000}"));
        open();
        QCOMPARE(calls(), 1);
        m_clock->advance(29'999ms);
        kDrainEvents();
        QCOMPARE(calls(), 1);
        m_clock->advance(1ms);
        kDrainEvents();
        QCOMPARE(calls(), 2);
        QVERIFY(m_source->last().first());
        // A failed first request is retried alike.
        m_source->respond = [](const OverlayTestSource::Call &) { return std::nullopt; };
        // The third call is still the repeat that the answer without rules had scheduled. It
        // fails, so the fourth call, 30 s later, is the one that proves the retry after a failure.
        m_clock->advance(30s);
        kDrainEvents();
        QCOMPARE(calls(), 3);
        m_clock->advance(30s);
        kDrainEvents();
        QCOMPARE(calls(), 4);
        QVERIFY(m_source->last().first());
    }

    void everyKindOffEndsPollingButNotTheClock()
    {
        // Three ways of being off: false, a text and a number. With one kind on, the ten minutes
        // below would bring a hundred polls at 6 s each; here the count stays at the single first
        // request.
        answer(kJ("{'rules':{'punch':false,'material':'yes','process':1},"
                  "'clock':{'every_s':30,'show_s':3}}"));
        open();
        m_clock->advance(10min);
        kDrainEvents();
        QCOMPARE(calls(), 1);
        // The clock came on its own schedule meanwhile; it comes again.
        m_clock->advance(30s);
        // The clock is looked at right after the advance, since show_s keeps it up for 3 s only.
        QVERIFY(m_c->clock().value());
    }

    // With a live stream poll_ms is held between 5 s and 60 s, so 1000 becomes 5000 and 120000
    // becomes 60000; a missing or non-numeric value gives 15 s. Without a stream the period is 6 s
    // whatever the server says, which the last two rows check from both sides.
    void pollPeriod_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<bool>("live");
        QTest::addColumn<int>("period");
        QTest::newRow("1000 live") << QByteArray("'poll_ms':1000") << true << 5000;
        QTest::newRow("120000 live") << QByteArray("'poll_ms':120000") << true << 60000;
        QTest::newRow("text ignored") << QByteArray("'poll_ms':'9000'") << true << 15000;
        // The row's text is placed after a comma in the rules object, so it cannot be empty; 'x'
        // is a filler key.
        QTest::newRow("no poll_ms live") << QByteArray("'x':1") << true << 15000;
        QTest::newRow("1000 not live") << QByteArray("'poll_ms':1000") << false << 6000;
        QTest::newRow("60000 not live") << QByteArray("'poll_ms':60000") << false << 6000;
    }
    void pollPeriod()
    {
        QFETCH(QByteArray, first);
        QFETCH(bool, live);
        QFETCH(int, period);
        const QByteArray json =
            "{'rules':{'punch':true,'material':true,'process':true}," + first + "}";
        if (live)
            openLive(kJ(json.constData()));
        else {
            answer(kJ(json.constData()));
            open();
        }
        const qsizetype before = calls();
        // One millisecond short of the period must bring nothing, and the next millisecond exactly
        // one poll. For the row "1000 live" that is 4,999 ms and then 1 ms.
        m_clock->advance(std::chrono::milliseconds(period - 1));
        kDrainEvents();
        QCOMPARE(calls(), before);
        m_clock->advance(1ms);
        kDrainEvents();
        QCOMPARE(calls(), before + 1);
        QVERIFY(!m_source->last().first());
        // And again after the same period.
        m_clock->advance(std::chrono::milliseconds(period));
        kDrainEvents();
        QCOMPARE(calls(), before + 2);
    }

    // Cursors reach the controller in the blocks of an answer and go back with the next poll, one
    // parameter for each kind that is on. The poll also carries recent=1, and no rt, which marks
    // first requests.
    void pollsSendTheCursors()
    {
        kjson::Object first = kJ("{'rules':{'punch':true,'material':true,'process':true},"
                                 "'punch':{'cursor':7},'material':{'cursor':3},"
                                 "'process':{'cursor':9}}");
        answer(first);
        open();
        m_clock->advance(6s);
        kDrainEvents();
        QCOMPARE(m_source->last().extra, (TvOverlayQuery{{"punch_after", "7"},
                                                         {"material_after", "3"},
                                                         {"recent", "1"},
                                                         {"process_after", "9"}}));
        // A kind that is off sends no cursor; the filter of the columns adds "procs".
        first["rules"] = kJ("{'punch':false,'material':true,'process':true,"
                            "'process_filter':'columns'}");
        // The column list is one shared instance, not part of the controller, so it is set before
        // the new screen opens.
        VudProcessColumns::instance().set(QStringList{"cut"});
        // answer() holds a copy of the earlier object, so the changed rules need a second call.
        // The punch cursor 7 is still in this answer; the rule alone keeps punch_after out of the
        // poll.
        answer(first);
        m_c->setScreen(QStringLiteral("factory_v3_tv"), QStringLiteral("jp"));
        kDrainEvents();
        m_clock->advance(6s);
        kDrainEvents();
        QCOMPARE(m_source->last().extra, (TvOverlayQuery{{"material_after", "3"},
                                                         {"recent", "1"},
                                                         {"process_after", "9"},
                                                         {"procs", "cut"}}));
        // An unknown cursor is not sent.
        VudProcessColumns::instance().set(QStringList{"cut", "weld"});
        m_clock->advance(6s);
        kDrainEvents();
        // The columns changed after the screen was chosen, and the next poll already carries them,
        // joined by a comma. The list is therefore read when a poll is built, not once per screen.
        QCOMPARE(m_source->last().value("procs"), QString("cut,weld"));
    }

    // An event on the stream carries no content; it tells the controller to poll soon. Each
    // further event starts the 400 ms wait again. Here the third event comes 200 ms after the
    // first two, so the poll comes 400 ms after the third and 600 ms after the first.
    void streamEventsFoldIntoOnePoll()
    {
        openLive(kJ("{'rules':{'punch':true}}"));
        QCOMPARE(m_streams.size(), 1);
        const qsizetype before = calls();
        VudRealtime *client = m_c->realtime();
        QVERIFY(client);
        const quint64 read = client->linesRead();
        m_streams.constFirst()->write("event: tv_punch\ndata: {}\n\n"
                                      "event: tv_punch\ndata: {}\n\n");
        // One event is three lines: event, data and the blank line that ends it. Two events make 6
        // lines and the third makes 9. The clock may move only after they were read, or the wait
        // would start at the wrong moment.
        QVERIFY(kWaitFor([client, read] { return client->linesRead() >= read + 6; }));
        m_clock->advance(200ms);
        m_streams.constFirst()->write("event: tv_punch\ndata: {}\n\n");
        QVERIFY(kWaitFor([client, read] { return client->linesRead() >= read + 9; }));
        kDrainEvents();
        m_clock->advance(399ms);
        kDrainEvents();
        QCOMPARE(calls(), before);
        m_clock->advance(1ms);
        kDrainEvents();
        QCOMPARE(calls(), before + 1);
        // About 2.6 s have passed since the stream opened, and 3.6 s by the end of the test. Both
        // are well under the 15 s period of a live stream, so an extra call here could come only
        // from the events.
        m_clock->advance(2s);
        kDrainEvents();
        QCOMPARE(calls(), before + 1);
        // Events of a kind that is off, and other names, poll nothing.
        const quint64 before2 = client->linesRead();
        m_streams.constFirst()->write("event: tv_material\ndata: {}\n\n"
                                      "event: alert\ndata: {}\n\n"
                                      "event: fab_process\ndata: {}\n\n");
        QVERIFY(kWaitFor([client, before2] { return client->linesRead() >= before2 + 9; }));
        kDrainEvents();
        m_clock->advance(1s);
        kDrainEvents();
        QCOMPARE(calls(), before + 1);
    }

    // Holding the answers lets the test reply to the first screen's request after the second
    // screen was chosen. Rules, queue, card and seen ids are checked one by one, as each is filled
    // from an answer.
    void aLateAnswerOfAnOldScreenChangesNothing()
    {
        m_source->hold = true;
        m_c->setScreen(QStringLiteral("old_tv"), QStringLiteral("en"));
        m_c->setScreen(QStringLiteral("new_tv"), QStringLiteral("en"));
        kDrainEvents();
        QCOMPARE(calls(), 2);
        QCOMPARE(m_source->calls.at(1)->screen, QString("new_tv"));
        kjson::Object late = kJ(kAllOn);
        late["punch"] = punches(1, 2);
        m_source->calls.at(0)->reply(late);
        kDrainEvents();
        QVERIFY(!m_c->rules().present);
        QCOMPARE(m_c->punchQueued(), 0);
        QVERIFY(!m_c->punch().value());
        QCOMPARE(m_c->punchSeen().size(), 0);
        // The new screen's request still waits; nothing else is asked meanwhile.
        m_clock->advance(2min);
        kDrainEvents();
        QCOMPARE(calls(), 2);
        m_source->calls.at(1)->reply(kJ(kAllOn));
        kDrainEvents();
        QVERIFY(m_c->rules().present);
        m_clock->advance(6s);
        kDrainEvents();
        // The source still holds its answers, so this third call stays open until cleanup() fails
        // it.
        QCOMPARE(calls(), 3);
    }

    // The holders of the call are counted to see whether the suspended fetch ends. A coroutine
    // that never finished would keep its share, and the count would stay at 3 after the reply.
    void aControllerGoneDuringAFetchLetsTheFetchEnd()
    {
        m_source->hold = true;
        m_c->setScreen(QStringLiteral("sales_design_tv"), QStringLiteral("jp"));
        kDrainEvents();
        QCOMPARE(calls(), 1);
        const std::shared_ptr<OverlayTestSource::Call> call = m_source->calls.constFirst();
        // The list, this test and the source's waiting coroutine hold the call.
        QCOMPARE(call.use_count(), 3);
        // The fetch is still suspended here and has to get by without the controller when it
        // resumes. cleanup() resets m_c again, which does nothing on an empty pointer.
        m_c.reset();
        kDrainEvents();
        kjson::Object late = kJ(kAllOn);
        late["punch"] = punches(1, 2);
        call->reply(late);
        kDrainEvents();
        // The answer came to nobody: both coroutines ran to their end and let the call go.
        QCOMPARE(call.use_count(), 2);
        QCOMPARE(calls(), 1);
    }

    void theStreamUrlCarriesOnlyItsOwnQuery()
    {
        serveStream(QStringLiteral("/rt/x"));
        kjson::Object first = kJ(kAllOn);
        first["rt"] = kJ("{'token':'abc','url':'/rt/x?y=1'}");
        answer(first);
        open();
        QVERIFY(kWaitFor([this] { return !m_streams.isEmpty() && m_c->live().value(); }));
        const KLocalHttpRequest request = m_streams.constFirst()->request();
        // The server's own query y=1 is dropped. What remains is the token as t, the page path as
        // p with its slashes encoded, and a fixed l. The token in the query is what identifies the
        // stream, so no Authorization header goes along.
        QCOMPARE(request.target, QByteArray("/rt/x?t=abc&p=%2Ftv%2Fsales_design_tv&l=tv-overlays"));
        QCOMPARE(request.header("Accept"), QByteArray("text/event-stream"));
        QCOMPARE(request.header("User-Agent"), QByteArray("BRISEL-DADI"));
        QVERIFY(!request.hasHeader("Authorization"));
        QVERIFY(m_c->streaming());
    }

    void aStreamOffTheWorkspaceIsNotOpened_data()
    {
        QTest::addColumn<QByteArray>("rt");
        QTest::newRow("another host")
            << QByteArray("{'token':'abc','url':'https://evil.example/rt'}");
        // The host is the workspace's own and only the scheme differs, so this row fails if hosts
        // alone are compared.
        QTest::newRow("plain http")
            << QByteArray("{'token':'abc','url':'http://acme.brisel.test/rt/events'}");
        // There is no URL here, so the default path on the workspace applies and the empty token
        // is the one reason not to connect.
        QTest::newRow("empty token") << QByteArray("{'token':''}");
    }
    void aStreamOffTheWorkspaceIsNotOpened()
    {
        QFETCH(QByteArray, rt);
        // The paths that the rows lead to are both served, so a stream opened on this server would
        // show up in m_streams.
        serveStream(QStringLiteral("/rt/events"));
        serveStream(QStringLiteral("/rt"));
        kjson::Object first = kJ(kAllOn);
        first["rt"] = kJ(rt.constData());
        answer(first);
        open();
        QVERIFY(kSettle());
        QVERIFY(!m_c->streaming());
        QVERIFY(m_streams.isEmpty());
        // A refused stream does not stop the feed: polls go on at the 6 s period used without a
        // stream.
        m_clock->advance(6s);
        kDrainEvents();
        QCOMPARE(calls(), 2);
        m_clock->advance(6s);
        kDrainEvents();
        QCOMPARE(calls(), 3);
    }

    // Two separate limits are at work. The seen sets keep the newest 500 punch and 5000 material
    // ids and forget the oldest first; the queues keep far fewer events. One id above each set's
    // limit is enough to push out id 1.
    void punchIdsAreBoundedAndQueuesCapped()
    {
        kjson::Object first = kJ("{'rules':{'punch':true,'material':true}}");
        first["punch"] = punches(1, 501);
        kjson::Object material = kJ("{}");
        kjson::Array events;
        for (int i = 1; i <= 5001; ++i)
            events.push_back(kjson::Object{{"id", i}, {"kind", "arrived"}});
        material["events"] = std::move(events);
        first["material"] = std::move(material);
        answer(first);
        open();
        QCOMPARE(m_c->punchSeen().size(), 500);
        QVERIFY(!m_c->punchSeen().contains("1"));
        QVERIFY(m_c->punchSeen().contains("2") && m_c->punchSeen().contains("501"));
        QCOMPARE(m_c->materialSeen().size(), 5000);
        QVERIFY(!m_c->materialSeen().contains("1"));
        QVERIFY(m_c->materialSeen().contains("5001"));
        // 100 were queued (one is on show now), the rest only remembered; material waits
        // behind the punch card, 30 queued.
        QVERIFY(m_c->punch().value());
        QCOMPARE(m_c->punchQueued(), 99);
        QCOMPARE(m_c->materialQueued(), 30);
        // The forgotten id is taken in again.
        kjson::Object again;
        again["punch"] = punches(1, 1);
        // This answer has no rules, and those of the first answer stay. Id 1 is new again, so it
        // enters the seen set, pushes out 2, now the oldest, and takes the queue from 99 to 100.
        // That count also relies on the first card still being on show after 6 s.
        m_source->respond = [again](const OverlayTestSource::Call &) { return again; };
        m_clock->advance(6s);
        kDrainEvents();
        QVERIFY(m_c->punchSeen().contains("1"));
        QVERIFY(!m_c->punchSeen().contains("2"));
        QCOMPARE(m_c->punchQueued(), 100);
    }

    void aPunchWithoutItsPhraseWaitsForTheText()
    {
        kjson::Object first = kJ("{'rules':{'punch':true}}");
        first["punch"] = punches(1, 1, false);
        answer(first);
        open();
        // The event must not be remembered while its text is missing. If id 1 were already in the
        // seen set, the second answer below would be dropped as a repeat and the card would never
        // show.
        QCOMPARE(m_c->punchSeen().size(), 0);
        QVERIFY(!m_c->punch().value());
        kjson::Object later;
        later["punch"] = punches(1, 1, true);
        m_source->respond = [later](const OverlayTestSource::Call &) { return later; };
        m_clock->advance(6s);
        kDrainEvents();
        QVERIFY(m_c->punchSeen().contains("1"));
        QVERIFY(m_c->punch().value());
    }

    // An answer is applied in order: rules, then the punch copy, its cursor and its events, then
    // material. The cursor '7' is a text, so everything after it is left out, including the valid
    // event and the material cursor 4, while what came before stays in force.
    void wronglyTypedValuesEndTheAnswerThere()
    {
        kjson::Object first = kJ("{'rules':{'punch':true,'material':true},"
                                 "'punch':{'copy':{'phrases':{'p':'Hi'}},'cursor':'7',"
                                 "'events':[{'id':1,'phrase':'p'}]},"
                                 "'material':{'cursor':4}}");
        answer(first);
        open();
        // The punch copy came; the text cursor ended the application there.
        QVERIFY(m_c->punchCopy().present);
        QCOMPARE(m_c->punchQueued(), 0);
        QVERIFY(!m_c->punch().value());
        m_clock->advance(6s);
        kDrainEvents();
        // Neither cursor was stored, so the poll, which the rules still allow, goes out without
        // them.
        QVERIFY(!m_source->last().has("punch_after"));
        QVERIFY(!m_source->last().has("material_after"));
    }

    // With the column "cut", event a is dropped as weld, b stays because it is a demo, c matches
    // by its slug although its process is "x", and d matches by its process.
    void processFilterKeepsTheColumnsOnScreen()
    {
        VudProcessColumns::instance().set(QStringList{"cut"});
        kjson::Object first = kJ("{'rules':{'process':true,'process_filter':'columns'},"
                                 "'process':{'copy':{'start':'Start'},'events':["
                                 "{'id':'a','process':'weld'},"
                                 "{'id':'b','process':'weld','demo':true},"
                                 "{'id':'c','process':'x','process_slug':'cut'},"
                                 "{'id':'d','process':'cut'}]}}");
        answer(first);
        open();
        QStringList shown;
        for (const auto &badge : m_c->processBadges().value())
            shown << badge->event->id;
        QCOMPARE(shown, (QStringList{"b", "c", "d"}));
        // New columns drop what no longer matches (demos stay): it leaves, then goes.
        VudProcessColumns::instance().set(QStringList{"paint"});
        // Marks a badge that is on its way out with "~", so one comparison covers both which
        // badges are there and which are leaving.
        const auto ids = [this] {
            QStringList out;
            for (const auto &badge : m_c->processBadges().value())
                out << badge->event->id + (badge->leaving ? "~" : "");
            return out;
        };
        // There is no drain or clock step between the change of columns and this check: the
        // controller marks the badges at once, and the clock step below takes them away.
        QCOMPARE(ids(), (QStringList{"b", "c~", "d~"}));
        m_clock->advance(260ms);
        QCOMPARE(ids(), (QStringList{"b"}));
        // No filter without the rule.
        QVERIFY(m_c->processMatches(TvOverlayProcess::fromJson(kJ("{'process':'paint'}"))));
        QVERIFY(!m_c->processMatches(TvOverlayProcess::fromJson(kJ("{'process':'cut'}"))));
        // The columns rule is still on, but an empty list filters nothing: "cut", refused one line
        // earlier while the column was "paint", now passes.
        VudProcessColumns::instance().set(QStringList{});
        QVERIFY(m_c->processMatches(TvOverlayProcess::fromJson(kJ("{'process':'cut'}"))));
    }

    void pausingStopsEverything()
    {
        kjson::Object first = kJ("{'rules':{'punch':true},'clock':{'every_s':30}}");
        first["punch"] = punches(1, 1);
        openLive(first);
        QVERIFY(m_c->punch().value());
        // No screen means paused. The card, the stream and the rules all go, so nothing is left
        // that could schedule a request.
        m_c->setScreen(std::nullopt, QStringLiteral("jp"));
        kDrainEvents();
        QVERIFY(!m_c->punch().value());
        QVERIFY(!m_c->streaming());
        QVERIFY(!m_c->live().value());
        QVERIFY(!m_c->rules().present);
        const qsizetype before = calls();
        // Five minutes would hold twenty polls at the 15 s live period and several rounds of the
        // 30 s clock.
        m_clock->advance(5min);
        kDrainEvents();
        QCOMPARE(calls(), before);
        QVERIFY(!m_c->clock().value());
        // Resuming asks at once.
        m_c->setScreen(QStringLiteral("sales_design_tv"), QStringLiteral("jp"));
        kDrainEvents();
        QCOMPARE(calls(), before + 1);
        QVERIFY(m_source->last().first());
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the generated moc code is included below;
// without it the meta-object and the list of test slots are missing.
QTEST_MAIN(TstTvOverlayFeed)
#include "tst_tv_overlay_feed.moc"
